/*
 * Runs the library's database work on its own thread: the service posts each job to a
 * LibraryConnection living there, which opens the database lazily, answers at once with the last
 * failure while a growing back-off runs, and reopens once when the server was lost. The reply is
 * then posted to the caller's context object and passes through noteReply before done sees it.
 * After each successful open the connection also watches for commits by other desktops and has the
 * service emit changedElsewhere on its own thread. The destructor stops the thread and closes and
 * deletes the connection there.
 */
#include "mediadata/LibraryService.h"

#include "mediadata/LibraryDatabase.h"

#include "AppPaths.h"
#include "IniFile.h"

#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <QPointer>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

Q_LOGGING_CATEGORY(lcLibrary, "velmaris.library")

// The connection's side, living on the library thread.
class LibraryConnection : public QObject
{
public:
    LibraryConnection(std::optional<LibrarySettings> settings, std::function<void()> changed)
        : m_settings(std::move(settings)), m_changed(std::move(changed))
    {
    }

    // A failed job counts as a lost connection only when a trivial probe also fails; then the job
    // is retried once on a fresh connection, so an ordinary SQL error is returned as it is.
    void run(const LibraryService::Job &job, LibraryReply *reply)
    {
        if (!ensureOpen(reply))
            return;
        *reply = job();
        if (reply->ok || stillConnected())
            return;
        // The server went away since the last request (restarted, the network dropped): the
        // first request to notice opens a new connection and runs on it.
        qCInfo(lcLibrary) << "library connection lost, opening it again";
        LibraryDatabase::close();
        if (ensureOpen(reply))
            *reply = job();
    }

    void close() { LibraryDatabase::close(); }

private:
    bool ensureOpen(LibraryReply *reply)
    {
        if (LibraryDatabase::isOpen())
            return true;
        // While the back-off is running no connection is attempted, so each request fails fast
        // with the failure text from the last attempt.
        if (!m_retry.hasExpired()) {
            reply->ok = false;
            reply->unreachable = true;
            reply->error = m_lastFailure;
            return false;
        }
        // Settings passed at construction stay fixed; otherwise the settings file is read again at
        // every attempt, so an edited file takes effect on the next try.
        const LibrarySettings settings =
            m_settings ? *m_settings : LibrarySettings::read(IniFile(AppPaths::settingsFile()));
        QString error;
        if (LibraryDatabase::open(settings, &error)) {
            m_backOffMs = 0;
            // An expired deadline, so that after a later loss the first attempt to reopen happens
            // at once.
            m_retry = QDeadlineTimer(0);
            watchOtherDesktops(settings.engine);
            return true;
        }
        m_lastFailure = settings.engine == LibrarySettings::Engine::PostgreSql
                            ? QStringLiteral("无法连接媒体库服务器：") + error
                            : error;
        // The wait goes FirstBackOffMs, then twice that, four times, and so on, capped at
        // LongestBackOffMs; a successful open sets it back to zero.
        m_backOffMs = m_backOffMs == 0 ? LibraryService::FirstBackOffMs
                                       : qMin(m_backOffMs * 2, LibraryService::LongestBackOffMs);
        m_retry = QDeadlineTimer(m_backOffMs);
        qCWarning(lcLibrary) << "library not reachable, next attempt in" << m_backOffMs << "ms";
        reply->ok = false;
        reply->unreachable = true;
        reply->error = m_lastFailure;
        return false;
    }

    // Changes made by other desktops are told to the window thread (coalesced, so an import
    // of ten thousand records is one change): PostgreSQL notifies every listener of the
    // library's channel at each commit that changed it; a SQLite file's data version moves
    // when another connection commits, which is looked at every few seconds.
    void watchOtherDesktops(LibrarySettings::Engine engine)
    {
        // Created once and reused across reopens. Single-shot and not restarted while active, so a
        // burst of notifications gives one m_changed call CoalesceMs after the first one.
        if (!m_coalesce) {
            m_coalesce = new QTimer(this);
            m_coalesce->setSingleShot(true);
            m_coalesce->setInterval(CoalesceMs);
            connect(m_coalesce, &QTimer::timeout, this, [this] { m_changed(); });
        }
        if (engine == LibrarySettings::Engine::PostgreSql) {
            QSqlDriver *driver = LibraryDatabase::database().driver();
            driver->subscribeToNotification(QString::fromLatin1(ChangeChannel));
            connect(driver, &QSqlDriver::notification, this,
                    [this](const QString &, QSqlDriver::NotificationSource source, const QVariant &) {
                        // Only notifications from other connections count, so this desktop's own
                        // commits do not report a change to itself.
                        if (source == QSqlDriver::OtherSource && !m_coalesce->isActive())
                            m_coalesce->start();
                    });
            return;
        }
        // Takes the current version as the baseline at each open, so only commits after it are
        // reported.
        m_dataVersion = dataVersion();
        if (!m_versionWatch) {
            m_versionWatch = new QTimer(this);
            m_versionWatch->setInterval(DataVersionCheckMs);
            connect(m_versionWatch, &QTimer::timeout, this, [this] {
                if (!LibraryDatabase::isOpen())
                    return;
                const qint64 version = dataVersion();
                if (version != m_dataVersion) {
                    m_dataVersion = version;
                    m_changed();
                }
            });
        }
        m_versionWatch->start();
    }

