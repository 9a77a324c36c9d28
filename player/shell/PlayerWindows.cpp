#include "PlayerWindows.h"

#include "mainwindow/TmainFrm.h"
#include "medialist/TlstFrm.h"
#include "medialist/TurlFrm.h"
#include "playback/PlaybackController.h"
#include "playback/TScrFrm.h"
#include "playback/TdisplayFrm.h"
#include "sound/TaudiosetFrm.h"
#include "sound/TvideosetFrm.h"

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
    if (main) {
        MainWindowLinks links;
        links.list = windows.lstFrm;
        links.url = windows.urlFrm;
        links.audio = windows.audiosetFrm;
        links.videoSettings = windows.videosetFrm;
        main->wire(links);
    }
    if (windows.lstFrm)
        windows.lstFrm->wire(main, playback, windows.urlFrm);
    if (windows.audiosetFrm)
        windows.audiosetFrm->wire(main);
    if (windows.videosetFrm)
        windows.videosetFrm->wire(main, playback);
}
