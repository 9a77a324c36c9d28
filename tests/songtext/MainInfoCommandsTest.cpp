// The information commands as the main and the list window run them, with the windows wired
// as start-up wires them and the song texts taken from the fixture's table.
#include "../mainwindow/MainWindowFixture.h"
#include "IniFile.h"
#include "TempFolder.h"
#include "info/TaboutDlg.h"
#include "info/ToolLauncher.h"
#include "info/WelcomeTip.h"
#include "mediadata/Favourites.h"
#include "songtext/SlideWindow.h"
#include "songtext/TsongtxtFrm.h"
#include "ui_TmainFrm.h"

#include <QDir>
#include <QFile>
#include <QTextEdit>
#include <QtTest>

class MainInfoCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void entriesAreEnabled()
    {
        MainWindowFixture f;
        const MainMenus &m = f.main->menus();
        for (QAction *entry : {m.P1, m.P3, m.H1, m.M1})
            QVERIFY2(entry->isEnabled(), qPrintable(entry->objectName()));
        // The lyrics entry shows (and so counts as enabled) only for a library medium.
        f.list->PlaySource = 220;
        emit m.PopupMenu3->aboutToShow();
        QVERIFY(m.N17->isVisible());
        QVERIFY(m.N17->isEnabled());
        QVERIFY(f.main->findChild<QWidget *>(QStringLiteral("aboutbtn"))->isEnabled());
    }

    void propertiesWithoutMedium()
    {
        MainWindowFixture f;
        f.main->menus().P1->trigger();
        QCOMPARE(f.dialogs.messages(),
                 QStringList{QStringLiteral("媒体文件:\n位置:\n作者:\n版权:\n播放速率:")});
        QCOMPARE(f.dialogs.calls.first().caption, QStringLiteral("Velmaris"));
    }

    // The button and the menu entry open a new about box each time.
    void aboutBoxFromButtonAndMenu()
    {
        MainWindowFixture f;
        QStringList titles;
        f.dialogs.dialogHandler = [&](QDialog *dialog) {
            if (qobject_cast<TaboutDlg *>(dialog))
                titles << dialog->windowTitle();
            return int(QDialog::Rejected);
        };
        QTest::mouseClick(f.main->findChild<QWidget *>(QStringLiteral("aboutbtn")), Qt::LeftButton);
        f.main->menus().M1->trigger();
        QCOMPARE(titles, (QStringList{QStringLiteral("关于"), QStringLiteral("关于")}));
        QVERIFY(f.main->findChildren<TaboutDlg *>().isEmpty());
    }

    void onlineUpdate()
    {
        MainWindowFixture f;
        f.main->menus().P3->trigger();
        QCOMPARE(f.dialogs.messages(), QStringList{ToolLauncher::UpdateErrorText});

        const QString tool = QDir(f.folder.path()).filePath(QStringLiteral("tool"));
        QFile script(tool);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho \"$*\" >> \"$(dirname \"$0\")/calls.log\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        f.main->menus().P3->trigger();
        QCOMPARE(f.dialogs.messages().size(), 1);
        const QString log = QDir(f.folder.path()).filePath(QStringLiteral("calls.log"));
        const auto logged = [&log] {
            QFile file(log);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QTRY_COMPARE_WITH_TIMEOUT(logged(), QByteArray("/update\n"), 5000);
    }

    // F1 opens the guide beside the program; without any help it does nothing and says
    // nothing.
    // F1 and "帮助" hand the guide to the desktop's opener; when it has nothing to show the
    // guide with (no browser), a box says so and where the guide is.
    void helpKey()
    {
        MainWindowFixture f;
        TempFolder bin;
        bin.write(QStringLiteral("opener"),
                  "#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/asked.log\"\n"
                  "[ -e \"$(dirname \"$0\")/no-browser\" ] && exit 3\nexit 0\n");
        QFile::setPermissions(bin.file(QStringLiteral("opener")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        f.main->helpViewer = bin.file(QStringLiteral("opener"));
        auto asked = [&] {
            return QString::fromUtf8(bin.read(QStringLiteral("asked.log")))
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        };
        f.main->show();
        QTest::keyClick(f.main.get(), Qt::Key_F1);
        QTest::qWait(200);
        QVERIFY(asked().isEmpty()); // no guide yet
        QVERIFY(f.dialogs.calls.isEmpty());

        QDir(f.folder.path()).mkpath(QStringLiteral("guide"));
        QFile guide(QDir(f.folder.path()).filePath(QStringLiteral("guide/index.html")));
        QVERIFY(guide.open(QIODevice::WriteOnly));
        guide.close();
        const QString guideUrl = QUrl::fromLocalFile(QFileInfo(guide).absoluteFilePath()).toString();
        QTest::keyClick(f.main.get(), Qt::Key_F1);
        QTRY_COMPARE_WITH_TIMEOUT(asked(), QStringList{guideUrl}, 5000);
        f.main->menus().H1->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(asked().size(), 2, 5000);
        QTest::qWait(200);
        QVERIFY(f.dialogs.calls.isEmpty());

        bin.write(QStringLiteral("no-browser"), "");
        QTest::keyClick(f.main.get(), Qt::Key_F1);
        QTRY_COMPARE_WITH_TIMEOUT(f.dialogs.calls.size(), 1, 5000);
        QCOMPARE(f.dialogs.calls.first().kind, QStringLiteral("message"));
        QVERIFY(f.dialogs.calls.first().text.contains(QFileInfo(guide).absoluteFilePath()));
        QVERIFY(f.dialogs.calls.first().text.contains(QStringLiteral("浏览器")));
    }

    void welcomeTipFollowsAutoTip()
    {
        MainWindowFixture f;
        f.main->AutoTip = false;
        f.main->ShowWelcomeTip();
        QVERIFY(!f.songText->current());
        f.main->AutoTip = true;
        f.main->ShowWelcomeTip();
        QVERIFY(f.songText->current());
        QCOMPARE(f.songText->current()->windowTitle(), QStringLiteral("友情提示"));
        QCOMPARE(f.songText->current()->text(), WelcomeTip::welcomeText());
        // A window of its own, so that no skin reaches it.
        QVERIFY(!f.songText->current()->parentWidget());
    }

    // Esc in the song text or the welcome tip puts that window away and nothing else: the
    // player's own Esc (full screen) stays with the player's windows.
    void escapeInTheSongTextOnlyClosesIt_data()
    {
        QTest::addColumn<bool>("tip");
        QTest::newRow("song text") << false;
        QTest::newRow("welcome tip") << true;
    }
    void escapeInTheSongTextOnlyClosesIt()
    {
        QFETCH(bool, tip);
        MainWindowFixture f;
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        f.songTexts.insert(QStringLiteral("歌"), QStringLiteral("词"));
        if (tip)
            f.songText->ShowTip(QStringLiteral("欢迎"), QStringLiteral("友情提示"));
        else
            QVERIFY(f.songText->ShowSongText(QStringLiteral("歌"), 220, true, false));
        QPointer<TsongtxtFrm> window = f.songText->current();
        QVERIFY(window);
        QTRY_VERIFY_WITH_TIMEOUT(!Slide::isSliding(window), 3000);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QSignalSpy fullScreenButton(f.main->controls().fullscrnbtn, &QAbstractButton::clicked);
        QSignalSpy fullScreenEntry(f.main->menus().N7, &QAction::triggered);
        QTest::keyClick(window->RichEdit1, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(window->isHidden(), 3000);
        QCOMPARE(fullScreenButton.size(), 0);
        QCOMPARE(fullScreenEntry.size(), 0);
        QVERIFY(!f.main->FullScreen);
    }

    // "歌词/简介" of the favourites looks the favourite's library name up.
    void favouritesLyricsEntry()
    {
        MainWindowFixture f;
        f.songTexts.insert(QStringLiteral("远方的灯"), QStringLiteral("远方有一盏灯"));
        f.list->favourites().append(QStringLiteral("→远方的灯←"), QStringLiteral("歌曲"),
                                    QStringLiteral("http://music.example.com/a.mp3"));
        f.list->ListMode = 1;
        emit f.list->findChild<QMenu *>(QStringLiteral("PopupMenu1"))->aboutToShow();
        QAction *n20 = f.list->findChild<QAction *>(QStringLiteral("N20"));
        QVERIFY(n20->isVisible());
        QVERIFY(n20->isEnabled());
        n20->trigger();
        QVERIFY(f.songText->current());
        QCOMPARE(f.songText->current()->windowTitle(), QStringLiteral("歌词/简介：远方的灯"));
        QCOMPARE(f.songText->current()->text(), QStringLiteral("远方有一盏灯"));
        QVERIFY(!f.songText->current()->AutoHide());
    }
};

QTEST_MAIN(MainInfoCommandsTest)
#include "MainInfoCommandsTest.moc"
