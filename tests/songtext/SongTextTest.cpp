// The song-text window as its callers use it, with the library look-up replaced by a table of
// records, so every path (found, empty, missing, unreachable) is driven on purpose.
#include "ScreenPlacement.h"
#include "ScriptedDialogs.h"
#include "songtext/SlideWindow.h"
#include "songtext/SongTextDisplay.h"
#include "songtext/SongTextKinds.h"
#include "songtext/TsongtxtFrm.h"

#include <QApplication>
#include <QHash>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

namespace {

struct FakeLibrary
{
    QHash<QString, QString> records; // name → "内容"
    bool reachable = true;
    QStringList asked;
    // Set: each answer waits, as a library on another thread or server makes it wait, until
    // the test hands it over with answer().
    bool answerLater = false;
    QHash<QString, SongTextAnswer> pending;

    SongTextRecord read(const QString &name) const
    {
        if (!reachable)
            return SongTextRecord{SongTextRecord::Status::Failed, QString()};
        if (!records.contains(name))
            return SongTextRecord{SongTextRecord::Status::NotFound, QString()};
        return SongTextRecord{SongTextRecord::Status::Found, records.value(name)};
    }

    SongTextLookup lookup()
    {
        return [this](const QString &name, const SongTextAnswer &done) {
            asked << name;
            if (answerLater)
                pending.insert(name, done);
            else
                done(read(name));
        };
    }

    void answer(const QString &name) { pending.take(name)(read(name)); }
};

QList<TsongtxtFrm *> songTextWindows()
{
    QList<TsongtxtFrm *> found;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<TsongtxtFrm *>(widget))
            found << window;
    return found;
}

} // namespace

