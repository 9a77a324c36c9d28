#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

class QDBusPendingCall;

// Keeps the desktop's screen saver away while wanted (a picture playing), through the
// org.freedesktop.ScreenSaver service of the session bus, and lets it go again. Every call is
// asynchronous: a screen saver that answers slowly never holds up the window thread.
class ScreenSaverInhibit : public QObject
{
    Q_OBJECT
public:
    static const QString ServiceName;

    explicit ScreenSaverInhibit(QObject *parent = nullptr);
    // Releases a held inhibit; the bus does too when the connection goes, but not every
    // screen saver watches for that.
    ~ScreenSaverInhibit() override;

    void setBus(const QDBusConnection &bus);
    // Asks for or releases the inhibit when the wish changes; repeated wishes cost nothing.
    void setWanted(bool wanted);

    bool held() const { return m_cookie != 0; }

signals:
    // The screen saver answered an inhibit, or a release went out.
    void heldChanged(bool held);

private:
    void inhibit(const QString &path);
    void release();

    QDBusConnection m_bus;
    bool m_connected = false;
    bool m_wanted = false;
    bool m_asking = false;
    // Set after both object paths failed: not asked again until the wish goes and comes back.
    bool m_unavailable = false;
    uint m_cookie = 0;
    QString m_cookiePath;
};
