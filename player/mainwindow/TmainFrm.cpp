#include "TmainFrm.h"

#include "TitleStrip.h"

#include "AppPaths.h"
#include "info/AutoSongText.h"
#include "info/ToolLauncher.h"
#include "info/WelcomeTip.h"
#include "Autostart.h"
#include "Dialogs.h"
#include "DroppedFiles.h"
#include "IniFile.h"
#include "MainImages.h"
#include "ShortcutHooks.h"
#include "interfaces/AudioWindowInterface.h"
#include "mediadata/PlayList.h"
#include "playback/PlaybackController.h"
#include "skin/SkinEngine.h"
#include "sound/AlsaMixerDevice.h"
#include "sound/TMixer.h"
#include "ui_TmainFrm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QSignalBlocker>
#include <QTimer>

// The pictures live in this static library; a program that links it must register them
// itself, as no object file of the library is otherwise referenced for them.
static void initMainWindowResources()
{
    Q_INIT_RESOURCE(mainwindow);
}

namespace {

const QString TrayHint = QStringLiteral("多功能媒体播放器 Velmaris");

// The display panel's digits. Loaded once per process; the family name comes from the file.
QString digitalFontFamily()
{
    static const QString family = [] {
        const int id =
            QFontDatabase::addApplicationFont(QStringLiteral(":/mainwindow/DSEG7Classic-Bold.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString() : families.first();
    }();
    return family;
}

void paint(QWidget *widget, const QColor &background, const QColor &text)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

TmainFrm::TmainFrm(QWidget *parent) : TmainFrm(TrayLater{}, nullptr, parent)
{
    // The sound card's mixer may sit behind a sound server that takes its time to answer
    // (the pulse plugin's load waits for it): it is opened on a thread of its own, a quarter
    // second on, off the path from start to the window's first paint.
    QTimer::singleShot(250, this, [this] {
        // The speakers' line is read as part of the open: the volume bar shows it at once.
        TMixer::OpenInBackground(
            std::make_unique<AlsaMixerDevice>(), this,
            [this](std::unique_ptr<TMixer> mixer) { adoptMixer(std::move(mixer)); }, cdSpeaker);
    });
}

TmainFrm::TmainFrm(std::unique_ptr<MixerDevice> mixerDevice, QWidget *parent)
    : TmainFrm(TrayLater{}, std::move(mixerDevice), parent)
{
    createTrayIcon();
}

TmainFrm::TmainFrm(TrayLater, std::unique_ptr<MixerDevice> mixerDevice, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_ui(std::make_unique<Ui::TmainFrm>()),
      m_images((initMainWindowResources(), std::make_unique<MainImages>()))
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("mainFrm"));
    setWindowTitle(QStringLiteral("Velmaris") + QString(36, QLatin1Char(' ')));
    setFixedSize(270, 103);
    setAcceptDrops(true);
    OpenFilter = DroppedFiles::DefaultOpenFilter;

    const IniFile settings(AppPaths::settingsFile());
    LoadMainSettings(settings, Autostart::forRunningProgram());

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(3000);
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setInterval(3000);
    Timer4 = new QTimer(this);
    Timer4->setObjectName(QStringLiteral("Timer4"));
    Timer4->setInterval(1000);
    connect(Timer4, &QTimer::timeout, this, &TmainFrm::Timer4Timer);

    trayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    openPopup = [](QMenu *menu, const QPoint &at) { menu->exec(at); };
    m_menus.build(this, this);
    setUpPlayContentMenus();
    setUpControls();
    connectCommands();
    m_playback = new PlaybackController(*this, this, this);
    bindPlayback();
    m_hooks = std::make_unique<ShortcutHooks>(this);
    m_tool = std::make_unique<ToolLauncher>(AppPaths::programFolder());
    m_autoSongText = std::make_unique<AutoSongText>(*m_tool);
    setUpLooks();

    if (mixerDevice)
        attachMixer(std::move(mixerDevice));
}

TmainFrm::~TmainFrm()
{
    m_hooks.reset();
    IniFile settings(AppPaths::settingsFile());
    Autostart autostart = Autostart::forRunningProgram();
    QString error;
    const bool stretched = m_skinLook->recordAtExit();
    if (!SaveMainSettings(settings, autostart, stretched, &error)) {
        Dialogs::error(nullptr, QStringLiteral("Velmaris"), error);
        return;
    }
    if (m_welcomeStart > 0)
        WelcomeTip::saveStart(settings, m_welcomeStart);
}

void TmainFrm::setUpControls()
{
    Ui::TmainFrm &ui = *m_ui;
    // 9 points in the desktop's own CJK face: naming absent faces (SimSun, Tahoma) would only
    // send every label through a slow fallback search at start.
    QFont font = this->font();
    font.setPointSize(9);
    setFont(font);

    paintBuiltInColours();
    QFont titleFont = font;
    titleFont.setPointSize(8);
    ui.Panel2->setFont(titleFont);
    ui.Panel2->installEventFilter(this);
    // The strip's text is centred across the whole strip, and the menu button at the left and
    // the minimize and close buttons at the right lie over it: the text keeps clear of both.
    m_titleStrip = new TitleStrip(ui.Panel2, int(QStringLiteral("Velmaris<").size()),
                                  [](int width) { return 2 * qMin(width / 2 - 18, 238 - width / 2); });

    QFont digits(digitalFontFamily());
    digits.setPixelSize(16);
    digits.setBold(true);
    ui.Label2->setFont(digits);
    // The digits are 16 px high with the font's own leading above and below; the label is
    // four pixels taller than the 15 of the classic layout, around the same centre line, so
    // the top segments are not cut off.
    ui.Label1->adjustSize();
    ui.Label1->setToolTip(QString());
    ui.Label1->setMouseTracking(true);
    ui.Label2->setMouseTracking(true);
    ui.Label1->installEventFilter(this);
    ui.Label2->installEventFilter(this);

    ui.LoopImage->setPixmap(m_images->image(MainImages::LoopSingle).pixmap(QSize(17, 16)));
    ui.videoImage->setPixmap(m_images->image(MainImages::VideoShown).pixmap(QSize(17, 16)));
    ui.ejectbtn->setIcon(m_images->image(MainImages::EjectOpen));
    // No drive is known until the disc handling finds one.
    ui.ejectbtn->setEnabled(!CdDrives.isEmpty());

    for (QToolButton *button : findChildren<QToolButton *>()) {
        if (button != ui.ejectbtn)
            button->setIcon(MainImages::buttonPicture(button->objectName()));
        button->setIconSize(button->size() - QSize(4, 4));
    }

    // Thin bars with a 10 px thumb, as the 12 px high bars leave no room for the style's own.
    // The position bar's last pixels lie under the volume bar, which starts inside it: its
    // track stops short, so that the two read as two bars (rounded ends, a gap, and each its
    // own fill colour), not as one track with two knobs.
    const QString bar = QStringLiteral(
        "QSlider::groove:horizontal { height: 4px; background: #303030;"
        " border: 1px solid #101010; border-radius: 3px; margin: 0 %1px 0 0; }"
        "QSlider::sub-page:horizontal { background: %2; border: 1px solid #101010;"
        " border-radius: 3px; }"
        "QSlider::handle:horizontal { width: 10px; margin: -4px 0; background: #d8d8d8;"
        " border: 1px solid #505050; border-radius: 1px; }");
    const int overlap = ui.TrackBar2->geometry().right() - ui.TrackBar1->geometry().left() + 1;
    const int gap = 6;
    ui.TrackBar2->setStyleSheet(bar.arg(qMax(0, overlap) + gap).arg(QStringLiteral("#2e7d32")));
    ui.TrackBar1->setStyleSheet(bar.arg(0).arg(QStringLiteral("#1f6fb2")));

    // Play, fast and stop: at most one down at a time.
    auto *transport = new QButtonGroup(this);
    transport->setExclusive(true);
    for (QAbstractButton *button :
         {static_cast<QAbstractButton *>(ui.playbtn), static_cast<QAbstractButton *>(ui.fastbtn),
          static_cast<QAbstractButton *>(ui.stopbtn)})
        transport->addButton(button);

    // The three side-window buttons raise each other, but all may be up together; a
    // QButtonGroup cannot leave all up, so setSideWindow does the grouping.

    // Right-click menus: the transport row, full screen and about carry the playback menu;
    // every other part of the window the main menu (see popupMenuFor).
    m_playbackMenuCarriers = {ui.playbtn, ui.fastbtn, ui.stopbtn,  ui.prevbtn,     ui.backbtn,
                              ui.stepbtn, ui.nextbtn, ui.ejectbtn, ui.fullscrnbtn, ui.aboutbtn};

    // Accessible names follow the hints, and the hints change with the state.
    for (QWidget *widget : findChildren<QWidget *>()) {
        if (!widget->toolTip().isEmpty())
            widget->setAccessibleName(widget->toolTip());
    }
}

void TmainFrm::paintBuiltInColours()
{
    Ui::TmainFrm &ui = *m_ui;
    for (QWidget *panel : {static_cast<QWidget *>(ui.Panel2), static_cast<QWidget *>(ui.Panel3)}) {
        // A skin's style sheet, once taken off, leaves each control it coloured with a
        // palette of its own, the desktop's: black text that would no longer follow the
        // panel's green. The controls go back to the panel's colours.
        for (QWidget *control : panel->findChildren<QWidget *>())
            control->setPalette(QPalette());
        paint(panel, Qt::black, QColor(0, 255, 0));
    }
}

void TmainFrm::connectCommands()
{
    Ui::TmainFrm &ui = *m_ui;
    const MainMenus &m = m_menus;
    auto onClick = [this](QAbstractButton *button, void (TmainFrm::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, handler);
    };
    auto onEntry = [this](QAction *entry, void (TmainFrm::*handler)()) {
        connect(entry, &QAction::triggered, this, handler);
    };
    // An entry that runs a playback-controller command presses that command's button.
    auto pressOnEntry = [this](QAction *entry, QAbstractButton *button) {
        connect(entry, &QAction::triggered, button, [button] { pressButton(button); });
    };

    onClick(ui.SpeedButton1, &TmainFrm::SpeedButton1Click);
    onClick(ui.SpeedButton7, &TmainFrm::SpeedButton7Click);
    onClick(ui.SpeedButton2, &TmainFrm::SpeedButton2Click);
    onClick(ui.SpeedButton4, &TmainFrm::SpeedButton4Click);
    onClick(ui.SpeedButton6, &TmainFrm::SpeedButton6Click);
    onClick(ui.SpeedButton8, &TmainFrm::SpeedButton8Click);
    onClick(ui.aboutbtn, &TmainFrm::aboutbtnClick);
    onClick(ui.SpeedButton5, &TmainFrm::SpeedButton5Click);
    onClick(ui.ejectbtn, &TmainFrm::ejectbtnClick);
    onClick(ui.SpeedButton10, &TmainFrm::SpeedButton10Click);
    onClick(ui.SpeedButton9, &TmainFrm::SpeedButton9Click);
    onClick(ui.SpeedButton11, &TmainFrm::SpeedButton11Click);
    connect(ui.TrackBar1, &QSlider::valueChanged, this, &TmainFrm::TrackBar1Change);

    onEntry(m.P2, &TmainFrm::SpeedButton4Click);
    onEntry(m.N12, &TmainFrm::SpeedButton6Click);
    onEntry(m.N14, &TmainFrm::N14Click);
    pressOnEntry(m.O1, ui.SpeedButton3);
    onEntry(m.N15, &TmainFrm::N15Click);
    onEntry(m.L1, &TmainFrm::L1Click);
    onEntry(m.N21, &TmainFrm::N21Click);
    onEntry(m.N41, &TmainFrm::N41Click);
    onEntry(m.N23, &TmainFrm::N23Click);
    onEntry(m.C1, &TmainFrm::C1Click);
    onEntry(m.S2, &TmainFrm::S2Click);
    onEntry(m.N2, &TmainFrm::N2Click);
    onEntry(m.P1, &TmainFrm::P1Click);
    onEntry(m.N10, &TmainFrm::TrayIcon1Restore);
    onEntry(m.N13, &TmainFrm::N13Click);
    onEntry(m.P3, &TmainFrm::P3Click);
    onEntry(m.H1, &TmainFrm::H1Click);
    onEntry(m.M1, &TmainFrm::aboutbtnClick);
    onEntry(m.X1, &TmainFrm::X1Click);

    pressOnEntry(m.MenuItem1, ui.stepbtn);
    pressOnEntry(m.MenuItem2, ui.backbtn);
    pressOnEntry(m.N4, ui.nextbtn);
    pressOnEntry(m.MenuItem3, ui.prevbtn);
    onEntry(m.N6, &TmainFrm::N6Click);
    pressOnEntry(m.N7, ui.fullscrnbtn);
    onEntry(m.MenuItem4, &TmainFrm::C1Click);
    onEntry(m.MenuItem5, &TmainFrm::S2Click);
    onEntry(m.N17, &TmainFrm::N17Click);

    // The disc and search entries wait for the search library to be wired (wireSearch), the
    // lyrics entry N17 for a song-text window (wire). The subtitle entry N24 is the playback
    // controller's.
    for (QAction *later : {m.P2, m.N12, m.N14, m.N13, m.N17})
        later->setEnabled(false);
    for (QAbstractButton *later : {static_cast<QAbstractButton *>(ui.SpeedButton4),
                                   static_cast<QAbstractButton *>(ui.SpeedButton6)})
        later->setEnabled(false);

    connect(m.PopupMenu1, &QMenu::aboutToShow, this, &TmainFrm::PopupMenu1Popup);
    connect(m.PopupMenu2, &QMenu::aboutToShow, this, &TmainFrm::PopupMenu2Popup);
    connect(m.PopupMenu3, &QMenu::aboutToShow, this, &TmainFrm::PopupMenu3Popup);
}

void TmainFrm::setMenuIcons() const
{
    if (m_menuIconsSet)
        return;
    m_menuIconsSet = true;
    m_menus.P2->setIcon(m_images->image(MainImages::DiscMenu));
    m_menus.N12->setIcon(m_images->image(MainImages::SearchMenu));
    m_menus.N14->setIcon(m_images->image(MainImages::EjectOpen));
}

void TmainFrm::createTrayIcon()
{
    if (TrayIcon1)
        return;
    TrayIcon1 = new QSystemTrayIcon(this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1->setToolTip(TrayHint);
    TrayIcon1->setIcon(m_images->trayImage(m_trayFrame));
    TrayIcon1->setContextMenu(m_menus.PopupMenu1);
    connect(TrayIcon1, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick)
                    TrayIcon1Restore();
            });
    m_trayAnimation = new QTimer(this);
    m_trayAnimation->setInterval(1000);
    connect(m_trayAnimation, &QTimer::timeout, this, &TmainFrm::stepTrayAnimation);
    m_trayAnimation->start();
}

void TmainFrm::wire(const MainWindowLinks &links)
{
    m_links = links;
    wireSearch();
    m_menus.N17->setEnabled(links.songText != nullptr);
    wireLooks();
}

void TmainFrm::attachMixer(std::unique_ptr<MixerDevice> device)
{
    adoptMixer(std::make_unique<TMixer>(std::move(device)));
}

void TmainFrm::adoptMixer(std::unique_ptr<TMixer> mixer)
{
    m_mixer = std::move(mixer);
    m_mixer->SetXDevice(cdSpeaker);
    // Setting the bar runs its change handling, which writes the same level back: harmless,
    // as the setters write only when a value changes.
    const quint32 loudest = quint32(qMax(m_mixer->GetLeftValue(), m_mixer->GetRightValue()));
    m_ui->TrackBar1->setValue(int(quint64(loudest) * 1000 / 65535));
    // Another program moved the master volume or mute: the bar and the mute box follow.
    connect(m_mixer.get(), &TMixer::changedOutside, this, [this] {
        showMixerLevel();
        if (m_links.audio)
            m_links.audio->showMute(m_mixer->GetXMute());
    });
}

void TmainFrm::showMixerLevel()
{
    // Without its change handling: writing the level back would make both channels equal
    // and undo a balance the other program set.
    const QSignalBlocker blocker(m_ui->TrackBar1);
    const quint32 loudest = quint32(qMax(m_mixer->GetLeftValue(), m_mixer->GetRightValue()));
    m_ui->TrackBar1->setValue(int(quint64(loudest) * 1000 / 65535));
}

void TmainFrm::pressButton(QAbstractButton *button)
{
    if (button->isCheckable() && button->group())
        button->setChecked(true);
    emit button->clicked(button->isChecked());
}

void TmainFrm::setHint(QWidget *widget, const QString &hint)
{
    widget->setToolTip(hint);
    widget->setAccessibleName(hint);
}

QMenu *TmainFrm::popupMenuFor(QWidget *widget) const
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (m_playbackMenuCarriers.contains(w))
            return m_menus.PopupMenu3;
        if (w == this)
            return m_menus.PopupMenu1;
        // A window of its own owned by this one (a menu, a dialog) is not a place on it.
        if (w->isWindow())
            break;
    }
    return nullptr;
}

