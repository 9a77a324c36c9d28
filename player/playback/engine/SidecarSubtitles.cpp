#include "SidecarSubtitles.h"

#include "SamiCaptions.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The text subtitle kinds libmpv picks up beside a medium.
const char *const Extensions[] = {"srt", "ass", "ssa", "sub", "smi", "txt", "vtt"};

// Read when a medium opens, on the window's thread: caption files are judged by their head,
// which holds thousands of lines, cut after its last whole line so as not to split a character.
constexpr qint64 SampleBytes = 256 * 1024;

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
            // A ".sub" with an ".idx" beside it holds DVD subtitle pictures, not text.
            if (suffix.compare(QLatin1String("sub"), Qt::CaseInsensitive) == 0 &&
                (QFileInfo::exists(stem + QStringLiteral(".idx")) ||
                 QFileInfo::exists(stem + QStringLiteral(".IDX"))))
                continue;
            QByteArray sample = file.read(SampleBytes);
            if (!file.atEnd() && sample.contains('\n'))
                sample.truncate(sample.lastIndexOf('\n') + 1);
            QByteArray encoding;
            SamiCaptions::decode(sample, &encoding);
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
