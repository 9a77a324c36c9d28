#include "shell/CommandLine.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Records what the command line asked for. Existing files are the names in `files`.
class RecordingTarget : public CommandLineTarget
{
public:
    QSet<QString> files;
    QStringList playList;
    QStringList events;

    void hideToTray() override { events << "hide"; }
    bool fileExists(const QString &path) const override { return files.contains(path); }
    void appendToPlayList(const QString &entry) override { playList << entry; }
    QStringList playListEntries() const override { return playList; }
    void addPlayMenuItem(const QString &entry) override { events << "menu " + entry; }
    void playMedia(const QString &path) override { events << "play " + path; }
    void showWelcomeTip() override { events << "tip"; }
};

struct Case
{
    const char *name;
    QStringList arguments;
    QStringList expectedPlayList;
    QStringList expectedEvents;
};

class ApplyCommandLineTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(ApplyCommandLineTest, AppendsPlaysAndHidesAsAsked)
{
    const Case &c = GetParam();
    RecordingTarget target;
    target.files = {"/music/A.MP3", "/a.mp3", "/b.mp3"};
    ApplyCommandLine(c.arguments, target);
    EXPECT_EQ(target.playList, c.expectedPlayList);
    EXPECT_EQ(target.events, c.expectedEvents);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ApplyCommandLineTest,
    ::testing::Values(
        Case{"no_arguments_shows_the_welcome_tip", {}, {}, {"tip"}},
        Case{"hide_alone", {"/hide"}, {}, {"hide"}},
        Case{"hide_twice_toggles_back", {"/hide", "/HIDE"}, {}, {"hide", "hide"}},
        // A path keeps its letter case: lower-cased, it would name another file here.
        Case{"hide_and_an_existing_file",
             {"/hide", "/music/A.MP3"},
             {"/music/A.MP3"},
             {"hide", "menu /music/A.MP3", "play /music/A.MP3"}},
        Case{"missing_file_and_url_are_ignored", {"/none.mp3", "http://h/x.mp3"}, {}, {}},
        Case{"play_takes_the_next_argument_as_it_is_and_stops_there",
             {"/play", "rtsp://Host/Live", "/a.mp3"},
             {"rtsp://Host/Live"},
             {"menu rtsp://Host/Live", "play rtsp://Host/Live"}},
        Case{"play_in_capitals", {"/PLAY", "mms://h/s"}, {"mms://h/s"}, {"menu mms://h/s", "play mms://h/s"}},
        Case{"play_at_the_end_looks_back",
             {"/a.mp3", "/play"},
             {"/a.mp3", "/a.mp3"},
             {"menu /a.mp3", "menu /a.mp3", "play /a.mp3"}},
        Case{"play_alone_does_nothing", {"/play"}, {}, {}},
        Case{"files_in_argument_order",
             {"/b.mp3", "/a.mp3"},
             {"/b.mp3", "/a.mp3"},
             {"menu /b.mp3", "menu /a.mp3", "play /b.mp3"}}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace
