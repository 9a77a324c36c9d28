#include "MpvBackend.h"

#include "EngineLog.h"
#include "LocalPath.h"
#include "MediaAddress.h"
#include "MpvLibrary.h"
#include "MpvNodes.h"
#include "MpvRenderSurface.h"
#include "MpvSubtitles.h"
#include "MpvTrackList.h"
#include "MpvGlWindow.h"
#include "MpvVideoWidgets.h"

#include <QMetaObject>

#include <mpv/client.h>

#include <cstring>

namespace {

// Reply ids of observed properties.
enum Observed : quint64 {
    ObsPause = 1,
    ObsEofReached,
    ObsPausedForCache,
    ObsTimePos,
    ObsDuration,
    ObsTracks,
    ObsSubText,
    ObsCacheEnd,
    ObsMetadata,
    ObsVideoParams,
    ObsFileSize,
};

// Reply ids of the other requests. Property sets answer with PropertySet, so a refused value is
// logged; the picture question of a medium uses four ids from PictureRound on, one round per
// medium. Load commands are told apart from all of these by their reply ids, as are the
// subtitle tracks added (from FirstSubtitleCommand on, below PictureRound).
constexpr quint64 PreloadedHook = 50;
constexpr quint64 PropertySet = 60;
constexpr quint64 FirstLoadRequest = 1000;
constexpr quint64 FirstSubtitleCommand = quint64(1) << 31;
constexpr quint64 PictureRound = quint64(1) << 32;
enum PictureAnswer : quint64 { AnswerTracks, AnswerSeekable, AnswerPartlySeekable, AnswerChosen };

QString numberText(double value)
{
    return QString::number(value, 'f', 3);
}

} // namespace

MpvBackend::MpvBackend(MpvOptions options, QObject *parent)
    : MediaBackend(parent), m_options(std::move(options)),
      m_subtitles(new MpvSubtitles(
          [this](const QList<QByteArray> &arguments, quint64 token) {
              if (!command(arguments, FirstSubtitleCommand + token))
                  m_subtitles->commandDone(token);
          },
          this))
{
    connect(&m_picture, &PictureChoice::waitedLongEnough, this, [this] { pictureChosen(true); });
    connect(&m_reopen, &LiveStreamReopen::reopenDue, this, &MpvBackend::reopenNow);
}

MpvBackend::~MpvBackend()
{
    const QList<MpvRenderSurface *> surfaces = m_surfaces;
    for (MpvRenderSurface *surface : surfaces)
        surface->releaseRenderer();
    if (m_mpv) {
        releaseHeldOpen();
        // After this returns libmpv no longer calls us; a drain already queued is dropped
        // with this object.
        m_api->set_wakeup_callback(m_mpv, nullptr, nullptr);
        m_api->terminate_destroy(m_mpv);
    }
}

