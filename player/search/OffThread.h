#pragma once

#include <functional>

class QObject;
class QThread;

namespace OffThread {

// Starts work on a thread of its own and returns at once; then runs on this thread after
// it, unless context is gone by then. The thread frees itself once it has ended; the
// returned pointer lets an owner wait for it before freeing what the work uses. Nothing here
// waits: slow work (a drive spinning up, a large tree) never holds the windows.
QThread *start(const std::function<void()> &work, QObject *context,
               const std::function<void()> &then);

} // namespace OffThread
