#pragma once

#include "mediadata/LibrarySettings.h"

#include <QString>
#include <QVariantList>

// A statement for the library connection with the values bound to its "?" placeholders.
struct LibraryStatement
{
    QString text;
    QVariantList values;
    // The search text of a category search, as typed: it lets an engine with a full-text
    // index narrow the records before the statement's own conditions decide.
    QString searchText;
    // The same view without the search condition ("select * from qrytv"): with a search table
    // that already decided which records hold the text, only the view is left to ask.
    QString source;

    bool isEmpty() const { return text.isEmpty(); }
    bool operator==(const LibraryStatement &other) const
    {
        return text == other.text && values == other.values;
    }
};

namespace LibraryStatements {

// The statement that shows a view code's records: "select * from qrytv", and with a search
// text the condition " where 名称 like ? or 国别 like ? or 地址 like ? or 说明 like ?" with
// "%text%" bound four times. The text is bound, never spliced, so an apostrophe is searched
// for like any other character, while "%" and "_" keep their meaning in the pattern.
// The search ignores letter case on both engines: SQLite's like does, PostgreSQL's ilike
// does (plain like there when the text has no letters with a case), and "escape ''" there
// keeps a backslash an ordinary character as it is in SQLite.
// A text holding a NUL finds nothing (" where 1 = 0").
// Empty for a code that names no view.
LibraryStatement category(int code, const QString &text, LibrarySettings::Engine engine);

} // namespace LibraryStatements
