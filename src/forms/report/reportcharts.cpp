/*
 * Draws report charts on a QCustomPlot that the chart object owns and stores them as PNG files. A
 * constructor only creates the empty series; the caller then fills series, axes, legend, title and
 * labels through separate calls, and savePicture comes last. The copied values and the plot are
 * the state these calls share, and category i sits at key i + 1 throughout, so bars, line points,
 * ticks and labels line up. savePicture calls the virtual arrangeLabels between two layouts, which
 * lets the bar and line chart move line labels using real pixel positions.
 */
#include "reportcharts.h"

#include "common/Logger.h"
#include "common/constants.h"
#include "platform/files/atomicfile.h"
#include "platform/files/writecause.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QLocale>
#include <QPolygonF>

#include <qcustomplot.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace {

// Blue marks the first series in all three charts. Outside the stacked chart, whose labels are
// black, dark blue text belongs to the blue bars and red text to the other series.
const QColor kBlue(91, 158, 219);
const QColor kOrange(237, 125, 49);
const QColor kRedBrown(193, 80, 76);
const QColor kDarkBlue(32, 44, 153);
const QColor kRed(255, 0, 0);
const QColor kGrey(130, 130, 130);

// The report's font (the program's font configuration maps it onto the installed CJK face).
QFont reportFont(int pointSize, bool bold = false)
{
    QFont font(QStringLiteral("Microsoft YaHei"), pointSize);
    font.setBold(bold);
    return font;
}

// An empty series counts as 0, because max_element would return the end iterator there and must
// not be dereferenced. The axis tops built on this result therefore stay valid without data.
double largest(const QVector<double> &values)
{
    return values.isEmpty() ? 0 : *std::max_element(values.constBegin(), values.constEnd());
}

void setAxisPens(QCPAxis *axis, const QPen &pen)
{
    axis->setBasePen(pen);
    axis->setTickPen(pen);
    axis->setSubTickPen(pen);
}

// Value axes read as the report's figures do: grouped whole numbers ("35,000"), and large
// figures in 万 or 亿 ("800万", "1.5亿"), never in powers of ten.
class ValueAxisTicker : public QCPAxisTicker
{
protected:
    // Replaces the labels QCustomPlot would format itself, so the locale, format character and
    // precision passed in are ignored.
    QVector<QString> createLabelVector(const QVector<double> &ticks, const QLocale &, QChar, int) override
    {
        // The unit is chosen from the largest absolute tick and shared by all ticks of the axis;
        // choosing it per tick would mix plain and shortened figures on one axis.
        double largest = 0;
        for (double t : ticks)
            largest = std::max(largest, std::fabs(t));
        QVector<QString> labels;
        labels.reserve(ticks.size());
        for (double t : ticks)
            labels << ReportChartBase::valueAxisText(t, largest);
        return labels;
    }
};

} // namespace

// The plot has no parent widget, so this object alone owns it. Series, text items and the bars
// group belong to the plot in turn, which is why the derived classes delete nothing.
ReportChartBase::ReportChartBase(const QStringList &labels, const QVector<double> &values1,
                                 const QVector<double> &values2, const QString &title, const QString &name1,
                                 const QString &name2, const QSize &pictureSize, int categoryPenWidth)
    : labels(labels), values1(values1), values2(values2), title(title), name1(name1), name2(name2),
      pictureSize(pictureSize), categoryPenWidth(categoryPenWidth), plot(new QCustomPlot)
{
}

ReportChartBase::~ReportChartBase()
{
    delete plot;
}

// Gives 1, 2, ..., count, and an empty vector for 0. These keys must match the tick positions set
// in setXAxis.
QVector<double> ReportChartBase::keys(int count) const
{
    QVector<double> k;
    for (int i = 1; i <= count; ++i)
        k << i;
    return k;
}

