#include "IniFile.h"

#include "FileSave.h"
#include "Gb18030.h"
#include "IniFilePending.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<int> lockWaitMilliseconds{5000};

const QByteArray Utf8Bom("\xEF\xBB\xBF");
const QByteArray CrLf("\r\n");

// One line of the file: where its text stands in the file's bytes and how long the line end
// after it is (CR LF, CR or LF; 0 for a last line without one). Twelve bytes a line: a large
// file has a million of them. Settings files are far below the 4 GB these offsets reach.
struct Line
{
    quint32 start = 0;
    quint32 length = 0;
    quint8 endLength = 0;
};

// What a file is on disk, as far as stat(2) can tell: a file replaced by a rename is another
// inode, a file changed in place has another size or modification time.
struct Identity
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified = {};
    timespec changed = {};

    bool operator==(const Identity &other) const
    {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

Identity identityOf(const struct stat &info)
{
    return {info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

struct Content
{
    bool exists = false;
    int readError = 0;  // errno of a file that exists and could not be read
    bool utf8 = false;  // a UTF-8 byte-order mark leads the bytes
    QByteArray bytes;
    std::vector<Line> lines;
    // The lines whose first visible character is "[": the only ones that may open a section,
    // so a look-up walks these, not every line.
    std::vector<quint32> bracketLines;

    QByteArrayView textOf(const Line &line) const
    {
        return QByteArrayView(bytes.constData() + line.start, line.length);
    }
    QByteArrayView endingOf(const Line &line) const
    {
        return QByteArrayView(bytes.constData() + line.start + line.length, line.endLength);
    }

    QString decode(QByteArrayView raw) const
    {
        bool ascii = true;
        for (const char c : raw) {
            if (static_cast<unsigned char>(c) >= 0x80) {
                ascii = false;
                break;
            }
        }
        if (ascii)
            return QString::fromLatin1(raw);
        const QByteArray copy = raw.toByteArray();
        return utf8 ? QString::fromUtf8(copy) : Gb18030::decode(copy);
    }

    QByteArray encode(const QString &text) const
    {
        return utf8 ? text.toUtf8() : Gb18030::encode(text);
    }
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// Lines end at CR LF, CR or LF, as a value written with line breaks may leave any of them.
void splitLines(Content &content)
{
    const QByteArray &bytes = content.bytes;
    const qsizetype size = bytes.size();
    const char *const data = bytes.constData();
    content.lines.reserve(size_t(size / 24 + 16));
    const auto add = [&](qsizetype start, qsizetype end, quint8 endLength) {
        qsizetype first = start;
        while (first < end && isBlank(data[first]))
            ++first;
        if (first < end && data[first] == '[')
            content.bracketLines.push_back(quint32(content.lines.size()));
        content.lines.push_back({quint32(start), quint32(end - start), endLength});
    };
    qsizetype start = content.utf8 ? Utf8Bom.size() : 0;
    for (qsizetype i = start; i < size; ++i) {
        const char c = data[i];
        if (c != '\r' && c != '\n')
            continue;
        const quint8 endLength = (c == '\r' && i + 1 < size && data[i + 1] == '\n') ? 2 : 1;
        add(start, i, endLength);
        i += endLength - 1;
        start = i + 1;
    }
    if (start < size)
        add(start, size, 0);
}


// The section a line opens, or a null string when the line opens none.
QString sectionName(const Content &content, quint32 index)
{
    const QString trimmed = content.decode(content.textOf(content.lines[index])).trimmed();
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    if (!trimmed.startsWith(QLatin1Char('[')) || close < 0)
        return QString();
    return trimmed.mid(1, close - 1).trimmed();
}

// Where the "=" of an entry line stands, or -1 when the line holds no entry. An "=" is never
// part of a multi-byte GB18030 or UTF-8 character, so the bytes can be searched as they are.
qsizetype equalsAt(QByteArrayView raw)
{
    const qsizetype equals = raw.indexOf('=');
    return equals <= 0 ? -1 : equals;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isKey(const Content &content, const Line &line, const QString &key)
{
    const QByteArrayView raw = content.textOf(line);
    const qsizetype equals = equalsAt(raw);
    if (equals < 0)
        return false;
    const QString name = content.decode(raw.first(equals)).trimmed();
    return !name.isEmpty() && sameName(name, key);
}

bool isBlankLine(const Content &content, const Line &line)
{
    const QByteArrayView raw = content.textOf(line);
    for (const char c : raw)
        if (!isBlank(c))
            return content.decode(raw).trimmed().isEmpty();
    return true;
}

// Reads the whole file with the system calls themselves, so that a read error is an error
// and never an empty file.
std::shared_ptr<Content> readContent(const QString &path)
{
    auto content = std::make_shared<Content>();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        content->exists = errno != ENOENT && errno != ENOTDIR;
        if (content->exists)
            content->readError = errno;
        return content;
    }
    content->exists = true;
    struct stat info = {};
    // Above 2 GB the line table's offsets would not reach; no settings file is that large.
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode) || info.st_size > 0x7fffffff) {
        content->readError = S_ISDIR(info.st_mode) ? EISDIR : info.st_size > 0x7fffffff ? EFBIG : errno;
        ::close(fd);
        return content;
    }
    // Straight into a buffer of the file's size; a file that grows meanwhile is read on.
    QByteArray bytes(qsizetype(info.st_size), Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size())
            bytes.resize(bytes.size() + 65536);
        const ssize_t got = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            content->readError = errno;
            ::close(fd);
            return content;
        }
        if (got == 0)
            break;
        filled += got;
        if (filled > 0x7fffffff) {
            content->readError = EFBIG;
            ::close(fd);
            return content;
        }
    }
    bytes.truncate(filled);
    ::close(fd);
    content->utf8 = bytes.startsWith(Utf8Bom);
    content->bytes = bytes;
    splitLines(*content);
    return content;
}

