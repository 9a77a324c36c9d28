#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

// The texts of a play list, held compactly and made into a QString only when one is asked for.
//
// A QString costs about 90 bytes of its own plus two bytes a character, so a list of a hundred
// thousand paths took two and a half to three times the size of the list file it came from.
// Here each entry is its UTF-8 bytes after a one- or two-byte length, packed into blocks of
// 64 KB, and found through an 8-byte slot: a path costs its UTF-8 size plus about 10 bytes.
// Appending never moves what is stored (a new block is started instead of growing the old
// one), so loading a list never holds two copies of it. Removed entries leave their bytes
// behind until they outweigh the live ones, then the live ones are packed into new blocks.
//
// Every QString is kept exactly: text that is not valid UTF-16 (a lone surrogate, which UTF-8
// cannot carry) is kept as its UTF-16 code units behind a 0xFF byte, a byte UTF-8 never uses.
class EntryStore
{
public:
    EntryStore() = default;
    explicit EntryStore(const QStringList &entries);
    EntryStore(const EntryStore &other);
    EntryStore &operator=(const EntryStore &other);
    EntryStore(EntryStore &&other) noexcept;
    EntryStore &operator=(EntryStore &&other) noexcept;
    ~EntryStore();

    qsizetype size() const { return qsizetype(m_slots.size()); }
    bool isEmpty() const { return m_slots.empty(); }
    // The entry at index; an empty text when index is out of range.
    QString at(qsizetype index) const;
    QStringList toStringList() const;
    // Appends the entry's bytes to out: UTF-8, a file name's raw bytes as they were
    // (LocalPath::toBytes).
    void appendBytes(qsizetype index, QByteArray *out) const;
    // Whether the entry is held as UTF-8; a file name's raw bytes (LocalPath) are not.
    bool isUtf8(qsizetype index) const;

    // Room for count slots in all, so a list whose size is known is not grown on the way.
    void reserve(qsizetype count);
    void append(QStringView entry);
    void append(const EntryStore &other);
    void clear();

    // Rows must be ascending, without repeats, and in range.
    void removeRows(const std::vector<qsizetype> &ascendingRows);
    void removeAt(qsizetype index);
    // Takes the entry at from out and puts it back at to, as QList::move does.
    void move(qsizetype from, qsizetype to);
    // Puts the entries in a new order: the entry at i afterwards is the one at order[i] before.
    // order must name every index once.
    void reorder(const std::vector<qsizetype> &order);

    // First index of an entry equal to text (in letter case as cs says, with Unicode case
    // folding as QString::compare uses), or -1. Entries are compared in their UTF-8 form,
    // without being made into strings.
    qsizetype indexOf(QStringView text, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    // Whether the entry at index is exactly text.
    bool equals(qsizetype index, QStringView text) const;

    // The memory the store holds (blocks and slots), for measuring.
    qsizetype heldBytes() const;

    friend bool operator==(const EntryStore &a, const EntryStore &b);
    friend bool operator!=(const EntryStore &a, const EntryStore &b) { return !(a == b); }

    // Walks the entries in order, each made into a QString as it is reached.
    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = QString;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = QString;

        const_iterator(const EntryStore *store, qsizetype index) : m_store(store), m_index(index) {}
        QString operator*() const { return m_store->at(m_index); }
        const_iterator &operator++()
        {
            ++m_index;
            return *this;
        }
        bool operator==(const const_iterator &other) const { return m_index == other.m_index; }
        bool operator!=(const const_iterator &other) const { return m_index != other.m_index; }

    private:
        const EntryStore *m_store;
        qsizetype m_index;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

private:
    struct Block
    {
        std::unique_ptr<char[]> data;
        size_t used = 0;
        size_t capacity = 0;
    };
    struct Slot
    {
        uint32_t block;
        uint32_t offset;
    };
    // An entry's stored form: its payload (UTF-8, or 0xFF and UTF-16) and its whole record.
    struct Record
    {
        const char *payload;
        size_t payloadSize;
        size_t recordSize;
    };

    Record record(qsizetype index) const;
    // Room for a record of up to size bytes; returns where it goes and sets the slot.
    char *reserveRecord(size_t size, Slot *slot);
    void appendRecord(const Record &record);
    void forget(const Record &record);
    void compactIfWasteful();

    std::vector<Block> m_blocks;
    std::vector<Slot> m_slots;
    qsizetype m_current = -1; // the block that takes small records, or -1
    size_t m_deadBytes = 0;   // bytes of removed entries still in the blocks
};
