#pragma once

#include <QTreeWidget>

// The category tree of the list window. The keyboard chooses a view as the mouse does: the
// node the highlight moves to (arrows, Home, End, the page keys, typing) is chosen at once, and
// Enter or Space chooses the highlighted node again.
class CategoryTree : public QTreeWidget
{
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;

signals:
    // The highlight was moved to node by a key.
    void highlightMoved(QTreeWidgetItem *node);
    // Enter or Space on the highlighted node.
    void nodeEntered(QTreeWidgetItem *node);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