class SongTextTest : public QObject
{
    Q_OBJECT

private slots:
    void kindLabelBySource_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("label");
        QTest::newRow("play list") << 0 << QStringLiteral("歌词/简介");
        QTest::newRow("favourites") << 1 << QStringLiteral("歌词/简介");
        QTest::newRow("library root") << 2 << QStringLiteral("歌词/简介");
        QTest::newRow("television") << 20 << QStringLiteral("电视台简介");
        QTest::newRow("radio region") << 213 << QStringLiteral("电台简介");
        QTest::newRow("songs") << 22 << QStringLiteral("歌词");
        QTest::newRow("song region 220, not television") << 220 << QStringLiteral("歌词");
        QTest::newRow("film genre") << 231 << QStringLiteral("电影简介");
        QTest::newRow("games") << 244 << QStringLiteral("休闲游戏简介");
        QTest::newRow("no category 25") << 25 << QStringLiteral("歌词/简介");
    }
    void kindLabelBySource()
    {
        QFETCH(int, source);
        QFETCH(QString, label);
        QCOMPARE(SongText::kindLabel(source), label);
    }

    void showsRecordUnderItsCaption_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::newRow("lyrics") << QStringLiteral("第一行\n第二行") << 220
                                << QStringLiteral("歌词：月亮代表我的心")
                                << QStringLiteral("第一行\n第二行");
        QTest::newRow("empty content") << QString() << 22 << QStringLiteral("歌词：月亮代表我的心")
                                       << QStringLiteral("\n\t\t(暂无)");
        QTest::newRow("film") << QStringLiteral("简介") << 23
                              << QStringLiteral("电影简介：月亮代表我的心")
                              << QStringLiteral("简介");
    }
    void showsRecordUnderItsCaption()
    {
        QFETCH(QString, content);
        QFETCH(int, source);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        FakeLibrary library;
        const QString name = QStringLiteral("月亮代表我的心");
        library.records.insert(name, content);
        SongTextDisplay display(nullptr, library.lookup());
        QVERIFY(display.ShowSongText(name, source, true, false));
        TsongtxtFrm *window = display.current();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), caption);
        QCOMPARE(window->text(), text);
        QVERIFY(window->RichEdit1->isReadOnly());
        QCOMPARE(window->size(), QSize(227, 298));
        QVERIFY(window->isVisible());
        QCOMPARE(library.asked, QStringList{name});
    }

    // Nothing is shown and nothing is said when the library has no record or cannot answer;
    // the window before is gone either way, and none is left behind.
    void missingOrUnreachableShowsNothing_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::newRow("no record") << true;
        QTest::newRow("library unreachable") << false;
    }
    void missingOrUnreachableShowsNothing()
    {
        QFETCH(bool, reachable);
        ScriptedDialogs dialogs;
        FakeLibrary library;
        library.records.insert(QStringLiteral("前一首"), QStringLiteral("词"));
        SongTextDisplay display(nullptr, library.lookup());
        QVERIFY(display.ShowSongText(QStringLiteral("前一首"), 22, true, false));
        library.reachable = reachable;
        QVERIFY(!display.ShowSongText(QStringLiteral("没有这首"), 22, true, false));
        QVERIFY(!display.current());
        QVERIFY(songTextWindows().isEmpty());
        QVERIFY(dialogs.calls.isEmpty());
    }

    void twoDisplaysLeaveOneWindow()
    {
        FakeLibrary library;
        library.records.insert(QStringLiteral("甲"), QStringLiteral("甲的词"));
        library.records.insert(QStringLiteral("乙"), QStringLiteral("乙的词"));
        SongTextDisplay display(nullptr, library.lookup());
        QVERIFY(display.ShowSongText(QStringLiteral("甲"), 22, true, true));
        // The second comes while the first is still sliding in.
        QVERIFY(Slide::isSliding(display.current()));
        QVERIFY(display.ShowSongText(QStringLiteral("乙"), 22, true, true));
        QCOMPARE(songTextWindows().size(), 1);
        QCOMPARE(songTextWindows().first(), display.current());
        QCOMPARE(display.current()->text(), QStringLiteral("乙的词"));
        display.ShowTip(QStringLiteral("提示"), QStringLiteral("友情提示"));
        QCOMPARE(songTextWindows().size(), 1);
        QCOMPARE(display.current()->windowTitle(), QStringLiteral("友情提示"));
        QVERIFY(!display.current()->AutoHide());
    }

    void longTextsAreBoundedBeforeLayout_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QString line(TsongtxtFrm::MaxLineChars, QLatin1Char('x'));
        QTest::newRow("lyrics as they are") << QStringLiteral("第一行\n第二行\r\n")
                                            << QStringLiteral("第一行\n第二行\r\n");
        QTest::newRow("a line at the limit") << line << line;
        QTest::newRow("a longer line goes on")
            << line + QStringLiteral("yz") << line + QStringLiteral("\nyz");
        const QString pair = QString::fromUtf16(u"\U0001F600");
        QTest::newRow("a pair stays whole")
            << line.left(line.size() - 1) + pair
            << line.left(line.size() - 1) + pair;
    }

    void longTextsAreBoundedBeforeLayout()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(TsongtxtFrm::shownText(text), shown);
    }

    void tenMegabytesInOneLineShowsItsStart()
    {
        const QString text(10 * 1024 * 1024, QLatin1Char('a'));
        TsongtxtFrm window;
        window.setText(text);
        const QString shown = window.text();
        QVERIFY(shown.size() <= TsongtxtFrm::MaxShownChars +
                                    TsongtxtFrm::MaxShownChars / TsongtxtFrm::MaxLineChars + 4);
        QVERIFY(shown.startsWith(QString(TsongtxtFrm::MaxLineChars, QLatin1Char('a')) +
                                 QLatin1Char('\n')));
        QVERIFY(shown.endsWith(QStringLiteral("……")));
        for (const QString &line : shown.split(QLatin1Char('\n')))
            QVERIFY(line.size() <= TsongtxtFrm::MaxLineChars);
    }

    // The library answers later: the window shows only then, the message loop runs meanwhile,
    // and of two displays asked for before their answers came only the later one shows,
    // whichever answer comes first. A tip asked for meanwhile wins over both.
    void answersThatComeLater_data()
    {
        QTest::addColumn<QStringList>("answerOrder");
        QTest::addColumn<bool>("tipMeanwhile");
        QTest::addColumn<QString>("shownText");
        QTest::newRow("in the order asked") << QStringList{"甲", "乙"} << false << "乙的词";
        QTest::newRow("the later one first") << QStringList{"乙", "甲"} << false << "乙的词";
        QTest::newRow("a tip meanwhile") << QStringList{"乙", "甲"} << true << "提示";
    }
    void answersThatComeLater()
    {
        QFETCH(QStringList, answerOrder);
        QFETCH(bool, tipMeanwhile);
        QFETCH(QString, shownText);
        FakeLibrary library;
        library.answerLater = true;
        library.records.insert(QStringLiteral("甲"), QStringLiteral("甲的词"));
        library.records.insert(QStringLiteral("乙"), QStringLiteral("乙的词"));
        SongTextDisplay display(nullptr, library.lookup());
        QVERIFY(display.ShowSongText(QStringLiteral("甲"), 22, true, true));
        QVERIFY(display.ShowSongText(QStringLiteral("乙"), 22, true, true));
        if (tipMeanwhile)
            display.ShowTip(QStringLiteral("提示"), QStringLiteral("友情提示"));
        int ticks = 0;
        QTimer ticking;
        connect(&ticking, &QTimer::timeout, [&] { ++ticks; });
        ticking.start(5);
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 3, 1000);
        if (!tipMeanwhile)
            QVERIFY(display.current() && display.current()->isHidden());
        for (const QString &name : answerOrder)
            library.answer(name);
        QCOMPARE(songTextWindows().size(), 1);
        QCOMPARE(songTextWindows().first(), display.current());
        QCOMPARE(display.current()->text(), shownText);
        QVERIFY(display.current()->isVisible());
    }

    // An answer that comes after the display itself has gone (the player closing) is dropped.
    void anAnswerAfterTheDisplayIsGone()
    {
        FakeLibrary library;
        library.answerLater = true;
        library.records.insert(QStringLiteral("歌"), QStringLiteral("词"));
        {
            SongTextDisplay display(nullptr, library.lookup());
            QVERIFY(display.ShowSongText(QStringLiteral("歌"), 22, true, false));
        }
        library.answer(QStringLiteral("歌"));
        QVERIFY(songTextWindows().isEmpty());
    }

    // The window rests in the bottom-right corner of the available area, its frame (the one
    // it is expected to get, before the window manager has drawn it) on the area's bottom edge.
    void slidesAlongItsPath()
    {
        TsongtxtFrm window;
        const QRect desktop = Slide::desktopArea();
        SlideWindow(&window, true);
        QVERIFY(window.isVisible());
        QVERIFY(ScreenPlacement::expectedFrame(&window).height() > window.height());
        QVERIFY(ScreenPlacement::expectedFrame(&window).bottom() > desktop.bottom());
        QTRY_VERIFY_WITH_TIMEOUT(!Slide::isSliding(&window), 3000);
        // At rest by the frame the window has by now.
        const auto frame = [&] { return ScreenPlacement::expectedFrame(&window); };
        QTRY_COMPARE_WITH_TIMEOUT(frame().bottom(), desktop.bottom(), 2000);
        QCOMPARE(frame().right(), desktop.right() - 2);
        const QPoint rest = Slide::restingPosition(desktop, frame().size());
        QCOMPARE(frame().topLeft(), rest);

        // Out, then in again half way: the window turns back and ends up at rest, shown.
        SlideWindow(&window, false);
        QTRY_VERIFY_WITH_TIMEOUT(frame().y() > rest.y() + 20, 3000);
        SlideWindow(&window, true);
        QTRY_VERIFY_WITH_TIMEOUT(!Slide::isSliding(&window), 3000);
        QVERIFY(window.isVisible());
        QCOMPARE(frame().topLeft(), rest);

        SlideWindow(&window, false);
        QTRY_VERIFY_WITH_TIMEOUT(window.isHidden(), 3000);
        QCOMPARE(frame().y(), Slide::hiddenTop(desktop));
    }

    // A window that rises by itself as a library medium starts is not given the focus: it
    // sinks back 8 seconds after rising all the same, unless the user goes into it.
    void autoHideWithoutEverHavingTheFocus()
    {
        FakeLibrary library;
        library.records.insert(QStringLiteral("歌"), QStringLiteral("词"));
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        SongTextDisplay display(nullptr, library.lookup());
        QVERIFY(display.ShowSongText(QStringLiteral("歌"), 22, true, true));
        TsongtxtFrm *window = display.current();
        QTRY_VERIFY_WITH_TIMEOUT(!Slide::isSliding(window), 3000);
        if (window->isActiveWindow())
            QSKIP("this platform gives every window the focus as it shows (the test runs again "
                  "under a window manager)");
        QVERIFY(window->Timer1->isActive());
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QVERIFY(!window->Timer1->isActive());

        // Without AutoHide (asked for by the user, the welcome tip) it stays.
        QVERIFY(display.ShowSongText(QStringLiteral("歌"), 22, true, false));
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!display.current()->Timer1->isActive());
    }

    // Esc puts the song text and the welcome tip away as the close button does: they slide
    // out and hide, and stay for the next display.
    void escapeSlidesTheWindowOut_data()
    {
        QTest::addColumn<bool>("tip");
        QTest::newRow("song text") << false;
        QTest::newRow("welcome tip") << true;
    }
    void escapeSlidesTheWindowOut()
    {
        QFETCH(bool, tip);
        FakeLibrary library;
        library.records.insert(QStringLiteral("歌"), QStringLiteral("词"));
        SongTextDisplay display(nullptr, library.lookup());
        if (tip)
            display.ShowTip(QStringLiteral("欢迎"), QStringLiteral("友情提示"));
        else
            QVERIFY(display.ShowSongText(QStringLiteral("歌"), 22, true, false));
        QPointer<TsongtxtFrm> window = display.current();
        QTRY_VERIFY_WITH_TIMEOUT(!Slide::isSliding(window), 3000);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window->RichEdit1, Qt::Key_Escape);
        QVERIFY(Slide::isSliding(window));
        QTRY_VERIFY_WITH_TIMEOUT(window->isHidden(), 3000);
        QVERIFY(window);
    }

    // With AutoHide the window goes 8 seconds after it loses the focus; coming back to it
    // stops the wait. The timer's tick is driven directly rather than waited for.
    void autoHideAfterFocusLoss()
    {
        FakeLibrary library;
        library.records.insert(QStringLiteral("歌"), QStringLiteral("词"));
        SongTextDisplay display(nullptr, library.lookup());
        QVERIFY(display.ShowSongText(QStringLiteral("歌"), 22, true, true));
        TsongtxtFrm *window = display.current();
        QTRY_VERIFY_WITH_TIMEOUT(!Slide::isSliding(window), 3000);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QVERIFY(!window->Timer1->isActive());

        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(window->Timer1->isActive());
        QCOMPARE(window->Timer1->interval(), 8000);

        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QVERIFY(!window->Timer1->isActive());
        QVERIFY(window->isVisible());

        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(window->Timer1->isActive());
        window->Timer1Timer();
        QVERIFY(!window->Timer1->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(window->isHidden(), 3000);
        QCOMPARE(display.current(), window); // hidden, not freed
    }

    void noAutoHideWithoutTheFlag()
    {
        FakeLibrary library;
        library.records.insert(QStringLiteral("歌"), QStringLiteral("词"));
        SongTextDisplay display(nullptr, library.lookup());
        QVERIFY(display.ShowSongText(QStringLiteral("歌"), 22, true, false));
        TsongtxtFrm *window = display.current();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!window->Timer1->isActive());
    }

    // The user's close slides the window out; a close from the program (the player quitting)
    // must go through at once, or it would stop the quit. The window is kept either way.
    void closingHidesAndKeepsTheWindow()
    {
        FakeLibrary library;
        library.records.insert(QStringLiteral("歌"), QStringLiteral("词"));
        SongTextDisplay display(nullptr, library.lookup());
        QVERIFY(display.ShowSongText(QStringLiteral("歌"), 22, true, false));
        QPointer<TsongtxtFrm> window = display.current();
        QTRY_VERIFY_WITH_TIMEOUT(!Slide::isSliding(window), 3000);
        QVERIFY(!window->FormCloseQuery());
        QVERIFY(window->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(window->isHidden(), 3000);
        QVERIFY(window->FormCloseQuery());

        QVERIFY(display.ShowSongText(QStringLiteral("歌"), 22, true, false));
        window = display.current();
        QVERIFY(window->close());
        QVERIFY(window->isHidden());
        QVERIFY(window);
        QCOMPARE(window->text(), QStringLiteral("词"));
    }
};

QTEST_MAIN(SongTextTest)
#include "SongTextTest.moc"
