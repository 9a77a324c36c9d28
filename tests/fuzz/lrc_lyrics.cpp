// Time-tagged lyrics, from a file beside a song or a library record: decoded as caption files
// are, parsed, and the line looked up at positions around every line's time.
#include "FuzzTarget.h"
#include "SamiCaptions.h"
#include "songtext/LrcLyrics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const LrcLyrics lyrics = LrcLyrics::parse(SamiCaptions::decode(bytes));
    qint64 previous = -1;
    for (qsizetype i = 0; i < lyrics.lines().size(); ++i) {
        const qint64 at = lyrics.lines()[i].timeMs;
        fuzzCheck(at >= 0 && at >= previous, "lines in time order, none before the start");
        previous = at;
        const int line = lyrics.lineAt(at);
        fuzzCheck(line >= i && line < lyrics.lines().size(), "a line's own time finds it");
        fuzzCheck(lyrics.lineAt(at - 1) < i, "the moment before a line is before it");
    }
    return 0;
}
