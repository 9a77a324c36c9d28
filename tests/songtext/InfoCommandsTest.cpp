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

    // help.chm wins when it is there and the viewer shows it; the guide otherwise; with
    // neither nothing is opened. When the viewer shows neither (no browser), a box says so.
    void helpChoosesWhatExists_data()
    {
        QTest::addColumn<bool>("chm");
        QTest::addColumn<bool>("guide");
        QTest::addColumn<QString>("viewer"); // what the viewer shows: "all", "html", "none", "missing"
        QTest::addColumn<QStringList>("asked");  // file names handed to the viewer, in turn
        QTest::addColumn<bool>("noViewerTold");
        const QStringList none;
        const QStringList both{QStringLiteral("help.chm"), QStringLiteral("index.html")};
        QTest::newRow("nothing") << false << false << "all" << none << false;
        QTest::newRow("guide only") << false << true << "all"
                                    << QStringList{QStringLiteral("index.html")} << false;
        QTest::newRow("both") << true << true << "all" << QStringList{QStringLiteral("help.chm")}
                              << false;
        QTest::newRow("chm only") << true << false << "all"
                                  << QStringList{QStringLiteral("help.chm")} << false;
        QTest::newRow("chm without a viewer") << true << true << "html" << both << false;
        QTest::newRow("no browser") << false << true << "none"
                                    << QStringList{QStringLiteral("index.html")} << true;
        QTest::newRow("no browser, both") << true << true << "none" << both << true;
        QTest::newRow("no opener at all") << false << true << "missing" << none << true;
    }
    void helpChoosesWhatExists()
    {
        QFETCH(bool, chm);
        QFETCH(bool, guide);
        QFETCH(QString, viewer);
        QFETCH(QStringList, asked);
        QFETCH(bool, noViewerTold);
        TempFolder folder;
        if (chm)
            folder.write(QStringLiteral("help.chm"), "ITSF");
        if (guide) {
            QDir(folder.path()).mkdir(QStringLiteral("guide"));
            folder.write(QStringLiteral("guide/index.html"), "<html></html>");
        }
        // An opener as xdg-open is: it ends with an error when nothing could show the file.
        TempFolder bin;
        const QString shows = viewer == QLatin1String("all") ? QStringLiteral("*")
                              : viewer == QLatin1String("html") ? QStringLiteral("*.html")
                                                               : QStringLiteral("nothing");
        bin.write(QStringLiteral("opener"),
                  QStringLiteral("#!/bin/sh\nbasename \"$1\" >> \"$(dirname \"$0\")/asked.log\"\n"
                                 "case \"$1\" in %1) exit 0;; esac\nexit 3\n")
                      .arg(shows)
                      .toUtf8());
        QFile::setPermissions(bin.file(QStringLiteral("opener")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString program = viewer == QLatin1String("missing")
                                    ? bin.file(QStringLiteral("no-such-opener"))
                                    : bin.file(QStringLiteral("opener"));

        QStringList told;
        const bool result = HelpFile::open(folder.path(), program, [&](const QString &path) {
            told << path;
        });
        QCOMPARE(result, chm || guide);
        // The viewer runs on its own; the last one asked has ended once the log holds it.
        auto askedNow = [&] {
            return QString::fromUtf8(bin.read(QStringLiteral("asked.log")))
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        };
        if (noViewerTold)
            QTRY_COMPARE_WITH_TIMEOUT(told.size(), 1, 5000);
        else if (!asked.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(askedNow(), asked, 5000);
        QTest::qWait(100); // a wrong second attempt or message would come now
        QCOMPARE(askedNow(), asked);
        if (noViewerTold) {
            QCOMPARE(told, QStringList{HelpFile::guidePath(folder.path())});
            QVERIFY(HelpFile::noViewerText(told.first()).contains(told.first()));
        } else {
            QVERIFY(told.isEmpty());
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
