#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class SearchProgress;
class QTimer;

namespace Ui {
class TseekFrm;
}

// The wait window of a running search: a busy picture, the text of the search, the folder
// being read and a cancel button. It has no caption buttons; cancel is the way out, and so
// are Esc and the window manager's close.
class TseekFrm : public QWidget
{
    Q_OBJECT
public:
    explicit TseekFrm(QWidget *owner = nullptr);
    ~TseekFrm() override;

    QLabel *Label1() const;
    // Shows the folder that the walk reads now; cancel stops it.
    void follow(SearchProgress *progress);

signals:
    void cancelRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showFolder();
    void cancel();

    std::unique_ptr<Ui::TseekFrm> m_ui;
    SearchProgress *m_progress = nullptr;
    QTimer *m_folderTimer;
};