// Call this once per chart: cell (1, 0) of the plot's layout, which receives the new row, holds a
// single element.
void ReportChartBase::setLegend()
{
    plot->legend->setVisible(true);
    QColor background(255, 255, 255, 100);
    plot->legend->setBrush(QBrush(background));
    plot->legend->setBorderPen(Qt::NoPen);
    plot->legend->setFont(reportFont(10));
    // The legend stands in a row of its own under the plot, its entries side by side in the
    // middle: inside the plot it would cover the value labels of the highest bars.
    auto *row = new QCPLayoutGrid;
    plot->plotLayout()->addElement(1, 0, row);
    // The tiny stretch factor keeps the legend row at about its minimum height, so the plot above
    // gets the rest.
    plot->plotLayout()->setRowStretchFactor(1, 0.001);
    row->setMargins(QMargins(0, 0, 0, 4));
    // Empty elements on both sides take up the spare width equally, while the near-zero stretch of
    // column 1 keeps the legend narrow; together they centre it.
    row->addElement(0, 0, new QCPLayoutElement(plot));
    row->addElement(0, 1, plot->legend);
    row->addElement(0, 2, new QCPLayoutElement(plot));
    row->setColumnStretchFactor(1, 0.001);
    // Columns are filled first, so the second entry goes beside the first and not under it.
    plot->legend->setFillOrder(QCPLegend::foColumnsFirst);
}

bool ReportChartBase::savePicture(const QString &path, int *savedErrno)
{
    // Cleared up front so that an error number left by an earlier call is not taken for this
    // one's.
    if (savedErrno)
        *savedErrno = 0;
    if (QFileInfo::exists(path) && !QFile::remove(path)) {
        // errno is copied at once, since the logging and bookkeeping calls below may change it.
        const int error = errno;
        writecause::noteFailure(path, error);
        if (savedErrno)
            *savedErrno = error;
        LOG_PROCESS("Error:cannot replace picture %s", path.toUtf8().constData());
        return false;
    }
    // Lay the plot out at the picture's size first: the labels are placed in its pixels.
    plot->setViewport(QRect(QPoint(0, 0), pictureSize));
    // Coordinates turn into the right pixels only after this first replot at the picture's size,
    // and arrangeLabels measures in those pixels. The second replot lays the plot out again with
    // the labels where arrangeLabels left them.
    plot->replot();
    arrangeLabels();
    plot->replot();
    // Drawn as the plot's own PNG save draws it (96 dpi), then written whole: a full disk never
    // leaves a cut picture for the report to take.
    QImage image = plot->toPixmap(pictureSize.width(), pictureSize.height(), 1.0).toImage();
    // PNG stores its resolution per metre: 96 / 0.0254 is 3779.5, cut to 3779. This changes only
    // the stored print size, not the number of pixels.
    const int dotsPerMeter = int(96 / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // The PNG is encoded in memory first. The conditions below run from left to right, so nothing
    // is written to the path when the image is null or the encoding fails.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG") || !atomicfile::write(path, png, savedErrno)) {
        LOG_PROCESS("Error:cannot write picture %s", path.toUtf8().constData());
        return false;
    }
    return true;
}

QString ReportChartBase::formatNumberText(const QString &text)
{
    const int dot = text.indexOf(QLatin1Char('.'));
    const int decimals = dot < 0 ? 0 : text.size() - dot - 1;
    return QStringLiteral("%L1").arg(text.toDouble(), 0, 'f', decimals, QLatin1Char(' '));
}

// The unit depends on largest, not on value: with a largest tick of 8,000,000, the tick 2,000,000
// becomes 2000000 / 10000 = 200 and reads "200万". A largest tick of 35,000 stays under the first
// threshold and keeps its plain digits.
QString ReportChartBase::valueAxisText(double value, double largest)
{
    double shown = value;
    QString unit;
    if (largest >= 1e8) {
        shown = value / 1e8;
        unit = QStringLiteral("亿");
    } else if (largest >= 1e6) {
        shown = value / 1e4;
        unit = QStringLiteral("万");
    }
    // At most two decimals, and only those a tick step needs (2.5, not 2.50).
    QString text = QLocale().toString(shown, 'f', 2);
    const QChar point = QLocale().decimalPoint();
    // Zeros are cut only behind a decimal point; without this test "800" would shrink to "8". The
    // loop stops at the point itself, so "800.00" becomes "800." and then "800", while "2.50"
    // becomes "2.5".
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(1);
    }
    // Zero carries no unit, and a tiny negative tick that rounds to "-0.00" loses its sign as
    // well.
    if (text == QLatin1String("0") || text == QLatin1String("-0"))
        return QStringLiteral("0");
    return text + unit;
}

