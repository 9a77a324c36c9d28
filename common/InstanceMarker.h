#pragma once

#include <QString>

// The single-instance marker: an exclusive lock on a file in the user's runtime folder, held
// for the life of the process and released by the system when the process ends, however it
// ends. A marker left by a process that is gone is simply taken. The holder writes its process
// id into the marker, so a newer instance can end exactly the one that holds it.
class InstanceMarker
{
public:
    explicit InstanceMarker(const QString &name = QStringLiteral("only_one_copy"));
    ~InstanceMarker();
    InstanceMarker(const InstanceMarker &) = delete;
    InstanceMarker &operator=(const InstanceMarker &) = delete;

    // Tries to take the marker; returns false when another process holds it.
    bool tryTake();
    // Waits up to timeoutMs for the holder to let go (after it was ended) and takes it.
    bool waitAndTake(int timeoutMs);

    bool isHeld() const { return m_held; }
    // Process id the current holder wrote into the marker; 0 when unknown.
    qint64 holderPid() const;
    QString path() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
    bool m_held = false;
};
