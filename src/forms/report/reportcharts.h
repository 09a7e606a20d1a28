#pragma once
// The report's chart pictures: a chart drawn on a plot that is never shown and saved as a PNG
// of exactly the picture size. ReportBarLineChart puts bars on the left value axis and a line
// on the right one; ReportStackedBarChart stacks two bar series on a 0-100 axis;
// ReportGroupedBarChart puts two bar series side by side. Category i stands at key i + 1.
// The base owns what the three share: the plot, the category axis under the bars, the title
// above the plot, the legend under it, the value axes' range, ticks and pens, the bar series'
// look and the value labels' text.
#include <QColor>
#include <QPen>
#include <QRectF>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

class QCustomPlot;
class QCPBars;
class QCPGraph;
class QCPBarsGroup;

class ReportChartBase
{
public:
    virtual ~ReportChartBase();
    ReportChartBase(const ReportChartBase &) = delete;
    ReportChartBase &operator=(const ReportChartBase &) = delete;

    // The category axis: the labels at keys 1..n, turned by rotation degrees.
    void setXAxis(int rotation);
    void setLegend();
    // The title, written as the label of the axis above the plot.
    void setTitle();
    // Removes any earlier file of that path, draws and writes the picture whole; false when it
    // could not be written (the old picture is gone either way, so a report never shows a stale
    // one), with *savedErrno (when given) the failing step's error number.
    bool savePicture(const QString &path, int *savedErrno = nullptr);
    // The value with the locale's digit grouping and the decimals of the text ("1234567.50"
    // gives "1,234,567.50").
    static QString formatNumberText(const QString &text);
    // The text of a value axis tick: grouped, at most two decimals, in 万 when the axis' largest
    // tick reaches a million and in 亿 when it reaches a hundred million.
    static QString valueAxisText(double value, double largest);
    QCustomPlot *plotWidget() const { return plot; }

protected:
    // categoryPenWidth: the pen of the category axis (0: the plot's default pen).
    ReportChartBase(const QStringList &labels, const QVector<double> &values1, const QVector<double> &values2,
                    const QString &title, const QString &name1, const QString &name2, const QSize &pictureSize,
                    int categoryPenWidth);
    // A bar series of one colour and a fixed width in pixels, at keys 1..n.
    void setBarSeries(QCPBars *bars, const QString &name, const QColor &color, const QVector<double> &values, int width);
    // A value axis from 0 to top, with the report's tick texts and the pen of its series.
    void setValueRange(class QCPAxis *axis, double top, const QPen &pen);
    // A value label's text: grouped, with the decimals asked for, "%" after it when percent.
    static QString valueText(double value, int decimals, bool percent);
    class QCPItemText *addText(double x, double y, const QString &text, Qt::Alignment alignment, int rotation,
                                bool bold, const QColor &color, bool secondAxis, bool kerning = false);
    // Called with the plot laid out at the picture size, right before the picture is drawn.
    virtual void arrangeLabels() {}
    QVector<double> keys(int count) const;

    const QStringList labels;
    const QVector<double> values1;
    const QVector<double> values2;
    QString title, name1, name2;
    const QSize pictureSize;
    const int categoryPenWidth;
    QCustomPlot *plot = nullptr;
};

class ReportBarLineChart : public ReportChartBase
{
public:
    // The line's name comes before the bar's name, unlike the values.
    ReportBarLineChart(const QStringList &labels, const QVector<double> &barValues, const QVector<double> &lineValues,
                       const QString &title, const QString &lineName, const QString &barName, const QSize &pictureSize);
    void setBars();
    void setLine();
    void setBarAxis();
    void setLineAxis();
    // placement 0: above the bar; 1: half the largest value below the bar's top, or the bar's
    // middle when that is lower down (the label stays on its bar); 2: on the top. A label turned
    // above its bar rises from the bar's top.
    void addBarLabels(int percent, int decimals, int rotation, int placement);
    // placement 0: right of and below the point; 1: right of the point. A label that would
    // cover a bar, a bar's label or another point's label moves next to its point, where it
    // covers none of them and, where it can, not the line either.
    void addLineLabels(int percent, int decimals, int placement);

    // The bars as drawn on the picture (pixels), once it is laid out.
    QList<QRectF> barAreas() const;
    // The value labels, for tests.
    QList<class QCPItemText *> barLabels() const { return m_barLabels; }
    QList<class QCPItemText *> lineLabels() const { return m_lineLabels; }

protected:
    void arrangeLabels() override;

private:
    QCPBars *series1 = nullptr;
    QCPGraph *series2 = nullptr;
    QList<class QCPItemText *> m_barLabels;
    QList<class QCPItemText *> m_lineLabels;
};

class ReportStackedBarChart : public ReportChartBase
{
public:
    ReportStackedBarChart(const QStringList &labels, const QVector<double> &lowerValues,
                          const QVector<double> &upperValues, const QString &title, const QString &lowerName,
                          const QString &upperName, const QSize &pictureSize);
    void setLowerBars();
    void setUpperBars();
    void setValueAxis();
    void addLowerBarLabels(int decimals, int rotation);
    void addUpperBarLabels(int decimals);

private:
    QCPBars *series1 = nullptr;
    QCPBars *series2 = nullptr;
};

class ReportGroupedBarChart : public ReportChartBase
{
public:
    ReportGroupedBarChart(const QStringList &labels, const QVector<double> &firstValues,
                          const QVector<double> &secondValues, const QString &title, const QString &firstName,
                          const QString &secondName, const QSize &pictureSize);
    void setFirstBars();
    void setSecondBars();
    void setValueAxis();
    void addFirstBarLabels(int decimals, int rotation);
    void addSecondBarLabels(int decimals);

private:
    QCPBars *series1 = nullptr;
    QCPBars *series2 = nullptr;
    QCPBarsGroup *barsGroup = nullptr;
};
