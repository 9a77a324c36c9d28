/*
 * Builds the update window and drives its requests. StartRequest is the single entry for a version
 * check, a tip fetch or the package download. Each request returns its answer directly from
 * UpdateClient, and a failed connection ends the tool, after a message outside auto mode. A
 * version answer newer than the installed one is recorded as the offer and enables the start
 * button, and the download must later match that offer. EndTool acts only once: it aborts the
 * client, hides the window and emits toolEnded, and m_ended blocks any later request.
 */
#include "Tupmain.h"
#include "ui_Tupmain.h"

#include "AppPaths.h"
#include "Dialogs.h"
#include "IniFile.h"
#include "TextLines.h"
#include "UpdateClient.h"
#include "VersionInfo.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSvgRenderer>

#include <limits>

namespace {

const QString ToolTitle = QStringLiteral("Velmaris在线升级");
const QString CannotConnect = QStringLiteral("无法连接到服务器!");
const QString Checking = QStringLiteral("正在从服务器检查最新版本的升级包...");
const QString NothingNewer = QStringLiteral("未发现最新版本的升级数据包。");

// The description file and the tip are a few lines; anything much longer is not one of them.
constexpr qint64 MaxTextAnswer = 1024 * 1024;

// Rendered at physical pixel size and tagged with the device pixel ratio so the banner stays sharp
// on high-DPI screens; the transparent fill keeps areas the SVG leaves uncovered see-through.
QPixmap banner(const QSize &size, qreal pixelRatio)
{
    QPixmap pixmap(size * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/tool/banner.svg"));
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

} // namespace

Tupmain::Tupmain(QWidget *parent)
    : QWidget(parent, Qt::Dialog), ui(std::make_unique<Ui::Tupmain>()),
      NMHTTP1(new UpdateClient(this))
{
    // The picture lives in a static library, which the linker would drop unless asked for.
    Q_INIT_RESOURCE(tool);
    ui->setupUi(this);
    setFixedSize(434, 255);
    NMHTTP1->setObjectName(QStringLiteral("NMHTTP1"));
    ui->Image2->setPixmap(banner(ui->Image2->size(), devicePixelRatioF()));

    const IniFile settings(AppPaths::settingsFile());
    // The server is read once, at construction, so a changed setting takes effect only in a new
    // run.
    NMHTTP1->setServer(
        QUrl(settings.readString(QStringLiteral("Update"), QStringLiteral("Server"), QString())
                 .trimmed()));

    connect(ui->BitBtn1, &QPushButton::clicked, this, &Tupmain::BitBtn1Click);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &Tupmain::BitBtn2Click);
    connect(NMHTTP1, &UpdateClient::progress, this, &Tupmain::NMHTTP1PacketRecvd);
    connect(NMHTTP1, &UpdateClient::connectionFailed, this, &Tupmain::NMHTTP1ConnectionFailed);
}

Tupmain::~Tupmain() = default;

void Tupmain::closeEvent(QCloseEvent *event)
{
    // Closing the window always ends the tool and aborts any request, rather than just hiding the
    // window.
    event->accept();
    EndTool();
}

void Tupmain::keyPressEvent(QKeyEvent *event)
{
    // "开始" is the default button: Enter starts the download once it is offered.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        ui->BitBtn2->isEnabled()) {
        ui->BitBtn2->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Tupmain::BitBtn1Click()
{
    close();
}

void Tupmain::BitBtn2Click()
{
    StartRequest(rkDownload);
}

void Tupmain::StartRequest(int kind)
{
    // A second "开始" while the package is still coming in would write the same file twice.
    if (m_ended || NMHTTP1->isBusy())
        return;
    setCursor(Qt::WaitCursor);
    // Set before the fetch because NMHTTP1Success reads it to tell a tip answer from a version
    // answer.
    FRequestKind = kind;
    bool done = true;
    switch (kind) {
    case rkVersionCheck:
        ui->Label1->setText(Checking);
        done = fetchText(QStringLiteral("/download/verinfo.ini"));
        break;
    case rkTip:
        done = fetchText(QStringLiteral("/download/tip.txt"));
        break;
    case rkDownload:
        done = downloadPackage();
        break;
    default:
        break;
    }
    // A request may end the tool itself, for example an auto check that finds nothing newer or a
    // package that was started; the failure handling and cursor reset are then skipped.
    if (m_ended)
        return;
    if (!done) {
        if (!FAutoMode)
            showMessage(CannotConnect);
        EndTool();
        return;
    }
    // The cursor is reset only when the tool goes on, since EndTool hides the window anyway.
    unsetCursor();
}

// False when the request failed; a request that was aborted because the tool is ending
// counts as done, as nothing is left to report.
bool Tupmain::fetchText(const QString &path)
{
    const UpdateClient::Answer answer = NMHTTP1->getText(path, MaxTextAnswer);
    if (answer.result == UpdateClient::Result::Aborted)
        return true;
    if (answer.result != UpdateClient::Result::Ok)
        return false;
    NMHTTP1Success(answer.body, answer.contentType);
    return true;
}

void Tupmain::NMHTTP1Success(const QByteArray &body, const QByteArray &contentType)
{
    const QList<QByteArray> lines = TextLines::split(body);
    const QByteArray text = TextLines::joinCrLf(lines);
    // A tip answer with text is saved as the tip. An empty tip answer is not saved and falls
    // through to the version handling below.
    if (FRequestKind != rkVersionCheck && !text.isEmpty()) {
        SaveOnlineTip(VersionInfo::decodeText(text, contentType));
        return;
    }

    // The version is kept as raw bytes so the signed manifest can later be compared with it byte
    // for byte.
    const QByteArray version = VersionInfo::valueOf(lines, "Version");
    if (!VersionInfo::isNewer(version, FInstalledVersion)) {
        if (FAutoMode)
            EndTool();
        else
            ui->Label1->setText(NothingNewer);
        return;
    }
    FOfferedVersion = version;
    if (m_noDisplay) {
        EndTool();
        return;
    }
    // In auto mode the window is still hidden at this point; finding a newer version is what makes
    // it appear.
    if (isHidden())
        showCentred();
    ui->Label1->setText(VersionInfo::newVersionText(
        VersionInfo::decodeText(version, contentType),
        VersionInfo::decodeText(VersionInfo::valueOf(lines, "DbVersion"), contentType),
        VersionInfo::decodeText(VersionInfo::valueOf(lines, "TlVersion"), contentType)));
    ui->BitBtn2->setEnabled(true);
}

void Tupmain::NMHTTP1PacketRecvd(qint64 received, qint64 total)
{
    m_gauge.advance(received, total);
    // The bar counts in int; past that range it is drawn to scale, the text stays exact.
    qint64 scale = 1;
    // Halves the scale until the maximum fits in an int. For example, a maximum of 5,000,000,000
    // gives scale 4 (2.5e9 still exceeds 2,147,483,647, 1.25e9 does not), so the range becomes
    // 0..1,250,000,000.
    while (m_gauge.maximum / scale > std::numeric_limits<int>::max())
        scale *= 2;
    ui->CGauge1->setFormat(QString::number(m_gauge.percent()) + QLatin1Char('%'));
    ui->CGauge1->setRange(0, int(m_gauge.maximum / scale));
    ui->CGauge1->setValue(int(m_gauge.position / scale));
}

void Tupmain::NMHTTP1ConnectionFailed()
{
    // A connection failure in auto mode ends the tool silently, because no one asked to see the
    // window.
    if (FAutoMode)
        EndTool();
    else
        showMessage(CannotConnect);
}

void Tupmain::showCentred()
{
    // With no primary screen, the window stays where it is.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
}

void Tupmain::showMessage(const QString &text)
{
    Dialogs::provider().showMessage(this, ToolTitle, text, DialogProvider::BoxIcon::None);
}

void Tupmain::EndTool()
{
    // Guards against repeat calls from closeEvent, failed requests and successful starts, so
    // toolEnded is emitted only once.
    if (m_ended)
        return;
    m_ended = true;
    // The client is aborted so no request outlives the tool; fetchText and downloadPackage treat
    // an Aborted answer as nothing left to report.
    NMHTTP1->abort();
    hide();
    emit toolEnded();
}
