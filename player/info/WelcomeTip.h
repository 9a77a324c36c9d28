#pragma once

#include <QString>

class IniFile;
class SongTextInterface;

// The tip window shown when the player starts without a medium to play: the welcome text, or
// on every second such start the online tip that the update tool fetched last.
namespace WelcomeTip {

QString welcomeText();

QString caption(); // "友情提示"

// The text for the start with this number (1 for the first): even starts show the online tip
// when there is one.
QString textForStart(int startNumber, const QString &onlineTip);

// Counts one more start in the settings file and returns its number. When the file cannot be
// written the count stays where it was, and the welcome text simply shows every time.
int countStart(IniFile &settings);

// ShowWelcomeTip: nothing while the automatic tip window is switched off; otherwise counts
// the start and shows the tip in a fresh song-text window. True when a tip was shown.
bool show(bool autoTip, const QString &onlineTip, IniFile &settings, SongTextInterface &display);

} // namespace WelcomeTip
