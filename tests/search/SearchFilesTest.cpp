/*
 * Tests MediaSearch::SearchFiles directly on temporary trees, and MediaSearch::matchesMask on its
 * own against a table of masks. The cases cover the depth limit, given by SearchLevel against a
 * SearchBaseDepth counted from the start path. They also cover the order of finds, the per-find
 * menu callback, and each input that finds nothing. Further cases cover names that are not UTF-8,
 * links, unreadable folders, a cancelled progress and the virtualFolder hook. SearchFiles appends
 * to the list it is given and returns true when something was found. Cases therefore seed the list
 * with a marker or start it empty.
 */
#include "LocalPath.h"
#include "TempFolder.h"
#include "TreeBuilder.h"
#include "search/FileSearch.h"

#include <gtest/gtest.h>

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A music folder with a hidden folder, a hidden file, a folder named like a match, and
// names in mixed case whose order must not follow their case.
const QStringList MusicTree = {
    "music/a.mp3",
    "music/B.MP3",
    "music/.secret.mp3",
    "music/notes.txt",
    "music/song.mp3/inner.mp3",
    "music/Sub0/e.mp3",
    "music/sub1/c.mp3",
    "music/sub1/deep/d.mp3",
    "music/.hidden/h.mp3",
};

// Matches directly in music, in name order regardless of case. The hidden file is included, and so
// is the folder song.mp3 because its name matches. notes.txt is left out.
const QStringList Direct = {"music/.secret.mp3", "music/a.mp3", "music/B.MP3", "music/song.mp3"};
// Adds the matches one folder below, song.mp3 included since a matching folder is still entered.
// The .hidden folder is never entered.
const QStringList OneDown =
    Direct + QStringList{"music/song.mp3/inner.mp3", "music/Sub0/e.mp3", "music/sub1/c.mp3"};
// Adds what lies two folders below. Each folder's own matches come before those of its subfolders.
const QStringList Everything = OneDown + QStringList{"music/sub1/deep/d.mp3"};

struct DepthCase
{
    const char *name;
    // Relative to the test's root; whether it ends with a separator changes the base depth.
    const char *start; // below the test's root
    int level;
    QStringList expected;
};

class DepthTest : public ::testing::TestWithParam<DepthCase>
{
};

