#pragma once

#include <QTableView>

class LibraryModel;

// The library grid of the list window: the current category's records in two columns,
// "名称" (145 pixels) and "说明" (85 pixels), without a title row; whole rows are selected and
// the selection stays visible; nothing is edited in place. The delete key asks first and then
// deletes the current record; a failure shows the database's message. Enter plays the current
// record as a double click does.
class LibraryGrid : public QTableView
{
    Q_OBJECT
public:
    explicit LibraryGrid(QWidget *parent = nullptr);

    void setLibraryModel(LibraryModel *model);
    LibraryModel *libraryModel() const { return m_model; }

    // Asks "删除这条记录吗？" and deletes the current record on OK.
    void deleteCurrentRecord();

signals:
    // A double click on a record, or Enter: the list window plays it.
    void recordActivated();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    LibraryModel *m_model = nullptr;
};
