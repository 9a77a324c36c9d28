#include "BoxEcho.h"
#include "Dialogs.h"
#include "Tupmain.h"

#include <QApplication>

#include <exception>

namespace {

// The player starts the tool's silent switches (/tip, /autoupdate, /kill) at times when no
// display may be there: a session without X, a display that has gone. Qt would abort without
// one, so the tool asks for its drawing-free platform as the fallback, unless told otherwise.
// Returns whether the choice was ours; the variable is put back once Qt has read it, so the
// update package started later sees the environment as it was.
bool chooseFallbackPlatform()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    qputenv("QT_QPA_PLATFORM",
            qEnvironmentVariableIsEmpty("DISPLAY") ? QByteArray("offscreen") : QByteArray("xcb;offscreen"));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool fallbackChosen = chooseFallbackPlatform();
    QApplication app(argc, argv);
    const bool noDisplay =
        fallbackChosen && QGuiApplication::platformName() == QLatin1String("offscreen");
    if (fallbackChosen)
        qunsetenv("QT_QPA_PLATFORM");
    Dialogs::loadQtTranslations();
    QApplication::setApplicationDisplayName(QStringLiteral("Velmaris在线升级"));
    // The tool ends when its work says so, not when a message box happens to be the last
    // window to close.
    QApplication::setQuitOnLastWindowClosed(false);
    BoxEcho::installIfRequested();
    if (noDisplay)
        BoxEcho::installForNoDisplay();

    try {
        Tupmain window;
        window.setNoDisplay(noDisplay);
        QObject::connect(&window, &Tupmain::toolEnded, &app, [] { QCoreApplication::exit(0); });
        window.ReadInstalledVersion();
        window.HandleCommandLine(QCoreApplication::arguments().mid(1));
        // An end asked for before the loop runs would be lost on entering it.
        if (!window.hasEnded())
            QApplication::exec();
    } catch (const std::exception &error) {
        Dialogs::error(nullptr, QApplication::applicationDisplayName(),
                       QString::fromLocal8Bit(error.what()));
    }
    return 0;
}
