#include "PlayerWindows.h"

#include "SoundWindowsHost.h"

#include "desktop/DesktopIntegration.h"
#include "mainwindow/TmainFrm.h"
#include "mediadata/LibraryModel.h"
#include "mediadata/ResumeStore.h"
#include "medialist/TlstFrm.h"
#include "medialist/TurlFrm.h"
#include "playback/MediumTagsShown.h"
#include "playback/PlaybackController.h"
#include "playback/ResumeKeeper.h"
#include "playback/TScrFrm.h"
#include "playback/TdisplayFrm.h"
#include "search/SearchService.h"
#include "songtext/SongTextDisplay.h"
#include "sound/TaudiosetFrm.h"
#include "sound/TvideosetFrm.h"

namespace {

// The search and disc commands work for the main window, drive its disc timers, and are
// reached by the list window too; they live as long as the main window, made once.
SearchService *searchServiceOf(TmainFrm *main)
{
    if (!main)
        return nullptr;
    if (auto *search = main->findChild<SearchService *>(QString(), Qt::FindDirectChildrenOnly))
        return search;
    return new SearchService(*main, main->Timer2, main->Timer3, main);
}

} // namespace

void wireMainWindowAlone(TmainFrm *main)
{
    MainWindowLinks links;
    links.search = searchServiceOf(main);
    main->wire(links);
}

void wirePlayerWindows(const PlayerWindows &windows)
{
    TmainFrm *main = windows.mainFrm;
    PlaybackController *playback = main ? &main->playback() : nullptr;
    if (playback) {
        if (windows.displayFrm && windows.ScrFrm)
            playback->attachWindows(windows.displayFrm, windows.ScrFrm);
        playback->attachLists(windows.lstFrm);
    }
    if (windows.ScrFrm)
        windows.ScrFrm->setMainWindow(main);
    if (windows.displayFrm) {
        const QWidget *list = windows.lstFrm;
        windows.displayFrm->keepClearOf = [main, list] {
            return QList<const QWidget *>{main, list};
        };
    }
    SearchService *search = searchServiceOf(main);
    if (main) {
        MainWindowLinks links;
        links.list = windows.lstFrm;
        links.url = windows.urlFrm;
        links.audio = windows.audiosetFrm;
        links.videoSettings = windows.videosetFrm;
        links.search = search;
        links.songText = windows.songText;
        main->wire(links);
    }
    if (windows.lstFrm) {
        windows.lstFrm->wire(main, playback, windows.urlFrm);
        windows.lstFrm->wireSearch(search);
        windows.lstFrm->setSongText(windows.songText);
    }
    if (main && playback) {
        // Made first, so on the poll that finds both the tags and a resume position the
        // status line ends with where the medium goes on from.
        new MediumTagsShown(*playback, main);
        // Long media go on where they were left, while the main window's setting says so.
        auto *positions = new ResumeStore(ResumePositions::defaultFile(), main);
        new ResumeKeeper(*playback, *positions, [main] { return main->RememberPositions; }, main);
    }
    // Timed lyrics follow the medium the controller plays.
    if (windows.songText && playback) {
        windows.songText->setPlaybackProbe(
            {[playback] { return playback->currentFile(); },
             [playback] { return playback->positionSeconds(); }});
        SongTextDisplay *songText = windows.songText;
        QObject::connect(playback, &PlaybackController::mediumStarted, songText,
                         [songText, playback] {
                             songText->lookForLyricsBeside(playback->currentFile());
                         });
    }
    if (main && windows.lstFrm) {
        const TlstFrm *list = windows.lstFrm;
        main->libraryPosition = [list] {
            const LibraryModel *query = list->libraryQuery();
            return query && query->isOpen() ? std::make_pair(query->Eof(), query->Bof())
                                            : std::make_pair(true, true);
        };
    }
    // Each sound window owns its view of the player.
    if (windows.audiosetFrm)
        windows.audiosetFrm->adoptHost(std::make_unique<SoundWindowsHost>(main, main, playback));
    if (windows.videosetFrm) {
        windows.videosetFrm->adoptHost(std::make_unique<SoundWindowsHost>(main, main, playback));
        // The controller reports a changed rate or repeat count: the window shows them afresh.
        if (playback)
            QObject::connect(playback, &PlaybackController::playSettingsChanged,
                             windows.videosetFrm, &TvideosetFrm::FormShow);
    }
}

DesktopIntegration *startDesktopIntegration(const PlayerWindows &windows)
{
    TmainFrm *main = windows.mainFrm;
    if (!main)
        return nullptr;
    auto *desktop = new DesktopIntegration(main->playback(), *main, windows.videosetFrm, main);
    desktop->startAfterFirstPaint(main);
    return desktop;
}
