#pragma once

#include <QLabel>

// A one-line label that keeps its whole text (text(), the hint) but draws it shortened in the
// middle when it is wider than the label: a deep folder path keeps its start and its end.
class ElidingLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override;
};
