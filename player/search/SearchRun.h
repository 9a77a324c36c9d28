#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class MediaSearch;
class QObject;
class QWidget;

namespace SearchRun {

// What a walk with its wait window came to: the paths found, in order, or the user's cancel.
struct Outcome
{
    QStringList found;
    bool cancelled = false;
};
using Done = std::function<void(const Outcome &outcome)>;

// Shows the wait window over owner and walks the tree from start on a worker thread,
// with search's depth settings; the base depth is counted on start as typed. An empty start
// means the current folder. Returns at once: done runs on this thread, unless context is gone
// by then, when the walk has ended, or as soon as the user cancels it (取消, Esc, the window's
// close), even while the walk still waits on a slow folder; what a cancelled walk finds is
// dropped. Nothing is handed to search's menu sink: the caller does that (replayToSink) once
// it has decided what the finds replace.
void SearchWithProgress(QWidget *owner, MediaSearch &search, const QString &start,
                        const QString &mask, QObject *context, Done done);

// Whether a walk started here is still reading; the disc scan waits for it to end.
bool running();

// Hands each path of found to the sink as its folder and name, as the walk would have.
void replayToSink(const MediaSearch &search, const QStringList &found);

} // namespace SearchRun
