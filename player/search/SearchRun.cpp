#include "SearchRun.h"

#include "FileSearch.h"
#include "OffThread.h"
#include "TseekFrm.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace SearchRun {

namespace {
int g_running = 0;
}

// Centred over the window it serves, kept on that window's screen.
void placeOver(QWidget *wait, QWidget *owner)
{
    const QWidget *over = owner && owner->isVisible() ? owner->window() : nullptr;
    QScreen *screen = over ? over->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QRect place(QPoint(), wait->size());
    place.moveCenter(over ? over->frameGeometry().center() : area.center());
    place.moveLeft(qBound(area.left(), place.left(), area.right() - place.width()));
    place.moveTop(qBound(area.top(), place.top(), area.bottom() - place.height()));
    wait->move(place.topLeft());
}

bool running()
{
    return g_running > 0;
}

void replayToSink(const MediaSearch &search, const QStringList &found)
{
    if (!search.AddGroupedPlayMenuItem)
        return;
    for (const QString &path : found) {
        const qsizetype cut = path.lastIndexOf(QLatin1Char('/')) + 1;
        search.AddGroupedPlayMenuItem(path.left(cut), path.mid(cut));
    }
}

bool SearchWithProgress(QWidget *owner, MediaSearch &search, const QString &start,
                        const QString &mask, QStringList &result, bool *cancelled)
{
    // With no start, the folder picker's promise holds: the current location. Counted as a
    // folder typed with its separator, so its subfolders are searched.
    const QString from = start.isEmpty() ? QDir::currentPath() + QLatin1Char('/') : start;

    TseekFrm wait(owner);
    const QString text = QStringLiteral("正在搜索") + from + QStringLiteral("下的") + mask +
                         QStringLiteral("文件...");
    wait.Label1()->setText(text);
    wait.Label1()->setToolTip(text);
    SearchProgress progress;
    wait.follow(&progress);
    placeOver(&wait, owner);
    wait.show();
    QCoreApplication::processEvents();

    search.SearchBaseDepth = MediaSearch::CountSeparators(from);
    // The walk's own copy fills no menu: menus belong to this thread, and a cancelled walk
    // must leave them as they were.
    MediaSearch walk = search;
    walk.AddGroupedPlayMenuItem = nullptr;
    walk.progress = &progress;

    QStringList found;
    ++g_running;
    OffThread::run([&] { walk.SearchFiles(from, mask, found, false); });
    --g_running;
    wait.follow(nullptr);
    wait.hide();

    if (progress.cancelled()) {
        if (cancelled)
            *cancelled = true;
        return false;
    }
    if (cancelled)
        *cancelled = false;
    replayToSink(search, found);
    result += found;
    return !found.isEmpty();
}

} // namespace SearchRun
