#include "skin/SkinEngine.h"
#include "skin/PanelLook.h"
#include "skin/SkinLook.h"
#include "skin/SysCommandFilter.h"
#include "ScriptedDialogs.h"
#include "TempFolder.h"

#include <QFrame>
#include <QLabel>
#include <QWindow>
#include <QtTest>

namespace {

QString sampleSkin(const char *name)
{
    return QStringLiteral(VELMARIS_SKIN_FOLDER "/%1.SKN").arg(QLatin1String(name));
}

QStringList g_calls; // what the panels were asked, in order, across all four

class Panel : public SkinMainPanel
{
public:
    explicit Panel(QString name) : m_name(std::move(name)) {}
    void setFramed(bool framed) override
    {
        g_calls << QStringLiteral("%1 framed %2").arg(m_name).arg(framed);
    }
    void setBackground(const QPixmap &picture, bool stretch) override
    {
        m_picture = picture;
        m_stretch = stretch;
        g_calls << QStringLiteral("%1 background %2 %3")
                       .arg(m_name, picture.isNull() ? QStringLiteral("none")
                                                     : QString::number(picture.width()))
                       .arg(stretch);
    }
    QPixmap background() const override { return m_picture; }
    bool backgroundStretched() const override { return m_stretch; }

private:
    QString m_name;
    QPixmap m_picture;
    bool m_stretch = true;
};

// One run of the player as far as the look goes: the main window's fields as read from the
// settings, the engine, the four panels and a window to see the skin on.
struct Run
{
    int SkinMode = 0;
    QString SkinFile, BgFile;
    bool StretchImage = true;
    SkinEngine engine;
    SkinLook look{engine, {SkinMode, SkinFile, BgFile, StretchImage}};
    Panel main{QStringLiteral("main")}, list{QStringLiteral("list")},
        audio{QStringLiteral("audio")}, play{QStringLiteral("play")};
    QWidget window;

    Run(int mode, const QString &skinFile, const QString &bgFile = QString(),
        const QString &startGuardFile = QString())
        : SkinMode(mode), SkinFile(skinFile), BgFile(bgFile)
    {
        look.setPanels(&main, &list, &audio, &play);
        look.setStartGuardFile(startGuardFile);
        look.applyAtStart();
        look.applyFramesAtStart();
    }
    bool skinned() const { return !window.styleSheet().isEmpty(); }
};

} // namespace

class SkinLookTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { g_calls.clear(); }

    void firstRunPreviousLookIsFramedWithoutSkin()
    {
        Run run(0, QString());
        QVERIFY(g_calls.isEmpty() || !g_calls.contains(QStringLiteral("main framed 1")));
        g_calls.clear();
        run.look.N110Click(1);
        QCOMPARE(run.SkinMode, 1);
        QVERIFY(!run.engine.isActive());
        QVERIFY(!run.skinned());
        QCOMPARE(g_calls, (QStringList{"main framed 1", "list framed 1", "audio framed 1",
                                       "play framed 1"}));
    }

    void builtInChosenWhileInForceDoesNothing()
    {
        TempFolder folder;
        const QString bg = folder.file(QStringLiteral("bg.png"));
        QImage(30, 10, QImage::Format_RGB32).save(bg);
        Run run(0, QString(), bg);
        QCOMPARE(g_calls, QStringList{"main background 30 1"}); // the start-up look
        g_calls.clear();
        run.look.N110Click(0);
        QVERIFY(g_calls.isEmpty());
        QCOMPARE(run.SkinMode, 0);
    }

    // Leaving the skinned look: frames off in the fixed order, and every panel copies the
    // main window's background.
    void builtInLookCopiesTheBackground()
    {
        TempFolder folder;
        const QString bg = folder.file(QStringLiteral("bg.png"));
        QImage(30, 10, QImage::Format_RGB32).save(bg);
        Run run(3, sampleSkin("jade"), bg);
        QVERIFY(run.skinned());
        g_calls.clear();
        run.StretchImage = false;
        run.look.N110Click(0);
        QVERIFY(!run.skinned());
        QCOMPARE(g_calls, (QStringList{"main background 30 0", "main framed 0", "list framed 0",
                                       "list background 30 0", "audio framed 0",
                                       "audio background 30 0", "play framed 0",
                                       "play background 30 0"}));
    }

    // Skin A chosen, then "前次界面", then exit: the next run starts in look 1 with skin A.
    void previousLookAfterLoadingKeepsTheLoadedSkin()
    {
        QString skinFile;
        int mode = 0;
        {
            ScriptedDialogs dialogs;
            dialogs.openAnswers.enqueue({sampleSkin("night")});
            Run run(0, QString());
            run.look.N23Click();
            QCOMPARE(dialogs.calls.first().caption, QStringLiteral("选择皮肤文件"));
            QCOMPARE(run.SkinMode, 3);
            QCOMPARE(run.engine.skinFile(), sampleSkin("night"));
            QVERIFY(run.skinned());
            run.look.N110Click(1); // nothing was recorded at start: the engine keeps night
            QCOMPARE(run.SkinMode, 1);
            QVERIFY(run.skinned());
            run.look.recordAtExit();
            skinFile = run.SkinFile;
            mode = run.SkinMode;
        }
        QCOMPARE(mode, 1);
        QCOMPARE(skinFile, sampleSkin("night"));
        Run next(mode, skinFile);
        QCOMPARE(next.engine.skinFile(), sampleSkin("night"));
        QVERIFY(next.skinned());
        QVERIFY(g_calls.contains(QStringLiteral("main framed 1")));
    }

    // A skin, then "原始界面", then exit: the next run is built-in, and its "前次界面" loads
    // the skin that was loaded last.
    void builtInAtExitKeepsTheLastSkinForNextTime()
    {
        QString skinFile;
        int mode = -1;
        {
            Run run(1, sampleSkin("jade"));
            ScriptedDialogs dialogs;
            dialogs.openAnswers.enqueue({sampleSkin("ink")});
            run.look.N23Click();
            QCOMPARE(run.engine.skinFile(), sampleSkin("ink"));
            run.look.N110Click(1); // "前次界面" means the skin recorded at start: jade
            QCOMPARE(run.engine.skinFile(), sampleSkin("jade"));
            QCOMPARE(run.look.PreviousSkinFile(), sampleSkin("jade"));
            run.look.N23Click(); // no file picked: nothing happens
            run.look.N110Click(0);
            QVERIFY(!run.skinned());
            run.look.recordAtExit();
            skinFile = run.SkinFile;
            mode = run.SkinMode;
        }
        QCOMPARE(mode, 0);
        QCOMPARE(skinFile, sampleSkin("jade"));
        Run next(mode, skinFile);
        QVERIFY(!next.skinned());
        next.look.N110Click(1);
        QVERIFY(next.skinned());
        QCOMPARE(next.engine.skinFile(), sampleSkin("jade"));
    }

    // Refused choices: nothing changes but a message.
    void refusedSkinFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("not .SKN") << "jade.qss" << QByteArray("QWidget {}")
                                  << QStringLiteral("非合法皮肤文件,请使用专用皮肤软件!");
        QTest::newRow("damaged .SKN") << "broken.SKN" << QByteArray("qres\0\0\0\3garbage", 15)
                                      << QStringLiteral("皮肤文件已损坏或不受支持");
    }
    void refusedSkinFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        TempFolder folder;
        folder.write(name, bytes);
        Run run(3, sampleSkin("ink"));
        g_calls.clear();
        ScriptedDialogs dialogs;
        dialogs.openAnswers.enqueue({folder.file(name)});
        run.look.N23Click();
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY2(dialogs.messages().first().contains(message), qPrintable(dialogs.messages().first()));
        QVERIFY(g_calls.isEmpty());
        QCOMPARE(run.SkinMode, 3);
        QCOMPARE(run.engine.skinFile(), sampleSkin("ink"));
        QVERIFY(run.skinned());
    }

    // A start that ends while it puts its skin on (a crash in the skin) leaves its marker; the
    // next start shows the built-in look and says why, and the one after that tries again.
    void skinThatFailedAtTheLastStartIsNotLoaded()
    {
        TempFolder folder;
        const QString marker = folder.file(QStringLiteral("skin-start.lock"));
        {
            Run orderly(3, sampleSkin("jade"), QString(), marker);
            QVERIFY(orderly.skinned());
            QVERIFY(QFile::exists(marker)); // until the skin has been shown
            orderly.look.startShown();
            QVERIFY(!QFile::exists(marker));
        }

        folder.write(QStringLiteral("skin-start.lock"), sampleSkin("jade").toUtf8());
        ScriptedDialogs dialogs;
        {
            Run guarded(3, sampleSkin("jade"), QString(), marker);
            QCOMPARE(guarded.SkinMode, 0);
            QVERIFY(!guarded.engine.isActive());
            QVERIFY(!guarded.skinned());
            QVERIFY(g_calls.contains(QStringLiteral("main background none 1")));
            QCOMPARE(dialogs.messages().size(), 1);
            QVERIFY2(dialogs.messages().first().contains(QStringLiteral("上次启动时未能载入皮肤")),
                     qPrintable(dialogs.messages().first()));
            QVERIFY(dialogs.messages().first().contains(sampleSkin("jade")));
            QVERIFY(!QFile::exists(marker));
            guarded.look.recordAtExit();
            QCOMPARE(guarded.SkinFile, sampleSkin("jade")); // "前次界面" still offers it
        }

        Run again(3, sampleSkin("jade"), QString(), marker);
        QVERIFY(again.skinned());
        QCOMPARE(dialogs.messages().size(), 1);
        again.look.recordAtExit(); // an orderly end clears the marker too
        QVERIFY(!QFile::exists(marker));
    }

    // A recorded skin deleted since: the engine is left alone, the look still becomes framed.
    void deletedSkinFile()
    {
        TempFolder folder;
        const QString copy = folder.file(QStringLiteral("gone.SKN"));
        QVERIFY(QFile::copy(sampleSkin("jade"), copy));
        {
            Run run(1, copy);
            QVERIFY(run.skinned());
        }
        QVERIFY(QFile::remove(copy));
        g_calls.clear();
        Run run(1, copy);
        QCOMPARE(run.SkinMode, 1);
        QVERIFY(!run.engine.isActive());
        QVERIFY(run.engine.skinFile().isEmpty());
        QVERIFY(g_calls.contains(QStringLiteral("main framed 1")));
        run.look.recordAtExit();
        QCOMPARE(run.SkinFile, copy); // nothing loaded: the record stays
    }

    void backgroundPictures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("reported");
        QTest::newRow("missing file") << QByteArray() << false;
        QTest::newRow("damaged picture") << QByteArray("\x89PNG\r\n\x1a\nnope", 12) << true;
    }
    void backgroundPictures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, reported);
        TempFolder folder;
        const QString bg = folder.file(QStringLiteral("bg.png"));
        if (!bytes.isEmpty())
            folder.write(QStringLiteral("bg.png"), bytes);
        ScriptedDialogs dialogs;
        Run run(0, QString(), bg);
        QCOMPARE(g_calls, QStringList{"main background none 1"});
        QCOMPARE(dialogs.messages().size(), reported ? 1 : 0);
        if (reported)
            QVERIFY(dialogs.messages().first().contains(bg));
    }

    // A panel window laid out by hand gives its title strip's room to the system caption and
    // gets it back; a shown window stays shown where it was.
    void frameLayoutRoundTrip()
    {
        QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
        window.setFixedSize(270, 103);
        auto *strip = new QLabel(&window);
        strip->setObjectName(QStringLiteral("Panel2"));
        strip->setGeometry(0, 0, 270, 21);
        auto *body = new QFrame(&window);
        body->setObjectName(QStringLiteral("Panel1"));
        body->setGeometry(0, 21, 270, 82);
        body->setFrameShape(QFrame::Panel);
        body->setLineWidth(2);
        auto *picture = new QLabel(body);
        picture->setObjectName(QStringLiteral("Image1"));
        window.move(40, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        PanelLook::setFramed(&window, true, PanelLook::Frame::Main);
        QVERIFY(window.isVisible());
        QVERIFY(strip->isHidden());
        QVERIFY(picture->isHidden());
        QCOMPARE(body->y(), 0);
        QCOMPARE(body->frameShape(), QFrame::NoFrame);
        QCOMPARE(window.size(), QSize(270, 82));
        QVERIFY(window.windowFlags() & Qt::WindowTitleHint);
        QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(window.windowFlags() & Qt::FramelessWindowHint));
        PanelLook::setFramed(&window, true, PanelLook::Frame::Main); // again: no change
        QCOMPARE(window.size(), QSize(270, 82));

        PanelLook::setFramed(&window, false, PanelLook::Frame::Main);
        QVERIFY(window.isVisible());
        QVERIFY(!strip->isHidden());
        QVERIFY(!picture->isHidden());
        QCOMPARE(body->y(), 21);
        QCOMPARE(body->frameShape(), QFrame::Panel);
        QCOMPARE(body->lineWidth(), 2);
        QCOMPARE(window.size(), QSize(270, 103));
        QCOMPARE(window.windowFlags(), Qt::Window | Qt::FramelessWindowHint);

        PanelLook::setBackground(&window, QPixmap(8, 8), false);
        QCOMPARE(PanelLook::background(&window).size(), QSize(8, 8));
        QVERIFY(!PanelLook::backgroundStretched(&window));
        PanelLook::setFramed(&window, true, PanelLook::Frame::Tool);
        QCOMPARE(window.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    }

    // Minimizing a panel window hides the player to the tray; maximizing the video window
    // switches full screen. Neither window keeps the state asked for; other commands pass.
    void minimizeAndMaximize()
    {
        SysCommandFilter filter;
        int tray = 0, fullScreen = 0;
        filter.hideToTray = [&] { ++tray; };
        filter.toggleFullScreen = [&] { ++fullScreen; };
        QWidget panel, video;
        filter.watchPanel(&panel);
        filter.watchVideo(&video);
        panel.show();
        video.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));

        // As the window manager does it: through the platform window, not the widget.
        panel.windowHandle()->setWindowStates(Qt::WindowMinimized);
        QTRY_COMPARE_WITH_TIMEOUT(tray, 1, 2000);
        QVERIFY(!panel.isMinimized());

        video.windowHandle()->setWindowStates(Qt::WindowMaximized);
        QTRY_COMPARE_WITH_TIMEOUT(fullScreen, 1, 2000);
        QVERIFY(!video.isMaximized());

        panel.windowHandle()->setWindowStates(Qt::WindowMaximized);
        video.windowHandle()->setWindowStates(Qt::WindowMinimized);
        QTRY_VERIFY_WITH_TIMEOUT(panel.isMaximized() && video.isMinimized(), 2000);
        QCoreApplication::processEvents();
        QVERIFY(panel.isMaximized());
        QVERIFY(video.isMinimized());
        QCOMPARE(tray, 1);
        QCOMPARE(fullScreen, 1);
    }
};

QTEST_MAIN(SkinLookTest)
#include "SkinLookTest.moc"
