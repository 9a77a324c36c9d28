#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTimer>

class QTcpSocket;

// A 30 s constant-rate MP3 (32 kbit/s) with nothing telling its length (no Xing frame, no
// tags): sent by a server without a length, it is a live stream as a radio station's is.
// Empty, with ffmpeg's complaint in error, when it cannot be made.
constexpr int StationMp3BytesPerSecond = 4000;
QByteArray stationMp3(QString *error, int seconds = 30);

// Serves a live stream on 127.0.0.1 as an Internet radio station does: no length, data at
// its playing rate from where the broadcast stands, round and round the stream given. A
// station sends the "icy-" headers; to a listener that asks for them ("Icy-MetaData: 1") it
// also sends the title of what it plays now, in a block after every metaInterval bytes of
// sound, as the protocol of those stations has it.
class StationServer : public QObject
{
    Q_OBJECT
public:
    struct Setup
    {
        bool station = true;         // sends "icy-name: 测试电台" and "icy-br"
        int metaInterval = 0;        // bytes of sound between title blocks; 0: no titles
        int cutFirstListenerMs = -1; // the first listener is cut off then; -1: never
        int refusals = 0;            // connections reset at once after the first (-1: all)
    };

    StationServer(const QByteArray &stream, const Setup &setup);

    bool start();
    QString url() const;
    // The title the next blocks carry, to every listener.
    void setStreamTitle(const QByteArray &title) { m_title = title; }

    int served = 0;
    int refused = 0;
    // Listeners that asked for the titles.
    int askedForTitles = 0;
    // Seconds of the stream the first listener got before it was cut off.
    double firstListenerSeconds = 0;

private:
    struct Listener
    {
        QTcpSocket *socket = nullptr;
        bool titles = false;
        int sinceBlock = 0;   // bytes of sound since the last title block
        QByteArray titleSent; // an unchanged title goes as an empty block
    };

    void answer(QTcpSocket *socket);
    void sendSome();
    void send(Listener &listener, int bytes);
    QByteArray titleBlock(Listener &listener);

    QTcpServer m_server;
    QTimer m_tick;
    QByteArray m_stream;
    Setup m_setup;
    QByteArray m_title;
    qint64 m_at = 0;
    qint64 m_sentFirst = 0;
    QList<Listener> m_listening;
    QHash<QTcpSocket *, QByteArray> m_requests;
};