void TmainFrm::stepTrayAnimation()
{
    if (!TrayIcon1->isVisible())
        return;
    m_trayFrame = (m_trayFrame + 1) % m_images->trayImageCount();
    TrayIcon1->setIcon(m_images->trayImage(m_trayFrame));
}

// PlayMedia, StopPlayback and SetChannelMode forward to the playback controller.
bool TmainFrm::PlayMedia(const QString &path, const QString &title)
{
    return m_playback->PlayMedia(path, title);
}

void TmainFrm::StopPlayback()
{
    m_playback->StopPlayback();
}

void TmainFrm::SetChannelMode(int mode)
{
    m_playback->SetChannelMode(mode);
}

void TmainFrm::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
    QApplication::quit();
}

bool TmainFrm::eventFilter(QObject *watched, QEvent *event)
{
    Ui::TmainFrm &ui = *m_ui;
    if (watched == ui.Panel2) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            TrayIcon1Restore();
            return true;
        }
        // Only the left button drags: a right press must stay free to open the main menu,
        // which the window system's move loop would otherwise swallow with the release.
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            Panel2MouseDown(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
            return false;
        }
        if (event->type() == QEvent::MouseMove && m_manualDrag) {
            move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint() -
                 m_manualDragOffset);
            return true;
        }
        // The end of a drag, ours or the window system's (Qt reports the release once the
        // system move ends): later moves of the window leave the companion where it is.
        if (event->type() == QEvent::MouseButtonRelease) {
            m_manualDrag = false;
            m_dragCompanion = nullptr;
            return false;
        }
    } else if ((watched == ui.Label1 || watched == ui.Label2) &&
               event->type() == QEvent::MouseMove) {
        Label1MouseMove();
    } else if (watched == ui.TrackBar2) {
        // A key held on the position bar keeps the poll from moving it under the user.
        if (event->type() == QEvent::KeyPress)
            m_playback->TrackBar2KeyDown();
        else if (event->type() == QEvent::KeyRelease)
            m_playback->TrackBar2KeyUp();
    }
    return QWidget::eventFilter(watched, event);
}
