#pragma once

#include "EngineFullScreen.h"
#include "PlaybackEngine.h"

// The engine of RealMedia clips and RTSP/PNM addresses: the operations, units (milliseconds)
// and state numbers of a RealPlayer control, read from the backend's real state.
class RealEngine : public PlaybackEngine
{
    Q_OBJECT
public:
    enum State { stStopped = 0, stContacting = 1, stBuffering = 2, stPlaying = 3, stPaused = 4 };

    RealEngine(std::unique_ptr<MediaBackend> backend, QWidget *host);

    // The clip; the empty text unloads. False when the backend refuses it at once.
    bool setSource(const QString &source);

    void DoPlay();
    void DoPause();
    void DoStop();
    int GetPlayState() const { return m_state; }
    int GetPosition() const;
    int GetLength() const;
    void SetPosition(int milliseconds);
    int GetClipWidth() const { return m_backend->pictureSize().width(); }
    int GetClipHeight() const { return m_backend->pictureSize().height(); }
    void SetLoop(bool loop);
    void SetNumLoop(int count);

    bool GetFullScreen() const { return m_fullScreen.isOn(); }
    void SetFullScreen();
    void SetOriginalSize();

signals:
    void OnStateChange(int oldState, int newState);
    // Position and length in milliseconds; both 0 when the clip has ended.
    void OnPositionChange(int position, int length);

private:
    void followBackend();
    void applyLoop();

    int m_state = stStopped;
    bool m_loop = false;
    int m_numLoop = 1;
    EngineFullScreen m_fullScreen;
};
