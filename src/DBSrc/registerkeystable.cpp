#include "registerkeystable.h"

#include "rowsahead.h"
#include "sqlitestatement.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <set>
#include <sys/mman.h>
#include <sqlite3.h>
#include <unordered_map>

namespace registerkeys {

struct Cursor;

// Memory taken from the system in blocks of its own and given back whole. The keys are many
// megabytes that live for a second: taken through malloc, their release would raise its
// threshold for mapping large blocks, and the memory of the rows that go in afterwards would
// then grow in its heap instead of going back as it is freed.
class MappedBlocks
{
public:
    MappedBlocks() = default;
    MappedBlocks(const MappedBlocks &) = delete;
    MappedBlocks &operator=(const MappedBlocks &) = delete;
    MappedBlocks(MappedBlocks &&other) noexcept { swap(other); }
    MappedBlocks &operator=(MappedBlocks &&other) noexcept
    {
        swap(other);
        return *this;
    }
    ~MappedBlocks()
    {
        for (const auto &block : m_blocks)
            munmap(block.first, block.second);
    }
    // Room for `size` contiguous bytes, at a multiple of 8 from the block's start when
    // `aligned`. Throws std::bad_alloc when the system has no memory to give.
    char *take(size_t size, bool aligned = false)
    {
        const size_t pad = aligned ? (8 - (m_used % 8)) % 8 : 0;
        if (m_blocks.empty() || pad + size > m_blocks.back().second - m_used) {
            m_blocks.reserve(m_blocks.size() + 1);
            const size_t length = std::max(size, kBlock);
            void *block = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (block == MAP_FAILED)
                throw std::bad_alloc();
            m_blocks.emplace_back(static_cast<char *>(block), length);
            m_used = 0;
            return take(size, aligned);
        }
        char *at = m_blocks.back().first + m_used + pad;
        m_used += pad + size;
        return at;
    }

private:
    static constexpr size_t kBlock = size_t(4) << 20;
    void swap(MappedBlocks &other) noexcept
    {
        std::swap(m_blocks, other.m_blocks);
        std::swap(m_used, other.m_used);
    }
    std::vector<std::pair<char *, size_t>> m_blocks;
    size_t m_used = 0; // of the last block
};

// What the table of one connection reads: the keys of the register attached to it, worked out
// once, and its open scans. Touched on the connection's thread only.
struct Slot
{
    // The keys of a stretch of rows: per row, which keys are empty (a byte, with
    // kCertificateIsId), then the five texts, each as its byte count (4 bytes) and its bytes;
    // a certificate id that is the ID number is not repeated.
    struct Stretch
    {
        int first = 0;
        const char **rowAt = nullptr; // where each row's keys start
        MappedBlocks memory;
    };
    bool attached = false;
    int rows = 0;
    std::vector<Stretch> stretches;
    std::set<Cursor *> open;
};

namespace {

constexpr char kModuleName[] = "lumoRegisterKeys";
constexpr int kEmptyKeys = 7;
constexpr int kCertificateIsId = 8;

// The module's registration on one connection, dropped when the connection closes.
struct Registration
{
    sqlite3 *db;
    std::shared_ptr<Slot> slot;
};
std::mutex g_mutex;
std::unordered_map<sqlite3 *, std::shared_ptr<Slot>> g_slots;

void dropRegistration(void *p)
{
    auto *registration = static_cast<Registration *>(p);
    {
        const std::lock_guard<std::mutex> lock(g_mutex);
        const auto it = g_slots.find(registration->db);
        if (it != g_slots.end() && it->second == registration->slot)
            g_slots.erase(it);
    }
    delete registration;
}

std::shared_ptr<Slot> slotOf(sqlite3 *db)
{
    const std::lock_guard<std::mutex> lock(g_mutex);
    const auto it = g_slots.find(db);
    return it == g_slots.end() ? nullptr : it->second;
}

struct Table : sqlite3_vtab
{
    std::shared_ptr<Slot> slot;
};

} // namespace

struct Cursor : sqlite3_vtab_cursor
{
    std::shared_ptr<Slot> slot;
    int rows = 0;
    int k = 0;
    size_t stretch = 0;
    int variant = 0; // which of the empty certificate id (1), name (2), address (4) are NULL
    const char *current = nullptr; // the row's keys
    bool cutOff = false; // the register was detached while the scan was open
};

namespace {

const char kGone[] = "the register's look-up keys are not at hand";

int failed(sqlite3_vtab_cursor *cursor, const char *text)
{
    sqlite3_free(cursor->pVtab->zErrMsg);
    cursor->pVtab->zErrMsg = sqlite3_mprintf("%s", text);
    return SQLITE_ERROR;
}

int connectTable(sqlite3 *db, void *aux, int, const char *const *, sqlite3_vtab **out, char **)
{
    const int rc = sqlite3_declare_vtab(
        db, "CREATE TABLE x(certificateId TEXT, IDNumber TEXT, accountName TEXT, universalAccount TEXT, address TEXT)");
    if (rc != SQLITE_OK)
        return rc;
    sqlite3_vtab_config(db, SQLITE_VTAB_DIRECTONLY); // never read from the file's own schema
    auto *table = new (std::nothrow) Table();
    if (!table)
        return SQLITE_NOMEM;
    table->slot = static_cast<Registration *>(aux)->slot;
    *out = table;
    return SQLITE_OK;
}

// A method of its own, so that the table is never eponymous: it exists only as made in temp.
int createTable(sqlite3 *db, void *aux, int argc, const char *const *argv, sqlite3_vtab **out, char **error)
{
    return connectTable(db, aux, argc, argv, out, error);
}

int disconnectTable(sqlite3_vtab *table)
{
    delete static_cast<Table *>(table);
    return SQLITE_OK;
}

int bestIndex(sqlite3_vtab *, sqlite3_index_info *info)
{
    // Read whole, in the register's order; the look-ups join it first.
    info->estimatedCost = 1e6;
    info->estimatedRows = 1000000;
    return SQLITE_OK;
}

int openCursor(sqlite3_vtab *table, sqlite3_vtab_cursor **out)
{
    auto *cursor = new (std::nothrow) Cursor();
    if (!cursor)
        return SQLITE_NOMEM;
    cursor->slot = static_cast<Table *>(table)->slot;
    try {
        cursor->slot->open.insert(cursor);
    } catch (const std::bad_alloc &) {
        delete cursor;
        return SQLITE_NOMEM;
    }
    *out = cursor;
    return SQLITE_OK;
}

int closeCursor(sqlite3_vtab_cursor *base)
{
    auto *cursor = static_cast<Cursor *>(base);
    cursor->slot->open.erase(cursor);
    delete cursor;
    return SQLITE_OK;
}

// Points the cursor at its row k.
void reach(Cursor *cursor)
{
    const std::vector<Slot::Stretch> &stretches = cursor->slot->stretches;
    while (cursor->stretch + 1 < stretches.size() && cursor->k >= stretches[cursor->stretch + 1].first)
        ++cursor->stretch;
    const Slot::Stretch &s = stretches[cursor->stretch];
    cursor->current = s.rowAt[cursor->k - s.first];
}

int filter(sqlite3_vtab_cursor *base, int, const char *, int, sqlite3_value **)
{
    auto *cursor = static_cast<Cursor *>(base);
    cursor->current = nullptr;
    cursor->k = 0;
    cursor->stretch = 0;
    cursor->variant = 0;
    cursor->cutOff = false;
    const Slot &slot = *cursor->slot;
    if (!slot.attached)
        return failed(cursor, kGone);
    cursor->rows = slot.rows;
    if (cursor->rows > 0)
        reach(cursor);
    return SQLITE_OK;
}

int next(sqlite3_vtab_cursor *base)
{
    auto *cursor = static_cast<Cursor *>(base);
    if (cursor->cutOff || !cursor->current)
        return failed(cursor, kGone);
    // The next way of taking the empty keys (the subsets of `empty` in rising order), then the
    // next row.
    const int empty = static_cast<unsigned char>(*cursor->current) & kEmptyKeys;
    cursor->variant = (cursor->variant - empty) & empty;
    if (cursor->variant != 0)
        return SQLITE_OK;
    if (++cursor->k >= cursor->rows) {
        cursor->current = nullptr;
        return SQLITE_OK;
    }
    reach(cursor);
    return SQLITE_OK;
}

int atEnd(sqlite3_vtab_cursor *base)
{
    const auto *cursor = static_cast<const Cursor *>(base);
    return !cursor->cutOff && cursor->k >= cursor->rows; // a cut-off scan fails on its next read
}

int column(sqlite3_vtab_cursor *base, sqlite3_context *context, int i)
{
    const auto *cursor = static_cast<const Cursor *>(base);
    if (cursor->cutOff || !cursor->current || i < 0 || i > 4) {
        sqlite3_result_error(context, kGone, -1);
        return SQLITE_ERROR;
    }
    static const int nullBit[5] = {1, 0, 2, 0, 4}; // certificate id, ID number, name, one-code, address
    if (cursor->variant & nullBit[i]) {
        sqlite3_result_null(context);
        return SQLITE_OK;
    }
    const int from = *cursor->current & kCertificateIsId ? 1 : 0;
    const int wanted = qMax(i, from);
    const char *at = cursor->current + 1;
    quint32 size = 0;
    for (int j = from;; ++j) {
        std::memcpy(&size, at, sizeof size);
        at += sizeof size;
        if (j == wanted)
            break;
        at += size;
    }
    sqlite3_result_text(context, at, int(size), SQLITE_TRANSIENT);
    return SQLITE_OK;
}

int rowid(sqlite3_vtab_cursor *base, sqlite3_int64 *out)
{
    const auto *cursor = static_cast<const Cursor *>(base);
    *out = sqlite3_int64(cursor->k) * 8 + cursor->variant;
    return SQLITE_OK;
}

sqlite3_module makeModule()
{
    sqlite3_module m{};
    m.iVersion = 0;
    m.xCreate = createTable;
    m.xConnect = connectTable;
    m.xBestIndex = bestIndex;
    m.xDisconnect = disconnectTable;
    m.xDestroy = disconnectTable;
    m.xOpen = openCursor;
    m.xClose = closeCursor;
    m.xFilter = filter;
    m.xNext = next;
    m.xEof = atEnd;
    m.xColumn = column;
    m.xRowid = rowid;
    return m;
}

const sqlite3_module kModule = makeModule();

} // namespace

bool ensureModule(const QSqlDatabase &db, QString *error)
{
    sqlite3 *handle = sqliteHandle(db);
    if (!handle) {
        *error = QStringLiteral("the connection is no open SQLite connection");
        return false;
    }
    if (slotOf(handle))
        return true;
    auto *registration = new Registration{handle, std::make_shared<Slot>()};
    {
        const std::lock_guard<std::mutex> lock(g_mutex);
        g_slots[handle] = registration->slot;
    }
    // On failure SQLite drops the registration itself.
    const int rc = sqlite3_create_module_v2(handle, kModuleName, &kModule, registration, dropRegistration);
    if (rc != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errstr(rc));
        return false;
    }
    return true;
}

