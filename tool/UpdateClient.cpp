/*
 * getText and getToFile both lead into get, which builds the address from the configured base,
 * starts a GET on the one network manager and runs a local event loop until the reply finishes.
 * Arriving blocks either go to the caller's device, with a progress signal for each, or are
 * gathered in memory up to a byte limit. m_reply holds the running reply so that abort(), called
 * from a handler that runs inside that loop, can cut it. m_aborted and the local failure flags are
 * then weighed in a fixed order to give one Result.
 */
#include "UpdateClient.h"

#include <QEventLoop>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

UpdateClient::UpdateClient(QObject *parent)
    : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
}

void UpdateClient::setServer(const QUrl &base)
{
    m_base = base;
}

void UpdateClient::setLimits(int stallMilliseconds, int textDeadlineMilliseconds)
{
    m_stallMilliseconds = stallMilliseconds;
    m_textDeadlineMilliseconds = textDeadlineMilliseconds;
}

UpdateClient::Answer UpdateClient::getText(const QString &path, qint64 maxBytes)
{
    return get(path, nullptr, maxBytes);
}

UpdateClient::Answer UpdateClient::getToFile(const QString &path, QIODevice *file)
{
    return get(path, file, 0);
}

void UpdateClient::abort()
{
    m_aborted = true;
    if (m_reply)
        m_reply->abort();
}

QUrl UpdateClient::urlFor(const QString &path) const
{
    const QString scheme = m_base.scheme().toLower();
    if (!m_base.isValid() || m_base.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QUrl();
    QUrl url = m_base;
    QString prefix = m_base.path();
    while (prefix.endsWith(QLatin1Char('/')))
        prefix.chop(1);
    url.setPath(prefix + path);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

UpdateClient::Answer UpdateClient::get(const QString &path, QIODevice *file, qint64 maxBytes)
{
    Answer answer;
    const QUrl url = urlFor(path);
    if (url.isEmpty()) {
        answer.result = Result::HostNotFound;
        return answer;
    }

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(m_stallMilliseconds);
    QNetworkReply *reply = m_manager->get(request);
    m_reply = reply;
    // Reset at each start, so an abort() made before this request does not carry over to it.
    m_aborted = false;
    bool writeFailed = false;
    bool tooLong = false;

    qint64 received = 0;
    // Progress is counted here, block by block: the reply's own progress signal is held back
    // to a few a second and would leave the gauge standing still on a quick transfer.
    const auto takeData = [&] {
        if (!reply->isOpen())
            return;
        const QByteArray chunk = reply->readAll();
        if (chunk.isEmpty())
            return;
        if (file) {
            if (file->write(chunk) != chunk.size()) {
                writeFailed = true;
                reply->abort();
                return;
            }
            received += chunk.size();
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            emit progress(received, length.isValid() ? length.toLongLong() : -1);
        } else if (answer.body.size() + chunk.size() > maxBytes) {
            tooLong = true;
            reply->abort();
        } else {
            answer.body += chunk;
        }
    };

    QEventLoop loop;
    connect(reply, &QNetworkReply::readyRead, &loop, takeData);
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    // Only text answers get an overall deadline; a file transfer, however long, is cut only by the
    // stall limit.
    if (!file) {
        deadline.setSingleShot(true);
        connect(&deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
        deadline.start(m_textDeadlineMilliseconds);
    }
    if (!reply->isFinished())
        loop.exec();
    // The loop also ends when the application is told to quit; the transfer ends with it.
    if (!reply->isFinished()) {
        m_aborted = true;
        reply->abort();
    }
    // Takes the bytes still buffered when the reply finished; skipped after a failed write or an
    // overlong answer so nothing more is written or kept.
    if (!writeFailed && !tooLong)
        takeData();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    answer.status = status.toInt();
    answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    const QNetworkReply::NetworkError error = reply->error();
    // deleteLater, not delete, because the reply may still be delivering signals; clearing m_reply
    // makes isBusy() false again.
    reply->deleteLater();
    m_reply.clear();

    // Abort is tested first so an abort's network error is not read as a failure. A valid status
    // means the server answered, so only its absence counts as ConnectionFailed.
    if (m_aborted)
        answer.result = Result::Aborted;
    else if (writeFailed || tooLong)
        answer.result = Result::Failed;
    else if (status.isValid() && (answer.status < 200 || answer.status > 299))
        answer.result = Result::BadStatus;
    else if (error == QNetworkReply::NoError && status.isValid())
        answer.result = Result::Ok;
    else if (status.isValid())
        answer.result = Result::Failed;
    else if (error == QNetworkReply::HostNotFoundError)
        answer.result = Result::HostNotFound;
    else
        answer.result = Result::ConnectionFailed;

    // Callers may rely on the body being empty for any result other than Ok.
    if (answer.result != Result::Ok)
        answer.body.clear();
    if (answer.result == Result::ConnectionFailed)
        emit connectionFailed();
    return answer;
}
