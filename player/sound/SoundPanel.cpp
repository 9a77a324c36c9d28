#include "SoundPanel.h"

#include "SoundHost.h"
#include "SoundRules.h"
#include "Dialogs.h"
#include "ScreenPlacement.h"
#include "StripDrag.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {

constexpr int StripHeight = 17;

// The strip's two pictures, drawn rather than loaded: a lime drop-down triangle and a white
// cross, as on the list window's strip.
QIcon stripIcon(bool close)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (close) {
        painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(4, 4), QPointF(12, 12));
        painter.drawLine(QPointF(12, 4), QPointF(4, 12));
    } else {
        QPainterPath triangle;
        triangle.moveTo(3, 5.5);
        triangle.lineTo(13, 5.5);
        triangle.lineTo(8, 11);
        triangle.closeSubpath();
        painter.fillPath(triangle, QColor(0x00, 0xff, 0x00));
    }
    return QIcon(pixmap);
}

} // namespace

SoundPanel::SoundPanel(const QString &caption, int clientHeight, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    // 9 points in the desktop's own CJK face, as the main window: naming an absent face
    // (SimSun) would send every label through a slow fallback search.
    QFont text = font();
    text.setPointSize(9);
    setFont(text);
    resize(270, clientHeight);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(StripHeight);
    Panel2->setCursor(Qt::SizeAllCursor);
    auto *strip = new QHBoxLayout(Panel2);
    strip->setContentsMargins(2, 0, 3, 0);
    strip->setSpacing(2);
    SpeedButton1 = new QToolButton(Panel2);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAccessibleName(QStringLiteral("菜单"));
    SpeedButton1->setFixedSize(17, 12);
    SpeedButton1->setIcon(stripIcon(false));
    SpeedButton1->setIconSize(QSize(11, 11));
    m_caption = new QLabel(caption, Panel2);
    m_caption->setObjectName(QStringLiteral("Panel2Caption"));
    m_caption->setAlignment(Qt::AlignCenter);
    SpeedButton2 = new QToolButton(Panel2);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setAccessibleName(QStringLiteral("关闭"));
    SpeedButton2->setFixedSize(13, 13);
    SpeedButton2->setIcon(stripIcon(true));
    SpeedButton2->setIconSize(QSize(9, 9));
    for (QToolButton *button : {SpeedButton1, SpeedButton2}) {
        button->setAutoRaise(true);
        button->setCursor(Qt::ArrowCursor);
        button->setFocusPolicy(Qt::NoFocus);
    }
    strip->addWidget(SpeedButton1);
    strip->addWidget(m_caption, 1);
    strip->addWidget(SpeedButton2);
    layout->addWidget(Panel2);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setLineWidth(2);
    layout->addWidget(Panel1, 1);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->lower();

    // The built-in look of the panel windows: a grey strip with white text (a grey dark
    // enough for the text and the strip's light buttons to read, 3:1 at the least), the main
    // window's body colour under the picture, and the main window's thin bars.
    setStyleSheet(QStringLiteral(
        "QFrame#Panel2 { background: #505050; }"
        "QLabel#Panel2Caption { color: white; }"
        "QToolButton#SpeedButton1, QToolButton#SpeedButton2 { border: none; }"
        "QSlider::groove:horizontal { height: 4px; background: #303030;"
        " border: 1px solid #101010; }"
        "QSlider::sub-page:horizontal { background: #2e7d32; border: 1px solid #101010; }"
        "QSlider::handle:horizontal { width: 8px; margin: -4px 0; background: #d8d8d8;"
        " border: 1px solid #505050; border-radius: 1px; }"));

    connect(SpeedButton1, &QToolButton::clicked, this, &SoundPanel::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &SoundPanel::SpeedButton2Click);
    // Dropped over the main window, the whole show handling runs, as a drop back under the
    // main window refreshes the window like showing it does.
    new StripDrag(Panel2, this, [this] {
        if (overlapsMain())
            FormShow();
    });

    // Right clicks: the strip and the window open the player menu, the body the playback
    // menu.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (m_host)
            m_host->openPlayerMenu(mapToGlobal(pos));
    });
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Panel1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (m_host)
            m_host->openPlaybackMenu(Panel1->mapToGlobal(pos));
    });
    setFramed(false);
}

SoundPanel::~SoundPanel() = default;

void SoundPanel::adoptHost(std::unique_ptr<SoundHost> host)
{
    m_ownedHost = std::move(host);
    m_host = m_ownedHost.get();
}

void SoundPanel::setFramed(bool framed)
{
    const bool visible = isVisible();
    m_framed = framed;
    const QPoint place = pos();
    setWindowFlags(framed ? Qt::Tool : Qt::Window | Qt::FramelessWindowHint);
    Panel2->setVisible(!framed);
    Panel1->setFrameStyle(framed ? QFrame::NoFrame : QFrame::Panel | QFrame::Raised);
    Image1->setVisible(!framed);
    move(place);
    // Changing the flags hides a shown window; the look must not close it.
    if (visible)
        show();
}

void SoundPanel::setBackgroundPicture(const QPixmap &picture, bool stretch)
{
    m_picture = picture;
    m_stretch = stretch;
    applyPicture();
}

void SoundPanel::applyPicture()
{
    Image1->setGeometry(Panel1->rect());
    Image1->setScaledContents(m_stretch);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(m_picture);
}

void SoundPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyPicture();
}

void SoundPanel::showLook()
{
    if (!m_host)
        return;
    // The skinned look has no system menu to clear here (see DESIGN); the built-in look
    // takes the main window's picture.
    if (m_host->skinMode() == 0)
        setBackgroundPicture(m_host->backgroundPicture(), true);
}

void SoundPanel::DockUnderMain()
{
    const QWidget *main = m_host ? m_host->mainWindow() : nullptr;
    if (!main)
        return;
    const QRect mainFrame = ScreenPlacement::expectedFrame(main);
    const QRect below(SoundRules::dockPosition(mainFrame),
                      ScreenPlacement::expectedFrame(this).size());
    ScreenPlacement::moveFrameTo(
        this,
        ScreenPlacement::docked(below, mainFrame, ScreenPlacement::availableArea(main)).topLeft());
}

bool SoundPanel::overlapsMain() const
{
    const QWidget *main = m_host ? m_host->mainWindow() : nullptr;
    if (!main)
        return false;
    const QRect client(mapToGlobal(QPoint(0, 0)), size());
    const QRect mainClient(main->mapToGlobal(QPoint(0, 0)), main->size());
    return SoundRules::dropsOverMain(client, mainClient);
}

QString SoundPanel::SendMciCommand(const std::function<QString()> &command)
{
    const QString error = command();
    if (!error.isEmpty())
        Dialogs::information(this, QCoreApplication::applicationName(), error);
    return error;
}

void SoundPanel::SpeedButton1Click()
{
    if (m_host)
        m_host->openPlayerMenu(frameGeometry().topLeft() + QPoint(5, 20));
}

void SoundPanel::SpeedButton2Click()
{
    hide();
    if (m_host)
        m_host->sideWindowClosed(this);
}

void SoundPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void SoundPanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized) &&
        m_host) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        m_host->minimizeRequested(this);
    }
}

