/*
 * Checks the main player window piece by piece: layout and hints, the menus and how they are
 * prepared, the key table, right-click routing, dragging, dropped files, button enabling and the
 * play-content menus. Most tests build a MainWindowFixture, which supplies the main window with
 * its list, audio, video and display windows, a fake mixer, scripted dialogs and a record of
 * opened popups. Menu entries are reached through MainMenus or by object name and triggered
 * directly. Popups are recorded rather than run, and a test that must act while a menu is open
 * replaces the main window's openPopup hook.
 */
#include "MainWindowFixture.h"

#include "mainwindow/DroppedFiles.h"
#include "mainwindow/MainImages.h"
#include "mediadata/PlayList.h"
#include "playback/PlaybackController.h"
#include "sound/TMixer.h"
#include "ui_TlstFrm.h"
#include "ui_TmainFrm.h"

#include <QAction>
#include <QCheckBox>
#include <QSignalSpy>
#include <QSlider>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

class TmainFrmTest : public QObject
{
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void windowAndTimers();
    void volumeBarStartsFromTheMixer();

    void titleStripButtons();
    void longTitlesKeepClearOfTheStripButtons_data();
    void longTitlesKeepClearOfTheStripButtons();
    void playContentButtonStaysDownWhileItsMenuIsOpen();
    void trayRestoreAndHide();
    void sideWindowButtonsFormOneGroup();
    void sideWindowMenuEntriesToggle_data();
    void sideWindowMenuEntriesToggle();
    void entriesPressTheirButtons_data();
    void entriesPressTheirButtons();
    void builtCommandsAreEnabled();
    void menuCaptionsAndAccelerators_data();
    void menuCaptionsAndAccelerators();
    void menuIconsComeFromTheImageList();
    void mainMenuOpenedFromTheTrayShowsItsIcons();
    void volumeBarSetsBothChannels();
    void muteEntryTogglesMixerAndAudioWindow();
    void volumeBarAndMuteBoxFollowOtherPrograms();
    void channelButtonCyclesItsHints();

    void mainMenuPreparation();
    void ejectEntryFollowsTheButton_data();
    void ejectEntryFollowsTheButton();
    void playContentSubmenuHiddenWhileEmpty();
    void playbackMenuPreparation();
    void lyricsEntry_data();
    void lyricsEntry();

    void keyTable_data();
    void keyTable();
    void keyReachesTheFocusedControlAndActsOnce();
    void pauseTogglesByUserStopped();

    void rightClickRouting_data();
    void rightClickRouting();
    void rightClickOnTheVideoWindow();
    void rightClickReleasedOnTheMenuItOpened();
    void rightClickOpensOneMenuAfterAModalWindow_data();
    void rightClickOpensOneMenuAfterAModalWindow();
    void dragByTitleStripMovesCompanion();
    void urlPlayUsesThePlayLayout();

    void dropFilter_data();
    void dropFilter();
    void droppedFilesGoToThePlayList();

    void updateButtonsWithoutMedium();
    void updateButtonsStepAndBack_data();
    void updateButtonsStepAndBack();
    void updateButtonsDoesNothingWhileStopped();

    void flatEntries();
    void groupedEntriesOpenANewFolderWhenTheFolderChanges();
    void choosingAnEntryInvertsItsCheckMark();
    void clearingAMenuFreesItsEntries();

    void statusHintOnlyWhenTheTextIsCut();
    void closingStopsAndHidesTheVideoWindow();
};

// Each row gives a control's expected geometry and tool tip. Geometry is parent-relative, as
// QWidget::geometry is, so Image1 at 0,0 is the corner of its parent, not of the window. An empty
// hint means no tool tip.
void TmainFrmTest::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("hint");
    auto row = [](const char *name, int x, int y, int w, int h, const char *hint) {
        QTest::newRow(name) << QString::fromLatin1(name) << QRect(x, y, w, h)
                            << QString::fromUtf8(hint);
    };
    // Panel2 (21 high) and Panel1 (82 high, starting at y 21) stack to the window's 103 pixels.
    row("Panel2", 0, 0, 270, 21, "");
    row("SpeedButton1", 1, 3, 15, 13, "");
    row("SpeedButton7", 240, 4, 13, 13, "");
    row("SpeedButton2", 254, 4, 13, 13, "");
    row("Panel1", 0, 21, 270, 82, "");
    row("Image1", 0, 0, 270, 82, "");
    row("Panel3", 3, 2, 110, 52, "");
    row("LoopImage", 8, 2, 17, 16, "单次播放");
    row("videoImage", 80, 2, 17, 16, "显示视频");
    row("SpeedButton3", 116, 6, 19, 18, "打开");
    row("SpeedButton4", 135, 6, 19, 18, "播放光碟");
    row("SpeedButton6", 154, 6, 19, 18, "搜索媒体");
    row("fullscrnbtn", 176, 6, 19, 18, "全屏");
    row("SpeedButton8", 195, 6, 19, 18, "平衡立体声");
    row("aboutbtn", 214, 6, 19, 18, "关于");
    row("SpeedButton5", 233, 5, 23, 22, "播放内容");
    row("TrackBar2", 113, 32, 107, 12, "");
    row("TrackBar1", 216, 32, 44, 12, "");
    row("playbtn", 59, 56, 23, 17, "播放");
    row("fastbtn", 82, 56, 23, 17, "快放");
    row("stopbtn", 105, 56, 22, 17, "停止");
    row("prevbtn", 127, 56, 23, 17, "上一首");
    row("backbtn", 150, 56, 23, 17, "后退");
    row("stepbtn", 173, 56, 23, 17, "前进");
    row("nextbtn", 196, 56, 23, 17, "下一首");
    row("ejectbtn", 219, 56, 23, 17, "弹开光驱");
    row("SpeedButton10", 7, 61, 13, 14, "媒体列表");
    row("SpeedButton9", 20, 61, 13, 14, "播放控制");
    row("SpeedButton11", 33, 61, 13, 14, "音频控制");
}

void TmainFrmTest::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, hint);
    MainWindowFixture f;
    auto *control = f.main->findChild<QWidget *>(name);
    QVERIFY2(control, qPrintable(name));
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->toolTip(), hint);
    // A hinted control also carries the hint as its accessible name.
    if (!hint.isEmpty())
        QCOMPARE(control->accessibleName(), hint);
}

