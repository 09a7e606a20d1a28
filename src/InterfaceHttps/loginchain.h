#pragma once
// The road of one login, without widgets: company lookup, opening the company database,
// authentication (password or phone and SMS code), company and manager information, the
// usage upload and the A/B share information. The dialog shows what this reports.
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class dbLoginForm;

struct LoginMessage
{
    enum Icon { Information, Warning, Critical };
    Icon icon = Information;
    QString code;  // catalogue code; empty when text is shown as it stands
    QString arg1;
    QString arg2;
    QString text;  // the service's own words ("errorCode:errorMsg"), or a replacement text
};
Q_DECLARE_METATYPE(LoginMessage)

class LoginChain : public QObject
{
    Q_OBJECT
public:
    explicit LoginChain(QObject *parent = nullptr);
    ~LoginChain() override;

    // Time limit of every request of the chain (60 s unless set; tests shorten it).
    void setTransferTimeout(int ms) { m_timeoutMs = ms; }
    // The code request waits no longer than this (or the chain's limit, when shorter): the
    // button counts down 60 s from the click, and a service that does not answer is told well
    // before the countdown would end as after a code sent.
    static constexpr int VerifyCodeTimeoutMs = 15000;
    // Whether an application proxy is in use: chooses "I0053" over "I0026".
    void setProxyInUse(bool inUse) { m_proxyInUse = inUse; }
    bool proxyInUse() const { return m_proxyInUse; }

    void startPasswordLogin(const QString &companyCode, const QString &userName, const QString &password);
    void startPhoneLogin(const QString &companyCode, const QString &phoneNumber, const QString &verifyCode);
    // Requests an SMS code for the phone number (11 digits, checked by the caller).
    void sendVerifyCode(const QString &phoneNumber);

    bool checkAndOpenDatabase(LoginMessage *failure);
    void sendGetCompanyInfoRequest();
    void sendGetManagerInfoRequest();
    void sendGetCompanyABShareInfoRequest(const QString &companyCode);
    void sendSaveAnalyzeLogRequest(const QString &userId, const QString &userName, const QString &companyCode,
                                   const QString &companyShortName);

    static QString passwordDigest(const QString &password);

signals:
    // The login stopped with a message; the dialog hides its waiting panel and enables input.
    void failed(const LoginMessage &message);
    // The company information has been stored: remember the typed login.
    void companyInformationStored();
    // The whole login is done: accept the dialog.
    void succeeded();
    // The code request ended without the code being known to be on its way (refused, kept
    // from the service, or no valid answer came: "I0097", the code may or may not have been
    // sent): stop the countdown and show message.
    void verifyCodeEnded(const LoginMessage &message);

private slots:
    void authorizationReply();
    void authorizationReplyForPhoneMode();
    void loginReply();
    void loginReplyForPhoneMode();
    void getCompanyInfoReply();
    void getManagerInfoReply();
    void getCompanyABShareInfoReply();
    void sendVerifyCodeReply();

private:
    // Posts to the route of the service address within timeoutMs, the chain's limit when 0.
    QNetworkReply *post(const QString &base, const QString &route, const QByteArray &body, const char *slot,
                        int timeoutMs = 0);
    QNetworkReply *takeReply();
    void handleLookup(bool phoneMode);
    void handleLogin(bool phoneMode);
    // An "E" code is an error, whatever icon the step gives its other messages.
    void fail(LoginMessage::Icon icon, const QString &code, const QString &text = QString(), const QString &arg1 = QString(),
              const QString &arg2 = QString());
    void rewriteLoginRow();
    QString networkFailureCode(int error) const;
    // Takes the body of a finished reply; when its transport failed, fails the login with the
    // message of the failure (icon as given) and returns true.
    bool failOnTransport(QNetworkReply *reply, LoginMessage::Icon icon, QByteArray *body);

    QNetworkAccessManager *m_manager;
    dbLoginForm *m_db;
    int m_timeoutMs = 60000;
    bool m_proxyInUse = false;
    // What was typed for the login under way.
    QString m_companyCode;
    QString m_userName;
    QString m_password;
    QString m_phoneNumber;
    QString m_verifyCode;
};
