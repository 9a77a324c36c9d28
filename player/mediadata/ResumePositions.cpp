#include "mediadata/ResumePositions.h"

#include "AppPaths.h"

#include <QUrl>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Past this a position is no medium's: the bound keeps a damaged file from seeking anywhere.
constexpr qint64 MaxPositionMs = 1000LL * 3600 * 24 * 365;

} // namespace

QString ResumePositions::defaultFile()
{
    return AppPaths::joinPath(AppPaths::joinPath(AppPaths::writableFolder(), QStringLiteral("data")),
                              QStringLiteral("resume.txt"));
}

bool ResumePositions::isDiscTrack(const QString &medium)
{
    const QString scheme = QUrl(medium).scheme().toLower();
    static const QStringList discSchemes = {QStringLiteral("cdda"),  QStringLiteral("dvd"),
                                            QStringLiteral("dvdnav"), QStringLiteral("vcd"),
                                            QStringLiteral("bd"),    QStringLiteral("bluray")};
    if (discSchemes.contains(scheme))
        return true;
    // Audio CD tracks appear as "TrackNN.cda" under the drive's device; a device itself is a
    // disc too.
    return medium.endsWith(QLatin1String(".cda"), Qt::CaseInsensitive) ||
           medium.startsWith(QLatin1String("/dev/"));
}

bool ResumePositions::leave(const Left &left)
{
    if (left.medium.isEmpty() || left.live || isDiscTrack(left.medium) ||
        !std::isfinite(left.positionSeconds) || !std::isfinite(left.lengthSeconds))
        return false;
    if (left.lengthSeconds <= MinLengthSeconds)
        return false;
    if (left.positionSeconds >= left.lengthSeconds - EndMarginSeconds ||
        left.positionSeconds < MinPositionSeconds)
        return forget(left.medium);
    // A medium's name cannot hold a line break in the file; such a medium is not kept.
    if (left.medium.contains(QLatin1Char('\n')) || left.medium.contains(QLatin1Char('\r')))
        return false;
    put(left.medium, std::llround(left.positionSeconds * 1000));
    return true;
}

bool ResumePositions::forget(const QString &medium)
{
    return m_entries.remove(medium) > 0;
}

double ResumePositions::resumeAt(const QString &medium) const
{
    const auto found = m_entries.constFind(medium);
    return found == m_entries.cend() ? 0 : found->positionMs / 1000.0;
}

void ResumePositions::put(const QString &medium, qint64 positionMs)
{
    m_entries.insert(medium, {qBound<qint64>(0, positionMs, MaxPositionMs), m_nextOrder++});
    while (m_entries.size() > MaxEntries)
        dropOldest();
}

void ResumePositions::dropOldest()
{
    const auto oldest = std::min_element(
        m_entries.begin(), m_entries.end(),
        [](const Entry &a, const Entry &b) { return a.order < b.order; });
    if (oldest != m_entries.end())
        m_entries.erase(oldest);
}

QByteArray ResumePositions::serialised() const
{
    std::vector<std::pair<quint64, QString>> byAge;
    byAge.reserve(m_entries.size());
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        byAge.emplace_back(it->order, it.key());
    std::sort(byAge.begin(), byAge.end());
    QByteArray bytes;
    for (const auto &[order, medium] : byAge) {
        Q_UNUSED(order);
        bytes += QByteArray::number(m_entries.value(medium).positionMs) + '\t' + medium.toUtf8() +
                 '\n';
    }
    return bytes;
}

ResumePositions ResumePositions::parse(const QByteArray &bytes)
{
    std::vector<std::pair<qint64, QString>> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        const QByteArray line = bytes.mid(start, end - start);
        start = end + 1;
        const qsizetype tab = line.indexOf('\t');
        if (tab <= 0)
            continue;
        bool ok = false;
        const qint64 positionMs = line.left(tab).toLongLong(&ok);
        QString medium = QString::fromUtf8(line.mid(tab + 1));
        if (!ok || positionMs < 0 || positionMs > MaxPositionMs || medium.isEmpty() ||
            medium.contains(QLatin1Char('\r')))
            continue;
        lines.emplace_back(positionMs, std::move(medium));
    }

    // The latest line of a medium is where it was left last; of a file longer than the bound,
    // only the most recent MaxEntries media are kept. Taken from the end, so a damaged or
    // hostile file of any length costs one pass.
    QHash<QString, qint64> latest;
    std::vector<const QString *> newestFirst;
    for (auto line = lines.crbegin(); line != lines.crend() && latest.size() < MaxEntries;
         ++line) {
        if (latest.contains(line->second))
            continue;
        latest.insert(line->second, line->first);
        newestFirst.push_back(&line->second);
    }
    ResumePositions store;
    for (auto medium = newestFirst.crbegin(); medium != newestFirst.crend(); ++medium)
        store.put(**medium, latest.value(**medium));
    return store;
}
