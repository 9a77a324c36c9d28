/*
 * Runs the tool binary as a child process, using a fresh copy for each test function. The copy
 * sits in a temporary folder beside its settings file and installed-version file, and the settings
 * point at a TestHttpServer in this process. init builds the folder and the server. run starts the
 * tool with a controlled display environment and waits for it in the event loop while the server
 * answers, and cleanup tears both down. Each test checks the exit code, the message boxes echoed
 * on standard error, the paths requested from the server and the settings file afterwards.
 */
#include "IniFile.h"
#include "TempFolder.h"
#include "TestHttpServer.h"

#include <QProcess>
#include <QtTest>

// Runs the real tool as the player starts it: a copy of the program in a folder of its own,
// beside its settings file and installed version. The boxes it would show are written to
// standard error instead (VELMARIS_TOOL_BOX_ECHO), so a run never waits for a click.
class ToolProcessTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempFolder> m_folder;
    std::unique_ptr<TestHttpServer> m_server;
    // Path of the copy that every run starts.
    QString m_tool;

    struct Run
    {
        bool finished = false;
        int exitCode = -1;
        // One entry per box the tool echoed, in the order it echoed them.
        QStringList boxes; // "icon|caption|text"
    };

    // Offscreen selects the offscreen platform, None leaves no display variable set, and
    // Unreachable names an X display that cannot be opened.
    enum class Display { Offscreen, None, Unreachable };

    // Waits in the event loop, so the test's own server answers the tool meanwhile.
    Run run(const QStringList &arguments, Display display = Display::Offscreen)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VELMARIS_TOOL_BOX_ECHO", "1");
        // Every display variable inherited from the test's own environment is removed first, so
        // only the Display choice decides what the tool sees.
        environment.remove("QT_QPA_PLATFORM");
        environment.remove("WAYLAND_DISPLAY");
        environment.remove("DISPLAY");
        if (display == Display::Offscreen)
            environment.insert("QT_QPA_PLATFORM", "offscreen");
        else if (display == Display::Unreachable)
            environment.insert("DISPLAY", ":97"); // no X server answers there
        process.setProcessEnvironment(environment);
        process.start(m_tool, arguments);
        Run result;
        // When the tool fails to start, finished stays false and exitCode stays -1.
        if (!process.waitForStarted(5000))
            return result;
        QSignalSpy finished(&process, &QProcess::finished);
        // QSignalSpy::wait spins the event loop, so the in-process server keeps answering for up
        // to 15 seconds.
        result.finished = finished.wait(15000);
        if (!result.finished) {
            // A tool that is still running is killed and reaped before the result goes back, so it
            // does not run on past the test.
            process.kill();
            process.waitForFinished(5000);
            return result;
        }
        // -2 marks a run that did not end normally, such as a crash.
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        const QList<QByteArray> lines = process.readAllStandardError().split('\n');
        for (const QByteArray &line : lines) {
            // An echoed box is a line of tab-separated fields after "box"; for example,
            // "box\terror\tCaption\tText" becomes "error|Caption|Text".
            if (line.startsWith("box\t"))
                result.boxes.append(QString::fromUtf8(line.mid(4)).replace('\t', '|'));
        }
        return result;
    }

    void writeSettings(const QByteArray &server)
    {
        // The bgImage section is an unrelated setting that later tests expect to survive the
        // tool's writes.
        m_folder->write("plyset.ini",
                        "[bgImage]\r\nSkinMode=1\r\n[Update]\r\nServer=" + server + "\r\n");
    }

