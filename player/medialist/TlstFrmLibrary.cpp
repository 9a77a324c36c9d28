// The list window's views of the network media library: the grid of one category, its
// search, its popup menu, playing, editing and taking a record into the favourites.
#include "TlstFrm.h"

#include "Dialogs.h"
#include "LibraryGrid.h"
#include "TitleStrip.h"
#include "LibraryViewTexts.h"
#include "TNetMFrm.h"
#include "TurlFrm.h"
#include "mediadata/LibraryCategories.h"
#include "mediadata/LibraryDatabase.h"
#include "mediadata/LibraryImport.h"
#include "mediadata/LibraryModel.h"
#include "mediadata/LibraryStatements.h"
#include "ui_TlstFrm.h"

#include <QCoreApplication>
#include <QMenu>

void TlstFrm::setUpLibrary()
{
    m_library = new LibraryModel(this);
    m_grid = new LibraryGrid(ui->Panel1);
    m_grid->setLibraryModel(m_library);
    m_grid->setAccessibleName(QStringLiteral("网络媒体库"));
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->hide();
    ui->Panel1Layout->addWidget(m_grid);

    m_popupMenu2 = new QMenu(this);
    m_popupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    N17 = m_popupMenu2->addAction(QStringLiteral("编辑..."));
    N17->setObjectName(QStringLiteral("N17"));
    N14 = m_popupMenu2->addAction(QStringLiteral("收藏"));
    N14->setObjectName(QStringLiteral("N14"));
    N14->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    m_popupMenu2->addSeparator();
    N16 = m_popupMenu2->addAction(QStringLiteral("搜索..."));
    N16->setObjectName(QStringLiteral("N16"));
    N16->setToolTip(QStringLiteral("搜索"));
    N18 = m_popupMenu2->addAction(QStringLiteral("歌词..."));
    N18->setObjectName(QStringLiteral("N18"));
    N18->setVisible(false);
    // Enabled for a record once a song-text window is handed in (setSongText).
    N18->setEnabled(false);
    // Beyond the classic menu: fill the category with the user's own streams.
    m_importList = m_popupMenu2->addAction(QStringLiteral("导入列表..."));
    m_importList->setObjectName(QStringLiteral("ImportList"));
    for (QAction *action : m_popupMenu2->actions()) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_grid->addAction(action);
    }
    connect(m_popupMenu2, &QMenu::aboutToShow, this, &TlstFrm::PopupMenu2Popup);
    connect(N17, &QAction::triggered, this, &TlstFrm::N17Click);
    connect(N14, &QAction::triggered, this, &TlstFrm::N14Click);
    connect(N16, &QAction::triggered, this, &TlstFrm::N16Click);
    connect(m_importList, &QAction::triggered, this, &TlstFrm::ImportListClick);
    connect(m_grid, &LibraryGrid::recordActivated, this, &TlstFrm::DBGrid1DblClick);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_popupMenu2->popup(m_grid->viewport()->mapToGlobal(pos)); });
}

LibraryGrid *TlstFrm::DBGrid1() const
{
    return m_grid;
}

QMenu *TlstFrm::PopupMenu2() const
{
    return m_popupMenu2;
}

bool TlstFrm::showLibraryView(int mode, const QString &title)
{
    QString error;
    if (!LibraryDatabase::ensureOpen(&error)) {
        showError(error);
        return false;
    }
    QCoreApplication::processEvents();
    if (QueryLibrary(mode, QString()) < 0)
        return false;
    ui->ListBox1->hide();
    ui->ValueListEditor1->hide();
    ui->ToolButton1->hide();
    ui->ToolButton2->hide();
    m_grid->show();
    m_titleStrip->setText(LibraryViewTexts::title(title));
    return true;
}

int TlstFrm::QueryLibrary(int code, const QString &text)
{
    if (code == 0)
        return 0;
    const QString table = LibraryCategories::tableFor(code);
    if (table.isEmpty()) {
        showMessage(QString::number(ListMode) + QStringLiteral("无此号！"));
        return 0;
    }
    QString error;
    if (!LibraryDatabase::ensureOpen(&error) ||
        !m_library->run(LibraryStatements::category(code, text, LibraryDatabase::engine()), table,
                        &error)) {
        showError(error);
        return -1;
    }
    return m_library->recordCount();
}

void TlstFrm::DBGrid1DblClick()
{
    const LibraryRecord record = m_library->currentRecord();
    playMedia(record.address, record.name);
}

void TlstFrm::PopupMenu2Popup()
{
    const bool library = LibraryCategories::isLibraryCode(ListMode);
    N18->setVisible(library);
    if (library)
        N18->setText(LibraryViewTexts::songTextEntry(ListMode));
    const bool hasRecord = library && m_library->currentRow() >= 0;
    N17->setEnabled(hasRecord);
    N14->setEnabled(hasRecord);
    N18->setEnabled(hasRecord && m_songText != nullptr);
    N16->setEnabled(library);
    m_importList->setEnabled(library);
}

void TlstFrm::N14Click()
{
    if (m_library->currentRow() < 0)
        return;
    const LibraryRecord record = m_library->currentRecord();
    if (record.address.isEmpty())
        return;
    AddFavourite(record.name, record.address, fkLibrary);
    showMessage(QStringLiteral("已成功添加到我的收藏夹!"));
}

void TlstFrm::N16Click()
{
    TurlFrm search(this);
    const QTreeWidgetItem *node = ui->TreeView1->currentItem();
    const QString caption = LibraryViewTexts::searchCaption(ListMode, node ? node->text(0) : QString());
    if (caption.isEmpty()) {
        showMessage(QString::number(ListMode) + QStringLiteral("无法定位到数据库！"));
        return;
    }
    search.prepareSearch(caption, QStringLiteral("您可以输入"), LibraryViewTexts::searchHint(ListMode));
    if (!search.runModal())
        return;
    const QString text = search.address();
    if (text.isEmpty())
        return;
    if (QueryLibrary(ListMode, text) == 0)
        showMessage(QStringLiteral("Sorry,没有找到您要的东西!"));
}

void TlstFrm::N17Click()
{
    TNetMFrm::editCurrentRecord(this, *m_library, ListMode);
}

void TlstFrm::ImportListClick()
{
    if (!LibraryCategories::isLibraryCode(ListMode))
        return;
    const QStringList files = askForListFile(
        QStringLiteral("导入媒体列表到") + titleText(),
        QStringLiteral("媒体列表(*.m3u;*.m3u8;*.pls)|*.m3u;*.m3u8;*.pls|所有文件(*.*)|*"));
    if (files.isEmpty())
        return;
    QString error;
    const int added = LibraryImport::importFile(files.first(), ListMode, &error);
    if (added < 0) {
        showError(error);
        return;
    }
    // Shown again from the start, so the new records appear at the end of the category.
    QueryLibrary(ListMode, QString());
    showMessage(QStringLiteral("已导入%1个媒体。").arg(added));
}
