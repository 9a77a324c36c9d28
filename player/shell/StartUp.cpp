#include "StartUp.h"

#include "CommandLine.h"
#include "Dialogs.h"
#include "LocalPath.h"
#include "TerminationSignals.h"
#include "ToolTipStyle.h"
#include "WindowCaptions.h"
#include "mainwindow/TmainFrm.h"
#include "mediadata/PlayList.h"
#include "medialist/TlstFrm.h"
#include "medialist/TurlFrm.h"
#include "playback/TScrFrm.h"
#include "playback/TdisplayFrm.h"
#include "songtext/LibrarySongText.h"
#include "songtext/SongTextDisplay.h"
#include "sound/TaudiosetFrm.h"
#include "sound/TvideosetFrm.h"

#include <QApplication>
#include <QEventLoop>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QSystemTrayIcon>
#include <QTimer>

const QString PlayerSession::StartUpErrorText =
    QStringLiteral("程序运行中出现了一个错误.下次运行时若未修正,表明未安装媒体解码器或安装有误!");

namespace {

class WindowCommandLineTarget : public CommandLineTarget
{
public:
    explicit WindowCommandLineTarget(const PlayerWindows &windows) : m_windows(windows) {}

    void hideToTray() override { m_windows.mainFrm->SpeedButton7Click(); }
    bool fileExists(const QString &path) const override { return LocalPath::isFile(path); }
    void appendToPlayList(const QStringList &entries) override
    {
        m_windows.lstFrm->playList().append(entries);
    }
    void appendListToPlayList(EntryStore &&entries) override
    {
        m_windows.lstFrm->playList().append(std::move(entries));
    }
    const EntryStore &playListEntries() const override
    {
        return m_windows.lstFrm->playList().store();
    }
    void addPlayMenuItem(const QString &entry) override
    {
        m_windows.mainFrm->AddPlayMenuItem(entry);
    }
    void playMedia(const QString &path) override { m_windows.mainFrm->PlayMedia(path, QString()); }
    void showWelcomeTip() override { m_windows.mainFrm->ShowWelcomeTip(); }
    bool readList(const QString &path, EntryStore *entries, QString *error) override
    {
        return ReadListArgument(path, entries, error);
    }
    // The box has no owner: with "/hide" or a skin the main window is not shown yet.
    void showError(const QString &text) override
    {
        Dialogs::error(nullptr, QStringLiteral("Velmaris"), text);
    }

private:
    const PlayerWindows &m_windows;
};

// Ends a wait when the watched window paints for the first time.
class FirstPaintWatcher : public QObject
{
public:
    explicit FirstPaintWatcher(QEventLoop &loop) : m_loop(loop) {}

    bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            m_painted = true;
            m_loop.quit();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop &m_loop;
    bool m_painted = false;
};

} // namespace

PlayerSession::PlayerSession() = default;

PlayerSession::~PlayerSession()
{
    // The song-text window goes first: it belongs to the list window.
    m_songText.reset();
    // The main window goes last: its destruction writes the settings, and the other windows
    // may still read its fields while they go.
    for (int i = 6; i >= 0; --i)
        m_owned[i].reset();
}

void PlayerSession::createWindows()
{
    createMainWindow();
    createOtherWindows();
}

void PlayerSession::createMainWindow()
{
    auto *mainFrm = new TmainFrm;
    m_owned[0].reset(mainFrm);
    m_windows.mainFrm = mainFrm;
}

void PlayerSession::createOtherWindows()
{
    // Drawn from SVG in four sizes for every window, so not before the main window's first
    // paint; a window made earlier gets the icon when it is set.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/shell/velmaris.svg")));
    m_owned[1].reset(m_windows.displayFrm = new TdisplayFrm);
    m_owned[2].reset(m_windows.lstFrm = new TlstFrm);
    m_owned[3].reset(m_windows.urlFrm = new TurlFrm);
    m_owned[4].reset(m_windows.ScrFrm = new TScrFrm);
    m_owned[5].reset(m_windows.audiosetFrm = new TaudiosetFrm);
    m_owned[6].reset(m_windows.videosetFrm = new TvideosetFrm);
    // Song-text windows stay above the list window, as the texts come from its library.
    m_songText = std::make_unique<SongTextDisplay>(
        m_windows.lstFrm,
        librarySongTextLookup(m_windows.lstFrm->libraryService(), m_windows.lstFrm));
    m_windows.songText = m_songText.get();

    wirePlayerWindows(m_windows);

    // No medium yet: the transport buttons start as the refresh would leave them.
    m_windows.mainFrm->UpdateButtons();
    m_windows.mainFrm->createTrayIcon();
}

