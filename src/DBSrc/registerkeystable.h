#pragma once
// The keys of the register being imported, as the table "temp.lumoRegisterKeys"
// (certificateId, IDNumber, accountName, universalAccount, address): a read-only virtual table
// over the register's own rows, from which the identity look-ups fill their key table in one
// statement. A scan works out the keys of the rows ahead on a thread of its own and hands each
// to SQLite as it reads it, so the keys are neither bound row by row nor held in memory all at
// once. An empty certificate id, name or address is given as the empty text and again as NULL,
// one row for each way of taking them (a stored NULL stands for the empty text).
#include <QString>
#include <functional>
#include <memory>

class QSqlDatabase;
class BoundValues;

namespace registerkeys {

struct Slot;

// The keys of the k-th row: certificate id, ID number, name, one-code account and address as
// texts, then a NULL, in that order; returns which of certificate id (1), name (2) and address
// (4) are empty. Called on the threads that work rows out ahead: it must only read.
using Source = std::function<int(int k, BoundValues *keys)>;

// The module the table is made with ("CREATE VIRTUAL TABLE temp.lumoRegisterKeys USING
// lumoRegisterKeys"), registered on the connection at most once. Until a register is attached,
// a scan of the table fails: it never reads as "no keys".
bool ensureModule(const QSqlDatabase &db, QString *error);

// While it lives, the table of `db` holds the keys of `rows` rows of `source`. Its end ends
// every scan still open (a scan read afterwards fails), so nothing reads the rows after it.
class Attachment
{
public:
    Attachment(const QSqlDatabase &db, int rows, Source source);
    ~Attachment();
    Attachment(const Attachment &) = delete;
    Attachment &operator=(const Attachment &) = delete;
    // False when the connection has no module to attach to (ensureModule did not run or failed).
    bool attached() const { return bool(m_slot); }

private:
    std::shared_ptr<Slot> m_slot;
};

} // namespace registerkeys
