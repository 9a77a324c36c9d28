// The looks of the player: the skin commands of the "换肤" menu, the frame layout of the four
// panel windows, the main window's background picture, and the minimize and maximize commands
// that the framed windows take over.
#include "TmainFrm.h"

#include "AppPaths.h"

#include "interfaces/ListWindowInterface.h"
#include "interfaces/AudioWindowInterface.h"
#include "playback/PlaybackController.h"
#include "skin/PanelLook.h"
#include "skin/SkinEngine.h"
#include "skin/SysCommandFilter.h"
#include "ui_TmainFrm.h"

#include <QTimer>

namespace {

// The list window lays itself out and runs its own show handling, which copies the main
// window's background in the built-in look.
class ListSkinPanel : public SkinPanel
{
public:
    explicit ListSkinPanel(ListWindowInterface *list) : m_list(list) {}
    void setFramed(bool framed) override { m_list->setFramed(framed); }
    void setBackground(const QPixmap &, bool) override { m_list->FormShow(); }

private:
    ListWindowInterface *m_list;
};

} // namespace

void TmainFrm::setUpLooks()
{
    SkinData1 = std::make_unique<SkinEngine>();
    m_skinLook = std::make_unique<SkinLook>(
        *SkinData1, SkinFields{SkinMode, SkinFile, BgFile, StretchImage});
    m_skinLook->setDialogParent(this);
    m_skinLook->setPanels(this, nullptr, nullptr, nullptr);
    m_skinLook->setStartGuardFile(
        AppPaths::joinPath(AppPaths::writableFolder(), QStringLiteral("skin-start.lock")));
    m_skinLook->applyAtStart();
    // Seconds after the message loop starts, every window has been shown in the skin.
    QTimer::singleShot(5000, this, [this] { m_skinLook->startShown(); });

    m_sysCommands = new SysCommandFilter(this);
    m_sysCommands->hideToTray = [this] { SpeedButton7Click(); };
    m_sysCommands->toggleFullScreen = [this] { m_playback->fullscrnbtnClick(); };
    m_sysCommands->watchPanel(this);
}

void TmainFrm::wireLooks()
{
    m_panels.clear();
    SkinPanel *list = nullptr, *audio = nullptr, *play = nullptr;
    if (m_links.list) {
        m_panels.push_back(std::make_unique<ListSkinPanel>(m_links.list));
        list = m_panels.back().get();
        m_sysCommands->watchPanel(m_links.list->listWidget());
    }
    // The sound windows are reached through their controls' names alone (PanelLook).
    if (QWidget *window = audioWindow()) {
        m_panels.push_back(std::make_unique<WidgetSkinPanel>(window, PanelLook::Frame::Tool));
        audio = m_panels.back().get();
        m_sysCommands->watchPanel(window);
    }
    if (m_links.videoSettings) {
        m_panels.push_back(
            std::make_unique<WidgetSkinPanel>(m_links.videoSettings, PanelLook::Frame::Tool));
        play = m_panels.back().get();
        m_sysCommands->watchPanel(m_links.videoSettings);
    }
    if (QWidget *video = m_playback->videoWindow())
        m_sysCommands->watchVideo(video);
    m_skinLook->setPanels(this, list, audio, play);
    m_skinLook->applyFramesAtStart();
}

bool TmainFrm::ApplySkinMode(int mode)
{
    return m_skinLook->ApplySkinMode(mode);
}

void TmainFrm::ApplyFrameMode()
{
    m_skinLook->ApplyFrameMode();
}

void TmainFrm::N110Click(int tag)
{
    m_skinLook->N110Click(tag);
}

void TmainFrm::N21Click()
{
    N110Click(0);
}

void TmainFrm::N41Click()
{
    N110Click(1);
}

void TmainFrm::N23Click()
{
    m_skinLook->N23Click();
}

void TmainFrm::setFramed(bool framed)
{
    PanelLook::setFramed(this, framed, PanelLook::Frame::Main);
    if (!framed)
        paintBuiltInColours();
}

void TmainFrm::setBackground(const QPixmap &picture, bool stretch)
{
    PanelLook::setBackground(this, picture, stretch);
}

QPixmap TmainFrm::background() const
{
    return m_ui->Image1->pixmap();
}

bool TmainFrm::backgroundStretched() const
{
    return m_ui->Image1->hasScaledContents();
}