void TmainFrmTest::windowAndTimers()
{
    MainWindowFixture f;
    Ui::TmainFrm &ui = f.main->controls();
    // The built-in look: frameless, 270 by 103.
    QCOMPARE(f.main->size(), QSize(270, 103));
    QVERIFY(f.main->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(ui.Label1->text(), QStringLiteral("等待"));
    QCOMPARE(ui.Label2->text(), QStringLiteral("0:00/0:00"));
    // TrackBar2 runs 0..10000 and the volume bar TrackBar1 runs 0..1000. Zero single and page
    // steps keep the slider from moving on its own keys; the window's key table handles volume
    // keys instead.
    QCOMPARE(ui.TrackBar2->maximum(), 10000);
    QCOMPARE(ui.TrackBar1->maximum(), 1000);
    QCOMPARE(ui.TrackBar1->singleStep(), 0);
    QCOMPARE(ui.TrackBar1->pageStep(), 0);
    // Timer intervals are in milliseconds.
    QCOMPARE(f.main->Timer1->interval(), 100);
    QCOMPARE(f.main->Timer2->interval(), 3000);
    QCOMPARE(f.main->Timer3->interval(), 3000);
    QCOMPARE(f.main->Timer4->interval(), 1000);
    QVERIFY(!f.main->TrayIcon1->isVisible());
    QCOMPARE(f.main->TrayIcon1->toolTip(), QStringLiteral("多功能媒体播放器 Velmaris"));
}

void TmainFrmTest::volumeBarStartsFromTheMixer()
{
    // The bar is the louder channel scaled to 0..1000 by integer division: 40000 * 1000 / 65535
    // gives 610.
    MainWindowFixture f;
    // Speakers at 40000 and 30000: the louder channel sets the bar.
    QCOMPARE(f.main->controls().TrackBar1->value(), 40000 * 1000 / 65535);
    QCOMPARE(f.main->Mixer1()->ControlDevice(), cdSpeaker);
}

void TmainFrmTest::titleStripButtons()
{
    MainWindowFixture f;
    f.main->move(100, 200);
    f.main->controls().SpeedButton1->click();
    QCOMPARE(f.popups.size(), 1);
    QCOMPARE(f.popups[0].menu, f.main->menus().PopupMenu1);
    // With the window at 100,200, the menu is expected at 105,220: 5 right of and 20 below the
    // window's corner.
    QCOMPARE(f.popups[0].at, QPoint(105, 220));
}

void TmainFrmTest::playContentButtonStaysDownWhileItsMenuIsOpen()
{
    MainWindowFixture f;
    bool downWhileOpen = false;
    // Replaces the popup runner so the button can be read while the menu counts as open. It emits
    // aboutToShow as a real menu would, reads SpeedButton5, and records the popup.
    f.main->openPopup = [&](QMenu *menu, const QPoint &) {
        emit menu->aboutToShow();
        downWhileOpen = f.main->controls().SpeedButton5->isChecked();
        f.popups.append({menu, QPoint()});
    };
    f.main->controls().SpeedButton5->click();
    QCOMPARE(f.openedMenus(), QList<QMenu *>{f.main->menus().PopupMenu2});
    QVERIFY(downWhileOpen);
    // Once the popup call returns, the button comes back up.
    QVERIFY(!f.main->controls().SpeedButton5->isChecked());
}

void TmainFrmTest::trayRestoreAndHide()
{
    MainWindowFixture f;
    f.main->show();
    // SpeedButton7 sends the player to the tray: window hidden, tray icon shown, MainFormShown
    // false.
    f.main->controls().SpeedButton7->click();
    QVERIFY(f.main->TrayIcon1->isVisible());
    QVERIFY(!f.main->MainFormShown);
    QVERIFY(!f.main->isVisible());

    f.main->menus().N10->trigger();
    QVERIFY(f.main->MainFormShown);
    QVERIFY(f.main->isVisible());

    // A double click on the title strip also hides the player to the tray.
    QTest::mouseDClick(f.main->controls().Panel2, Qt::LeftButton);
    QVERIFY(!f.main->MainFormShown);
    QVERIFY(f.main->TrayIcon1->isVisible());

    // One animation step a second while the icon shows.
    const qint64 before = f.main->TrayIcon1->icon().cacheKey();
    // The cache key changes when the tray icon is replaced, so a new key within 2.5 s shows at
    // least one animation step.
    QTRY_VERIFY_WITH_TIMEOUT(f.main->TrayIcon1->icon().cacheKey() != before, 2500);
}

void TmainFrmTest::longTitlesKeepClearOfTheStripButtons_data()
{
    QTest::addColumn<QString>("title");
    QTest::newRow("short") << QStringLiteral("song.mp3");
    QTest::newRow("long") << QStringLiteral("一首很长很长的歌曲名字 - 演唱者的名字 (现场版 2024) 第二部分 final.mp3");
    QTest::newRow("long latin")
        << QStringLiteral("http://radio.example.org/streams/very/long/path/live-stream-128k.mp3");
}

// The title is centred across the strip: it must end before the minimize button and start
// after the menu button, keeping "Velmaris<" and the end of the name. The list window's strip
// keeps its buttons too.
void TmainFrmTest::longTitlesKeepClearOfTheStripButtons()
{
    QFETCH(QString, title);
    MainWindowFixture f;
    f.main->show();
    Ui::TmainFrm &ui = f.main->controls();
    emit f.main->playback().mediumOpening(title);
    // The strip text is measured in the strip's own font. If centred, the text's left edge is half
    // the spare width: a 270-wide strip holding 200 pixels of text starts at 35.
    const QString strip = ui.Panel2->text();
    const int width = ui.Panel2->fontMetrics().horizontalAdvance(strip);
    const int left = (ui.Panel2->width() - width) / 2;
    // The left edge must come at or after SpeedButton1's right edge, and the right edge at or
    // before SpeedButton7's left edge.
    QVERIFY2(left >= ui.SpeedButton1->geometry().right(), qPrintable(strip));
    QVERIFY2(left + width <= ui.SpeedButton7->x(), qPrintable(strip));
    // A shortened title keeps its prefix and its last six characters, including the closing '>'.
    // Anything removed is therefore taken from between them.
    QVERIFY(strip.startsWith(QStringLiteral("Velmaris<")));
    QCOMPARE(strip.right(6), (title + QLatin1Char('>')).right(6));
    // The window title keeps the full, uncut text; trimmed drops any padding.
    QCOMPARE(f.main->windowTitle().trimmed(), QStringLiteral("Velmaris<") + title + QLatin1Char('>'));

    f.list->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.list.get()));
    // In list mode 0 the list strip may shorten the title but keeps its last five characters, fits
    // the caption's width, and leaves SpeedButton11 inside the window.
    f.list->SwitchListMode(0, title);
    QCOMPARE(f.list->titleText(), title);
    Ui::TlstFrm &list = f.list->controls();
    QVERIFY(list.Panel2Caption->fontMetrics().horizontalAdvance(list.Panel2Caption->text())
            <= list.Panel2Caption->width());
    QVERIFY(list.SpeedButton11->geometry().right() < f.list->width());
    QCOMPARE(list.Panel2Caption->text().right(5), title.right(5));
}

void TmainFrmTest::sideWindowButtonsFormOneGroup()
{
    MainWindowFixture f;
    Ui::TmainFrm &ui = f.main->controls();
    // SpeedButton10, 9 and 11 work as one exclusive group for the list, video and audio windows:
    // pressing one shows its window and hides the others.
    ui.SpeedButton10->click();
    QVERIFY(f.list->isVisible());
    QVERIFY(ui.SpeedButton10->isChecked());

    ui.SpeedButton9->setEnabled(true); // disabled while the play settings window is empty
    ui.SpeedButton9->click();
    QVERIFY(f.video->isVisible());
    QVERIFY(!f.list->isVisible());
    QVERIFY(!ui.SpeedButton10->isChecked());

    ui.SpeedButton11->click();
    QVERIFY(f.audio->isVisible());
    QVERIFY(!f.video->isVisible());

    ui.SpeedButton11->click(); // all may be up
    QVERIFY(!ui.SpeedButton11->isChecked());
    QVERIFY(!f.audio->isVisible());
    QVERIFY(!ui.SpeedButton9->isChecked() && !ui.SpeedButton10->isChecked());
}