void ReportChartBase::setXAxis(int rotation)
{
    QSharedPointer<QCPAxisTickerText> ticker(new QCPAxisTickerText);
    for (int i = 0; i < labels.size(); ++i)
        ticker->addTick(i + 1, labels.at(i));
    plot->xAxis->setTicker(ticker);
    plot->xAxis->setTickLabelRotation(rotation);
    plot->xAxis->setTickLabelFont(reportFont(8));
    plot->xAxis->setSubTicks(false);
    plot->xAxis->setTickLength(0, 0);
    // One key of free space on either side keeps the outer bars off the plot's edges: four labels
    // at 1 to 4 give a range of 0 to 5.
    plot->xAxis->setRange(0, labels.size() + 1);
    plot->xAxis->grid()->setVisible(true);
    plot->xAxis->grid()->setPen(QPen(kGrey, 0, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
    setAxisPens(plot->xAxis, categoryPenWidth == 0 ? QPen() : QPen(Qt::black, categoryPenWidth));
}

void ReportChartBase::setTitle()
{
    // The top axis serves only as a carrier for the title. It has to be visible for its label to
    // be drawn, so its line is made white to vanish against the white background.
    plot->xAxis2->setLabel(title);
    plot->xAxis2->setLabelFont(reportFont(12));
    plot->xAxis2->setVisible(true);
    plot->xAxis2->setBasePen(QPen(Qt::white));
    plot->xAxis2->setTicks(false);
}

// The name is what the legend shows. Keys are made from the number of values and not from the
// labels, so setData gets two vectors of equal length.
void ReportChartBase::setBarSeries(QCPBars *bars, const QString &name, const QColor &color,
                                   const QVector<double> &values, int width)
{
    bars->setName(name);
    bars->setAntialiased(false);
    bars->setPen(QPen(color));
    bars->setBrush(color);
    bars->setData(keys(values.size()), values);
    // Absolute width makes the bars equally wide in pixels however many categories there are;
    // barAreas relies on this too.
    bars->setWidthType(QCPBars::wtAbsolute);
    bars->setWidth(width);
}

// The range starts at 0, so negative values would lie outside the axis. Each call creates its own
// ticker, which the axis holds through the shared pointer.
void ReportChartBase::setValueRange(QCPAxis *axis, double top, const QPen &pen)
{
    axis->setRange(0, top);
    axis->setTicker(QSharedPointer<QCPAxisTicker>(new ValueAxisTicker));
    setAxisPens(axis, pen);
}

QString ReportChartBase::valueText(double value, int decimals, bool percent)
{
    const QString text = formatNumberText(QString::number(value, 'f', decimals));
    return percent ? text + QLatin1Char('%') : text;
}

// The position is kept in axis coordinates, so labels may be added before the axis ranges are set
// and still end up at their values. secondAxis decides which value axis y is measured on. The plot
// owns the returned item.
QCPItemText *ReportChartBase::addText(double x, double y, const QString &text, Qt::Alignment alignment, int rotation,
                                      bool bold, const QColor &color, bool secondAxis, bool kerning)
{
    auto *item = new QCPItemText(plot);
    item->position->setType(QCPItemPosition::ptPlotCoords);
    item->position->setAxes(plot->xAxis, secondAxis ? plot->yAxis2 : plot->yAxis);
    item->position->setCoords(x, y);
    item->setPositionAlignment(alignment);
    item->setRotation(rotation);
    item->setPen(Qt::NoPen);
    QFont font = reportFont(10, bold);
    font.setKerning(kerning);
    item->setFont(font);
    item->setColor(color);
    item->setText(text);
    return item;
}

// ---- bars and line ----

ReportBarLineChart::ReportBarLineChart(const QStringList &labels, const QVector<double> &barValues,
                                       const QVector<double> &lineValues, const QString &title,
                                       const QString &lineName, const QString &barName, const QSize &pictureSize)
    : ReportChartBase(labels, barValues, lineValues, title, lineName, barName, pictureSize, 0)
{
    // The line is created after the bars on the same layer and is therefore drawn over them.
    series1 = new QCPBars(plot->xAxis, plot->yAxis);
    series2 = plot->addGraph(plot->xAxis, plot->yAxis2);
}

void ReportBarLineChart::setBars()
{
    // name2 belongs to values1 here: the constructor passes the line's name first but the bars'
    // values first. setLine pairs name1 with values2 for the same reason.
    setBarSeries(series1, name2, kBlue, values1, 40);
}

void ReportBarLineChart::setLine()
{
    series2->setPen(QPen(kOrange, 3, Qt::SolidLine));
    series2->setName(name1);
    series2->setData(keys(values2.size()), values2);
    series2->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, 5));
}

