#pragma once

class QWidget;

// The playback state shared by the windows, under the names they read it by. The main window
// carries it as its own fields; the playback controller works on it through a reference
// handed to it, so the controller needs no window to keep it.
struct PlaybackState
{
    // Which engine plays the current medium (EngineKindValue); 0 before the first one.
    int EngineKind = 0;
    // Set while playback is being stopped by the player itself; the engines' end-of-medium
    // handling does nothing then.
    bool Stopped = false;
    // Set by the user's stop (pause) command; play resumes only then.
    bool UserStopped = false;
    int LoopCount = 1;
    bool AutoVideo = true;
    // The video window opens by itself once per medium, when its picture first shows.
    bool VideoPending = false;
    bool FullScreen = false;
    // Where the MCI engine draws its picture: the video window or the full-screen window.
    QWidget *VideoHost = nullptr;
    // -1 left only, 0 stereo, 1 right only.
    int ChannelMode = 0;
};
