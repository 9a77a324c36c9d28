// The transport commands of the main window and the step through the list in view.
#include "PlaybackController.h"

#include "MciEngine.h"
#include "MediaKind.h"
#include "PlaybackLists.h"
#include "PlaybackState.h"
#include "RealEngine.h"
#include "TdisplayFrm.h"
#include "WmpEngine.h"
#include "mediadata/Favourites.h"
#include "mediadata/PlayList.h"

#include <QTimer>

void PlaybackController::playbtnClick(bool checked)
{
    // An empty CurrentFile means nothing has been opened yet; otherwise the command acts on the
    // current engine.
    TdisplayFrm *video = m_display;
    if (video->CurrentFile.isEmpty()) {
        // Nothing played yet: start the play list's current entry. (A library view starts
        // its current record through the list window, which owns the library query.)
        if (!m_lists)
            return;
        const PlayList &playList = m_lists->playList();
        // A negative current index starts the first entry; an empty list starts nothing, though
        // UserStopped is still cleared.
        if (playList.count() > 0)
            PlayMedia(playList.at(qMax(0, playList.currentIndex())), QString());
        m_state.UserStopped = false;
        return;
    }
    switch (m_state.EngineKind) {
    case ekWmp:
        if (WmpEngine *engine = video->Velmaris1) {
            // Play is sent only after a user stop and when the engine is not already playing;
            // otherwise the press just brings fast play back to normal rate.
            if (engine->playState() != WmpEngine::psPlaying && m_state.UserStopped)
                engine->controls().play();
            // playSettingsChanged goes out only when the rate really changed.
            if (engine->settings().rate() != 1.0) {
                engine->settings().setRate(1.0);
                emit playSettingsChanged();
            }
        }
        break;
    case ekReal:
        if (RealEngine *engine = video->RealPlayer1)
            if (engine->GetPlayState() != RealEngine::stPlaying && m_state.UserStopped)
                engine->DoPlay();
        break;
    case ekMci:
        if (MciEngine *engine = video->MediaPlayer1) {
            if (engine->Mode() != MciEngine::mpPlaying && m_state.UserStopped)
                engine->Play();
            // The window's MCI notification handler is run directly after the play request.
            video->MediaPlayer1Notify();
            // 1000 pairs with the 1.0 rate the other engines get, as 2000 in fastbtnClick pairs
            // with their 2.0.
            if (checked)
                SetMciSpeed(1000);
        }
        break;
    }
    m_state.UserStopped = false;
}

void PlaybackController::stopbtnClick()
{
    TdisplayFrm *video = m_display;
    // Stopped is true only while the engine calls below run; PlayAdjacent returns early on it, so
    // a step through the list reached during them does nothing. UserStopped stays set until a play
    // command clears it.
    m_state.UserStopped = true;
    m_state.Stopped = true;
    switch (m_state.EngineKind) {
    case ekWmp:
        // Pause where the medium can pause; stop only where it cannot.
        if (WmpEngine *engine = video->Velmaris1) {
            engine->controls().pause();
            // A medium that could not pause is stopped instead.
            if (engine->playState() != WmpEngine::psPaused)
                engine->controls().stop();
        }
        break;
    case ekReal:
        if (RealEngine *engine = video->RealPlayer1) {
            engine->DoPause();
            if (engine->GetPlayState() != RealEngine::stPaused)
                engine->DoStop();
        }
        break;
    case ekMci:
        // MCI media are only paused.
        if (MciEngine *engine = video->MediaPlayer1)
            engine->Pause();
        break;
    }
    m_state.Stopped = false;
}

// The Real engine has no fast play, so the default case leaves it alone, yet UserStopped is still
// cleared. Unlike MCI, WMP starts playing whatever the user stop.
void PlaybackController::fastbtnClick(bool checked)
{
    TdisplayFrm *video = m_display;
    switch (m_state.EngineKind) {
    case ekWmp:
        if (WmpEngine *engine = video->Velmaris1) {
            if (engine->settings().rate() != 2.0) {
                if (engine->playState() != WmpEngine::psPlaying)
                    engine->controls().play();
                engine->settings().setRate(2.0);
                emit playSettingsChanged();
            }
        }
        break;
    case ekMci:
        if (MciEngine *engine = video->MediaPlayer1) {
            if (checked)
                SetMciSpeed(2000);
            if (engine->Mode() != MciEngine::mpPlaying && m_state.UserStopped)
                engine->Play();
        }
        break;
    default:
        break;
    }
    m_state.UserStopped = false;
}

// Jumps back a tenth of the length: at 30 of 200 it goes to 10; at 15, 15 - 20 is below zero, so
// the Back button is disabled instead.
void PlaybackController::backbtnClick()
{
    TdisplayFrm *video = m_display;
    switch (m_state.EngineKind) {
    case ekWmp:
        if (WmpEngine *engine = video->Velmaris1) {
            const qint64 position = qint64(engine->controls().currentPosition());
            const qint64 length = qint64(engine->currentMedia().duration());
            if (position - length / 10 < 0) {
                emit buttonDisabled(Button::Back);
            } else {
                engine->controls().setCurrentPosition(double(position - length / 10));
                engine->controls().play();
            }
        }
        break;
    case ekReal:
        if (RealEngine *engine = video->RealPlayer1) {
            const int position = engine->GetPosition();
            const int length = engine->GetLength();
            if (position - length / 10 < 0)
                emit buttonDisabled(Button::Back);
            else
                engine->SetPosition(position - length / 10);
        }
        break;
    case ekMci:
        if (MciEngine *engine = video->MediaPlayer1) {
            const qint64 length = video->MediaLength;
            // The MCI range begins at StartPosition, and the length is the one last polled; the
            // engine is paused around the seek and then played.
            if (engine->Position() - length / 10 < video->StartPosition) {
                emit buttonDisabled(Button::Back);
            } else {
                engine->Pause();
                engine->setPosition(int(engine->Position() - length / 10));
                engine->Play();
            }
        }
        break;
    }
}

