#include "ShortcutHooks.h"

#include "TmainFrm.h"
#include "interfaces/ListWindowInterface.h"
#include "playback/PlaybackController.h"
#include "ui_TmainFrm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

ShortcutHooks::ShortcutHooks(TmainFrm *mainFrm) : QObject(mainFrm), m_main(mainFrm)
{
    qApp->installEventFilter(this);
}

ShortcutHooks::~ShortcutHooks()
{
    qApp->removeEventFilter(this);
}

bool ShortcutHooks::seenBefore(Routed &last, QObject *receiver, const QEvent *event,
                               quint64 timestamp, QPoint where)
{
    bool propagated = false;
    if (last.receiver && receiver != last.receiver &&
        (event == last.event || (timestamp == last.timestamp && where == last.where))) {
        for (QObject *o = last.receiver->parent(); o && !propagated; o = o->parent())
            propagated = o == receiver;
    }
    if (propagated)
        return true; // the copy stays tied to the control the release was meant for
    last = {receiver, event, timestamp, where};
    return false;
}

bool ShortcutHooks::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // An open menu takes the keys for itself (arrows move in it).
        if (QApplication::activePopupWidget() || !watched->isWidgetType())
            break;
        auto *key = static_cast<QKeyEvent *>(event);
        if (!seenBefore(m_lastKey, watched, event, key->timestamp(), QPoint()))
            ApplicationShortCut(key->key());
        break; // never consumed: the focused control gets the key as well
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::RightButton || !watched->isWidgetType())
            break;
        const QPoint where = mouse->globalPosition().toPoint();
        if (seenBefore(m_lastRelease, watched, event, mouse->timestamp(), where))
            break;
        // A menu entry may run a modal window ("网上播放..."), whose own clicks pass here
        // before the menu returns; afterwards the copies of this release that travel on to
        // the parents must still be known as this one, or each parent opens the menu again.
        const Routed routed = m_lastRelease;
        const bool swallowed = ApplicationEvents1Message(watched, where);
        // Then the clicked window's own menu, as a right click on it would open.
        if (!swallowed)
            if (QMenu *menu = m_main->popupMenuFor(static_cast<QWidget *>(watched)))
                m_main->openPopup(menu, where);
        m_lastRelease = routed;
        if (swallowed)
            return true;
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void ShortcutHooks::ApplicationShortCut(int key)
{
    Ui::TmainFrm &ui = m_main->controls();
    switch (key) {
    case Qt::Key_Pause:
        TmainFrm::pressButton(m_main->UserStopped ? ui.playbtn : ui.stopbtn);
        break;
    case Qt::Key_Escape:
        TmainFrm::pressButton(ui.fullscrnbtn);
        break;
    case Qt::Key_PageUp:
        TmainFrm::pressButton(ui.prevbtn);
        break;
    case Qt::Key_PageDown:
        TmainFrm::pressButton(ui.nextbtn);
        break;
    case Qt::Key_Left:
        TmainFrm::pressButton(ui.backbtn);
        break;
    case Qt::Key_Right:
        TmainFrm::pressButton(ui.stepbtn);
        break;
    case Qt::Key_Up:
        if (ui.TrackBar1->value() + 20 <= ui.TrackBar1->maximum())
            ui.TrackBar1->setValue(ui.TrackBar1->value() + 20);
        break;
    case Qt::Key_Down:
        if (ui.TrackBar1->value() - 20 >= ui.TrackBar1->minimum())
            ui.TrackBar1->setValue(ui.TrackBar1->value() - 20);
        break;
    case Qt::Key_Home:
        // Back to the start, also of a medium that went on where it was left.
        if (!m_main->playback().currentFile().isEmpty())
            m_main->playback().SeekToSeconds(0);
        break;
    case Qt::Key_F1:
        m_main->H1Click();
        break;
    default:
        break;
    }
}

bool ShortcutHooks::ApplicationEvents1Message(QObject *receiver, const QPoint &globalPos)
{
    if (!m_main->FullScreen) {
        // Only a click on the video window itself: its place alone, hidden or under another
        // window, would add the playback menu to a click on the main or the list window.
        const QWidget *video = m_main->playback().videoWindow();
        const QWidget *clicked =
            receiver->isWidgetType() ? static_cast<QWidget *>(receiver)->window() : nullptr;
        if (video && clicked == video && video->isVisible() &&
            video->geometry().contains(globalPos))
            m_main->openPopup(m_main->menus().PopupMenu3, globalPos);
        return false;
    }
    ListWindowInterface *links = m_main->links().list;
    const QWidget *list = links ? links->listWidget() : nullptr;
    if (list && list->isActiveWindow())
        return list->geometry().contains(globalPos);
    m_main->openPopup(m_main->menus().PopupMenu3, globalPos);
    return false;
}
