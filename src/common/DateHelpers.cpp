/*
 * Converts between the two date spellings by text operations and derives report periods from fixed
 * calendar rules. The half-year list is made by feeding getLatestHalfYearDate its own result. The
 * pinned day is state of the whole process and affects only reportPeriodToday.
 */
#include "DateHelpers.h"

QString chineseDateToDashDate(const QString &text)
{
    QString s = text;
    s.replace(QStringLiteral("年"), QStringLiteral("-"));
    s.replace(QStringLiteral("月"), QStringLiteral("-"));
    s.remove(QStringLiteral("日"));
    const QStringList parts = s.split(QLatin1Char('-'));
    QString year = parts.value(0);
    QString month = parts.value(1);
    QString day = parts.value(2);
    if (month.size() == 1)
        month.prepend(QLatin1Char('0'));
    if (day.size() == 1)
        day.prepend(QLatin1Char('0'));
    // Cutting to ten characters drops a time after the date: "2019-03-05 12:00" gives
    // "2019-03-05". Absent parts stay empty, so "2019年" gives "2019--".
    return (year + QLatin1Char('-') + month + QLatin1Char('-') + day).left(10);
}

// Reads fixed positions, so month and day must have two digits; an empty text gives "年月日".
QString dashDateToChineseDate(const QString &date)
{
    return date.mid(0, 4) + QStringLiteral("年") + date.mid(5, 2) + QStringLiteral("月") + date.mid(8, 2)
           + QStringLiteral("日");
}

QString getLatestReportDate(const QString &date)
{
    const QDate d = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    // An invalid date computes with year, month and day 0, as callers always pass valid ones.
    const int y = d.isValid() ? d.year() : 0;
    const int m = d.isValid() ? d.month() : 0;
    const int day = d.isValid() ? d.day() : 0;
    const QString prev = QString::number(y - 1);
    const QString cur = QString::number(y);
    // In January, April and October the period changes after the 16th: 2020-04-16 gives
    // 2019-12-31, 2020-04-17 gives 2020-03-31.
    switch (m) {
    case 1: return day <= 16 ? prev + QStringLiteral("-09-30") : prev + QStringLiteral("-12-31");
    case 2:
    case 3: return prev + QStringLiteral("-12-31");
    case 4: return day <= 16 ? prev + QStringLiteral("-12-31") : cur + QStringLiteral("-03-31");
    case 5:
    case 6:
    case 7:
    case 8: return cur + QStringLiteral("-03-31");
    case 9: return cur + QStringLiteral("-06-30");
    case 10: return day <= 16 ? cur + QStringLiteral("-06-30") : cur + QStringLiteral("-09-30");
    case 11:
    case 12: return cur + QStringLiteral("-09-30");
    // Reached only with month 0, that is for an invalid date; the result is then "0-09-30" and not
    // empty.
    default: return cur + QStringLiteral("-09-30");
    }
}

// The steps fall on 1 April and 1 September: 2020-03-31 gives 2019-06-30, 2020-04-01 gives
// 2019-12-31 and 2020-09-01 gives 2020-06-30.
QString getLatestHalfYearDate(const QString &date)
{
    const QDate d = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return QString();
    if (d.month() <= 3)
        return QString::number(d.year() - 1) + QStringLiteral("-06-30");
    if (d.month() <= 8)
        return QString::number(d.year() - 1) + QStringLiteral("-12-31");
    return QString::number(d.year()) + QStringLiteral("-06-30");
}

QStringList getHalfYearDateList(int count, const QDate &today)
{
    QStringList list;
    QString d = today.toString(QStringLiteral("yyyy-MM-dd"));
    for (int i = 0; i < 2 * count; ++i) {
        // A half-year end put in yields the one before it, so 2020-05-10 leads to 2019-12-31,
        // 2019-06-30, 2018-12-31 and so on. An invalid start fills the list with empty texts.
        d = getLatestHalfYearDate(d);
        list << d;
    }
    return list;
}

// Counts from the system date and does not consult the pinned day.
QStringList getHalfYearDateList(int count)
{
    return getHalfYearDateList(count, QDate::currentDate());
}

namespace {
// Invalid until set, which stands for "no day pinned".
QDate g_pinnedToday;
}

QDate reportPeriodToday()
{
    return g_pinnedToday.isValid() ? g_pinnedToday : QDate::currentDate();
}

void setReportPeriodToday(const QDate &day)
{
    g_pinnedToday = day;
}