private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<TempFolder>();
        m_tool = m_folder->file("tool");
        // TOOL_BINARY names the built tool; copying it gives every test a program in a folder of
        // its own.
        QVERIFY(QFile::copy(QStringLiteral(TOOL_BINARY), m_tool));
        QFile::setPermissions(m_tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The installed version. In the tests below, a verinfo offering 6.0.0 counts as nothing
        // newer and 9.0 counts as newer.
        m_folder->write("sysversion", "6.0.0\n");
        m_server = std::make_unique<TestHttpServer>();
        QVERIFY(m_server->start());
        writeSettings(m_server->baseUrl().toUtf8());
    }

    void cleanup()
    {
        m_server.reset();
        m_folder.reset();
    }

    void withoutArgumentsItRefusesToRun()
    {
        const Run result = run({});
        QVERIFY(result.finished);
        QCOMPARE(result.exitCode, 0);
        // The refusal still exits with code 0 and never contacts the server.
        QCOMPARE(result.boxes, QStringList{"error|Velmaris|该程序不能单独运行!"});
        QVERIFY(m_server->requests().isEmpty());
    }

    void argumentsThatStartNoRequestEndAtOnce_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("only /kill") << QStringList{"/kill"};
        QTest::newRow("no switch") << QStringList{"update", "tip"};
        // Switches are matched whole, so "/updates" and "/tip2" start nothing.
        QTest::newRow("switch with more after it") << QStringList{"/updates", "/tip2"};
    }

    void argumentsThatStartNoRequestEndAtOnce()
    {
        QFETCH(QStringList, arguments);
        const Run result = run(arguments);
        QVERIFY(result.finished);
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.boxes.isEmpty());
        QVERIFY(m_server->requests().isEmpty());
    }

    void tipIsStoredForThePlayer_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("/tip") << QStringList{"/tip"};
        // The same switch in upper case must behave the same way.
        QTest::newRow("/TIP") << QStringList{"/TIP"};
    }

    void tipIsStoredForThePlayer()
    {
        QFETCH(QStringList, arguments);
        m_server->setRoute(
            "/download/tip.txt",
            TestHttpServer::answer(200, QStringLiteral("新版本已发布\r\n详见网站\r\n").toUtf8()));
        const Run result = run(arguments);
        QVERIFY(result.finished);
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.boxes.isEmpty());
        const IniFile settings(m_folder->file("plyset.ini"));
        QCOMPARE(settings.readString("OnlineTip", "Content", QString()),
                 QStringLiteral("新版本已发布"));
        QCOMPARE(settings.readInteger("bgImage", "SkinMode", 0), 1);
    }

    void silentRunsEndWithoutAWord_data()
    {
        QTest::addColumn<QByteArray>("server");
        QTest::addColumn<QString>("argument");
        QTest::newRow("unknown host, /autoupdate")
            << QByteArray("http://update.velmaris.invalid") << QString("/autoupdate");
        QTest::newRow("refused, /tip")
            << QStringLiteral("http://127.0.0.1:%1").arg(TestHttpServer::closedPort()).toUtf8()
            << QString("/tip");
        // An empty server column means the test's own server, which has no verinfo route and
        // answers 404. "newest" also means that server, but with a verinfo offering the installed
        // 6.0.0.
        QTest::newRow("404, /autoupdate") << QByteArray() << QString("/autoupdate");
        QTest::newRow("nothing newer, /autoupdate")
            << QByteArray("newest") << QString("/autoupdate");
    }

    void silentRunsEndWithoutAWord()
    {
        QFETCH(QByteArray, server);
        QFETCH(QString, argument);
        if (server == "newest")
            m_server->setRoute("/download/verinfo.ini",
                               TestHttpServer::answer(200, "Version=6.0.0\r\n"));
        if (server.isEmpty() || server == "newest")
            server = m_server->baseUrl().toUtf8();
        writeSettings(server);
        const QByteArray before = m_folder->read("plyset.ini");
        const Run result = run({argument});
        QVERIFY(result.finished);
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.boxes.isEmpty());
        // The file must be byte-for-byte unchanged, so a silent failure may not rewrite the
        // settings.
        QCOMPARE(m_folder->read("plyset.ini"), before);
    }

    void interactiveCheckReportsARefusedConnectionAndEnds()
    {
        writeSettings(
            QStringLiteral("http://127.0.0.1:%1").arg(TestHttpServer::closedPort()).toUtf8());
        const Run result = run({"/update"});
        QVERIFY(result.finished);
        QCOMPARE(result.exitCode, 0);
        // The same box is expected twice, both times with no icon.
        QCOMPARE(result.boxes, QStringList(2, "none|Velmaris在线升级|无法连接到服务器!"));
    }

    // The player starts the silent switches whether or not a display is there.
    void silentSwitchesRunWithoutADisplay_data()
    {
        QTest::addColumn<int>("display");
        QTest::newRow("no DISPLAY") << int(Display::None);
        QTest::newRow("DISPLAY that cannot be opened") << int(Display::Unreachable);
    }

    void silentSwitchesRunWithoutADisplay()
    {
        QFETCH(int, display);
        m_server->setRoute("/download/tip.txt", TestHttpServer::answer(200, "tip"));
        // 9.0 is newer than the installed 6.0.0, so the /autoupdate run below finds an update.
        m_server->setRoute("/download/verinfo.ini", TestHttpServer::answer(200, "Version=9.0\r\n"));

        const Run tip = run({"/kill", "/tip"}, Display(display));
        QVERIFY(tip.finished);
        QCOMPARE(tip.exitCode, 0);
        QVERIFY(tip.boxes.isEmpty());
        QCOMPARE(IniFile(m_folder->file("plyset.ini")).readString("OnlineTip", "Content", ""),
                 QStringLiteral("tip"));

        // A newer version found with nobody to ask: the run ends, nothing is downloaded.
        const Run check = run({"/autoupdate"}, Display(display));
        QVERIFY(check.finished);
        QCOMPARE(check.exitCode, 0);
        QVERIFY(check.boxes.isEmpty());
        // No manifest request shows that no download began.
        QCOMPARE(m_server->countOf("/download/update.manifest"), 0);

        const Run window = run({"/update"}, Display(display));
        QVERIFY(window.finished);
        QCOMPARE(window.exitCode, 0);
        // Only the interactive switch needs a window, so only it reports the missing display.
        QCOMPARE(window.boxes,
                 QStringList{"error|Velmaris在线升级|没有可用的图形显示，无法打开升级窗口。"});
    }

    void killEndsTheRunningPlayerThenTheNextSwitchRuns()
    {
        const QString player = m_folder->file("velmaris");
        // A copy of /bin/sleep, named as the player's program, is the process that /KILL must end.
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), player));
        QFile::setPermissions(player, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcess sleeper;
        sleeper.start(player, {"30"});
        QVERIFY(sleeper.waitForStarted(5000));
        m_server->setRoute("/download/tip.txt", TestHttpServer::answer(200, "tip"));

        const Run result = run({"/KILL", "/tip"});
        QVERIFY(result.finished);
        QCOMPARE(result.exitCode, 0);
        QTRY_COMPARE_WITH_TIMEOUT(sleeper.state(), QProcess::NotRunning, 5000);
        // CrashExit means the sleeper was ended by a signal, not by its 30 seconds running out.
        QCOMPARE(sleeper.exitStatus(), QProcess::CrashExit);
        // After the kill, the tip switch still runs and makes the only request.
        QCOMPARE(m_server->requests(), QList<QByteArray>{"/download/tip.txt"});
    }
};

// The test class is declared in this .cpp, so its moc output is included here for Q_OBJECT.
QTEST_MAIN(ToolProcessTest)
#include "ToolProcessTest.moc"