bool changedRecently(const struct stat &info)
{
    timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const auto recent = [&now](const timespec &when) {
        return now.tv_sec - when.tv_sec < 2;
    };
    return recent(info.st_mtim);
}

// The last file read in each path, while it stays the same on disk. What this process wrote
// itself is kept at once: its writes replace the file by a rename, so any later write by
// another program (all of them rename too) is another inode.
class ContentCache
{
public:
    std::shared_ptr<const Content> get(const QString &path)
    {
        struct stat info = {};
        const bool present = ::stat(QFile::encodeName(path).constData(), &info) == 0;
        if (present && S_ISREG(info.st_mode)) {
            const QMutexLocker locker(&m_mutex);
            const auto found = m_entries.constFind(path);
            if (found != m_entries.constEnd() && found->identity == identityOf(info))
                return found->content;
        }
        std::shared_ptr<const Content> content = readContent(path);
        // Kept only when the file did not change while it was read, and was last changed long
        // enough ago: file times have a coarse tick (a few milliseconds), so a same-size change
        // in place within one tick of the read would look like no change at all.
        struct stat after = {};
        if (present && content->readError == 0 &&
            ::stat(QFile::encodeName(path).constData(), &after) == 0 &&
            identityOf(after) == identityOf(info) && !changedRecently(after))
            put(path, content, after);
        return content;
    }

    void put(const QString &path, std::shared_ptr<const Content> content, const struct stat &info)
    {
        const QMutexLocker locker(&m_mutex);
        // One settings file in practice; a few more are held for tests and tools, no more.
        if (m_entries.size() > 8)
            m_entries.clear();
        m_entries.insert(path, {identityOf(info), std::move(content)});
    }

private:
    struct Cached
    {
        Identity identity;
        std::shared_ptr<const Content> content;
    };
    QMutex m_mutex;
    QHash<QString, Cached> m_entries;
};

ContentCache &cache()
{
    static ContentCache instance;
    return instance;
}