bool MpvBackend::start(QString *error)
{
    if (m_mpv)
        return true;
    m_api = m_options.library ? m_options.library : MpvLibrary::get(error);
    if (!m_api)
        return false;
    m_mpv = m_api->create();
    if (!m_mpv) {
        if (error)
            *error = QStringLiteral("libmpv could not be created");
        return false;
    }
    auto set = [this](const char *name, const QString &value) {
        if (!value.isEmpty())
            m_api->set_option_string(m_mpv, name, value.toUtf8().constData());
    };
    // The picture is decoded only while a render surface can show it (setRendererActive); its
    // size comes from the medium's track list either way. Without an output nothing shows.
    // A picture that must play while no surface can show it (a medium without sound) goes to
    // the null output rather than failing the medium.
    const bool drawn = m_options.videoOutput != QLatin1String("null");
    set("vo", drawn ? QStringLiteral("libmpv,null") : QStringLiteral("null"));
    set("vid", drawn ? QStringLiteral("no") : QStringLiteral("auto"));
    set("ao", m_options.audioOutput);
    // Without a sound device a medium still plays, silently, and ends in its time: an audio
    // file would otherwise fail at once and the list would race through its entries.
    set("audio-fallback-to-null", QStringLiteral("yes"));
    set("hwdec", m_options.hardwareDecoding ? QStringLiteral("auto-safe") : QStringLiteral("no"));
    // A medium stays open at its end: that is the "stopped, medium open" state the engines
    // report, and the end of a medium the automatic advance waits for.
    set("keep-open", QStringLiteral("yes"));
    set("idle", QStringLiteral("yes"));
    set("terminal", QStringLiteral("no"));
    set("input-default-bindings", QStringLiteral("no"));
    set("input-vo-keyboard", QStringLiteral("no"));
    set("osc", QStringLiteral("no"));
    set("config", QStringLiteral("no"));
    set("load-scripts", QStringLiteral("no"));
    // Cover art of an audio file is not a picture of the medium: the video window must not
    // open for it.
    set("audio-display", QStringLiteral("no"));
    // Subtitle files beside a medium are found, judged and added by MpvSubtitles, each in its
    // own encoding and with its language; libmpv's own search would add them again, all read
    // in one code page.
    set("sub-auto", QStringLiteral("no"));
    // A network stream that drops before its announced end (the server closes or resets the
    // connection) is reopened by FFmpeg's HTTP layer at the byte where it broke, while the
    // read-ahead plays on: attempts after 0, 1, 3 and 7 s, so an outage of about 10 s is
    // bridged, then the medium ends. Left out on purpose: reconnect_on_network_error retries
    // the first connection too, so an address that is down takes seconds to fail instead of
    // "连接媒体失败" at once; reconnect_streamed restarts a server that cannot seek from its
    // first byte, splicing the beginning into the middle; reconnect_at_eof retries the real
    // end of a finite file without end (measured with FFmpeg 5.1 on a server without ranges).
    set("stream-lavf-o", QStringLiteral("reconnect=1,reconnect_delay_max=7"));
    // Frames are drawn on the window thread, which must never sleep: libmpv hands a frame
    // over when it is due instead of early with a wait inside the render call (50 ms by
    // default, every frame).
    set("video-timing-offset", QStringLiteral("0"));

    if (m_api->initialize(m_mpv) < 0) {
        m_api->terminate_destroy(m_mpv);
        m_mpv = nullptr;
        if (error)
            *error = QStringLiteral("libmpv could not be initialised");
        return false;
    }
    m_api->request_log_messages(m_mpv, "warn");
    m_api->observe_property(m_mpv, ObsPause, "pause", MPV_FORMAT_FLAG);
    m_api->observe_property(m_mpv, ObsEofReached, "eof-reached", MPV_FORMAT_FLAG);
    m_api->observe_property(m_mpv, ObsPausedForCache, "paused-for-cache", MPV_FORMAT_FLAG);
    m_api->observe_property(m_mpv, ObsTimePos, "time-pos", MPV_FORMAT_DOUBLE);
    m_api->observe_property(m_mpv, ObsDuration, "duration", MPV_FORMAT_DOUBLE);
    m_api->observe_property(m_mpv, ObsTracks, "track-list", MPV_FORMAT_NODE);
    m_api->observe_property(m_mpv, ObsSubText, "sub-text", MPV_FORMAT_STRING);
    m_api->observe_property(m_mpv, ObsCacheEnd, "demuxer-cache-time", MPV_FORMAT_DOUBLE);
    m_api->observe_property(m_mpv, ObsMetadata, "metadata", MPV_FORMAT_NODE);
    m_api->observe_property(m_mpv, ObsVideoParams, "video-params", MPV_FORMAT_NODE);
    m_api->observe_property(m_mpv, ObsFileSize, "file-size", MPV_FORMAT_INT64);
    if (drawn)
        m_api->hook_add(m_mpv, PreloadedHook, "on_preloaded", 0);
    m_api->set_wakeup_callback(m_mpv, &MpvBackend::wakeup, this);
    return true;
}

