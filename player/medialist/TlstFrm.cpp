#include "TlstFrm.h"

#include "LocalPath.h"
#include "ScreenPlacement.h"
#include "StripDrag.h"
#include "TitleStrip.h"

#include "interfaces/MainWindowInterface.h"
#include "mediadata/PlayList.h"
#include "ui_TlstFrm.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QUrl>
#include <QWindow>

static void initMediaListResources()
{
    // The pictures live in a static library; without this the linker drops them.
    Q_INIT_RESOURCE(medialist);
}

namespace {

// Items of a list view are as wide as their text; this one keeps them within the view, so that
// the view's elide mode applies instead of a cut at the right edge.
class ViewWidthDelegate : public QStyledItemDelegate
{
public:
    explicit ViewWidthDelegate(QListView *view) : QStyledItemDelegate(view), m_view(view) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setWidth(qMin(size.width(), m_view->viewport()->width()));
        return size;
    }

private:
    QListView *m_view;
};

} // namespace

TlstFrm::TlstFrm(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_playList(new PlayList(this)),
      m_favourites(new Favourites(this))
{
    initMediaListResources();
    ui = std::make_unique<Ui::TlstFrm>();
    ui->setupUi(this);
    setObjectName(QStringLiteral("lstFrm"));
    resize(382, 225);

    // A long title gives way to the strip's buttons instead of pushing them out.
    ui->Panel2Caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_titleStrip = new TitleStrip(ui->Panel2Caption, 0);

    ui->ListBox1->setModel(m_playList);
    ui->ListBox1->setSelectionModel(m_playList->selection());
    // An entry is a path or an address whose end (the file name) tells entries apart: a long
    // one is shortened in the middle to the view's width, not cut at the right edge or
    // scrolled sideways.
    ui->ListBox1->setTextElideMode(Qt::ElideMiddle);
    ui->ListBox1->setItemDelegate(new ViewWidthDelegate(ui->ListBox1));
    ui->ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->ListBox1->setResizeMode(QListView::Adjust);
    ui->ValueListEditor1->setModel(m_favourites);
    ui->ValueListEditor1->setSelectionModel(m_favourites->selection());
    ui->ValueListEditor1->setColumnWidth(0, 160);
    ui->ValueListEditor1->setColumnWidth(1, 75);
    // The label column takes what the name column leaves, so a label is never cut short.
    ui->ValueListEditor1->horizontalHeader()->setStretchLastSection(true);
    ui->ValueListEditor1->verticalHeader()->setDefaultSectionSize(18);
    ui->ValueListEditor1->hide();
    ui->Splitter1->setSizes({112, 270});

    setUpLook();
    setUpMenus();
    setUpLibrary();
    connectCommands();

    // The view starts on the play list, and its title says so.
    ui->TreeView1->topLevelItem(2)->setExpanded(true);
    selectPlayListNode();
    m_shownNode = ui->TreeView1->currentItem();
    setWindowTitle(QStringLiteral("当前媒体列表") + captionPadding());
    rewireViewButtons();
    PopupMenu1Popup();

    setAcceptDrops(true);
}

TlstFrm::~TlstFrm()
{
    SaveFavourites();
}

void TlstFrm::setUpLook()
{
    // The player's windows use 9-point text. Black lists with lime text, a sky-blue tree and
    // a grey title strip.
    QFont text = font();
    text.setPointSize(9);
    setFont(text);
    setStyleSheet(QStringLiteral(
        "QListView#ListBox1, QTableView#ValueListEditor1, QTableView#DBGrid1 {"
        " background: black; color: lime; border: 1px solid #404040; }"
        "QTreeWidget#TreeView1 { background: #a6caf0; color: black; border: 1px solid #808080; }"
        "QFrame#Panel2 { background: #808080; }"
        "QLabel#Panel2Caption { color: white; }"
        "QToolButton#SpeedButton10, QToolButton#SpeedButton11 { border: none; }"));
    for (QToolButton *button : {ui->ToolButton1, ui->ToolButton2, ui->ToolButton3, ui->ToolButton4,
                                ui->ToolButton5, ui->ToolButton6})
        button->setFocusPolicy(Qt::NoFocus);
}

void TlstFrm::setUpMenus()
{
    // The drop-downs of the tool buttons.
    m_add1 = new QMenu(this);
    m_add1->setObjectName(QStringLiteral("Add1"));
    m_add1->addActions({ui->N1, ui->URL1});
    m_ddel1 = new QMenu(this);
    m_ddel1->setObjectName(QStringLiteral("Ddel1"));
    m_ddel1->addActions({ui->N2, ui->N3});
    m_list1 = new QMenu(this);
    m_list1->setObjectName(QStringLiteral("List1"));
    m_list1->addActions({ui->N4, ui->N5});
    ui->ToolButton1->setMenu(m_add1);
    ui->ToolButton1->setPopupMode(QToolButton::InstantPopup);
    ui->ToolButton2->setMenu(m_ddel1);
    ui->ToolButton2->setPopupMode(QToolButton::InstantPopup);

    m_popupMenu1 = new QMenu(this);
    m_popupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    m_popupMenu1->addActions({ui->N8, ui->N9});
    m_popupMenu1->addSeparator();
    m_popupMenu1->addActions({ui->N6, ui->URL2});
    m_popupMenu1->addSeparator();
    m_popupMenu1->addActions({ui->N11, ui->N12, ui->N19, ui->N13, ui->N20});
    // The keys of the popup work while the play list or the favourites grid has the focus.
    for (QAction *action : m_popupMenu1->actions()) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        ui->Panel1->addAction(action);
    }
    // Enabled once a song-text window is handed in (setSongText).
    ui->N20->setEnabled(false);
    connect(m_popupMenu1, &QMenu::aboutToShow, this, &TlstFrm::PopupMenu1Popup);
}

