/*
 * Stores a list of strings compactly as length-prefixed records packed into shared byte blocks,
 * with a vector of slots giving each row's block and offset. Valid UTF-16 is kept as UTF-8, and
 * anything else as raw UTF-16 behind a 0xFF mark byte; record() decodes a slot back to its payload
 * for every reader. Removing or reordering rows only edits the slot vector. The bytes of removed
 * rows stay counted in m_deadBytes until compactIfWasteful copies the live records into fresh
 * blocks. Lookups compare against UTF-8 payloads directly, without building QStrings.
 */
#include "mediadata/EntryStore.h"

#include "LocalPath.h"

#include <QStringEncoder>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

namespace {

// Blocks start small (a list of three entries should not take 64 KB) and double up to this.
constexpr size_t FirstBlockBytes = 1024;
constexpr size_t BlockBytes = 64 * 1024;
// A record above this gets a block of its own, so a long entry never leaves a large unused
// tail in the shared block before it.
constexpr size_t OwnBlockBytes = BlockBytes / 4;
// Removed entries are packed away only once they are this many bytes and more than the live
// ones: removing a few rows from a large list must not copy the whole list.
constexpr size_t CompactBytes = 64 * 1024;
// Marks a payload held as UTF-16 code units; UTF-8 never holds this byte.
constexpr unsigned char Utf16Mark = 0xFF;

// Counts the bytes of the 7-bit little-endian prefix that writeVarint produces: 127 needs 1 byte,
// 300 needs 2.
size_t varintSize(size_t value)
{
    size_t size = 1;
    while (value >= 0x80) {
        value >>= 7;
        ++size;
    }
    return size;
}

// Writes the low seven bits first, with the high bit set on every byte but the last; 300 is
// written as 0xAC 0x02.
char *writeVarint(char *out, size_t value)
{
    while (value >= 0x80) {
        *out++ = char((value & 0x7F) | 0x80);
        value >>= 7;
    }
    *out++ = char(value);
    return out;
}

// Inverse of writeVarint; returns the first byte after the prefix, where the payload starts.
const char *readVarint(const char *in, size_t *value)
{
    size_t result = 0;
    int shift = 0;
    unsigned char byte;
    do {
        byte = static_cast<unsigned char>(*in++);
        result |= size_t(byte & 0x7F) << shift;
        shift += 7;
    } while (byte & 0x80);
    *value = result;
    return in;
}

// A text as code points, folded when asked; the caller has checked that it is valid UTF-16.
using CodePoints = QVarLengthArray<char32_t, 512>;

void toCodePoints(QStringView text, bool fold, CodePoints *out)
{
    out->clear();
    out->reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        // A high surrogate followed by its low surrogate becomes one code point, so wanted counts
        // code points the same way the UTF-8 decoding in holds does.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size())
            c = QChar::surrogateToUcs4(char16_t(c), text.at(++i).unicode());
        out->append(fold ? QChar::toCaseFolded(c) : c);
    }
}

// Whether valid UTF-8 holds the code points of wanted, folded like them when Fold is set.
// Case folding maps one code point to one, as QString::compare does, so equal texts have
// equally many code points.
template <bool Fold>
bool holds(const char *p, const char *end, const CodePoints &wanted)
{
    const qsizetype count = wanted.size();
    // One to four bytes a code point.
    const size_t bytes = size_t(end - p);
    // A cheap length check before decoding: three wanted code points need between 3 and 12 bytes.
    if (bytes < size_t(count) || bytes > 4 * size_t(count))
        return false;
    qsizetype k = 0;
    while (p < end) {
        // Bytes left over after every wanted code point has matched mean the texts differ in
        // length.
        if (k == count)
            return false;
        const unsigned char b = static_cast<unsigned char>(*p);
        char32_t c;
        if (b < 0x80) {
            // ASCII folds by shifting A to Z onto a to z, which is what toCaseFolded gives for
            // these letters.
            c = (Fold && b >= 'A' && b <= 'Z') ? char32_t(b + ('a' - 'A')) : char32_t(b);
            ++p;
        } else {
            const auto next = [&p](int i) { return char32_t(static_cast<unsigned char>(p[i]) & 0x3F); };
            if (b >= 0xF0) {
                c = (char32_t(b & 0x07) << 18) | (next(1) << 12) | (next(2) << 6) | next(3);
                p += 4;
            } else if (b >= 0xE0) {
                c = (char32_t(b & 0x0F) << 12) | (next(1) << 6) | next(2);
                p += 3;
            } else {
                c = (char32_t(b & 0x1F) << 6) | next(1);
                p += 2;
            }
            if (Fold)
                c = QChar::toCaseFolded(c);
        }
        if (c != wanted[k++])
            return false;
    }
    return k == count;
}

} // namespace

