#pragma once

class MpvBackend;
class QWidget;

// The window a backend draws into: OpenGL where a context can be had (X11, Wayland), the
// software renderer elsewhere (offscreen test runs, machines without OpenGL).
QWidget *createMpvVideoWidget(MpvBackend *backend, QWidget *parent);
// A black window for a backend that shows no picture.
QWidget *createBlankVideoWidget(QWidget *parent);