bool MpvBackend::command(const QList<QByteArray> &arguments, quint64 reply)
{
    if (!m_mpv)
        return false;
    QVector<const char *> argv;
    for (const QByteArray &argument : arguments)
        argv.append(argument.constData());
    argv.append(nullptr);
    const int rc = m_api->command_async(m_mpv, reply, argv.data());
    if (rc < 0)
        qCWarning(lcEngine) << "mpv command" << arguments.first() << m_api->error_string(rc);
    return rc >= 0;
}

// Properties are set with the asynchronous call, like the commands: libmpv runs both in the
// order they were made, and the window never waits for a player busy opening a medium.
void MpvBackend::setFlag(const char *name, bool value)
{
    if (!m_mpv)
        return;
    int flag = value ? 1 : 0;
    m_api->set_property_async(m_mpv, PropertySet, name, MPV_FORMAT_FLAG, &flag);
}

void MpvBackend::setDouble(const char *name, double value)
{
    if (!m_mpv)
        return;
    m_api->set_property_async(m_mpv, PropertySet, name, MPV_FORMAT_DOUBLE, &value);
}

void MpvBackend::setText(const char *name, const QByteArray &value, quint64 reply)
{
    if (!m_mpv)
        return;
    const char *text = value.constData();
    m_api->set_property_async(m_mpv, reply ? reply : PropertySet, name, MPV_FORMAT_STRING, &text);
}

bool MpvBackend::load(const QString &address, bool paused)
{
    if (!m_mpv)
        return false;
    cancelReopen();
    m_address = address;
    m_reopen.mediumOpening(address);
    releaseHeldOpen();
    m_picture.newMedium();
    clearMedium();
    m_subtitles->mediumOpening(address);
    // A track chosen in the menus holds for that medium only; libmpv would keep it as its
    // choice for every medium after.
    if (m_trackChosen) {
        setText("aid", "auto");
        setText("sid", "auto");
        m_trackChosen = false;
    }
    m_halted = false;
    m_phase = Phase::Opening;
    m_currentEntry = -1;
    m_currentStarted = false;
    m_paused = paused;
    m_wantPaused = paused;
    setFlag("pause", paused);
    if (!issueLoad()) {
        m_phase = Phase::Failed;
        publishDerivedState();
        return false;
    }
    publishDerivedState();
    return true;
}

// Hands the address asked for last to libmpv, replacing whatever it holds.
bool MpvBackend::issueLoad()
{
    const MediaAddress target = MediaAddress::forPlayer(m_address);
    QVector<const char *> argv{"loadfile"};
    // A file name goes as its bytes, which need not be UTF-8.
    const QByteArray url = LocalPath::toBytes(target.url);
    const QByteArray options = target.fileOptions.toUtf8();
    argv.append(url.constData());
    argv.append("replace");
    if (!options.isEmpty())
        argv.append(options.constData());
    argv.append(nullptr);
    ++m_loadRequest;
    const int rc = m_api->command_async(m_mpv, FirstLoadRequest + m_loadRequest, argv.data());
    if (rc < 0) {
        qCWarning(lcEngine) << "loadfile refused:" << m_api->error_string(rc);
        return false;
    }
    return true;
}

// The medium playing (or an attempt to reopen it) ended with an end of data or an error.
// True when it is taken as a drop of a live stream and opened again after a pause (or, all
// attempts spent, its end reported); false when the caller reports the end as usual.
bool MpvBackend::streamDropped(bool failed)
{
    bool first = false;
    // Playing on was wished: a stream stopped or paused by the user stays so.
    const LiveStreamReopen::Drop drop =
        m_reopen.dropped(failed, !m_halted && !m_wantPaused, position(), length(), &first);
    if (drop == LiveStreamReopen::Drop::NotTaken)
        return false;
    if (first) {
        qCInfo(lcEngine) << "live stream dropped; opening it again";
        // The length learnt at the drop is only what this connection brought.
        m_readLength = 0;
        publishShownLength();
        publishReconnecting(true);
    }
    // What libmpv holds now is no longer ours: its leftover events are ignored.
    m_phase = Phase::Opening;
    m_currentEntry = -1;
    m_currentStarted = false;
    m_eofReached = false;
    m_buffering = false;
    if (drop == LiveStreamReopen::Drop::Waiting)
        return true;
    // Gone for good: reported as the drop itself would have been.
    qCInfo(lcEngine) << "live stream could not be opened again";
    if (drop == LiveStreamReopen::Drop::Failed) {
        m_phase = Phase::Failed;
        clearMedium();
    } else {
        m_phase = Phase::Loaded;
        m_eofReached = true;
        publishReconnecting(false);
    }
    return true;
}

