// The resume positions file of the data folder: read, then written and read again unchanged.
#include "FuzzTarget.h"
#include "mediadata/ResumePositions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const ResumePositions read = ResumePositions::parse(bytes);
    fuzzCheck(read.size() <= ResumePositions::MaxEntries, "the store keeps to its bound");
    const QByteArray written = read.serialised();
    fuzzCheck(ResumePositions::parse(written).serialised() == written, "a saved store reads back");
    return 0;
}
