#include "DiscSearch.h"

#include "FileSearch.h"

#include <QDir>
#include <QFileInfo>

namespace DiscKinds {

QString folder(int kind)
{
    return kind == 1 ? QStringLiteral("mpegav") : QString();
}

QString mask(int kind)
{
    static const char *const masks[Count] = {"*.CDA", "*.DAT",  "*.AVI", "*.MP3",
                                             "*.RM",  "*.RMVB", "*.VOB"};
    return QString::fromLatin1(masks[(kind >= 0 && kind < Count) ? kind : 0]);
}

} // namespace DiscKinds

DiscSnapshot DiscSnapshot::take(CdDriveAccess &access)
{
    DiscSnapshot snapshot;
    snapshot.drives = access.drives();
    for (const CdDrive &drive : std::as_const(snapshot.drives)) {
        // A mounted disc has a file system to walk; only a drive presented by its device can
        // hold an audio CD's tracks.
        if (drive.root != drive.device + QLatin1Char('/'))
            continue;
        const QStringList tracks = access.audioTracks(drive);
        if (!tracks.isEmpty())
            snapshot.tracksByRoot.insert(drive.root, tracks);
    }
    return snapshot;
}

QStringList DiscSnapshot::roots() const
{
    QStringList result;
    for (const CdDrive &drive : drives)
        result.append(drive.root);
    return result;
}

namespace {

// The start folder below a drive root. Disc file systems differ in how they show the case of
// names ("MPEGAV" on one, "mpegav" on another), and the kind names its folder without
// regard to case, so the folder is looked up so.
QString startFolder(const QString &root, const QString &name)
{
    if (name.isEmpty() || QFileInfo(root + name).isDir())
        return root + name;
    const QStringList entries = QDir(root).entryList(
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return root + entry;
    return root + name;
}

} // namespace

QStringList SearchDisc(MediaSearch &search, const DiscSnapshot &discs, int kind, bool fill)
{
    QStringList result;
    const auto previousVirtual = search.virtualFolder;
    search.virtualFolder = [&discs](const QString &folder, QStringList *names) {
        const auto found = discs.tracksByRoot.constFind(folder);
        if (found == discs.tracksByRoot.constEnd())
            return false;
        *names = found.value();
        return true;
    };
    for (const CdDrive &drive : discs.drives) {
        const QString start = startFolder(drive.root, DiscKinds::folder(kind));
        search.SearchBaseDepth = MediaSearch::CountSeparators(start);
        const int level = search.SearchLevel;
        search.SearchLevel = 3;
        search.SearchFiles(start, DiscKinds::mask(kind), result, fill);
        search.SearchLevel = level;
    }
    search.virtualFolder = previousVirtual;
    return result;
}

DiscFind FindDiscMedia(MediaSearch &search, const DiscSnapshot &discs)
{
    for (int kind = 0; kind < DiscKinds::Count; ++kind) {
        QStringList files = SearchDisc(search, discs, kind, false);
        if (!files.isEmpty())
            return {kind, files};
    }
    return {};
}

DiscSignature ReadDiscSignature(MediaSearch &search, const DiscSnapshot &discs)
{
    DiscSignature signature;
    for (int kind = 0; kind < DiscKinds::Count; ++kind) {
        const QStringList files = SearchDisc(search, discs, kind, false);
        if (!files.isEmpty()) {
            signature.fileCount += int(files.size());
            signature.kindSum += kind;
        }
    }
    return signature;
}
