#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>

#include <algorithm>

// Skin bundles built in the test, byte by byte as rcc writes them (format version 3), so a
// test can make exactly the damage it is about.
namespace SkinFixtures {

enum EntryFlag : quint16 { Plain = 0, Zlib = 0x01, Zstd = 0x04 };

struct Entry
{
    QString name;
    QByteArray stored; // the bytes as they lie in the bundle (packed already when flagged)
    quint16 flags = Plain;
};

// The hash rcc sorts a folder's entries by; Qt's reader finds them by it.
inline quint32 nameHash(const QString &name)
{
    quint32 h = 0;
    for (const QChar c : name) {
        h = (h << 4) + c.unicode();
        h ^= (h & 0xf0000000) >> 23;
        h &= 0x0fffffff;
    }
    return h;
}

inline void put16(QByteArray *out, quint16 v)
{
    char b[2];
    qToBigEndian(v, b);
    out->append(b, 2);
}
inline void put32(QByteArray *out, quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    out->append(b, 4);
}

// Where each part of a bundle starts, for tests that damage one.
struct Layout
{
    quint32 tree = 0, data = 0, names = 0;
};

// A bundle holding the entries in its root folder.
inline QByteArray bundle(QList<Entry> entries, Layout *layout = nullptr)
{
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return nameHash(a.name) < nameHash(b.name);
    });
    QByteArray names, data, tree;
    QList<quint32> nameOffsets, dataOffsets;
    for (const Entry &entry : entries) {
        nameOffsets.append(quint32(names.size()));
        put16(&names, quint16(entry.name.size()));
        put32(&names, nameHash(entry.name));
        for (const QChar c : entry.name)
            put16(&names, c.unicode());
        dataOffsets.append(quint32(data.size()));
        put32(&data, quint32(entry.stored.size()));
        data += entry.stored;
    }
    // The root folder, then its files.
    put32(&tree, 0);
    put16(&tree, 0x02);
    put32(&tree, quint32(entries.size()));
    put32(&tree, 1);
    tree.append(8, '\0');
    for (int i = 0; i < entries.size(); ++i) {
        put32(&tree, nameOffsets[i]);
        put16(&tree, entries[i].flags);
        put16(&tree, 0); // any territory
        put16(&tree, 1); // QLocale::C: the entry every locale finds
        put32(&tree, dataOffsets[i]);
        tree.append(8, '\0');
    }
    Layout at;
    at.data = 24;
    at.names = at.data + quint32(data.size());
    at.tree = at.names + quint32(names.size());
    QByteArray out("qres");
    put32(&out, 3);
    put32(&out, at.tree);
    put32(&out, at.data);
    put32(&out, at.names);
    put32(&out, 0);
    out += data + names + tree;
    if (layout)
        *layout = at;
    return out;
}

// A zstd frame header announcing size bytes, followed by one empty raw block: enough for the
// announced size to be read, which is all the check needs to refuse it.
inline QByteArray zstdAnnouncing(quint32 size)
{
    QByteArray frame;
    char b[4];
    qToLittleEndian(quint32(0xFD2FB528), b);
    frame.append(b, 4);
    frame.append(char(0xA0)); // content size in 4 bytes, single segment
    qToLittleEndian(size, b);
    frame.append(b, 4);
    frame.append("\x01\x00\x00", 3); // last block, raw, empty
    return frame;
}

inline QByteArray sheetNaming(const QByteArray &picture)
{
    return "QFrame { background-color: #336699; }\nQPushButton { image: url(" + picture +
           "); }\n";
}

} // namespace SkinFixtures
