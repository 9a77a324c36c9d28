// The list window's library views inside the whole player, with scripted engines and the
// records in a SQLite library of the test's own program folder.
#include "FakeBackend.h"
#include "PlayerFixture.h"
#include "ScriptedDialogs.h"
#include "TempFolder.h"

#include "AppPaths.h"
#include "IniFile.h"
#include "mainwindow/TmainFrm.h"
#include "mediadata/LibraryDatabase.h"
#include "mediadata/LibraryModel.h"
#include "mediadata/LibraryQuery.h"
#include "medialist/LibraryGrid.h"
#include "medialist/TNetMFrm.h"
#include "medialist/TlstFrm.h"
#include "medialist/TurlFrm.h"
#include "interfaces/SongTextInterface.h"
#include "playback/MediaKind.h"
#include "playback/PlaybackController.h"
#include "playback/TdisplayFrm.h"
#include "ui_TlstFrm.h"
#include "ui_TmainFrm.h"
#include "ui_TurlFrm.h"

#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <optional>

// Qt Test suite that drives the whole player built by PlayerFixture, with fake engines. Before
// each test function, init builds a new player and a new ScriptedDialogs. After it, cleanup
// destroys both and closes the library database, so no test sees another test's open query, queued
// answers or shown messages.
class LibraryPlayerTest : public QObject
{
    Q_OBJECT

private:
    // Owns the player's windows and fake backends. cleanup resets it first, before the dialogs are
    // deleted and the database is closed.
    std::unique_ptr<PlayerFixture> fx;
    // Tests script the player's dialogs through it: dialogHandler, questionAnswers and openAnswers
    // set the answers, while messages() and calls show what was asked or told. It is allocated in
    // init and deleted in cleanup.
    ScriptedDialogs *dialogs = nullptr;

    TmainFrm *main() const { return fx->windows.mainFrm; }
    TlstFrm *list() const { return fx->windows.lstFrm; }
    TdisplayFrm *video() const { return fx->windows.displayFrm; }
    Ui::TlstFrm &ui() const { return list()->controls(); }
    // The list window's library model. Every library view's rows, cursor, statement and opening
    // state are read from it.
    LibraryModel &query() const { return *list()->libraryQuery(); }

    // The tree node of a view code.
    QTreeWidgetItem *nodeFor(int code) const
    {
        // Codes map onto the tree as follows. Below 10, the code is a top-level index. From 20 to
        // 99, it is child code-20 of top-level node 2. From 100 up, it is child code/10-20 of node
        // 2, then that node's child code%10. For example, 235 gives child 3 of node 2, then its
        // child 5; 201 gives child 0, then its child 1.
        QTreeWidget *tree = ui().TreeView1;
        if (code < 10)
            return tree->topLevelItem(code);
        QTreeWidgetItem *node =
            tree->topLevelItem(2)->child(code < 100 ? code - 20 : code / 10 - 20);
        // Two-digit codes return the branch node itself. Three-digit codes go one level deeper.
        return code >= 100 ? node->child(code % 10) : node;
    }

    // Clicks the tree node of a view code, as the user does.
    void clickNode(int code)
    {
        QTreeWidgetItem *node = nodeFor(code);
        // Expanding a branch mirrors what a click does. It also makes the branch's children
        // reachable, for example Down from 21 to 210 in the key test.
        if (node->childCount() > 0)
            node->setExpanded(true);
        ui().TreeView1->setCurrentItem(node);
        // The handler is called directly because setCurrentItem alone does not switch the view, as
        // keysInTheTreeSwitchTheView checks.
        list()->TreeView1Click();
        // A library view shows once its first rows have come from the library's thread.
        (void)QTest::qWaitFor([this] { return !query().isOpening(); }, 10000);
    }

    // Writes changed over the current record through the library's thread, as the record
    // window does; the database's error text, empty when written.
    QString post(const LibraryRecord &changed)
    {
        std::optional<LibraryReply> whole;
        // The whole current record is read first because postCurrent takes the record as it is
        // now, together with the changed one.
        query().readCurrent(&query(), [&whole](const LibraryReply &reply) { whole = reply; });
        // A timeout or a failed read returns a text instead of writing, so the caller's QVERIFY2
        // prints the reason.
        if (!QTest::qWaitFor([&] { return whole.has_value(); }, 10000) || !whole->ok)
            return QStringLiteral("the record was not read");
        std::optional<LibraryModel::Edit> edit;
        // value(0) gives a default record if the reply held no records.
        query().postCurrent(whole->records.value(0), changed, &query(),
                            [&edit](const LibraryModel::Edit &result) { edit = result; });
        if (!QTest::qWaitFor([&] { return edit.has_value(); }, 10000))
            return QStringLiteral("no answer");
        // On failure, the database's text is returned with a marker appended, so even an empty
        // error text counts as a failure.
        return edit->ok ? QString() : edit->error + QStringLiteral("(not written)");
    }

