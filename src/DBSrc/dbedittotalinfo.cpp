/*
 * Loads, checks and saves the totals of one register date for the current stock. TotalsCheck works
 * on the typed texts alone and touches no database, so the caller runs it first and decides what
 * to do with its result. doUpdateDBData repeats just the test on the total shares, because the
 * ratios divide by that figure, and then writes everything in one transaction. It recomputes the
 * ratios of the totals row from the typed figures and from counts already stored, and goes through
 * the holder and credit rows when the total itself changed.
 */
#include "DBSrc/dbedittotalinfo.h"

#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbtransaction.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/RatioText.h"
#include "common/constants.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QString currentStock()
{
    return g_appConfig ? g_appConfig->currentStockCode : QString();
}

// Narrower than TotalsCheck::isZeroOrEmpty: "" and "0" match, but "00" does not and goes on to be
// parsed as a number.
bool isZeroOrEmptyCount(const QString &text)
{
    return text.isEmpty() || text == QLatin1String("0");
}

// count ÷ total × 100 with two decimals, "0.00" for a count that is empty or "0".
QString optionalRatio(const QString &count, double total)
{
    // A count of 250 with a total of 1000 gives 25.00. The callers pass a total that
    // doUpdateDBData has already tested for being empty or zeros.
    return isZeroOrEmptyCount(count) ? QStringLiteral("0.00") : ratioText(parseDecimalText(count), total, "0.00");
}

} // namespace

bool TotalsCheck::isZeroOrEmpty(const QString &text)
{
    // The star also accepts no character, so "" matches as well as "0" and "000", while "100" does
    // not. Being static, the expression is built once and shared by later calls.
    static const QRegularExpression zeros(QStringLiteral("^0*$"));
    return zeros.match(text).hasMatch();
}

// The tests run in a fixed order and the first one that refuses ends the check, so a single field
// is marked even when several are empty. Sums are compared after all six figures are known to be
// present. A result without any finding keeps the defaults: Consistent, no code, nothing marked.
TotalsCheck TotalsCheck::check(const QCOM_TotalInfoItem &t)
{
    TotalsCheck c;
    // Fills the shared result and returns a copy of it, so that each test can refuse in one
    // statement.
    auto refuse = [&c](const char *code, const QString &arg, Field f) {
        c.result = Refused;
        c.code = QLatin1String(code);
        c.arg = arg;
        c.marked = {f};
        return c;
    };
    if (isZeroOrEmpty(t.totalCount))
        return refuse("E0041", QStringLiteral("总股本(股)"), TotalCount);
    if (isZeroOrEmpty(t.totalAccountCount))
        return refuse("E0041", QStringLiteral("总户数(户)"), TotalAccount);
    // The four parts need only be present: "0" passes here, unlike for the two totals, since a
    // register may have no holders of one kind.
    if (t.naturalPersonHoldingCount.isEmpty())
        return refuse("E0006", QStringLiteral("个人持股合计(股)"), NaturalPersonCount);
    if (t.naturalPersonAccountCount.isEmpty())
        return refuse("E0006", QStringLiteral("个人户数合计(户)"), NaturalPersonAccount);
    if (t.organizationHoldingCount.isEmpty())
        return refuse("E0006", QStringLiteral("机构持股合计(股)"), OrganizationCount);
    if (t.organizationAccountCount.isEmpty())
        return refuse("E0006", QStringLiteral("机构户数合计(户)"), OrganizationAccount);
    // Persons and institutions together must make up the total: 600 and 400 give the text "1000".
    const QString holdingSum = QString::number(parseIntegerText(t.organizationHoldingCount) +
                                               parseIntegerText(t.naturalPersonHoldingCount));
    const QString accountSum = QString::number(parseIntegerText(t.organizationAccountCount) +
                                               parseIntegerText(t.naturalPersonAccountCount));
    // Texts are compared, not numbers, so a total has to be typed in the plain form
    // QString::number gives. "1000" equals the sum of 600 and 400, while "01000" counts as
    // different.
    const bool holdingDiffers = t.totalCount != holdingSum;
    const bool accountsDiffer = t.totalAccountCount != accountSum;
    if (!holdingDiffers && !accountsDiffer)
        return c;
    c.result = Mismatch;
    c.code = QStringLiteral("E0047");
    if (holdingDiffers && accountsDiffer) {
        c.arg = QStringLiteral("个人和机构的户数和持股数的合计值与总户数和总股本");
        // The parts are marked and the totals are not, in each of the three mismatch cases.
        c.marked = {NaturalPersonCount, OrganizationCount, NaturalPersonAccount, OrganizationAccount};
    } else if (holdingDiffers) {
        c.arg = QStringLiteral("个人和机构持股数的合计值与总股本");
        c.marked = {NaturalPersonCount, OrganizationCount};
    } else {
        c.arg = QStringLiteral("个人和机构户数的合计值与总户数");
        c.marked = {NaturalPersonAccount, OrganizationAccount};
    }
    return c;
}

