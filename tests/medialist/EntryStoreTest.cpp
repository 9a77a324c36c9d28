#include "LocalPath.h"
#include "mediadata/EntryStore.h"
#include "mediadata/PlayList.h"

#include <QItemSelectionModel>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Ordinary entries around the one under test, enough of them to fill several blocks.
QStringList among(const QString &entry, int times)
{
    QStringList entries;
    for (int i = 0; i < times; ++i)
        entries << QStringLiteral("/home/user/Music/Album %1/a rather long file name.mp3").arg(i)
                << entry;
    return entries;
}

struct RoundTripCase
{
    const char *name;
    QString entry;
};

class EntryStoreRoundTrip : public ::testing::TestWithParam<RoundTripCase>
{
};

TEST_P(EntryStoreRoundTrip, GivesBackEveryEntryExactly)
{
    const QString entry = GetParam().entry;
    const QStringList entries = among(entry, 300);
    const EntryStore store(entries);
    ASSERT_EQ(store.size(), entries.size());
    EXPECT_EQ(store.toStringList(), entries);
    EXPECT_TRUE(store.equals(599, entry));
    EXPECT_FALSE(store.equals(598, entry));
    EXPECT_EQ(store.indexOf(entry), 1);
    EXPECT_EQ(store.indexOf(entry, Qt::CaseInsensitive), 1);

    QStringList walked;
    for (const QString &text : store)
        walked << text;
    EXPECT_EQ(walked, entries);

    // A copy packs the records anew; saving writes the name's bytes.
    const EntryStore copy(store);
    EXPECT_EQ(copy, store);
    EXPECT_EQ(copy.toStringList(), entries);
    QByteArray bytes;
    store.appendBytes(1, &bytes);
    EXPECT_EQ(bytes, LocalPath::toBytes(entry));
}

QString longPath()
{
    QString path;
    while (path.size() < 30000)
        path += QStringLiteral("/很长的文件夹名 folder");
    return path + QStringLiteral("/歌.mp3");
}

INSTANTIATE_TEST_SUITE_P(
    Entries, EntryStoreRoundTrip,
    ::testing::Values(
        RoundTripCase{"Ascii", QStringLiteral("/home/user/Music/Song.mp3")},
        RoundTripCase{"Chinese", QStringLiteral("/home/用户/音乐/周杰伦 - 稻香.mp3")},
        RoundTripCase{"Empty", QString()},
        RoundTripCase{"OutsideTheBasicPlane", QString::fromUcs4(U"/m/\U00020BB7 😀.mp3")},
        RoundTripCase{"LongerThanABlock", longPath()},
        // A lone surrogate: UTF-8 cannot carry it, the entry must still come back as it was.
        RoundTripCase{"LoneSurrogate", QStringLiteral("/m/") + QChar(0xD800) + QStringLiteral("x.mp3")},
        // A file name whose bytes are not UTF-8 (GBK "曲"): saved as those bytes.
        RoundTripCase{"RawNameBytes", LocalPath::fromBytes("/m/\xC7\xFA.mp3")},
        RoundTripCase{"ZeroCharacter", QString::fromLatin1("a\0b", 3)}),
    [](const ::testing::TestParamInfo<RoundTripCase> &info) { return std::string(info.param.name); });

// Removing most entries of a large store gives the room back and keeps the others in order.
TEST(EntryStore, RemovingMostEntriesPacksTheRestInOrder)
{
    QStringList entries;
    for (int i = 0; i < 20000; ++i)
        entries << QStringLiteral("/音乐/专辑%1/第%2首.mp3").arg(i / 20).arg(i);
    EntryStore store(entries);
    const qsizetype before = store.heldBytes();

    std::vector<qsizetype> removed;
    QStringList kept;
    for (int i = 0; i < entries.size(); ++i) {
        if (i % 10 == 3)
            kept << entries.at(i);
        else
            removed.push_back(i);
    }
    store.removeRows(removed);
    EXPECT_EQ(store.toStringList(), kept);
    EXPECT_LT(store.heldBytes(), before / 4);

    store.removeAt(0);
    store.append(QStringLiteral("/新/一.mp3"));
    kept.removeAt(0);
    kept << QStringLiteral("/新/一.mp3");
    EXPECT_EQ(store.toStringList(), kept);
}

// What the play list does with its entries and selection, Chinese entries among them.
struct EditCase
{
    const char *name;
    QStringList start;
    int selected; // the row made current and selected before the edit
    std::function<void(PlayList &)> edit;
    QStringList expected;
    QString expectedSelected; // the one entry selected afterwards; empty when none is
};

class PlayListEdit : public ::testing::TestWithParam<EditCase>
{
};

TEST_P(PlayListEdit, KeepsOrderAndSelection)
{
    const EditCase &c = GetParam();
    PlayList list;
    list.replaceAll(c.start);
    list.selectOnly(c.selected);
    c.edit(list);
    EXPECT_EQ(list.entries(), c.expected);
    const QList<int> rows = list.selectedRows();
    if (c.expectedSelected.isEmpty()) {
        EXPECT_TRUE(rows.isEmpty());
    } else {
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(list.at(rows.first()), c.expectedSelected);
        EXPECT_EQ(list.currentIndex(), rows.first());
    }
}

const QStringList Five{"/a.mp3", QStringLiteral("/音乐/乙.mp3"), "/c.mp3", QStringLiteral("/音乐/丁.mp3"),
                       "/e.mp3"};

