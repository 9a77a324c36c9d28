#pragma once

#include <QObject>
#include <QString>

class QAbstractButton;
class TmainFrm;
class TdisplayFrm;
class TlstFrm;
class TScrFrm;

// The one place where media are started and stopped, and the transport, position and
// full-screen commands of the main window. It lives as long as the main window, which owns
// it; the shared state it works on (EngineKind, Stopped, UserStopped...) stays in the main
// window's fields, where the other windows read it. Handlers keep the names of the controls
// and events they serve.
class PlaybackController : public QObject
{
    Q_OBJECT
public:
    // Connects itself to the main window's buttons, pictures, position bar and poll timer.
    explicit PlaybackController(TmainFrm *mainFrm);

    // Starting and stopping.
    bool PlayMedia(const QString &path, const QString &title);
    void StopPlayback();
    bool PlayWithWmp(const QString &path);
    bool PlayWithReal(const QString &path);
    bool PlayWithMci(const QString &path);
    bool IsPlaying() const;
    void PlayAdjacent(bool forward);
    void SetLoopCount(int count);
    void SetChannelMode(int mode);

    // Commands.
    void SpeedButton3Click();
    void playbtnClick();
    void stopbtnClick();
    void fastbtnClick();
    void prevbtnClick();
    void nextbtnClick();
    void backbtnClick();
    void stepbtnClick();
    // sender: the picture itself for a click on it; the play settings window passes itself
    // after it has set LoopCount.
    void LoopImageClick(QObject *sender);
    void videoImageClick();
    void N24Click();

    // Position.
    void Timer1Timer();
    bool HasPicture() const;
    void SetPositionBar(qint64 position, qint64 length);
    void SeekTo(qint64 position);
    void TrackBar2Change();
    void TrackBar2KeyDown();
    void TrackBar2KeyUp();
    bool SeekKeyHeld = false;

    // Full screen.
    bool GetFullScreen() const;
    void SetFullScreen(bool on);
    void MoveMciVideo(bool on);
    void fullscrnbtnClick();

    // Runs a set-speed command on the MCI engine; a refusal shows the device's error text.
    void SetMciSpeed(int thousandths);

signals:
    // The rate or the repeat count changed: the play settings window shows them afresh.
    void playSettingsChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TdisplayFrm *display() const;
    TlstFrm *list() const;
    TScrFrm *screen() const;
    void showError(const QString &text) const;
    void readPositionAndLength(qint64 *position, qint64 *length, QString *timeText) const;

    TmainFrm *m_main;
};
