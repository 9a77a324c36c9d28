/*
 * Builds the sound and caption track submenus and two application-wide step keys on top of a
 * PlaybackController. Each submenu is emptied and rebuilt from m_playback.tracks() on every
 * aboutToShow. Choosing an entry calls selectTrack with its track id, or with 0 to turn captions
 * off. The parent menu's aboutToShow runs updateEnabled first, so a kind with nothing to choose is
 * greyed out before its submenu can open. The keys go through stepTrack, which reads the same list
 * and selects the entry after the selected one.
 */
#include "TrackMenus.h"

#include "playback/PlaybackController.h"
#include "playback/TrackLabels.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace {

// Keeps the engine's order, so the numbering in fill and the stepping in stepTrack agree on which
// track comes next.
MediaTracks tracksOfKind(const MediaTracks &all, MediaTrack::Kind kind)
{
    MediaTracks tracks;
    for (const MediaTrack &track : all)
        if (track.kind == kind)
            tracks.append(track);
    return tracks;
}

} // namespace

TrackMenus::TrackMenus(QMenu *menu, QAction *before, PlaybackController &playback,
                       QWidget *shortcutHost)
    : QObject(menu), m_playback(playback), m_audio(new QMenu(QStringLiteral("音轨"), menu)),
      m_subtitles(new QMenu(QStringLiteral("字幕轨"), menu))
{
    m_audio->setObjectName(QStringLiteral("AudioTrackMenu"));
    m_subtitles->setObjectName(QStringLiteral("SubtitleTrackMenu"));
    menu->insertMenu(before, m_audio);
    menu->insertMenu(before, m_subtitles);
    connect(m_audio, &QMenu::aboutToShow, this, [this] { fill(MediaTrack::Kind::Audio); });
    connect(m_subtitles, &QMenu::aboutToShow, this,
            [this] { fill(MediaTrack::Kind::Subtitle); });
    connect(menu, &QMenu::aboutToShow, this, &TrackMenus::updateEnabled);
    // Run once now so the submenus are right even before the parent menu is first shown.
    updateEnabled();

    const auto key = [this, shortcutHost](const char *name, const QKeySequence &keys,
                                          MediaTrack::Kind kind) {
        auto *action = new QAction(this);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(keys);
        action->setShortcutContext(Qt::ApplicationShortcut);
        connect(action, &QAction::triggered, this, [this, kind] { stepTrack(kind); });
        shortcutHost->addAction(action);
    };
    key("NextAudioTrack", QKeySequence(Qt::CTRL | Qt::Key_B), MediaTrack::Kind::Audio);
    key("NextSubtitleTrack", QKeySequence(Qt::CTRL | Qt::Key_J), MediaTrack::Kind::Subtitle);
}

QMenu *TrackMenus::menuOf(MediaTrack::Kind kind) const
{
    return kind == MediaTrack::Kind::Audio ? m_audio : m_subtitles;
}

void TrackMenus::updateEnabled()
{
    const MediaTracks all = m_playback.tracks();
    // One sound track leaves nothing to choose; one caption track can still be turned off.
    m_audio->menuAction()->setEnabled(tracksOfKind(all, MediaTrack::Kind::Audio).size() > 1);
    m_subtitles->menuAction()->setEnabled(
        !tracksOfKind(all, MediaTrack::Kind::Subtitle).isEmpty());
}

void TrackMenus::fill(MediaTrack::Kind kind)
{
    QMenu *menu = menuOf(kind);
    menu->clear();
    auto *group = new QActionGroup(menu);
    const MediaTracks tracks = tracksOfKind(m_playback.tracks(), kind);
    const auto add = [this, menu, group, kind](const QString &text, int id, bool current) {
        QAction *entry = menu->addAction(text);
        entry->setCheckable(true);
        entry->setChecked(current);
        entry->setActionGroup(group);
        connect(entry, &QAction::triggered, this,
                [this, kind, id] { m_playback.selectTrack(kind, id); });
    };
    if (kind == MediaTrack::Kind::Subtitle) {
        bool anySelected = false;
        for (const MediaTrack &track : tracks)
            anySelected = anySelected || track.selected;
        // Id 0 stands for no caption track; this entry is checked exactly when no listed caption
        // track is selected.
        add(QStringLiteral("关闭"), 0, !anySelected);
    }
    // Labels count from 1 within this kind, so the second caption track gets number 2 whatever its
    // engine id.
    int number = 0;
    for (const MediaTrack &track : tracks)
        add(TrackLabels::label(track, ++number), track.id, track.selected);
}

void TrackMenus::stepTrack(MediaTrack::Kind kind)
{
    const MediaTracks tracks = tracksOfKind(m_playback.tracks(), kind);
    if (tracks.isEmpty())
        return;
    // Ends at the last selected track, or stays -1 when none is; -1 makes next 0, the first track.
    int current = -1;
    for (int i = 0; i < tracks.size(); ++i)
        if (tracks[i].selected)
            current = i;
    // With three sound tracks and the third playing, next is 3, past the end, so playback wraps to
    // the first; for captions the same case turns captions off.
    const int next = current + 1;
    if (next < tracks.size())
        m_playback.selectTrack(kind, tracks[next].id);
    else if (kind == MediaTrack::Kind::Subtitle)
        m_playback.selectTrack(kind, 0); // past the last caption track: none
    else
        m_playback.selectTrack(kind, tracks.first().id);
}
