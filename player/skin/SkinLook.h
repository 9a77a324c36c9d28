#pragma once

#include <QPixmap>
#include <QString>

class QWidget;
class SkinEngine;

// One of the four panel windows (main, media list, audio control, play settings) as the look
// changes it. Each window implements this in a few lines; the look never reaches further in.
class SkinPanel
{
public:
    virtual ~SkinPanel() = default;
    // Framed (skinned look): a system frame, the own title strip and background hidden.
    // Unframed (built-in look): no frame, own title strip, raised body, background shown.
    virtual void setFramed(bool framed) = 0;
    // The window's background picture; the main window's is the one the others copy.
    virtual void setBackground(const QPixmap &picture, bool stretch) = 0;
};

class SkinMainPanel : public SkinPanel
{
public:
    virtual QPixmap background() const = 0;
    virtual bool backgroundStretched() const = 0;
};

// The main window's settings fields the look reads and writes; they stay the main window's.
struct SkinFields
{
    int &SkinMode;
    QString &SkinFile;
    QString &BgFile;
    bool &StretchImage;
};

// Switches between the built-in look and a skin: the skin commands of the main menu, the look
// applied at start-up and what is recorded at exit.
class SkinLook
{
public:
    SkinLook(SkinEngine &engine, SkinFields fields);

    // The panel windows, any of which may be absent (nullptr) in a test or before they exist.
    void setPanels(SkinMainPanel *main, SkinPanel *list, SkinPanel *audio, SkinPanel *play);
    // Parent of the error boxes and the file dialog.
    void setDialogParent(QWidget *parent) { m_dialogParent = parent; }

    // The look 0 (built-in), 1 (the skin recorded at start) or 3 (the skin chosen in this run).
    // False when the skin file is refused (not a skin bundle): then nothing changed.
    bool ApplySkinMode(int mode);
    void ApplyFrameMode();
    // A choice in the "换肤" menu by the entry's tag: 0 "原始界面", 1 "前次界面", 3 a loaded file.
    void N110Click(int tag);
    // "载入界面...": asks for a file, then N23Load.
    void N23Click();
    // A chosen skin file: refuses names without ".SKN", else applies it as look 3.
    void N23Load(const QString &file);

    // Where start-up notes the skin it is putting on (see SkinStartGuard); none by default.
    void setStartGuardFile(const QString &markerFile) { m_startGuardFile = markerFile; }
    // Start-up: the look recorded in the settings; frames follow once every window exists.
    // A skin that a start before this one did not live through is not loaded again: the
    // built-in look is used and the user told why.
    void applyAtStart();
    // Start-up has shown the skin: the next start may load it again.
    void startShown();
    void applyFramesAtStart();
    // Exit: the skin loaded last becomes the recorded one, whatever the look. Returns whether
    // the main window's background is stretched now (the "Stretch" to store).
    bool recordAtExit();

    QString PreviousSkinFile() const { return m_previousSkinFile; }
    QString LoadedSkinFile() const { return m_loadedSkinFile; }

private:
    void loadBackground();

    SkinEngine &m_engine;
    SkinFields m_fields;
    QString m_previousSkinFile;
    QString m_loadedSkinFile;
    SkinMainPanel *m_main = nullptr;
    SkinPanel *m_list = nullptr;
    SkinPanel *m_audio = nullptr;
    SkinPanel *m_play = nullptr;
    QWidget *m_dialogParent = nullptr;
    QString m_startGuardFile;
};
