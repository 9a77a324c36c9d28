// What the update server answers: the description file, the tip and the package manifest.
#include "FuzzTarget.h"
#include "PackageManifest.h"
#include "TextLines.h"
#include "VersionInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Decoded with no content type, with a gb2312 charset, and with a quoted utf-8 charset, so
    // both ways of writing a charset are read.
    for (const QByteArray &type : {QByteArray(), QByteArray("text/plain; charset=gb2312"),
                                   QByteArray("text/plain; charset=\"utf-8\"")})
        VersionInfo::decodeText(bytes, type);
    const QList<QByteArray> lines = TextLines::split(bytes);
    // Each key's value, whatever the lines hold, is compared with a fixed version.
    for (const char *key : {"Version", "DBVersion", "ToolVersion", "Size"})
        VersionInfo::isNewer(VersionInfo::valueOf(lines, key), "6.0.0");
    PackageManifest::Manifest manifest;
    // Only an accepted manifest must have a size from 1 to the package maximum and a 32-byte hash.
    if (PackageManifest::parse(bytes, &manifest)) {
        fuzzCheck(manifest.size >= 1 && manifest.size <= PackageManifest::MaxPackageBytes,
                  "a manifest's size is in range");
        fuzzCheck(manifest.sha256.size() == 32, "a manifest's hash is 32 bytes");
    }
    return 0;
}
