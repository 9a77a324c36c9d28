// The library's thread against servers that do not answer as they should: one that accepts
// a connection and never says a word, one that refuses it, one that restarts under an open
// connection. The window thread (this test's main thread) must keep running throughout.
#include "LibraryFixture.h"

#include "mediadata/LibraryQuery.h"
#include "mediadata/LibraryRecords.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

LibrarySettings serverAt(quint16 port)
{
    LibrarySettings settings;
    settings.engine = Engine::PostgreSql;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = port;
    settings.password = QStringLiteral("never-shown-9");
    return settings;
}

struct Answer
{
    std::optional<LibraryReply> reply;
    qint64 afterMs = 0;
};

// Submits a trivial request and waits for its answer while measuring how long the test's own
// thread ever went without running (a timer every 10 ms).
Answer ask(LibraryService &service, QObject *context, qint64 *longestStallMs, int timeoutMs = 15000)
{
    Answer answer;
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer sinceTick;
    sinceTick.start();
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        *longestStallMs = qMax(*longestStallMs, sinceTick.restart());
    });
    ticker.start();
    service.submit(
        context,
        [] {
            LibraryReply reply;
            QSqlQuery query(LibraryDatabase::database());
            reply.ok = query.exec(QStringLiteral("select 1"));
            return reply;
        },
        [&](const LibraryReply &reply) {
            answer.reply = reply;
            answer.afterMs = clock.elapsed();
        });
    (void)QTest::qWaitFor([&] { return answer.reply.has_value(); }, timeoutMs);
    return answer;
}

} // namespace

TEST(LibraryService, ASilentServerNeverStallsTheWindowThreadAndIsToldOnceThenLeftAlone)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket *> accepted;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *socket = silent.nextPendingConnection())
            accepted.append(socket); // held open, never answered
    });
    QObject context;
    LibraryService service(serverAt(silent.serverPort()));
    qint64 stall = 0;
    const Answer first = ask(service, &context, &stall);
    ASSERT_TRUE(first.reply.has_value());
    EXPECT_FALSE(first.reply->ok);
    EXPECT_TRUE(first.reply->unreachable);
    EXPECT_FALSE(first.reply->alreadyReported);
    EXPECT_TRUE(first.reply->error.startsWith(QStringLiteral("无法连接媒体库服务器：")))
        << first.reply->error.toStdString();
    EXPECT_FALSE(first.reply->error.contains(QStringLiteral("never-shown-9")));
    EXPECT_GE(first.afterMs, 1000) << "the connection attempt waited for the server";
    EXPECT_LT(stall, 250) << "the test's thread stalled while the library waited";

    // Within the back-off the next request is answered at once, told as already reported,
    // and the server sees no new attempt.
    const int attempts = int(accepted.size());
    const Answer second = ask(service, &context, &stall);
    ASSERT_TRUE(second.reply.has_value());
    EXPECT_TRUE(second.reply->unreachable);
    EXPECT_TRUE(second.reply->alreadyReported);
    EXPECT_LT(second.afterMs, 500);
    QTest::qWait(100);
    EXPECT_EQ(accepted.size(), attempts);
    qDeleteAll(accepted);
}

TEST(LibraryService, ARefusedConnectionIsToldOnceAndTriedAgainOnlyAfterTheBackOff)
{
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    } // closed: the port refuses from now on
    QObject context;
    LibraryService service(serverAt(port));
    qint64 stall = 0;
    const Answer first = ask(service, &context, &stall);
    ASSERT_TRUE(first.reply.has_value());
    EXPECT_TRUE(first.reply->unreachable);
    EXPECT_FALSE(first.reply->alreadyReported);
    EXPECT_TRUE(first.reply->error.startsWith(QStringLiteral("无法连接媒体库服务器：")));
    EXPECT_GT(first.reply->error.size(), QStringLiteral("无法连接媒体库服务器：").size())
        << "the driver's words follow";

    // Now a server listens there: it is not asked until the back-off has passed.
    QTcpServer late;
    ASSERT_TRUE(late.listen(QHostAddress::LocalHost, port));
    int attempts = 0;
    QObject::connect(&late, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *socket = late.nextPendingConnection()) {
            ++attempts;
            socket->close();
            socket->deleteLater();
        }
    });
    const Answer soon = ask(service, &context, &stall);
    EXPECT_TRUE(soon.reply->alreadyReported);
    QTest::qWait(50);
    EXPECT_EQ(attempts, 0);
    QTest::qWait(LibraryService::FirstBackOffMs);
    const Answer later = ask(service, &context, &stall);
    ASSERT_TRUE(later.reply.has_value());
    EXPECT_FALSE(later.reply->ok);
    EXPECT_TRUE(QTest::qWaitFor([&] { return attempts >= 1; }, 2000));
}

TEST(LibraryService, TheFirstRequestAfterAServerRestartReconnectsAndSucceeds)
{
    TempFolder folder;
    LibrarySettings settings;
    QString reason;
    if (!freshLibrarySettings(Engine::PostgreSql, folder, &settings, &reason))
        GTEST_SKIP() << reason.toStdString();
    LibraryService service(settings);
    LibraryModel model(&service);
    QSignalSpy opened(&model, &LibraryModel::opened);
    QSignalSpy failed(&model, &LibraryModel::failed);
    model.open(20, QString());
    ASSERT_TRUE(opened.wait(20000));
    ASSERT_TRUE(PgTestServer::instance().restart());
    // A search as the first request after the drop.
    model.open(22, QStringLiteral("远方"));
    ASSERT_TRUE(opened.wait(20000)) << (failed.isEmpty() ? std::string("no answer")
                                                         : failed.first().first().value<LibraryReply>().error.toStdString());
    EXPECT_EQ(model.recordCount(), 1);
}
