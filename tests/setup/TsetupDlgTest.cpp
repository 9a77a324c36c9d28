/*
 * Drives the setup dialog through its controls, found by object name, and checks both what it
 * shows and what OK hands back. Each test fills a TsetupDlg from a SetupState, clicks buttons,
 * then passes the old state and resultState to ApplySetup with a RecordingTarget; the target's
 * call list shows which main-window changes happen and in what order. Picture choices come from
 * ScriptedDialogs answers queued before the dialog asks, and the messages it shows are read back
 * from the same object. The red and blue pictures are written once in initTestCase into a folder
 * that all tests share.
 */
#include "setup/TsetupDlg.h"
#include "AppPaths.h"
#include "IniFile.h"
#include "ScriptedDialogs.h"
#include "TempFolder.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QProcess>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

namespace {

// Records what OK changes on the main window, in order.
class RecordingTarget : public SetupTarget
{
public:
    // One entry per setter call, in call order. The bool arguments go through QString::arg's
    // integer overload, so they read 0 or 1, as in "autoplay 0".
    QStringList calls;
    // Last pixmap handed to setBackground, so a test can compare it pixel by pixel with the
    // picture it chose.
    QPixmap picture;
    void setBackground(const QPixmap &p, bool stretch, const QString &file) override
    {
        picture = p;
        // Stretch comes first, then the file, so stretch off with the red picture records
        // "background 0 " followed by the red file's path.
        calls << QStringLiteral("background %1 %2").arg(stretch).arg(file);
    }
    void removeBackground() override { calls << QStringLiteral("no background"); }
    void setAutoPlay(bool on) override { calls << QStringLiteral("autoplay %1").arg(on); }
    void setTrayVisible(bool v) override { calls << QStringLiteral("tray %1").arg(v); }
    void setMainVisible(bool v) override { calls << QStringLiteral("main %1").arg(v); }
    void setAutoRun(bool on) override { calls << QStringLiteral("autorun %1").arg(on); }
    void setSearchLevel(int level) override { calls << QStringLiteral("level %1").arg(level); }
    void setRememberPositions(bool on) override { calls << QStringLiteral("remember %1").arg(on); }
};

// Another program writing the settings file: it holds the file's write lock for about three
// seconds and, as the update tool does, adds its own key under it before letting go.
class LockHolder
{
public:
    // The lock file sits beside the settings file as a hidden name: for /t/plyset.ini it is
    // /t/.plyset.ini.lock. flock -x holds it while the shell prints "locked", sleeps three seconds
    // and appends a section with CRLF line endings.
    explicit LockHolder(const QString &settingsPath)
    {
        const QFileInfo info(settingsPath);
        const QString lock = info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                             QStringLiteral(".lock");
        m_process.start(QStringLiteral("flock"),
                        {QStringLiteral("-x"), lock, QStringLiteral("-c"),
                         QStringLiteral("echo locked; sleep 3; printf '[OnlineTip]\\r\\nContent=tip\\r\\n' >> '%1'")
                             .arg(settingsPath)});
    }
    // QProcess kills a child that is still running when it is destroyed, so waiting first lets the
    // append finish.
    ~LockHolder() { m_process.waitForFinished(10000); }
    bool waitUntilHeld()
    {
        // The child prints "locked" only after flock has the lock, so seeing it proves the lock is
        // held. Five seconds covers the process start.
        return m_process.waitForReadyRead(5000) && m_process.readAll().startsWith("locked");
    }
    // flock exits with the shell command's status, so 0 means the lock was held, released and the
    // append succeeded.
    bool waitUntilReleased() { return m_process.waitForFinished(10000) && m_process.exitCode() == 0; }

private:
    QProcess m_process;
};

// Small single-colour image; the colours alone tell the pictures apart when same() compares
// previews.
QImage picture(const QColor &colour)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

class TsetupDlgTest : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests; it holds red.png and blue.png and, in shippedAndMissingDefaults,
    // background.png.
    TempFolder m_folder;
    QString m_red, m_blue;

