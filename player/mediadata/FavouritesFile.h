#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The favourites file "Favr.dxb": the display lines (name "=" label) and the address lines
// (name "=" address), each line followed by CR LF, joined by the three bytes "|^|", encoded
// byte by byte (letters and digits as they are, a space as "+", every other byte as "%" and
// two lower-case hexadecimal digits), followed by CR LF. The text is GB18030, or UTF-8 when it
// starts with a UTF-8 byte-order mark. A name or address holding "|^|" is read back whole:
// the separator is the "|^|" that starts a line and leaves equally many lines on both sides.
namespace FavouritesFile {

struct Content
{
    QStringList display;
    QStringList addresses;
};

QByteArray format(const Content &content);
// False when a "%" is not followed by two hexadecimal digits, when the separator is missing,
// or when the two parts do not hold the same number of lines.
bool parse(const QByteArray &bytes, Content *content);

// The byte encoding alone, and its inverse (false on a bad "%" escape).
QByteArray encode(const QByteArray &bytes);
bool decode(const QByteArray &encoded, QByteArray *bytes);

enum class LoadResult { Loaded, Missing, Unreadable, Malformed };
LoadResult load(const QString &path, Content *content, QString *error);
// Replaces the file whole (a temporary file renamed over it), creating its folder when
// missing; a crash or a full disk never leaves a cut file behind, and a failure returns its
// cause in error ("磁盘空间不足").
bool save(const QString &path, const Content &content, QString *error);

} // namespace FavouritesFile
