#include "LrcLyrics.h"

#include <QStringView>

#include <algorithm>

namespace {

// Minutes beyond this are no song's; the bound also keeps the arithmetic far from overflow
// whatever digits a hostile file holds.
constexpr qint64 MaxMinutes = 6000;
constexpr qint64 MaxOffsetMs = 24LL * 3600 * 1000;

bool allDigits(QStringView text)
{
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// "mm:ss", "mm:ss.x", "mm:ss.xx", "mm:ss.xxx" and the "mm:ss:xx" some editors write; -1 when
// the tag is no time.
qint64 tagTime(QStringView tag)
{
    const qsizetype colon = tag.indexOf(u':');
    if (colon <= 0 || colon > 4)
        return -1;
    const QStringView minutes = tag.left(colon);
    QStringView rest = tag.mid(colon + 1);
    qsizetype fractionAt = rest.indexOf(u'.');
    if (fractionAt < 0)
        fractionAt = rest.indexOf(u':');
    const QStringView seconds = fractionAt < 0 ? rest : rest.left(fractionAt);
    const QStringView fraction = fractionAt < 0 ? QStringView() : rest.mid(fractionAt + 1);
    if (!allDigits(minutes) || !allDigits(seconds) || seconds.size() > 2 ||
        (fractionAt >= 0 && (!allDigits(fraction) || fraction.size() > 3)))
        return -1;
    const qint64 min = minutes.toLongLong();
    const qint64 sec = seconds.toLongLong();
    if (min > MaxMinutes || sec >= 60)
        return -1;
    qint64 ms = 0;
    if (!fraction.isEmpty()) {
        ms = fraction.toLongLong();
        for (qsizetype digits = fraction.size(); digits < 3; ++digits)
            ms *= 10;
    }
    return (min * 60 + sec) * 1000 + ms;
}

// "[offset:+250]" and "[offset:-100]"; false when the tag is no offset or its number is bad.
bool offsetTag(QStringView tag, qint64 *offset)
{
    static const QString name = QStringLiteral("offset:");
    if (!tag.startsWith(name, Qt::CaseInsensitive))
        return false;
    QStringView number = tag.mid(name.size()).trimmed();
    bool negative = false;
    if (number.startsWith(u'+') || number.startsWith(u'-')) {
        negative = number.startsWith(u'-');
        number = number.mid(1);
    }
    if (!allDigits(number) || number.size() > 9)
        return false;
    *offset = qMin(number.toLongLong(), MaxOffsetMs) * (negative ? -1 : 1);
    return true;
}

// Word timings of the extended format ("<00:12.30>word") are for karaoke players that colour
// each word; a line shows as a whole here, so they go.
QString withoutWordTimes(QStringView text)
{
    QString plain;
    plain.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == u'<') {
            const qsizetype close = text.indexOf(u'>', i + 1);
            if (close < 0) {
                // No closing bracket further on: the rest is words (and searching it again for
                // every "<" would take time growing with the square of the line).
                plain.append(text.mid(i));
                break;
            }
            if (tagTime(text.mid(i + 1, close - i - 1)) >= 0) {
                i = close + 1;
                continue;
            }
        }
        plain.append(text[i]);
        ++i;
    }
    return plain;
}

} // namespace

LrcLyrics LrcLyrics::parse(const QString &text)
{
    struct Timed
    {
        qint64 tagMs;
        QString text;
    };
    QList<Timed> timed;
    qint64 offset = 0;

    const QStringView all(text);
    qsizetype start = 0;
    while (start <= all.size()) {
        qsizetype end = all.indexOf(u'\n', start);
        if (end < 0)
            end = all.size();
        QStringView line = all.mid(start, end - start).trimmed();
        start = end + 1;

        QList<qint64> times;
        bool badTag = false;
        while (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            if (close < 0) {
                badTag = true;
                break;
            }
            const QStringView tag = line.mid(1, close - 1).trimmed();
            line = line.mid(close + 1).trimmed();
            const qint64 at = tagTime(tag);
            if (at >= 0)
                times.append(at);
            else if (!offsetTag(tag, &offset) && times.isEmpty())
                badTag = true; // a header ([ti:], [ar:]...) or a tag that is no time: not a line
            if (badTag)
                break;
        }
        if (badTag || times.isEmpty())
            continue;
        const QString words = withoutWordTimes(line).trimmed();
        for (const qint64 at : times)
            timed.append({at, words});
    }

    // The offset applies to every line wherever it stands in the file.
    std::stable_sort(timed.begin(), timed.end(),
                     [](const Timed &a, const Timed &b) { return a.tagMs < b.tagMs; });
    LrcLyrics lyrics;
    lyrics.m_offsetMs = offset;
    lyrics.m_lines.reserve(timed.size());
    for (const Timed &line : timed)
        lyrics.m_lines.append({qMax<qint64>(0, line.tagMs - offset), line.text});
    return lyrics;
}

int LrcLyrics::lineAt(qint64 positionMs) const
{
    const auto after = std::upper_bound(
        m_lines.cbegin(), m_lines.cend(), positionMs,
        [](qint64 position, const Line &line) { return position < line.timeMs; });
    return int(after - m_lines.cbegin()) - 1;
}