// Returns false so that the methods can pass it straight on as their own result. With kind None
// the cause comes from the connection, so a failure that did not arise in a statement, such as the
// missing total, must bring its own kind.
bool dbEditTotalInfo::fail(const QString &what, dbfailure::Kind kind)
{
    m_lastError = what;
    m_failureKind = kind == dbfailure::Kind::None ? dbfailure::lastFailureOf(g_workDb) : kind;
    LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "Error:%s", what.toUtf8().constData());
    return false;
}

// Never returns null: a missing row and a failed query both give an item with empty fields, and
// just the failed query goes through fail(). The item is created with new and has no parent, so
// the caller must delete it.
QCOM_TotalInfoItem *dbEditTotalInfo::getTotalInfo(const QString &date)
{
    LOG_START("Param:%s", date.toUtf8().constData());
    auto *item = new QCOM_TotalInfoItem;
    QSqlQuery q(g_workDb);
    q.prepare(QStringLiteral(
        "SELECT stockCode, stockName, currentAnalyzeDate, totalCount, totalAccountCount, naturalPersonHoldingCount, "
        "naturalPersonAccountCount, organizationHoldingCount, organizationAccountCount FROM holdingTotalInfoTable "
        "WHERE currentAnalyzeDate = :currentAnalyzeDate AND stockCode = :stockCode"));
    q.bindValue(QStringLiteral(":currentAnalyzeDate"), date);
    q.bindValue(QStringLiteral(":stockCode"), currentStock());
    if (!dbsql::execPrepared(q))
        fail(q.lastQuery() + QStringLiteral(": ") + q.lastError().text());
    else if (q.next()) {
        // The pointers stand in the order of the SELECT columns, and the loop copies column i into
        // field i. A column added to the query needs its pointer at the same place and a higher
        // loop limit.
        QString *fields[] = {&item->stockCode, &item->stockName, &item->currentAnalyzeDate, &item->totalCount,
                             &item->totalAccountCount, &item->naturalPersonHoldingCount,
                             &item->naturalPersonAccountCount, &item->organizationHoldingCount,
                             &item->organizationAccountCount};
        for (int i = 0; i < 9; ++i)
            *fields[i] = q.value(i).toString();
    }
    LOG_END("%s", "");
    return item;
}

