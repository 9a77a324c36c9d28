// Whether a medium's picture track plays, chosen before libmpv selects tracks, and what the
// track list tells of the picture.
#include "PictureChoice.h"
#include "MpvNodes.h"

#include <QSignalSpy>
#include <QTest>

#include <mpv/client.h>

#include <vector>

using Decision = PictureChoice::Decision;
// Registering Decision as a metatype lets QTest::addColumn<Decision> and QFETCH store and read it
// in the data table; without it the data-driven test below does not build.
Q_DECLARE_METATYPE(PictureChoice::Decision)

namespace {

// A track list as libmpv answers it, built from (type, albumart, demux-w, demux-h) rows.
class TrackList
{
public:
    // Describes one track. A width of 0 leaves out both demux-w and demux-h, so the height is
    // ignored in that case.
    struct Row
    {
        const char *type;
        bool albumArt;
        int width; // 0: not declared
        int height;
    };

    // Works in two passes. The first fills every Map's key and value vectors. Only once m_maps has
    // stopped growing does the second pass point each mpv_node_list at them, because a push_back
    // that reallocates m_maps moves the Map objects and would leave a node pointing at the old
    // list.
    explicit TrackList(const std::vector<Row> &rows) : m_rows(rows)
    {
        for (const Row &row : m_rows) {
            Map map;
            // mpv_node_list takes non-const char pointers. The literals are only read here, so
            // casting away const is enough.
            map.keys = {const_cast<char *>("type"), const_cast<char *>("albumart")};
            map.values.resize(2);
            map.values[0].format = MPV_FORMAT_STRING;
            map.values[0].u.string = const_cast<char *>(row.type);
            map.values[1].format = MPV_FORMAT_FLAG;
            map.values[1].u.flag = row.albumArt;
            // The row {"video", false, 640, 360} gives four keys, type, albumart, demux-w and
            // demux-h, with 640 and 360 stored as INT64 values. The row {"audio", false, 0, 0}
            // gives only the first two keys.
            if (row.width > 0) {
                map.keys.push_back(const_cast<char *>("demux-w"));
                map.keys.push_back(const_cast<char *>("demux-h"));
                for (int value : {row.width, row.height}) {
                    mpv_node number{};
                    number.format = MPV_FORMAT_INT64;
                    number.u.int64 = value;
                    map.values.push_back(number);
                }
            }
            m_maps.push_back(std::move(map));
        }
        // Each track node points at a list that lives inside a Map element. m_tracks may
        // reallocate while this loop runs, so the outer array is only pointed at it after the
        // loop.
        for (Map &map : m_maps) {
            map.list.num = int(map.keys.size());
            map.list.keys = map.keys.data();
            map.list.values = map.values.data();
            mpv_node node{};
            node.format = MPV_FORMAT_NODE_MAP;
            node.u.list = &map.list;
            m_tracks.push_back(node);
        }
        // The root node is an array whose elements are the per-track maps, the same nesting libmpv
        // uses for a track list.
        m_array.num = int(m_tracks.size());
        m_array.values = m_tracks.data();
        m_node.format = MPV_FORMAT_NODE_ARRAY;
        m_node.u.list = &m_array;
    }
    // Deleting the copy constructor also removes the implicit move. Both are kept out because the
    // nodes hold pointers into this object's own vectors, and a copy would still point into the
    // original.
    TrackList(const TrackList &) = delete;

    // The returned node and everything it points to stay valid only while this TrackList lives.
    const mpv_node &node() const { return m_node; }

private:
    struct Map
    {
        std::vector<char *> keys;
        std::vector<mpv_node> values;
        mpv_node_list list{};
    };
    std::vector<Row> m_rows;
    std::vector<Map> m_maps;
    std::vector<mpv_node> m_tracks;
    mpv_node_list m_array{};
    mpv_node m_node{};
};

} // namespace