EntryStore::EntryStore(const QStringList &entries)
{
    reserve(entries.size());
    for (const QString &entry : entries)
        append(entry);
}

// Appending record by record copies only live rows into new blocks, so a copy never carries
// removed bytes; compactIfWasteful relies on this.
EntryStore::EntryStore(const EntryStore &other)
{
    append(other);
}

EntryStore &EntryStore::operator=(const EntryStore &other)
{
    if (this != &other) {
        EntryStore copy(other);
        *this = std::move(copy);
    }
    return *this;
}

EntryStore::EntryStore(EntryStore &&other) noexcept
    : m_blocks(std::move(other.m_blocks)), m_slots(std::move(other.m_slots)),
      m_current(other.m_current), m_deadBytes(other.m_deadBytes)
{
    other.m_blocks.clear();
    other.m_slots.clear();
    other.m_current = -1;
    other.m_deadBytes = 0;
}

EntryStore &EntryStore::operator=(EntryStore &&other) noexcept
{
    if (this != &other) {
        m_blocks = std::move(other.m_blocks);
        m_slots = std::move(other.m_slots);
        m_current = other.m_current;
        m_deadBytes = other.m_deadBytes;
        other.m_blocks.clear();
        other.m_slots.clear();
        other.m_current = -1;
        other.m_deadBytes = 0;
    }
    return *this;
}

EntryStore::~EntryStore() = default;

EntryStore::Record EntryStore::record(qsizetype index) const
{
    const Slot slot = m_slots[size_t(index)];
    const char *start = m_blocks[slot.block].data.get() + slot.offset;
    size_t payloadSize = 0;
    // The prefix holds the payload length; recordSize adds the prefix bytes, giving the span that
    // appendRecord copies.
    const char *payload = readVarint(start, &payloadSize);
    return Record{payload, payloadSize, size_t(payload - start) + payloadSize};
}

QString EntryStore::at(qsizetype index) const
{
    if (index < 0 || index >= size())
        return QString();
    const Record r = record(index);
    // A mark byte means raw UTF-16: the units after it are copied back unchanged, so a 7-byte
    // payload gives 3 units.
    if (r.payloadSize > 0 && static_cast<unsigned char>(r.payload[0]) == Utf16Mark) {
        QString text((r.payloadSize - 1) / 2, Qt::Uninitialized);
        std::memcpy(text.data(), r.payload + 1, r.payloadSize - 1);
        return text;
    }
    return QString::fromUtf8(r.payload, qsizetype(r.payloadSize));
}

QStringList EntryStore::toStringList() const
{
    QStringList list;
    list.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        list.append(at(i));
    return list;
}

void EntryStore::reserve(qsizetype count)
{
    if (count > 0)
        m_slots.reserve(size_t(count));
}

char *EntryStore::reserveRecord(size_t size, Slot *slot)
{
    // A large record gets an exact-size block that never becomes m_current, so the shared block
    // keeps filling after it.
    if (size > OwnBlockBytes) {
        Block block;
        block.data.reset(new char[size]);
        block.capacity = size;
        m_blocks.push_back(std::move(block));
        *slot = Slot{uint32_t(m_blocks.size() - 1), 0};
        return m_blocks.back().data.get();
    }
    if (m_current < 0 || m_blocks[size_t(m_current)].capacity - m_blocks[size_t(m_current)].used < size) {
        const size_t previous = m_current < 0 ? 0 : m_blocks[size_t(m_current)].capacity;
        Block block;
        // Shared blocks double from 1 KB (1024, 2048 and so on) up to 64 KB, but are never smaller
        // than the record itself.
        block.capacity = std::max(size, std::min(BlockBytes, std::max(FirstBlockBytes, previous * 2)));
        block.data.reset(new char[block.capacity]);
        m_blocks.push_back(std::move(block));
        m_current = qsizetype(m_blocks.size() - 1);
    }
    Block &block = m_blocks[size_t(m_current)];
    *slot = Slot{uint32_t(m_current), uint32_t(block.used)};
    return block.data.get() + block.used;
}

