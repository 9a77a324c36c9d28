// Subtitle files lying beside a medium: which names belong to it and in what language, the
// encoding judged for a file's text, and the UTF-8 copy handed to the player library.
#include "FuzzTarget.h"
#include "SidecarSubtitles.h"
#include "SubtitlePreparation.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    SubtitlePreparation::encodingOfHead(bytes);
    const QString text = QString::fromUtf8(bytes);
    SidecarSubtitles::languageOfText(text);
    // The first line as a file name beside "film.mp4", the way a folder may name anything.
    const QString name = text.section(QLatin1Char('\n'), 0, 0);
    const SidecarSubtitles::Naming naming = SidecarSubtitles::naming(QStringLiteral("film"), name);
    if (naming.belongs)
        SidecarSubtitles::languageOfTag(naming.tag);

    static QTemporaryDir folder;
    const QString medium = folder.filePath(QStringLiteral("film.mp4"));
    {
        QFile made(medium);
        QFile file(folder.filePath(QStringLiteral("film.zh.srt")));
        if (!made.open(QIODevice::WriteOnly) ||
            !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0; // only subtitles beside an existing medium are looked at
        file.write(bytes);
    }
    for (const SidecarSubtitles::File &found : SidecarSubtitles::find(medium))
        fuzzCheck(!found.path.isEmpty(), "a subtitle found has a path");
    SubtitleCopyFolder copies; // its folder goes with it
    for (const PreparedSubtitle &track : SubtitlePreparation::sidecarsOf(medium, copies))
        SidecarSubtitles::languageOfText(track.title);
    return 0;
}
