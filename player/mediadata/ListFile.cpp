#include "mediadata/ListFile.h"

#include "AddressText.h"
#include "FileSave.h"
#include "TextLines.h"
#include "mediadata/ListText.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QUrl>

#include <algorithm>
#include <cstring>

namespace ListFile {
namespace {

constexpr qint64 ChunkSize = 1024 * 1024;
const QByteArray Utf8Bom("\xEF\xBB\xBF");

enum class Kind { Own, M3u, Pls };

Kind kindOf(const QString &suffix)
{
    const QString lower = suffix.toLower();
    if (lower == QLatin1String("m3u") || lower == QLatin1String("m3u8"))
        return Kind::M3u;
    if (lower == QLatin1String("pls"))
        return Kind::Pls;
    return Kind::Own;
}

ListText::Encoding encodingFor(const QString &suffix)
{
    const QString lower = suffix.toLower();
    if (lower == QLatin1String("m3u8"))
        return ListText::Encoding::Utf8;
    if (lower == QLatin1String("m3u") || lower == QLatin1String("pls"))
        return ListText::Encoding::Detect;
    return ListText::Encoding::Gb18030;
}

bool isPlsSection(QStringView line)
{
    return line.trimmed().compare(QLatin1String("[playlist]"), Qt::CaseInsensitive) == 0;
}

const QRegularExpression &plsFileKey()
{
    static const QRegularExpression key(QStringLiteral("^\\s*File(\\d+)\\s*="),
                                        QRegularExpression::CaseInsensitiveOption);
    return key;
}

// A comment of an M3U list: "#" first, after any blanks or tabs.
bool isM3uComment(QStringView line)
{
    for (const QChar c : line) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
            continue;
        return c == QLatin1Char('#');
    }
    return false;
}

// A path relative to the list's folder: not empty, not rooted, not a drive ("C:"), and not
// an address with a scheme ("http://", "mms:").
bool isRelativePath(QStringView entry)
{
    static const QRegularExpression rooted(
        QStringLiteral("^(?:[/\\\\~]|[A-Za-z]:|[A-Za-z][A-Za-z0-9+.-]+:)"));
    return !entry.trimmed().isEmpty() && !rooted.match(entry).hasMatch();
}

// Takes the lines of a list one by one and keeps its entries.
class EntryCollector
{
public:
    EntryCollector(Kind kind, QString folder) : m_kind(kind), m_folder(std::move(folder)) {}

    void reserve(qsizetype count) { m_entries.reserve(count); }

    void take(QStringView line)
    {
        if (m_kind == Kind::M3u) {
            if (!isM3uComment(line))
                appendResolved(&m_entries, line);
            return;
        }
        if (m_kind == Kind::Pls) {
            // Until it shows to be another player's list (a section or a FileN= line), a
            // ".pls" is one of ours: each line an entry.
            const QRegularExpressionMatch match = plsFileKey().match(line);
            if (match.hasMatch()) {
                m_numbers.push_back(match.capturedView(1).toULongLong());
                appendResolved(&m_numbered, line.mid(match.capturedEnd()));
            }
            if (!m_sawPls && (match.hasMatch() || isPlsSection(line))) {
                // The lines taken so far were the other player's header, not entries.
                m_sawPls = true;
                m_entries.clear();
            }
            if (!m_sawPls)
                appendCleaned(&m_entries, line);
            return;
        }
        appendCleaned(&m_entries, line);
    }

