#include "mediadata/ListText.h"

#include "mediadata/CharsetMatches.h"
#include "Gb18030.h"
#include "LocalPath.h"

#include <QStringDecoder>

#include <cstring>

namespace ListText {
namespace {
const QByteArray Utf8Bom("\xEF\xBB\xBF");

bool hasHighByte(const char *begin, const char *end)
{
    for (const char *p = begin; p < end; ++p)
        if (static_cast<unsigned char>(*p) >= 0x80)
            return true;
    return false;
}

// Whether bytes read as GB18030 without a fault, mostly as the characters Chinese text is
// made of: GB2312's symbols and its first level, the 3755 common characters. Text in a
// single-byte code page of another language rarely does: a letter before a blank or a
// full stop leaves a lead byte without its trail, and the pairs its letters make fall mostly
// among the rare characters.
bool looksLikeChinese(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype common = 0;
    qsizetype other = 0;
    for (qsizetype i = 0; i < size;) {
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead == 0x80 || lead == 0xFF || i + 1 >= size)
            return false;
        const unsigned char trail = p[i + 1];
        if (trail >= 0x30 && trail <= 0x39) { // four bytes: characters outside GBK
            if (i + 3 >= size || p[i + 2] < 0x81 || p[i + 2] == 0xFF || p[i + 3] < 0x30 ||
                p[i + 3] > 0x39)
                return false;
            ++other;
            i += 4;
            continue;
        }
        if (trail < 0x40 || trail == 0x7F || trail == 0xFF)
            return false;
        const bool gb2312 = trail >= 0xA1 && ((lead >= 0xA1 && lead <= 0xA9) ||
                                              (lead >= 0xB0 && lead <= 0xD7));
        ++(gb2312 ? common : other);
        i += 2;
    }
    return common > 0 && common >= 2 * other;
}

} // namespace

QString decode(const QByteArray &bytes, Encoding encoding)
{
    if (bytes.startsWith(Utf8Bom))
        return QString::fromUtf8(bytes.mid(Utf8Bom.size()));
    if (encoding == Encoding::Detect) {
        DetectionSample sample;
        sample.add(bytes);
        return decodeAs(bytes, detectName(sample.bytes(), LocalPath::isUtf8(bytes)));
    }
    return encoding == Encoding::Utf8 ? QString::fromUtf8(bytes) : Gb18030::decode(bytes);
}

Encoding detect(const QByteArray &sample, bool utf8Valid)
{
    if (!utf8Valid)
        return Encoding::Gb18030;
    if (sample.isEmpty())
        return Encoding::Utf8; // plain ASCII reads the same either way
    // Matches come best first; the first of our two candidates wins.
    for (const CharsetMatch &match : charsetMatches(sample)) {
        if (match.name == "UTF-8")
            return Encoding::Utf8;
        if (match.name == "GB18030")
            return Encoding::Gb18030;
    }
    return Encoding::Utf8;
}

QByteArray detectName(const QByteArray &sample, bool utf8Valid)
{
    if (utf8Valid)
        return detect(sample, true) == Encoding::Utf8 ? QByteArray("UTF-8")
                                                       : QByteArray("GB18030");
    // Short Chinese text gets low marks from every detector, lower than a Latin code page
    // gets for it; text that reads as common Chinese characters is taken for Chinese.
    if (looksLikeChinese(sample))
        return "GB18030";
    // The best match that can be a list's text: not UTF-16 or UTF-32 (a list holds no NUL
    // byte before its end), not EBCDIC.
    QByteArray best;
    int bestConfidence = 0;
    for (const CharsetMatch &match : charsetMatches(sample)) {
        if (match.name.startsWith("UTF-") || match.name.startsWith("IBM4"))
            continue;
        if (match.confidence > bestConfidence && QStringDecoder(match.name.constData()).isValid()) {
            best = match.name;
            bestConfidence = match.confidence;
        }
    }
    if (best.isEmpty() || bestConfidence < MinimumConfidence)
        return "GB18030";
    return best;
}

QString decodeAs(const QByteArray &bytes, const QByteArray &encoding)
{
    if (encoding == "UTF-8")
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(encoding.constData());
    return decoder.isValid() ? decoder.decode(bytes) : Gb18030::decode(bytes);
}

void DetectionSample::add(const QByteArray &bytes)
{
    if (m_sample.size() >= Limit)
        return;
    // A line cut by the end of a piece waits for its rest: a character cut in two would be an
    // invalid sequence to the detector.
    m_carry += bytes;
    const char *const data = m_carry.constData();
    const char *const end = data + m_carry.size();
    const char *lineStart = data;
    for (;;) {
        const char *lineEnd = static_cast<const char *>(std::memchr(lineStart, '\n', end - lineStart));
        if (!lineEnd)
            break;
        take(lineStart, lineEnd);
        lineStart = lineEnd + 1;
    }
    m_carry.remove(0, lineStart - data);
    // A line longer than the whole sample cannot add more than its start.
    if (m_carry.size() > Limit)
        m_carry.truncate(Limit);
}

const QByteArray &DetectionSample::bytes()
{
    if (!m_carry.isEmpty()) {
        take(m_carry.constData(), m_carry.constData() + m_carry.size());
        m_carry.clear();
    }
    return m_sample;
}

void DetectionSample::take(const char *begin, const char *end)
{
    if (m_sample.size() >= Limit || !hasHighByte(begin, end))
        return;
    qsizetype length = qMin<qsizetype>(end - begin, Limit - m_sample.size());
    // Cut short, the line ends before a character, not inside one.
    if (length < end - begin) {
        while (length > 0 && (static_cast<unsigned char>(begin[length]) & 0xC0) == 0x80)
            --length;
    }
    m_sample.append(begin, length);
    m_sample.append('\n');
}

void Utf8Scanner::add(const QByteArray &bytes)
{
    if (!m_valid)
        return;
    QByteArray text = m_carry + bytes;
    // A character cut at the end waits for the rest of it: find the last lead byte among the
    // final three and keep it back when its character is not complete.
    qsizetype cut = text.size();
    for (qsizetype i = text.size() - 1; i >= 0 && i >= text.size() - 3; --i) {
        const auto c = static_cast<unsigned char>(text.at(i));
        if (c < 0x80)
            break;
        if (c >= 0xC0) {
            const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            if (text.size() - i < length)
                cut = i;
            break;
        }
    }
    m_carry = text.mid(cut);
    text.truncate(cut);
    m_valid = LocalPath::isUtf8(text);
}

QByteArray encode(const QString &text)
{
    return Gb18030::encode(text);
}

} // namespace ListText
