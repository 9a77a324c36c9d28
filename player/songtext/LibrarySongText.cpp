#include "LibrarySongText.h"

#include "mediadata/LibraryQuery.h"

SongTextRecord lookUpLibrarySongText(const QString &name)
{
    const LibraryQueryResult found =
        runLibraryQuery(QStringLiteral("select 内容 from query where 名称 = ?"), {name});
    if (!found.ok)
        return {SongTextRecord::Status::Failed, {}};
    if (found.rows.isEmpty())
        return {SongTextRecord::Status::NotFound, {}};
    return {SongTextRecord::Status::Found, found.value(0, QStringLiteral("内容")).toString()};
}
