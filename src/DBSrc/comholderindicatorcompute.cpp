/*
 * Turns a stock's register holdings into seventeen text fields per holder, matches them against
 * label conditions and replaces the stored rows in one transaction. doCompute() picks the path by
 * mode: computeAndStore() works from the holdings (0 all holders, 1 given ones), rematchStored()
 * from indicators already stored (2 all labels, 3 listed ones). Both compile the labels before the
 * transaction opens and test them with satisfies(). The field positions 0 to 16 tie the steps
 * together: computeHolderIndicators(), numbersOf() and compileLabels() must agree on them.
 */
#include "DBSrc/comholderindicatorcompute.h"

#include "DBSrc/dbtransaction.h"
#include "DBSrc/holderrecompute.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/RatioText.h"
#include "common/constants.h"

#include <QDate>
#include <QSet>

#include <cmath>

namespace {

// Dates written this way sort as text in calendar order, which the string comparisons in
// makeDividendFactors() rely on.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// A holding as the whole number it is written as; a fractional or huge value counts as 0.
qint64 wholeShares(double value)
{
    // The limit lies just under the largest qint64 (about 9.22e18), so the cast below cannot
    // overflow; NaN and infinity are caught first.
    if (!std::isfinite(value) || std::floor(value) != value || std::fabs(value) >= 9.0e18)
        return 0;
    return static_cast<qint64>(value);
}

QString fixed2(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0.00");
    // A small negative such as -0.004 prints as "-0.00"; the sign is dropped so that zero has one
    // spelling.
    const QString text = QString::number(value, 'f', 2);
    return text == QStringLiteral("-0.00") ? QStringLiteral("0.00") : text;
}

void step(comHolderIndicatorCompute *engine, int number, const char *text)
{
    LOG_WRITE_LEVEL(LOG_INFO, LOG_TAG_PROCESS, "%s", text);
    emit engine->valueChanged(number);
}

} // namespace

// The two lists are kept as pointers and read only when doCompute() runs, so they must live until
// then. The stock is fixed here, unless setStockCode() replaces it.
comHolderIndicatorCompute::comHolderIndicatorCompute(int mode, QStringList *holderIds, QStringList *labelCodes, QObject *parent)
    : QObject(parent), m_mode(mode), m_holderIds(holderIds), m_labelCodes(labelCodes),
      m_stock(g_appConfig ? g_appConfig->currentStockCode : QString())
{
}

// Slot k-1 holds the factors between date k-1 and date k, and the last slot stays empty. The dates
// must ascend. An event on the later date belongs to the window, one on the earlier date does not:
// with 2017-03-31 and 2017-06-30, an event of 2017-06-30 lands in slot 0, one of 2017-03-31 in
// none.
QVector<QList<double>> comHolderIndicatorCompute::makeDividendFactors(const QStringList &dates, const QList<DividendEvent> &events)
{
    QVector<QList<double>> factors(dates.size());
    for (int k = 1; k < dates.size(); ++k)
        for (const DividendEvent &e : events)
            if (e.changeDate > dates.at(k - 1) && e.changeDate <= dates.at(k))
                factors[k - 1] << e.factor;
    return factors;
}

