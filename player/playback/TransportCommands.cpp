// The transport commands of the main window and the step through the list in view.
#include "PlaybackController.h"

#include "MciEngine.h"
#include "MediaKind.h"
#include "RealEngine.h"
#include "TdisplayFrm.h"
#include "WmpEngine.h"
#include "mainwindow/MainImages.h"
#include "mainwindow/TmainFrm.h"
#include "mediadata/PlayList.h"
#include "medialist/TlstFrm.h"
#include "ui_TmainFrm.h"

#include <QTimer>

void PlaybackController::playbtnClick()
{
    TdisplayFrm *video = display();
    if (video->CurrentFile.isEmpty()) {
        // Nothing played yet: start the play list's current entry. (A library view starts
        // its current record through the list window, which owns the library query.)
        const PlayList &playList = list()->playList();
        if (playList.count() > 0)
            PlayMedia(playList.at(qMax(0, playList.currentIndex())), QString());
        m_main->UserStopped = false;
        return;
    }
    switch (m_main->EngineKind) {
    case ekWmp:
        if (WmpEngine *engine = video->Velmaris1) {
            if (engine->playState() != WmpEngine::psPlaying && m_main->UserStopped)
                engine->controls().play();
            if (engine->settings().rate() != 1.0) {
                engine->settings().setRate(1.0);
                emit playSettingsChanged();
            }
        }
        break;
    case ekReal:
        if (RealEngine *engine = video->RealPlayer1)
            if (engine->GetPlayState() != RealEngine::stPlaying && m_main->UserStopped)
                engine->DoPlay();
        break;
    case ekMci:
        if (MciEngine *engine = video->MediaPlayer1) {
            if (engine->Mode() != MciEngine::mpPlaying && m_main->UserStopped)
                engine->Play();
            video->MediaPlayer1Notify();
            if (m_main->controls().playbtn->isChecked())
                SetMciSpeed(1000);
        }
        break;
    }
    m_main->UserStopped = false;
}

void PlaybackController::stopbtnClick()
{
    TdisplayFrm *video = display();
    m_main->UserStopped = true;
    m_main->Stopped = true;
    switch (m_main->EngineKind) {
    case ekWmp:
        // Pause where the medium can pause; stop only where it cannot.
        if (WmpEngine *engine = video->Velmaris1) {
            engine->controls().pause();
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
        if (MciEngine *engine = video->MediaPlayer1)
            engine->Pause();
        break;
    }
    m_main->Stopped = false;
}

void PlaybackController::fastbtnClick()
{
    TdisplayFrm *video = display();
    switch (m_main->EngineKind) {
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
            if (m_main->controls().fastbtn->isChecked())
                SetMciSpeed(2000);
            if (engine->Mode() != MciEngine::mpPlaying && m_main->UserStopped)
                engine->Play();
        }
        break;
    default:
        break;
    }
    m_main->UserStopped = false;
}

