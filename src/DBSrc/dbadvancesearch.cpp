/*
 * Reads and writes saved searches, each a base row plus its criteria rows tied together by id, and
 * reads the reference code lists. Every method works on the shared connection g_workDb. Reads
 * build new records from the query rows and give an empty result on failure. Save and delete chain
 * their statements through one ok flag inside a transaction, so the first failure skips the rest
 * including the commit, and then record the cause in m_failureKind.
 */
#include "dbadvancesearch.h"

#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbtransaction.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QSqlQuery>
#include <QVariant>

QList<QCOM_SearchBaseInfoItem *> dbAdvanceSearch::getSearchBaseInfo(const QString &searchBelonged,
                                                                    const QString &stockCode)
{
    LOG_START("Param:%s,%s", searchBelonged.toUtf8().constData(), stockCode.toUtf8().constData());
    QList<QCOM_SearchBaseInfoItem *> rows;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    QStringLiteral("SELECT id, name FROM searchBaseInfoTable "
                                   "WHERE searchBelonged = :searchBelonged AND stockCode = :stockCode"),
                    {{QStringLiteral(":searchBelonged"), searchBelonged}, {QStringLiteral(":stockCode"), stockCode}})) {
        while (query.next()) {
            auto *item = new QCOM_SearchBaseInfoItem;
            item->id = query.value(0).toString();
            item->name = query.value(1).toString();
            rows << item;
        }
    }
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

// QMap sorts by key, so the tags come out in text order of their ids whatever order the rows had.
// Should two rows share an id, the later name replaces the earlier one.
QMap<QString, QString> dbAdvanceSearch::getSearchTagMap(const QString &searchBelonged, const QString &stockCode)
{
    QMap<QString, QString> tags;
    const QList<QCOM_SearchBaseInfoItem *> rows = getSearchBaseInfo(searchBelonged, stockCode);
    for (const QCOM_SearchBaseInfoItem *row : rows)
        tags.insert(row->id, row->name);
    // The map holds its own copies of the strings, so the records can be freed here; the caller
    // gets nothing to delete.
    qDeleteAll(rows);
    return tags;
}

