/*
 * Reads and writes holder labels and their conditions in the work database, and counts the rows
 * that label screens need. Everything goes through the shared connection g_workDb, which must be
 * open before a call. The reading methods build lists of heap items, and the counting ones share
 * one small helper that turns a single-value query into an int. Saving and deleting touch several
 * tables, so each runs inside one DbTransaction and reports the cause of a failure through an
 * optional pointer.
 */
#include "dblabeldefine.h"

#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbtransaction.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// Returns the first value of the first row as an int. A COUNT query yields one row even on an
// empty table, so an empty list means that nothing could be read; that gives 0 too, and a caller
// cannot tell it from a true count of zero.
int countOf(const QString &sql, const QVariantMap &values = QVariantMap())
{
    const QStringList v = dbsql::textColumn(g_workDb, sql, values);
    return v.isEmpty() ? 0 : v.first().toInt();
}

} // namespace

// The items are allocated here and not kept, so the caller has to delete them. An empty list
// stands both for a table without labels and for a query that failed.
QList<QCOM_HolderLabelItem *> dbLabelDefine::selectAllLabelInfoList()
{
    LOG_START("%s", "");
    QList<QCOM_HolderLabelItem *> rows;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query, QStringLiteral("SELECT labelCode, labelName, labelFixFlg FROM holderLabelMT "
                                          "ORDER BY labelCode ASC"))) {
        while (query.next()) {
            auto *item = new QCOM_HolderLabelItem;
            item->labelCode = query.value(0).toString();
            item->labelName = query.value(1).toString();
            item->labelFixFlg = query.value(2).toString();
            rows << item;
        }
    }
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

// Looks only at the company currently selected in g_appConfig. Three files spread over two dates
// give 2; rows whose date is NULL are not counted.
int dbLabelDefine::getAnalyzeFileCount()
{
    // A register date may have several files (an ordinary and a credit register): count dates.
    return countOf(QStringLiteral("SELECT COUNT(DISTINCT currentAnalyzeDate) FROM analyzeFileTable "
                                  "WHERE stockCode = :stockCode"),
                   {{QStringLiteral(":stockCode"), g_appConfig->currentStockCode}});
}

int dbLabelDefine::getLabelCount() { return countOf(QStringLiteral("SELECT COUNT(labelCode) FROM holderLabelMT")); }

// The query has no ORDER BY, so callers must not rely on the order of the items. They own the
// items, as with the label list.
QList<QCOM_CommonCodeItem *> dbLabelDefine::getProjectList(const QString &classifyCode)
{
    QList<QCOM_CommonCodeItem *> rows;
    QSqlQuery q(g_workDb);
    if (dbsql::exec(q, QStringLiteral("SELECT projectCode, projectName FROM commonCodeTable WHERE classifyCode = :classifyCode"),
                    {{QStringLiteral(":classifyCode"), classifyCode}})) {
        while (q.next()) {
            auto *item = new QCOM_CommonCodeItem;
            item->projectCode = q.value(0).toString();
            item->projectName = q.value(1).toString();
            rows << item;
        }
    }
    return rows;
}

// Leaves out the label being edited, so saving it under its unchanged name is not taken for a
// duplicate. In SQL a comparison with NULL is never true, so a NULL code would make the count 0
// whatever names exist.
int dbLabelDefine::getSameLabelNameCount(const QString &labelName, const QString &labelCode)
{
    return countOf(QStringLiteral("SELECT COUNT(labelCode) FROM holderLabelMT WHERE labelName = :labelName AND labelCode != :labelCode"),
                   {{QStringLiteral(":labelName"), labelName},
                    // A label never saved has no code: every other label counts (never bound as NULL).
                    {QStringLiteral(":labelCode"), labelCode.isNull() ? QStringLiteral("") : labelCode}});
}

// Conditions of one indicator come out next to each other, with the higher compareCode first. The
// caller owns the items.
QList<QCOM_LabelConditionItem *> dbLabelDefine::selectLabelIndicatorInfoList(const QString &labelCode)
{
    QList<QCOM_LabelConditionItem *> rows;
    QSqlQuery q(g_workDb);
    if (dbsql::exec(q, QStringLiteral("SELECT labelCode, indicatorCode, compareCode, conditionData FROM holderLabelConditionsTable "
                                      "WHERE labelCode = :labelCode ORDER BY indicatorCode ASC, compareCode DESC"),
                    {{QStringLiteral(":labelCode"), labelCode}})) {
        while (q.next()) {
            auto *item = new QCOM_LabelConditionItem;
            item->labelCode = q.value(0).toString();
            item->indicatorCode = q.value(1).toString();
            item->compareCode = q.value(2).toString();
            // A NULL value leaves conditionData as the new item has it, which keeps "no value"
            // apart from 0. Otherwise two decimals are written and a zero fraction is dropped: 10
            // becomes "10.00" and then "10", while 12.5 stays "12.50".
            if (!q.value(3).isNull())
                item->conditionData = QString::number(q.value(3).toDouble(), 'f', 2).remove(QStringLiteral(".00"));
            rows << item;
        }
    }
    return rows;
}

