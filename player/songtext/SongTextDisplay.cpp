#include "SongTextDisplay.h"

#include "SlideWindow.h"
#include "SongTextKinds.h"
#include "TsongtxtFrm.h"

#include <QCoreApplication>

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
    // Connecting to a library server may take a moment; let the waiting events run meanwhile,
    // as the player must keep playing and painting.
    QCoreApplication::processEvents();
    if (!window || window != m_current)
        return false; // another display took over while the events ran

    const SongTextRecord record = m_lookup ? m_lookup(name) : SongTextRecord{};
    if (!window || window != m_current)
        return false;
    if (record.status != SongTextRecord::Status::Found) {
        delete m_current;
        return false;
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
    return true;
}

void SongTextDisplay::ShowTip(const QString &text, const QString &caption)
{
    TsongtxtFrm *window = replaceWindow();
    window->setText(text);
    window->setWindowTitle(caption);
    window->setAutoHide(false);
    SlideWindow(window, true);
}
