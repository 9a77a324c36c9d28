#pragma once

#include "SubtitlePreparation.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

// The subtitle tracks of the medium libmpv plays: the files beside a local medium and the
// caption file the user chooses. Each is prepared on a worker (read, judged, copied as UTF-8
// where libmpv would misread it), because the files may lie on a slow share or disc and the
// window never waits for them; the medium opens meanwhile and the tracks are added once both
// it is open and they are ready. A result for a medium no longer playing is dropped.
class MpvSubtitles : public QObject
{
    Q_OBJECT
public:
    // Hands one command to libmpv; commandDone(token) is due once libmpv has run it.
    using Command = std::function<void(const QList<QByteArray> &arguments, quint64 token)>;
    // What the worker runs for a medium's own files and for a chosen file.
    using SidecarReader =
        std::function<QList<PreparedSubtitle>(const QString &medium, SubtitleCopyFolder &copies)>;
    using ChosenReader =
        std::function<PreparedSubtitle(const QString &path, SubtitleCopyFolder &copies)>;

    explicit MpvSubtitles(Command command, QObject *parent = nullptr);
    MpvSubtitles(Command command, SidecarReader sidecars, ChosenReader chosen,
                 QObject *parent = nullptr);

    // A new medium is handed to libmpv; a local file's own subtitle files are looked for.
    void mediumOpening(const QString &address);
    // The same medium is handed to libmpv again (a dropped stream): its tracks go again.
    void mediumReopening();
    // libmpv has the medium open: tracks ready now and later are added.
    void mediumLoaded();
    // Nothing plays any more: what is still being prepared is dropped.
    void mediumClosed();
    // The user's caption file for the medium; it shows once added.
    void addChosenFile(const QString &path);
    // libmpv has run the command given token. Tracks are added one after the other: libmpv
    // reads each file on a worker thread, and tracks added at once would take their
    // numbers, and the last one selected would show, in whatever order the reads end.
    void commandDone(quint64 token);

signals:
    // Tracks of the medium playing are ready (added at once when it is open).
    void tracksReady();

private:
    struct Track
    {
        PreparedSubtitle file;
        bool select = false;
    };
    void prepare(std::function<QList<PreparedSubtitle>()> work, bool chosen);
    void take(quint64 medium, const QList<PreparedSubtitle> &files, bool chosen);
    void addWaiting();

    Command m_command;
    SidecarReader m_readSidecars;
    ChosenReader m_readChosen;
    std::shared_ptr<SubtitleCopyFolder> m_copies;
    quint64 m_medium = 0; // counts the media handed over; a result names the one it is for
    bool m_loaded = false;
    QList<Track> m_tracks; // of the medium playing, in the order they are added
    qsizetype m_added = 0; // how many of them libmpv holds
    quint64 m_lastToken = 0;
    quint64 m_awaited = 0; // token of the track being added; 0 while none is
};
