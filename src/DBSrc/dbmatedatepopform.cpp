/*
 * Lists the register dates of a stock that have no partner yet, and joins an A date with a B date.
 * mateDates works in one transaction: it marks both dates with the A date, reads the holders of
 * the merged view in order of holding, and then writes their positions back as ranks. Errors go
 * through fail(), which keeps text and cause for the caller.
 */
#include "DBSrc/dbmatedatepopform.h"

#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbtransaction.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

// Returns false whatever it is given, so that a caller can note the error and leave in one
// statement. With kind None the cause is asked of the connection, so call it before another
// statement runs there.
bool dbMateDatePopForm::fail(const QString &what, dbfailure::Kind kind)
{
    m_lastError = what;
    m_failureKind = kind == dbfailure::Kind::None ? dbfailure::lastFailureOf(g_workDb) : kind;
    LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "Error:%s", what.toUtf8().constData());
    return false;
}

QList<QCOM_MateDateItem *> dbMateDatePopForm::getMateDateList(const QString &stockCode)
{
    LOG_START("Param:%s", stockCode.toUtf8().constData());
    QList<QCOM_MateDateItem *> list;
    QSqlQuery q(g_workDb);
    // Several register files of one date become one entry with their names joined by commas. A
    // date drops out of the list once syncAnalyzeDate is set.
    q.prepare(QStringLiteral("SELECT currentAnalyzeDate, group_concat(analyzeFileName) AS subAnalyzeFileName "
                             "FROM analyzeFileTable WHERE stockCode = :stockCode AND syncAnalyzeDate IS NULL "
                             "GROUP BY currentAnalyzeDate ORDER BY currentAnalyzeDate DESC"));
    q.bindValue(QStringLiteral(":stockCode"), stockCode);
    if (!dbsql::execPrepared(q)) {
        fail(q.lastQuery() + QStringLiteral(": ") + q.lastError().text());
        return list;
    }
    while (q.next())
        list.append(new QCOM_MateDateItem{q.value(0).toString(), q.value(1).toString()});
    LOG_END("%s", "");
    return list;
}

bool dbMateDatePopForm::mateDates(const QString &aDate, const QString &bDate)
{
    LOG_START("Param:%s,%s", aDate.toUtf8().constData(), bDate.toUtf8().constData());
    const QString aCode = g_appConfig ? g_appConfig->aShareCode : QString();
    const QString bCode = g_appConfig ? g_appConfig->bShareCode : QString();
    DbTransaction transaction(g_workDb, DbTransaction::Write);
    if (!transaction.isActive())
        return fail(QStringLiteral("cannot begin a transaction"), transaction.failure());
    // On success || stops at true; on failure fail() notes the statement with its error and
    // supplies the false.
    auto run = [this](QSqlQuery &q) {
        return dbsql::execPrepared(q) || fail(q.lastQuery() + QStringLiteral(": ") + q.lastError().text());
    };

    // Both dates must be imported and still unmatched, so a pair is never written over another.
    QSqlQuery pair(g_workDb);
    pair.prepare(QStringLiteral("UPDATE analyzeFileTable SET syncAnalyzeDate = :ADate WHERE currentAnalyzeDate = "
                                ":date AND stockCode = :stockCode AND syncAnalyzeDate IS NULL"));
    // Both passes store aDate; only the date and the stock code searched for change. The shared
    // value is what makes the two dates a pair.
    for (const auto &side : {qMakePair(aDate, aCode), qMakePair(bDate, bCode)}) {
        pair.bindValue(QStringLiteral(":ADate"), aDate);
        pair.bindValue(QStringLiteral(":date"), side.first);
        pair.bindValue(QStringLiteral(":stockCode"), side.second);
        if (!run(pair))
            return false;
        // An UPDATE that finds no row is no SQL error, so the row count has to reveal it.
        if (pair.numRowsAffected() < 1)
            return fail(QStringLiteral("register date not imported or already matched: ") + side.first, dbfailure::Kind::Other);
    }

    QSqlQuery view(g_workDb);
    view.prepare(QStringLiteral("SELECT holderId FROM holdingDetailTableView WHERE currentAnalyzeDate = :ADate "
                                "ORDER BY totalCount DESC, accountName ASC, holderId ASC"));
    view.bindValue(QStringLiteral(":ADate"), aDate);
    if (!run(view))
        return false;
    // The ids are copied out and the SELECT is finished first, so that no read is open while the
    // ranks are written.
    QList<QVariant> holders;
    while (view.next())
        holders.append(view.value(0));
    view.finish();
    QSqlQuery rank(g_workDb);
    rank.prepare(QStringLiteral("UPDATE holdingDetailTable SET currentRankABUnion = :rank WHERE holderId = :holderId "
                                "AND ((currentAnalyzeDate = :ADate AND stockCode = :aCode) OR "
                                "(currentAnalyzeDate = :BDate AND stockCode = :bCode))"));
    // Ranks follow list order: for holders 7 and 3, holder 7 gets 1 and holder 3 gets 2, on the A
    // rows and the B rows alike.
    for (int i = 0; i < holders.size(); ++i) {
        rank.bindValue(QStringLiteral(":rank"), i + 1);
        rank.bindValue(QStringLiteral(":holderId"), holders.at(i));
        rank.bindValue(QStringLiteral(":ADate"), aDate);
        rank.bindValue(QStringLiteral(":aCode"), aCode);
        rank.bindValue(QStringLiteral(":BDate"), bDate);
        rank.bindValue(QStringLiteral(":bCode"), bCode);
        if (!run(rank))
            return false;
    }
    if (!transaction.commit())
        return fail(QStringLiteral("cannot commit"),
                    dbfailure::firstKnown(transaction.failure(), dbfailure::Kind::Other));
    LOG_END("Return:%d", int(holders.size()));
    return true;
}
