#include "InstanceMarker.h"
#include "KillProcess.h"
#include "LocalPath.h"
#include "shell/StartUp.h"

#include <QApplication>
#include <QThreadPool>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// Exit code of a player that found no display to show its windows on. Qt itself would abort
// (134), which reads as a crash and leaves a core file behind.
constexpr int NoDisplayExitCode = 3;

const char NoDisplayLine[] = "velmaris: 没有可用的图形显示 (DISPLAY/WAYLAND_DISPLAY), 播放器无法启动.\n";

[[noreturn]] void exitWithoutDisplay()
{
    ::write(STDERR_FILENO, NoDisplayLine, sizeof NoDisplayLine - 1);
    std::_Exit(NoDisplayExitCode);
}

bool isSet(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value;
}

// The platform plugin Qt will pick: "-platform" on the command line, then QT_QPA_PLATFORM.
QByteArray requestedPlatform(int argc, char *argv[])
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0)
            return QByteArray(argv[i + 1]);
    return qgetenv("QT_QPA_PLATFORM");
}

bool displayMissing(int argc, char *argv[])
{
    const QByteArray platform = requestedPlatform(argc, argv);
    // Only the desktop plugins need a display server; offscreen, vnc and the like do not.
    const bool desktop = platform.isEmpty() || platform.startsWith("xcb")
                         || platform.startsWith("wayland");
    return desktop && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY");
}

QtMessageHandler previousHandler = nullptr;
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};
QList<HeldMessage> heldMessages;

// A display that is named but cannot be reached is only found by the platform plugin, which
// then ends the program with a fatal message after two warnings; it becomes the same one clear
// line and exit code. The messages of a start-up that succeeds are passed on afterwards.
void holdStartUpMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin")))
        exitWithoutDisplay();
    heldMessages.append({type, QByteArray(context.category ? context.category : ""), text});
}

void passOnHeldMessages()
{
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage &held : std::as_const(heldMessages)) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.category.constData());
        qt_message_output(held.type, context, held.text);
    }
    heldMessages.clear();
}

} // namespace

int main(int argc, char *argv[])
{
    // Checked first: a player that cannot show a window must not end the running one.
    if (displayMissing(argc, argv))
        exitWithoutDisplay();

    // A second start replaces the running player: the older one is ended, without saving,
    // and this one takes the marker over once the older is gone. The holder named in the
    // marker goes first; only when it cannot be named, the first player found by name.
    InstanceMarker marker;
    if (!marker.tryTake()) {
        const QString programName = QStringLiteral("velmaris");
        if (!KillProcessWithId(marker.holderPid(), programName))
            KillProcess(programName);
        marker.waitAndTake(2000);
    }

    previousHandler = qInstallMessageHandler(holdStartUpMessage);
    QApplication app(argc, argv);
    passOnHeldMessages();
    // libmpv needs a C decimal point; QApplication has just set the locale from the system.
    std::setlocale(LC_NUMERIC, "C");
    // Qt draws and converts large images on its own pool; its threads are kept, for starting
    // one later could wait on a library another thread is loading.
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    // Read from argv, which QApplication has left without its own options: a file name that is
    // not UTF-8 keeps its bytes (QCoreApplication::arguments would make them U+FFFD).
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(LocalPath::fromBytes(argv[i]));
    return PlayerSession::run(arguments);
}
