#include "registerkeystable.h"

#include "rowsahead.h"
#include "sqlitestatement.h"

#include <mutex>
#include <new>
#include <set>
#include <sqlite3.h>
#include <unordered_map>

namespace registerkeys {

struct Cursor;

// What the table of one connection reads: the register attached to it, and its open scans.
// Touched on the connection's thread only (the rows ahead copy the source).
struct Slot
{
    int rows = 0;
    Source source;
    bool attached = false;
    std::set<Cursor *> open;
};

namespace {

constexpr char kModuleName[] = "lumoRegisterKeys";
constexpr int kNullPlace = 5; // the NULL the source puts after the five texts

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

struct Keys
{
    BoundValues bound;
    int empty = 0;
};

struct Table : sqlite3_vtab
{
    std::shared_ptr<Slot> slot;
};

} // namespace

struct Cursor : sqlite3_vtab_cursor
{
    std::shared_ptr<Slot> slot;
    std::unique_ptr<RowsAhead<Keys>> ahead;
    int rows = 0;
    int k = 0;
    int variant = 0; // which of the empty certificate id (1), name (2), address (4) are NULL
    const Keys *current = nullptr;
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
    delete cursor; // waits for the rows being worked out ahead
    return SQLITE_OK;
}

// The keys of row k, or a failure.
int reach(Cursor *cursor, int k)
{
    try {
        cursor->current = &cursor->ahead->at(k);
        return SQLITE_OK;
    } catch (const std::bad_alloc &) {
        cursor->current = nullptr;
        return SQLITE_NOMEM;
    } catch (...) {
        cursor->current = nullptr;
        return failed(cursor, "the register's look-up keys could not be worked out");
    }
}

int filter(sqlite3_vtab_cursor *base, int, const char *, int, sqlite3_value **)
{
    auto *cursor = static_cast<Cursor *>(base);
    cursor->ahead.reset();
    cursor->current = nullptr;
    cursor->k = 0;
    cursor->variant = 0;
    cursor->cutOff = false;
    const Slot &slot = *cursor->slot;
    if (!slot.attached)
        return failed(cursor, kGone);
    cursor->rows = slot.rows;
    try {
        cursor->ahead.reset(new RowsAhead<Keys>(slot.rows, [source = slot.source](int k, Keys *out) {
            out->empty = source(k, &out->bound);
        }));
    } catch (const std::bad_alloc &) {
        return SQLITE_NOMEM;
    }
    return cursor->rows > 0 ? reach(cursor, 0) : SQLITE_OK;
}

int next(sqlite3_vtab_cursor *base)
{
    auto *cursor = static_cast<Cursor *>(base);
    if (cursor->cutOff || !cursor->current)
        return failed(cursor, kGone);
    // The next way of taking the empty keys (the subsets of `empty` in rising order), then the
    // next row.
    const int empty = cursor->current->empty;
    cursor->variant = (cursor->variant - empty) & empty;
    if (cursor->variant != 0)
        return SQLITE_OK;
    if (++cursor->k >= cursor->rows) {
        cursor->current = nullptr;
        return SQLITE_OK;
    }
    return reach(cursor, cursor->k);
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
    cursor->current->bound.result(context, cursor->variant & nullBit[i] ? kNullPlace : i);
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

Attachment::Attachment(const QSqlDatabase &db, int rows, Source source)
{
    sqlite3 *handle = sqliteHandle(db);
    m_slot = handle ? slotOf(handle) : nullptr;
    if (!m_slot)
        return;
    m_slot->rows = rows;
    m_slot->source = std::move(source);
    m_slot->attached = true;
}

Attachment::~Attachment()
{
    if (!m_slot)
        return;
    for (Cursor *cursor : m_slot->open) {
        cursor->ahead.reset(); // no thread reads the rows once this returns
        cursor->current = nullptr;
        cursor->cutOff = true;
    }
    m_slot->attached = false;
    m_slot->source = nullptr;
    m_slot->rows = 0;
}

} // namespace registerkeys
