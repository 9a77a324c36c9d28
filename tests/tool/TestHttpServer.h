#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;

// A small HTTP server on 127.0.0.1 and a free port, answering from a table of routes; a path
// without a route is answered 404. It runs in the test's own event loop, so a test waits for
// the tool with bounded event-loop waits, never with a blocking call.
class TestHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Route
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/plain";
        bool announceLength = true; // send Content-Length
        int pieces = 1;             // the body goes out in this many parts...
        int pauseMilliseconds = 0;  // ...with this pause between them
        QByteArray location;        // for a redirection
        bool neverAnswer = false;   // reads the request and stays silent
        bool endless = false;       // the body never ends: block after block until cut off
    };

    // A route answering status and body, the rest as the defaults above.
    static Route answer(int status, const QByteArray &body);

    explicit TestHttpServer(QObject *parent = nullptr);
    ~TestHttpServer() override;

    // Starts listening; false when no port could be had.
    bool start();
    QString baseUrl() const;
    void setRoute(const QByteArray &path, const Route &route);
    // Paths of the requests received, in order.
    QList<QByteArray> requests() const { return m_requests; }
    int countOf(const QByteArray &path) const { return int(m_requests.count(path)); }

    // A port on 127.0.0.1 where nothing listens: a connection there is refused.
    static quint16 closedPort();

private:
    void serve(QTcpSocket *socket);
    void sendPieces(QTcpSocket *socket, QList<QByteArray> pieces, int pause);
    void sendEndlessly(QTcpSocket *socket);

    QTcpServer *m_server;
    QHash<QByteArray, Route> m_routes;
    QList<QByteArray> m_requests;
public:
    // Bytes an endless body has sent so far.
    qint64 endlessBytesSent() const { return m_endlessSent; }

private:
    qint64 m_endlessSent = 0;
};
