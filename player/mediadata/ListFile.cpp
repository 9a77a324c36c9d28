#include "mediadata/ListFile.h"

#include "AddressText.h"
#include "FileSave.h"
#include "LocalPath.h"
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

// A pattern's match on text holding a file name's raw bytes (lone surrogates, LocalPath) fails
// whatever the pattern, as the matcher takes only valid text: such text is matched with its
// surrogates marked instead, which keeps every position.
QRegularExpressionMatch matchText(const QRegularExpression &pattern, QStringView text)
{
    if (text.isValidUtf16())
        return pattern.match(text);
    QString marked = text.toString();
    for (QChar &c : marked)
        if (c.isSurrogate())
            c = QChar::ReplacementCharacter;
    return pattern.match(marked);
}

// A path relative to the list's folder: not empty, not rooted, not a drive ("C:"), and not
// an address with a scheme ("http://", "mms:").
bool isRelativePath(QStringView entry)
{
    static const QRegularExpression rooted(
        QStringLiteral("^(?:[/\\\\~]|[A-Za-z]:|[A-Za-z][A-Za-z0-9+.-]+:)"));
    return !entry.trimmed().isEmpty() && !matchText(rooted, entry).hasMatch();
}

bool isAscii(QStringView text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// Takes the lines of a list one by one and keeps its entries. legacyCodec names the list's
// encoding when it is not UTF-8.
class EntryCollector
{
public:
    EntryCollector(Kind kind, QString folder, const QByteArray &legacyCodec)
        : m_kind(kind), m_folder(std::move(folder))
    {
        if (!legacyCodec.isEmpty())
            m_legacy = QStringEncoder(legacyCodec.constData(), QStringConverter::Flag::Stateless);
    }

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
            const QRegularExpressionMatch match = matchText(plsFileKey(), line);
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
                appendOwn(&m_entries, line);
            return;
        }
        appendOwn(&m_entries, line);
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

    // Our own lists name a file whose name is not UTF-8 by its file URI (saving does); every
    // other line is kept as it stands, a "file:" address typed by the user too.
    static void appendOwn(EntryStore *store, QStringView line)
    {
        if (line.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
            const QString path = LocalPath::fromFileUrl(line.toString());
            if (LocalPath::holdsRawBytes(path)) {
                appendCleaned(store, path);
                return;
            }
        }
        appendCleaned(store, line);
    }

    // A list in a legacy encoding made on Windows (GBK, say) names the files beside it in that
    // encoding, and unpacking an archive made there leaves their names so: when the path read
    // names nothing and the list's bytes for the entry do, those bytes are the name. Asked of
    // the file system for relative entries only, which such lists hold, so that a large list
    // of full paths loads without a look at each file.
    void appendRelative(EntryStore *store, const QString &path, QStringView entry) const
    {
        if (!m_legacy.isValid() || isAscii(entry) || LocalPath::exists(path)) {
            appendCleaned(store, path);
            return;
        }
        const QByteArray bytes = m_legacy.encode(entry);
        const QString named =
            QDir::cleanPath(m_folder + QLatin1Char('/') + LocalPath::fromBytes(bytes));
        appendCleaned(store, LocalPath::exists(named) ? named : path);
    }

    void appendResolved(EntryStore *store, QStringView entry) const
    {
        // Players that write file URIs percent-encode them; the list shows and the library
        // looks up the plain path.
        if (entry.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
            const QUrl url(entry.toString());
            if (url.isValid() && url.isLocalFile()) {
                appendCleaned(store, LocalPath::fromFileUrl(url));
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
        if (!entry.contains(QLatin1Char('\\')) || LocalPath::exists(path)) {
            appendRelative(store, path, entry);
            return;
        }
        const QString slashed = entry.toString().replace(QLatin1Char('\\'), QLatin1Char('/'));
        appendRelative(store, QDir::cleanPath(m_folder + QLatin1Char('/') + slashed), slashed);
    }

    Kind m_kind;
    QString m_folder;
    mutable QStringEncoder m_legacy;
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

    const bool utf8 = codec == "UTF-8";
    EntryCollector collector(kindOf(suffix), folder, utf8 ? QByteArray() : codec);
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

    LineSplitter splitter(collector);
    QByteArray chunk;
    bool ended = false;
    if (utf8) {
        // Bytes that are not UTF-8 are a file name's own (one of ours saved it so, or another
        // program wrote the name as it found it): kept as they are.
        LocalPath::StreamDecoder decoder;
        while (!ended && readChunk(device, &chunk, &ended))
            splitter.add(decoder.decode(chunk));
        splitter.add(decoder.finish());
    } else {
        QStringDecoder decoder(codec.constData());
        if (!decoder.isValid())
            decoder = QStringDecoder("GB18030");
        while (!ended && readChunk(device, &chunk, &ended))
            splitter.add(decoder.decode(chunk));
        splitter.add(decoder.decode(QByteArray())); // what a cut character left
    }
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
        *line = LocalPath::toFileUrl(entry);
        return true;
    }

private:
    Kind m_kind;
    QStringList *m_left;
};

// Whether the entry at index is a file whose name is not UTF-8 (LocalPath), which every list
// names by its file URI: in GB18030 text its bytes as they are would read back as other
// characters, with nothing to tell which; the URI gives them back exactly.
bool namedByUrl(const EntryStore &entries, qsizetype index, const QString &entry)
{
    return !entries.isUtf8(index) && AddressText::isLocalPath(entry) &&
           LocalPath::holdsRawBytes(entry);
}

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
            entries.appendBytes(i, &bytes);
            const char *added = bytes.constData() + start;
            const size_t length = size_t(bytes.size() - start);
            const bool lineBreak =
                std::memchr(added, '\n', length) || std::memchr(added, '\r', length);
            if (lineBreak || !entries.isUtf8(i)) {
                const QString entry = entries.at(i);
                if (lineBreak || namedByUrl(entries, i, entry)) {
                    bytes.truncate(start);
                    if (!lineBreak)
                        line = LocalPath::toFileUrl(entry);
                    else if (!breaks.lineFor(entry, &line))
                        continue;
                    bytes += line.toUtf8();
                }
            }
            bytes.append("\r\n", 2);
        }
        return bytes;
    }
    QStringEncoder encoder("GB18030");
    QString piece;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QString entry = entries.at(i);
        if (holdsLineBreak(entry)) {
            if (breaks.lineFor(entry, &entry))
                piece += entry + QLatin1String("\r\n");
        } else {
            piece += namedByUrl(entries, i, entry) ? LocalPath::toFileUrl(entry) : entry;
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
