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
#include "mediadata/LibraryService.h"
#include "ui_TlstFrm.h"

#include <QMenu>

#include <utility>

void TlstFrm::setUpLibrary()
{
    // Every other library method uses m_library, m_grid and m_popupMenu2 without checking them, so
    // this must have run before any of them.
    m_libraryService = new LibraryService(this);
    m_library = new LibraryModel(m_libraryService, this);
    connect(m_library, &LibraryModel::opened, this, &TlstFrm::libraryOpened);
    connect(m_library, &LibraryModel::failed, this, &TlstFrm::libraryFailed);
    connect(m_library, &LibraryModel::moveDone, this, [this] {
        // std::exchange reads and clears the flag in one step. A step that was waiting for its
        // page plays exactly once, and a move nobody asked to play plays nothing.
        if (std::exchange(m_playWhenMoved, false))
            DBGrid1DblClick();
    });
    m_grid = new LibraryGrid(ui->Panel1);
    m_grid->setLibraryModel(m_library);
    m_grid->setAccessibleName(QStringLiteral("网络媒体库"));
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid stays hidden until a library view's first rows have come (libraryOpened).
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
    // Shown only for library views, by PopupMenu2Popup, which also sets its text to lyrics or
    // introduction.
    N18->setVisible(false);
    // Enabled for a record once a song-text window is handed in (setSongText).
    N18->setEnabled(false);
    // Beyond the classic menu: fill the category with the user's own streams.
    m_importList = m_popupMenu2->addAction(QStringLiteral("导入列表..."));
    m_importList->setObjectName(QStringLiteral("ImportList"));
    for (QAction *action : m_popupMenu2->actions()) {
        // Each action is added to the grid so its shortcut, such as Ctrl+N for 收藏, works while the
        // grid has focus. WidgetWithChildrenShortcut keeps it from firing elsewhere in the window.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_grid->addAction(action);
    }
    connect(m_popupMenu2, &QMenu::aboutToShow, this, &TlstFrm::PopupMenu2Popup);
    connect(N17, &QAction::triggered, this, &TlstFrm::N17Click);
    connect(N14, &QAction::triggered, this, &TlstFrm::N14Click);
    connect(N16, &QAction::triggered, this, &TlstFrm::N16Click);
    connect(m_importList, &QAction::triggered, this, &TlstFrm::ImportListClick);
    connect(m_grid, &LibraryGrid::recordActivated, this, &TlstFrm::DBGrid1DblClick);
    // The requested position is taken as relative to the grid's viewport and mapped to the screen
    // from there.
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

void TlstFrm::showLibraryView(int mode, const QString &title)
{
    // An unknown category code is reported and the tree selection goes back to the node of the
    // view shown; nothing is requested.
    if (LibraryCategories::tableFor(mode).isEmpty()) {
        showMessage(QString::number(mode) + QStringLiteral("无此号！"));
        ui->TreeView1->setCurrentItem(m_shownNode);
        return;
    }
    // The request keeps the tree node current now. The view itself switches only in libraryOpened,
    // so ListMode and the buttons stay with the old view until rows come.
    m_libraryRequest = {LibraryRequest::View, mode, title, ui->TreeView1->currentItem()};
    m_library->open(mode, QString());
}

void TlstFrm::libraryOpened()
{
    // Taking the request clears it. An opened signal with no request of its own then falls to None
    // and changes nothing.
    const LibraryRequest request = std::exchange(m_libraryRequest, {});
    switch (request.kind) {
    case LibraryRequest::View:
        ui->ListBox1->hide();
        ui->ValueListEditor1->hide();
        ui->ToolButton1->hide();
        ui->ToolButton2->hide();
        m_grid->show();
        m_titleStrip->setText(LibraryViewTexts::title(request.title));
        setWindowTitle(titleText() + captionPadding());
        // ListMode changes only here, once rows exist; the view's buttons are then rewired for the
        // new mode.
        ListMode = request.mode;
        m_shownNode = request.node;
        rewireViewButtons();
        break;
    case LibraryRequest::Search:
        if (m_library->recordCount() == 0)
            showMessage(QStringLiteral("Sorry,没有找到您要的东西!"));
        break;
    // A plain re-query (QueryLibrary with empty text, as after an import) needs nothing beyond the
    // rows.
    case LibraryRequest::None:
        break;
    }
}

void TlstFrm::libraryFailed(const LibraryReply &reply)
{
    const LibraryRequest request = std::exchange(m_libraryRequest, {});
    // An outage is told once; the view shown stays, its tree node included.
    if (!reply.alreadyReported)
        showError(reply.error);
    // The node shown is restored only if the user has not picked another node since the request.
    if (request.kind == LibraryRequest::View && ui->TreeView1->currentItem() == request.node)
        ui->TreeView1->setCurrentItem(m_shownNode);
}

void TlstFrm::QueryLibrary(int code, const QString &text)
{
    // Code 0 is the play list view, which has no query.
    if (code == 0)
        return;
    if (LibraryCategories::tableFor(code).isEmpty()) {
        showMessage(QString::number(ListMode) + QStringLiteral("无此号！"));
        return;
    }
    // Empty text means the category from its start with no follow-up (None); any text is a search
    // whose empty result gets a message. The node stays null because a query never switches the
    // view.
    m_libraryRequest = {text.isEmpty() ? LibraryRequest::None : LibraryRequest::Search, code,
                        QString(), nullptr};
    m_library->open(code, text);
}

void TlstFrm::playCurrentRecord()
{
    // A step past the rows read so far plays once its page has come.
    if (m_library->isMovePending())
        m_playWhenMoved = true;
    else
        DBGrid1DblClick();
}

void TlstFrm::DBGrid1DblClick()
{
    const LibraryRecord record = m_library->currentRecord();
    playMedia(record.address, record.name);
}

void TlstFrm::PopupMenu2Popup()
{
    // In the play list or favourites view every grid entry is disabled and 歌词 hidden. In a library
    // view without a current record, only 搜索 and 导入列表 are enabled.
    const bool library = LibraryCategories::isLibraryCode(ListMode);
    N18->setVisible(library);
    if (library)
        N18->setText(LibraryViewTexts::songTextEntry(ListMode));
    const bool hasRecord = library && m_library->currentRow() >= 0;
    N17->setEnabled(hasRecord);
    N14->setEnabled(hasRecord);
    // Lyrics also need a song-text window, handed in through setSongText.
    N18->setEnabled(hasRecord && m_songText != nullptr);
    N16->setEnabled(library);
    m_importList->setEnabled(library);
}

void TlstFrm::N14Click()
{
    if (m_library->currentRow() < 0)
        return;
    const LibraryRecord record = m_library->currentRecord();
    // With the address checked here, AddFavourite always appends, so the success message holds.
    if (record.address.isEmpty())
        return;
    AddFavourite(record.name, record.address, fkLibrary);
    showMessage(QStringLiteral("已成功添加到我的收藏夹!"));
}

void TlstFrm::N16Click()
{
    // The search uses its own dialog rather than the shared URL window.
    TurlFrm search(this);
    const QTreeWidgetItem *node = ui->TreeView1->currentItem();
    const QString caption = LibraryViewTexts::searchCaption(ListMode, node ? node->text(0) : QString());
    // An empty caption means the view shown has no searchable table.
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
    // The search replaces the rows of the category shown. The message for no result comes from
    // libraryOpened.
    QueryLibrary(ListMode, text);
}

void TlstFrm::N17Click()
{
    TNetMFrm::editCurrentRecord(this, *m_library, ListMode);
}

void TlstFrm::ImportListClick()
{
    if (!LibraryCategories::isLibraryCode(ListMode))
        return;
    // The filter takes the same "description|patterns" pairs as the other file dialogs; only the
    // first chosen file is imported.
    const QStringList files = askForListFile(
        QStringLiteral("导入媒体列表到") + titleText(),
        QStringLiteral("媒体列表(*.m3u;*.m3u8;*.pls)|*.m3u;*.m3u8;*.pls|所有文件(*.*)|*"));
    if (files.isEmpty())
        return;
    const QString path = files.first();
    // The code is captured by value, so the reply refers to the category imported into even if the
    // view has changed meanwhile.
    const int code = ListMode;
    m_libraryService->submit(
        this,
        [path, code] {
            // The work function captures only the path and the code. A negative count from the
            // import marks failure, and its error text is in the reply.
            LibraryReply reply;
            reply.count = LibraryImport::importFile(path, code, &reply.error);
            reply.ok = reply.count >= 0;
            return reply;
        },
        [this, code](const LibraryReply &reply) {
            if (!reply.ok) {
                if (!reply.alreadyReported)
                    showError(reply.error);
                return;
            }
            // Shown again from the start, so the new records appear at the end of the category.
            if (ListMode == code)
                QueryLibrary(code, QString());
            showMessage(QStringLiteral("已导入%1个媒体。").arg(reply.count));
        });
}
