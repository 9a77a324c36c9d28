#include "IniFile.h"

#include "Gb18030.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// One line of the file as stored: its text bytes and the line end that followed them.
struct RawLine
{
    QByteArray text;
    QByteArray ending;
};

// Lines end at CR LF, CR or LF, as a value written with line breaks may leave any of them.
QList<RawLine> splitLines(const QByteArray &bytes)
{
    QList<RawLine> lines;
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        const qsizetype endLength = (c == '\r' && i + 1 < size && bytes.at(i + 1) == '\n') ? 2 : 1;
        lines.append({bytes.mid(start, i - start), bytes.mid(i, endLength)});
        i += endLength - 1;
        start = i + 1;
    }
    if (start < size)
        lines.append({bytes.mid(start), QByteArray()});
    return lines;
}

// The section a line opens, or a null string when the line opens none.
QString sectionName(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')))
        return QString();
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    if (close < 0)
        return QString();
    return trimmed.mid(1, close - 1).trimmed();
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The key of an entry line, or a null string when the line holds no entry.
QString entryKey(const QString &line)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals <= 0)
        return QString();
    const QString key = line.left(equals).trimmed();
    return key.isEmpty() ? QString() : key;
}

QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Serialises writers of one settings file across processes. The lock lives in a file of its
// own: the settings file itself is replaced on every write, so a lock on it would guard an
// inode nobody reads any more.
class WriteLock
{
public:
    explicit WriteLock(const QString &settingsPath)
    {
        const QFileInfo info(settingsPath);
        const QString lockPath = info.absolutePath() + QLatin1String("/.") + info.fileName() +
                                 QLatin1String(".lock");
        m_fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    ~WriteLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // closing releases the lock
    }
    WriteLock(const WriteLock &) = delete;
    WriteLock &operator=(const WriteLock &) = delete;

private:
    int m_fd = -1;
};

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

bool IniFile::lookUp(const QString &section, const QString &key, QString *value) const
{
    const QList<RawLine> lines = splitLines(readWholeFile(m_path));
    bool inSection = false;
    for (const RawLine &raw : lines) {
        const QString line = Gb18030::decode(raw.text);
        const QString name = sectionName(line);
        if (!name.isNull()) {
            inSection = sameName(name, section);
            continue;
        }
        if (!inSection || !sameName(entryKey(line), key))
            continue;
        *value = line.mid(line.indexOf(QLatin1Char('=')) + 1).left(MaxValueLength);
        return true;
    }
    return false;
}

QString IniFile::readString(const QString &section, const QString &key,
                            const QString &defaultValue) const
{
    QString value;
    return lookUp(section, key, &value) ? value : defaultValue;
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    QString text;
    if (!lookUp(section, key, &text))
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
    static const QByteArray crlf("\r\n");
    const WriteLock lock(m_path);

    QList<RawLine> lines = splitLines(readWholeFile(m_path));
    const RawLine entry{Gb18030::encode(key + QLatin1Char('=') + value), crlf};

    qsizetype sectionStart = -1;   // index of the section's header line
    qsizetype lastInSection = -1;  // last non-empty line of the section
    bool replaced = false;
    for (qsizetype i = 0; i < lines.size() && !replaced; ++i) {
        const QString line = Gb18030::decode(lines.at(i).text);
        const QString name = sectionName(line);
        if (!name.isNull()) {
            if (sectionStart >= 0)
                break; // the section ended without the key
            if (sameName(name, section))
                sectionStart = lastInSection = i;
            continue;
        }
        if (sectionStart < 0)
            continue;
        if (sameName(entryKey(line), key)) {
            lines[i].text = entry.text;
            if (lines[i].ending.isEmpty())
                lines[i].ending = crlf;
            replaced = true;
        } else if (!line.trimmed().isEmpty()) {
            lastInSection = i;
        }
    }

    if (!replaced) {
        // The line before an insertion point must end, or the new line would join it.
        auto ensureEnded = [&](qsizetype index) {
            if (index >= 0 && lines[index].ending.isEmpty())
                lines[index].ending = crlf;
        };
        if (sectionStart >= 0) {
            ensureEnded(lastInSection);
            lines.insert(lastInSection + 1, entry);
        } else {
            ensureEnded(lines.size() - 1);
            lines.append({Gb18030::encode(QLatin1Char('[') + section + QLatin1Char(']')), crlf});
            lines.append(entry);
        }
    }

    QByteArray bytes;
    for (const RawLine &line : std::as_const(lines))
        bytes += line.text + line.ending;

    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        m_error = QStringLiteral("无法写入文件 \"%1\": %2").arg(m_path, file.errorString());
        return false;
    }
    m_error.clear();
    return true;
}

bool IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}
