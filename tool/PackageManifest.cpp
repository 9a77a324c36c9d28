/*
 * Parses the Key=value manifest into a local Manifest and copies it out only after every check
 * passes, so a failed parse leaves *manifest untouched.
 */
#include "PackageManifest.h"

#include "TextLines.h"

#include <cctype>

namespace PackageManifest {

bool parse(const QByteArray &text, Manifest *manifest)
{
    Manifest read;
    bool haveName = false;
    bool haveVersion = false;
    for (const QByteArray &line : TextLines::split(text)) {
        const qsizetype equals = line.indexOf('=');
        // Lines with no '=', or with '=' as their first character, are skipped. Keys are
        // case-insensitive, unknown keys are ignored, and for a repeated key the last value wins.
        if (equals <= 0)
            continue;
        const QByteArray key = line.left(equals).trimmed().toLower();
        const QByteArray value = line.mid(equals + 1);
        if (key == "package") {
            if (value.trimmed() != "update.exe")
                return false;
            haveName = true;
        } else if (key == "version") {
            // Version is kept untrimmed because the caller compares it byte for byte with the
            // offered version.
            read.version = value;
            haveVersion = true;
        } else if (key == "size") {
            bool ok = false;
            read.size = value.trimmed().toLongLong(&ok);
            if (!ok)
                return false;
        } else if (key == "sha256") {
            const QByteArray hex = value.trimmed();
            if (hex.size() != 64)
                return false;
            for (const char c : hex)
                if (!std::isxdigit(static_cast<unsigned char>(c)))
                    return false;
            read.sha256 = QByteArray::fromHex(hex);
        }
    }
    // A missing Size or SHA256 line leaves the size at 0 or the hash empty, so those gaps are
    // caught here by the range and length checks.
    if (!haveName || !haveVersion || read.size <= 0 || read.size > MaxPackageBytes ||
        read.sha256.size() != 32)
        return false;
    *manifest = read;
    return true;
}

} // namespace PackageManifest
