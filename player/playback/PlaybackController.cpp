#include "PlaybackController.h"

#include "Dialogs.h"
#include "MciEngine.h"
#include "MediaKind.h"
#include "RealEngine.h"
#include "TScrFrm.h"
#include "TdisplayFrm.h"
#include "WmpEngine.h"
#include "mainwindow/TmainFrm.h"
#include "mediadata/PlayList.h"
#include "medialist/TlstFrm.h"
#include "ui_TmainFrm.h"

#include <QAction>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTimer>

PlaybackController::PlaybackController(TmainFrm *mainFrm) : QObject(mainFrm), m_main(mainFrm)
{
    Ui::TmainFrm &ui = m_main->controls();
    auto onClick = [this](QAbstractButton *button, void (PlaybackController::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, handler);
    };
    onClick(ui.SpeedButton3, &PlaybackController::SpeedButton3Click);
    onClick(ui.playbtn, &PlaybackController::playbtnClick);
    onClick(ui.stopbtn, &PlaybackController::stopbtnClick);
    onClick(ui.fastbtn, &PlaybackController::fastbtnClick);
    onClick(ui.prevbtn, &PlaybackController::prevbtnClick);
    onClick(ui.nextbtn, &PlaybackController::nextbtnClick);
    onClick(ui.backbtn, &PlaybackController::backbtnClick);
    onClick(ui.stepbtn, &PlaybackController::stepbtnClick);
    onClick(ui.fullscrnbtn, &PlaybackController::fullscrnbtnClick);
    connect(ui.LoopImage, &ClickImage::clicked, this,
            [this] { LoopImageClick(m_main->controls().LoopImage); });
    connect(ui.videoImage, &ClickImage::clicked, this, &PlaybackController::videoImageClick);
    connect(ui.TrackBar2, &QSlider::valueChanged, this, &PlaybackController::TrackBar2Change);
    ui.TrackBar2->installEventFilter(this);
    connect(m_main->Timer1, &QTimer::timeout, this, &PlaybackController::Timer1Timer);
    m_main->queryFullScreen = [this] { return GetFullScreen(); };
    // The subtitle entry of the playback menu is served here, with the engine it feeds.
    connect(m_main->menus().N24, &QAction::triggered, this, &PlaybackController::N24Click);
    m_main->menus().N24->setEnabled(true);
}

TdisplayFrm *PlaybackController::display() const
{
    return m_main->windows().displayFrm;
}

TlstFrm *PlaybackController::list() const
{
    return m_main->windows().lstFrm;
}

TScrFrm *PlaybackController::screen() const
{
    return m_main->windows().ScrFrm;
}

void PlaybackController::showError(const QString &text) const
{
    Dialogs::information(nullptr, QStringLiteral("Velmaris"), text);
}

bool PlaybackController::PlayMedia(const QString &path, const QString &title)
{
    TdisplayFrm *video = display();
    const int oldKind = m_main->EngineKind;
    list()->PlaySource = list()->ListMode;
    const QString shownTitle = title.isEmpty() ? MediaTitle(path) : title;
    video->setWindowTitle(shownTitle + QString(48, QLatin1Char(' ')));
    if (!video->CurrentFile.isEmpty() && oldKind != ekNone)
        StopPlayback();
    QCoreApplication::processEvents();

    Ui::TmainFrm &ui = m_main->controls();
    m_main->setStatusText(QStringLiteral("正在连接..."));
    ui.Label1->repaint();
    const QString strip = QStringLiteral("Velmaris<") + shownTitle + QLatin1Char('>');
    ui.Panel2->setText(strip);
    m_main->setWindowTitle(strip + QString(36, QLatin1Char(' ')));

    video->CurrentFile = path;
    m_main->EngineKind = GetMediaKind(path);
    bool accepted = false;
    switch (m_main->EngineKind) {
    case ekReal:
        accepted = PlayWithReal(path);
        break;
    case ekMci:
        accepted = PlayWithMci(path);
        break;
    default:
        accepted = PlayWithWmp(path);
        break;
    }
    QCoreApplication::processEvents();

    if (!accepted) {
        video->hide();
        m_main->setStatusText(QStringLiteral("连接媒体失败"));
        return false;
    }
    if (oldKind == ekMci && m_main->EngineKind != ekMci && screen()->isVisible())
        screen()->hide();
    SetChannelMode(m_main->ChannelMode);
    if (m_main->AutoVideo)
        m_main->VideoPending = true;
    m_main->Timer1->start();
    m_main->Timer4->start();
    PlayList &playList = list()->playList();
    playList.selection()->clearSelection();
    const int index = playList.IndexOf(path);
    if (index >= 0)
        playList.selectOnly(index);
    ui.playbtn->setChecked(true);
    list()->SongTextShown = false;
    m_main->Stopped = false;
    m_main->UserStopped = false;
    return true;
}

namespace {

QString invalidMediumText(const QString &path)
{
    return QStringLiteral("文件:“") + path + QStringLiteral("”\n不是有效的媒体格式文件!");
}

} // namespace

bool PlaybackController::PlayWithWmp(const QString &path)
{
    TdisplayFrm *video = display();
    if (video->RealPlayer1)
        video->RealPlayer1->view()->hide();
    if (!video->Velmaris1 && !video->CreateWmpEngine())
        return false;
    WmpEngine *engine = video->Velmaris1;
    if (!engine->setURL(path)) {
        showError(invalidMediumText(path));
        return false;
    }
    engine->controls().play();
    engine->view()->show();
    engine->view()->raise();
    return true;
}

