// The favourites file: what it reads is written back and read again the same.
#include "FuzzTarget.h"
#include "mediadata/FavouritesFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    FavouritesFile::Content content;
    // Bytes that do not parse end the run unchecked. Parsed content must survive a format and
    // parse with equal display and addresses.
    if (!FavouritesFile::parse(bytes, &content))
        return 0;
    FavouritesFile::Content again;
    fuzzCheck(FavouritesFile::parse(FavouritesFile::format(content), &again),
              "a written favourites file reads back");
    fuzzCheck(again.display == content.display && again.addresses == content.addresses,
              "a written favourites file reads back the same");
    QByteArray decoded;
    // The raw bytes also go through decode, whatever parse made of them.
    FavouritesFile::decode(bytes, &decoded);
    return 0;
}
