#pragma once
// Texts of the fund and product pages of the holder tab, built from the service's records
// without widgets: the value cells of the two base information grids, the product's scale,
// the order of a product's holdings, the report periods of the fund industry page and the
// day distance to the newest register date.
#include "common/CommonItems.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// One value cell of a base information grid: the text shown (two blanks, then the value or
// "--") and its tool tip (empty for "--").
struct InfoGridCell
{
    int row = 0;
    int column = 0;
    QString text;
    QString toolTip;
};

// A plain value cell: "  --" without tool tip for an empty field, else "  " + the field with
// the field as tool tip.
InfoGridCell plainInfoCell(int row, int column, const QString &field);

// The fourteen value cells of the fund grid (rows 0-3 at columns 1, 3 and 5; rows 4 and 5 at
// column 1), in row order. The establishment cell combines date and size ("--" for either
// part that is missing, the size in 亿元), the asset size carries " 亿元", the share size
// " 亿份（截止 " + date + "）"; the service's texts are shown as they come.
QList<InfoGridCell> fundBaseInfoCells(const QCOM_FundBaseInfoItem &item);

// The label texts of the fund grid (fourteen, "基金全称：" ...), by (row, column).
QList<InfoGridCell> fundBaseInfoLabels();

// Excel title and default file name of the fund export: the shown full name (blanks
// trimmed) + "-基本信息"; the file name replaces characters a file name cannot hold.
QString fundBaseInfoExportTitle(const QString &fullNameCellText);
QString fundBaseInfoExportFileName(const QString &fullNameCellText);

// The scale label of the product grid: "当前规模：" unless only the raised size is known
// ("募集规模：").
QString productScaleLabel(const QCOM_OrgProductInfoItem &item);
// The scale in 亿 with two decimals and group separators ("1,500.00亿"), from the current
// size or else the raised size (yuan); empty when neither is known. A text that is no
// number counts as 0.
QString productScaleText(const QCOM_OrgProductInfoItem &item);
// The eight value cells of the product grid (the scale at row 0, column 3).
QList<InfoGridCell> productBaseInfoCells(const QCOM_OrgProductInfoItem &item);

// Orders a product's holdings for the list: each security keeps only its entry with the
// latest date, then the newest dates first, equal dates by the larger value first. The
// entries dropped are returned (the caller deletes them); the list keeps the others.
QList<QCOM_OrgProductPositionItem *> orderProductHoldings(QList<QCOM_OrgProductPositionItem *> &list);

// The ten half-year report periods offered by the fund industry page on day today, newest
// first (on 2020-05-10: 2019-12-31, 2019-06-30, ... 2015-06-30).
QStringList industryReportDates(const QDate &today);

// Days from the report date to the newest register date (positive when the register date is
// later); false when either date is missing or invalid.
bool reportDayDistance(const QString &reportDate, const QString &registerDate, qint64 *days);
// The rich text of the day distance: "报告期数据距离最新名册期 <font ...><b>91</b></font> 天"; "--"
// in place of the number when no register date exists.
QString reportDayDistanceText(const QString &reportDate, const QString &registerDate);
