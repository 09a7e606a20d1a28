/*
 * The translucency flag is read once, in the constructor, and both the mask and the painting
 * follow it, so the visible area and the drawn outline agree for the dialog's whole life.
 */
#include "borderdialog.h"

#include "framer/compositing.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <cmath>

BorderDialog::BorderDialog(QWidget *parent) : QDialog(parent), m_translucent(framer::translucentWindowsShown())
{
    setAttribute(Qt::WA_TranslucentBackground, m_translucent);
}

// The mask depends on the size, so each resize sets it anew. At 200 x 100 it keeps x 9 to 190 and
// y 9 to 90.
void BorderDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The body and its one-pixel outline; the shadow's ring stays off screen.
    if (!m_translucent)
        setMask(QRegion(rect().adjusted(9, 9, -9, -9)));
}

void BorderDialog::paintEvent(QPaintEvent *)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);

    QPainterPath body;
    body.setFillRule(Qt::WindingFill);
    body.addRect(10, 10, w - 20, h - 20);
    painter.fillPath(body, QBrush(Qt::white));
    if (!m_translucent) {
        // Without antialiasing the pen fills whole pixels: at width 200 the outline runs from x 9
        // to 190, just the mask's edge.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(QColor(150, 150, 150), 1));
        painter.drawRect(9, 9, w - 19, h - 19);
        return;
    }

    // Ten outlines, one pixel further out each, fading from alpha 150 to 0.
    QColor shadow(150, 150, 150, 50);
    for (int i = 0; i < 10; ++i) {
        QPainterPath outline;
        outline.setFillRule(Qt::WindingFill);
        const int r = 10 - i;
        outline.addRect(r, r, w - 20 + 2 * i, h - 20 + 2 * i);
        // Replaces the colour's own alpha: i = 0 gives 150, 1 gives 100, 4 gives 50 and 9 gives 0.
        shadow.setAlpha(int(150 - std::sqrt(double(i)) * 50));
        painter.setPen(QPen(shadow, 1));
        painter.drawPath(outline);
    }
}
