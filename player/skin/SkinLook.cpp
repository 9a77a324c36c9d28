/*
 * Switches the player between the built-in look (mode 0) and a skin (mode 1 or 3), writing the
 * mode through SkinFields straight into the main window's settings. ApplySkinMode loads and
 * switches the skin through SkinEngine, and ApplyFrameMode then frames the panel windows to match;
 * the menu commands run the two in that order. At start-up applyAtStart writes a SkinStartGuard
 * marker naming the skin before loading it, and startShown removes it once the look is shown.
 * recordAtExit also removes it and stores the skin loaded last as the recorded one.
 */
#include "SkinLook.h"

#include "Dialogs.h"
#include "SkinEngine.h"
#include "SkinStartGuard.h"

#include <QFileInfo>
#include <QImageReader>

SkinLook::SkinLook(SkinEngine &engine, SkinFields fields) : m_engine(engine), m_fields(fields) {}

void SkinLook::setPanels(SkinMainPanel *main, SkinPanel *list, SkinPanel *audio, SkinPanel *play)
{
    m_main = main;
    m_list = list;
    m_audio = audio;
    m_play = play;
}

bool SkinLook::ApplySkinMode(int mode)
{
    if (mode != 0) {
        // The recorded file is noted as the previous one before any load; ApplySkinMode itself
        // never changes SkinFile.
        m_previousSkinFile = m_fields.SkinFile;
        QString file = m_previousSkinFile;
        // Any mode but 1 (3 from the menu) takes the file chosen in this run, or the recorded one
        // when none was chosen yet.
        if (mode != 1)
            file = m_loadedSkinFile.isEmpty() ? m_fields.SkinFile : m_loadedSkinFile;
        // A skin file deleted since it was recorded leaves the engine as it is; the look still
        // changes to the framed one.
        if (!file.isEmpty() && QFileInfo(file).isFile()) {
            // A refusal returns before SkinMode is written, so the mode stays as it was and the
            // engine keeps its skin.
            if (!m_engine.loadSkinFileOrReport(m_dialogParent, file))
                return false;
            m_engine.setActive(true);
        }
    } else {
        m_engine.setActive(false);
        // Only the built-in look reloads the main window's picture from BgFile.
        loadBackground();
    }
    m_fields.SkinMode = mode;
    return true;
}

void SkinLook::loadBackground()
{
    if (!m_main)
        return;
    QPixmap picture;
    const QString &file = m_fields.BgFile;
    // A missing file or an unreadable image leaves picture null, so the main window's background
    // is cleared.
    if (!file.isEmpty() && QFileInfo(file).isFile()) {
        QImageReader reader(file);
        const QImage image = reader.read();
        if (image.isNull())
            Dialogs::error(m_dialogParent, QStringLiteral("Velmaris"),
                           QStringLiteral("无法读取背景图像 %1:%2").arg(file, reader.errorString()));
        else
            picture = QPixmap::fromImage(image);
    }
    m_main->setBackground(picture, m_fields.StretchImage);
}

void SkinLook::ApplyFrameMode()
{
    const bool framed = m_fields.SkinMode != 0;
    // Without a main window the other panels get an empty picture, with the stretch setting taken
    // from the field.
    const QPixmap background = m_main ? m_main->background() : QPixmap();
    const bool stretch = m_main ? m_main->backgroundStretched() : m_fields.StretchImage;
    if (m_main)
        m_main->setFramed(framed);
    // The list window's show handling runs in both looks; the sound windows' only in the
    // built-in one. In the skinned look that handling only empties the system menu, which no
    // window of this platform has, so it is the background copy that matters.
    if (m_list) {
        m_list->setFramed(framed);
        if (!framed)
            m_list->setBackground(background, stretch);
    }
    for (SkinPanel *panel : {m_audio, m_play}) {
        if (!panel)
            continue;
        panel->setFramed(framed);
        if (!framed)
            panel->setBackground(background, stretch);
    }
}

void SkinLook::N110Click(int tag)
{
    // Choosing the built-in look while it is already in force would only reload the background, so
    // it is skipped.
    if (tag == 0 && m_fields.SkinMode == 0)
        return;
    // Frames change only after the skin was accepted, so a refused file leaves every window as it
    // was.
    if (ApplySkinMode(tag))
        ApplyFrameMode();
}

void SkinLook::N23Click()
{
    const QStringList picked = Dialogs::provider().openFiles(
        m_dialogParent, QStringLiteral("选择皮肤文件"), QString(), QString(), false);
    if (!picked.isEmpty())
        N23Load(picked.first());
}

void SkinLook::N23Load(const QString &file)
{
    // Only the last suffix counts, in any letter case: "a.Skn" passes, "a.skn.bak" does not.
    if (QFileInfo(file).suffix().toUpper() != QLatin1String("SKN")) {
        Dialogs::information(m_dialogParent, QStringLiteral("Velmaris"),
                             QStringLiteral("非合法皮肤文件,请使用专用皮肤软件!"));
        return;
    }
    m_loadedSkinFile = file;
    N110Click(3);
}

void SkinLook::applyAtStart()
{
    if (m_startGuardFile.isEmpty() || m_fields.SkinMode == 0) {
        ApplySkinMode(m_fields.SkinMode);
        return;
    }
    SkinStartGuard guard(m_startGuardFile);
    const QString interrupted = guard.interruptedSkin();
    if (!interrupted.isEmpty()) {
        guard.end();
        // Mode 0 is also written into SkinMode, so later starts stay in the built-in look until a
        // skin is chosen again.
        ApplySkinMode(0);
        Dialogs::information(m_dialogParent, QStringLiteral("Velmaris"),
                             QStringLiteral("上次启动时未能载入皮肤 %1，本次以原始界面启动。")
                                 .arg(interrupted));
        return;
    }
    // The marker names the same file that ApplySkinMode picks for this mode.
    guard.begin(m_fields.SkinMode == 1 || m_loadedSkinFile.isEmpty() ? m_fields.SkinFile
                                                                      : m_loadedSkinFile);
    ApplySkinMode(m_fields.SkinMode);
}

void SkinLook::startShown()
{
    if (!m_startGuardFile.isEmpty())
        SkinStartGuard(m_startGuardFile).end();
}

void SkinLook::applyFramesAtStart()
{
    if (m_fields.SkinMode != 0)
        ApplyFrameMode();
}

bool SkinLook::recordAtExit()
{
    startShown(); // an orderly end: the skin was lived through
    if (!m_engine.skinFile().isEmpty())
        m_fields.SkinFile = m_engine.skinFile();
    return m_main ? m_main->backgroundStretched() : m_fields.StretchImage;
}
