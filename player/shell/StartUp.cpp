#include "StartUp.h"

#include "CommandLine.h"
#include "Dialogs.h"
#include "TerminationSignals.h"
#include "ToolTipStyle.h"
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
#include <QFileInfo>
#include <QGuiApplication>
#include <QSystemTrayIcon>

const QString PlayerSession::StartUpErrorText =
    QStringLiteral("程序运行中出现了一个错误.下次运行时若未修正,表明未安装媒体解码器或安装有误!");

namespace {

class WindowCommandLineTarget : public CommandLineTarget
{
public:
    explicit WindowCommandLineTarget(const PlayerWindows &windows) : m_windows(windows) {}

    void hideToTray() override { m_windows.mainFrm->SpeedButton7Click(); }
    bool fileExists(const QString &path) const override { return QFileInfo(path).isFile(); }
    void appendToPlayList(const QStringList &entries) override
    {
        m_windows.lstFrm->playList().append(entries);
    }
    QStringList playListEntries() const override { return m_windows.lstFrm->playList().entries(); }
    void addPlayMenuItem(const QString &entry) override
    {
        m_windows.mainFrm->AddPlayMenuItem(entry);
    }
    void playMedia(const QString &path) override { m_windows.mainFrm->PlayMedia(path, QString()); }
    void showWelcomeTip() override { m_windows.mainFrm->ShowWelcomeTip(); }
    bool readList(const QString &path, QStringList *entries, QString *error) override
    {
        return ReadListArgument(path, entries, error);
    }
    // The main window is not shown yet: the box stands alone, before it.
    void showError(const QString &text) override
    {
        Dialogs::error(nullptr, QStringLiteral("Velmaris"), text);
    }

private:
    const PlayerWindows &m_windows;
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
    auto *mainFrm = new TmainFrm;
    m_owned[0].reset(mainFrm);
    m_windows.mainFrm = mainFrm;
    m_owned[1].reset(m_windows.displayFrm = new TdisplayFrm);
    m_owned[2].reset(m_windows.lstFrm = new TlstFrm);
    m_owned[3].reset(m_windows.urlFrm = new TurlFrm);
    m_owned[4].reset(m_windows.ScrFrm = new TScrFrm);
    m_owned[5].reset(m_windows.audiosetFrm = new TaudiosetFrm);
    m_owned[6].reset(m_windows.videosetFrm = new TvideosetFrm);
    // Song-text windows belong to the list window, as the texts come from its library.
    m_songText = std::make_unique<SongTextDisplay>(m_windows.lstFrm, lookUpLibrarySongText);
    m_windows.songText = m_songText.get();

    wirePlayerWindows(m_windows);

    // No medium yet: the transport buttons start as the refresh would leave them.
    m_windows.mainFrm->UpdateButtons();
}

void PlayerSession::start(const QStringList &arguments)
{
    WindowCommandLineTarget target(m_windows);
    ApplyCommandLine(arguments, target);
    if (m_windows.mainFrm->MainFormShown)
        m_windows.mainFrm->show();
    startDesktopIntegration(m_windows);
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
    Dialogs::loadQtTranslations();

    // Caught from here on: a request to end that comes during start-up waits for the loop.
    TerminationSignals termination;
    PlayerSession session;
    const bool started = runTrapped([&] {
        session.createWindows();
        TmainFrm *mainFrm = session.windows().mainFrm;
        QObject::connect(&termination, &TerminationSignals::terminationRequested, mainFrm, [=] {
            mainFrm->close();
            // A request handled before the loop runs would be lost by a plain quit().
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        });
        // The end of the desktop session is a normal end too: the main window closes and saves.
        QObject::connect(qApp, &QGuiApplication::commitDataRequest, session.windows().mainFrm,
                         &QWidget::close);
        session.start(arguments);
        QCoreApplication::processEvents();
    });
    if (!started)
        return 0;

    QApplication::exec();
    return 0;
}
