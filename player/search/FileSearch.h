#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// What a walk running on another thread shares with the window that waits for it: the
// request to stop, and the folder being read for the wait window to show.
class SearchProgress
{
public:
    void cancel() { m_cancelled.store(true, std::memory_order_relaxed); }
    bool cancelled() const { return m_cancelled.load(std::memory_order_relaxed); }

    void enter(const QByteArray &folder)
    {
        QMutexLocker lock(&m_mutex);
        m_folder = folder;
    }
    QString folder() const;

private:
    std::atomic<bool> m_cancelled{false};
    mutable QMutex m_mutex;
    QByteArray m_folder; // file-system bytes, decoded only when shown
};

// The recursive media file search shared by the search command and the disc handling.
//
// Folders are written with a trailing "/" and their depth is the number of "/" in them: the
// subfolders of a folder are entered while depth(folder) - SearchBaseDepth < SearchLevel - 1.
// Masks are wildcard patterns ("*", "?") matched without regard to letter case, against every
// entry of a folder, folders included. Hidden folders (a name starting with ".") are not
// entered, hidden files are found; symbolic links are never followed into, so a link loop
// cannot trap the walk; folders that cannot be read are passed over. Within a folder, entries
// come in name order without regard to letter case, and the results are depth first: a
// folder's own matches, then the whole subtree of its first subfolder, then the next.
//
// Each folder is read once, by d_type, without a stat per entry: the walk must keep up with
// find(1) over trees of a hundred thousand files.
class MediaSearch
{
public:
    int SearchLevel = 2;
    int SearchBaseDepth = 0;

    // Receives each found entry, in the order found, when a search runs with fill set: the
    // folder (with its trailing "/") and the entry's name.
    std::function<void(const QString &folder, const QString &name)> AddGroupedPlayMenuItem;
    // Folders that exist only as a list of file names (the tracks of an audio CD under its
    // drive's device). Returns false for a folder of the file system.
    std::function<bool(const QString &folder, QStringList *names)> virtualFolder;
    // Optional: stops the walk when cancelled, and hears of each folder read.
    SearchProgress *progress = nullptr;

    // Searches folder (a "/" is added when it lacks one) and the subfolders the depth rule
    // admits; appends what it finds to result. True when anything was found.
    bool SearchFiles(const QString &folder, const QString &mask, QStringList &result, bool fill);
    // Appends the entries of one folder (ending in "/") that match the mask.
    void AddFoundFiles(const QString &folder, const QString &mask, QStringList &list, bool fill);

    // The depth of a path: its number of "/".
    static int CountSeparators(const QString &path);
    // Whether a name matches a wildcard mask, without regard to letter case.
    static bool matchesMask(const QString &name, const QString &mask);
};
