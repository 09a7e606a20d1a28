#pragma once
// Compact look-up structures of a register import. A register of a million holders puts a
// million entries into each of them, so they hold no node per entry: holder ids are small
// dense integers (a bit or an int per id), and text keys live once in the caller's rows while
// the index keeps only a hash, the row and the order the row was indexed in.
#include <QHash>
#include <QSet>
#include <QString>
#include <QVarLengthArray>
#include <QVector>
#include <algorithm>
#include <cstdint>
#include <vector>

// A set of holder ids: ids below kDenseLimit as bits, any other id (negative, or a gap
// left by a hand-edited database) in a hash set.
class HolderIdSet
{
public:
    static constexpr qint64 kDenseLimit = qint64(1) << 28;

    bool contains(qint64 id) const
    {
        if (id >= 0 && id < kDenseLimit) {
            const size_t word = size_t(id) >> 6;
            return word < m_bits.size() && (m_bits[word] >> (id & 63) & 1u);
        }
        return m_other.contains(id);
    }
    void insert(qint64 id)
    {
        if (id >= 0 && id < kDenseLimit) {
            const size_t word = size_t(id) >> 6;
            if (word >= m_bits.size())
                m_bits.resize(std::max(word + 1, m_bits.size() * 3 / 2), 0);
            const std::uint64_t bit = std::uint64_t(1) << (id & 63);
            if (!(m_bits[word] & bit)) {
                m_bits[word] |= bit;
                ++m_count;
            }
            return;
        }
        if (!m_other.contains(id)) {
            m_other.insert(id);
            ++m_count;
        }
    }
    void clear()
    {
        m_bits.clear();
        m_bits.shrink_to_fit();
        m_other.clear();
        m_count = 0;
    }
    bool isEmpty() const { return m_count == 0; }
    qint64 size() const { return m_count; }
    // Every id, ascending within the dense part.
    template <typename F>
    bool forEach(F f) const
    {
        for (size_t w = 0; w < m_bits.size(); ++w) {
            std::uint64_t b = m_bits[w];
            while (b) {
                const int bit = __builtin_ctzll(b);
                if (!f(qint64(w * 64 + size_t(bit))))
                    return false;
                b &= b - 1;
            }
        }
        for (qint64 id : m_other)
            if (!f(id))
                return false;
        return true;
    }

private:
    std::vector<std::uint64_t> m_bits;
    QSet<qint64> m_other;
    qint64 m_count = 0;
};

// A multi-map from a key that the caller can rebuild from a row number to the row numbers
// indexed under it, in the order they were indexed. Only the key's hash is kept: candidates
// are confirmed by the caller's `same(row)`, so equal hashes of different keys never match.
// Open addressing with linear probing; removed entries leave a mark that lookups step over. A
// bit per slot says whether it was ever taken: a look-up whose first slot is free (as for
// nearly every new holder of a register) ends on that bit, which lies among a few hundred
// kilobytes of bits, instead of on a slot somewhere in many megabytes of them.
class RowHashIndex
{
public:
    void insert(uint hash, int row)
    {
        if ((m_used + 1) * 2 > int(m_slots.size()))
            grow();
        place(Slot{hash, row, m_nextOrder++});
        ++m_used;
        ++m_live;
    }
    // Drops the entry of `row` under `hash`; false when there is none.
    bool remove(uint hash, int row)
    {
        if (m_slots.empty() || !taken(hash & (m_slots.size() - 1)))
            return false;
        const size_t mask = m_slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot &s = m_slots[i];
            if (s.row == kEmpty)
                return false;
            if (s.row == row && s.hash == hash) {
                s.row = kRemoved;
                --m_live;
                return true;
            }
        }
    }
    // The rows under `hash` for which same(row) holds, in the order they were indexed. A look-up
    // that finds nothing readies the slot that an entry of this hash would take: a new holder is
    // looked up first and indexed soon after.
    template <typename Same>
    QVarLengthArray<int, 4> find(uint hash, Same same) const
    {
        QVarLengthArray<std::pair<quint32, int>, 4> found;
        if (!m_slots.empty() && !taken(hash & (m_slots.size() - 1))) {
            __builtin_prefetch(&m_slots[hash & (m_slots.size() - 1)], 1);
        } else if (!m_slots.empty()) {
            const size_t mask = m_slots.size() - 1;
            for (size_t i = hash & mask;; i = (i + 1) & mask) {
                const Slot &s = m_slots[i];
                if (s.row == kEmpty)
                    break;
                if (s.row >= 0 && s.hash == hash && same(s.row))
                    found.append({s.order, s.row});
            }
        }
        if (found.size() > 1)
            std::sort(found.begin(), found.end());
        QVarLengthArray<int, 4> rows;
        for (const auto &f : found)
            rows.append(f.second);
        return rows;
    }
    int size() const { return m_live; }
    // Fetches what a find of `hash` reads first, for a find that comes a little later.
    void prefetch(uint hash) const
    {
        if (m_slots.empty())
            return;
        const size_t i = hash & (m_slots.size() - 1);
        __builtin_prefetch(&m_taken[i >> 6]);
        __builtin_prefetch(&m_slots[i]);
    }

