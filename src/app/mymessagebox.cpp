#include "mymessagebox.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

MyMessageBox::MyMessageBox(QWidget *parent) : QMessageBox(parent) {}

MyMessageBox::MyMessageBox(QMessageBox::Icon icon, const QString &title, const QString &text,
                           QMessageBox::StandardButtons buttons, QWidget *parent, Qt::WindowFlags flags)
    : QMessageBox(icon, title, text, buttons, parent, flags)
{
}

void MyMessageBox::showEvent(QShowEvent *event)
{
    QMessageBox::showEvent(event);
    if (QWidget *box = findChild<QWidget *>(QStringLiteral("qt_msgbox_buttonbox")))
        box->setMinimumSize(50, 45);
    // Centred on the window that raised it: a frameless main window gives the window manager
    // nothing to place a transient box by, which then lands at the screen's top-left.
    QPointer<QWidget> anchor = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    auto centre = [this, anchor] {
        if (anchor && anchor != this && anchor->isVisible())
            move(anchor->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    };
    adjustSize();
    centre();
    // The style sheet's button widths settle after the first layout: centre again then.
    QTimer::singleShot(0, this, centre);
}
