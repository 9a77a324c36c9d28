/*
 * Keeps the screen saver away through asynchronous Inhibit and UnInhibit calls to the session
 * bus's screen-saver service. setWanted drives everything. A new wish asks on the main path and
 * falls back to the old path on error. The cookie and the path that gave it are kept, so the
 * release goes to the same object. m_asking, m_cookie and m_unavailable allow at most one inhibit
 * in flight or held. Without a connected bus a wish is only recorded, and it is acted on when it
 * next changes.
 */
#include "ScreenSaverInhibit.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcScreenSaver, "velmaris.desktop.screensaver", QtInfoMsg)

const QString ScreenSaverInhibit::ServiceName = QStringLiteral("org.freedesktop.ScreenSaver");

namespace {

// The freedesktop path first; older desktops (KDE 4, some lightweight ones) serve only the
// short one.
const QString MainPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString OldPath = QStringLiteral("/ScreenSaver");

QDBusMessage screenSaverCall(const QString &path, const QString &method)
{
    return QDBusMessage::createMethodCall(ScreenSaverInhibit::ServiceName, path,
                                          ScreenSaverInhibit::ServiceName, method);
}

} // namespace

ScreenSaverInhibit::ScreenSaverInhibit(QObject *parent) : QObject(parent), m_bus(QString()) {}

ScreenSaverInhibit::~ScreenSaverInhibit()
{
    // Only a cookie that has already been answered is released here; an Inhibit still in flight is
    // not.
    if (m_cookie != 0 && m_connected) {
        QDBusMessage call = screenSaverCall(m_cookiePath, QStringLiteral("UnInhibit"));
        call << m_cookie;
        // No auto-start: a screen saver that is not running holds nothing to release.
        call.setAutoStartService(false);
        // Sent without waiting for an answer: the player is ending.
        m_bus.send(call);
    }
}

void ScreenSaverInhibit::setBus(const QDBusConnection &bus)
{
    m_bus = bus;
    // Connectedness is read once here; a connection that drops later is not noticed by setWanted.
    m_connected = bus.isConnected();
}

void ScreenSaverInhibit::setWanted(bool wanted)
{
    if (wanted == m_wanted)
        return;
    m_wanted = wanted;
    if (!m_connected)
        return;
    if (wanted) {
        // Asks only when nothing is in flight, nothing is held and both paths have not failed. For
        // example, wanted going true, false, true while the first Inhibit is unanswered sends no
        // second Inhibit, and that first answer is kept because m_wanted is true again.
        if (!m_asking && m_cookie == 0 && !m_unavailable)
            inhibit(MainPath);
    } else {
        // Dropping the wish clears the unavailable mark, so the next wish tries both paths again.
        m_unavailable = false;
        // An inhibit still on its way is released when its answer comes.
        if (m_cookie != 0)
            release();
    }
}

void ScreenSaverInhibit::inhibit(const QString &path)
{
    m_asking = true;
    QDBusMessage call = screenSaverCall(path, QStringLiteral("Inhibit"));
    call << QStringLiteral("Velmaris") << QStringLiteral("正在播放视频");
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, path](QDBusPendingCallWatcher *answer) {
                answer->deleteLater();
                const QDBusPendingReply<uint> reply = *answer;
                if (reply.isError()) {
                    // A failure on the main path while still wanted retries on the old path with
                    // m_asking left set. If the wish is gone, there is no fallback.
                    if (path == MainPath && m_wanted) {
                        inhibit(OldPath);
                        return;
                    }
                    m_asking = false;
                    // Marks unavailable only while wanted, so a failure after the wish went away
                    // leaves the next wish free to ask.
                    m_unavailable = m_wanted;
                    qCDebug(lcScreenSaver)
                        << "no screen saver to keep away:" << reply.error().message();
                    return;
                }
                m_asking = false;
                m_cookie = reply.value();
                // Kept so UnInhibit reaches the object that issued the cookie.
                m_cookiePath = path;
                emit heldChanged(true);
                // The picture stopped while the screen saver was answering.
                if (!m_wanted)
                    release();
            });
}

void ScreenSaverInhibit::release()
{
    QDBusMessage call = screenSaverCall(m_cookiePath, QStringLiteral("UnInhibit"));
    call << m_cookie;
    // The cookie is cleared before sending, so held() turns false at once and the UnInhibit reply
    // is never read.
    m_cookie = 0;
    m_bus.asyncCall(call);
    emit heldChanged(false);
}