// Expects the rows of one holder in date order, each with its index into dates, since the last row
// decides whether the holder is still on the register. The method touches no database and no
// member.
QCOM_HolderIndicatorItem comHolderIndicatorCompute::computeHolderIndicators(const QString &stockCode, const QString &holderId,
                                                                            const QStringList &dates,
                                                                            const QVector<QList<double>> &factors,
                                                                            const QVector<HoldingRow> &rows)
{
    const int n = dates.size();
    // The first row of each register date is the one the cycles and changes use.
    QVector<int> firstRow(n, -1);
    for (int r = 0; r < rows.size(); ++r) {
        const int d = rows.at(r).dateIndex;
        if (d >= 0 && d < n && firstRow.at(d) < 0)
            firstRow[d] = r;
    }

    // Holding cycles: maximal runs of consecutive register dates with a row; the longest one
    // wins, the later of two equal ones.
    int cycleCount = 0, bestStart = -1, bestLength = 0, runStart = -1;
    auto finish = [&](int start, int length) {
        ++cycleCount;
        if (length >= bestLength) {
            bestStart = start;
            bestLength = length;
        }
    };
    // Rows on dates 0, 1, 3 and 4 of five make two cycles of length 2; the second wins and
    // bestStart is 3.
    for (int d = 0; d < n; ++d) {
        if (firstRow.at(d) >= 0) {
            if (runStart < 0)
                runStart = d;
        } else if (runStart >= 0) {
            finish(runStart, d - runStart);
            runStart = -1;
        }
    }
    // A holder still present on the last date leaves a run open, which the loop has not counted.
    if (runStart >= 0)
        finish(runStart, n - runStart);

    // Changes over the whole span: entering and leaving count as changes.
    int wholeChanges = 0;
    // Raw counts are compared here, without dividend factors. Holding 100, then nothing, then 100
    // again gives 2 changes.
    for (int d = 1; d < n; ++d) {
        const int a = firstRow.at(d - 1), b = firstRow.at(d);
        if ((a < 0) != (b < 0) || (a >= 0 && rows.at(a).count != rows.at(b).count))
            ++wholeChanges;
    }

    // The longest cycle's level and changes.
    QString longestDays = QStringLiteral("0");
    double sum = 0;
    qint64 minCount = 0, maxCount = 0;
    int changeCount = 0;
    qint64 changeSum = 0;
    if (bestLength > 0) {
        // A single date spans zero days, so it is given as 1. Longer cycles count from first to
        // last date: 2017-03-31 to 2017-06-30 is 91.
        if (bestLength == 1) {
            longestDays = QStringLiteral("1");
        } else {
            const QDate first = QDate::fromString(dates.at(bestStart), kDateFormat);
            const QDate last = QDate::fromString(dates.at(bestStart + bestLength - 1), kDateFormat);
            longestDays = QString::number(first.isValid() && last.isValid() ? first.daysTo(last) : 0);
        }
        for (int i = 0; i < bestLength; ++i) {
            const HoldingRow &row = rows.at(firstRow.at(bestStart + i));
            sum += row.count;
            const qint64 whole = wholeShares(row.count);
            minCount = i == 0 ? whole : qMin(minCount, whole);
            maxCount = i == 0 ? whole : qMax(maxCount, whole);
            if (i == 0)
                continue;
            qint64 previous = wholeShares(rows.at(firstRow.at(bestStart + i - 1)).count);
            // value() gives an empty list for an index outside the vector, so missing factors mean
            // no adjustment. The reference keeps the returned temporary alive.
            const QList<double> &windowFactors = factors.value(bestStart + i - 1);
            qint64 tolerance = 0;
            // The earlier holding is carried forward through the dividends, so that shares they
            // add are not taken for a purchase. Each factor rounds once and widens the tolerance
            // by one share. With 1005 shares and a factor of 1.5, previous becomes 1508 and the
            // tolerance 1: a holding of 1507 is no change, while 1600 is one of 92.
            for (double f : windowFactors) {
                previous = static_cast<qint64>(std::llround(static_cast<double>(previous) * f));
                ++tolerance;
            }
            if (whole < previous - tolerance || whole > previous + tolerance) {
                ++changeCount;
                changeSum += whole > previous ? whole - previous : previous - whole;
            }
        }
    }
    // The ratios below are worked out from the rounded texts, not from the raw sums, so they agree
    // with the fields stored beside them. Holdings of 100 and 200 without dividends give a mean of
    // 150.00, a mean change of 100.00, a coefficient of 0.67 and a range of 66.67.
    const QString avgText = bestLength > 0 ? fixed2(sum / bestLength) : QStringLiteral("0.00");
    const QString minText = QString::number(minCount);
    const QString maxText = QString::number(maxCount);
    const QString avgChangeText = changeCount == 0 ? QStringLiteral("0.00") : fixed2(double(changeSum) / changeCount);
    // A longest cycle held at zero shares has no mean to compare with: coefficient and range 0.
    const double mean = parseDecimalText(avgText);
    const QString coeffText = mean == 0 ? QStringLiteral("0.00") : fixed2(parseDecimalText(avgChangeText) / mean);
    const QString rangeText = mean == 0 ? QStringLiteral("0.00")
                                        : fixed2(double(parseIntegerText(maxText) - parseIntegerText(minText)) / mean * 100);

    QCOM_HolderIndicatorItem item;
    // The positions are a contract: an indicator code plus 2 is its field, and field 3 is the
    // yes/no text that satisfies() takes separately.
    QString *f = item.fields;
    f[0] = stockCode;
    f[1] = holderId;
    f[2] = QString::number(n);
    f[3] = !rows.isEmpty() && n > 0 && rows.last().dateIndex == n - 1 ? QStringLiteral("1") : QStringLiteral("0");
    // Counts all rows, also further ones on the same date, whereas the cycles use one row per
    // date.
    f[4] = QString::number(rows.size());
    f[5] = QString::number(cycleCount);
    f[6] = QString::number(bestLength);
    f[7] = longestDays;
    f[8] = avgText;
    f[9] = minText;
    f[10] = maxText;
    f[11] = QString::number(changeCount);
    f[12] = QString::number(changeSum);
    f[13] = avgChangeText;
    f[14] = coeffText;
    f[15] = rangeText;
    f[16] = QString::number(wholeChanges);
    return item;
}