    // qFatal stops the whole run when a name is missing, so later code never dereferences a null
    // control.
    template <typename T> T *child(TsetupDlg &dialog, const char *name)
    {
        T *found = dialog.findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    // click() on a disabled button does nothing, so the check turns a silent no-op into a failure.
    // A failing QVERIFY2 returns only from this helper; the test goes on but is already marked
    // failed.
    void click(TsetupDlg &dialog, const char *name)
    {
        QAbstractButton *button = child<QAbstractButton>(dialog, name);
        QVERIFY2(button->isEnabled(), name);
        button->click();
    }
    // Converts both sides to the pixmap's pixel format before comparing, so only the pixels
    // decide.
    static bool same(const QPixmap &a, const QImage &b) { return a.toImage() == b.convertToFormat(a.toImage().format()); }

private slots:
    void initTestCase()
    {
        m_red = m_folder.file(QStringLiteral("red.png"));
        m_blue = m_folder.file(QStringLiteral("blue.png"));
        QVERIFY(picture(Qt::red).save(m_red));
        QVERIFY(picture(Qt::blue).save(m_blue));
        // Makes the shared folder the program folder, so a background.png written there counts as
        // the picture shipped beside the program.
        AppPaths::setProgramFolderForTesting(m_folder.path());
    }

    // Positions 1 to 49 show their number in the label; 50, the bar's right end, shows "无数层"
    // instead.
    void depthLabel_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << QStringLiteral("目录搜索深度为:1层");
        QTest::newRow("3") << 3 << QStringLiteral("目录搜索深度为:3层");
        QTest::newRow("49") << 49 << QStringLiteral("目录搜索深度为:49层");
        QTest::newRow("right end") << 50 << QStringLiteral("目录搜索深度为:无数层");
    }
    void depthLabel()
    {
        QFETCH(int, position);
        QFETCH(QString, text);
        TsetupDlg dialog(nullptr);
        // Before fill the label already shows depth 1.
        QCOMPARE(child<QLabel>(dialog, "Label1")->text(), QStringLiteral("目录搜索深度为:1层"));
        SetupState state;
        state.SearchLevel = position;
        dialog.fill(state);
        QCOMPARE(child<QLabel>(dialog, "Label1")->text(), text);
        // resultState gives back the position unchanged, 50 included, so the label text is the
        // only place the right end differs.
        QCOMPARE(dialog.resultState(state).SearchLevel, position);
    }

    void withoutBackgroundTheControlsAreOff_data()
    {
        QTest::addColumn<bool>("chooseWithoutPicture");
        QTest::newRow("OK at once") << false;
        QTest::newRow("指定背景图像, nothing picked") << true;
    }
    void withoutBackgroundTheControlsAreOff()
    {
        QFETCH(bool, chooseWithoutPicture);
        TsetupDlg dialog(nullptr);
        SetupState state;
        // BgFile is set but Background stays null, the state left when the stored picture did not
        // load.
        state.BgFile = QStringLiteral("/gone/old.png"); // a file whose picture did not load
        dialog.fill(state);
        // With no picture RadioButton1 is chosen and every picture control, CheckBox3 included, is
        // disabled.
        QVERIFY(child<QRadioButton>(dialog, "RadioButton1")->isChecked());
        for (const char *name : {"SpeedButton1", "CheckBox1", "CheckBox2", "CheckBox3", "GroupBox1"})
            QVERIFY2(!child<QWidget>(dialog, name)->isEnabled(), name);
        if (chooseWithoutPicture) {
            // Choosing RadioButton2 enables browse, stretch, default and the group, but CheckBox3
            // stays off until a picture is browsed.
            click(dialog, "RadioButton2");
            for (const char *name : {"SpeedButton1", "CheckBox1", "CheckBox2", "GroupBox1"})
                QVERIFY2(child<QWidget>(dialog, name)->isEnabled(), name);
        }
        // BitBtn1 is OK in every test here.
        click(dialog, "BitBtn1");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const SetupState after = dialog.resultState(state);
        QVERIFY(after.Background.isNull());
        QVERIFY(after.BgFile.isEmpty());
        RecordingTarget target;
        // The first call ApplySetup makes is the background one, so removal shows up first.
        ApplySetup(state, after, target);
        QCOMPARE(target.calls.first(), QStringLiteral("no background"));
    }

