#pragma once

#include "PlaybackEngine.h"

#include <QRect>

// The engine of Video CD streams: the operations, units (milliseconds) and modes of an MCI
// media player, read from the backend's real state. Its picture goes into whatever window is
// named as its display.
class MciEngine : public PlaybackEngine
{
    Q_OBJECT
public:
    enum Mode {
        mpNotReady = 0,
        mpStopped = 1,
        mpPlaying = 2,
        mpRecording = 3,
        mpSeeking = 4,
        mpPaused = 5,
        mpOpen = 6
    };

    MciEngine(std::unique_ptr<MediaBackend> backend, QWidget *host);

    QString FileName;

    // Opens FileName, not yet playing. False when it cannot be opened (a local file that is
    // missing or unreadable); a medium that turns out to be unplayable ends as stopped.
    bool Open();
    void Close();
    void Play();
    void Stop();
    // Pauses a playing medium and resumes a paused one.
    void Pause();
    int Mode() const { return m_mode; }
    int Position() const;
    void setPosition(int milliseconds);
    int Length() const;

    // While set, OnNotify follows every change of Mode.
    bool Notify() const { return m_notify; }
    void setNotify(bool notify) { m_notify = notify; }

    // The window that shows the picture (none hides it) and the rectangle in it. The
    // rectangle reads empty while the medium has no picture.
    QWidget *Display() const { return m_display; }
    void setDisplay(QWidget *window);
    QRect DisplayRect() const;
    void setDisplayRect(const QRect &rect);

    // The set-speed command, in thousandths of normal speed; the error text, empty on success.
    QString setSpeed(int thousandths);
    // The set-audio requests of the channel controls: 4 right volume, 5 left volume (0..1000),
    // 8 left channel only, 9 right channel only, 10 stereo. The error text, empty on success.
    QString setAudio(int request, int value);

signals:
    void OnNotify();

private:
    void followBackend();
    bool isOpen() const;
    void applyMix();

    int m_mode = mpNotReady;
    bool m_notify = false;
    QPointer<QWidget> m_display;
    QRect m_displayRect;
    MediaBackend::ChannelSource m_source = MediaBackend::ChannelSource::Stereo;
    int m_leftVolume = 1000;
    int m_rightVolume = 1000;
};
