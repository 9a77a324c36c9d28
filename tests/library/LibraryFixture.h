#pragma once

#include "PgTestServer.h"
#include "TempFolder.h"

#include "mediadata/LibraryCategories.h"
#include "mediadata/LibraryDatabase.h"
#include "mediadata/LibraryModel.h"
#include "mediadata/LibraryStatements.h"

#include "AppPaths.h"

#include <gtest/gtest.h>

#include <string>

using Engine = LibrarySettings::Engine;

// Settings for a fresh library of the engine: a SQLite file in the folder, or a new
// database on the test's PostgreSQL server. False with the reason when there is none.
inline bool freshLibrarySettings(Engine engine, const TempFolder &folder, LibrarySettings *settings,
                                 QString *reason)
{
    settings->engine = engine;
    settings->file = folder.file(QStringLiteral("data/mydb"));
    if (engine == Engine::Sqlite)
        return true;
    PgTestServer &server = PgTestServer::instance();
    if (!server.available()) {
        *reason = QStringLiteral("no PostgreSQL server: ") + server.reason();
        return false;
    }
    settings->database = server.createDatabase(reason);
    settings->host = QStringLiteral("127.0.0.1");
    settings->port = server.port();
    settings->user = PgTestServer::user();
    settings->password = PgTestServer::password();
    return !settings->database.isEmpty();
}

// One test against a fresh library of each engine, opened as the program opens it.
class LibraryTest : public ::testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        AppPaths::setProgramFolderForTesting(m_folder.path());
        QString reason;
        if (!freshLibrarySettings(GetParam(), m_folder, &m_settings, &reason))
            GTEST_SKIP() << reason.toStdString();
        QString error;
        ASSERT_TRUE(LibraryDatabase::open(m_settings, &error)) << error.toStdString();
    }
    void TearDown() override
    {
        LibraryDatabase::close();
        AppPaths::setProgramFolderForTesting(QString());
    }

    // Runs the category statement of a view code with a search text into the model.
    bool show(LibraryModel &model, int code, const QString &text = QString())
    {
        QString error;
        const bool ok = model.run(LibraryStatements::category(code, text, GetParam()),
                                  LibraryCategories::tableFor(code), &error);
        EXPECT_TRUE(ok) << error.toStdString();
        return ok;
    }

    TempFolder m_folder;
    LibrarySettings m_settings;
};

inline std::string engineName(const ::testing::TestParamInfo<Engine> &info)
{
    return info.param == Engine::Sqlite ? "SQLite" : "PostgreSQL";
}

#define VELMARIS_LIBRARY_ENGINES(suite)                                                           \
    INSTANTIATE_TEST_SUITE_P(Engines, suite,                                                      \
                             ::testing::Values(Engine::Sqlite, Engine::PostgreSql), engineName)
