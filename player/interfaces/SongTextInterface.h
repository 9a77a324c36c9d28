#pragma once

#include <QString>

// The song-text window as the main and the list window use it: one window at a time, each
// display taking the place of the one before. The shell makes it and hands it to both.
class SongTextInterface
{
public:
    // Looks up the library's text for the entry called name and shows it under the caption
    // of its kind (chosen by the source view code, ListMode or PlaySource). True when a
    // window shows it; no record or an unreachable library shows nothing and says nothing.
    virtual bool ShowSongText(const QString &name, int source, bool slideIn, bool autoHide) = 0;
    // Shows a text of the player's own (the welcome tip) in a fresh window that stays up until
    // the user puts it away.
    virtual void ShowTip(const QString &text, const QString &caption) = 0;

protected:
    ~SongTextInterface() = default;
};