// Runs in three steps inside one transaction: read the stored counts the editor does not show,
// rewrite the totals row, then refresh the holder and credit rows if totalChanged is set. Each
// failure returns before the commit. The caller must set totalChanged whenever the total shares
// differ from the stored ones, because nothing here compares them, and the rows per holder would
// otherwise keep ratios based on the old total.
bool dbEditTotalInfo::doUpdateDBData(const QCOM_TotalInfoItem &r, bool totalChanged)
{
    LOG_START("Param:%s", r.currentAnalyzeDate.toUtf8().constData());
    // A total that is missing or zero gives no base for a ratio: nothing is written.
    if (TotalsCheck::isZeroOrEmpty(r.totalCount))
        return fail(QStringLiteral("total shares missing"), dbfailure::Kind::Other);
    const QString date = r.currentAnalyzeDate;
    const QString stock = currentStock();
    const double total = parseDecimalText(r.totalCount);
    DbTransaction transaction(g_workDb, DbTransaction::Write);
    if (!transaction.isActive())
        return fail(QStringLiteral("cannot begin a transaction"), transaction.failure());
    auto run = [this](QSqlQuery &q) {
        if (dbsql::execPrepared(q))
            return true;
        return fail(q.lastQuery() + QStringLiteral(": ") + q.lastError().text());
    };

    // These counts are not part of the typed record, but their ratios divide by the total too, so
    // they are read back to be recalculated.
    QSqlQuery read(g_workDb);
    read.prepare(QStringLiteral("SELECT bigHoldersHoldingCount, controllingHolderHoldingCount, creditHoldingCount, "
                                "creditDataExistFlg, manageHoldingCount FROM holdingTotalInfoTable "
                                "WHERE currentAnalyzeDate = :currentAnalyzeDate AND stockCode = :stockCode"));
    read.bindValue(QStringLiteral(":currentAnalyzeDate"), date);
    read.bindValue(QStringLiteral(":stockCode"), stock);
    if (!run(read))
        return false;
    if (read.next()) {
        const QString big = read.value(0).toString(), controlling = read.value(1).toString(),
                      credit = read.value(2).toString(), creditFlag = read.value(3).toString(),
                      manage = read.value(4).toString();
        // The values are copied into strings above because finish() gives up the current row. It
        // also ends the SELECT before the same row is updated.
        read.finish();
        QSqlQuery u(g_workDb);
        u.prepare(QStringLiteral(
            "UPDATE holdingTotalInfoTable SET totalCount = :totalCount, totalAccountCount = :totalAccountCount, "
            "naturalPersonHoldingCount = :naturalPersonHoldingCount, naturalPersonAccountCount = "
            ":naturalPersonAccountCount, organizationHoldingCount = :organizationHoldingCount, "
            "organizationAccountCount = :organizationAccountCount, creditHoldingRatio = :creditHoldingRatio, "
            "bigHoldersHoldingRatio = :bigHoldersHoldingRatio, controllingHolderHoldingRatio = "
            ":controllingHolderHoldingRatio, naturalPersonHoldingRatio = :naturalPersonHoldingRatio, "
            "organizationHoldingRatio = :organizationHoldingRatio, manageHoldingRatio = :manageHoldingRatio "
            "WHERE currentAnalyzeDate = :currentAnalyzeDate AND stockCode = :stockCode"));
        u.bindValue(QStringLiteral(":totalCount"), r.totalCount);
        u.bindValue(QStringLiteral(":totalAccountCount"), r.totalAccountCount);
        u.bindValue(QStringLiteral(":naturalPersonHoldingCount"), r.naturalPersonHoldingCount);
        u.bindValue(QStringLiteral(":naturalPersonAccountCount"), r.naturalPersonAccountCount);
        u.bindValue(QStringLiteral(":organizationHoldingCount"), r.organizationHoldingCount);
        u.bindValue(QStringLiteral(":organizationAccountCount"), r.organizationAccountCount);
        u.bindValue(QStringLiteral(":creditHoldingRatio"),
                    creditFlag == QLatin1String("1") ? optionalRatio(credit, total) : QStringLiteral("0.00"));
        u.bindValue(QStringLiteral(":bigHoldersHoldingRatio"), optionalRatio(big, total));
        u.bindValue(QStringLiteral(":controllingHolderHoldingRatio"), optionalRatio(controlling, total));
        u.bindValue(QStringLiteral(":naturalPersonHoldingRatio"),
                    ratioText(parseDecimalText(r.naturalPersonHoldingCount), total, "0.00"));
        u.bindValue(QStringLiteral(":organizationHoldingRatio"),
                    ratioText(parseDecimalText(r.organizationHoldingCount), total, "0.00"));
        u.bindValue(QStringLiteral(":manageHoldingRatio"), optionalRatio(manage, total));
        u.bindValue(QStringLiteral(":currentAnalyzeDate"), date);
        u.bindValue(QStringLiteral(":stockCode"), stock);
        if (!run(u))
            return false;
    }
    // A holder's ratio depends on the holder's own count and the total, so it stays right while
    // the total does. When the total goes from 1000 to 2000, a holder with 500 moves from 50.00 to
    // 25.00.
    if (totalChanged) {
        // One statement per table: the ratios follow from each row's own counts.
        QSqlQuery h(g_workDb);
        h.prepare(QStringLiteral("SELECT holderId, totalCount FROM holdingDetailTable "
                                 "WHERE currentAnalyzeDate = :currentAnalyzeDate AND stockCode = :stockCode"));
        h.bindValue(QStringLiteral(":currentAnalyzeDate"), date);
        h.bindValue(QStringLiteral(":stockCode"), stock);
        if (!run(h))
            return false;
        QSqlQuery hu(g_workDb);
        hu.prepare(QStringLiteral("UPDATE holdingDetailTable SET totalRatio = :totalRatio WHERE holderId = :holderId "
                                  "AND currentAnalyzeDate = :currentAnalyzeDate AND stockCode = :stockCode"));
        // The rows are collected first and the SELECT is finished before the updates begin, so the
        // table is not changed while a query is still walking through it. The id stays a QVariant
        // and is bound back with the type it was read with.
        QList<QPair<QVariant, QString>> holders;
        while (h.next())
            holders.append({h.value(0), h.value(1).toString()});
        h.finish();
        for (const auto &p : qAsConst(holders)) {
            hu.bindValue(QStringLiteral(":totalRatio"), ratioText(parseDecimalText(p.second), total, "0.00"));
            hu.bindValue(QStringLiteral(":holderId"), p.first);
            hu.bindValue(QStringLiteral(":currentAnalyzeDate"), date);
            hu.bindValue(QStringLiteral(":stockCode"), stock);
            if (!run(hu))
                return false;
        }
        QSqlQuery c(g_workDb);
        c.prepare(QStringLiteral("SELECT holderId, creditHoldingCount, generalHoldingCount, totalCount FROM "
                                 "creditDetailTable WHERE currentAnalyzeDate = :currentAnalyzeDate AND stockCode = "
                                 ":stockCode"));
        c.bindValue(QStringLiteral(":currentAnalyzeDate"), date);
        c.bindValue(QStringLiteral(":stockCode"), stock);
        if (!run(c))
            return false;
        // A credit row carries three counts, and each gets its own ratio of the same total: with
        // 200 credit and 300 general shares, 500 in all, a total of 1000 gives 20.00, 30.00 and
        // 50.00.
        struct CreditRow { QVariant id; QString credit, general, total; };
        QList<CreditRow> credits;
        while (c.next())
            credits.append({c.value(0), c.value(1).toString(), c.value(2).toString(), c.value(3).toString()});
        c.finish();
        QSqlQuery cu(g_workDb);
        cu.prepare(QStringLiteral("UPDATE creditDetailTable SET creditHoldingRatio = :creditHoldingRatio, "
                                  "generalHoldingRatio = :generalHoldingRatio, totalRatio = :totalRatio WHERE "
                                  "holderId = :holderId AND currentAnalyzeDate = :currentAnalyzeDate AND stockCode = "
                                  ":stockCode"));
        for (const CreditRow &row : qAsConst(credits)) {
            cu.bindValue(QStringLiteral(":creditHoldingRatio"), optionalRatio(row.credit, total));
            cu.bindValue(QStringLiteral(":generalHoldingRatio"), optionalRatio(row.general, total));
            cu.bindValue(QStringLiteral(":totalRatio"), ratioText(parseDecimalText(row.total), total, "0.00"));
            cu.bindValue(QStringLiteral(":holderId"), row.id);
            cu.bindValue(QStringLiteral(":currentAnalyzeDate"), date);
            cu.bindValue(QStringLiteral(":stockCode"), stock);
            if (!run(cu))
                return false;
        }
    }
    // Until this succeeds nothing counts as saved, so a failed commit is reported like a failed
    // statement, with Other as the second choice for the cause.
    if (!transaction.commit())
        return fail(QStringLiteral("cannot commit"),
                    dbfailure::firstKnown(transaction.failure(), dbfailure::Kind::Other));
    LOG_END("%s", "");
    return true;
}
