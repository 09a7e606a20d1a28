/*
 * Reads the holdings, events and label rules of one stock from g_workDb and writes the indicators
 * and labels computed from them. The main read, streamHoldings, merges the ordinary and credit
 * tables in key order and passes rows on holder by holder, so the whole register is never held in
 * memory here. The deletes and inserts open no transaction of their own and stop at the first
 * failure, which leaves earlier rows for the caller to roll back. A writing run may raise the page
 * cache and prepare the two insert statements first; the destructor undoes both.
 */
#include "DBSrc/dbcomholderindicatorcompute.h"

#include "DBSrc/Common/dbsql.h"
#include "DBSrc/sqlitereader.h"
#include "DBSrc/sqlitestatement.h"
#include "common/Logger.h"
#include "common/RatioText.h"
#include "common/constants.h"

#include <QSet>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The codes are matched anywhere in the text, so a list of several codes also matches. The outer
// parentheses keep the OR together when the filter is joined with AND. QString::arg would read the
// "%16" in this text as a place marker, so the filter must be the last value put into a query: a
// later arg() call would overwrite part of it.
const char *kReasonFilter = "(changeReasonType LIKE '%167%' OR changeReasonType LIKE '%169%')";

// The current row of one ordered holding stream.
struct StreamCursor
{
    SqliteReader reader;
    bool atEnd = true;
    qint64 holderId = 0;
    std::string date;
    bool countNull = true;
    double count = 0;

    // Returns false only when the reader failed. Running out of rows is a success that sets atEnd,
    // so callers must check both the result and the flag.
    bool advance()
    {
        for (;;) {
            if (!reader.next()) {
                atEnd = true;
                return !reader.failed();
            }
            if (reader.isNull(0))
                continue; // a row without holder identity belongs to nobody
            atEnd = false;
            holderId = reader.int64(0);
            int length = 0;
            const char *text = reader.rawText(1, &length);
            // A NULL date becomes the empty string, which sorts before any other text just as
            // SQLite puts NULL first, so the order of the merge still holds.
            date.assign(text ? text : "", text ? size_t(length) : 0);
            // Kept apart from the number because a missing total falls back to the credit row,
            // while a stored zero counts as a total.
            countNull = reader.isNull(2);
            count = countNull ? 0 : reader.real(2);
            return true;
        }
    }
};

// This must order keys as the ORDER BY of streamHoldings does, or the merge would split one key
// into two. The holder decides first and the date only breaks ties: (7, "2023-06-30") comes before
// (12, "2023-03-31").
bool keyLess(qint64 h1, const std::string &d1, qint64 h2, const std::string &d2)
{
    return h1 != h2 ? h1 < h2 : d1 < d2;
}

QVariantMap stockValues(const QString &stock) { return {{QStringLiteral(":stockCode"), stock}}; }

// Runs one prepared statement once per value of `values` (bound as :value).
bool execForEach(const QString &sql, const QString &stock, const QStringList &values)
{
    // Nothing to run counts as success, so an empty list never makes the caller roll back.
    if (values.isEmpty())
        return true;
    QSqlQuery q(g_workDb);
    if (!q.prepare(sql)) {
        dbsql::logFailure(sql, QStringLiteral("prepare failed"));
        return false;
    }
    // The statement is prepared once and bound anew for each value. A failure in the middle leaves
    // the earlier values executed, so the caller has to undo them.
    for (const QString &value : values) {
        q.bindValue(QStringLiteral(":stockCode"), stock);
        q.bindValue(QStringLiteral(":value"), value);
        if (!dbsql::execPrepared(q))
            return false;
    }
    return true;
}

} // namespace

dbComHolderIndicatorCompute::dbComHolderIndicatorCompute(const QString &stockCode) : m_stock(stockCode) {}

// Covers a run that ended early; both calls do nothing if the run has already cleaned up after
// itself.
dbComHolderIndicatorCompute::~dbComHolderIndicatorCompute()
{
    releaseInserts();
    restoreCacheSize();
}