void ReportBarLineChart::setBarAxis()
{
    // The extra 40 percent leaves room for labels above the highest bar, and the added 10 keeps
    // the range from being empty when there are no values or only zeros. A largest value of 100
    // gives a top of 150.
    setValueRange(plot->yAxis, largest(values1) * 1.4 + 10, QPen(kBlue, 2));
}

void ReportBarLineChart::setLineAxis()
{
    setValueRange(plot->yAxis2, largest(values2) * 1.4 + 10, QPen(kOrange, 2));
    plot->yAxis2->setVisible(true);
}

void ReportBarLineChart::addBarLabels(int percent, int decimals, int rotation, int placement)
{
    const double max = largest(values1);
    for (int k = 1; k <= values1.size(); ++k) {
        const double v = values1.at(k - 1);
        const QString text = valueText(v, decimals, percent == 1);
        // A turned label above its bar rises from the bar's top instead of turning across it.
        const Qt::Alignment above = Qt::AlignBottom | (rotation == 0 ? Qt::AlignHCenter : Qt::AlignLeft);
        // With a largest value of 200, placement 0 lifts the label of a bar of 50 by 0.02 * 200 =
        // 4, to 54. Placement 1 puts the label of a bar of 120 at max(20, 60) = 60, and that of a
        // bar of 200 at max(100, 100) = 100.
        if (placement == 0)
            m_barLabels << addText(k, v + 0.02 * max, text, above, rotation, true, kDarkBlue, false);
        else if (placement == 1) // half the largest value below the top, but never below the bar
            m_barLabels << addText(k, std::max(v - 0.5 * max, v / 2), text, Qt::AlignHCenter | Qt::AlignVCenter, rotation,
                                   true, kDarkBlue, false);
        else
            m_barLabels << addText(k, v, text, above, rotation, true, kDarkBlue, false);
    }
}

// The labels are appended in category order because arrangeLabels takes entry i of m_lineLabels as
// the label of values2.at(i). The positions set here are first proposals that it may change.
void ReportBarLineChart::addLineLabels(int percent, int decimals, int placement)
{
    const double max = largest(values2);
    for (int i = 0; i < values2.size(); ++i) {
        const double v = values2.at(i);
        const QString text = valueText(v, decimals, percent == 1);
        if (placement == 1)
            m_lineLabels << addText(i + 1.1, v, text, Qt::AlignLeft | Qt::AlignVCenter, 0, true, kRed, true, true);
        else
            m_lineLabels << addText(i + 1.25, v - 0.02 * max, text, Qt::AlignHCenter | Qt::AlignBottom, 0, true, kRed, true, true);
    }
}

namespace {

// The area a label's text covers on the picture (its corners, turned with it; the padding
// that holds an upright label off its point is not part of it).
QPolygonF labelArea(QCPItemText *label)
{
    QPolygonF area;
    // The corners go round the text in order; another order would give an outline that crosses
    // itself and a wrong intersection.
    area << label->topLeft->pixelPosition() << label->topRight->pixelPosition() << label->bottomRight->pixelPosition()
         << label->bottomLeft->pixelPosition();
    if (qFuzzyIsNull(label->rotation())) {
        // The item's corners include its padding. arrangeLabels uses padding as the gap to the
        // point, and counting that gap as text would reject places that are free.
        const QMargins m = label->padding();
        return QPolygonF(area.boundingRect().adjusted(m.left(), m.top(), -m.right(), -m.bottom()));
    }
    return area;
}

// Whether two labels share more than an edge or a corner.
bool overlap(const QPolygonF &a, const QPolygonF &b)
{
    // Up to one pixel in either direction is tolerated, so a shared strip 0.8 pixels wide and 20
    // high is no overlap.
    const QRectF shared = a.intersected(b).boundingRect();
    return shared.width() > 1 && shared.height() > 1;
}

// self is skipped so that a label present in the list does not collide with itself.
bool runsInto(const QPolygonF &area, const QList<QCPItemText *> &others, const QCPItemText *self)
{
    for (QCPItemText *other : others)
        if (other != self && overlap(area, labelArea(other)))
            return true;
    return false;
}

bool covers(const QPolygonF &area, const QList<QRectF> &rects)
{
    for (const QRectF &r : rects)
        if (overlap(area, QPolygonF(r)))
            return true;
    return false;
}

// Whether the line, drawn through its points, crosses the label's area.
bool crossesLine(const QPolygonF &area, const QVector<QPointF> &points)
{
    // The box is drawn in by a pixel on each side, so a line that just touches the text's edge
    // does not count.
    const QRectF box = area.boundingRect().adjusted(1, 1, -1, -1);
    for (int i = 0; i + 1 < points.size(); ++i) {
        const QPointF a = points.at(i), b = points.at(i + 1);
        // The segment is sampled about every two pixels: 100 pixels give 50 steps. At least one
        // step is kept so that two coinciding points do not lead to a division by zero.
        const int steps = std::max(1, int(QLineF(a, b).length() / 2));
        for (int s = 0; s <= steps; ++s)
            if (box.contains(a + (b - a) * (double(s) / steps)))
                return true;
    }
    return false;
}

} // namespace

QList<QRectF> ReportBarLineChart::barAreas() const
{
    QList<QRectF> areas;
    // width() is in pixels only once setBars has made it absolute; 40 then gives 20 on either side
    // of the category's centre.
    const double half = series1->width() / 2;
    for (int i = 0; i < values1.size(); ++i) {
        const double x = plot->xAxis->coordToPixel(i + 1);
        const double top = plot->yAxis->coordToPixel(values1.at(i));
        const double bottom = plot->yAxis->coordToPixel(0);
        // Pixel rows grow downwards, so a positive bar's top has the smaller y. Taking min and max
        // keeps the rectangle's height from turning negative for a value below 0.
        areas << QRectF(QPointF(x - half, std::min(top, bottom)), QPointF(x + half, std::max(top, bottom)));
    }
    return areas;
}

