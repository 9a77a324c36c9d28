#pragma once

#include "MainMenus.h"
#include "MainSettings.h"
#include "interfaces/DesktopControlInterface.h"
#include "interfaces/MainWindowInterface.h"
#include "interfaces/MediaHost.h"
#include "playback/PlaybackState.h"
#include "setup/SetupState.h"
#include "skin/SkinLook.h"

#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class AudioWindowInterface;
class AutoSongText;
class SongTextInterface;
class ToolLauncher;
class ListWindowInterface;
class MainImages;
class PlaybackController;
class PlayList;
class PlayContentMenu;
class MixerDevice;
class QAbstractButton;
class QMenu;
class QSystemTrayIcon;
class TitleStrip;
class TrackMenus;
class QTimer;
class SearchInterface;
class ShortcutHooks;
class SkinEngine;
class SysCommandFilter;
class TMixer;
class UrlWindowInterface;

namespace Ui {
class TmainFrm;
}

// The other windows the main window works with, handed in at start-up (each may stay null in
// a test; what needs it then does nothing).
struct MainWindowLinks
{
    ListWindowInterface *list = nullptr;
    UrlWindowInterface *url = nullptr;
    AudioWindowInterface *audio = nullptr;
    QWidget *videoSettings = nullptr; // the play settings window (TvideosetFrm)
    SearchInterface *search = nullptr; // the media search and the disc commands
    SongTextInterface *songText = nullptr;
};

