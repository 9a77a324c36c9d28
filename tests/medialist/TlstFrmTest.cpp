/*
 * Tests the list window on its own. Each test builds it over a fresh temporary program folder and
 * scripted dialogs, with a real URL window and no main or display window. Tests switch between the
 * play-list view and the favourites view through the tree, as a click would, then run the window's
 * handlers. They check the play list model, the favourites rows, the recorded dialog calls and the
 * bytes of the favourites file under data/Favr.dxb. Before each command that opens a dialog,
 * answers are put into the ScriptedDialogs queues, or a dialogHandler fills the URL window and
 * accepts it.
 */
#include "medialist/TlstFrm.h"
#include "AppPaths.h"
#include "ScriptedDialogs.h"
#include "TempFolder.h"
#include "mediadata/FavouritesFile.h"
#include "mediadata/PlayList.h"
#include "medialist/TurlFrm.h"
#include "ui_TlstFrm.h"

#include <QDialog>
#include <QMenu>
#include <QtTest>

#include <memory>

namespace {
// Seven spaces, eight ideographic spaces (U+3000) and twenty-six spaces, 41 characters in all.
// Every expected window title is a view name followed by this padding.
const QString Padding =
    QString(7, QLatin1Char(' ')) + QString(8, QChar(0x3000)) + QString(26, QLatin1Char(' '));
// These are the exact bytes that AddFavourite plus SaveFavourites write for one local favourite "a
// b.mp3" at "C:\a b.mp3". The same file loads back as that single entry. It ends with a CRLF line.
const QByteArray ExampleFile =
    "a+b%2emp3%3d%5b%b1%be%b5%d8%c3%bd%cc%e5%5d%0d%0a%7c%5e%7ca+b%2emp3%3dC%3a%5ca+b%2emp3%0d%0a"
    "\r\n";
} // namespace

// The list window on its own: views, play-list commands, list files and favourites. The
// URL window is real; every box and file dialog is answered by the script.
class TlstFrmTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempFolder> folder;
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<TurlFrm> urlFrm;
    std::unique_ptr<TlstFrm> lstFrm;

    Ui::TlstFrm &ui() { return lstFrm->controls(); }
    PlayList &list() { return lstFrm->playList(); }
    Favourites &favourites() { return lstFrm->favourites(); }

    // The URL window answers with these texts and OK.
    void answerUrlWindow(const QString &address, const QString &name = QString())
    {
        // Replaces any earlier handler. The name is set whenever it is non-null, so an empty name
        // is also typed in: the "unnamed" row relies on that.
        dialogs->dialogHandler = [this, address, name](QDialog *) {
            urlFrm->setAddress(address);
            if (!name.isNull())
                urlFrm->setFavouriteName(name);
            return int(QDialog::Accepted);
        };
    }
    void showFavourites()
    {
        ui().TreeView1->setCurrentItem(ui().TreeView1->topLevelItem(1));
        lstFrm->TreeView1Click();
    }
    void showPlayList()
    {
        ui().TreeView1->setCurrentItem(ui().TreeView1->topLevelItem(0));
        lstFrm->TreeView1Click();
    }
    // The favourites file's place under the temporary program folder.
    QString storedFile() const { return folder->file("data/Favr.dxb"); }

