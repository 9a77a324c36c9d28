#pragma once

class TmainFrm;
class TdisplayFrm;
class TlstFrm;
class TurlFrm;
class TScrFrm;
class TaudiosetFrm;
class TvideosetFrm;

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
};

// Wires the windows together as start-up does: the playback controller (which the main
// window owns) gets the video, full-screen and list windows; every window gets the
// interfaces it reaches the others by. Windows left null are left out.
void wirePlayerWindows(const PlayerWindows &windows);
