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

// The number of this start: one more than the count stored in the settings file. Nothing is
// written here: like every other setting the count is saved at the normal end of the run
// (saveStart), so a player ended from outside leaves the file as it was.
int nextStart(const IniFile &settings);
bool saveStart(IniFile &settings, int startNumber);

// ShowWelcomeTip: nothing while the automatic tip window is switched off; otherwise shows the
// tip for this start in a fresh song-text window. Returns the start number shown, for the
// caller to save at the end of the run; 0 when nothing was shown.
int show(bool autoTip, const QString &onlineTip, const IniFile &settings,
         SongTextInterface &display);

} // namespace WelcomeTip
