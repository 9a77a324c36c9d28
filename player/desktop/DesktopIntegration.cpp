#include "DesktopIntegration.h"

#include "DesktopPlayer.h"
#include "KeptThreads.h"
#include "MprisService.h"
#include "ScreenSaverInhibit.h"

#include <QDBusConnection>
#include <QEvent>
#include <QLoggingCategory>
#include <QTimer>
#include <QWidget>

// Quiet unless asked for (QT_LOGGING_RULES="velmaris.desktop*.debug=true"): a desktop
// without a session bus is an ordinary place for the player to run.
Q_LOGGING_CATEGORY(lcDesktop, "velmaris.desktop", QtInfoMsg)

DesktopIntegration::DesktopIntegration(PlaybackController &playback,
                                       DesktopControlInterface &controls,
                                       SpeedControlInterface *speed, QObject *parent)
    : QObject(parent), m_player(new DesktopPlayer(playback, controls, speed, this)),
      m_mpris(new MprisService(*m_player, this)), m_screenSaver(new ScreenSaverInhibit(this))
{
}

DesktopIntegration::~DesktopIntegration()
{
    // The connecting work only waits on the bus library; it ends on its own.
    m_connecting.waitForFinished();
}

void DesktopIntegration::startAfterFirstPaint(QWidget *mainWindow)
{
    m_mainWindow = mainWindow;
    if (!mainWindow || !mainWindow->isVisible()) {
        // Started in the tray: nothing to paint first.
        QTimer::singleShot(0, this, &DesktopIntegration::start);
        return;
    }
    mainWindow->installEventFilter(this);
}

bool DesktopIntegration::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_mainWindow && event->type() == QEvent::Paint) {
        m_mainWindow->removeEventFilter(this);
        // After this paint has reached the screen.
        QTimer::singleShot(0, this, &DesktopIntegration::start);
    }
    return QObject::eventFilter(watched, event);
}

void DesktopIntegration::start()
{
    if (m_startRequested)
        return;
    m_startRequested = true;
    // The first use of the session bus connects and says hello to the daemon, waiting for
    // the answers; done here on a worker, later uses find the connection made.
    m_connecting =
        KeptThreads::start([] { (void)QDBusConnection::sessionBus().isConnected(); }, this,
                           [this] { busReached(); });
}

void DesktopIntegration::busReached()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() && m_mpris->registerOn(bus)) {
        m_screenSaver->setBus(bus);
        connect(m_player, &DesktopPlayer::mayHaveChanged, m_screenSaver,
                [this] { m_screenSaver->setWanted(m_player->showingPicture()); });
        m_screenSaver->setWanted(m_player->showingPicture());
        m_player->startWatching();
        m_active = true;
    }
    qCDebug(lcDesktop) << (m_active ? "on the session bus" : "no session bus");
    emit started();
}
