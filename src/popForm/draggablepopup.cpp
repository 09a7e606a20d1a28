/*
 * Gives pop-up dialogs a named body widget inside a margin and lets the mouse drag the whole
 * window.
 */
#include "popForm/draggablepopup.h"

#include <QMouseEvent>
#include <QVBoxLayout>

QWidget *DraggablePopup::setUpBody(const QSize &size, const char *bodyName)
{
    resize(size);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(0);
    auto *body = new QWidget(this);
    body->setObjectName(QLatin1String(bodyName));
    layout->addWidget(body);
    return body;
}

void DraggablePopup::mousePressEvent(QMouseEvent *event)
{
    dragging = true;
    pressPosition = event->pos();
    BorderDialog::mousePressEvent(event);
}

void DraggablePopup::mouseMoveEvent(QMouseEvent *event)
{
    // Pressed at (30, 12) with the cursor now at global (500, 300), the window moves to (470,
    // 288), keeping the pressed point under the cursor.
    if (dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPos() - pressPosition);
    BorderDialog::mouseMoveEvent(event);
}

void DraggablePopup::mouseReleaseEvent(QMouseEvent *event)
{
    dragging = false;
    BorderDialog::mouseReleaseEvent(event);
}
