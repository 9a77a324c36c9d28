#include "mediadata/LibraryStatements.h"

#include "mediadata/LibraryCategories.h"

namespace LibraryStatements {

LibraryStatement category(int code, const QString &text, LibrarySettings::Engine engine)
{
    const QString table = LibraryCategories::tableFor(code);
    if (table.isEmpty())
        return {};
    LibraryStatement statement;
    statement.text = QStringLiteral("select * from ") + table;
    if (text.isEmpty())
        return statement;
    // No record holds a NUL (imports and edits never store one, and PostgreSQL cannot), but
    // SQLite's like would stop reading the pattern at it and find records holding only what
    // comes before: such a search finds nothing, as reading every record would.
    if (text.contains(QChar(0))) {
        statement.text += QStringLiteral(" where 1 = 0");
        return statement;
    }
    // ilike costs a case folding of every value it tests, many times the plain comparison
    // under a server's UTF-8 locale; for a text without letters that have a case (Chinese,
    // digits) like finds exactly the same records, so it is used instead.
    const bool hasCase = text.toLower() != text.toUpper();
    const QString like = engine != LibrarySettings::Engine::PostgreSql
                             ? QStringLiteral("%1 like ?")
                         : hasCase ? QStringLiteral("%1 ilike ? escape ''")
                                   : QStringLiteral("%1 like ? escape ''");
    statement.text += QStringLiteral(" where ") + like.arg(QStringLiteral("名称")) +
                      QStringLiteral(" or ") + like.arg(QStringLiteral("国别")) +
                      QStringLiteral(" or ") + like.arg(QStringLiteral("地址")) +
                      QStringLiteral(" or ") + like.arg(QStringLiteral("说明"));
    const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
    statement.values = {pattern, pattern, pattern, pattern};
    statement.searchText = text;
    statement.source = QStringLiteral("select * from ") + table;
    return statement;
}

} // namespace LibraryStatements
