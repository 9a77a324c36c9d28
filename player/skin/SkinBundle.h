#pragma once

#include <QByteArray>
#include <QString>

// Checks a ".SKN" file (a Qt resource bundle, "rcc -binary") before Qt's resource reader sees
// it. Qt trusts every offset in a bundle and unpacks entries to whatever size they announce,
// so a damaged or hostile file could crash the player or take gigabytes; skins are files
// users download and pass around. Only a bundle whose every table, name and entry lies inside
// the file, whose tree has no loops, and whose entries unpack to a bounded size is accepted.
namespace SkinBundle {

// A skin is a style sheet and a few pictures: far below these.
constexpr qint64 MaxFileBytes = qint64(32) * 1024 * 1024;
constexpr qint64 MaxEntryBytes = qint64(4) * 1024 * 1024;
constexpr qint64 MaxTotalBytes = qint64(32) * 1024 * 1024;

// Empty when the bundle is sound, else why not, in the user's words.
QString checkStructure(const QByteArray &bundle);

// Empty when every url() of the style sheet names a file inside the bundle's root
// (":/skin/..."), else why not. A sheet could otherwise make Qt open any file or device
// as a picture.
QString checkStyleSheet(const QString &sheet);

// The message shown for a refused bundle.
QString refusal(const QString &fileName, const QString &reason);

} // namespace SkinBundle
