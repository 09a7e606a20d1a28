#pragma once
// Chart bridge: a small signal relay between a chart page and its build slot. A page
// connects the render signal of its kind (direct connection) to its own build slot and
// emits it whenever the chart must be drawn, e.g. once its web view has loaded the page
// and again for every new register date.
#include <QObject>
#include <QString>

class Document : public QObject
{
    Q_OBJECT
public:
    explicit Document(QObject *parent = nullptr);
    ~Document() override;

signals:
    // Declared for pages that hand text to a chart; nothing emits it today.
    void sendText(QString text, QString height, QString width);
    void renderPieChart();
    void renderLineChart();
    void renderMapChart();
    void renderForceChart();

public slots:
    // "pie" draws the pie, "line" the line chart, any other text (case-sensitive) the map.
    void receiveText(QString r_text);
};
