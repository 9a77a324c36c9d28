#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One optical drive: its device and the root its disc is read from, which is where the disc
// is mounted, or, with no file system mounted (an audio CD, an empty tray), the device itself
// followed by "/". The tracks of an audio CD are presented under that root as "TrackNN.cda",
// the names the player plays as tracks of the drive.
struct CdDrive
{
    QString device;
    QString root;
};

// Every access of the player to the machine's optical drives. Tests present folders as drives.
class CdDriveAccess
{
public:
    virtual ~CdDriveAccess() = default;

    // The drives in name order. Reads only the kernel's tables: quick, never touches a disc.
    virtual QList<CdDrive> drives() = 0;
    // The "TrackNN.cda" names of the audio tracks of the disc in the drive; empty when it holds
    // no audio CD. Reads the disc: may block while the drive spins up.
    virtual QStringList audioTracks(const CdDrive &drive) = 0;
    // Door commands; their result is not examined. May block: run them off the window thread.
    virtual void openDoor(const CdDrive &drive) = 0;
    virtual void closeDoor(const CdDrive &drive) = 0;
};

// The drive roots, in order.
QStringList GetCdDrives(CdDriveAccess &access);

// The real drives of a Linux machine: /proc/sys/dev/cdrom/info and /proc/mounts, the CD-ROM
// ioctls for the table of contents, and the desktop's disk service (UDisks2 over the system
// D-Bus, which unmounts before it ejects) for the door, with the ioctls where it is absent.
class SystemCdDrives : public CdDriveAccess
{
public:
    QList<CdDrive> drives() override;
    QStringList audioTracks(const CdDrive &drive) override;
    void openDoor(const CdDrive &drive) override;
    void closeDoor(const CdDrive &drive) override;

    // The kernel tables, parsed; public for tests.
    // Drive names ("sr0") of /proc/sys/dev/cdrom/info, in name order.
    static QStringList driveNames(const QByteArray &cdromInfo);
    // Where device is mounted according to a /proc/mounts text, or empty. sameDevice tells
    // whether a mount source (which may be a link such as /dev/cdrom) is the device.
    static QString mountPoint(const QByteArray &mounts, const QString &device,
                              bool (*sameDevice)(const QString &source, const QString &device));
    // The "TrackNN.cda" names for the audio tracks among track numbers first..last, given
    // which of them carry data.
    static QStringList trackNames(int first, int last, const QList<int> &dataTracks);
};
