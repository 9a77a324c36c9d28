#pragma once

#include "shell/PlayerWindows.h"

#include <QWidget>

class TdisplayFrm : public QWidget
{
    Q_OBJECT
public:
    explicit TdisplayFrm(QWidget *parent = nullptr);

    void wire(const PlayerWindows &windows) { m_windows = windows; }

    // Per-medium fields of the playback controller. MediaLength and MediaPosition are in the
    // current engine's own unit (seconds or milliseconds), as last polled.
    QString CurrentFile;
    int ListIndex = 0;
    qint64 StartPosition = 0;
    qint64 MediaLength = 0;
    qint64 MediaPosition = 0;

private:
    PlayerWindows m_windows;
};
