#include "LocalPath.h"

#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

namespace LocalPath {
namespace {

constexpr char16_t RawByteBase = 0xDC00;

bool isRawByte(char16_t unit)
{
    return unit >= RawByteBase + 0x80 && unit <= RawByteBase + 0xFF;
}

bool isTrail(unsigned char b, unsigned char low = 0x80, unsigned char high = 0xBF)
{
    return b >= low && b <= high;
}

// How many bytes the UTF-8 sequence at p takes, within end: 0 when its first byte starts no
// valid sequence; -1 when the bytes so far are a valid start that end cuts short. Overlong
// forms, surrogates and code points above U+10FFFF are not valid: their bytes stay raw, and
// so come back as they were.
int sequenceLength(const unsigned char *p, const unsigned char *end)
{
    const unsigned char b = p[0];
    if (b < 0x80)
        return 1;
    int length;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0)
            low = 0xA0;
        else if (b == 0xED)
            high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            low = 0x90;
        else if (b == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        if (p + i == end)
            return -1;
        if (!(i == 1 ? isTrail(p[i], low, high) : isTrail(p[i])))
            return 0;
    }
    return length;
}

// Appends the text of bytes to out; stops before a sequence the end cuts short unless final,
// and returns how many bytes it took.
qsizetype decodeInto(QString *out, QByteArrayView bytes, bool final)
{
    const auto *const start = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = start + bytes.size();
    const auto *p = start;
    while (p < end) {
        // The longest run of valid text is decoded at once.
        const auto *run = p;
        int length = 0;
        while (p < end && (length = sequenceLength(p, end)) > 0)
            p += length;
        if (p > run)
            out->append(QString::fromUtf8(reinterpret_cast<const char *>(run), p - run));
        if (p == end || (length < 0 && !final))
            break;
        out->append(QChar(char16_t(RawByteBase + *p)));
        ++p;
    }
    return p - start;
}

} // namespace

QString fromBytes(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    decodeInto(&text, bytes, true);
    return text;
}

QByteArray toBytes(QStringView name)
{
    if (!holdsRawBytes(name))
        return name.toUtf8();
    QByteArray bytes;
    bytes.reserve(name.size() * 3);
    qsizetype from = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name.at(i).unicode();
        if (!isRawByte(unit))
            continue;
        bytes += name.mid(from, i - from).toUtf8();
        bytes += char(unit - RawByteBase);
        from = i + 1;
    }
    bytes += name.mid(from).toUtf8();
    return bytes;
}

bool holdsRawBytes(QStringView name)
{
    for (const QChar c : name)
        if (isRawByte(c.unicode()))
            return true;
    return false;
}

QString fromFileUrl(const QUrl &url)
{
    if (!url.isValid() || url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0)
        return QString();
    const QString host = url.host();
    // QUrl decodes only percent escapes that make UTF-8 text; the rest stay encoded, so the
    // encoded path holds every byte.
    const QString path =
        fromBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
    if (host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return path;
    return QLatin1String("//") + host + path;
}

QString fromFileUrl(const QString &address)
{
    return fromFileUrl(QUrl(address));
}

QString toFileUrl(const QString &path)
{
    // Encoded as QUrl encodes a path fully: the delimiters a path may hold stay as they are.
    return QLatin1String("file://") +
           QString::fromLatin1(toBytes(path).toPercentEncoding("/!$&'()*+,;=:@"));
}

bool exists(QStringView path)
{
    struct stat info;
    return ::stat(toBytes(path).constData(), &info) == 0;
}

bool isFile(QStringView path)
{
    struct stat info;
    return ::stat(toBytes(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isReadableFile(QStringView path)
{
    return isFile(path) && ::access(toBytes(path).constData(), R_OK) == 0;
}

QString StreamDecoder::decode(QByteArrayView piece)
{
    QString text;
    if (m_pending.isEmpty()) {
        const qsizetype taken = decodeInto(&text, piece, false);
        m_pending = piece.sliced(taken).toByteArray();
        return text;
    }
    m_pending += piece;
    const qsizetype taken = decodeInto(&text, m_pending, false);
    m_pending.remove(0, taken);
    return text;
}

QString StreamDecoder::finish()
{
    QString text;
    decodeInto(&text, m_pending, true);
    m_pending.clear();
    return text;
}

} // namespace LocalPath
