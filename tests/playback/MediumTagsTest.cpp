// The tags of a medium as libmpv's "metadata" node gives them: keys in the letter case the
// container wrote, a station's "icy-" entries, and titles in UTF-8 or, from Chinese stations,
// in GBK.
#include "Gb18030.h"
#include "MpvTrackList.h"

#include <QTest>

#include <mpv/client.h>

#include <vector>

// Lets QTest data columns hold MediumTags values, which tagsOfMetadata_data fills and QFETCH reads
// back.
Q_DECLARE_METATYPE(MediumTags)

namespace {

// A string map node over keys and byte strings that live as long as it.
class MetadataNode
{
public:
    // The entries are copied into m_entries first, and each key and value pointer is taken from
    // that copy, so the node stays readable for as long as this object lives. The pointers are
    // mutable only because mpv_node declares them so.
    explicit MetadataNode(const QList<QPair<QByteArray, QByteArray>> &entries) : m_entries(entries)
    {
        for (const auto &entry : m_entries) {
            m_keys.push_back(const_cast<char *>(entry.first.constData()));
            mpv_node value{};
            value.format = MPV_FORMAT_STRING;
            value.u.string = const_cast<char *>(entry.second.constData());
            m_values.push_back(value);
        }
        // The list takes the vectors' data pointers only after the loop has pushed every entry, so
        // no later growth of the vectors can move what it points at; an empty entry list gives a
        // map with no entries.
        m_list.num = int(m_values.size());
        m_list.values = m_values.data();
        m_list.keys = m_keys.data();
        m_node.format = MPV_FORMAT_NODE_MAP;
        m_node.u.list = &m_list;
    }
    const mpv_node &node() const { return m_node; }

private:
    QList<QPair<QByteArray, QByteArray>> m_entries;
    std::vector<char *> m_keys;
    std::vector<mpv_node> m_values;
    mpv_node_list m_list{};
    mpv_node m_node{};
};

// Builds the expected MediumTags in one call, so each test row can state all five fields in order.
MediumTags tags(const QString &title, const QString &artist, const QString &album,
                const QString &streamTitle, const QString &stationName)
{
    MediumTags made;
    made.title = title;
    made.artist = artist;
    made.album = album;
    made.streamTitle = streamTitle;
    made.stationName = stationName;
    return made;
}

} // namespace

class MediumTagsTest : public QObject
{
    Q_OBJECT

private slots:
    // The rows fix these rules: keys match in either letter case; blanks and line ends around a
    // value are dropped (" Song " gives Song, "Band\n" gives Band); icy-name fills stationName and
    // icy-title fills streamTitle, while other icy- entries such as icy-br are ignored. The shown
    // title prefers streamTitle over title ("Now" over "Stream"). The shown album prefers album
    // and falls back to stationName. A GBK-encoded icy-title reads back as the same Chinese text,
    // and an empty icy-title leaves streamTitle empty, so title shows.
    void tagsOfMetadata_data()
    {
        using Entries = QList<QPair<QByteArray, QByteArray>>;
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<MediumTags>("expected");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<QString>("shownAlbum");

        QTest::newRow("ID3 tags") << Entries{{"title", "月亮代表我的心"},
                                             {"artist", "邓丽君"},
                                             {"album", "岛国之情歌"}}
                                  << tags("月亮代表我的心", "邓丽君", "岛国之情歌", {}, {})
                                  << "月亮代表我的心"
                                  << "岛国之情歌";
        QTest::newRow("upper-case keys of Vorbis comments, blanks around")
            << Entries{{"TITLE", " Song "}, {"ARTIST", "Band\n"}, {"ALBUM", "Record"}}
            << tags("Song", "Band", "Record", {}, {}) << "Song"
            << "Record";
        QTest::newRow("station with a title of the moment")
            << Entries{{"icy-name", "测试电台"}, {"icy-br", "32"}, {"icy-title", "A - B"}}
            << tags({}, {}, {}, "A - B", "测试电台") << "A - B"
            << "测试电台";
        QTest::newRow("station title before the stream's own tags")
            << Entries{{"title", "Stream"},
                       {"icy-title", "Now"},
                       {"album", "Own"},
                       {"icy-name", "Station"}}
            << tags("Stream", {}, "Own", "Now", "Station") << "Now"
            << "Own";
        QTest::newRow("GBK station title")
            << Entries{{"icy-title", Gb18030::encode(QStringLiteral("甜蜜蜜"))}}
            << tags({}, {}, {}, "甜蜜蜜", {}) << "甜蜜蜜" << QString();
        QTest::newRow("empty station title") << Entries{{"title", "Own"}, {"icy-title", ""}}
                                             << tags("Own", {}, {}, {}, {}) << "Own" << QString();
        QTest::newRow("nothing") << Entries{} << MediumTags() << QString() << QString();
    }

    void tagsOfMetadata()
    {
        using Entries = QList<QPair<QByteArray, QByteArray>>;
        QFETCH(Entries, entries);
        QFETCH(MediumTags, expected);
        QFETCH(QString, shownTitle);
        QFETCH(QString, shownAlbum);
        // The node is built from the row's byte pairs, and every field plus both shown values is
        // compared, so one wrong field names itself in the failure.
        const MetadataNode metadata(entries);
        const MediumTags read = MpvTrackList::tagsOf(metadata.node());
        QCOMPARE(read.title, expected.title);
        QCOMPARE(read.artist, expected.artist);
        QCOMPARE(read.album, expected.album);
        QCOMPARE(read.streamTitle, expected.streamTitle);
        QCOMPARE(read.stationName, expected.stationName);
        QCOMPARE(read.shownTitle(), shownTitle);
        QCOMPARE(read.shownAlbum(), shownAlbum);
    }

    // A node in string format, even one whose text is a tag key, gives the same tags as a default
    // MediumTags.
    void aNodeThatIsNoMapHasNoTags()
    {
        mpv_node text{};
        text.format = MPV_FORMAT_STRING;
        text.u.string = const_cast<char *>("title");
        QVERIFY(MpvTrackList::tagsOf(text) == MediumTags());
    }
};

QTEST_GUILESS_MAIN(MediumTagsTest)
#include "MediumTagsTest.moc"
