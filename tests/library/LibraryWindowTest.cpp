// The record window, the library grid and the texts of the library views, with the records
// in a real SQLite file or on the test's PostgreSQL server.
#include "PgTestServer.h"
#include "ScriptedDialogs.h"
#include "TempFolder.h"

#include "AppPaths.h"
#include "mediadata/LibraryCategories.h"
#include "mediadata/LibraryDatabase.h"
#include "mediadata/LibraryModel.h"
#include "mediadata/LibraryQuery.h"
#include "mediadata/LibraryService.h"
#include "mediadata/LibraryStatements.h"
#include "medialist/LibraryGrid.h"
#include "medialist/LibraryViewTexts.h"
#include "medialist/TNetMFrm.h"
#include "ui_TNetMFrm.h"

#include <QHeaderView>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

using Engine = LibrarySettings::Engine;
// Registers Engine as a metatype so that QTest data rows can carry it in a column.
Q_DECLARE_METATYPE(Engine)

class LibraryWindowTest : public QObject
{
    Q_OBJECT

private:
    // Created in init and deleted in cleanup. It is the program folder for each test and holds the
    // SQLite library file.
    TempFolder *m_folder = nullptr;
    Engine m_engine = Engine::Sqlite;
    // Built only after LibraryDatabase::open has succeeded. It is reset in cleanup before the
    // database closes.
    std::unique_ptr<LibraryService> m_service;

    // Opens a fresh library of the row's engine; false (after QSKIP) when there is none.
    bool openLibrary()
    {
        // Reads the engine from the current data row, so it must be called only from a test whose
        // _data function is engines(). The file is set for both engines, but PostgreSQL uses host,
        // port and a database instead.
        QFETCH(Engine, engine);
        m_engine = engine;
        LibrarySettings settings;
        settings.engine = engine;
        settings.file = m_folder->file(QStringLiteral("data/mydb"));
        if (engine == Engine::PostgreSql) {
            PgTestServer &server = PgTestServer::instance();
            QString error;
            // Each call makes a new numbered database on the shared server, so no test sees
            // another test's records. An empty name means there is no server or the create failed,
            // and the caller then skips.
            settings.database = server.available() ? server.createDatabase(&error) : QString();
            if (settings.database.isEmpty())
                return false;
            settings.host = QStringLiteral("127.0.0.1");
            settings.port = server.port();
            settings.user = PgTestServer::user();
            settings.password = PgTestServer::password();
        }
        QString error;
        // The library is opened on this thread too, because the tests run their own statements
        // against LibraryDatabase::database() here.
        if (!LibraryDatabase::open(settings, &error)) {
            qWarning() << error;
            return false;
        }
        m_service = std::make_unique<LibraryService>(settings);
        return true;
    }

    // open answers through the opened signal once the service has run, so the spy waits up to ten
    // seconds. A failing QVERIFY returns only from this helper and records the failure; the
    // calling test carries on.
    void show(LibraryModel &model, int code)
    {
        QSignalSpy opened(&model, &LibraryModel::opened);
        model.open(code, QString());
        QVERIFY(opened.wait(10000));
    }

    // The two data rows shared by every test that needs a library: SQLite always, and PostgreSQL
    // when the test server is up.
    static void engines()
    {
        QTest::addColumn<Engine>("engine");
        QTest::newRow("SQLite") << Engine::Sqlite;
        QTest::newRow("PostgreSQL") << Engine::PostgreSql;
    }

// QSKIP and QFAIL return from the function they expand in, so this has to be a macro inside the
// test function and not a helper method. A missing PostgreSQL server is a skip that carries the
// server's reason. A failed SQLite open is a failure, since it needs nothing from outside.
#define OPEN_LIBRARY_OR_SKIP()                                                                    \
    do {                                                                                          \
        if (!openLibrary()) {                                                                     \
            QFETCH(Engine, engine);                                                               \
            if (engine == Engine::PostgreSql)                                                     \
                QSKIP(qPrintable(QStringLiteral("no PostgreSQL server: ") +                       \
                                 PgTestServer::instance().reason()));                             \
            QFAIL("the SQLite library did not open");                                             \
        }                                                                                         \
    } while (false)

private slots:
    // Each test gets a fresh empty program folder, so settings files and library files never carry
    // over from one test to the next.
    void init()
    {
        m_folder = new TempFolder;
        AppPaths::setProgramFolderForTesting(m_folder->path());
    }
    void cleanup()
    {
        // Order matters: the service goes first, then the open database, then the program-folder
        // override, and only then is the folder with its files deleted.
        m_service.reset();
        LibraryDatabase::close();
        AppPaths::setProgramFolderForTesting(QString());
        delete m_folder;
        m_folder = nullptr;
    }
    // The shared PostgreSQL server is stopped once, after the last test.
    void cleanupTestCase() { PgTestServer::shutdown(); }

