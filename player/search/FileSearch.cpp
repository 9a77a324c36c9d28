/*
 * Walks a folder tree on the file system's raw bytes and collects the entries whose names match a
 * wildcard mask, without regard to letter case. Each folder is opened relative to its parent's
 * descriptor and read once; its matches are sorted and appended, then its sorted subfolders are
 * walked in turn, which gives the depth-first order. A virtual folder's name list stands in for a
 * real folder and is never descended. The walk reports each folder to the shared progress, stops
 * when that progress is cancelled, and feeds the menu sink only when fill is set.
 */
#include "FileSearch.h"

#include "LocalPath.h"

#include <algorithm>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The folder is stored as raw bytes and decoded only here, under the same lock the walk's thread
// writes it with.
QString SearchProgress::folder() const
{
    QMutexLocker lock(&m_mutex);
    return LocalPath::fromBytes(m_folder);
}

// For example, "/media/cd/" gives 3.
int MediaSearch::CountSeparators(const QString &path)
{
    return int(path.count(QLatin1Char('/')));
}

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx; skipping them lets "?" take a whole multi-byte
// character.
inline bool isContinuationByte(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Only A to Z are folded, so bytes of 0x80 and above compare exactly.
inline unsigned char asciiLower(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// "*" and "?" over a name, the mask already in lower case; "?" takes one whole character,
// so a name in UTF-8 is matched character by character like the wide names of other systems.
template <typename Char, typename Fold, typename Next>
bool wildcardMatch(const Char *mask, size_t maskLength, const Char *name, size_t nameLength,
                   Fold fold, Next next)
{
    // starMask is the mask position just after the last "*", and starName is where that star's
    // share of the name ends. On a mismatch the star takes one more character and matching
    // resumes. For "*.mp3" against "a.mp3", '.' fails against 'a', the star takes "a", and the
    // rest matches.
    size_t m = 0, n = 0;
    size_t starMask = size_t(-1), starName = 0;
    while (n < nameLength) {
        if (m < maskLength && mask[m] == Char('*')) {
            starMask = ++m;
            starName = n;
        } else if (m < maskLength && mask[m] == Char('?')) {
            ++m;
            n = next(name, n, nameLength);
        } else if (m < maskLength && mask[m] == fold(name[n])) {
            ++m;
            ++n;
        } else if (starMask != size_t(-1)) {
            starName = next(name, starName, nameLength);
            n = starName;
            m = starMask;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "abc*" matches "abc".
    while (m < maskLength && mask[m] == Char('*'))
        ++m;
    return m == maskLength;
}

// A mask prepared once per search. Masks of plain ASCII (all the player's own) are matched
// on the file system's bytes with ASCII case folding, so no name is decoded unless it
// matches; any other mask is matched on case-folded text.
class CompiledMask
{
public:
    // An ASCII mask is lowered once here, so each comparison folds only the name's byte.
    explicit CompiledMask(const QString &mask)
    {
        bool ascii = true;
        for (QChar c : mask)
            ascii = ascii && c.unicode() < 0x80;
        m_ascii = ascii;
        if (ascii) {
            m_bytes = mask.toLatin1();
            for (char &c : m_bytes)
                c = char(asciiLower(static_cast<unsigned char>(c)));
        } else {
            m_folded = mask.toCaseFolded();
        }
    }

    bool matches(const char *name, size_t length) const
    {
        // A non-ASCII mask cannot be matched byte by byte, so the name is decoded and matched as
        // folded text.
        if (!m_ascii)
            return matches(LocalPath::fromBytes(QByteArrayView(name, qsizetype(length))));
        return wildcardMatch(
            m_bytes.constData(), size_t(m_bytes.size()), name, length,
            [](char c) { return char(asciiLower(static_cast<unsigned char>(c))); },
            [](const char *s, size_t i, size_t end) {
                ++i;
                while (i < end && isContinuationByte(static_cast<unsigned char>(s[i])))
                    ++i;
                return i;
            });
    }

    bool matches(const QString &name) const
    {
        if (m_ascii) {
            // An ASCII mask given decoded text is matched on the file-system bytes, so virtual
            // names and disk names follow one rule.
            const QByteArray bytes = LocalPath::toBytes(name);
            return matches(bytes.constData(), size_t(bytes.size()));
        }
        const QString folded = name.toCaseFolded();
        // In this form each "?" step advances one QChar.
        return wildcardMatch(
            m_folded.constData(), size_t(m_folded.size()), folded.constData(),
            size_t(folded.size()), [](QChar c) { return c; },
            [](const QChar *, size_t i, size_t) { return i + 1; });
    }

private:
    bool m_ascii = true;
    QByteArray m_bytes;
    QString m_folded;
};

// name is decoded for sorting and results; raw is the exact byte name used to open a subfolder
// relative to its parent, and stays empty for virtual entries.
struct Entry
{
    QString name;
    QByteArray raw;
};

// Name order without regard to letter case; names equal but for case keep a fixed order.
void sortByName(std::vector<Entry> &entries)
{
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        const int order = a.name.compare(b.name, Qt::CaseInsensitive);
        // The exact comparison breaks ties, so "A.mp3" sorts before "a.mp3" on every run.
        return order != 0 ? order < 0 : a.name < b.name;
    });
}

bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

class Walker
{
public:
    Walker(MediaSearch &search, const QString &mask, bool fill)
        : m_search(search), m_mask(mask), m_fill(fill)
    {
    }

    bool stopped() const { return m_search.progress && m_search.progress->cancelled(); }

    // Reads folder (ending in "/"), opened relative to parentFd by openName; appends its
    // matches to list, then, when recurse is set and the depth admits it, the matches of its
    // subfolders, depth first. followLink is only for the start folder: the user may name a
    // link, but a link found inside the tree is never entered.
    void search(int parentFd, const QByteArray &openName, const QString &folder,
                const QByteArray &folderBytes, int depth, QStringList &list, bool recurse,
                bool followLink)
    {
        if (stopped())
            return;
        // With SearchBaseDepth 3 and SearchLevel 3, a start folder of depth 3 is entered (0 < 2),
        // its children of depth 4 are entered (1 < 2), and grandchildren at depth 5 are not (2 < 2
        // fails).
        const bool enter = recurse && depth - m_search.SearchBaseDepth < m_search.SearchLevel - 1;

        if (m_search.virtualFolder) {
            QStringList names;
            // A virtual folder yields its own names only and has no subfolders, so the walk
            // returns before touching the disk.
            if (m_search.virtualFolder(folder, &names)) {
                std::vector<Entry> matches;
                for (const QString &name : std::as_const(names))
                    if (m_mask.matches(name))
                        matches.push_back({name, QByteArray()});
                sortByName(matches);
                addMatches(folder, matches, list);
                return;
            }
        }

        // O_NOFOLLOW makes opening a link inside the tree fail, which is how links are kept out.
        const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW);
        const int fd = ::openat(parentFd, openName.constData(), flags);
        if (fd < 0)
            return; // missing or unreadable: passed over
        // On success the DIR owns fd and closedir releases it; on failure fd is still ours to
        // close.
        DIR *dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            return;
        }
        if (m_search.progress)
            m_search.progress->enter(folderBytes);

        std::vector<Entry> matches;
        std::vector<Entry> subfolders;
        int sinceCheck = 0;
        while (const dirent *entry = ::readdir(dir)) {
            const char *name = entry->d_name;
            if (isDotOrDotDot(name))
                continue;
            // Cancellation is checked every 1024 entries, so a huge folder can be abandoned
            // partway.
            if (++sinceCheck == 1024) {
                sinceCheck = 0;
                if (stopped())
                    break;
            }
            const size_t length = strlen(name);
            // Every entry is tested against the mask, folders included.
            if (m_mask.matches(name, length))
                matches.push_back({LocalPath::fromBytes(QByteArrayView(name, qsizetype(length))),
                                   QByteArray(name, qsizetype(length))});
            // Dot names are skipped only for descent; hidden files can still match.
            if (!enter || name[0] == '.')
                continue;
            bool isFolder = entry->d_type == DT_DIR;
            if (entry->d_type == DT_UNKNOWN) {
                // Some file systems leave the type out; ask without following a link.
                struct stat info;
                isFolder =
                    ::fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
            }
            if (isFolder)
                subfolders.push_back({LocalPath::fromBytes(QByteArrayView(name, qsizetype(length))),
                                      QByteArray(name, qsizetype(length))});
        }

        // A folder's own matches go in before any subfolder's, which keeps the results depth
        // first.
        sortByName(matches);
        addMatches(folder, matches, list);

        sortByName(subfolders);
        // fd stays open during the descent, so each level in use holds one descriptor and children
        // open relative to it.
        for (const Entry &sub : subfolders) {
            if (stopped())
                break;
            // The decoded path and the byte path grow side by side: one for results, one for
            // progress.
            search(fd, sub.raw, folder + sub.name + QLatin1Char('/'), folderBytes + sub.raw + '/',
                   depth + 1, list, true, false);
        }
        ::closedir(dir);
    }

private:
    void addMatches(const QString &folder, const std::vector<Entry> &matches, QStringList &list)
    {
        for (const Entry &match : matches) {
            list.append(folder + match.name);
            // The sink is called only on a fill search, once for each match, in result order.
            if (m_fill && m_search.AddGroupedPlayMenuItem)
                m_search.AddGroupedPlayMenuItem(folder, match.name);
        }
    }

    MediaSearch &m_search;
    CompiledMask m_mask;
    bool m_fill;
};

