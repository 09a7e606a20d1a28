/*
 * Builds a bar-and-line chart option from credit rows: one backward pass fills the dates, holdings
 * and accounts in step, so that an index means the same date in the three arrays, and the shared
 * range-chart helpers combine them.
 */
#include "CreditAnalyzeChart.h"

#include "common/RangeChartOptions.h"

namespace {

const QString kHoldingName = QStringLiteral("信用持股数");
const QString kAccountsName = QStringLiteral("信用股东数");

// Surrounding blanks are accepted, digit grouping is not: " 1200 " gives 1200, while "1,200", "--"
// and "" give 0.
qint64 wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    return ok ? value : 0;
}

} // namespace

QJsonObject creditAnalyzeChartOption(const QList<QCOM_CreditDateItem> &rows, bool showLabels)
{
    using namespace rangechartoptions;
    QJsonArray dates, holdings, accounts;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        dates.append(it->currentAnalyzeDate);
        holdings.append(wholeNumber(it->creditHoldingCount));
        accounts.append(wholeNumber(it->creditAccountCount));
    }
    return option({QStringLiteral("信用数据变化"), {kRed, kBlue}, {kHoldingName, kAccountsName}, "120", {"21%", "2%", "3%", "5%"}},
                  dates, valueAxes(kHoldingName, kAccountsName, true),
                  {series(kHoldingName, "bar", holdings, label(showLabels, "insideTop", "right"), false),
                   series(kAccountsName, "line", accounts, label(showLabels, "insideTop", "left"), true)});
}
