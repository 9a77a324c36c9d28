// The main window's own commands: title strip, tray, side windows, sound, status hint, URL
// play and closing.
#include "TmainFrm.h"

#include "MainImages.h"
#include "ScreenPlacement.h"
#include "TitleStrip.h"
#include "interfaces/AudioWindowInterface.h"
#include "interfaces/ListWindowInterface.h"
#include "interfaces/UrlWindowInterface.h"
#include "playback/PlaybackController.h"
#include "sound/TMixer.h"
#include "ui_TmainFrm.h"

#include <QCheckBox>
#include <QMenu>
#include <QMoveEvent>
#include <QShowEvent>
#include <QSlider>
#include <QSystemTrayIcon>
#include <QWindow>

void TmainFrm::SpeedButton1Click()
{
    openPopup(m_menus.PopupMenu1, QPoint(x() + 5, y() + 20));
}

void TmainFrm::SpeedButton7Click()
{
    if (trayAvailable && trayAvailable() && !TrayIcon1->isVisible())
        TrayIcon1->setVisible(true);
    TrayIcon1Restore();
}

void TmainFrm::SpeedButton2Click()
{
    close();
}

void TmainFrm::X1Click()
{
    close();
}

const QString TmainFrm::NoTrayText = QStringLiteral("无托盘,已最小化");

void TmainFrm::TrayIcon1Restore()
{
    // Without a notification area nothing could bring a hidden player back.
    if (MainFormShown && !(trayAvailable && trayAvailable())) {
        minimizeWithoutTray();
        return;
    }
    MainFormShown = !MainFormShown;
    if (MainFormShown)
        showWithSideWindows();
    else
        hideWithSideWindows();
}

void TmainFrm::hideWithSideWindows()
{
    // The side windows go with the main window (a docked list window would be left alone on
    // the desktop) and come back with it, each where it was.
    m_hiddenPlaces.clear();
    QList<QWidget *> windows{this, m_playback->videoWindow()};
    windows.append(sideWindows());
    for (QWidget *window : windows) {
        if (window && window->isVisible()) {
            m_hiddenPlaces.append({window, window->pos()});
            window->hide();
        }
    }
    hide();
}

void TmainFrm::showWithSideWindows()
{
    // Shown again, a window is placed anew by the window manager unless its place is given;
    // a place on a screen that has gone or shrunk is brought back onto a screen.
    for (const HiddenPlace &place : std::as_const(m_hiddenPlaces)) {
        if (!place.window)
            continue;
        const QRect frame(place.at, ScreenPlacement::expectedFrame(place.window).size());
        const QPoint at =
            ScreenPlacement::keepInside(frame, ScreenPlacement::availableArea(frame)).topLeft();
        place.window->move(at);
        // A window that only the window manager has placed or moved (its own drag, a pager)
        // has no place of the program's, and a move to where it already is gives none: the
        // place goes to the native window itself.
        if (QWindow *native = place.window->windowHandle())
            native->setFramePosition(at);
    }
    show();
    // A side window docks as it shows; put back where it was, it keeps the place the user left
    // it in.
    for (const HiddenPlace &place : std::as_const(m_hiddenPlaces)) {
        if (!place.window || place.window == this)
            continue;
        const QPoint at = place.window->pos();
        place.window->show();
        place.window->move(at);
    }
    m_hiddenPlaces.clear();
}

void TmainFrm::minimizeWithoutTray()
{
    if (!m_noTrayTold) {
        m_noTrayTold = true;
        setStatusText(NoTrayText);
    }
    // Before the first showing (the "/hide" switch) the state waits for the showing; given
    // twice, the switch toggles it back, as it toggles the hidden state. It is kept here, not
    // in the window's state: on X11 a native window once asked to start minimized stays so
    // even when asked again for the normal state before it is mapped.
    if (isVisible())
        showMinimized();
    else
        m_minimizedWhenShown = !m_minimizedWhenShown;
}

void TmainFrm::showEvent(QShowEvent *event)
{
    // Before the window is mapped: it appears minimized at once.
    if (m_minimizedWhenShown && !event->spontaneous()) {
        m_minimizedWhenShown = false;
        setWindowState(windowState() | Qt::WindowMinimized);
    }
    QWidget::showEvent(event);
}

void TmainFrm::FormClose()
{
    Stopped = true;
    // Closing always completes: nothing here may keep the player from ending.
    QWidget *video = m_playback->videoWindow();
    if (video && video->isVisible())
        video->hide();
    StopPlayback();
}

QWidget *TmainFrm::listWindow() const
{
    return m_links.list ? m_links.list->listWidget() : nullptr;
}

