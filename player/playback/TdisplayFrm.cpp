/*
 * The video window: it builds up to three engines (Velmaris1, RealPlayer1, MediaPlayer1), each on
 * a MediaBackend, turns their state events into status texts sent through the controller, and
 * keeps the video views sized to itself. Its own Timer1, separate from the controller's position
 * poll, is the advance: engine events arm it when a medium ends or cannot be opened, and each tick
 * plays the next list entry. Backends come from an injected factory, or else from MpvBackend once
 * MpvLibrary is ready, which enginesReady waits for. Placement on screen, maximize as full screen
 * and the right-click menu are handled here too.
 */
#include "TdisplayFrm.h"

#include "Dialogs.h"
#include "MciEngine.h"
#include "MediaKind.h"
#include "MpvBackend.h"
#include "MpvLibrary.h"
#include "PlaybackController.h"
#include "PlaybackLists.h"
#include "PlaybackState.h"
#include "ScreenPlacement.h"
#include "RealEngine.h"
#include "WmpEngine.h"
#include "mediadata/PlayList.h"

#include <QCloseEvent>
#include <QCursor>
#include <QMenu>
#include <QShowEvent>
#include <QTimer>

#include <utility>

// Indexed by RealPlayer1StateChange with positive states shifted down by one: states 0 and 1 both
// give index 0, state 3 gives index 2.
const QStringList TdisplayFrm::RealStateTexts = {
    QStringLiteral("已停止"), QStringLiteral("正在缓冲..."), QStringLiteral("正在播放"),
    QStringLiteral("已暂停"), QStringLiteral("正在搜索..."), QStringLiteral("暂停"),
    QStringLiteral("已停止"),
};

// Indexed directly by the MCI device mode; a mode outside 0..6 leaves the status text as it was.
const QStringList TdisplayFrm::MciModeTexts = {
    QStringLiteral("等待"),        QStringLiteral("已停止"),      QStringLiteral("正在播放"),
    QStringLiteral("正在录制..."), QStringLiteral("正在搜索..."), QStringLiteral("已暂停"),
    QStringLiteral("正在连接..."),
};

const QString TdisplayFrm::ReconnectingText = QStringLiteral("正在重新连接...");

TdisplayFrm::TdisplayFrm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("displayFrm"));
    setWindowTitle(QStringLiteral("视频窗口") + QString(48, QLatin1Char(' ')));
    setGeometry(505, 44, 374, 302);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    // At 100 ms, an armed advance tries up to ten entries a second, which is why wholeListFailed
    // exists.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TdisplayFrm::Timer1Timer);
}

TdisplayFrm::~TdisplayFrm()
{
    // The engines go in this fixed order, while the window is still whole.
    m_wmp.reset();
    m_real.reset();
    m_mci.reset();
}

std::unique_ptr<MediaBackend> TdisplayFrm::makeBackend(int engineKind)
{
    // The factory, when set, chooses the backend per engine kind; without it every engine gets an
    // MpvBackend.
    if (m_backendFactory)
        return m_backendFactory(engineKind);
    return std::make_unique<MpvBackend>();
}

// Returns true at once when engines can be built. Otherwise then becomes the one waiting request,
// replacing any earlier one, and a load is started only if none was waiting; at the end of the
// load the stored request is taken out before it runs, so a request that calls enginesReady again
// can store a new one.
bool TdisplayFrm::enginesReady(std::function<void()> then)
{
    if (m_backendFactory || MpvLibrary::ready())
        return true;
    const bool loading = static_cast<bool>(m_afterEnginesReady);
    m_afterEnginesReady = std::move(then);
    if (!loading) {
        MpvLibrary::prepare(this, [this] {
            const std::function<void()> next = std::exchange(m_afterEnginesReady, nullptr);
            if (next)
                next();
        });
    }
    return false;
}

void TdisplayFrm::dropWaitingRequest()
{
    // The load goes on: the next request is carried out when it ends.
    if (m_afterEnginesReady)
        m_afterEnginesReady = [] {};
}

