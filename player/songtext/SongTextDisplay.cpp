#include "SongTextDisplay.h"

#include "SlideWindow.h"
#include "SongTextKinds.h"
#include "TsongtxtFrm.h"

SongTextDisplay::SongTextDisplay(QWidget *owner, SongTextLookup lookup, QObject *parent)
    : QObject(parent), m_owner(owner), m_lookup(std::move(lookup))
{
}

SongTextDisplay::~SongTextDisplay()
{
    delete m_current;
}

TsongtxtFrm *SongTextDisplay::replaceWindow()
{
    ++m_lyricsRequest; // a lyrics file still being read would replace this display
    // The window before goes at once rather than sliding out first: a slide that outlived its
    // window's replacement would leave two song-text windows on the desktop for a moment.
    delete m_current;
    m_current = new TsongtxtFrm(m_owner);
    return m_current;
}

bool SongTextDisplay::ShowSongText(const QString &name, int source, bool slideIn, bool autoHide)
{
    QPointer<TsongtxtFrm> window = replaceWindow();
    const quint64 request = ++m_request;
    if (!m_lookup) {
        delete m_current;
        return false;
    }
    // The window waits, hidden, for the library's answer; the player keeps playing and
    // painting meanwhile, as the look-up never holds this thread.
    QPointer<SongTextDisplay> self(this);
    m_lookup(name, [=](const SongTextRecord &record) {
        if (!self || request != m_request || !window || window != m_current)
            return; // another display took over meanwhile
        show(window, record, name, source, slideIn, autoHide);
    });
    return window && window == m_current;
}

void SongTextDisplay::show(TsongtxtFrm *window, const SongTextRecord &record, const QString &name,
                           int source, bool slideIn, bool autoHide)
{
    if (record.status != SongTextRecord::Status::Found) {
        delete m_current;
        return;
    }
    fillText(window, SongText::bodyText(record.content));
    window->setWindowTitle(SongText::caption(source, name));
    window->setAutoHide(autoHide);
    // A text that rises by itself while the user works elsewhere leaves the focus where it is.
    window->setAttribute(Qt::WA_ShowWithoutActivating, autoHide);
    if (slideIn)
        SlideWindow(window, true);
    else if (window->isHidden())
        window->show();
}

void SongTextDisplay::ShowTip(const QString &text, const QString &caption)
{
    ++m_request;
    TsongtxtFrm *window = replaceWindow();
    window->setText(text);
    window->setWindowTitle(caption);
    window->setAutoHide(false);
    SlideWindow(window, true);
}