    static qint64 dataVersion()
    {
        QSqlQuery query(LibraryDatabase::database());
        return query.exec(QStringLiteral("pragma data_version")) && query.next()
                   ? query.value(0).toLongLong()
                   : -1;
    }

    static bool stillConnected()
    {
        QSqlQuery probe(LibraryDatabase::database());
        return probe.exec(QStringLiteral("select 1"));
    }

    static constexpr int CoalesceMs = 150;
    static constexpr int DataVersionCheckMs = 2000;
    static constexpr const char *ChangeChannel = "velmaris_library";

    std::optional<LibrarySettings> m_settings;
    std::function<void()> m_changed;
    QTimer *m_coalesce = nullptr;
    QTimer *m_versionWatch = nullptr;
    qint64 m_dataVersion = -1;
    // Starts already expired, so the first request tries to open immediately.
    QDeadlineTimer m_retry{0};
    int m_backOffMs = 0;
    QString m_lastFailure;
};

namespace {
// The connection is moved before the thread starts, so its timers and slots belong to the library
// thread from the first event on.
QThread *startThread(LibraryConnection *connection)
{
    auto *thread = new QThread;
    thread->setObjectName(QStringLiteral("library"));
    connection->moveToThread(thread);
    thread->start();
    return thread;
}
} // namespace

LibraryService::LibraryService(QObject *parent) : LibraryService(std::nullopt, parent) {}

LibraryService::LibraryService(const LibrarySettings &settings, QObject *parent)
    : LibraryService(std::optional<LibrarySettings>(settings), parent)
{
}

LibraryService::LibraryService(std::optional<LibrarySettings> settings, QObject *parent)
    : QObject(parent)
{
    // The guard lets a queued change notice be dropped when the service has been destroyed before
    // it arrives.
    QPointer<LibraryService> service(this);
    m_connection = new LibraryConnection(std::move(settings), [service] {
        QMetaObject::invokeMethod(service, [service] {
            if (service)
                emit service->changedElsewhere();
        });
    });
    m_thread = startThread(m_connection);
}

LibraryService::~LibraryService()
{
    // Requests not yet started are dropped; the one running ends first, then the connection
    // is closed on its own thread (finished is emitted there).
    LibraryConnection *connection = m_connection;
    // A direct connection runs in the thread that emits finished, the library thread, so the
    // database is closed on the thread that opened it.
    connect(m_thread, &QThread::finished, connection, [connection] {
        connection->close();
        delete connection;
    }, Qt::DirectConnection);
    m_thread->requestInterruption();
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

void LibraryService::submit(QObject *context, Job job, Done done, std::function<bool()> wanted)
{
    LibraryConnection *connection = m_connection;
    QPointer<LibraryService> service(this);
    QMetaObject::invokeMethod(connection, [=, job = std::move(job), done = std::move(done),
                                           wanted = std::move(wanted)] {
        // Checked just before the job starts: requests queued when shutdown began are skipped, and
        // wanted lets the caller drop a request that has gone stale while it waited.
        if (QThread::currentThread()->isInterruptionRequested() || (wanted && !wanted()))
            return;
        LibraryReply reply;
        connection->run(job, &reply);
        // done runs on the context object's thread. The reply is first marked by noteReply, which
        // happens only while the service still exists.
        QMetaObject::invokeMethod(context, [=]() mutable {
            if (service)
                service->noteReply(reply);
            done(reply);
        });
    });
}

// During an outage only the first unreachable reply has alreadyReported false; later ones get true
// until an ok reply clears the flag. Other failures leave the flag unchanged.
void LibraryService::noteReply(LibraryReply &reply)
{
    if (reply.unreachable) {
        reply.alreadyReported = m_outageReported;
        m_outageReported = true;
    } else if (reply.ok) {
        m_outageReported = false;
    }
}