private:
    static constexpr int kEmpty = -1;
    static constexpr int kRemoved = -2;
    struct Slot
    {
        uint hash;
        int row;       // kEmpty, kRemoved or the row
        quint32 order; // when the row was indexed
    };
    bool taken(size_t i) const { return m_taken[i >> 6] >> (i & 63) & 1u; }
    void place(const Slot &slot)
    {
        const size_t mask = m_slots.size() - 1;
        size_t i = slot.hash & mask;
        while (m_slots[i].row != kEmpty)
            i = (i + 1) & mask;
        m_slots[i] = slot;
        m_taken[i >> 6] |= std::uint64_t(1) << (i & 63);
    }
    void grow()
    {
        std::vector<Slot> old;
        old.swap(m_slots);
        // Room for twice the live entries; removed marks are not carried over.
        size_t size = 64;
        while (size < size_t(m_live + 1) * 4)
            size *= 2;
        m_slots.assign(size, Slot{0, kEmpty, 0});
        m_taken.assign(size / 64, 0);
        m_used = 0;
        for (const Slot &s : old) {
            if (s.row >= 0) {
                place(s);
                ++m_used;
            }
        }
    }
    std::vector<Slot> m_slots;
    std::vector<std::uint64_t> m_taken; // a bit per slot: taken by an entry or a removed mark
    int m_used = 0; // live entries and removed marks
    int m_live = 0;
    quint32 m_nextOrder = 0;
};

// The first characters of a text packed into 64 bits so that packed values compare as the texts
// do wherever they differ: four bits a character, 0 for the end of the text, 1 for a character
// below '0', 2 to 11 for the digits, 12 for a character above '9' (packing stops after a
// character that is no digit). ID numbers and accounts, mostly digits, are then put in order by
// one comparison each; equal packed values leave the order to the texts themselves.
// With `full`, whether the first sixteen characters are all digits (then the next sixteen,
// packed from `from` = 16, go on telling the texts apart).
inline quint64 orderPrefix(const QString &text, int from = 0, bool *full = nullptr)
{
    quint64 packed = 0;
    int shift = 60;
    if (full)
        *full = false;
    for (int i = from; i < text.size(); ++i) {
        const ushort u = text.at(i).unicode();
        const quint64 code = u < '0' ? 1 : u > '9' ? 12 : quint64(u - '0' + 2);
        packed |= code << shift;
        if (code == 1 || code == 12)
            break;
        if (shift == 0) {
            if (full)
                *full = true;
            break;
        }
        shift -= 4;
    }
    return packed;
}

// The hash of a pair of texts as the import's indexes key them, from the texts' own hashes
// (qHash of each: a text in several pairs is hashed once).
inline uint pairHashOf(uint first, uint second)
{
    return first ^ (second + 0x9e3779b9u + (first << 6) + (first >> 2));
}
inline uint pairHash(const QString &a, const QString &b)
{
    return pairHashOf(qHash(a), qHash(b));
}

// The rows of each holder id, in the order they were added: the first row per id (an int per
// id for the usual small ids) and a link from each row to the holder's next one.
class HolderRowChain
{
public:
    static constexpr qint64 kDenseLimit = qint64(1) << 24;

    void append(qint64 holderId, int row)
    {
        if (row >= int(m_next.size()))
            m_next.resize(size_t(row) + 1, -1);
        m_next[size_t(row)] = -1;
        int *first = slot(holderId);
        if (*first < 0) {
            *first = row;
            return;
        }
        int last = *first;
        while (m_next[size_t(last)] >= 0)
            last = m_next[size_t(last)];
        m_next[size_t(last)] = row;
    }
    bool contains(qint64 holderId) const { return firstRow(holderId) >= 0; }
    template <typename F>
    void forEach(qint64 holderId, F f) const
    {
        for (int r = firstRow(holderId); r >= 0; r = m_next[size_t(r)])
            f(r);
    }

private:
    int firstRow(qint64 holderId) const
    {
        if (holderId >= 0 && holderId < kDenseLimit)
            return size_t(holderId) < m_first.size() ? m_first[size_t(holderId)] : -1;
        return m_other.value(holderId, -1);
    }
    int *slot(qint64 holderId)
    {
        if (holderId >= 0 && holderId < kDenseLimit) {
            if (size_t(holderId) >= m_first.size())
                m_first.resize(std::max(size_t(holderId) + 1, m_first.size() * 3 / 2), -1);
            return &m_first[size_t(holderId)];
        }
        auto it = m_other.find(holderId);
        if (it == m_other.end())
            it = m_other.insert(holderId, -1);
        return &it.value();
    }
    std::vector<int> m_first;
    std::vector<int> m_next;
    QHash<qint64, int> m_other;
};
