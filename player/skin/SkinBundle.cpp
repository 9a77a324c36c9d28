#include "SkinBundle.h"

#include <QDir>
#include <QtEndian>

#include <zlib.h>

#include <vector>

namespace SkinBundle {
namespace {

// The layout rcc writes: a header, then a tree of fixed-size nodes, a table of names and the
// entries' data, found through three offsets in the header.
constexpr quint32 HeaderBytesV1 = 20;
constexpr quint32 HeaderBytesV3 = 24;
constexpr quint16 FlagZlib = 0x01;
constexpr quint16 FlagDirectory = 0x02;
constexpr quint16 FlagZstd = 0x04;
constexpr quint32 ZstdMagic = 0xFD2FB528;

class Reader
{
public:
    explicit Reader(const QByteArray &bytes)
        : m_data(reinterpret_cast<const uchar *>(bytes.constData())), m_size(quint64(bytes.size()))
    {
    }

    quint64 size() const { return m_size; }
    bool fits(quint64 offset, quint64 length) const
    {
        return offset <= m_size && length <= m_size - offset;
    }
    quint16 be16(quint64 offset) const { return qFromBigEndian<quint16>(m_data + offset); }
    quint32 be32(quint64 offset) const { return qFromBigEndian<quint32>(m_data + offset); }
    const uchar *at(quint64 offset) const { return m_data + offset; }

private:
    const uchar *m_data;
    quint64 m_size;
};

const QString Damaged = QStringLiteral("文件结构不完整");

// The unpacked size of a zlib entry as Qt unpacks it: a 4-byte announced size, then the
// stream. Both the announced and the real size must stay under the cap; unpacking stops at it.
QString checkZlibEntry(const uchar *data, quint32 length, qint64 *unpacked)
{
    if (length < 4)
        return Damaged;
    const quint32 announced = qFromBigEndian<quint32>(data);
    if (announced > MaxEntryBytes)
        return QStringLiteral("其中一项解压后过大");
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return Damaged;
    stream.next_in = const_cast<Bytef *>(data + 4);
    stream.avail_in = length - 4;
    std::vector<Bytef> scratch(64 * 1024);
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = scratch.data();
        stream.avail_out = uInt(scratch.size());
        status = inflate(&stream, Z_NO_FLUSH);
        if (stream.total_out > MaxEntryBytes) {
            inflateEnd(&stream);
            return QStringLiteral("其中一项解压后过大");
        }
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break; // the stream is cut short
    }
    *unpacked = qint64(stream.total_out);
    inflateEnd(&stream);
    return status == Z_STREAM_END ? QString() : Damaged;
}

// Qt unpacks a zstd entry into a buffer of the size its frame header announces and refuses a
// frame that announces none, so the announced size bounds what it takes.
QString checkZstdEntry(const uchar *data, quint32 length, qint64 *unpacked)
{
    if (length < 6 || qFromLittleEndian<quint32>(data) != ZstdMagic)
        return Damaged;
    const uchar descriptor = data[4];
    const int contentSizeFlag = descriptor >> 6;
    const bool singleSegment = descriptor & 0x20;
    if (descriptor & 0x08)
        return Damaged; // a reserved bit
    quint32 offset = 5;
    if (!singleSegment)
        offset += 1; // window descriptor
    static constexpr quint32 DictionaryIdBytes[] = {0, 1, 2, 4};
    offset += DictionaryIdBytes[descriptor & 0x03];
    static constexpr quint32 ContentSizeBytes[] = {0, 2, 4, 8};
    const quint32 sizeBytes =
        contentSizeFlag == 0 ? (singleSegment ? 1 : 0) : ContentSizeBytes[contentSizeFlag];
    if (sizeBytes == 0)
        return Damaged; // Qt cannot unpack it
    if (offset + sizeBytes > length)
        return Damaged;
    quint64 size = 0;
    for (quint32 i = 0; i < sizeBytes; ++i)
        size |= quint64(data[offset + i]) << (8 * i);
    if (sizeBytes == 2)
        size += 256;
    if (size > quint64(MaxEntryBytes))
        return QStringLiteral("其中一项解压后过大");
    *unpacked = qint64(size);
    return QString();
}

// A name as rcc writes one: inside the file, not empty, one path segment ("/", "." and ".."
// would make a folder its own child to Qt's path lookup and directory listing), no control
// characters.
bool nameIsSound(const Reader &file, quint64 name)
{
    if (!file.fits(name, 6))
        return false;
    const quint64 length = file.be16(name);
    if (length == 0 || !file.fits(name + 6, length * 2))
        return false;
    bool onlyDots = true;
    for (quint64 i = 0; i < length; ++i) {
        const quint16 c = file.be16(name + 6 + i * 2);
        if (c < 0x20 || c == '/' || c == '\\')
            return false;
        onlyDots = onlyDots && c == '.';
    }
    return !(onlyDots && length <= 2);
}

} // namespace