// The base depth is counted on the start as typed; the walk adds the separator afterwards.
TEST_P(DepthTest, FindsWhatTheDepthAdmitsDepthFirstInNameOrder)
{
    TempFolder root;
    makeTree(root.path(), MusicTree);
    // The start gets a separator only when the case names one.
    const QString start = root.path() + QLatin1Char('/') + QString::fromUtf8(GetParam().start);

    MediaSearch search;
    search.SearchLevel = GetParam().level;
    // "music" and "music/" differ by one separator, so at level 2 the second reaches one folder
    // further: Direct against OneDown. At level 1 both list only the start folder's own matches,
    // and level 50 reaches everything.
    search.SearchBaseDepth = MediaSearch::CountSeparators(start);
    // A marker ahead of the finds, to show that they are appended and not put in its place.
    QStringList result{"earlier"};
    const bool found = search.SearchFiles(start, "*.mp3", result, false);

    EXPECT_TRUE(found);
    EXPECT_EQ(relativeTo(root.path(), result), QStringList{"earlier"} + GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Levels, DepthTest,
                         ::testing::Values(DepthCase{"NoSeparatorLevel2", "music", 2, Direct},
                                           DepthCase{"SeparatorLevel2", "music/", 2, OneDown},
                                           DepthCase{"NoSeparatorLevel3", "music", 3, OneDown},
                                           DepthCase{"NoSeparatorLevel1", "music", 1, Direct},
                                           DepthCase{"SeparatorLevel1", "music/", 1, Direct},
                                           DepthCase{"Level50", "music/", 50, Everything}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SearchFilesTest, MenuSinkHearsEachFindAsFolderAndNameInResultOrder)
{
    TempFolder root;
    makeTree(root.path(), MusicTree);
    MediaSearch search;
    search.SearchLevel = 50;
    // Counted as for the root with a separator added, while the start below is given without one.
    search.SearchBaseDepth = MediaSearch::CountSeparators(root.path()) + 1;
    QStringList heard;
    // Hears each find as its folder, ending with the separator, and its bare name. The two joined
    // equal the result entry.
    search.AddGroupedPlayMenuItem = [&](const QString &folder, const QString &name) {
        EXPECT_TRUE(folder.endsWith(QLatin1Char('/')));
        heard.append(folder + name);
    };
    QStringList result;
    search.SearchFiles(root.file("music"), "*.mp3", result, true);
    EXPECT_EQ(heard, result);
    EXPECT_EQ(relativeTo(root.path(), result), Everything);

    heard.clear();
    // With the last argument false the callback is not called, even though the walk finds the same
    // files again.
    search.SearchFiles(root.file("music"), "*.mp3", result, false);
    EXPECT_TRUE(heard.isEmpty());
}

TEST(SearchFilesTest, NothingFoundOrNoSuchFolderLeavesResultAlone)
{
    TempFolder root;
    makeTree(root.path(), MusicTree);
    MediaSearch search;
    search.SearchLevel = 50;
    QStringList result{"kept"};
    // No match, a missing folder and a file given as the start each return false.
    EXPECT_FALSE(search.SearchFiles(root.file("music"), "*.wma", result, false));
    EXPECT_FALSE(search.SearchFiles(root.file("absent"), "*.mp3", result, false));
    EXPECT_FALSE(search.SearchFiles(root.file("music/a.mp3"), "*.mp3", result, false));
    // None of the three failed walks adds anything to the list.
    EXPECT_EQ(result, QStringList{"kept"});
}

// Names that are not UTF-8 (GBK, as archives made on Windows unpack) are found with their
// bytes, in folders named so too, and name files the system finds; a start folder so named
// is walked as well.
TEST(SearchFilesTest, NamesThatAreNotUtf8KeepTheirBytes)
{
    TempFolder root;
    const QByteArray base = LocalPath::toBytes(root.path());
    // Made with raw system calls, since these names are bytes that are not UTF-8; LocalPath
    // converts between such bytes and QString.
    ASSERT_EQ(::mkdir((base + "/\xB8\xE8").constData(), 0755), 0); // "歌"
    for (const QByteArray &name : {QByteArray("/\xB8\xE8/\xC7\xFA.mp3"), QByteArray("/caf\xE9.MP3"),
                                   QByteArray("/a.mp3"), QByteArray("/\xB8\xE8/b.txt")}) {
        const int fd = ::open((base + name).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    const QString folder = LocalPath::fromBytes(base + "/\xB8\xE8");
    // The root's two files come before the subfolder's file; b.txt does not match the mask.
    const QStringList expected{LocalPath::fromBytes(base + "/a.mp3"),
                               LocalPath::fromBytes(base + "/caf\xE9.MP3"),
                               folder + QStringLiteral("/") + LocalPath::fromBytes("\xC7\xFA.mp3")};

    MediaSearch search;
    search.SearchLevel = 50;
    search.SearchBaseDepth = MediaSearch::CountSeparators(root.path());
    QStringList result;
    ASSERT_TRUE(search.SearchFiles(root.path(), "*.mp3", result, false));
    EXPECT_EQ(result, expected);
    // Each returned path, turned back into bytes, names a file that exists.
    for (const QString &path : std::as_const(result))
        EXPECT_TRUE(LocalPath::isFile(path)) << qPrintable(path);

    result.clear();
    // Starting inside the folder with the non-UTF-8 name finds just its own file.
    ASSERT_TRUE(search.SearchFiles(folder, "*.mp3", result, false));
    EXPECT_EQ(result, expected.mid(2));
}

TEST(SearchFilesTest, LinksAreListedButNeverEnteredSoALoopEnds)
{
    TempFolder root;
    makeTree(root.path(), {"loop/a.mp3", "loop/inner/b.mp3", "elsewhere/far.mp3"});
    // A link back to loop, which would repeat without end if the walk followed links.
    ASSERT_EQ(::symlink(QFile::encodeName(root.file("loop")),
                        QFile::encodeName(root.file("loop/inner/back"))),
              0);
    // A link to a folder, named to match the mask.
    ASSERT_EQ(::symlink(QFile::encodeName(root.file("elsewhere")),
                        QFile::encodeName(root.file("loop/away.mp3"))),
              0);
    MediaSearch search;
    search.SearchLevel = 50;
    QStringList result;
    search.SearchFiles(root.file("loop/"), "*.mp3", result, false);
    // away.mp3 is listed because its name matches, but far.mp3 behind it is not reached. back is
    // neither listed nor entered.
    EXPECT_EQ(relativeTo(root.path(), result),
              (QStringList{"loop/a.mp3", "loop/away.mp3", "loop/inner/b.mp3"}));
}

TEST(SearchFilesTest, UnreadableFolderIsPassedOver)
{
    // Permissions do not stop the superuser, so the case would prove nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every folder";
    TempFolder root;
    makeTree(root.path(), {"m/a/x.mp3", "m/b/y.mp3", "m/c/z.mp3"});
    // No permissions at all, so m/b cannot be listed.
    QFile::setPermissions(root.file("m/b"), QFileDevice::Permissions());
    MediaSearch search;
    search.SearchLevel = 50;
    QStringList result;
    search.SearchFiles(root.file("m"), "*.mp3", result, false);
    // Restored before checking, so the temporary folder can still be removed.
    QFile::setPermissions(root.file("m/b"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(relativeTo(root.path(), result), (QStringList{"m/a/x.mp3", "m/c/z.mp3"}));
}

TEST(SearchFilesTest, CancelledWalkStopsBeforeTheNextFolder)
{
    TempFolder root;
    makeTree(root.path(), MusicTree);
    SearchProgress progress;
    // Cancelled before the walk begins, so no folder is listed and nothing is found.
    progress.cancel();
    MediaSearch search;
    search.SearchLevel = 50;
    search.progress = &progress;
    QStringList result;
    EXPECT_FALSE(search.SearchFiles(root.file("music"), "*.mp3", result, false));
}

TEST(SearchFilesTest, VirtualFolderListsItsNamesAndNothingBelow)
{
    MediaSearch search;
    search.SearchLevel = 3;
    // Two separators, as in "/dev/sr0".
    search.SearchBaseDepth = 2;
    // Called with the folder ending in its separator. Returning true supplies that folder's names
    // in place of the real folder, so "/dev/sr0" need not exist.
    search.virtualFolder = [](const QString &folder, QStringList *names) {
        if (folder != QLatin1String("/dev/sr0/"))
            return false;
        *names = {"Track02.cda", "Track01.cda", "Track10.cda"};
        return true;
    };
    QStringList result;
    // The upper-case mask matches the lower-case names.
    EXPECT_TRUE(search.SearchFiles("/dev/sr0", "*.CDA", result, false));
    // The names are sorted, and nothing below the folder is walked.
    EXPECT_EQ(result, (QStringList{"/dev/sr0/Track01.cda", "/dev/sr0/Track02.cda",
                                   "/dev/sr0/Track10.cda"}));
}

struct MaskCase
{
    const char *mask;
    const char *name;
    bool matches;
};

class MaskTest : public ::testing::TestWithParam<MaskCase>
{
};

TEST_P(MaskTest, WildcardsWithoutRegardToCase)
{
    // matchesMask takes the name first and the mask second.
    EXPECT_EQ(MediaSearch::matchesMask(QString::fromUtf8(GetParam().name),
                                       QString::fromUtf8(GetParam().mask)),
              GetParam().matches)
        << GetParam().mask << " " << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Masks, MaskTest,
    ::testing::Values(MaskCase{"*.mp3", "SONG.Mp3", true}, MaskCase{"*.mp3", "song.mp3x", false},
                      MaskCase{"*.mp3", "mp3", false}, MaskCase{"*gif", "paragif", true},
                      MaskCase{"*gif", "Anim.GIF", true}, MaskCase{"*gif", "gif.txt", false},
                      MaskCase{"*.rm", "film.rmvb", false}, MaskCase{"*.RMVB", "film.rmvb", true},
                      MaskCase{"*.jpeg", "a.jpg", false}, MaskCase{"?.mp3", "é.mp3", true},
                      MaskCase{"?.mp3", "ab.mp3", false}, MaskCase{"*.mp3", "歌曲.MP3", true},
                      MaskCase{"歌*.MP3", "歌曲.mp3", true}, MaskCase{"*.*", "README", false},
                      MaskCase{"a*b*c", "aXbYbZc", true}, MaskCase{"a*b*c", "aXbYcZ", false}));

} // namespace