    // OK applies in a fixed order; the tray icon is only touched when it changes.
    void trayUncheckedShowsTheMainWindow_data()
    {
        QTest::addColumn<bool>("trayShown");
        QTest::addColumn<bool>("mainShown");
        QTest::addColumn<bool>("uncheckTray");
        QTest::addColumn<QStringList>("calls");
        // Unchecking the tray icon makes the dialog check the main-window box, so "tray 0" is
        // followed by "main 1". The calls keep a fixed order: background, autoplay, tray, main,
        // autorun, level, remember.
        QTest::newRow("tray on, unchecked, main hidden")
            << true << false << true
            << QStringList{"no background", "autoplay 0", "tray 0", "main 1", "autorun 1",
                           "level 7", "remember 1"};
        // The tray setting did not change, so no "tray" entry is recorded and the main window
        // stays hidden.
        QTest::newRow("tray on, kept, main hidden")
            << true << false << false
            << QStringList{"no background", "autoplay 0", "main 0", "autorun 1", "level 7",
                           "remember 1"};
        // With the tray icon off, CheckBox5 is disabled and stays checked, so OK still sends "main
        // 1".
        QTest::newRow("tray off") << false << true << false
                                  << QStringList{"no background", "autoplay 0", "main 1",
                                                 "autorun 1", "level 7", "remember 1"};
    }
    // "记住播放位置" shows the main window's choice and OK hands back what the box says.
    void rememberPositionsFollowsTheBox_data()
    {
        // before is the state's value, toggle clicks the box once, and applied is the last call
        // that OK must produce.
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("toggle");
        QTest::addColumn<QString>("applied");
        QTest::newRow("on, kept") << true << false << "remember 1";
        QTest::newRow("on, turned off") << true << true << "remember 0";
        QTest::newRow("off, kept") << false << false << "remember 0";
        QTest::newRow("off, turned on") << false << true << "remember 1";
    }
    void rememberPositionsFollowsTheBox()
    {
        QFETCH(bool, before);
        QFETCH(bool, toggle);
        QFETCH(QString, applied);
        TsetupDlg dialog(nullptr);
        SetupState state;
        state.RememberPositions = before;
        dialog.fill(state);
        QCheckBox *box = child<QCheckBox>(dialog, "CheckBox8");
        QCOMPARE(box->text(), QStringLiteral("记住播放位置"));
        QCOMPARE(box->isChecked(), before);
        if (toggle)
            box->click();
        click(dialog, "BitBtn1");
        RecordingTarget target;
        ApplySetup(state, dialog.resultState(state), target);
        // The remember setting is applied last in ApplySetup's order, so only the last call is
        // checked.
        QCOMPARE(target.calls.last(), applied);
    }

    void trayUncheckedShowsTheMainWindow()
    {
        QFETCH(bool, trayShown);
        QFETCH(bool, mainShown);
        QFETCH(bool, uncheckTray);
        QFETCH(QStringList, calls);
        TsetupDlg dialog(nullptr);
        SetupState state;
        // Autoplay off, autorun on and depth 7 are fixed so every row expects the same "autoplay
        // 0", "autorun 1" and "level 7".
        state.TrayVisible = trayShown;
        state.MainVisible = mainShown;
        state.AutoPlay = false;
        state.AutoRun = true;
        state.SearchLevel = 7;
        dialog.fill(state);
        QCheckBox *tray = child<QCheckBox>(dialog, "CheckBox6");
        QCheckBox *main = child<QCheckBox>(dialog, "CheckBox5");
        QCOMPARE(tray->isChecked(), trayShown);
        // CheckBox5 can be changed only while the tray icon is on.
        QCOMPARE(main->isEnabled(), trayShown);
        QCOMPARE(main->isChecked(), mainShown);
        if (uncheckTray) {
            tray->click();
            // Unchecking the tray both checks CheckBox5 and disables it.
            QVERIFY(main->isChecked());
            QVERIFY(!main->isEnabled());
        }
        click(dialog, "BitBtn1");
        RecordingTarget target;
        ApplySetup(state, dialog.resultState(state), target);
        QCOMPARE(target.calls, calls);
    }

