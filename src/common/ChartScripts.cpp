/*
 * Turns chart data into the single statement a chart page runs: the option becomes compact JSON,
 * chartScript escapes it and adds the height, and the functions for the page kinds differ only in
 * the JavaScript function they name.
 */
#include "ChartScripts.h"

#include "Paths.h"
#include "TextHelpers.h"

#include <QJsonDocument>

QString chartPagePath(const QString &pageFile)
{
    // No separator is put between the two parts, so one of them has to bring it.
    return getDataFolderPath() + pageFile;
}

QString chartJsonText(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString chartScript(const QString &function, const QString &jsonText, int height)
{
    // The JSON text must arrive unescaped, because an already escaped one would be escaped twice.
    return function + QStringLiteral("(\"") + escapeJsString(jsonText) + QStringLiteral("\",")
        + QString::number(height) + QLatin1Char(')');
}

QString pieChartScript(const QString &jsonText, int height)
{
    return chartScript(QStringLiteral("renderChart"), jsonText, height);
}

QString lineChartScript(const QString &jsonText, int height)
{
    return chartScript(QStringLiteral("renderLineChart"), jsonText, height);
}

QString mapChartScript(const QString &jsonText, int height)
{
    return chartScript(QStringLiteral("renderMapChart"), jsonText, height);
}

QString forceChartScript(const QString &jsonText, int height)
{
    return chartScript(QStringLiteral("renderForceChart"), jsonText, height);
}

QJsonObject groupedLabelPoint(const QJsonValue &value)
{
    QJsonObject point{{QStringLiteral("value"), value}};
    // A text value, like a null, passes through as a bare point without a label.
    if (value.isDouble())
        point.insert(QStringLiteral("label"),
                     QJsonObject{{QStringLiteral("normal"),
                                  QJsonObject{{QStringLiteral("formatter"),
                                               formatThousands(QString::number(value.toDouble(), 'f', 0), 0)}}}});
    return point;
}
