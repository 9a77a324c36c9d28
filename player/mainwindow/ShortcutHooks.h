#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QKeyEvent;
class QMouseEvent;
class TmainFrm;

// The player's application-wide hooks, installed on the application: the key table, which
// sees every key press in any window before the focused control and never consumes it, and
// the right-click routing that opens the playback menu over the video window's area.
class ShortcutHooks : public QObject
{
    Q_OBJECT
public:
    explicit ShortcutHooks(TmainFrm *mainFrm);
    ~ShortcutHooks() override;

    // The key table's action for one virtual key; modifiers play no part.
    void ApplicationShortCut(int key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Returns true when the right-button release is to be swallowed.
    bool ApplicationEvents1Message(QObject *receiver, const QPoint &globalPos);
    // An event that a control ignores travels up to its parents (a mouse event as a fresh
    // copy), and the application's filter sees it once per step; each press and release is
    // acted on once, at the control it was meant for.
    bool seenBefore(QObject *receiver, const QEvent *event, quint64 timestamp, QPoint where);

    TmainFrm *m_main;
    QPointer<QObject> m_lastReceiver;
    const QEvent *m_lastEvent = nullptr;
    quint64 m_lastTimestamp = 0;
    QPoint m_lastWhere;
    int m_lastType = 0;
};
