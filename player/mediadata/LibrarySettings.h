#pragma once

#include <QString>

class IniFile;

// Where the network media library lives, from the settings file's section "Library":
//
//   Driver    "SQLite" (the default: a file of this desktop) or "PostgreSQL" (a server that
//             many desktops share)
//   File      SQLite only: the database file; default "mydb" in the data folder beside the
//             settings file
//   Host, Port, Database, User, Password
//             PostgreSQL only; defaults "localhost", 5432, "mydb", "admin" and none. Without a
//             password the server's own password file (~/.pgpass) is consulted.
//
// The password is held only to hand it to the driver: it is never logged nor shown.
struct LibrarySettings
{
    enum class Engine { Sqlite, PostgreSql, Unknown };

    Engine engine = Engine::Sqlite;
    // The Driver text as written, for the message when it names no engine we offer.
    QString driverText;
    QString file;
    QString host = QStringLiteral("localhost");
    int port = 5432;
    QString database = QStringLiteral("mydb");
    QString user = QStringLiteral("admin");
    QString password;

    static LibrarySettings read(const IniFile &ini);
    // The default SQLite file: "mydb" in the folder "data" beside the settings file.
    static QString defaultFile();
};