// Each entry is paired with the objectName of the side window it toggles. C1 and MenuItem4 share
// videosetFrm; S2 and MenuItem5 share audiosetFrm.
void TmainFrmTest::sideWindowMenuEntriesToggle_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("window");
    QTest::newRow("L1") << "L1"
                        << "lstFrm";
    QTest::newRow("C1") << "C1"
                        << "videosetFrm";
    QTest::newRow("MenuItem4") << "MenuItem4"
                               << "videosetFrm";
    QTest::newRow("S2") << "S2"
                        << "audiosetFrm";
    QTest::newRow("MenuItem5") << "MenuItem5"
                               << "audiosetFrm";
}

void TmainFrmTest::sideWindowMenuEntriesToggle()
{
    QFETCH(QString, entry);
    QFETCH(QString, window);
    MainWindowFixture f;
    auto *action = f.main->findChild<QAction *>(entry);
    QVERIFY(action);
    QWidget *side = nullptr;
    // Finds the side window by object name among the fixture's three.
    for (QWidget *w : {static_cast<QWidget *>(f.list.get()), static_cast<QWidget *>(f.video.get()),
                       static_cast<QWidget *>(f.audio.get())})
        if (w->objectName() == window)
            side = w;
    QVERIFY(side);
    action->setEnabled(true); // C1 and MenuItem4 wait for the play settings window
    action->trigger();
    QVERIFY(side->isVisible());
    action->trigger();
    QVERIFY(!side->isVisible());
    // Also when the window was shown some other way.
    side->show();
    // The toggle follows the window's actual visibility, so a window shown directly is hidden by
    // the next trigger.
    action->trigger();
    QVERIFY(!side->isVisible());
}

// Each menu entry is paired with the tool button whose clicked signal it must produce.
void TmainFrmTest::entriesPressTheirButtons_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("button");
    QTest::newRow("MenuItem1") << "MenuItem1"
                               << "stepbtn";
    QTest::newRow("MenuItem2") << "MenuItem2"
                               << "backbtn";
    QTest::newRow("N4") << "N4"
                        << "nextbtn";
    QTest::newRow("MenuItem3") << "MenuItem3"
                               << "prevbtn";
    QTest::newRow("N7") << "N7"
                        << "fullscrnbtn";
    QTest::newRow("O1") << "O1"
                        << "SpeedButton3";
}

void TmainFrmTest::entriesPressTheirButtons()
{
    QFETCH(QString, entry);
    QFETCH(QString, button);
    MainWindowFixture f;
    auto *action = f.main->findChild<QAction *>(entry);
    auto *target = f.main->findChild<QAbstractButton *>(button);
    QVERIFY(action && target);
    target->setEnabled(false); // the command runs whatever the button's state
    action->setEnabled(true);
    // Counts clicked signals; exactly one is expected even though the button is disabled.
    QSignalSpy clicked(target, &QAbstractButton::clicked);
    action->trigger();
    QCOMPARE(clicked.size(), 1);
}

void TmainFrmTest::builtCommandsAreEnabled()
{
    MainWindowFixture f;
    const MainMenus &m = f.main->menus();
    // Every listed entry must start enabled; a failure names the entry.
    for (QAction *working : {m.O1, m.N15, m.L1, m.C1, m.S2, m.N10, m.X1, m.N6, m.N24, m.P2, m.N12,
                             m.N13, m.P1, m.P3, m.H1, m.M1, m.N21, m.N41, m.N23, m.N2})
        QVERIFY2(working->isEnabled(), qPrintable(working->objectName()));
}

// Each row gives the entry's text and its real shortcut. In the text, & marks the mnemonic, and
// full-width spaces or a tab lay out key names. MenuItem4 and MenuItem5 show a key in their text
// but carry no shortcut of their own.
void TmainFrmTest::menuCaptionsAndAccelerators_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("keys");
    auto row = [](const char *entry, const char *caption, const char *keys) {
        QTest::newRow(entry) << QString::fromLatin1(entry) << QString::fromUtf8(caption)
                             << QString::fromLatin1(keys);
    };
    row("P2", "播放光盘", "");
    row("N12", "搜索并播放...", "Ctrl+T");
    row("N14", "弹开光驱", "Ctrl+E");
    row("O1", "打开...", "Ctrl+O");
    row("N15", "网上播放...", "");
    row("L1", "媒体列表", "Ctrl+L");
    row("N21", "原始界面", "");
    row("N41", "前次界面", "");
    row("N23", "载入界面...", "");
    row("C1", "播放设置", "Ctrl+R");
    row("S2", "音频控制", "Ctrl+A");
    row("N2", "系统设置(&B)...", "");
    row("P1", "媒体属性(&P)...", "");
    row("N10", "显示播放界面", "");
    row("N13", "自动播放光盘", "");
    row("P3", "在线升级(&P)...", "");
    row("H1", "帮助(&H)", "");
    row("M1", "关于&Velmaris...", "");
    row("X1", "退出(&X)", "");
    row("MenuItem1", "前进　　　 →", "");
    row("MenuItem2", "后退　　　←", "");
    row("N4", "下一首　　Page Down", "");
    row("MenuItem3", "上一首　　Page Up", "");
    row("N6", "静音", "Ctrl+M");
    row("N7", "全屏", "Esc");
    row("N24", "字幕...", "");
    row("MenuItem4", "播放控制\tCtrl+R", "");
    row("MenuItem5", "音频控制\tCtrl+A", "");
    row("N17", "歌词...", "");
}

void TmainFrmTest::menuCaptionsAndAccelerators()
{
    QFETCH(QString, entry);
    QFETCH(QString, caption);
    QFETCH(QString, keys);
    MainWindowFixture f;
    auto *action = f.main->findChild<QAction *>(entry);
    QVERIFY(action);
    QCOMPARE(action->text(), caption);
    // QKeySequence::toString gives the portable form, such as Ctrl+O, and an empty string when
    // there is no shortcut.
    QCOMPARE(action->shortcut().toString(), keys);
}

// The tray opens the main menu by itself, without going through the window's accessors: the
// menu's own opening must put its pictures on.
void TmainFrmTest::mainMenuOpenedFromTheTrayShowsItsIcons()
{
    MainWindowFixture f;
    auto *menu = f.main->findChild<QMenu *>(QStringLiteral("PopupMenu1"));
    QVERIFY(menu);
    // Emitting aboutToShow stands for the tray opening the menu itself.
    emit menu->aboutToShow();
    const MainImages &images = f.main->images();
    // Each entry is paired with the image-list index its icon must come from. Matching cache keys
    // mean the same icon data, not just a similar picture.
    const struct
    {
        const char *entry;
        int image;
    } cases[] = {{"P2", MainImages::DiscMenu},
                 {"N12", MainImages::SearchMenu},
                 {"N14", MainImages::EjectOpen}};
    for (const auto &c : cases) {
        auto *action = menu->findChild<QAction *>(QString::fromLatin1(c.entry));
        QVERIFY2(action, c.entry);
        QVERIFY2(!action->icon().isNull(), c.entry);
        QCOMPARE(action->icon().cacheKey(), images.image(c.image).cacheKey());
    }
}