INSTANTIATE_TEST_SUITE_P(
    Edits, PlayListEdit,
    ::testing::Values(
        EditCase{"RemoveOneBeforeTheSelection", Five, 3,
                 [](PlayList &l) { l.removeRowsAt({0}); },
                 {QStringLiteral("/音乐/乙.mp3"), "/c.mp3", QStringLiteral("/音乐/丁.mp3"), "/e.mp3"},
                 QStringLiteral("/音乐/丁.mp3")},
        // Repeated and out-of-range rows are ignored; the list is reset once.
        EditCase{"RemoveSeveral", Five, 1, [](PlayList &l) { l.removeRowsAt({4, 0, 4, 9, 2}); },
                 {QStringLiteral("/音乐/乙.mp3"), QStringLiteral("/音乐/丁.mp3")}, QString()},
        EditCase{"MoveUp", Five, 3, [](PlayList &l) { l.moveRow(3, -1); },
                 {"/a.mp3", QStringLiteral("/音乐/乙.mp3"), QStringLiteral("/音乐/丁.mp3"), "/c.mp3",
                  "/e.mp3"},
                 QStringLiteral("/音乐/丁.mp3")},
        EditCase{"MoveDown", Five, 1, [](PlayList &l) { l.moveRow(1, +1); },
                 {"/a.mp3", "/c.mp3", QStringLiteral("/音乐/乙.mp3"), QStringLiteral("/音乐/丁.mp3"),
                  "/e.mp3"},
                 QStringLiteral("/音乐/乙.mp3")},
        EditCase{"MovePastTheEndIsRefused", Five, 4, [](PlayList &l) { EXPECT_FALSE(l.moveRow(4, +1)); },
                 Five, "/e.mp3"},
        EditCase{"AppendAList", Five, 2,
                 [](PlayList &l) { l.append(EntryStore(QStringList{"/x.mp3", QStringLiteral("/音乐/乙.mp3")})); },
                 Five + QStringList{"/x.mp3", QStringLiteral("/音乐/乙.mp3")}, "/c.mp3"},
        EditCase{"ReplaceAll", Five, 2,
                 [](PlayList &l) { l.replaceAll(EntryStore(QStringList{QStringLiteral("/新.mp3")})); },
                 {QStringLiteral("/新.mp3")}, QString()}),
    [](const ::testing::TestParamInfo<EditCase> &info) { return std::string(info.param.name); });

// Looking an entry up without regard to letter case finds what QString::compare calls equal,
// the first one when several are.
TEST(EntryStoreLookup, IgnoringCaseFindsWhatQStringFinds)
{
    const QStringList entries{
        "/Music/ABC.mp3",
        QStringLiteral("/音乐/周杰伦/稻香.MP3"),
        QStringLiteral("/音乐/周杰伦/稻香.mp3"),
        QStringLiteral("/m/Straße.mp3"),
        QStringLiteral("/m/ΣΟΦΙΑ.mp3"),
        QStringLiteral("/m/Kelvin \u212A.mp3"), // KELVIN SIGN folds to "k"
        QString::fromUcs4(U"/m/\U00010400.mp3"),  // DESERET CAPITAL LONG I
        QString(),
        QStringLiteral("/m/Ａｂｃ.mp3"), // full width
        QStringLiteral("/m/") + QChar(0xDC00) + QStringLiteral("Lone.mp3"),
    };
    const EntryStore store(entries);
    PlayList list;
    list.replaceAll(entries);

    struct Case
    {
        QString needle;
        qsizetype expected;
    };
    const QList<Case> cases{
        {"/music/abc.MP3", 0},
        {QStringLiteral("/音乐/周杰伦/稻香.mp3"), 1},
        {QStringLiteral("/音乐/周杰伦/稻香"), -1},
        {QStringLiteral("/音乐/周杰伦/稻香.mp3x"), -1},
        {QStringLiteral("/M/σοφια.MP3"), 4},
        {"/m/kelvin k.mp3", 5},
        {QString::fromUcs4(U"/m/\U00010428.mp3"), 6},
        {QString(), 7},
        {QStringLiteral("/M/ａＢＣ.MP3"), 8},
        {QStringLiteral("/M/") + QChar(0xDC00) + QStringLiteral("LONE.MP3"), 9},
        {"/m/nothing.mp3", -1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(store.indexOf(c.needle, Qt::CaseInsensitive), c.expected) << qPrintable(c.needle);
        EXPECT_EQ(list.IndexOf(c.needle), c.expected) << qPrintable(c.needle);
    }

    // Every entry in other letter cases, and near misses, against QString's own comparison.
    for (const QString &entry : entries) {
        for (const QString &needle : {entry, entry.toUpper(), entry.toLower(), entry.toCaseFolded(),
                                      entry + QLatin1Char('x'), entry.chopped(qMin(1, entry.size()))}) {
            qsizetype first = -1;
            for (qsizetype i = 0; i < entries.size() && first < 0; ++i)
                if (entries.at(i).compare(needle, Qt::CaseInsensitive) == 0)
                    first = i;
            EXPECT_EQ(store.indexOf(needle, Qt::CaseInsensitive), first) << qPrintable(needle);
            qsizetype exact = entries.indexOf(needle);
            EXPECT_EQ(store.indexOf(needle), exact) << qPrintable(needle);
        }
    }
}

} // namespace
