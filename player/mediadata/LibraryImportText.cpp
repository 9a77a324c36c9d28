#include "mediadata/LibraryImportText.h"

#include "mediadata/CharsetMatches.h"
#include "mediadata/ListText.h"
#include "Gb18030.h"
#include "LocalPath.h"

#include <QList>

#include <unicode/ucnv.h>

#include <memory>

namespace LibraryImportText {
namespace {

// ICU is sure of its guess from this confidence up.
constexpr int32_t SureConfidence = 50;

struct ConverterClose
{
    void operator()(UConverter *converter) const { ucnv_close(converter); }
};

bool isValidGb18030(const QByteArray &bytes)
{
    return !Gb18030::decode(bytes).contains(QChar::ReplacementCharacter);
}

// The detector's matches a list of other players can be in: a text without NUL bytes is not
// UTF-16 or UTF-32, whatever the detector thinks.
QList<CharsetMatch> candidates(const QByteArray &bytes)
{
    QList<CharsetMatch> found = charsetMatches(bytes);
    if (!bytes.contains('\0'))
        found.removeIf([](const CharsetMatch &match) { return match.name.startsWith("UTF-"); });
    return found;
}

QString convert(const QByteArray &bytes, const QByteArray &charset, bool *ok)
{
    *ok = false;
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, ConverterClose> converter(
        ucnv_open(charset.constData(), &status));
    if (U_FAILURE(status))
        return QString();
    // Each byte gives at most two UTF-16 units in every encoding the detector names.
    QString text(bytes.size() * 2 + 1, Qt::Uninitialized);
    const int32_t length =
        ucnv_toUChars(converter.get(), reinterpret_cast<UChar *>(text.data()), int32_t(text.size()),
                      bytes.constData(), int32_t(bytes.size()), &status);
    if (U_FAILURE(status))
        return QString();
    text.truncate(length);
    *ok = true;
    return text;
}

// How plausible the words of a decoded text are: each word holding a character outside ASCII
// counts one up when it reads as a word and one down when it does not.
int plausibility(const QString &text)
{
    int score = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!text.at(i).isLetter() && text.at(i).unicode() < 0x80) {
            ++i;
            continue;
        }
        // A word: letters, and any character outside ASCII (a symbol inside a word is a sign
        // of the wrong encoding).
        bool foreign = false;
        bool plausible = true;
        bool allForeignLatin = true;
        bool sawSmall = false;
        int letters = 0;
        QChar::Script script = QChar::Script_Unknown;
        for (; i < text.size() && (text.at(i).isLetter() || text.at(i).unicode() >= 0x80); ++i) {
            const QChar c = text.at(i);
            if (!c.isLetter()) {
                plausible = false;
                continue;
            }
            ++letters;
            if (c.isUpper() && sawSmall)
                plausible = false;
            sawSmall = sawSmall || c.isLower();
            if (c.unicode() < 0x80) {
                allForeignLatin = false;
                continue;
            }
            foreign = true;
            if (script == QChar::Script_Unknown)
                script = c.script();
            else if (c.script() != script)
                plausible = false;
            if (c.script() != QChar::Script_Latin)
                allForeignLatin = false;
        }
        if (!foreign)
            continue;
        // Western words are mostly ASCII letters with an accent here and there.
        if (allForeignLatin && letters >= 3)
            plausible = false;
        score += plausible ? 1 : -1;
    }
    return score;
}

} // namespace

QString decode(const QByteArray &bytes, bool forceUtf8)
{
    if (forceUtf8 || LocalPath::isUtf8(bytes))
        return ListText::decode(bytes, forceUtf8 ? ListText::Encoding::Utf8 : ListText::Encoding::Detect);
    if (bytes.size() > INT32_MAX / 2)
        return Gb18030::decode(bytes);
    const QList<CharsetMatch> proposed = candidates(bytes);
    if (isValidGb18030(bytes)) {
        const bool sureOfOther = !proposed.isEmpty() && proposed.first().confidence >= SureConfidence &&
                                 proposed.first().name != "GB18030";
        bool ok = false;
        const QString other = sureOfOther ? convert(bytes, proposed.first().name, &ok) : QString();
        return ok ? other : Gb18030::decode(bytes);
    }
    QString best;
    int bestScore = 0;
    bool any = false;
    for (const CharsetMatch &candidate : proposed) {
        bool ok = false;
        const QString text = convert(bytes, candidate.name, &ok);
        if (!ok)
            continue;
        const int score = plausibility(text);
        if (!any || score > bestScore) {
            best = text;
            bestScore = score;
            any = true;
        }
    }
    return any ? best : Gb18030::decode(bytes);
}

} // namespace LibraryImportText
