// A network medium whose connection breaks mid-way is reopened where it broke, and playback
// goes on past the break; the status line says so while it reconnects, and no longer once
// data flows again.
#include "MpvBackend.h"
#include "PlayerFixture.h"
#include "ScriptedDialogs.h"
#include "mainwindow/TmainFrm.h"
#include "playback/MediaKind.h"
#include "playback/PlaybackController.h"
#include "playback/TdisplayFrm.h"
#include "ui_TmainFrm.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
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

    TmainFrm *main() const { return fx->windows.mainFrm; }
    TdisplayFrm *video() const { return fx->windows.displayFrm; }

private slots:
    void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }

    void init()
    {
        dialogs = std::make_unique<ScriptedDialogs>();
        fx = std::make_unique<PlayerFixture>([](int) {
            MpvOptions options;
            options.videoOutput = QStringLiteral("null");
            options.audioOutput = QStringLiteral("null");
            options.hardwareDecoding = false;
            return std::make_unique<MpvBackend>(options);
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
};

QTEST_MAIN(StreamReconnectTest)
#include "StreamReconnectTest.moc"