void TmainFrmTest::menuIconsComeFromTheImageList()
{
    MainWindowFixture f;
    const MainImages &images = f.main->images();
    QCOMPARE(f.main->menus().P2->icon().cacheKey(), images.image(MainImages::DiscMenu).cacheKey());
    QCOMPARE(f.main->menus().N12->icon().cacheKey(),
             images.image(MainImages::SearchMenu).cacheKey());
    QCOMPARE(f.main->menus().N14->icon().cacheKey(),
             images.image(MainImages::EjectOpen).cacheKey());
    // Every image in the list and each of the five tray frames must render at 16 by 16.
    for (int i = 0; i < images.imageCount(); ++i)
        QVERIFY2(!images.image(i).pixmap(16, 16).isNull(), qPrintable(QString::number(i)));
    QCOMPARE(images.trayImageCount(), 5);
    for (int i = 0; i < images.trayImageCount(); ++i)
        QVERIFY(!images.trayImage(i).pixmap(16, 16).isNull());
    // Every button shows its own picture, at the size it is drawn at.
    for (QToolButton *button : f.main->findChildren<QToolButton *>()) {
        // The pixmap is requested at the button's own icon size.
        const QPixmap shown = button->icon().pixmap(button->iconSize());
        QVERIFY2(!shown.isNull(), qPrintable(button->objectName()));
    }
}

void TmainFrmTest::volumeBarSetsBothChannels()
{
    MainWindowFixture f;
    // Writes from start-up are cleared so that only the slider's writes are seen.
    f.mixer->writes.clear();
    f.main->controls().TrackBar1->setValue(500);
    QVERIFY(!f.mixer->writes.isEmpty());
    // Slider 500 of 1000 maps to 500 * 65535 / 1000 = 32767 by integer division, written to both
    // channels of the first destination.
    QCOMPARE(f.mixer->destinations[0].line.volume, (QVector<quint32>{32767, 32767}));
    QCOMPARE(f.main->Mixer1()->GetLeftValue(), 500 * 65535 / 1000);
}

void TmainFrmTest::muteEntryTogglesMixerAndAudioWindow()
{
    MainWindowFixture f;
    QVERIFY(!f.main->Mixer1()->GetXMute());
    f.main->menus().N6->trigger();
    QVERIFY(f.main->Mixer1()->GetXMute());
    // The fake mixer's first destination records mute as 1, and the audio window's mute box
    // follows it.
    QCOMPARE(f.mixer->destinations[0].line.mute, 1u);
    QVERIFY(f.audio->CheckBox1->isChecked());
    f.main->menus().N6->trigger();
    QVERIFY(!f.main->Mixer1()->GetXMute());
    QVERIFY(!f.audio->CheckBox1->isChecked());
}

void TmainFrmTest::volumeBarAndMuteBoxFollowOtherPrograms()
{
    MainWindowFixture f;
    f.mixer->writes.clear();
    // Another program turns the master output to 60000 / 20000 and mutes it.
    f.mixer->destinations[0].line.volume = {60000, 20000};
    f.mixer->destinations[0].line.mute = 1;
    // DeviceChanged is the mixer's notice that the line changed outside the player.
    f.main->Mixer1()->DeviceChanged();
    // The louder channel sets the bar: 60000 * 1000 / 65535 gives 915.
    QCOMPARE(f.main->controls().TrackBar1->value(), 60000 * 1000 / 65535);
    QVERIFY(f.audio->CheckBox1->isChecked());
    QVERIFY2(f.mixer->writes.isEmpty(), "following must not write the level back");
    QCOMPARE(f.mixer->destinations[0].line.volume, (QVector<quint32>{60000, 20000}));
}

void TmainFrmTest::channelButtonCyclesItsHints()
{
    MainWindowFixture f;
    QToolButton *button = f.main->controls().SpeedButton8;
    const QStringList expected = {QStringLiteral("卡拉OK(左)"), QStringLiteral("卡拉OK(右)"),
                                  QStringLiteral("平衡立体声")};
    // Each click moves to the next mode, -1, then 1, then 0. The tip, accessible name, ChannelMode
    // and the audio window's slider must all agree with it.
    const QList<int> modes = {-1, 1, 0};
    for (int i = 0; i < 3; ++i) {
        button->click();
        QCOMPARE(button->toolTip(), expected[i]);
        QCOMPARE(button->accessibleName(), expected[i]);
        QCOMPARE(f.main->ChannelMode, modes[i]);
        QCOMPARE(f.audio->TrackBar2->value(), modes[i]);
    }
}

void TmainFrmTest::mainMenuPreparation()
{
    MainWindowFixture f;
    const MainMenus &m = f.main->menus();
    // The test expects PopupMenu1Popup to set check marks from the current state: N10 from
    // MainFormShown, N13 from AutoPlay, and L1 and C1 from whether the list and video windows are
    // shown.
    f.main->AutoPlay = false;
    f.video->show();
    f.main->PopupMenu1Popup();
    QVERIFY(m.N10->isChecked());
    QVERIFY(!m.N13->isChecked());
    QVERIFY(!m.L1->isChecked());
    QVERIFY(m.C1->isChecked());
    QVERIFY(!m.S2->isChecked());

    f.main->AutoPlay = true;
    f.main->MainFormShown = false;
    f.video->hide();
    f.list->show();
    f.main->PopupMenu1Popup();
    QVERIFY(!m.N10->isChecked());
    QVERIFY(m.N13->isChecked());
    QVERIFY(m.L1->isChecked());
    QVERIFY(!m.C1->isChecked());
}

void TmainFrmTest::ejectEntryFollowsTheButton_data()
{
    QTest::addColumn<QString>("hint");
    QTest::addColumn<int>("image");
    QTest::newRow("door open") << QStringLiteral("关闭光驱") << int(MainImages::EjectClose);
    QTest::newRow("door closed") << QStringLiteral("弹开光驱") << int(MainImages::EjectOpen);
}

void TmainFrmTest::ejectEntryFollowsTheButton()
{
    QFETCH(QString, hint);
    QFETCH(int, image);
    MainWindowFixture f;
    // Only the button's hint is changed. The entry must copy it as its text and show the matching
    // eject picture.
    TmainFrm::setHint(f.main->controls().ejectbtn, hint);
    f.main->PopupMenu1Popup();
    QCOMPARE(f.main->menus().N14->text(), hint);
    QCOMPARE(f.main->menus().N14->icon().cacheKey(), f.main->images().image(image).cacheKey());
}

