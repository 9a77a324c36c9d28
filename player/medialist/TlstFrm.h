#pragma once

#include "shell/PlayerWindows.h"

#include <QWidget>

class PlayList;

// The media list window. Its creation makes its list the play list of the whole player.
class TlstFrm : public QWidget
{
    Q_OBJECT
public:
    explicit TlstFrm(QWidget *parent = nullptr);

    void wire(const PlayerWindows &windows) { m_windows = windows; }

    PlayList &playList() const { return *m_playList; }

private:
    PlayerWindows m_windows;
    PlayList *m_playList = nullptr;
};
