#pragma once

#include <QList>
#include <QString>

// Subtitle files that belong to a local medium, named the way people name them: "film.srt",
// "film.zh.srt", "film.chs.srt", "film.简体.ass", "film.eng.srt", beside "film.mkv" or in its
// "Subs" or "subtitles" folder, any letter case. What the name says of the language is kept,
// so the player can put the Chinese track first and tell libmpv each track's language.
namespace SidecarSubtitles {

// What a file's name says about it as a subtitle of the medium whose name, without its
// extension, is mediumStem.
struct Naming
{
    bool belongs = false;
    QString tag;      // between the medium's name and the extension ("zh", "简体"); may be empty
    QString language; // ISO 639-1 code the tag stands for; empty when it names none
    bool picture = false; // a picture subtitle (VobSub index, Blu-ray), handed on unread
};
Naming naming(const QString &mediumStem, const QString &fileName);

// The ISO 639-1 code a tag stands for ("chs", "繁體", "eng", "zh-TW", "chs&eng"), or empty.
QString languageOfTag(const QString &tag);

// The language the text's script gives away (Han, Hangul, Kana), for files whose name says
// none; empty for other scripts.
QString languageOfText(const QString &text);

struct File
{
    QString path;
    QString tag;
    QString language;
    bool picture = false;
};

// Every subtitle file of the medium at mediumPath, in its folder first, then in the subtitle
// folders, each by name; Chinese tracks first. Reads folders, so it belongs on a worker.
QList<File> find(const QString &mediumPath);

} // namespace SidecarSubtitles