void dbComHolderIndicatorCompute::raiseCacheSize()
{
    constexpr qint64 kRunCacheKiB = 256 * 1024;
    QSqlQuery pragma(g_workDb);
    // The flag blocks a second raise, which would otherwise save the raised size as the previous
    // one and lose the real one.
    if (!m_cacheRaised && pragma.exec(QStringLiteral("PRAGMA cache_size")) && pragma.next()) {
        m_previousCacheSize = pragma.value(0).toLongLong();
        pragma.finish();
        // A positive size counts pages, a negative one KiB.
        if (m_previousCacheSize >= 0 || -m_previousCacheSize < kRunCacheKiB)
            m_cacheRaised = pragma.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(kRunCacheKiB));
    }
}

void dbComHolderIndicatorCompute::restoreCacheSize()
{
    if (m_cacheRaised) {
        // The saved value keeps its sign, so it goes back in the unit it was read in, pages or
        // KiB.
        QSqlQuery(g_workDb).exec(QStringLiteral("PRAGMA cache_size = %1").arg(m_previousCacheSize));
        m_cacheRaised = false;
    }
}

QStringList dbComHolderIndicatorCompute::getImportDates() const
{
    return dbsql::textColumn(g_workDb,
                             QStringLiteral("SELECT DISTINCT currentAnalyzeDate FROM holdingTotalInfoTable WHERE stockCode = "
                                            ":stockCode AND currentAnalyzeDate IS NOT NULL ORDER BY currentAnalyzeDate ASC"),
                             stockValues(m_stock));
}

int dbComHolderIndicatorCompute::getImportDatesCount() const
{
    // COUNT(DISTINCT) skips NULL dates, so the number agrees with the length of the getImportDates
    // list.
    const QStringList v = dbsql::textColumn(
        g_workDb, QStringLiteral("SELECT COUNT(DISTINCT currentAnalyzeDate) FROM holdingTotalInfoTable WHERE stockCode = :stockCode"),
        stockValues(m_stock));
    return v.isEmpty() ? 0 : v.first().toInt();
}

QString dbComHolderIndicatorCompute::getLastDate() const
{
    // MAX also skips NULL dates, so this is the date that ends the getImportDates list.
    const QStringList v = dbsql::textColumn(
        g_workDb,
        QStringLiteral("SELECT MAX(currentAnalyzeDate) FROM holdingTotalInfoTable WHERE stockCode = :stockCode"),
        stockValues(m_stock));
    return v.isEmpty() ? QString() : v.first();
}

QStringList dbComHolderIndicatorCompute::getComputeHolders() const
{
    LOG_START("%s", "");
    // EXISTS only tests for a row, so a holder with many holdings does not multiply the result,
    // and DISTINCT removes ids repeated in holderInfoTable itself. The CAST sorts by number even
    // if ids are stored as text: 9 comes before 10.
    const QStringList ids = dbsql::textColumn(
        g_workDb,
        QStringLiteral("SELECT DISTINCT i.holderId FROM holderInfoTable i WHERE i.holderId IS NOT NULL AND ("
                       "EXISTS (SELECT 1 FROM holdingDetailTable h WHERE h.stockCode = :stockCode AND h.holderId = i.holderId) "
                       "OR EXISTS (SELECT 1 FROM creditDetailTable c WHERE c.stockCode = :stockCode AND c.holderId = i.holderId)) "
                       "ORDER BY CAST(i.holderId AS INTEGER)"),
        stockValues(m_stock));
    LOG_END("Return:%d", int(ids.size()));
    return ids;
}

