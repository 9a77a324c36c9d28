#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The text answers of the update server: the description file "verinfo.ini" and the tip.
// Both are kept as bytes until they are shown or stored, because versions are compared as
// byte strings.
namespace VersionInfo {

// The value of the first line whose name before its first "=" equals key without regard to
// letter case: everything after that "=", nothing trimmed. Empty when no line names the key.
QByteArray valueOf(const QList<QByteArray> &lines, const QByteArray &key);

// Whether the server's version is greater than the installed one, compared as strings of
// unsigned bytes (so "1.10" is less than "1.9", and an empty installed version is less than
// anything else).
bool isNewer(const QByteArray &serverVersion, const QByteArray &installedVersion);

// The label text that lists the versions found on the server.
QString newVersionText(const QString &version, const QString &dbVersion,
                       const QString &toolVersion);

// An answer's bytes as text: by the charset the server named, else UTF-8 when the bytes are
// valid UTF-8, else GB18030 (the encoding the programs write their own text files in).
QString decodeText(const QByteArray &bytes, const QByteArray &contentType);

} // namespace VersionInfo
