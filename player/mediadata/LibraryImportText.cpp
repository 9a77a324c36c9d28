#include "mediadata/LibraryImportText.h"

#include "mediadata/ListText.h"

#include "Gb18030.h"
#include "LocalPath.h"

#include <QList>

#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>

#include <memory>

namespace LibraryImportText {
namespace {

// ICU is sure of its guess from this confidence up.
constexpr int32_t SureConfidence = 50;

struct DetectorClose
{
    void operator()(UCharsetDetector *detector) const { ucsdet_close(detector); }
};

struct ConverterClose
{
    void operator()(UConverter *converter) const { ucnv_close(converter); }
};

bool isValidGb18030(const QByteArray &bytes)
{
    return !Gb18030::decode(bytes).contains(QChar::ReplacementCharacter);
}

struct Candidate
{
    QString name;
    int32_t confidence;
};

QList<Candidate> candidates(const QByteArray &bytes)
{
    QList<Candidate> found;
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UCharsetDetector, DetectorClose> detector(ucsdet_open(&status));
    if (U_FAILURE(status))
        return found;
    ucsdet_setText(detector.get(), bytes.constData(), int32_t(bytes.size()), &status);
    int32_t count = 0;
    const UCharsetMatch **matches = ucsdet_detectAll(detector.get(), &count, &status);
    if (U_FAILURE(status))
        return found;
    const bool hasNul = bytes.contains('\0');
    for (int32_t i = 0; i < count; ++i) {
        UErrorCode matchStatus = U_ZERO_ERROR;
        const char *name = ucsdet_getName(matches[i], &matchStatus);
        const int32_t confidence = ucsdet_getConfidence(matches[i], &matchStatus);
        if (U_FAILURE(matchStatus) || !name)
            continue;
        const QString charset = QString::fromLatin1(name);
        // A text without NUL bytes is not UTF-16 or UTF-32, whatever the detector thinks.
        if (!hasNul && charset.startsWith(QLatin1String("UTF-")))
            continue;
        found.append({charset, confidence});
    }
    return found;
}

QString convert(const QByteArray &bytes, const QString &charset, bool *ok)
{
    *ok = false;
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, ConverterClose> converter(
        ucnv_open(charset.toLatin1().constData(), &status));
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
    const QList<Candidate> proposed = candidates(bytes);
    if (isValidGb18030(bytes)) {
        const bool sureOfOther = !proposed.isEmpty() && proposed.first().confidence >= SureConfidence &&
                                 proposed.first().name != QLatin1String("GB18030");
        bool ok = false;
        const QString other = sureOfOther ? convert(bytes, proposed.first().name, &ok) : QString();
        return ok ? other : Gb18030::decode(bytes);
    }
    QString best;
    int bestScore = 0;
    bool any = false;
    for (const Candidate &candidate : proposed) {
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
