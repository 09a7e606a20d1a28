#pragma once
// Base of every pop-up dialog: frameless (the derived dialog sets Qt::Dialog |
// Qt::FramelessWindowHint), painting a white body and a soft grey shadow in its outer 10
// pixels. The shadow needs a translucent window; where transparent pixels would show black
// (no compositing manager) the window is cut to its body, which gets a thin grey outline.
#include <QDialog>

class BorderDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BorderDialog(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_translucent = true;
};
