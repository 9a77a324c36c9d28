#pragma once

#include "search/CdDrives.h"

#include <QMutex>
#include <QSemaphore>
#include <QStringList>

#include <algorithm>
#include <atomic>

// Folders presented as drives: a drive whose root is its device + "/" holds an audio CD when
// it has tracks. Records the door commands.
class FakeDrives : public CdDriveAccess
{
public:
    struct Drive
    {
        CdDrive drive;
        QStringList tracks;
    };
    QList<Drive> list;
    // Set: each disc read waits for one of its permits, as a drive spinning up keeps the
    // reader waiting.
    QSemaphore *spinUp = nullptr;

    void addFolder(const QString &device, const QString &folder)
    {
        list.append(Drive{CdDrive{device, folder.endsWith('/') ? folder : folder + '/'}, {}});
    }
    void addAudioCd(const QString &device, const QStringList &tracks)
    {
        list.append(Drive{CdDrive{device, device + '/'}, tracks});
    }

    QList<CdDrive> drives() override
    {
        QList<CdDrive> out;
        for (const Drive &d : list)
            out.append(d.drive);
        return out;
    }
    QStringList audioTracks(const CdDrive &drive) override
    {
        if (spinUp)
            spinUp->tryAcquire(1, 10000);
        for (const Drive &d : list)
            if (d.drive.device == drive.device)
                return d.tracks;
        return {};
    }
    // Set: each door command waits for one of its permits, as a disk service busy unmounting.
    QSemaphore *doorBusy = nullptr;

    void openDoor(const CdDrive &drive) override { moveDoor("open " + drive.device); }
    void closeDoor(const CdDrive &drive) override { moveDoor("close " + drive.device); }
    // The most door commands that were under way at once.
    int mostDoorsAtOnce() const { return m_mostDoors; }

    QStringList doorCommands() const
    {
        QMutexLocker lock(&m_mutex);
        return m_doors;
    }

private:
    void moveDoor(const QString &command)
    {
        m_mostDoors = std::max(m_mostDoors.load(), ++m_doorsUnderWay);
        if (doorBusy)
            doorBusy->tryAcquire(1, 10000);
        record(command);
        --m_doorsUnderWay;
    }
    void record(const QString &command)
    {
        QMutexLocker lock(&m_mutex);
        m_doors.append(command);
    }
    mutable QMutex m_mutex;
    QStringList m_doors;
    std::atomic<int> m_doorsUnderWay{0};
    std::atomic<int> m_mostDoors{0};
};