void MpvBackend::reopenNow()
{
    if (!m_mpv || !m_reopen.reopening())
        return;
    releaseHeldOpen();
    m_picture.newMedium();
    m_reopen.forgetReadAhead();
    // libmpv pauses a medium it keeps open at its end; the stream reopened plays.
    m_paused = false;
    setFlag("pause", false);
    m_subtitles->mediumReopening();
    if (!issueLoad())
        streamDropped(false);
    publishDerivedState();
}

// Data flows again from the reopened stream.
void MpvBackend::reopenSettled()
{
    m_reopen.settled();
    publishReconnecting(false);
}

// The user stops, pauses, replaces or unloads the medium while its stream is being reopened:
// the attempts end, one still opening included, and a later play opens the stream again.
void MpvBackend::cancelReopen()
{
    if (!m_reopen.cancel())
        return;
    ++m_loadRequest;
    m_currentEntry = -1;
    m_currentStarted = false;
    command({"stop"});
    m_phase = Phase::Loaded;
    m_eofReached = false;
    publishReconnecting(false);
}

void MpvBackend::unload()
{
    if (!m_mpv)
        return;
    cancelReopen();
    m_reopen.mediumOpening(QString());
    ++m_loadRequest;
    releaseHeldOpen();
    m_picture.newMedium();
    m_phase = Phase::Empty;
    m_currentEntry = -1;
    m_currentStarted = false;
    m_halted = false;
    clearMedium();
    command({"stop"});
    publishDerivedState();
}

void MpvBackend::clearMedium()
{
    m_eofReached = false;
    m_buffering = false;
    m_reopen.forgetReadAhead();
    publishReconnecting(false);
    m_subtitles->mediumClosed();
    publishPosition(0);
    m_readLength = 0;
    publishLength(0);
    publishLive(false);
    m_pictureTrack = {};
    m_decodedPictureSize = QSize();
    publishPictureSize(QSize(0, 0));
    publishSubtitleText(QString());
    publishTracks({});
    publishTags({});
}

// A broadcast has no length, whatever libmpv estimates from what it has read so far.
void MpvBackend::publishShownLength()
{
    const bool onAir = m_reopen.onAir();
    publishLive(onAir);
    publishLength(onAir ? 0.0 : m_readLength);
}

void MpvBackend::publishKnownPictureSize()
{
    publishPictureSize(PictureChoice::knownSize(m_pictureTrack.present, m_pictureTrack.size,
                                                m_decodedPictureSize));
}

void MpvBackend::play()
{
    if (!m_mpv || m_phase == Phase::Empty || m_phase == Phase::Failed)
        return;
    if (m_reopen.reopening())
        return; // playing on already
    if (m_reopen.gone()) {
        load(m_address, false);
        return;
    }
    if (m_eofReached) {
        // At its end a medium kept open would end again at once: go back to its start.
        command({"seek", "0", "absolute"});
        m_eofReached = false;
    }
    m_halted = false;
    m_paused = false;
    m_wantPaused = false;
    setFlag("pause", false);
    publishDerivedState();
}

void MpvBackend::pause()
{
    if (!m_mpv || m_phase == Phase::Empty || m_phase == Phase::Failed)
        return;
    cancelReopen();
    m_paused = true;
    m_wantPaused = true;
    setFlag("pause", true);
    publishDerivedState();
}

void MpvBackend::stop()
{
    if (!m_mpv || m_phase == Phase::Empty || m_phase == Phase::Failed)
        return;
    cancelReopen();
    m_halted = true;
    m_paused = true;
    m_wantPaused = true;
    setFlag("pause", true);
    publishDerivedState();
}

