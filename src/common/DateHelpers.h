#pragma once
// Date forms of the program and the report-period rules. Dates in the database are
// "yyyy-MM-dd" texts; reports print "yyyy年MM月dd日". Companies and funds publish their
// quarterly, half-year and yearly reports some weeks after a period ends, so the pages ask
// for the latest period whose reports are out.
#include <QDate>
#include <QString>
#include <QStringList>

// "2019年3月5日" -> "2019-03-05"; a text already in dash form comes back unchanged.
QString chineseDateToDashDate(const QString &text);
// "2019-03-05" -> "2019年03月05日" (not validated).
QString dashDateToChineseDate(const QString &date);
// Latest quarter end whose reports can be expected to be published on date.
QString getLatestReportDate(const QString &date);
// Latest half-year end before date whose reports can be expected; "" for an invalid date.
QString getLatestHalfYearDate(const QString &date);
// The 2 x count latest half-year ends before today, newest first.
QStringList getHalfYearDateList(int count);
// The same, counted back from the given day (tests, and callers with a day of their own).
QStringList getHalfYearDateList(int count, const QDate &today);

// The day the report-period rules count from: today, unless a day was pinned (tests and
// demonstrations that must show the same report periods whatever the date).
QDate reportPeriodToday();
// Pins the day reportPeriodToday answers; an invalid date returns to the real today.
void setReportPeriodToday(const QDate &day);