    void browsedPictureBecomesTheBackground()
    {
        ScriptedDialogs dialogs;
        // The queued answer is what the first open-file dialog returns.
        dialogs.openAnswers.enqueue({m_red});
        TsetupDlg dialog(nullptr);
        SetupState state;
        dialog.fill(state);
        click(dialog, "RadioButton2");
        click(dialog, "SpeedButton1");
        QCOMPARE(dialogs.calls.first().kind, QStringLiteral("open"));
        // The text handed to the open dialog must contain a "*.png" filter.
        QVERIFY(dialogs.calls.first().text.contains(QLatin1String("*.png")));
        QVERIFY(same(dialog.preview(), picture(Qt::red)));
        // Before OK the browsed file is held apart from the chosen one; ChosenBgFile is checked
        // only after OK.
        QCOMPARE(dialog.BrowsedBgFile(), m_red);
        // CheckBox3 turns on once a picture has been browsed.
        QVERIFY(child<QWidget>(dialog, "CheckBox3")->isEnabled());
        // Stretch is on by default after browsing.
        QVERIFY(dialog.previewStretched());
        click(dialog, "CheckBox1"); // stretch off
        QVERIFY(!dialog.previewStretched());
        click(dialog, "BitBtn1");
        QCOMPARE(dialog.ChosenBgFile(), m_red);

        const SetupState after = dialog.resultState(state);
        RecordingTarget target;
        ApplySetup(state, after, target);
        // Stretch was turned off, so the call reads "background 0 " plus the red path.
        QCOMPARE(target.calls.first(), QStringLiteral("background 0 ") + m_red);
        QVERIFY(same(target.picture, picture(Qt::red)));
    }

    // The depth bar is reached with Tab on its page, and the arrows move it.
    void depthBarByKeyboard()
    {
        TsetupDlg dialog(nullptr);
        SetupState state;
        state.SearchLevel = 3;
        dialog.fill(state);
        // Tab index 2 is the page holding ScrollBar1.
        child<QTabWidget>(dialog, "PageControl1")->setCurrentIndex(2);
        dialog.show();
        // Key events reach the focus chain only once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *bar = child<QScrollBar>(dialog, "ScrollBar1");
        bool reached = false;
        // Up to eight Tabs are allowed; the test fixes only that the bar can be reached, not where
        // it sits in the focus chain.
        for (int i = 0; i < 8 && !reached; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached = bar->hasFocus();
        }
        QVERIFY(reached);
        QTest::keyClick(bar, Qt::Key_Right);
        QTest::keyClick(bar, Qt::Key_Right);
        // From 3, two Right presses give 5 with a step of one; the Left press brings it to 4, and
        // the label follows.
        QCOMPARE(bar->value(), 5);
        QTest::keyClick(bar, Qt::Key_Left);
        QCOMPARE(child<QLabel>(dialog, "Label1")->text(), QStringLiteral("目录搜索深度为:4层"));
    }

