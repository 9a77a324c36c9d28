// Time-tagged lyrics as lyrics files and song databases hold them, read line by line into
// times and words, and the line being sung at a position.
#include "songtext/LrcLyrics.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::pair<qint64, QString>>;

// Flattens the parsed lines into (milliseconds, text) pairs in their stored order, so one
// EXPECT_EQ compares a whole parse result, order included.
Lines linesOf(const LrcLyrics &lyrics)
{
    Lines lines;
    for (const LrcLyrics::Line &line : lyrics.lines())
        lines.emplace_back(line.timeMs, line.text);
    return lines;
}

// One named input text with the complete list of lines it must parse to.
struct ParseCase
{
    const char *name;
    QString text;
    Lines expected;
};

} // namespace

TEST(LrcLyricsTest, ParsesLinesToTimesAndWords)
{
    // Times are minutes, seconds and fraction: "[00:12.30]" is 12*1000+300 = 12300, "[01:00.50]"
    // is 60500. An offset is subtracted from every line: +500 turns 10000 into 9500, and 5000
    // turns 2000 into 0 rather than a negative time. A fraction after a colon counts like one
    // after a dot, and seconds of 61 make the tag bad.
    const std::vector<ParseCase> cases = {
        {"one tag a line", QStringLiteral("[00:12.30]第一句\n[00:15.80]第二句"),
         {{12300, QStringLiteral("第一句")}, {15800, QStringLiteral("第二句")}}},
        {"several tags on one line: a chorus sung twice",
         QStringLiteral("[00:10.00][01:00.50]副歌\n[00:20.00]主歌"),
         {{10000, QStringLiteral("副歌")}, {20000, QStringLiteral("主歌")},
          {60500, QStringLiteral("副歌")}}},
        {"unsorted lines come in time order",
         QStringLiteral("[00:30.00]c\n[00:10.00]a\n[00:20.00]b"),
         {{10000, QStringLiteral("a")}, {20000, QStringLiteral("b")}, {30000, QStringLiteral("c")}}},
        {"lines of the same time keep their order", QStringLiteral("[00:05.00]x\n[00:05.00]y"),
         {{5000, QStringLiteral("x")}, {5000, QStringLiteral("y")}}},
        {"a positive offset shows the lines sooner",
         QStringLiteral("[offset:+500]\n[00:10.00]a"), {{9500, QStringLiteral("a")}}},
        {"a negative offset shows them later", QStringLiteral("[offset:-250]\n[00:10.00]a"),
         {{10250, QStringLiteral("a")}}},
        {"an offset after the lines applies to them too",
         QStringLiteral("[00:10.00]a\n[offset:1000]"), {{9000, QStringLiteral("a")}}},
        {"an offset past the start keeps the line at the start",
         QStringLiteral("[offset:5000]\n[00:02.00]a\n[00:09.00]b"),
         {{0, QStringLiteral("a")}, {4000, QStringLiteral("b")}}},
        {"a bad offset changes nothing", QStringLiteral("[offset:soon]\n[00:10.00]a"),
         {{10000, QStringLiteral("a")}}},
        {"empty source lines are skipped, a tag without words is a pause",
         QStringLiteral("[00:10.00]a\n\n   \n[00:12.00]\n[00:14.00]b"),
         {{10000, QStringLiteral("a")}, {12000, QString()}, {14000, QStringLiteral("b")}}},
        {"headers and bad tags are left out with their lines",
         QStringLiteral("[ti:歌名]\n[ar:歌手]\n[al:专辑]\n[0a:10.00]x\n[00:61.00]y\n"
                        "[00:1x]z\n[00:10.00.00]w\n[00:10.00]ok\n[ab]t\nno tag at all\n"
                        "[00:11.00\n[]e\n[:]f"),
         {{10000, QStringLiteral("ok")}}},
        {"a bad tag after a time tag leaves the line", QStringLiteral("[00:01.00][bad]words"),
         {{1000, QStringLiteral("words")}}},
        {"fractions of one, two and three digits, none, and after a colon",
         QStringLiteral("[00:01.5]a\n[00:02.05]b\n[00:03.005]c\n[00:04]d\n[00:05:50]e"),
         {{1500, QStringLiteral("a")}, {2050, QStringLiteral("b")}, {3005, QStringLiteral("c")},
          {4000, QStringLiteral("d")}, {5500, QStringLiteral("e")}}},
        {"minutes of one digit and of three", QStringLiteral("[1:02.00]a\n[100:00.00]b"),
         {{62000, QStringLiteral("a")}, {6000000, QStringLiteral("b")}}},
        {"word timings of the extended format are left out of the words",
         QStringLiteral("[00:01.00]<00:01.00>你<00:01.50>好 <b>x"),
         {{1000, QStringLiteral("你好 <b>x")}}},
        {"Windows line ends and spaces around tags",
         QStringLiteral("[00:01.00] a \r\n [00:02.00]b\r\n"),
         {{1000, QStringLiteral("a")}, {2000, QStringLiteral("b")}}},
    };
    // Every case shares this one test, so each is run and checked in turn.
    for (const ParseCase &c : cases) {
        // Puts the case's name into any failure message, since the cases are not separate tests.
        SCOPED_TRACE(c.name);
        const LrcLyrics lyrics = LrcLyrics::parse(c.text);
        // Every case keeps at least one valid time tag, so each result must count as timed.
        EXPECT_TRUE(lyrics.isTimed());
        // Comparing whole vectors also checks the order: sorted by time, with equal times left in
        // source order.
        EXPECT_EQ(linesOf(lyrics), c.expected);
    }
}

TEST(LrcLyricsTest, TextWithoutTimeTagsIsNotTimed)
{
    // The empty text, plain words, headers only, and an offset whose one time tag is bad (99
    // seconds) all leave no timed line.
    for (const QString &text : {QString(), QStringLiteral("只是歌词\n没有时间"),
                                QStringLiteral("[ti:歌名]\n[ar:歌手]\n歌词"),
                                QStringLiteral("[offset:100]\n[00:99.00]bad")}) {
        SCOPED_TRACE(text.toStdString());
        const LrcLyrics lyrics = LrcLyrics::parse(text);
        EXPECT_FALSE(lyrics.isTimed());
        // Untimed lyrics have no line at any position, reported as -1.
        EXPECT_EQ(lyrics.lineAt(1000), -1);
    }
}

TEST(LrcLyricsTest, LineAtIsTheLastLineBegun)
{
    // Two lines share 2000 ms, at indexes 1 and 2.
    const LrcLyrics lyrics = LrcLyrics::parse(
        QStringLiteral("[00:01.00]a\n[00:02.00]b\n[00:02.00]c\n[00:05.00]d"));
    // Each pair is a position and the expected index. Before 1000 nothing has begun, so the result
    // is -1. At 2000 both shared lines have begun and the later index, 2, wins. From 5000 on, even
    // an hour in, the answer stays at the last line, 3.
    const std::vector<std::pair<qint64, int>> cases = {
        {-1, -1}, {0, -1}, {999, -1}, {1000, 0}, {1999, 0}, {2000, 2},
        {4999, 2}, {5000, 3}, {3600000, 3}};
    for (const auto &[position, line] : cases) {
        // Names the failing position in the message.
        SCOPED_TRACE(position);
        EXPECT_EQ(lyrics.lineAt(position), line);
    }
}
