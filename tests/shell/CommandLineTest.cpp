/*
 * Checks how command-line arguments become playlist entries, menu items, playback, hiding and
 * error reports, and how list files given as arguments are read. ApplyCommandLine talks only to a
 * RecordingTarget, whose files set decides which paths exist, whose lists map decides which lists
 * read, and whose events list records the order of effects. ReadListArgument runs on real files in
 * a temporary folder, one case per list format or failure.
 */
#include "LocalPath.h"
#include "TempFolder.h"
#include "shell/CommandLine.h"

#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Records what the command line asked for. Existing files are the names in `files`; the list
// files among them hold the entries in `lists`, or fail to read when absent from it.
class RecordingTarget : public CommandLineTarget
{
public:
    // Only these exact strings exist, case included, so a lower-cased path would not be found.
    QSet<QString> files;
    QMap<QString, QStringList> lists;
    QStringList playList;
    QStringList events;

    void hideToTray() override { events << "hide"; }
    bool fileExists(const QString &path) const override { return files.contains(path); }
    void appendToPlayList(const QStringList &entries) override { playList << entries; }
    void appendListToPlayList(EntryStore &&entries) override { playList << entries.toStringList(); }
    // Rebuilds the store from playList on each call into a mutable member, so the returned
    // reference stays valid after the call.
    const EntryStore &playListEntries() const override
    {
        shown = EntryStore(playList);
        return shown;
    }
    void addPlayMenuItem(const QString &entry) override { events << "menu " + entry; }
    void playMedia(const QString &path) override { events << "play " + path; }
    void showWelcomeTip() override { events << "tip"; }
    // Paths missing from lists fail with "damaged", which is why that word ends the expected error
    // events.
    bool readList(const QString &path, EntryStore *entries, QString *error) override
    {
        if (!lists.contains(path)) {
            *error = "damaged";
            return false;
        }
        *entries = EntryStore(lists.value(path));
        return true;
    }
    void showError(const QString &text) override { events << "error " + text; }

private:
    mutable EntryStore shown;
};

// A file whose name is GBK "曲", as an archive made on Windows unpacks it.
const QString Gbk = LocalPath::fromBytes("/\xC7\xFA.mp3");

// Each case names itself for the test name and lists the arguments with the playlist and events
// they must produce.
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
    // The upper-case names and Gbk let cases show that paths keep their letter case and their
    // bytes.
    target.files = {"/music/A.MP3", "/a.mp3", "/b.mp3", "/my list.m3u", "/l/Radio.MLS",
                    "/bad.pls", Gbk};
    target.lists = {{"/my list.m3u", {"/x.mp3", "http://h/y"}}, {"/l/Radio.MLS", {"mms://r/1"}}};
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
             {"menu /b.mp3", "menu /a.mp3", "play /b.mp3"}},
        // The desktop's "Open with" hands a list file: its entries are the media, not the list.
        Case{"list_file_adds_its_entries_and_the_first_plays",
             {"/my list.m3u"},
             {"/x.mp3", "http://h/y"},
             {"menu /x.mp3", "menu http://h/y", "play /x.mp3"}},
        Case{"list_extension_in_capitals", {"/l/Radio.MLS"}, {"mms://r/1"}, {"menu mms://r/1", "play mms://r/1"}},
        Case{"files_and_lists_keep_argument_order",
             {"/a.mp3", "/l/Radio.MLS", "/b.mp3"},
             {"/a.mp3", "mms://r/1", "/b.mp3"},
             {"menu /a.mp3", "menu mms://r/1", "menu /b.mp3", "play /a.mp3"}},
        Case{"file_addresses_name_local_files",
             {"file:///my%20list.m3u", "file:///music/A.MP3", "file://otherhost/a.mp3"},
             {"/x.mp3", "http://h/y", "/music/A.MP3"},
             {"menu /x.mp3", "menu http://h/y", "menu /music/A.MP3", "play /x.mp3"}},
        // A name that is not UTF-8, as the desktop hands it, keeps its bytes.
        Case{"file_address_of_a_name_that_is_not_utf8",
             {"file:///%C7%FA.mp3"},
             {Gbk},
             {"menu " + Gbk, "play " + Gbk}},
        // A list that cannot be read is reported; the arguments around it still count.
        Case{"damaged_list_is_reported_and_the_rest_plays",
             {"/a.mp3", "/bad.pls", "/b.mp3"},
             {"/a.mp3", "/b.mp3"},
             {"error 无法载入媒体列表文件“/bad.pls”：damaged", "menu /a.mp3", "menu /b.mp3",
              "play /a.mp3"}},
        Case{"damaged_list_alone", {"/bad.pls"}, {}, {"error 无法载入媒体列表文件“/bad.pls”：damaged"}}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