// The result follows the order of codes, one label for each. A code without conditions gets an
// empty list, which satisfies() accepts for every holder.
QVector<comHolderIndicatorCompute::Label> comHolderIndicatorCompute::compileLabels(const QStringList &codes,
                                                                                   const QList<QCOM_LabelConditionItem> &conditions)
{
    QVector<Label> labels;
    for (const QString &code : codes) {
        Label label;
        label.code = code;
        for (const QCOM_LabelConditionItem &c : conditions) {
            if (c.labelCode != code)
                continue;
            Condition condition;
            bool ok = false;
            // The round trip through a number rejects other spellings: "07" reads as 7 but prints
            // as "7", so that condition keeps its default field.
            const int indicator = c.indicatorCode.toInt(&ok);
            // Codes are compared as their decimal texts "0" .. "14".
            if (ok && indicator >= 0 && indicator <= 14 && QString::number(indicator) == c.indicatorCode) {
                condition.field = indicator + 2;
                // Indicator 1 is field 3, a yes/no text; its compareCode holds the wanted answer
                // instead of an operator.
                if (indicator == 1) {
                    condition.yesNo = true;
                    condition.yesNoCode = c.compareCode;
                } else {
                    const int compare = c.compareCode.toInt(&ok);
                    // An operator outside 1 to 5 is kept as 0, which no case in satisfies()
                    // handles, so the whole label fails instead of losing one condition.
                    condition.compare = ok && compare >= 1 && compare <= 5 && QString::number(compare) == c.compareCode ? compare : 0;
                    condition.threshold = parseDecimalText(c.conditionData);
                }
            }
            label.conditions << condition;
        }
        labels << label;
    }
    return labels;
}

// The array must have room for 17 numbers. Indexes match the record's fields; the first two are
// codes, not quantities, and are set to 0.
void comHolderIndicatorCompute::numbersOf(const QCOM_HolderIndicatorItem &record, double *values)
{
    values[0] = values[1] = 0;
    for (int i = 2; i < 17; ++i)
        values[i] = parseDecimalText(record.fields[i]);
}

// All conditions must hold, and the first that does not ends the test. A negative field marks a
// condition that could not be compiled and fails the label.
bool comHolderIndicatorCompute::satisfies(const QVector<Condition> &conditions, const double *values, const QString &lastHold)
{
    for (const Condition &c : conditions) {
        if (c.field < 0)
            return false;
        if (c.yesNo) {
            if (lastHold != c.yesNoCode)
                return false;
            continue;
        }
        const double value = values[c.field];
        bool holds = false;
        switch (c.compare) {
        case 1: holds = value < c.threshold; break;
        case 2: holds = value <= c.threshold; break;
        case 3: holds = value == c.threshold; break;
        case 4: holds = value >= c.threshold; break;
        case 5: holds = value > c.threshold; break;
        default: holds = false;
        }
        if (!holds)
            return false;
    }
    return true;
}

bool comHolderIndicatorCompute::mateLabelConditions(const QList<QCOM_LabelConditionItem> &conditions,
                                                    const QCOM_HolderIndicatorItem &record)
{
    // The first condition names the label, and conditions of other labels in the list are skipped.
    // An empty list still compiles to one label without conditions, so first() is valid and the
    // answer is true.
    const QString code = conditions.isEmpty() ? QString() : conditions.first().labelCode;
    const QVector<Label> labels = compileLabels({code}, conditions);
    double values[17];
    numbersOf(record, values);
    return satisfies(labels.first().conditions, values, record.fields[3]);
}

