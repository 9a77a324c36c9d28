// How long the player's dialogs take from the user's command to their first paint: the media
// search dialog ("搜索并播放", the main window's search button) and the system settings dialog
// ("系统设置"), each opened as the user opens it from the whole player, the first time and
// then again. Goal: 0.2 s. Run under Xvfb or with QT_QPA_PLATFORM=offscreen:
// windows_bench [rounds]
#include "BenchReport.h"
#include "ScratchPlayer.h"
#include "mainwindow/MainMenus.h"
#include "ui_TmainFrm.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Times one opening: from the command to the moment the dialog's first paint has been drawn
// and handed to the window system, after which the dialog is cancelled.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(const char *dialogClass) : m_dialogClass(dialogClass) {}

    qint64 open(const std::function<void()> &command)
    {
        m_painted = -1;
        qApp->installEventFilter(this);
        m_clock.start();
        command();
        qApp->removeEventFilter(this);
        return m_painted;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_painted >= 0 || event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto *dialog = qobject_cast<QDialog *>(static_cast<QWidget *>(watched)->window());
        if (!dialog || !dialog->inherits(m_dialogClass) || m_seen == dialog)
            return false;
        m_seen = dialog;
        // The rest of the window paints in the same pass; the zero timer runs after it.
        QTimer::singleShot(0, dialog, [this, dialog] {
            m_painted = m_clock.nsecsElapsed();
            m_seen = nullptr;
            dialog->reject();
        });
        return false;
    }

private:
    const char *m_dialogClass;
    QElapsedTimer m_clock;
    qint64 m_painted = -1;
    QDialog *m_seen = nullptr;
};

double median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return double(values[values.size() / 2]);
}

bool measure(const char *name, const char *dialogClass, int rounds,
             const std::function<void()> &command)
{
    FirstPaint paint(dialogClass);
    const qint64 first = paint.open(command);
    std::vector<qint64> again;
    for (int round = 1; round < rounds; ++round)
        again.push_back(paint.open(command));
    if (first < 0 || std::count(again.begin(), again.end(), -1) > 0) {
        std::printf("%s: the dialog never painted\n", name);
        return false;
    }
    char label[96];
    std::snprintf(label, sizeof label, "%s, first time", name);
    bool met = BenchReport::step(label, first);
    std::snprintf(label, sizeof label, "%s, again (median of %d)", name, rounds - 1);
    met = BenchReport::step(label, qint64(median(again))) && met;
    return met;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 6;
    ScratchPlayer player;
    TmainFrm &main = player.mainWindow();
    main.show();
    // The player at rest, as the user finds it before opening a dialog.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    bool met = measure("search dialog (搜索并播放)", "TsearchDlg", rounds,
                       [&main] { main.controls().SpeedButton6->click(); });
    met = measure("settings dialog (系统设置)", "TsetupDlg", rounds,
                  [&main] { main.menus().N2->trigger(); }) &&
          met;
    return met ? 0 : 1;
}