void TmainFrmTest::playContentSubmenuHiddenWhileEmpty()
{
    MainWindowFixture f;
    const MainMenus &m = f.main->menus();
    f.main->PopupMenu1Popup();
    // While mplayMenu is empty its menu action is hidden; one entry makes it visible.
    QVERIFY(!m.mplayMenu->menuAction()->isVisible());
    f.main->AddPlayMenuItem(QStringLiteral("/music/a.mp3"), m.mplayMenu);
    f.main->PopupMenu1Popup();
    QVERIFY(m.mplayMenu->menuAction()->isVisible());
}

void TmainFrmTest::playbackMenuPreparation()
{
    MainWindowFixture f;
    const MainMenus &m = f.main->menus();
    Ui::TmainFrm &ui = f.main->controls();
    // With nothing set up, N6 is unchecked and N7 disabled.
    f.main->PopupMenu3Popup();
    QVERIFY(!m.N6->isChecked());
    QVERIFY(!m.N7->isEnabled()); // no video window shown

    f.main->Mixer1()->SetXMute(true);
    f.display->show();
    // The full-screen state is asked of the engine each time.
    f.main->queryFullScreen = [] { return true; };
    // The enabled states of stepbtn, backbtn, prevbtn and nextbtn must be copied to MenuItem1,
    // MenuItem2, MenuItem3 and N4.
    ui.stepbtn->setEnabled(false);
    ui.backbtn->setEnabled(true);
    ui.prevbtn->setEnabled(false);
    ui.nextbtn->setEnabled(true);
    f.main->PopupMenu3Popup();
    QVERIFY(m.N6->isChecked());
    QVERIFY(m.N7->isEnabled());
    QVERIFY(m.N7->isChecked());
    QVERIFY(!m.MenuItem1->isEnabled());
    QVERIFY(m.MenuItem2->isEnabled());
    QVERIFY(!m.MenuItem3->isEnabled());
    QVERIFY(m.N4->isEnabled());

    // When the engine reports no full screen, the stored FullScreen flag is updated as well as
    // N7's check.
    f.main->queryFullScreen = [] { return false; };
    f.main->PopupMenu3Popup();
    QVERIFY(!f.main->FullScreen);
    QVERIFY(!m.N7->isChecked());
}

// Columns: the list window's PlaySource, the display's title, whether N17 shows, and its caption.
// Source 0 never shows it. Source 1 shows it only for a title wrapped in the arrow marks. 22 and
// 220 share one caption, while 2, 23 and 202 share another.
void TmainFrmTest::lyricsEntry_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("caption");
    QTest::newRow("play list") << 0 << "song.mp3" << false << "";
    QTest::newRow("plain favourite") << 1 << "my song" << false << "";
    QTest::newRow("favourite from the library")
        << 1 << QStringLiteral("→月亮代表我的心←") << true << QStringLiteral("歌词/简介...");
    QTest::newRow("library root") << 2 << "" << true << QStringLiteral("简介...");
    QTest::newRow("songs") << 22 << "" << true << QStringLiteral("歌词...");
    QTest::newRow("songs of a region") << 220 << "" << true << QStringLiteral("歌词...");
    QTest::newRow("films") << 23 << "" << true << QStringLiteral("简介...");
    QTest::newRow("television genre") << 202 << "" << true << QStringLiteral("简介...");
}

void TmainFrmTest::lyricsEntry()
{
    QFETCH(int, source);
    QFETCH(QString, title);
    QFETCH(bool, shown);
    QFETCH(QString, caption);
    MainWindowFixture f;
    f.list->PlaySource = source;
    // The title gets 48 trailing spaces, so the check must look past blanks.
    f.display->setWindowTitle(title + QString(48, QLatin1Char(' ')));
    f.main->PopupMenu3Popup();
    QCOMPARE(f.main->menus().N17->isVisible(), shown);
    if (shown)
        QCOMPARE(f.main->menus().N17->text(), caption);
}

// Up and Down move the volume by 20 only when the result stays in 0..1000. So 980 goes to 1000,
// 990 stays because 1010 would pass the top, 20 goes to 0, and 15 stays. Arrow, page and Esc keys
// click one named button, whatever the modifiers.
void TmainFrmTest::keyTable_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("volumeBefore");
    QTest::addColumn<int>("volumeAfter");
    QTest::addColumn<QString>("pressed");
    QTest::newRow("up") << int(Qt::Key_Up) << 0 << 500 << 520 << "";
    QTest::newRow("up at 980 reaches the top") << int(Qt::Key_Up) << 0 << 980 << 1000 << "";
    QTest::newRow("up at 990 stays") << int(Qt::Key_Up) << 0 << 990 << 990 << "";
    QTest::newRow("down") << int(Qt::Key_Down) << 0 << 500 << 480 << "";
    QTest::newRow("down at 15 stays") << int(Qt::Key_Down) << 0 << 15 << 15 << "";
    QTest::newRow("down at 20 reaches 0") << int(Qt::Key_Down) << 0 << 20 << 0 << "";
    QTest::newRow("left") << int(Qt::Key_Left) << 0 << 300 << 300 << "backbtn";
    QTest::newRow("ctrl+left acts as left")
        << int(Qt::Key_Left) << int(Qt::ControlModifier) << 300 << 300 << "backbtn";
    QTest::newRow("right") << int(Qt::Key_Right) << 0 << 300 << 300 << "stepbtn";
    QTest::newRow("page up") << int(Qt::Key_PageUp) << 0 << 300 << 300 << "prevbtn";
    QTest::newRow("shift+page down")
        << int(Qt::Key_PageDown) << int(Qt::ShiftModifier) << 300 << 300 << "nextbtn";
    QTest::newRow("esc") << int(Qt::Key_Escape) << 0 << 300 << 300 << "fullscrnbtn";
    QTest::newRow("other key") << int(Qt::Key_A) << 0 << 300 << 300 << "";
}

void TmainFrmTest::keyTable()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, volumeBefore);
    QFETCH(int, volumeAfter);
    QFETCH(QString, pressed);
    MainWindowFixture f;
    f.main->show();
    Ui::TmainFrm &ui = f.main->controls();
    ui.TrackBar1->setValue(volumeBefore);
    // A spy sits on every button of the window, so the key must click exactly the named button and
    // no other; an empty name means none at all.
    QList<QAbstractButton *> buttons = f.main->findChildren<QAbstractButton *>();
    QList<std::shared_ptr<QSignalSpy>> spies;
    for (QAbstractButton *button : buttons)
        spies.append(std::make_shared<QSignalSpy>(button, &QAbstractButton::clicked));

    QTest::keyClick(f.main.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(ui.TrackBar1->value(), volumeAfter);
    for (int i = 0; i < buttons.size(); ++i) {
        const int expected = buttons[i]->objectName() == pressed ? 1 : 0;
        QVERIFY2(spies[i]->size() == expected, qPrintable(buttons[i]->objectName()));
    }
}