QString withSeparator(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

// The mask is compiled afresh on each call.
bool MediaSearch::matchesMask(const QString &name, const QString &mask)
{
    return CompiledMask(mask).matches(name);
}

bool MediaSearch::SearchFiles(const QString &folder, const QString &mask, QStringList &result,
                              bool fill)
{
    // The trailing separator makes the depth count and the joining of entry names agree.
    const QString start = withSeparator(folder);
    const QByteArray bytes = LocalPath::toBytes(start);
    QStringList found;
    // AT_FDCWD resolves a relative start against the current folder, and the start folder itself
    // may be a link.
    Walker(*this, mask, fill)
        .search(AT_FDCWD, bytes, start, bytes, CountSeparators(start), found, true, true);
    // Matches are gathered apart so that result is extended only when something was found.
    if (found.isEmpty())
        return false;
    result += found;
    return true;
}

void MediaSearch::AddFoundFiles(const QString &folder, const QString &mask, QStringList &list,
                                bool fill)
{
    // No separator is added here, so folder must already end in "/" for the joined paths to be
    // right.
    const QByteArray bytes = LocalPath::toBytes(folder);
    Walker(*this, mask, fill)
        .search(AT_FDCWD, bytes, folder, bytes, CountSeparators(folder), list, false, true);
}
