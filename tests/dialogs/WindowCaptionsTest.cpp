// The captions the window manager is given: the player's own, without trailing blanks.
#include "WindowCaptions.h"

#include <QWidget>
#include <QWindow>
#include <QtTest>

class WindowCaptionsTest : public QObject
{
    Q_OBJECT

private slots:
    // Called once, before any test window is made.
    void initTestCase() { WindowCaptions::trimForWindowManager(); }

    void trailingBlanksStayWithTheProgram_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");
        // The 36 trailing spaces are trimmed from the shown title.
        QTest::newRow("padded") << QStringLiteral("Velmaris<测试.mp3>") + QString(36, QLatin1Char(' '))
                                << QStringLiteral("Velmaris<测试.mp3>");
        // Ideographic spaces count as blanks and go together with the ASCII spaces in front of
        // them.
        QTest::newRow("ideographic spaces") << QStringLiteral("当前媒体列表       ") +
                                                   QString(8, QChar(0x3000))
                                            << QStringLiteral("当前媒体列表");
        QTest::newRow("leading blanks kept") << QStringLiteral("  播放设置  ")
                                             << QStringLiteral("  播放设置");
        QTest::newRow("plain") << QStringLiteral("音频控制") << QStringLiteral("音频控制");
    }
    void trailingBlanksStayWithTheProgram()
    {
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        QWidget window;
        // The window is shown under another title first, so the caption change reaches a window
        // that already has a native handle.
        window.setWindowTitle(QStringLiteral("before"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setWindowTitle(caption);
        // The widget keeps the caption as set; only the native window's title is trimmed.
        QCOMPARE(window.windowTitle(), caption); // what the program reads back
        QCOMPARE(window.windowHandle()->title(), shown);

        // A native window made anew (new window flags) gets the trimmed caption as well.
        window.setWindowFlags(Qt::Tool);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowHandle()->title(), shown);
        QCOMPARE(window.windowTitle(), caption);
    }
};

QTEST_MAIN(WindowCaptionsTest)
#include "WindowCaptionsTest.moc"