// Works greedily from left to right: a label, once handled, stays where it is, and later ones have
// to avoid it. Needs a finished layout, since everything is compared in pixels.
void ReportBarLineChart::arrangeLabels()
{
    const QRectF plotArea = plot->axisRect()->rect();
    const QList<QRectF> bars = barAreas();
    QVector<QPointF> line;
    for (int i = 0; i < values2.size(); ++i)
        line << QPointF(plot->xAxis->coordToPixel(i + 1), plot->yAxis2->coordToPixel(values2.at(i)));
    // Labels stand clear of the bars, the bars' labels and the labels placed before them.
    QList<QCPItemText *> placed;
    // placed is captured by reference, so each test sees the labels added so far. Crossing the
    // line is not tested here; the search below treats that as a preference only.
    auto clear = [&](QCPItemText *label) {
        const QPolygonF area = labelArea(label);
        return !covers(area, bars) && !runsInto(area, m_barLabels, label) && !runsInto(area, placed, label)
               && plotArea.contains(area.boundingRect());
    };
    for (int i = 0; i < m_lineLabels.size() && i < values2.size(); ++i) {
        QCPItemText *label = m_lineLabels.at(i);
        // A label that is clear where it was added stays there, even if the line runs through it.
        if (clear(label)) {
            placed << label;
            continue;
        }
        // Kept for putting the label back, because the search moves the label itself to measure
        // each place.
        const QPointF coords = label->position->coords();
        const Qt::Alignment alignment = label->positionAlignment();
        const QMargins padding = label->padding();
        // Beside its point, nearest first: above, below, left, right, the four corners, then
        // further away; first where the line does not cross it either, else where only it does.
        struct Place { Qt::Alignment alignment; QMargins padding; };
        QVector<Place> places;
        // Three distances with eight directions make 24 places. The alignment names the side of
        // the text that faces the point, so AlignRight puts the text to the left of it, and the
        // padding on that side makes the gap.
        for (int d : {6, 22, 38}) {
            places.append({Qt::AlignHCenter | Qt::AlignBottom, QMargins(0, 0, 0, d)});
            places.append({Qt::AlignHCenter | Qt::AlignTop, QMargins(0, d, 0, 0)});
            places.append({Qt::AlignRight | Qt::AlignVCenter, QMargins(0, 0, d + 2, 0)});
            places.append({Qt::AlignLeft | Qt::AlignVCenter, QMargins(d + 2, 0, 0, 0)});
            places.append({Qt::AlignLeft | Qt::AlignBottom, QMargins(d, 0, 0, d)});
            places.append({Qt::AlignRight | Qt::AlignBottom, QMargins(0, 0, d, d)});
            places.append({Qt::AlignLeft | Qt::AlignTop, QMargins(d, d, 0, 0)});
            places.append({Qt::AlignRight | Qt::AlignTop, QMargins(0, d, d, 0)});
        }
        bool moved = false;
        // All 24 places are tried with the line avoided before any that crosses it is accepted, so
        // a far place off the line wins over a near one on it.
        for (bool avoidLine : {true, false}) {
            for (const Place &place : places) {
                // The anchor becomes the point itself, without the sideways offset from
                // addLineLabels, so that the padding alone sets the distance.
                label->position->setCoords(i + 1, values2.at(i));
                label->setPositionAlignment(place.alignment);
                label->setPadding(place.padding);
                if (clear(label) && (!avoidLine || !crossesLine(labelArea(label), line))) {
                    moved = true;
                    break;
                }
            }
            if (moved)
                break;
        }
        // Without a free place the label returns to its first position and may overlap something;
        // it is never dropped.
        if (!moved) {
            label->position->setCoords(coords);
            label->setPositionAlignment(alignment);
            label->setPadding(padding);
        }
        // Recorded whether it moved or not, so the following labels keep away from it.
        placed << label;
    }
}

// ---- stacked bars ----

ReportStackedBarChart::ReportStackedBarChart(const QStringList &labels, const QVector<double> &lowerValues,
                                             const QVector<double> &upperValues, const QString &title,
                                             const QString &lowerName, const QString &upperName,
                                             const QSize &pictureSize)
    : ReportChartBase(labels, lowerValues, upperValues, title, lowerName, upperName, pictureSize, 2)
{
    series1 = new QCPBars(plot->xAxis, plot->yAxis);
    series2 = new QCPBars(plot->xAxis, plot->yAxis);
}

void ReportStackedBarChart::setLowerBars()
{
    setBarSeries(series1, name1, kBlue, values1, 60);
    // Stacking makes the upper bar of a key start where the lower one ends. setUpperBars states
    // the same relation from the other side, so the two may be called in either order.
    series1->moveBelow(series2);
}

