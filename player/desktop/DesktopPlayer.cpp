/*
 * Adapts the playback controller and the player's control buttons to the media-player protocol.
 * Reads come from the controller and the buttons' enabled states. Each command presses a control
 * or calls the controller, then emits mayHaveChanged so that the published state is read again. A
 * counter rises on every medium opened and names the track id. startWatching, called once the
 * service is registered, ties the controller's signals and a half-second timer to mayHaveChanged.
 */
#include "DesktopPlayer.h"

#include "LocalPath.h"
#include "interfaces/DesktopControlInterface.h"
#include "interfaces/SpeedControlInterface.h"
#include "playback/PlaybackController.h"
#include "playback/PlaybackState.h"

#include <QDBusObjectPath>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cmath>

using Control = DesktopControlInterface::Control;

// The protocol's id for no current track; trackId returns it whenever no file is open.
const QString DesktopPlayer::NoTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");

namespace {

// The engines' clock runs while a medium plays; the main window's poll reads it ten times a
// second, the controls are told as often while idle states change (buttons, volume).
constexpr int IdleCheckMilliseconds = 500;

QString urlOf(const QString &path)
{
    const QUrl url(path);
    // A local path, also one with a drive-like "x:" start, is a file URL; an address with a
    // scheme of two letters or more stays as it is.
    if (url.isValid() && url.scheme().size() > 1)
        return path;
    return LocalPath::toFileUrl(QFileInfo(path).absoluteFilePath());
}

} // namespace

DesktopPlayer::DesktopPlayer(PlaybackController &playback, DesktopControlInterface &controls,
                             SpeedControlInterface *speed, QObject *parent)
    : QObject(parent), m_playback(playback), m_controls(controls), m_speed(speed)
{
    // Counted from the start, so an id never returns for another medium.
    connect(&playback, &PlaybackController::mediumOpening, this, [this] { ++m_track; });
}

void DesktopPlayer::startWatching()
{
    if (m_watching)
        return;
    m_watching = true;
    PlaybackController &playback = m_playback;
    // Connected after the constructor's counter slot, so the track id has already moved on when
    // listeners read it.
    connect(&playback, &PlaybackController::mediumOpening, this, &DesktopPlayer::mayHaveChanged);
    for (auto signal : {&PlaybackController::mediumStarted, &PlaybackController::playbackStopped,
                        &PlaybackController::videoWindowHidden})
        connect(&playback, signal, this, &DesktopPlayer::mayHaveChanged);
    connect(&playback, &PlaybackController::statusTextChanged, this,
            &DesktopPlayer::mayHaveChanged);
    connect(&playback, &PlaybackController::timeShown, this, &DesktopPlayer::mayHaveChanged);
    // The timer, parented to this object, catches changes no signal reports, such as buttons being
    // enabled or the volume moving.
    auto *idle = new QTimer(this);
    idle->setInterval(IdleCheckMilliseconds);
    connect(idle, &QTimer::timeout, this, &DesktopPlayer::mayHaveChanged);
    idle->start();
}
// The checks run in order. Playing wins; no file means stopped; a file the user stopped reads as
// paused; a file awaiting data still counts as playing; anything else is stopped.
QString DesktopPlayer::playbackStatus() const
{
    if (m_playback.IsPlaying())
        return QStringLiteral("Playing");
    if (m_playback.currentFile().isEmpty())
        return QStringLiteral("Stopped");
    if (m_playback.state().UserStopped)
        return QStringLiteral("Paused");
    if (m_playback.AwaitsData())
        return QStringLiteral("Playing");
    return QStringLiteral("Stopped");
}

QString DesktopPlayer::trackId() const
{
    if (m_playback.currentFile().isEmpty())
        return NoTrack;
    return QStringLiteral("/org/velmaris/track/%1").arg(m_track);
}

QVariantMap DesktopPlayer::metadata() const
{
    QVariantMap map;
    // The track id is set even with no file, where it is the map's only entry.
    map.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackId())));
    const QString file = m_playback.currentFile();
    if (file.isEmpty())
        return map;
    const MediumTags tags = m_playback.tags();
    // The title falls back from the tags to the controller's title, then to the file name.
    QString title = tags.shownTitle();
    if (title.isEmpty())
        title = m_playback.currentTitle();
    if (title.isEmpty())
        title = QFileInfo(file).fileName();
    map.insert(QStringLiteral("xesam:title"), title);
    if (!tags.artist.isEmpty())
        map.insert(QStringLiteral("xesam:artist"), QStringList{tags.artist});
    const QString album = tags.shownAlbum();
    if (!album.isEmpty())
        map.insert(QStringLiteral("xesam:album"), album);
    map.insert(QStringLiteral("xesam:url"), urlOf(file));
    const double length = m_playback.lengthSeconds();
    // The length is given only when known, in microseconds: 3.5 s becomes 3500000.
    if (length > 0)
        map.insert(QStringLiteral("mpris:length"), qint64(length * 1e6));
    return map;
}

qint64 DesktopPlayer::positionMicroseconds() const
{
    return m_playback.currentFile().isEmpty() ? 0 : qint64(m_playback.positionSeconds() * 1e6);
}

double DesktopPlayer::volume() const
{
    return m_controls.volumeLevel() / 1000.0;
}

