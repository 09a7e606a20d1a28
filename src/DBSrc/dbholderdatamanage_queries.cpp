// What the data-management page and the converters ask of the imported registers: the kind of
// file a date holds, its A/B pairing, the list of imported dates, managers, share totals.
#include "dbholderdatamanage.h"
#include "DBSrc/Common/dbfileurltable.h"
#include "dbholderdatamanage_p.h"
#include "dbtransaction.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/RatioText.h"
#include "common/constants.h"

#include <cmath>

namespace {

// Gives a null text when no configuration is loaded, so callers can bind the result without
// testing g_appConfig themselves.
QString currentStock()
{
    return g_appConfig ? g_appConfig->currentStockCode : QString();
}

// True only for an A/B share structure with no single stock selected. Statements chosen by this
// test cover the files of every stock and have no stockCode placeholder.
bool mergedABView()
{
    return g_appConfig && g_appConfig->shareStructure == SHARE_STRUCTURE_AB && g_appConfig->currentStockCode.isEmpty();
}

// Empty text, blanks and anything that parses to zero count alike: "", "  " and "0.00" are blank,
// "12" is not.
bool isBlankCount(const QString &value)
{
    const QString v = value.trimmed();
    return v.isEmpty() || parseDecimalText(v) == 0.0;
}

} // namespace

// The caller owns the returned pair. It is never null: when no file matches or the query fails,
// both texts stay empty, so test the second one for a result.
QPair<QString, QString> *dbHolderDataManage::getImportedFileType(const QString &date)
{
    LOG_START("Param:%s", date.toUtf8().constData());
    // The ordinary register kinds; the credit kinds match none of them.
    static const QStringList patterns = {"%GA%", "%GB%", "%CA%", "%CB%", "%MC%", "%HB%", "%s1%", "%s1c%",
                                         "%s2d%", "%s2e%", "%s4%", "%s10%", "%t1%", "%t2%", "%t3%"};
    // Each pattern adds one "fileType LIKE ?" to the OR group, so the statement follows the list
    // when a kind is added. SQLite's LIKE ignores ASCII case by default.
    QString sql = QStringLiteral("SELECT currentAnalyzeDate, fileType FROM analyzeFileTable "
                                 "WHERE currentAnalyzeDate = ? AND stockCode = ? AND (");
    // The values are bound by position: the date and the stock first, then the patterns in the
    // order in which the loop writes their placeholders.
    QVariantList values{date, currentStock()};
    for (int i = 0; i < patterns.size(); ++i) {
        sql += (i ? QStringLiteral(" OR ") : QString()) + QStringLiteral("fileType LIKE ?");
        values << patterns.at(i);
    }
    sql += QStringLiteral(") LIMIT 1");
    QSqlQuery query = prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    auto *result = new QPair<QString, QString>();
    if (exec(query) && query.next()) {
        result->first = query.value(0).toString();
        result->second = query.value(1).toString();
    }
    LOG_END("Return:%s", result->second.toUtf8().constData());
    return result;
}

// COUNT of a column skips NULL, so the result is true once a file of the date, of whichever stock,
// has a syncAnalyzeDate. cancelDateMate writes NULL there, which takes the file out of this count.
bool dbHolderDataManage::getDateMateResult(const QString &date)
{
    LOG_START("Param:%s", date.toUtf8().constData());
    QSqlQuery query = prepare(QStringLiteral(
        "SELECT COUNT(syncAnalyzeDate) FROM analyzeFileTable WHERE currentAnalyzeDate = ?"));
    query.bindValue(0, date);
    const bool matched = exec(query) && query.next() && query.value(0).toLongLong() > 0;
    LOG_END("Return:%d", matched ? 1 : 0);
    return matched;
}

// Counts the files of every stock in the merged A/B view, else those of the current stock. A
// failed query also gives 0.
int dbHolderDataManage::importFileCount()
{
    LOG_START("%s", "");
    QSqlQuery query = prepare(mergedABView() ? QStringLiteral("SELECT COUNT(*) FROM analyzeFileTable")
                                             : QStringLiteral("SELECT COUNT(*) FROM analyzeFileTable WHERE stockCode = ?"));
    // Only the per-stock statement has a placeholder, so this condition must stay the same as the
    // one that chose the text.
    if (!mergedABView())
        query.bindValue(0, currentStock());
    const int count = exec(query) && query.next() ? query.value(0).toInt() : 0;
    LOG_END("Return:%d", count);
    return count;
}

