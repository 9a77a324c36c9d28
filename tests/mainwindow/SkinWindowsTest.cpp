/*
 * Drives the player's main, list, audio and video windows through the built-in look and loaded
 * skins, and checks what each window shows. Each test builds a MainWindowFixture; some first seed
 * plyset.ini in the program folder through the fixture's callback, so the windows read it at
 * start. Looks are then switched through menu actions, and the tests inspect style sheets, window
 * flags, the title strip, grabbed pixels and the recorded settings. The fixture's scripted dialogs
 * answer file-open requests from a queue, which must be filled before the menu entry that asks.
 * They also record each message and dialog call so tests can check them afterwards.
 */
#include "MainWindowFixture.h"

#include "Contrast.h"

#include "IniFile.h"
#include "playback/PlaybackController.h"
#include "skin/SkinEngine.h"
#include "songtext/SlideWindow.h"
#include "songtext/TsongtxtFrm.h"
#include "ui_TmainFrm.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSystemTrayIcon>
#include <QWindow>
#include <QtTest>

#include <functional>

namespace {

// Path of a .SKN file the build places in the skin folder. The name is used as given, so "jade"
// becomes jade.SKN in that folder, with the upper-case extension.
QString sampleSkin(const char *name)
{
    return QStringLiteral(VELMARIS_SKIN_FOLDER "/%1.SKN").arg(QLatin1String(name));
}

// The picture the build puts in the binary folder. It serves both as a recorded background and as
// the size reference for the image the main window loads.
QString sampleBackground()
{
    return QStringLiteral(VELMARIS_BIN_FOLDER "/background.png");
}

// Writes the three bgImage keys the player reads at start: background file, skin file and skin
// mode. Each call opens plyset.ini in the given folder. An empty skin or background is still
// written, as an empty string.
void writeSettings(const QString &folder, int mode, const QString &skin, const QString &bg)
{
    IniFile settings(folder + QStringLiteral("/plyset.ini"));
    settings.writeString(QStringLiteral("bgImage"), QStringLiteral("bgFile"), bg);
    settings.writeString(QStringLiteral("bgImage"), QStringLiteral("SkinFile"), skin);
    settings.writeInteger(QStringLiteral("bgImage"), QStringLiteral("SkinMode"), mode);
}

// Looks a control up by object name anywhere below the parent. If none exists, it aborts the whole
// run with qFatal, so callers can dereference the result without checks; a wrong name stops
// everything rather than failing one row.
template <typename T> T *child(QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

} // namespace

// The looks over the player's real windows and real ".SKN" files made by the build.
class SkinWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a recorded SkinMode with a skin path and the expected outcome. Mode 0 is the
    // built-in look even with a skin recorded. Modes 1 and 3 load the recorded skin. A skin file
    // that no longer exists leaves the windows unskinned but still framed.
    void startsInTheRecordedLook_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("skin");
        QTest::addColumn<bool>("skinned");
        QTest::addColumn<bool>("framed");
        QTest::newRow("built-in with a background") << 0 << sampleSkin("jade") << false << false;
        QTest::newRow("previous skin") << 1 << sampleSkin("jade") << true << true;
        QTest::newRow("chosen skin") << 3 << sampleSkin("night") << true << true;
        QTest::newRow("recorded skin deleted") << 1 << QStringLiteral("/gone/x.SKN") << false
                                               << true;
    }
    void startsInTheRecordedLook()
    {
        QFETCH(int, mode);
        QFETCH(QString, skin);
        QFETCH(bool, skinned);
        QFETCH(bool, framed);
        // The lambda captures the fetched row by reference and runs inside the fixture's
        // construction, so the settings exist before the windows read them.
        MainWindowFixture f([&](const QString &folder) {
            writeSettings(folder, mode, skin, sampleBackground());
        });
        QCOMPARE(f.main->SkinMode, mode);
        // A deleted skin file must not raise a message box; any collected messages are printed to
        // explain a failure.
        QVERIFY2(f.dialogs.messages().isEmpty(), qPrintable(f.dialogs.messages().join('\n')));
        QCOMPARE(f.main->SkinData1->isActive(), skinned);
        for (QWidget *window : {static_cast<QWidget *>(f.main.get()),
                                static_cast<QWidget *>(f.list.get()),
                                static_cast<QWidget *>(f.audio.get()),
                                static_cast<QWidget *>(f.video.get())}) {
            window->ensurePolished(); // as it is before it first shows
            // A skinned window's style sheet refers to images under the ":/skin/" resource prefix.
            // The empty check keeps an unstyled window at false.
            QCOMPARE(!window->styleSheet().isEmpty() &&
                         window->styleSheet().contains(QLatin1String(":/skin/")),
                     skinned);
            // A framed window gets the window manager's frame, so FramelessWindowHint must be
            // exactly the inverse of the expected framing for all four windows.
            QCOMPARE(bool(window->windowFlags() & Qt::FramelessWindowHint), !framed);
        }
        // Panel2 is the window's own title strip; it is hidden exactly when the window manager
        // supplies the frame.
        QCOMPARE(f.main->controls().Panel2->isHidden(), framed);
        QCOMPARE(child<QWidget>(f.list.get(), "Panel2")->isHidden(), framed);
        // The built-in look shows the background picture; the list window's toolbar wears it.
        QCOMPARE(f.main->builtInBackground().isNull(), mode != 0);
        if (mode == 0) {
            // The main window keeps the background picture at its file size rather than scaling it
            // to the window.
            QCOMPARE(f.main->background().size(), QImage(sampleBackground()).size());
            // Shown first, so the toolbar is checked in the state it has on screen.
            f.list->show();
            QVERIFY(child<QWidget>(f.list.get(), "ControlBar1")->autoFillBackground());
        }
    }

    // Menu entries switch every panel window; the choice and the skin are what exit records.
    void menuEntriesSwitchAllWindows()
    {
        MainWindowFixture f;
        f.main->show();
        f.list->show();
        // The answer is queued before N23 runs, because N23 asks for the skin file through the
        // scripted open dialog.
        f.dialogs.openAnswers.enqueue({sampleSkin("ink")});
        f.main->menus().N23->trigger();
        // The last recorded dialog call must be the skin file chooser, identified by its caption.
        QCOMPARE(f.dialogs.calls.last().caption, QStringLiteral("选择皮肤文件"));
        QCOMPARE(f.main->SkinMode, 3);
        QVERIFY(f.main->isVisible());
        QVERIFY(f.list->isVisible());
        // The list window's sheet contains the engine's whole sheet, so one skin styles every
        // panel window.
        QVERIFY(f.list->styleSheet().contains(f.main->SkinData1->styleSheet()));
        QVERIFY(!(f.list->windowFlags() & Qt::FramelessWindowHint));
        QVERIFY(!child<QWidget>(f.list.get(), "ControlBar1")->autoFillBackground());
        // Skinned and framed, the main window drops its 21-pixel strip and is 82 high. In the
        // built-in look it is 103: the strip plus the 82-pixel body.
        QCOMPARE(f.main->height(), 82);

        f.main->menus().N21->trigger();
        QCOMPARE(f.main->SkinMode, 0);
        QVERIFY(!f.main->SkinData1->isActive());
        QCOMPARE(f.main->height(), 103);
        QVERIFY(f.list->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(f.main->isVisible());

        f.main->menus().N41->trigger(); // nothing recorded at start: framed, the engine as it was
        // N41 restores the look recorded at start, which here is none. The engine therefore stays
        // inactive, yet it still holds the last loaded file, ink. The window is framed, hence 82
        // high.
        QCOMPARE(f.main->SkinMode, 1);
        QVERIFY(!f.main->SkinData1->isActive());
        QCOMPARE(f.main->height(), 82);
        QCOMPARE(f.main->SkinData1->skinFile(), sampleSkin("ink"));
    }

    void exitRecordsTheLastSkin()
    {
        // A fresh temporary folder becomes the program folder, so the plyset.ini read back below
        // can only be the one written by this run.
        QTemporaryDir folder;
        AppPaths::setProgramFolderForTesting(folder.path());
        {
            ScriptedDialogs dialogs;
            TmainFrm main(std::unique_ptr<MixerDevice>(FakeMixerDevice::typicalCard()));
            dialogs.openAnswers.enqueue({sampleSkin("jade")});
            // Load jade, then go back to the built-in look. Exit must record mode 0 while still
            // remembering jade as the skin file.
            main.N23Click();
            main.N21Click();
        }
        IniFile settings(folder.filePath(QStringLiteral("plyset.ini")));
        // The -1 default makes a missing key fail the comparison instead of passing as 0.
        QCOMPARE(settings.readInteger(QStringLiteral("bgImage"), QStringLiteral("SkinMode"), -1), 0);
        QCOMPARE(settings.readString(QStringLiteral("bgImage"), QStringLiteral("SkinFile"), QString()),
                 sampleSkin("jade"));
    }

    // "系统设置" filled from the main window, OK applied to it.
    void settingsDialogAppliesToTheMainWindow()
    {
        // The picture shipped beside the program, in use as the background.
        MainWindowFixture f([](const QString &folder) {
            // The background is copied beside the program so that it equals the shipped default,
            // which is why CheckBox2 must start checked.
            const QString shipped = folder + QStringLiteral("/background.png");
            QFile::copy(sampleBackground(), shipped);
            writeSettings(folder, 0, QString(), shipped);
        });
        f.main->show();
        // The tray icon is made visible so that the dialog's OK can be seen turning it off.
        f.main->TrayIcon1->setVisible(true);
        QVERIFY(f.main->menus().N2->isEnabled());
        // The handler runs in place of the modal dialog; its return value becomes the dialog's
        // result.
        f.dialogs.dialogHandler = [](QDialog *dialog) {
            // QCOMPARE and QVERIFY return from the enclosing function on failure. They therefore
            // sit in an inner void lambda, so the handler still goes on to click and return a
            // result. A failure is caught after the menu returns.
            [&] {
                QCOMPARE(dialog->windowTitle(), QStringLiteral("系统设置"));
                QVERIFY(child<QRadioButton>(dialog, "RadioButton2")->isChecked());
                QVERIFY(child<QCheckBox>(dialog, "CheckBox6")->isChecked());
                QVERIFY(child<QCheckBox>(dialog, "CheckBox5")->isChecked());
                // Shipped default = the background in use.
                QVERIFY(child<QCheckBox>(dialog, "CheckBox2")->isChecked());
            }();
            // RadioButton1, CheckBox6 and CheckBox4 are changed and then OK (BitBtn1) is pressed.
            // The checks below expect the background cleared, the tray icon hidden and AutoPlay
            // inverted.
            child<QRadioButton>(dialog, "RadioButton1")->click();
            child<QCheckBox>(dialog, "CheckBox6")->click();
            child<QCheckBox>(dialog, "CheckBox4")->click();
            child<QPushButton>(dialog, "BitBtn1")->click();
            return dialog->result();
        };
        // Stored so the test checks a flip of whatever value was there.
        const bool autoPlay = f.main->AutoPlay;
        f.main->menus().N2->trigger();
        // Failures inside the handler only left the inner lambda, so they are detected here.
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(f.main->background().isNull());
        QVERIFY(f.main->BgFile.isEmpty());
        QVERIFY(!f.main->TrayIcon1->isVisible());
        QVERIFY(f.main->isVisible());
        QCOMPARE(f.main->AutoPlay, !autoPlay);
    }

    // Back in the built-in look after a skin, the display's status text and time stand out
    // from its black as they did before the skin (a skin's colours, taken off again, must not
    // leave the labels in the desktop's default text colour).
    void builtInLookAfterASkinShowsTheDisplay_data()
    {
        // One row per shipped skin, each taken through built-in, skin and built-in again.
        QTest::addColumn<QString>("skin");
        for (const char *name : {"jade", "night", "ink"})
            QTest::newRow(name) << sampleSkin(name);
    }
    void builtInLookAfterASkinShowsTheDisplay()
    {
        QFETCH(QString, skin);
        MainWindowFixture f;
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        Ui::TmainFrm &ui = f.main->controls();
        ui.Label1->setText(QStringLiteral("正在播放"));
        ui.Label2->setText(QStringLiteral("00:01:02"));
        // Grabs each label's place on the main window with its text and again with the text
        // removed, then restores the text. Contrast::pictureContrast turns the two grabs into a
        // value compared against 3.0.
        auto contrasts = [&] {
            QList<double> found;
            for (QLabel *label : {ui.Label1, ui.Label2}) {
                // The label's rectangle in main-window coordinates, so the grab includes whatever
                // the window paints behind the label.
                const QRect place(label->mapTo(f.main.get(), QPoint(0, 0)), label->size());
                const QImage with = f.main->grab(place).toImage();
                const QString text = label->text();
                label->setText(QString());
                found << Contrast::pictureContrast(with, f.main->grab(place).toImage());
                label->setText(text);
            }
            return found;
        };
        // The baseline in the built-in look before any skin. It must already reach 3.0, and the
        // round trip must reproduce it exactly.
        const QList<double> before = contrasts();
        for (double contrast : before)
            QVERIFY2(contrast >= 3.0, qPrintable(QString::number(contrast)));

        f.dialogs.openAnswers.enqueue({skin});
        f.main->menus().N23->trigger();
        QVERIFY(f.main->SkinData1->isActive());
        f.main->menus().N21->trigger();
        QCOMPARE(f.main->SkinMode, 0);
        // Exact equality, not merely at least 3.0: the labels must get back their original
        // colours.
        QCOMPARE(contrasts(), before);
    }

    // The song-text window keeps the system's look while every other window wears a skin:
    // its text, scroll bars and colours are drawn as without the skin.
    void songTextWindowIsNeverSkinned()
    {
        MainWindowFixture f;
        f.main->show();
        f.list->show();
        f.songText->ShowTip(QStringLiteral("欢迎使用\n").repeated(40), QStringLiteral("友情提示"));
        // current() is the song-text window showing the tip. It slides in, so grabs wait until the
        // slide has ended.
        TsongtxtFrm *window = f.songText->current();
        QVERIFY(window);
        QTRY_VERIFY_WITH_TIMEOUT(!Slide::isSliding(window), 3000);
        const QImage plain = window->grab().toImage();

        f.dialogs.openAnswers.enqueue({sampleSkin("jade")});
        f.main->menus().N23->trigger();
        QVERIFY(f.main->SkinData1->isActive());
        QVERIFY(f.list->styleSheet().contains(f.main->SkinData1->styleSheet()));
        // Pixel for pixel the same image while the other windows wear the skin.
        QCOMPARE(window->grab().toImage(), plain);

        // A tip shown after the skin is loaded must come up unskinned too, not only the window
        // that was already open.
        f.songText->ShowTip(QStringLiteral("欢迎使用\n").repeated(40), QStringLiteral("友情提示"));
        window = f.songText->current();
        QTRY_VERIFY_WITH_TIMEOUT(!Slide::isSliding(window), 3000);
        QCOMPARE(window->grab().toImage(), plain);
    }

    // Every control of the panel windows stays readable in every look: each button's picture
    // and each label's text stand out from what is behind them by WCAG's 3:1 for controls,
    // also pressed (checked). Disabled controls are left out, as WCAG leaves them out.
    void everyControlStandsOut_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("skin");
        // The built-in row passes no skin; writeSettings still records the shipped background.
        QTest::newRow("built-in, the shipped background") << 0 << QString();
        for (const char *name : {"jade", "night", "ink"})
            QTest::newRow(name) << 3 << sampleSkin(name);
    }
    void everyControlStandsOut()
    {
        QFETCH(int, mode);
        QFETCH(QString, skin);
        MainWindowFixture f([&](const QString &folder) {
            writeSettings(folder, mode, skin, sampleBackground());
        });
        QList<QWidget *> windows{f.main.get(), f.audio.get(), f.video.get()};
        for (QWidget *window : windows)
            window->show();
        for (QWidget *window : windows)
            QVERIFY(QTest::qWaitForWindowExposed(window));
        QStringList unreadable;
        // The control's place shot with its picture or text, and again without.
        auto measure = [&](QWidget *window, QWidget *control, const QString &state,
                           const std::function<void(bool)> &drawPicture) {
            const QRect place(control->mapTo(window, QPoint(0, 0)), control->size());
            const QImage with = window->grab(place).toImage();
            drawPicture(false);
            const QImage without = window->grab(place).toImage();
            drawPicture(true);
            const double contrast = Contrast::pictureContrast(with, without);
            if (contrast < 3.0)
                unreadable << QStringLiteral("%1/%2%3: %4:1")
                                  .arg(window->objectName(), control->objectName(), state)
                                  .arg(contrast, 0, 'f', 2);
        };
        for (QWidget *window : windows) {
            for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
                // Hidden buttons and buttons without an icon have nothing to measure.
                if (!button->isVisibleTo(window) || button->icon().isNull())
                    continue;
                // Enabled so the button is drawn in its enabled colours.
                button->setEnabled(true);
                const QIcon icon = button->icon();
                auto drawIcon = [&](bool on) { button->setIcon(on ? icon : QIcon()); };
                // The checked state is saved. The button is measured unchecked, then checked if it
                // is checkable, and finally restored.
                const bool checked = button->isChecked();
                button->setChecked(false);
                measure(window, button, QString(), drawIcon);
                if (button->isCheckable()) {
                    button->setChecked(true);
                    measure(window, button, QStringLiteral(" (pressed)"), drawIcon);
                }
                button->setChecked(checked);
            }
            for (QLabel *label : window->findChildren<QLabel *>()) {
                // Hidden, disabled or empty labels are skipped.
                if (!label->isVisibleTo(window) || !label->isEnabled() || label->text().isEmpty())
                    continue;
                const QString text = label->text();
                measure(window, label, QString(),
                        [&](bool on) { label->setText(on ? text : QString()); });
            }
        }
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QLatin1Char('\n'))));
    }

    // Under a window manager the round trip built-in look, skin, built-in look leaves the main
    // window where it was (its outer corner), and the docked list window touching it.
    void roundTripKeepsThePlace()
    {
        // Frames come from a window manager only on X11, so other platforms skip.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("frames come from a window manager (the test runs again under openbox)");
        MainWindowFixture f;
        // Moved before showing, so the frame's outer corner should land at 505,348.
        f.main->move(505, 348);
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        QTRY_COMPARE_WITH_TIMEOUT(f.main->frameGeometry().topLeft(), QPoint(505, 348), 2000);
        f.dialogs.openAnswers.enqueue({sampleSkin("jade")});
        f.main->menus().N23->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        // After the skin the window is framed, and framePosition, its outer corner, must stay
        // where it was.
        QTRY_COMPARE_WITH_TIMEOUT(f.main->windowHandle()->framePosition(), QPoint(505, 348), 2000);
        QTest::qWait(300); // the window manager's frame settles
        f.main->menus().N21->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        // Back in the built-in look the window is frameless, so the corner of its geometry is the
        // outer corner.
        QTRY_COMPARE_WITH_TIMEOUT(f.main->geometry().topLeft(), QPoint(505, 348), 2000);
        QTest::qWait(300);
        // Checked again after the pause, so a late move by the window manager also fails.
        QCOMPARE(f.main->geometry().topLeft(), QPoint(505, 348));
    }

    // With no window manager a skinned window gets no frame: it keeps its own title strip,
    // by which it can still be dragged.
    void withoutAWindowManagerTheStripStays()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server (the test runs again without a window manager)");
        // Probes for a window manager with a bare widget: non-zero frame margins after a pause
        // mean one is running. If the probe never gets exposed, a manager is assumed.
        const bool windowManager = [] {
            QWidget probe;
            probe.show();
            if (!QTest::qWaitForWindowExposed(&probe))
                return true;
            QTest::qWait(800);
            return !probe.windowHandle()->frameMargins().isNull();
        }();
        MainWindowFixture f;
        f.dialogs.openAnswers.enqueue({sampleSkin("night")});
        f.main->menus().N23->trigger();
        f.main->move(100, 100);
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        QWidget *strip = f.main->controls().Panel2;
        // With a manager the frame replaces the strip, so the test only checks that the strip
        // stays hidden.
        if (windowManager) {
            QTest::qWait(1200);
            QVERIFY(strip->isHidden());
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(strip->isVisible(), 3000);
        // Without a frame the window keeps its 21-pixel strip over the 82-pixel body: 103 in all.
        QCOMPARE(f.main->height(), 103);
        // The drag starts at the strip's centre and moves by 40,30, so the window must go from
        // 100,100 to 140,130.
        const QPoint grip = strip->mapToGlobal(QPoint(strip->width() / 2, strip->height() / 2));
        QTest::mousePress(strip, Qt::LeftButton, {}, strip->mapFromGlobal(grip));
        QTest::mouseMove(strip, strip->mapFromGlobal(grip + QPoint(40, 30)));
        QTest::mouseRelease(strip, Qt::LeftButton, {}, strip->mapFromGlobal(grip + QPoint(40, 30)));
        QTRY_COMPARE_WITH_TIMEOUT(f.main->pos(), QPoint(140, 130), 2000);
    }

    // Minimizing a panel window hides the player to the tray; maximizing the video window
    // is the full-screen command. Neither window keeps that state.
    void minimizeGoesToTheTray()
    {
        MainWindowFixture f;
        f.main->show();
        f.list->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.list.get()));
        // Minimizing is requested through the window handle, as a window manager would do it.
        f.list->windowHandle()->setWindowStates(Qt::WindowMinimized);
        QTRY_VERIFY_WITH_TIMEOUT(!f.main->isVisible(), 2000);
        QVERIFY(f.main->TrayIcon1->isVisible());
        QVERIFY(!f.main->MainFormShown);
        // The list window itself is restored rather than left minimized.
        QTRY_VERIFY_WITH_TIMEOUT(!f.list->isMinimized(), 2000);

        QWidget *video = f.main->playback().videoWindow();
        video->show();
        QVERIFY(QTest::qWaitForWindowExposed(video));
        // The maximize request becomes the full-screen command, and the maximized state is undone.
        video->windowHandle()->setWindowStates(Qt::WindowMaximized);
        QTRY_VERIFY_WITH_TIMEOUT(!video->isMaximized(), 2000);
    }
};

QTEST_MAIN(SkinWindowsTest)
#include "SkinWindowsTest.moc"
