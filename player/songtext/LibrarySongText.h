#pragma once

#include "SongTextLookup.h"

class LibraryService;
class QObject;

// The look-up of song texts in the network media library: the record of that exact name in
// "query", the name bound as a parameter so any text (an apostrophe too) finds its record.
// Reads on the calling thread's own connection.
SongTextRecord lookUpLibrarySongText(const QString &name);

// The same look-up as a request to the library's thread, answered on context's thread: a
// library server that accepts the connection and never answers holds up nothing but the
// song text. A failed request (the library unreachable) shows nothing, as a missing record.
SongTextLookup librarySongTextLookup(LibraryService *service, QObject *context);
