/*
 * Checks the URL window TurlFrm as one instance is put through its four uses in turn, so each
 * prepare call must set the caption, the text and position of Label1, Label2 and the
 * favourite-name row from scratch. Further tests cover which entered texts survive a change of
 * use, the modal run through ScriptedDialogs, and the full selection of the address when the
 * window is shown. Widgets are looked up by object name, so the form's names Label1, Label2,
 * Label3, Edit1 and Edit2 are part of what is tested.
 */
#include "medialist/TurlFrm.h"
#include "ScriptedDialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

// The one URL window serves four uses in turn; each use must show its own layout whatever
// the use before it left behind.
class TurlFrmTest : public QObject
{
    Q_OBJECT

private:
    // Returns null when no child of type T has that name, so a renamed widget makes the test crash
    // rather than fail a compare.
    template <typename T> T *child(TurlFrm &window, const char *name)
    {
        return window.findChild<T *>(QLatin1String(name));
    }

private slots:
    void layoutsOneAfterAnother()
    {
        const QString prompt = QStringLiteral("输入网络媒体所在的地址(URL):");
        const QString searchHint = QStringLiteral(
            "媒体名称、采用协议(如mms)、媒体类型(如mp3、rm、wma)、\n媒体来源(如网络电影)等");
        TurlFrm window;
        QLabel *label1 = child<QLabel>(window, "Label1");
        QLabel *label2 = child<QLabel>(window, "Label2");
        // The example is read from the form, and only its shape is checked: bracketed and naming
        // an .mp3. The steps below then expect this same text back after every use that shows
        // Label2.
        const QString example = label2->text();
        QVERIFY(example.startsWith(QStringLiteral("[如:http")) &&
                example.endsWith(QLatin1Char(']')));
        QVERIFY(example.contains(QLatin1String(".mp3")));
        QCOMPARE(window.size(), QSize(384, 165));

        // One row per prepare call. label1Top is the expected y of Label1: 40 when the
        // favourite-name row is shown, 20 otherwise.
        struct Expected
        {
            TurlFrm::Use use;
            QString caption, label1;
            int label1Top;
            QString label2;
            bool label2Shown, nameShown;
        };
        // Each use is reached from a different one. For example, AddToPlayList after
        // AddToFavourites must hide the name row, show Label2 again and move Label1 back from 40
        // to 20.
        const QList<Expected> steps{
            {TurlFrm::Use::SearchFavourites, QStringLiteral("搜索收藏夹中的媒体"),
             QStringLiteral("您可以输入"), 20, searchHint, true, false},
            {TurlFrm::Use::Play, QStringLiteral("网上播放"), prompt, 20, example, true, false},
            {TurlFrm::Use::AddToFavourites, QStringLiteral("收藏网络媒体"), prompt, 40, example,
             false, true},
            {TurlFrm::Use::AddToPlayList, QStringLiteral("添加网络媒体"), prompt, 20, example, true,
             false},
            {TurlFrm::Use::SearchFavourites, QStringLiteral("搜索收藏夹中的媒体"),
             QStringLiteral("您可以输入"), 20, searchHint, true, false},
            {TurlFrm::Use::AddToFavourites, QStringLiteral("收藏网络媒体"), prompt, 40, example,
             false, true},
            {TurlFrm::Use::Play, QStringLiteral("网上播放"), prompt, 20, example, true, false},
        };
        for (const Expected &step : steps) {
            window.prepare(step.use);
            QCOMPARE(window.windowTitle(), step.caption);
            QCOMPARE(label1->text(), step.label1);
            QCOMPARE(label1->y(), step.label1Top);
            // isHidden is used because the window is never shown here, so isVisible would be false
            // for every child alike.
            QCOMPARE(label2->isHidden(), !step.label2Shown);
            if (step.label2Shown)
                QCOMPARE(label2->text(), step.label2);
            QCOMPARE(child<QLabel>(window, "Label3")->isHidden(), !step.nameShown);
            QCOMPARE(child<QLineEdit>(window, "Edit2")->isHidden(), !step.nameShown);
            if (step.nameShown)
                QCOMPARE(child<QLabel>(window, "Label3")->text(),
                         QStringLiteral("*网络媒体收藏名称:"));
        }
    }

    void textsStayExceptForTheSearch()
    {
        TurlFrm window;
        window.setAddress("http://h/last.mp3");
        window.setFavouriteName("last");
        window.prepare(TurlFrm::Use::Play);
        QCOMPARE(window.address(), QStringLiteral("http://h/last.mp3"));
        window.prepare(TurlFrm::Use::AddToFavourites);
        QCOMPARE(window.favouriteName(), QStringLiteral("last"));
        // Unlike Play and AddToFavourites, the search use empties the address.
        window.prepare(TurlFrm::Use::SearchFavourites);
        QCOMPARE(window.address(), QString());
    }

    void runsThroughTheDialogSeam()
    {
        ScriptedDialogs dialogs;
        TurlFrm window;
        window.prepare(TurlFrm::Use::Play);
        // Accepting only this window's own dialog ties the result to the window passed to the
        // seam. With the handler cleared, the second run is expected to report false, and both
        // runs are still recorded.
        dialogs.dialogHandler = [&window](QDialog *dialog) {
            return dialog == &window ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
        QVERIFY(window.runModal());
        dialogs.dialogHandler = nullptr;
        QVERIFY(!window.runModal());
        QCOMPARE(dialogs.calls.size(), 2);
        QCOMPARE(dialogs.calls.first().caption, QStringLiteral("网上播放"));
    }

    void activationSelectsTheWholeAddress()
    {
        TurlFrm window;
        window.setAddress("http://h/last.mp3");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *edit = child<QLineEdit>(window, "Edit1");
        // Focus arrives through events after the window is exposed, so it is polled for up to 2000
        // ms.
        QTRY_VERIFY_WITH_TIMEOUT(edit->hasFocus(), 2000);
        QCOMPARE(edit->selectedText(), QStringLiteral("http://h/last.mp3"));
        // One typed character replaces the address only if all of it was selected, leaving exactly
        // "x".
        QTest::keyClicks(edit, "x");
        QCOMPARE(window.address(), QStringLiteral("x"));
    }
};

QTEST_MAIN(TurlFrmTest)
#include "TurlFrmTest.moc"
