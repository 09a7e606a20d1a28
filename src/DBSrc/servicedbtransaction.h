#pragma once
// Statement helpers of the service tables on the "work" connection: every failing statement
// is logged with its SQL and the driver's error. Transactions are DbTransaction scopes.
//
// Replies of the online service (prices, margin figures, share changes, fund products) are
// written through runServiceWrite. An import stores a register in one transaction and lets
// events through between its rows, so a reply may arrive while it is open; written then, the
// reply's rows would become part of the import and vanish with it when the import fails.
// While an import transaction is open such a write waits, and it runs in a transaction of its
// own as soon as the last import transaction has ended, committed or rolled back. A long work
// on the main thread (an export, a report, an import: common/LongWork.h) lets replies in while
// it keeps the window painted; their writes wait for its end in the same way.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <functional>

QSqlDatabase serviceWorkDb();


// Executes a prepared query; on failure logs the SQL and the driver's error.
bool execLogged(QSqlQuery &query);
bool prepareLogged(QSqlQuery &query, const QString &sql);
// A null text is bound as NULL, anything else as text.
QVariant textOrNull(const QString &text);

// Runs write now when no import transaction is open and no long work runs; else keeps it for
// the end of the import or the work. The write must own what it writes (copies of the reply's records, never the
// caller's pointers) and open its own transaction. True: written now, or kept; false: written
// now and failed.
bool runServiceWrite(const QString &what, std::function<bool()> write);
// Runs the kept writes in arrival order, unless an import transaction is open or a long work
// runs (then they keep waiting). The import transaction calls it when it has ended, the long
// work when it has.
void runPendingServiceWrites();
// Writes waiting for an import to end.
int pendingServiceWriteCount();
