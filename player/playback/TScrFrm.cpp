/*
 * A frameless black window that covers a whole screen and takes the keyboard focus. Escape hands
 * the picture back through the controller's MoveMciVideo(false), left clicks take turns bringing
 * the main window forward, and each show refits the window to the screen it is on and raises it.
 */
#include "TScrFrm.h"

#include "PlaybackController.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>

TScrFrm::TScrFrm(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("ScrFrm"));
    setWindowTitle(QStringLiteral("ScrFrm"));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(QApplication::primaryScreen()->geometry());
    setWindowState(Qt::WindowFullScreen);
}

void TScrFrm::showEvent(QShowEvent *event)
{
    // Cover whichever screen the window is on, also after the screen changed size.
    setGeometry(screen()->geometry());
    QWidget::showEvent(event);
    raise();
    activateWindow();
}

void TScrFrm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_controller) {
        m_controller->MoveMciVideo(false);
        return;
    }
    QWidget::keyPressEvent(event);
}

void TScrFrm::mousePressEvent(QMouseEvent *event)
{
    if ((event->buttons() & Qt::LeftButton) && m_mainWindow) {
        // MainRaised flips on every left click, so the first click raises the main window, the
        // second does not, and so on.
        if (!MainRaised) {
            m_mainWindow->raise();
            m_mainWindow->activateWindow();
        }
        MainRaised = !MainRaised;
    }
    QWidget::mousePressEvent(event);
}
