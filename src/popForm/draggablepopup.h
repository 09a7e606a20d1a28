#pragma once
// A frameless pop-up dialog that the user moves by pressing anywhere on its body and dragging
// with the left button: the top-left corner follows the cursor minus the press position until
// the button is let go.
#include "app/borderdialog.h"

#include <QPoint>
#include <QRect>
#include <QSize>

class DraggablePopup : public BorderDialog
{
    Q_OBJECT
public:
    explicit DraggablePopup(QWidget *parent = nullptr) : BorderDialog(parent) {}

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    // Sizes the dialog and fills it with its body (inset 10 pixels for the shadow, in the
    // vertical layout "verticalLayout"); the form's widgets sit on the body at fixed places.
    QWidget *setUpBody(const QSize &size, const char *bodyName);
    // A child widget of the form with its object name at a fixed place.
    template <typename W>
    static W *placed(QWidget *parent, const char *name, const QRect &rect)
    {
        auto *w = new W(parent);
        w->setObjectName(QLatin1String(name));
        w->setGeometry(rect);
        return w;
    }

private:
    bool dragging = false;
    QPoint pressPosition;
};
