#include "Dialogs.h"

#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

// The real Qt boxes: their buttons speak Chinese and their captions are not cut.
class DialogsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void qtButtonsInChinese()
    {
        QVERIFY(Dialogs::loadQtTranslations());
        QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), QStringLiteral("是否添加？"),
                        QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes
                            | QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("是(&Y)"));
        QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("否(&N)"));
    }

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
        QGuiApplication::setApplicationDisplayName(displayName);
        QMessageBox box(QMessageBox::Information, caption, QStringLiteral("无"), QMessageBox::Ok);
        Dialogs::fitCaption(box);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QFont bold = box.font();
        bold.setBold(true);
        QVERIFY2(box.width() > QFontMetrics(bold).horizontalAdvance(shown) + 60,
                 qPrintable(QString::number(box.width())));
    }
};

QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
