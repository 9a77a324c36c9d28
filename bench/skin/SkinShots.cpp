// Shows the main and the list window in the built-in look or in a skin, for the screenshots
// of the README (bench/skin/shots.sh): skin_shots [file.SKN]; ends after four seconds.
#include "AppPaths.h"
#include "shell/StartUp.h"
#include "skin/PanelLook.h"
#include "skin/SkinEngine.h"
#include "skin/SkinLook.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

namespace {

class WidgetPanel : public SkinMainPanel
{
public:
    WidgetPanel(QWidget *window, PanelLook::Frame frame) : m_window(window), m_frame(frame) {}
    void setFramed(bool framed) override { PanelLook::setFramed(m_window, framed, m_frame); }
    void setBackground(const QPixmap &picture, bool stretch) override
    {
        PanelLook::setBackground(m_window, picture, stretch);
    }
    QPixmap background() const override { return PanelLook::background(m_window); }
    bool backgroundStretched() const override { return PanelLook::backgroundStretched(m_window); }

private:
    QWidget *m_window;
    PanelLook::Frame m_frame;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    AppPaths::setProgramFolderForTesting(folder.path());
    PlayerSession session;
    session.createWindows();
    const QList<QWidget *> windows = session.windowsInCreationOrder();
    QWidget *mainWindow = windows.at(0);
    QWidget *listWindow = windows.at(2);
    WidgetPanel main(mainWindow, PanelLook::Frame::Main);
    WidgetPanel list(listWindow, PanelLook::Frame::Tool);
    WidgetPanel audio(windows.at(5), PanelLook::Frame::Tool);
    WidgetPanel play(windows.at(6), PanelLook::Frame::Tool);

    int skinMode = 0;
    QString skinFile;
    QString bgFile = AppPaths::joinPath(QCoreApplication::applicationDirPath(),
                                        QStringLiteral("background.png"));
    bool stretch = true;
    SkinEngine engine;
    SkinLook look(engine, {skinMode, skinFile, bgFile, stretch});
    look.setPanels(&main, &list, &audio, &play);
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
        const int gap = skinMode != 0 ? 28 : 1;
        listWindow->move(30, mainWindow->geometry().bottom() + gap);
    });
    QTimer::singleShot(4000, &app, &QApplication::quit);
    return app.exec();
}
