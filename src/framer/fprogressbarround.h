/*
 * Declares the widget's settings as slots, so that signals can drive them, and holds their
 * defaults: an empty clockwise ring from 0 to 100 that starts at the top.
 */
#pragma once
// A circular progress indicator with its percentage (or value) text in the centre.
#include <QGradientStops>
#include <QWidget>

class FProgressBarRound : public QWidget
{
    Q_OBJECT
public:
    enum BarStyle { RingStyle = 0, SectorStyle = 1, ArcStyle = 2 };
    explicit FProgressBarRound(QWidget *parent = nullptr);

    double minimum() const { return m_min; }
    double maximum() const { return m_max; }
    // Lies within minimum() and maximum(), as both setRange() and setValue() see to it.
    double value() const { return m_value; }
    // The text shown for the current value.
    QString valueToText(double value) const;
    QString text() const { return valueToText(m_value); }

signals:
    // Emitted when setValue() brings the value to the maximum.
    void finish();

public slots:
    void setRange(double minValue, double maxValue);
    void setRange(int minValue, int maxValue);
    void setValue(double value);
    void setValue(int value);
    void setDecimals(int decimals);
    void setNullPosition(double nullPosition);
    void setBarStyle(BarStyle barStyle);
    void setFormat(const QString &format);
    void setOutlinePenWidth(double penWidth);
    void setDataPenWidth(double penWidth);
    void setDataColors(const QGradientStops &stopPoints);
    void setClockWise(bool clockwise);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void valueFormatChanged();
    // Single bits, so that one format can combine several placeholders.
    enum { FormatValue = 1, FormatPercent = 2, FormatRange = 4 };

    double m_min = 0;
    double m_max = 100;
    double m_value = 0;
    int m_decimals = 0;
    // Start angle in degrees, counter-clockwise from 3 o'clock; 90 is the top.
    double m_nullPosition = 90;
    BarStyle m_barStyle = RingStyle;
    QString m_format = QStringLiteral("%p%");
    double m_outlinePenWidth = 1;
    double m_dataPenWidth = 1;
    QGradientStops m_gradientData;
    bool m_clockwise = true;
    // Has to match the default of m_format, since the constructor does not evaluate the format.
    int m_formatFlags = FormatPercent;
};
