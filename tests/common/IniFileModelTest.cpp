// The settings file against a plain model of it: random files with every kind of line, random
// writes of one key or many, random reads. The model is the straightforward algorithm (split
// every line, decode it, change one line, join), so any fault of the faster one (the section
// index, the copy-through writes, what a write leaves for the next read) shows as a difference.

#include "Gb18030.h"
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One line's bytes without their break, and the break exactly as found: empty for a final line
// that has no break. Keeping the break lets the model rebuild mixed endings byte for byte.
struct RawLine
{
    QByteArray text;
    QByteArray ending;
};

// CRLF counts as one break, and a lone CR or LF counts as one each. For example, "a\r\nb\rc" gives
// {"a","\r\n"}, {"b","\r"} and {"c",""}. Empty input gives no lines.
QList<RawLine> splitLines(const QByteArray &bytes)
{
    QList<RawLine> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        const qsizetype length = (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n') ? 2 : 1;
        lines.append({bytes.mid(start, i - start), bytes.mid(i, length)});
        i += length - 1;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.append({bytes.mid(start), QByteArray()});
    return lines;
}

QString sectionOf(const QString &line)
{
    const QString trimmed = line.trimmed();
    // " [A] " gives "A", and "[c]x" gives "c" because text after the bracket is ignored. "[broken"
    // gives a null string, so it is read as an ordinary line.
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    if (!trimmed.startsWith(QLatin1Char('[')) || close < 0)
        return QString();
    return trimmed.mid(1, close - 1).trimmed();
}

QString keyOf(const QString &line)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // A line with no '=' or with '=' first has no key, so "=noKey" matches nothing. "K2 = two"
    // gives "K2".
    return equals <= 0 ? QString() : line.left(equals).trimmed();
}