    void labelsFollowTheCategory_data()
    {
        QTest::addColumn<int>("listMode");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("content");
        // List modes 20 to 24 are the five categories. A three-digit mode is a node under the
        // category its first two digits give: 211 is under 21, 220 under 22 and 244 under 24. Both
        // labels follow that category.
        QTest::newRow("television") << 20 << "*播出时间:" << "电视台简介:";
        QTest::newRow("radio, 港澳台") << 211 << "＊播出时间:" << "电台简介:";
        QTest::newRow("songs, 中国内地") << 220 << "＊歌手或著作人:" << "歌词:";
        QTest::newRow("films") << 23 << "＊电影题材:" << "电影简介:";
        QTest::newRow("games, 音乐类") << 244 << "＊休闲游戏题材:" << "休闲游戏简介:";
    }
    void labelsFollowTheCategory()
    {
        QFETCH(int, listMode);
        QFETCH(QString, description);
        QFETCH(QString, content);
        TNetMFrm window;
        // setCategory returns true only for a code inside the library.
        QVERIFY(window.setCategory(listMode));
        QCOMPARE(window.controls().Label4->text(), description);
        QCOMPARE(window.controls().Label5->text(), content);
    }

    // Tab in the lyrics or introduction box moves on to the next control and types nothing
    // into the record; Ctrl+Tab types a tab and stays.
    void tabInTheContentBox_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("staysInTheBox");
        // The Tab rows expect the typed text without a tab and the focus gone. The Ctrl+Tab row
        // expects a tab character appended and the focus kept.
        QTest::newRow("Tab") << int(Qt::NoModifier) << "la la" << false;
        QTest::newRow("Shift+Tab") << int(Qt::ShiftModifier) << "la la" << false;
        QTest::newRow("Ctrl+Tab") << int(Qt::ControlModifier) << "la la\t" << true;
    }
    void tabInTheContentBox()
    {
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(bool, staysInTheBox);
        TNetMFrm window;
        QVERIFY(window.setCategory(22));
        Ui::TNetMFrm &ui = window.controls();
        window.show();
        // Keyboard focus needs an active window, so the test waits for activation before it
        // focuses the memo and types.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        ui.DBMemo1->setFocus();
        QTest::keyClicks(ui.DBMemo1, QStringLiteral("la la"));
        QTest::keyClick(ui.DBMemo1, Qt::Key_Tab, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(ui.DBMemo1->toPlainText(), text);
        QCOMPARE(ui.DBMemo1->hasFocus(), staysInTheBox);
    }

    // A film node such as 235 grows the window by 50 pixels. The memo, its label (18 pixels above
    // it) and both buttons move down by the same 50. The genre group shows over the DBEdit4 field,
    // and DBRadioGroup1 hides.
    void filmsChooseTheGenreInALargerWindow()
    {
        TNetMFrm window;
        Ui::TNetMFrm &ui = window.controls();
        const QSize design = window.size();
        const int memoTop = ui.DBMemo1->y();
        const int okTop = ui.BitBtn1->y();
        QVERIFY(window.setCategory(235));
        QCOMPARE(window.size(), design + QSize(0, 50));
        QCOMPARE(ui.DBMemo1->y(), memoTop + 50);
        QCOMPARE(ui.Label5->y(), memoTop - 18 + 50);
        QCOMPARE(ui.BitBtn1->y(), okTop + 50);
        QCOMPARE(ui.BitBtn2->y(), okTop + 50);
        QVERIFY(!ui.DBRadioGroup2->isHidden());
        QVERIFY(ui.DBRadioGroup2->geometry().intersects(ui.DBEdit4->geometry()));
        QVERIFY(ui.DBRadioGroup1->isHidden());
        // The same window used for another category goes back to its design.
        QVERIFY(window.setCategory(22));
        QCOMPARE(window.size(), design);
        QCOMPARE(ui.BitBtn1->y(), okTop);
        QVERIFY(ui.DBRadioGroup2->isHidden());
        // A code outside the library changes nothing.
        QVERIFY(!window.setCategory(2));
        QVERIFY(!window.setCategory(25));
        QCOMPARE(ui.Label4->text(), QStringLiteral("＊歌手或著作人:"));
    }

    void captionNamesTheRecordsCategory_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("caption");
        // The type is a text number. 7, "3x" and the empty text all fall back to the generic
        // caption, so a number with trailing characters is not read as its leading digits.
        QTest::newRow("1") << "1" << "设置网络电视";
        QTest::newRow("3") << "3" << "设置网络歌曲";
        QTest::newRow("5") << "5" << "设置休闲游戏";
        QTest::newRow("no such category") << "7" << "设置网络媒体";
        QTest::newRow("not a number") << "3x" << "设置网络媒体";
        QTest::newRow("empty") << "" << "设置网络媒体";
    }
    void captionNamesTheRecordsCategory()
    {
        QFETCH(QString, type);
        QFETCH(QString, caption);
        TNetMFrm window;
        LibraryRecord record;
        record.type = type;
        window.setRecord(record);
        QCOMPARE(window.windowTitle(), caption);
    }

    void aFilmRecordStoresTheChosenGenre_data() { engines(); }
    // ScriptedDialogs takes over the modal window. The first handler clicks the radio button whose
    // text matches the genre, types a country with an apostrophe and presses OK.
    void aFilmRecordStoresTheChosenGenre()
    {
        OPEN_LIBRARY_OR_SKIP();
        LibraryModel films(m_service.get());
        show(films, 23);
        const LibraryRecord before = films.currentRecord();
        // The first film must not already hold this genre; otherwise the stored value would match
        // without any write having happened.
        QVERIFY(before.description != QStringLiteral("科幻片"));

        ScriptedDialogs dialogs;
        QString shownCaption;
        dialogs.dialogHandler = [&](QDialog *dialog) {
            auto *window = static_cast<TNetMFrm *>(dialog);
            shownCaption = window->windowTitle();
            for (QRadioButton *genre : window->controls().DBRadioGroup2->findChildren<QRadioButton *>())
                if (genre->text() == QStringLiteral("科幻片"))
                    genre->click();
            window->controls().DBEdit3->setText(QStringLiteral("中国'内地"));
            window->controls().BitBtn1->click();
            return dialog->result();
        };
        bool closed = false;
        // The init-capture copies the first handler before dialogHandler is reassigned. Without
        // that copy the new lambda would call itself.
        dialogs.dialogHandler = [&, handler = dialogs.dialogHandler](QDialog *dialog) {
            handler(dialog);
            // OK is done once the library has written the record.
            closed = QTest::qWaitFor([dialog] { return dialog->result() == QDialog::Accepted; }, 10000);
            return dialog->result();
        };
        // A null parent is allowed. The model's current row is the record edited, and code 23
        // chooses the film labels and caption.
        TNetMFrm::editCurrentRecord(nullptr, films, 23);
        // The dialog may open only after this call returns, so the caption is awaited instead of
        // compared at once.
        QTRY_COMPARE_WITH_TIMEOUT(shownCaption, QStringLiteral("设置网络电影"), 10000);
        QVERIFY(closed);
        QVERIFY(dialogs.messages().isEmpty());

        // Reads the row back by id with a bound value, so the check sees what reached the database
        // and not the model's copy.
        const LibraryQueryResult stored = runLibraryQuery(
            QStringLiteral("select 说明, 国别 from query where id = ?"), {before.id});
        QVERIFY2(stored.ok, qPrintable(stored.error));
        QCOMPARE(stored.value(0, QStringLiteral("说明")).toString(), QStringLiteral("科幻片"));
        QCOMPARE(stored.value(0, QStringLiteral("国别")).toString(), QStringLiteral("中国'内地"));
    }

    void cancelLeavesTheRecordAsItWas_data() { engines(); }
    // BitBtn2 cancels. A typed name must reach neither the stored row nor the model's current
    // record. label4 is the test's sign that the window was really shown.
    void cancelLeavesTheRecordAsItWas()
    {
        OPEN_LIBRARY_OR_SKIP();
        LibraryModel songs(m_service.get());
        show(songs, 220);
        const LibraryRecord before = songs.currentRecord();
        ScriptedDialogs dialogs;
        QString label4;
        dialogs.dialogHandler = [&](QDialog *dialog) {
            auto *window = static_cast<TNetMFrm *>(dialog);
            label4 = window->controls().Label4->text();
            window->controls().DBEdit1->setText(QStringLiteral("不要保存"));
            window->controls().BitBtn2->click();
            return dialog->result();
        };
        TNetMFrm::editCurrentRecord(nullptr, songs, 220);
        QTRY_COMPARE_WITH_TIMEOUT(label4, QStringLiteral("＊歌手或著作人:"), 10000);
        const LibraryQueryResult stored =
            runLibraryQuery(QStringLiteral("select 名称 from query where id = ?"), {before.id});
        QVERIFY(stored.ok);
        QCOMPARE(stored.value(0, QStringLiteral("名称")).toString(), before.name);
        QCOMPARE(songs.currentRecord().name, before.name);
    }

    void aRefusedPostKeepsTheWindowOpenWithTheTypedText_data() { engines(); }
    void aRefusedPostKeepsTheWindowOpenWithTheTypedText()
    {
        OPEN_LIBRARY_OR_SKIP();
        LibraryModel games(m_service.get());
        // The handler renames the media table while the window is open, so pressing OK makes the
        // database refuse the write.
        show(games, 24);
        ScriptedDialogs dialogs;
        bool stillOpen = false;
        QString typed;
        bool answered = false;
        dialogs.dialogHandler = [&](QDialog *dialog) {
            auto *window = static_cast<TNetMFrm *>(dialog);
            window->controls().DBEdit1->setText(QStringLiteral("新名字"));
            // The record's table goes away while the window is open: the database refuses.
            QSqlQuery(LibraryDatabase::database())
                .exec(QStringLiteral("alter table media rename to media_gone"));
            window->controls().BitBtn1->click();
            // Waits for the error message, which arrives after the library's thread has answered.
            // Only then are the window's result and its text read.
            answered = QTest::qWaitFor([&] { return !dialogs.messages().isEmpty(); }, 10000);
            stillOpen = dialog->result() != QDialog::Accepted;
            typed = window->controls().DBEdit1->text();
            // The handler ends the modal loop itself with Rejected after its checks, since the
            // window stays open after a refused write.
            return int(QDialog::Rejected);
        };
        TNetMFrm::editCurrentRecord(nullptr, games, 24);
        QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
        QVERIFY(stillOpen);
        QCOMPARE(typed, QStringLiteral("新名字"));
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(!dialogs.messages().first().isEmpty());
    }

    void aCodeOutsideTheLibraryIsNamed()
    {
        // Default settings are enough here, because code 2 lies outside the library: the test
        // expects no window and one message that starts with the code.
        LibraryService service{LibrarySettings()};
        LibraryModel none(&service);
        ScriptedDialogs dialogs;
        bool opened = false;
        dialogs.dialogHandler = [&](QDialog *) {
            opened = true;
            return int(QDialog::Rejected);
        };
        TNetMFrm::editCurrentRecord(nullptr, none, 2);
        QVERIFY(!opened);
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("2无法定位到数据库！")});
    }

    void gridShowsNameAndDescriptionAndDeletesAfterAsking_data() { engines(); }
    void gridShowsNameAndDescriptionAndDeletesAfterAsking()
    {
        OPEN_LIBRARY_OR_SKIP();
        LibraryModel radio(m_service.get());
        show(radio, 21);
        LibraryGrid grid;
        grid.setLibraryModel(&radio);
        grid.resize(260, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QVERIFY(grid.horizontalHeader()->isHidden());
        // The widths 145 and 85 are fixed. Column 0 shows the record's name and column 1 its
        // description.
        QCOMPARE(grid.columnWidth(0), 145);
        QCOMPARE(grid.columnWidth(1), 85);
        QCOMPARE(grid.selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(radio.data(radio.index(0, 0), Qt::DisplayRole).toString(),
                 radio.record(0).name);
        QCOMPARE(radio.data(radio.index(0, 1), Qt::DisplayRole).toString(),
                 radio.record(0).description);

        const int count = radio.recordCount();
        ScriptedDialogs dialogs;
        // Each Delete asks first. The answers are queued in order: the first press is refused and
        // the second is confirmed.
        dialogs.questionAnswers.enqueue(false);
        dialogs.questionAnswers.enqueue(true);
        QTest::keyClick(&grid, Qt::Key_Delete);
        // The short wait gives a refused delete time to show up as a wrongly changed count.
        QTest::qWait(100);
        QCOMPARE(radio.recordCount(), count);
        QTest::keyClick(&grid, Qt::Key_Delete);
        // The confirmed delete goes through the library's thread, so the count is awaited, for up
        // to ten seconds, instead of checked at once.
        QTRY_COMPARE_WITH_TIMEOUT(radio.recordCount(), count - 1, 10000);
        QCOMPARE(dialogs.calls.size(), 2);
        QCOMPARE(dialogs.calls.at(0).text, QStringLiteral("删除这条记录吗？"));

        QSignalSpy activated(&grid, &LibraryGrid::recordActivated);
        const QRect second = grid.visualRect(radio.index(1, 0));
        // A single click moves the model's current row to 1. A double click then emits
        // recordActivated once.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(radio.currentRow(), 1);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(activated.count(), 1);
        // Enter, on the keyboard's main block or its number pad, plays as the double click.
        QTest::keyClick(&grid, Qt::Key_Return);
        QCOMPARE(activated.count(), 2);
        QTest::keyClick(&grid, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(activated.count(), 3);
        // Neither Enter key moves the current row away from 1.
        QCOMPARE(radio.currentRow(), 1);
    }

    void searchWindowTexts_data()
    {
        QTest::addColumn<int>("listMode");
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        // The caption joins the node's text with its category: 日韩 under songs gives a song search,
        // and 科幻片 under 23 a film search. The hint depends only on the category, so 222 and 22
        // share one hint.
        QTest::newRow("日韩 under 网络歌曲") << 222 << "日韩" << "搜索日韩歌曲"
                                        << "歌曲名称、所在国家/地区、歌手/作者名字\n或媒体类型(如mp3):";
        QTest::newRow("网络歌曲") << 22 << "网络歌曲" << "搜索网络歌曲"
                              << "歌曲名称、所在国家/地区、歌手/作者名字\n或媒体类型(如mp3):";
        QTest::newRow("科幻片") << 235 << "科幻片" << "搜索科幻片电影"
                             << "电影名称、所在国家/地区、电影题材(如动作片)\n或采用协议(如mms)、媒体类型(如rm、wma):";
        QTest::newRow("港澳台 under 网络电台") << 211 << "港澳台" << "搜索港澳台电台"
                                         << "电台名称、所在国家/地区、播出时段\n或采用协议类型(如mms、rstp):";
        // Mode 1 is outside the library, so both the caption and the hint are empty.
        QTest::newRow("not the library") << 1 << "我的收藏夹" << "" << "";
    }
    void searchWindowTexts()
    {
        QFETCH(int, listMode);
        QFETCH(QString, node);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        QCOMPARE(LibraryViewTexts::searchCaption(listMode, node), caption);
        QCOMPARE(LibraryViewTexts::searchHint(listMode), hint);
    }
};

QTEST_MAIN(LibraryWindowTest)
#include "LibraryWindowTest.moc"
