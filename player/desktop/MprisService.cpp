#include "MprisService.h"

#include "AddressText.h"
#include "DesktopPlayer.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QTimer>
#include <QUrl>

Q_LOGGING_CATEGORY(lcMpris, "velmaris.desktop.mpris", QtInfoMsg)

const QString MprisService::ServiceName = QStringLiteral("org.mpris.MediaPlayer2.velmaris");
const QString MprisService::ObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");

namespace {

const QString PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

// What OpenUri takes besides local paths, as SupportedUriSchemes tells the desktop.
QStringList offeredUriSchemes()
{
    return {QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https"),
            QStringLiteral("mms"), QStringLiteral("rtsp")};
}

// The bus's answers to RequestName.
constexpr uint PrimaryOwner = 1;
constexpr uint AlreadyOwner = 4;
// Flag of RequestName: fail at once rather than queue behind another owner.
constexpr uint DoNotQueue = 4;

// The commands run once the answer has gone out, from the event loop: a command that opens a
// message box (a medium that cannot be opened) or ends the player must not hold the caller
// waiting on the bus, nor run inside the bus's dispatch.
template <typename Command> void later(QObject *context, Command command)
{
    QTimer::singleShot(0, context, command);
}

} // namespace

MprisService::MprisService(DesktopPlayer &player, QObject *parent)
    : QObject(parent), m_player(player), m_bus(QString())
{
    new MprisRootAdaptor(this);
    auto *playerAdaptor = new MprisPlayerAdaptor(this);
    connect(&player, &DesktopPlayer::seeked, playerAdaptor, &MprisPlayerAdaptor::Seeked);
    connect(&player, &DesktopPlayer::mayHaveChanged, this, &MprisService::reportSoon);
}

MprisService::~MprisService()
{
    if (m_registered)
        m_bus.unregisterObject(ObjectPath);
}

bool MprisService::registerOn(const QDBusConnection &bus)
{
    m_bus = bus;
    if (!m_bus.registerObject(ObjectPath, this, QDBusConnection::ExportAdaptors)) {
        qCDebug(lcMpris) << "media player object not registered:" << m_bus.lastError().message();
        return false;
    }
    m_registered = true;
    // What the controls see from the start counts as reported: changes are told from here.
    m_reported.clear();
    reportChanges();
    requestName(ServiceName, false);
    return true;
}

void MprisService::requestName(const QString &name, bool lastTry)
{
    // Asked without waiting: a slow bus must not hold up the window thread.
    QDBusMessage request = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
    request << name << DoNotQueue;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(request), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, name, lastTry](QDBusPendingCallWatcher *call) {
                call->deleteLater();
                const QDBusPendingReply<uint> reply = *call;
                const bool owned = !reply.isError() &&
                                   (reply.value() == PrimaryOwner || reply.value() == AlreadyOwner);
                if (owned) {
                    m_ownedName = name;
                    emit nameOwned(name);
                } else if (!lastTry) {
                    // The name is another player's on this bus (another desktop session's
                    // copy): the protocol's per-instance name.
                    requestName(ServiceName + QStringLiteral(".instance") +
                                    QString::number(QCoreApplication::applicationPid()),
                                true);
                } else {
                    qCDebug(lcMpris) << "no media player name on the session bus";
                }
            });
}

void MprisService::reportSoon()
{
    if (m_reportDue)
        return;
    m_reportDue = true;
    later(this, [this] {
        m_reportDue = false;
        reportChanges();
    });
}