// Filters by the current stock in every case, unlike importFileCount, which drops the filter in
// the merged A/B view.
int dbHolderDataManage::getFilesCount()
{
    LOG_START("%s", "");
    QSqlQuery query = prepare(QStringLiteral("SELECT COUNT(*) FROM analyzeFileTable WHERE stockCode = ?"));
    query.bindValue(0, currentStock());
    const int count = exec(query) && query.next() ? query.value(0).toInt() : 0;
    LOG_END("Return:%d", count);
    return count;
}

// Returns one item per imported date and stock, newest date first; in the merged view a paired A
// and B register share one item. The items are allocated here and belong to the caller. A failed
// query gives an empty list.
QList<QCOM_AnalyzeFileItem *> dbHolderDataManage::getAnalyzeList(const QString &dateFrom, const QString &dateTo,
                                                                  bool withDateRange)
{
    LOG_START("Param:%s,%s,%d", dateFrom.toUtf8().constData(), dateTo.toUtf8().constData(), withDateRange ? 1 : 0);
    // GROUP_CONCAT puts all file names of one date and stock into one row. The inner join leaves
    // out files whose date and stock have no row in holdingTotalInfoTable. The aliases given here
    // are the column names the outer SELECT reads.
    const QString perStock = QStringLiteral(
        "SELECT a.currentAnalyzeDate AS d, GROUP_CONCAT(a.analyzeFileName, ',') AS names, a.stockCode AS code, "
        "IFNULL(t.totalAccountCount, 0) AS accounts, IFNULL(t.totalCount, 0) AS shares, "
        "IFNULL(t.creditAccountCount, 0) AS credit, MAX(a.syncAnalyzeDate) AS sync "
        "FROM analyzeFileTable a JOIN holdingTotalInfoTable t "
        "ON t.currentAnalyzeDate = a.currentAnalyzeDate AND t.stockCode = a.stockCode ");
    QString inner;
    QVariantList values;
    if (mergedABView()) {
        // The two halves split the files by syncAnalyzeDate, so no file is listed twice. Unpaired
        // files stay grouped per stock; files sharing a pairing date D collapse into one row dated
        // D, with code '000000' and the totals of the view. UNION ALL matches columns by position
        // and takes their names from the first half, so both halves must keep the same column
        // order.
        inner = perStock + QStringLiteral("WHERE a.syncAnalyzeDate IS NULL OR a.syncAnalyzeDate = '' "
                                          "GROUP BY a.currentAnalyzeDate, a.stockCode UNION ALL "
                                          "SELECT a.syncAnalyzeDate, GROUP_CONCAT(a.analyzeFileName, ','), '000000', "
                                          "IFNULL(v.totalAccountCount, 0), IFNULL(v.totalCount, 0), "
                                          "IFNULL(v.creditAccountCount, 0), a.syncAnalyzeDate "
                                          "FROM analyzeFileTable a JOIN holdingTotalInfoTableView v "
                                          "ON v.currentAnalyzeDate = a.syncAnalyzeDate "
                                          "WHERE a.syncAnalyzeDate IS NOT NULL AND a.syncAnalyzeDate <> '' "
                                          "GROUP BY a.syncAnalyzeDate");
    } else {
        inner = perStock + QStringLiteral("WHERE a.stockCode = ? GROUP BY a.currentAnalyzeDate, a.stockCode");
        // The stock placeholder stands inside the subquery, ahead of the date range, so its value
        // has to be added first.
        values << currentStock();
    }
    // Wrapping the rows in a subquery lets the date range and the sorting work on d, which is the
    // pairing date for paired files and the register's own date for the others.
    QString sql = QStringLiteral("SELECT d, names, code, accounts, shares, credit, sync FROM (") + inner + QStringLiteral(")");
    // Both ends of the range are included.
    if (withDateRange) {
        sql += QStringLiteral(" WHERE d >= ? AND d <= ?");
        values << dateFrom << dateTo;
    }
    sql += QStringLiteral(" ORDER BY d DESC, names");
    QSqlQuery query = prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    QList<QCOM_AnalyzeFileItem *> items;
    if (exec(query)) {
        while (query.next()) {
            auto *item = new QCOM_AnalyzeFileItem;
            // The size is read before the append, so numbering starts at 1 with the newest date.
            item->rowNo = QString::number(items.size() + 1);
            item->currentAnalyzeDate = query.value(0).toString();
            item->analyzeFileName = query.value(1).toString();
            item->stockCode = query.value(2).toString();
            item->totalAccountCount = query.value(3).toString();
            item->totalCount = query.value(4).toString();
            item->creditAccountCount = query.value(5).toString();
            const QString sync = query.value(6).toString();
            // "0" marks an unpaired row; a paired one carries its pairing date here.
            item->syncKbn = sync.isEmpty() ? QStringLiteral("0") : sync;
            // One blank count is enough: 1200 accounts with 0 shares gives "1". A NULL total has
            // already become 0 in the SQL and so counts as blank too.
            item->hasBlankTotalCount = isBlankCount(item->totalAccountCount) || isBlankCount(item->totalCount)
                ? QStringLiteral("1")
                : QStringLiteral("0");
            items.append(item);
        }
    }
    LOG_END("Return:%d", int(items.size()));
    return items;
}