    EntryStore finish()
    {
        if (!m_sawPls)
            return std::move(m_entries);
        // The FileN= values, ordered by N; lines with equal N keep their file order.
        std::vector<qsizetype> order(m_numbers.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = qsizetype(i);
        std::stable_sort(order.begin(), order.end(), [this](qsizetype a, qsizetype b) {
            return m_numbers[size_t(a)] < m_numbers[size_t(b)];
        });
        m_numbered.reorder(order);
        return std::move(m_numbered);
    }

private:
    static void appendCleaned(EntryStore *store, QStringView entry)
    {
        if (AddressText::isClean(entry))
            store->append(entry);
        else
            store->append(AddressText::cleaned(entry.toString()));
    }

    void appendResolved(EntryStore *store, QStringView entry) const
    {
        // Players that write file URIs percent-encode them; the list shows and the library
        // looks up the plain path.
        if (entry.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
            QUrl url(entry.toString());
            // "file://localhost/..." names this machine, not a share called localhost.
            if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
                url.setHost(QString());
            if (url.isValid() && url.isLocalFile()) {
                appendCleaned(store, url.toLocalFile());
                return;
            }
        }
        if (m_folder.isEmpty() || !isRelativePath(entry)) {
            appendCleaned(store, entry);
            return;
        }
        const QString path = QDir::cleanPath(m_folder + QLatin1Char('/') + entry.toString());
        // Lists made on Windows separate their folders with backslashes, which name no folder
        // here; a file whose name really holds one is kept.
        if (!entry.contains(QLatin1Char('\\')) || QFileInfo::exists(path)) {
            appendCleaned(store, path);
            return;
        }
        appendCleaned(store, QDir::cleanPath(m_folder + QLatin1Char('/') +
                                             entry.toString().replace(QLatin1Char('\\'),
                                                                      QLatin1Char('/'))));
    }

    Kind m_kind;
    QString m_folder;
    EntryStore m_entries;
    EntryStore m_numbered;
    std::vector<qulonglong> m_numbers;
    bool m_sawPls = false;
};

// Reads one chunk; the text ends at a zero byte, as it always has for these files.
bool readChunk(QIODevice &device, QByteArray *chunk, bool *ended)
{
    // A small list takes a buffer of its size, not a megabyte.
    const qint64 available = device.bytesAvailable();
    *chunk = device.read(available > 0 ? std::min(available, ChunkSize) : ChunkSize);
    if (chunk->isEmpty())
        return false;
    const qsizetype zero = chunk->indexOf('\0');
    if (zero >= 0) {
        chunk->truncate(zero);
        *ended = true;
    }
    return true;
}

// Turns decoded text, fed in pieces, into lines; a CR at the end of a piece waits for the next
// piece, which may start with its LF.
class LineSplitter
{
public:
    explicit LineSplitter(EntryCollector &collector) : m_collector(collector) {}

    void add(QString text)
    {
        if (m_pending.isEmpty())
            m_pending = std::move(text);
        else
            m_pending += text;
        qsizetype cut = -1;
        for (qsizetype i = m_pending.size() - 1; i >= 0; --i) {
            const QChar c = m_pending.at(i);
            if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && i + 1 < m_pending.size())) {
                cut = i;
                break;
            }
        }
        if (cut < 0)
            return;
        emitLines(QStringView(m_pending).left(cut + 1));
        m_pending.remove(0, cut + 1);
    }

    void finish()
    {
        emitLines(m_pending);
        m_pending.clear();
    }

private:
    void emitLines(QStringView text)
    {
        TextLines::forEachLine(text, [this](QStringView line) { m_collector.take(line); });
    }

    EntryCollector &m_collector;
    QString m_pending;
};

bool readEntries(QIODevice &device, const QString &suffix, const QString &folder,
                 EntryStore *entries)
{
    // The text's encoding first: a byte-order mark, the extension, or a look at the bytes.
    const QByteArray head = device.peek(Utf8Bom.size());
    const ListText::Encoding encoding = encodingFor(suffix);
    QByteArray codec = encoding == ListText::Encoding::Utf8 ? "UTF-8" : "GB18030";
    if (head == Utf8Bom) {
        codec = "UTF-8";
        device.read(Utf8Bom.size());
    } else if (encoding == ListText::Encoding::Detect) {
        ListText::Utf8Scanner scanner;
        ListText::DetectionSample sample;
        QByteArray chunk;
        bool ended = false;
        const qint64 start = device.pos();
        while (!ended && readChunk(device, &chunk, &ended)) {
            scanner.add(chunk);
            sample.add(chunk);
        }
        if (device.isSequential() || !device.seek(start))
            return false;
        codec = ListText::detectName(sample.bytes(), scanner.finish());
    }

    EntryCollector collector(kindOf(suffix), folder);
    // In our own lists every line is an entry: counting the lines first lets the list be made
    // at its size once, instead of growing to up to twice that on the way.
    if (kindOf(suffix) == Kind::Own && !device.isSequential()) {
        const qint64 start = device.pos();
        qsizetype feeds = 0;
        qsizetype returns = 0;
        QByteArray chunk;
        bool ended = false;
        while (!ended && readChunk(device, &chunk, &ended)) {
            feeds += chunk.count('\n');
            returns += chunk.count('\r');
        }
        if (!device.seek(start))
            return false;
        collector.reserve((feeds > 0 ? feeds : returns) + 1);
    }

    QStringDecoder decoder(codec.constData());
    if (!decoder.isValid())
        decoder = QStringDecoder("GB18030");
    LineSplitter splitter(collector);
    QByteArray chunk;
    bool ended = false;
    while (!ended && readChunk(device, &chunk, &ended))
        splitter.add(decoder.decode(chunk));
    splitter.add(decoder.decode(QByteArray())); // what a cut character left
    splitter.finish();
    *entries = collector.finish();
    return true;
}

bool holdsLineBreak(QStringView entry)
{
    return entry.contains(QLatin1Char('\n')) || entry.contains(QLatin1Char('\r'));
}

