// The player's media-player service and screen-saver calls, met on a private session bus by a
// client and a fake screen saver in this process, while generated media play through libmpv
// without picture or sound devices.
#include "MpvBackend.h"
#include "PlayerFixture.h"
#include "ScriptedDialogs.h"
#include "StationServer.h"
#include "TestMedia.h"
#include "desktop/DesktopIntegration.h"
#include "desktop/MprisService.h"
#include "desktop/ScreenSaverInhibit.h"
#include "mainwindow/TmainFrm.h"
#include "mediadata/PlayList.h"
#include "medialist/TlstFrm.h"
#include "playback/PlaybackController.h"
#include "playback/TdisplayFrm.h"
#include "sound/TvideosetFrm.h"
#include "ui_TmainFrm.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <clocale>

namespace {

// The client addresses three interfaces. PlayerInterface carries playback commands and properties,
// and RootInterface carries identity properties such as Identity and DesktopEntry.
// PropertiesInterface carries Get and Set for both, and it also carries the PropertiesChanged
// signal.
const QString PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString RootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

QString fileUrl(const QString &path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

} // namespace

// What a desktop's screen saver offers: inhibits with cookies, and their release.
class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    // Each cookie Inhibit handed out, in the order given.
    QList<uint> inhibited;
    // Each cookie passed to UnInhibit, repeats and unknown cookies included. held() only subtracts
    // the two counts, so it does not check that released cookies match granted ones.
    QList<uint> released;
    // Inhibits not yet released.
    int held() const { return int(inhibited.size() - released.size()); }

public Q_SLOTS:
    // An empty application name is answered with 0 and is not recorded. Any other call records and
    // returns the next cookie: 41, then 42, and so on. The tests compare released cookies against
    // inhibited.first(), so they do not depend on the starting value.
    uint Inhibit(const QString &application, const QString &reason)
    {
        Q_UNUSED(reason);
        if (application.isEmpty())
            return 0;
        inhibited.append(m_next);
        return m_next++;
    }
    // Records the cookie without checking it, so a cookie released twice lowers held() twice.
    void UnInhibit(uint cookie) { released.append(cookie); }

private:
    // Starts above zero, so a granted cookie never equals the 0 that Inhibit returns for a refused
    // request.
    uint m_next = 41;
};

// What a client hears from the player's object.
class SignalLog : public QObject
{
    Q_OBJECT
public:
    // Each PropertiesChanged map from the player interface, in arrival order.
    QList<QVariantMap> changes;
    // Each position carried by a Seeked signal, in microseconds.
    QList<qlonglong> seeks;

    // Returns true if any recorded change set name to exactly value. QVariant equality is used, so
    // a reported double 0.5 matches the 0.5 a test passes.
    bool sawChange(const QString &name, const QVariant &value) const
    {
        for (const QVariantMap &change : changes)
            if (change.contains(name) && change.value(name) == value)
                return true;
        return false;
    }

    // The titles the player's metadata changes told, in order.
    QStringList titles() const
    {
        // Metadata arrives as a D-Bus argument, so qdbus_cast unpacks it into a map before
        // xesam:title is read. A Metadata change without a title adds an empty string, keeping one
        // entry per change.
        QStringList told;
        for (const QVariantMap &change : changes)
            if (change.contains(QStringLiteral("Metadata")))
                told.append(qdbus_cast<QVariantMap>(change.value(QStringLiteral("Metadata")))
                                .value(QStringLiteral("xesam:title"))
                                .toString());
        return told;
    }

    QStringList statuses() const
    {
        // Each PlaybackStatus the player signalled, in order. statusStaysPlayingFromMediumToMedium
        // checks this list for any status other than "Playing".
        QStringList told;
        for (const QVariantMap &change : changes)
            if (change.contains(QStringLiteral("PlaybackStatus")))
                told.append(change.value(QStringLiteral("PlaybackStatus")).toString());
        return told;
    }

