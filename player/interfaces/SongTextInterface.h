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
    // Shows the timed lyrics kept beside the local medium at mediumPath ("song.lrc"),
    // following the medium as it plays; without such a file, the library's text for name as
    // ShowSongText shows it. Returns at once: the file is looked for off the window thread.
    virtual void ShowMediumLyrics(const QString &mediumPath, const QString &name, int source)
    {
        Q_UNUSED(mediumPath);
        ShowSongText(name, source, true, false);
    }
    // Whether a lyrics file lies beside the medium at mediumPath, as found by the look made
    // when it started playing; reads no disk, false until that look has ended.
    virtual bool HasLyricsBeside(const QString &mediumPath) const
    {
        Q_UNUSED(mediumPath);
        return false;
    }

protected:
    ~SongTextInterface() = default;
};
