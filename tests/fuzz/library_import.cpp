// A list file imported into the library, in every format the import reads.
#include "FuzzTarget.h"
#include "mediadata/LibraryImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const char *suffix : {"m3u", "m3u8", "pls", "txt"}) {
        for (const LibraryImport::Entry &entry : LibraryImport::parse(bytes, QLatin1String(suffix)))
            LibraryImport::nameFromAddress(entry.address);
    }
    return 0;
}
