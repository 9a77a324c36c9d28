// A network medium whose connection breaks mid-way is reopened where it broke, and playback
// goes on past the break; the status line says so while it reconnects, and no longer once
// data flows again. A live stream (no length) that the server drops is opened again, and
// ends only when the server stays away; a finite medium still ends at its end.
#include "MpvBackend.h"
#include "PlayerFixture.h"
#include "ScriptedDialogs.h"
#include "StationServer.h"
#include "mainwindow/TmainFrm.h"
#include "playback/MediaKind.h"
#include "playback/PlaybackController.h"
#include "playback/TdisplayFrm.h"
#include "ui_TmainFrm.h"

#include <QMetaEnum>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <clocale>
#include <cmath>
#include <sys/socket.h>

namespace {

// A 16-bit mono PCM WAV file of a tone: small, and playable from any byte on.
QByteArray toneWav(int seconds, int rate = 8000)
{
    const int samples = seconds * rate;
    QByteArray data(samples * 2, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(qint16(8000 * std::sin(i * 2 * M_PI * 440 / rate)),
                                data.data() + 2 * i);
    QByteArray wav;
    auto put32 = [&wav](quint32 v) { wav.append(reinterpret_cast<const char *>(&v), 4); };
    auto put16 = [&wav](quint16 v) { wav.append(reinterpret_cast<const char *>(&v), 2); };
    wav.append("RIFF");
    put32(quint32(36 + data.size()));
    wav.append("WAVEfmt ");
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(quint32(rate));
    put32(quint32(rate * 2));
    put16(2);
    put16(16);
    wav.append("data");
    put32(quint32(data.size()));
    return wav + data;
}

// A station whose first listener is cut off after a while; the next `refusals` connections are
// reset at once (-1: every one, the station is gone), and later ones are served again.
StationServer::Setup droppingStation(int refusals, bool station = true)
{
    StationServer::Setup setup;
    setup.station = station;
    setup.cutFirstListenerMs = 2500;
    setup.refusals = refusals;
    return setup;
}

} // namespace

// Serves one file with byte ranges; the first answer breaks off after a part of the body, by a
// close or by a reset, and the requests that follow are served in full.
class BreakingServer : public QObject
{
    Q_OBJECT
public:
    enum class Break { Close, Reset };

    BreakingServer(const QByteArray &body, qint64 breakAt, Break how)
        : m_body(body), m_breakAt(breakAt), m_how(how)
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        });
    }

    bool start() { return m_server.listen(QHostAddress::LocalHost); }
    QString url() const
    {
        return QStringLiteral("http://127.0.0.1:%1/radio.wav").arg(m_server.serverPort());
    }
    // The first byte asked for by each request.
    QList<qint64> starts;

