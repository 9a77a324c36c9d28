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
    const QString like = engine == LibrarySettings::Engine::PostgreSql
                             ? QStringLiteral("%1 ilike ? escape ''")
                             : QStringLiteral("%1 like ?");
    statement.text += QStringLiteral(" where ") + like.arg(QStringLiteral("名称")) +
                      QStringLiteral(" or ") + like.arg(QStringLiteral("国别")) +
                      QStringLiteral(" or ") + like.arg(QStringLiteral("地址")) +
                      QStringLiteral(" or ") + like.arg(QStringLiteral("说明"));
    const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
    statement.values = {pattern, pattern, pattern, pattern};
    statement.searchText = text;
    return statement;
}

} // namespace LibraryStatements
