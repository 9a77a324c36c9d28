/*
 * Connects to the controller's start signal and its position-poll signal. started() remembers the
 * new medium and clears what was told of the previous one. Each poll then reads the tags, builds a
 * text with describe(), and hands it to the status line and the play list once for each change.
 */
#include "MediumTagsShown.h"

#include "MediaKind.h"
#include "PlaybackController.h"
#include "PlaybackLists.h"
#include "mediadata/PlayList.h"

#include <QFileInfo>

MediumTagsShown::MediumTagsShown(PlaybackController &playback, QObject *parent)
    : QObject(parent), m_playback(playback)
{
    connect(&m_playback, &PlaybackController::mediumStarted, this, &MediumTagsShown::started);
    // The tags arrive as the medium opens; the position poll that follows it looks for them.
    connect(&m_playback, &PlaybackController::timeShown, this, &MediumTagsShown::polled);
}

QString MediumTagsShown::describe(const QString &title, const QString &artist,
                                  const QString &medium)
{
    // The medium's name without folder and last extension, e.g. "Track01" for
    // "D:\music\Track01.mp3"; a title equal to it, ignoring case, adds nothing.
    const QString name = QFileInfo(MediaTitle(medium)).completeBaseName();
    const bool titleSaysMore =
        !title.isEmpty() && title.compare(name, Qt::CaseInsensitive) != 0;
    if (!titleSaysMore && artist.isEmpty())
        return QString();
    if (title.isEmpty())
        return artist;
    if (artist.isEmpty())
        return title;
    return title + QStringLiteral(" – ") + artist;
}

void MediumTagsShown::started()
{
    m_medium = m_playback.currentFile();
    m_shown.clear();
}

void MediumTagsShown::polled()
{
    // Polls that arrive after the medium has changed are ignored until started() records the new
    // one.
    if (m_medium.isEmpty() || m_playback.currentFile() != m_medium)
        return;
    const MediumTags tags = m_playback.tags();
    const QString text = describe(tags.shownTitle(), tags.artist, m_medium);
    // A text equal to the last one told is skipped, so repeated polls with the same tags cause no
    // updates; a new stream title gives a new text.
    if (text.isEmpty() || text == m_shown)
        return;
    m_shown = text;
    m_playback.showStatus(text);
    if (PlaybackLists *lists = m_playback.lists())
        lists->playList().setTags(m_medium, text);
}
