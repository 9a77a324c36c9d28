#pragma once

#include <QWidget>

class QTimer;

// The busy picture of the wait window: a magnifying glass sweeping over a folder of files in
// eight frames, over and over, while a search runs.
class SeekAnimation : public QWidget
{
    Q_OBJECT
public:
    static constexpr int FrameCount = 8;

    explicit SeekAnimation(QWidget *parent = nullptr);

    int frame() const { return m_frame; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer *m_timer;
    int m_frame = 0;
};
