/*
 * Finds the program folder, where a test override wins over the executable's folder, and chooses
 * where data is written: the program folder when it is writable and lacks the marker file,
 * otherwise a per-user config folder. joinPath forms every path here.
 */
#include "AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace AppPaths {
namespace {
// Empty means no override, so setting an empty folder restores the executable's folder.
QString &programFolderOverride()
{
    static QString folder;
    return folder;
}

bool canWriteFolder(const QString &folder)
{
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

bool isInstalledFolder(const QString &folder)
{
    return QFileInfo::exists(joinPath(folder, QString::fromLatin1(InstalledMarkerName)));
}
} // namespace

const char InstalledMarkerName[] = "installed";

QString programFolder()
{
    if (!programFolderOverride().isEmpty())
        return programFolderOverride();
    return QCoreApplication::applicationDirPath();
}

QString writableFolder()
{
    const QString folder = programFolder();
    if (!isInstalledFolder(folder) && canWriteFolder(folder))
        return folder;
    const QString perUser =
        joinPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                 QStringLiteral("velmaris"));
    // Runs on every call; a failed mkpath is ignored and the path is still returned.
    QDir().mkpath(perUser);
    return perUser;
}

QString settingsFile()
{
    return joinPath(writableFolder(), QStringLiteral("plyset.ini"));
}

QString joinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    // Avoids a doubled separator: "/opt/v/" and "plyset.ini" give "/opt/v/plyset.ini".
    if (folder.endsWith(QDir::separator()) || folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QDir::separator() + name;
}

void setProgramFolderForTesting(const QString &folder)
{
    programFolderOverride() = folder;
}

} // namespace AppPaths