QList<DividendEvent> dbComHolderIndicatorCompute::getStockDividendEvents() const
{
    QList<DividendEvent> events;
    QSqlQuery q(g_workDb);
    if (dbsql::exec(q,
                    QStringLiteral("SELECT changeDate, transferRatio FROM sharesChangeTable WHERE stockCode = :stockCode AND %1 "
                                   "ORDER BY changeDate ASC")
                        .arg(QLatin1String(kReasonFilter)),
                    stockValues(m_stock))) {
        // A transferRatio of 5 gives 5 * 0.1 + 1 = 1.5: ten shares become fifteen. A failed query
        // leaves the list empty, just as a stock without events does.
        while (q.next())
            events.append({q.value(0).toString(), parseDecimalText(q.value(1).toString()) * 0.1 + 1});
    }
    return events;
}

// The later date is the first parameter. An event dated exactly on beforeDate is left out and one
// on currDate is included, so windows that follow one another count each event once.
QList<double> dbComHolderIndicatorCompute::getStockDividendList(const QString &currDate, const QString &beforeDate) const
{
    QList<double> factors;
    QSqlQuery q(g_workDb);
    if (dbsql::exec(q,
                    QStringLiteral("SELECT transferRatio FROM sharesChangeTable WHERE changeDate > :sBeforeDate AND changeDate <= "
                                   ":sCurrDate AND %1 AND stockCode = :stockCode ORDER BY changeDate ASC")
                        .arg(QLatin1String(kReasonFilter)),
                    {{QStringLiteral(":sBeforeDate"), beforeDate},
                     {QStringLiteral(":sCurrDate"), currDate},
                     {QStringLiteral(":stockCode"), m_stock}})) {
        while (q.next())
            factors << parseDecimalText(q.value(0).toString()) * 0.1 + 1;
    }
    return factors;
}

QStringList dbComHolderIndicatorCompute::getHolderLabels(const QStringList *codes) const
{
    const QStringList all = dbsql::textColumn(g_workDb, QStringLiteral("SELECT labelCode FROM holderLabelMT ORDER BY labelCode ASC"));
    if (!codes)
        return all;
    const QSet<QString> wanted(codes->begin(), codes->end());
    QStringList chosen;
    // Walking the stored codes instead of the requested ones keeps the ascending order and drops
    // requested codes that are repeated or not stored.
    for (const QString &code : all)
        if (wanted.contains(code))
            chosen << code;
    return chosen;
}

QList<QCOM_LabelConditionItem> dbComHolderIndicatorCompute::getHolderLabelConditions(const QStringList *codes) const
{
    QList<QCOM_LabelConditionItem> rows;
    // The set is empty both for a null pointer and for an empty list, so the loop has to test the
    // pointer first: null lets every row through, an empty list none.
    const QSet<QString> wanted = codes ? QSet<QString>(codes->begin(), codes->end()) : QSet<QString>();
    QSqlQuery q(g_workDb);
    if (dbsql::exec(q, QStringLiteral("SELECT labelCode, indicatorCode, compareCode, conditionData FROM "
                                      "holderLabelConditionsTable ORDER BY labelCode, indicatorCode"))) {
        while (q.next()) {
            QCOM_LabelConditionItem item;
            item.labelCode = q.value(0).toString();
            if (codes && !wanted.contains(item.labelCode))
                continue;
            item.indicatorCode = q.value(1).toString();
            item.compareCode = q.value(2).toString();
            item.conditionData = q.value(3).isNull() ? QString() : q.value(3).toString();
            rows << item;
        }
    }
    return rows;
}

