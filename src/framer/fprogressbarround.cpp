/*
 * Keeps a value within a range and paints its share of a full turn, with a text made from a
 * format. The setters store a changed setting and call update(), so several changes in a row end
 * in one later paintEvent(), which works everything out anew from the stored fields. The format's
 * placeholders are looked up once in valueFormatChanged() and kept as flags that valueToText()
 * relies on, so a new format has to pass through it.
 */
#include "framer/fprogressbarround.h"

#include <QPainter>
#include <QPainterPath>

FProgressBarRound::FProgressBarRound(QWidget *parent) : QWidget(parent)
{
    setFont(QFont(QStringLiteral("Arial"), 8));
}

// The bounds may come in either order. A value outside the new range is pulled to the nearer
// bound, so 80 becomes 50 when the range shrinks to 0..50; finish() is not emitted for that.
void FProgressBarRound::setRange(double minValue, double maxValue)
{
    m_min = qMin(minValue, maxValue);
    m_max = qMax(minValue, maxValue);
    if (m_value < m_min)
        m_value = m_min;
    else if (m_value > m_max)
        m_value = m_max;
    update();
}

void FProgressBarRound::setRange(int minValue, int maxValue) { setRange(double(minValue), double(maxValue)); }

void FProgressBarRound::setValue(double value)
{
    // A value out of range is ignored, not clamped. An unchanged one is ignored too, so finish()
    // is emitted once on reaching the maximum and not again for repeated calls with it.
    if (value < m_min || value > m_max || value == m_value)
        return;
    m_value = value;
    update();
    if (m_value == m_max)
        emit finish();
}

void FProgressBarRound::setValue(int value) { setValue(double(value)); }

void FProgressBarRound::setDecimals(int decimals)
{
    if (decimals < 0 || decimals == m_decimals)
        return;
    m_decimals = decimals;
    valueFormatChanged();
}

void FProgressBarRound::setNullPosition(double nullPosition)
{
    if (nullPosition != m_nullPosition) {
        m_nullPosition = nullPosition;
        update();
    }
}

void FProgressBarRound::setBarStyle(BarStyle barStyle)
{
    if (barStyle != m_barStyle) {
        m_barStyle = barStyle;
        update();
    }
}

void FProgressBarRound::setFormat(const QString &format)
{
    if (format != m_format) {
        m_format = format;
        valueFormatChanged();
    }
}

void FProgressBarRound::setOutlinePenWidth(double penWidth)
{
    if (penWidth != m_outlinePenWidth) {
        m_outlinePenWidth = penWidth;
        update();
    }
}

void FProgressBarRound::setDataPenWidth(double penWidth)
{
    if (penWidth != m_dataPenWidth) {
        m_dataPenWidth = penWidth;
        update();
    }
}

void FProgressBarRound::setDataColors(const QGradientStops &stopPoints)
{
    if (stopPoints != m_gradientData) {
        m_gradientData = stopPoints;
        update();
    }
}

void FProgressBarRound::setClockWise(bool clockwise)
{
    if (clockwise != m_clockwise) {
        m_clockwise = clockwise;
        update();
    }
}

void FProgressBarRound::valueFormatChanged()
{
    m_formatFlags = 0;
    if (m_format.contains(QLatin1String("%v")))
        m_formatFlags |= FormatValue;
    if (m_format.contains(QLatin1String("%p")))
        m_formatFlags |= FormatPercent;
    if (m_format.contains(QLatin1String("%m")))
        m_formatFlags |= FormatRange;
    update();
}

QString FProgressBarRound::valueToText(double value) const
{
    QString text = m_format;
    const double span = m_max - m_min;
    // With the range 0..100, the value 25 and no decimals, "%p%" becomes "25%": only the two
    // characters "%p" are replaced and the last "%" stays.
    if (m_formatFlags & FormatValue)
        text.replace(QLatin1String("%v"), QString::number(value, 'f', m_decimals));
    if (m_formatFlags & FormatPercent) {
        // An empty range has no meaningful share: show 0 rather than inf or nan.
        const double percent = span > 0 ? (value - m_min) / span * 100.0 : 0.0;
        text.replace(QLatin1String("%p"), QString::number(percent, 'f', m_decimals));
    }
    // Both ends count: a range of 1..10 gives 10.
    if (m_formatFlags & FormatRange)
        text.replace(QLatin1String("%m"), QString::number(span + 1, 'f', m_decimals));
    return text;
}

