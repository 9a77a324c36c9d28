#pragma once

#include <functional>
#include <memory>

class MpvBackend;
class QOpenGLContext;
class QWindow;

class QObject;

// Loads the system's OpenGL driver on a thread of its own (a few hundred milliseconds and some
// large libraries the first time, with a software driver), so that creating the picture's
// context afterwards does not hold the window thread. done runs on context's thread.
void warmOpenGl(QObject *context, std::function<void()> done);

// Whether a picture can be drawn through OpenGL on a thread of its own here; where it cannot,
// the caller draws with the software renderer instead.
std::unique_ptr<QOpenGLContext> threadedOpenGlContext();

// A native window that shows the backend's picture through context, drawn on a thread of its
// own: drawing a frame (compiling shaders, rendering subtitles, a large picture on a slow
// graphics card) then never holds the window thread.
QWindow *createMpvGlWindow(MpvBackend *backend, std::unique_ptr<QOpenGLContext> context);