void TmainFrmTest::keyReachesTheFocusedControlAndActsOnce()
{
    MainWindowFixture f;
    f.main->show();
    // A label ignores keys, so the press travels up through its parents to the window: the
    // table acts once all the same, and the label still received the key.
    QLabel *time = f.main->controls().Label2;
    // Counts KeyPress events reaching the label without consuming them.
    struct KeySeen : QObject
    {
        int presses = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            presses += event->type() == QEvent::KeyPress;
            return false;
        }
    } seen;
    time->installEventFilter(&seen);
    QSignalSpy back(f.main->controls().backbtn, &QAbstractButton::clicked);
    QTest::keyClick(time, Qt::Key_Left);
    QCOMPARE(seen.presses, 1);
    QCOMPARE(back.size(), 1);
    // A second press clicks again, so the first press left nothing swallowed.
    QTest::keyClick(time, Qt::Key_Left);
    QCOMPARE(back.size(), 2);
}

void TmainFrmTest::pauseTogglesByUserStopped()
{
    MainWindowFixture f;
    f.main->show();
    Ui::TmainFrm &ui = f.main->controls();
    QSignalSpy play(ui.playbtn, &QAbstractButton::clicked);
    QSignalSpy stop(ui.stopbtn, &QAbstractButton::clicked);

    // Pause plays when the user had stopped and stops otherwise. The button it clicks stays
    // checked.
    f.main->UserStopped = true;
    QTest::keyClick(f.main.get(), Qt::Key_Pause);
    QCOMPARE(play.size(), 1);
    QCOMPARE(stop.size(), 0);
    QVERIFY(ui.playbtn->isChecked());

    f.main->UserStopped = false;
    QTest::keyClick(f.main.get(), Qt::Key_Pause);
    QCOMPARE(play.size(), 1);
    QCOMPARE(stop.size(), 1);
    QVERIFY(ui.stopbtn->isChecked());
    QVERIFY(!ui.playbtn->isChecked());
}

// Columns: the control clicked, where the display window sits relative to the main window, the
// full-screen flag, and the menus expected in opening order.
void TmainFrmTest::rightClickRouting_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("videoWindow"); // "away", "hidden over", "shown under"
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<QStringList>("menus");
    const QStringList main{QStringLiteral("PopupMenu1")};
    const QStringList playback{QStringLiteral("PopupMenu3")};
    // In full screen a click on the strip opens the playback menu first, then the main menu.
    const QStringList both{QStringLiteral("PopupMenu3"), QStringLiteral("PopupMenu1")};
    QTest::newRow("body, video window away") << "Panel3" << "away" << false << main;
    QTest::newRow("status text, hidden video window over it")
        << "Label1" << "hidden over" << false << main;
    QTest::newRow("body, shown video window under it") << "Panel3" << "shown under" << false << main;
    QTest::newRow("play button, video window away") << "playbtn" << "away" << false << playback;
    QTest::newRow("play button, hidden video window over it")
        << "playbtn" << "hidden over" << false << playback;
    QTest::newRow("title strip, full screen") << "Panel2" << "away" << true << both;
}

// Each right click opens the menu of the place clicked: the video window's place counts only
// for a click on the video window itself.
void TmainFrmTest::rightClickRouting()
{
    QFETCH(QString, control);
    QFETCH(QString, videoWindow);
    QFETCH(bool, fullScreen);
    QFETCH(QStringList, menus);
    MainWindowFixture f;
    f.main->move(0, 0);
    f.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
    f.main->FullScreen = fullScreen;
    // The display sits either at 500,400, clear of the main window at 0,0, or over it at 0,0. Only
    // the "shown under" row shows it, and the main window is then raised above it.
    f.display->setGeometry(videoWindow == QLatin1String("away") ? QRect(500, 400, 300, 200)
                                                                : QRect(0, 0, 400, 300));
    if (videoWindow == QLatin1String("shown under")) {
        f.display->show();
        f.main->raise();
    }
    auto *widget = f.main->findChild<QWidget *>(control);
    QVERIFY(widget);
    // The menu opens on the release of the right button.
    QTest::mouseRelease(widget, Qt::RightButton, {}, QPoint(3, 3));
    QStringList opened;
    for (QMenu *menu : f.openedMenus())
        opened.append(menu->objectName());
    QCOMPARE(opened, menus);
}

// A right click on the shown video window opens the playback menu.
void TmainFrmTest::rightClickOnTheVideoWindow()
{
    MainWindowFixture f;
    f.main->move(600, 0);
    f.main->show();
    f.display->setGeometry(QRect(0, 0, 400, 300));
    f.display->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.display.get()));
    // The click lands inside the display, well away from the main window at 600,0.
    QTest::mouseRelease(f.display.get(), Qt::RightButton, {}, QPoint(30, 30));
    QStringList opened;
    for (QMenu *menu : f.openedMenus())
        opened.append(menu->objectName());
    QCOMPARE(opened, QStringList{QStringLiteral("PopupMenu3")});
}

// The press on the video window opens the playback menu at once; the release then reaches that
// menu, a window of its own that belongs to the main window, and must open nothing more.
void TmainFrmTest::rightClickReleasedOnTheMenuItOpened()
{
    MainWindowFixture f;
    f.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
    // A release landing on either popup must open no further menu.
    for (QMenu *menu : {f.main->menus().PopupMenu3, f.main->menus().PopupMenu1}) {
        QTest::mouseRelease(menu, Qt::RightButton, {}, QPoint(3, 3));
        QVERIFY2(f.openedMenus().isEmpty(), qPrintable(menu->objectName()));
    }
}

void TmainFrmTest::rightClickOpensOneMenuAfterAModalWindow_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("typedInTheWindow"); // the key that closes the modal window
    // Each row clicks left and right inside the URL dialog, then closes it with the given key.
    QTest::newRow("body, Esc") << "Panel3" << int(Qt::Key_Escape);
    QTest::newRow("display panel, Esc") << "Label2" << int(Qt::Key_Escape);
    QTest::newRow("body, Enter") << "Panel3" << int(Qt::Key_Return);
}

void TmainFrmTest::rightClickOpensOneMenuAfterAModalWindow()
{
    QFETCH(QString, control);
    QFETCH(int, typedInTheWindow);
    MainWindowFixture f;
    f.main->move(0, 0);
    f.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
    f.display->setGeometry(QRect(500, 400, 300, 200)); // away from the main window
    // The menu's "网上播放..." runs the URL window; a key and a click reach it (and pass the
    // application's hooks) before the menu returns.
    f.dialogs.dialogHandler = [&](QDialog *dialog) {
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(dialog, Qt::RightButton, {}, QPoint(6, 6));
        QTest::keyClick(dialog, Qt::Key(typedInTheWindow));
        return int(QDialog::Rejected);
    };
    QStringList opened;
    // The first popup triggers N15, which runs the URL dialog while the popup still counts as
    // open. Any further popup, for instance from the right click inside the dialog, is recorded
    // too and fails the comparison.
    f.main->openPopup = [&](QMenu *menu, const QPoint &) {
        opened.append(menu->objectName());
        if (opened.size() == 1)
            f.main->menus().N15->trigger();
    };
    auto *widget = f.main->findChild<QWidget *>(control);
    QVERIFY(widget);
    QTest::mouseRelease(widget, Qt::RightButton, {}, QPoint(3, 3));
    QCOMPARE(opened, QStringList{QStringLiteral("PopupMenu1")});
}

