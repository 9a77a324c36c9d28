// The main window's information commands, each on its own: the properties text, the help,
// the start of the update tool (a fake "tool" script records how it was started), the
// automatic song text and the welcome tip.
#include "IniFile.h"
#include "TempFolder.h"
#include "info/AutoSongText.h"
#include "info/HelpFile.h"
#include "info/MediaProperties.h"
#include "info/ToolLauncher.h"
#include "info/WelcomeTip.h"
#include "songtext/SongTextDisplay.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// A "tool" that appends its arguments as one line to calls.log in its own folder.
void writeFakeTool(const TempFolder &folder)
{
    folder.write(QStringLiteral("tool"),
                 "#!/bin/sh\necho \"$*\" >> \"$(dirname \"$0\")/calls.log\"\n");
    QFile::setPermissions(folder.file(QStringLiteral("tool")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The real detached start, counted, so "only once" needs no wait for a start that never comes.
ToolLauncher::Starter countedStart(int &starts)
{
    return [&starts](const QString &program, const QStringList &arguments, const QString &folder) {
        ++starts;
        return ToolLauncher::startDetached(program, arguments, folder);
    };
}

QStringList toolCalls(const TempFolder &folder)
{
    return QString::fromUtf8(folder.read(QStringLiteral("calls.log")))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class InfoCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void propertiesText_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        QTest::newRow("file") << QStringLiteral("/music/a.mp3") << QStringLiteral("a.mp3")
                              << QStringLiteral("/music");
        QTest::newRow("file in the root")
            << QStringLiteral("/a.mp3") << QStringLiteral("a.mp3") << QStringLiteral("/");
        QTest::newRow("address") << QStringLiteral("http://h/live/a.asf") << QStringLiteral("a.asf")
                                 << QStringLiteral("http://h/live");
        QTest::newRow("no medium") << QString() << QString() << QString();
    }
    void propertiesText()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QString, folder);
        QCOMPARE(MediaProperties::text(path), QStringLiteral("媒体文件:") + name +
                                                  QStringLiteral("\n位置:") + folder +
                                                  QStringLiteral("\n作者:\n版权:\n播放速率:"));
    }

    // help.chm wins when it is there and a viewer takes it; the guide otherwise; with
    // neither nothing is opened.
    void helpChoosesWhatExists_data()
    {
        QTest::addColumn<bool>("chm");
        QTest::addColumn<bool>("guide");
        QTest::addColumn<bool>("chmViewer");
        QTest::addColumn<QString>("opened"); // file name opened last, empty for none
        QTest::newRow("nothing") << false << false << true << QString();
        QTest::newRow("guide only") << false << true << true << QStringLiteral("index.html");
        QTest::newRow("both") << true << true << true << QStringLiteral("help.chm");
        QTest::newRow("chm only") << true << false << true << QStringLiteral("help.chm");
        QTest::newRow("chm without a viewer")
            << true << true << false << QStringLiteral("index.html");
    }
    void helpChoosesWhatExists()
    {
        QFETCH(bool, chm);
        QFETCH(bool, guide);
        QFETCH(bool, chmViewer);
        QFETCH(QString, opened);
        TempFolder folder;
        if (chm)
            folder.write(QStringLiteral("help.chm"), "ITSF");
        if (guide) {
            QDir(folder.path()).mkdir(QStringLiteral("guide"));
            folder.write(QStringLiteral("guide/index.html"), "<html></html>");
        }
        QList<QUrl> asked;
        const bool result = HelpFile::open(folder.path(), [&](const QUrl &url) {
            asked << url;
            return chmViewer || !url.path().endsWith(QLatin1String(".chm"));
        });
        QCOMPARE(result, !opened.isEmpty());
        if (opened.isEmpty()) {
            QVERIFY(asked.isEmpty());
        } else {
            QVERIFY(asked.last().isLocalFile());
            QCOMPARE(QFileInfo(asked.last().toLocalFile()).fileName(), opened);
            QVERIFY(QFileInfo::exists(asked.last().toLocalFile()));
        }
    }

    void updateStartsTheToolBesideThePlayer()
    {
        TempFolder folder;
        ToolLauncher launcher(folder.path());
        QVERIFY(!launcher.startUpdate()); // no tool there yet
        writeFakeTool(folder);
        QVERIFY(launcher.startUpdate());
        QTRY_COMPARE_WITH_TIMEOUT(toolCalls(folder), QStringList{QStringLiteral("/update")}, 5000);
    }

    // The tip start happens once per run; a start that failed is tried again later.
    void tipToolStartsOncePerRun()
    {
        TempFolder folder;
        int starts = 0;
        ToolLauncher launcher(folder.path(), countedStart(starts));
        QVERIFY(!launcher.startTipOnce());
        QVERIFY(!launcher.TipToolStarted());
        writeFakeTool(folder);
        QVERIFY(launcher.startTipOnce());
        QVERIFY(launcher.TipToolStarted());
        QVERIFY(!launcher.startTipOnce());
        QCOMPARE(starts, 1);
        QTRY_COMPARE_WITH_TIMEOUT(toolCalls(folder), QStringList{QStringLiteral("/tip")}, 5000);
    }

    void autoSongTextName_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("play list") << 0 << QStringLiteral("a.mp3") << QString();
        QTest::newRow("library favourite")
            << 1 << QStringLiteral(" →月亮代表我的心← ") << QStringLiteral("月亮代表我的心");
        QTest::newRow("own favourite") << 1 << QStringLiteral("我的电台") << QString();
        QTest::newRow("library") << 220 << QStringLiteral("  甜蜜蜜  ") << QStringLiteral("甜蜜蜜");
    }
    void autoSongTextName()
    {
        QFETCH(int, source);
        QFETCH(QString, title);
        QFETCH(QString, name);
        QCOMPARE(AutoSongText::nameFor(source, title), name);
    }

    // The one-second tick: a song text once per library medium while it plays, and the tool
    // started with "/tip" right after the first one of the run, never for play-list media
    // and never while the automatic tip is off.
    void autoSongTextTicks()
    {
        TempFolder folder;
        writeFakeTool(folder);
        QStringList asked;
        SongTextDisplay display(
            nullptr, answeredAtOnce([&](const QString &name) {
                asked << name;
                return SongTextRecord{SongTextRecord::Status::Found, QStringLiteral("词")};
            }));
        int starts = 0;
        ToolLauncher launcher(folder.path(), countedStart(starts));
        AutoSongText automatic(launcher);

        bool shown = false;
        const AutoSongText::Medium local{0, QStringLiteral("a.mp3"), true};
        QVERIFY(!automatic.tick(&display, true, local, shown));
        QVERIFY(!shown);

        const AutoSongText::Medium first{220, QStringLiteral("甜蜜蜜"), true};
        QVERIFY(!automatic.tick(&display, false, first, shown)); // AutoTip off
        QVERIFY(!automatic.tick(&display, true, {220, QStringLiteral("甜蜜蜜"), false},
                                shown)); // paused
        QVERIFY(asked.isEmpty());
        QVERIFY(!launcher.TipToolStarted());

        QVERIFY(automatic.tick(&display, true, first, shown));
        QVERIFY(shown);
        QVERIFY(!automatic.tick(&display, true, first, shown)); // once per medium
        QCOMPARE(asked, QStringList{QStringLiteral("甜蜜蜜")});
        QCOMPARE(display.current()->windowTitle(), QStringLiteral("歌词：甜蜜蜜"));
        QVERIFY(display.current()->AutoHide());

        shown = false; // the next medium starts
        QVERIFY(automatic.tick(&display, true, {1, QStringLiteral("→新闻频道←"), true}, shown));
        QCOMPARE(asked, (QStringList{QStringLiteral("甜蜜蜜"), QStringLiteral("新闻频道")}));
        QCOMPARE(display.current()->windowTitle(), QStringLiteral("歌词/简介：新闻频道"));

        QCOMPARE(starts, 1);
        QTRY_COMPARE_WITH_TIMEOUT(toolCalls(folder), QStringList{QStringLiteral("/tip")}, 5000);
    }

    void welcomeAndOnlineTipAlternate_data()
    {
        QTest::addColumn<QString>("onlineTip");
        QTest::newRow("online tip stored") << QStringLiteral("今日推荐: 新歌上架");
        QTest::newRow("no online tip") << QString();
    }
    void welcomeAndOnlineTipAlternate()
    {
        QFETCH(QString, onlineTip);
        TempFolder folder;
        IniFile settings(folder.file(QStringLiteral("plyset.ini")));
        SongTextDisplay display(nullptr, {});
        const QString welcome = WelcomeTip::welcomeText();
        for (int start = 1; start <= 4; ++start) {
            QCOMPARE(WelcomeTip::show(true, onlineTip, settings, display), start);
            const bool online = start % 2 == 0 && !onlineTip.isEmpty();
            QCOMPARE(display.current()->text(), online ? onlineTip : welcome);
            QCOMPARE(display.current()->windowTitle(), QStringLiteral("友情提示"));
            QVERIFY(!display.current()->AutoHide());
            QVERIFY(WelcomeTip::saveStart(settings, start)); // the end of that run
        }
        // Switched off: no window, and no start to count.
        display.ShowTip(QString(), QString());
        QPointer<TsongtxtFrm> before = display.current();
        QCOMPARE(WelcomeTip::show(false, onlineTip, settings, display), 0);
        QCOMPARE(display.current(), before.data());
    }

    // The count wraps at an even number, so the alternation goes on.
    void startCountWraps()
    {
        TempFolder folder;
        IniFile settings(folder.file(QStringLiteral("plyset.ini")));
        QCOMPARE(WelcomeTip::nextStart(settings), 1);
        QVERIFY(WelcomeTip::saveStart(settings, 1000000));
        QCOMPARE(WelcomeTip::nextStart(settings), 1);
        QVERIFY(WelcomeTip::saveStart(settings, 999999));
        QCOMPARE(WelcomeTip::nextStart(settings), 1000000);
    }

    void welcomeTextHasSixParagraphs()
    {
        const QStringList paragraphs = WelcomeTip::welcomeText().split(QStringLiteral("\n\n"));
        QCOMPARE(paragraphs.size(), 6);
        QCOMPARE(paragraphs.first(), QStringLiteral("欢迎使用Velmaris!"));
        QCOMPARE(paragraphs.last(), QStringLiteral("  >>>>>>> 祝您愉快每一天！<<<<<<<"));
        QVERIFY(!WelcomeTip::welcomeText().endsWith(QLatin1Char('\n')));
    }
};

QTEST_MAIN(InfoCommandsTest)
#include "InfoCommandsTest.moc"
