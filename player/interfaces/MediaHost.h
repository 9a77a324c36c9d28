#pragma once

#include <QString>
#include <QStringList>

class PlayList;
class QWidget;

// What the search and disc commands need from the rest of the player: the play list, the two
// play-content menus, the playback commands and state, and the main window's settings
// fields. The main window hands one in; tests hand a recording one.
class MediaHost
{
public:
    virtual ~MediaHost() = default;

    // Owner of the dialogs and message boxes.
    virtual QWidget *mainWindow() = 0;
    virtual PlayList &playList() = 0;

    // Empties playMenu, and mplayMenu too when both is set.
    virtual void clearPlayMenus(bool both) = 0;
    // Adds a found file to both play-content menus, grouped under its folder, both menus
    // grouping alike.
    virtual void addFoundToPlayMenus(const QString &folder, const QString &name) = 0;

    virtual bool PlayMedia(const QString &path, const QString &title) = 0;
    virtual void StopPlayback() = 0;
    // Path or address of the current medium.
    virtual QString currentFile() const = 0;
    // An engine that exists is in its playing state: the search then leaves it alone.
    virtual bool enginePlaying() const = 0;
    // The disc scan's test before it asks: the media-player engine is anywhere but stopped,
    // or the MCI or Real engine is playing.
    virtual bool discScanSeesPlayback() const = 0;

    // Settings fields of the main window.
    virtual int searchLevel() const = 0;
    virtual bool autoPlay() const = 0;
    virtual void setAutoPlay(bool on) = 0;

    // The eject button: its hint, and a new face (0 the door open, 1 closed) and hint.
    virtual QString ejectHint() const = 0;
    virtual void setEjectFace(int image, const QString &hint) = 0;

    // The optical drives' roots, in order, after drives came or went while the player ran.
    virtual void drivesChanged(const QStringList &roots) = 0;
};