// The main window: the player's command centre. It carries the settings fields and the
// playback state that the other windows read by name, owns the three popup menus, the
// application-wide key and mouse hooks and the tray icon.
//
// Transport commands (play, stop, step...) are handled by the playback controller; the
// window binds its buttons, pictures, position bar and timers to it (PlaybackBinding.cpp)
// and carries the PlaybackState it works on. Menu entries and keys that run the
// same command emit that button's clicked signal, so they reach the same handler, also while
// the button is disabled (the key table runs commands whatever the buttons' state).
class TmainFrm : public QWidget,
                 public MainSettings,
                 public PlaybackState,
                 public MainWindowInterface,
                 public MediaHost,
                 public DesktopControlInterface,
                 public SkinMainPanel,
                 public SetupTarget
{
    Q_OBJECT
public:
    // The mixer of the default sound card is opened once the event loop runs, so creating the
    // window never waits for a sound server. The tray icon waits for createTrayIcon.
    explicit TmainFrm(QWidget *parent = nullptr);
    // Uses the given mixer device at once (tests hand a fake one), and has its tray icon.
    explicit TmainFrm(std::unique_ptr<MixerDevice> mixerDevice, QWidget *parent = nullptr);
    // Writes the settings: the main window's destruction is the normal end of a run.
    ~TmainFrm() override;

    void wire(const MainWindowLinks &links);
    // Makes TrayIcon1 (hidden), once. Start-up runs it after the first paint: making a tray
    // icon asks the session bus whether a notifier host is there, a round trip (or the start
    // of a bus) that the first sight of the window need not wait for.
    void createTrayIcon();
    const MainWindowLinks &links() const { return m_links; }

    Ui::TmainFrm &controls() const { return *m_ui; }
    // With the main menu's icons set, as when it opens.
    const MainMenus &menus() const
    {
        setMenuIcons();
        return m_menus;
    }
    const MainImages &images() const { return *m_images; }
    TrackMenus *trackMenus() const { return m_trackMenus; }
    // The master-output mixer; null until the sound card's mixer has been opened.
    TMixer *Mixer1() const override { return m_mixer.get(); }

    // The playback state shared with the other windows is this window's PlaybackState.
    // Folder of the last entry added in grouped form to a play-content menu.
    QString MenuFolder;
    // Mount points of the optical drives; filled by the disc handling. Empty: no drive, and
    // the eject button stays disabled.
    QStringList CdDrives;

    // The application's "main window shown" flag; the message loop shows the window only when
    // it is set, and the tray commands toggle it.
    bool MainFormShown = true;

    QSystemTrayIcon *TrayIcon1 = nullptr;
    QTimer *Timer1 = nullptr; // position poll, 100 ms
    QTimer *Timer2 = nullptr; // disc detection, 3000 ms
    QTimer *Timer3 = nullptr; // re-arms Timer2, 3000 ms
    QTimer *Timer4 = nullptr; // button refresh, 1000 ms

    // Whether the desktop has a notification area for the tray icon; tests answer for it.
    std::function<bool()> trayAvailable;
    // Said once a session when hiding to the tray minimizes the window instead.
    static const QString NoTrayText;

    // The program that opens the help (HelpFile); tests name one of their own.
    QString helpViewer = QStringLiteral("xdg-open");

    // How a popup menu is opened at a screen point. Modal, like every popup of the player;
    // tests replace it to record instead of entering the menu's loop.
    std::function<void(QMenu *, const QPoint &)> openPopup;

    // State of other windows that this one reads; set by the windows that own it. Unset, the
    // state is unknown and the controls that follow it are left as they are.
    std::function<bool()> queryFullScreen;                  // the engine's full-screen state
    std::function<std::pair<bool, bool>()> libraryPosition; // library query at end, at start

    // The open dialog's filter. The list window swaps it for a moment while it loads a list
    // file; dropped files are checked against the text in force.
    QString OpenFilter;

    // The playback controller: the transport, position and full-screen commands.
    PlaybackController &playback() const { return *m_playback; }

    bool PlayMedia(const QString &path, const QString &title) override;
    void StopPlayback() override;
    void ShowWelcomeTip();
    // The 1000 ms tick while a medium is loaded: the button refresh, then the automatic song
    // text and the one "/tip" start of the run.
    void Timer4Timer();
    // The update tool beside the program; tests point it at a folder of their own.
    ToolLauncher &toolLauncher() const { return *m_tool; }
    // Applies a channel mode (-1 left only, 0 stereo, 1 right only) to the current engine.
    void SetChannelMode(int mode);

    // The status text of the display panel; the label takes the width of its text, which
    // decides whether its hint shows (Label1MouseMove).
    void setStatusText(const QString &text);
    // A control's hint, which is also its accessible name.
    static void setHint(QWidget *widget, const QString &hint);
    // The popup menu that a right click on widget opens: PopupMenu3 on the transport row,
    // full screen and about, PopupMenu1 elsewhere in this window, none outside it.
    QMenu *popupMenuFor(QWidget *widget) const;

    // Title strip and window.
    void SpeedButton1Click();
    void SpeedButton7Click();
    void SpeedButton2Click();
    void X1Click();
    void TrayIcon1Restore();
    void FormClose();

    // Popup menus and their preparation.
    void SpeedButton5Click();
    void PopupMenu1Popup();
    void PopupMenu2Popup();
    void PopupMenu3Popup();

    // Side windows.
    void SpeedButton10Click();
    void SpeedButton9Click();
    void SpeedButton11Click();
    void L1Click();
    void C1Click();
    void S2Click();

    // Sound.
    void TrackBar1Change();
    void N6Click();
    void SpeedButton8Click();

    void Label1MouseMove();
    void N15Click();
    void UpdateButtons() override;
    void AcceptDroppedFiles(const QStringList &paths) override;
    // Open and play: files chosen replace the play list, and the first one plays.
    void SpeedButton3Click();

    // MainWindowInterface, for the other windows.
    QWidget *mainWidget() override { return this; }
    void openMainMenu(const QPoint &globalPos) override;
    QString openFilter() const override { return OpenFilter; }
    void setOpenFilter(const QString &filter) override { OpenFilter = filter; }
    QPixmap builtInBackground() const override;
    void listWindowClosed() override;
    void soundWindowClosed(QWidget *window) override;
    void openPlaybackMenu(const QPoint &globalPos) override;
    void minimizeToTray() override { SpeedButton7Click(); }
    bool playButtonDown() const override;
    bool fastButtonDown() const override;
    void clearPlayMenu() override;
    void addToPlayMenu(const QString &path) override;
    bool playMenuMirrors(const PlayList &playList) const override;
    void uncheckPlayMenu() override;
    void removeFromPlayMenu(const QList<int> &ascendingRows) override;

    // Play-content menus.
    void AddPlayMenuItem(const QString &path, QMenu *menu);
    // The command line's form: into playMenu.
    void AddPlayMenuItem(const QString &path);
    void AddGroupedPlayMenuItem(const QString &folder, const QString &fileName, QMenu *menu);
    void PlayMenuItemClick(QAction *entry);
    // Frees every entry of a play-content menu.
    void ClearPlayMenu(QMenu *menu);
    // The entries of playMenu or mplayMenu; the menu makes its actions from them as it opens.
    PlayContentMenu &playContent(QMenu *menu) const;

    // Disc and search commands (DiscAndSearch.cpp): the work is the search library's, reached
    // through links().search; without it they do nothing and stay disabled.
    void SpeedButton4Click();
    void SpeedButton6Click();
    void ejectbtnClick();
    void N14Click();
    void N13Click();

    // MediaHost, for the search and disc commands (DiscAndSearch.cpp).
    QWidget *mainWindow() override { return this; }
    PlayList &playList() override;
    void clearPlayMenus(bool both) override;
    void addFoundToPlayMenus(const QString &folder, const QString &name) override;
    QString currentFile() const override;
    bool enginePlaying() const override;
    bool discScanSeesPlayback() const override;
    int searchLevel() const override { return SearchLevel; }
    bool autoPlay() const override { return AutoPlay; }
    void setAutoPlay(bool on) override { AutoPlay = on; }
    QString ejectHint() const override;
    void setEjectFace(int image, const QString &hint) override;
    void drivesChanged(const QStringList &roots) override;

    // DesktopControlInterface, for the desktop's media controls (DesktopControls.cpp).
    void pressControl(Control control) override;
    bool controlEnabled(Control control) const override;
    int volumeLevel() const override;
    void setVolumeLevel(int level) override;
    void raiseMainWindow() override;
    void quitPlayer() override { X1Click(); }
    void playAddress(const QString &address) override;

    // Information commands (InfoCommands.cpp).
    void aboutbtnClick();
    void P1Click();
    void P3Click();
    void H1Click();
    void N17Click();

    // Looks (SkinCommands.cpp): the skin engine, and the look chosen by the "换肤" entries
    // N21 "原始界面" (tag 0), N41 "前次界面" (1) and N23 "载入界面..." (3).
    std::unique_ptr<SkinEngine> SkinData1;
    SkinLook &skinLook() const { return *m_skinLook; }
    bool ApplySkinMode(int mode);
    void ApplyFrameMode();
    void N110Click(int tag);
    void N21Click();
    void N41Click();
    void N23Click();
    // SkinMainPanel: the main window's frame and its background picture Image1.
    void setFramed(bool framed) override;
    void setBackground(const QPixmap &picture, bool stretch) override;
    QPixmap background() const override;
    bool backgroundStretched() const override;

    // The settings dialog (SetupCommands.cpp) and what its OK changes here (SetupTarget).
    void N2Click();
    void setBackground(const QPixmap &picture, bool stretch, const QString &file) override;
    void removeBackground() override;
    void setTrayVisible(bool visible) override;
    void setMainVisible(bool visible) override;
    void setAutoRun(bool on) override;
    void setSearchLevel(int level) override;
    void setRememberPositions(bool on) override;

    // Runs the command of a button as a click would, whatever its enabled state; a button of
    // an exclusive group is put down first, as a click puts it down.
    static void pressButton(QAbstractButton *button);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TrayLater
    {
    };
    TmainFrm(TrayLater, std::unique_ptr<MixerDevice> mixerDevice, QWidget *parent);

    void setUpControls();
    // The title strip's and the display's own colours: green on black.
    void paintBuiltInColours();
    void connectCommands();
    void attachMixer(std::unique_ptr<MixerDevice> device);
    void adoptMixer(std::unique_ptr<TMixer> mixer);
    void showMixerLevel();
    void setSideWindow(QAbstractButton *button, QWidget *window);
    void toggleSideWindow(QAbstractButton *button, QWidget *window);
    QList<QWidget *> sideWindows() const;
    QWidget *listWindow() const;
    QWidget *audioWindow() const;
    void Panel2MouseDown(const QPoint &globalPos);
    void stepTrayAnimation();
    void hideWithSideWindows();
    void showWithSideWindows();
    void minimizeWithoutTray();
    void setUpPlayContentMenus();
    void bindPlayback();
    void wireSearch();
    void setUpLooks();
    void wireLooks();

    std::unique_ptr<Ui::TmainFrm> m_ui;
    std::unique_ptr<MainImages> m_images;
    std::unique_ptr<TMixer> m_mixer;
    std::unique_ptr<ShortcutHooks> m_hooks;
    PlaybackController *m_playback = nullptr; // a child of this window
    MainMenus m_menus;
    // The main menu's icons are read when it first opens (or menus() is asked for), not
    // before the window's first paint, which does not show them.
    void setMenuIcons() const;
    mutable bool m_menuIconsSet = false;
    PlayContentMenu *m_playContent = nullptr;  // a child of playMenu
    PlayContentMenu *m_mplayContent = nullptr; // a child of mplayMenu
    QSet<QWidget *> m_playbackMenuCarriers;
    MainWindowLinks m_links;
    std::unique_ptr<PlayList> m_spareList; // the play list when no list window is wired
    std::unique_ptr<ToolLauncher> m_tool;
    std::unique_ptr<AutoSongText> m_autoSongText;
    // The number of this start when the welcome tip showed; saved at the normal end.
    int m_welcomeStart = 0;
    std::unique_ptr<SkinLook> m_skinLook;
    std::vector<std::unique_ptr<SkinPanel>> m_panels; // the other three panel windows' looks
    SysCommandFilter *m_sysCommands = nullptr;         // a child of this window
    QTimer *m_trayAnimation = nullptr;
    TitleStrip *m_titleStrip = nullptr;
    TrackMenus *m_trackMenus = nullptr; // the playback menu's track submenus, a child of it
    int m_trayFrame = 1;

    // Where the main window and the side windows shown with it were when it went to the tray.
    struct HiddenPlace
    {
        QPointer<QWidget> window;
        QPoint at;
    };
    QList<HiddenPlace> m_hiddenPlaces;
    bool m_noTrayTold = false;
    // "/hide" without a tray before the window was first shown: it shows minimized.
    bool m_minimizedWhenShown = false;

    // Dragging by the title strip: the companion follows the main window's moves until the
    // drag ends.
    QPointer<QWidget> m_dragCompanion;
    QPoint m_dragLastPos;
    bool m_manualDrag = false;
    QPoint m_manualDragOffset;
};