Attachment::Attachment(const QSqlDatabase &db, int rows, const Source &source)
{
    sqlite3 *handle = sqliteHandle(db);
    std::shared_ptr<Slot> slot = handle ? slotOf(handle) : nullptr;
    if (!slot)
        return;
    rows = qMax(rows, 0);
    const int n = sliceThreadsFor(rows);
    std::vector<Slot::Stretch> stretches(static_cast<size_t>(n));
    workInSlices(rows, n, [&](int slice, int first, int end) {
        Slot::Stretch &stretch = stretches[size_t(slice)];
        stretch.first = first;
        stretch.rowAt = reinterpret_cast<const char **>(
            stretch.memory.take(sizeof(const char *) * size_t(end - first), true));
        BoundValues keys;
        for (int k = first; k < end; ++k) {
            const int empty = source(k, &keys) & kEmptyKeys;
            int size[5] = {};
            const char *text[5];
            for (int i = 0; i < 5; ++i)
                text[i] = keys.textAt(i, &size[i]);
            const bool certificateIsId = text[0] && text[1] && size[0] == size[1]
                && std::memcmp(text[0], text[1], size_t(size[0])) == 0;
            const int from = certificateIsId ? 1 : 0;
            size_t bytes = 1;
            for (int i = from; i < 5; ++i)
                bytes += sizeof(quint32) + size_t(size[i]);
            char *at = stretch.memory.take(bytes);
            char *to = at;
            *to++ = char(empty | (certificateIsId ? kCertificateIsId : 0));
            for (int i = from; i < 5; ++i) {
                const quint32 count = quint32(size[i]); // 0 for a NULL
                std::memcpy(to, &count, sizeof count);
                to += sizeof count;
                if (count > 0)
                    std::memcpy(to, text[i], count);
                to += count;
            }
            stretch.rowAt[k - first] = at;
        }
    });
    m_slot = std::move(slot);
    m_slot->stretches = std::move(stretches);
    m_slot->rows = rows;
    m_slot->attached = true;
}

Attachment::~Attachment()
{
    if (!m_slot)
        return;
    for (Cursor *cursor : m_slot->open) {
        cursor->current = nullptr;
        cursor->cutOff = true;
    }
    m_slot->attached = false;
    m_slot->rows = 0;
    std::vector<Slot::Stretch>().swap(m_slot->stretches); // the keys' memory goes now
}

} // namespace registerkeys
