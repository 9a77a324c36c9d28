/*
 * Keeps the subtitle tracks of the medium libmpv plays and hands them to libmpv one "sub-add" at a
 * time. mediumOpening and addChosenFile start worker jobs through prepare(); each result comes
 * back to take(), which drops it if m_medium has moved on, appends the files with their select
 * flags and calls addWaiting(). addWaiting sends the next track only while the medium is loaded
 * and no earlier command is awaited, and commandDone moves m_added on and sends the next.
 * mediumReopening rewinds that count so the same tracks are added again.
 */
#include "MpvSubtitles.h"

#include "KeptThreads.h"
#include "MediaAddress.h"

MpvSubtitles::MpvSubtitles(Command command, QObject *parent)
    : MpvSubtitles(std::move(command), &SubtitlePreparation::sidecarsOf,
                   &SubtitlePreparation::chosenFile, parent)
{
}

// m_copies is shared: each worker job holds its own copy of the pointer, so the folder outlives a
// job even when this object goes first.
MpvSubtitles::MpvSubtitles(Command command, SidecarReader sidecars, ChosenReader chosen,
                           QObject *parent)
    : QObject(parent), m_command(std::move(command)), m_readSidecars(std::move(sidecars)),
      m_readChosen(std::move(chosen)), m_copies(std::make_shared<SubtitleCopyFolder>())
{
}

void MpvSubtitles::mediumOpening(const QString &address)
{
    // Raising the medium number first makes take() drop results still on their way for the
    // previous medium.
    mediumClosed();
    const MediaAddress target = MediaAddress::forPlayer(address);
    // Discs, streams and devices have no files beside them.
    if (target.url.contains(QLatin1String("://")))
        return;
    // The job captures copies of the reader, the pointer and the path, not this, so the worker
    // touches no member of this object.
    const SidecarReader read = m_readSidecars;
    const std::shared_ptr<SubtitleCopyFolder> copies = m_copies;
    const QString medium = target.url;
    prepare([read, copies, medium] { return read(medium, *copies); }, false);
}

void MpvSubtitles::mediumReopening()
{
    // m_tracks and m_medium stay, so results still on their way are accepted; once loaded,
    // addWaiting starts again from the first track, and a zero m_awaited makes commandDone ignore
    // tokens of earlier sub-adds.
    m_loaded = false;
    m_added = 0;
    m_awaited = 0;
}

void MpvSubtitles::mediumLoaded()
{
    m_loaded = true;
    addWaiting();
}

void MpvSubtitles::mediumClosed()
{
    ++m_medium;
    m_loaded = false;
    m_tracks.clear();
    m_added = 0;
    m_awaited = 0;
}

void MpvSubtitles::addChosenFile(const QString &path)
{
    const ChosenReader read = m_readChosen;
    const std::shared_ptr<SubtitleCopyFolder> copies = m_copies;
    prepare([read, copies, path] { return QList<PreparedSubtitle>{read(path, *copies)}; }, true);
}

void MpvSubtitles::prepare(std::function<QList<PreparedSubtitle>()> work, bool chosen)
{
    auto result = std::make_shared<QList<PreparedSubtitle>>();
    // The medium number of this moment travels with the job, so take() can tell a result meant for
    // an earlier medium.
    const quint64 medium = m_medium;
    KeptThreads::start([work, result] { *result = work(); }, this,
                       [this, medium, result, chosen] { take(medium, *result, chosen); });
}

void MpvSubtitles::take(quint64 medium, const QList<PreparedSubtitle> &files, bool chosen)
{
    if (medium != m_medium || files.isEmpty())
        return;
    // The user's choice shows; of the medium's own files the first one (a Chinese one when
    // there is one) shows unless the user has chosen already.
    bool select = chosen;
    // The medium's own files select their first track only if nothing selects yet: when the user's
    // file has come first, its track selects and every sidecar goes in as "auto".
    if (!chosen) {
        select = true;
        for (const Track &track : m_tracks)
            select = select && !track.select;
    }
    for (const PreparedSubtitle &file : files) {
        m_tracks.append({file, select});
        // Only the first file of one result may be selected.
        select = false;
    }
    addWaiting();
    emit tracksReady();
}

void MpvSubtitles::addWaiting()
{
    if (!m_loaded || m_awaited || m_added >= m_tracks.size())
        return;
    const Track &track = m_tracks.at(m_added);
    // Tokens count up from 1, leaving 0 to mean that nothing is awaited.
    m_awaited = ++m_lastToken;
    // Arguments in order: path, "select" or "auto", title, language.
    m_command({"sub-add", track.file.path.toUtf8(), track.select ? "select" : "auto",
               track.file.title.toUtf8(), track.file.language.toUtf8()},
              m_awaited);
}

void MpvSubtitles::commandDone(quint64 token)
{
    // A command about a medium replaced meanwhile is no longer awaited.
    if (!token || token != m_awaited)
        return;
    // Only the matching token advances the queue, so a stale answer cannot skip a track.
    m_awaited = 0;
    ++m_added;
    addWaiting();
}
