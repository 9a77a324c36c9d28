#pragma once

#include "mediadata/LibraryModel.h"
#include "mediadata/LibraryRecord.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class TNetMFrm;
}

// The net media record window: edits the current record of the library query. Its fields
// stand for the record's "名称", "地址", "国别", "说明" and "内容"; for films the description
// is chosen among the eight genres in a radio group laid over the description field. The
// hidden category group holds "类型" and names the window ("设置网络电视", …).
//
// OK writes the record through the poster (the library query's post, committed at once) and
// closes the window when the write is done; when the database refuses, its message is shown
// and the window stays open with what the user typed, so nothing is lost. When someone else
// changed the record since it was shown, nothing is written: the window says so and shows the
// record as it is now (or closes, when it has been deleted). Cancel leaves the record as it was.
class TNetMFrm : public QDialog
{
    Q_OBJECT
public:
    using Poster = std::function<void(const LibraryRecord &shown, const LibraryRecord &changed,
                                      LibraryModel::EditDone done)>;

    explicit TNetMFrm(QWidget *parent = nullptr);
    ~TNetMFrm() override;

    Ui::TNetMFrm &controls() const { return *ui; }

    // Labels and layout for the category of a view code (films: 50 pixels taller, genre
    // choice shown); false, changing nothing, for a code outside the library.
    bool setCategory(int listMode);
    // Puts a record into the fields (the data source's current record) and names the window.
    void setRecord(const LibraryRecord &record);
    // The record as the fields hold it now.
    LibraryRecord record() const;
    void setPoster(Poster poster) { m_poster = std::move(poster); }

    // Edits the current record of a library query shown in the view listMode: the whole
    // "编辑..." command of the library grid. The record is read as it is now first, and the
    // window opens when it has come. Messages go through the dialog seam.
    static void editCurrentRecord(QWidget *owner, LibraryModel &query, int listMode);

    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void posted(const LibraryModel::Edit &result);

    std::unique_ptr<Ui::TNetMFrm> ui;
    LibraryRecord m_record;
    Poster m_poster;
    bool m_film = false;
    bool m_posting = false;
};
