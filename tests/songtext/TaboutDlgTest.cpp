/*
 * Checks the about box's layout and credits scroll, stepping the scroll by calling Timer1Timer
 * directly instead of waiting on the timer. Each scroll runs until the dialog stops Timer1 itself,
 * and clicking the replay label starts it over from below the panel. Link clicks go to the opener
 * passed to the constructor, which here records each URL and reports success.
 */
#include "info/TaboutDlg.h"
#include "ClickImage.h"

#include <QFrame>
#include <QTimer>
#include <QtTest>

// The about box's credits scroll and its links; the scroll's timer is driven tick by tick.
class TaboutDlgTest : public QObject
{
    Q_OBJECT

private:
    // Ticks until the scroll stops by itself; fails rather than spins when it never does.
    static int runScroll(TaboutDlg &box)
    {
        // Capped at 5000 ticks; a result of 5000 means the timer never stopped, which the callers
        // check.
        int ticks = 0;
        while (box.Timer1->isActive() && ticks < 5000) {
            box.Timer1Timer();
            ++ticks;
        }
        return ticks;
    }

private slots:
    void scrollEndsWithTheMailLineAndReplays()
    {
        TaboutDlg box(nullptr, [](const QUrl &) { return true; });
        box.show();
        QCOMPARE(box.size(), QSize(374, 241));
        QCOMPARE(box.windowTitle(), QStringLiteral("关于"));
        QCOMPARE(box.Panel1->geometry(), QRect(0, 40, 374, 153));
        QVERIFY(box.Timer1->isActive());
        QVERIFY(box.Label2->isHidden());
        // The credits start 2 px below the panel's bottom edge, out of sight.
        QCOMPARE(box.Label1->y(), box.Panel1->height() + 2);
        QCOMPARE(box.Label1->text(), TaboutDlg::creditsText());
        QVERIFY(box.Label1->text().startsWith(QStringLiteral("欢迎您使用本软件!")));
        QCOMPARE(box.Label6->y(), box.Label1->y() + box.Label1->height() + 6);
        QCOMPARE(box.Label7->y(), box.Label6->y() + box.Label6->height() + 6);

        // Two rounds show that a replay ends at the same place as the first scroll.
        for (int round = 0; round < 2; ++round) {
            const int ticks = runScroll(box);
            QVERIFY(ticks < 5000);
            QCOMPARE(box.Label7->y(), TaboutDlg::ScrollEndTop);
            QCOMPARE(box.Label6->x(), box.Label1->x());
            QCOMPARE(box.Label7->y() - box.Label6->y(), box.Label6->height() + 6);
            QVERIFY(box.Label2->isVisible());
            // "<让我再看一次>" starts the scroll again from below the panel.
            QTest::mouseClick(box.Label2, Qt::LeftButton);
            QVERIFY(box.Label2->isHidden());
            QVERIFY(box.Timer1->isActive());
            QCOMPARE(box.Label1->y(), box.Panel1->height() + 2);
        }
    }

    void linksOpenTheirCaptions()
    {
        QList<QUrl> opened;
        TaboutDlg box(nullptr, [&](const QUrl &url) {
            opened << url;
            return true;
        });
        box.show();
        runScroll(box);
        QTest::mouseClick(box.Label6, Qt::LeftButton);
        QTest::mouseClick(box.Label7, Qt::LeftButton);
        // Label6 opens the web address and Label7 the mail link, recorded in click order.
        QCOMPARE(opened, (QList<QUrl>{QUrl(TaboutDlg::WebAddress), QUrl(TaboutDlg::MailLink)}));
        QCOMPARE(opened.last().scheme(), QStringLiteral("mailto"));
    }
};

QTEST_MAIN(TaboutDlgTest)
#include "TaboutDlgTest.moc"
