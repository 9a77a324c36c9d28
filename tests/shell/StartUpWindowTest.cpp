#include "AppPaths.h"
#include "ScriptedDialogs.h"
#include "TempFolder.h"
#include "mainwindow/TmainFrm.h"
#include "mediadata/PlayList.h"
#include "playback/PlaybackController.h"
#include "medialist/TlstFrm.h"
#include "shell/StartUp.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSystemTrayIcon>
#include <QGuiApplication>
#include <QtTest>

class StartUpWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { AppPaths::setProgramFolderForTesting(m_folder.path()); }

    void windowsAreCreatedInTheirOrderAndHidden()
    {
        PlayerSession session;
        session.createWindows();
        QStringList classes;
        for (QWidget *window : session.windowsInCreationOrder()) {
            classes << QString::fromLatin1(window->metaObject()->className());
            QVERIFY(!window->isVisible());
        }
        QCOMPARE(classes, QStringList({"TmainFrm", "TdisplayFrm", "TlstFrm", "TurlFrm", "TScrFrm",
                                       "TaudiosetFrm", "TvideosetFrm"}));
        QCOMPARE(session.windows().mainFrm->windowTitle().trimmed(), QStringLiteral("Velmaris"));
        // The program's icon, for task bars and window lists that read it from the window.
        for (QWidget *window : session.windowsInCreationOrder())
            QVERIFY(!window->windowIcon().pixmap(32).isNull());
        for (const char *button : {"playbtn", "fastbtn", "stopbtn", "stepbtn", "backbtn"})
            QVERIFY2(!session.windows().mainFrm->findChild<QWidget *>(button)->isEnabled(), button);
    }

    void startShowsTheMainWindowUnlessHidden_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("trayAvailable");
        QTest::addColumn<bool>("mainShown");
        QTest::addColumn<bool>("minimized");
        QTest::addColumn<bool>("trayShown");
        QTest::newRow("no arguments") << QStringList() << true << true << false << false;
        QTest::newRow("/hide") << QStringList{"/hide"} << true << false << false << true;
        QTest::newRow("/hide twice") << QStringList{"/hide", "/hide"} << true << true << false
                                     << true;
        // Hidden without a tray the player could not be reached: it starts minimized.
        QTest::newRow("/hide, no tray") << QStringList{"/hide"} << false << true << true << false;
        QTest::newRow("/hide twice, no tray")
            << QStringList{"/hide", "/hide"} << false << true << false << false;
    }

    void startShowsTheMainWindowUnlessHidden()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, trayAvailable);
        QFETCH(bool, mainShown);
        QFETCH(bool, minimized);
        QFETCH(bool, trayShown);
        PlayerSession session;
        session.createWindows();
        TmainFrm *mainFrm = session.windows().mainFrm;
        mainFrm->trayAvailable = [trayAvailable] { return trayAvailable; };
        session.start(arguments);
        // On an X server the window manager's answer (the window mapped minimized or not)
        // comes back a moment later.
        if (QGuiApplication::platformName() == QLatin1String("xcb") && mainShown)
            QTest::qWait(1000);
        QCOMPARE(mainFrm->isVisible(), mainShown);
        QCOMPARE(mainFrm->isMinimized(), minimized);
        QCOMPARE(mainFrm->TrayIcon1->isVisible(), trayShown);
        // Said once, in the status text, whenever the tray was missed.
        const bool told = mainFrm->findChild<QLabel *>(QStringLiteral("Label1"))->text() ==
                          TmainFrm::NoTrayText;
        QCOMPARE(told, !trayAvailable && arguments.contains("/hide"));
    }

    // The main window may show before the other windows exist only when nothing can hide it
    // and no skin's frames are still to be set on all the panel windows together.
    void mainWindowShowsFirstOnlyWhenNothingChangesItLater_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("skinMode");
        QTest::addColumn<bool>("first");
        QTest::newRow("no arguments") << QStringList() << 0 << true;
        QTest::newRow("a file") << QStringList{"/tmp/a.mp3"} << 0 << true;
        QTest::newRow("/play and an address") << QStringList{"/play", "http://h/a"} << 0 << true;
        QTest::newRow("/hide") << QStringList{"/hide"} << 0 << false;
        QTest::newRow("/HIDE after a file") << QStringList{"/tmp/a.mp3", "/HIDE"} << 0 << false;
        QTest::newRow("a skin") << QStringList() << 3 << false;
    }
    void mainWindowShowsFirstOnlyWhenNothingChangesItLater()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, skinMode);
        QFETCH(bool, first);
        PlayerSession session;
        session.createMainWindow();
        session.windows().mainFrm->SkinMode = skinMode;
        QCOMPARE(session.canShowMainWindowFirst(arguments), first);
        // The end of the session saves the settings: the next test starts without a skin.
        session.windows().mainFrm->SkinMode = 0;
    }

    // Shown alone, the main window already looks as it does once every window is made and
    // wired: no button changes its state after the first paint.
    void mainWindowShownFirstLooksAsItStays()
    {
        PlayerSession session;
        session.createMainWindow();
        TmainFrm *main = session.windows().mainFrm;
        QVERIFY(session.canShowMainWindowFirst({}));
        session.showMainWindowFirst();
        QVERIFY(main->isVisible());
        QVERIFY(session.windows().lstFrm == nullptr);
        QVERIFY(main->TrayIcon1 == nullptr);
        const auto states = [main] {
            QStringList enabled;
            for (const QAbstractButton *button : main->findChildren<QAbstractButton *>())
                enabled.append(button->objectName() + (button->isEnabled() ? "+" : "-"));
            return enabled;
        };
        const QStringList shownFirst = states();

        session.createOtherWindows();
        session.start({});
        QVERIFY(session.windows().lstFrm != nullptr);
        QVERIFY(main->TrayIcon1 != nullptr);
        QCOMPARE(states(), shownFirst);
        QVERIFY(shownFirst.contains("nextbtn-"));
        QVERIFY(shownFirst.contains("SpeedButton6+"));
    }

    void existingFileArgumentsFillThePlayList()
    {
        m_folder.write("Song A.mp3", "not really audio");
        PlayerSession session;
        session.createWindows();
        session.start({m_folder.file("Song A.mp3"), m_folder.file("missing.mp3")});
        QCOMPARE(session.windows().lstFrm->playList().entries(),
                 QStringList{m_folder.file("Song A.mp3")});
    }

    // "Open with" on a list file starts the player with the list as its argument: the list's
    // entries fill the play list and its first entry plays; a medium beside it stays a medium.
    void listFileArgumentsFillThePlayListAndPlayTheFirst_data()
    {
        QTest::addColumn<QString>("listName");
        QTest::addColumn<QByteArray>("listBytes");
        QTest::newRow("m3u") << QStringLiteral("Mix.m3u")
                             << QByteArray("#EXTM3U\r\n#EXTINF:1,One\r\none.mp3\r\n"
                                           "http://127.0.0.1:9/two.mp3\r\n");
        QTest::newRow("mls") << QStringLiteral("Mix.mls")
                             << QByteArray("one.mp3\r\nhttp://127.0.0.1:9/two.mp3\r\n");
    }

    void listFileArgumentsFillThePlayListAndPlayTheFirst()
    {
        QFETCH(QString, listName);
        QFETCH(QByteArray, listBytes);
        m_folder.write("one.mp3", "not really audio");
        m_folder.write("Song A.mp3", "not really audio");
        // Our own lists hold full paths: the folder goes in front of the first entry.
        if (listName.endsWith(".mls"))
            listBytes.prepend(QFile::encodeName(m_folder.path() + "/"));
        m_folder.write(listName, listBytes);
        ScriptedDialogs dialogs;
        PlayerSession session;
        session.createWindows();
        session.start({m_folder.file(listName), m_folder.file("Song A.mp3")});

        const QStringList expected{m_folder.file("one.mp3"),
                                   QStringLiteral("http://127.0.0.1:9/two.mp3"),
                                   m_folder.file("Song A.mp3")};
        QCOMPARE(session.windows().lstFrm->playList().entries(), expected);
        // The first medium of a run starts once the engine library has loaded.
        QTRY_COMPARE(session.windows().mainFrm->playback().currentFile(), expected.first());
        for (const QString &text : dialogs.messages())
            QVERIFY2(!text.contains(listName), qPrintable(text));
    }

    void damagedListFileIsReportedAndTheOtherArgumentsPlay()
    {
        m_folder.write("Song A.mp3", "not really audio");
        m_folder.write("bad.m3u8", QByteArray("\x89PNG\r\n\x1a\n\x00\x00", 10));
        ScriptedDialogs dialogs;
        PlayerSession session;
        session.createWindows();
        session.start({m_folder.file("bad.m3u8"), m_folder.file("Song A.mp3")});

        QCOMPARE(session.windows().lstFrm->playList().entries(),
                 QStringList{m_folder.file("Song A.mp3")});
        QCOMPARE(session.windows().mainFrm->playback().currentFile(), m_folder.file("Song A.mp3"));
        QVERIFY(!dialogs.calls.isEmpty());
        QCOMPARE(dialogs.calls.first().caption, QStringLiteral("Velmaris"));
        QCOMPARE(dialogs.calls.first().text,
                 QStringLiteral("无法载入媒体列表文件“%1”：文件已损坏或不是媒体列表")
                     .arg(m_folder.file("bad.m3u8")));
        QVERIFY(dialogs.calls.first().icon == DialogProvider::BoxIcon::Error);
        QCOMPARE(m_folder.read("bad.m3u8"), QByteArray("\x89PNG\r\n\x1a\n\x00\x00", 10));
    }

    void errorDuringStartUpShowsTheStartUpBox()
    {
        ScriptedDialogs dialogs;
        QVERIFY(!PlayerSession::runTrapped([] { throw std::runtime_error("no decoder"); }));
        QCOMPARE(dialogs.calls.size(), 1);
        QCOMPARE(dialogs.calls.first().caption, QStringLiteral("Velmaris"));
        QCOMPARE(dialogs.calls.first().text,
                 QStringLiteral("程序运行中出现了一个错误.下次运行时若未修正,表明未安装媒体解码器或安装有误!"));
        QVERIFY(dialogs.calls.first().icon == DialogProvider::BoxIcon::Error);
        QVERIFY(PlayerSession::runTrapped([] {}));
        QCOMPARE(dialogs.calls.size(), 1);
    }

    void normalEndWritesTheSettings()
    {
        {
            PlayerSession session;
            session.createWindows();
            session.windows().mainFrm->SearchLevel = 4;
        }
        const QByteArray written = m_folder.read("plyset.ini");
        QVERIFY(written.startsWith("[bgImage]\r\nbgFile=\r\nSkinFile=\r\n"));
        QVERIFY(written.contains("SeacthLevel=4\r\n"));
    }

private:
    TempFolder m_folder;
};

QTEST_MAIN(StartUpWindowTest)
#include "StartUpWindowTest.moc"
