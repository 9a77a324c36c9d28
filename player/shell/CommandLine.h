#pragma once

#include "mediadata/EntryStore.h"

#include <QString>
#include <QStringList>

// What the command line acts on. Start-up hands the real windows; tests hand a recorder.
class CommandLineTarget
{
public:
    virtual ~CommandLineTarget() = default;

    virtual void hideToTray() = 0;
    virtual bool fileExists(const QString &path) const = 0;
    virtual void appendToPlayList(const QStringList &entries) = 0;
    // The entries of a list file: a list of many thousands goes in without a copy.
    virtual void appendListToPlayList(EntryStore &&entries) = 0;
    virtual const EntryStore &playListEntries() const = 0;
    virtual void addPlayMenuItem(const QString &entry) = 0;
    virtual void playMedia(const QString &path) = 0;
    virtual void showWelcomeTip() = 0;
    // Reads a list file given as an argument (ReadListArgument for the real player).
    virtual bool readList(const QString &path, EntryStore *entries, QString *error) = 0;
    virtual void showError(const QString &text) = 0;
};

// The pass over the player's arguments (without the program name): "/hide" hides to the tray,
// "/play" takes the argument after it (or, when none follows, the one before it) as it is,
// and any other argument naming an existing file is taken: a list file (.m3u, .m3u8, .pls,
// .mls), as the desktop's "Open with" hands one, adds its entries, any other file is appended
// itself. A "file:" address names the local file (the desktop entry asks for addresses).
// Switches are matched after lower-casing; file paths are taken as given, because on a
// case-sensitive file system a lower-cased path names another file. Then every entry goes into
// the play-content menu and the first one is played; with no arguments at all the welcome tip
// runs. A list that cannot be read is reported and skipped: the other arguments still count.
void ApplyCommandLine(const QStringList &arguments, CommandLineTarget &target);

// Whether a path names a list file by its extension.
bool IsListFileArgument(const QString &path);

// Reads a list file named on the command line. Blank lines are left out; a list that cannot
// be read, holds no entry, or holds text that names no file (control characters, bytes that
// are not text in the list's encoding: a damaged or binary file) fails with the reason in error.
bool ReadListArgument(const QString &path, EntryStore *entries, QString *error);

// The text of the box that reports a list file that could not be read.
QString ListArgumentErrorText(const QString &path, const QString &reason);
