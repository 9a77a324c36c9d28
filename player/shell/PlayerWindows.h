#pragma once

class TmainFrm;
class TdisplayFrm;
class TlstFrm;
class TurlFrm;
class TScrFrm;
class TaudiosetFrm;
class TvideosetFrm;

// The seven permanent windows, handed to each of them once all exist, so a window reads
// another's fields by name without globals.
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
