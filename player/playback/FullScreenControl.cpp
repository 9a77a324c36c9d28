// Full screen: the engines' own for the Windows Media and RealPlayer kinds, the full-screen
// window for the MCI kind.
#include "PlaybackController.h"

#include "MciEngine.h"
#include "MediaKind.h"
#include "PlaybackState.h"
#include "RealEngine.h"
#include "TScrFrm.h"
#include "TdisplayFrm.h"
#include "WmpEngine.h"

// Asks the WMP and RealPlayer engines themselves, so a full screen they left on their own is
// reported correctly; for the MCI kind the flag kept by MoveMciVideo is the only source. A missing
// engine, or no kind yet, gives false.
bool PlaybackController::GetFullScreen() const
{
    TdisplayFrm *video = m_display;
    switch (m_state.EngineKind) {
    case ekWmp:
        return video->Velmaris1 && video->Velmaris1->fullScreen();
    case ekReal:
        return video->RealPlayer1 && video->RealPlayer1->GetFullScreen();
    case ekMci:
        return m_state.FullScreen;
    default:
        return false;
    }
}

// The stored flag is set to the request for every kind, even when the engine for that kind has not
// been created yet.
void PlaybackController::SetFullScreen(bool on)
{
    TdisplayFrm *video = m_display;
    switch (m_state.EngineKind) {
    case ekWmp:
        if (video->Velmaris1)
            video->Velmaris1->setFullScreen(on);
        break;
    case ekReal:
        if (RealEngine *engine = video->RealPlayer1) {
            if (on)
                engine->SetFullScreen();
            else
                engine->SetOriginalSize();
        }
        break;
    case ekMci:
        MoveMciVideo(on);
        break;
    }
    m_state.FullScreen = on;
}

void PlaybackController::MoveMciVideo(bool on)
{
    TdisplayFrm *video = m_display;
    if (on) {
        // The host that is not chosen is hidden, the chosen one is shown, and the MCI engine, if
        // it exists, draws into the whole rectangle of that host.
        m_state.VideoHost = m_screen;
        video->hide();
        m_state.FullScreen = true;
    } else {
        m_state.VideoHost = video;
        m_screen->hide();
        m_state.FullScreen = false;
    }
    m_state.VideoHost->show();
    if (MciEngine *engine = video->MediaPlayer1) {
        engine->setDisplay(m_state.VideoHost);
        engine->setDisplayRect(m_state.VideoHost->rect());
    }
}

void PlaybackController::fullscrnbtnClick()
{
    // The engine may have left full screen by itself (its own Esc): ask it first.
    m_state.FullScreen = GetFullScreen();
    m_state.FullScreen = !m_state.FullScreen;
    SetFullScreen(m_state.FullScreen);
}
