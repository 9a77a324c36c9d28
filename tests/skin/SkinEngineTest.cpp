#include "skin/SkinEngine.h"
#include "ScriptedDialogs.h"
#include "TempFolder.h"

#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QIcon>
#include <QImageReader>
#include <QPushButton>
#include <QResource>
#include <QStyle>
#include <QtTest>

// Stands in for the song-text window: the engine recognises it by its class name alone.
class TsongtxtFrm : public QWidget
{
    Q_OBJECT
};

namespace {

QString sampleSkin(const char *name)
{
    return QStringLiteral(VELMARIS_SKIN_FOLDER "/%1.SKN").arg(QLatin1String(name));
}

QString skinText(const QString &file)
{
    QFile in(QStringLiteral(":/skin/") + file);
    return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
}

// The colour drawn in the middle of a widget, as the user would see it.
QColor drawnColour(QWidget *widget)
{
    const QImage picture = widget->grab().toImage();
    return picture.pixelColor(picture.width() / 2, picture.height() / 2);
}

} // namespace

class SkinEngineTest : public QObject
{
    Q_OBJECT

private slots:
    void sampleSkinsLoadWithTheirPictures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::newRow("jade") << sampleSkin("jade") << QStringLiteral("青玉");
        QTest::newRow("night") << sampleSkin("night") << QStringLiteral("夜航");
        QTest::newRow("ink") << sampleSkin("ink") << QStringLiteral("水墨");
    }
    void sampleSkinsLoadWithTheirPictures()
    {
        QFETCH(QString, file);
        QFETCH(QString, name);
        SkinEngine engine;
        QString error;
        QVERIFY2(engine.loadSkinFile(file, &error), qPrintable(error));
        QCOMPARE(engine.skinFile(), file);
        QCOMPARE(engine.skinName(), name);
        QVERIFY(!engine.skinAuthor().isEmpty());
        QCOMPARE(engine.styleSheet(), skinText(QStringLiteral("skin.qss")));

        // Every picture the sheet names is in the bundle and draws, sharp at 1x and 2x.
        static const QRegularExpression url(QStringLiteral("url\\((:/skin/[^)]+)\\)"));
        int pictures = 0;
        for (const QRegularExpressionMatch &match : url.globalMatch(engine.styleSheet())) {
            const QSize natural = QImageReader(match.captured(1)).size();
            QVERIFY2(natural.isValid(), qPrintable(match.captured(1)));
            const QIcon icon(match.captured(1));
            for (qreal ratio : {1.0, 2.0}) {
                const QPixmap drawn = icon.pixmap(natural, ratio);
                QCOMPARE(drawn.size(), natural * ratio);
            }
            ++pictures;
        }
        QVERIFY(pictures >= 5);
    }

    // A refused file leaves the loaded skin registered, named and drawn, and says why.
    void refusedFilesChangeNothing_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing") << "missing" << QStringLiteral("找不到皮肤文件");
        QTest::newRow("text file") << "text" << QStringLiteral("不是有效的皮肤文件");
        QTest::newRow("cut short") << "truncated" << QStringLiteral("不是有效的皮肤文件");
        QTest::newRow("no style sheet") << "nosheet" << QStringLiteral("没有样式表");
        QTest::newRow("folder") << "folder" << QStringLiteral("找不到皮肤文件");
    }
    void refusedFilesChangeNothing()
    {
        QFETCH(QString, damage);
        QFETCH(QString, expected);
        TempFolder folder;
        QString bad = folder.file(QStringLiteral("bad.SKN"));
        if (damage == QLatin1String("text")) {
            folder.write(QStringLiteral("bad.SKN"), "QWidget { color: red; }\n");
        } else if (damage == QLatin1String("truncated")) {
            QFile whole(sampleSkin("night"));
            QVERIFY(whole.open(QIODevice::ReadOnly));
            folder.write(QStringLiteral("bad.SKN"), whole.readAll().left(200));
        } else if (damage == QLatin1String("nosheet")) {
            bad = QStringLiteral(NOSHEET_SKIN);
        } else if (damage == QLatin1String("folder")) {
            bad = folder.path();
        }

        QWidget window;
        SkinEngine engine;
        QString error;
        QVERIFY(engine.loadSkinFile(sampleSkin("jade"), &error));
        engine.setActive(true);
        const QString sheetBefore = window.styleSheet();
        QVERIFY(!sheetBefore.isEmpty());

        ScriptedDialogs dialogs;
        QVERIFY(!engine.loadSkinFileOrReport(&window, bad));
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY2(dialogs.messages().first().contains(expected), qPrintable(dialogs.messages().first()));
        QCOMPARE(dialogs.calls.first().icon, DialogProvider::BoxIcon::Error);

        QCOMPARE(engine.skinFile(), sampleSkin("jade"));
        QCOMPARE(engine.skinName(), QStringLiteral("青玉"));
        QCOMPARE(skinText(QStringLiteral("skin.txt")).section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("name=青玉"));
        QCOMPARE(window.styleSheet(), sheetBefore);
        QVERIFY(engine.isActive());
    }

    void replacedSkinIsUnregistered()
    {
        SkinEngine engine;
        QString error;
        QVERIFY(engine.loadSkinFile(sampleSkin("jade"), &error));
        QVERIFY(engine.loadSkinFile(sampleSkin("night"), &error));
        QCOMPARE(engine.skinFile(), sampleSkin("night"));
        QVERIFY(skinText(QStringLiteral("skin.txt")).startsWith(QStringLiteral("name=夜航")));
        // Only night's bundle is left under the root: jade's cannot be unregistered twice.
        QVERIFY(!QResource::unregisterResource(sampleSkin("jade"), QStringLiteral("/skin")));
        // Loading the same file again keeps exactly one registration of it.
        QVERIFY(engine.loadSkinFile(sampleSkin("night"), &error));
        QVERIFY(QResource::unregisterResource(sampleSkin("night"), QStringLiteral("/skin")));
        QVERIFY(!QResource::unregisterResource(sampleSkin("night"), QStringLiteral("/skin")));
        QVERIFY(QResource::registerResource(sampleSkin("night"), QStringLiteral("/skin")));
    }

    // Every window is skinned but the song-text window, and switching off gives each window
    // back exactly the sheet it had.
    void skinsEveryWindowButTheSongText()
    {
        QWidget main;
        main.setObjectName(QStringLiteral("mainFrm"));
        auto *display = new QFrame(&main);
        display->setObjectName(QStringLiteral("Panel3"));
        display->setGeometry(0, 0, 40, 20);
        main.resize(100, 60);

        QWidget list;
        const QString listOwn = QStringLiteral("QFrame#Panel2 { background: #808080; }");
        list.setStyleSheet(listOwn);

        QDialog owned(&main);
        auto *ok = new QPushButton(QStringLiteral("确定"), &owned);

        TsongtxtFrm songText;
        auto *songDisplay = new QFrame(&songText);
        songDisplay->setObjectName(QStringLiteral("Panel3"));
        songDisplay->setGeometry(0, 0, 40, 20);
        QWidget marked;
        marked.setProperty(SkinEngine::KeepSystemLookProperty, true);

        const QColor plain = drawnColour(songDisplay);

        SkinEngine engine;
        QString error;
        QVERIFY(engine.loadSkinFile(sampleSkin("jade"), &error));
        QVERIFY(main.styleSheet().isEmpty()); // loaded, not yet active
        engine.setActive(true);

        QCOMPARE(main.styleSheet(), engine.styleSheet());
        QCOMPARE(list.styleSheet(), listOwn + QLatin1Char('\n') + engine.styleSheet());
        QVERIFY(songText.styleSheet().isEmpty());
        QVERIFY(marked.styleSheet().isEmpty());
        // The skin's display colour is what the main window's display draws; the song-text
        // window's display keeps the system look.
        QCOMPARE(drawnColour(display), QColor(QStringLiteral("#0f2a1f")));
        QCOMPARE(drawnColour(songDisplay), plain);
        // A dialog owned by a skinned window takes the skin from its owner.
        QCOMPARE(ok->style()->metaObject()->className(), "QStyleSheetStyle");
        QVERIFY(qstrcmp(songDisplay->style()->metaObject()->className(), "QStyleSheetStyle") != 0);

        // Another skin replaces the first on every window, keeping their own parts.
        QVERIFY(engine.loadSkinFile(sampleSkin("night"), &error));
        QCOMPARE(list.styleSheet(), listOwn + QLatin1Char('\n') + engine.styleSheet());
        QCOMPARE(drawnColour(display), QColor(QStringLiteral("#05080f")));

        engine.setActive(false);
        QVERIFY(main.styleSheet().isEmpty());
        QCOMPARE(list.styleSheet(), listOwn);
        QVERIFY(songText.styleSheet().isEmpty());
        QCOMPARE(engine.skinFile(), sampleSkin("night")); // still reported after switching off
    }

    void windowsMadeLaterAreSkinnedBeforeTheyShow()
    {
        SkinEngine engine;
        QString error;
        QVERIFY(engine.loadSkinFile(sampleSkin("ink"), &error));
        engine.setActive(true);

        QWidget later;
        later.resize(80, 40);
        auto *button = new QPushButton(QStringLiteral("播放"), &later);
        later.show();
        QVERIFY(QTest::qWaitForWindowExposed(&later));
        QCOMPARE(later.styleSheet(), engine.styleSheet());
        QCOMPARE(button->style()->metaObject()->className(), "QStyleSheetStyle");

        TsongtxtFrm songText;
        songText.show();
        QVERIFY(QTest::qWaitForWindowExposed(&songText));
        QVERIFY(songText.styleSheet().isEmpty());

        engine.setActive(false);
        QWidget afterwards;
        afterwards.show();
        QVERIFY(QTest::qWaitForWindowExposed(&afterwards));
        QVERIFY(afterwards.styleSheet().isEmpty());
    }
};

QTEST_MAIN(SkinEngineTest)
#include "SkinEngineTest.moc"
