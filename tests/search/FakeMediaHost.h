#pragma once

#include "interfaces/MediaHost.h"
#include "mediadata/PlayList.h"

#include <QStringList>
#include <QWidget>

// The rest of the player as the search and disc commands see it, recording what they do.
// Menu entries are kept as folder + name, in the order added.
class FakeMediaHost : public MediaHost
{
public:
    QWidget window;
    PlayList list;
    QStringList playMenu, mplayMenu;
    QStringList played;
    int stops = 0;
    QString current;
    bool playing = false;         // what the search asks
    bool scanSeesPlaying = false; // what the disc scan asks
    int level = 2;
    bool autoPlayOn = true;
    QString hint = QStringLiteral("弹开光驱");
    QList<int> faces;
    QList<QStringList> driveChanges;

    QWidget *mainWindow() override { return &window; }
    PlayList &playList() override { return list; }
    void clearPlayMenus(bool both) override
    {
        playMenu.clear();
        if (both)
            mplayMenu.clear();
    }
    void addFoundToPlayMenus(const QString &folder, const QString &name) override
    {
        playMenu.append(folder + name);
        mplayMenu.append(folder + name);
    }
    bool PlayMedia(const QString &path, const QString &) override
    {
        played.append(path);
        current = path;
        return true;
    }
    void StopPlayback() override { ++stops; }
    QString currentFile() const override { return current; }
    bool enginePlaying() const override { return playing; }
    bool discScanSeesPlayback() const override { return scanSeesPlaying; }
    int searchLevel() const override { return level; }
    bool autoPlay() const override { return autoPlayOn; }
    void setAutoPlay(bool on) override { autoPlayOn = on; }
    QString ejectHint() const override { return hint; }
    void setEjectFace(int image, const QString &newHint) override
    {
        faces.append(image);
        hint = newHint;
    }
    void drivesChanged(const QStringList &roots) override { driveChanges.append(roots); }
};
