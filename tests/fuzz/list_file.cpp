// A play-list file in every format the list window reads.
#include "FuzzTarget.h"
#include "mediadata/ListFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // For each suffix, the same bytes go through parse, a format of what was parsed, and parse
    // again with the extra "/lists" argument.
    for (const char *suffix : {"mls", "m3u", "m3u8", "pls"}) {
        const QStringList entries = ListFile::parse(bytes, QLatin1String(suffix));
        ListFile::format(entries, QLatin1String(suffix));
        ListFile::parse(bytes, QLatin1String(suffix), QStringLiteral("/lists"));
    }
    return 0;
}
