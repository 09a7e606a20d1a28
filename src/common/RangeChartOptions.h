#pragma once
// The parts every chart of a range of register dates shares ("line.html", renderLineChart):
// the frame (title, colours, tooltip, legend, grid, toolbox with line/bar switch, restore and
// "保存", the dates as categories), the two value axes (left, and right with dashed split
// lines), the series and their value labels. The option builders of the trend, average-holding,
// credit, holding-history and group-holding charts give their texts, figures and the few
// places where their charts differ.
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

namespace rangechartoptions {

// The colours of the series, in this order: the bars' red, the cost line's orange, the blue.
const QString kRed = QStringLiteral("rgb(163,14,40)");
const QString kOrange = QStringLiteral("rgb(255,128,0)");
const QString kBlue = QStringLiteral("rgb(25,66,124)");

struct Frame
{
    QString title;
    QStringList colors;
    QStringList legend;
    QString legendRight;
    // The grid's top, left, right and bottom (percent texts).
    QStringList grid;
    // The toolbox's right and top, given as text or as numbers ("10" and "0", or 10 and 0).
    QJsonValue toolboxRight = 10, toolboxTop = 0;
};

// The title, colours, tooltip, legend, grid, toolbox and category axis of dates.
QJsonObject frame(const Frame &f, const QJsonArray &dates);
// The whole option: the frame with its value axes and series.
QJsonObject option(const Frame &f, const QJsonArray &dates, const QJsonArray &axes, const QJsonArray &series);

// The left value axis and the right one (dashed split lines), named and scaled.
QJsonArray valueAxes(const QString &left, const QString &right, bool scale);

// The value labels of a series: hidden, or bold at position with align.
QJsonObject label(bool show, const QString &position, const QString &align);

// A bar or line series with rounded bar tops; rightAxis puts it on the right axis.
QJsonObject series(const QString &name, const QString &type, const QJsonArray &data, const QJsonObject &label,
                   bool rightAxis);

} // namespace rangechartoptions
