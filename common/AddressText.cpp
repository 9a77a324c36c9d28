/*
 * Strips characters from outside text: NUL always, and other C0 and C1 control characters plus DEL
 * unless the text starts with "/". cleaned asks isClean first, so text with nothing to drop comes
 * back as given.
 */
#include "AddressText.h"

#include <algorithm>

namespace AddressText {
namespace {

bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

bool isDropped(QChar c, bool localPath)
{
    return c.unicode() == 0 || (!localPath && isControl(c));
}

} // namespace

bool isLocalPath(QStringView text)
{
    return text.startsWith(QLatin1Char('/'));
}

bool isClean(QStringView text)
{
    const bool local = isLocalPath(text);
    return std::none_of(text.cbegin(), text.cend(),
                        [local](QChar c) { return isDropped(c, local); });
}

QString cleaned(const QString &text)
{
    if (isClean(text))
        return text;
    // One decision for the whole text: "a\tb" loses its tab, "/a\tb" keeps it.
    const bool local = isLocalPath(text);
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (!isDropped(c, local))
            kept += c;
    }
    return kept;
}

} // namespace AddressText
