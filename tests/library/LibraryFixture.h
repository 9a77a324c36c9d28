#pragma once

#include "PgTestServer.h"
#include "TempFolder.h"

#include "mediadata/LibraryCategories.h"
#include "mediadata/LibraryDatabase.h"
#include "mediadata/LibraryModel.h"
#include "mediadata/LibraryService.h"
#include "mediadata/LibraryStatements.h"

#include "AppPaths.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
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
        m_service.reset();
        LibraryDatabase::close();
        AppPaths::setProgramFolderForTesting(QString());
    }

    // The library thread the models of the test read through, with the test's settings.
    LibraryService *service()
    {
        if (!m_service)
            m_service = std::make_unique<LibraryService>(m_settings);
        return m_service.get();
    }

    // Shows the category statement of a view code with a search text in the model and reads
    // all its pages.
    bool show(LibraryModel &model, int code, const QString &text = QString())
    {
        QSignalSpy opened(&model, &LibraryModel::opened);
        QSignalSpy failed(&model, &LibraryModel::failed);
        model.open(code, text);
        if (!opened.wait(10000) && failed.isEmpty()) {
            ADD_FAILURE() << "no answer for view " << code;
            return false;
        }
        if (!failed.isEmpty()) {
            ADD_FAILURE() << "view " << code << " failed";
            return false;
        }
        while (model.canFetchMore(QModelIndex())) {
            QSignalSpy more(&model, &QAbstractItemModel::rowsInserted);
            model.fetchMore(QModelIndex());
            if (!more.wait(10000)) {
                ADD_FAILURE() << "a page did not come";
                return false;
            }
        }
        return true;
    }

    // Waits for an edit's or a delete's outcome.
    static LibraryModel::Edit waitFor(const std::function<void(LibraryModel::EditDone)> &start)
    {
        std::optional<LibraryModel::Edit> result;
        start([&result](const LibraryModel::Edit &edit) { result = edit; });
        (void)QTest::qWaitFor([&result] { return result.has_value(); }, 10000);
        EXPECT_TRUE(result.has_value()) << "no answer";
        return result.value_or(LibraryModel::Edit());
    }

    // The whole current record as the view holds it now.
    static LibraryRecord wholeCurrent(LibraryModel &model)
    {
        std::optional<LibraryReply> reply;
        model.readCurrent(&model, [&reply](const LibraryReply &answer) { reply = answer; });
        (void)QTest::qWaitFor([&reply] { return reply.has_value(); }, 10000);
        EXPECT_TRUE(reply && reply->ok && !reply->records.isEmpty());
        return reply && !reply->records.isEmpty() ? reply->records.first() : LibraryRecord();
    }

    // Writes changed over the current record as it is now.
    static LibraryModel::Edit post(LibraryModel &model, const LibraryRecord &changed)
    {
        const LibraryRecord shown = wholeCurrent(model);
        return waitFor([&](LibraryModel::EditDone done) {
            model.postCurrent(shown, changed, &model, std::move(done));
        });
    }

    static LibraryModel::Edit removeCurrent(LibraryModel &model)
    {
        return waitFor([&](LibraryModel::EditDone done) { model.deleteCurrent(&model, std::move(done)); });
    }

    TempFolder m_folder;
    LibrarySettings m_settings;
    std::unique_ptr<LibraryService> m_service;
};

inline std::string engineName(const ::testing::TestParamInfo<Engine> &info)
{
    return info.param == Engine::Sqlite ? "SQLite" : "PostgreSQL";
}

#define VELMARIS_LIBRARY_ENGINES(suite)                                                           \
    INSTANTIATE_TEST_SUITE_P(Engines, suite,                                                      \
                             ::testing::Values(Engine::Sqlite, Engine::PostgreSql), engineName)