bool PlayerSession::canShowMainWindowFirst(const QStringList &arguments) const
{
    const TmainFrm &main = *m_windows.mainFrm;
    if (!main.MainFormShown || main.SkinMode != 0)
        return false;
    for (const QString &argument : arguments) {
        if (argument.compare(QLatin1String("/hide"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

void PlayerSession::showMainWindowFirst()
{
    TmainFrm *main = m_windows.mainFrm;
    wireMainWindowAlone(main);
    main->UpdateButtons();
    QEventLoop loop;
    FirstPaintWatcher watcher(loop);
    main->installEventFilter(&watcher);
    main->show();
    // User input waits for the message loop, as it does while the windows are made.
    // A paint inside show() (as some platforms do) has ended the wait before it began.
    if (!watcher.painted()) {
        QTimer::singleShot(200, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    main->removeEventFilter(&watcher);
    m_mainPaintedFirst = watcher.painted();
}

void PlayerSession::start(const QStringList &arguments)
{
    WindowCommandLineTarget target(m_windows);
    ApplyCommandLine(arguments, target);
    if (m_windows.mainFrm->MainFormShown)
        m_windows.mainFrm->show();
    startDesktopIntegration(m_windows);
    // The desktop integration waits for a paint of the main window; shown first, the window
    // has had its first paint already, so it paints once more.
    if (m_mainPaintedFirst && m_windows.mainFrm->isVisible())
        m_windows.mainFrm->update();
}

QList<QWidget *> PlayerSession::windowsInCreationOrder() const
{
    QList<QWidget *> windows;
    for (const auto &window : m_owned)
        windows.append(window.get());
    return windows;
}

bool PlayerSession::runTrapped(const std::function<void()> &steps)
{
    try {
        steps();
        return true;
    } catch (...) {
        Dialogs::error(nullptr, QStringLiteral("Velmaris"), StartUpErrorText);
        return false;
    }
}

int PlayerSession::run(const QStringList &arguments)
{
    QApplication::setApplicationName(QStringLiteral("Velmaris"));
    QApplication::setStyle(new ToolTipStyle);
    WindowCaptions::trimForWindowManager();
    Dialogs::loadQtTranslations();

    // Caught from here on. A request to end that comes during start-up is kept for the end of
    // it, when the player is whole and can close as from its message loop; but a message box
    // shown meanwhile (a damaged skin of the last run) runs a loop of its own, so the request
    // also ends the loops running and keeps any started after from waiting for the user.
    TerminationSignals termination;
    PlayerSession session;
    bool endRequested = false;
    bool running = false;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, qApp, [&] {
        if (running) {
            session.windows().mainFrm->close();
            QCoreApplication::quit();
            return;
        }
        endRequested = true;
        // quit() does nothing before the message loop runs; exit() ends every loop.
        QCoreApplication::exit(0);
    });
    const bool started = runTrapped([&] {
        session.createMainWindow();
        TmainFrm *mainFrm = session.windows().mainFrm;
        // The end of the desktop session is a normal end too: the main window closes and saves.
        QObject::connect(qApp, &QGuiApplication::commitDataRequest, mainFrm, &QWidget::close);
        // The first sight of the player waits only for its main window; the other windows,
        // the tray icon and the command line (with the welcome tip) follow its first paint.
        const bool mainFirst = session.canShowMainWindowFirst(arguments);
        if (mainFirst)
            session.showMainWindowFirst();
        session.createOtherWindows();
        session.start(arguments);
        // Shown after it, the welcome tip would keep the focus the main window had when it
        // was shown last.
        if (mainFirst && mainFrm->isVisible())
            mainFrm->activateWindow();
        QCoreApplication::processEvents();
    });
    if (!started)
        return 0;
    if (endRequested) {
        // QApplication::exec would start the loop anew, the request spent.
        session.windows().mainFrm->close();
        return 0;
    }

    running = true;
    QApplication::exec();
    return 0;
}
