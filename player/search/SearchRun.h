#pragma once

#include <QString>
#include <QStringList>

class MediaSearch;
class QWidget;

namespace SearchRun {

// Shows the wait window over owner and walks the tree from start on a thread of its own,
// with search's depth settings; the base depth is counted on start as typed. An empty start
// means the current folder. When the walk ends, its finds are appended to result and handed,
// in order, to search's menu sink on this thread. Returns whether anything was found. When
// the user cancels, *cancelled is set and neither result nor the sink hear of anything.
bool SearchWithProgress(QWidget *owner, MediaSearch &search, const QString &start,
                        const QString &mask, QStringList &result, bool *cancelled = nullptr);

// Whether a walk with its wait window is under way; the disc scan waits for it to end.
bool running();

// Hands each path of found to the sink as its folder and name, as the walk would have.
void replayToSink(const MediaSearch &search, const QStringList &found);

} // namespace SearchRun
