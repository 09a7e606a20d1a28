#pragma once
// Base of every pop-up dialog: frameless (the derived dialog sets Qt::Dialog |
// Qt::FramelessWindowHint), translucent, painting a white body and a soft grey shadow in
// its outer 10 pixels.
#include <QDialog>

class BorderDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BorderDialog(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
