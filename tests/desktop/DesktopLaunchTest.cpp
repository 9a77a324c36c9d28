// The real program on the desktop's bus: it takes its media-player name on a session bus, and
// where the session bus is missing it runs and ends as it always did, without a word about it.
#include "TempFolder.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QtTest>

#include <csignal>

class DesktopLaunchTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runsWithAndWithoutASessionBus_data()
    {
        QTest::addColumn<bool>("busThere");
        QTest::newRow("private session bus") << true;
        QTest::newRow("session bus address leads nowhere") << false;
    }

    void runsWithAndWithoutASessionBus()
    {
        QFETCH(bool, busThere);
        TempFolder folder;
        const QString program = folder.file(QStringLiteral("velmaris"));
        QVERIFY(QFile::copy(QStringLiteral(VELMARIS_BINARY), program));
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!busThere)
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                               QStringLiteral("unix:path=") +
                                   folder.file(QStringLiteral("no-bus")));
        // The desktop layer's own notes, silent by default, tell when it has tried the bus.
        environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                           QStringLiteral("velmaris.desktop.debug=true"));
        QProcess player;
        player.setProcessEnvironment(environment);
        player.start(program, {});
        QVERIFY(player.waitForStarted(5000));

        QByteArray errors;
        auto said = [&](const char *text) {
            errors += player.readAllStandardError();
            return errors.contains(text);
        };
        const char *outcome = busThere ? "on the session bus" : "no session bus";
        QTRY_VERIFY2_WITH_TIMEOUT(said(outcome), errors.constData(), 20000);
        if (busThere) {
            QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
            QTRY_VERIFY_WITH_TIMEOUT(
                bus->isServiceRegistered(QStringLiteral("org.mpris.MediaPlayer2.velmaris")), 5000);
        }
        QCOMPARE(player.state(), QProcess::Running);

        // A normal end, as the desktop's logout asks for it.
        ::kill(player.processId(), SIGTERM);
        QVERIFY(player.waitForFinished(10000));
        QCOMPARE(player.exitStatus(), QProcess::NormalExit);
        QCOMPARE(player.exitCode(), 0);
        errors += player.readAllStandardError();
        // Only the layer's own note mentions the bus; Qt's D-Bus module said nothing.
        const QByteArray rest = QByteArray(errors).replace(outcome, "");
        QVERIFY2(!rest.contains("DBus") && !rest.contains("D-Bus") && !rest.contains("dbus"),
                 errors.constData());
    }
};

QTEST_MAIN(DesktopLaunchTest)
#include "DesktopLaunchTest.moc"