// Merges two sorted streams, one per table, with one cursor each. A false result can come after
// some holders have already been passed to the block, so the caller must discard what it built
// from them.
bool dbComHolderIndicatorCompute::streamHoldings(const QString &holderId, const QStringList &dates, const HolderBlock &block) const
{
    LOG_START("Param:%s", holderId.toUtf8().constData());
    // Compared byte by byte with the dates of the rows, so `dates` must be ascending and in the
    // same text form as the stored dates.
    std::vector<std::string> dateKeys;
    for (const QString &d : dates)
        dateKeys.push_back(d.toStdString());
    const QString filter = holderId.isEmpty() ? QString() : QStringLiteral(" AND holderId = :holderId");
    StreamCursor ordinary, credit;
    const QString select = QStringLiteral("SELECT holderId, currentAnalyzeDate, totalCount FROM %1 WHERE stockCode = :stockCode%2 "
                                          "ORDER BY holderId, currentAnalyzeDate");
    for (auto pair : {std::make_pair(&ordinary, "holdingDetailTable"), std::make_pair(&credit, "creditDetailTable")}) {
        if (!pair.first->reader.prepare(g_workDb, select.arg(QLatin1String(pair.second), filter)))
            return false;
        pair.first->reader.bindText(QStringLiteral(":stockCode"), m_stock);
        if (!holderId.isEmpty())
            pair.first->reader.bindInt64(QStringLiteral(":holderId"), holderId.toLongLong());
        // Both cursors must stand on their first row, or at the end, before the merge compares
        // them.
        if (!pair.first->advance())
            return false;
    }

    QVector<HoldingRow> rows;
    qint64 currentHolder = 0;
    bool haveHolder = false;
    size_t cursor = 0;
    QVector<double> creditCounts;
    while (!ordinary.atEnd || !credit.atEnd) {
        // The smallest (holder, date) key of the two streams.
        const bool fromOrdinary = !ordinary.atEnd
            && (credit.atEnd || !keyLess(credit.holderId, credit.date, ordinary.holderId, ordinary.date));
        const qint64 hid = fromOrdinary ? ordinary.holderId : credit.holderId;
        // A copy is needed because advance() overwrites the cursor's date while the loops below
        // still compare with it.
        const std::string date = fromOrdinary ? ordinary.date : credit.date;
        if (!haveHolder || hid != currentHolder) {
            // A new holder id closes the previous group. A holder whose rows all lacked a total
            // has no rows and is never passed to the block.
            if (haveHolder && !rows.isEmpty() && !block(currentHolder, rows))
                return false;
            rows.clear();
            currentHolder = hid;
            haveHolder = true;
            // The dates start again from the earliest with each holder, so the search does too.
            cursor = 0;
        }
        // Dates ascend within a holder, so the cursor never has to go back. With dates 2023-03-31,
        // 2023-06-30 and 2023-09-30, a row of 2023-06-30 gets index 1; a row of 2023-07-15 moves
        // the cursor to 2 but matches nothing and gets -1; a row of 2023-09-30 then gets 2.
        while (cursor < dateKeys.size() && dateKeys[cursor] < date)
            ++cursor;
        const int dateIndex = cursor < dateKeys.size() && dateKeys[cursor] == date ? int(cursor) : -1;

        // The credit rows of the key give the fallback total.
        creditCounts.clear();
        // The credit rows are read before the ordinary ones, since a null ordinary total needs
        // them at once.
        while (!credit.atEnd && credit.holderId == hid && credit.date == date) {
            if (!credit.countNull)
                creditCounts << credit.count;
            if (!credit.advance())
                return false;
        }
        bool anyOrdinary = false;
        while (!ordinary.atEnd && ordinary.holderId == hid && ordinary.date == date) {
            // Set even when the total is null: an ordinary row of any kind keeps the credit rows
            // from being added on their own.
            anyOrdinary = true;
            if (!ordinary.countNull)
                rows.append({dateIndex, ordinary.count});
            else if (!creditCounts.isEmpty())
                rows.append({dateIndex, creditCounts.first()});
            if (!ordinary.advance())
                return false;
        }
        if (!anyOrdinary)
            for (double c : creditCounts)
                rows.append({dateIndex, c});
    }
    // The loop passes a group on only when the next holder appears, so the last one is still
    // waiting here.
    if (haveHolder && !rows.isEmpty() && !block(currentHolder, rows))
        return false;
    LOG_END("%s", "");
    return true;
}

