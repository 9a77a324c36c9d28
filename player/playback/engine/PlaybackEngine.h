#pragma once

#include "MediaBackend.h"

#include <QPointer>
#include <QWidget>

#include <memory>

// The window an engine's picture is shown in. The backend's drawing surface is made the first
// time the window shows: a medium without a picture never loads OpenGL, which costs tens of
// megabytes and a noticeable start. The surface is shown only while the medium has a picture
// (or may still turn out to have one): it keeps the last frame it drew, and a medium without
// a picture never draws it again, so the window shows black instead.
class LazyVideoView : public QWidget
{
public:
    LazyVideoView(MediaBackend *backend, QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createSurface();
    void followPicture();

    QPointer<MediaBackend> m_backend;
    QPointer<QWidget> m_surface;
    bool m_preparing = false;
};

// What the three engines share: a backend of their own, and the window the backend draws into,
// a child of the window that hosts the engine. The picture window goes before the backend, as
// libmpv wants its render contexts gone before the player.
class PlaybackEngine : public QObject
{
    Q_OBJECT
public:
    PlaybackEngine(std::unique_ptr<MediaBackend> backend, QWidget *host);
    ~PlaybackEngine() override;

    // Starts the backend and creates the picture window, hidden. False, with the library's
    // reason, when it cannot run.
    bool start(QString *error);

    QWidget *view() const { return m_view; }
    MediaBackend &backend() const { return *m_backend; }

    // Karaoke: both speakers play the left channel (-1) or the right one (1), or each its own
    // (0). Not an operation of the engines the player was designed for, but all three play
    // through the same audio mix here, so each takes the modes; a balance set meanwhile is
    // kept. Other values do nothing.
    void setChannelMode(int mode);

protected:
    // Hands the channel source and the speakers' gains to the backend.
    void applyChannelMix();
    MediaBackend::ChannelSource m_channelSource = MediaBackend::ChannelSource::Stereo;
    double m_leftGain = 1.0;
    double m_rightGain = 1.0;

    // Whole milliseconds of a time in seconds.
    static int toMilliseconds(double seconds) { return int(seconds * 1000.0 + 0.5); }

    std::unique_ptr<MediaBackend> m_backend;
    QPointer<QWidget> m_view;
    QPointer<QWidget> m_host;
};

// "m:ss", or "h:mm:ss" from one hour on.
QString clockText(double seconds);
