#include "BoxEcho.h"
#include "Dialogs.h"
#include "Tupmain.h"

#include <QApplication>

#include <exception>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Dialogs::loadQtTranslations();
    QApplication::setApplicationDisplayName(QStringLiteral("Velmaris在线升级"));
    // The tool ends when its work says so, not when a message box happens to be the last
    // window to close.
    QApplication::setQuitOnLastWindowClosed(false);
    BoxEcho::installIfRequested();

    try {
        Tupmain window;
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