class PictureChoiceTest : public QObject
{
    Q_OBJECT

private slots:
    // A medium whose picture cannot be switched once it plays (no sound, or no seeking) has
    // it fixed when it opens; it waits for a window unless one shows already.
    void theChoice_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<bool>("seekable");
        QTest::addColumn<bool>("partlySeekable");
        QTest::addColumn<bool>("windowShows");
        QTest::addColumn<Decision>("decision");
        QTest::addColumn<bool>("fixed");
        QTest::newRow("audio only")
            << false << true << true << false << false << Decision::NoPicture << false;
        QTest::newRow("video file, no window")
            << true << true << true << false << false << Decision::PictureOff << false;
        QTest::newRow("video file, window")
            << true << true << true << false << true << Decision::PictureOn << false;
        QTest::newRow("video without sound, no window")
            << true << false << true << false << false << Decision::WaitForWindow << true;
        QTest::newRow("video without sound, window")
            << true << false << true << false << true << Decision::PictureOn << true;
        QTest::newRow("stream that cannot seek, no window")
            << true << true << false << false << false << Decision::WaitForWindow << true;
        QTest::newRow("seekable within its cache only")
            << true << true << true << true << false << Decision::WaitForWindow << true;
    }

    // Each took-call reports whether every answer is now in: the first two return false and the
    // track answer completes the set. release() hands back the medium passed to begin(), here 77,
    // and ends the round. A second release() then yields 0 and awaits() turns false.
    void theChoice()
    {
        QFETCH(bool, picture);
        QFETCH(bool, sound);
        QFETCH(bool, seekable);
        QFETCH(bool, partlySeekable);
        QFETCH(bool, windowShows);
        QFETCH(Decision, decision);
        QFETCH(bool, fixed);
        PictureChoice choice;
        const quint64 round = choice.begin(77);
        QVERIFY(choice.awaits(round));
        // The answers may come in any order; the choice is made once all are in.
        QVERIFY(!choice.tookSeekable(seekable));
        QVERIFY(!choice.tookPartlySeekable(partlySeekable));
        QVERIFY(choice.tookTracks(picture, sound));
        QCOMPARE(choice.decide(windowShows), decision);
        QCOMPARE(choice.fixed(), fixed);
        QCOMPARE(choice.waitingForWindow(), decision == Decision::WaitForWindow);
        QCOMPARE(choice.release(), quint64(77));
        QVERIFY(!choice.awaits(round));
        QCOMPARE(choice.release(), quint64(0));
    }

    // Each begin() returns a fresh round. Only the latest round is awaited, so answers tagged with
    // an earlier round can be told apart and set aside.
    void answersAboutAReplacedMediumAreNotAwaited()
    {
        PictureChoice choice;
        const quint64 first = choice.begin(1);
        const quint64 second = choice.begin(2);
        QVERIFY(first != second);
        QVERIFY(!choice.awaits(first));
        QVERIFY(choice.awaits(second));
    }

    // The first round must emit waitedLongEnough within 6 seconds of deciding WaitForWindow. In
    // the second round, chosen() ends the wait, so no further signal arrives within 3.5 seconds
    // and the count stays at 1.
    void aMediumWaitsForItsWindowOnlySoLong()
    {
        PictureChoice choice;
        QSignalSpy waited(&choice, &PictureChoice::waitedLongEnough);
        choice.begin(5);
        choice.tookTracks(true, false);
        choice.tookSeekable(true);
        choice.tookPartlySeekable(false);
        QCOMPARE(choice.decide(false), Decision::WaitForWindow);
        QVERIFY(waited.wait(6000));
        // Told in time, it waits no more.
        choice.begin(6);
        choice.tookTracks(true, false);
        choice.tookSeekable(true);
        choice.tookPartlySeekable(false);
        QCOMPARE(choice.decide(false), Decision::WaitForWindow);
        choice.chosen();
        QVERIFY(!choice.waitingForWindow());
        QVERIFY(!waited.wait(3500));
        QCOMPARE(waited.count(), 1);
    }

    // With no sound the decision is fixed even when a window shows, and newMedium() clears it.
    void aNewMediumIsNotFixed()
    {
        PictureChoice choice;
        choice.begin(1);
        choice.tookTracks(true, false);
        choice.tookSeekable(true);
        choice.tookPartlySeekable(false);
        choice.decide(true);
        QVERIFY(choice.fixed());
        choice.newMedium();
        QVERIFY(!choice.fixed());
    }

    // A declared size wins over a decoded one, and a decoded size is used when nothing is
    // declared. With neither known the result is 320x240. Without a picture the result is 0x0
    // whatever sizes are given.
    void theSizeShown_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QSize>("declared");
        QTest::addColumn<QSize>("decoded");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("no picture") << false << QSize(640, 480) << QSize() << QSize(0, 0);
        QTest::newRow("declared") << true << QSize(640, 480) << QSize(320, 200) << QSize(640, 480);
        QTest::newRow("only decoded") << true << QSize() << QSize(176, 144) << QSize(176, 144);
        QTest::newRow("not known yet") << true << QSize() << QSize() << QSize(320, 240);
    }

    void theSizeShown()
    {
        QFETCH(bool, picture);
        QFETCH(QSize, declared);
        QFETCH(QSize, decoded);
        QFETCH(QSize, shown);
        QCOMPARE(PictureChoice::knownSize(picture, declared, decoded), shown);
    }

    // The picture track of a track list: cover art of an audio file is none.
    void thePictureTrackOfATrackList()
    {
        // Only a video track without albumart counts as the picture. Its declared demux size
        // becomes the reported size.
        const TrackList video({{"audio", false, 0, 0}, {"video", false, 640, 360}});
        QCOMPARE(MpvNodes::pictureTrackOf(video.node()).present, true);
        QCOMPARE(MpvNodes::pictureTrackOf(video.node()).size, QSize(640, 360));
        QVERIFY(MpvNodes::hasTrackOfType(video.node(), "audio"));

        // The video track here is flagged albumart, so it is not a picture track even though it
        // declares 500x500.
        const TrackList cover({{"audio", false, 0, 0}, {"video", true, 500, 500}});
        QCOMPARE(MpvNodes::pictureTrackOf(cover.node()).present, false);

        const TrackList undeclared({{"video", false, 0, 0}});
        QCOMPARE(MpvNodes::pictureTrackOf(undeclared.node()).present, true);
        QVERIFY(MpvNodes::pictureTrackOf(undeclared.node()).size.isEmpty());
        QVERIFY(!MpvNodes::hasTrackOfType(undeclared.node(), "audio"));

        // An empty row list still yields a valid array node with zero elements.
        const TrackList none({});
        QCOMPARE(MpvNodes::pictureTrackOf(none.node()).present, false);
    }
};

// The GUI-less main still runs an event loop, which the signal spy waits and the timer behind
// waitedLongEnough need.
QTEST_GUILESS_MAIN(PictureChoiceTest)
#include "PictureChoiceTest.moc"
