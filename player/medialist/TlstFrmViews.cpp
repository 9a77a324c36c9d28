// Switching between the views of the list window and preparing its popup menu for the view.
#include "TlstFrm.h"

#include "TitleStrip.h"
#include "ui_TlstFrm.h"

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
    // "网络媒体库" itself shows nothing; the library's categories are not part of the player
    // yet, so their nodes do nothing either.
    if (mode >= 2)
        return;
    SwitchListMode(mode, title);
}

void TlstFrm::SwitchListMode(int mode, const QString &title)
{
    if (mode != 0 && mode != 1)
        return;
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
    rewireViewButtons();
    PopupMenu1Popup();
}

void TlstFrm::rewireViewButtons()
{
    disconnect(m_toolButton5Click);
    disconnect(m_toolButton6Click);
    if (ListMode == 1) {
        // The search of media files on disk is not part of the player yet; in the play list
        // the search button stays hidden until it is.
        ui->ToolButton5->show();
        m_toolButton5Click =
            connect(ui->ToolButton5, &QToolButton::clicked, this, &TlstFrm::SearchFavourites);
        ui->ToolButton6->setMenu(nullptr);
        ui->ToolButton6->setPopupMode(QToolButton::DelayedPopup);
        ui->ToolButton6->setToolTip(QStringLiteral("立即保存收藏夹"));
        m_toolButton6Click =
            connect(ui->ToolButton6, &QToolButton::clicked, this, &TlstFrm::SaveFavourites);
    } else {
        ui->ToolButton5->hide();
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

void TlstFrm::showPlayListView()
{
    ListMode = 0;
    ui->TreeView1->setCurrentItem(ui->TreeView1->topLevelItem(0));
    TreeView1Click();
}
