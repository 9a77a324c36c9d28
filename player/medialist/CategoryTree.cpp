/*
 * Turns key presses into two signals: Enter or Space emits nodeEntered for the current node, and
 * other keys go to the tree first.
 */
#include "CategoryTree.h"

#include <QKeyEvent>

void CategoryTree::keyPressEvent(QKeyEvent *event)
{
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int key = event->key();
    if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        if (QTreeWidgetItem *node = currentItem())
            emit nodeEntered(node);
        event->accept();
        return;
    }
    QTreeWidgetItem *before = currentItem();
    QTreeWidget::keyPressEvent(event);
    // A key that leaves the current item where it was emits nothing.
    if (QTreeWidgetItem *after = currentItem(); after && after != before)
        emit highlightMoved(after);
}