bool TdisplayFrm::stopped() const
{
    // False with no controller attached.
    return m_controller && m_controller->state().Stopped;
}

void TdisplayFrm::setStatusText(const QString &text)
{
    // An engine's state texts (buffering, playing) would hide that the stream is gone; the
    // reconnect notice stays until data flows again.
    if (m_controller)
        m_controller->showStatus(currentReconnecting() ? ReconnectingText : text);
}

bool TdisplayFrm::currentReconnecting() const
{
    // Asks only the backend of the engine EngineKind names; a reconnect on another engine does not
    // count.
    if (!m_controller)
        return false;
    switch (m_controller->state().EngineKind) {
    case ekWmp:
        return m_wmp && m_wmp->backend().reconnecting();
    case ekReal:
        return m_real && m_real->backend().reconnecting();
    case ekMci:
        return m_mci && m_mci->backend().reconnecting();
    }
    return false;
}

void TdisplayFrm::followReconnect(int engineKind, bool reconnecting)
{
    // Events from an engine that no longer holds the current medium are ignored.
    if (!m_controller || m_controller->state().EngineKind != engineKind)
        return;
    if (reconnecting) {
        setStatusText(ReconnectingText);
        return;
    }
    // Back to what the engine reports now.
    switch (engineKind) {
    case ekWmp:
        if (Velmaris1)
            Velmaris1StatusChange();
        break;
    case ekReal:
        if (RealPlayer1)
            RealPlayer1StateChange(0, RealPlayer1->GetPlayState());
        break;
    case ekMci:
        if (MediaPlayer1)
            MediaPlayer1Notify();
        break;
    }
}

namespace {

// Enables or disables the advance. An armed timer is left running: the MCI notice repeats at
// every poll, and restarting would put the advance off for ever.
void armTimer(QTimer *timer, bool on)
{
    if (!on)
        timer->stop();
    else if (!timer->isActive())
        timer->start();
}

void showCreationError(const QString &text)
{
    // No parent window: the box is shown on its own.
    Dialogs::provider().showMessage(nullptr, QStringLiteral("Velmaris"), text,
                                    DialogProvider::BoxIcon::Error);
}

} // namespace

bool TdisplayFrm::CreateWmpEngine()
{
    // On a failed start the engine is dropped at return and Velmaris1 stays as it was; on success
    // its view fills the window, and resizeEvent keeps it so.
    auto engine = std::make_unique<WmpEngine>(makeBackend(ekWmp), this);
    connect(&engine->backend(), &MediaBackend::reconnectingChanged, this,
            [this](bool on) { followReconnect(ekWmp, on); });
    if (!engine->start(nullptr)) {
        showCreationError(
            QStringLiteral("创建WindowsMedia播放线程时出错，你可能未安装WindowsMedia解码器。"));
        return false;
    }
    connect(engine.get(), &WmpEngine::StatusChange, this, &TdisplayFrm::Velmaris1StatusChange);
    connect(engine.get(), &WmpEngine::PlayStateChange, this,
            &TdisplayFrm::Velmaris1PlayStateChange);
    engine->view()->setGeometry(rect());
    m_wmp = std::move(engine);
    Velmaris1 = m_wmp.get();
    return true;
}

bool TdisplayFrm::CreateRealEngine()
{
    auto engine = std::make_unique<RealEngine>(makeBackend(ekReal), this);
    connect(&engine->backend(), &MediaBackend::reconnectingChanged, this,
            [this](bool on) { followReconnect(ekReal, on); });
    if (!engine->start(nullptr)) {
        showCreationError(
            QStringLiteral("创建RealMedia播放线程时出错，你可能未安装RealMedia解码器。"));
        return false;
    }
    connect(engine.get(), &RealEngine::OnPositionChange, this,
            &TdisplayFrm::RealPlayer1PositionChange);
    connect(engine.get(), &RealEngine::OnStateChange, this, &TdisplayFrm::RealPlayer1StateChange);
    engine->view()->setGeometry(rect());
    m_real = std::move(engine);
    RealPlayer1 = m_real.get();
    return true;
}

