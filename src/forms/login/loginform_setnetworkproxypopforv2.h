#pragma once
// Network settings of the login: no proxy, an HTTP or SOCKS5 proxy, or the system's proxy.
// OK saves the per-user proxy file; the login applies it afterwards. 测试 asks the service
// address of login.ini through the proxy typed in (proxycheck) and says what it found.
#include "app/borderdialog.h"

#include <QPoint>

class QComboBox;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class QToolButton;
class QPushButton;
class ProxySettings;

class loginForm_setNetworkProxyPopForV2 : public BorderDialog
{
    Q_OBJECT
public:
    explicit loginForm_setNetworkProxyPopForV2(QWidget *parent = nullptr);
    ~loginForm_setNetworkProxyPopForV2() override;

    // The time the proxy test waits for an answer (15 s unless set; tests shorten it).
    void setTestTimeout(int ms) { m_testTimeoutMs = ms; }

    QComboBox *cbxProxyType = nullptr;
    QLineEdit *txtAddress = nullptr;
    QLineEdit *txtPort = nullptr;
    QLineEdit *txtUserName = nullptr;
    QLineEdit *txtPassword = nullptr;
    QToolButton *btnProxyTest = nullptr;
    QToolButton *btnOk = nullptr;
    QToolButton *btnCancel = nullptr;
    QPushButton *btnClose = nullptr;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private slots:
    void changeProxyContents();
    void changeTestButtonStatus();
    void on_btnOk_clicked();
    void on_btnProxyTest_clicked();
    void replyTestProxyFinished(QNetworkReply *reply);
    void on_btnClose_clicked();
    void on_btnCancel_clicked();

private:
    void doInit();
    void readProxySetting();
    bool saveProxySetting();
    void setControlsInfoAndStatus();
    void setTestButtonStatus();
    void setInputsEnabled(bool enabled);

    ProxySettings *m_settings;
    QNetworkAccessManager *m_testManager = nullptr;
    int m_testTimeoutMs;
    bool m_dragging = false;
    QPoint m_dragOffset;
};