// Serialises writers of one settings file across processes. The lock lives in a file of its
// own: the settings file itself is replaced on every write, so a lock on it would guard an
// inode nobody reads any more. The wait is bounded: a writer that hangs must not hang us.
class WriteLock
{
public:
    explicit WriteLock(const QString &settingsPath)
    {
        const QFileInfo info(settingsPath);
        const QString lockPath = info.absolutePath() + QLatin1String("/.") + info.fileName() +
                                 QLatin1String(".lock");
        m_fd = ::open(QFile::encodeName(lockPath).constData(),
                      O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (m_fd < 0)
            return; // the folder cannot be written: the save itself will say why
        const QDeadlineTimer deadline(lockWaitMilliseconds.load());
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR)
                return;
            if (deadline.hasExpired()) {
                m_timedOut = true;
                return;
            }
            QThread::msleep(10);
        }
    }
    ~WriteLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // closing releases the lock
    }
    WriteLock(const WriteLock &) = delete;
    WriteLock &operator=(const WriteLock &) = delete;

    bool timedOut() const { return m_timedOut; }

private:
    int m_fd = -1;
    bool m_timedOut = false;
};

// The sections of that name, in file order: the header's line and the line after the last.
// A line that starts with "[" but opens no section is an ordinary line of the one before.
struct Span
{
    qsizetype header;
    qsizetype end;
};

QList<Span> sectionsNamed(const Content &content, const QString &name)
{
    QList<Span> spans;
    const std::vector<quint32> &brackets = content.bracketLines;
    qsizetype open = -1; // index in spans of a section whose end is not known yet
    for (const quint32 index : brackets) {
        const QString found = sectionName(content, index);
        if (found.isNull())
            continue;
        if (open >= 0) {
            spans[open].end = index;
            open = -1;
        }
        if (sameName(found, name)) {
            spans.append({qsizetype(index), qsizetype(content.lines.size())});
            open = spans.size() - 1;
        }
    }
    return spans;
}

using NewLines = QList<QPair<QString, QByteArray>>; // key and the line's bytes

// What one write changes, kept beside the lines as read rather than in a copy of them: a
// large file has a million lines and a write changes a few.
struct Changes
{
    struct Edit
    {
        bool replaced = false;
        QByteArray text;      // the new text of a replaced line
        bool ended = false;   // a line without a line end gets CR LF: a line now follows it
        NewLines inserted;    // lines that follow this one
    };
    struct NewSection
    {
        QString name;
        NewLines entries;
    };
    std::map<qsizetype, Edit> edits;
    QList<NewSection> sections; // added at the end of the file
    bool hasBreaks = false;     // some new text holds a CR or LF
};

// Sets a key's line in a list of new lines: replaced when the key is there already (a later
// entry of one write wins, as it would written after it), added otherwise.
void setIn(NewLines &lines, const QString &key, const QByteArray &text)
{
    for (auto &line : lines) {
        if (sameName(line.first, key)) {
            line.second = text;
            return;
        }
    }
    lines.append({key, text});
}

// Sets one key, as the single-key write always has: the first line with that key in the first
// section of that name is replaced; a missing key follows the section's last non-empty line; a
// missing section is added at the end.
void apply(const Content &content, Changes &changes, const IniFile::Entry &entry)
{
    const QByteArray text = content.encode(entry.key + QLatin1Char('=') + entry.value);
    changes.hasBreaks = changes.hasBreaks || text.contains('\r') || text.contains('\n') ||
                        entry.section.contains(QLatin1Char('\r')) ||
                        entry.section.contains(QLatin1Char('\n'));
    const QList<Span> spans = sectionsNamed(content, entry.section);
    if (spans.isEmpty()) {
        for (Changes::NewSection &section : changes.sections) {
            if (sameName(section.name, entry.section)) {
                setIn(section.entries, entry.key, text);
                return;
            }
        }
        // The last line must end, or the new section's header would join it.
        if (!content.lines.empty())
            changes.edits[qsizetype(content.lines.size()) - 1].ended = true;
        changes.sections.append({entry.section, {{entry.key, text}}});
        return;
    }
    const Span span = spans.first();
    qsizetype last = span.header;
    for (qsizetype i = span.header + 1; i < span.end; ++i) {
        const Line &line = content.lines[size_t(i)];
        if (isKey(content, line, entry.key)) {
            Changes::Edit &edit = changes.edits[i];
            edit.replaced = true;
            edit.text = text;
            return;
        }
        if (!isBlankLine(content, line))
            last = i;
    }
    Changes::Edit &edit = changes.edits[last];
    edit.ended = true;
    setIn(edit.inserted, entry.key, text);
}

