#include "mediadata/ListFile.h"

#include "mediadata/ListText.h"
#include "TextLines.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

namespace ListFile {
namespace {

bool isPlsSection(const QString &line)
{
    return line.trimmed().compare(QLatin1String("[playlist]"), Qt::CaseInsensitive) == 0;
}

const QRegularExpression &plsFileKey()
{
    static const QRegularExpression key(QStringLiteral("^\\s*File(\\d+)\\s*="),
                                        QRegularExpression::CaseInsensitiveOption);
    return key;
}

bool looksLikePls(const QStringList &lines)
{
    return std::any_of(lines.begin(), lines.end(), [](const QString &line) {
        return isPlsSection(line) || plsFileKey().match(line).hasMatch();
    });
}

// The values of the FileN= lines, ordered by N; lines with equal N keep their file order.
QStringList plsEntries(const QStringList &lines)
{
    struct Numbered
    {
        qulonglong number;
        QString value;
    };
    QList<Numbered> found;
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = plsFileKey().match(line);
        if (match.hasMatch())
            found.append({match.captured(1).toULongLong(), line.mid(match.capturedEnd())});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Numbered &a, const Numbered &b) { return a.number < b.number; });
    QStringList entries;
    entries.reserve(found.size());
    for (const Numbered &item : found)
        entries.append(item.value);
    return entries;
}

QStringList m3uEntries(const QStringList &lines)
{
    QStringList entries;
    entries.reserve(lines.size());
    for (const QString &line : lines)
        if (!line.startsWith(QLatin1Char('#')))
            entries.append(line);
    return entries;
}

} // namespace

QStringList parse(const QByteArray &bytes, const QString &suffix)
{
    // A zero byte ends the text, as it always has for these files.
    const qsizetype end = bytes.indexOf('\0');
    const QByteArray text = end < 0 ? bytes : bytes.left(end);

    const QString kind = suffix.toLower();
    const ListText::Encoding encoding =
        kind == QLatin1String("m3u8") ? ListText::Encoding::Utf8 : ListText::Encoding::Detect;
    const QStringList lines = TextLines::split(ListText::decode(text, encoding));

    if (kind == QLatin1String("pls") && looksLikePls(lines))
        return plsEntries(lines);
    if (kind == QLatin1String("m3u") || kind == QLatin1String("m3u8"))
        return m3uEntries(lines);
    return lines;
}

QByteArray format(const QStringList &entries)
{
    return ListText::encode(TextLines::joinCrLf(entries));
}

bool load(const QString &path, QStringList *entries, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError) {
        *error = file.errorString();
        return false;
    }
    *entries = parse(bytes, QFileInfo(path).suffix());
    return true;
}

bool save(const QString &path, const QStringList &entries, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(format(entries)) < 0 || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

QString withDefaultExtension(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1String(".pls");
}

} // namespace ListFile
