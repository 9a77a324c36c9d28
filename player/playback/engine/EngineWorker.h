#pragma once

#include <functional>

class QObject;

namespace EngineWorker {

// Runs work on a thread of the engines' own and returns at once; then runs on context's thread
// after it, unless context is gone by then. work must own everything it touches (it may
// outlive context). Called on a thread with an event loop (the window thread).
void start(std::function<void()> work, QObject *context, std::function<void()> then);

} // namespace EngineWorker
