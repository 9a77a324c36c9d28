// The position poll of the main window, the time text and seeking with the position bar.
#include "PlaybackController.h"

#include "MciEngine.h"
#include "MediaKind.h"
#include "PlaybackState.h"
#include "RealEngine.h"
#include "TdisplayFrm.h"
#include "WmpEngine.h"

#include <QApplication>

namespace {

// A broadcast has no length: its time tells only how long it has been listened to.
QString millisecondsText(qint64 position, qint64 length, bool live)
{
    // Both values are milliseconds here and reach clockText as seconds: position 12000 and length
    // 225000 give clockText(12) + '/' + clockText(225); a live medium keeps only the first part.
    const QString now = clockText(position / 1000.0);
    return live ? now : now + QLatin1Char('/') + clockText(length / 1000.0);
}

} // namespace

// Fills the outputs from the engine EngineKind names, each in that engine's own unit; when that
// engine does not exist or EngineKind is 0 nothing is written, so an empty timeText tells the
// caller nothing was read. Expects a video window to be attached.
void PlaybackController::readPositionAndLength(qint64 *position, qint64 *length,
                                               QString *timeText) const
{
    TdisplayFrm *video = m_display;
    const bool live = IsLive();
    switch (m_state.EngineKind) {
    case ekWmp:
        // This engine's position and duration are doubles in seconds, cut to whole seconds here;
        // its time text comes from the engine's own strings, with 0:00 while it gives none.
        if (WmpEngine *engine = video->Velmaris1) {
            *position = qint64(engine->controls().currentPosition());
            *length = qint64(engine->currentMedia().duration());
            const QString now = engine->controls().currentPositionString();
            *timeText = now.isEmpty() ? QStringLiteral("0:00") : now;
            if (!live)
                *timeText += QLatin1Char('/') + engine->currentMedia().durationString();
        }
        break;
    case ekReal:
        if (RealEngine *engine = video->RealPlayer1) {
            *position = engine->GetPosition();
            *length = engine->GetLength();
            *timeText = millisecondsText(*position, *length, live);
        }
        break;
    case ekMci:
        if (MciEngine *engine = video->MediaPlayer1) {
            *position = engine->Position();
            *length = engine->Length();
            *timeText = millisecondsText(*position, *length, live);
            // With notify on, as CreateMciEngine sets it, each poll also runs the window's notify
            // handler, so the status text and the advance timer follow the device mode.
            if (engine->Notify())
                video->MediaPlayer1Notify();
        }
        break;
    }
}

void PlaybackController::Timer1Timer()
{
    TdisplayFrm *video = m_display;
    qint64 position = 0;
    qint64 length = 0;
    QString timeText;
    readPositionAndLength(&position, &length, &timeText);
    if (timeText.isEmpty())
        return; // no engine behind EngineKind: nothing to show this time
    emit timeShown(timeText);

    // VideoPending is cleared at the first poll that sees a picture, so a window the user closes
    // later is not reopened for the same medium; with no picture and nothing pending, a shown
    // window is hidden, as for a sound-only medium.
    if (m_state.AutoVideo) {
        if (HasPicture()) {
            // The window opens by itself once per medium, when its picture first shows.
            if (m_state.VideoPending) {
                if (!video->isVisible())
                    video->show();
                // Reapplies the stored full-screen choice to the window just shown.
                SetFullScreen(m_state.FullScreen);
            }
            m_state.VideoPending = false;
        } else if (!m_state.VideoPending && video->isVisible()) {
            video->hide();
        }
    }
    // Stored before the bar moves, so TrackBar2Change compares the bar against the new position.
    video->MediaPosition = position;
    video->MediaLength = length;
    if (!SeekKeyHeld) {
        // The bar may still have the focus from the user's last seek; a new, shorter length
        // then moves it as well, and that move must not seek.
        m_showingPosition = true;
        emit positionShown(position, length);
        m_showingPosition = false;
    }
}