void MpvBackend::seek(double seconds)
{
    // A broadcast plays as it is sent: going back would only replay what was read ahead.
    if (!m_mpv || m_phase != Phase::Loaded || m_reopen.gone() || live())
        return;
    m_eofReached = false;
    command({"seek", numberText(m_reopen.streamPosition(seconds)).toLatin1(), "absolute"});
    publishPosition(qMax(0.0, seconds));
    publishDerivedState();
}

bool MpvBackend::setSpeed(double factor)
{
    // libmpv's own range, checked here: the answer to an asynchronous set comes too late.
    if (!m_mpv || !(factor >= 0.01 && factor <= 100.0))
        return false;
    setDouble("speed", factor);
    publishSpeed(factor);
    return true;
}

void MpvBackend::setPlayCount(int count)
{
    if (!m_mpv)
        return;
    // loop-file counts the repeats after the first play.
    setText("loop-file", count > 1 ? QByteArray::number(count - 1) : QByteArray("no"));
}

void MpvBackend::setChannelMix(ChannelSource source, double leftGain, double rightGain)
{
    if (!m_mpv)
        return;
    QString filter;
    if (source != ChannelSource::Stereo || leftGain != 1.0 || rightGain != 1.0) {
        const QString left =
            source == ChannelSource::RightOnly ? QStringLiteral("c1") : QStringLiteral("c0");
        const QString right =
            source == ChannelSource::LeftOnly ? QStringLiteral("c0") : QStringLiteral("c1");
        // aformat first: a mono medium has no c1 until it is made stereo.
        filter =
            QStringLiteral("lavfi=[aformat=channel_layouts=stereo,pan=stereo|c0=%1*%2|c1=%3*%4]")
                .arg(numberText(leftGain), left, numberText(rightGain), right);
    }
    setText("af", filter.toUtf8());
}

void MpvBackend::setSubtitleFile(const QString &path)
{
    if (!m_mpv || m_phase == Phase::Empty || m_phase == Phase::Failed)
        return;
    m_subtitles->addChosenFile(path);
}

void MpvBackend::selectTrack(MediaTrack::Kind kind, int id)
{
    if (!m_mpv || m_phase != Phase::Loaded || id < 0)
        return;
    m_trackChosen = true;
    setText(kind == MediaTrack::Kind::Audio ? "aid" : "sid",
            id == 0 ? QByteArray("no") : QByteArray::number(id), PropertySet);
}

void MpvBackend::prepareVideoWidget(QObject *context, std::function<void()> ready)
{
    if (m_options.videoOutput == QLatin1String("null"))
        ready();
    else
        warmOpenGl(context, std::move(ready));
}

QWidget *MpvBackend::createVideoWidget(QWidget *parent)
{
    if (m_options.videoOutput == QLatin1String("null") || !m_mpv)
        return createBlankVideoWidget(parent);
    return createMpvVideoWidget(this, parent);
}

void MpvBackend::setRendererActive(bool active)
{
    if (!m_mpv || active == m_rendererActive)
        return;
    m_rendererActive = active;
    if (m_picture.waitingForWindow()) {
        if (active)
            pictureChosen(true);
        return;
    }
    // A picture track switched on or off while the medium plays makes libmpv seek back to
    // refill it; a stream that cannot seek then stalls for good. Such a medium keeps its track.
    if (m_picture.fixed())
        return;
    // The picture must be off before a render context is freed, or libmpv drops the picture
    // track of the medium for good: the surfaces call this before they free theirs, and libmpv
    // runs requests in the order they were made. Switching the track rather than the output
    // also spares decoding a picture nobody sees.
    setText("vid", active ? "auto" : "no");
}

