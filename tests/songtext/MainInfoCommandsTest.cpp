// The information commands as the main and the list window run them, with the windows wired
// as start-up wires them and the song texts taken from the fixture's table.
#include "../mainwindow/MainWindowFixture.h"
#include "IniFile.h"
#include "info/TaboutDlg.h"
#include "info/ToolLauncher.h"
#include "info/WelcomeTip.h"
#include "mediadata/Favourites.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QtTest>

// Takes the file addresses the desktop would open, so no viewer starts during the test.
class OpenedFiles : public QObject
{
    Q_OBJECT
public:
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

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
    void helpKey()
    {
        MainWindowFixture f;
        OpenedFiles opened;
        f.main->show();
        QTest::keyClick(f.main.get(), Qt::Key_F1);
        QVERIFY(opened.urls.isEmpty());
        QVERIFY(f.dialogs.calls.isEmpty());

        QDir(f.folder.path()).mkpath(QStringLiteral("guide"));
        QFile guide(QDir(f.folder.path()).filePath(QStringLiteral("guide/index.html")));
        QVERIFY(guide.open(QIODevice::WriteOnly));
        guide.close();
        QTest::keyClick(f.main.get(), Qt::Key_F1);
        QCOMPARE(opened.urls.size(), 1);
        QCOMPARE(opened.urls.first().toLocalFile(), QFileInfo(guide).absoluteFilePath());
        f.main->menus().H1->trigger();
        QCOMPARE(opened.urls.size(), 2);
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
        QCOMPARE(f.songText->current()->parentWidget(), f.list.get());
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