private:
    void serve(QTcpSocket *socket)
    {
        QByteArray &request = m_requests[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        static const QRegularExpression range(QStringLiteral("Range: bytes=(\\d+)-"),
                                              QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = range.match(QString::fromLatin1(request));
        m_requests.remove(socket);
        const qint64 start = match.hasMatch() ? match.captured(1).toLongLong() : 0;
        starts.append(start);
        const QByteArray part = m_body.mid(start);
        QByteArray head = start > 0 ? "HTTP/1.1 206 Partial Content\r\n" : "HTTP/1.1 200 OK\r\n";
        head += "Content-Type: audio/x-wav\r\nAccept-Ranges: bytes\r\n";
        head += "Content-Length: " + QByteArray::number(part.size()) + "\r\n";
        if (start > 0)
            head += "Content-Range: bytes " + QByteArray::number(start) + '-' +
                    QByteArray::number(m_body.size() - 1) + '/' +
                    QByteArray::number(m_body.size()) + "\r\n";
        socket->write(head + "\r\n");
        if (starts.size() == 1) {
            socket->write(part.left(m_breakAt));
            socket->flush();
            if (m_how == Break::Reset) {
                // Lingering 0 s, the close sends a reset instead of an orderly end (what the
                // client had not read yet may go with it).
                socket->waitForBytesWritten(1000);
                const linger hard{1, 0};
                ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard,
                             sizeof hard);
                socket->abort();
            } else {
                socket->disconnectFromHost();
            }
            return;
        }
        socket->write(part);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QByteArray m_body;
    qint64 m_breakAt;
    Break m_how;
    QHash<QTcpSocket *, QByteArray> m_requests;
};

class StreamReconnectTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<PlayerFixture> fx;
    QHash<int, MpvBackend *> backends;
    // What the engine's backend reported, in order: its states and its reconnecting flag.
    QStringList reports;

    MpvBackend *backend() const { return backends.value(ekWmp); }
    void watchBackend()
    {
        MpvBackend *b = backend();
        QVERIFY(b);
        connect(b, &MediaBackend::stateChanged, this, [this](MediaBackend::State state) {
            reports.append(
                QString::fromLatin1(QMetaEnum::fromType<MediaBackend::State>().key(int(state))));
        });
        connect(b, &MediaBackend::reconnectingChanged, this, [this](bool on) {
            reports.append(on ? QStringLiteral("reconnecting") : QStringLiteral("connected"));
        });
    }

    TmainFrm *main() const { return fx->windows.mainFrm; }
    TdisplayFrm *video() const { return fx->windows.displayFrm; }

private slots:
    void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }

    void init()
    {
        dialogs = std::make_unique<ScriptedDialogs>();
        backends.clear();
        reports.clear();
        fx = std::make_unique<PlayerFixture>([this](int kind) {
            auto made = PlayerFixture::silentMpv();
            backends.insert(kind, made.get());
            return made;
        });
        main()->OrderPlay = false;
    }

    void cleanup()
    {
        fx.reset();
        dialogs.reset();
    }

    void playbackGoesOnPastABrokenConnection_data()
    {
        QTest::addColumn<bool>("reset");
        QTest::newRow("server closes") << false;
        QTest::newRow("connection reset") << true;
    }

    void playbackGoesOnPastABrokenConnection()
    {
        QFETCH(bool, reset);
        const QByteArray wav = toneWav(6);
        // A third of the medium, two seconds, before the break.
        const qint64 breakAt = wav.size() / 3;
        BreakingServer server(wav, breakAt,
                              reset ? BreakingServer::Break::Reset : BreakingServer::Break::Close);
        QVERIFY(server.start());
        QSignalSpy statuses(&main()->playback(), &PlaybackController::statusTextChanged);

        QVERIFY(main()->PlayMedia(server.url(), QString()));
        QCOMPARE(main()->EngineKind, int(ekWmp));
        // Played on to its end, well past the break at 2 s.
        QTRY_VERIFY_WITH_TIMEOUT(video()->MediaPosition >= 5, 20000);
        // Asked again from where the data stopped, not from the start.
        QVERIFY(server.starts.size() >= 2);
        QVERIFY(server.starts.at(1) > 0 && server.starts.at(1) <= breakAt);

        QStringList shown;
        for (const QList<QVariant> &status : std::as_const(statuses))
            shown.append(status.first().toString());
        const int reconnecting = int(shown.lastIndexOf(QStringLiteral("正在重新连接...")));
        QVERIFY2(reconnecting >= 0, qPrintable(shown.join(u'|')));
        QVERIFY2(reconnecting < shown.size() - 1, qPrintable(shown.join(u'|')));
        QVERIFY(main()->controls().Label1->text() != QStringLiteral("正在重新连接..."));
    }

    void liveStreamIsOpenedAgainAfterADrop_data()
    {
        QTest::addColumn<int>("refusals");
        QTest::newRow("station answers at once") << 0;
        QTest::newRow("station away for two attempts") << 2;
    }

    void liveStreamIsOpenedAgainAfterADrop()
    {
        QFETCH(int, refusals);
        QString error;
        const QByteArray mp3 = stationMp3(&error);
        QVERIFY2(!mp3.isEmpty(), qPrintable(error));
        StationServer server(mp3, droppingStation(refusals));
        QVERIFY(server.start());

        QStringList times;
        connect(&main()->playback(), &PlaybackController::timeShown, this,
                [&times](const QString &text) { times.append(text); });
        QVERIFY(main()->PlayMedia(server.url(), QString()));
        watchBackend();
        // The time counts on from where the dropped connection left it, never back.
        double latest = 0;
        double wentBack = 0;
        connect(backend(), &MediaBackend::positionChanged, this, [&](double seconds) {
            wentBack = qMax(wentBack, latest - seconds);
            latest = seconds;
        });
        QTRY_VERIFY_WITH_TIMEOUT(server.firstListenerSeconds > 0, 10000);
        // Played on well past what the first connection brought, with the time counted on.
        const double target = server.firstListenerSeconds + 2;
        QTRY_VERIFY2_WITH_TIMEOUT(backend()->position() >= target, qPrintable(reports.join(u'|')),
                                  25000);
        QTRY_VERIFY_WITH_TIMEOUT(video()->MediaPosition >= target, 5000);
        QVERIFY2(wentBack < 0.1, qPrintable(QString::number(wentBack)));
        QCOMPARE(server.served, 2);
        QCOMPARE(server.refused, refusals);
        QVERIFY2(!reports.contains(QStringLiteral("Ended")) &&
                     !reports.contains(QStringLiteral("Failed")),
                 qPrintable(reports.join(u'|')));
        const int on = int(reports.indexOf(QStringLiteral("reconnecting")));
        QVERIFY2(on >= 0 && reports.indexOf(QStringLiteral("connected"), on) > on,
                 qPrintable(reports.join(u'|')));
        QVERIFY(!backend()->reconnecting());
        QCOMPARE(backend()->state(), MediaBackend::State::Playing);
        // Once the stream showed itself a broadcast, the time shown had no length; it stood
        // still while the stream was away, never back at 0:00, and the position bar stayed at
        // its start.
        const qsizetype onAir = times.indexOf(QRegularExpression(QStringLiteral("^\\d+:\\d\\d$")));
        QVERIFY2(onAir >= 0, qPrintable(times.join(u'|')));
        int shownBefore = 0;
        for (const QString &text : times.mid(onAir)) {
            QVERIFY2(!text.contains(QLatin1Char('/')), qPrintable(times.join(u'|')));
            const int seconds =
                text.section(u':', 0, 0).toInt() * 60 + text.section(u':', 1, 1).toInt();
            QVERIFY2(seconds >= shownBefore, qPrintable(times.join(u'|')));
            shownBefore = seconds;
        }
        QCOMPARE(main()->controls().TrackBar2->value(), 0);
    }

    void liveStreamThatStaysAwayEnds()
    {
        QString error;
        const QByteArray mp3 = stationMp3(&error);
        QVERIFY2(!mp3.isEmpty(), qPrintable(error));
        StationServer server(mp3, droppingStation(-1));
        QVERIFY(server.start());

        QVERIFY(main()->PlayMedia(server.url(), QString()));
        watchBackend();
        QTRY_VERIFY_WITH_TIMEOUT(reports.contains(QStringLiteral("Ended")), 30000);
        // Tried again a few times, saying so, before the end was reported.
        QVERIFY2(server.refused >= 2, qPrintable(QString::number(server.refused)));
        const int on = int(reports.indexOf(QStringLiteral("reconnecting")));
        QVERIFY2(on >= 0 && on < reports.indexOf(QStringLiteral("Ended")),
                 qPrintable(reports.join(u'|')));
        QVERIFY(!backend()->reconnecting());
        QCOMPARE(backend()->state(), MediaBackend::State::Ended);
    }

    // Without a station's headers a stream that drops ends as it always did: a file sent
    // without a length by a web server would otherwise play again from its start.
    void streamOfAPlainWebServerEndsWhenItDrops()
    {
        QString error;
        const QByteArray mp3 = stationMp3(&error);
        QVERIFY2(!mp3.isEmpty(), qPrintable(error));
        StationServer server(mp3, droppingStation(0, false));
        QVERIFY(server.start());

        QVERIFY(main()->PlayMedia(server.url(), QString()));
        watchBackend();
        QTRY_VERIFY_WITH_TIMEOUT(reports.contains(QStringLiteral("Ended")), 15000);
        QVERIFY2(!reports.contains(QStringLiteral("reconnecting")), qPrintable(reports.join(u'|')));
        QCOMPARE(server.served, 1);
    }

    void finiteMediumWithoutLengthEnds_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("type");
        QString error;
        // The WAV tells its own length (2 s) though the server sends none; the MP3 does not.
        QTest::newRow("wav") << toneWav(2) << QByteArray("audio/x-wav");
        QTest::newRow("mp3") << stationMp3(&error, 3) << QByteArray("audio/mpeg");
    }

    void finiteMediumWithoutLengthEnds()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, type);
        QVERIFY(!body.isEmpty());
        QTcpServer server;
        int requests = 0;
        connect(&server, &QTcpServer::newConnection, this, [&] {
            while (QTcpSocket *socket = server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [&, socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    ++requests;
                    socket->write("HTTP/1.0 200 OK\r\nContent-Type: " + type + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
        });
        QVERIFY(server.listen(QHostAddress::LocalHost));

        QVERIFY(main()->PlayMedia(
            QStringLiteral("http://127.0.0.1:%1/tone").arg(server.serverPort()), QString()));
        watchBackend();
        QTRY_VERIFY_WITH_TIMEOUT(reports.contains(QStringLiteral("Ended")), 15000);
        QVERIFY2(!reports.contains(QStringLiteral("reconnecting")), qPrintable(reports.join(u'|')));
        QCOMPARE(requests, 1);
    }
};

QTEST_MAIN(StreamReconnectTest)
#include "StreamReconnectTest.moc"
