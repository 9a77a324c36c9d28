#include "mediadata/ListText.h"

#include "Gb18030.h"

namespace ListText {
namespace {
const QByteArray Utf8Bom("\xEF\xBB\xBF");

} // namespace

QString decode(const QByteArray &bytes, Encoding encoding)
{
    if (bytes.startsWith(Utf8Bom))
        return QString::fromUtf8(bytes.mid(Utf8Bom.size()));
    if (encoding == Encoding::Utf8)
        return QString::fromUtf8(bytes);
    if (encoding == Encoding::Gb18030)
        return Gb18030::decode(bytes);

    return isUtf8(bytes) ? QString::fromUtf8(bytes) : Gb18030::decode(bytes);
}

// A scan that stops at the first byte that cannot be UTF-8: GBK text fails within its first
// Chinese character, so a large GBK list is not decoded twice. Overlong forms, surrogates
// and values above U+10FFFF are not UTF-8.
bool isUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const unsigned char *const end = p + bytes.size();
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (end - p < length || p[1] < low || p[1] > high)
            return false;
        for (int i = 2; i < length; ++i)
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        p += length;
    }
    return true;
}

QByteArray encode(const QString &text)
{
    return Gb18030::encode(text);
}

} // namespace ListText
