#include "LrcFile.h"

#include "SamiCaptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace LrcFile {

QString findBeside(const QString &mediumPath)
{
    // An address (http://, cdda://, dvd://...) has no folder to look in; a drive letter or a
    // plain path does.
    const QUrl url(mediumPath);
    if (url.scheme().size() > 1 && url.scheme() != QLatin1String("file"))
        return QString();
    const QFileInfo medium(url.isLocalFile() ? url.toLocalFile() : mediumPath);
    if (!medium.isFile())
        return QString();
    const QDir folder = medium.absoluteDir();
    const QString base = medium.completeBaseName();
    // The common spellings are tried by name, so a large music folder is never listed.
    for (const char *extension : {".lrc", ".LRC", ".Lrc"}) {
        const QFileInfo candidate(folder.filePath(base + QLatin1String(extension)));
        if (candidate.isFile())
            return candidate.filePath();
    }
    return QString();
}

bool read(const QString &path, QString *text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxBytes)
        return false;
    // Read one byte past the bound: a file that grew since its size was asked is still refused.
    const QByteArray bytes = file.read(MaxBytes + 1);
    if (bytes.size() > MaxBytes || file.error() != QFileDevice::NoError)
        return false;
    *text = SamiCaptions::decode(bytes);
    return true;
}

} // namespace LrcFile