void TmainFrmTest::dragByTitleStripMovesCompanion()
{
    MainWindowFixture f;
    f.main->move(100, 100);
    f.main->show();
    // Both dock under the main window when shown; the audio window comes first among the
    // companions, and the play settings window is moved out of its way.
    f.video->show();
    // The video window's position is checked unchanged after the drag.
    f.video->move(100, 320);
    f.audio->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
    const QPoint audioBefore = f.audio->pos();
    QLabel *strip = f.main->controls().Panel2;
    const QPoint grab(20, 10);
    // Press, move and release are sent straight to the strip with global positions. The drag of
    // 50,30 must take the window from 100,100 to 150,130, and the audio window must move by the
    // same amount.
    QMouseEvent press(QEvent::MouseButtonPress, grab, strip->mapToGlobal(grab), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &press);
    const QPoint to = grab + QPoint(50, 30);
    QMouseEvent drag(QEvent::MouseMove, to, strip->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(strip, &drag);
    QMouseEvent release(QEvent::MouseButtonRelease, to, strip->mapToGlobal(grab) + QPoint(50, 30),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &release);
    QTRY_COMPARE_WITH_TIMEOUT(f.main->pos(), QPoint(150, 130), 2000);
    QTRY_COMPARE_WITH_TIMEOUT(f.audio->pos(), audioBefore + QPoint(50, 30), 2000);
    QCOMPARE(f.video->pos(), QPoint(100, 320));

    // After the drag the companion stays put when the window is moved otherwise.
    f.main->move(10, 10);
    // The move is waited for before the audio window is checked.
    QTRY_COMPARE_WITH_TIMEOUT(f.main->pos(), QPoint(10, 10), 2000);
    QCOMPARE(f.audio->pos(), audioBefore + QPoint(50, 30));
}

void TmainFrmTest::urlPlayUsesThePlayLayout()
{
    MainWindowFixture f;
    QString caption;
    // Captures the caption and cancels, so nothing is played.
    f.dialogs.dialogHandler = [&caption](QDialog *dialog) {
        caption = dialog->windowTitle();
        return int(QDialog::Rejected);
    };
    f.main->menus().N15->trigger();
    QCOMPARE(caption, QStringLiteral("网上播放"));
    QVERIFY(f.main->controls().Panel2->toolTip().isEmpty()); // cancelled: nothing played
}

void TmainFrmTest::dropFilter_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("accepted");
    // Lower-case and upper-case extensions pass but mixed case does not. d.m passes because ".m"
    // occurs inside ".midi". Only the file name's own extension counts, so a dot in a folder name
    // does not.
    QTest::newRow("a.MP3") << "/media/a.MP3" << true;
    QTest::newRow("b.mpeg") << "/media/b.mpeg" << true;
    QTest::newRow("c.Mp3") << "/media/c.Mp3" << false;
    QTest::newRow("no extension") << "/media/readme" << false;
    QTest::newRow("d.m, inside .midi") << "/media/d.m" << true;
    QTest::newRow("song.wma") << "/media/song.wma" << true;
    QTest::newRow("film.mp4") << "/media/film.mp4" << true;
    QTest::newRow("FILM.MKV") << "/media/FILM.MKV" << true;
    QTest::newRow("album.flac") << "/media/album.flac" << true;
    QTest::newRow("notes.txt") << "/media/notes.txt" << false;
    QTest::newRow("a dot in the folder") << "/media/v1.mp4/readme" << false;
}

void TmainFrmTest::dropFilter()
{
    QFETCH(QString, path);
    QFETCH(bool, accepted);
    QCOMPARE(DroppedFiles::accepts(path, DroppedFiles::DefaultOpenFilter), accepted);
}

void TmainFrmTest::droppedFilesGoToThePlayList()
{
    MainWindowFixture f;
    // A ListMode other than 0 is set first, to show that dropping switches the list back to mode
    // 0.
    f.list->ListMode = 22;
    // A 200-character file name checks that long paths are kept whole.
    const QString longPath =
        QStringLiteral("/media/") + QString(200, QLatin1Char('x')) + QStringLiteral(".mp3");
    // Only entries the default filter accepts reach the play list, in drop order.
    f.main->AcceptDroppedFiles({QStringLiteral("/m/a.MP3"), QStringLiteral("/m/c.Mp3"),
                                QStringLiteral("/m/b.mpeg"), QStringLiteral("/m/readme"),
                                QStringLiteral("/m/d.m"), longPath});
    QCOMPARE(f.list->playList().entries(),
             (QStringList{QStringLiteral("/m/a.MP3"), QStringLiteral("/m/b.mpeg"),
                          QStringLiteral("/m/d.m"), longPath}));
    QVERIFY(f.list->isVisible());
    QCOMPARE(f.list->ListMode, 0);
    // Dropping plays nothing and adds nothing to the play-content menus.
    QVERIFY(MainWindowFixture::openedEntries(f.main->menus().playMenu).isEmpty());
}

void TmainFrmTest::updateButtonsWithoutMedium()
{
    MainWindowFixture f;
    // With no medium loaded, every transport button and eject stay disabled.
    f.main->UpdateButtons();
    Ui::TmainFrm &ui = f.main->controls();
    for (QWidget *button : {static_cast<QWidget *>(ui.playbtn), static_cast<QWidget *>(ui.fastbtn),
                            static_cast<QWidget *>(ui.stopbtn), static_cast<QWidget *>(ui.stepbtn),
                            static_cast<QWidget *>(ui.backbtn), static_cast<QWidget *>(ui.nextbtn),
                            static_cast<QWidget *>(ui.ejectbtn)})
        QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
}

void TmainFrmTest::updateButtonsStepAndBack_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("fast");
    QTest::addColumn<bool>("step");
    QTest::addColumn<bool>("back");
    // Columns: engine kind, position in a medium 100 long, then the expected fast, step and back
    // states. At 95 the engine 1 row disables step while 90 keeps it. The engine 3 row at 5
    // disables back and fast.
    QTest::newRow("wmp at 95 of 100") << 1 << 95 << true << false << true;
    QTest::newRow("wmp at 90 of 100") << 1 << 90 << true << true << true;
    QTest::newRow("real at 5 of 100") << 3 << 5 << false << true << false;
    QTest::newRow("mci at 10 of 100") << 5 << 10 << true << true << true;
}

void TmainFrmTest::updateButtonsStepAndBack()
{
    QFETCH(int, engine);
    QFETCH(int, position);
    QFETCH(bool, fast);
    QFETCH(bool, step);
    QFETCH(bool, back);
    MainWindowFixture f;
    // EngineKind and the display's file, length and position are all UpdateButtons reads here.
    f.main->EngineKind = engine;
    f.display->CurrentFile = QStringLiteral("/m/a.mp3");
    f.display->MediaLength = 100;
    f.display->MediaPosition = position;
    f.main->UpdateButtons();
    Ui::TmainFrm &ui = f.main->controls();
    QVERIFY(ui.playbtn->isEnabled());
    QVERIFY(ui.stopbtn->isEnabled());
    QCOMPARE(ui.fastbtn->isEnabled(), fast);
    QCOMPARE(ui.stepbtn->isEnabled(), step);
    QCOMPARE(ui.backbtn->isEnabled(), back);
}

