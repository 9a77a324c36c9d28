#include "SidecarSubtitles.h"

#include "SamiCaptions.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The text subtitle kinds libmpv picks up beside a medium.
const char *const Extensions[] = {"srt", "ass", "ssa", "sub", "smi", "txt", "vtt"};

// Caption files are small and read whole; a large file named like the medium (a book, a log)
// is judged by its head, which may cut a character and so read as not UTF-8.
constexpr qint64 SampleBytes = 4 * 1024 * 1024;

} // namespace

namespace SidecarSubtitles {

QByteArray encodingFor(const QString &mediumPath)
{
    const QFileInfo medium(mediumPath);
    if (!medium.isFile())
        return QByteArray();
    const QString stem = medium.absolutePath() + QLatin1Char('/') + medium.completeBaseName();
    for (const char *extension : Extensions) {
        for (const QString &suffix :
             {QString::fromLatin1(extension), QString::fromLatin1(extension).toUpper()}) {
            QFile file(stem + QLatin1Char('.') + suffix);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            QByteArray encoding;
            SamiCaptions::decode(file.read(SampleBytes), &encoding);
            return encoding;
        }
    }
    return QByteArray();
}

QByteArray codepageFor(const QString &mediumPath)
{
    const QByteArray encoding = encodingFor(mediumPath);
    if (encoding.startsWith("UTF-"))
        return QByteArray();
    return encoding;
}

} // namespace SidecarSubtitles
