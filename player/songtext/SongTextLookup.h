#pragma once

#include <QString>

#include <functional>

// What a look-up of a medium's song text found in the library. A missing record and a library
// that cannot be reached both end in "nothing shown"; they stay apart so callers and tests can
// tell why.
struct SongTextRecord
{
    enum class Status { Found, NotFound, Failed };

    Status status = Status::NotFound;
    QString content; // the record's "内容", empty when it has none
};

// Finds the song text (lyrics or introduction) of a library entry by its exact name, and
// answers through done on the calling thread: later, once a library on another thread or
// across the network has answered, or before it returns, when there is nothing to wait for.
// Injected, so the window does not depend on how or where the library is stored.
using SongTextAnswer = std::function<void(const SongTextRecord &record)>;
using SongTextLookup = std::function<void(const QString &name, const SongTextAnswer &done)>;

// A look-up that reads the record itself, on the calling thread, and answers at once.
using SongTextReader = std::function<SongTextRecord(const QString &name)>;
inline SongTextLookup answeredAtOnce(SongTextReader read)
{
    return [read = std::move(read)](const QString &name, const SongTextAnswer &done) {
        done(read(name));
    };
}