    // After a picture is chosen with 浏览..., Enter presses 确定 rather than 浏览... again.
    void enterAfterBrowsingConfirms()
    {
        ScriptedDialogs dialogs;
        dialogs.openAnswers.enqueue({m_red});
        TsetupDlg dialog(nullptr);
        SetupState state;
        dialog.fill(state);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        click(dialog, "RadioButton2");
        auto *browse = child<QPushButton>(dialog, "SpeedButton1");
        browse->setFocus();
        // Space on a focused push button presses it, opening the scripted file dialog once.
        QTest::keyClick(browse, Qt::Key_Space);
        QCOMPARE(dialogs.calls.size(), 1);
        // Return goes to whatever has focus after the file dialog; it must press 确定 and close the
        // dialog, not open a second picture dialog.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(dialogs.calls.size(), 1); // no second picture dialog
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.isHidden());
        QCOMPARE(dialog.ChosenBgFile(), m_red);
    }

    // A picture that cannot be read is reported and the preview keeps what it showed.
    void unreadablePictureChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // A PNG signature followed by junk, 17 bytes in all, and an empty file: both must fail to
        // load.
        QTest::newRow("damaged png") << QByteArray("\x89PNG\r\n\x1a\n garbage", 17);
        QTest::newRow("empty file") << QByteArray();
    }
    void unreadablePictureChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        const QString bad = m_folder.file(QStringLiteral("bad.png"));
        m_folder.write(QStringLiteral("bad.png"), bytes);
        ScriptedDialogs dialogs;
        dialogs.openAnswers.enqueue({bad});
        TsetupDlg dialog(nullptr);
        SetupState state;
        // The preview starts on the blue picture, which must survive the failed load.
        state.Background = QPixmap::fromImage(picture(Qt::blue));
        state.BgFile = m_blue;
        dialog.fill(state);
        // No RadioButton2 click is needed: with a picture already loaded, the browse button is
        // enabled.
        click(dialog, "SpeedButton1");
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.messages().first().contains(bad));
        // The report is shown with the error icon.
        QCOMPARE(dialogs.calls.last().icon, DialogProvider::BoxIcon::Error);
        QVERIFY(same(dialog.preview(), picture(Qt::blue)));
        QVERIFY(dialog.BrowsedBgFile().isEmpty());
        click(dialog, "BitBtn1");
        // After the failure, OK still keeps the blue file.
        QCOMPARE(dialog.resultState(state).BgFile, m_blue);
    }

    void defaultBackground()
    {
        TempFolder folder;
        IniFile settings(folder.file(QStringLiteral("plyset.ini")));
        // Red is stored as the default under bgImage/defaultFile before the dialog reads the
        // settings.
        QVERIFY(settings.writeString(QStringLiteral("bgImage"), QStringLiteral("defaultFile"), m_red));
        TsetupDlg dialog(&settings);
        SetupState state;
        state.Background = QPixmap::fromImage(picture(Qt::blue));
        state.BgFile = m_blue;
        dialog.fill(state);
        QCOMPARE(dialog.DefaultBgFile(), m_red);
        QCheckBox *useDefault = child<QCheckBox>(dialog, "CheckBox2");
        QVERIFY(!useDefault->isChecked()); // blue is not the default

        // Checking CheckBox2 previews the default; unchecking it brings back the picture shown
        // before.
        useDefault->click();
        QVERIFY(same(dialog.preview(), picture(Qt::red)));
        useDefault->click(); // back to the chosen picture
        QVERIFY(same(dialog.preview(), picture(Qt::blue)));
        useDefault->click();
        click(dialog, "BitBtn1");
        // With the box left checked at OK, the default becomes the chosen file.
        QCOMPARE(dialog.resultState(state).BgFile, m_red);
    }

    // "设置为默认背景" writes at once; Cancel does not take it back.
    void defaultStoredDespiteCancel()
    {
        TempFolder folder;
        IniFile settings(folder.file(QStringLiteral("plyset.ini")));
        ScriptedDialogs dialogs;
        dialogs.openAnswers.enqueue({m_blue});
        TsetupDlg dialog(&settings);
        dialog.fill(SetupState());
        click(dialog, "RadioButton2");
        click(dialog, "SpeedButton1");
        // Clicking CheckBox3 stores the browsed blue picture as the default at once; BitBtn2 then
        // cancels.
        click(dialog, "CheckBox3");
        click(dialog, "BitBtn2");
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // The stored value reads back at once, even though the file on disk may be written later,
        // hence the polling below.
        QCOMPARE(settings.readString(QStringLiteral("bgImage"), QStringLiteral("defaultFile"),
                                     QString()),
                 m_blue);
        QTRY_VERIFY_WITH_TIMEOUT(folder.read(QStringLiteral("plyset.ini")).contains(m_blue.toUtf8()), 5000);
        QVERIFY(dialogs.messages().isEmpty());
    }

    // "设置为默认背景" while another program holds the settings file's lock: the click and OK
    // return at once, the value reads back at once, and once the lock is let go both
    // programs' keys are in the file. A lock held past the wait is reported, after the
    // dialog has closed, and the old value stays.
    void defaultStoredWhileAnotherProgramHoldsTheLock_data()
    {
        // The other program holds the lock about three seconds: a 5000 ms wait outlasts it, 300 ms
        // does not.
        QTest::addColumn<int>("lockWait");
        QTest::addColumn<bool>("stored");
        QTest::newRow("lock let go within the wait") << 5000 << true;
        QTest::newRow("lock held past the wait") << 300 << false;
    }
    void defaultStoredWhileAnotherProgramHoldsTheLock()
    {
        QFETCH(int, lockWait);
        QFETCH(bool, stored);
        TempFolder folder;
        const QString path = folder.file(QStringLiteral("plyset.ini"));
        folder.write(QStringLiteral("plyset.ini"), "[bgImage]\r\ndefaultFile=old\r\n");
        // The wait setting is static, so it is set back to 5000 at the end for the tests that
        // follow.
        IniFile::setLockWaitForTesting(lockWait);
        IniFile settings(path);
        ScriptedDialogs dialogs;
        dialogs.openAnswers.enqueue({m_blue});
        QWidget owner;
        // The dialog has a parent and is deleted before the lock goes, so a report can only come
        // after it has closed.
        auto *dialog = new TsetupDlg(&settings, &owner);
        dialog->fill(SetupState());
        click(*dialog, "RadioButton2");
        click(*dialog, "SpeedButton1");

        // The lock is taken only after browsing, so only the default write meets it.
        LockHolder other(path);
        QVERIFY(other.waitUntilHeld());
        QElapsedTimer clock;
        clock.start();
        click(*dialog, "CheckBox3");
        click(*dialog, "BitBtn1");
        // The click and OK must not wait for the lock: both together stay under 500 ms.
        QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        delete dialog;
        // Even while the write waits, reading returns the new value.
        QCOMPARE(settings.readString(QStringLiteral("bgImage"), QStringLiteral("defaultFile"),
                                     QString()),
                 m_blue);

        QVERIFY(other.waitUntilReleased());
        if (stored) {
            QTRY_VERIFY_WITH_TIMEOUT(folder.read(QStringLiteral("plyset.ini")).contains(m_blue.toUtf8()), 10000);
            // The other program's appended key is still there, so the default was written into the
            // file as it stood after the append.
            QVERIFY(folder.read(QStringLiteral("plyset.ini")).contains("Content=tip"));
            QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.messages().join(QLatin1Char('\n'))));
        } else {
            // The timeout report comes later, after the wait has run out, so it is polled for up
            // to ten seconds.
            QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages().size(), 1, 10000);
            QVERIFY2(dialogs.messages().first().contains(QStringLiteral("等待超时")),
                     qPrintable(dialogs.messages().first()));
            // After the failed write the value reads "old" again, though it read blue just before.
            QCOMPARE(settings.readString(QStringLiteral("bgImage"), QStringLiteral("defaultFile"),
                                         QString()),
                     QStringLiteral("old"));
        }
        IniFile::setLockWaitForTesting(5000);
    }

    // Without a stored default, the picture shipped beside the program is the default; a
    // default whose file is gone leaves the preview as it was.
    void shippedAndMissingDefaults()
    {
        {
            // Without settings there is no default at all.
            TsetupDlg dialog(nullptr);
            dialog.fill(SetupState());
            QVERIFY(dialog.DefaultBgFile().isEmpty());
        }
        // background.png in the program folder set by initTestCase is the shipped picture.
        const QString shipped = m_folder.file(QStringLiteral("background.png"));
        QVERIFY(picture(Qt::green).save(shipped));
        TempFolder folder;
        IniFile settings(folder.file(QStringLiteral("plyset.ini")));
        {
            TsetupDlg dialog(&settings);
            SetupState state;
            state.Background = QPixmap::fromImage(picture(Qt::green));
            state.BgFile = shipped;
            dialog.fill(state);
            // With no stored default the shipped file is the default, and CheckBox2 is checked
            // because the state's file equals it.
            QCOMPARE(dialog.DefaultBgFile(), shipped);
            QVERIFY(child<QCheckBox>(dialog, "CheckBox2")->isChecked());
        }
        // The file is removed and its path then stored as the default, so the default names a file
        // that is gone.
        QVERIFY(QFile::remove(shipped));
        QVERIFY(settings.writeString(QStringLiteral("bgImage"), QStringLiteral("defaultFile"),
                                     shipped));
        TsetupDlg dialog(&settings);
        SetupState state;
        state.Background = QPixmap::fromImage(picture(Qt::blue));
        state.BgFile = m_blue;
        dialog.fill(state);
        // Checking the box with a default whose file is gone leaves the blue preview.
        child<QCheckBox>(dialog, "CheckBox2")->click();
        QVERIFY(same(dialog.preview(), picture(Qt::blue)));
    }
};

QTEST_MAIN(TsetupDlgTest)
#include "TsetupDlgTest.moc"
