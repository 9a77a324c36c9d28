#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

class DesktopPlayer;

// The player on the session bus as a media player (the MPRIS 2 protocol that media keys,
// panel widgets and playerctl speak): the object /org/mpris/MediaPlayer2 with its two
// interfaces, and the change signals of their properties.
class MprisService : public QObject
{
    Q_OBJECT
public:
    static const QString ServiceName;
    static const QString ObjectPath;

    MprisService(DesktopPlayer &player, QObject *parent = nullptr);
    ~MprisService() override;

    // Puts the object on the bus and asks for the name without waiting for the answer; false
    // when the object cannot be registered there.
    bool registerOn(const QDBusConnection &bus);
    // The name the bus gave, once it answered; empty before or when refused.
    QString ownedName() const { return m_ownedName; }

    DesktopPlayer &player() const { return m_player; }

signals:
    void nameOwned(const QString &name);

private:
    void requestName(const QString &name, bool lastTry);
    // Reports once the command or event under way is over: a medium replaced by the next one
    // passes through a stop that no control should hear of.
    void reportSoon();
    // Compares what the player shows now with what the bus last heard and reports the
    // difference in one PropertiesChanged signal.
    void reportChanges();

    DesktopPlayer &m_player;
    QDBusConnection m_bus;
    bool m_registered = false;
    bool m_reportDue = false;
    QString m_ownedName;
    QVariantMap m_reported;
};

class MprisRootAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)
public:
    explicit MprisRootAdaptor(MprisService *service);

    bool canQuit() const { return true; }
    bool canRaise() const { return true; }
    bool hasTrackList() const { return false; }
    QString identity() const { return QStringLiteral("Velmaris"); }
    QString desktopEntry() const { return QStringLiteral("velmaris"); }
    QStringList supportedUriSchemes() const;
    QStringList supportedMimeTypes() const;

public Q_SLOTS:
    void Raise();
    void Quit();

private:
    DesktopPlayer &m_player;
};

class MprisPlayerAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(double MinimumRate READ minimumRate)
    Q_PROPERTY(double MaximumRate READ maximumRate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ canPause)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)
public:
    explicit MprisPlayerAdaptor(MprisService *service);

    // Whether OpenUri takes uri: a local path, or an address of a scheme SupportedUriSchemes
    // lists.
    static bool acceptsUri(const QString &uri);

    QString playbackStatus() const;
    double rate() const;
    // Run from the event loop, as the commands are: a speed the engine refuses may open a
    // message box.
    void setRate(double rate);
    double minimumRate() const;
    double maximumRate() const;
    QVariantMap metadata() const;
    double volume() const;
    void setVolume(double volume);
    qlonglong position() const;
    bool canGoNext() const;
    bool canGoPrevious() const;
    bool canPlay() const;
    bool canPause() const;
    bool canSeek() const;
    bool canControl() const { return true; }

public Q_SLOTS:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong Offset);
    void SetPosition(const QDBusObjectPath &TrackId, qlonglong Position);
    void OpenUri(const QString &Uri);

Q_SIGNALS:
    void Seeked(qlonglong Position);

private:
    DesktopPlayer &m_player;
};
