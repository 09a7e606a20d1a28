#pragma once
// The holdings of a register date summed once, so that the overview's statistics by holder type
// and by region and its holder-list counts read a few hundred rows instead of every holding of
// the date (holdingSummaryTable).
//
// Rows per (stockCode, currentAnalyzeDate):
// - kind 1 (KindType): per holder-type code, the sums and count of the holdings joined with their
//   holder-type rows (a holding counts once per type row, as the statistics by type count it);
// - kind 2 (KindRegion): per holderInfoTable region and set of type codes, the sums and count of
//   the holdings joined with their holderInfoTable rows, for holdings with at least one
//   holder-type row; the set is written as char(30) code char(31) per type row, so that a type
//   filter matches a holding once however many of its types it names;
// - kind 0 (KindComplete): the date is summed completely. Readers use the other rows only then.
//
// Kept sound by triggers in the database itself: any change of a holding row (its stock, date,
// identity, holder or figures) drops the summary of its date, any change of a holder-type row or
// of a holderInfoTable row's holder or region drops the whole summary. Every writer, whatever
// path or program version it comes from, therefore leaves no stale row behind; a reader sums a
// missing date again once and stores it.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class dbHoldingSummary
{
public:
    enum Kind { KindComplete = 0, KindType = 1, KindRegion = 2 };

    // Creates the table, its index and the triggers where they are missing. When a trigger had
    // to be created (a database of an earlier version, or a table rebuilt by an upgrade), the
    // rows present are dropped, since writes without the trigger may have left them stale.
    static bool ensureSchema(QSqlDatabase db);
    // Names of the triggers that keep the summary sound.
    static QStringList triggerNames();

    // True when the summary of the date is complete, after summing it if it was missing. False
    // when the database has no summary table or the rows cannot be stored (a read-only file, a
    // failed statement): the caller then reads the holdings themselves.
    static bool ready(QSqlDatabase db, const QString &stockCode, const QString &date);
    // Sums the date again and stores it in one transaction (nested in an open one if any).
    static bool rebuild(QSqlDatabase db, const QString &stockCode, const QString &date);

    // " AND (...)" matching the region rows (alias-free column holderTypeSet) of a holding with
    // at least one of the type codes, each bound into values; empty for no codes.
    static QString typeSetCondition(const QStringList &typeCodes, QVariantMap &values);
};