QString checkStructure(const QByteArray &bundle)
{
    const Reader file(bundle);
    if (file.size() > quint64(MaxFileBytes))
        return QStringLiteral("文件过大");
    if (file.size() < HeaderBytesV1 || !bundle.startsWith("qres"))
        return QStringLiteral("不是皮肤包");
    const quint32 version = file.be32(4);
    if (version < 1 || version > 3)
        return QStringLiteral("皮肤包版本不受支持");
    const quint64 tree = file.be32(8);
    const quint64 data = file.be32(12);
    const quint64 names = file.be32(16);
    if (version >= 3) {
        if (file.size() < HeaderBytesV3)
            return Damaged;
        if (file.be32(20) & ~quint32(FlagZlib | FlagZstd))
            return QStringLiteral("皮肤包格式不受支持");
    }
    const quint64 nodeBytes = version >= 2 ? 22 : 14;
    const quint64 nodeCount = tree <= file.size() ? (file.size() - tree) / nodeBytes : 0;
    if (nodeCount == 0 || !file.fits(data, 0) || !file.fits(names, 0))
        return Damaged;
    if (!(file.be16(tree + 4) & FlagDirectory))
        return Damaged;

    // Every node reachable from the root is checked once; children always come after their
    // directory and belong to one directory only, so the tree has no loop and no shared part.
    std::vector<bool> seen(size_t(nodeCount), false);
    std::vector<quint64> pending{0};
    seen[0] = true;
    qint64 total = 0;
    while (!pending.empty()) {
        const quint64 index = pending.back();
        pending.pop_back();
        const quint64 node = tree + index * nodeBytes;
        const quint16 flags = file.be16(node + 4);
        if (flags & ~quint16(FlagZlib | FlagDirectory | FlagZstd))
            return Damaged;
        if (index != 0 && !nameIsSound(file, names + file.be32(node)))
            return Damaged;
        if (flags & FlagDirectory) {
            if (flags & (FlagZlib | FlagZstd))
                return Damaged;
            const quint64 count = file.be32(node + 6);
            const quint64 first = file.be32(node + 10);
            if (count == 0)
                continue;
            if (first <= index || first >= nodeCount || count > nodeCount - first)
                return Damaged;
            for (quint64 child = first; child < first + count; ++child) {
                if (seen[size_t(child)])
                    return Damaged;
                seen[size_t(child)] = true;
                pending.push_back(child);
            }
            continue;
        }
        const quint64 entry = data + file.be32(node + 10);
        if (!file.fits(entry, 4))
            return Damaged;
        const quint32 length = file.be32(entry);
        if (!file.fits(entry + 4, length))
            return Damaged;
        qint64 unpacked = length;
        QString problem;
        if ((flags & FlagZlib) && (flags & FlagZstd))
            return Damaged;
        if (flags & FlagZlib)
            problem = checkZlibEntry(file.at(entry + 4), length, &unpacked);
        else if (flags & FlagZstd)
            problem = checkZstdEntry(file.at(entry + 4), length, &unpacked);
        if (!problem.isEmpty())
            return problem;
        total += unpacked;
        if (total > MaxTotalBytes)
            return QStringLiteral("解压后总大小过大");
    }
    return QString();
}

QString checkStyleSheet(const QString &sheet)
{
    // Escapes could spell a url() or a path this check does not see; no skin needs them.
    if (sheet.contains(QLatin1Char('\\')))
        return QStringLiteral("样式表含有不支持的转义字符");
    // Every url( counts, inside strings and comments too: a string can hold a whole sheet
    // (qproperty-styleSheet) that Qt parses again.
    const QString root = QStringLiteral(":/skin/");
    const QLatin1String opening("url(");
    qsizetype from = 0;
    while ((from = sheet.indexOf(opening, from, Qt::CaseInsensitive)) >= 0) {
        qsizetype start = from + opening.size();
        const qsizetype close = sheet.indexOf(QLatin1Char(')'), start);
        if (close < 0)
            return QStringLiteral("样式表中的 url( 没有结束");
        QString target = sheet.mid(start, close - start).trimmed();
        if (target.size() >= 2 && (target.front() == QLatin1Char('"') ||
                                   target.front() == QLatin1Char('\'')) &&
            target.back() == target.front())
            target = target.mid(1, target.size() - 2).trimmed();
        const QString clean = QDir::cleanPath(target);
        if (!target.startsWith(root) || !clean.startsWith(root))
            return QStringLiteral("样式表引用了皮肤包以外的文件 %1").arg(target.left(200));
        from = close + 1;
    }
    return QString();
}

QString refusal(const QString &fileName, const QString &reason)
{
    return QStringLiteral("皮肤文件已损坏或不受支持：%1（%2），界面保持不变。").arg(fileName, reason);
}

} // namespace SkinBundle
