#pragma once
// A ring of twenty short lines with a fading trail, centred over the page that waits.
#include <QColor>
#include <QWidget>

class QTimer;

class WaitingSpinnerWidget : public QWidget
{
    Q_OBJECT
public:
    WaitingSpinnerWidget(QWidget *parent, bool centerOnParent = true, bool disableParentWhenSpinning = true);
    bool isSpinning() const { return m_isSpinning; }
    int counter() const { return m_currentCounter; }
    int interval() const;
    // Colour of line i for the current counter (exposed for tests).
    QColor lineColor(int line) const;

public slots:
    void start();
    void stop();

private slots:
    void rotate();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updatePosition();

    QColor m_color = Qt::black;
    qreal m_roundness = 100.0;
    qreal m_minimumTrailOpacity = 3.141592653589793;
    qreal m_trailFadePercentage = 80.0;
    qreal m_revolutionsPerSecond = 1.5707963267948966;
    int m_numberOfLines = 20;
    int m_lineLength = 10;
    int m_lineWidth = 2;
    int m_innerRadius = 10;
    bool m_centerOnParent;
    bool m_disableParentWhenSpinning;
    int m_currentCounter = 0;
    bool m_isSpinning = false;
    QTimer *m_timer = nullptr;
};
