// The main window's side of the playback controller: its buttons, pictures, position bar and
// timers bound to the controller's commands and reports, and the open-and-play command.
#include "TmainFrm.h"

#include "Dialogs.h"
#include "TitleStrip.h"
#include "TrackMenus.h"
#include "MainImages.h"
#include "PlayContentMenus.h"
#include "interfaces/ListWindowInterface.h"
#include "mediadata/PlayList.h"
#include "playback/MediaKind.h"
#include "playback/PlaybackController.h"
#include "ui_TmainFrm.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

// Connects the window's buttons, images, position bar and Timer1 to the controller's commands, and
// the controller's reports back to the window's controls; m_playback must be set before this runs,
// because the track menus take it by reference.
void TmainFrm::bindPlayback()
{
    Ui::TmainFrm &ui = *m_ui;
    PlaybackController *pc = m_playback;
    // Connects a button's click to a controller slot that takes no argument, so the click's
    // checked flag is dropped.
    auto onClick = [pc](QAbstractButton *button, void (PlaybackController::*handler)()) {
        connect(button, &QAbstractButton::clicked, pc, handler);
    };
    // SpeedButton3 goes to this window's own open-and-play command, not to the controller.
    connect(ui.SpeedButton3, &QAbstractButton::clicked, this, &TmainFrm::SpeedButton3Click);
    connect(ui.playbtn, &QAbstractButton::clicked, pc, &PlaybackController::playbtnClick);
    connect(ui.fastbtn, &QAbstractButton::clicked, pc, &PlaybackController::fastbtnClick);
    onClick(ui.stopbtn, &PlaybackController::stopbtnClick);
    onClick(ui.prevbtn, &PlaybackController::prevbtnClick);
    onClick(ui.nextbtn, &PlaybackController::nextbtnClick);
    onClick(ui.backbtn, &PlaybackController::backbtnClick);
    onClick(ui.stepbtn, &PlaybackController::stepbtnClick);
    onClick(ui.fullscrnbtn, &PlaybackController::fullscrnbtnClick);
    // The image's click carries no argument, so a lambda supplies the true that LoopImageClick
    // takes.
    connect(ui.LoopImage, &ClickImage::clicked, pc, [pc] { pc->LoopImageClick(true); });
    connect(ui.videoImage, &ClickImage::clicked, pc, &PlaybackController::videoImageClick);
    // The bar's focus is read at each change and passed with the value, so the controller learns
    // whether the bar had focus when its value moved.
    connect(ui.TrackBar2, &QSlider::valueChanged, pc,
            [pc, bar = ui.TrackBar2](int value) { pc->TrackBar2Change(value, bar->hasFocus()); });
    // The window's own event filter also sees the bar's events.
    ui.TrackBar2->installEventFilter(this);
    connect(Timer1, &QTimer::timeout, pc, &PlaybackController::Timer1Timer);
    // PopupMenu3Popup reads the full-screen state through this before it sets N7's check mark.
    queryFullScreen = [pc] { return pc->GetFullScreen(); };
    // The subtitle entry of the playback menu is served by the controller, with the engine it
    // feeds.
    connect(m_menus.N24, &QAction::triggered, pc, &PlaybackController::N24Click);
    m_menus.N24->setEnabled(true);
    // The medium's sound and caption tracks, beside the subtitle entry.
    m_trackMenus = new TrackMenus(m_menus.PopupMenu3, m_menus.N9, *pc, this);

    connect(pc, &PlaybackController::statusTextChanged, this, &TmainFrm::setStatusText);
    connect(pc, &PlaybackController::mediumOpening, this, [this](const QString &title) {
        // The status text is set and painted before the strip and window title take the new title.
        setStatusText(QStringLiteral("正在连接..."));
        // Painted now: opening may keep the thread busy before the next paint.
        m_ui->Label1->repaint();
        const QString strip = QStringLiteral("Velmaris<") + title + QLatin1Char('>');
        m_titleStrip->setText(strip);
        // The window title is the strip's text followed by 36 spaces.
        setWindowTitle(strip + QString(36, QLatin1Char(' ')));
    });
    connect(pc, &PlaybackController::mediumStarted, this, [this] {
        // Both timers run only between mediumStarted and playbackStopped; a stop leaves the play
        // button as it is.
        Timer1->start();
        Timer4->start();
        m_ui->playbtn->setChecked(true);
    });
    connect(pc, &PlaybackController::playbackStopped, this, [this] {
        Timer1->stop();
        Timer4->stop();
    });
    connect(pc, &PlaybackController::timeShown, this, [this](const QString &timeText) {
        m_ui->Label2->setText(timeText);
        m_ui->Label2->setAccessibleName(timeText);
        // While the main window is shown the tray hint is fixed text; while it is hidden the hint
        // carries the time in square brackets and the current title in angle brackets, and it is
        // written only when it differs from the present tooltip.
        const QString trayHint = MainFormShown ? QStringLiteral("多功能媒体播放器 Velmaris")
                                               : QStringLiteral("Velmaris[") + timeText +
                                                     QStringLiteral("]<") +
                                                     m_playback->currentTitle() + QLatin1Char('>');
        // Times may be shown before start-up has made the tray icon.
        if (TrayIcon1 && TrayIcon1->toolTip() != trayHint)
            TrayIcon1->setToolTip(trayHint);
    });
    connect(pc, &PlaybackController::positionShown, this, [this](qint64 position, qint64 length) {
        QSlider *bar = m_ui->TrackBar2;
        // The maximum is set before the value, so a position beyond the old maximum is not clamped
        // by the slider; a changed value emits valueChanged, which reaches TrackBar2Change above
        // with the bar's focus.
        bar->setMaximum(int(length));
        bar->setValue(int(position));
    });
    connect(pc, &PlaybackController::pressPlayButton, this, [this] { pressButton(m_ui->playbtn); });
    // Back disables backbtn; every other button value disables stepbtn.
    connect(pc, &PlaybackController::buttonDisabled, this,
            [this](PlaybackController::Button button) {
                (button == PlaybackController::Button::Back ? m_ui->backbtn : m_ui->stepbtn)
                    ->setEnabled(false);
            });
    connect(pc, &PlaybackController::loopImageChanged, this, [this](bool single) {
        // The picture is scaled to the image control's present size, and its hint follows the same
        // choice.
        m_ui->LoopImage->setPixmap(
            m_images->image(single ? MainImages::LoopSingle : MainImages::LoopRepeat)
                .pixmap(m_ui->LoopImage->size()));
        setHint(m_ui->LoopImage, single ? QStringLiteral("单次播放") : QStringLiteral("重复播放"));
    });
    connect(pc, &PlaybackController::videoShownChanged, this, [this](bool shown) {
        m_ui->videoImage->setPixmap(
            m_images->image(shown ? MainImages::VideoShown : MainImages::VideoHidden)
                .pixmap(m_ui->videoImage->size()));
        setHint(m_ui->videoImage, shown ? QStringLiteral("显示视频") : QStringLiteral("隐藏视频"));
    });
    connect(pc, &PlaybackController::videoWindowHidden, this, &TmainFrm::UpdateButtons);
    connect(pc, &PlaybackController::playbackMenuRequested, this,
            [this](const QPoint &globalPos) { openPopup(m_menus.PopupMenu3, globalPos); });
    // The controller calls these each time it needs them, so it reads LoopPlay and OrderPlay as
    // they are then, not as they were when this ran.
    pc->loopPlay = [this] { return LoopPlay; };
    pc->orderPlay = [this] { return OrderPlay; };
}

