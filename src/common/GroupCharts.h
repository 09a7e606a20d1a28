#pragma once
// The chart option of a holder group's holding change: the group's holding per register date as
// bars (left axis) and the stock's close price as a line (right axis), oldest date first.
#include <QJsonObject>
#include <QList>
#include <QStringList>

// rows: date, group holding, group credit holding, close price (two decimals), newest first.
// A close price of "0.00" means no price is stored for the date and is left as a gap.
QJsonObject groupHoldingChartOption(const QList<QStringList> &rows, const QString &dateFrom, const QString &dateTo,
                                    bool showLabels);
