// Switching between the views of the list window and preparing its popup menu for the view.
#include "TlstFrm.h"
#include "interfaces/SongTextInterface.h"

#include "TitleStrip.h"
#include "ui_TlstFrm.h"
#include "LibraryGrid.h"
#include "mediadata/LibraryCategories.h"
#include "mediadata/LibraryModel.h"

#include <QMenu>

QString TlstFrm::captionPadding()
{
    return QString(7, QLatin1Char(' ')) + QString(8, QChar(0x3000)) + QString(26, QLatin1Char(' '));
}

int TlstFrm::nodeCode(const QTreeWidgetItem *node)
{
    QString digits;
    for (const QTreeWidgetItem *item = node; item; item = item->parent()) {
        // Qt's position look-ups take a mutable item but do not change it.
        auto *mutableItem = const_cast<QTreeWidgetItem *>(item);
        const int position = item->parent() ? item->parent()->indexOfChild(mutableItem)
                                            : item->treeWidget()->indexOfTopLevelItem(mutableItem);
        digits.prepend(QString::number(position));
    }
    return digits.toInt();
}

QString TlstFrm::titleText() const
{
    return m_titleStrip->text();
}

void TlstFrm::selectPlayListNode()
{
    ui->TreeView1->setCurrentItem(ui->TreeView1->topLevelItem(0));
}

void TlstFrm::TreeView1Click()
{
    const QTreeWidgetItem *node = ui->TreeView1->currentItem();
    if (!node)
        return;
    const int mode = nodeCode(node);
    // A region or genre is shown under its category's title.
    const bool regionLevel = node->parent() && node->parent()->parent();
    const QString title = regionLevel ? node->parent()->text(0) : node->text(0);
    // "网络媒体库" itself shows nothing.
    if (mode == 2)
        return;
    SwitchListMode(mode, title);
}

void TlstFrm::SwitchListMode(int mode, const QString &title)
{
    if (mode >= 2) {
        // The view changes when the library's first rows come (libraryOpened).
        showLibraryView(mode, title);
        return;
    }
    if (mode != 0 && mode != 1)
        return;
    // A library view still on its way is not shown over this one.
    m_libraryRequest = {};
    m_grid->hide();
    ui->ToolButton1->show();
    ui->ToolButton2->show();
    ui->ToolButton6->show();
    m_titleStrip->setText(title);
    if (mode == 1) {
        ui->ListBox1->hide();
        ui->ValueListEditor1->show();
        // Favourites cleared and not saved come back from the file when shown again.
        if (m_favourites->count() == 0)
            LoadFavourites();
        FavLoaded = true;
    } else {
        ui->ValueListEditor1->hide();
        ui->ListBox1->show();
    }
    setWindowTitle(title + captionPadding());
    ListMode = mode;
    m_shownNode = ui->TreeView1->currentItem();
    rewireViewButtons();
    PopupMenu1Popup();
}

void TlstFrm::rewireViewButtons()
{
    disconnect(m_toolButton5Click);
    disconnect(m_toolButton6Click);
    if (ListMode == 1) {
        ui->ToolButton5->show();
        m_toolButton5Click =
            connect(ui->ToolButton5, &QToolButton::clicked, this, &TlstFrm::SearchFavourites);
        ui->ToolButton6->setMenu(nullptr);
        ui->ToolButton6->setPopupMode(QToolButton::DelayedPopup);
        ui->ToolButton6->setToolTip(QStringLiteral("立即保存收藏夹"));
        m_toolButton6Click =
            connect(ui->ToolButton6, &QToolButton::clicked, this, &TlstFrm::SaveFavourites);
    } else if (ListMode >= 2) {
        // The library: the search of the category, and taking its record into the favourites.
        ui->ToolButton5->show();
        ui->ToolButton5->setToolTip(N16->toolTip());
        m_toolButton5Click = connect(ui->ToolButton5, &QToolButton::clicked, this, &TlstFrm::N16Click);
        ui->ToolButton6->setMenu(nullptr);
        ui->ToolButton6->setPopupMode(QToolButton::DelayedPopup);
        ui->ToolButton6->setToolTip(QStringLiteral("收藏到我的收藏夹"));
        m_toolButton6Click = connect(ui->ToolButton6, &QToolButton::clicked, this, &TlstFrm::N14Click);
    } else {
        // The play list view searches the disk and adds what it finds, once the search is
        // wired; the library views' search is not part of the player yet.
        const bool search = ListMode == 0 && m_search;
        ui->ToolButton5->setVisible(search);
        if (search)
            m_toolButton5Click =
                connect(ui->ToolButton5, &QToolButton::clicked, this, &TlstFrm::ToolButton5Click);
        ui->ToolButton6->setMenu(m_list1);
        ui->ToolButton6->setPopupMode(QToolButton::InstantPopup);
        ui->ToolButton6->setToolTip(QStringLiteral("列表"));
    }
    ui->ToolButton6->setAccessibleName(ui->ToolButton6->toolTip());
}

void TlstFrm::PopupMenu1Popup()
{
    const bool favouritesView = ListMode == 1;
    ui->N11->setVisible(!favouritesView);
    ui->N12->setVisible(!favouritesView);
    ui->N19->setVisible(!favouritesView);
    ui->N13->setVisible(favouritesView);
    ui->N20->setVisible(
        favouritesView &&
        !StripLibraryMarks(m_favourites->nameAt(m_favourites->currentRow())).isEmpty());
}

void TlstFrm::setSongText(SongTextInterface *songText)
{
    m_songText = songText;
    ui->N20->setEnabled(songText != nullptr);
    // The grid's lyrics entry is enabled per record when its popup menu opens.
    if (songText && N18)
        connect(N18, &QAction::triggered, this, &TlstFrm::N18Click, Qt::UniqueConnection);
}

QString TlstFrm::currentLibraryName() const
{
    if (ListMode == 1)
        return StripLibraryMarks(m_favourites->nameAt(m_favourites->currentRow()));
    if (LibraryCategories::isLibraryCode(ListMode) && m_library->currentRow() >= 0)
        return m_library->currentRecord().name;
    return QString();
}

void TlstFrm::N18Click()
{
    const QString name = currentLibraryName();
    if (m_songText && !name.isEmpty())
        m_songText->ShowSongText(name, ListMode, true, false);
}

void TlstFrm::showPlayListView()
{
    ListMode = 0;
    ui->TreeView1->setCurrentItem(ui->TreeView1->topLevelItem(0));
    TreeView1Click();
}