void TlstFrm::connectCommands()
{
    connect(ui->N1, &QAction::triggered, this, &TlstFrm::N1Click);
    connect(ui->N6, &QAction::triggered, this, &TlstFrm::N1Click);
    connect(ui->URL1, &QAction::triggered, this, &TlstFrm::URL1Click);
    connect(ui->URL2, &QAction::triggered, this, &TlstFrm::URL1Click);
    connect(ui->N2, &QAction::triggered, this, &TlstFrm::N2Click);
    connect(ui->N8, &QAction::triggered, this, &TlstFrm::N2Click);
    connect(ui->N3, &QAction::triggered, this, &TlstFrm::N3Click);
    connect(ui->N9, &QAction::triggered, this, &TlstFrm::N3Click);
    connect(ui->N4, &QAction::triggered, this, &TlstFrm::N4Click);
    connect(ui->N11, &QAction::triggered, this, &TlstFrm::N4Click);
    connect(ui->N5, &QAction::triggered, this, &TlstFrm::N5Click);
    connect(ui->N12, &QAction::triggered, this, &TlstFrm::N5Click);
    connect(ui->N19, &QAction::triggered, this, &TlstFrm::N19Click);
    connect(ui->N13, &QAction::triggered, this, &TlstFrm::SaveFavourites);
    connect(ui->N20, &QAction::triggered, this, &TlstFrm::N18Click);
    connect(ui->ToolButton3, &QToolButton::clicked, this, &TlstFrm::ToolButton3Click);
    connect(ui->ToolButton4, &QToolButton::clicked, this, &TlstFrm::ToolButton4Click);
    const auto chooseNode = [this](QTreeWidgetItem *node) {
        if (node->childCount() > 0)
            node->setExpanded(true);
        TreeView1Click();
    };
    connect(ui->TreeView1, &QTreeWidget::itemClicked, this, chooseNode);
    connect(ui->TreeView1, &CategoryTree::nodeEntered, this, chooseNode);
    // Passing over a node with the arrows shows its view without opening its branch.
    connect(ui->TreeView1, &CategoryTree::highlightMoved, this, &TlstFrm::TreeView1Click);
    connect(ui->ListBox1, &QAbstractItemView::doubleClicked, this, &TlstFrm::ListBox1DblClick);
    connect(ui->ValueListEditor1, &QAbstractItemView::doubleClicked, this,
            &TlstFrm::ListBox1DblClick);

    const auto popupAt = [this](QWidget *widget) {
        connect(
            widget, &QWidget::customContextMenuRequested, this,
            [this, widget](const QPoint &pos) { m_popupMenu1->popup(widget->mapToGlobal(pos)); });
    };
    popupAt(ui->ListBox1);
    popupAt(ui->ValueListEditor1);

    connect(ui->SpeedButton10, &QToolButton::clicked, this, &TlstFrm::SpeedButton10Click);
    connect(ui->SpeedButton11, &QToolButton::clicked, this, &TlstFrm::SpeedButton11Click);
    // A right click on the title strip, the toolbar strip or the menu button opens the main
    // window's menu.
    for (QWidget *widget :
         {static_cast<QWidget *>(ui->Panel2), static_cast<QWidget *>(ui->ControlBar1),
          static_cast<QWidget *>(ui->SpeedButton10)}) {
        widget->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(widget, &QWidget::customContextMenuRequested, this,
                [this, widget](const QPoint &pos) { openMainMenu(widget->mapToGlobal(pos)); });
    }
    // Dropped over the main window, the list window snaps back under it.
    new StripDrag(ui->Panel2, this, [this] {
        if (overlapsMain())
            DockUnderMain();
    });
}

void TlstFrm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TlstFrm::DockUnderMain()
{
    const QWidget *main = m_main ? m_main->mainWidget() : nullptr;
    if (!main)
        return;
    // Right edges aligned, one pixel below; near a screen edge the window stays on the screen.
    const QRect mainFrame = ScreenPlacement::expectedFrame(main);
    const QSize size = ScreenPlacement::expectedFrame(this).size();
    const QRect below(QPoint(mainFrame.left() + mainFrame.width() - size.width(),
                             mainFrame.top() + mainFrame.height() + 1),
                      size);
    ScreenPlacement::moveFrameTo(
        this,
        ScreenPlacement::docked(below, mainFrame, ScreenPlacement::availableArea(main)).topLeft());
}

bool TlstFrm::overlapsMain() const
{
    const QWidget *main = m_main ? m_main->mainWidget() : nullptr;
    if (!main)
        return false;
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    const QRect mainClient = main->rect();
    for (const QPoint corner : {origin, origin + QPoint(width(), 0), origin + QPoint(0, height()),
                                origin + QPoint(width(), height())})
        if (mainClient.contains(main->mapFromGlobal(corner)))
            return true;
    return false;
}

void TlstFrm::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TlstFrm::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths.append(LocalPath::fromFileUrl(url));
    event->acceptProposedAction();
    forwardDrop(paths);
}
