/*
 * Implements the one-line input dialog behind UrlWindowInterface. The constructor records the
 * designer texts of the first two labels. prepare() rearranges the caption, labels and name field
 * for one use, and runModal() shows the dialog through the Dialogs provider. The saved design
 * texts let each prepare() undo what an earlier search use wrote over them. Whenever the window is
 * shown or becomes active, FormActivate() puts the focus in the address field with its text
 * selected.
 */
#include "TurlFrm.h"

#include "AddressText.h"
#include "Dialogs.h"
#include "ui_TurlFrm.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
// Top of the first prompt label in pixels: 20 for every use except adding to favourites, which
// places it at 40.
const int NormalPromptTop = 20;
const int FavouritePromptTop = 40;
} // namespace

TurlFrm::TurlFrm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TurlFrm>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("urlFrm"));
    // Locks the window to the size setupUi gave it, so the user cannot resize it.
    setFixedSize(size());
    // Kept so that prepare() can restore the design prompt and example after a favourites search
    // has replaced them.
    m_designPrompt = ui->Label1->text();
    m_designExample = ui->Label2->text();
    // The favourite-name label and field start hidden; only the AddToFavourites use shows them.
    ui->Label3->hide();
    ui->Edit2->hide();
    connect(ui->BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TurlFrm::~TurlFrm() = default;

void TurlFrm::prepare(Use use)
{
    const bool favourite = use == Use::AddToFavourites;
    const bool search = use == Use::SearchFavourites;

    switch (use) {
    case Use::Play:
        setWindowTitle(QStringLiteral("网上播放"));
        break;
    case Use::AddToPlayList:
        setWindowTitle(QStringLiteral("添加网络媒体"));
        break;
    case Use::AddToFavourites:
        setWindowTitle(QStringLiteral("收藏网络媒体"));
        break;
    case Use::SearchFavourites:
        setWindowTitle(QStringLiteral("搜索收藏夹中的媒体"));
        break;
    }

    // Each use sets the text, position and visibility of all the labels, so nothing from the
    // previous use is left behind: for example, Play after SearchFavourites restores
    // m_designPrompt and m_designExample.
    ui->Label1->setText(search ? QStringLiteral("您可以输入") : m_designPrompt);
    ui->Label1->move(ui->Label1->x(), favourite ? FavouritePromptTop : NormalPromptTop);
    ui->Label2->setText(search ? QStringLiteral("媒体名称、采用协议(如mms)、媒体类型(如mp3、rm、"
                                                "wma)、\n媒体来源(如网络电影)等")
                               : m_designExample);
    ui->Label2->setVisible(!favourite);
    ui->Label3->setVisible(favourite);
    ui->Edit2->setVisible(favourite);
    // Only the search clears the address field; every other use keeps the last typed text, so it
    // is offered again.
    if (search)
        ui->Edit1->clear();
}

// Unlike prepare(), this changes only the caption and the two label texts; visibility and label
// position stay as the last prepare() left them.
void TurlFrm::prepareSearch(const QString &caption, const QString &prompt, const QString &hint)
{
    setWindowTitle(caption);
    ui->Label1->setText(prompt);
    ui->Label2->setText(hint);
}

bool TurlFrm::runModal()
{
    return Dialogs::provider().execDialog(this) == QDialog::Accepted;
}

QString TurlFrm::address() const
{
    // Pasted text can carry a NUL or other control characters no address holds.
    return AddressText::cleaned(ui->Edit1->text());
}

void TurlFrm::setAddress(const QString &text)
{
    ui->Edit1->setText(text);
}

QString TurlFrm::favouriteName() const
{
    return ui->Edit2->text();
}

void TurlFrm::setFavouriteName(const QString &text)
{
    ui->Edit2->setText(text);
}

void TurlFrm::FormActivate()
{
    ui->Edit1->setFocus(Qt::ActiveWindowFocusReason);
    ui->Edit1->selectAll();
}

void TurlFrm::showEvent(QShowEvent *event)
{
    // Centres the frame on the available area of the primary screen before each show; with no
    // primary screen the window stays where it was.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect placed = frameGeometry();
        placed.moveCenter(screen->availableGeometry().center());
        move(placed.topLeft());
    }
    QDialog::showEvent(event);
    // Runs after the base show handling, so the focus goes to a window that is already visible.
    FormActivate();
}

void TurlFrm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // When the window becomes active again, for example on a return from another application, the
    // address text is selected anew.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}