// Jumps forward a tenth of the length, refusing to pass the end: at 185 of 200 the target would be
// 205, so Step is disabled.
void PlaybackController::stepbtnClick()
{
    TdisplayFrm *video = m_display;
    switch (m_state.EngineKind) {
    case ekWmp:
        if (WmpEngine *engine = video->Velmaris1) {
            const qint64 position = qint64(engine->controls().currentPosition());
            const qint64 length = qint64(engine->currentMedia().duration());
            if (position + length / 10 > length) {
                emit buttonDisabled(Button::Step);
            } else {
                engine->controls().setCurrentPosition(double(position + length / 10));
                engine->controls().play();
            }
        }
        break;
    case ekReal:
        if (RealEngine *engine = video->RealPlayer1) {
            const int position = engine->GetPosition();
            const int length = engine->GetLength();
            if (position + length / 10 > length)
                emit buttonDisabled(Button::Step);
            else
                engine->SetPosition(position + length / 10);
        }
        break;
    case ekMci:
        if (MciEngine *engine = video->MediaPlayer1) {
            const qint64 length = video->MediaLength;
            // For MCI the end is StartPosition plus the polled length.
            if (engine->Position() + length / 10 > video->StartPosition + length) {
                emit buttonDisabled(Button::Step);
            } else {
                engine->Pause();
                engine->setPosition(int(engine->Position() + length / 10));
                engine->Play();
            }
        }
        break;
    }
}

void PlaybackController::prevbtnClick()
{
    PlayAdjacent(false);
}

void PlaybackController::nextbtnClick()
{
    PlayAdjacent(true);
}

// Does nothing while stopped or while a stop is in progress.
void PlaybackController::PlayAdjacent(bool forward)
{
    if (m_state.UserStopped || m_state.Stopped)
        return;
    TdisplayFrm *video = m_display;
    if (!m_lists)
        return;
    switch (m_lists->listMode()) {
    case 0: {
        const PlayList &playList = m_lists->playList();
        const int count = playList.count();
        if (count == 0)
            return;
        // The first occurrence decides where the current medium stands.
        int index = playList.IndexOf(video->CurrentFile);
        // With 5 entries at index 4 and looping on, forward wraps to 0; looping needs two entries,
        // so a single entry never restarts itself here. Backward at 0 plays entry 0 again.
        if (forward) {
            if (index < count - 1)
                ++index;
            else if ((loopPlay && loopPlay()) && count >= 2)
                index = 0;
            else
                return;
        } else {
            if (index < 0)
                return;
            if (index > 0)
                --index;
        }
        // ListIndex is set before PlayMedia starts the entry.
        video->ListIndex = index;
        PlayMedia(playList.at(index), QString());
        break;
    }
    case 1: {
        // The favourites keep their order; only the current-row mark moves, and the row's
        // own play action starts it.
        Favourites &favourites = m_lists->favourites();
        const int rows = favourites.count();
        const int row = favourites.currentRow();
        // As with the play list, backward at row 0 keeps the row and plays it again.
        if (forward) {
            if (row < rows - 1)
                favourites.setCurrentRow(row + 1);
            else if ((loopPlay && loopPlay()) && rows >= 2)
                favourites.setCurrentRow(0);
            else
                return;
        } else if (row > 0) {
            favourites.setCurrentRow(row - 1);
        }
        m_lists->playCurrentFavourite();
        break;
    }
    default:
        // The library categories (2 and up) step through the list window's query, which that
        // window owns.
        return;
    }
    // Timer1 is the automatic advance; stopping it keeps a pending advance from moving on once
    // more after this step.
    if (video->Timer1->isActive())
        video->Timer1->stop();
}

void PlaybackController::LoopImageClick(bool fromPicture)
{
    if (fromPicture) {
        // Only a click on the picture toggles the count, between 1 and 100; loopImageChanged gets
        // true when it is 1.
        m_state.LoopCount = m_state.LoopCount == 1 ? 100 : 1;
        emit playSettingsChanged();
    }
    emit loopImageChanged(m_state.LoopCount == 1);
    // WMP takes the count as its play count, Real turns looping on for any count but 1, and MCI
    // gets nothing.
    SetLoopCount(m_state.LoopCount);
}

void PlaybackController::SetLoopCount(int count)
{
    TdisplayFrm *video = m_display;
    if (m_state.EngineKind == ekWmp && video->Velmaris1) {
        video->Velmaris1->settings().setPlayCount(count);
    } else if (m_state.EngineKind == ekReal && video->RealPlayer1) {
        video->RealPlayer1->SetLoop(count != 1);
        video->RealPlayer1->SetNumLoop(count);
    }
}

void PlaybackController::videoImageClick()
{
    TdisplayFrm *video = m_display;
    video->setVisible(!video->isVisible());
    // The emitted value is read back after setVisible, so it follows what the window actually did.
    emit videoShownChanged(video->isVisible());
}
