#pragma once
// The login dialog: company code, user name and password.
#include "app/borderdialog.h"

class QLineEdit;
class QPushButton;

class loginFormForV2 : public BorderDialog
{
    Q_OBJECT
public:
    explicit loginFormForV2(QWidget *parent = nullptr);

private:
    QLineEdit *m_companyCode;
    QLineEdit *m_userName;
    QLineEdit *m_password;
    QPushButton *m_login;
    QPushButton *m_cancel;
};
