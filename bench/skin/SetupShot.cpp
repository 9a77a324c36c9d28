// Shows the system settings dialog on one of its pages, filled as the player fills it, for a
// screenshot under Xvfb: setup_shot <page 0..2> [skin.SKN]; ends by itself after three seconds.
#include "AppPaths.h"
#include "setup/DefaultBackground.h"
#include "setup/TsetupDlg.h"
#include "skin/SkinEngine.h"

#include <QApplication>
#include <QTabWidget>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QFont font = QApplication::font();
    font.setPointSize(9);
    QApplication::setFont(font);

    SkinEngine engine;
    if (argc > 2 && engine.loadSkinFileOrReport(nullptr, QString::fromLocal8Bit(argv[2])))
        engine.setActive(true);

    TsetupDlg dialog(nullptr);
    SetupState state;
    state.BgFile = DefaultBackground::shippedFile();
    state.Background.load(state.BgFile);
    state.TrayVisible = true;
    state.SearchLevel = 3;
    dialog.fill(state);
    dialog.findChild<QTabWidget *>(QStringLiteral("PageControl1"))
        ->setCurrentIndex(argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 0);
    dialog.move(20, 20);
    dialog.show();
    QTimer::singleShot(3000, &app, &QApplication::quit);
    return app.exec();
}