void EntryStore::append(QStringView entry)
{
    Slot slot;
    size_t written;
    // Text that is not valid UTF-16, such as a lone surrogate, cannot round-trip through UTF-8, so
    // its code units are stored raw: 3 units give a payload of 7 bytes and a record of 8.
    if (!entry.isValidUtf16()) {
        const size_t payload = 1 + size_t(entry.size()) * 2;
        char *out = reserveRecord(varintSize(payload) + payload, &slot);
        char *p = writeVarint(out, payload);
        *p++ = char(Utf16Mark);
        std::memcpy(p, entry.data(), payload - 1);
        written = size_t(p - out) + payload - 1;
    } else {
        // Encoded in place after room for the longest length prefix it could need; a shorter
        // prefix moves the bytes back.
        QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
        // requiredSpace gives the worst case for this many units; the real UTF-8 size is known
        // only after encoding.
        const size_t most = size_t(encoder.requiredSpace(entry.size()));
        const size_t room = varintSize(most);
        char *out = reserveRecord(room + most, &slot);
        char *const payload = out + room;
        const size_t payloadSize = size_t(encoder.appendToBuffer(payload, entry) - payload);
        const size_t prefix = varintSize(payloadSize);
        // For example, 50 ASCII characters reserve 150 bytes behind a 2-byte prefix but encode to
        // 50 bytes, whose prefix takes 1 byte, so the payload moves back by one byte.
        if (prefix < room)
            std::memmove(out + prefix, payload, payloadSize);
        writeVarint(out, payloadSize);
        written = prefix + payloadSize;
    }

    Block &block = m_blocks[slot.block];
    if (qsizetype(slot.block) == m_current) {
        block.used += written;
    } else if (written < block.capacity) {
        // A block of its own, sized for the longest encoding: cut to what was written.
        std::unique_ptr<char[]> exact(new char[written]);
        std::memcpy(exact.get(), block.data.get(), written);
        block.data = std::move(exact);
        block.capacity = block.used = written;
    } else {
        block.used = written;
    }
    m_slots.push_back(slot);
}

void EntryStore::appendBytes(qsizetype index, QByteArray *out) const
{
    if (!isUtf8(index)) {
        out->append(LocalPath::toBytes(at(index)));
        return;
    }
    const Record r = record(index);
    out->append(r.payload, qsizetype(r.payloadSize));
}

bool EntryStore::isUtf8(qsizetype index) const
{
    const Record r = record(index);
    return r.payloadSize == 0 || static_cast<unsigned char>(r.payload[0]) != Utf16Mark;
}

void EntryStore::appendRecord(const Record &record)
{
    Slot slot;
    // Recovers the record's first byte from the end of its payload, so the length prefix is copied
    // along and need not be rewritten.
    const char *start = record.payload + record.payloadSize - record.recordSize;
    char *out = reserveRecord(record.recordSize, &slot);
    std::memcpy(out, start, record.recordSize);
    m_blocks[slot.block].used += record.recordSize;
    m_slots.push_back(slot);
}

void EntryStore::append(const EntryStore &other)
{
    // Appending a store to itself goes through a copy, since the loop would otherwise read rows of
    // the store it is growing.
    if (&other == this) {
        const EntryStore copy(other);
        append(copy);
        return;
    }
    reserve(size() + other.size());
    for (qsizetype i = 0; i < other.size(); ++i)
        appendRecord(other.record(i));
}

void EntryStore::clear()
{
    // Swapping with empty vectors frees their capacity, which clear() on the vectors would keep.
    std::vector<Block>().swap(m_blocks);
    std::vector<Slot>().swap(m_slots);
    m_current = -1;
    m_deadBytes = 0;
}

void EntryStore::forget(const Record &record)
{
    m_deadBytes += record.recordSize;
}

void EntryStore::compactIfWasteful()
{
    // With no rows left, all blocks are released at once, whatever the dead bytes.
    if (m_slots.empty()) {
        clear();
        return;
    }
    size_t used = 0;
    for (const Block &block : m_blocks)
        used += block.used;
    // Compacts only when dead bytes reach 64 KB and are at least as many as the live ones: with
    // 200 KB used and 120 KB dead (80 KB live) it compacts; with 50 KB dead it does not.
    if (m_deadBytes < CompactBytes || m_deadBytes < used - m_deadBytes)
        return;
    // The copy constructor writes only live records, which is what packs the store.
    EntryStore packed(*this);
    *this = std::move(packed);
}

