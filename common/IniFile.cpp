#include "IniFile.h"

#include "FileSave.h"
#include "Gb18030.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QThread>

#include <atomic>
#include <cerrno>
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

// One line of the file: where its text stands in the file's bytes, or the text that replaces
// it, and the line end that followed it.
struct Line
{
    qsizetype start = 0;
    qsizetype length = 0;
    int replacement = -1;  // index into Content::texts when the line was written anew
    quint8 endLength = 0;  // CR LF, CR or LF as stored; 0 for a last line without one
    bool addCrLf = false;  // a line that had no end gets CR LF when a line follows it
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
    QList<QByteArray> texts;

    QByteArrayView textOf(const Line &line) const
    {
        if (line.replacement >= 0)
            return texts.at(line.replacement);
        return QByteArrayView(bytes.constData() + line.start, line.length);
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

// Lines end at CR LF, CR or LF, as a value written with line breaks may leave any of them.
void splitLines(Content &content)
{
    const QByteArray &bytes = content.bytes;
    const qsizetype size = bytes.size();
    qsizetype start = content.utf8 ? Utf8Bom.size() : 0;
    const char *data = bytes.constData();
    for (qsizetype i = start; i < size; ++i) {
        const char c = data[i];
        if (c != '\r' && c != '\n')
            continue;
        const quint8 endLength = (c == '\r' && i + 1 < size && data[i + 1] == '\n') ? 2 : 1;
        Line line;
        line.start = start;
        line.length = i - start;
        line.endLength = endLength;
        content.lines.push_back(line);
        i += endLength - 1;
        start = i + 1;
    }
    if (start < size) {
        Line line;
        line.start = start;
        line.length = size - start;
        content.lines.push_back(line);
    }
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// The section a line opens, or a null string when the line opens none. Only a line whose
// first visible character is "[" is decoded.
QString sectionName(const Content &content, const Line &line)
{
    const QByteArrayView raw = content.textOf(line);
    qsizetype first = 0;
    while (first < raw.size() && isBlank(raw.at(first)))
        ++first;
    if (first == raw.size() || raw.at(first) != '[')
        return QString();
    const QString trimmed = content.decode(raw).trimmed();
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
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        content->readError = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        return content;
    }
    QByteArray bytes;
    bytes.reserve(qsizetype(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            content->readError = errno;
            ::close(fd);
            return content;
        }
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    ::close(fd);
    content->utf8 = bytes.startsWith(Utf8Bom);
    content->bytes = bytes;
    splitLines(*content);
    return content;
}

// The last file read in each path, while it stays the same on disk.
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
        // Kept only when the file did not change while it was read.
        struct stat after = {};
        if (present && content->readError == 0 &&
            ::stat(QFile::encodeName(path).constData(), &after) == 0 &&
            identityOf(after) == identityOf(info))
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

// Sets one key in content, as the single-key write always has: the first line with that key
// in the first section of that name is replaced; a missing key follows the section's last
// non-empty line; a missing section is added at the end.
void apply(Content &content, const IniFile::Entry &entry)
{
    std::vector<Line> &lines = content.lines;
    content.texts.append(content.encode(entry.key + QLatin1Char('=') + entry.value));
    Line added;
    added.replacement = int(content.texts.size() - 1);
    added.addCrLf = true;

    qsizetype sectionStart = -1;
    qsizetype lastInSection = -1;
    for (qsizetype i = 0; i < qsizetype(lines.size()); ++i) {
        const QString name = sectionName(content, lines[i]);
        if (!name.isNull()) {
            if (sectionStart >= 0)
                break; // the section ended without the key
            if (sameName(name, entry.section))
                sectionStart = lastInSection = i;
            continue;
        }
        if (sectionStart < 0)
            continue;
        if (isKey(content, lines[i], entry.key)) {
            lines[i].replacement = added.replacement;
            if (lines[i].endLength == 0)
                lines[i].addCrLf = true;
            return;
        }
        if (!isBlankLine(content, lines[i]))
            lastInSection = i;
    }

    // The line before an insertion point must end, or the new line would join it.
    const auto ensureEnded = [&](qsizetype index) {
        if (index >= 0 && lines[index].endLength == 0)
            lines[index].addCrLf = true;
    };
    if (sectionStart >= 0) {
        ensureEnded(lastInSection);
        lines.insert(lines.begin() + lastInSection + 1, added);
        return;
    }
    ensureEnded(qsizetype(lines.size()) - 1);
    content.texts.append(content.encode(QLatin1Char('[') + entry.section + QLatin1Char(']')));
    Line header;
    header.replacement = int(content.texts.size() - 1);
    header.addCrLf = true;
    lines.push_back(header);
    lines.push_back(added);
}

QByteArray serialise(const Content &content)
{
    QByteArray out;
    out.reserve(content.bytes.size() + 4096);
    if (content.utf8)
        out += Utf8Bom;
    for (const Line &line : content.lines) {
        out += content.textOf(line);
        if (line.replacement < 0 && line.endLength > 0)
            out += QByteArrayView(content.bytes.constData() + line.start + line.length,
                                  line.endLength);
        else if (line.endLength > 0 || line.addCrLf)
            out += CrLf;
    }
    return out;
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
    const std::shared_ptr<const Content> content = cache().get(m_path);
    bool inSection = false;
    for (const Line &line : content->lines) {
        const QString name = sectionName(*content, line);
        if (!name.isNull()) {
            inSection = sameName(name, section);
            continue;
        }
        if (!inSection || !isKey(*content, line, key))
            continue;
        const QByteArrayView raw = content->textOf(line);
        return content->decode(raw.sliced(equalsAt(raw) + 1)).left(MaxValueLength);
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
    const WriteLock lock(m_path);
    if (lock.timedOut()) {
        m_error = QStringLiteral("设置文件“%1”正被另一个程序写入，等待超时，本次设置未保存")
                      .arg(shownPath);
        return false;
    }

    const std::shared_ptr<const Content> current = cache().get(m_path);
    if (current->readError != 0) {
        m_error = QStringLiteral("设置文件“%1”无法读取（%2），为免丢失其中的设置，不写入任何设置")
                      .arg(shownPath, FileSave::cause(current->readError));
        warnOnce(m_path, m_error);
        return false;
    }

    auto changed = std::make_shared<Content>(*current);
    for (const Entry &entry : entries)
        apply(*changed, entry);
    const QByteArray bytes = serialise(*changed);

    QString error;
    if (!FileSave::replace(m_path, bytes, &error)) {
        m_error = error;
        return false;
    }
    m_error.clear();

    // The next read finds what was written without reading it from the disk again.
    auto written = std::make_shared<Content>();
    written->exists = true;
    written->utf8 = changed->utf8;
    written->bytes = bytes;
    splitLines(*written);
    struct stat info = {};
    if (::stat(QFile::encodeName(m_path).constData(), &info) == 0)
        cache().put(m_path, std::move(written), info);
    return true;
}