    // Records of a view, in order, by name.
    QStringList names() const
    {
        // Walks every row of the current view from 0 to recordCount(), keeping the model's order.
        QStringList result;
        for (int row = 0; row < query().recordCount(); ++row)
            result.append(query().record(row).name);
        return result;
    }

private slots:
    void init()
    {
        fx = PlayerFixture::withFakes();
        dialogs = new ScriptedDialogs;
        // Both play-order flags start on for every test.
        // theEndOfASongCategoryPlaysTheLastRecordTwice overrides LoopPlay per row.
        main()->OrderPlay = true;
        main()->LoopPlay = true;
    }
    void cleanup()
    {
        fx.reset();
        delete dialogs;
        LibraryDatabase::close();
    }

    // The default library file must not exist when the test starts, and clicking views 1 and 2
    // must not create it. Only view 20, a library category, opens the database and so creates the
    // file.
    void noDatabaseIsOpenedUntilALibraryViewIsShown()
    {
        const QString file = LibrarySettings::defaultFile();
        QVERIFY(!QFile::exists(file));
        clickNode(1);
        clickNode(2); // the library's own node shows nothing
        // Gives an asynchronous open time to create the file before its absence is checked again.
        QTest::qWait(100);
        QVERIFY(!QFile::exists(file));
        QCOMPARE(list()->ListMode, 1);
        clickNode(20);
        QCOMPARE(list()->ListMode, 20);
        QVERIFY(QFile::exists(file));
    }

    // The keyboard in the category tree chooses views as clicks do: the view follows the
    // highlight moved with the arrows, and Enter or Space shows the highlighted node's view.
    void keysInTheTreeSwitchTheView_data()
    {
        QTest::addColumn<int>("shown");       // the view clicked first
        QTest::addColumn<int>("highlighted"); // the node highlighted without a click (or -1)
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("node");        // the node marked afterwards
        QTest::addColumn<int>("view");        // and the view shown
        // Each row lists the view clicked first, the node highlighted without a click, the key and
        // modifiers, then the node and view expected afterwards. The first row goes from the play
        // list at 0, down to node 1, and shows view 1.
        QTest::newRow("Down to the favourites") << 0 << -1 << int(Qt::Key_Down) << 0 << 1 << 1;
        // Node 2 is a branch with no view of its own, so the highlight moves to it while ListMode
        // stays 1.
        QTest::newRow("Down to the library's own node: the view stays")
            << 1 << -1 << int(Qt::Key_Down) << 0 << 2 << 1;
        QTest::newRow("Up to 网络电视") << 21 << -1 << int(Qt::Key_Up) << 0 << 20 << 20;
        // Clicking 21 expanded it, so Down reaches its first child, 210, whose view then shows.
        QTest::newRow("Down into a branch a click opened")
            << 21 << -1 << int(Qt::Key_Down) << 0 << 210 << 210;
        QTest::newRow("Home to the play list") << 23 << -1 << int(Qt::Key_Home) << 0 << 0 << 0;
        // Node 23 is only highlighted, and Return must show it as a click would.
        QTest::newRow("Enter") << 0 << 23 << int(Qt::Key_Return) << 0 << 23 << 23;
        QTest::newRow("Enter of the number pad")
            << 1 << 201 << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 201 << 201;
        QTest::newRow("Space") << 0 << 1 << int(Qt::Key_Space) << 0 << 1 << 1;
    }
    void keysInTheTreeSwitchTheView()
    {
        QFETCH(int, shown);
        QFETCH(int, highlighted);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, node);
        QFETCH(int, view);
        QTreeWidget *tree = ui().TreeView1;
        clickNode(shown);
        QCOMPARE(list()->ListMode, shown);
        // For nodes below a branch, the parent is expanded first so that the highlighted item is
        // visible in the tree.
        if (highlighted >= 0) {
            QTreeWidgetItem *target = nodeFor(highlighted);
            if (target->parent())
                target->parent()->setExpanded(true);
            tree->setCurrentItem(target);
            // Highlighting alone must leave the shown view as it was.
            QCOMPARE(list()->ListMode, shown);
        }
        QTest::keyClick(tree, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(QTest::qWaitFor([this] { return !query().isOpening(); }, 10000));
        QCOMPARE(TlstFrm::nodeCode(tree->currentItem()), node);
        QCOMPARE(list()->ListMode, view);
        // Only the play list (0) and the favourites (1) hide the grid. Every library code in these
        // rows is 20 or more.
        QCOMPARE(list()->DBGrid1()->isHidden(), view < 2);
        // Enter and Space open a branch as a click does.
        if (highlighted >= 0 && tree->currentItem()->childCount() > 0)
            QVERIFY(tree->currentItem()->isExpanded());
    }

