#pragma once

#include "LiveStreamReopen.h"
#include "MediaBackend.h"
#include "MpvNodes.h"
#include "PictureChoice.h"

#include <QList>

#include <atomic>

struct mpv_handle;
struct mpv_event;
struct mpv_node;
struct MpvLibrary;
class MpvRenderSurface;
class MpvSubtitles;

// How a backend shows and sounds. Empty values leave the choice to the library; "null" turns
// the output off (integration tests run without picture or sound devices).
struct MpvOptions
{
    QString videoOutput;
    QString audioOutput;
    bool hardwareDecoding = true;
    // The libmpv functions to call; libmpv's own when null. Tests watch the calls through it.
    const MpvLibrary *library = nullptr;
};

// The real backend: one libmpv player. libmpv runs its own threads; it only tells us that
// something happened through the wakeup callback, and every event is then read on the GUI
// thread, so nothing here is ever touched from two threads at once.
class MpvBackend : public MediaBackend
{
    Q_OBJECT
public:
    explicit MpvBackend(MpvOptions options = {}, QObject *parent = nullptr);
    // The render surfaces give their render contexts back first: libmpv requires them gone
    // before the player handle.
    ~MpvBackend() override;

    bool start(QString *error) override;
    bool load(const QString &address, bool paused) override;
    void unload() override;
    void play() override;
    void pause() override;
    void stop() override;
    void seek(double seconds) override;
    bool setSpeed(double factor) override;
    void setPlayCount(int count) override;
    void setChannelMix(ChannelSource source, double leftGain, double rightGain) override;
    void setSubtitleFile(const QString &path) override;
    void selectTrack(MediaTrack::Kind kind, int id) override;
    void prepareVideoWidget(QObject *context, std::function<void()> ready) override;
    QWidget *createVideoWidget(QWidget *parent) override;

    // For the render surfaces.
    mpv_handle *handle() const { return m_mpv; }
    const MpvLibrary &api() const { return *m_api; }
    void addSurface(MpvRenderSurface *surface) { m_surfaces.append(surface); }
    void removeSurface(MpvRenderSurface *surface) { m_surfaces.removeAll(surface); }
    // A surface that can show frames now turns the picture on; without one the picture is not
    // decoded at all (its size stays known from the track list), so an unseen window never
    // stalls playback waiting for frames to be drawn. A medium whose picture track cannot be
    // switched once it plays keeps the choice made when it opened (see choosePicture).
    void setRendererActive(bool active);

private:
    enum class Phase { Empty, Opening, Loaded, Failed };

    static void wakeup(void *context);

    void drainEvents();
    void handleEvent(const mpv_event &event);
    void publishDerivedState();
    void clearMedium();
    void publishShownLength();
    bool command(const QList<QByteArray> &arguments, quint64 reply = 0);
    void setFlag(const char *name, bool value);
    void setDouble(const char *name, double value);
    void setText(const char *name, const QByteArray &value, quint64 reply = 0);
    void askAboutPicture(quint64 hook);
    void takeAnswer(const mpv_event &event);
    void choosePicture();
    void pictureChosen(bool on);
    void releaseHeldOpen();
    // Publishes the best size known of the medium's picture.
    void publishKnownPictureSize();
    bool issueLoad();
    bool streamDropped(bool failed);
    void reopenNow();
    void reopenSettled();
    void cancelReopen();

    MpvOptions m_options;
    const MpvLibrary *m_api = nullptr;
    mpv_handle *m_mpv = nullptr;
    std::atomic_bool m_wakeupQueued{false};
    QList<MpvRenderSurface *> m_surfaces;
    MpvSubtitles *m_subtitles; // a child

    Phase m_phase = Phase::Empty;
    quint64 m_loadRequest = 0;  // reply id of the latest load command
    qint64 m_currentEntry = -1; // playlist entry of the medium we asked for
    bool m_currentStarted = false;
    bool m_halted = false;
    bool m_paused = false;
    bool m_wantPaused = false; // the user's wish; libmpv also pauses a medium at its end
    bool m_eofReached = false;
    bool m_buffering = false;
    bool m_rendererActive = false;
    bool m_trackChosen = false; // the user chose a track of the medium open

    // The medium's length as libmpv estimates it, over all connections of a live stream.
    double m_readLength = 0;

    // The address asked for last, opened again when a live stream drops.
    QString m_address;
    LiveStreamReopen m_reopen;

    PictureChoice m_picture;
    MpvNodes::PictureTrack m_pictureTrack;
    QSize m_decodedPictureSize; // once the picture is decoded
};
