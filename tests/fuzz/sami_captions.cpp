// A SAMI caption file: its text's encoding, then the copy handed to the player library.
#include "FuzzTarget.h"
#include "SamiCaptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QByteArray encoding;
    const QString text = SamiCaptions::decode(bytes, &encoding);
    SamiCaptions::normalised(text);
    return 0;
}
