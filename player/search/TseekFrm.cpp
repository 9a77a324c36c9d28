#include "TseekFrm.h"

#include "FileSearch.h"
#include "ui_TseekFrm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>

TseekFrm::TseekFrm(QWidget *owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_ui(std::make_unique<Ui::TseekFrm>()), m_folderTimer(new QTimer(this))
{
    m_ui->setupUi(this);
    setFixedSize(282, 65);
    // The player's other windows stay drawn and its timers run, but no command can start
    // while the walk is under way and change the lists it will fill.
    setWindowModality(Qt::ApplicationModal);
    connect(m_ui->CancelBtn, &QPushButton::clicked, this, &TseekFrm::cancel);
    // The folder text follows the walk at a pace a reader can take in, however fast it runs.
    m_folderTimer->setInterval(150);
    connect(m_folderTimer, &QTimer::timeout, this, &TseekFrm::showFolder);
}

TseekFrm::~TseekFrm()
{
    qApp->removeEventFilter(this);
}

void TseekFrm::cancel()
{
    if (!m_ui->CancelBtn->isEnabled())
        return;
    m_ui->CancelBtn->setEnabled(false);
    if (m_progress)
        m_progress->cancel();
    emit cancelRequested();
}

QLabel *TseekFrm::Label1() const
{
    return m_ui->Label1;
}

void TseekFrm::follow(SearchProgress *progress)
{
    m_progress = progress;
    if (progress)
        m_folderTimer->start();
    else
        m_folderTimer->stop();
}

void TseekFrm::showFolder()
{
    if (!m_progress)
        return;
    const QString folder = m_progress->folder();
    m_ui->Label2->setText(folder);
    m_ui->Label2->setToolTip(folder);
}

void TseekFrm::closeEvent(QCloseEvent *event)
{
    // The window manager's close (Alt+F4) means cancel, never a window gone under the walk.
    event->ignore();
    cancel();
}

// While the window shows, Esc in it is its own: the player's key table, which sees every key
// of every window first, would otherwise also take it as its full-screen key. Installed
// after that table, this filter is asked before it.
void TseekFrm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    qApp->installEventFilter(this);
}

void TseekFrm::hideEvent(QHideEvent *event)
{
    qApp->removeEventFilter(this);
    QWidget::hideEvent(event);
}

bool TseekFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this) {
        cancel();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
