#include "InstanceMarker.h"
#include "TempFolder.h"

#include <QProcess>
#include <QtTest>

#include <csignal>

// Runs the real player as a user would: a second start replaces the first, and a normal end
// writes the settings file beside the program.
class LaunchTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void secondStartEndsTheFirstAndANormalEndSaves()
    {
        TempFolder folder;
        const QString program = folder.file("velmaris");
        QVERIFY(QFile::copy(QStringLiteral(VELMARIS_BINARY), program));
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QProcess first;
        first.start(program, {});
        QVERIFY(first.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(markerIsHeld(), 10000);

        QProcess second;
        second.start(program, {});
        QVERIFY(second.waitForStarted(5000));
        QVERIFY(first.waitForFinished(10000));
        QCOMPARE(first.exitStatus(), QProcess::CrashExit);
        QVERIFY2(!QFile::exists(folder.file("plyset.ini")), "an ended player saves nothing");

        QTRY_VERIFY_WITH_TIMEOUT(markerIsHeld(), 10000);
        QCOMPARE(second.state(), QProcess::Running);
        // Ending it before it handles SIGTERM would be a kill, not a normal end.
        QTRY_VERIFY_WITH_TIMEOUT(catchesTerminate(second.processId()), 10000);
        ::kill(second.processId(), SIGTERM);
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        // Started without a file, it showed the welcome tip: that start is counted too.
        QCOMPARE(folder.read("plyset.ini"),
                 QByteArray("[bgImage]\r\nbgFile=\r\nSkinFile=\r\nStretch=1\r\nAutoPlay=1\r\n"
                            "OrderPlay=1\r\nLoopPlay=1\r\nAutoTip=1\r\nSeacthLevel=2\r\n"
                            "SkinMode=0\r\nStartCount=1\r\n"));
    }

    // A damaged skin worn at the last run makes start-up show a message box; a request to end
    // that comes while it shows ends the player the normal way instead of letting start-up
    // go on into a message loop nobody ends.
    void terminateDuringAStartUpMessageEndsThePlayer()
    {
        TempFolder folder;
        const QString program = folder.file("velmaris");
        QVERIFY(QFile::copy(QStringLiteral(VELMARIS_BINARY), program));
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        folder.write("damaged.SKN", QByteArray("qres\0\0\0\x03\xff\xff\xff\xf0", 12));
        folder.write("plyset.ini", "[bgImage]\r\nSkinFile=" + folder.file("damaged.SKN").toUtf8() +
                                       "\r\nSkinMode=1\r\nAutoTip=0\r\n");

        QProcess player;
        player.start(program, {});
        QVERIFY(player.waitForStarted(5000));
        // The skin is about to load once start-up marks it; the box follows at once.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.file("skin-start.lock")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(catchesTerminate(player.processId()), 10000);
        QTest::qWait(500);
        QCOMPARE(player.state(), QProcess::Running);
        ::kill(player.processId(), SIGTERM);
        QVERIFY2(player.waitForFinished(5000), "the player kept running");
        QCOMPARE(player.exitStatus(), QProcess::NormalExit);
        QCOMPARE(player.exitCode(), 0);
        // A normal end writes the settings, the look as it was asked for.
        const QByteArray settings = folder.read("plyset.ini");
        QVERIFY2(settings.contains("SkinMode=1\r\n") && settings.contains("Stretch="),
                 settings.constData());
    }

    // Without a display the player says so in one line and ends with its own code, not with
    // Qt's abort (134); a display that is named but unreachable ends the same way.
    void withoutDisplayOneLineAndOwnExitCode_data()
    {
        QTest::addColumn<QString>("display");
        QTest::newRow("no display") << QString();
        QTest::newRow("unreachable display") << QStringLiteral(":97");
    }
    void withoutDisplayOneLineAndOwnExitCode()
    {
        QFETCH(QString, display);
        QProcess player;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("DISPLAY"));
        if (!display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), display);
        player.setProcessEnvironment(env);
        player.start(QStringLiteral(VELMARIS_BINARY), {});
        QVERIFY(player.waitForFinished(10000));
        QCOMPARE(player.exitStatus(), QProcess::NormalExit);
        QCOMPARE(player.exitCode(), 3);
        const QList<QByteArray> lines = player.readAllStandardError().trimmed().split('\n');
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains("DISPLAY"), lines.first().constData());
    }

private:
    static bool catchesTerminate(qint64 pid)
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("SigCgt:"))
                return line.mid(7).trimmed().toULongLong(nullptr, 16) & (1ULL << (SIGTERM - 1));
        return false;
    }

    static bool markerIsHeld()
    {
        InstanceMarker probe;
        return !probe.tryTake();
    }
};

QTEST_MAIN(LaunchTest)
#include "LaunchTest.moc"
