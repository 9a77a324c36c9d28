/*
 * Runs ICU's charset detector over a byte buffer and turns each reported match into a
 * CharsetMatch, dropping matches whose name or confidence cannot be read.
 */
#include "mediadata/CharsetMatches.h"

#include <unicode/ucsdet.h>

#include <climits>
#include <memory>

namespace {

struct DetectorClose
{
    void operator()(UCharsetDetector *detector) const { ucsdet_close(detector); }
};

} // namespace

QList<CharsetMatch> charsetMatches(const QByteArray &bytes)
{
    QList<CharsetMatch> found;
    // ICU takes the length as int32_t, so a larger buffer yields no matches.
    if (bytes.size() > INT32_MAX)
        return found;
    UErrorCode status = U_ZERO_ERROR;
    // The deleter closes the detector on every return path.
    const std::unique_ptr<UCharsetDetector, DetectorClose> detector(ucsdet_open(&status));
    if (U_FAILURE(status))
        return found;
    ucsdet_setText(detector.get(), bytes.constData(), int32_t(bytes.size()), &status);
    int32_t count = 0;
    const UCharsetMatch **matches = ucsdet_detectAll(detector.get(), &count, &status);
    if (U_FAILURE(status))
        return found;
    for (int32_t i = 0; i < count; ++i) {
        // Each match gets a fresh status, so one failing match is skipped without ending the loop.
        UErrorCode matchStatus = U_ZERO_ERROR;
        const char *name = ucsdet_getName(matches[i], &matchStatus);
        const int32_t confidence = ucsdet_getConfidence(matches[i], &matchStatus);
        if (U_FAILURE(matchStatus) || !name)
            continue;
        found.append({QByteArray(name), int(confidence)});
    }
    return found;
}
