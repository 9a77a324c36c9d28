/*
 * Keeps ResumePositions in a file, reading it and writing it on worker threads so the player never
 * waits on the disk. Edits that come before the read ends are queued and applied to what was read.
 * Writes run one at a time: m_busy marks work under way, and m_saveWanted asks for another save
 * once it ends. The destructor waits for the work under way and writes any pending change on the
 * calling thread.
 */
#include "mediadata/ResumeStore.h"

#include "FileSave.h"
#include "KeptThreads.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <memory>

Q_LOGGING_CATEGORY(lcResume, "velmaris.resume")

namespace {

// A store of MaxEntries long paths stays far below this; a larger file is no store of ours.
constexpr qint64 MaxFileBytes = 8 * 1024 * 1024;

} // namespace

ResumeStore::ResumeStore(const QString &file, QObject *parent)
    : QObject(parent), m_file(file), m_read(std::make_shared<ResumePositions>())
{
    // The worker fills its own copy held by the shared pointer; m_busy makes saves wait until the
    // load ends.
    auto read = m_read;
    m_busy = true;
    m_work = KeptThreads::start(
        [file, read] {
            QFile in(file);
            if (!in.open(QIODevice::ReadOnly))
                return; // no file yet: nothing was left anywhere
            if (in.size() > MaxFileBytes) {
                qCWarning(lcResume) << "resume file too large, not read:" << file;
                return;
            }
            *read = ResumePositions::parse(in.read(MaxFileBytes));
        },
        this,
        [this] {
            // Queued edits that changed the loaded positions are written back at once.
            m_busy = false;
            if (finishLoad())
                saveNow();
            emit loaded();
        });
}

ResumeStore::~ResumeStore()
{
    if (m_busy) {
        m_work.waitForFinished();
        m_busy = false;
        // A load cut short by the end still applies the queued edits, so they are saved below.
        if (!m_loaded && finishLoad())
            m_saveWanted = true;
    }
    // A change that came while the last save ran is saved here, for the player is ending.
    if (m_saveWanted) {
        QDir().mkpath(QFileInfo(m_file).absolutePath());
        FileSave::replace(m_file, m_positions.serialised(), nullptr);
    }
}

bool ResumeStore::finishLoad()
{
    m_positions = std::move(*m_read);
    m_read.reset();
    m_loaded = true;
    bool changed = false;
    // Each edit runs even after one returned true, because the edit call comes before the ||.
    for (const auto &edit : m_beforeLoad)
        changed = edit(m_positions) || changed;
    m_beforeLoad.clear();
    return changed;
}

double ResumeStore::resumeAt(const QString &medium) const
{
    return m_positions.resumeAt(medium);
}

void ResumeStore::leave(const ResumePositions::Left &left)
{
    change([left](ResumePositions &positions) { return positions.leave(left); });
}

void ResumeStore::forget(const QString &medium)
{
    change([medium](ResumePositions &positions) { return positions.forget(medium); });
}

void ResumeStore::change(const std::function<bool(ResumePositions &)> &edit)
{
    // Before the load, m_positions would be replaced by what is read, so the edit waits for it.
    if (!m_loaded) {
        m_beforeLoad.push_back(edit);
        return;
    }
    if (edit(m_positions))
        saveNow();
}

void ResumeStore::saveNow()
{
    if (m_busy) {
        m_saveWanted = true; // after the save under way, with the state of then
        return;
    }
    m_saveWanted = false;
    const QString file = m_file;
    // Serialised here, so the worker writes a snapshot and never touches the store itself.
    const QByteArray bytes = m_positions.serialised();
    auto error = std::make_shared<QString>();
    m_busy = true;
    m_work = KeptThreads::start(
        [file, bytes, error] {
            QDir().mkpath(QFileInfo(file).absolutePath());
            FileSave::replace(file, bytes, error.get());
        },
        this,
        [this, error] {
            m_busy = false;
            if (!error->isEmpty())
                qCWarning(lcResume) << *error;
            emit saved(error->isEmpty(), *error);
            // A change made while this save ran is written now, from the state as it is at this
            // point.
            if (m_saveWanted)
                saveNow();
        });
}
