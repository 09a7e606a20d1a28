#pragma once
// Small parts the pop-ups of this folder share.
#include "common/constants.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QWidget>

// The title bar label of a pop-up: the text centred on rgb(246,248,249), grey 14px text.
inline QLabel *makePopFormTitle(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("lblTitle"));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("background-color:rgb(246,248,249);color:rgb(85,85,85);border:none;font-size:")
                         + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';"));
    return label;
}

// A container at a fixed place on the body with one widget in a vertical layout.
inline QWidget *placeInArea(QWidget *body, const QRect &area, const QMargins &margins, QWidget *content)
{
    auto *holder = new QWidget(body);
    holder->setGeometry(area);
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(margins);
    layout->setSpacing(0);
    content->setParent(holder);
    layout->addWidget(content);
    return holder;
}

// The window of a pop-up: frameless, window-modal, deleted on close, of a fixed size, with
// the white body "widget" inside the 10-pixel shadow border. Returns the body.
inline QWidget *setUpPopForm(QDialog *dialog, const QString &title, const QSize &size)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    dialog->setFixedSize(size);
    auto *body = new QWidget(dialog);
    body->setObjectName(QStringLiteral("widget"));
    body->setGeometry(10, 10, size.width() - 20, size.height() - 20);
    placeInArea(body, QRect(0, 0, size.width() - 20, 40), QMargins(0, 0, 0, 0), makePopFormTitle(title, nullptr));
    return body;
}
