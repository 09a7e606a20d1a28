#pragma once
// The arithmetic of the institution-holder analysis, kept apart from widgets and SQL: the
// share-transfer adjustment of an earlier holding, the holding behaviour of two dates, the
// change cell of the lists, the total row of the checked institutions, the change rule and
// ranks of the workbooks, and the trend chart's option.
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace orgholder {

// Behaviour codes exchanged between the page and the list query.
extern const char *const kStable;   // "01" 稳定
extern const char *const kIn;       // "02" 新进
extern const char *const kOut;      // "03" 退出
extern const char *const kAdd;      // "04" 增持
extern const char *const kMinus;    // "05" 减持
extern const char *const kAllCodes; // "06"

// A share-transfer factor of a change event: transferRatio shares per 10 give ratio * 0.1 + 1.
double transferFactor(double transferRatio);

// An earlier holding carried to the later share basis: multiplied by each factor in turn and
// rounded to a whole number after each multiplication (halves away from zero).
qint64 adjustByFactors(qint64 earlier, const QList<double> &factors);

// The behaviour of a holding at P1 (later) against P2 (earlier): "02" held at P1 only, "03" at P2
// only, otherwise "01" when P1 lies within the adjusted P2 ± the number of factors, else "04"
// or "05". Empty text when neither date holds anything.
QString behaviourCode(qint64 p1, qint64 p2, const QList<double> &factors);

// Column 6 of the lists: the icon and the signed change (stable: 0; new: P1; exit: -P2).
struct ChangeCell
{
    bool empty = true;   // both holdings zero: no icon, no value
    QString icon;        // resource path
    qint64 value = 0;
};
ChangeCell changeCell(qint64 p1, qint64 p2, const QList<double> &factors);

// The total row of the checked institutions.
struct TotalRow
{
    int accounts = 0;
    qint64 currentSum = 0;   // C
    qint64 compareSum = 0;   // P (unadjusted)
    qint64 change = 0;       // 0 within the tolerance, else C - adjusted P
    QString currentRatio;    // two decimals; "0.00" without a total share count
    QString compareRatio;
};
TotalRow totalRow(int accounts, qint64 currentSum, qint64 compareSum, const QList<double> &factors,
                  const QString &currentTotalCount, const QString &compareTotalCount);

// A list ratio: holding ÷ total × 100 with two decimals; "--" when the holding is zero or the
// total share count is zero, missing or not a number.
QString listRatio(qint64 holding, const QString &totalCount);

// The two change cells of a workbook for date i against date 1: a = holding at date 1, b =
// holding at date i, factors = the transfers after date i up to date 1.
struct ExportChange
{
    QString type;   // "稳定", "增持", "减持", "新进≤", "退出≥", "--"
    QString number; // grouped whole number ("0", "1,200", "-1,200", "--")
};
ExportChange exportChange(qint64 a, qint64 b, const QList<double> &factors);

// Standard competition ranking (500, 300, 300, 100 give 1, 2, 2, 4): fills entry rankIndex of
// every row from the whole number at countIndex (empty or not a number counts as 0); equal
// counts share the rank of the first of them in list order.
void rankRowsByCount(QList<QStringList> &rows, int rankIndex, int countIndex);

// The trend chart of one institution over the span.
struct TrendPoint
{
    QString date;
    qint64 holding = 0;
    double cost = 0.0;
    double price = 0.0;
};
QString trendChartTitle(const QString &compareDate, const QString &currentDate, const QString &institution);
QJsonObject trendChartOption(const QString &title, const QList<TrendPoint> &points, bool showLabels);

} // namespace orgholder
