/*
 * Drives the three playback engines hosted by the display window. PlayMedia picks the engine from
 * the path with GetMediaKind, stops the previous medium, starts the new one through PlayWithWmp,
 * PlayWithReal or PlayWithMci, and then updates the play-list selection. attachWindows must run
 * before any playback, since most methods here use m_display directly. attachLists is optional;
 * without it the list updates are skipped. The shared PlaybackState carries the engine kind, the
 * stop flags, the full-screen flag and the video host.
 */
#include "PlaybackController.h"

#include "Dialogs.h"
#include "MciEngine.h"
#include "MediaKind.h"
#include "PlaybackLists.h"
#include "PlaybackState.h"
#include "RealEngine.h"
#include "TScrFrm.h"
#include "TdisplayFrm.h"
#include "WmpEngine.h"
#include "mediadata/PlayList.h"

#include <QItemSelectionModel>
#include <QTimer>

PlaybackController::PlaybackController(PlaybackState &state, QWidget *dialogParent, QObject *parent)
    : QObject(parent), m_state(state), m_dialogParent(dialogParent)
{
}

// The display window becomes the first video host, and both windows are wired back to this
// controller.
void PlaybackController::attachWindows(TdisplayFrm *display, TScrFrm *screen)
{
    m_display = display;
    m_screen = screen;
    m_state.VideoHost = display;
    display->wire(this);
    screen->wire(this);
}

void PlaybackController::attachLists(PlaybackLists *lists)
{
    m_lists = lists;
    // Without lists, or before attachWindows, only the pointer is stored and nothing is connected.
    if (!lists || !m_display)
        return;
    // Failures counted against an earlier list say nothing about a changed one.
    PlayList *playList = &lists->playList();
    TdisplayFrm *display = m_display;
    // The display is the context object of these connections, so Qt disconnects them when the
    // display is destroyed.
    const auto listChanged = [display] { display->forgetFailures(); };
    connect(playList, &QAbstractItemModel::modelReset, display, listChanged);
    connect(playList, &QAbstractItemModel::rowsInserted, display, listChanged);
    connect(playList, &QAbstractItemModel::rowsRemoved, display, listChanged);
}

QString PlaybackController::currentFile() const
{
    // This getter and the ones below give an empty or zero value when no display is attached.
    return m_display ? m_display->CurrentFile : QString();
}

QString PlaybackController::currentTitle() const
{
    return m_display ? m_display->currentTitle() : QString();
}

int PlaybackController::listIndex() const
{
    return m_display ? m_display->ListIndex : 0;
}

qint64 PlaybackController::mediaLength() const
{
    return m_display ? m_display->MediaLength : 0;
}

qint64 PlaybackController::mediaPosition() const
{
    return m_display ? m_display->MediaPosition : 0;
}

QWidget *PlaybackController::videoWindow() const
{
    return m_display;
}

QWidget *PlaybackController::fullScreenWindow() const
{
    return m_screen;
}

void PlaybackController::showError(const QString &text) const
{
    Dialogs::information(nullptr, QStringLiteral("Velmaris"), text);
}

