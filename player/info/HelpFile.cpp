#include "HelpFile.h"

#include "AppPaths.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace HelpFile {

QString chmPath(const QString &programFolder)
{
    return AppPaths::joinPath(programFolder, QStringLiteral("help.chm"));
}

QString guidePath(const QString &programFolder)
{
    return AppPaths::joinPath(AppPaths::joinPath(programFolder, QStringLiteral("guide")),
                              QStringLiteral("index.html"));
}

bool open(const QString &programFolder, const Opener &opener)
{
    // Few Linux desktops have a viewer for compiled help; when none takes the file, the guide
    // is still better than nothing.
    for (const QString &path : {chmPath(programFolder), guidePath(programFolder)}) {
        if (QFileInfo(path).isFile() && opener(QUrl::fromLocalFile(path)))
            return true;
    }
    return false;
}

bool openWithDesktop(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace HelpFile