bool opensBracket(QByteArrayView text)
{
    for (const char c : text)
        if (!isBlank(c))
            return c == '[';
    return false;
}

// The file's new bytes, and in written the same content as read back from them, so that the
// next read need not split the new file again. Runs of untouched lines are copied whole.
QByteArray serialise(const Content &content, const Changes &changes, Content &written)
{
    QByteArray out;
    out.reserve(content.bytes.size() + 4096);
    if (content.utf8)
        out += Utf8Bom;
    written.lines.reserve(content.lines.size() + 64);
    written.bracketLines.reserve(content.bracketLines.size() + 8);

    const auto push = [&](const Line &line, QByteArrayView text) {
        if (opensBracket(text))
            written.bracketLines.push_back(quint32(written.lines.size()));
        written.lines.push_back(line);
    };
    const auto newLine = [&](const QByteArray &text) {
        push({quint32(out.size()), quint32(text.size()), 2}, text);
        out += text;
        out += CrLf;
    };

    const qsizetype count = qsizetype(content.lines.size());
    auto nextBracket = content.bracketLines.begin();
    qsizetype i = 0;
    auto edit = changes.edits.begin();
    for (;;) {
        const qsizetype stop = edit == changes.edits.end() ? count : edit->first;
        if (stop > i) {
            const Line &first = content.lines[size_t(i)];
            const Line &lastLine = content.lines[size_t(stop - 1)];
            const qsizetype from = first.start;
            const qsizetype to = qsizetype(lastLine.start) + lastLine.length + lastLine.endLength;
            const qsizetype shift = out.size() - from;
            const qsizetype indexShift = qsizetype(written.lines.size()) - i;
            out.append(content.bytes.constData() + from, to - from);
            for (qsizetype j = i; j < stop; ++j) {
                Line moved = content.lines[size_t(j)];
                moved.start = quint32(moved.start + shift);
                written.lines.push_back(moved);
            }
            for (; nextBracket != content.bracketLines.end() && qsizetype(*nextBracket) < stop;
                 ++nextBracket)
                written.bracketLines.push_back(quint32(*nextBracket + indexShift));
        }
        if (edit == changes.edits.end())
            break;

        const Line &line = content.lines[size_t(stop)];
        const Changes::Edit &change = edit->second;
        const QByteArrayView text = change.replaced ? QByteArrayView(change.text) : content.textOf(line);
        Line result{quint32(out.size()), quint32(text.size()), 0};
        out += text;
        if (line.endLength > 0) {
            out += content.endingOf(line);
            result.endLength = line.endLength;
        } else if (change.replaced || change.ended) {
            out += CrLf;
            result.endLength = 2;
        }
        push(result, text);
        for (const auto &inserted : change.inserted)
            newLine(inserted.second);
        while (nextBracket != content.bracketLines.end() && qsizetype(*nextBracket) <= stop)
            ++nextBracket;
        i = stop + 1;
        ++edit;
    }
    for (const Changes::NewSection &section : changes.sections) {
        newLine(content.encode(QLatin1Char('[') + section.name + QLatin1Char(']')));
        for (const auto &entry : section.entries)
            newLine(entry.second);
    }

    written.exists = true;
    written.utf8 = content.utf8;
    written.bytes = out;
    // A value written with line breaks in it is more than one line when read back.
    if (changes.hasBreaks) {
        written.lines.clear();
        written.bracketLines.clear();
        splitLines(written);
    }
    return out;
}

// Why a file could not be read, in the user's words: the causes shared with writing would
// blame a missing write permission for a missing read permission.
QString readCause(int errnoValue)
{
    if (errnoValue == EACCES || errnoValue == EPERM)
        return QStringLiteral("没有读取权限");
    return FileSave::cause(errnoValue);
}

