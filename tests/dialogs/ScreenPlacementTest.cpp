#include "ScreenPlacement.h"

#include <QtTest>

// The placement rules on a 1280 × 800 screen whose panel takes the bottom 40 pixels.
class ScreenPlacementTest : public QObject
{
    Q_OBJECT

private:
    const QRect area{0, 0, 1280, 760};

private Q_SLOTS:
    void keepInside_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("placed");
        QTest::newRow("inside stays") << QRect(100, 100, 382, 300) << QRect(100, 100, 382, 300);
        QTest::newRow("off the left edge") << QRect(-112, 104, 382, 300) << QRect(0, 104, 382, 300);
        QTest::newRow("under the panel") << QRect(900, 600, 374, 302) << QRect(900, 458, 374, 302);
        QTest::newRow("past the right and top")
            << QRect(1200, -30, 374, 302) << QRect(906, 0, 374, 302);
        QTest::newRow("saved on a larger screen")
            << QRect(2500, 1300, 270, 103) << QRect(1010, 657, 270, 103);
        // Too big for the area: its title strip stays on the screen.
        QTest::newRow("larger than the area")
            << QRect(-50, -50, 1400, 900) << QRect(0, 0, 1400, 900);
    }
    void keepInside()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, placed);
        QCOMPARE(ScreenPlacement::keepInside(frame, area), placed);
    }

    void docked_data()
    {
        QTest::addColumn<QRect>("mainFrame");
        QTest::addColumn<QRect>("below"); // the docked place the window asks for
        QTest::addColumn<QRect>("placed");
        QTest::newRow("room below")
            << QRect(400, 200, 270, 103) << QRect(288, 304, 382, 300) << QRect(288, 304, 382, 300);
        QTest::newRow("near the left edge, right edges no longer aligned")
            << QRect(20, 200, 270, 103) << QRect(-92, 304, 382, 300) << QRect(0, 304, 382, 300);
        QTest::newRow("near the bottom: above the main window")
            << QRect(400, 600, 270, 103) << QRect(288, 704, 382, 300) << QRect(288, 299, 382, 300);
        // Kept inside only, it would cover the main window's controls.
        QTest::newRow("no room above either: beside the main window")
            << QRect(400, 200, 270, 103) << QRect(288, 304, 382, 700) << QRect(18, 60, 382, 700);
    }
    void docked()
    {
        QFETCH(QRect, mainFrame);
        QFETCH(QRect, below);
        QFETCH(QRect, placed);
        QCOMPARE(ScreenPlacement::docked(below, mainFrame, area), placed);
    }

    void clearOf_data()
    {
        QTest::addColumn<QRect>("wanted");
        QTest::addColumn<QList<QRect>>("avoid");
        QTest::addColumn<QRect>("placed");
        const QRect main(505, 20, 270, 103);
        const QRect list(393, 124, 382, 300);
        QTest::newRow("already clear")
            << QRect(800, 44, 374, 302) << QList<QRect>{main, list} << QRect(800, 44, 374, 302);
        // Over the main window's title strip: moved the shortest way off it...
        QTest::newRow("over the main window")
            << QRect(505, 44, 374, 302) << QList<QRect>{main} << QRect(505, 123, 374, 302);
        // ...and off the list window docked below it too.
        QTest::newRow("beside both windows")
            << QRect(505, 44, 374, 302) << QList<QRect>{main, list} << QRect(775, 44, 374, 302);
        // The main window fills the width: below it is the only room.
        QTest::newRow("room only below")
            << QRect(300, 100, 374, 302) << QList<QRect>{QRect(0, 50, 1280, 103)}
            << QRect(300, 153, 374, 302);
        // No place clear of both: clear of the main window still.
        QTest::newRow("clear of the main window only")
            << QRect(300, 100, 374, 302)
            << QList<QRect>{QRect(0, 50, 1280, 103), QRect(0, 153, 1280, 607)}
            << QRect(300, 153, 374, 302);
        QTest::newRow("no room at all: kept inside")
            << QRect(1000, 500, 374, 302) << QList<QRect>{area} << QRect(906, 458, 374, 302);
    }
    void clearOf()
    {
        QFETCH(QRect, wanted);
        QFETCH(QList<QRect>, avoid);
        QFETCH(QRect, placed);
        const QRect place = ScreenPlacement::clearOf(wanted, avoid, area);
        QCOMPARE(place, placed);
        QCOMPARE(place.size(), wanted.size());
        QVERIFY(area.contains(place));
    }
};

QTEST_MAIN(ScreenPlacementTest)
#include "ScreenPlacementTest.moc"
