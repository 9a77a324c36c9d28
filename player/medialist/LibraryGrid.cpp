/*
 * Sets up the grid's fixed look and binds it to a LibraryModel and that model's selection. Delete,
 * Enter and double clicks act on the model's current row: Enter and double clicks activate it, and
 * Delete asks first, then reports the model's result in a message.
 */
#include "LibraryGrid.h"

#include "Dialogs.h"
#include "mediadata/LibraryModel.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>

LibraryGrid::LibraryGrid(QWidget *parent) : QTableView(parent)
{
    // The list window's style sheet picks the grid out by this name.
    setObjectName(QStringLiteral("DBGrid1"));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Fixed row heights let the view place a hundred thousand rows without measuring them.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    // Tab leaves the grid instead of stepping through its cells.
    setTabKeyNavigation(false);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit recordActivated();
    });
}

void LibraryGrid::setLibraryModel(LibraryModel *model)
{
    m_model = model;
    setModel(model);
    // Set after setModel, because setModel installs a fresh selection model of its own.
    setSelectionModel(model->selection());
    setColumnWidth(0, 145);
    setColumnWidth(1, 85);
}

void LibraryGrid::deleteCurrentRecord()
{
    if (!m_model || m_model->currentRow() < 0)
        return;
    const QString caption = QCoreApplication::applicationName();
    if (!Dialogs::askOkCancel(this, caption, QStringLiteral("删除这条记录吗？")))
        return;
    // A conflict gets its own notice, other failures are shown unless already reported, and a
    // success says nothing.
    m_model->deleteCurrent(this, [this, caption](const LibraryModel::Edit &result) {
        if (result.conflict)
            Dialogs::information(this, caption, QStringLiteral("该记录已被修改或删除"));
        else if (!result.ok && !result.alreadyReported)
            Dialogs::error(this, caption, result.error);
    });
}

void LibraryGrid::keyPressEvent(QKeyEvent *event)
{
    // Delete works bare or with Ctrl (the keypad flag aside); with Shift or Alt it goes on to the
    // table.
    if (event->key() == Qt::Key_Delete &&
        (event->modifiers() & ~Qt::KeypadModifier & ~Qt::ControlModifier) == 0) {
        deleteCurrentRecord();
        event->accept();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == 0) {
        if (m_model && m_model->currentRow() >= 0)
            emit recordActivated();
        // Accepted even with no current row, so Enter does not propagate to the parent.
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}
