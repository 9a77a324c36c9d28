#include "MainWindowFixture.h"

#include "ScreenPlacement.h"
#include "playback/PlaybackController.h"
#include "ui_TmainFrm.h"

#include <QProcess>
#include <QScreen>
#include <QSlider>
#include <QSystemTrayIcon>
#include <QTest>

// Where the player's windows come up on the screen, hiding to the tray and back, and the two
// bars of the main window.
class WindowPlacementTest : public QObject
{
    Q_OBJECT

private:
    static QRect area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    static void showAndWait(QWidget *window)
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    // Under a window manager Qt's frame geometry of a window just shown can be a 1x1
    // stand-in for a while; the placement rules read the frame as this does.
    static QRect frameOf(const QWidget *window) { return ScreenPlacement::expectedFrame(window); }

private Q_SLOTS:
    void dockedWindowsStayOnTheScreen_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QPoint>("mainAt");
        QTest::addColumn<bool>("above"); // docked above the main window, for want of room below
        const QPoint leftEdge(10, 150);
        const QPoint rightEdge(area().right() - 200, 150);
        const QPoint bottomEdge(300, area().bottom() - 150);
        QTest::newRow("list, left edge") << "list" << leftEdge << false;
        QTest::newRow("list, bottom edge") << "list" << bottomEdge << true;
        QTest::newRow("audio, right edge") << "audio" << rightEdge << false;
        QTest::newRow("audio, bottom edge") << "audio" << bottomEdge << true;
        QTest::newRow("play settings, bottom edge") << "video" << bottomEdge << true;
    }
    void dockedWindowsStayOnTheScreen()
    {
        QFETCH(QString, window);
        QFETCH(QPoint, mainAt);
        QFETCH(bool, above);
        MainWindowFixture f;
        f.main->move(mainAt);
        showAndWait(f.main.get());
        QWidget *side = window == "list"    ? static_cast<QWidget *>(f.list.get())
                        : window == "audio" ? static_cast<QWidget *>(f.audio.get())
                                            : static_cast<QWidget *>(f.video.get());
        showAndWait(side);
        const QRect mainFrame = frameOf(f.main.get());
        const QRect frame = frameOf(side);
        QVERIFY2(area().contains(frame), qPrintable(QDebug::toString(frame)));
        if (above)
            QCOMPARE(frame.bottom(), mainFrame.top() - 2);
        else
            QCOMPARE(frame.top(), mainFrame.bottom() + 2);
    }

    void videoWindowOpensClearOfThePlayer_data()
    {
        QTest::addColumn<QPoint>("mainAt");
        QTest::addColumn<bool>("withList");
        // The video window's own place (505, 44) lies over the main window's title strip.
        QTest::newRow("over the title strip") << QPoint(450, 20) << false;
        QTest::newRow("over the title strip, list shown") << QPoint(420, 20) << true;
        QTest::newRow("clear, but past the screen's right edge") << QPoint(20, 20) << true;
    }
    void videoWindowOpensClearOfThePlayer()
    {
        QFETCH(QPoint, mainAt);
        QFETCH(bool, withList);
        MainWindowFixture f;
        f.main->move(mainAt);
        showAndWait(f.main.get());
        if (withList)
            showAndWait(f.list.get());
        QWidget *video = f.main->playback().videoWindow();
        showAndWait(video);
        const QRect frame = frameOf(video);
        QVERIFY2(area().contains(frame), qPrintable(QDebug::toString(frame)));
        QVERIFY(!frame.intersects(frameOf(f.main.get())));
    }

    void trayRestoreBringsTheWindowsBack_data()
    {
        QTest::addColumn<QPoint>("mainAt");
        QTest::addColumn<bool>("samePlace"); // else: brought back onto the screen
        QTest::newRow("where it was") << QPoint(37, 61) << true;
        QTest::newRow("left on a screen that is gone") << QPoint(3000, 2000) << false;
    }
    void trayRestoreBringsTheWindowsBack()
    {
        QFETCH(QPoint, mainAt);
        QFETCH(bool, samePlace);
        MainWindowFixture f;
        showAndWait(f.main.get());
        showAndWait(f.list.get());
        QWidget *video = f.main->playback().videoWindow();
        showAndWait(video);
        video->move(420, 250);
        f.main->move(mainAt);
        const QPoint listAt = f.list->pos();

        f.main->controls().SpeedButton7->click();
        QVERIFY(!f.main->MainFormShown);
        for (QWidget *window :
             {static_cast<QWidget *>(f.main.get()), static_cast<QWidget *>(f.list.get()), video})
            QVERIFY2(!window->isVisible(), window->metaObject()->className());
        QVERIFY(!f.audio->isVisible());

        f.main->menus().N10->trigger();
        QVERIFY(f.main->MainFormShown);
        for (QWidget *window :
             {static_cast<QWidget *>(f.main.get()), static_cast<QWidget *>(f.list.get()), video})
            QVERIFY2(window->isVisible(), window->metaObject()->className());
        QVERIFY(!f.audio->isVisible()); // hidden before: stays hidden
        QCOMPARE(f.list->pos(), listAt);
        QCOMPARE(video->pos(), QPoint(420, 250));
        if (samePlace)
            QCOMPARE(f.main->pos(), mainAt);
        else
            QVERIFY2(area().contains(frameOf(f.main.get())),
                     qPrintable(QDebug::toString(frameOf(f.main.get()))));
    }

    // A window the user moved with the window manager (or that the window manager placed)
    // comes back from the tray where it was, not where the window manager would place a new
    // window. Needs an X server with a window manager (tests/support/under-window-manager.sh).
    void trayRestoreKeepsThePlaceTheWindowManagerGave()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server with a window manager");
        MainWindowFixture f;
        showAndWait(f.main.get());
        showAndWait(f.list.get());
        // Moved as a pager or the window manager's own drag moves it: the program is only told.
        const QPoint movedTo(123, 234);
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                                   {QStringLiteral("windowmove"),
                                    QString::number(f.main->winId()),
                                    QString::number(movedTo.x()), QString::number(movedTo.y())}),
                 0);
        QTRY_COMPARE(f.main->pos(), movedTo);
        const QPoint listAt = f.list->pos();

        f.main->controls().SpeedButton7->click();
        QVERIFY(!f.main->isVisible());
        f.main->menus().N10->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        QTest::qWait(300); // a window manager's placement of the shown window arrives meanwhile
        QCOMPARE(f.main->pos(), movedTo);
        QCOMPARE(f.list->pos(), listAt);
    }

    void withoutTrayTheWindowIsMinimizedAndToldOnce()
    {
        MainWindowFixture f;
        f.main->trayAvailable = [] { return false; };
        showAndWait(f.main.get());
        QLabel *status = f.main->controls().Label1;
        for (int time = 0; time < 3; ++time) {
            // The hide-to-tray button, a double click on the title strip, and the setup
            // dialog's "show the main window" box unticked.
            if (time == 0)
                f.main->controls().SpeedButton7->click();
            else if (time == 1)
                QTest::mouseDClick(f.main->controls().Panel2, Qt::LeftButton);
            else
                f.main->setMainVisible(false);
            QVERIFY(f.main->isVisible());
            QTRY_VERIFY_WITH_TIMEOUT(f.main->isMinimized(), 2000);
            QVERIFY(f.main->MainFormShown);
            QVERIFY(!f.main->TrayIcon1->isVisible());
            QCOMPARE(status->text(), time == 0 ? TmainFrm::NoTrayText : QStringLiteral("已停止"));
            f.main->showNormal();
            f.main->setStatusText(QStringLiteral("已停止"));
        }
    }

    // Drawn, the two tracks have a gap between them: along the bars' middle line, between the
    // position knob (at the start) and the volume knob (at the end), some pixels show neither
    // a track nor a fill.
    void positionAndVolumeBarsAreApart()
    {
        MainWindowFixture f;
        showAndWait(f.main.get());
        Ui::TmainFrm &ui = f.main->controls();
        ui.TrackBar2->setValue(0);
        ui.TrackBar1->setValue(ui.TrackBar1->maximum());
        const QImage picture = f.main->grab().toImage();
        const QList<QColor> drawn{QColor(0x30, 0x30, 0x30), QColor(0x10, 0x10, 0x10),
                                  QColor(0x2e, 0x7d, 0x32), QColor(0x1f, 0x6f, 0xb2)};
        auto isTrack = [&drawn](const QColor &pixel) {
            for (const QColor &colour : drawn)
                if (qAbs(pixel.red() - colour.red()) < 16 &&
                    qAbs(pixel.green() - colour.green()) < 16 &&
                    qAbs(pixel.blue() - colour.blue()) < 16)
                    return true;
            return false;
        };
        const QPoint positionStart = ui.TrackBar2->mapTo(f.main.get(), QPoint(0, 0));
        const QPoint volumeStart = ui.TrackBar1->mapTo(f.main.get(), QPoint(0, 0));
        const int y = positionStart.y() + ui.TrackBar2->height() / 2;
        const int from = positionStart.x() + 20;                     // past the position knob
        const int to = volumeStart.x() + ui.TrackBar1->width() - 20; // before the volume knob
        int gap = 0;
        int longestGap = 0;
        for (int x = from; x < to; ++x) {
            gap = isTrack(picture.pixelColor(x, y)) ? 0 : gap + 1;
            longestGap = qMax(longestGap, gap);
        }
        QVERIFY2(isTrack(picture.pixelColor(from, y)), "the position track is where it is drawn");
        QVERIFY2(longestGap >= 4, qPrintable(QString::number(longestGap)));
    }
};

QTEST_MAIN(WindowPlacementTest)
#include "WindowPlacementTest.moc"
