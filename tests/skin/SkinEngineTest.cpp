/*
 * Tests SkinEngine, which loads a .SKN file (an rcc resource bundle) from a private copy and
 * registers it under the ":/skin/" root. Once active, it applies the bundle's style sheet to
 * top-level windows. The tests cover the sample skins and their pictures, and damaged or hostile
 * bundles that must be refused with one error box while the skin already worn stays as it was.
 * They also cover zlib-packed bundles, rewriting the file while it is worn, unregistering a
 * replaced skin, which windows get skinned, and windows made after activation. SkinFixtures builds
 * bundles byte by byte and reports their offsets in a Layout; ScriptedDialogs captures message
 * boxes instead of showing them.
 */
#include "skin/SkinEngine.h"
#include "ScriptedDialogs.h"
#include "SkinFixtures.h"
#include "TempFolder.h"

#include <QBuffer>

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

// For example, "jade" gives VELMARIS_SKIN_FOLDER followed by "/jade.SKN".
QString sampleSkin(const char *name)
{
    return QStringLiteral(VELMARIS_SKIN_FOLDER "/%1.SKN").arg(QLatin1String(name));
}

// Reads from whatever bundle is registered under ":/skin/" now, and gives an empty string when
// nothing is, so a lost registration shows up as a mismatch.
QString skinText(const QString &file)
{
    QFile in(QStringLiteral(":/skin/") + file);
    return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
}

