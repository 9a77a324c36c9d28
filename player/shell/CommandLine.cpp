#include "CommandLine.h"

#include "LocalPath.h"
#include "mediadata/ListFile.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// A "file:" address as the desktop hands it ("file:///music/a%20b.mp3") becomes the path it
// names; every other argument stays as it is.
QString localPathOf(const QString &argument)
{
    if (!argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return argument;
    const QUrl url(argument);
    return url.isValid() && url.isLocalFile() ? LocalPath::fromFileUrl(url) : argument;
}

// Text that no file name in a list holds: a control character (a tab aside) or the mark the
// decoder leaves for bytes that are not text in the list's encoding. Such bytes in a UTF-8
// list belong to a file name only when the entry is a path.
bool isDamagedEntry(const QString &entry)
{
    for (const QChar c : entry) {
        if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7F ||
            c == QChar::ReplacementCharacter)
            return true;
    }
    return !entry.startsWith(QLatin1Char('/')) && LocalPath::holdsRawBytes(entry);
}

} // namespace

bool IsListFileArgument(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("m3u") || suffix == QLatin1String("m3u8") ||
           suffix == QLatin1String("pls") || suffix == QLatin1String("mls");
}

bool ReadListArgument(const QString &path, EntryStore *entries, QString *error)
{
    EntryStore read;
    if (!ListFile::load(path, &read, error))
        return false;
    // Blank lines are taken out of the list read, not copied around: the list file the
    // desktop hands over may hold a hundred thousand entries.
    std::vector<qsizetype> blank;
    for (qsizetype i = 0; i < read.size(); ++i) {
        const QString entry = read.at(i);
        if (entry.trimmed().isEmpty()) {
            blank.push_back(i);
            continue;
        }
        if (isDamagedEntry(entry)) {
            *error = QStringLiteral("文件已损坏或不是媒体列表");
            return false;
        }
    }
    read.removeRows(blank);
    if (read.isEmpty()) {
        *error = QStringLiteral("列表中没有媒体");
        return false;
    }
    *entries = std::move(read);
    return true;
}

QString ListArgumentErrorText(const QString &path, const QString &reason)
{
    return QStringLiteral("无法载入媒体列表文件“%1”：%2")
        .arg(QDir::toNativeSeparators(path), reason);
}

void ApplyCommandLine(const QStringList &arguments, CommandLineTarget &target)
{
    const qsizetype n = arguments.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QString argument = arguments.at(i);
        const QString lowered = argument.toLower();
        if (lowered == QLatin1String("/hide")) {
            target.hideToTray();
        } else if (lowered == QLatin1String("/play")) {
            QString entry = i + 1 < n ? arguments.at(i + 1) : QString();
            if (entry.isEmpty() && i > 0)
                entry = arguments.at(i - 1);
            if (!entry.isEmpty()) {
                target.appendToPlayList({entry});
                break;
            }
        } else {
            const QString path = localPathOf(argument);
            if (!target.fileExists(path))
                continue;
            if (!IsListFileArgument(path)) {
                target.appendToPlayList({path});
                continue;
            }
            EntryStore entries;
            QString error;
            if (target.readList(path, &entries, &error))
                target.appendListToPlayList(std::move(entries));
            else
                target.showError(ListArgumentErrorText(path, error));
        }
    }

    const EntryStore &entries = target.playListEntries();
    if (!entries.isEmpty()) {
        for (const QString &entry : entries)
            target.addPlayMenuItem(entry);
        target.playMedia(entries.at(0));
    }

    if (n == 0)
        target.showWelcomeTip();
}
