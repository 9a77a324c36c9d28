// A subtitle file lying beside a medium: whether its name belongs to the medium and in what
// language, the encoding judged for it, and the UTF-8 copy handed to the player library.
#include "FuzzTarget.h"
#include "SidecarSubtitles.h"
#include "SubtitlePreparation.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The first line doubles as a file name, as found in a folder.
    SidecarSubtitles::naming(QStringLiteral("film"),
                             QString::fromUtf8(bytes.left(bytes.indexOf('\n'))));
    {
        QFile medium(folder.filePath(QStringLiteral("film.mp4")));
        QFile file(folder.filePath(QStringLiteral("film.zh.srt")));
        if (!medium.open(QIODevice::WriteOnly) ||
            !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(bytes);
    }
    SubtitleCopyFolder copies; // its folder goes with it
    for (const PreparedSubtitle &track :
         SubtitlePreparation::sidecarsOf(folder.filePath(QStringLiteral("film.mp4")), copies))
        SidecarSubtitles::languageOfText(track.title);
    return 0;
}