bool TdisplayFrm::CreateMciEngine()
{
    auto engine = std::make_unique<MciEngine>(makeBackend(ekMci), this);
    connect(&engine->backend(), &MediaBackend::reconnectingChanged, this,
            [this](bool on) { followReconnect(ekMci, on); });
    if (!engine->start(nullptr)) {
        showCreationError(QStringLiteral("创建MPEG播放线程时出错，你可能未安装MPEG解码器。"));
        return false;
    }
    // Notify makes the device report mode changes through OnNotify; readPositionAndLength also
    // calls the handler at each poll.
    engine->setNotify(true);
    connect(engine.get(), &MciEngine::OnNotify, this, &TdisplayFrm::MediaPlayer1Notify);
    m_mci = std::move(engine);
    MediaPlayer1 = m_mci.get();
    return true;
}

void TdisplayFrm::Velmaris1StatusChange()
{
    QString text = Velmaris1->status();
    // Ready with no medium, while the player did not stop it itself, means the medium could not be
    // opened; the failure text replaces the engine's status.
    if (Velmaris1->playState() == WmpEngine::psReady &&
        Velmaris1->openState() == WmpEngine::osNoMedia && !stopped())
        text = QStringLiteral("连接媒体失败");
    setStatusText(text);
}

void TdisplayFrm::Velmaris1PlayStateChange(int newState)
{
    const int open = Velmaris1->openState();
    const bool ended = newState == WmpEngine::psStopped && open == WmpEngine::osMediaOpen;
    const bool unopenable = newState == WmpEngine::psReady && open == WmpEngine::osNoMedia;
    // m_failureCounted lets one opening count once however many ready-with-no-medium events it
    // sends, and a medium that plays ends the run; three unopenable entries in a row make
    // m_failedInARow 3.
    if (newState == WmpEngine::psTransitioning)
        m_failureCounted = false; // a new medium is opening
    else if (newState == WmpEngine::psPlaying)
        m_failedInARow = 0;
    if (unopenable && !stopped() && !m_failureCounted) {
        m_failureCounted = true;
        ++m_failedInARow;
    }
    // Armed when the medium ended or failed, disarmed otherwise, as when a new medium starts
    // playing.
    armTimer(Timer1, (ended || unopenable) && !stopped());
}

bool TdisplayFrm::wholeListFailed() const
{
    const PlaybackLists *lists = m_controller ? m_controller->lists() : nullptr;
    // Only for the play-list view and only while Velmaris1 reports ready with no medium, whichever
    // engine EngineKind names; with a list of 3 the advance stops at the third failure in a row.
    if (!lists || lists->listMode() != 0 || !Velmaris1 ||
        Velmaris1->playState() != WmpEngine::psReady ||
        Velmaris1->openState() != WmpEngine::osNoMedia)
        return false;
    return m_failedInARow >= lists->playList().count();
}

void TdisplayFrm::RealPlayer1PositionChange(int position, int length)
{
    // A report of position 0 and length 0 arms the advance; any other report disarms it.
    armTimer(Timer1, position == 0 && length == 0 && !stopped());
}

void TdisplayFrm::RealPlayer1StateChange(int, int newState)
{
    // Negative states stay negative and are skipped by the range check below.
    const int index = newState > 0 ? newState - 1 : newState;
    if (index >= 0 && index < RealStateTexts.size())
        setStatusText(RealStateTexts.at(index));
}

void TdisplayFrm::MediaPlayer1Notify()
{
    if (!MediaPlayer1)
        return;
    const int mode = MediaPlayer1->Mode();
    if (mode >= 0 && mode < MciModeTexts.size())
        setStatusText(MciModeTexts.at(mode));
    // Only the stopped mode arms the advance; playing, seeking and the rest disarm it.
    armTimer(Timer1, mode == MciEngine::mpStopped && !stopped());
}

