/*
 * A timer drives the animation: each tick advances one counter and asks for a repaint, and
 * painting derives every line's opacity from its distance behind that counter. start() and stop()
 * switch the timer and visibility and, if so configured, disable and re-enable the parent. The
 * position is recomputed at start and at every paint, so the ring follows a parent that is resized
 * while it spins.
 */
#include "framer/waitingspinnerwidget.h"

#include <QPainter>
#include <QTimer>
#include <cmath>

WaitingSpinnerWidget::WaitingSpinnerWidget(QWidget *parent, bool centerOnParent, bool disableParentWhenSpinning)
    : QWidget(parent), m_centerOnParent(centerOnParent), m_disableParentWhenSpinning(disableParentWhenSpinning)
{
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &WaitingSpinnerWidget::rotate);
    const int side = 2 * (m_innerRadius + m_lineLength);
    setFixedSize(side, side);
    m_timer->setInterval(interval());
    hide();
}

int WaitingSpinnerWidget::interval() const
{
    // One tick per line: 20 lines at about 1.57 turns a second give 31.8, cut to 31 ms.
    return static_cast<int>(1000.0 / (m_numberOfLines * m_revolutionsPerSecond));
}

void WaitingSpinnerWidget::start()
{
    updatePosition();
    m_isSpinning = true;
    show();
    if (parentWidget() && m_disableParentWhenSpinning)
        parentWidget()->setEnabled(false);
    // A second start() while spinning leaves the counter alone, so the ring does not jump back.
    if (!m_timer->isActive()) {
        m_timer->start();
        m_currentCounter = 0;
    }
}

void WaitingSpinnerWidget::stop()
{
    m_isSpinning = false;
    hide();
    if (parentWidget() && m_disableParentWhenSpinning)
        parentWidget()->setEnabled(true);
    if (m_timer->isActive()) {
        m_timer->stop();
        m_currentCounter = 0;
    }
}

void WaitingSpinnerWidget::rotate()
{
    ++m_currentCounter;
    if (m_currentCounter >= m_numberOfLines)
        m_currentCounter = 0;
    update();
}

void WaitingSpinnerWidget::updatePosition()
{
    if (parentWidget() && m_centerOnParent)
        move(parentWidget()->width() / 2 - width() / 2, parentWidget()->height() / 2 - height() / 2);
}

QColor WaitingSpinnerWidget::lineColor(int line) const
{
    QColor color = m_color;
    int distance = m_currentCounter - line;
    if (distance < 0)
        distance += m_numberOfLines;
    if (distance == 0)
        return color;
    const qreal minAlpha = m_minimumTrailOpacity / 100.0;
    // With 20 lines and 80 percent this is ceil(15.2) = 16: distances 1 to 16 fade evenly, 17 to
    // 19 stay at the minimum. Dividing by threshold + 1 keeps the last fading line (about 0.09)
    // above that minimum (about 0.03).
    const int threshold = static_cast<int>(std::ceil((m_numberOfLines - 1) * m_trailFadePercentage / 100.0));
    if (distance > threshold) {
        color.setAlphaF(minAlpha);
    } else {
        const qreal a = color.alphaF();
        const qreal alpha = a - distance * (a - minAlpha) / (threshold + 1);
        color.setAlphaF(qBound(0.0, alpha, 1.0));
    }
    return color;
}

void WaitingSpinnerWidget::paintEvent(QPaintEvent *)
{
    updatePosition();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::transparent);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (m_currentCounter >= m_numberOfLines)
        m_currentCounter = 0;
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < m_numberOfLines; ++i) {
        painter.save();
        painter.translate(m_innerRadius + m_lineLength, m_innerRadius + m_lineLength);
        painter.rotate(360.0 * i / m_numberOfLines);
        painter.translate(m_innerRadius, 0);
        painter.setBrush(lineColor(i));
        painter.drawRoundedRect(QRect(0, -(m_lineWidth / 2), m_lineLength, m_lineWidth), m_roundness, m_roundness,
                                Qt::RelativeSize);
        painter.restore();
    }
}
