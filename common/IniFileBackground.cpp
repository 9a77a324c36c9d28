#include "IniFile.h"
#include "IniFilePending.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QMutex>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>

#include <map>
#include <memory>

namespace {

struct Pending
{
    QString path;
    QList<IniFile::Entry> entries;
};

QMutex pendingMutex;
quint64 lastPendingId = 0;
std::map<quint64, Pending> pendingWrites; // ordered by id: the order the writes were asked

struct WriteResult
{
    bool written = false;
    QString error;
};

// One thread for every background write: they run in the order they were asked, so a later
// value of a key is never overwritten by an earlier one. The pool is a child of the
// application, whose end waits for the writes still running or queued: a setting the user
// made just before quitting is not lost.
QThreadPool *writerPool()
{
    static QMutex mutex;
    static QPointer<QThreadPool> pool;
    const QMutexLocker locker(&mutex);
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(1);
        // Kept: starting a thread later could wait on a library being loaded elsewhere.
        pool->setExpiryTimeout(-1);
        pool->setObjectName(QStringLiteral("settings writer"));
    }
    return pool;
}

} // namespace

namespace IniFilePending {

quint64 add(const QString &path, const QList<IniFile::Entry> &entries)
{
    const QMutexLocker locker(&pendingMutex);
    const quint64 id = ++lastPendingId;
    pendingWrites.emplace(id, Pending{path, entries});
    return id;
}

void remove(quint64 id)
{
    const QMutexLocker locker(&pendingMutex);
    pendingWrites.erase(id);
}

bool find(const QString &path, const QString &section, const QString &key, QString *value)
{
    const QMutexLocker locker(&pendingMutex);
    for (auto write = pendingWrites.rbegin(); write != pendingWrites.rend(); ++write) {
        if (write->second.path != path)
            continue;
        const QList<IniFile::Entry> &entries = write->second.entries;
        for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry) {
            if (entry->section.compare(section, Qt::CaseInsensitive) != 0 ||
                entry->key.compare(key, Qt::CaseInsensitive) != 0)
                continue;
            // Read back from the file, a value ends at its first line break.
            const QString &text = entry->value;
            qsizetype end = 0;
            while (end < text.size() && text.at(end) != QLatin1Char('\r') &&
                   text.at(end) != QLatin1Char('\n'))
                ++end;
            *value = text.left(qMin<qsizetype>(end, IniFile::MaxValueLength));
            return true;
        }
    }
    return false;
}

} // namespace IniFilePending

void IniFile::writeInBackground(const QList<Entry> &entries, QObject *context,
                                WriteDone done) const
{
    Q_ASSERT_X(QCoreApplication::instance(), "IniFile::writeInBackground",
               "the writer's thread belongs to the application");
    const quint64 id = IniFilePending::add(m_path, entries);
    auto promise = std::make_shared<QPromise<WriteResult>>();
    if (context && done) {
        auto *watcher = new QFutureWatcher<WriteResult>(context);
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                         [watcher, done = std::move(done)] {
                             const WriteResult result = watcher->result();
                             watcher->deleteLater();
                             done(result.written, result.error);
                         });
        watcher->setFuture(promise->future());
    }
    promise->start();
    writerPool()->start([promise, id, path = m_path, entries] {
        IniFile file(path);
        const bool written = file.write(entries);
        // Gone from the pending entries only now: the file on disk (or, after a failure, the
        // old value) answers the next read.
        IniFilePending::remove(id);
        promise->addResult(WriteResult{written, file.errorString()});
        promise->finish();
    });
}

void IniFile::finishBackgroundWrites()
{
    writerPool()->waitForDone();
}
