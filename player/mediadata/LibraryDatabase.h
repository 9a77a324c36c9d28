#pragma once

#include "mediadata/LibrarySettings.h"

#include <QSqlDatabase>
#include <QString>

// The connection to the network media library, named "mydb" and one per thread (a Qt SQL
// connection belongs to the thread that made it; the player reads the library on a worker
// thread of its own, LibraryService). It is opened on first need
// (the first library view or lyrics look-up, never at start-up, so an unreachable server
// costs nothing until the library is asked for) and then kept until the program ends.
// Every change is committed at once: the connection runs in autocommit mode, and what needs
// several statements takes a transaction of its own.
//
// Opening also makes sure the database holds the library: an empty one gets the schema and
// the starter records; one of an older schema version is brought up to date; a file that is
// not a database, or a database that is not a library, is refused and left as it is.
namespace LibraryDatabase {

using Engine = LibrarySettings::Engine;

inline constexpr const char *ConnectionName = "mydb";

// Opens the connection with the settings file's "Library" section unless it is open.
// On failure error holds the driver's text (or ours, for a file that is not a database),
// and the next call tries again.
bool ensureOpen(QString *error);
// Opens the connection with the given settings, closing one that is open.
bool open(const LibrarySettings &settings, QString *error);
bool isOpen();
void close();

// The open connection (an invalid one while closed) and its engine.
QSqlDatabase database();
Engine engine();
// Whether the open library has the trigram index of its searched fields (SQLite).
bool hasSearchIndex();
// Whether the open library has the lower-cased text of its searched fields in one column,
// which a search too short for a trigram index reads instead of the records.
bool hasSearchText();
// Whether the open library has the table of the one- and two-character pieces of its searched
// fields, which serves the short searches (LibrarySchema).
bool hasGramTable();

} // namespace LibraryDatabase
