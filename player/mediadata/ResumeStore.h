#pragma once

#include "mediadata/ResumePositions.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The resume positions of the player, read from their file and written back off the window
// thread: the file is read once, on a worker, as the store is made; every change is saved
// after it, one save at a time, the latest state last. Changes made before the file has been
// read apply on top of what it holds. Look-ups read memory only, so opening a medium waits
// for nothing.
class ResumeStore : public QObject
{
    Q_OBJECT
public:
    explicit ResumeStore(const QString &file, QObject *parent = nullptr);
    // Waits for a save still under way: the last position must reach the disk when the player
    // ends.
    ~ResumeStore() override;

    bool isLoaded() const { return m_loaded; }
    // Where to go on from, in seconds; 0 for a medium not kept (and until the file is read).
    double resumeAt(const QString &medium) const;
    void leave(const ResumePositions::Left &left);
    void forget(const QString &medium);

signals:
    void loaded();
    // A save ended; error holds the reason when it failed.
    void saved(bool ok, const QString &error);

private:
    void change(const std::function<bool(ResumePositions &)> &edit);
    void saveNow();
    // Takes the file's positions and applies the changes made before they were read: true
    // when those changed them.
    bool finishLoad();

    QString m_file;
    ResumePositions m_positions;
    std::shared_ptr<ResumePositions> m_read; // what the worker reads, until it is taken
    bool m_loaded = false;
    std::vector<std::function<bool(ResumePositions &)>> m_beforeLoad;
    QFuture<void> m_work; // the read or save under way, while m_busy
    bool m_busy = false;
    bool m_saveWanted = false;
};
