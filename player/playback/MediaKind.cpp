/*
 * Text-only helpers that classify a media path or address: its extension, the engine kind that
 * plays it, its file-name part, and the open dialog's filters. GetMediaKind builds on
 * MediaExtension, and WithCurrentMediaKinds extends the all-media entry of a filter with
 * CurrentMediaExtensions.
 */
#include "MediaKind.h"

#include <QStringList>

QString MediaExtension(const QString &path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    // With no full stop at all there is no extension.
    if (dot < 0)
        return QString();
    // A separator or colon after the full stop means the full stop belongs to a folder or host
    // name: for "C:\a.b\song" the scan meets '\' and returns empty.
    for (int i = dot + 1; i < path.size(); ++i) {
        const QChar c = path.at(i);
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            return QString();
    }
    return path.mid(dot);
}

int GetMediaKind(const QString &path)
{
    static const QStringList realExtensions = {QStringLiteral(".RM"), QStringLiteral(".RAM"),
                                               QStringLiteral(".RA"), QStringLiteral(".RMVB"),
                                               QStringLiteral(".VQF")};
    // Both the extension and the whole text are upper-cased, so every comparison below ignores
    // case.
    const QString extension = MediaExtension(path).toUpper();
    const QString whole = path.toUpper();
    // ".CDA" is tested first and goes to the WMP kind.
    if (extension == QLatin1String(".CDA"))
        return ekWmp;
    if (realExtensions.contains(extension))
        return ekReal;
    if (whole.contains(QLatin1String("RTSP://")) || whole.contains(QLatin1String("PNM://")))
        return ekReal;
    if (extension == QLatin1String(".DAT"))
        return ekMci;
    // Everything else, including a path with an empty extension, goes to WMP.
    return ekWmp;
}

QString MediaTitle(const QString &path)
{
    for (int i = path.size() - 1; i >= 0; --i) {
        const QChar c = path.at(i);
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            return path.mid(i + 1);
    }
    return path;
}

const QString MediaOpenFilter = QStringLiteral(
    "视频文件(*.dat;*.mpg;*.rm;*.swf;*.gif;*.avi)|*.DAT;*.MPG;*.MPV;*.M1V;*.M2V;*.MOV;*.AVI;"
    "*.VBS;*.QT;*.VOE;*.RM;*.RA;*.RAM;*.GIF;*.SWF;*.wmv;*vob;*.asf;*.asx;*rmvb|"
    "音频文件(*.cda;*.midi;*.mp3;*.wav;*.wma)|*.CDA;*.MID;*.MP3;*.MP2;*.MP1;*.ABS;*.WAV;*.wma|"
    "图像文件(*.bmp;*.jpg;*.gif)|*.BMP;*.JPG;*.JPEG;*.gif|"
    "所有媒体文件(*.*)|*.DAT;*.MPG;.mpeg;*.mpv;*.mpa;*.mpe;*.M1V;*.M2V;*.MOV;*.AVI;*.VBS;*.QT;"
    "*.VOE;*.CDA;*.MID;*.MP3;*.MP2;*.MP1;*.ABS;*.WAV;*.asf;*.asx;*.rmi;*.ra;*.ram;*.rm;*.rmm;"
    "*.aif;*.aifc;*.aiff;*.au;*.snd;*.gif;*.jpg;*.jpeg;*.pls;*mls;*.swf;*.wma;*.wmv;*.wax;*vob;"
    "*rmvb|所有文件(*.*)|*.*");

const QStringList CurrentMediaExtensions = {
    QStringLiteral(".mp4"),  QStringLiteral(".m4v"), QStringLiteral(".mkv"),
    QStringLiteral(".webm"), QStringLiteral(".flv"), QStringLiteral(".ts"),
    QStringLiteral(".m2ts"), QStringLiteral(".3gp"), QStringLiteral(".ogv"),
    QStringLiteral(".flac"), QStringLiteral(".ogg"), QStringLiteral(".oga"),
    QStringLiteral(".opus"), QStringLiteral(".m4a"), QStringLiteral(".aac"),
    QStringLiteral(".ape"),  QStringLiteral(".wv"),  QStringLiteral(".mka")};

QString WithCurrentMediaKinds(const QString &filter)
{
    static const QString entry = QStringLiteral("所有媒体文件(*.*)|");
    // The filter uses the name|patterns form; this entry's patterns run from the end of the entry
    // text to the next '|', or to the end of the filter.
    const qsizetype at = filter.indexOf(entry);
    if (at < 0)
        return filter;
    const qsizetype patterns = at + entry.size();
    qsizetype end = filter.indexOf(QLatin1Char('|'), patterns);
    if (end < 0)
        end = filter.size();
    QString added;
    for (const QString &extension : CurrentMediaExtensions)
        added += QStringLiteral(";*") + extension;
    // The new patterns are appended at the end of the entry's own patterns in a copy, so
    // "...;*rmvb|" becomes "...;*rmvb;*.mp4;*.m4v;...|".
    return QString(filter).insert(end, added);
}
