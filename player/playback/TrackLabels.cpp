/*
 * Turns one audio or subtitle track into its menu entry. label starts from languageName's words
 * for the track's language code, adds the track's title, falls back to a counted name when neither
 * says anything, and appends details in brackets: codec and channel words for sound, a note for a
 * subtitle read from an outside file. languageName lowers and splits the code, answers Chinese
 * codes itself, separating spoken from written Chinese, and leaves other languages to QLocale's
 * own names.
 */
#include "TrackLabels.h"

#include <QLocale>

namespace TrackLabels {

namespace {

// A count of 0 gives an empty string, so label adds no channel detail; 6 and 8 take the usual
// surround names, and any other count, say 3, becomes "3 声道".
QString channelWords(int channels)
{
    switch (channels) {
    case 0:
        return QString();
    case 1:
        return QStringLiteral("单声道");
    case 2:
        return QStringLiteral("立体声");
    case 6:
        return QStringLiteral("5.1");
    case 8:
        return QStringLiteral("7.1");
    default:
        return QStringLiteral("%1 声道").arg(channels);
    }
}

} // namespace

QString languageName(const QString &code, MediaTrack::Kind kind)
{
    // "zh_TW " becomes "zh-tw" here, so underscore and hyphen forms meet the same checks below.
    const QString lower = code.trimmed().toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
    if (lower.isEmpty() || lower == QLatin1String("und") || lower == QLatin1String("unknown"))
        return QString();
    // The language is the part before the first hyphen and rest is all after it: "zh-hant-tw"
    // gives "zh" and "hant-tw", which equals none of the single rest values checked below and so
    // reads as plain 中文 for a subtitle.
    const QString language = lower.section(QLatin1Char('-'), 0, 0);
    const QString rest = lower.section(QLatin1Char('-'), 1);
    const bool spoken = kind == MediaTrack::Kind::Audio;
    if (language == QLatin1String("yue"))
        return QStringLiteral("粤语");
    // Sound in any Chinese code is 国语 unless rest is yue or hk, so spoken "zh-tw" is still 国语;
    // writing is told apart by cht or chs, or by a script or region in rest.
    if (language == QLatin1String("zh") || language == QLatin1String("chi") ||
        language == QLatin1String("zho") || language == QLatin1String("cmn") ||
        language == QLatin1String("chs") || language == QLatin1String("cht")) {
        if (spoken)
            return rest == QLatin1String("yue") || rest == QLatin1String("hk")
                       ? QStringLiteral("粤语")
                       : QStringLiteral("国语");
        if (language == QLatin1String("cht") || rest == QLatin1String("hant") ||
            rest == QLatin1String("tw") || rest == QLatin1String("hk"))
            return QStringLiteral("繁体中文");
        if (language == QLatin1String("chs") || rest == QLatin1String("hans") ||
            rest == QLatin1String("cn") || rest == QLatin1String("sg"))
            return QStringLiteral("简体中文");
        return QStringLiteral("中文");
    }
    // An unknown code comes back trimmed but with its case and underscores as given, not in the
    // lowered form used for matching.
    QLocale::Language found = QLocale::codeToLanguage(language, QLocale::AnyLanguageCode);
    if (found == QLocale::AnyLanguage || found == QLocale::C)
        return code.trimmed();
    // Qt names English by its most common country ("American English"); a track only says
    // the language.
    if (found == QLocale::English)
        return QStringLiteral("English");
    // A language Qt knows but has no native name for also falls back to the trimmed code.
    QString name = QLocale(found).nativeLanguageName();
    if (name.isEmpty())
        return code.trimmed();
    // "français", "español": a menu entry starts with a capital as "English" does.
    name[0] = name[0].toUpper();
    return name;
}

// The language comes first, then " - " and the title unless the title just repeats it: 国语 with
// title "Director" gives "国语 - Director"; with no language the title stands alone.
QString label(const MediaTrack &track, int number)
{
    const QString language = languageName(track.language, track.kind);
    const QString title = track.title.trimmed();
    QString text = language;
    if (!title.isEmpty() && title != language)
        text = text.isEmpty() ? title : text + QStringLiteral(" - ") + title;
    // A track with neither is counted by number; every kind other than Audio is named as 字幕.
    if (text.isEmpty())
        text = (track.kind == MediaTrack::Kind::Audio ? QStringLiteral("音轨 %1")
                                                      : QStringLiteral("字幕 %1"))
                   .arg(number);

    // Details for sound: the upper-cased codec, then the channel words, so "ac3" with 6 channels
    // adds " (AC3 5.1)"; subtitles get a detail only when external.
    QStringList details;
    if (track.kind == MediaTrack::Kind::Audio) {
        if (!track.codec.isEmpty())
            details << track.codec.toUpper();
        if (const QString channels = channelWords(track.channels); !channels.isEmpty())
            details << channels;
    } else if (track.external) {
        details << QStringLiteral("外部文件");
    }
    if (!details.isEmpty())
        text += QStringLiteral(" (") + details.join(QLatin1Char(' ')) + QLatin1Char(')');
    return text;
}

} // namespace TrackLabels