// libmpv has opened a medium and waits, its tracks known and none selected yet: ask what the
// tracks are and whether the medium can seek, then choose (PictureChoice).
void MpvBackend::askAboutPicture(quint64 hook)
{
    releaseHeldOpen();
    const quint64 base = m_picture.begin(hook) * PictureRound;
    m_api->get_property_async(m_mpv, base + AnswerTracks, "track-list", MPV_FORMAT_NODE);
    m_api->get_property_async(m_mpv, base + AnswerSeekable, "seekable", MPV_FORMAT_FLAG);
    m_api->get_property_async(m_mpv, base + AnswerPartlySeekable, "partially-seekable",
                              MPV_FORMAT_FLAG);
}

void MpvBackend::takeAnswer(const mpv_event &event)
{
    if (!m_picture.awaits(event.reply_userdata / PictureRound))
        return; // about a medium replaced meanwhile
    const quint64 answer = event.reply_userdata % PictureRound;
    if (answer == AnswerChosen) {
        // The choice is in force: let libmpv select the tracks.
        releaseHeldOpen();
        return;
    }
    const auto *property = static_cast<const mpv_event_property *>(event.data);
    const bool has =
        event.error >= 0 && property && property->data && property->format != MPV_FORMAT_NONE;
    bool complete = false;
    if (answer == AnswerTracks) {
        const bool listed = has && property->format == MPV_FORMAT_NODE;
        const mpv_node *tracks = listed ? static_cast<mpv_node *>(property->data) : nullptr;
        if (tracks) {
            m_pictureTrack = MpvNodes::pictureTrackOf(*tracks);
            publishKnownPictureSize();
        }
        complete = m_picture.tookTracks(tracks && m_pictureTrack.present,
                                        tracks && MpvNodes::hasTrackOfType(*tracks, "audio"));
    } else if (answer == AnswerSeekable) {
        complete = m_picture.tookSeekable(!has || *static_cast<int *>(property->data));
    } else if (answer == AnswerPartlySeekable) {
        complete = m_picture.tookPartlySeekable(has && *static_cast<int *>(property->data));
    }
    if (complete)
        choosePicture();
}

void MpvBackend::choosePicture()
{
    switch (m_picture.decide(m_rendererActive)) {
    case PictureChoice::Decision::NoPicture:
        releaseHeldOpen();
        break;
    case PictureChoice::Decision::PictureOn:
        pictureChosen(true);
        break;
    case PictureChoice::Decision::PictureOff:
        pictureChosen(false);
        break;
    case PictureChoice::Decision::WaitForWindow:
        break;
    }
}

void MpvBackend::pictureChosen(bool on)
{
    m_picture.chosen();
    // The hook is released once libmpv has taken the choice (takeAnswer): a release goes
    // ahead of requests still queued.
    setText("vid", on ? "auto" : "no", m_picture.round() * PictureRound + AnswerChosen);
}

void MpvBackend::releaseHeldOpen()
{
    const quint64 hook = m_picture.release();
    if (m_mpv && hook)
        m_api->hook_continue(m_mpv, hook);
}

void MpvBackend::wakeup(void *context)
{
    // Runs on a libmpv thread: no client call is allowed here, only a hop onto the GUI thread.
    // One queued drain at a time is enough, however often libmpv calls.
    auto *backend = static_cast<MpvBackend *>(context);
    if (!backend->m_wakeupQueued.exchange(true))
        QMetaObject::invokeMethod(backend, &MpvBackend::drainEvents, Qt::QueuedConnection);
}

