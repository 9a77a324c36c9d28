#pragma once

#include <QFuture>

#include <functional>

class QObject;

// Worker threads made together once and then reused. Starting a thread waits for the dynamic
// loader, and a thread loading a library holds the loader for the whole load: the engine's two
// hundred libraries, a software graphics driver, each take a tenth of a second or more. The
// window thread must not start a thread then, and with these it never does: all of them start
// at once on first use, before the first such load.
namespace KeptThreads {

// Runs work on a kept thread and returns at once. The future finishes when work has.
QFuture<void> run(std::function<void()> work);

// Runs work on a kept thread and returns at once; then runs on context's thread after it,
// unless context is gone by then. work must own everything it touches (it may outlive
// context). Called on a thread with an event loop (the window thread). The future finishes
// when work has, for an owner that must wait for it before freeing what work uses.
QFuture<void> start(std::function<void()> work, QObject *context, std::function<void()> then);

} // namespace KeptThreads
