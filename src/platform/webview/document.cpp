/*
 * Turns a received text into exactly one render signal; the text itself is not passed on.
 */
#include "document.h"

Document::Document(QObject *parent) : QObject(parent) {}

Document::~Document() = default;

void Document::receiveText(QString r_text)
{
    if (r_text == QLatin1String("pie"))
        emit renderPieChart();
    else if (r_text == QLatin1String("line"))
        emit renderLineChart();
    else
        emit renderMapChart();
}
