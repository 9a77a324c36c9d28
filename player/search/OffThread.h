#pragma once

#include <functional>

class QObject;
class QThread;

namespace OffThread {

// Runs work on a thread of its own and returns when it is done, handling the window
// system's events meanwhile: windows repaint, timers tick and input reaches the windows a
// modal window leaves open. Work that reads a slow drive or a large tree never freezes them.
void run(const std::function<void()> &work);

// Starts work on a thread of its own and returns at once; then runs on this thread after
// it, unless context is gone by then. The thread frees itself once it has ended; the
// returned pointer lets an owner wait for it before freeing what the work uses.
QThread *start(const std::function<void()> &work, QObject *context,
               const std::function<void()> &then);

} // namespace OffThread
