#pragma once
// The keys of the register being imported, as the table "temp.lumoIdentityKeys"
// (certificateId, IDNumber, accountName, universalAccount, address) that the identity look-ups
// join the stored rows to: a read-only virtual table over the keys of the register's rows,
// worked out once (by a few threads for a large register) and kept in a few blocks of memory
// for as long as the look-ups run, so that they are neither inserted into a table nor bound row
// by row. An empty certificate id, name or address is given as the empty text and again as
// NULL, one row for each way of taking them (a stored NULL stands for the empty text).
#include <QString>
#include <functional>
#include <memory>

class QSqlDatabase;
class BoundValues;

namespace registerkeys {

struct Slot;

// The keys of the k-th row: certificate id, ID number, name, one-code account and address as
// texts, in that order; returns which of certificate id (1), name (2) and address (4) are
// empty. Called on several threads at once: it must only read.
using Source = std::function<int(int k, BoundValues *keys)>;

// The module the table is made with ("CREATE VIRTUAL TABLE temp.lumoIdentityKeys USING
// lumoRegisterKeys"), registered on the connection at most once. Until a register is attached,
// a scan of the table fails: it never reads as "no keys".
bool ensureModule(const QSqlDatabase &db, QString *error);

// While it lives, the table of `db` holds the keys of the `rows` rows of `source`, worked out
// when it is made (what that throws, no memory, is thrown by the constructor). Its end frees
// them and ends every scan still open: a scan read afterwards fails.
class Attachment
{
public:
    Attachment(const QSqlDatabase &db, int rows, const Source &source);
    ~Attachment();
    Attachment(const Attachment &) = delete;
    Attachment &operator=(const Attachment &) = delete;
    // False when the connection has no module to attach to (ensureModule did not run or failed).
    bool attached() const { return bool(m_slot); }

private:
    std::shared_ptr<Slot> m_slot;
};

} // namespace registerkeys
