#include "mymessagebox.h"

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
}
