#pragma once

#include "mediadata/LibrarySettings.h"

#include <QSqlDatabase>
#include <QStringList>

// The library's tables and views. One table "media" holds every record; each view code of
// the list window's tree has a view of the same name as the statements use ("qrytv",
// "qrymovie_kh", …), and "query" shows all records. Changes made through a view reach the
// table: PostgreSQL updates simple views by itself, SQLite through INSTEAD OF triggers.
//
// The table "library_version" holds the schema version, so a later program can bring a
// user's database up to date instead of failing on it.
namespace LibrarySchema {

inline constexpr int Version = 1;

// Whether this SQLite offers the trigram full-text index the search uses when it can.
bool hasTrigramIndex();

// Whether the library holds the lower-cased text of its searched fields in one column: the
// table "media_text" (id, body) on SQLite, the column "search_body" of "media" on PostgreSQL.
bool hasSearchText(QSqlDatabase db, LibrarySettings::Engine engine);

// Whether the library has the table "media_gram" (gram, id): the one- and two-character
// pieces of each record's searched text that hold a character outside ASCII, kept by triggers.
bool hasGramTable(QSqlDatabase db, LibrarySettings::Engine engine);

// The statements that create the schema on an empty database, in order.
QStringList creationScript(LibrarySettings::Engine engine);

// Creates the schema and the starter records in an empty database, or brings an older
// schema up to date; false with the driver's text (or ours) in error, nothing changed.
bool ensure(QSqlDatabase db, LibrarySettings::Engine engine, QString *error);

} // namespace LibrarySchema
