// The words the sound and caption tracks of a film go by in the track menus.
#include "playback/TrackLabels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Fills only the fields a label reads. An empty codec with 0 channels adds no sound part, as in
// the "zh-HK" case, which gives just "粤语".
MediaTrack audio(const QString &language, const QString &title, const QString &codec,
                 int channels)
{
    MediaTrack track;
    track.kind = MediaTrack::Kind::Audio;
    track.language = language;
    track.title = title;
    track.codec = codec;
    track.channels = channels;
    return track;
}

// external marks a subtitle loaded from a file. Such a track is labelled by its title with the
// "(外部文件)" suffix.
MediaTrack subtitle(const QString &language, const QString &title, bool external = false)
{
    MediaTrack track;
    track.kind = MediaTrack::Kind::Subtitle;
    track.language = language;
    track.title = title;
    track.external = external;
    return track;
}

// name only labels a failure. number is the track's position passed to label(), and it is shown
// when nothing else names the track, as in "音轨 3" and "字幕 2".
struct LabelCase
{
    const char *name;
    MediaTrack track;
    int number;
    QString label;
};

} // namespace

TEST(TrackLabelsTest, LabelsSayLanguageTitleAndSound)
{
    const std::vector<LabelCase> cases = {
        {"Chinese sound in 5.1", audio("chi", "", "ac3", 6), 1, "国语 (AC3 5.1)"},
        {"Cantonese sound", audio("yue", "", "aac", 2), 2, "粤语 (AAC 立体声)"},
        {"Chinese sound of Hong Kong", audio("zh-HK", "", "", 0), 1, "粤语"},
        {"English in its own name", audio("eng", "", "", 0), 2, "English"},
        {"French in its own name, capitalised", audio("fre", "", "", 0), 3, "Français"},
        {"Japanese by its two-letter code", audio("ja", "", "", 0), 1, "日本語"},
        {"a title beside the language", audio("eng", "Commentary", "opus", 1), 2,
         "English - Commentary (OPUS 单声道)"},
        {"a title naming the language once", audio("eng", "English", "", 0), 1, "English"},
        {"seven channels", audio("", "", "", 7), 1, "音轨 1 (7 声道)"},
        {"nothing known: counted", audio("und", "", "", 0), 3, "音轨 3"},
        {"an unknown code shows as it is", audio("xx1", "", "", 0), 1, "xx1"},
        {"simplified Chinese captions", subtitle("zh-Hans", ""), 1, "简体中文"},
        {"traditional Chinese captions", subtitle("cht", ""), 2, "繁体中文"},
        {"Chinese captions", subtitle("chi", ""), 1, "中文"},
        {"English captions with a title", subtitle("eng", "SDH"), 2, "English - SDH"},
        {"a caption file", subtitle("", "film.srt", true), 3, "film.srt (外部文件)"},
        {"captions that tell nothing", subtitle("", ""), 2, "字幕 2"},
    };
    // SCOPED_TRACE names the case in any failure. EXPECT_EQ carries on past a mismatch, so every
    // wrong label is reported, and comparing std::string lets gtest print both values.
    for (const LabelCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TrackLabels::label(c.track, c.number).toStdString(), c.label.toStdString());
    }
}
