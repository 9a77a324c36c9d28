// Times switching the whole player between the built-in look and each sample skin: the skin
// engine re-styling every window, the four panel windows changing frames, and every shown
// window laid out and painted again. Goal: at most 0.1 s per switch. Run under Xvfb or with
// QT_QPA_PLATFORM=offscreen: skin_switch_bench [rounds]
#include "ScratchPlayer.h"
#include "mainwindow/TmainFrm.h"
#include "skin/SkinEngine.h"
#include "skin/SkinLook.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double GoalSeconds = 0.1;

// Lays out and paints every shown window, as the user would see the switch end.
void settle(const QList<QWidget *> &windows)
{
    QCoreApplication::processEvents();
    for (QWidget *window : windows)
        if (window->isVisible())
            window->repaint();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    ScratchPlayer player;
    PlayerSession &session = player.session;
    const QList<QWidget *> windows = session.windowsInCreationOrder();
    // Main, video, list, URL, full screen, audio control, play settings.
    QWidget *mainWindow = windows.at(0);
    QWidget *listWindow = windows.at(2);
    QWidget *audioWindow = windows.at(5);
    // The main window owns the skin engine and the look, as in the player.
    TmainFrm &mainFrm = *session.windows().mainFrm;
    SkinLook &look = mainFrm.skinLook();
    SkinEngine &engine = *mainFrm.SkinData1;
    mainFrm.BgFile = AppPaths::joinPath(QCoreApplication::applicationDirPath(),
                                        QStringLiteral("background.png"));
    look.ApplySkinMode(0);
    look.ApplyFrameMode();
    for (QWidget *window : {mainWindow, listWindow, audioWindow})
        window->show();
    settle(windows);

    std::printf("%-40s %10s %10s  %s\n", "switch", "median", "worst", "goal 0.100 s");
    bool allMet = true;
    for (const char *name : {"jade", "night", "ink"}) {
        const QString file = AppPaths::joinPath(QCoreApplication::applicationDirPath(),
                                                QStringLiteral("skins/%1.SKN").arg(QLatin1String(name)));
        std::vector<double> on, off;
        for (int round = 0; round < rounds; ++round) {
            QElapsedTimer timer;
            timer.start();
            look.N23Load(file);
            settle(windows);
            on.push_back(timer.nsecsElapsed() / 1e9);
            if (mainFrm.SkinMode != 3 || !engine.isActive()) {
                std::fprintf(stderr, "the skin %s did not load\n", name);
                return 1;
            }
            timer.restart();
            look.N110Click(0);
            settle(windows);
            off.push_back(timer.nsecsElapsed() / 1e9);
        }
        for (const auto &[label, values] :
             {std::pair{QStringLiteral("built-in -> %1"), on}, std::pair{QStringLiteral("%1 -> built-in"), off}}) {
            const double worst = *std::max_element(values.begin(), values.end());
            const bool met = median(values) <= GoalSeconds;
            allMet = allMet && met;
            std::printf("%-40s %8.4f s %8.4f s  %s\n", qPrintable(label.arg(QLatin1String(name))),
                        median(values), worst, met ? "ok" : "OVER GOAL");
        }
    }
    return allMet ? 0 : 1;
}
