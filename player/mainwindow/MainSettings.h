#pragma once

#include <QString>

class Autostart;
class IniFile;

// The main window's settings: read once when it is created, written once at the normal end.
// The main window carries these fields under these names; other windows read them there.
struct MainSettings
{
    QString BgFile;
    QString SkinFile;
    bool StretchImage = true;
    bool AutoPlay = true;
    bool OrderPlay = true;
    bool LoopPlay = true;
    bool AutoTip = true;
    int SearchLevel = 2;
    int SkinMode = 0;
    QString OnlineTipText;
    bool AutoRun = false;
    // Long media start where they were left ("记住播放位置").
    bool RememberPositions = true;

    void LoadMainSettings(const IniFile &file, const Autostart &autostart);
    // Writes the nine keys of "bgImage" in their fixed order in one pass (and
    // "RememberPosition" once it has been off), then the autostart
    // entry. When the file cannot be written none of the keys is, and *error names the file
    // and the cause.
    bool SaveMainSettings(IniFile &file, Autostart &autostart, bool backgroundStretched,
                          QString *error);

private:
    // The remember key is written only once it has been turned off: a settings file of a user
    // who never touched it stays as it was.
    bool m_rememberKeyStored = false;
};
