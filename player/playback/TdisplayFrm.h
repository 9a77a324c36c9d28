#pragma once

#include "shell/PlayerWindows.h"

#include <QWidget>

class TdisplayFrm : public QWidget
{
    Q_OBJECT
public:
    explicit TdisplayFrm(QWidget *parent = nullptr);

    void wire(const PlayerWindows &windows) { m_windows = windows; }

private:
    PlayerWindows m_windows;
};
