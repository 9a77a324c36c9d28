// What the list window asks of the main window (through MainWindowInterface): the
// play-content menu, the button refresh, the main menu, the open dialog's filter and dropped
// files; and of the player (the PlaybackController): playing. Each does nothing while none is
// wired.
#include "TlstFrm.h"
#include "skin/PanelLook.h"

#include "Dialogs.h"
#include "interfaces/MainWindowInterface.h"
#include "interfaces/SearchInterface.h"
#include "mediadata/PlayList.h"
#include "playback/MediaKind.h"
#include "playback/PlaybackController.h"
#include "ui_TlstFrm.h"

#include <QMenu>

void TlstFrm::wire(MainWindowInterface *main, PlaybackController *playback, UrlWindowInterface *url)
{
    m_main = main;
    m_playback = playback;
    m_url = url;
}

void TlstFrm::wireSearch(SearchInterface *search)
{
    m_search = search;
    rewireViewButtons();
}

void TlstFrm::ToolButton5Click()
{
    if (m_search)
        m_search->searchAndAdd(this);
    if (m_main)
        m_main->UpdateButtons();
}

void TlstFrm::clearPlayMenu()
{
    if (m_main)
        m_main->clearPlayMenu();
}

void TlstFrm::addToPlayMenu(const QString &path)
{
    if (m_main)
        m_main->addToPlayMenu(path);
}

// When the play-content menu already holds exactly the play list's flat entries, in order,
// the commands change only what differs, so the actions of a menu opened before are kept
// (freeing many thousands of them is slow); the result is what a rebuild gives, check marks
// cleared included.
void TlstFrm::rebuildPlayMenu()
{
    if (m_main && m_main->playMenuMirrors(*m_playList)) {
        m_main->uncheckPlayMenu();
        return;
    }
    clearPlayMenu();
    for (const QString &entry : m_playList->store())
        addToPlayMenu(entry);
}

bool TlstFrm::removeFromPlayMenu(const QList<int> &rows)
{
    if (!m_main)
        return true;
    if (!m_main->playMenuMirrors(*m_playList))
        return false;
    m_main->removeFromPlayMenu(rows);
    m_main->uncheckPlayMenu();
    return true;
}

void TlstFrm::updateButtons()
{
    if (m_main)
        m_main->UpdateButtons();
}

bool TlstFrm::playMedia(const QString &path, const QString &title)
{
    return m_playback && m_playback->PlayMedia(path, title);
}

void TlstFrm::openMainMenu(const QPoint &globalPos)
{
    if (m_main)
        m_main->openMainMenu(globalPos);
}

void TlstFrm::forwardDrop(const QStringList &paths)
{
    if (m_main)
        m_main->AcceptDroppedFiles(paths);
}

QString TlstFrm::openFilter() const
{
    return m_main ? m_main->openFilter() : MediaOpenFilter;
}

QStringList TlstFrm::askForListFile(const QString &title, const QString &filter)
{
    // The main window's open dialog takes the list-file filter while it is open; a drop that
    // arrives meanwhile is checked against it, as always.
    const QString remembered = m_main ? m_main->openFilter() : QString();
    if (m_main)
        m_main->setOpenFilter(filter);
    const QStringList files = Dialogs::provider().openFiles(this, title, filter, QString(), false);
    if (m_main)
        m_main->setOpenFilter(remembered);
    return files;
}

void TlstFrm::FormShow()
{
    // In the built-in look the toolbar strip wears the main window's background picture; the
    // skinned look paints it itself. There is no system menu to empty on this platform.
    if (m_main) {
        const QPixmap picture = m_main->builtInBackground();
        if (!picture.isNull()) {
            QPalette palette = ui->ControlBar1->palette();
            palette.setBrush(QPalette::Window,
                             QBrush(picture.scaled(ui->ControlBar1->size(), Qt::IgnoreAspectRatio,
                                                   Qt::SmoothTransformation)));
            ui->ControlBar1->setPalette(palette);
            ui->ControlBar1->setAutoFillBackground(true);
        } else {
            // A background taken away (or a skin in force) leaves no old picture behind.
            removeToolbarPicture();
        }
    }
    DockUnderMain();
}

void TlstFrm::setFramed(bool framed)
{
    PanelLook::setFramed(this, framed, PanelLook::Frame::Tool);
    if (framed)
        removeToolbarPicture();
}

void TlstFrm::removeToolbarPicture()
{
    ui->ControlBar1->setAutoFillBackground(false);
    ui->ControlBar1->setPalette(QPalette());
}

void TlstFrm::SpeedButton10Click()
{
    openMainMenu(QPoint(x() + 5, y() + 20));
}

void TlstFrm::SpeedButton11Click()
{
    hide();
    if (m_main)
        m_main->listWindowClosed();
}
