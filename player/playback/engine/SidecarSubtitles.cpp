/*
 * Finds the subtitle files of a local medium. find lists the medium's own folder and any subfolder
 * called subs, subtitles or sub. naming accepts a file whose name is the medium's stem, a dot, an
 * optional tag and a known subtitle extension. languageOfTag maps the tag to a language code
 * through the Tags table. languageOfText guesses a language from counts of Han, Hangul and Kana
 * characters instead. The result is reordered so that Chinese tracks come first, with every other
 * order kept.
 */
#include "SidecarSubtitles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Text subtitles libmpv reads.
const char *const TextKinds[] = {"srt", "ass", "ssa", "sub", "smi", "sami", "vtt"};
// Picture subtitles: a VobSub's index (its ".sub" holds the pictures) and Blu-ray's.
const char *const PictureKinds[] = {"idx", "sup"};
// Folders of a release that hold its subtitle files.
const char *const SubtitleFolders[] = {"subs", "subtitles", "sub"};

struct TagLanguage
{
    const char *language;
    const char *tags; // '|'-separated, lower case, UTF-8
};
// The first entry whose list holds the word wins, so the order of entries decides any word listed
// twice.
const TagLanguage Tags[] = {
    {"zh", "zh|chi|zho|chs|cht|sc|tc|cn|tw|hk|gb|big5|chinese|zh-cn|zh-tw|zh-hk|zh-hans|zh-hant|"
           "zh_cn|zh_tw|zh_hk|hans|hant|中文|简|繁|简体|繁体|繁體|簡體|简中|繁中|中字|"
           "简体中文|繁体中文|繁體中文|簡體中文|国语|國語|中英|简英|繁英|双语|雙語"},
    {"en", "en|eng|english|英文|英语|英語"},
    {"ko", "ko|kor|korean|kr|韩文|韓文|韩语|韓語"},
    {"ja", "ja|jp|jpn|japanese|日文|日语|日語"},
    {"fr", "fr|fre|fra|french"},
    {"de", "de|ger|deu|german"},
    {"es", "es|spa|spanish"},
    {"ru", "ru|rus|russian"},
};

QString languageOfWord(const QString &word)
{
    // Lowering makes "ENG" match "eng"; Chinese words have no case and are compared as they are.
    const QString lower = word.toLower();
    for (const TagLanguage &entry : Tags) {
        const QStringList tags = QString::fromUtf8(entry.tags).split(QLatin1Char('|'));
        if (tags.contains(lower))
            return QString::fromLatin1(entry.language);
    }
    return QString();
}

bool isChinese(const SidecarSubtitles::File &file)
{
    return file.language == QLatin1String("zh");
}

} // namespace

namespace SidecarSubtitles {

QString languageOfTag(const QString &tag)
{
    static const QRegularExpression separators(QStringLiteral("[.\\s_&+,-]+"));
    // The whole tag is tried first, so "zh-TW" matches "zh-tw" before the separators split it into
    // "zh" and "TW". "chs&eng" has no whole match; it splits into "chs" and "eng" and yields "zh".
    const QString whole = languageOfWord(tag);
    if (!whole.isEmpty())
        return whole;
    // "zh.forced", "chs&eng", "简体_双语": the first word that names a language.
    for (const QString &word : tag.split(separators, Qt::SkipEmptyParts)) {
        const QString language = languageOfWord(word);
        if (!language.isEmpty())
            return language;
    }
    return QString();
}

Naming naming(const QString &mediumStem, const QString &fileName)
{
    Naming result;
    // The name must start with the stem in any case, followed by a dot and at least one more
    // character. With the stem "film", "film.srt" passes, while "filmx.srt" and "film." do not.
    if (mediumStem.isEmpty() || fileName.size() <= mediumStem.size() + 1 ||
        !fileName.startsWith(mediumStem, Qt::CaseInsensitive) ||
        fileName.at(mediumStem.size()) != QLatin1Char('.'))
        return result;
    // The extension is whatever follows the last dot, so "film.zh.srt" has the kind "srt".
    const qsizetype lastDot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString kind = fileName.mid(lastDot + 1).toLower();
    bool known = false;
    for (const char *text : TextKinds)
        known = known || kind == QLatin1String(text);
    for (const char *picture : PictureKinds) {
        if (kind == QLatin1String(picture))
            known = result.picture = true;
    }
    if (!known)
        return result;
    result.belongs = true;
    // Take "film.zh.srt" with stem "film": lastDot is 7, which is greater than 4, so the tag is
    // mid(5, 2) = "zh". For "film.srt", lastDot is 4, so the tag stays empty and no language
    // matches.
    if (lastDot > mediumStem.size())
        result.tag = fileName.mid(mediumStem.size() + 1, lastDot - mediumStem.size() - 1);
    result.language = languageOfTag(result.tag);
    return result;
}

QString languageOfText(const QString &text)
{
    int han = 0;
    int hangul = 0;
    int kana = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // These ranges are CJK ideographs and Extension A; Hangul syllables, Jamo and
        // compatibility Jamo; and Hiragana with Katakana.
        if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF))
            ++han;
        else if ((u >= 0xAC00 && u <= 0xD7AF) || (u >= 0x1100 && u <= 0x11FF) ||
                 (u >= 0x3130 && u <= 0x318F))
            ++hangul;
        else if (u >= 0x3040 && u <= 0x30FF)
            ++kana;
    }
    // Korean text may hold Han characters, Japanese always mixes them with kana.
    if (hangul > 0 && hangul >= han)
        return QStringLiteral("ko");
    if (kana > 0)
        return QStringLiteral("ja");
    if (han > 0)
        return QStringLiteral("zh");
    return QString();
}

QList<File> find(const QString &mediumPath)
{
    const QFileInfo medium(mediumPath);
    // A missing file or a folder yields no subtitles.
    if (!medium.isFile())
        return {};
    const QString stem = medium.completeBaseName();
    const QDir home = medium.absoluteDir();
    QList<QDir> folders{home};
    // Only direct subfolders are searched, matched in any case, so "Subs" counts.
    for (const QFileInfo &entry : home.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const char *name : SubtitleFolders) {
            if (entry.fileName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                folders.append(QDir(entry.absoluteFilePath()));
        }
    }
    QList<File> found;
    for (const QDir &folder : folders) {
        const QStringList names =
            folder.entryList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
        for (const QString &name : names) {
            const Naming named = naming(stem, name);
            if (!named.belongs)
                continue;
            // A ".sub" with an ".idx" of the same name holds the pictures of that VobSub.
            if (name.endsWith(QLatin1String(".sub"), Qt::CaseInsensitive)) {
                // "film.zh.sub" is skipped when "film.zh.idx" is listed in the same folder, in any
                // case. The ".idx" file then stands for the pair.
                const QString index = name.left(name.size() - 4);
                if (names.contains(index + QLatin1String(".idx"), Qt::CaseInsensitive))
                    continue;
            }
            found.append({folder.filePath(name), named.tag, named.language, named.picture});
        }
    }
    // The partition is stable, so the folder order and the name order from entryList hold within
    // the Chinese group and within the rest.
    std::stable_partition(found.begin(), found.end(), isChinese);
    return found;
}

} // namespace SidecarSubtitles
