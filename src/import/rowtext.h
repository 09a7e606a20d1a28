#pragma once
// The text of one field of a register row, held compactly. A register of a million holders
// has some ten million field texts; as QStrings each would be a heap block of its own (a
// header of 24 bytes, the characters in UTF-16, the allocator's own bytes). A RowText is one
// machine word:
//   - a text of at most seven Latin-1 characters (counts, row numbers, ratios, codes) lies in
//     the word itself, and so does one of at most fourteen digits, dashes, dots and a few
//     other signs (accounts, telephone numbers, dates), four bits a character;
//   - a longer text read from a register lies in a large block of texts (RowTextBlocks), one
//     byte per character when every character is Latin-1, else UTF-16; the block is given back
//     once the last text in it is gone, so rows freed one by one free their blocks in turn;
//   - any other text (one assigned from a QString) is held as that QString.
// A RowText behaves as a value: a copy shares the text, and a row that is emptied or deleted
// leaves every other row's texts intact. Read as a QString, it gives a QString of its own.
#include <QLatin1String>
#include <QString>

#include <cstddef>
#include <cstring>
#include <new>

class RowTextBlocks;

class RowText
{
public:
    RowText() noexcept { new (&m_string) QString(); }
    explicit RowText(const QString &text) { new (&m_string) QString(text); }
    RowText(const RowText &other) { copyFrom(other); }
    RowText(RowText &&other) noexcept
    {
        std::memcpy(static_cast<void *>(this), &other, sizeof(RowText));
        new (&other.m_string) QString();
    }
    ~RowText() { release(); }
    RowText &operator=(const RowText &other)
    {
        if (this != &other) {
            RowText copy(other);
            swap(copy);
        }
        return *this;
    }
    RowText &operator=(RowText &&other) noexcept
    {
        swap(other);
        return *this;
    }
    RowText &operator=(const QString &text)
    {
        RowText copy(text);
        swap(copy);
        return *this;
    }
    void swap(RowText &other) noexcept
    {
        alignas(RowText) unsigned char tmp[sizeof(RowText)];
        std::memcpy(tmp, static_cast<void *>(this), sizeof(RowText));
        std::memcpy(static_cast<void *>(this), &other, sizeof(RowText));
        std::memcpy(static_cast<void *>(&other), tmp, sizeof(RowText));
    }

    // A text of Latin-1 characters, in the word or in the blocks (a QString when the blocks
    // cannot take it).
    static RowText fromLatin1(const char *text, int size, RowTextBlocks &blocks);
    // A text of UTF-16 units; held as Latin-1 when every unit is below 0x100.
    static RowText fromUtf16(const char16_t *text, int size, RowTextBlocks &blocks);
    // A decoded text copied into the word or the blocks.
    static RowText fromString(const QString &text, RowTextBlocks &blocks);

    QString toString() const;
    operator QString() const { return toString(); }
    QString trimmed() const { return toString().trimmed(); }
    template <typename Part>
    bool contains(const Part &part) const
    {
        return toString().contains(part);
    }
    bool isNull() const { return kind() == String && m_string.isNull(); }
    bool isEmpty() const { return size() == 0; }
    int size() const;
    // True when both hold the same characters (a null text equals an empty one, as QStrings do).
    bool operator==(const RowText &other) const;
    bool operator!=(const RowText &other) const { return !(*this == other); }
    bool operator==(const QString &other) const { return toString() == other; }
    bool operator!=(const QString &other) const { return toString() != other; }
    bool operator==(QLatin1String other) const { return toString() == other; }
    bool operator!=(QLatin1String other) const { return toString() != other; }
    // True when both are the very same stored text (a copy of one another).
    bool sharesWith(const RowText &other) const { return bits() == other.bits(); }

private:
    enum Kind { String = 0, Inline = 1, Block = 2, Packed = 3 };
    static constexpr int InlineMax = 7;
    static constexpr int PackedMax = 14;
    static_assert(sizeof(QString) == sizeof(quintptr), "a QString is one pointer");

    quintptr bits() const
    {
        quintptr b;
        std::memcpy(&b, static_cast<const void *>(this), sizeof b);
        return b;
    }
    void setBits(quintptr b) { std::memcpy(static_cast<void *>(this), &b, sizeof b); }
    // A QString's data pointer is aligned to 8 bytes, so its low bits are free for the kind.
    Kind kind() const { return Kind(bits() & 3); }
    // A block text: a 32-bit head (size << 1 | 1 for UTF-16) and the characters.
    const quint32 *blockHead() const { return reinterpret_cast<const quint32 *>(bits() & ~quintptr(3)); }
    void copyFrom(const RowText &other)
    {
        const Kind k = other.kind();
        if (k == String) {
            new (&m_string) QString(other.m_string);
            return;
        }
        if (k == Block)
            holdBlock(other.blockHead());
        setBits(other.bits());
    }
    void release()
    {
        const Kind k = kind();
        if (k == String)
            m_string.~QString();
        else if (k == Block)
            dropBlock(blockHead());
    }
    static void holdBlock(const void *text);
    static void dropBlock(const void *text);

    union {
        QString m_string;
        quintptr m_bits;
    };

    friend class RowTextBlocks;
};

// Where a reading puts the longer texts of its rows: large blocks filled front to back. A
// block lives as long as a text in it does; the reading holds the block it fills until it
// moves to the next one or ends.
class RowTextBlocks
{
public:
    RowTextBlocks() = default;
    ~RowTextBlocks();
    RowTextBlocks(const RowTextBlocks &) = delete;
    RowTextBlocks &operator=(const RowTextBlocks &) = delete;

    // The bytes the blocks of all readings occupy at present (benchmarks, tests).
    static qint64 bytesHeld();
    // The number of blocks that exist at present.
    static int blockCount();

    // Row objects of the compact families live in blocks too (their operator new and
    // delete): allocateRow throws std::bad_alloc when no block can be had. endOfRows lets go of
    // the block this thread fills, once a reading has made its rows.
    static void *allocateRow(size_t bytes);
    static void freeRow(void *row);
    static void endOfRows();

private:
    friend class RowText;
    // Room for `need` bytes (a multiple of 4); null when no block can be had. The block
    // counts the new piece.
    void *take(size_t need);
    // Room for a head and `bytes` characters' bytes, aligned to 4.
    quint32 *allocate(int bytes);

    char *m_block = nullptr;
    size_t m_used = 0;
};