bool dbComHolderIndicatorCompute::streamStoredIndicators(const IndicatorRow &row) const
{
    SqliteReader reader;
    if (!reader.prepare(g_workDb,
                        QStringLiteral("SELECT stockCode, holderId, zq_ImportedNpers, zq_Last_holdYN, zq_Appear_Num, zq_Cycle_Num, "
                                       "zq_DZQ_MostNpers, zq_DZQ_LongestDays, zq_DZQ_GfAvg, zq_DZQ_GfMin, zq_DZQ_GfMax, bd_DZQ_Cs, "
                                       "bd_DZQ_Fs, bd_DZQ_Avg_Fs, bd_DZQ_Coeff, bd_DZQ_Range, bd_QZQ_Cs FROM "
                                       "holderIndicatorDetailTable WHERE stockCode = :stockCode ORDER BY holderId")))
        return false;
    reader.bindText(QStringLiteral(":stockCode"), m_stock);
    // One array is refilled for each record, so a callback that needs the values later must copy
    // them.
    double values[17];
    while (reader.next()) {
        // The two id columns hold no figures, but their places are kept so that an indicator code
        // is found at code + 2: zq_DZQ_GfAvg is 6 and its value is values[8]. A NULL figure reads
        // as 0.
        values[0] = values[1] = 0;
        for (int i = 2; i < 17; ++i)
            values[i] = reader.isNull(i) ? 0 : reader.real(i);
        if (!row(reader.text(1), values, reader.text(3)))
            return false;
    }
    // The loop ends in the same way at the last row and on an error, so the reader is asked which
    // it was.
    return !reader.failed();
}

QList<QCOM_HolderIndicatorItem> dbComHolderIndicatorCompute::getHolderIndicatorsForAll() const
{
    QList<QCOM_HolderIndicatorItem> items;
    QSqlQuery q(g_workDb);
    if (dbsql::exec(q,
                    QStringLiteral("SELECT stockCode, holderId, zq_ImportedNpers, zq_Last_holdYN, zq_Appear_Num, zq_Cycle_Num, "
                                   "zq_DZQ_MostNpers, zq_DZQ_LongestDays, zq_DZQ_GfAvg, zq_DZQ_GfMin, zq_DZQ_GfMax, bd_DZQ_Cs, "
                                   "bd_DZQ_Fs, bd_DZQ_Avg_Fs, bd_DZQ_Coeff, bd_DZQ_Range, bd_QZQ_Cs FROM "
                                   "holderIndicatorDetailTable WHERE stockCode = :stockCode ORDER BY holderId"),
                    stockValues(m_stock))) {
        while (q.next()) {
            QCOM_HolderIndicatorItem item;
            // Column position and field index are the same, in the order that
            // insertHolderIndicator binds, so a row read here can be written back field by field.
            for (int i = 0; i < 17; ++i)
                item.fields[i] = q.value(i).toString();
            items << item;
        }
    }
    return items;
}

bool dbComHolderIndicatorCompute::delHolderIndicatorInfo() const
{
    return dbsql::exec(g_workDb, QStringLiteral("DELETE FROM holderIndicatorDetailTable WHERE stockCode = :stockCode"),
                       stockValues(m_stock));
}

bool dbComHolderIndicatorCompute::delHolderIndicatorInfoForSingle(const QStringList &holderIds) const
{
    return execForEach(QStringLiteral("DELETE FROM holderIndicatorDetailTable WHERE stockCode = :stockCode AND holderId = :value"),
                       m_stock, holderIds);
}

bool dbComHolderIndicatorCompute::delHolderLabelInfo() const
{
    return dbsql::exec(g_workDb, QStringLiteral("DELETE FROM holderLabelDetailTable WHERE stockCode = :stockCode"),
                       stockValues(m_stock));
}

bool dbComHolderIndicatorCompute::delHolderLabelInfoForSingle(const QStringList &holderIds) const
{
    return execForEach(QStringLiteral("DELETE FROM holderLabelDetailTable WHERE stockCode = :stockCode AND holderId = :value"),
                       m_stock, holderIds);
}

bool dbComHolderIndicatorCompute::delHolderLabelInfoByLabelCode(const QStringList &labelCodes) const
{
    return execForEach(QStringLiteral("DELETE FROM holderLabelDetailTable WHERE stockCode = :stockCode AND labelCode = :value"),
                       m_stock, labelCodes);
}

