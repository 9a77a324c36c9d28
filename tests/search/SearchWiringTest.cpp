#include "../mainwindow/MainWindowFixture.h"
#include "TempFolder.h"
#include "TreeBuilder.h"
#include "interfaces/SearchInterface.h"
#include "mainwindow/PlayContentMenus.h"
#include "mediadata/PlayList.h"
#include "search/TsearchDlg.h"
#include "ui_TlstFrm.h"
#include "ui_TmainFrm.h"
#include "ui_TsearchDlg.h"

#include <QTest>
#include <QTimer>

// The search and disc commands as the windows wire them at start-up.
class SearchWiringTest : public QObject
{
    Q_OBJECT

private slots:
    void listSearchGroupsFindsByFolderInBothMenus()
    {
        MainWindowFixture f;
        TempFolder tree;
        makeTree(tree.path(), {"A/x.mp3", "A/y.mp3", "A/B/z.mp3"});
        auto *button = f.list->controls().ToolButton5;
        QVERIFY(!button->isHidden()); // the play list view offers it now
        QCOMPARE(button->toolTip(), QStringLiteral("搜索"));
        f.dialogs.dialogHandler = [&](QDialog *dialog) {
            auto *search = static_cast<TsearchDlg *>(dialog);
            search->controls().Edit1->setText(tree.file("A/"));
            search->accept();
            return int(QDialog::Accepted);
        };
        button->click();

        const QString a = tree.file("A/"), b = tree.file("A/B/");
        QCOMPARE(f.list->playList().entries(),
                 (QStringList{a + "x.mp3", a + "y.mp3", b + "z.mp3"}));
        for (QMenu *menu : {f.main->menus().playMenu, f.main->menus().mplayMenu}) {
            const auto &items = f.main->playContent(menu).model().items();
            QCOMPARE(items.size(), 2); // two files in one folder: one folder entry
            QCOMPARE(items[0].folder, a);
            QCOMPARE(items[0].files.size(), 2);
            QCOMPARE(items[0].files[1].path, a + "y.mp3");
            QCOMPARE(items[1].folder, b);
        }
        QCOMPARE(f.dialogs.calls.value(0).caption, QStringLiteral("搜索媒体文件添加到列表中"));
    }

    void discEntriesFollowTheSettings()
    {
        MainWindowFixture f;
        const MainMenus &m = f.main->menus();
        QVERIFY(m.P2->isEnabled() && m.N12->isEnabled() && m.N13->isEnabled());
        QVERIFY(f.main->controls().SpeedButton4->isEnabled());
        QVERIFY(f.main->controls().SpeedButton6->isEnabled());
        QCOMPARE(f.main->Timer2->isActive(), f.main->AutoPlay);
        QVERIFY(f.main->Timer3->isActive());
        const bool before = f.main->AutoPlay;
        m.N13->trigger();
        QCOMPARE(f.main->AutoPlay, !before);
        QCOMPARE(f.main->Timer2->isActive(), !before);
    }

    void ejectButtonChangesFaceAndHint()
    {
        MainWindowFixture f;
        QAbstractButton *eject = f.main->controls().ejectbtn;
        QCOMPARE(eject->toolTip(), QStringLiteral("弹开光驱"));
        f.main->setEjectFace(0, QStringLiteral("关闭光驱"));
        f.main->PopupMenu1Popup();
        QCOMPARE(f.main->menus().N14->text(), QStringLiteral("关闭光驱"));
        QCOMPARE(eject->toolTip(), QStringLiteral("关闭光驱"));
        QCOMPARE(eject->accessibleName(), QStringLiteral("关闭光驱"));
    }
};

QTEST_MAIN(SearchWiringTest)
#include "SearchWiringTest.moc"