void MprisService::reportChanges()
{
    if (!m_registered)
        return;
    const QVariantMap now{
        {QStringLiteral("PlaybackStatus"), m_player.playbackStatus()},
        {QStringLiteral("Metadata"), m_player.metadata()},
        {QStringLiteral("Volume"), m_player.volume()},
        {QStringLiteral("Rate"), m_player.rate()},
        {QStringLiteral("CanGoNext"), m_player.canGoNext()},
        {QStringLiteral("CanGoPrevious"), m_player.canGoPrevious()},
        {QStringLiteral("CanPlay"), m_player.canPlay()},
        {QStringLiteral("CanPause"), m_player.canPause()},
        {QStringLiteral("CanSeek"), m_player.canSeek()},
    };
    QVariantMap changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (!m_reported.contains(it.key()) || m_reported.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    const bool first = m_reported.isEmpty();
    m_reported = now;
    if (first || changed.isEmpty())
        return;
    QDBusMessage signal =
        QDBusMessage::createSignal(ObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    signal << PlayerInterface << changed << QStringList();
    m_bus.send(signal);
}

MprisRootAdaptor::MprisRootAdaptor(MprisService *service)
    : QDBusAbstractAdaptor(service), m_player(service->player())
{
}

QStringList MprisRootAdaptor::supportedUriSchemes() const
{
    return offeredUriSchemes();
}

QStringList MprisRootAdaptor::supportedMimeTypes() const
{
    return {QStringLiteral("audio/mpeg"),     QStringLiteral("audio/x-wav"),
            QStringLiteral("audio/x-ms-wma"), QStringLiteral("video/mp4"),
            QStringLiteral("video/mpeg"),     QStringLiteral("video/x-msvideo"),
            QStringLiteral("video/x-ms-wmv"), QStringLiteral("application/vnd.rn-realmedia")};
}

void MprisRootAdaptor::Raise()
{
    later(this, [this] { m_player.raise(); });
}

void MprisRootAdaptor::Quit()
{
    later(this, [this] { m_player.quit(); });
}

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisService *service)
    : QDBusAbstractAdaptor(service), m_player(service->player())
{
    // Property reads and writes come through Qt's property system, not through signals.
    setAutoRelaySignals(false);
}

QString MprisPlayerAdaptor::playbackStatus() const
{
    return m_player.playbackStatus();
}

QVariantMap MprisPlayerAdaptor::metadata() const
{
    return m_player.metadata();
}

double MprisPlayerAdaptor::rate() const
{
    return m_player.rate();
}

void MprisPlayerAdaptor::setRate(double rate)
{
    later(this, [this, rate] { m_player.setRate(rate); });
}

double MprisPlayerAdaptor::minimumRate() const
{
    return m_player.minimumRate();
}

double MprisPlayerAdaptor::maximumRate() const
{
    return m_player.maximumRate();
}

double MprisPlayerAdaptor::volume() const
{
    return m_player.volume();
}

void MprisPlayerAdaptor::setVolume(double volume)
{
    m_player.setVolume(volume);
}

qlonglong MprisPlayerAdaptor::position() const
{
    return m_player.positionMicroseconds();
}

bool MprisPlayerAdaptor::canGoNext() const
{
    return m_player.canGoNext();
}

bool MprisPlayerAdaptor::canGoPrevious() const
{
    return m_player.canGoPrevious();
}

bool MprisPlayerAdaptor::canPlay() const
{
    return m_player.canPlay();
}

bool MprisPlayerAdaptor::canPause() const
{
    return m_player.canPause();
}

bool MprisPlayerAdaptor::canSeek() const
{
    return m_player.canSeek();
}

void MprisPlayerAdaptor::Next()
{
    later(this, [this] { m_player.next(); });
}

void MprisPlayerAdaptor::Previous()
{
    later(this, [this] { m_player.previous(); });
}

void MprisPlayerAdaptor::Pause()
{
    later(this, [this] { m_player.pause(); });
}

void MprisPlayerAdaptor::PlayPause()
{
    later(this, [this] { m_player.playPause(); });
}

void MprisPlayerAdaptor::Stop()
{
    later(this, [this] { m_player.stop(); });
}

void MprisPlayerAdaptor::Play()
{
    later(this, [this] { m_player.play(); });
}

void MprisPlayerAdaptor::Seek(qlonglong Offset)
{
    later(this, [this, Offset] { m_player.seekBy(Offset); });
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath &TrackId, qlonglong Position)
{
    later(this,
          [this, track = TrackId.path(), Position] { m_player.setPosition(track, Position); });
}

bool MprisPlayerAdaptor::acceptsUri(const QString &uri)
{
    if (AddressText::isLocalPath(uri))
        return true;
    const QUrl url(uri, QUrl::StrictMode);
    return url.isValid() &&
           offeredUriSchemes().contains(url.scheme(), Qt::CaseInsensitive);
}

void MprisPlayerAdaptor::OpenUri(const QString &Uri)
{
    // Any program on the session bus may call this. libmpv opens far more than media
    // addresses ("av://lavfi:...", "fd://", "memory://"), so only the schemes the player
    // offers and local paths get through; anything else is ignored, as MPRIS allows.
    const QString uri = AddressText::cleaned(Uri);
    if (!acceptsUri(uri)) {
        qCInfo(lcMpris) << "OpenUri ignored, scheme not offered:" << uri.left(200);
        return;
    }
    later(this, [this, uri] { m_player.openUri(uri); });
}
