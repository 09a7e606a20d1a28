#include "import/rowtext.h"

#include <QAtomicInteger>

#include <new>

#include <sys/mman.h>

namespace {

// A block of texts: 2 MB, aligned to its size, so that a text finds its block's count by
// masking its address, and the system can back a block with one large page.
constexpr size_t BlockBytes = size_t(1) << 21;
// The block's count of texts (plus one while a reading fills it) at its start.
constexpr size_t BlockHeadBytes = 8;

QAtomicInteger<qint64> g_bytesHeld;
QAtomicInt g_blockCount;

QAtomicInt *blockCounter(const void *text)
{
    return reinterpret_cast<QAtomicInt *>(reinterpret_cast<quintptr>(text) & ~quintptr(BlockBytes - 1));
}

char *mapBlock()
{
    // Twice the size, then the unaligned ends given back.
    void *p = mmap(nullptr, 2 * BlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    const quintptr start = reinterpret_cast<quintptr>(p);
    const quintptr aligned = (start + BlockBytes - 1) & ~quintptr(BlockBytes - 1);
    if (aligned > start)
        munmap(p, aligned - start);
    const quintptr end = start + 2 * BlockBytes;
    if (end > aligned + BlockBytes)
        munmap(reinterpret_cast<void *>(aligned + BlockBytes), end - (aligned + BlockBytes));
    char *block = reinterpret_cast<char *>(aligned);
#ifdef MADV_HUGEPAGE
    // One large page instead of 512 small ones: one page fault per block.
    madvise(block, BlockBytes, MADV_HUGEPAGE);
#endif
    new (block) QAtomicInt(1);
    g_bytesHeld.fetchAndAddRelaxed(qint64(BlockBytes));
    g_blockCount.ref();
    return block;
}

void dropBlockReference(const void *text)
{
    QAtomicInt *count = blockCounter(text);
    if (!count->deref()) {
        munmap(reinterpret_cast<void *>(count), BlockBytes);
        g_bytesHeld.fetchAndSubRelaxed(qint64(BlockBytes));
        g_blockCount.deref();
    }
}

} // namespace

RowTextBlocks::~RowTextBlocks()
{
    if (m_block)
        dropBlockReference(m_block);
}

void *RowTextBlocks::take(size_t need)
{
    if (need > BlockBytes - BlockHeadBytes)
        return nullptr;
    if (!m_block || m_used + need > BlockBytes) {
        char *block = mapBlock();
        if (!block)
            return nullptr;
        if (m_block)
            dropBlockReference(m_block);
        m_block = block;
        m_used = BlockHeadBytes;
    }
    void *room = m_block + m_used;
    m_used += need;
    blockCounter(room)->ref();
    return room;
}

quint32 *RowTextBlocks::allocate(int bytes)
{
    return static_cast<quint32 *>(take((sizeof(quint32) + size_t(bytes) + 3) & ~size_t(3)));
}

namespace {
// The rows themselves lie in blocks of their own (the writer empties rows long before it
// deletes them: the texts' blocks go first). Each thread fills its own.
thread_local RowTextBlocks t_rowBlocks;
} // namespace

void *RowTextBlocks::allocateRow(size_t bytes)
{
    void *room = t_rowBlocks.take((bytes + 7) & ~size_t(7));
    if (!room)
        throw std::bad_alloc();
    return room;
}

void RowTextBlocks::freeRow(void *row)
{
    if (row)
        dropBlockReference(row);
}

void RowTextBlocks::endOfRows()
{
    if (t_rowBlocks.m_block)
        dropBlockReference(t_rowBlocks.m_block);
    t_rowBlocks.m_block = nullptr;
    t_rowBlocks.m_used = 0;
}

qint64 RowTextBlocks::bytesHeld() { return g_bytesHeld.loadRelaxed(); }

int RowTextBlocks::blockCount() { return g_blockCount.loadRelaxed(); }

namespace {
// The signs a packed text is made of, four bits each.
constexpr char PackedSigns[17] = "0123456789-.X+:/";
int packedCode(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    switch (c) {
    case '-': return 10;
    case '.': return 11;
    case 'X': return 12;
    case '+': return 13;
    case ':': return 14;
    case '/': return 15;
    default: return -1;
    }
}
} // namespace

RowText RowText::fromLatin1(const char *text, int size, RowTextBlocks &blocks)
{
    RowText t;
    // The word's bits: the kind in bits 0-1, the size from bit 2, the characters from bit 8.
    if (size <= InlineMax) {
        quintptr b = quintptr(size) << 2 | Inline;
        for (int i = 0; i < size; ++i)
            b |= quintptr(uchar(text[i])) << (8 * (i + 1));
        t.m_string.~QString();
        t.setBits(b);
        return t;
    }
    if (size <= PackedMax) {
        quintptr b = quintptr(size) << 2 | Packed;
        int i = 0;
        for (; i < size; ++i) {
            const int code = packedCode(text[i]);
            if (code < 0)
                break;
            b |= quintptr(code) << (8 + 4 * i);
        }
        if (i == size) {
            t.m_string.~QString();
            t.setBits(b);
            return t;
        }
    }
    quint32 *head = blocks.allocate(size);
    if (!head) {
        t.m_string = QString::fromLatin1(text, size);
        return t;
    }
    *head = quint32(size) << 1;
    std::memcpy(head + 1, text, size_t(size));
    t.m_string.~QString();
    t.setBits(reinterpret_cast<quintptr>(head) | Block);
    return t;
}

RowText RowText::fromUtf16(const char16_t *text, int size, RowTextBlocks &blocks)
{
    bool latin1 = true;
    for (int i = 0; i < size && latin1; ++i)
        latin1 = text[i] < 0x100;
    if (latin1) {
        char buffer[512];
        if (size <= int(sizeof buffer)) {
            for (int i = 0; i < size; ++i)
                buffer[i] = char(text[i]);
            return fromLatin1(buffer, size, blocks);
        }
    }
    RowText t;
    // A long Latin-1 text is narrowed straight into its block, one byte a character.
    quint32 *head = blocks.allocate(latin1 ? size : size * 2);
    if (!head) {
        t.m_string = QString(reinterpret_cast<const QChar *>(text), size);
        return t;
    }
    *head = quint32(size) << 1 | (latin1 ? 0 : 1);
    if (latin1) {
        char *chars = reinterpret_cast<char *>(head + 1);
        for (int i = 0; i < size; ++i)
            chars[i] = char(text[i]);
    } else {
        std::memcpy(head + 1, text, size_t(size) * 2);
    }
    t.m_string.~QString();
    t.setBits(reinterpret_cast<quintptr>(head) | Block);
    return t;
}

RowText RowText::fromString(const QString &text, RowTextBlocks &blocks)
{
    if (text.isNull())
        return RowText();
    return fromUtf16(reinterpret_cast<const char16_t *>(text.utf16()), text.size(), blocks);
}

QString RowText::toString() const
{
    switch (kind()) {
    case String:
        return m_string;
    case Inline: {
        const quintptr b = bits();
        char chars[InlineMax];
        const int n = int((b >> 2) & 7);
        for (int i = 0; i < n; ++i)
            chars[i] = char(b >> (8 * (i + 1)));
        return QString::fromLatin1(chars, n);
    }
    case Packed: {
        const quintptr b = bits();
        char chars[PackedMax];
        const int n = int((b >> 2) & 15);
        for (int i = 0; i < n; ++i)
            chars[i] = PackedSigns[(b >> (8 + 4 * i)) & 15];
        return QString::fromLatin1(chars, n);
    }
    case Block: {
        const quint32 *head = blockHead();
        const int n = int(*head >> 1);
        if (*head & 1)
            return QString(reinterpret_cast<const QChar *>(head + 1), n);
        return QString::fromLatin1(reinterpret_cast<const char *>(head + 1), n);
    }
    }
    return QString();
}

int RowText::size() const
{
    switch (kind()) {
    case String: return m_string.size();
    case Inline: return int((bits() >> 2) & 7);
    case Packed: return int((bits() >> 2) & 15);
    case Block: return int(*blockHead() >> 1);
    }
    return 0;
}

bool RowText::operator==(const RowText &other) const
{
    if (bits() == other.bits())
        return true;
    if (kind() == other.kind() && (kind() == Inline || kind() == Packed))
        return false; // the same characters give the same word
    if (kind() == Block && other.kind() == Block) {
        const quint32 *a = blockHead();
        const quint32 *b = other.blockHead();
        if (*a != *b)
            return false;
        const size_t bytes = size_t(*a >> 1) * ((*a & 1) ? 2 : 1);
        return std::memcmp(a + 1, b + 1, bytes) == 0;
    }
    return toString() == other.toString();
}

void RowText::holdBlock(const void *text) { blockCounter(text)->ref(); }

void RowText::dropBlock(const void *text) { dropBlockReference(text); }
