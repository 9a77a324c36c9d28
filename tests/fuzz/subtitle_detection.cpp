// A subtitle file lying beside a medium: the encoding judged for it.
#include "FuzzTarget.h"
#include "SidecarSubtitles.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    const QString medium = folder.filePath(QStringLiteral("film.mp4"));
    if (!QFile::exists(medium)) {
        QFile made(medium);
        if (!made.open(QIODevice::WriteOnly))
            return 0; // only subtitles beside an existing medium are looked at
    }
    {
        QFile file(folder.filePath(QStringLiteral("film.srt")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    SidecarSubtitles::encodingFor(medium);
    SidecarSubtitles::codepageFor(medium);
    return 0;
}