void TmainFrmTest::updateButtonsDoesNothingWhileStopped()
{
    MainWindowFixture f;
    QVERIFY(!f.main->controls().ejectbtn->isEnabled()); // no drive
    f.main->UpdateButtons();                            // nothing loaded: the transport is disabled
    f.display->CurrentFile = QStringLiteral("/m/a.mp3");
    f.display->MediaLength = 100;
    // With Stopped set, UpdateButtons leaves the buttons alone, so they stay disabled from the
    // earlier call even though a file is now loaded.
    f.main->Stopped = true;
    f.main->UpdateButtons();
    QVERIFY(!f.main->controls().playbtn->isEnabled());
    QVERIFY(!f.main->controls().stepbtn->isEnabled());
    f.main->Stopped = false;
    f.main->UpdateButtons();
    QVERIFY(f.main->controls().playbtn->isEnabled());
    QVERIFY(f.main->controls().stepbtn->isEnabled());
}

void TmainFrmTest::flatEntries()
{
    MainWindowFixture f;
    QMenu *menu = f.main->menus().playMenu;
    // A flat entry shows the file name as text and the full path as tool tip. A URL shows its last
    // segment, and '&' is doubled so it is not read as a mnemonic.
    f.main->AddPlayMenuItem(QStringLiteral("/music/song.mp3"));
    f.main->AddPlayMenuItem(QStringLiteral("mms://radio.example/live"));
    f.main->AddPlayMenuItem(QStringLiteral("/music/Tom & Jerry.mp3"));
    const QList<QAction *> entries = MainWindowFixture::openedEntries(menu);
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries[0]->text(), QStringLiteral("song.mp3"));
    QCOMPARE(entries[0]->toolTip(), QStringLiteral("/music/song.mp3"));
    QCOMPARE(entries[1]->text(), QStringLiteral("live"));
    QCOMPARE(entries[2]->text(), QStringLiteral("Tom && Jerry.mp3"));
    // The default target is playMenu, so mplayMenu stays empty.
    QVERIFY(MainWindowFixture::openedEntries(f.main->menus().mplayMenu).isEmpty());
}

void TmainFrmTest::groupedEntriesOpenANewFolderWhenTheFolderChanges()
{
    MainWindowFixture f;
    QMenu *menu = f.main->menus().playMenu;
    const QString a = QStringLiteral("/media/A/");
    const QString b = QStringLiteral("/media/B/");
    // A new folder submenu starts whenever the folder differs from the last one added, not from
    // any earlier one. A, A, B, A therefore gives three submenus, A twice, and MenuFolder keeps
    // the last folder.
    f.main->AddGroupedPlayMenuItem(a, QStringLiteral("x.mp3"), menu);
    f.main->AddGroupedPlayMenuItem(a, QStringLiteral("y.mp3"), menu);
    f.main->AddGroupedPlayMenuItem(b, QStringLiteral("z.mp3"), menu);
    f.main->AddGroupedPlayMenuItem(a, QStringLiteral("w.mp3"), menu);
    const QList<QAction *> folders = MainWindowFixture::openedEntries(menu);
    QCOMPARE(folders.size(), 3);
    const QStringList captions{a, b, a};
    const QList<QStringList> files{{QStringLiteral("x.mp3"), QStringLiteral("y.mp3")},
                                   {QStringLiteral("z.mp3")},
                                   {QStringLiteral("w.mp3")}};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(folders[i]->text(), captions[i]);
        QVERIFY(folders[i]->menu());
        QStringList names;
        for (QAction *entry : MainWindowFixture::openedEntries(folders[i]->menu())) {
            names.append(entry->text());
            QCOMPARE(entry->toolTip(), captions[i] + entry->text());
        }
        QCOMPARE(names, files[i]);
    }
    QCOMPARE(f.main->MenuFolder, a);
}

void TmainFrmTest::choosingAnEntryInvertsItsCheckMark()
{
    MainWindowFixture f;
    f.main->AddPlayMenuItem(QStringLiteral("/nowhere/missing.mp3"));
    QAction *entry = MainWindowFixture::openedEntries(f.main->menus().playMenu).first();
    QVERIFY(!entry->isChecked());
    // Triggering flips the check mark. PlayMenuItemClick flips it too, even for a file that does
    // not exist.
    entry->trigger();
    QVERIFY(entry->isChecked());
    entry->trigger();
    QVERIFY(!entry->isChecked());
    f.main->PlayMenuItemClick(entry);
    QVERIFY(entry->isChecked());
}

void TmainFrmTest::clearingAMenuFreesItsEntries()
{
    MainWindowFixture f;
    QMenu *menu = f.main->menus().mplayMenu;
    f.main->AddGroupedPlayMenuItem(QStringLiteral("/a/"), QStringLiteral("x.mp3"), menu);
    f.main->AddPlayMenuItem(QStringLiteral("/b/y.mp3"), menu);
    const QList<QAction *> entries = MainWindowFixture::openedEntries(menu);
    QCOMPARE(entries.size(), 2);
    // QPointer turns null once its object is deleted, so these show that ClearPlayMenu deleted the
    // submenu and the flat entry rather than only detaching them.
    QPointer<QMenu> folder = entries.first()->menu();
    QPointer<QAction> flat = entries.last();
    f.main->ClearPlayMenu(menu);
    QVERIFY(menu->actions().isEmpty());
    QVERIFY(MainWindowFixture::openedEntries(menu).isEmpty());
    QVERIFY(folder.isNull());
    QVERIFY(flat.isNull());
}

void TmainFrmTest::statusHintOnlyWhenTheTextIsCut()
{
    MainWindowFixture f;
    QLabel *status = f.main->controls().Label1;
    // A short status text fits, so no hint is set.
    f.main->setStatusText(QStringLiteral("已停止"));
    f.main->Label1MouseMove();
    QVERIFY(status->toolTip().isEmpty());
    const QString longText = QStringLiteral("正在缓冲：这是一个很长很长很长的状态文字");
    f.main->setStatusText(longText);
    // A pointer move over the time text refreshes the status hint too.
    QLabel *time = f.main->controls().Label2;
    // The move goes to Label2, yet Label1 must get the full text as its hint because that text is
    // cut.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), time->mapToGlobal(QPointF(2, 2)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(time, &move);
    QCOMPARE(status->toolTip(), longText);
}

void TmainFrmTest::closingStopsAndHidesTheVideoWindow()
{
    MainWindowFixture f;
    f.main->show();
    f.display->show();
    f.main->Timer4->start();
    // FormClose must stop playback, hide the display window and stop Timer4.
    f.main->FormClose();
    QVERIFY(f.main->Stopped);
    QVERIFY(!f.display->isVisible());
    QVERIFY(!f.main->Timer4->isActive());
}

QTEST_MAIN(TmainFrmTest)
#include "TmainFrmTest.moc"