bool comHolderIndicatorCompute::doCompute()
{
    LOG_START("Param:%d", m_mode);
    // Cleared on each run, so that an engine used again does not show the last run's cause or
    // counts.
    m_failureKind = dbfailure::Kind::None;
    m_holderCount = 0;
    m_assignmentCount = 0;
    switch (m_mode) {
    case 0: m_outcome = computeAndStore(true); break;
    case 1: m_outcome = computeAndStore(false); break;
    case 2: m_outcome = rematchStored(true); break;
    case 3: m_outcome = rematchStored(false); break;
    default: m_outcome = NotRun; break;
    }
    LOG_END("Return:%d,holders:%d,labels:%d", int(m_outcome), m_holderCount, m_assignmentCount);
    // False covers NothingToCompute and NotRun as well as a failure; a caller that must tell them
    // apart asks outcome().
    return m_outcome == Stored;
}

comHolderIndicatorCompute::Outcome comHolderIndicatorCompute::computeAndStore(bool allHolders)
{
    dbComHolderIndicatorCompute sql(m_stock);
    step(this, 1, allHolders ? "1.重新计算所有股东指标 开始" : "1.对指定股东重新计算股东指标 开始");
    const QStringList dates = sql.getImportDates();
    if (dates.isEmpty() || sql.getLastDate().isEmpty())
        return NothingToCompute;
    QStringList given;
    if (!allHolders) {
        if (m_holderIds)
            for (const QString &id : *m_holderIds)
                if (!id.isEmpty() && !given.contains(id))
                    given << id;
        if (given.isEmpty())
            return NothingToCompute;
    }
    // Kept as numbers because the stream hands over numeric holder ids, one lookup per holder.
    QSet<qint64> known;
    {
        const QStringList ids = allHolders ? sql.getComputeHolders() : given;
        if (allHolders && ids.isEmpty())
            return NothingToCompute;
        for (const QString &id : ids)
            known.insert(id.toLongLong());
    }
    const QVector<QList<double>> factors = makeDividendFactors(dates, sql.getStockDividendEvents());

    step(this, 2, allHolders ? "2.重新给所有股东分配标签 开始" : "2.对指定股东重新匹配股东标签 开始");
    const QStringList labelCodes = sql.getHolderLabels(nullptr);
    const QVector<Label> labels = compileLabels(labelCodes, sql.getHolderLabelConditions(nullptr));

    sql.raiseCacheSize();
    DbTransaction transaction(g_workDb);
    // The cause is read right after the failing statement, before the scope rolls back.
    auto failed = [this, &transaction] {
        m_failureKind = dbfailure::firstKnown(transaction.failure(), dbfailure::lastFailureOf(g_workDb));
        return Failed;
    };
    if (!transaction.isActive())
        return failed();
    // The prepared inserts are released before the transaction ends, whichever way it ends.
    struct Release { dbComHolderIndicatorCompute &sql; ~Release() { sql.releaseInserts(); } } release{sql};
    // The old rows go first, inside the same transaction as the new ones, so a later failure
    // brings them back.
    step(this, 3, allHolders ? "3.删除原有所有股东指标数据 开始" : "3.删除原有该股东指标数据 开始");
    if (!(allHolders ? sql.delHolderIndicatorInfo() : sql.delHolderIndicatorInfoForSingle(given)))
        return failed();
    step(this, 4, allHolders ? "4.删除原有所有股东标签 开始" : "4.删除原有该股东标签数据 开始");
    if (!(allHolders ? sql.delHolderLabelInfo() : sql.delHolderLabelInfoForSingle(given)))
        return failed();
    step(this, 5, allHolders ? "5.将所有股东指标数据插入数据库 开始" : "5.将该股东指标数据插入数据库 开始");
    if (!sql.prepareInserts())
        return failed();
    int holders = 0, assignments = 0;
    // Called with one holder's rows at a time. It returns false only when an insert failed; a
    // holder that is passed over returns true so that the stream goes on.
    auto block = [&](qint64 holderId, const QVector<HoldingRow> &rows) {
        if (!known.contains(holderId))
            return true; // a holding row without a register identity
        const QString id = QString::number(holderId);
        const QCOM_HolderIndicatorItem item = computeHolderIndicators(m_stock, id, dates, factors, rows);
        if (!sql.insertHolderIndicator(item))
            return false;
        ++holders;
        double values[17];
        numbersOf(item, values);
        for (const Label &label : labels) {
            if (!satisfies(label.conditions, values, item.fields[3]))
                continue;
            if (!sql.insertHolderLabelDetail(id, label.code))
                return false;
            ++assignments;
        }
        return true;
    };
    // An empty id asks for the holdings of all holders in one pass; given holders are read one by
    // one.
    if (allHolders) {
        if (!sql.streamHoldings(QString(), dates, block))
            return failed();
    } else {
        for (const QString &id : given)
            if (!sql.streamHoldings(id, dates, block))
                return failed();
    }
    // Only the full run backs out here. Given holders without any holdings are still committed,
    // which removes their stored indicators and labels.
    if (allHolders && holders == 0)
        return NothingToCompute; // rolled back: the stored rows stay
    step(this, 6, allHolders ? "6.将所有股东重新匹配的标签数据插入数据库 开始" : "6.将该股东重新匹配的标签数据插入数据库 开始");
    // Explicit because the scope guard would act only on return, after the commit; the guard then
    // calls it once more.
    sql.releaseInserts();
    if (!transaction.commit())
        return failed();
    // Set only after the commit, so a run that fails reports zero holders and labels.
    m_holderCount = holders;
    m_assignmentCount = assignments;
    return Stored;
}

