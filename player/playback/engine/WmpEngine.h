#pragma once

#include "EngineFullScreen.h"
#include "PlaybackEngine.h"

// The engine of most media: the operations, units (seconds, floating point) and state numbers
// of a Windows Media Player control, read from the backend's real state.
class WmpEngine : public PlaybackEngine
{
    Q_OBJECT
public:
    enum PlayState {
        psUndefined = 0,
        psStopped = 1,
        psPaused = 2,
        psPlaying = 3,
        psTransitioning = 9,
        psBuffering = 6,
        psReady = 10
    };
    enum OpenState { osUndefined = 0, osNoMedia = 6, osMediaOpening = 12, osMediaOpen = 13 };

    WmpEngine(std::unique_ptr<MediaBackend> backend, QWidget *host);

    // The medium; the empty text unloads. False when the backend refuses it at once.
    bool setURL(const QString &url);

    int playState() const { return m_playState; }
    int openState() const { return m_openState; }
    QString status() const { return m_status; }

    class Controls
    {
    public:
        explicit Controls(WmpEngine &engine) : m_engine(engine) {}
        void play();
        void pause();
        void stop();
        double currentPosition() const;
        void setCurrentPosition(double seconds);
        QString currentPositionString() const;

    private:
        WmpEngine &m_engine;
    };

    class CurrentMedia
    {
    public:
        explicit CurrentMedia(const WmpEngine &engine) : m_engine(engine) {}
        double duration() const;
        QString durationString() const;
        int imageSourceWidth() const;
        int imageSourceHeight() const;

    private:
        const WmpEngine &m_engine;
    };

    class Settings
    {
    public:
        explicit Settings(WmpEngine &engine) : m_engine(engine) {}
        double rate() const;
        void setRate(double rate);
        void setPlayCount(int count);
        // -100 fully left .. 100 fully right; values beyond are taken as the nearest end.
        void setBalance(int balance);

    private:
        WmpEngine &m_engine;
    };

    class ClosedCaption
    {
    public:
        explicit ClosedCaption(WmpEngine &engine) : m_engine(engine) {}
        void setSAMIFileName(const QString &path);

    private:
        WmpEngine &m_engine;
    };

    Controls controls() { return Controls(*this); }
    CurrentMedia currentMedia() const { return CurrentMedia(*this); }
    Settings settings() { return Settings(*this); }
    ClosedCaption closedCaption() { return ClosedCaption(*this); }

    // The engine's own full screen: refused while the medium shows no picture; Esc leaves it.
    bool fullScreen() const { return m_fullScreen.isOn(); }
    void setFullScreen(bool on);

signals:
    void PlayStateChange(int newState);
    void StatusChange();

private:
    void followBackend();

    int m_playState = psUndefined;
    int m_openState = osUndefined;
    QString m_status;
    EngineFullScreen m_fullScreen;
};
