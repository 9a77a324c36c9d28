#pragma once

#include "shell/PlayerWindows.h"

#include <QWidget>

class TvideosetFrm : public QWidget
{
    Q_OBJECT
public:
    explicit TvideosetFrm(QWidget *parent = nullptr);

    void wire(const PlayerWindows &windows) { m_windows = windows; }

private:
    PlayerWindows m_windows;
};
