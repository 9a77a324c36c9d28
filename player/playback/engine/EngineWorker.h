#pragma once

#include <functional>

class QObject;

namespace EngineWorker {

// Runs work on a thread of its own and returns at once; then runs on context's thread after
// it, unless context is gone by then. work must own everything it touches (it may outlive
// context); the thread frees itself when it ends.
void start(std::function<void()> work, QObject *context, std::function<void()> then);

} // namespace EngineWorker