// The colour drawn in the middle of a widget, as the user would see it.
QColor drawnColour(QWidget *widget)
{
    // grab() renders the widget with its style sheet applied, so the centre pixel is the colour
    // the user sees there.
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
        // The engine's sheet is exactly the registered skin.qss text.
        QCOMPARE(engine.styleSheet(), skinText(QStringLiteral("skin.qss")));

        // Every picture the sheet names is in the bundle and draws, sharp at 1x and 2x.
        static const QRegularExpression url(QStringLiteral("url\\((:/skin/[^)]+)\\)"));
        int pictures = 0;
        for (const QRegularExpressionMatch &match : url.globalMatch(engine.styleSheet())) {
            // QImageReader::size() comes from the image header; an invalid size means the picture
            // is missing from the bundle or unreadable.
            const QSize natural = QImageReader(match.captured(1)).size();
            QVERIFY2(natural.isValid(), qPrintable(match.captured(1)));
            const QIcon icon(match.captured(1));
            for (qreal ratio : {1.0, 2.0}) {
                // At ratio 2 the pixmap must have twice the pixel size, e.g. a 16×16 picture gives
                // 32×32.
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
        using namespace SkinFixtures;
        // damage picks how bad.SKN is made in the test body; bytes is used only for "bytes";
        // expected is a fragment the error box must contain.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        const QString damaged = QStringLiteral("皮肤文件已损坏或不受支持");
        const QString outside = QStringLiteral("皮肤包以外");
        // Nothing is written, so bad.SKN does not exist.
        QTest::newRow("missing") << "missing" << QByteArray() << QStringLiteral("找不到皮肤文件");
        QTest::newRow("text file") << "bytes" << QByteArray("QWidget { color: red; }\n")
                                   << damaged;
        // The first 200 bytes of a good sample skin are written as a cut-short file.
        QTest::newRow("cut short") << "truncated" << QByteArray() << damaged;
        QTest::newRow("no style sheet") << "nosheet" << QByteArray() << QStringLiteral("没有样式表");
        QTest::newRow("folder") << "folder" << QByteArray() << QStringLiteral("找不到皮肤文件");

        // Offsets and sizes that point outside the file, or make the tree loop.
        const QByteArray sheet = sheetNaming(":/skin/dot.png");
        Layout at;
        // Builds a valid bundle holding only a sheet and fills at with where its tree and data
        // sections start, so each row below damages one field of an otherwise sound file.
        const QByteArray sound = bundle({{QStringLiteral("skin.qss"), sheet}}, &at);
        // Copies the sound bundle and overwrites the 32-bit big-endian word at offset with value.
        const auto patched = [&](quint32 offset, quint32 value) {
            QByteArray bytes = sound;
            qToBigEndian(value, bytes.data() + offset);
            return bytes;
        };
        // Adding 22 skips the root's node record to reach the sheet's node; the +6 and +10 words
        // used below are the fields the row names give.
        const quint32 file = at.tree + 22; // the sheet's node, after the root's
        QTest::newRow("tree past the end") << "bytes" << patched(8, 0xFFFFFF00) << damaged;
        QTest::newRow("names past the end") << "bytes" << patched(16, 0x7FFFFFFF) << damaged;
        QTest::newRow("name past the end") << "bytes" << patched(file, 0x80000000) << damaged;
        QTest::newRow("entry past the end") << "bytes" << patched(file + 10, 0xFFFFFFF0) << damaged;
        QTest::newRow("entry longer than the file")
            << "bytes" << patched(at.data, quint32(sound.size())) << damaged;
        QTest::newRow("children past the end") << "bytes" << patched(at.tree + 6, 1000) << damaged;
        // A first-child index of 0 points the root back at itself; 0xFFFFFFFF in the next row
        // reads as -1 when taken as signed.
        QTest::newRow("folder holding itself") << "bytes" << patched(at.tree + 10, 0) << damaged;
        QTest::newRow("negative child") << "bytes" << patched(at.tree + 10, 0xFFFFFFFF) << damaged;
        // Names rcc never writes: one would make the folder its own child to Qt's lookup.
        for (const char *name : {"", ".", "..", "a/b", "tab\there"}) {
            QTest::newRow(qPrintable(QStringLiteral("name \"%1\"").arg(QLatin1String(name))))
                << "bytes"
                << bundle({{QStringLiteral("skin.qss"), sheet}, {QLatin1String(name), "x"}})
                << damaged;
        }

        // Entries that unpack to far more than a skin is: the announced size, or the real one
        // when the announcement lies.
        const QByteArray big(32 * 1024 * 1024, ' ');
        const QByteArray packed = qCompress(sheet + "/*" + big + "*/", 9);
        QTest::newRow("zlib bomb") << "bytes"
                                   << bundle({{QStringLiteral("skin.qss"), packed, Zlib}})
                                   << damaged;
        QByteArray lying = packed;
        // qCompress stores the unpacked length big-endian in its first four bytes; this claims
        // only the sheet's size while the stream still unpacks to over 32 MiB.
        qToBigEndian(quint32(sheet.size()), lying.data());
        QTest::newRow("zlib bomb announcing little")
            << "bytes" << bundle({{QStringLiteral("skin.qss"), lying, Zlib}}) << damaged;
        // The sheet is sound; only the picture's zstd frame announces 512 MiB.
        QTest::newRow("zstd bomb")
            << "bytes"
            << bundle({{QStringLiteral("skin.qss"), sheet},
                       {QStringLiteral("big.png"), zstdAnnouncing(512u * 1024 * 1024), Zstd}})
            << damaged;
        QList<Entry> many{{QStringLiteral("skin.qss"), sheet}};
        // Each part unpacks to 16 bytes under 4 MiB, so nine of them come to 9 × 4,194,288 =
        // 37,748,592 bytes: no single part is large, only the total.
        const QByteArray four = qCompress(QByteArray(4 * 1024 * 1024 - 16, 'x'), 9);
        for (int i = 0; i < 9; ++i)
            many.append({QStringLiteral("part%1.png").arg(i), four, Zlib});
        QTest::newRow("many parts over the total") << "bytes" << bundle(many) << damaged;

        // Style sheets that name files outside the bundle.
        for (const char *target : {"/dev/zero", "~/.bashrc", ":/skin/../../etc/passwd",
                                   "\"file:///etc/passwd\"", "relative.png", ":/other/x.png"}) {
            QTest::newRow(target) << "bytes"
                                  << bundle({{QStringLiteral("skin.qss"), sheetNaming(target)}})
                                  << outside;
        }
        // The outside url hides in a quoted property value and is spelled in upper case, yet must
        // still be refused as outside.
        QTest::newRow("sheet inside a string")
            << "bytes"
            << bundle({{QStringLiteral("skin.qss"),
                        "QLabel { qproperty-styleSheet: \"QWidget{background:URL(/dev/zero)}\"; }"}})
            << outside;
        // "\72" is the CSS escape for "r", so this spells url with an escape; it is refused as
        // damaged rather than followed.
        QTest::newRow("escaped url")
            << "bytes" << bundle({{QStringLiteral("skin.qss"), "QWidget { image: u\\72l(/x); }"}})
            << damaged;
    }
    void refusedFilesChangeNothing()
    {
        QFETCH(QString, damage);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        TempFolder folder;
        QString bad = folder.file(QStringLiteral("bad.SKN"));
        // Every case except "missing" and "bytes" replaces or fills bad in its own way; "missing"
        // keeps a path nothing was written to.
        if (damage == QLatin1String("bytes")) {
            folder.write(QStringLiteral("bad.SKN"), bytes);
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
        // A good skin is worn first so the refusal can be checked against a live, drawn state.
        QVERIFY(engine.loadSkinFile(sampleSkin("jade"), &error));
        engine.setActive(true);
        const QString sheetBefore = window.styleSheet();
        QVERIFY(!sheetBefore.isEmpty());

        ScriptedDialogs dialogs;
        // Must return false and report through exactly one error box, captured by the dialogs
        // object.
        QVERIFY(!engine.loadSkinFileOrReport(&window, bad));
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY2(dialogs.messages().first().contains(expected), qPrintable(dialogs.messages().first()));
        QCOMPARE(dialogs.calls.first().icon, DialogProvider::BoxIcon::Error);

        QCOMPARE(engine.skinFile(), sampleSkin("jade"));
        QCOMPARE(engine.skinName(), QStringLiteral("青玉"));
        // The registered bundle is still jade's: its skin.txt starts with jade's name.
        QCOMPARE(skinText(QStringLiteral("skin.txt")).section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("name=青玉"));
        // The refusal must leave the sheet applied to the window as it was.
        QCOMPARE(window.styleSheet(), sheetBefore);
        QVERIFY(engine.isActive());
    }

    // Bundles packed with zlib load as well as rcc's default ones (zstd, the sample skins).
    void zlibBundleLoads()
    {
        using namespace SkinFixtures;
        TempFolder folder;
        const QByteArray sheet = sheetNaming(":/skin/dot.png");
        // Both entries are packed with qCompress and flagged Zlib, so the engine has to unpack
        // them itself.
        folder.write(QStringLiteral("z.SKN"),
                     bundle({{QStringLiteral("skin.qss"), qCompress(sheet, 9), Zlib},
                             {QStringLiteral("skin.txt"), qCompress("name=z\n"), Zlib}}));
        SkinEngine engine;
        QString error;
        QVERIFY2(engine.loadSkinFile(folder.file(QStringLiteral("z.SKN")), &error),
                 qPrintable(error));
        QCOMPARE(engine.styleSheet(), QString::fromUtf8(sheet));
        QCOMPARE(engine.skinName(), QStringLiteral("z"));
    }

    // The player reads the skin from its own copy: emptying or rewriting the file while the
    // skin is worn changes nothing (a mapped file would end the player with SIGBUS).
    void fileChangedWhileInUse()
    {
        using namespace SkinFixtures;
        // A 6×4 green picture saved as PNG and stored in the bundle as dot.png.
        QImage dot(6, 4, QImage::Format_RGB32);
        dot.fill(QColor(10, 200, 30));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(dot.save(&buffer, "PNG"));
        const QByteArray sheet = sheetNaming(":/skin/dot.png");
        TempFolder folder;
        const QString path = folder.file(QStringLiteral("plain.SKN"));
        folder.write(QStringLiteral("plain.SKN"),
                     bundle({{QStringLiteral("skin.qss"), sheet},
                             {QStringLiteral("dot.png"), png}}));
        SkinEngine engine;
        QString error;
        QVERIFY2(engine.loadSkinFile(path, &error), qPrintable(error));
        engine.setActive(true);

        // Two rounds: the file emptied, then rewritten with 64 0xFF bytes; each must leave the
        // registered sheet, the picture and the drawing unchanged.
        for (const QByteArray &now : {QByteArray(), QByteArray(64, '\xff')}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(now);
            file.close();
            QCOMPARE(skinText(QStringLiteral("skin.qss")), QString::fromUtf8(sheet));
            const QImage read(QStringLiteral(":/skin/dot.png"));
            QCOMPARE(read.size(), dot.size());
            QCOMPARE(read.pixelColor(3, 2), QColor(10, 200, 30));
            QWidget window;
            QFrame display(&window);
            display.setGeometry(0, 0, 40, 30);
            window.resize(40, 30);
            // A widget made after the rewrite still draws the same colour as before.
            QCOMPARE(drawnColour(&display), QColor(0x33, 0x66, 0x99));
        }
    }

    void replacedSkinIsUnregistered()
    {
        {
            SkinEngine engine;
            QString error;
            QVERIFY(engine.loadSkinFile(sampleSkin("jade"), &error));
            QVERIFY(engine.loadSkinFile(sampleSkin("night"), &error));
            QCOMPARE(engine.skinFile(), sampleSkin("night"));
            // Only night's bundle is left under the root.
            QVERIFY(skinText(QStringLiteral("skin.txt")).startsWith(QStringLiteral("name=夜航")));
            // Reloading the skin already worn must keep its bundle registered.
            QVERIFY(engine.loadSkinFile(sampleSkin("night"), &error));
            QVERIFY(skinText(QStringLiteral("skin.txt")).startsWith(QStringLiteral("name=夜航")));
        }
        // Gone with the engine: nothing of either is left registered.
        QVERIFY(!QFile::exists(QStringLiteral(":/skin/skin.txt")));
        QVERIFY(!QFile::exists(QStringLiteral(":/skin/skin.qss")));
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
        // The list window's own rule must survive skinning and switching off.
        const QString listOwn = QStringLiteral("QFrame#Panel2 { background: #808080; }");
        list.setStyleSheet(listOwn);

        // A dialog owned by the main window, to check it takes the skin through its owner.
        QDialog owned(&main);
        auto *ok = new QPushButton(QStringLiteral("确定"), &owned);

        TsongtxtFrm songText;
        auto *songDisplay = new QFrame(&songText);
        songDisplay->setObjectName(QStringLiteral("Panel3"));
        songDisplay->setGeometry(0, 0, 40, 20);
        QWidget marked;
        // A window carrying this property must keep the system look.
        marked.setProperty(SkinEngine::KeepSystemLookProperty, true);

        // Taken before any skin is active, to compare the song-text display against later.
        const QColor plain = drawnColour(songDisplay);

        SkinEngine engine;
        QString error;
        QVERIFY(engine.loadSkinFile(sampleSkin("jade"), &error));
        QVERIFY(main.styleSheet().isEmpty()); // loaded, not yet active
        engine.setActive(true);

        QCOMPARE(main.styleSheet(), engine.styleSheet());
        // A window's own sheet stays first, followed by a newline and the skin's sheet.
        QCOMPARE(list.styleSheet(), listOwn + QLatin1Char('\n') + engine.styleSheet());
        QVERIFY(songText.styleSheet().isEmpty());
        QVERIFY(marked.styleSheet().isEmpty());
        // The skin's display colour is what the main window's display draws; the song-text
        // window's display keeps the system look.
        QCOMPARE(drawnColour(display), QColor(QStringLiteral("#0f2a1f")));
        QCOMPARE(drawnColour(songDisplay), plain);
        // A dialog owned by a skinned window takes the skin from its owner.
        QCOMPARE(ok->style()->metaObject()->className(), "QStyleSheetStyle");
        // The song-text display is not drawn through a style-sheet style.
        QVERIFY(qstrcmp(songDisplay->style()->metaObject()->className(), "QStyleSheetStyle") != 0);

        // Another skin replaces the first on every window, keeping their own parts.
        QVERIFY(engine.loadSkinFile(sampleSkin("night"), &error));
        QCOMPARE(list.styleSheet(), listOwn + QLatin1Char('\n') + engine.styleSheet());
        QCOMPARE(drawnColour(display), QColor(QStringLiteral("#05080f")));

        // Switching off empties or restores each window's sheet but keeps the skin file reported.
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

        // Made and shown after activation: the engine has to skin it by the time it is exposed.
        QWidget later;
        later.resize(80, 40);
        auto *button = new QPushButton(QStringLiteral("播放"), &later);
        later.show();
        QVERIFY(QTest::qWaitForWindowExposed(&later));
        QCOMPARE(later.styleSheet(), engine.styleSheet());
        QCOMPARE(button->style()->metaObject()->className(), "QStyleSheetStyle");

        // Even a song-text window made later stays unskinned.
        TsongtxtFrm songText;
        songText.show();
        QVERIFY(QTest::qWaitForWindowExposed(&songText));
        QVERIFY(songText.styleSheet().isEmpty());

        engine.setActive(false);
        // After switching off, newly shown windows get no sheet.
        QWidget afterwards;
        afterwards.show();
        QVERIFY(QTest::qWaitForWindowExposed(&afterwards));
        QVERIFY(afterwards.styleSheet().isEmpty());
    }
};

QTEST_MAIN(SkinEngineTest)
#include "SkinEngineTest.moc"
