#pragma once

#include <QProgressBar>

// The download gauge: a flat blue bar in a thin frame whose percentage is drawn across it in
// reversed colours (white over the bar, blue over the rest), so it reads at any position even
// in a bar only 12 pixels high.
class GaugeBar : public QProgressBar
{
    Q_OBJECT

public:
    using QProgressBar::QProgressBar;

protected:
    void paintEvent(QPaintEvent *event) override;
};
