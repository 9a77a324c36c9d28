#pragma once

#include <QWidget>

class MainWindowInterface;
class PlaybackController;

// The play settings window: rate, repeat count and the other settings of the playback
// controller.
class TvideosetFrm : public QWidget
{
    Q_OBJECT
public:
    explicit TvideosetFrm(QWidget *parent = nullptr);

    // Start-up wiring: the main window and the player whose settings this window shows.
    void wire(MainWindowInterface *main, PlaybackController *playback)
    {
        m_main = main;
        m_playback = playback;
    }

private:
    MainWindowInterface *m_main = nullptr;
    PlaybackController *m_playback = nullptr;
};