bool PlaybackController::PlayMedia(const QString &path, const QString &title)
{
    // Nothing in here waits for the medium: the engine opens it on its own and reports how
    // that went as events, which the message loop delivers once this command is over. So a
    // click, a key or a timer tick never runs in the middle of a start, and the outcome of a
    // medium already replaced is dropped by the engine that knows its requests.
    TdisplayFrm *video = m_display;
    // The first medium of a run waits for the engine library off this thread; the command is
    // taken and carried out once it has loaded.
    if (!video->enginesReady([this, path, title] { PlayMedia(path, title); }))
        return true;
    // Read before the kind is replaced; it decides whether the old medium is stopped and whether
    // the MCI full-screen window must be hidden.
    const int oldKind = m_state.EngineKind;
    // The list mode active now becomes the source of the medium about to play.
    if (m_lists)
        m_lists->setPlaySource(m_lists->listMode());
    const QString shownTitle = title.isEmpty() ? MediaTitle(path) : title;
    video->setWindowTitle(shownTitle + QString(48, QLatin1Char(' ')));
    // Stops only when an engine had loaded something before; the first medium of a run has kind
    // ekNone.
    if (!video->CurrentFile.isEmpty() && oldKind != ekNone)
        StopPlayback();

    emit mediumOpening(shownTitle);

    // CurrentFile is set before the engine starts and stays set even when the start fails.
    video->CurrentFile = path;
    m_state.EngineKind = GetMediaKind(path);
    bool accepted = false;
    switch (m_state.EngineKind) {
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

    // On failure the display is hidden, mediumStarted is not emitted, and the stop flags are not
    // cleared.
    if (!accepted) {
        video->hide();
        emit statusTextChanged(QStringLiteral("连接媒体失败"));
        return false;
    }
    // Leaving the MCI kind for another kind hides the full-screen window, which only the MCI kind
    // draws into.
    if (oldKind == ekMci && m_state.EngineKind != ekMci && m_screen->isVisible())
        m_screen->hide();
    // The stored channel choice is applied again to the engine that now plays.
    SetChannelMode(m_state.ChannelMode);
    if (m_state.AutoVideo)
        m_state.VideoPending = true;
    emit mediumStarted();
    if (m_lists) {
        PlayList &playList = m_lists->playList();
        // The playing path becomes the only selected row if IndexOf finds it; otherwise the
        // selection stays empty.
        playList.selection()->clearSelection();
        const int index = playList.IndexOf(path);
        if (index >= 0)
            playList.selectOnly(index);
        m_lists->clearSongTextShown();
    }
    // Both stop flags are cleared only after a successful start.
    m_state.Stopped = false;
    m_state.UserStopped = false;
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
    TdisplayFrm *video = m_display;
    // Hides the RealPlayer view so that only the WMP view shows. The engine is created on first
    // use, and a failed creation returns false without a message.
    if (video->RealPlayer1)
        video->RealPlayer1->view()->hide();
    if (!video->Velmaris1 && !video->CreateWmpEngine())
        return false;
    WmpEngine *engine = video->Velmaris1;
    // A URL the engine refuses is reported to the user as an invalid medium.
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
    TdisplayFrm *video = m_display;
    if (video->Velmaris1)
        video->Velmaris1->view()->hide();
    if (!video->RealPlayer1 && !video->CreateRealEngine())
        return false;
    RealEngine *engine = video->RealPlayer1;
    if (!engine->setSource(path)) {
        showError(invalidMediumText(path));
        // Unlike the WMP path, this path hides the RealPlayer view again after a refused source.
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
    TdisplayFrm *video = m_display;
    if (video->Velmaris1)
        video->Velmaris1->view()->hide();
    if (video->RealPlayer1)
        video->RealPlayer1->view()->hide();
    if (!video->MediaPlayer1 && !video->CreateMciEngine())
        return false;
    MciEngine *engine = video->MediaPlayer1;
    // In the library list modes (2 and above), the open medium is stopped once more before
    // opening.
    if (m_lists && m_lists->listMode() >= 2)
        StopPlayback();
    // Notification is switched on before opening; StopPlayback switches it off again.
    engine->setNotify(true);
    engine->FileName = path;
    // A failed Open returns false here without a message.
    if (!engine->Open())
        return false;
    // Applies the stored full-screen flag again, so MoveMciVideo points the engine at the right
    // host before Play.
    SetFullScreen(m_state.FullScreen);
    engine->Play();
    // Start position and length are read right after Play and stored on the display.
    video->StartPosition = engine->Position();
    video->MediaLength = engine->Length();
    return true;
}

void PlaybackController::StopPlayback()
{
    TdisplayFrm *video = m_display;
    video->dropWaitingRequest();
    // Marks the state as stopped with UserStopped cleared, and announces this before any engine is
    // touched.
    m_state.Stopped = true;
    m_state.UserStopped = false;
    emit playbackStopped();
    video->Timer1->stop();
    const int kind = m_state.EngineKind;
    // Only the engine of the current kind is stopped; engines of the other kinds are left as they
    // are.
    if (video->Velmaris1 && kind == ekWmp) {
        video->Velmaris1->controls().stop();
        video->Velmaris1->setURL(QString());
    }
    MciEngine *mci = video->MediaPlayer1;
    // A paused or stopped MCI medium stays open.
    if (mci && kind == ekMci &&
        (mci->Mode() == MciEngine::mpOpen || mci->Mode() == MciEngine::mpPlaying)) {
        // Notification is switched off and the display detached before Stop and Close.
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
    emit statusTextChanged(QStringLiteral("已停止"));
}

// Checks only the engine of the current kind.
bool PlaybackController::IsPlaying() const
{
    TdisplayFrm *video = m_display;
    switch (m_state.EngineKind) {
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

void PlaybackController::SetChannelMode(int mode)
{
    // Only -1, 0 and 1 are accepted; any other value does nothing.
    if (mode < -1 || mode > 1)
        return;
    TdisplayFrm *video = m_display;
    // Karaoke on every kind of medium: the Windows Media and RealPlayer kinds play through
    // the same audio mix as the MCI kind, so they take the channel source too, rather than
    // the Windows Media kind's balance of +-10000, which silences one speaker instead.
    if (m_state.EngineKind == ekWmp && video->Velmaris1) {
        video->Velmaris1->setChannelMode(mode);
    } else if (m_state.EngineKind == ekReal && video->RealPlayer1) {
        video->RealPlayer1->setChannelMode(mode);
    } else if (m_state.EngineKind == ekMci && video->MediaPlayer1) {
        // For MCI, -1 maps to audio request 8, 1 to 9 and 0 to 10, each with value 0; a non-empty
        // result is an error text, shown to the user.
        const QString error = video->MediaPlayer1->setAudio(mode == -1 ? 8 : mode == 1 ? 9 : 10, 0);
        if (!error.isEmpty())
            showError(error);
    }
}

// Does nothing when there is no MCI engine; an error text from the engine is shown.
void PlaybackController::SetMciSpeed(int thousandths)
{
    MciEngine *engine = m_display->MediaPlayer1;
    if (!engine)
        return;
    const QString error = engine->setSpeed(thousandths);
    if (!error.isEmpty())
        showError(error);
}

// Returned by the mci* wrappers when no MCI engine exists.
const QString PlaybackController::NoMciDeviceText = QStringLiteral("设备未打开。");

// Unlike IsPlaying, this checks every engine that has been created, whatever the current kind.
bool PlaybackController::AnyEnginePlaying() const
{
    const TdisplayFrm *video = m_display;
    if (!video)
        return false;
    return (video->Velmaris1 && video->Velmaris1->playState() == WmpEngine::psPlaying) ||
           (video->RealPlayer1 && video->RealPlayer1->GetPlayState() == RealEngine::stPlaying) ||
           (video->MediaPlayer1 && video->MediaPlayer1->Mode() == MciEngine::mpPlaying);
}

// WMP counts as busy in any state but stopped, while RealPlayer and MCI count only when playing.
bool PlaybackController::DiscScanSeesPlayback() const
{
    const TdisplayFrm *video = m_display;
    if (!video)
        return false;
    return (video->Velmaris1 && video->Velmaris1->playState() != WmpEngine::psStopped) ||
           (video->MediaPlayer1 && video->MediaPlayer1->Mode() == MciEngine::mpPlaying) ||
           (video->RealPlayer1 && video->RealPlayer1->GetPlayState() == RealEngine::stPlaying);
}

void PlaybackController::setWmpBalance(int balance)
{
    if (m_display && m_display->Velmaris1)
        m_display->Velmaris1->settings().setBalance(balance);
}

double PlaybackController::wmpRate() const
{
    // 1.0 when there is no WMP engine.
    return m_display && m_display->Velmaris1 ? m_display->Velmaris1->settings().rate() : 1.0;
}

void PlaybackController::setWmpRate(double rate)
{
    if (m_display && m_display->Velmaris1)
        m_display->Velmaris1->settings().setRate(rate);
}

// Returns the engine's error text, or NoMciDeviceText when no MCI engine exists.
QString PlaybackController::mciSetAudio(int request, int value)
{
    MciEngine *engine = m_display ? m_display->MediaPlayer1 : nullptr;
    return engine ? engine->setAudio(request, value) : NoMciDeviceText;
}

QString PlaybackController::mciSetSpeed(int thousandths)
{
    MciEngine *engine = m_display ? m_display->MediaPlayer1 : nullptr;
    return engine ? engine->setSpeed(thousandths) : NoMciDeviceText;
}

void PlaybackController::N24Click()
{
    const QStringList chosen = Dialogs::provider().openFiles(
        m_dialogParent, QStringLiteral("选择字幕文件"), QString(), QString(), false);
    if (chosen.isEmpty())
        return;
    // Only the first chosen file is used.
    const QString path = chosen.first();
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    // The extension is upper-cased for the comparison, so ".smi" and ".SMI" both pass; a path with
    // no full stop has an empty extension and is refused.
    const QString extension = dot < 0 ? QString() : path.mid(dot).toUpper();
    if (extension != QLatin1String(".SMI")) {
        showError(QStringLiteral("非通用字幕文件,请使用该媒体的专用字幕软件!"));
        return;
    }
    // The SAMI file goes to the WMP engine only, and only if that engine exists.
    if (m_display->Velmaris1)
        m_display->Velmaris1->closedCaption().setSAMIFileName(path);
}
