/*
 * Drives the real Qt message boxes and file dialogs through Dialogs and its provider, checking
 * translated texts, caption widths, answers, filter conversion and dialog layout. Calls such as
 * askYesNo, saveFile and openFiles block in the dialog's own modal loop, so each test first arms
 * answerWhenShown and keeps the returned timer in a local until the end. The answering lambda then
 * records what it sees into the test's locals by reference and closes the dialog, and the test
 * checks those locals once the call returns. The timer only fires inside that modal loop, because
 * the test itself is blocked in the call.
 */
#include "Dialogs.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QAbstractFileIconProvider>
#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Answers the modal window the provider opens, once its loop runs, and again every few
// milliseconds until it has gone: a file dialog still reading its folder may drop a name typed
// too early. The answering ends with the returned timer.
template <typename Window>
std::unique_ptr<QTimer> answerWhenShown(const std::function<void(Window *)> &answer)
{
    // The timer is returned owned, so destroying the unique_ptr ends the polling; it is also the
    // connection's context object, so the lambda goes away with it.
    auto poll = std::make_unique<QTimer>();
    // The answer is captured by value, because the caller's std::function is usually a temporary
    // built from a lambda and is gone before the first timeout.
    QObject::connect(poll.get(), &QTimer::timeout, poll.get(), [answer] {
        // Only top-level widgets are searched, and only the first visible one of the wanted type
        // is answered on each tick.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *window = qobject_cast<Window *>(widget);
            if (window && window->isVisible()) {
                // A window that stays shown is answered again on later ticks, so every answer in
                // this file can safely run more than once.
                answer(window);
                return;
            }
        }
    });
    // Polls every 20 ms.
    poll->start(20);
    return poll;
}

} // namespace