private slots:
    void init()
    {
        folder = std::make_unique<TempFolder>();
        AppPaths::setProgramFolderForTesting(folder->path());
        dialogs = std::make_unique<ScriptedDialogs>();
        urlFrm = std::make_unique<TurlFrm>();
        lstFrm = std::make_unique<TlstFrm>();
        // Only the URL window is given. Commands under test that would need the main or display
        // window are not reached.
        lstFrm->wire(nullptr, nullptr, urlFrm.get());
    }
    void cleanup()
    {
        // The list window goes first: it holds the URL window, and its destruction can write the
        // favourites file, which must land in the temporary folder.
        lstFrm.reset();
        urlFrm.reset();
        dialogs.reset();
        AppPaths::setProgramFolderForTesting(QString());
        folder.reset();
    }

    void startsOnThePlayListWithItsTitle()
    {
        QCOMPARE(lstFrm->ListMode, 0);
        QCOMPARE(ui().TreeView1->currentItem()->text(0), QStringLiteral("当前播放列表"));
        // The library node starts expanded, so its categories are reachable at once.
        QVERIFY(ui().TreeView1->topLevelItem(2)->isExpanded());
        // Not the favourites' title over the play list.
        QCOMPARE(lstFrm->titleText(), QStringLiteral("当前播放列表"));
        // The window title differs from the title strip's text: it uses its own caption, followed
        // by the padding.
        QCOMPARE(lstFrm->windowTitle(), QStringLiteral("当前媒体列表") + Padding);
        QVERIFY(!ui().ListBox1->isHidden());
        QVERIFY(ui().ValueListEditor1->isHidden());
        QVERIFY(ui().ListBox1->uniformItemSizes());
        QCOMPARE(ui().ListBox1->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(ui().ListBox1->model(), &list());
    }

    void aTallerWindowGivesItsHeightToTheTreeAndTheList()
    {
        lstFrm->show();
        QVERIFY(QTest::qWaitForWindowExposed(lstFrm.get()));
        const int toolbar = ui().ControlBar1->height();
        const int title = ui().Panel2->height();
        const int splitter = ui().Splitter1->height();
        lstFrm->resize(lstFrm->width(), lstFrm->height() + 300);
        // Layout after a resize is applied through events, hence the wait. The whole 300 extra
        // pixels go to the splitter, and the toolbar and title strip keep their heights.
        QTRY_COMPARE(ui().Splitter1->height(), splitter + 300);
        QCOMPARE(ui().ControlBar1->height(), toolbar);
        QCOMPARE(ui().Panel2->height(), title);
    }

    void treeNodesGiveTheirCodes_data()
    {
        QTest::addColumn<QList<int>>("path");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::newRow("play list") << QList<int>{0} << QStringLiteral("当前播放列表") << 0;
        QTest::newRow("favourites") << QList<int>{1} << QStringLiteral("我的收藏夹") << 1;
        QTest::newRow("library") << QList<int>{2} << QStringLiteral("网络媒体库") << 2;
        QTest::newRow("television") << QList<int>{2, 0} << QStringLiteral("网络电视") << 20;
        QTest::newRow("tv hk") << QList<int>{2, 0, 1} << QStringLiteral("港澳台") << 201;
        QTest::newRow("radio west") << QList<int>{2, 1, 3} << QStringLiteral("欧美等") << 213;
        QTest::newRow("songs") << QList<int>{2, 2, 0} << QStringLiteral("中国内地") << 220;
        QTest::newRow("films scifi") << QList<int>{2, 3, 5} << QStringLiteral("科幻片") << 235;
        QTest::newRow("films cartoon") << QList<int>{2, 3, 7} << QStringLiteral("动画片") << 237;
        QTest::newRow("games") << QList<int>{2, 4} << QStringLiteral("休闲游戏") << 24;
        QTest::newRow("games music") << QList<int>{2, 4, 4} << QStringLiteral("音乐类") << 244;
    }
    void treeNodesGiveTheirCodes()
    {
        QFETCH(QList<int>, path);
        QFETCH(QString, text);
        QFETCH(int, code);
        // The first index picks a top-level node and each further index picks a child. In every
        // row the code reads as these indices written as decimal digits, so {2, 3, 5} gives 235.
        QTreeWidgetItem *node = ui().TreeView1->topLevelItem(path.first());
        for (int i = 1; i < path.size(); ++i)
            node = node->child(path.at(i));
        QCOMPARE(node->text(0), text);
        QCOMPARE(TlstFrm::nodeCode(node), code);
    }

    void theLibrarysOwnNodeLeavesTheViewAlone()
    {
        // Its categories show the library (tests/library); the node itself shows nothing.
        ui().TreeView1->setCurrentItem(ui().TreeView1->topLevelItem(2));
        // The library node itself keeps ListMode 0 and the play-list title.
        lstFrm->TreeView1Click();
        QCOMPARE(lstFrm->ListMode, 0);
        QCOMPARE(lstFrm->titleText(), QStringLiteral("当前播放列表"));
    }

    void switchingViewsSetsTextsAndButtons()
    {
        showFavourites();
        QCOMPARE(lstFrm->ListMode, 1);
        QCOMPARE(lstFrm->titleText(), QStringLiteral("我的收藏夹"));
        QCOMPARE(lstFrm->windowTitle(), QStringLiteral("我的收藏夹") + Padding);
        QVERIFY(ui().ListBox1->isHidden());
        QVERIFY(!ui().ValueListEditor1->isHidden());
        QVERIFY(lstFrm->FavLoaded);
        QVERIFY(!ui().ToolButton5->isHidden());
        QCOMPARE(ui().ToolButton6->toolTip(), QStringLiteral("立即保存收藏夹"));
        // In the favourites view ToolButton6 has no menu. In the play-list view its menu holds the
        // load (N4) and save (N5) entries.
        QVERIFY(!ui().ToolButton6->menu());
        // Opening the popup sets each entry's visibility for the current view: N11, N12 and N19
        // belong to the play list and N13 to the favourites.
        lstFrm->PopupMenu1Popup();
        QVERIFY(!ui().N11->isVisible() && !ui().N12->isVisible() && !ui().N19->isVisible());
        QVERIFY(ui().N13->isVisible());
        // N20 stays hidden until the current favourite carries a library label (see the test
        // below).
        QVERIFY(!ui().N20->isVisible());

        showPlayList();
        QCOMPARE(lstFrm->ListMode, 0);
        QCOMPARE(lstFrm->titleText(), QStringLiteral("当前播放列表"));
        QCOMPARE(lstFrm->windowTitle(), QStringLiteral("当前播放列表") + Padding);
        QVERIFY(!ui().ListBox1->isHidden());
        QVERIFY(ui().ValueListEditor1->isHidden());
        QCOMPARE(ui().ToolButton6->toolTip(), QStringLiteral("列表"));
        QCOMPARE(ui().ToolButton6->menu()->actions(), (QList<QAction *>{ui().N4, ui().N5}));
        QVERIFY(ui().N11->isVisible() && ui().N12->isVisible() && ui().N19->isVisible());
        QVERIFY(!ui().N13->isVisible());
    }

    void popupMenuCaptionsAndKeys()
    {
        auto *menu = lstFrm->findChild<QMenu *>(QStringLiteral("PopupMenu1"));
        QVERIFY(menu);
        QStringList shown;
        for (QAction *action : menu->actions())
            shown.append(action->isSeparator()
                             ? QStringLiteral("-")
                             : action->text() + QLatin1Char('|') + action->shortcut().toString());
        // Separators show as "-" and every other entry as text|shortcut. Two entries share Ctrl+J.
        // Which one fires depends on the view, as popupKeysWorkInTheirView checks.
        QCOMPARE(shown, (QStringList{"移去|Del", "清空|", "-", "添加文件...|Ins", "添加URL...|",
                                     "-", "载入列表...|", "保存列表...|Ctrl+S", "收藏|Ctrl+J",
                                     "保存收藏夹|Ctrl+J", "歌词/简介|"}));
    }

    void favouriteFromTheLibraryShowsTheLyricsEntry()
    {
        showFavourites();
        // A label like a library category is what makes N20 visible.
        favourites().append(QStringLiteral("→新闻←"), QStringLiteral("[网络电视]"), "mms://h/n");
        lstFrm->PopupMenu1Popup();
        QVERIFY(ui().N20->isVisible());
    }

    void removesTheSelectedEntries()
    {
        list().replaceAll({"a", "b", "c", "d"});
        // Three rows are selected, and one N2Click removes all of them at once.
        for (int row : {0, 1, 2})
            list().selection()->select(list().index(row), QItemSelectionModel::Select);
        lstFrm->N2Click();
        QCOMPARE(list().entries(), QStringList{"d"});
    }

    void movesUpAndDown_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("currentAfter");
        QTest::newRow("up on the first") << 0 << false << QStringList{"a", "b", "c"} << 0;
        QTest::newRow("down on the last") << 2 << true << QStringList{"a", "b", "c"} << 2;
        QTest::newRow("up") << 2 << false << QStringList{"a", "c", "b"} << 1;
        QTest::newRow("down") << 0 << true << QStringList{"b", "a", "c"} << 1;
        // With no current entry nothing moves. At either end the list is unchanged and the current
        // row stays.
        QTest::newRow("no current entry") << -1 << true << QStringList{"a", "b", "c"} << -1;
    }
    void movesUpAndDown()
    {
        QFETCH(int, current);
        QFETCH(bool, down);
        QFETCH(QStringList, expected);
        QFETCH(int, currentAfter);
        list().replaceAll({"a", "b", "c"});
        if (current >= 0)
            list().setCurrentIndex(current);
        if (down)
            lstFrm->ToolButton4Click();
        else
            lstFrm->ToolButton3Click();
        QCOMPARE(list().entries(), expected);
        QCOMPARE(list().currentIndex(), currentAfter);
    }

    void addingAnAddressAsksAboutADuplicate_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("count");
        QTest::newRow("yes") << true << 2;
        QTest::newRow("no") << false << 1;
    }
    void addingAnAddressAsksAboutADuplicate()
    {
        QFETCH(bool, answer);
        QFETCH(int, count);
        // The address differs only in letter case, yet it counts as already in the list. A yes
        // adds the second copy, a no adds nothing.
        list().replaceAll({"http://Host/A.mp3"});
        answerUrlWindow("HTTP://host/a.MP3");
        dialogs->questionAnswers.enqueue(answer);
        lstFrm->URL1Click();
        QCOMPARE(urlFrm->windowTitle(), QStringLiteral("添加网络媒体"));
        QCOMPARE(dialogs->calls.last().kind, QStringLiteral("yesno"));
        QCOMPARE(dialogs->calls.last().caption, QStringLiteral("提示"));
        QCOMPARE(dialogs->calls.last().text,
                 QStringLiteral("当前列表中己存在该媒体文件,是否添加？"));
        QCOMPARE(list().count(), count);
    }

    void addingANewAddressAsksNothing()
    {
        answerUrlWindow("mms://h/live");
        lstFrm->URL1Click();
        QCOMPARE(list().entries(), QStringList{"mms://h/live"});
        // The only call is the URL window itself: a new address brings no question.
        QCOMPARE(dialogs->calls.size(), 1);
    }

    void addsChosenFilesInOrder()
    {
        dialogs->openAnswers.enqueue({"/m/b.mp3", "/m/a.mp3"});
        lstFrm->N1Click();
        QCOMPARE(dialogs->calls.first().caption, QStringLiteral("添加媒体文件到列表中"));
        // The filters keep their order; the dialog opens on the fourth, "所有媒体文件".
        const QStringList filter = dialogs->calls.first().text.split(QLatin1Char('|'));
        QCOMPARE(dialogs->calls.first().filterIndex, 4);
        QVERIFY(filter.first().startsWith(QStringLiteral("视频文件")));
        QCOMPARE(filter.at(2 * (4 - 1)), QStringLiteral("所有媒体文件(*.*)"));
        // ... and shows today's films and albums too.
        for (const char *kind : {"*.mp4", "*.mkv", "*.flac"})
            QVERIFY2(filter.at(2 * (4 - 1) + 1).split(';').contains(kind), kind);
        QCOMPARE(list().entries(), (QStringList{"/m/b.mp3", "/m/a.mp3"}));
    }

    void emptyPlayListOpensNoSaveDialog()
    {
        lstFrm->N5Click();
        // With an empty list the command returns before any dialog.
        QVERIFY(dialogs->calls.isEmpty());
    }

    void savedListLoadsAgain_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("typed extension") << "list.mls"
                                         << "list.mls";
        QTest::newRow("no extension") << "list"
                                      << "list.pls";
    }
    void savedListLoadsAgain()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        // The empty middle entry must survive the round trip as well.
        const QStringList entries{QStringLiteral("/媒体/一.mp3"), "", "http://h/2.rm"};
        list().replaceAll(entries);
        dialogs->saveAnswers.enqueue(folder->file(typed));
        lstFrm->N5Click();
        QCOMPARE(dialogs->calls.first().caption, QStringLiteral("保存媒体列表文件"));
        QCOMPARE(dialogs->calls.first().text, QStringLiteral("Media List File(*.mls)|*.mls"));
        QCOMPARE(dialogs->calls.first().defaultSuffix, QStringLiteral("pls"));
        QVERIFY(QFile::exists(folder->file(written)));

        list().clear();
        dialogs->openAnswers.enqueue({folder->file(written)});
        lstFrm->N4Click();
        QCOMPARE(dialogs->calls.last().caption, QStringLiteral("载入媒体列表文件"));
        QCOMPARE(list().entries(), entries);
    }

    void failedLoadKeepsTheList()
    {
        list().replaceAll({"kept"});
        // A missing file gives one message naming it and leaves the play list untouched.
        dialogs->openAnswers.enqueue({folder->file("missing.mls")});
        lstFrm->N4Click();
        QCOMPARE(list().entries(), QStringList{"kept"});
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(dialogs->messages().first().contains(QStringLiteral("missing.mls")));
    }

    void clearEmptiesThePlayList()
    {
        list().replaceAll({"a", "b"});
        lstFrm->N3Click();
        QCOMPARE(list().count(), 0);
    }

    void addsFilesAsFavourites()
    {
        showFavourites();
        // In the favourites view the same command adds favourites, not play-list entries. Each is
        // named after the part of its path following the last slash and labelled as local media.
        dialogs->openAnswers.enqueue({"/m/b c.mp3", "/m/a.wma"});
        lstFrm->N1Click();
        QCOMPARE(list().count(), 0);
        QCOMPARE(favourites().displayLines(), (QStringList{QStringLiteral("b c.mp3=[本地媒体]"),
                                                           QStringLiteral("a.wma=[本地媒体]")}));
        QCOMPARE(favourites().addressLines(),
                 (QStringList{"b c.mp3=/m/b c.mp3", "a.wma=/m/a.wma"}));
    }

    void addsTypedAddressesAsFavourites_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("display");
        // A name is used as given. An empty name falls back to the address. An empty address adds
        // nothing at all.
        QTest::newRow("named") << QStringLiteral("电台") << "mms://h/r"
                               << QStringList{QStringLiteral("电台=[自定义媒体]")};
        QTest::newRow("unnamed") << ""
                                 << "mms://h/r"
                                 << QStringList{QStringLiteral("mms://h/r=[自定义媒体]")};
        QTest::newRow("no address") << "x"
                                    << "" << QStringList{};
    }
    void addsTypedAddressesAsFavourites()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QStringList, display);
        showFavourites();
        answerUrlWindow(address, name);
        lstFrm->URL1Click();
        QCOMPARE(urlFrm->windowTitle(), QStringLiteral("收藏网络媒体"));
        QCOMPARE(favourites().displayLines(), display);
    }

    void collectsThePlayListEntry()
    {
        const QString file = folder->file(QStringLiteral("歌.mp3"));
        // The second entry names a real file, and its favourite takes the file name. The http
        // entry gets "未命名" instead.
        folder->write(QStringLiteral("歌.mp3"), "x");
        list().replaceAll({"http://h/live", file});
        list().setCurrentIndex(1);
        dialogs->dialogHandler = [](QDialog *) { return int(QDialog::Accepted); };
        lstFrm->N19Click();
        // Collecting from the play list leaves the view where it was.
        QCOMPARE(lstFrm->ListMode, 0);
        QCOMPARE(urlFrm->favouriteName(), QStringLiteral("歌.mp3"));
        QCOMPARE(favourites().addressLines(), QStringList{QStringLiteral("歌.mp3=") + file});
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("已成功添加到我的收藏夹!")});

        list().setCurrentIndex(0);
        lstFrm->N19Click();
        QCOMPARE(urlFrm->favouriteName(), QStringLiteral("未命名"));
        QCOMPARE(favourites().count(), 2);
    }

    void collectingCancelledAddsNothing()
    {
        list().replaceAll({"http://h/live"});
        list().setCurrentIndex(0);
        // No dialogHandler accepts the URL window, so the collection is cancelled: no favourite
        // and no message.
        lstFrm->N19Click();
        QCOMPARE(favourites().count(), 0);
        QVERIFY(dialogs->messages().isEmpty());
    }

    void favouriteAddedEarlyJoinsTheStoredOnes()
    {
        QDir().mkpath(folder->file("data"));
        // A stored favourite exists although the favourites view was never shown. Collecting reads
        // it first, so the count is 2. Destroying the window writes both, the stored one first.
        folder->write("data/Favr.dxb", ExampleFile);
        list().replaceAll({"http://h/live"});
        list().setCurrentIndex(0);
        dialogs->dialogHandler = [](QDialog *) { return int(QDialog::Accepted); };
        lstFrm->N19Click();
        QCOMPARE(favourites().count(), 2);
        lstFrm.reset();
        FavouritesFile::Content stored;
        QString error;
        QCOMPARE(FavouritesFile::load(storedFile(), &stored, &error),
                 FavouritesFile::LoadResult::Loaded);
        QCOMPARE(stored.addresses, (QStringList{QStringLiteral("a b.mp3=C:\\a b.mp3"),
                                                QStringLiteral("未命名=http://h/live")}));
    }

    void storedFavouritesComeBackAfterClearing()
    {
        QDir().mkpath(folder->file("data"));
        folder->write("data/Favr.dxb", ExampleFile);
        showFavourites();
        QCOMPARE(favourites().displayLines(), QStringList{QStringLiteral("a b.mp3=[本地媒体]")});
        // Clearing empties only the view: the file keeps its bytes. Leaving the view and coming
        // back loads the stored row again.
        lstFrm->N3Click();
        QCOMPARE(favourites().count(), 0);
        QCOMPARE(folder->read("data/Favr.dxb"), ExampleFile);
        showPlayList();
        showFavourites();
        QCOMPARE(favourites().count(), 1);
    }

    void removesTheCurrentFavourite()
    {
        showFavourites();
        favourites().append("a", "[本地媒体]", "/a");
        favourites().append("b", "[本地媒体]", "/b");
        favourites().setCurrentRow(0);
        lstFrm->N2Click();
        // N2 removes the current row. Further presses on the last row and on an empty list just
        // leave it empty.
        QCOMPARE(favourites().addressLines(), QStringList{"b=/b"});
        lstFrm->N2Click();
        lstFrm->N2Click();
        QCOMPARE(favourites().count(), 0);
    }

    void searchesTheFavourites_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("messages");
        // The search starts from current row 2 and matches address text ("rm" finds row 1) or
        // label text (row 0's label holds "本地").
        QTest::newRow("in an address") << "rm" << 1 << QStringList{};
        QTest::newRow("in a label") << QStringLiteral("本地") << 0 << QStringList{};
        // Not found leaves the current row at 2 and shows one message. Empty text leaves it too,
        // with no message.
        QTest::newRow("not found")
            << "zzz" << 2 << QStringList{QStringLiteral("Sorry,没有找到您要的东西!")};
        QTest::newRow("empty text") << "" << 2 << QStringList{};
    }
    void searchesTheFavourites()
    {
        QFETCH(QString, text);
        QFETCH(int, row);
        QFETCH(QStringList, messages);
        showFavourites();
        favourites().append("Morning", QStringLiteral("[本地媒体]"), "/m/morning.mp3");
        favourites().append("News", QStringLiteral("[自定义媒体]"), "rtsp://h/news.rm");
        favourites().append("Other", QStringLiteral("[自定义媒体]"), "mms://h/o");
        favourites().setCurrentRow(2);
        // Leftover text is put in the field so the handler can check that the search clears it.
        urlFrm->setAddress("left over");
        dialogs->dialogHandler = [this, text](QDialog *) {
            // The search starts from an empty field.
            if (!urlFrm->address().isEmpty())
                return int(QDialog::Rejected);
            urlFrm->setAddress(text);
            return int(QDialog::Accepted);
        };
        ui().ToolButton5->click();
        QCOMPARE(urlFrm->windowTitle(), QStringLiteral("搜索收藏夹中的媒体"));
        QCOMPARE(favourites().currentRow(), row);
        QCOMPARE(dialogs->messages(), messages);
    }

    void localFavouriteIsStoredAsTheExampleLine()
    {
        showFavourites();
        lstFrm->AddFavourite("a b.mp3", "C:\\a b.mp3", fkLocal);
        lstFrm->SaveFavourites();
        // The written file must match ExampleFile byte for byte.
        QCOMPARE(folder->read("data/Favr.dxb"), ExampleFile);
    }

    void toolButtonSixSavesTheFavourites()
    {
        showFavourites();
        favourites().append("a", QStringLiteral("[本地媒体]"), "/a");
        ui().ToolButton6->click();
        FavouritesFile::Content stored;
        QString error;
        QCOMPARE(FavouritesFile::load(storedFile(), &stored, &error),
                 FavouritesFile::LoadResult::Loaded);
        QCOMPARE(stored.addresses, QStringList{"a=/a"});
    }

    void damagedFileIsReportedAndKept()
    {
        // The "%zz" escape is invalid, which makes the file damaged.
        const QByteArray bad = "a%3dx%zz%7c%5e%7ca%3d%2fb\r\n";
        QDir().mkpath(folder->file("data"));
        folder->write("data/Favr.dxb", bad);
        showFavourites();
        QCOMPARE(favourites().count(), 0);
        QCOMPARE(dialogs->messages().size(), 1);
        QCOMPARE(folder->read("data/Favr.dxb"), bad);
        // The damaged file stays in place and a copy is written beside it with ".bad" appended.
        QCOMPARE(folder->read("data/Favr.dxb.bad"), bad);
        // Shown again while still damaged: no second box.
        showPlayList();
        showFavourites();
        QCOMPARE(dialogs->messages().size(), 1);
    }

    void unreadableFileIsNotReplaced()
    {
        // A folder where the file should be: it exists, and cannot be read as a file.
        QDir().mkpath(storedFile());
        showFavourites();
        QCOMPARE(dialogs->messages().size(), 1);
        favourites().append("a", QStringLiteral("[本地媒体]"), "/a");
        lstFrm->SaveFavourites();
        // Saving then reports that the favourites were not saved, and the folder is left in place.
        QCOMPARE(dialogs->messages().size(), 2);
        QVERIFY(dialogs->messages().last().contains(QStringLiteral("收藏夹没有保存")));
        QVERIFY(QFileInfo(storedFile()).isDir());
    }

    void favouritesNeverReadAreNeverWritten()
    {
        // Favourites that were never loaded are not written when the window is destroyed.
        lstFrm.reset();
        QVERIFY(!QFile::exists(storedFile()));
    }

    void popupKeysWorkInTheirView()
    {
        lstFrm->show();
        // The popup entries' shortcuts fire only when the window is active, so the test waits for
        // that.
        QVERIFY(QTest::qWaitForWindowActive(lstFrm.get()));
        list().replaceAll({"a", "b", "c"});
        list().selectOnly(1);
        ui().ListBox1->setFocus();
        // Delete removes the selected row "b".
        QTest::keyClick(ui().ListBox1, Qt::Key_Delete);
        QCOMPARE(list().entries(), (QStringList{"a", "c"}));
        // Ctrl+S opens the save dialog, recorded as a "save" call.
        QTest::keyClick(ui().ListBox1, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogs->calls.size(), 1);
        QCOMPARE(dialogs->calls.last().kind, QStringLiteral("save"));
        // Ctrl+J collects the current entry in the play list...
        list().setCurrentIndex(0);
        QTest::keyClick(ui().ListBox1, Qt::Key_J, Qt::ControlModifier);
        QCOMPARE(dialogs->calls.last().kind, QStringLiteral("dialog"));
        QCOMPARE(dialogs->calls.last().caption, QStringLiteral("收藏网络媒体"));

        // ...and saves the favourites in their view.
        showFavourites();
        favourites().append("x", QStringLiteral("[本地媒体]"), "/x");
        ui().ValueListEditor1->setFocus();
        const int callsBefore = dialogs->calls.size();
        // In the favourites view Ctrl+J saves straight to the file, without a dialog.
        QTest::keyClick(ui().ValueListEditor1, Qt::Key_J, Qt::ControlModifier);
        QCOMPARE(dialogs->calls.size(), callsBefore);
        QVERIFY(QFile::exists(storedFile()));
        // Delete removes the current favourite, the only one.
        QTest::keyClick(ui().ValueListEditor1, Qt::Key_Delete);
        QCOMPARE(favourites().count(), 0);
    }

    void favouriteMovesOnlyTheMark()
    {
        showFavourites();
        favourites().append("a", "[本地媒体]", "/a");
        favourites().append("b", "[本地媒体]", "/b");
        favourites().setCurrentRow(0);
        // Up and down in the favourites move only the current row, clamped at both ends. The order
        // of the entries never changes.
        lstFrm->ToolButton3Click();
        QCOMPARE(favourites().currentRow(), 0);
        lstFrm->ToolButton4Click();
        lstFrm->ToolButton4Click();
        QCOMPARE(favourites().currentRow(), 1);
        QCOMPARE(favourites().addressLines(), (QStringList{"a=/a", "b=/b"}));
    }

    // A long entry is shortened in the middle within the view, keeping its file name.
    void longEntryIsElidedInTheMiddle()
    {
        const QString entry = QStringLiteral("/media/music/") + QString(40, QLatin1Char('x'))
                              + QStringLiteral("/a much longer folder name/the song name.mp3");
        list().append(entry);
        lstFrm->show();
        QVERIFY(QTest::qWaitForWindowExposed(lstFrm.get()));
        QListView *view = ui().ListBox1;
        // The item fits inside the viewport although the full text is wider, so the text is
        // elided, and the mode is middle elision.
        const QRect item = view->visualRect(list().index(0, 0));
        QVERIFY2(item.right() < view->viewport()->width(), "the entry runs past the view");
        QVERIFY(view->fontMetrics().horizontalAdvance(entry) > view->viewport()->width());
        QCOMPARE(view->textElideMode(), Qt::ElideMiddle);
    }
};

QTEST_MAIN(TlstFrmTest)
#include "TlstFrmTest.moc"
