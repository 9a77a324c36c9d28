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

    // The view shown now (0 play list, 1 favourites, 2 and up the library) and the view the
    // current medium was started from.
    int ListMode = 0;
    int PlaySource = 0;

private:
    PlayerWindows m_windows;
    PlayList *m_playList = nullptr;
};
