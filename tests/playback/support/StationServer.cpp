/*
 * Makes a constant-rate MP3 with ffmpeg and serves it over local HTTP at its playing rate. Each
 * connection's bytes go to answer until the request headers are complete. Answer then either
 * resets the connection, by the refusal rule, or writes the response headers and a half-second
 * burst and adds the listener to the list. After that, a 100 ms timer gives every listener a tenth
 * of a second per tick through send. Send walks one broadcast position, shared by all listeners,
 * round and round the stream. For listeners that asked for titles, it breaks the sound every
 * metaInterval bytes to insert a title block.
 */
#include "StationServer.h"

#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>

// error must point to a string. It is written only when ffmpeg fails or runs past 30 s, not when
// the made file cannot be read. The file sits in a temporary folder that is removed on return, so
// only its bytes leave this function.
QByteArray stationMp3(QString *error, int seconds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("live.mp3"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-v",
                                            "error",
                                            "-y",
                                            "-f",
                                            "lavfi",
                                            "-i",
                                            "sine=frequency=440:sample_rate=22050",
                                            "-t",
                                            QString::number(seconds),
                                            "-ac",
                                            "1",
                                            "-c:a",
                                            "libmp3lame",
                                            "-b:a",
                                            "32k",
                                            "-write_xing",
                                            "0",
                                            "-id3v2_version",
                                            "0",
                                            path});
    if (!ffmpeg.waitForFinished(30000) || ffmpeg.exitCode() != 0) {
        *error = QString::fromUtf8(ffmpeg.readAllStandardError());
        return {};
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

StationServer::StationServer(const QByteArray &stream, const Setup &setup)
    : m_stream(stream), m_setup(setup)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
    });
    // Each tick sends StationMp3BytesPerSecond / 10, which is 400 bytes, to every listener, so a
    // listener gets 4000 bytes a second: one second of the 32 kbit/s sound per second. The timer
    // runs from construction; with no listeners a tick sends nothing.
    m_tick.setInterval(100);
    connect(&m_tick, &QTimer::timeout, this, &StationServer::sendSome);
    m_tick.start();
}

bool StationServer::start()
{
    // Listens on any free port of the loopback address; url reads the port chosen, so it is
    // meaningful only after start succeeds.
    return m_server.listen(QHostAddress::LocalHost);
}

QString StationServer::url() const
{
    return QStringLiteral("http://127.0.0.1:%1/live").arg(m_server.serverPort());
}

void StationServer::answer(QTcpSocket *socket)
{
    // A socket already in the listener list has had its request answered, so anything more it
    // sends is ignored.
    for (const Listener &listener : std::as_const(m_listening))
        if (listener.socket == socket)
            return;
    // The request gathers over several reads until the blank line that ends its headers arrives;
    // only then is it answered.
    QByteArray &request = m_requests[socket];
    request += socket->readAll();
    if (!request.contains("\r\n\r\n"))
        return;
    // The headers are matched after lowercasing, so Icy-MetaData in any capitalisation counts.
    const bool wantsTitles = request.toLower().contains("icy-metadata: 1");
    m_requests.remove(socket);
    // The first connection is always served. After it, refusals < 0 resets every later connection;
    // otherwise the next refusals connections are reset and serving resumes. Example: with
    // refusals 2, connections 2 and 3 are reset and the 4th is served.
    if (served > 0 && (m_setup.refusals < 0 || refused < m_setup.refusals)) {
        ++refused;
        socket->abort();
        return;
    }
    ++served;
    Listener listener;
    listener.socket = socket;
    listener.titles = wantsTitles && m_setup.station && m_setup.metaInterval > 0;
    if (listener.titles)
        ++askedForTitles;
    // HTTP/1.0 with Connection: close and no Content-Length leaves the length unknown, as a live
    // station's is.
    socket->write("HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\nConnection: close\r\n");
    if (m_setup.station)
        socket->write("icy-name: 测试电台\r\nicy-br: 32\r\n");
    if (listener.titles)
        socket->write("icy-metaint: " + QByteArray::number(m_setup.metaInterval) + "\r\n");
    socket->write("\r\n");
    // Half a second at once, as a station's burst on connect.
    send(listener, StationMp3BytesPerSecond / 2);
    m_listening.append(listener);
    // The cut is timed from when the first connection is served. The socket is the timer's
    // context, so the cut is dropped if the socket goes first. Removing the listener before
    // disconnecting stops sendSome from writing to it.
    if (served == 1 && m_setup.cutFirstListenerMs >= 0)
        QTimer::singleShot(m_setup.cutFirstListenerMs, socket, [this, socket] {
            m_listening.removeIf([socket](const Listener &l) { return l.socket == socket; });
            // m_sentFirst counts only while one listener has been served. Example: a cut at 1000
            // ms gives the 2000 burst bytes plus about ten ticks of 400, so 6000 bytes, or 1.5 s.
            firstListenerSeconds = double(m_sentFirst) / StationMp3BytesPerSecond;
            socket->disconnectFromHost();
        });
}

void StationServer::sendSome()
{
    for (Listener &listener : m_listening)
        send(listener, StationMp3BytesPerSecond / 10);
}

void StationServer::send(Listener &listener, int bytes)
{
    if (served == 1)
        m_sentFirst += bytes;
    for (int left = bytes; left > 0;) {
        // A part stops at the stream's end, after which m_at wraps to the start; the stream must
        // not be empty. With titles, a part also stops at the next block. Example: metaInterval
        // 1000, sinceBlock 800 and 400 bytes to send give 200 bytes, then a title block, then 200
        // more.
        int part = int(qMin<qint64>(left, m_stream.size() - m_at));
        if (listener.titles)
            part = qMin(part, m_setup.metaInterval - listener.sinceBlock);
        // m_at is a single broadcast position, so each write moves it on for every listener.
        listener.socket->write(m_stream.constData() + m_at, part);
        m_at = (m_at + part) % m_stream.size();
        left -= part;
        if (listener.titles && (listener.sinceBlock += part) == m_setup.metaInterval) {
            listener.socket->write(titleBlock(listener));
            listener.sinceBlock = 0;
        }
    }
}

QByteArray StationServer::titleBlock(Listener &listener)
{
    // An unchanged title goes as a single zero length byte. This includes the empty title before
    // setStreamTitle is first called.
    if (m_title == listener.titleSent)
        return QByteArray(1, '\0');
    listener.titleSent = m_title;
    QByteArray text = "StreamTitle='" + m_title + "';";
    // Its length in sixteens of bytes, in one byte before it; the rest is padded with zeros.
    const int sixteens = int((text.size() + 15) / 16);
    text.append(sixteens * 16 - text.size(), '\0');
    // Example: the title ab makes 17 bytes of text, padded to 32, so the block is the byte 2
    // followed by 32 bytes.
    return char(sixteens) + text;
}
