#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;

// The tool's HTTP client. A request runs to its end before get() returns, the window's events
// being handled meanwhile, so the caller reads like the sequence of steps it carries out.
// Redirections are followed (never from https to http). No transfer can hang: one that
// receives nothing for the stall limit is cut, and a text answer must be complete within its
// deadline, so a silent run always comes to an end.
class UpdateClient : public QObject
{
    Q_OBJECT

public:
    enum class Result {
        Ok,               // a 2xx answer, received whole
        ConnectionFailed, // refused, or no answer at all within the limits
        HostNotFound,     // the name did not resolve, or no server is configured
        BadStatus,        // the server answered with a status outside 2xx
        Failed,           // broken off after the answer began, or the file could not be written
        Aborted,          // abort() was called, or the application is ending
    };
    struct Answer
    {
        Result result = Result::Failed;
        int status = 0;
        QByteArray body; // text answers only
        QByteArray contentType;
    };

    explicit UpdateClient(QObject *parent = nullptr);

    // The server's base address, http or https; any other (an empty one included) makes every
    // request fail as with a host that cannot be found.
    void setServer(const QUrl &base);
    void setLimits(int stallMilliseconds, int textDeadlineMilliseconds);

    // A GET whose answer is kept in memory, up to maxBytes.
    Answer getText(const QString &path, qint64 maxBytes);
    // A GET whose body goes into file; progress() reports the transfer.
    Answer getToFile(const QString &path, QIODevice *file);

    bool isBusy() const { return !m_reply.isNull(); }
    void abort();

signals:
    // A request could not reach the server: it refused, or did not answer in time.
    void connectionFailed();
    // total is the length the server announced, -1 when it announced none.
    void progress(qint64 received, qint64 total);

private:
    Answer get(const QString &path, QIODevice *file, qint64 maxBytes);
    QUrl urlFor(const QString &path) const;

    QNetworkAccessManager *m_manager;
    QUrl m_base;
    int m_stallMilliseconds = 30000;
    int m_textDeadlineMilliseconds = 60000;
    QPointer<QNetworkReply> m_reply;
    bool m_aborted = false;
};