// A line break in an entry would end its line early. M3U lists name such a file by its file
// URI, percent-encoded as every player reads it; our own lists have no escape, so such an
// entry is left out of them and named in left.
class LineBreaks
{
public:
    LineBreaks(Kind kind, QStringList *left) : m_kind(kind), m_left(left) {}

    // The line to write for an entry holding a line break; false when there is none.
    bool lineFor(const QString &entry, QString *line) const
    {
        if (m_kind != Kind::M3u) {
            if (m_left)
                m_left->append(entry);
            return false;
        }
        if (!AddressText::isLocalPath(entry)) {
            *line = AddressText::cleaned(entry); // an address holds no line break
            return true;
        }
        *line = QLatin1String("file://") +
                QString::fromLatin1(QFile::encodeName(entry).toPercentEncoding("/"));
        return true;
    }

private:
    Kind m_kind;
    QStringList *m_left;
};

// The bytes of the entries, each followed by CR LF, as UTF-8 or GB18030. GB18030 goes through
// ICU in pieces of whole entries: one call per entry would be slow, one for the whole list
// would hold it once more as a single string.
QByteArray encodeEntries(const EntryStore &entries, bool utf8, const LineBreaks &breaks)
{
    constexpr qsizetype PieceChars = 64 * 1024;
    QByteArray bytes;
    QString line;
    if (utf8) {
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const qsizetype start = bytes.size();
            entries.appendUtf8(i, &bytes);
            const char *added = bytes.constData() + start;
            const size_t length = size_t(bytes.size() - start);
            if (std::memchr(added, '\n', length) || std::memchr(added, '\r', length)) {
                bytes.truncate(start);
                if (!breaks.lineFor(entries.at(i), &line))
                    continue;
                bytes += line.toUtf8();
            }
            bytes.append("\r\n", 2);
        }
        return bytes;
    }
    QStringEncoder encoder("GB18030");
    QString piece;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QString entry = entries.at(i);
        if (!holdsLineBreak(entry) || breaks.lineFor(entry, &entry)) {
            piece += entry;
            piece += QLatin1String("\r\n");
        }
        if (piece.size() >= PieceChars || i + 1 == entries.size()) {
            bytes += encoder.encode(piece);
            piece.clear();
        }
    }
    return bytes;
}

QByteArray formatEntries(const EntryStore &entries, const QString &suffix, QStringList *left)
{
    const LineBreaks breaks(kindOf(suffix), left);
    const ListText::Encoding encoding = encodingFor(suffix);
    if (encoding == ListText::Encoding::Utf8)
        return encodeEntries(entries, true, breaks);
    QByteArray bytes = encodeEntries(entries, false, breaks);
    if (encoding == ListText::Encoding::Detect) {
        ListText::DetectionSample sample;
        sample.add(bytes);
        if (ListText::detectName(sample.bytes(), ListText::isUtf8(bytes)) != "GB18030")
            bytes = Utf8Bom + encodeEntries(entries, true, LineBreaks(kindOf(suffix), nullptr));
    }
    return bytes;
}

} // namespace

QStringList parse(const QByteArray &bytes, const QString &suffix, const QString &folder)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    EntryStore entries;
    readEntries(buffer, suffix, folder, &entries);
    return entries.toStringList();
}

QByteArray format(const QStringList &entries, const QString &suffix, QStringList *left)
{
    return formatEntries(EntryStore(entries), suffix, left);
}

bool load(const QString &path, EntryStore *entries, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    if (file.size() > MaxFileBytes) {
        *error = QStringLiteral("列表文件太大（%1 MB），最多能载入 %2 MB 的列表")
                     .arg((file.size() + 1024 * 1024 - 1) / (1024 * 1024))
                     .arg(MaxFileBytes / (1024 * 1024));
        return false;
    }
    const QFileInfo info(path);
    EntryStore read;
    if (!readEntries(file, info.suffix(), info.absolutePath(), &read) ||
        file.error() != QFile::NoError) {
        *error = file.errorString();
        return false;
    }
    *entries = std::move(read);
    return true;
}

bool load(const QString &path, QStringList *entries, QString *error)
{
    EntryStore read;
    if (!load(path, &read, error))
        return false;
    *entries = read.toStringList();
    return true;
}

bool save(const QString &path, const EntryStore &entries, QString *error, QStringList *left)
{
    const int failure =
        FileSave::replaceFile(path, formatEntries(entries, QFileInfo(path).suffix(), left));
    if (failure != 0)
        *error = FileSave::cause(failure);
    return failure == 0;
}

bool save(const QString &path, const QStringList &entries, QString *error, QStringList *left)
{
    return save(path, EntryStore(entries), error, left);
}

} // namespace ListFile