bool same(const QString &a, const QString &b)
{
    // An empty key never matches, and keys match without regard to case.
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

QString modelRead(const QByteArray &bytes, const QString &section, const QString &key)
{
    bool inSection = false;
    for (const RawLine &raw : splitLines(bytes)) {
        const QString line = Gb18030::decode(raw.text);
        const QString name = sectionOf(line);
        if (!name.isNull()) {
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (inSection && same(keyOf(line), key))
            return line.mid(line.indexOf(QLatin1Char('=')) + 1).left(IniFile::MaxValueLength);
    }
    return QStringLiteral("<none>");
}

// Applies one entry as a single write. Only the first section with a matching name is searched. A
// matching key line is replaced and keeps its own break. Otherwise the entry goes after the
// section's last non-blank line, or a new header and the entry are appended at the end. The value
// is encoded raw, so "multi\r\nline" becomes two lines, and a later read sees "multi".
QByteArray modelWrite(const QByteArray &bytes, const IniFile::Entry &entry)
{
    const QByteArray crlf("\r\n");
    QList<RawLine> lines = splitLines(bytes);
    const RawLine added{Gb18030::encode(entry.key + QLatin1Char('=') + entry.value), crlf};
    qsizetype sectionStart = -1;
    qsizetype last = -1;
    bool replaced = false;
    for (qsizetype i = 0; i < lines.size() && !replaced; ++i) {
        const QString line = Gb18030::decode(lines.at(i).text);
        const QString name = sectionOf(line);
        if (!name.isNull()) {
            // The next header ends the first matching section, so any later duplicate section is
            // never written.
            if (sectionStart >= 0)
                break;
            if (name.compare(entry.section, Qt::CaseInsensitive) == 0)
                sectionStart = last = i;
            continue;
        }
        if (sectionStart < 0)
            continue;
        if (same(keyOf(line), entry.key)) {
            lines[i].text = added.text;
            // A replaced final line that had no break gets CRLF, because something may follow it.
            if (lines[i].ending.isEmpty())
                lines[i].ending = crlf;
            replaced = true;
        } else if (!line.trimmed().isEmpty()) {
            last = i;
        }
    }
    if (!replaced) {
        const auto ensureEnded = [&](qsizetype index) {
            if (index >= 0 && lines[index].ending.isEmpty())
                lines[index].ending = crlf;
        };
        if (sectionStart >= 0) {
            ensureEnded(last);
            lines.insert(last + 1, added);
        } else {
            // The old last line is ended before the header is appended, so the two do not join.
            // With no lines, the index is -1 and nothing changes.
            ensureEnded(lines.size() - 1);
            lines.append({Gb18030::encode(QLatin1Char('[') + entry.section + QLatin1Char(']')), crlf});
            lines.append(added);
        }
    }
    QByteArray out;
    for (const RawLine &line : lines)
        out += line.text + line.ending;
    return out;
}

// Bytes as readable text, line ends shown, for a failure message.
std::string shown(const QByteArray &bytes)
{
    QByteArray text = bytes;
    // Each \n also starts a new line in the message, so a failure shows the file line by line.
    text.replace("\r", "\\r").replace("\n", "\\n\n");
    return text.toStdString();
}

template <typename T>
const T &pick(QRandomGenerator &random, const QList<T> &items)
{
    return items.at(random.bounded(int(items.size())));
}

TEST(IniFileModel, AgreesWithThePlainAlgorithm)
{
    // The lines cover spacing around headers, text after a bracket, an unclosed bracket, spaces
    // around '=', an empty key, a comment, a duplicate k1 and non-ASCII bytes.
    const QList<QByteArray> fileLines = {
        "[a]", "[b]", " [A] ", "[c]x", "[broken", "k1=1", "K2 = two", "k3=", "=noKey",
        "noequals", "", "  ", "; comment", "k1=second", "\xd6\xd0=\xce\xc4", "[\xd6\xd0]"};
    const QList<QByteArray> endings = {"\r\n", "\n", "\r"};
    const QList<QString> sections = {"a", "B", "c", "new", QStringLiteral("中")};
    const QList<QString> keys = {"k1", "K2", "k3", "k4", QStringLiteral("中")};
    const QList<QString> values = {"", "v", QStringLiteral("值"), "x=y", "multi\r\nline", " b "};

    // A fixed seed makes a failing round repeat exactly.
    QRandomGenerator random(20261213);
    // In memory where the system has such a folder: every save waits for the disk otherwise,
    // and this test saves a thousand times.
    QTemporaryDir dir(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/inimodel-XXXXXX")
                                                : QDir::tempPath() + "/inimodel-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("plyset.ini");
    const auto writeFile = [&](const QByteArray &bytes) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(bytes), bytes.size());
    };
    const auto readFile = [&] {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    };
    for (int round = 0; round < 250; ++round) {
        QByteArray bytes;
        const int count = random.bounded(12);
        // The last line randomly gets no break, so unterminated files are covered.
        for (int i = 0; i < count; ++i)
            bytes += pick(random, fileLines) + (i + 1 < count || random.bounded(2) ? pick(random, endings) : QByteArray());
        writeFile(bytes);
        // One IniFile serves all four steps, so whatever it keeps between writes is exercised by
        // the reads and writes that follow.
        IniFile ini(path);
        QByteArray model = bytes;

        for (int step = 0; step < 4; ++step) {
            QList<IniFile::Entry> entries;
            const int size = 1 + random.bounded(4);
            for (int i = 0; i < size; ++i) {
                entries.append({pick(random, sections), pick(random, keys), pick(random, values)});
                // The model applies a batch one entry at a time, so one write of the batch must
                // equal those writes in order, including repeats of the same key.
                model = modelWrite(model, entries.last());
            }
            ASSERT_TRUE(ini.write(entries)) << qPrintable(ini.errorString());
            ASSERT_EQ(shown(readFile()), shown(model))
                << "round " << round << " step " << step;
            for (int i = 0; i < 3; ++i) {
                const QString section = pick(random, sections);
                const QString key = pick(random, keys);
                // Reads go through the same IniFile that just wrote, so any cached state must
                // agree with the bytes on disk.
                ASSERT_EQ(ini.readString(section, key, "<none>"), modelRead(model, section, key))
                    << "round " << round << " step " << step << " [" << qPrintable(section) << "] "
                    << qPrintable(key);
            }
        }
    }
}

} // namespace
