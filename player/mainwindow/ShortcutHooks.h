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
    // The last key press or right-button release acted on, and the control it was meant for.
    struct Routed
    {
        QPointer<QObject> receiver;
        const QEvent *event = nullptr;
        quint64 timestamp = 0;
        QPoint where;
    };
    // An event that a control ignores travels up to its parents (a mouse event as a fresh
    // copy), and the application's filter sees it once per step; each press and release is
    // acted on once, at the control it was meant for. Keys and releases are remembered
    // apart, so that a key typed between a release and its copies cannot hide them.
    static bool seenBefore(Routed &last, QObject *receiver, const QEvent *event,
                           quint64 timestamp, QPoint where);

    TmainFrm *m_main;
    Routed m_lastKey;
    Routed m_lastRelease;
};