    bool sawKey(const QString &name) const
    {
        // True if any recorded change carried the property at all, whatever its value.
        for (const QVariantMap &change : changes)
            if (change.contains(name))
                return true;
        return false;
    }

public Q_SLOTS:
    // Keeps only the player interface's changes, so changes to the root interface's properties
    // never reach the log. The list of invalidated names is ignored.
    void propertiesChanged(const QString &interface, const QVariantMap &changed,
                           const QStringList &)
    {
        if (interface == PlayerInterface)
            changes.append(changed);
    }
    void seeked(qlonglong position) { seeks.append(position); }
};

// initTestCase makes the generated media in dir and the client connection once, for the whole run.
// Before every test function, init builds a fresh player fixture, desktop integration and signal
// log, and cleanup tears them down again.
class DesktopBusTest : public QObject
{
    Q_OBJECT

private:
    // init creates this before the fixture and cleanup resets it after the fixture, so it is there
    // for the player's whole life.
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<PlayerFixture> fx;
    // The integration started in init. It is not deleted here; cleanup only clears the pointer
    // once the fixture is gone.
    DesktopIntegration *desktop = nullptr;
    // The client: a connection of its own, so every call crosses the bus daemon.
    QDBusConnection client = QDBusConnection(QString());
    // Recreated in each init, so a test starts with an empty log.
    std::unique_ptr<SignalLog> log;
    std::unique_ptr<FakeScreenSaver> screenSaver;
    // Remembered so that cleanup can unregister the fake from the same object path the test chose.
    QString screenSaverPath;
    // Holds the generated media for the whole run; every path helper below points into it.
    QTemporaryDir dir;
    // The shared media; its mp4 is used for the end-of-medium screen-saver case.
    const TestMedia &media = TestMedia::get();

    TmainFrm *main() const { return fx->windows.mainFrm; }
    TdisplayFrm *video() const { return fx->windows.displayFrm; }
    // Gives tone1.wav, tone2.wav and so on inside dir. Only tone(1) and tone(2) are made, by
    // initTestCase.
    QString tone(int n) const { return dir.filePath(QStringLiteral("tone%1.wav").arg(n)); }
    QString clip() const { return dir.filePath(QStringLiteral("clip.mp4")); }
    QString song() const { return dir.filePath(QStringLiteral("song.mp3")); }
    QString titled() const { return dir.filePath(QStringLiteral("titled.mp3")); }