// A picture needs both sides non-zero, so a 640x0 report counts as none; the Real engine's view is
// shown or hidden here as well, shown when either side is non-zero.
bool PlaybackController::HasPicture() const
{
    TdisplayFrm *video = m_display;
    int width = 0;
    int height = 0;
    switch (m_state.EngineKind) {
    case ekWmp:
        if (WmpEngine *engine = video->Velmaris1) {
            width = engine->currentMedia().imageSourceWidth();
            height = engine->currentMedia().imageSourceHeight();
        }
        break;
    case ekReal:
        if (RealEngine *engine = video->RealPlayer1) {
            height = engine->GetClipHeight();
            width = engine->GetClipWidth();
            engine->view()->setVisible(width != 0 || height != 0);
        }
        break;
    case ekMci:
        if (MciEngine *engine = video->MediaPlayer1) {
            width = engine->DisplayRect().width();
            height = engine->DisplayRect().height();
        }
        break;
    }
    return width != 0 && height != 0;
}

// position is in the engine's unit: seconds for Velmaris1, thousandths of a second for the other
// two, narrowed to int. A seek on a medium that is not playing then asks for play to be pressed.
void PlaybackController::SeekTo(qint64 position)
{
    TdisplayFrm *video = m_display;
    switch (m_state.EngineKind) {
    case ekWmp:
        if (video->Velmaris1)
            video->Velmaris1->controls().setCurrentPosition(double(position));
        break;
    case ekReal:
        if (video->RealPlayer1)
            video->RealPlayer1->SetPosition(int(position));
        break;
    case ekMci:
        if (video->MediaPlayer1)
            video->MediaPlayer1->setPosition(int(position));
        break;
    }
    if (!IsPlaying())
        emit pressPlayButton();
}

// Example: StartPosition 180000 and Position 192500 give 12.5; a Position before StartPosition
// gives 0.
double PlaybackController::positionSeconds() const
{
    TdisplayFrm *video = m_display;
    if (!video)
        return 0;
    switch (m_state.EngineKind) {
    case ekWmp:
        return video->Velmaris1 ? video->Velmaris1->controls().currentPosition() : 0;
    case ekReal:
        return video->RealPlayer1 ? video->RealPlayer1->GetPosition() / 1000.0 : 0;
    case ekMci:
        // An MCI position counts from the start of the disc, not of the track.
        return video->MediaPlayer1
                   ? qMax<qint64>(0, video->MediaPlayer1->Position() - video->StartPosition) /
                         1000.0
                   : 0;
    }
    return 0;
}

double PlaybackController::lengthSeconds() const
{
    TdisplayFrm *video = m_display;
    if (!video)
        return 0;
    switch (m_state.EngineKind) {
    case ekWmp:
        return video->Velmaris1 ? video->Velmaris1->currentMedia().duration() : 0;
    case ekReal:
        return video->RealPlayer1 ? video->RealPlayer1->GetLength() / 1000.0 : 0;
    case ekMci:
        return video->MediaPlayer1 ? video->MediaPlayer1->Length() / 1000.0 : 0;
    }
    return 0;
}

// The inverse of positionSeconds: negative points become 0, Velmaris1 is cut to whole seconds
// (12.7 gives 12), and for MCI 12.5 becomes 180000 + 12500 = 192500 when StartPosition is 180000.
void PlaybackController::SeekToSeconds(double seconds)
{
    seconds = qMax(0.0, seconds);
    switch (m_state.EngineKind) {
    case ekWmp:
        SeekTo(qint64(seconds));
        break;
    case ekReal:
        SeekTo(qint64(seconds * 1000));
        break;
    case ekMci:
        SeekTo(m_display->StartPosition + qint64(seconds * 1000));
        break;
    }
}

void PlaybackController::TrackBar2Change(int value, bool byUser)
{
    // Only the user's own moves seek: the poll writes MediaPosition before it moves the bar.
    if (byUser && !m_showingPosition && value != m_display->MediaPosition)
        SeekTo(value);
}

// While the left mouse button is down the MCI device is paused for the drag, and SeekKeyHeld keeps
// the poll from pulling the bar back; the seek that follows presses play again if the engine no
// longer reports playing.
void PlaybackController::TrackBar2KeyDown()
{
    if ((QApplication::mouseButtons() & Qt::LeftButton) && m_state.EngineKind == ekMci &&
        m_display->MediaPlayer1)
        m_display->MediaPlayer1->Pause();
    SeekKeyHeld = true;
}

// The next poll moves the bar again.
void PlaybackController::TrackBar2KeyUp()
{
    SeekKeyHeld = false;
}