// An unknown id and a failed read both give an empty list, so the result alone cannot tell them
// apart.
QList<QCOM_SearchConditionItem *> dbAdvanceSearch::getSearchConditionList(const QString &id)
{
    LOG_START("Param:%s", id.toUtf8().constData());
    QList<QCOM_SearchConditionItem *> rows;
    QSqlQuery query(g_workDb);
    // Stored order is insertion order: rowid.
    if (dbsql::exec(query,
                    QStringLiteral("SELECT distinguish, searchCondition FROM searchConditionTable WHERE id = :id "
                                   "ORDER BY rowid"),
                    {{QStringLiteral(":id"), id}})) {
        while (query.next())
            rows << new QCOM_SearchConditionItem(QString(), query.value(0).toString(), query.value(1).toString());
    }
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

// Old criteria are deleted first, then the new ones inserted, then the base row written. An empty
// list is valid and leaves a saved search without criteria. Nothing here counts against
// kMaxSavedSearches, so a caller that keeps to the limit must check it before saving.
bool dbAdvanceSearch::saveSearchConditionList(const QString &id, const QString &name, const QString &searchBelonged,
                                              const QString &stockCode,
                                              const QList<QCOM_SearchConditionItem *> &conditions)
{
    LOG_START("Param:%s,%s,%s,%s,%d", id.toUtf8().constData(), name.toUtf8().constData(),
              searchBelonged.toUtf8().constData(), stockCode.toUtf8().constData(), int(conditions.size()));
    // A saved search is its base row and its whole set of criteria: both are written or neither.
    DbTransaction transaction(g_workDb);
    // Without this delete a second save would add its criteria to the old ones. A first save
    // matches no row here, which is still a success.
    bool ok = transaction.isActive()
        && dbsql::exec(g_workDb, QStringLiteral("DELETE FROM searchConditionTable WHERE id = :id"),
                       {{QStringLiteral(":id"), id}});
    if (ok) {
        QSqlQuery insert(g_workDb);
        ok = insert.prepare(QStringLiteral("INSERT INTO searchConditionTable (id, distinguish, searchCondition) "
                                           "VALUES (:id, :distinguish, :searchCondition)"));
        if (!ok)
            dbsql::logFailure(insert.lastQuery(), QStringLiteral("prepare failed"));
        for (int i = 0; ok && i < conditions.size(); ++i) {
            // Null entries are skipped and do not fail the save.
            const QCOM_SearchConditionItem *c = conditions.at(i);
            if (!c)
                continue;
            // The row takes the record's own id, not the parameter. The two must be equal, since
            // reading, replacing and deleting criteria all look them up by the id of the saved
            // search.
            insert.bindValue(QStringLiteral(":id"), c->id);
            insert.bindValue(QStringLiteral(":distinguish"), c->distinguish);
            insert.bindValue(QStringLiteral(":searchCondition"), c->searchCondition);
            ok = dbsql::execPrepared(insert);
        }
    }
    // OR REPLACE lets one statement serve both a new search and a changed one: a row that clashes
    // on a unique key is replaced instead of failing the save.
    ok = ok
        && dbsql::exec(g_workDb,
                       QStringLiteral("INSERT OR REPLACE INTO searchBaseInfoTable (id, name, searchBelonged, stockCode) "
                                      "VALUES (:id, :name, :searchBelonged, :stockCode)"),
                       {{QStringLiteral(":id"), id},
                        {QStringLiteral(":name"), name},
                        {QStringLiteral(":searchBelonged"), searchBelonged},
                        {QStringLiteral(":stockCode"), stockCode}});
    ok = ok && transaction.commit();
    // Read before the scope rolls back: the failed statement's cause, or the scope's own.
    m_failureKind = ok ? dbfailure::Kind::None
                       : dbfailure::firstKnown(transaction.failure(), dbfailure::lastFailureOf(g_workDb));
    LOG_END("Return:%d", ok ? 1 : 0);
    return ok;
}

// Criteria are matched by id alone and the base row by id and stock, so both arguments must
// describe the same saved search. Deleting an id that has no rows also returns true, because a
// DELETE that matches nothing is not an error.
bool dbAdvanceSearch::deleteSearchCondition(const QString &id, const QString &stockCode)
{
    LOG_START("Param:%s,%s", id.toUtf8().constData(), stockCode.toUtf8().constData());
    DbTransaction transaction(g_workDb);
    bool ok = transaction.isActive()
        && dbsql::exec(g_workDb, QStringLiteral("DELETE FROM searchConditionTable WHERE id = :id"),
                       {{QStringLiteral(":id"), id}})
        && dbsql::exec(g_workDb,
                       QStringLiteral("DELETE FROM searchBaseInfoTable WHERE id = :id AND stockCode = :stockCode"),
                       {{QStringLiteral(":id"), id}, {QStringLiteral(":stockCode"), stockCode}});
    ok = ok && transaction.commit();
    // Read before the scope rolls back: the failed statement's cause, or the scope's own.
    m_failureKind = ok ? dbfailure::Kind::None
                       : dbfailure::firstKnown(transaction.failure(), dbfailure::lastFailureOf(g_workDb));
    LOG_END("Return:%d", ok ? 1 : 0);
    return ok;
}

QList<QCOM_CommonCodeItem *> dbAdvanceSearch::getProjectList(const QString &classifyCode)
{
    LOG_START("Param:%s", classifyCode.toUtf8().constData());
    QList<QCOM_CommonCodeItem *> rows;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    QStringLiteral("SELECT projectCode, projectName FROM commonCodeTable "
                                   "WHERE classifyCode = :classifyCode ORDER BY rowid"),
                    {{QStringLiteral(":classifyCode"), classifyCode}})) {
        while (query.next()) {
            auto *item = new QCOM_CommonCodeItem;
            item->projectCode = query.value(0).toString();
            item->projectName = query.value(1).toString();
            rows << item;
        }
    }
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

// Reads all lists with one query and cuts the rows into runs of equal classifyCode. For rows A, A,
// B the change to B stores A with two pairs, and the end of the loop stores B with one.
QMap<QString, QList<QPair<QString, QString>>> dbAdvanceSearch::getProjectMap()
{
    LOG_START("%s", "");
    QMap<QString, QList<QPair<QString, QString>>> map;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    QStringLiteral("SELECT classifyCode, projectCode, projectName FROM commonCodeTable ORDER BY rowid"))) {
        QString runCode;
        QList<QPair<QString, QString>> run;
        // Keeps the first row from looking like a change of code, which would store an empty list
        // under the still empty runCode.
        bool inRun = false;
        while (query.next()) {
            const QString code = query.value(0).toString();
            if (inRun && code != runCode) {
                map.insert(runCode, run);
                // The map has its own copy of the finished run by now, so clearing starts the next
                // one without touching it.
                run.clear();
            }
            runCode = code;
            inRun = true;
            run.append({query.value(1).toString(), query.value(2).toString()});
        }
        // The last run has no following row to trigger its insert and would be lost without this
        // step. The guard keeps an empty table from adding an entry.
        if (inRun)
            map.insert(runCode, run);
    }
    LOG_END("Return:%d", int(map.size()));
    return map;
}

// Code "3" at 2024-05-06 07:08:09.010 gives "320240506070809010". The time part has a fixed width
// of 17 digits with a 24-hour clock, which is why text order equals time order within one
// host-form code. Two calls with the same code in the same millisecond give the same id.
QString dbAdvanceSearch::createSearchId(const QString &searchBelonged, const QDateTime &at)
{
    return searchBelonged + at.toString(QStringLiteral("yyyyMMddhhmmsszzz"));
}