void FProgressBarRound::paintEvent(QPaintEvent *)
{
    const int outer = qMin(width(), height());
    const QRectF baseRect(1, 1, outer - 2, outer - 2);
    if (!m_gradientData.isEmpty()) {
        QConicalGradient gradient(0.5, 0.5, m_nullPosition);
        gradient.setCoordinateMode(QGradient::StretchToDeviceMode);
        // A conical gradient runs counter-clockwise while the bar by default fills clockwise, so
        // the stops are mirrored: a stop at 0.25 is set at 0.75, a quarter turn clockwise from the
        // start.
        for (const QGradientStop &stop : m_gradientData)
            gradient.setColorAt(1.0 - stop.first, stop.second);
        QPalette pal = palette();
        pal.setBrush(QPalette::Highlight, gradient);
        setPalette(pal);
    }
    QImage buffer(outer, outer, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&buffer);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // A new QImage holds undefined pixels, so the whole square is filled before anything is drawn
    // on it.
    p.fillRect(buffer.rect(), palette().window());

    const QPalette &pal = palette();
    switch (m_barStyle) {
    case ArcStyle: {
        p.setPen(QPen(QColor(238, 254, 254), m_outlinePenWidth));
        p.setBrush(Qt::NoBrush);
        // A pen is centred on its line; moving the circle in by half the pen's width keeps the
        // whole stroke inside baseRect.
        const double half = m_outlinePenWidth / 2;
        p.drawEllipse(baseRect.adjusted(half, half, -half, -half));
        break;
    }
    case SectorStyle:
        p.setPen(QPen(pal.base().color(), m_outlinePenWidth));
        p.setBrush(pal.base());
        p.drawEllipse(baseRect);
        break;
    default:
        p.setPen(QPen(pal.shadow().color(), m_outlinePenWidth));
        p.setBrush(pal.base());
        p.drawEllipse(baseRect);
        break;
    }

    const double span = m_max - m_min;
    // Nothing is drawn at the minimum, and the check of the span prevents a division by zero.
    if (m_value != m_min && span > 0) {
        double arcLength = 360.0 * (m_value - m_min) / span;
        if (!m_clockwise)
            arcLength = -arcLength;
        if (m_barStyle == ArcStyle) {
            p.setPen(QPen(pal.highlight().color(), m_dataPenWidth));
            p.setBrush(Qt::NoBrush);
            const double half = m_outlinePenWidth / 2;
            // Qt takes sixteenths of a degree, positive being counter-clockwise, hence the minus
            // for a clockwise bar. The value 25 of 0..100 is 90 degrees: from 90 (12 o'clock) the
            // arc is drawn with 1440 and -1440, ending at 3 o'clock.
            p.drawArc(baseRect.adjusted(half, half, -half, -half), int(m_nullPosition * 16), int(-arcLength * 16));
        } else {
            QPainterPath path;
            path.setFillRule(Qt::WindingFill);
            path.moveTo(baseRect.center());
            path.arcTo(baseRect, m_nullPosition, -arcLength);
            path.lineTo(baseRect.center());
            p.setBrush(pal.highlight());
            p.setPen(QPen(pal.shadow().color(), m_dataPenWidth));
            p.drawPath(path);
        }
    }

    // Used as a diameter, despite its name: a square of 100 gives 75 and a margin of 12.5 on each
    // side.
    const double innerRadius = m_barStyle == ArcStyle ? outer - m_outlinePenWidth : outer * 0.75;
    const double delta = (outer - innerRadius) / 2;
    const QRectF innerRect(delta, delta, innerRadius, innerRadius);
    // The disc over the middle of the pie leaves a ring; SectorStyle keeps the full pie.
    if (m_barStyle == RingStyle) {
        p.setBrush(pal.alternateBase());
        p.drawEllipse(innerRect);
    }
    if (!m_format.isEmpty()) {
        QFont f(font());
        // More decimals make a longer text and so get a smaller font: for a diameter of 75, 26
        // pixels without decimals and 14 with two. From four decimals on the factor stays at 0.05.
        f.setPixelSize(qMax(1, int(innerRadius * qMax(0.35 - 0.08 * m_decimals, 0.05))));
        p.setFont(f);
        p.setPen(pal.text().color());
        p.drawText(innerRect, Qt::AlignCenter, valueToText(m_value));
    }
    p.end();

    QPainter widgetPainter(this);
    widgetPainter.fillRect(baseRect, palette().window());
    const QRect r = rect();
    widgetPainter.drawImage((r.left() + r.right()) / 2 - buffer.width() / 2,
                            (r.top() + r.bottom()) / 2 - buffer.height() / 2, buffer);
}
