/*
 * Turns the settings file's "Library" section into a LibrarySettings: the Driver text is mapped to
 * an engine, a blank File falls back to defaultFile(), and every other key missing from the file
 * keeps the struct's own initial value, passed to the reader as its default.
 */
#include "mediadata/LibrarySettings.h"

#include "AppPaths.h"
#include "IniFile.h"

namespace {
const QString Section = QStringLiteral("Library");

// Matching ignores surrounding blanks and letter case, so " QPSQL " gives PostgreSql and an empty
// Driver gives SQLite; any other text gives Unknown.
LibrarySettings::Engine engineNamed(const QString &driver)
{
    const QString name = driver.trimmed().toLower();
    if (name.isEmpty() || name == QLatin1String("sqlite") || name == QLatin1String("qsqlite"))
        return LibrarySettings::Engine::Sqlite;
    if (name == QLatin1String("postgresql") || name == QLatin1String("postgres") ||
        name == QLatin1String("psql") || name == QLatin1String("qpsql"))
        return LibrarySettings::Engine::PostgreSql;
    return LibrarySettings::Engine::Unknown;
}
} // namespace

LibrarySettings LibrarySettings::read(const IniFile &ini)
{
    LibrarySettings settings;
    // Kept untrimmed, as written, for the message about an unknown engine.
    settings.driverText = ini.readString(Section, QStringLiteral("Driver"), QString());
    settings.engine = engineNamed(settings.driverText);
    settings.file = ini.readString(Section, QStringLiteral("File"), QString()).trimmed();
    // A File key that is absent or only blanks falls back to the default path.
    if (settings.file.isEmpty())
        settings.file = defaultFile();
    settings.host = ini.readString(Section, QStringLiteral("Host"), settings.host).trimmed();
    settings.port = ini.readInteger(Section, QStringLiteral("Port"), settings.port);
    settings.database =
        ini.readString(Section, QStringLiteral("Database"), settings.database).trimmed();
    settings.user = ini.readString(Section, QStringLiteral("User"), settings.user).trimmed();
    // Not trimmed: blanks at either end count as part of the password.
    settings.password = ini.readString(Section, QStringLiteral("Password"), QString());
    return settings;
}

QString LibrarySettings::defaultFile()
{
    return AppPaths::joinPath(AppPaths::joinPath(AppPaths::writableFolder(), QStringLiteral("data")),
                              QStringLiteral("mydb"));
}
