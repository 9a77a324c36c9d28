// The information commands of the main window: media properties, help, the about box, the
// online update, the welcome tip, the lyrics entry and the automatic song text. Their work
// lives in player/info/; here they meet the main window's state.
#include "TmainFrm.h"

#include "AppPaths.h"
#include "Dialogs.h"
#include "IniFile.h"
#include "info/AutoSongText.h"
#include "info/HelpFile.h"
#include "info/MediaProperties.h"
#include "info/TaboutDlg.h"
#include "info/ToolLauncher.h"
#include "info/WelcomeTip.h"
#include "interfaces/ListWindowInterface.h"
#include "interfaces/SongTextInterface.h"
#include "mediadata/Favourites.h"
#include "playback/PlaybackController.h"

#include <QPointer>
#include <QTimer>

void TmainFrm::P1Click()
{
    Dialogs::information(this, QStringLiteral("Velmaris"),
                         MediaProperties::text(m_playback->currentFile()));
}

void TmainFrm::H1Click()
{
    QPointer<TmainFrm> self(this);
    HelpFile::open(AppPaths::programFolder(), helpViewer, [self](const QString &guide) {
        Dialogs::information(self, QStringLiteral("Velmaris"), HelpFile::noViewerText(guide));
    });
}

void TmainFrm::aboutbtnClick()
{
    TaboutDlg box(this);
    Dialogs::provider().execDialog(&box);
}

void TmainFrm::P3Click()
{
    if (!m_tool->startUpdate())
        Dialogs::information(this, QStringLiteral("Velmaris"), ToolLauncher::UpdateErrorText);
}

void TmainFrm::ShowWelcomeTip()
{
    if (!m_links.songText)
        return;
    const IniFile settings(AppPaths::settingsFile());
    m_welcomeStart = WelcomeTip::show(AutoTip, OnlineTipText, settings, *m_links.songText);
}

void TmainFrm::N17Click()
{
    if (!m_links.songText)
        return;
    const int source = m_links.list ? m_links.list->playSource() : 0;
    QString name = m_playback->currentTitle().trimmed();
    if (source == 1)
        name = Favourites::StripLibraryMarks(name);
    if (name.isEmpty())
        return;
    // A song of the play list or the favourites may have its lyrics beside it; the library is
    // asked otherwise.
    const QString file = m_playback->currentFile();
    if (source <= 1 && !file.isEmpty())
        m_links.songText->ShowMediumLyrics(file, name, source);
    else
        m_links.songText->ShowSongText(name, source, true, false);
}

void TmainFrm::Timer4Timer()
{
    UpdateButtons();
    if (!m_links.list)
        return;
    bool shown = m_links.list->songTextShown();
    const AutoSongText::Medium medium{m_links.list->playSource(), m_playback->currentTitle(),
                                      m_playback->IsPlaying()};
    m_autoSongText->tick(m_links.songText, AutoTip, medium, shown);
    m_links.list->setSongTextShown(shown);
}
