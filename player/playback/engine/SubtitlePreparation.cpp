#include "SubtitlePreparation.h"

#include "EngineLog.h"
#include "SamiCaptions.h"
#include "SidecarSubtitles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>

namespace {

// The head a file's encoding is judged by: thousands of lines of captions.
constexpr qint64 HeadBytes = 256 * 1024;
// Larger files are no subtitles anybody wrote; they are left out rather than read whole.
constexpr qint64 MostBytes = 64 * 1024 * 1024;

bool isSami(const QString &path)
{
    return path.endsWith(QLatin1String(".smi"), Qt::CaseInsensitive) ||
           path.endsWith(QLatin1String(".sami"), Qt::CaseInsensitive);
}

// The head of the bytes cut after its last whole line, so no character is split.
QByteArray headOf(const QByteArray &bytes)
{
    if (bytes.size() <= HeadBytes)
        return bytes;
    QByteArray head = bytes.left(HeadBytes);
    if (head.contains('\n'))
        head.truncate(head.lastIndexOf('\n') + 1);
    return head;
}

QString decodedAs(const QByteArray &bytes, const QByteArray &encoding)
{
    // The decoder drops a byte-order mark of its own encoding.
    QStringDecoder decoder(encoding.constData());
    if (!decoder.isValid())
        return QString::fromUtf8(bytes);
    return decoder.decode(bytes);
}

bool writeUtf8Copy(const QString &copyPath, const QString &text, QString *error)
{
    QSaveFile copy(copyPath);
    // With its mark, so libmpv reads it as UTF-8 whatever it would guess.
    const bool written = copy.open(QIODevice::WriteOnly) && copy.write("\xEF\xBB\xBF") == 3 &&
                         copy.write(text.toUtf8()) >= 0 && copy.commit();
    if (!written)
        *error = copy.errorString();
    return written;
}

struct Judged
{
    bool read = false;
    QString error;
    QByteArray encoding;
    QString text;
};

Judged readAndJudge(const QString &path)
{
    Judged judged;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        judged.error = file.errorString();
        return judged;
    }
    if (file.size() > MostBytes) {
        judged.error = QStringLiteral("too large for a subtitle file");
        return judged;
    }
    const QByteArray bytes = file.readAll();
    judged.encoding = SubtitlePreparation::encodingOfHead(headOf(bytes));
    judged.text = decodedAs(bytes, judged.encoding);
    judged.read = true;
    return judged;
}

// The file as libmpv reads it right: itself when it is UTF-8 (with or without its mark) and
// needs no rewriting, else a UTF-8 copy, SAMI files with one language kept.
QString readablePath(const QString &path, const Judged &judged, SubtitleCopyFolder &copies)
{
    const bool sami = isSami(path);
    if (!sami && judged.encoding == "UTF-8")
        return path;
    const QString copyPath = copies.newCopyPath(QFileInfo(path).suffix().toLower());
    if (copyPath.isEmpty())
        return path;
    QString error;
    if (!writeUtf8Copy(copyPath, sami ? SamiCaptions::normalised(judged.text) : judged.text,
                       &error)) {
        qCWarning(lcEngine) << "subtitle copy not written:" << error;
        return path;
    }
    return copyPath;
}

} // namespace

QString SubtitleCopyFolder::newCopyPath(const QString &extension)
{
    QMutexLocker locker(&m_lock);
    if (!m_folder)
        m_folder = std::make_unique<QTemporaryDir>();
    if (!m_folder->isValid())
        return QString();
    return m_folder->filePath(QStringLiteral("subtitle%1.%2").arg(++m_copies).arg(extension));
}

namespace SubtitlePreparation {

QByteArray encodingOfHead(const QByteArray &head)
{
    QByteArray encoding;
    SamiCaptions::decode(head, &encoding);
    return encoding;
}

QList<PreparedSubtitle> sidecarsOf(const QString &mediumPath, SubtitleCopyFolder &copies)
{
    QList<PreparedSubtitle> prepared;
    for (const SidecarSubtitles::File &file : SidecarSubtitles::find(mediumPath)) {
        const QString title = file.tag.isEmpty() ? QFileInfo(file.path).fileName() : file.tag;
        if (file.picture) {
            prepared.append({file.path, title, file.language});
            continue;
        }
        const Judged judged = readAndJudge(file.path);
        if (!judged.read) {
            qCWarning(lcEngine) << "subtitle file not read:" << file.path << judged.error;
            continue;
        }
        const QString language =
            file.language.isEmpty() ? SidecarSubtitles::languageOfText(judged.text) : file.language;
        prepared.append({readablePath(file.path, judged, copies), title, language});
    }
    // Files whose language only their text gave away take their place among the Chinese ones.
    std::stable_partition(prepared.begin(), prepared.end(), [](const PreparedSubtitle &track) {
        return track.language == QLatin1String("zh");
    });
    return prepared;
}

PreparedSubtitle chosenFile(const QString &path, SubtitleCopyFolder &copies)
{
    const QString title = QFileInfo(path).fileName();
    const Judged judged = readAndJudge(path);
    if (!judged.read) {
        qCWarning(lcEngine) << "caption file not read:" << judged.error;
        return {path, title, QString()};
    }
    return {readablePath(path, judged, copies), title,
            SidecarSubtitles::languageOfText(judged.text)};
}

} // namespace SubtitlePreparation
