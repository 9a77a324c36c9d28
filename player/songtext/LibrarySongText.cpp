/*
 * Looks up a song text by its exact name in the library's "query" table, telling a failed query
 * apart from a missing record. The asynchronous form runs that look-up as a job on the library
 * service and hands the record to the caller's answer.
 */
#include "LibrarySongText.h"

#include "mediadata/LibraryQuery.h"
#include "mediadata/LibraryService.h"

#include <memory>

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

SongTextLookup librarySongTextLookup(LibraryService *service, QObject *context)
{
    return [service, context](const QString &name, const SongTextAnswer &done) {
        // The job fills this on the library's thread; the answer reads it after the job ended.
        auto record = std::make_shared<SongTextRecord>();
        service->submit(
            context,
            [name, record] {
                *record = lookUpLibrarySongText(name);
                LibraryReply reply;
                // A record that is simply not found still counts as a successful reply, so the
                // answer receives NotFound rather than Failed.
                reply.ok = record->status != SongTextRecord::Status::Failed;
                return reply;
            },
            [record, done](const LibraryReply &reply) {
                // If the reply is not ok, Failed is passed on whatever the record holds.
                done(reply.ok ? *record : SongTextRecord{SongTextRecord::Status::Failed, {}});
            });
    };
}