void PlaybackController::backbtnClick()
{
    TdisplayFrm *video = display();
    QAbstractButton *button = m_main->controls().backbtn;
    switch (m_main->EngineKind) {
    case ekWmp:
        if (WmpEngine *engine = video->Velmaris1) {
            const qint64 position = qint64(engine->controls().currentPosition());
            const qint64 length = qint64(engine->currentMedia().duration());
            if (position - length / 10 < 0) {
                button->setEnabled(false);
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
                button->setEnabled(false);
            else
                engine->SetPosition(position - length / 10);
        }
        break;
    case ekMci:
        if (MciEngine *engine = video->MediaPlayer1) {
            const qint64 length = video->MediaLength;
            if (engine->Position() - length / 10 < video->StartPosition) {
                button->setEnabled(false);
            } else {
                engine->Pause();
                engine->setPosition(int(engine->Position() - length / 10));
                engine->Play();
            }
        }
        break;
    }
}

void PlaybackController::stepbtnClick()
{
    TdisplayFrm *video = display();
    QAbstractButton *button = m_main->controls().stepbtn;
    switch (m_main->EngineKind) {
    case ekWmp:
        if (WmpEngine *engine = video->Velmaris1) {
            const qint64 position = qint64(engine->controls().currentPosition());
            const qint64 length = qint64(engine->currentMedia().duration());
            if (position + length / 10 > length) {
                button->setEnabled(false);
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
                button->setEnabled(false);
            else
                engine->SetPosition(position + length / 10);
        }
        break;
    case ekMci:
        if (MciEngine *engine = video->MediaPlayer1) {
            const qint64 length = video->MediaLength;
            if (engine->Position() + length / 10 > video->StartPosition + length) {
                button->setEnabled(false);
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

void PlaybackController::PlayAdjacent(bool forward)
{
    if (m_main->UserStopped || m_main->Stopped)
        return;
    TdisplayFrm *video = display();
    switch (list()->ListMode) {
    case 0: {
        const PlayList &playList = list()->playList();
        const int count = playList.count();
        if (count == 0)
            return;
        // The first occurrence decides where the current medium stands.
        int index = playList.IndexOf(video->CurrentFile);
        if (forward) {
            if (index < count - 1)
                ++index;
            else if (m_main->LoopPlay && count >= 2)
                index = 0;
            else
                return;
        } else {
            if (index < 0)
                return;
            if (index > 0)
                --index;
        }
        video->ListIndex = index;
        PlayMedia(playList.at(index), QString());
        break;
    }
    case 1: {
        // The favourites keep their order; only the current-row mark moves, and the row's
        // own play action starts it.
        Favourites &favourites = list()->favourites();
        const int rows = favourites.count();
        const int row = favourites.currentRow();
        if (forward) {
            if (row < rows - 1)
                favourites.setCurrentRow(row + 1);
            else if (m_main->LoopPlay && rows >= 2)
                favourites.setCurrentRow(0);
            else
                return;
        } else if (row > 0) {
            favourites.setCurrentRow(row - 1);
        }
        list()->ListBox1DblClick();
        break;
    }
    default:
        // The library categories (2 and up) step through the list window's query, which that
        // window owns.
        return;
    }
    if (video->Timer1->isActive())
        video->Timer1->stop();
}

void PlaybackController::LoopImageClick(QObject *sender)
{
    Ui::TmainFrm &ui = m_main->controls();
    if (sender == ui.LoopImage) {
        m_main->LoopCount = m_main->LoopCount == 1 ? 100 : 1;
        emit playSettingsChanged();
    }
    const bool single = m_main->LoopCount == 1;
    ui.LoopImage->setPixmap(m_main->images()
                                .image(single ? MainImages::LoopSingle : MainImages::LoopRepeat)
                                .pixmap(ui.LoopImage->size()));
    TmainFrm::setHint(ui.LoopImage,
                      single ? QStringLiteral("单次播放") : QStringLiteral("重复播放"));
    SetLoopCount(m_main->LoopCount);
}

void PlaybackController::SetLoopCount(int count)
{
    TdisplayFrm *video = display();
    if (m_main->EngineKind == ekWmp && video->Velmaris1) {
        video->Velmaris1->settings().setPlayCount(count);
    } else if (m_main->EngineKind == ekReal && video->RealPlayer1) {
        video->RealPlayer1->SetLoop(count != 1);
        video->RealPlayer1->SetNumLoop(count);
    }
}

void PlaybackController::videoImageClick()
{
    TdisplayFrm *video = display();
    video->setVisible(!video->isVisible());
    Ui::TmainFrm &ui = m_main->controls();
    const bool shown = video->isVisible();
    ui.videoImage->setPixmap(m_main->images()
                                 .image(shown ? MainImages::VideoShown : MainImages::VideoHidden)
                                 .pixmap(ui.videoImage->size()));
    TmainFrm::setHint(ui.videoImage,
                      shown ? QStringLiteral("显示视频") : QStringLiteral("隐藏视频"));
}
