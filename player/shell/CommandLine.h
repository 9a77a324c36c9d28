#pragma once

#include <QString>
#include <QStringList>

// What the command line acts on. Start-up hands the real windows; tests hand a recorder.
class CommandLineTarget
{
public:
    virtual ~CommandLineTarget() = default;

    virtual void hideToTray() = 0;
    virtual bool fileExists(const QString &path) const = 0;
    virtual void appendToPlayList(const QString &entry) = 0;
    virtual QStringList playListEntries() const = 0;
    virtual void addPlayMenuItem(const QString &entry) = 0;
    virtual void playMedia(const QString &path) = 0;
    virtual void showWelcomeTip() = 0;
};

// The pass over the player's arguments (without the program name): "/hide" hides to the tray,
// "/play" takes the argument after it (or, when none follows, the one before it) as it is,
// and any other argument naming an existing file is appended. Switches are matched after
// lower-casing; file paths are appended as given, because on a case-sensitive file system a
// lower-cased path names another file. Then every entry goes into the play-content menu and
// the first one is played; with no arguments at all the welcome tip runs.
void ApplyCommandLine(const QStringList &arguments, CommandLineTarget &target);
