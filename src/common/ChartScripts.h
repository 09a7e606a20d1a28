#pragma once
// Script text for the chart pages. Every chart page offers one global JavaScript function
// that takes the chart data as JSON text and a drawing height in pixels; the program calls
// it with a single statement such as
//     renderChart("{\"series\":[...]}",325)
// The JSON text is escaped for a double-quoted JavaScript string, so names containing
// quotes, apostrophes, backslashes or line breaks reach the page unchanged and can never
// end the statement early. These functions only build text; running it is the web view's
// business. A chart page typically does
//     axWidget->navigate(chartPagePath(WEB_PIE_PAGE));        // once; draws after the load
//     ...
//     axWidget->execScript(pieChartScript(chartJsonText(option), axWidget->height() - 30));
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// Full path of one chart page in the data folder (getDataFolderPath, where the login copies
// the pages), e.g. chartPagePath(WEB_PIE_PAGE).
QString chartPagePath(const QString &pageFile);

// Compact JSON text (no blanks, no line breaks) of a chart option or data object.
QString chartJsonText(const QJsonObject &object);

// function + "(\"" + escaped JSON text + "\"," + height + ")".
QString chartScript(const QString &function, const QString &jsonText, int height);

// "pie.html": renderChart(option, height).
QString pieChartScript(const QString &jsonText, int height);
// "line.html", "productPop.html" and "holdingLinePop.html": renderLineChart(data, height).
QString lineChartScript(const QString &jsonText, int height);
// "map.html": renderMapChart(option, height).
QString mapChartScript(const QString &jsonText, int height);
// "force.html" (nodes and edges) and "tree.html" (the relation tree): renderForceChart(data, height).
QString forceChartScript(const QString &jsonText, int height);

// A data point of a value series whose label reads as the figures do everywhere else: the value
// rounded to a whole number with group separators (1520036.5 is labelled "1,520,037"); the point
// keeps its value for the axis and the tooltip. A gap (null) stays a gap without a label.
QJsonObject groupedLabelPoint(const QJsonValue &value);