    // Runs ffmpeg quietly with -y, so an existing output is overwritten. The caller's arguments
    // come next and the output path last. It succeeds only if the process finishes within 60 s and
    // exits with code 0, so a missing ffmpeg counts as failure.
    bool makeMedium(const QString &path, const QStringList &arguments)
    {
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     QStringList{"-v", "error", "-y"} + arguments + QStringList{path});
        return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0;
    }

    // A call through the bus, waited for with the event loop running, so the player in this
    // process can answer it.
    QDBusMessage call(const QString &interface, const QString &method,
                      const QVariantList &arguments = {})
    {
        // The call's own timeout is 5 s and the loop's deadline is 6 s, so the pending call
        // normally ends with a reply or a timeout error first. Polling in 5 ms qWait steps keeps
        // this thread's event loop turning, which the player's adaptor in this same process needs
        // in order to answer.
        QDBusMessage message = QDBusMessage::createMethodCall(
            MprisService::ServiceName, MprisService::ObjectPath, interface, method);
        message.setArguments(arguments);
        QDBusPendingCall pending = client.asyncCall(message, 5000);
        QDeadlineTimer deadline(6000);
        while (!pending.isFinished() && !deadline.hasExpired())
            QTest::qWait(5);
        return pending.reply();
    }

    QVariant property(const QString &name, const QString &interface = PlayerInterface)
    {
        // Get answers with the value wrapped in a QDBusVariant, which is unwrapped below. Any
        // error reply yields an invalid QVariant, so callers read it as empty, false or 0.
        const QDBusMessage reply =
            call(PropertiesInterface, QStringLiteral("Get"), {interface, name});
        if (reply.type() != QDBusMessage::ReplyMessage)
            return QVariant();
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }

    // An empty map when the Get fails.
    QVariantMap metadata() { return qdbus_cast<QVariantMap>(property(QStringLiteral("Metadata"))); }
    QString title() { return metadata().value(QStringLiteral("xesam:title")).toString(); }
    double rate() { return property(QStringLiteral("Rate")).toDouble(); }

    void setProperty(const QString &name, const QVariant &value)
    {
        // Set takes its value as a D-Bus variant, hence the QDBusVariant wrapper. A failed check
        // returns from this helper only, and the test goes on to its next line.
        const QDBusMessage reply =
            call(PropertiesInterface, QStringLiteral("Set"),
                 {PlayerInterface, name, QVariant::fromValue(QDBusVariant(value))});
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    }
    QString status() { return property(QStringLiteral("PlaybackStatus")).toString(); }
    qlonglong position() { return property(QStringLiteral("Position")).toLongLong(); }
    QString playingUrl() { return metadata().value(QStringLiteral("xesam:url")).toString(); }

    void command(const QString &method, const QVariantList &arguments = {})
    {
        // A failed check returns from this helper only, and the calling test continues.
        const QDBusMessage reply = call(PlayerInterface, method, arguments);
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    }

    void playList(const QStringList &entries, int play)
    {
        // Loads the whole list and then starts one entry through the main window, as a user's
        // choice would. play must be a valid index into entries.
        fx->windows.lstFrm->playList().replaceAll(entries);
        QVERIFY(main()->PlayMedia(entries.at(play), QString()));
    }

    void offerScreenSaver(const QString &path)
    {
        // Exports the fake on the client connection and claims the screen saver's well-known name
        // there, so the player reaches it across the bus daemon. cleanup undoes both, but only
        // when screenSaver is set.
        screenSaver = std::make_unique<FakeScreenSaver>();
        screenSaverPath = path;
        QVERIFY(client.registerObject(path, screenSaver.get(), QDBusConnection::ExportAllSlots));
        QVERIFY(client.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // libmpv expects the C numeric locale; a decimal comma would break its number parsing.
        std::setlocale(LC_NUMERIC, "C");
        // Run under dbus-run-session, the session bus is a private one for this run.
        QVERIFY2(QDBusConnection::sessionBus().isConnected(),
                 "no session bus: run under dbus-run-session");
        QVERIFY2(media.ready(), qPrintable(media.error()));
        // tone1 and tone2 are the same 30 s, 440 Hz mono tone at an 8 kHz sample rate. Only their
        // paths tell them apart, which is why the tests compare URLs and file paths.
        const QString sine = QStringLiteral("sine=frequency=440:sample_rate=8000");
        QVERIFY(makeMedium(tone(1), {"-f", "lavfi", "-i", sine, "-t", "30", "-ac", "1"}));
        QVERIFY(makeMedium(tone(2), {"-f", "lavfi", "-i", sine, "-t", "30", "-ac", "1"}));
        // A 30 s H.264 test picture, 160x120 at 10 fps, with the tone as AAC sound. It is the
        // picture the screen-saver tests need. +faststart moves the index to the front of the
        // file.
        QVERIFY(makeMedium(clip(), {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=10", "-f",
                                    "lavfi", "-i", sine, "-t", "30", "-c:v", "libx264", "-pix_fmt",
                                    "yuv420p", "-c:a", "aac", "-movflags", "+faststart"}));
        // The rows of metadataTellsTheTags use three files: song.mp3 has title, artist and album
        // tags, titled.mp3 has only a title, and tone1.wav has no tags.
        QVERIFY(makeMedium(song(), {"-f", "lavfi", "-i", sine, "-t", "30", "-ac", "1", "-metadata",
                                    "title=月亮代表我的心", "-metadata", "artist=邓丽君",
                                    "-metadata", "album=岛国之情歌"}));
        QVERIFY(makeMedium(titled(), {"-f", "lavfi", "-i", sine, "-t", "30", "-ac", "1",
                                      "-metadata", "title=Only a title"}));
        // A named connection of its own, separate from sessionBus() used by the player, so the two
        // talk as distinct peers through the daemon. It replaces the unconnected default member.
        client = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                               QStringLiteral("test-client"));
        QVERIFY(client.isConnected());
    }

    void init()
    {
        // The lambda ignores its int and makes every backend silent. OrderPlay and LoopPlay are
        // cleared so that the last list entry has no next one, which playPauseAndNextRunTheButtons
        // relies on.
        dialogs = std::make_unique<ScriptedDialogs>();
        fx = std::make_unique<PlayerFixture>([](int) { return PlayerFixture::silentMpv(); });
        main()->OrderPlay = false;
        main()->LoopPlay = false;
        // The shell's own start: the main window is not shown here, so it goes on at once.
        desktop = startDesktopIntegration(fx->windows);
        QVERIFY(desktop);
        // Each test starts only once the integration is active and owns the media-player name;
        // otherwise the first calls could find no one to answer.
        QTRY_VERIFY_WITH_TIMEOUT(desktop->active(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(desktop->mpris().ownedName(), MprisService::ServiceName, 5000);

        // A fresh log, created before the signal connections below point at it.
        log = std::make_unique<SignalLog>();
        // QtDBus connects bus signals by the slot's signature only.
        QVERIFY(client.connect(MprisService::ServiceName, MprisService::ObjectPath,
                               PropertiesInterface, QStringLiteral("PropertiesChanged"), log.get(),
                               SLOT(propertiesChanged(QString, QVariantMap, QStringList))));
        // Seeked carries the new position in microseconds; positionAndSeeking reads it from
        // log->seeks.
        QVERIFY(client.connect(MprisService::ServiceName, MprisService::ObjectPath, PlayerInterface,
                               QStringLiteral("Seeked"), log.get(), SLOT(seeked(qlonglong))));
    }

    void cleanup()
    {
        // Undoes exactly the two connects made in init while log is still alive; the next init
        // replaces the log.
        client.disconnect(MprisService::ServiceName, MprisService::ObjectPath, PropertiesInterface,
                          QStringLiteral("PropertiesChanged"), log.get(),
                          SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
        client.disconnect(MprisService::ServiceName, MprisService::ObjectPath, PlayerInterface,
                          QStringLiteral("Seeked"), log.get(), SLOT(seeked(qlonglong)));
        // Ending the player comes before the screen saver is withdrawn, so any release the player
        // sends while ending can still reach the fake.
        fx.reset();
        desktop = nullptr;
        if (screenSaver) {
            client.unregisterObject(screenSaverPath);
            client.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
            screenSaver.reset();
        }
        dialogs.reset();
    }

    // Checks the fixed identity first, then the state before anything has played.
    void identifiesItself()
    {
        QCOMPARE(property(QStringLiteral("Identity"), RootInterface).toString(),
                 QStringLiteral("Velmaris"));
        QCOMPARE(property(QStringLiteral("DesktopEntry"), RootInterface).toString(),
                 QStringLiteral("velmaris"));
        // Nothing played yet: the track of no track, and nothing to go to.
        QCOMPARE(status(), QStringLiteral("Stopped"));
        // Before anything plays, the track id is the protocol's NoTrack path. CanPlay follows
        // whether the play button is enabled.
        QCOMPARE(metadata().value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path(),
                 QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
        QCOMPARE(property(QStringLiteral("CanPlay")).toBool(),
                 main()->controls().playbtn->isEnabled());
    }

    void playPauseAndNextRunTheButtons()
    {
        playList({tone(1), tone(2)}, 0);
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Playing"), 8000);
        QCOMPARE(playingUrl(), fileUrl(tone(1)));
        QCOMPARE(metadata().value(QStringLiteral("xesam:title")).toString(),
                 QStringLiteral("tone1.wav"));
        // mpris:length is in microseconds, so the 30 s tone must report within 0.5 s of 30 000
        // 000, that is between 29 500 000 and 30 500 000.
        QTRY_VERIFY_WITH_TIMEOUT(
            qAbs(metadata().value(QStringLiteral("mpris:length")).toLongLong() - 30000000) < 500000,
            5000);

        // PlayPause toggles the player: from Playing it gives Paused here, and the next call gives
        // Playing again.
        command(QStringLiteral("PlayPause"));
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Paused"), 5000);
        // The stop button's command ran: the user's stop holds the medium.
        QVERIFY(main()->UserStopped);
        QTRY_VERIFY_WITH_TIMEOUT(
            log->sawChange(QStringLiteral("PlaybackStatus"), QStringLiteral("Paused")), 5000);

        command(QStringLiteral("PlayPause"));
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Playing"), 5000);
        QVERIFY(!main()->UserStopped);
        QVERIFY(main()->controls().playbtn->isChecked());

        // Remembered so that Next can be checked to give a different track id for the new medium.
        const QString firstTrack =
            metadata().value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path();
        command(QStringLiteral("Next"));
        QTRY_COMPARE_WITH_TIMEOUT(playingUrl(), fileUrl(tone(2)), 8000);
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Playing"), 8000);
        QVERIFY(metadata().value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path() !=
                firstTrack);
        // CurrentFile holds the plain path, not the URL.
        QCOMPARE(video()->CurrentFile, tone(2));
        // The last entry without repeat: the next button goes off, and so does CanGoNext.
        QTRY_VERIFY_WITH_TIMEOUT(!main()->controls().nextbtn->isEnabled(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(property(QStringLiteral("CanGoNext")).toBool(), false, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(log->sawChange(QStringLiteral("CanGoNext"), false), 3000);
        QVERIFY(log->sawKey(QStringLiteral("Metadata")));

        // From the last entry, Previous goes back to tone1.
        command(QStringLiteral("Previous"));
        QTRY_COMPARE_WITH_TIMEOUT(playingUrl(), fileUrl(tone(1)), 8000);
    }

    // Going from one medium to the next (or back) never passes through "Stopped": a panel
    // would otherwise flash its stopped look, and some close their player view.
    void statusStaysPlayingFromMediumToMedium()
    {
        // CanGoNext has to be true before the loop, since its first move is Next.
        playList({tone(1), tone(2)}, 0);
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Playing"), 8000);
        QTRY_VERIFY_WITH_TIMEOUT(property(QStringLiteral("CanGoNext")).toBool(), 5000);
        for (const QString &move : {QStringLiteral("Next"), QStringLiteral("Previous")}) {
            const QString from = playingUrl();
            // Cleared before each move, so only the statuses reported during that move are
            // checked.
            log->changes.clear();
            command(move);
            QTRY_VERIFY_WITH_TIMEOUT(playingUrl() != from, 8000);
            QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Playing"), 8000);
            QTRY_VERIFY_WITH_TIMEOUT(log->sawKey(QStringLiteral("Metadata")), 3000);
            // Room for a late report of a stop.
            QTest::qWait(300);
            for (const QString &told : log->statuses())
                QCOMPARE(told, QStringLiteral("Playing"));
        }
    }

    // Title, artist and album from the medium's tags; a medium without them goes by its file
    // name, as the window caption does.
    void metadataTellsTheTags_data()
    {
        // name is a file in dir; artist is a list because xesam:artist is one; an empty title,
        // artist or album means that key must be absent.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("artist");
        QTest::addColumn<QString>("album");
        QTest::newRow("tagged") << QStringLiteral("song.mp3") << QStringLiteral("月亮代表我的心")
                                << QStringList{QStringLiteral("邓丽君")}
                                << QStringLiteral("岛国之情歌");
        QTest::newRow("title only") << QStringLiteral("titled.mp3")
                                    << QStringLiteral("Only a title") << QStringList() << QString();
        // Without tags, the title falls back to the file name with its extension.
        QTest::newRow("no tags") << QStringLiteral("tone1.wav") << QStringLiteral("tone1.wav")
                                 << QStringList() << QString();
    }

    void metadataTellsTheTags()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QStringList, artist);
        QFETCH(QString, album);
        playList({dir.filePath(name)}, 0);
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Playing"), 8000);
        QTRY_COMPARE_WITH_TIMEOUT(this->title(), title, 5000);
        // A medium without tags has its title before it has opened: its length comes later.
        QTRY_VERIFY_WITH_TIMEOUT(
            metadata().value(QStringLiteral("mpris:length")).toLongLong() > 29000000, 5000);
        // Both the value and the presence of each key are compared, since an absent key and an
        // empty one read the same through value().
        const QVariantMap now = metadata();
        QCOMPARE(qdbus_cast<QStringList>(now.value(QStringLiteral("xesam:artist"))), artist);
        QCOMPARE(now.contains(QStringLiteral("xesam:artist")), !artist.isEmpty());
        QCOMPARE(now.value(QStringLiteral("xesam:album")).toString(), album);
        QCOMPARE(now.contains(QStringLiteral("xesam:album")), !album.isEmpty());
        // The caption stays the medium's name.
        QCOMPARE(video()->currentTitle(), name);
    }

    // A radio station: the title it sends of what it plays now, anew with every song, its
    // name as the album; a broadcast has no length and cannot seek.
    void stationStreamOverTheBus()
    {
        QString error;
        // An empty result means the station audio could not be made, and error says why.
        const QByteArray mp3 = stationMp3(&error);
        QVERIFY2(!mp3.isEmpty(), qPrintable(error));
        StationServer::Setup setup;
        // A title block every half second of audio, so a new title reaches the player quickly.
        setup.metaInterval = StationMp3BytesPerSecond / 2;
        StationServer server(mp3, setup);
        // Set before the server starts, so the very first block already carries it.
        server.setStreamTitle("First Artist - First Song");
        QVERIFY(server.start());

        playList({server.url()}, 0);
        QTRY_COMPARE_WITH_TIMEOUT(title(), QStringLiteral("First Artist - First Song"), 10000);
        QCOMPARE(metadata().value(QStringLiteral("xesam:album")).toString(),
                 QStringLiteral("测试电台"));
        QCOMPARE(status(), QStringLiteral("Playing"));
        // Position passing 2 s, that is 2 000 000 µs, shows the broadcast goes on playing.
        QTRY_VERIFY_WITH_TIMEOUT(position() > 2000000, 8000);
        QVERIFY(!metadata().contains(QStringLiteral("mpris:length")));
        QVERIFY(!property(QStringLiteral("CanSeek")).toBool());

        server.setStreamTitle("Second Artist - Second Song");
        // Checks that the new title was signalled, not merely readable through Get.
        QTRY_VERIFY_WITH_TIMEOUT(
            log->titles().contains(QStringLiteral("Second Artist - Second Song")), 10000);
        QCOMPARE(title(), QStringLiteral("Second Artist - Second Song"));
        QVERIFY(!metadata().contains(QStringLiteral("mpris:length")));
    }

    // Rate is the speed the engine plays at, within the play settings window's slider; set
    // over the bus it moves the slider, and a move of the slider is reported.
    void rateIsTheEnginesSpeedAndTheSlider()
    {
        // The slider holds tenths of the rate: 15 is 1.5, 5 is 0.5 and 20 is the 2.0 maximum.
        QSlider *slider = fx->windows.videosetFrm->TrackBar2;
        QCOMPARE(property(QStringLiteral("MinimumRate")).toDouble(), 0.01);
        QCOMPARE(property(QStringLiteral("MaximumRate")).toDouble(), 2.0);
        playList({tone(1)}, 0);
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Playing"), 8000);
        QCOMPARE(rate(), 1.0);

        setProperty(QStringLiteral("Rate"), 1.5);
        QTRY_COMPARE_WITH_TIMEOUT(slider->value(), 15, 3000);
        QCOMPARE(fx->playback().playingRate(), 1.5);
        QCOMPARE(rate(), 1.5);

        // Moved directly, not over the bus, so the Rate change must come from the slider itself.
        slider->setValue(5);
        QTRY_VERIFY_WITH_TIMEOUT(log->sawChange(QStringLiteral("Rate"), 0.5), 3000);
        QCOMPARE(rate(), 0.5);

        // Beyond the slider: its end.
        setProperty(QStringLiteral("Rate"), 7.0);
        // 7.0 is clamped to the slider's end, 20, and the rate then reads 2.0.
        QTRY_COMPARE_WITH_TIMEOUT(slider->value(), 20, 3000);
        QCOMPARE(rate(), 2.0);

        // No speed at all: a pause.
        setProperty(QStringLiteral("Rate"), 0.0);
        // A rate of 0 pauses playback and leaves the slider where it was.
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Paused"), 3000);
        QCOMPARE(slider->value(), 20);
    }

    void positionAndSeeking()
    {
        playList({tone(1)}, 0);
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Playing"), 8000);
        QTRY_VERIFY_WITH_TIMEOUT(property(QStringLiteral("CanSeek")).toBool(), 5000);
        const QString track =
            metadata().value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path();

        // SetPosition names the current track id and an absolute time in microseconds, here 10 s.
        // Seeked then reports exactly 10 000 000.
        command(QStringLiteral("SetPosition"),
                {QVariant::fromValue(QDBusObjectPath(track)), qlonglong(10000000)});
        QTRY_VERIFY_WITH_TIMEOUT(position() >= 10000000, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(log->seeks.contains(10000000), 3000);

        // Seek is relative: adding 8 s to at least 10 s gives at least 18 000 000.
        command(QStringLiteral("Seek"), {qlonglong(8000000)});
        QTRY_VERIFY_WITH_TIMEOUT(position() >= 18000000, 5000);

        // Another track's position is not this one's.
        command(QStringLiteral("SetPosition"),
                {QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/velmaris/track/999"))),
                 qlonglong(2000000)});
        // The call itself is answered without an error, because command verifies the reply. The
        // wait leaves time for a wrong seek to show before the position is checked.
        QTest::qWait(300);
        QVERIFY(position() >= 18000000);
    }

    void volumeIsTheMainWindowsBar()
    {
        // The bar holds thousandths of the volume: 0.25 is 250 and 800 is 0.8.
        QSlider *bar = main()->controls().TrackBar1;
        QDBusMessage set = call(
            PropertiesInterface, QStringLiteral("Set"),
            {PlayerInterface, QStringLiteral("Volume"), QVariant::fromValue(QDBusVariant(0.25))});
        QVERIFY2(set.type() == QDBusMessage::ReplyMessage, qPrintable(set.errorMessage()));
        QTRY_COMPARE_WITH_TIMEOUT(bar->value(), 250, 3000);

        bar->setValue(800);
        QTRY_VERIFY_WITH_TIMEOUT(log->sawChange(QStringLiteral("Volume"), 0.8), 3000);
        QCOMPARE(property(QStringLiteral("Volume")).toDouble(), 0.8);
    }

    void openUriPlaysAsTheUrlWindowDoes()
    {
        // The file URL is turned back into a local path, as CurrentFile shows. The tooltip shows
        // the file name in angle brackets.
        command(QStringLiteral("OpenUri"), {fileUrl(tone(2))});
        QTRY_COMPARE_WITH_TIMEOUT(video()->CurrentFile, tone(2), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Playing"), 8000);
        QCOMPARE(main()->controls().Panel2->toolTip(), QStringLiteral("Velmaris<tone2.wav>"));
    }

    void openUriTakesOfferedSchemesAndLocalPaths_data()
    {
        // acceptsUri is checked directly, without the bus. Absolute local paths and the file,
        // http, https, mms and rtsp schemes are taken, whatever their case. Other schemes,
        // relative paths and the empty string are refused.
        QTest::addColumn<QString>("uri");
        QTest::addColumn<bool>("taken");
        QTest::newRow("local path") << QStringLiteral("/music/a b.mp3") << true;
        QTest::newRow("file") << QStringLiteral("file:///music/a%20b.mp3") << true;
        QTest::newRow("http") << QStringLiteral("http://radio.example/live") << true;
        QTest::newRow("HTTPS upper case") << QStringLiteral("HTTPS://a.example/x") << true;
        QTest::newRow("mms") << QStringLiteral("mms://a.example/tv") << true;
        QTest::newRow("rtsp") << QStringLiteral("rtsp://a.example/cam") << true;
        QTest::newRow("lavfi") << QStringLiteral("av://lavfi:sine=frequency=1000") << false;
        QTest::newRow("fd") << QStringLiteral("fd://0") << false;
        QTest::newRow("memory") << QStringLiteral("memory://secret") << false;
        QTest::newRow("edl") << QStringLiteral("edl://%20;/etc/passwd") << false;
        QTest::newRow("relative") << QStringLiteral("music/a.mp3") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void openUriTakesOfferedSchemesAndLocalPaths()
    {
        QFETCH(QString, uri);
        QFETCH(bool, taken);
        QCOMPARE(MprisPlayerAdaptor::acceptsUri(uri), taken);
    }

    void openUriIgnoresAnUnofferedScheme()
    {
        // Commands run in the order they came: once the file plays, the refused one is past.
        command(QStringLiteral("OpenUri"), {QStringLiteral("av://lavfi:sine=frequency=1000")});
        command(QStringLiteral("OpenUri"), {fileUrl(tone(1))});
        QTRY_COMPARE_WITH_TIMEOUT(video()->CurrentFile, tone(1), 5000);
        // The refused URI must not have been added to the playlist either.
        const PlayList &list = fx->windows.lstFrm->playList();
        for (int i = 0; i < list.count(); ++i)
            QVERIFY2(!list.at(i).startsWith(QLatin1String("av:")), qPrintable(list.at(i)));
    }

    void screenSaverKeptAwayWhileAPicturePlays_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("ending");
        // Two object paths are tried; the fake is offered at the one in each row. ending names a
        // player method (Pause or Stop), "end" for letting the medium run out, or "audio" for
        // switching to a sound-only file.
        const QString path = QStringLiteral("/org/freedesktop/ScreenSaver");
        QTest::newRow("pause") << path << QStringLiteral("Pause");
        QTest::newRow("stop") << path << QStringLiteral("Stop");
        QTest::newRow("end of the medium") << path << QStringLiteral("end");
        QTest::newRow("audio after the video") << path << QStringLiteral("audio");
        QTest::newRow("older desktops' path")
            << QStringLiteral("/ScreenSaver") << QStringLiteral("Pause");
    }

    void screenSaverKeptAwayWhileAPicturePlays()
    {
        QFETCH(QString, path);
        QFETCH(QString, ending);
        offerScreenSaver(path);
        // The "end" case plays media.mp4 and sends no command, so the release has to come from the
        // medium ending and the list moving on to tone1.
        const QString video = ending == QLatin1String("end") ? media.mp4() : clip();
        playList({video, tone(1)}, 0);
        // Exactly one inhibit is held while the picture plays in the visible display window.
        QTRY_COMPARE_WITH_TIMEOUT(screenSaver->inhibited.size(), 1, 8000);
        QCOMPARE(screenSaver->held(), 1);
        QVERIFY(fx->windows.displayFrm->isVisible());

        if (ending == QLatin1String("audio"))
            QVERIFY(main()->PlayMedia(tone(1), QString()));
        else if (ending != QLatin1String("end"))
            command(ending);
        // The released list must be exactly the one cookie granted: no repeat, and no other
        // cookie.
        QTRY_COMPARE_WITH_TIMEOUT(screenSaver->released,
                                  QList<uint>{screenSaver->inhibited.first()}, 8000);
        // After the switch to audio, 500 ms more of playing must bring no new inhibit, since sound
        // alone keeps none.
        if (ending == QLatin1String("audio")) {
            QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Playing"), 8000);
            QTest::qWait(500);
            QCOMPARE(screenSaver->inhibited.size(), 1);
        }
    }

    void inhibitReleasedWhenThePlayerEnds()
    {
        offerScreenSaver(QStringLiteral("/org/freedesktop/ScreenSaver"));
        playList({clip()}, 0);
        QTRY_COMPARE_WITH_TIMEOUT(screenSaver->held(), 1, 8000);
        // Ended once the player has the screen saver's answer: an answer still on its way
        // when the player ends is released by the bus, as the connection goes with the
        // process, which this test's shared connection does not.
        QTRY_VERIFY(desktop->screenSaver().held());
        // The window is closed and then the whole fixture is destroyed. held() returning to 0
        // within 5 s shows the player's ending sent UnInhibit over the bus.
        main()->close();
        fx.reset();
        QTRY_COMPARE_WITH_TIMEOUT(screenSaver->held(), 0, 5000);
    }
};

// QTEST_MAIN creates the application and runs every private slot as a test. The moc include is
// needed because Q_OBJECT classes are defined in this .cpp file.
QTEST_MAIN(DesktopBusTest)
#include "DesktopBusTest.moc"