// A file whose mode forbids writing it to us, though a rename in a folder of ours would still
// replace it. For our own file its owner's write bit decides (access(2) lets root write any
// file); for anyone else's, access(2).
bool isReadOnlyFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info = {};
    if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    if (info.st_uid == ::geteuid())
        return (info.st_mode & S_IWUSR) == 0;
    return ::access(name.constData(), W_OK) != 0;
}

// A refusal is said once per file and process; every refused write still returns false.
void warnOnce(const QString &path, const QString &message)
{
    static QMutex mutex;
    static QSet<QString> told;
    const QMutexLocker locker(&mutex);
    if (told.contains(path))
        return;
    told.insert(path);
    qWarning("%s", qPrintable(message));
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

void IniFile::setLockWaitForTesting(int milliseconds)
{
    lockWaitMilliseconds = milliseconds;
}

QString IniFile::readString(const QString &section, const QString &key,
                            const QString &defaultValue) const
{
    QString pending;
    if (IniFilePending::find(m_path, section, key, &pending))
        return pending;
    const std::shared_ptr<const Content> content = cache().get(m_path);
    // Every section of that name counts, in file order, as it always has for reading.
    for (const Span &span : sectionsNamed(*content, section)) {
        for (qsizetype i = span.header + 1; i < span.end; ++i) {
            const Line &line = content->lines[size_t(i)];
            if (!isKey(*content, line, key))
                continue;
            const QByteArrayView raw = content->textOf(line);
            return content->decode(raw.sliced(equalsAt(raw) + 1)).left(MaxValueLength);
        }
    }
    return defaultValue;
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const QString marker = QStringLiteral("\x01");
    const QString text = readString(section, key, marker);
    if (text == marker)
        return defaultValue;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    return write({{section, key, value}});
}

bool IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::write(const QList<Entry> &entries)
{
    const QString shownPath = QDir::toNativeSeparators(m_path);
    if (isReadOnlyFile(m_path)) {
        m_error = QStringLiteral("设置文件“%1”是只读文件，保持原样，本次设置未保存").arg(shownPath);
        warnOnce(m_path, m_error);
        return false;
    }
    const WriteLock lock(m_path);
    if (lock.timedOut()) {
        m_error = QStringLiteral("设置文件“%1”正被另一个程序写入，等待超时，本次设置未保存")
                      .arg(shownPath);
        return false;
    }

    const std::shared_ptr<const Content> current = cache().get(m_path);
    if (current->readError != 0) {
        m_error = QStringLiteral("设置文件“%1”无法读取（%2），为免丢失其中的设置，不写入任何设置")
                      .arg(shownPath, readCause(current->readError));
        warnOnce(m_path, m_error);
        return false;
    }

    // A value with line breaks in it becomes several lines, which the keys after it in the same
    // write must see as the file would show them: such a write is applied one key at a time.
    const auto hasBreak = [](const Entry &entry) {
        return entry.value.contains(QLatin1Char('\r')) || entry.value.contains(QLatin1Char('\n')) ||
               entry.key.contains(QLatin1Char('\r')) || entry.key.contains(QLatin1Char('\n')) ||
               entry.section.contains(QLatin1Char('\r')) || entry.section.contains(QLatin1Char('\n'));
    };
    const bool oneByOne = entries.size() > 1 && std::any_of(entries.begin(), entries.end(), hasBreak);
    std::shared_ptr<const Content> base = current;
    auto written = std::make_shared<Content>();
    QByteArray bytes;
    for (qsizetype first = 0; first < entries.size() || first == 0;) {
        const qsizetype end = oneByOne ? first + 1 : entries.size();
        Changes changes;
        for (qsizetype i = first; i < end; ++i)
            apply(*base, changes, entries.at(i));
        written = std::make_shared<Content>();
        bytes = serialise(*base, changes, *written);
        base = written;
        first = end;
        if (end >= entries.size())
            break;
    }

    QString error;
    if (!FileSave::replace(m_path, bytes, &error)) {
        m_error = error;
        return false;
    }
    m_error.clear();

    // The next read finds what was written without reading it from the disk again.
    struct stat info = {};
    if (::stat(QFile::encodeName(m_path).constData(), &info) == 0)
        cache().put(m_path, std::move(written), info);
    return true;
}