QWidget *TmainFrm::audioWindow() const
{
    return m_links.audio ? m_links.audio->audioWidget() : nullptr;
}

QList<QWidget *> TmainFrm::sideWindows() const
{
    // In the order the title-strip drag looks for a companion.
    return {audioWindow(), m_links.videoSettings, listWindow()};
}

void TmainFrm::setSideWindow(QAbstractButton *button, QWidget *window)
{
    Ui::TmainFrm &ui = *m_ui;
    const QList<QPair<QAbstractButton *, QWidget *>> group = {
        {ui.SpeedButton10, listWindow()},
        {ui.SpeedButton9, m_links.videoSettings},
        {ui.SpeedButton11, audioWindow()},
    };
    const bool down = button->isChecked();
    if (window)
        window->setVisible(down);
    if (!down)
        return;
    for (const auto &[other, otherWindow] : group) {
        if (other == button)
            continue;
        other->setChecked(false);
        if (otherWindow && otherWindow->isVisible())
            otherWindow->hide();
    }
}

void TmainFrm::toggleSideWindow(QAbstractButton *button, QWidget *window)
{
    button->setChecked(!(window && window->isVisible()));
    setSideWindow(button, window);
}

void TmainFrm::SpeedButton10Click()
{
    setSideWindow(m_ui->SpeedButton10, listWindow());
}

void TmainFrm::SpeedButton9Click()
{
    setSideWindow(m_ui->SpeedButton9, m_links.videoSettings);
}

void TmainFrm::SpeedButton11Click()
{
    setSideWindow(m_ui->SpeedButton11, audioWindow());
}

void TmainFrm::L1Click()
{
    toggleSideWindow(m_ui->SpeedButton10, listWindow());
}

void TmainFrm::C1Click()
{
    toggleSideWindow(m_ui->SpeedButton9, m_links.videoSettings);
}

void TmainFrm::S2Click()
{
    toggleSideWindow(m_ui->SpeedButton11, audioWindow());
}

void TmainFrm::TrackBar1Change()
{
    if (!m_mixer)
        return;
    const int level = int(qint64(m_ui->TrackBar1->value()) * 65535 / 1000);
    m_mixer->SetLeftValue(level);
    m_mixer->SetRightValue(level);
}

void TmainFrm::N6Click()
{
    if (!m_mixer)
        return;
    m_mixer->SetXMute(!m_mixer->GetXMute());
    if (m_links.audio)
        m_links.audio->showMute(m_mixer->GetXMute());
}

void TmainFrm::SpeedButton8Click()
{
    ChannelMode = ChannelMode <= -1 ? 1 : ChannelMode - 1;
    SetChannelMode(ChannelMode);
    static const QString hints[] = {QStringLiteral("卡拉OK(左)"), QStringLiteral("平衡立体声"),
                                    QStringLiteral("卡拉OK(右)")};
    setHint(m_ui->SpeedButton8, hints[ChannelMode + 1]);
    if (m_links.audio)
        m_links.audio->showChannelMode(ChannelMode);
}

void TmainFrm::setStatusText(const QString &text)
{
    m_ui->Label1->setText(text);
    m_ui->Label1->setAccessibleName(text);
    m_ui->Label1->adjustSize();
}

void TmainFrm::Label1MouseMove()
{
    QLabel *label = m_ui->Label1;
    // The hint shows only when the status text does not fit the display panel.
    const bool cut = label->width() > m_ui->Panel3->width() - 2;
    label->setToolTip(cut ? label->text() : QString());
}

void TmainFrm::Panel2MouseDown(const QPoint &globalPos)
{
    m_dragCompanion = nullptr;
    for (QWidget *window : sideWindows()) {
        if (window && window->isVisible()) {
            m_dragCompanion = window;
            break;
        }
    }
    m_dragLastPos = pos();
    // The window system's own move loop where there is one; else the strip follows the
    // pointer itself until the button is released.
    QWindow *handle = windowHandle();
    m_manualDrag = !(handle && handle->startSystemMove());
    m_manualDragOffset = globalPos - pos();
}

void TmainFrm::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (m_dragCompanion) {
        m_dragCompanion->move(m_dragCompanion->pos() + (event->pos() - m_dragLastPos));
    }
    m_dragLastPos = event->pos();
}

void TmainFrm::N15Click()
{
    UrlWindowInterface *url = m_links.url;
    if (!url)
        return;
    url->prepare(UrlWindowInterface::Use::Play);
    if (!url->runModal())
        return;
    playAddress(url->address());
}

void TmainFrm::playAddress(const QString &address)
{
    if (PlayMedia(address, QString())) {
        // From now on the title strip explains itself when the title does not fit.
        setHint(m_ui->Panel2, m_titleStrip->text());
    }
}
