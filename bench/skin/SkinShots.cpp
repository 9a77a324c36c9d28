// Shows the main and the list window in the built-in look or in a skin, for the screenshots
// of the README (bench/skin/shots.sh): skin_shots [file.SKN]; ends after four seconds.
#include "ScratchPlayer.h"
#include "mainwindow/TmainFrm.h"
#include "skin/SkinEngine.h"
#include "skin/SkinLook.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ScratchPlayer player;
    PlayerSession &session = player.session;
    const QList<QWidget *> windows = session.windowsInCreationOrder();
    QWidget *mainWindow = windows.at(0);
    QWidget *listWindow = windows.at(2);
    // The main window owns the skin engine and the look, as in the player.
    TmainFrm &mainFrm = *session.windows().mainFrm;
    SkinLook &look = mainFrm.skinLook();
    mainFrm.BgFile = AppPaths::joinPath(QCoreApplication::applicationDirPath(),
                                        QStringLiteral("background.png"));
    look.ApplySkinMode(0);
    look.ApplyFrameMode();
    if (argc > 1)
        look.N23Load(QString::fromLocal8Bit(argv[1]));

    mainWindow->move(30, 30);
    mainWindow->show();
    // The list window goes below the main window once the window manager has framed it.
    QTimer::singleShot(1000, [&] {
        listWindow->show();
        // Room for the list window's own caption under a skin, which the window manager
        // draws above the point the window is moved to.
        const int gap = mainFrm.SkinMode != 0 ? 28 : 1;
        listWindow->move(30, mainWindow->geometry().bottom() + gap);
    });
    QTimer::singleShot(4000, &app, &QApplication::quit);
    return app.exec();
}
