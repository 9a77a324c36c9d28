#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

// Makes files and folders under a root from relative paths; a path ending in "/" is a folder.
inline void makeTree(const QString &root, const QStringList &paths)
{
    for (const QString &path : paths) {
        const QString full = root + QLatin1Char('/') + path;
        if (path.endsWith(QLatin1Char('/'))) {
            QDir().mkpath(full);
            continue;
        }
        QDir().mkpath(full.section(QLatin1Char('/'), 0, -2));
        QFile file(full);
        if (file.open(QIODevice::WriteOnly))
            file.write("x");
    }
}

// The paths of list made relative to root + "/".
inline QStringList relativeTo(const QString &root, const QStringList &list)
{
    QStringList out;
    for (const QString &path : list)
        out.append(path.startsWith(root + QLatin1Char('/')) ? path.mid(root.size() + 1) : path);
    return out;
}
