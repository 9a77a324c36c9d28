#include "InstanceMarker.h"
#include "KillProcess.h"
#include "shell/StartUp.h"

#include <QApplication>

#include <clocale>

int main(int argc, char *argv[])
{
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

    QApplication app(argc, argv);
    // libmpv needs a C decimal point; QApplication has just set the locale from the system.
    std::setlocale(LC_NUMERIC, "C");
    return PlayerSession::run(QCoreApplication::arguments().mid(1));
}
