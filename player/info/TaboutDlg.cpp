/*
 * Builds the about box and runs its scrolling credits. Each show from the program, or a click on
 * Label2, lays out the credits and the two links below the panel and starts a timer. Each tick
 * moves them up one pixel until the mail link's top reaches ScrollEndTop, when Label2 reappears to
 * replay the scroll. The links open through the constructor's opener, or through the desktop's URL
 * handler when none is given.
 */
#include "TaboutDlg.h"

#include "ClickImage.h"
#include "ui_TaboutDlg.h"

#include <QDesktopServices>
#include <QIcon>
#include <QShowEvent>
#include <QTimer>

// The picture lives in this static library; nothing else references its object file, so the
// box registers it itself.
static void initInfoResources()
{
    Q_INIT_RESOURCE(info);
}

const QString TaboutDlg::PublisherName = QStringLiteral("Velmaris Studio");
// The project has no web or mail host of its own yet; the reserved ".invalid" names make
// that plain instead of pointing users at somebody else's site.
const QString TaboutDlg::WebAddress = QStringLiteral("https://www.velmaris.invalid/");
const QString TaboutDlg::MailLink = QStringLiteral("Mailto:support@velmaris.invalid");
const QString TaboutDlg::RightsLine = QStringLiteral("版权所有 (C) 2026 Velmaris 项目组");

QString TaboutDlg::creditsText()
{
    return QStringLiteral("欢迎您使用本软件!\n"
                          "开发: Velmaris 项目组\n"
                          "开发平台: C++17, Qt 6, libmpv (Debian 12)\n"
                          "发布日期: 2026年12月\n"
                          "技术支持电话: 暂未开通, 请来信联系\n"
                          "点击下面的网址或信箱可了解更多信息:");
}

TaboutDlg::TaboutDlg(QWidget *parent, Opener opener)
    : QDialog(parent), ui(std::make_unique<Ui::TaboutDlg>()), m_opener(std::move(opener))
{
    initInfoResources();
    ui->setupUi(this);
    setObjectName(QStringLiteral("aboutDlg"));
    setFixedSize(374, 241);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // An empty opener falls back to the desktop's URL handler, so callers may pass none.
    if (!m_opener)
        m_opener = [](const QUrl &url) { return QDesktopServices::openUrl(url); };

    Panel1 = ui->Panel1;
    Label1 = ui->Label1;
    Label2 = ui->Label2;
    Label6 = ui->Label6;
    Label7 = ui->Label7;

    ui->Label3->setText(PublisherName);
    ui->Label4->setText(PublisherName);
    ui->Label4->lower();
    ui->Label8->setText(RightsLine);
    ui->Memo1->setPlainText(creditsText());
    Label6->setText(WebAddress);
    Label7->setText(MailLink);
    // The SVG is read from the resource registered above, so initInfoResources must run first; it
    // is drawn at 372×151.
    ui->Image1->setPixmap(QIcon(QStringLiteral(":/info/about_panel.svg")).pixmap(QSize(372, 151)));
    ui->Image1->lower();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(ScrollIntervalMs);
    connect(Timer1, &QTimer::timeout, this, &TaboutDlg::Timer1Timer);
    connect(Label2, &ClickImage::clicked, this, &TaboutDlg::Label2Click);
    connect(Label6, &ClickImage::clicked, this, [this] { Label6Click(Label6); });
    connect(Label7, &ClickImage::clicked, this, [this] { Label6Click(Label7); });
    connect(ui->Button1, &QPushButton::clicked, this, &QDialog::accept);
}

TaboutDlg::~TaboutDlg() = default;

void TaboutDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Shows that come from the window system, such as restoring the box, do not restart the
    // scroll; only a show from the program does.
    if (!event->spontaneous())
        FormShow();
}

void TaboutDlg::FormShow()
{
    Label2Click();
}

void TaboutDlg::Label2Click()
{
    // Refilled from Memo1 on every run. adjustSize fits each label to its text, so the positions
    // below follow the real heights.
    Label1->setText(ui->Memo1->toPlainText());
    Label1->adjustSize();
    Label6->adjustSize();
    Label7->adjustSize();
    // The credits start just under the visible part of the panel and the links follow them.
    Label1->move(Label1->x(), Panel1->height() + 2);
    // For example, a panel 151 high and credits 90 high put the credits at 153 and the web link at
    // 249, with the mail link below it by the web link's height plus 6.
    Label6->move(Label1->x(), Label1->y() + Label1->height() + 6);
    Label7->move(Label1->x(), Label6->y() + Label6->height() + 6);
    Timer1->start();
    // Hidden while the scroll runs and shown again by the timer when it ends, so a click cannot
    // restart the layout mid-scroll.
    Label2->hide();
}

void TaboutDlg::Timer1Timer()
{
    // Label7 is the lowest label, so its top reaching ScrollEndTop means all have scrolled. The
    // check comes before the move, so it stops exactly there, or at once if it already starts at
    // or above it.
    if (Label7->y() <= ScrollEndTop) {
        Timer1->stop();
        Label2->show();
        return;
    }
    for (QLabel *label : {static_cast<QLabel *>(Label1), static_cast<QLabel *>(Label6),
                          static_cast<QLabel *>(Label7)})
        label->move(label->x(), label->y() - 1);
}

void TaboutDlg::Label6Click(ClickImage *label)
{
    // The label's text is the address itself, so the web and mail labels share this handler; the
    // opener's result is not used.
    m_opener(QUrl(label->text()));
}
