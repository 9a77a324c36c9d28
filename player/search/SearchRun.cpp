#include "SearchRun.h"

#include "FileSearch.h"
#include "KeptThreads.h"
#include "TseekFrm.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>

#include <memory>

namespace SearchRun {

namespace {

// Walks still reading, cancelled ones included until their thread has ended.
int g_running = 0;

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

// What the walk's thread fills and the window thread reads once it has ended. Shared, so a
// walk whose window and caller are gone still writes into memory that exists.
struct WalkData
{
    MediaSearch search;
    SearchProgress progress;
    QStringList found;
};

// One walk from its start to its outcome: the wait window and the continuation. It lives on
// context, so it goes (wait window and all) when the caller goes; the thread then ends by
// itself and its finds are dropped.
class Walk : public QObject
{
public:
    Walk(QWidget *owner, QObject *context, Done done)
        : QObject(context), m_wait(new TseekFrm(owner)), m_done(std::move(done))
    {
        connect(m_wait, &TseekFrm::cancelRequested, this, [this] { finish(true); });
    }
    ~Walk() override { delete m_wait; }

    TseekFrm *wait() const { return m_wait; }

    void start(const std::shared_ptr<WalkData> &data, const QString &from, const QString &mask)
    {
        m_data = data;
        ++g_running;
        m_wait->follow(&data->progress);
        KeptThreads::start(
            [data, from, mask] {
                data->search.SearchFiles(from, mask, data->found, false);
                // Counted down at the work's own end, whoever still waits for it.
                QMetaObject::invokeMethod(
                    qApp, [] { --g_running; }, Qt::QueuedConnection);
            },
            this, [this] { finish(false); });
    }

private:
    void finish(bool cancelled)
    {
        if (m_finished)
            return;
        m_finished = true;
        if (cancelled)
            m_data->progress.cancel();
        if (m_wait) {
            m_wait->follow(nullptr);
            m_wait->hide();
        }
        Outcome outcome;
        outcome.cancelled = cancelled;
        if (!cancelled)
            outcome.found = m_data->found;
        // The continuation may start another command or end its caller: this walk is
        // done with either way.
        deleteLater();
        if (m_done)
            m_done(outcome);
    }

    // Freed by this walk, not left to an owner that may live on; gone already when that
    // owner went first.
    QPointer<TseekFrm> m_wait;
    Done m_done;
    std::shared_ptr<WalkData> m_data;
    bool m_finished = false;
};

} // namespace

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

void SearchWithProgress(QWidget *owner, MediaSearch &search, const QString &start,
                        const QString &mask, QObject *context, Done done)
{
    // With no start, the folder picker's promise holds: the current location. Counted as a
    // folder typed with its separator, so its subfolders are searched.
    const QString from = start.isEmpty() ? QDir::currentPath() + QLatin1Char('/') : start;

    auto *walk = new Walk(owner, context, std::move(done));
    TseekFrm *wait = walk->wait();
    const QString text = QStringLiteral("正在搜索") + from + QStringLiteral("下的") + mask +
                         QStringLiteral("文件...");
    wait->Label1()->setText(text);
    wait->Label1()->setToolTip(text);
    placeOver(wait, owner);
    wait->show();

    search.SearchBaseDepth = MediaSearch::CountSeparators(from);
    // The walk's own copy fills no menu: menus belong to this thread, and a cancelled walk
    // must leave them as they were.
    auto data = std::make_shared<WalkData>();
    data->search = search;
    data->search.AddGroupedPlayMenuItem = nullptr;
    data->search.progress = &data->progress;
    walk->start(data, from, mask);
}

} // namespace SearchRun