// Opens several files, replaces the play list with them and plays the first; both play-content
// menus are rebuilt only after that start succeeds.
void TmainFrm::SpeedButton3Click()
{
    DialogProvider::FileRequest request{QStringLiteral("打开并播放"),
                                        WithCurrentMediaKinds(OpenFilter)};
    request.filterIndex = 4; // "所有媒体文件"
    request.multiple = true;
    const QStringList files = Dialogs::provider().openFiles(this, request);
    // Nothing changes when the dialog returns no files or no list window is linked.
    if (files.isEmpty() || !m_links.list)
        return;
    PlayList &playList = m_links.list->playList();
    playList.replaceAll(files);
    // When the first file fails to start, the play list keeps the new files while both menus keep
    // their old entries.
    if (!PlayMedia(playList.at(0), QString()))
        return;
    ClearPlayMenu(m_menus.playMenu);
    ClearPlayMenu(m_menus.mplayMenu);
    // Both menus are refilled from the play list's stored entries, one flat entry per entry, so
    // each mirrors the list.
    for (const QString &entry : playList.store()) {
        AddPlayMenuItem(entry, m_menus.playMenu);
        AddPlayMenuItem(entry, m_menus.mplayMenu);
    }
}

void TmainFrm::openMainMenu(const QPoint &globalPos)
{
    openPopup(m_menus.PopupMenu1, globalPos);
}

QPixmap TmainFrm::builtInBackground() const
{
    // Only skin mode 0 has a built-in background; any other mode gives a null pixmap.
    return SkinMode == 0 ? m_ui->Image1->pixmap() : QPixmap();
}

void TmainFrm::listWindowClosed()
{
    m_ui->SpeedButton10->setChecked(false);
}

void TmainFrm::soundWindowClosed(QWidget *window)
{
    // Unchecks the button of the window that closed; any other window changes nothing.
    if (window == audioWindow())
        m_ui->SpeedButton11->setChecked(false);
    else if (window == m_links.videoSettings)
        m_ui->SpeedButton9->setChecked(false);
}

void TmainFrm::openPlaybackMenu(const QPoint &globalPos)
{
    openPopup(m_menus.PopupMenu3, globalPos);
}

bool TmainFrm::playButtonDown() const
{
    return m_ui->playbtn->isChecked();
}

bool TmainFrm::fastButtonDown() const
{
    return m_ui->fastbtn->isChecked();
}

void TmainFrm::clearPlayMenu()
{
    ClearPlayMenu(m_menus.playMenu);
}

void TmainFrm::addToPlayMenu(const QString &path)
{
    AddPlayMenuItem(path, m_menus.playMenu);
}

// True only when the play menu holds exactly one flat entry per play-list row and each entry's
// path matches its row in order; any folder entry gives false, and an empty menu mirrors an empty
// list.
bool TmainFrm::playMenuMirrors(const PlayList &playList) const
{
    const QList<PlayMenuModel::Item> &items = playContent(m_menus.playMenu).model().items();
    if (items.size() != playList.count())
        return false;
    for (int i = 0; i < items.size(); ++i) {
        const PlayMenuModel::Item &item = items.at(i);
        if (item.isFolder || !playList.store().equals(i, item.files.constFirst().path))
            return false;
    }
    return true;
}

void TmainFrm::uncheckPlayMenu()
{
    playContent(m_menus.playMenu).uncheckAll();
}

void TmainFrm::removeFromPlayMenu(const QList<int> &ascendingRows)
{
    playContent(m_menus.playMenu).removeRows(ascendingRows);
}
