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

// Finds the song text (lyrics or introduction) of a library entry by its exact name. Injected,
// so the window does not depend on how or where the library is stored.
using SongTextLookup = std::function<SongTextRecord(const QString &name)>;