QStringList dbHolderDataManage::getDateList()
{
    LOG_START("%s", "");
    // This test is wider than mergedABView: under the A/B structure any current code other than
    // the A and B codes selects the merged list, not just an empty one.
    const bool merged = g_appConfig && g_appConfig->shareStructure == SHARE_STRUCTURE_AB
        && g_appConfig->currentStockCode != g_appConfig->aShareCode
        && g_appConfig->currentStockCode != g_appConfig->bShareCode;
    // In the merged list a paired file stands under its pairing date, so two files paired on D
    // yield D twice and DISTINCT leaves one entry.
    QSqlQuery query = prepare(
        merged ? QStringLiteral("SELECT DISTINCT CASE WHEN syncAnalyzeDate IS NOT NULL AND syncAnalyzeDate <> '' "
                                "THEN syncAnalyzeDate ELSE currentAnalyzeDate END AS d FROM analyzeFileTable ORDER BY d DESC")
               : QStringLiteral("SELECT DISTINCT currentAnalyzeDate FROM analyzeFileTable WHERE stockCode = ? "
                                "ORDER BY currentAnalyzeDate DESC"));
    if (!merged)
        query.bindValue(0, currentStock());
    QStringList dates;
    if (exec(query)) {
        while (query.next())
            dates << query.value(0).toString();
    }
    LOG_END("Return:%d", int(dates.size()));
    return dates;
}

// The caller owns the items; no order is requested, and a failed query gives an empty list.
QList<QCOM_ManagerInfoItem *> dbHolderDataManage::getManagerInfoList()
{
    LOG_START("%s", "");
    QSqlQuery query = prepare(QStringLiteral("SELECT personName, jobName, telephone, email FROM manageInfoTable"));
    QList<QCOM_ManagerInfoItem *> items;
    if (exec(query)) {
        while (query.next()) {
            auto *item = new QCOM_ManagerInfoItem;
            item->personName = query.value(0).toString();
            item->jobName = query.value(1).toString();
            item->telephone = query.value(2).toString();
            item->email = query.value(3).toString();
            items.append(item);
        }
    }
    LOG_END("Return:%d", int(items.size()));
    return items;
}

// The list holds exactly one item, owned by the caller. Its count is the register's stored total,
// else the registered share capital, else "0".
QList<QCOM_TotalCountItem *> dbHolderDataManage::getTotalCountByDate(const QString &date)
{
    auto *item = new QCOM_TotalCountItem;
    item->totalCount = QStringLiteral("0");
    QSqlQuery query = prepare(QStringLiteral(
        "SELECT totalCount FROM holdingTotalInfoTable WHERE currentAnalyzeDate = ? AND stockCode = ?"));
    query.bindValue(0, date);
    query.bindValue(1, currentStock());
    if (exec(query) && query.next() && !query.value(0).isNull() && !query.value(0).toString().isEmpty())
        item->totalCount = query.value(0).toString();
    // Ends the first read before the capital query runs on its own statement.
    query.finish();
    if (item->totalCount == QLatin1String("0")) {
        // The company's registered share capital, kept in units of ten thousand shares.
        QSqlQuery capital = prepare(QStringLiteral("SELECT totalCount, totalBCount FROM systemBaseInfoTable"));
        if (exec(capital) && capital.next()) {
            // Rounding matters because the product is a binary fraction: "1234.5678" must become
            // 12345678 and not lose a share to truncation.
            const qint64 a = std::llround(parseDecimalText(capital.value(0).toString()) * 10000.0);
            const qint64 b = std::llround(parseDecimalText(capital.value(1).toString()) * 10000.0);
            const QString stock = currentStock();
            // The sum of A and B stands unless the current stock is exactly one of the two codes.
            qint64 shares = a + b;
            if (g_appConfig && stock == g_appConfig->aShareCode)
                shares = a;
            else if (g_appConfig && stock == g_appConfig->bShareCode)
                shares = b;
            item->totalCount = QString::number(shares);
            // Set only when a capital row was read, so a "0" without this mark means that neither
            // source had a figure.
            item->fromShareCapital = true;
        }
    }
    return {item};
}