void EntryStore::removeRows(const std::vector<qsizetype> &ascendingRows)
{
    if (ascendingRows.empty())
        return;
    // Rows must be strictly ascending: one forward pass matches them in turn while sliding the
    // kept slots down over the removed ones.
    size_t next = 0;
    size_t kept = 0;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (next < ascendingRows.size() && size_t(ascendingRows[next]) == i) {
            forget(record(qsizetype(i)));
            ++next;
            continue;
        }
        m_slots[kept++] = m_slots[i];
    }
    m_slots.resize(kept);
    compactIfWasteful();
}

void EntryStore::removeAt(qsizetype index)
{
    if (index < 0 || index >= size())
        return;
    forget(record(index));
    // Only the slot goes; its bytes stay in their block, counted as dead, until compaction.
    m_slots.erase(m_slots.begin() + index);
    compactIfWasteful();
}

void EntryStore::move(qsizetype from, qsizetype to)
{
    if (from < 0 || from >= size() || to < 0 || to >= size() || from == to)
        return;
    const auto first = m_slots.begin();
    // Rotation moves one row and shifts the rest by one: [a,b,c,d] with from 1 and to 3 gives
    // [a,c,d,b], and from 3 to 1 gives [a,d,b,c].
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
}

void EntryStore::reorder(const std::vector<qsizetype> &order)
{
    std::vector<Slot> placed;
    placed.reserve(order.size());
    // New row k takes old row order[k]; the store ends up with order.size() rows.
    for (const qsizetype index : order)
        placed.push_back(m_slots[size_t(index)]);
    m_slots = std::move(placed);
}

qsizetype EntryStore::indexOf(QStringView text, Qt::CaseSensitivity cs) const
{
    const bool fold = cs == Qt::CaseInsensitive;
    // Invalid UTF-16 in text cannot be matched against a UTF-8 payload code point by code point,
    // so it turns off the fast path.
    const bool fast = text.isValidUtf16();
    CodePoints wanted;
    if (fast)
        toCodePoints(text, fold, &wanted);
    for (qsizetype i = 0; i < size(); ++i) {
        const Record r = record(i);
        if (!fast || (r.payloadSize > 0 && static_cast<unsigned char>(r.payload[0]) == Utf16Mark)) {
            // Text UTF-8 cannot hold: compared the ordinary way.
            if (QStringView(at(i)).compare(text, cs) == 0)
                return i;
            continue;
        }
        const char *end = r.payload + r.payloadSize;
        if (fold ? holds<true>(r.payload, end, wanted) : holds<false>(r.payload, end, wanted))
            return i;
    }
    return -1;
}

bool EntryStore::equals(qsizetype index, QStringView text) const
{
    if (index < 0 || index >= size())
        return false;
    const Record r = record(index);
    if (!text.isValidUtf16() ||
        (r.payloadSize > 0 && static_cast<unsigned char>(r.payload[0]) == Utf16Mark))
        return at(index) == text;
    CodePoints wanted;
    toCodePoints(text, false, &wanted);
    return holds<false>(r.payload, r.payload + r.payloadSize, wanted);
}

qsizetype EntryStore::heldBytes() const
{
    // Counts allocated capacity rather than bytes in use, so dead bytes and unused block tails are
    // included.
    size_t bytes = m_slots.capacity() * sizeof(Slot) + m_blocks.capacity() * sizeof(Block);
    for (const Block &block : m_blocks)
        bytes += block.capacity;
    return qsizetype(bytes);
}

bool operator==(const EntryStore &a, const EntryStore &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const EntryStore::Record ra = a.record(i);
        const EntryStore::Record rb = b.record(i);
        // Comparing bytes is the same as comparing texts, because append picks UTF-8 or raw UTF-16
        // from the text alone, so equal texts are stored as equal bytes.
        if (ra.payloadSize != rb.payloadSize ||
            std::memcmp(ra.payload, rb.payload, ra.payloadSize) != 0)
            return false;
    }
    return true;
}