// Replaces the label's whole condition set instead of merging it: old rows are deleted, then the
// given ones inserted, then the label row is written. An empty list therefore leaves the label
// without conditions. On false the transaction was not committed.
bool dbLabelDefine::saveLabelIndicatorInfos(const QString &labelCode, const QString &labelName, const QString &labelFixFlg,
                                            const QList<QCOM_LabelConditionItem *> &conditions, dbfailure::Kind *failure)
{
    LOG_START("Param:%s,%d", labelCode.toUtf8().constData(), int(conditions.size()));
    if (failure)
        *failure = dbfailure::Kind::None;
    DbTransaction transaction(g_workDb);
    // The cause is read right after the failing statement, before the scope rolls back.
    auto failed = [failure, &transaction] {
        if (failure)
            *failure = dbfailure::firstKnown(transaction.failure(), dbfailure::lastFailureOf(g_workDb));
        return false;
    };
    if (!transaction.isActive())
        return failed();
    if (!dbsql::exec(g_workDb, QStringLiteral("DELETE FROM holderLabelConditionsTable WHERE labelCode = :labelCode"),
                     {{QStringLiteral(":labelCode"), labelCode}}))
        return failed();
    // Prepared once and bound again for each condition; every placeholder is set in each round, so
    // no value carries over from the row before.
    QSqlQuery insert(g_workDb);
    const QString sql = QStringLiteral("INSERT INTO holderLabelConditionsTable (labelCode, indicatorCode, compareCode, conditionData) "
                                       "VALUES (:labelCode, :indicatorCode, :compareCode, :conditionData)");
    if (!insert.prepare(sql)) {
        dbsql::logFailure(sql, QStringLiteral("prepare failed"));
        return failed();
    }
    for (const QCOM_LabelConditionItem *c : conditions) {
        // The row is stored under the item's own code, while the delete above used the labelCode
        // parameter. The caller must keep the two equal, or the rows land under another label.
        insert.bindValue(QStringLiteral(":labelCode"), c->labelCode);
        insert.bindValue(QStringLiteral(":indicatorCode"), c->indicatorCode);
        insert.bindValue(QStringLiteral(":compareCode"), c->compareCode);
        // An empty text is stored as NULL, the counterpart of the NULL test in
        // selectLabelIndicatorInfoList.
        insert.bindValue(QStringLiteral(":conditionData"),
                         c->conditionData.isEmpty() ? QVariant(QVariant::String) : QVariant(c->conditionData));
        if (!dbsql::execPrepared(insert))
            return failed();
    }
    if (!dbsql::exec(g_workDb,
                     QStringLiteral("INSERT OR REPLACE INTO holderLabelMT (labelCode, labelName, labelFixFlg) VALUES "
                                    "(:labelCode, :labelName, :labelFixFlg)"),
                     {{QStringLiteral(":labelCode"), labelCode},
                      {QStringLiteral(":labelName"), labelName},
                      {QStringLiteral(":labelFixFlg"), labelFixFlg}}))
        return failed();
    // failed() runs only when the commit fails; it notes the cause and returns false, which
    // becomes the result.
    const bool ok = transaction.commit() || failed();
    LOG_END("Return:%s", ok ? "true" : "false");
    return ok;
}

// Removes the label from all three tables or from none. A code that matches no row is no error:
// the deletes succeed and the result is true.
bool dbLabelDefine::deleteLabelInfo(const QString &labelCode, dbfailure::Kind *failure)
{
    LOG_START("Param:%s", labelCode.toUtf8().constData());
    if (failure)
        *failure = dbfailure::Kind::None;
    DbTransaction transaction(g_workDb);
    // The cause is read right after the failing statement, before the scope rolls back.
    auto failed = [failure, &transaction] {
        if (failure)
            *failure = dbfailure::firstKnown(transaction.failure(), dbfailure::lastFailureOf(g_workDb));
        return false;
    };
    if (!transaction.isActive())
        return failed();
    // A table name cannot be a bound parameter, so it is put into the text from this fixed list;
    // the label code itself is bound.
    for (const char *table : {"holderLabelMT", "holderLabelConditionsTable", "holderLabelDetailTable"})
        if (!dbsql::exec(g_workDb, QStringLiteral("DELETE FROM %1 WHERE labelCode = :labelCode").arg(QLatin1String(table)),
                         {{QStringLiteral(":labelCode"), labelCode}}))
            return failed();
    const bool ok = transaction.commit() || failed();
    LOG_END("Return:%s", ok ? "true" : "false");
    return ok;
}