// Leaves either both statements ready or neither. The ...ToDB methods depend on this, as each
// tests only its own pointer before deciding to prepare.
bool dbComHolderIndicatorCompute::prepareInserts()
{
    m_insertIndicator.reset(new SqliteStatement);
    m_insertLabel.reset(new SqliteStatement);
    QString error;
    if (!m_insertIndicator->prepare(
            g_workDb,
            QStringLiteral("INSERT INTO holderIndicatorDetailTable (stockCode, holderId, zq_ImportedNpers, zq_Last_holdYN, "
                           "zq_Appear_Num, zq_Cycle_Num, zq_DZQ_MostNpers, zq_DZQ_LongestDays, zq_DZQ_GfAvg, zq_DZQ_GfMin, "
                           "zq_DZQ_GfMax, bd_DZQ_Cs, bd_DZQ_Fs, bd_DZQ_Avg_Fs, bd_DZQ_Coeff, bd_DZQ_Range, bd_QZQ_Cs) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            &error)
        || !m_insertLabel->prepare(g_workDb,
                                   QStringLiteral("INSERT INTO holderLabelDetailTable (stockCode, holderId, labelCode) VALUES (?, ?, ?)"),
                                   &error)) {
        dbsql::logFailure(QStringLiteral("prepareInserts"), error);
        releaseInserts();
        return false;
    }
    return true;
}

void dbComHolderIndicatorCompute::releaseInserts()
{
    m_insertIndicator.reset();
    m_insertLabel.reset();
}

// prepareInserts must have succeeded before a direct call, because the statement pointer is used
// unchecked. The stock code written is fields[0], not m_stock.
bool dbComHolderIndicatorCompute::insertHolderIndicator(const QCOM_HolderIndicatorItem &item)
{
    // Every figure is written as its text: the columns' numeric affinity stores them as numbers
    // (the mean, the mean change, the coefficient and the range as real numbers).
    for (int i = 0; i < 17; ++i) {
        // Parameters count from 1 and fields from 0, so fields[8] goes to parameter 9. The holder
        // id is the one field bound as an integer; text that is no number becomes 0.
        if (i == 1)
            m_insertIndicator->bindInt64(2, item.fields[1].toLongLong());
        else
            m_insertIndicator->bindText(i + 1, item.fields[i]);
    }
    QString error;
    if (m_insertIndicator->exec(&error))
        return true;
    dbsql::logFailure(m_insertIndicator->sql(), error);
    return false;
}

// Like insertHolderIndicator, this needs the statements prepared beforehand.
bool dbComHolderIndicatorCompute::insertHolderLabelDetail(const QString &holderId, const QString &labelCode)
{
    m_insertLabel->bindText(1, m_stock);
    m_insertLabel->bindInt64(2, holderId.toLongLong());
    m_insertLabel->bindText(3, labelCode);
    QString error;
    if (m_insertLabel->exec(&error))
        return true;
    dbsql::logFailure(m_insertLabel->sql(), error);
    return false;
}

bool dbComHolderIndicatorCompute::insertHolderIndicatorToDB(const QList<QCOM_HolderIndicatorItem> &items)
{
    // Prepares on first use and leaves the statements open afterwards, so later batches reuse them
    // until releaseInserts is called.
    if (!m_insertIndicator && !prepareInserts())
        return false;
    for (const auto &item : items)
        if (!insertHolderIndicator(item))
            return false;
    return true;
}

bool dbComHolderIndicatorCompute::insertHolderLabelDetailToDB(const QList<QCOM_HolderLabelDetailItem> &items)
{
    if (!m_insertLabel && !prepareInserts())
        return false;
    // The stockCode of the item is not used: each label row is stored under m_stock.
    for (const auto &item : items)
        if (!insertHolderLabelDetail(item.holderId, item.labelCode))
            return false;
    return true;
}
