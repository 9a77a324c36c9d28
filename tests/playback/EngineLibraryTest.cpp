// The engine library is loaded off the window thread when the first medium of a run plays:
// the request waits for it without holding the window, and only the user's last choice plays.
#include "playback/TdisplayFrm.h"

#include <QTest>

class EngineLibraryTest : public QObject
{
    Q_OBJECT

private slots:
    void theLastRequestRunsOnceTheLibraryHasLoaded()
    {
        TdisplayFrm display;
        // Nothing in this process has loaded the library yet.
        QStringList ran;
        // A stop before anything waits drops nothing.
        display.dropWaitingRequest();
        QVERIFY(!display.enginesReady([&ran] { ran << QStringLiteral("first"); }));
        QVERIFY(!display.enginesReady([&ran] { ran << QStringLiteral("second"); }));
        QVERIFY(ran.isEmpty());

        QTRY_COMPARE(ran, QStringList{QStringLiteral("second")});
        QVERIFY(display.enginesReady([] {}));
        // From now on engines are created at once.
        QVERIFY(display.enginesReady([&ran] { ran << QStringLiteral("unused"); }));
        QCoreApplication::processEvents();
        QCOMPARE(ran, QStringList{QStringLiteral("second")});
    }
};

QTEST_MAIN(EngineLibraryTest)
#include "EngineLibraryTest.moc"
