#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TsearchDlg;
}

// The search dialog: where to start, which file type, and whether the results replace the
// play list or join it. It reads its two settings when created and writes them whenever it
// closes, on OK and on Cancel alike. A new dialog is made for each search.
class TsearchDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int AddToList = 0;  // "添加到媒体列表中"
    static constexpr int UpdateList = 1; // "更新媒体列表"

    explicit TsearchDlg(QWidget *owner = nullptr);
    ~TsearchDlg() override;

    Ui::TsearchDlg &controls() const { return *m_ui; }

    QString startFolder() const;
    int typeIndex() const;
    QString mask() const;
    // RadioGroup1's item index: AddToList or UpdateList.
    int handling() const;
    void setHandling(int item);

    void FormCreate();
    void SpeedButton1Click();
    void FormClose();

    // Where a search starts when the settings name no folder: the user's music folder when
    // there is one, else the home folder.
    static QString defaultStartFolder();

    void done(int result) override;

private:
    std::unique_ptr<Ui::TsearchDlg> m_ui;
};
