#include "PictureChoice.h"

namespace {

// How long a medium whose picture must be chosen when it opens waits for a window to show it.
constexpr int WindowWaitMs = 3000;

// The size a picture is taken to have until the decoder has read its own. Any size will do:
// the window that shows the picture opens once a size is known, and only then is the picture
// decoded and its true size found.
const QSize UndeclaredPictureSize(320, 240);

} // namespace

PictureChoice::PictureChoice(QObject *parent) : QObject(parent)
{
    m_windowWait.setSingleShot(true);
    m_windowWait.setInterval(WindowWaitMs);
    connect(&m_windowWait, &QTimer::timeout, this, [this] {
        if (m_waitingForWindow)
            emit waitedLongEnough();
    });
}

quint64 PictureChoice::begin(quint64 hook)
{
    const quint64 round = m_round + 1;
    release();
    m_round = round;
    m_hook = hook;
    m_answersMissing = 3;
    m_hasPicture = false;
    m_hasSound = false;
    m_seekable = true;
    m_partlySeekable = false;
    return round;
}

bool PictureChoice::tookTracks(bool hasPicture, bool hasSound)
{
    m_hasPicture = hasPicture;
    m_hasSound = hasSound;
    return --m_answersMissing == 0;
}

bool PictureChoice::tookSeekable(bool seekable)
{
    m_seekable = seekable;
    return --m_answersMissing == 0;
}

bool PictureChoice::tookPartlySeekable(bool partlySeekable)
{
    m_partlySeekable = partlySeekable;
    return --m_answersMissing == 0;
}

PictureChoice::Decision PictureChoice::decide(bool windowShows)
{
    m_fixed = m_hasPicture && (!m_hasSound || !m_seekable || m_partlySeekable);
    if (!m_hasPicture)
        return Decision::NoPicture;
    if (windowShows || !m_fixed)
        return windowShows ? Decision::PictureOn : Decision::PictureOff;
    m_waitingForWindow = true;
    m_windowWait.start();
    return Decision::WaitForWindow;
}

void PictureChoice::chosen()
{
    m_waitingForWindow = false;
    m_windowWait.stop();
}

quint64 PictureChoice::release()
{
    chosen();
    const quint64 hook = m_hook;
    m_hook = 0;
    return hook;
}

QSize PictureChoice::knownSize(bool hasPicture, QSize declared, QSize decoded)
{
    if (!hasPicture)
        return QSize(0, 0);
    if (!declared.isEmpty())
        return declared;
    if (!decoded.isEmpty())
        return decoded;
    return UndeclaredPictureSize;
}
