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

    void LoadMainSettings(const IniFile &file, const Autostart &autostart);
    // Writes the nine keys of "bgImage" in their fixed order, then the autostart entry. Stops
    // at the first key that cannot be written and returns false; *error then names the file.
    bool SaveMainSettings(IniFile &file, Autostart &autostart, bool backgroundStretched,
                          QString *error);
};
