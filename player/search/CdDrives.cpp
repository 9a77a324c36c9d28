/*
 * Finds the Linux machine's optical drives and their discs. drives() lists the drive names from
 * /proc/sys/dev/cdrom/info and pairs each with its mount point from /proc/mounts, or with the
 * device path when nothing is mounted, always ending the root in "/". audioTracks() reads the
 * disc's table of contents through the CD-ROM ioctls and names the audio tracks. The door opens
 * through the UDisks2 service over the system D-Bus when it is reachable, with a direct ioctl
 * otherwise; closing always uses the ioctl. The text parsers are static so they can be fed fixed
 * text.
 */
#include "CdDrives.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QVariantMap>

#include <algorithm>

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Door failures are only logged here, at info level.
Q_LOGGING_CATEGORY(lcDrives, "velmaris.search.drives")

QStringList GetCdDrives(CdDriveAccess &access)
{
    // Roots come out in the order drives() gives, which is name order for SystemCdDrives.
    QStringList roots;
    for (const CdDrive &drive : access.drives())
        roots.append(drive.root);
    return roots;
}

namespace {

const QString UDisks = QStringLiteral("org.freedesktop.UDisks2");
// A door command answers within seconds even on a slow drive; beyond that, give up.
constexpr int DiskServiceTimeoutMs = 15000;

// An unreadable file gives empty text, which the parsers turn into no drives or no mount points.
QByteArray readProcFile(const char *path)
{
    QFile file(QString::fromLatin1(path));
    // Files under /proc report a size of 0, so read until the end rather than by size.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// /proc/mounts writes blanks, tabs, line ends and backslashes of paths as octal escapes.
QByteArray unescapeMountField(const QByteArray &field)
{
    // Unescaping only shortens the text, so the input size is enough room.
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // An escape needs three characters after the backslash, e.g. "/media/My\040Disc" becomes
        // "/media/My Disc"; a backslash too near the end, or followed by non-octal digits, is kept
        // as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return out;
}

bool sameDeviceFile(const QString &source, const QString &device)
{
    if (source == device)
        return true;
    // canonicalFilePath is empty for a path that does not exist, so a missing source never
    // matches; links such as /dev/cdrom resolve to the device they point to.
    const QString canonical = QFileInfo(source).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(device).canonicalFilePath();
}

QString withSeparator(const QString &path)
{
    // For example "/dev/sr0" becomes "/dev/sr0/" and "/media/cd/" stays unchanged.
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

bool viaDiskService(const CdDrive &drive)
{
    // False here sends openDoor to the ioctl instead, when the bus or the service is absent.
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.interface() ||
        !bus.interface()->isServiceRegistered(UDisks).value())
        return false;
    // The block object is named after the device's last path part, e.g. "/dev/sr0" gives
    // ".../block_devices/sr0".
    const QString name = drive.device.section(QLatin1Char('/'), -1);
    const QString blockPath = QStringLiteral("/org/freedesktop/UDisks2/block_devices/") + name;

    QDBusMessage get = QDBusMessage::createMethodCall(
        UDisks, blockPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.UDisks2.Block") << QStringLiteral("Drive");
    // The Block interface's Drive property names the drive object that holds this block device;
    // Eject must be sent to that object.
    const QDBusMessage driveReply = bus.call(get, QDBus::Block, DiskServiceTimeoutMs);
    if (driveReply.type() != QDBusMessage::ReplyMessage || driveReply.arguments().isEmpty())
        return false;
    // Properties.Get answers with a variant wrapping the object path.
    const QString drivePath = driveReply.arguments()
                                  .constFirst()
                                  .value<QDBusVariant>()
                                  .variant()
                                  .value<QDBusObjectPath>()
                                  .path();
    // The path "/" is the service's answer for a block device with no drive.
    if (drivePath.isEmpty() || drivePath == QLatin1String("/"))
        return false;

    // The service refuses to eject a mounted disc; a disc that is not mounted answers the
    // unmount with an error that changes nothing.
    QDBusMessage unmount = QDBusMessage::createMethodCall(
        UDisks, blockPath, QStringLiteral("org.freedesktop.UDisks2.Filesystem"),
        QStringLiteral("Unmount"));
    unmount << QVariantMap();
    // The unmount's reply is not examined: on success the disc is free to eject, on failure the
    // eject below reports whatever remains.
    bus.call(unmount, QDBus::Block, DiskServiceTimeoutMs);

    QDBusMessage eject = QDBusMessage::createMethodCall(
        UDisks, drivePath, QStringLiteral("org.freedesktop.UDisks2.Drive"),
        QStringLiteral("Eject"));
    eject << QVariantMap();
    const QDBusMessage reply = bus.call(eject, QDBus::Block, DiskServiceTimeoutMs);
    // An eject error is only logged; true is still returned, so the ioctl is not tried once the
    // service was reached.
    if (reply.type() == QDBusMessage::ErrorMessage)
        qCInfo(lcDrives) << "disk service could not eject" << drive.device << reply.errorName();
    return true;
}

void driveIoctl(const CdDrive &drive, unsigned long request)
{
    // O_NONBLOCK opens a drive with an open tray or no disc, which a plain open refuses.
    const int fd =
        ::open(QFile::encodeName(drive.device).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // A device that cannot be opened gets no command and no log line.
    if (fd < 0)
        return;
    if (::ioctl(fd, request, 0) != 0)
        qCInfo(lcDrives) << "door command failed on" << drive.device << errno;
    ::close(fd);
}

} // namespace

QStringList SystemCdDrives::driveNames(const QByteArray &cdromInfo)
{
    // A line looks like "drive name:\tsr1\tsr0"; simplified() turns the tabs into single blanks so
    // split yields each name.
    QStringList names;
    for (const QByteArray &line : cdromInfo.split('\n')) {
        if (!line.startsWith("drive name:"))
            continue;
        for (const QByteArray &field :
             line.mid(int(qstrlen("drive name:"))).simplified().split(' '))
            if (!field.isEmpty())
                names.append(QString::fromLatin1(field));
    }
    // The kernel lists the drives newest first; the player wants them in name order, with
    // sr2 before sr10.
    const auto split = [](const QString &name) {
        // Splits a name into its text and trailing number, e.g. "sr10" into ("sr", 10) and "sr2"
        // into ("sr", 2), so pairs compare numerically; a name with no trailing digits gets number
        // 0.
        qsizetype digits = name.size();
        while (digits > 0 && name[digits - 1].isDigit())
            --digits;
        return std::make_pair(name.left(digits), name.mid(digits).toLongLong());
    };
    std::sort(names.begin(), names.end(),
              [&](const QString &a, const QString &b) { return split(a) < split(b); });
    return names;
}

QString SystemCdDrives::mountPoint(const QByteArray &mounts, const QString &device,
                                   bool (*sameDevice)(const QString &, const QString &))
{
    // Each line is "source mountpoint type options ..." with single blanks between fields; escaped
    // blanks inside paths keep the fields whole. The first matching line wins.
    for (const QByteArray &line : mounts.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 2)
            continue;
        const QString source = QFile::decodeName(unescapeMountField(fields[0]));
        if (sameDevice(source, device))
            return QFile::decodeName(unescapeMountField(fields[1]));
    }
    return QString();
}

QStringList SystemCdDrives::trackNames(int first, int last, const QList<int> &dataTracks)
{
    QStringList names;
    // Two-digit names cap the tracks at 99 and numbers below 1 are skipped; e.g. first 1, last 3
    // with data track 3 gives "Track01.cda" and "Track02.cda".
    for (int track = first; track <= last && track <= 99; ++track)
        if (track >= 1 && !dataTracks.contains(track))
            names.append(QStringLiteral("Track%1.cda").arg(track, 2, 10, QLatin1Char('0')));
    return names;
}

QList<CdDrive> SystemCdDrives::drives()
{
    // Read once and searched for every drive.
    const QByteArray mounts = readProcFile("/proc/mounts");
    QList<CdDrive> result;
    for (const QString &name : driveNames(readProcFile("/proc/sys/dev/cdrom/info"))) {
        CdDrive drive;
        drive.device = QStringLiteral("/dev/") + name;
        const QString mounted = mountPoint(mounts, drive.device, &sameDeviceFile);
        // With nothing mounted (an audio CD, an empty tray) the root is the device path itself.
        drive.root = withSeparator(mounted.isEmpty() ? drive.device : mounted);
        result.append(drive);
    }
    return result;
}

QStringList SystemCdDrives::audioTracks(const CdDrive &drive)
{
    const int fd =
        ::open(QFile::encodeName(drive.device).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QStringList names;
    cdrom_tochdr header{};
    // Tracks are read only when the drive reports a disc ready and the table of contents header
    // reads; otherwise the list stays empty.
    if (::ioctl(fd, CDROM_DRIVE_STATUS, CDSL_CURRENT) == CDS_DISC_OK &&
        ::ioctl(fd, CDROMREADTOCHDR, &header) == 0) {
        QList<int> dataTracks;
        for (int track = header.cdth_trk0; track <= header.cdth_trk1; ++track) {
            cdrom_tocentry entry{};
            entry.cdte_track = static_cast<__u8>(track);
            entry.cdte_format = CDROM_MSF;
            // A track whose entry cannot be read is counted as data, so it is never offered as
            // audio.
            if (::ioctl(fd, CDROMREADTOCENTRY, &entry) != 0 || (entry.cdte_ctrl & CDROM_DATA_TRACK))
                dataTracks.append(track);
        }
        names = trackNames(header.cdth_trk0, header.cdth_trk1, dataTracks);
    }
    ::close(fd);
    return names;
}

void SystemCdDrives::openDoor(const CdDrive &drive)
{
    // The ioctl runs only when the disk service could not be reached at all.
    if (!viaDiskService(drive))
        driveIoctl(drive, CDROMEJECT);
}

void SystemCdDrives::closeDoor(const CdDrive &drive)
{
    // The disk service has no command to close a tray; the drive's own ioctl does it.
    driveIoctl(drive, CDROMCLOSETRAY);
}
