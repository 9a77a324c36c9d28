// Full screen: the engines' own for the Windows Media and RealPlayer kinds, the full-screen
// window for the MCI kind.
#include "PlaybackController.h"

#include "MciEngine.h"
#include "MediaKind.h"
#include "RealEngine.h"
#include "TScrFrm.h"
#include "TdisplayFrm.h"
#include "WmpEngine.h"
#include "mainwindow/TmainFrm.h"

bool PlaybackController::GetFullScreen() const
{
    TdisplayFrm *video = display();
    switch (m_main->EngineKind) {
    case ekWmp:
        return video->Velmaris1 && video->Velmaris1->fullScreen();
    case ekReal:
        return video->RealPlayer1 && video->RealPlayer1->GetFullScreen();
    case ekMci:
        return m_main->FullScreen;
    default:
        return false;
    }
}

void PlaybackController::SetFullScreen(bool on)
{
    TdisplayFrm *video = display();
    switch (m_main->EngineKind) {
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
    m_main->FullScreen = on;
}

void PlaybackController::MoveMciVideo(bool on)
{
    TdisplayFrm *video = display();
    if (on) {
        m_main->VideoHost = screen();
        video->hide();
        m_main->FullScreen = true;
    } else {
        m_main->VideoHost = video;
        screen()->hide();
        m_main->FullScreen = false;
    }
    m_main->VideoHost->show();
    if (MciEngine *engine = video->MediaPlayer1) {
        engine->setDisplay(m_main->VideoHost);
        engine->setDisplayRect(m_main->VideoHost->rect());
    }
}

void PlaybackController::fullscrnbtnClick()
{
    // The engine may have left full screen by itself (its own Esc): ask it first.
    m_main->FullScreen = GetFullScreen();
    m_main->FullScreen = !m_main->FullScreen;
    SetFullScreen(m_main->FullScreen);
}