struct ListCase
{
    const char *name;
    const char *fileName;
    QByteArray bytes;
    // These expected entries are turned into absolute paths before comparing.
    QStringList expected; // relative to the folder when they start with "./"
    const char *error;    // empty when the list reads
};

class ReadListArgumentTest : public ::testing::TestWithParam<ListCase>
{
};

TEST_P(ReadListArgumentTest, ReadsListsAndRefusesDamagedOnes)
{
    const ListCase &c = GetParam();
    TempFolder folder;
    folder.write(c.fileName, c.bytes);
    QStringList expected;
    for (const QString &entry : c.expected)
        expected << (entry.startsWith("./") ? folder.file(entry.mid(2)) : entry);

    // Prefilled so a failing read can be seen to leave entries untouched.
    EntryStore entries(QStringList{"left alone on failure"});
    QString error;
    const bool read = ReadListArgument(folder.file(c.fileName), &entries, &error);
    // A non-empty error text marks a case that must fail with exactly that text.
    if (*c.error) {
        EXPECT_FALSE(read);
        EXPECT_EQ(error, QString::fromUtf8(c.error));
        EXPECT_EQ(entries.toStringList(), QStringList{"left alone on failure"});
    } else {
        EXPECT_TRUE(read) << error.toStdString();
        EXPECT_EQ(entries.toStringList(), expected);
    }
}

// Relative entries resolve against the list's folder, and pls entries come out in FileN number
// order, not file order. An empty list or a pls with no entries fails with "列表中没有媒体"; binary
// content or a non-UTF-8 web address fails with "文件已损坏或不是媒体列表", while a non-UTF-8 path keeps its
// bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadListArgumentTest,
    ::testing::Values(
        ListCase{"m3u_with_comments_and_a_relative_entry", "a.m3u",
                 "#EXTM3U\r\n#EXTINF:1,One\r\n/music/one.mp3\r\n\r\nsub/two.ogg\r\n",
                 {"/music/one.mp3", "./sub/two.ogg"}, ""},
        ListCase{"m3u8_in_utf8", "a.m3u8", "#EXTM3U\n/音乐/一.mp3\nhttp://h/s\n",
                 {"/音乐/一.mp3", "http://h/s"}, ""},
        // Our own list: GB18030, one entry per line, blank lines left out.
        ListCase{"mls_in_gb18030", "a.mls", "/\xd2\xf4\xc0\xd6/a.mp3\r\n\r\nmms://r/1\r\n",
                 {"/音乐/a.mp3", "mms://r/1"}, ""},
        ListCase{"pls_section", "a.pls", "[playlist]\nFile2=/b.mp3\nFile1=/a.mp3\nNumberOfEntries=2\n",
                 {"/a.mp3", "/b.mp3"}, ""},
        ListCase{"empty_list", "a.m3u", "#EXTM3U\r\n\r\n", {}, "列表中没有媒体"},
        ListCase{"pls_without_entries", "a.pls", "[playlist]\nNumberOfEntries=0\n", {}, "列表中没有媒体"},
        ListCase{"binary_file_named_as_a_list", "a.m3u8",
                 QByteArray("\x89PNG\r\n\x1a\n\x01\x02\xff\xfe IHDR", 20), {}, "文件已损坏或不是媒体列表"},
        // A path's bytes are a file name's, which need not be UTF-8; an address has no such.
        ListCase{"name_that_is_not_utf8", "a.m3u8", "/a.mp3\n/b\xff\xfe.mp3\n",
                 {"/a.mp3", LocalPath::fromBytes("/b\xff\xfe.mp3")}, ""},
        ListCase{"address_that_is_not_utf8", "a.m3u8", "/a.mp3\nhttp://h/\xff\xfe\n", {},
                 "文件已损坏或不是媒体列表"}),
    [](const ::testing::TestParamInfo<ListCase> &info) { return std::string(info.param.name); });

TEST(ReadListArgument, MissingFileGivesTheSystemsReason)
{
    TempFolder folder;
    EntryStore entries;
    QString error;
    EXPECT_FALSE(ReadListArgument(folder.file("gone.m3u"), &entries, &error));
    // The text comes from the system, so only its presence is checked.
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