// The real Qt boxes: their buttons speak Chinese and their captions are not cut.
class DialogsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The box is never shown: the texts come straight from the buttons it creates for the four
    // standard flags. The QVERIFY makes a failed load fail the test instead of comparing English
    // texts.
    void qtButtonsInChinese()
    {
        QVERIFY(Dialogs::loadQtTranslations());
        QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), QStringLiteral("是否添加？"),
                        QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes
                            | QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
        // Yes and No keep a mnemonic marker in the translated text, so the expected strings
        // include it.
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("是(&Y)"));
        QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("否(&N)"));
    }

    // The file dialogs' type column, which Qt's own translation leaves in English.
    void fileTypesInChinese()
    {
        // The result is not checked here; qtButtonsInChinese already fails when loading fails.
        Dialogs::loadQtTranslations();
        QAbstractFileIconProvider icons;
        // The temporary path is a folder, and the root "/" is expected to get the drive type name.
        QCOMPARE(icons.type(QFileInfo(QDir::tempPath())), QStringLiteral("文件夹"));
        QCOMPARE(icons.type(QFileInfo(QStringLiteral("/"))), QStringLiteral("驱动器"));
    }

    // Each row gives the caption, the application display name set before the box is made, and the
    // title text expected to be shown.
    void captionFitsTheBox_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("shown");
        QTest::newRow("update tool") << QStringLiteral("Velmaris在线升级") << QString()
                                     << QStringLiteral("Velmaris在线升级");
        // The tool names itself; the window manager shows both.
        QTest::newRow("with display name")
            << QStringLiteral("Velmaris") << QStringLiteral("Velmaris在线升级")
            << QStringLiteral("Velmaris \u2014 Velmaris在线升级");
    }
    void captionFitsTheBox()
    {
        QFETCH(QString, caption);
        QFETCH(QString, displayName);
        QFETCH(QString, shown);
        // The name is application-wide, so it is set on every row, even to empty, and one row's
        // name never carries into the next.
        QGuiApplication::setApplicationDisplayName(displayName);
        QMessageBox box(QMessageBox::Information, caption, QStringLiteral("无"), QMessageBox::Ok);
        // fitCaption runs before show, so the exposed window already has the width it set.
        Dialogs::fitCaption(box);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // The shown title is measured in the bold variant of the box font, and the box must be
        // more than 60 pixels wider than that; a failure prints the width.
        QFont bold = box.font();
        bold.setBold(true);
        QVERIFY2(box.width() > QFontMetrics(bold).horizontalAdvance(shown) + 60,
                 qPrintable(QString::number(box.width())));
    }

    void yesNoQuestion_data()
    {
        // The button the answer clicks, and the value askYesNo must return for it.
        QTest::addColumn<QMessageBox::StandardButton>("pressed");
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << QMessageBox::Yes << true;
        QTest::newRow("no") << QMessageBox::No << false;
    }
    void yesNoQuestion()
    {
        QFETCH(QMessageBox::StandardButton, pressed);
        QFETCH(bool, answer);
        QStringList buttons;
        const auto answering = answerWhenShown<QMessageBox>([&](QMessageBox *box) {
            // Cleared so that a box answered on several ticks lists its buttons only once.
            buttons.clear();
            for (QAbstractButton *button : box->buttons())
                buttons.append(box->buttonRole(button) == QMessageBox::YesRole ? "yes" : "no");
            // The click ends the box's loop, and askYesNo below then returns.
            box->button(pressed)->click();
        });
        QCOMPARE(Dialogs::askYesNo(nullptr, QStringLiteral("提示"), QStringLiteral("是否添加？")),
                 answer);
        // Sorted so the check does not depend on the order the box lays out its buttons. The
        // comparison then requires exactly two buttons, one with the yes role.
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"no", "yes"}));
    }

    // The real save dialog opens on the requested filter, reports the one chosen, and adds the
    // default suffix to a name typed without an extension only.
    void saveDialogFilterAndSuffix_data()
    {
        // opensOn and chosen are 1-based filter indexes; typed goes into the name field; written
        // is the file name expected in the returned path.
        QTest::addColumn<int>("opensOn");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << 1 << 1 << "list" << "list.pls";
        QTest::newRow("own extension") << 2 << 2 << "list.mls" << "list.mls";
        // Opens on MLS, switches to PLS, and a Chinese name without an extension still gets
        // ".pls".
        QTest::newRow("other filter chosen") << 2 << 1 << QStringLiteral("列表") << QStringLiteral("列表.pls");
    }
    void saveDialogFilterAndSuffix()
    {
        QFETCH(int, opensOn);
        QFETCH(int, chosen);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QTemporaryDir folder;
        // Filters use the description|pattern form, and the dialog starts in the temporary folder
        // where the returned path is expected.
        DialogProvider::FileRequest request{QStringLiteral("保存媒体列表文件"),
                                            QStringLiteral("PLS|*.pls|MLS|*.mls"),
                                            folder.path()};
        request.filterIndex = opensOn;
        request.defaultSuffix = QStringLiteral("pls");
        QString openedOn;
        const auto answering = answerWhenShown<QFileDialog>([&](QFileDialog *dialog) {
            // Only the first tick is recorded, because later ticks see the filter this answer has
            // already selected.
            if (openedOn.isEmpty())
                openedOn = dialog->selectedNameFilter();
            // chosen is 1-based, nameFilters zero-based.
            dialog->selectNameFilter(dialog->nameFilters().at(chosen - 1));
            // As typed: selectFile leaves a focused name field alone.
            if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                name->setText(typed);
            // accept is reached by name through the meta-object, because the C++ call is not
            // accessible here.
            QMetaObject::invokeMethod(dialog, "accept"); // a protected slot
        });
        const QString path = Dialogs::provider().saveFile(nullptr, request);
        // Qt's form of both filters, indexed 1-based like opensOn.
        QCOMPARE(openedOn, QStringList({"PLS (*.pls)", "MLS (*.mls)"}).at(opensOn - 1));
        QCOMPARE(request.filterIndex, chosen);
        // For example, "list" typed in the first row must come back as list.pls in the folder.
        QCOMPARE(path, QDir(folder.path()).filePath(written));
    }

    void filtersInQtForm_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("qtForm");
        // Semicolons between patterns become spaces, and entries are joined by ";;".
        QTest::newRow("two entries") << "A|*.a;*.b|All|*.*" << "A (*.a *.b);;All (*.*)";
        // ".mpeg" gains a leading "*", while "*vob", which has no dot, stays as written.
        QTest::newRow("bare extension means its files")
            << "Media|*.DAT;.mpeg;*vob" << "Media (*.DAT *.mpeg *vob)";
        // The dialog shows the patterns after the description once; those the description
        // names itself are dropped.
        QTest::newRow("patterns in the description")
            << "媒体列表(*.m3u;*.m3u8;*.pls)|*.m3u;*.m3u8;*.pls|所有文件(*.*)|*"
            << "媒体列表 (*.m3u *.m3u8 *.pls);;所有文件 (*)";
        // These parentheses hold no patterns, so the whole description is kept.
        QTest::newRow("parentheses without patterns stay")
            << "媒体(本地)|*.mp3" << "媒体(本地) (*.mp3)";
        // "B" has no pattern field, so that entry is dropped.
        QTest::newRow("entry without patterns is left out") << "A|*.a|B" << "A (*.a)";
    }
    void filtersInQtForm()
    {
        QFETCH(QString, filter);
        QFETCH(QString, qtForm);
        QCOMPARE(Dialogs::toQtFilter(filter), qtForm);
    }

    void cancelledOpenDialogKeepsTheIndex()
    {
        // No starting folder is given.
        DialogProvider::FileRequest request{QStringLiteral("打开"),
                                            QStringLiteral("A|*.a|B|*.b|C|*.c")};
        request.filterIndex = 3;
        QString openedOn;
        QSize openedAt;
        int nameWidth = 0;
        int widestOther = 0;
        // Every tick overwrites the same values, and then the dialog is cancelled with reject.
        const auto answering = answerWhenShown<QFileDialog>([&](QFileDialog *dialog) {
            openedOn = dialog->selectedNameFilter();
            openedAt = dialog->size();
            // The file list is found by object name; if it is missing, both widths stay 0 and the
            // last check fails.
            if (auto *files = dialog->findChild<QTreeView *>(QStringLiteral("treeView"))) {
                // Section 0 is compared against every other column.
                nameWidth = files->header()->sectionSize(0);
                for (int column = 1; column < files->header()->count(); ++column)
                    widestOther = qMax(widestOther, files->header()->sectionSize(column));
            }
            dialog->reject();
        });
        QVERIFY(Dialogs::provider().openFiles(nullptr, request).isEmpty());
        QCOMPARE(openedOn, QStringLiteral("C (*.c)"));
        // A cancelled dialog leaves the filter index as it was.
        QCOMPARE(request.filterIndex, 3);
        // Large enough for long names, sizes and dates side by side, the name column widest.
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        // The minimum is 760×480, capped at 90% of the available area. For example, with 1280×760
        // available the minimum stays 760 wide and min(480, 684) = 480 high.
        QVERIFY2(openedAt.width() >= qMin(760, screen.width() * 9 / 10)
                     && openedAt.height() >= qMin(480, screen.height() * 9 / 10),
                 qPrintable(QStringLiteral("%1x%2").arg(openedAt.width()).arg(openedAt.height())));
        QVERIFY2(nameWidth > widestOther, qPrintable(QStringLiteral("%1 %2").arg(nameWidth).arg(widestOther)));
    }
};

// QTEST_MAIN sets up an application object, which the widget dialogs need.
QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