void ReportStackedBarChart::setUpperBars()
{
    setBarSeries(series2, name2, kRedBrown, values2, 60);
    series2->moveAbove(series1);
}

void ReportStackedBarChart::setValueAxis()
{
    // The top is fixed and not taken from the data, so the values are expected as percentages
    // whose sum per category stays within 100.
    setValueRange(plot->yAxis, 100, QPen(Qt::black, 2));
}

void ReportStackedBarChart::addLowerBarLabels(int decimals, int rotation)
{
    for (int i = 0; i < values1.size(); ++i) {
        const double v = values1.at(i);
        // QCustomPlot gives AlignBaseline no vertical shift, so the text's top edge lies at the
        // value and an unturned label hangs down into its bar.
        addText(i + 1, v, valueText(v, decimals, true), Qt::AlignHCenter | Qt::AlignBaseline, rotation, false, Qt::black, false);
    }
}

void ReportStackedBarChart::addUpperBarLabels(int decimals)
{
    for (int i = 0; i < values2.size(); ++i) {
        const double v = values2.at(i);
        // The label goes to the top of the stack but shows only its own share: 30 below and 45
        // above put "45%" at 75. A category without a lower value starts from 0.
        const double lower = i < values1.size() ? values1.at(i) : 0;
        addText(i + 1, lower + v, valueText(v, decimals, true), Qt::AlignHCenter | Qt::AlignBaseline, 0, false, Qt::black, false);
    }
}

// ---- grouped bars ----

ReportGroupedBarChart::ReportGroupedBarChart(const QStringList &labels, const QVector<double> &firstValues,
                                             const QVector<double> &secondValues, const QString &title,
                                             const QString &firstName, const QString &secondName,
                                             const QSize &pictureSize)
    : ReportChartBase(labels, firstValues, secondValues, title, firstName, secondName, pictureSize, 2)
{
    series1 = new QCPBars(plot->xAxis, plot->yAxis);
    series2 = new QCPBars(plot->xAxis, plot->yAxis);
    barsGroup = new QCPBarsGroup(plot);
}

void ReportGroupedBarChart::setFirstBars()
{
    setBarSeries(series1, name1, kBlue, values1, 30);
    // The group lines up its bars from left to right in the order they join. setFirstBars must
    // therefore run before setSecondBars, or the labels would stand over the wrong bars.
    series1->setBarsGroup(barsGroup);
}

void ReportGroupedBarChart::setSecondBars()
{
    setBarSeries(series2, name2, kRedBrown, values2, 30);
    series2->setBarsGroup(barsGroup);
}

void ReportGroupedBarChart::setValueAxis()
{
    // Both series share this axis, so the larger maximum counts: 80 and 120 give 120 * 1.4 + 10 =
    // 178.
    setValueRange(plot->yAxis, std::max(largest(values1), largest(values2)) * 1.4 + 10, QPen(Qt::black, 2));
}

void ReportGroupedBarChart::addFirstBarLabels(int decimals, int rotation)
{
    for (int i = 0; i < values1.size(); ++i) {
        const double v = values1.at(i);
        // The text ends just left of the category's centre, over the left bar, and 2 percent above
        // the value: 100 puts it at 102. These labels are not kept in a list, and arrangeLabels
        // does nothing for this chart, so they stay here.
        addText(i + 0.98, v * 1.02, valueText(v, decimals, false), Qt::AlignRight | Qt::AlignBottom, rotation, false, kDarkBlue, false);
    }
}

void ReportGroupedBarChart::addSecondBarLabels(int decimals)
{
    for (int i = 0; i < values2.size(); ++i) {
        const double v = values2.at(i);
        // Mirrors the first series: the text starts just right of the centre and runs outwards, so
        // the two unturned labels of a category do not meet.
        addText(i + 1.02, v * 1.02, valueText(v, decimals, false), Qt::AlignLeft | Qt::AlignBottom, 0, false, kRed, false);
    }
}