void DesktopPlayer::setVolume(double volume)
{
    // Input is clamped before scaling: 1.7 gives 1000, -0.2 gives 0, and 0.4567 rounds to 457.
    m_controls.setVolumeLevel(qRound(qBound(0.0, volume, 1.0) * 1000));
    emit mayHaveChanged();
}

double DesktopPlayer::rate() const
{
    return m_playback.playingRate();
}

double DesktopPlayer::minimumRate() const
{
    return m_speed ? m_speed->slowestRate() : 1.0;
}

double DesktopPlayer::maximumRate() const
{
    return m_speed ? m_speed->fastestRate() : 1.0;
}

void DesktopPlayer::setRate(double rate)
{
    // The media-player protocol's word for a rate of 0: pause.
    if (rate <= 0) {
        pause();
        return;
    }
    // Without the speed slider nothing changes; NaN and infinity are ignored, and finite rates are
    // clamped to the slider's range.
    if (!m_speed || !std::isfinite(rate))
        return;
    m_speed->setRate(qBound(minimumRate(), rate, maximumRate()));
    emit mayHaveChanged();
}

bool DesktopPlayer::canGoNext() const
{
    return m_controls.controlEnabled(Control::Next);
}

bool DesktopPlayer::canGoPrevious() const
{
    return m_controls.controlEnabled(Control::Previous);
}

bool DesktopPlayer::canPlay() const
{
    return m_controls.controlEnabled(Control::Play);
}

bool DesktopPlayer::canPause() const
{
    // Pause is offered while the stop button is enabled, since stop is what pauses.
    return m_controls.controlEnabled(Control::Stop);
}

bool DesktopPlayer::canSeek() const
{
    return !m_playback.currentFile().isEmpty() && m_playback.lengthSeconds() > 0;
}

bool DesktopPlayer::showingPicture() const
{
    // A picture counts only while playing, and only while its window or the full-screen window is
    // visible or the state is full screen. The screen-saver inhibit follows this.
    if (!m_playback.IsPlaying() || !m_playback.HasPicture())
        return false;
    const QWidget *video = m_playback.videoWindow();
    const QWidget *full = m_playback.fullScreenWindow();
    return (video && video->isVisible()) || (full && full->isVisible()) ||
           m_playback.state().FullScreen;
}

void DesktopPlayer::playPause()
{
    // The two buttons the pause key chooses between: stop (which pauses) while playing.
    m_controls.pressControl(m_playback.IsPlaying() ? Control::Stop : Control::Play);
    emit mayHaveChanged();
}

void DesktopPlayer::play()
{
    m_controls.pressControl(Control::Play);
    emit mayHaveChanged();
}

void DesktopPlayer::pause()
{
    // The stop button pauses where the medium can pause; pressing it again changes nothing.
    if (m_playback.IsPlaying())
        m_controls.pressControl(Control::Stop);
    emit mayHaveChanged();
}

void DesktopPlayer::stop()
{
    m_controls.pressControl(Control::Stop);
    emit mayHaveChanged();
}

void DesktopPlayer::next()
{
    m_controls.pressControl(Control::Next);
    emit mayHaveChanged();
}

void DesktopPlayer::previous()
{
    m_controls.pressControl(Control::Previous);
    emit mayHaveChanged();
}

void DesktopPlayer::seekToSeconds(double seconds)
{
    const double length = m_playback.lengthSeconds();
    if (m_playback.currentFile().isEmpty() || length <= 0)
        return;
    // Past the end is the next medium, as the media-player protocol asks.
    if (seconds > length) {
        next();
        return;
    }
    // Negative targets clamp to the start, and seeked reports the clamped position, so a target of
    // -2 s gives 0.
    seconds = qMax(0.0, seconds);
    m_playback.SeekToSeconds(seconds);
    emit seeked(qint64(seconds * 1e6));
    emit mayHaveChanged();
}

void DesktopPlayer::seekBy(qint64 offsetMicroseconds)
{
    // Example: at 10 s an offset of -15000000 asks for -5 s, which is clamped to 0. At 10 s an
    // offset of +50 s on a 40 s medium goes to the next medium.
    seekToSeconds(m_playback.positionSeconds() + offsetMicroseconds / 1e6);
}

void DesktopPlayer::setPosition(const QString &trackId, qint64 positionMicroseconds)
{
    // A stale track id or a negative position is dropped, so a request meant for an earlier medium
    // cannot move the current one.
    if (trackId != this->trackId() || positionMicroseconds < 0)
        return;
    if (positionMicroseconds / 1e6 > m_playback.lengthSeconds())
        return; // out of the medium: ignored, not the next one
    seekToSeconds(positionMicroseconds / 1e6);
}

void DesktopPlayer::openUri(const QString &uri)
{
    const QUrl url(uri);
    // File URLs become local paths and other URIs pass as given; a blank result is dropped.
    const QString address = url.isLocalFile() ? LocalPath::fromFileUrl(url) : uri;
    if (address.trimmed().isEmpty())
        return;
    m_controls.playAddress(address);
    emit mayHaveChanged();
}

void DesktopPlayer::raise()
{
    m_controls.raiseMainWindow();
}

void DesktopPlayer::quit()
{
    m_controls.quitPlayer();
}
