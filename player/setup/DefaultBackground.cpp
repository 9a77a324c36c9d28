/*
 * Finds background.png in the program folder; returns an empty string when it is absent.
 */
#include "DefaultBackground.h"

#include "AppPaths.h"

#include <QFileInfo>

QString DefaultBackground::shippedFile()
{
    const QString file =
        AppPaths::joinPath(AppPaths::programFolder(), QStringLiteral("background.png"));
    return QFileInfo::exists(file) ? file : QString();
}
