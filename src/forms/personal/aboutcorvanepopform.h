#pragma once
// The maker's about dialog: logo, links to the web site and the microblog page (opened
// through the main window's URL seam), the public account's QR code on request. Freed when it
// closes.
#include "popForm/draggablepopup.h"

class QLabel;
class QToolButton;

class aboutCorvanePopForm : public DraggablePopup
{
    Q_OBJECT
public:
    explicit aboutCorvanePopForm(QWidget *parent = nullptr);
    void doInit();
    QLabel *qrCodeLabel() const { return lblQRCode; }

public slots:
    void on_btnClose_clicked();
    void on_btnIe_clicked();
    void on_btnMicroBlog_clicked();
    void on_btnWeChat_clicked();

private:
    QLabel *lblHeadInfo = nullptr;
    QToolButton *btnClose = nullptr;
    QLabel *lblLogo = nullptr;
    QToolButton *btnMicroBlog = nullptr;
    QToolButton *btnIe = nullptr;
    QToolButton *btnWeChat = nullptr;
    QLabel *lblQRCode = nullptr;
    QLabel *lblInfo = nullptr;
};
