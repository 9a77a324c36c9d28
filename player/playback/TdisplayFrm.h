#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class MciEngine;
class MediaBackend;
class PlaybackController;
class QTimer;
class RealEngine;
class WmpEngine;

// The video window: hosts the three engines, created on first use, turns their events into
// the status text, and arms Timer1, which moves on to the next medium when one has ended.
// It also holds the per-medium fields of the playback controller.
class TdisplayFrm : public QWidget
{
    Q_OBJECT
public:
    // Makes the backend of an engine (ekWmp, ekReal or ekMci); the real one by default.
    using BackendFactory = std::function<std::unique_ptr<MediaBackend>(int engineKind)>;

    explicit TdisplayFrm(QWidget *parent = nullptr);
    // The engines go while this window still exists: their pictures live in it.
    ~TdisplayFrm() override;

    // The controller whose engines this window hosts; wired by PlaybackController::attachWindows.
    void wire(PlaybackController *controller) { m_controller = controller; }
    void setBackendFactory(BackendFactory factory) { m_backendFactory = std::move(factory); }
    // The play list changed: its entries start a new round of attempts.
    void forgetFailures() { m_failedInARow = 0; }

    // Per-medium fields of the playback controller. MediaLength and MediaPosition are in the
    // current engine's own unit (seconds or milliseconds), as last polled.
    QString CurrentFile;
    int ListIndex = 0;
    qint64 StartPosition = 0;
    qint64 MediaLength = 0;
    qint64 MediaPosition = 0;

    // The engines; null until first used.
    WmpEngine *Velmaris1 = nullptr;
    RealEngine *RealPlayer1 = nullptr;
    MciEngine *MediaPlayer1 = nullptr;

    QTimer *Timer1 = nullptr; // the automatic advance, 100 ms

    static const QStringList RealStateTexts;
    static const QStringList MciModeTexts;
    // The status while a dropped network stream is being reopened.
    static const QString ReconnectingText;

    // Whether an engine can be created without waiting. When it cannot yet (the engine library
    // is still to be loaded), loads it off this thread and runs then afterwards; a later
    // request replaces one still waiting, as the user's last choice is the one to play.
    bool enginesReady(std::function<void()> then);
    // The user stopped: a request still waiting for the engine library is dropped.
    void dropWaitingRequest();

    bool CreateWmpEngine();
    bool CreateRealEngine();
    bool CreateMciEngine();

    void Velmaris1PlayStateChange(int newState);
    void Velmaris1StatusChange();
    void RealPlayer1PositionChange(int position, int length);
    void RealPlayer1StateChange(int oldState, int newState);
    void MediaPlayer1Notify();
    void Timer1Timer();

    // The windows the video window first opens clear of, most important first (the main
    // window, then the list window); hidden ones do not count. Wired at start-up.
    std::function<QList<const QWidget *>()> keepClearOf;

    // The title of the current medium, read back from the caption.
    QString currentTitle() const { return windowTitle().trimmed(); }

protected:
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<MediaBackend> makeBackend(int engineKind);
    void setStatusText(const QString &text);
    bool stopped() const;
    void placeOnScreen();
    // The engine of the given kind lost its network stream and is reopening it, or got it back.
    void followReconnect(int engineKind, bool reconnecting);
    bool currentReconnecting() const;
    // Every entry of the play list failed to open, one after another, the current one last.
    bool wholeListFailed() const;

    PlaybackController *m_controller = nullptr;
    BackendFactory m_backendFactory;
    std::function<void()> m_afterEnginesReady;
    bool m_placed = false; // opened once: later openings keep the user's place
    // Media that could not be opened, one after another, and whether the current one counted.
    int m_failedInARow = 0;
    bool m_failureCounted = false;
    std::unique_ptr<WmpEngine> m_wmp;
    std::unique_ptr<RealEngine> m_real;
    std::unique_ptr<MciEngine> m_mci;
};
