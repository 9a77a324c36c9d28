#pragma once

#include "playback/engine/MediaTracks.h"

#include <QObject>

class PlaybackController;
class QAction;
class QMenu;
class QWidget;

// The "音轨" and "字幕轨" submenus of the playback menu: the sound and caption tracks of the
// medium playing, the one playing checked, captions also "关闭". Their entries are made each
// time a submenu opens, from what the engine lists then (caption files added meanwhile
// included). Ctrl+B and Ctrl+J step to the next sound and caption track, as "b" and "j" do in
// other players; plain letters would be taken from every text field of the player.
class TrackMenus : public QObject
{
    Q_OBJECT
public:
    // Puts the submenus into menu before the entry before; the keys work in every window of
    // the player through shortcutHost.
    TrackMenus(QMenu *menu, QAction *before, PlaybackController &playback,
               QWidget *shortcutHost);

    QMenu *audioMenu() const { return m_audio; }
    QMenu *subtitleMenu() const { return m_subtitles; }

    // Makes the entries of a submenu from the tracks listed now.
    void fill(MediaTrack::Kind kind);
    // Plays the next track of the kind (after the last caption track: none).
    void stepTrack(MediaTrack::Kind kind);

private:
    QMenu *menuOf(MediaTrack::Kind kind) const;
    // Enables each submenu when the medium has tracks of its kind to choose among.
    void updateEnabled();

    PlaybackController &m_playback;
    QMenu *m_audio;
    QMenu *m_subtitles;
};
