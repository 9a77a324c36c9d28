/*
 * Moves an engine's picture widget out of its parent into a borderless top-level window covering a
 * screen, remembering the parent and geometry so leave can put it back. The object filters events
 * on both widgets, so Esc in either one or closing the window leads to leave, and the destructor
 * leaves as well.
 */
#include "EngineFullScreen.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>

EngineFullScreen::~EngineFullScreen()
{
    leave();
}

void EngineFullScreen::enter(QWidget *view)
{
    // A second enter while full screen is on is ignored.
    if (m_window || !view)
        return;
    m_view = view;
    m_home = view->parentWidget();
    m_homeGeometry = view->geometry();
    // The screen is the one holding the widget's parent, or the primary screen when the widget has
    // none.
    QScreen *screen = m_home ? m_home->screen() : QGuiApplication::primaryScreen();

    auto *window = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringLiteral("engineFullScreen"));
    window->setStyleSheet(QStringLiteral("background: black"));
    window->setFocusPolicy(Qt::StrongFocus);
    window->setGeometry(screen->geometry());
    window->installEventFilter(this);
    view->installEventFilter(this);
    m_window = window;

    view->setParent(window);
    view->setGeometry(window->rect());
    view->show();
    window->show();
    window->raise();
    window->activateWindow();
    window->setFocus();
}

void EngineFullScreen::leave()
{
    if (!m_window)
        return;
    QWidget *window = m_window;
    // m_window is cleared first, so isOn() reads false at once and a leave reached while closing
    // returns immediately.
    m_window = nullptr;
    if (m_view) {
        m_view->removeEventFilter(this);
        m_view->setParent(m_home);
        m_view->setGeometry(m_homeGeometry);
        m_view->show();
    }
    window->removeEventFilter(this);
    // WA_DeleteOnClose, set in enter, makes this close delete the window.
    window->close();
}

bool EngineFullScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        leave();
        return true;
    }
    if (watched == m_window && event->type() == QEvent::Resize && m_view)
        m_view->setGeometry(m_window->rect());
    // A window closed by other means still gives the widget back to its parent before the window
    // goes.
    if (watched == m_window && event->type() == QEvent::Close && m_window)
        leave();
    return QObject::eventFilter(watched, event);
}
