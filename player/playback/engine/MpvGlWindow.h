#pragma once

#include <functional>

class MpvBackend;
class QObject;
class QWindow;

// Loads the system's OpenGL driver on a worker (a few hundred milliseconds and some large
// libraries the first time, with a software driver) and asks there whether OpenGL works on
// other threads, so that neither holds the window thread. done runs on context's thread.
void warmOpenGl(QObject *context, std::function<void()> done);

// Whether a picture can be drawn through OpenGL on a thread of its own here; where it cannot,
// the caller draws with the software renderer instead.
bool threadedOpenGlAvailable();

// A native window that shows the backend's picture through an OpenGL context of its own,
// made and drawn on a thread of its own: making the context, drawing a frame (compiling
// shaders, rendering subtitles, a large picture on a slow graphics card) then never holds the
// window thread.
QWindow *createMpvGlWindow(MpvBackend *backend);