void TdisplayFrm::Timer1Timer()
{
    // Without an orderPlay setting, or with it off, nothing plays on.
    if (!m_controller || !m_controller->orderPlay || !m_controller->orderPlay())
        return;
    const PlaybackLists *lists = m_controller->lists();
    const int listMode = lists ? lists->listMode() : 0;
    // Of the library's views only the songs (22 and its regions 220..223) play on by themselves.
    if (listMode >= 2 && !QString::number(listMode).contains(QLatin1String("22")))
        return;
    // A list none of whose entries opens (a list from another computer, a drive that is gone)
    // would otherwise go round and round for ever with the repeat on, ten entries a second.
    if (wholeListFailed()) {
        Timer1->stop();
        return;
    }
    // The timer stays armed until the new medium's engine event disarms it.
    m_controller->PlayAdjacent(true);
}

void TdisplayFrm::closeEvent(QCloseEvent *event)
{
    // Closing the window is the user's stop command; the window then closes.
    if (m_controller)
        m_controller->stopbtnClick();
    event->accept();
}

void TdisplayFrm::hideEvent(QHideEvent *event)
{
    // The base handler runs first, so the window is already hidden when the buttons refresh.
    QWidget::hideEvent(event);
    if (m_controller)
        emit m_controller->videoWindowHidden();
}

void TdisplayFrm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only shows made by the program place the window; a show the window system makes, as on
    // restoring it, keeps where it is.
    if (!event->spontaneous())
        placeOnScreen();
}

void TdisplayFrm::placeOnScreen()
{
    // The default place may cover the main window's title strip or lie off a small screen.
    // The first opening looks for room beside the player's windows; later ones keep the place
    // the user chose, only brought back onto the screen.
    QList<QRect> avoid;
    const QWidget *anchor = nullptr;
    // Visible windows from keepClearOf are avoided on the first placement only, and the first
    // visible one decides whose screen area is used.
    if (keepClearOf && !m_placed) {
        for (const QWidget *window : keepClearOf()) {
            if (!window || !window->isVisible())
                continue;
            avoid.append(ScreenPlacement::expectedFrame(window));
            if (!anchor)
                anchor = window;
        }
    }
    const QRect area = ScreenPlacement::availableArea(anchor ? anchor : this);
    const QRect frame = ScreenPlacement::expectedFrame(this);
    const QRect place = m_placed ? ScreenPlacement::keepInside(frame, area)
                                 : ScreenPlacement::clearOf(frame, avoid, area);
    // From now on placement only brings the window back inside the area.
    m_placed = true;
    // An unchanged frame is not moved.
    if (place.topLeft() != frame.topLeft())
        ScreenPlacement::moveFrameTo(this, place.topLeft());
}

void TdisplayFrm::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton && m_controller)
        emit m_controller->playbackMenuRequested(QCursor::pos() + QPoint(0, 5));
    QWidget::mousePressEvent(event);
}

void TdisplayFrm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int kind = m_controller ? m_controller->state().EngineKind : 0;
    // The MCI picture follows the window only while it draws here, not while it is in the
    // full-screen window.
    if (kind == ekMci && MediaPlayer1 && MediaPlayer1->Display() == this)
        MediaPlayer1->setDisplayRect(rect());
    // The RealPlayer picture fills the window as the Windows Media picture does.
    for (QWidget *view :
         {Velmaris1 ? Velmaris1->view() : nullptr, RealPlayer1 ? RealPlayer1->view() : nullptr})
        if (view && view->parentWidget() == this)
            view->setGeometry(rect());
}

void TdisplayFrm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Maximizing the video window means full screen.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized) &&
        m_controller) {
        // The maximize flag is taken off first so the window keeps its size; the full-screen
        // command is queued to run after this event has been handled.
        setWindowState(windowState() & ~Qt::WindowMaximized);
        QMetaObject::invokeMethod(
            this, [this] { m_controller->fullscrnbtnClick(); }, Qt::QueuedConnection);
    }
}
