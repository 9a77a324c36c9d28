#include "mediadata/LibraryImport.h"

#include "mediadata/LibraryCategories.h"
#include "mediadata/LibraryDatabase.h"
#include "mediadata/LibraryRecords.h"
#include "mediadata/ListText.h"
#include "TextLines.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QUrl>

namespace LibraryImport {
namespace {

// The title of an "#EXTINF:duration [attributes],title" line: what follows the first comma
// outside the quoted attribute values (a title may hold commas of its own).
QString extinfTitle(const QString &line)
{
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == QLatin1Char('"'))
            quoted = !quoted;
        else if (line.at(i) == QLatin1Char(',') && !quoted)
            return line.mid(i + 1).trimmed();
    }
    return QString();
}

QList<Entry> m3uEntries(const QStringList &lines)
{
    QList<Entry> entries;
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
    static const QRegularExpression key(QStringLiteral("^\\s*(File|Title)(\\d+)\\s*=(.*)$"),
                                        QRegularExpression::CaseInsensitiveOption);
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
    for (Entry entry : numbered) {
        if (entry.address.isEmpty())
            continue;
        if (entry.name.isEmpty())
            entry.name = nameFromAddress(entry.address);
        entries.append(entry);
    }
    return entries;
}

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
    const ListText::Encoding encoding =
        kind == QLatin1String("m3u8") ? ListText::Encoding::Utf8 : ListText::Encoding::Detect;
    const QStringList lines = TextLines::split(ListText::decode(bytes, encoding));
    if (kind == QLatin1String("pls"))
        return plsEntries(lines);
    if (kind == QLatin1String("m3u") || kind == QLatin1String("m3u8"))
        return m3uEntries(lines);
    return plainEntries(lines);
}

QString nameFromAddress(const QString &address)
{
    const QUrl url(address);
    const bool hasScheme = url.isValid() && url.scheme().size() > 1;
    const QString fileName = hasScheme ? url.fileName() : QFileInfo(address).fileName();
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
    if (file.error() != QFile::NoError) {
        *error = file.errorString();
        return -1;
    }
    const QList<LibraryRecord> records =
        recordsFor(code, parse(bytes, QFileInfo(path).suffix()));
    if (!LibraryRecords::insertAll(LibraryDatabase::database(), records, error))
        return -1;
    return int(records.size());
}

} // namespace LibraryImport
