/*
 * Serves HTTP from a route table inside the test's event loop. Accepted sockets become children of
 * the server and are deleted once they disconnect. Each readyRead feeds serve, which collects the
 * request head in a socket property, logs the path, and writes the status line and headers. The
 * body then goes out either in timed pieces through sendPieces, rescheduled step by step with
 * single-shot timers, or as endless blocks through sendEndlessly, a timer-driven loop bounded by
 * one shared counter.
 */
#include "TestHttpServer.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

TestHttpServer::TestHttpServer(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            // With the server as parent, sockets that are still open are freed when the server is
            // destroyed.
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

TestHttpServer::~TestHttpServer() = default;

TestHttpServer::Route TestHttpServer::answer(int status, const QByteArray &body)
{
    Route route;
    route.status = status;
    route.body = body;
    return route;
}

bool TestHttpServer::start()
{
    // Port 0 lets the system choose a free port; baseUrl reads it back afterwards.
    return m_server->listen(QHostAddress::LocalHost, 0);
}

QString TestHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort());
}

void TestHttpServer::setRoute(const QByteArray &path, const Route &route)
{
    m_routes.insert(path, route);
}

quint16 TestHttpServer::closedPort()
{
    // Returns the port the system handed to the probe, released again by close.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void TestHttpServer::serve(QTcpSocket *socket)
{
    // The request so far lives on the socket; it is served once its head is complete.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    socket->setProperty("head", head);
    // The served flag stops a second answer when more bytes, such as a request body, arrive after
    // the head.
    if (!head.contains("\r\n\r\n") || socket->property("served").toBool())
        return;
    socket->setProperty("served", true);

    // The path is the second word of the request line, kept whole. For "GET /a?x=1 HTTP/1.1" it is
    // "/a?x=1", so a route must match it exactly.
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    const QByteArray path = requestLine.size() > 1 ? requestLine.at(1) : QByteArray();
    m_requests.append(path);

    Route route;
    route.status = 404;
    route.body = "not here";
    // The 404 default applies only when no route is registered for the path.
    route = m_routes.value(path, route);
    if (route.neverAnswer)
        return;

    QByteArray reply = "HTTP/1.1 " + QByteArray::number(route.status) + " " +
                       (route.status < 300   ? "OK"
                        : route.status < 400 ? "Moved"
                                             : "Failed") +
                       "\r\nConnection: close\r\nContent-Type: " + route.contentType + "\r\n";
    if (!route.location.isEmpty())
        reply += "Location: " + route.location + "\r\n";
    // Without Content-Length the client can find the end only when the connection closes, which
    // Connection: close announces.
    if (route.announceLength && !route.endless)
        reply += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
    reply += "\r\n";
    socket->write(reply);
    if (route.endless) {
        sendEndlessly(socket);
        return;
    }

    QList<QByteArray> pieces;
    const int count = qMax(1, route.pieces);
    // Rounds up so that count pieces cover the body: 10 bytes in 3 pieces gives size 4 and pieces
    // of 4, 4 and 2. A pieces value below 1 counts as 1. An empty body yields no piece, so
    // sendPieces disconnects at once.
    const qsizetype size = (route.body.size() + count - 1) / count;
    for (qsizetype at = 0; at < route.body.size(); at += size)
        pieces.append(route.body.mid(at, size));
    sendPieces(socket, pieces, route.pauseMilliseconds);
}

void TestHttpServer::sendPieces(QTcpSocket *socket, QList<QByteArray> pieces, int pause)
{
    if (pieces.isEmpty()) {
        socket->disconnectFromHost();
        return;
    }
    socket->write(pieces.takeFirst());
    socket->flush();
    QPointer<QTcpSocket> guard(socket);
    // The pause falls only between pieces: after the last one, the next call gets an empty list
    // and disconnects without waiting. The guard skips the call when the socket has already been
    // deleted after disconnecting.
    QTimer::singleShot(pieces.isEmpty() ? 0 : pause, this, [this, guard, pieces, pause] {
        if (guard)
            sendPieces(guard, pieces, pause);
    });
}

// Keeps about a megabyte in flight until the client goes away; stops by itself after 2 GB,
// so a client that never stops cannot hold a test forever.
void TestHttpServer::sendEndlessly(QTcpSocket *socket)
{
    static const QByteArray block(64 * 1024, 'e');
    QPointer<QTcpSocket> guard(socket);
    // The timer's parent is the socket, so the timer is deleted together with it.
    auto *timer = new QTimer(socket);
    connect(timer, &QTimer::timeout, this, [this, guard, timer] {
        if (!guard || guard->state() != QAbstractSocket::ConnectedState ||
            m_endlessSent > qint64(2) * 1024 * 1024 * 1024) {
            timer->stop();
            if (guard)
                guard->disconnectFromHost();
            return;
        }
        // Tops up with 64 KiB blocks while less than 1 MiB is queued, so each 1 ms tick adds at
        // most 16 blocks.
        while (guard->bytesToWrite() < 1024 * 1024) {
            guard->write(block);
            m_endlessSent += block.size();
        }
    });
    timer->start(1);
}