comHolderIndicatorCompute::Outcome comHolderIndicatorCompute::rematchStored(bool allLabels)
{
    dbComHolderIndicatorCompute sql(m_stock);
    QStringList wanted = allLabels || !m_labelCodes ? QStringList() : *m_labelCodes;
    // A null filter stands for all labels. A missing list in mode 3 becomes an empty one, not a
    // null filter, so it cannot widen the run to all labels.
    const QStringList *filter = allLabels ? nullptr : &wanted;
    step(this, 1, "1.取得已有的股东指标数 开始");
    step(this, 2, allLabels ? "2.重新给所有股东分配标签 开始" : "2.重新给所有股东匹配当前新加或编辑的标签 开始");
    const QStringList labelCodes = sql.getHolderLabels(filter);
    const QVector<Label> labels = compileLabels(labelCodes, sql.getHolderLabelConditions(filter));

    sql.raiseCacheSize();
    DbTransaction transaction(g_workDb);
    // The cause is read right after the failing statement, before the scope rolls back.
    auto failed = [this, &transaction] {
        m_failureKind = dbfailure::firstKnown(transaction.failure(), dbfailure::lastFailureOf(g_workDb));
        return Failed;
    };
    if (!transaction.isActive())
        return failed();
    struct Release { dbComHolderIndicatorCompute &sql; ~Release() { sql.releaseInserts(); } } release{sql};
    step(this, 3, allLabels ? "3.删除原有所有股东标签数据 开始" : "3.删除原有编辑标签股东数据 开始");
    // Without a list every label is matched again; with one only the listed labels (and an
    // empty list touches nothing).
    if (!(allLabels ? sql.delHolderLabelInfo() : sql.delHolderLabelInfoByLabelCode(wanted)))
        return failed();
    step(this, 4, allLabels ? "4.将所有股东重新匹配的标签数据插入数据库 开始" : "4.将所有股东重新匹配的该新建或编辑标签数据插入数据库 开始");
    if (!sql.prepareInserts())
        return failed();
    int holders = 0, assignments = 0;
    // Without labels there is nothing to match, but the deletion above is still committed and the
    // holder count stays 0.
    if (!labels.isEmpty()) {
        const bool ok = sql.streamStoredIndicators([&](const QString &holderId, const double *values, const QString &lastHold) {
            ++holders;
            for (const Label &label : labels) {
                if (!satisfies(label.conditions, values, lastHold))
                    continue;
                if (!sql.insertHolderLabelDetail(holderId, label.code))
                    return false;
                ++assignments;
            }
            return true;
        });
        if (!ok)
            return failed();
    }
    sql.releaseInserts();
    if (!transaction.commit())
        return failed();
    m_holderCount = holders;
    m_assignmentCount = assignments;
    return Stored;
}

void installHolderIndicatorRecomputeHook()
{
    setHolderRecomputeHook([](const QString &stockCode, const QStringList &holderIds) {
        // The engine takes a pointer to a list it may not get as const, so it works on a copy that
        // outlives doCompute().
        QStringList ids = holderIds;
        comHolderIndicatorCompute engine(1, &ids, nullptr);
        engine.setStockCode(stockCode);
        engine.doCompute();
        switch (engine.outcome()) {
        case comHolderIndicatorCompute::Stored: return true;
        // With nothing to compute, the engine has left the old rows in place, so they are removed
        // here and that result becomes the hook's answer.
        case comHolderIndicatorCompute::NothingToCompute: return removeStaleIndicatorsAndLabels(stockCode, holderIds);
        default: return false;
        }
    });
}