bool PlaybackController::PlayWithReal(const QString &path)
{
    TdisplayFrm *video = display();
    if (video->Velmaris1)
        video->Velmaris1->view()->hide();
    if (!video->RealPlayer1 && !video->CreateRealEngine())
        return false;
    RealEngine *engine = video->RealPlayer1;
    if (!engine->setSource(path)) {
        showError(invalidMediumText(path));
        engine->view()->hide();
        return false;
    }
    engine->DoPlay();
    engine->view()->show();
    engine->view()->raise();
    return true;
}

bool PlaybackController::PlayWithMci(const QString &path)
{
    TdisplayFrm *video = display();
    if (video->Velmaris1)
        video->Velmaris1->view()->hide();
    if (video->RealPlayer1)
        video->RealPlayer1->view()->hide();
    if (!video->MediaPlayer1 && !video->CreateMciEngine())
        return false;
    MciEngine *engine = video->MediaPlayer1;
    if (list()->ListMode >= 2)
        StopPlayback();
    engine->setNotify(true);
    engine->FileName = path;
    if (!engine->Open())
        return false;
    SetFullScreen(m_main->FullScreen);
    engine->Play();
    video->StartPosition = engine->Position();
    video->MediaLength = engine->Length();
    return true;
}

void PlaybackController::StopPlayback()
{
    TdisplayFrm *video = display();
    m_main->Stopped = true;
    m_main->UserStopped = false;
    m_main->Timer1->stop();
    m_main->Timer4->stop();
    video->Timer1->stop();
    const int kind = m_main->EngineKind;
    if (video->Velmaris1 && kind == ekWmp) {
        video->Velmaris1->controls().stop();
        video->Velmaris1->setURL(QString());
    }
    MciEngine *mci = video->MediaPlayer1;
    // A paused or stopped MCI medium stays open.
    if (mci && kind == ekMci &&
        (mci->Mode() == MciEngine::mpOpen || mci->Mode() == MciEngine::mpPlaying)) {
        mci->setNotify(false);
        mci->setDisplay(nullptr);
        mci->Stop();
        mci->Close();
        video->update();
    }
    if (video->RealPlayer1 && kind == ekReal) {
        video->RealPlayer1->DoStop();
        video->RealPlayer1->setSource(QString());
    }
    m_main->setStatusText(QStringLiteral("已停止"));
}

bool PlaybackController::IsPlaying() const
{
    TdisplayFrm *video = display();
    switch (m_main->EngineKind) {
    case ekWmp:
        return video->Velmaris1 && video->Velmaris1->playState() == WmpEngine::psPlaying;
    case ekReal:
        return video->RealPlayer1 && video->RealPlayer1->GetPlayState() == RealEngine::stPlaying;
    case ekMci:
        return video->MediaPlayer1 && video->MediaPlayer1->Mode() == MciEngine::mpPlaying;
    default:
        return false;
    }
}

void PlaybackController::SpeedButton3Click()
{
    const QStringList files = Dialogs::provider().openFiles(m_main, QStringLiteral("打开并播放"),
                                                            m_main->OpenFilter, QString(), true);
    if (files.isEmpty())
        return;
    PlayList &playList = list()->playList();
    playList.replaceAll(files);
    if (!PlayMedia(playList.at(0), QString()))
        return;
    const MainMenus &menus = m_main->menus();
    m_main->ClearPlayMenu(menus.playMenu);
    m_main->ClearPlayMenu(menus.mplayMenu);
    for (const QString &entry : playList.entries()) {
        m_main->AddPlayMenuItem(entry, menus.playMenu);
        m_main->AddPlayMenuItem(entry, menus.mplayMenu);
    }
}

void PlaybackController::SetChannelMode(int mode)
{
    if (mode < -1 || mode > 1)
        return;
    TdisplayFrm *video = display();
    // Karaoke on every kind of medium: the Windows Media and RealPlayer kinds play through
    // the same audio mix as the MCI kind, so they take the channel source too, rather than
    // the Windows Media kind's balance of +-10000, which silences one speaker instead.
    if (m_main->EngineKind == ekWmp && video->Velmaris1) {
        video->Velmaris1->setChannelMode(mode);
    } else if (m_main->EngineKind == ekReal && video->RealPlayer1) {
        video->RealPlayer1->setChannelMode(mode);
    } else if (m_main->EngineKind == ekMci && video->MediaPlayer1) {
        const QString error = video->MediaPlayer1->setAudio(mode == -1 ? 8 : mode == 1 ? 9 : 10, 0);
        if (!error.isEmpty())
            showError(error);
    }
}

void PlaybackController::SetMciSpeed(int thousandths)
{
    MciEngine *engine = display()->MediaPlayer1;
    if (!engine)
        return;
    const QString error = engine->setSpeed(thousandths);
    if (!error.isEmpty())
        showError(error);
}

void PlaybackController::N24Click()
{
    const QStringList chosen = Dialogs::provider().openFiles(m_main, QStringLiteral("选择字幕文件"),
                                                             QString(), QString(), false);
    if (chosen.isEmpty())
        return;
    const QString path = chosen.first();
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : path.mid(dot).toUpper();
    if (extension != QLatin1String(".SMI")) {
        showError(QStringLiteral("非通用字幕文件,请使用该媒体的专用字幕软件!"));
        return;
    }
    if (display()->Velmaris1)
        display()->Velmaris1->closedCaption().setSAMIFileName(path);
}

bool PlaybackController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_main->controls().TrackBar2) {
        if (event->type() == QEvent::KeyPress)
            TrackBar2KeyDown();
        else if (event->type() == QEvent::KeyRelease)
            TrackBar2KeyUp();
    }
    return QObject::eventFilter(watched, event);
}