void MpvBackend::drainEvents()
{
    if (!m_mpv)
        return;
    // Cleared before reading, so a wakeup during the drain queues another one.
    m_wakeupQueued = false;
    while (true) {
        mpv_event *event = m_api->wait_event(m_mpv, 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        handleEvent(*event);
    }
    publishDerivedState();
}

void MpvBackend::handleEvent(const mpv_event &event)
{
    switch (event.event_id) {
    case MPV_EVENT_HOOK:
        if (event.reply_userdata == PreloadedHook)
            askAboutPicture(static_cast<const mpv_event_hook *>(event.data)->id);
        break;
    case MPV_EVENT_GET_PROPERTY_REPLY:
        takeAnswer(event);
        break;
    case MPV_EVENT_SET_PROPERTY_REPLY:
        if (event.reply_userdata >= PictureRound)
            takeAnswer(event);
        else if (event.error < 0)
            qCWarning(lcEngine) << "mpv refused a setting:" << m_api->error_string(event.error);
        break;
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto *property = static_cast<const mpv_event_property *>(event.data);
        const bool has = property->format != MPV_FORMAT_NONE && property->data;
        switch (event.reply_userdata) {
        case ObsPause:
            m_paused = has && *static_cast<int *>(property->data);
            break;
        case ObsEofReached:
            m_eofReached = has && *static_cast<int *>(property->data);
            // A medium kept open at its end: a live stream that dropped is opened again.
            if (m_eofReached && m_phase == Phase::Loaded && m_currentStarted && !m_reopen.gone() &&
                streamDropped(false))
                break;
            if (m_eofReached)
                publishReconnecting(false);
            break;
        case ObsPausedForCache:
            m_buffering = has && *static_cast<int *>(property->data);
            break;
        case ObsTimePos:
            // A moment without a position (a loop going round) keeps the last one.
            if (m_phase == Phase::Loaded && has) {
                const double seconds = *static_cast<double *>(property->data);
                publishPosition(m_reopen.shownPosition(seconds));
                if (m_reopen.reopening() && seconds > 0)
                    reopenSettled();
            }
            break;
        case ObsDuration:
            if (m_phase == Phase::Loaded || m_phase == Phase::Opening) {
                const double read = has ? *static_cast<double *>(property->data) : 0.0;
                m_readLength = m_reopen.shownLength(read, m_readLength);
                publishShownLength();
            }
            break;
        case ObsTracks:
            if (has && property->format == MPV_FORMAT_NODE && m_phase != Phase::Empty) {
                m_pictureTrack = MpvNodes::pictureTrackOf(*static_cast<mpv_node *>(property->data));
                publishKnownPictureSize();
                publishTracks(MpvTrackList::tracksOf(*static_cast<mpv_node *>(property->data)));
            }
            break;
        case ObsVideoParams:
            // Unknown again while no picture is decoded (the track switched off): the size
            // read last stays the medium's.
            if (has && property->format == MPV_FORMAT_NODE && m_phase != Phase::Empty) {
                const QSize decoded =
                    MpvNodes::size(*static_cast<mpv_node *>(property->data), "w", "h");
                if (!decoded.isEmpty()) {
                    m_decodedPictureSize = decoded;
                    publishKnownPictureSize();
                }
            }
            break;
        case ObsSubText:
            publishSubtitleText(has ? QString::fromUtf8(*static_cast<char **>(property->data))
                                    : QString());
            break;
        case ObsMetadata:
            if (has && property->format == MPV_FORMAT_NODE) {
                const mpv_node &metadata = *static_cast<mpv_node *>(property->data);
                if (MpvNodes::hasStationHeader(metadata))
                    m_reopen.noteStationHeaders();
                // A station sends its title of the moment whenever it moves to the next song.
                publishTags(MpvTrackList::tagsOf(metadata));
                publishShownLength();
            }
            break;
        case ObsFileSize:
            if (m_phase == Phase::Loaded || m_phase == Phase::Opening) {
                m_reopen.noteSizeKnown(has && *static_cast<qint64 *>(property->data) > 0);
                publishShownLength();
            }
            break;
        case ObsCacheEnd:
            if (m_reopen.readAheadGrew(has ? *static_cast<double *>(property->data) : -1) &&
                reconnecting() && !m_reopen.reopening())
                publishReconnecting(false);
            break;
        }
        break;
    }
    case MPV_EVENT_COMMAND_REPLY:
        if (event.reply_userdata >= FirstSubtitleCommand && event.reply_userdata < PictureRound) {
            if (event.error < 0)
                qCWarning(lcEngine) << "subtitle file refused:" << m_api->error_string(event.error);
            m_subtitles->commandDone(event.reply_userdata - FirstSubtitleCommand);
        } else if (event.reply_userdata == FirstLoadRequest + m_loadRequest) {
            if (event.error < 0) {
                if (m_reopen.reopening())
                    streamDropped(true); // that attempt failed; the next one waits
                else
                    m_phase = Phase::Failed;
                break;
            }
            const auto *result = static_cast<const mpv_event_command *>(event.data);
            if (result->result.format == MPV_FORMAT_NODE_MAP) {
                const mpv_node_list *map = result->result.u.list;
                for (int i = 0; i < map->num; ++i)
                    if (qstrcmp(map->keys[i], "playlist_entry_id") == 0 &&
                        map->values[i].format == MPV_FORMAT_INT64)
                        m_currentEntry = map->values[i].u.int64;
            }
        }
        break;
    case MPV_EVENT_START_FILE: {
        const auto *start = static_cast<const mpv_event_start_file *>(event.data);
        if (m_phase == Phase::Opening &&
            (start->playlist_entry_id == m_currentEntry || m_currentEntry < 0)) {
            m_currentEntry = start->playlist_entry_id;
            m_currentStarted = true;
        }
        break;
    }
    case MPV_EVENT_FILE_LOADED:
        // Only the medium asked for last: one replaced while opening may still report.
        if (m_phase == Phase::Opening && m_currentStarted) {
            m_phase = Phase::Loaded;
            // The dropped connection's data may play out after the reopen asked libmpv to
            // play; reaching its end then paused libmpv (it keeps the medium open), which
            // would leave the reopened stream sitting still.
            if (m_reopen.reopening() && !m_wantPaused)
                setFlag("pause", false);
            m_subtitles->mediumLoaded();
        }
        break;
    case MPV_EVENT_END_FILE: {
        const auto *end = static_cast<const mpv_event_end_file *>(event.data);
        if (end->playlist_entry_id != m_currentEntry || m_currentEntry < 0)
            break; // an older medium, replaced or unloaded on purpose
        const bool failed = end->reason == MPV_END_FILE_REASON_ERROR;
        if ((failed || end->reason == MPV_END_FILE_REASON_EOF) &&
            (m_reopen.reopening() ||
             (m_phase == Phase::Loaded && m_currentStarted && !m_reopen.gone())) &&
            streamDropped(failed))
            break;
        if (failed) {
            qCInfo(lcEngine) << "medium failed:" << m_api->error_string(end->error);
            m_phase = Phase::Failed;
            clearMedium();
        } else if (end->reason == MPV_END_FILE_REASON_EOF) {
            // Streams that cannot be kept open end for good.
            m_eofReached = true;
            publishReconnecting(false);
        }
        break;
    }
    case MPV_EVENT_LOG_MESSAGE: {
        const auto *message = static_cast<const mpv_event_log_message *>(event.data);
        // FFmpeg's HTTP layer says so before each attempt to reopen a dropped stream; nothing
        // else tells that the connection broke while the read-ahead keeps playback going.
        if ((m_phase == Phase::Opening || m_phase == Phase::Loaded) &&
            qstrncmp(message->prefix, "ffmpeg", 6) == 0 &&
            std::strstr(message->text, "Will reconnect at")) {
            if (!reconnecting())
                m_reopen.connectionBroke();
            publishReconnecting(true);
        }
        qCWarning(lcEngine).noquote()
            << message->prefix << QString::fromUtf8(message->text).trimmed();
        break;
    }
    default:
        break;
    }
}

void MpvBackend::publishDerivedState()
{
    State state = State::Empty;
    switch (m_phase) {
    case Phase::Empty:
        state = State::Empty;
        break;
    case Phase::Failed:
        state = State::Failed;
        break;
    case Phase::Opening:
        // A dropped stream being opened again waits for data, as a stalled one does.
        state = m_reopen.reopening() ? State::Buffering : State::Opening;
        break;
    case Phase::Loaded:
        if (m_eofReached)
            state = State::Ended;
        else if (m_halted)
            state = State::Stopped;
        else if (m_paused)
            state = State::Paused;
        else if (m_buffering)
            state = State::Buffering;
        else
            state = State::Playing;
        break;
    }
    publishState(state);
}
