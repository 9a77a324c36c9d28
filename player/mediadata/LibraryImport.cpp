/*
 * Turns a list file into library records. parse decodes the bytes (always as UTF-8 for "m3u8"),
 * splits them into lines and reads them by the lower-cased suffix: PLS keys, M3U lines, or one
 * address per line. It then strips control characters and drops entries that are left without an
 * address. resolved makes relative paths absolute under the list's folder, and recordsFor stamps
 * every entry with one view code's category, region and genre. importFile runs this chain and
 * hands the result to LibraryRecords::insertAll on the library connection.
 */
#include "mediadata/LibraryImport.h"

#include "mediadata/LibraryCategories.h"
#include "mediadata/LibraryDatabase.h"
#include "mediadata/LibraryImportText.h"
#include "mediadata/LibraryRecords.h"
#include "mediadata/ListText.h"
#include "TextLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QUrl>


namespace LibraryImport {
namespace {

// kind is already lower-cased by parse, so "M3U8" also forces UTF-8; every other suffix goes
// through encoding detection.
QString decodeList(const QByteArray &bytes, const QString &kind)
{
    return LibraryImportText::decode(bytes, kind == QLatin1String("m3u8"));
}

// A control character (a NUL, a line feed left by a broken list) has no place in a name or an
// address: it would cut the text short in the database or in the player's engine.
QString withoutControls(QString text)
{
    // Codes below 0x20 include tab, carriage return and line feed, and 0x7f is DEL; trimming
    // afterwards removes blanks the removal left at the ends.
    text.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    return text.trimmed();
}

bool isWindowsAbsolute(const QString &address)
{
    // A drive path such as "C:\a.mp3" or "c:/a.mp3", or a UNC path opening with two backslashes,
    // is recognised by its text, whatever system the player runs on.
    return (address.size() >= 3 && address.at(0).isLetter() && address.at(1) == QLatin1Char(':') &&
            (address.at(2) == QLatin1Char('\\') || address.at(2) == QLatin1Char('/'))) ||
           address.startsWith(QLatin1String("\\\\"));
}

bool hasScheme(const QString &address)
{
    const QUrl url(address);
    // A one-letter scheme is a drive letter ("C:/a.mp3" parses with scheme "c"), so only schemes
    // of two or more letters make an address a URL.
    return url.isValid() && url.scheme().size() > 1;
}

// The title of an "#EXTINF:duration [attributes],title" line: what follows the first comma
// outside the quoted attribute values (a title may hold commas of its own).
QString extinfTitle(const QString &line)
{
    // quoted flips at each double quote: in "#EXTINF:-1 tvg-name="A,B",News, Late" the comma
    // inside the quotes is passed over and the title is "News, Late".
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == QLatin1Char('"'))
            quoted = !quoted;
        else if (line.at(i) == QLatin1Char(',') && !quoted)
            return line.mid(i + 1).trimmed();
    }
    // No comma outside quotes: an empty title, so the entry is named after its address.
    return QString();
}

QList<Entry> m3uEntries(const QStringList &lines)
{
    QList<Entry> entries;
    // The title of the last #EXTINF line, used by the next address line and then cleared, so it
    // never names a later entry; a second #EXTINF before an address replaces it.
    QString pendingName;
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1String("#EXTINF:"), Qt::CaseInsensitive)) {
            pendingName = extinfTitle(line);
        } else if (!line.isEmpty() && !line.startsWith(QLatin1Char('#'))) {
            entries.append({pendingName.isEmpty() ? nameFromAddress(line) : pendingName, line});
            pendingName.clear();
        }
    }
    return entries;
}

QList<Entry> plsEntries(const QStringList &lines)
{
    // Only FileN and TitleN keys match (spaces allowed around them); "[playlist]",
    // "NumberOfEntries" or "LengthN" lines are skipped. Group 2 is the number, group 3 everything
    // after "=".
    static const QRegularExpression key(QStringLiteral("^\\s*(File|Title)(\\d+)\\s*=(.*)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    // Keyed by number, so File and Title of one number meet in one entry and entries come out in
    // number order whatever the line order; a repeated key keeps its last value.
    QMap<qulonglong, Entry> numbered;
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = key.match(line);
        if (!match.hasMatch())
            continue;
        Entry &entry = numbered[match.captured(2).toULongLong()];
        if (match.captured(1).compare(QLatin1String("File"), Qt::CaseInsensitive) == 0)
            entry.address = match.captured(3).trimmed();
        else
            entry.name = match.captured(3).trimmed();
    }
    QList<Entry> entries;
    // A Title with no File of its number is dropped.
    for (Entry entry : numbered) {
        if (entry.address.isEmpty())
            continue;
        if (entry.name.isEmpty())
            entry.name = nameFromAddress(entry.address);
        entries.append(entry);
    }
    return entries;
}

// Every non-blank line is an address here, including one opening with "#".
QList<Entry> plainEntries(const QStringList &lines)
{
    QList<Entry> entries;
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (!line.isEmpty())
            entries.append({nameFromAddress(line), line});
    }
    return entries;
}

} // namespace

