#pragma once
// The login window: company code with user name and password, or with phone number and an
// SMS code. The road of the login itself runs in LoginChain; this dialog checks what was
// typed, shows the waiting panel and the messages, and remembers the login.
#include "app/borderdialog.h"

#include <QPoint>
#include <QStringList>

class QLabel;
class QLineEdit;
class QMovie;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;
class QWidget;
class LoginChain;
struct LoginMessage;

class loginFormForV2 : public BorderDialog
{
    Q_OBJECT
public:
    explicit loginFormForV2(QWidget *parent = nullptr);
    ~loginFormForV2() override;

    void setLoginControlsEnabled(bool enabled);
    LoginChain *loginChain() const { return m_chain; }
    bool proxyInUse() const { return m_proxyInUse; }
    bool waitingShown() const;
    int verifyCodeSeconds() const { return m_verifyCodeSeconds; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private slots:
    void on_btnMin_clicked();
    void on_btnClose_clicked();
    void on_btnPSWLogin_clicked();
    void on_btnPhoneLogin_clicked();
    void showPassword();
    void closePassword();
    void sendVerifyCode();
    void changeBtnStates();
    void on_btnLoginAt1_clicked();
    void on_btnLoginAt2_clicked();
    void on_btnNetProxy_clicked();
    void loginFailed(const LoginMessage &message);
    void verifyCodeEnded(const LoginMessage &message);
    void saveRememberedLogin();

private:
    void buildWidgets();
    void initWidgets();
    void clearTempFolder();
    void removeLogFileBefore7();
    void readUserInfo();
    void saveUserInfo();
    void readSpecialCompanyRelation();
    void checkFlie();
    void applyProxySetting();
    void showWaiting(bool shown);
    void setTabLook(QPushButton *button, bool selected);
    void setVerifyButtonLook(bool counting);

public:
    // The widgets, by their object names (tests reach them through findChild too).
    QWidget *wBackground = nullptr;
    QLabel *lblApplicationVersion = nullptr;
    QPushButton *btnNetProxy = nullptr;
    QPushButton *btnMin = nullptr;
    QPushButton *btnClose = nullptr;
    QPushButton *btnPSWLogin = nullptr;
    QPushButton *btnPhoneLogin = nullptr;
    QStackedWidget *stkLoginArea = nullptr;
    QLineEdit *txtCompanyCodeAt1 = nullptr;
    QLineEdit *txtUserNameAt1 = nullptr;
    QLineEdit *txtPasswordAt1 = nullptr;
    QPushButton *btnLoginAt1 = nullptr;
    QLineEdit *txtCompanyCodeAt2 = nullptr;
    QLineEdit *txtPhoneNoAt2 = nullptr;
    QLineEdit *txtVerifyCodeAt2 = nullptr;
    QPushButton *btnLoginAt2 = nullptr;
    QWidget *wLoginWaiting = nullptr;
    QLabel *lblWaiting = nullptr;
    QLabel *lblWaitingAnimation = nullptr;
    QToolButton *verifyCodeButton = nullptr;
    QToolButton *passwordEyeButton = nullptr;

private:
    LoginChain *m_chain;
    QTimer *m_verifyCodeTimer;
    QMovie *m_waitingMovie = nullptr;
    QStringList m_rememberedLogin;
    int m_verifyCodeSeconds = 0;
    bool m_proxyInUse = false;
    bool m_finished = false; // the login was accepted or given up
    bool m_dragging = false;
    QPoint m_dragOffset;
};