// Returns 2 when the date has holding details, 1 when it has credit details only, and 0 when it
// has neither or the query fails.
int dbHolderDataManage::checkEditListFlg(const QString &date)
{
    LOG_START("Param:%s", date.toUtf8().constData());
    // Both counts come back in a single row. The placeholders are positional, so date and stock
    // are bound once for each subquery.
    QSqlQuery query = prepare(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM holdingDetailTable WHERE currentAnalyzeDate = ? AND stockCode = ?), "
        "(SELECT COUNT(*) FROM creditDetailTable WHERE currentAnalyzeDate = ? AND stockCode = ?)"));
    const QString stock = currentStock();
    query.bindValue(0, date);
    query.bindValue(1, stock);
    query.bindValue(2, date);
    query.bindValue(3, stock);
    int result = 0;
    if (exec(query) && query.next())
        result = query.value(0).toLongLong() > 0 ? 2 : (query.value(1).toLongLong() > 0 ? 1 : 0);
    LOG_END("Return:%d", result);
    return result;
}

// Undoes the pairing of every stock and date that has a file with this pairing date. The ranks
// must be cleared first, because that update finds its rows through the syncAnalyzeDate values the
// second one removes. Both updates share one transaction, so the ranks and the pairing change
// together. When no file carries the date, nothing changes and the result is still true.
bool dbHolderDataManage::cancelDateMate(const QString &pairingDate)
{
    LOG_START("Param:%s", pairingDate.toUtf8().constData());
    DbTransaction transaction(g_workDb, DbTransaction::Write);
    if (!transaction.isActive())
        return fail(QStringLiteral("cannot begin a transaction: ") + transaction.lastError(), transaction.failure());
    // The rank among the A and B holders belongs to the pairing and goes with it.
    const bool ok =
        execSql(QStringLiteral("UPDATE holdingDetailTable SET currentRankABUnion = NULL WHERE EXISTS ("
                               "SELECT 1 FROM analyzeFileTable a WHERE a.syncAnalyzeDate = ? "
                               "AND a.stockCode = holdingDetailTable.stockCode "
                               "AND a.currentAnalyzeDate = holdingDetailTable.currentAnalyzeDate)"),
                {pairingDate})
        && execSql(QStringLiteral("UPDATE analyzeFileTable SET syncAnalyzeDate = NULL WHERE EXISTS ("
                                  "SELECT 1 FROM analyzeFileTable a WHERE a.syncAnalyzeDate = ? "
                                  "AND a.stockCode = analyzeFileTable.stockCode "
                                  "AND a.currentAnalyzeDate = analyzeFileTable.currentAnalyzeDate)"),
                   {pairingDate});
    // Returns before the commit, so neither update is committed when one of them fails.
    if (!ok)
        return false;
    if (!transaction.commit())
        return fail(QStringLiteral("cannot commit: ") + transaction.lastError(), transaction.failure());
    LOG_END("%s", "");
    return true;
}

// Reads the import folder that updateFileUrl stores under the same key.
QString dbHolderDataManage::getFileUrl()
{
    LOG_START("%s", "");
    const QString folder = dbFileUrlTable::getValue(FILE_URL_IMPORT_KEY);
    LOG_END("Return:%s", folder.toUtf8().constData());
    return folder;
}

// Returns whether setValue reported success, so the caller can tell if the folder was kept.
bool dbHolderDataManage::updateFileUrl(const QString &folder)
{
    LOG_START("Param:%s", folder.toUtf8().constData());
    const bool ok = dbFileUrlTable::setValue(FILE_URL_IMPORT_KEY, folder);
    LOG_END("Return:%d", ok ? 1 : 0);
    return ok;
}
