#pragma once

class DesktopIntegration;
class TmainFrm;
class TdisplayFrm;
class TlstFrm;
class TurlFrm;
class TScrFrm;
class TaudiosetFrm;
class TvideosetFrm;
class SongTextDisplay;

// The seven permanent windows. Only the shell knows them all: it hands each window the
// narrow interfaces of the others that it works with (wirePlayerWindows), so no window
// includes another's class or form.
struct PlayerWindows
{
    TmainFrm *mainFrm = nullptr;
    TdisplayFrm *displayFrm = nullptr;
    TlstFrm *lstFrm = nullptr;
    TurlFrm *urlFrm = nullptr;
    TScrFrm *ScrFrm = nullptr;
    TaudiosetFrm *audiosetFrm = nullptr;
    TvideosetFrm *videosetFrm = nullptr;
    // Not a permanent window: the keeper of the one song-text window, which the main and the
    // list window show their texts in.
    SongTextDisplay *songText = nullptr;
};

// Wires the windows together as start-up does: the playback controller (which the main
// window owns) gets the video, full-screen and list windows; every window gets the
// interfaces it reaches the others by. Windows left null are left out.
void wirePlayerWindows(const PlayerWindows &windows);

// Puts the player on the desktop's session bus (media keys, screen saver) once the main
// window has been painted; without a bus, nothing happens. The object lives as long as the
// main window.
DesktopIntegration *startDesktopIntegration(const PlayerWindows &windows);
