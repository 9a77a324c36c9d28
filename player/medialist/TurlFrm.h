#pragma once

#include "shell/PlayerWindows.h"

#include <QDialog>

class TurlFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TurlFrm(QWidget *parent = nullptr);

    void wire(const PlayerWindows &windows) { m_windows = windows; }

private:
    PlayerWindows m_windows;
};