    // Enter in the grid plays the current record, as a double click does; Delete asks first.
    void enterInTheGridPlaysAndDeleteAsks()
    {
        // Row 1 is used so the test proves the current row is played, not simply the first one.
        clickNode(210);
        query().setCurrentRow(1);
        const LibraryRecord record = query().currentRecord();
        const int count = query().recordCount();
        QTest::keyClick(list()->DBGrid1(), Qt::Key_Return);
        QCOMPARE(video()->CurrentFile, record.address);
        QCOMPARE(list()->PlaySource, 210);

        // A queued "no" answer refuses the delete, so the record count must stay the same.
        dialogs->questionAnswers.enqueue(false);
        QTest::keyClick(list()->DBGrid1(), Qt::Key_Delete);
        // Exactly one question must be shown, and its text is the delete prompt.
        QCOMPARE(dialogs->calls.size(), 1);
        QCOMPARE(dialogs->calls.at(0).text, QStringLiteral("删除这条记录吗？"));
        QCOMPARE(query().recordCount(), count);
    }

    void aCategoryShowsItsRecordsInTheGrid_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("title");
        QTest::newRow("网络电视") << 20 << "select * from qrytv" << "网络媒体库→网络电视";
        // A sub-category keeps its parent's title, so 201 shows the same title as 20.
        QTest::newRow("港澳台") << 201 << "select * from qrytv_hmt" << "网络媒体库→网络电视";
        QTest::newRow("科幻片") << 235 << "select * from qrymovie_kh" << "网络媒体库→网络电影";
    }
    void aCategoryShowsItsRecordsInTheGrid()
    {
        QFETCH(int, code);
        QFETCH(QString, statement);
        QFETCH(QString, title);
        clickNode(code);
        QCOMPARE(list()->ListMode, code);
        QCOMPARE(query().statement().text, statement);
        QVERIFY(query().recordCount() > 0);
        QCOMPARE(list()->titleText(), title);
        // The window title starts with the view title followed by seven spaces.
        QVERIFY(list()->windowTitle().startsWith(title + QStringLiteral("       ")));
        QVERIFY(!list()->DBGrid1()->isHidden());
        QVERIFY(ui().ListBox1->isHidden());
        QVERIFY(ui().ValueListEditor1->isHidden());
        QVERIFY(ui().ToolButton1->isHidden());
        QVERIFY(ui().ToolButton2->isHidden());
        QCOMPARE(ui().ToolButton6->toolTip(), QStringLiteral("收藏到我的收藏夹"));
        QCOMPARE(ui().ToolButton5->toolTip(), QStringLiteral("搜索"));
        // Showing a category puts the cursor on its first row.
        QCOMPARE(query().currentRow(), 0);
        // Back to the play list: the grid goes, the query stays open.
        clickNode(0);
        // Returning to the play list hides the grid and shows the list box, while the library
        // model keeps its query open.
        QVERIFY(list()->DBGrid1()->isHidden());
        QVERIFY(!ui().ListBox1->isHidden());
        QVERIFY(query().isOpen());
    }

    void aServerThatCannotBeReachedLeavesTheViewAsItWas()
    {
        IniFile ini(AppPaths::settingsFile());
        // These settings point the library at a PostgreSQL server on port 1 on the local host, so
        // the connection cannot succeed.
        ini.writeString("Library", "Driver", "PostgreSQL");
        ini.writeString("Library", "Host", "127.0.0.1");
        ini.writeString("Library", "Port", "1");
        // A marker password. The test checks later that it never appears in the message shown to
        // the user.
        ini.writeString("Library", "Password", "never-Shown-9");
        // Favourites are shown first, so that is the view the failed switch must fall back to.
        clickNode(1);
        clickNode(220);
        // Connecting fails asynchronously, so the test waits up to ten seconds for the single
        // message.
        QTRY_COMPARE_WITH_TIMEOUT(dialogs->messages().size(), 1, 10000);
        QVERIFY(dialogs->messages().first().startsWith(QStringLiteral("无法连接媒体库服务器：")));
        QVERIFY(!dialogs->messages().first().contains(QStringLiteral("never-Shown-9")));
        // The same outage is not told again at the next view.
        clickNode(221);
        QTest::qWait(100);
        QCOMPARE(dialogs->messages().size(), 1);
        // After both failures, view 1 is still shown: ListMode, the value-list editor, the hidden
        // grid, the highlighted tree item and the title all stay as they were.
        QCOMPARE(list()->ListMode, 1);
        QVERIFY(!ui().ValueListEditor1->isHidden());
        QVERIFY(list()->DBGrid1()->isHidden());
        QCOMPARE(ui().TreeView1->currentItem(), ui().TreeView1->topLevelItem(1));
        QCOMPARE(list()->titleText(), QStringLiteral("我的收藏夹"));
    }

    void theSearchWindowNamesTheViewAndBindsTheText_data()
    {
        // Each row gives the view code, the text typed, the search window's expected caption, the
        // names found in order, and the messages told.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("日韩 under 网络歌曲") << 222 << "月下" << "搜索日韩歌曲"
                                        << QStringList{QStringLiteral("月下的列车")} << QStringList{};
        // A lone quote as the search text must find no rows, and must produce only the not-found
        // message.
        QTest::newRow("网络歌曲") << 22 << "'" << "搜索网络歌曲" << QStringList{}
                              << QStringList{QStringLiteral("Sorry,没有找到您要的东西!")};
        // The row's name says mms, while the typed text is upper-case MMS. A match is still
        // expected.
        QTest::newRow("科幻片, mms") << 235 << "MMS" << "搜索科幻片电影"
                                  << QStringList{QStringLiteral("星海归途")} << QStringList{};
    }
    void theSearchWindowNamesTheViewAndBindsTheText()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        QFETCH(QStringList, found);
        QFETCH(QStringList, messages);
        clickNode(code);
        QString shownCaption;
        QString shownPrompt;
        // Stands in for the search window. It records the caption and the Label1 prompt, fills the
        // address box with the row's text, and accepts.
        dialogs->dialogHandler = [&](QDialog *dialog) {
            // The static_cast relies on the search window being the only dialog this button opens.
            auto *search = static_cast<TurlFrm *>(dialog);
            shownCaption = search->windowTitle();
            shownPrompt = search->findChild<QLabel *>(QStringLiteral("Label1"))->text();
            search->setAddress(text);
            return int(QDialog::Accepted);
        };
        ui().ToolButton5->click();
        (void)QTest::qWaitFor([this] { return !query().isOpening(); }, 10000);
        QCOMPARE(shownCaption, caption);
        QCOMPARE(shownPrompt, QStringLiteral("您可以输入"));
        QCOMPARE(names(), found);
        QCOMPARE(dialogs->messages(), messages);
    }

    void anEmptySearchTextRunsNothing()
    {
        clickNode(21);
        const int count = query().recordCount();
        // The dialog is accepted with its text left as the dialog starts it.
        dialogs->dialogHandler = [](QDialog *) { return int(QDialog::Accepted); };
        list()->N16Click();
        QCOMPARE(query().recordCount(), count);
        // Code 21's statement stays as it was, and the count is unchanged, so nothing ran.
        QCOMPARE(query().statement().text, QStringLiteral("select * from qryradio"));
        QVERIFY(dialogs->messages().isEmpty());
    }

    void aDoubleClickPlaysTheAddressUnderTheName()
    {
        clickNode(210);
        query().setCurrentRow(1);
        const LibraryRecord record = query().currentRecord();
        list()->DBGrid1DblClick();
        // The played file is the record's address, while the video window's title carries its
        // name. PlaySource takes the view code, 210.
        QCOMPARE(video()->CurrentFile, record.address);
        QCOMPARE(video()->windowTitle().trimmed(), record.name);
        QCOMPARE(list()->PlaySource, 210);
    }

    void aRecordWithoutAnAddressSendsAnEmptyAddress()
    {
        clickNode(24);
        LibraryRecord record = query().currentRecord();
        // The address is cleared in the database through post, so the double click reads a record
        // that really has no address.
        record.address.clear();
        const QString error = post(record);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        list()->DBGrid1DblClick();
        // The empty address is still sent, and the record's name still becomes the title.
        QCOMPARE(video()->CurrentFile, QString());
        QCOMPARE(video()->windowTitle().trimmed(), record.name);
    }

    void theEndOfASongCategoryPlaysTheLastRecordTwice_data()
    {
        QTest::addColumn<bool>("loopPlay");
        QTest::newRow("LoopPlay on: then the first") << true;
        QTest::newRow("LoopPlay off: then nothing") << false;
    }
    void theEndOfASongCategoryPlaysTheLastRecordTwice()
    {
        QFETCH(bool, loopPlay);
        main()->LoopPlay = loopPlay;
        clickNode(220);
        // Category 220 holds three records in this library.
        QCOMPARE(query().recordCount(), 3);
        const QStringList addresses{query().record(0).address, query().record(1).address,
                                    query().record(2).address};
        list()->DBGrid1DblClick();
        QCOMPARE(video()->CurrentFile, addresses.at(0));
        QStringList played{video()->CurrentFile};
        // The loop allows at most four ends, enough to see the last record repeat and then either
        // wrap or stop.
        for (int end = 0; end < 4; ++end) {
            // The fake engine for the current medium's kind reports that playback reached its end.
            fx->fake(GetMediaKind(video()->CurrentFile))->reachEnd();
            // Reaching the end starts the video window's timer that drives the advance.
            QVERIFY(video()->Timer1->isActive());
            // The advance starts a medium within 100 ms, which stops the timer; with nothing
            // left to play the timer keeps running.
            if (!QTest::qWaitFor([&] { return !video()->Timer1->isActive(); }, 1000))
                break;
            // Only media that actually started are recorded. A timer still running after one
            // second ends the loop.
            played.append(video()->CurrentFile);
        }
        // The trace runs as follows. The ends move 0 to 1, 1 to 2, then 2 to 2 again. With
        // LoopPlay, the fourth end wraps to 0, giving five entries. Without it, the fourth end
        // starts nothing, leaving four entries.
        if (loopPlay)
            QCOMPARE(played, (QStringList{addresses.at(0), addresses.at(1), addresses.at(2),
                                          addresses.at(2), addresses.at(0)}));
        else
            QCOMPARE(played, (QStringList{addresses.at(0), addresses.at(1), addresses.at(2),
                                          addresses.at(2)}));
    }

    void previousAndNextStepTheCursorAndTheButtonsFollowIt()
    {
        clickNode(23);
        list()->DBGrid1DblClick();
        // UpdateButtons is called explicitly so the button states reflect the cursor before they
        // are read.
        main()->UpdateButtons();
        QVERIFY2(!main()->controls().prevbtn->isEnabled(), "the query is at its beginning");
        QVERIFY(main()->controls().nextbtn->isEnabled());
        // Next moves the library cursor one row down and plays that record. Previous then moves
        // back to row 0.
        fx->playback().nextbtnClick();
        QCOMPARE(query().currentRow(), 1);
        QCOMPARE(video()->CurrentFile, query().record(1).address);
        main()->UpdateButtons();
        QVERIFY(main()->controls().prevbtn->isEnabled());
        fx->playback().prevbtnClick();
        QCOMPARE(query().currentRow(), 0);
        QCOMPARE(video()->CurrentFile, query().record(0).address);
    }

    void upAndDownMoveTheCursor()
    {
        clickNode(20);
        // ToolButton4 steps the cursor down one row and ToolButton3 steps it up. The second Up, at
        // row 0, stays there with Bof set.
        ui().ToolButton4->click();
        QCOMPARE(query().currentRow(), 1);
        ui().ToolButton3->click();
        ui().ToolButton3->click();
        QCOMPARE(query().currentRow(), 0);
        QVERIFY(query().Bof());
    }

    void thePlayCommandStartsTheCurrentRecordWhenNothingPlayedYet()
    {
        clickNode(21);
        // Row 2 is chosen without playing anything, so the play command has no earlier medium and
        // must start the current record.
        query().setCurrentRow(2);
        fx->playback().playbtnClick(true);
        QCOMPARE(video()->CurrentFile, query().record(2).address);
    }

    void aRecordTakenIntoTheFavouritesIsMarkedAsTheLibrarys()
    {
        clickNode(221);
        const LibraryRecord record = query().currentRecord();
        // Taking the record into the favourites shows one success message. The entry appears as
        // the name between arrows, labelled with the category name, and resolves back to the
        // record's address.
        ui().ToolButton6->click();
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("已成功添加到我的收藏夹!")});
        const Favourites &favourites = list()->favourites();
        QCOMPARE(favourites.displayLines().last(),
                 QChar(u'→') + record.name + QChar(u'←') + QStringLiteral("=[网络歌曲]"));
        QCOMPARE(favourites.addressOf(QChar(u'→') + record.name + QChar(u'←')), record.address);

        // Once the stored record has no address, N14Click must add nothing and tell nothing
        // further, so the count stays the same and only one message remains.
        LibraryRecord noAddress = record;
        noAddress.address.clear();
        const QString error = post(noAddress);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const int count = favourites.count();
        list()->N14Click();
        QCOMPARE(favourites.count(), count);
        QCOMPARE(dialogs->messages().size(), 1);
    }

    void thePopupMenuFollowsTheView()
    {
        // The N18 entry's text follows the view: lyrics for 223, a synopsis for 24. N17 opens a
        // dialog, which the handler rejects after noting its caption.
        clickNode(223);
        list()->PopupMenu2Popup();
        QVERIFY(list()->N18->isVisible());
        QCOMPARE(list()->N18->text(), QStringLiteral("歌词..."));
        clickNode(24);
        list()->PopupMenu2Popup();
        QCOMPARE(list()->N18->text(), QStringLiteral("简介..."));
        QString caption;
        dialogs->dialogHandler = [&](QDialog *dialog) {
            caption = dialog->windowTitle();
            return int(QDialog::Rejected);
        };
        list()->N17->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(caption, QStringLiteral("设置休闲游戏"), 10000);
    }

    void theLyricsEntryShowsTheCurrentRecordsText()
    {
        // Records each song text requested, with its source view code, so the test can check what
        // the lyrics entry passed.
        struct ShownTexts : SongTextInterface
        {
            QList<QPair<QString, int>> shown;
            bool ShowSongText(const QString &name, int source, bool, bool) override
            {
                shown.append({name, source});
                return true;
            }
            void ShowTip(const QString &, const QString &) override {}
        } songText;

        clickNode(223);
        list()->PopupMenu2Popup();
        // The entry stays disabled until a song-text window is handed to the list window.
        QVERIFY(!list()->N18->isEnabled()); // no song-text window handed in
        list()->setSongText(&songText);
        list()->PopupMenu2Popup();
        QVERIFY(list()->N18->isEnabled());
        list()->N18->trigger();
        QCOMPARE(songText.shown.size(), 1);
        QCOMPARE(songText.shown.first().first, query().currentRecord().name);
        QCOMPARE(songText.shown.first().second, 223);
        // Clears the pointer, so the list window keeps no reference to this local object once the
        // function returns.
        list()->setSongText(nullptr);
    }

    void aListImportedIntoAGenreShowsAtItsEnd()
    {
        TempFolder folder;
        // A playlist with exactly one entry, named 跳棋.
        folder.write(QStringLiteral("游戏.m3u8"),
                     "#EXTM3U\n#EXTINF:-1,跳棋\nhttp://games.example.net/play/tiaoqi.swf\n");
        clickNode(241);
        const int count = query().recordCount();
        // Answers the open-file dialog with the playlist's path.
        dialogs->openAnswers.enqueue({folder.file(QStringLiteral("游戏.m3u8"))});
        list()->ImportListClick();
        QTRY_COMPARE_WITH_TIMEOUT(dialogs->messages().size(), 1, 10000);
        // The import finishes asynchronously. The new record is appended after the existing rows
        // and takes 益智类 as its description.
        QTRY_COMPARE_WITH_TIMEOUT(query().recordCount(), count + 1, 10000);
        QCOMPARE(query().record(count).name, QStringLiteral("跳棋"));
        QCOMPARE(query().record(count).description, QStringLiteral("益智类"));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("已导入1个媒体。")});
    }
};

// QTEST_MAIN creates the application and runs every private slot as a test, with init before each
// one and cleanup after it.
QTEST_MAIN(LibraryPlayerTest)
#include "LibraryPlayerTest.moc"