QList<Entry> parse(const QByteArray &bytes, const QString &suffix)
{
    const QString kind = suffix.toLower();
    const QStringList lines = TextLines::split(decodeList(bytes, kind));
    QList<Entry> entries = kind == QLatin1String("pls") ? plsEntries(lines)
                           : kind == QLatin1String("m3u") || kind == QLatin1String("m3u8")
                               ? m3uEntries(lines)
                               : plainEntries(lines);
    QList<Entry> kept;
    for (const Entry &entry : entries) {
        // An address made only of control characters or blanks leaves nothing and is dropped; a
        // name emptied by the cleaning is rebuilt from the cleaned address.
        const Entry clean{withoutControls(entry.name), withoutControls(entry.address)};
        if (!clean.address.isEmpty())
            kept.append({clean.name.isEmpty() ? nameFromAddress(clean.address) : clean.name,
                         clean.address});
    }
    return kept;
}

QList<Entry> resolved(QList<Entry> entries, const QString &folder)
{
    for (Entry &entry : entries) {
        const QString &address = entry.address;
        // URLs, Windows absolute paths and absolute paths of this system stay as written.
        if (hasScheme(address) || isWindowsAbsolute(address) || QDir::isAbsolutePath(address))
            continue;
        // A list written on Windows separates folders by backslashes.
        QString relative = address;
        relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // From folder "/home/u/lists", "sub\a.mp3" becomes "/home/u/lists/sub/a.mp3"; cleanPath
        // folds "..", so "../a.mp3" becomes "/home/u/a.mp3".
        entry.address = QDir::cleanPath(QDir(folder).absoluteFilePath(relative));
    }
    return entries;
}

QString nameFromAddress(const QString &address)
{
    const QUrl url(address);
    const bool hasScheme = url.isValid() && url.scheme().size() > 1;
    // A path of either system: its last part after a slash or a backslash.
    const QString fileName = hasScheme ? url.fileName()
                                       : address.mid(qMax(address.lastIndexOf(QLatin1Char('/')),
                                                          address.lastIndexOf(QLatin1Char('\\'))) +
                                                     1);
    // dot > 0 keeps a name that only opens with a dot whole: ".radio" stays ".radio",
    // "stream.m3u8" gives "stream".
    const int dot = int(fileName.lastIndexOf(QLatin1Char('.')));
    const QString base = dot > 0 ? fileName.left(dot) : fileName;
    if (!base.isEmpty())
        return base;
    if (hasScheme && !url.host().isEmpty())
        return url.host();
    return address;
}

QList<LibraryRecord> recordsFor(int code, const QList<Entry> &entries)
{
    QList<LibraryRecord> records;
    // Every record gets the same type, region and genre text from the code; id stays at its
    // default.
    records.reserve(entries.size());
    for (const Entry &entry : entries) {
        LibraryRecord record;
        record.name = entry.name;
        record.address = entry.address;
        record.type = LibraryCategories::typeValue(code);
        record.region = LibraryCategories::regionIndex(code);
        record.description = LibraryCategories::genreName(code);
        records.append(record);
    }
    return records;
}

int importFile(const QString &path, int code, QString *error)
{
    // The code is checked before the file is opened, so nothing is read for a code that is not a
    // library view.
    if (!LibraryCategories::isLibraryCode(code)) {
        *error = QStringLiteral("%1无法定位到数据库！").arg(code);
        return -1;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return -1;
    }
    const QByteArray bytes = file.readAll();
    // readAll returns what it got even when reading fails, so the failure is caught through
    // error().
    if (file.error() != QFile::NoError) {
        *error = file.errorString();
        return -1;
    }
    const QFileInfo info(path);
    const QList<LibraryRecord> records =
        recordsFor(code, resolved(parse(bytes, info.suffix()), info.absolutePath()));
    if (!LibraryRecords::insertAll(LibraryDatabase::database(), records, error))
        return -1;
    // A list with no usable entry yields 0 here once insertAll has accepted the empty list.
    return int(records.size());
}

} // namespace LibraryImport
