#pragma once

#include "mediadata/LibraryRecord.h"
#include "mediadata/LibrarySettings.h"
#include "mediadata/LibraryStatements.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QThread;
class LibraryConnection;

// What a request to the library gave back.
struct LibraryReply
{
    bool ok = false;
    // The driver's text (or ours) when not ok.
    QString error;
    // The failure was that the library could not be reached; alreadyReported is set when an
    // earlier reply of the same outage said so, so the user hears of it once.
    bool unreachable = false;
    bool alreadyReported = false;
    QList<LibraryRecord> records;
    qint64 count = 0;
    // A page: more records follow. An edit: false when the record had been changed or deleted
    // by someone else since it was shown (nothing written).
    bool more = false;
    // The statement a first page was read by (built on the library thread, for its engine).
    LibraryStatement statement;
};

// The network media library's own thread with its own connection. Every read and write of
// the library is a request run there, one after the other, and answered on the requester's
// thread: the window thread never waits on the database, not even for a server that accepts
// a connection and then never answers.
//
// A connection that fails is remembered: the requests after it are answered at once with the
// same failure until a back-off has passed (1 s, doubling to 30 s), then the next request
// tries again. A connection that was dropped (a server restarted) is opened again by the first
// request that finds it gone, and that request runs on the new one.
class LibraryService : public QObject
{
    Q_OBJECT
public:
    // Runs on the library thread with the connection open (LibraryDatabase on that thread).
    using Job = std::function<LibraryReply()>;
    using Done = std::function<void(const LibraryReply &)>;

    // Settings from the settings file's section "Library", read when the connection opens.
    explicit LibraryService(QObject *parent = nullptr);
    // Fixed settings (tests, the benchmark).
    explicit LibraryService(const LibrarySettings &settings, QObject *parent = nullptr);
    ~LibraryService() override;

    // Runs job on the library thread unless wanted (asked there, just before) says it has been
    // overtaken; done runs on context's thread afterwards unless context is gone by then.
    void submit(QObject *context, Job job, Done done, std::function<bool()> wanted = {});

    // How long connection failures hold off the next attempt, for tests.
    static constexpr int FirstBackOffMs = 1000;
    static constexpr int LongestBackOffMs = 30000;

signals:
    // Another desktop (another connection) changed the library: within a second on
    // PostgreSQL, within a few seconds on SQLite, once the connection is open.
    void changedElsewhere();

private:
    LibraryService(std::optional<LibrarySettings> settings, QObject *parent);
    void noteReply(LibraryReply &reply);

    QThread *m_thread = nullptr;
    LibraryConnection *m_connection = nullptr; // lives on m_thread
    bool m_outageReported = false;
};
