/*
 * Runs the login dialog: one page takes company code, user name and password, the other company
 * code, phone number and verification code. A login button checks its page, shows the waiting
 * panel and hands the values to a LoginChain, whose signals bring the outcome back: success
 * accepts the dialog, failure hides the panel, shows the message and unlocks the fields.
 * m_rememberedLogin is read before the fields are filled and written again when the chain reports
 * the company information stored. Requests for a verification code run beside this with their own
 * countdown, and m_finished keeps their late results off the screen.
 */
#include "loginformforv2.h"

#include "InterfaceHttps/loginchain.h"
#include "InterfaceHttps/loginhousekeeping.h"
#include "InterfaceHttps/proxysettings.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/Paths.h"
#include "common/constants.h"
#include "loginform_setnetworkproxypopforv2.h"
#include "common/Prompt.h"
#include "framer/lineeditbutton.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMovie>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char *const kPrimaryButton =
    "QPushButton{color:white;font-size:14px;font-family:'微软雅黑';background-color:rgb(16,142,233);"
    "border:1px solid rgb(16,142,233);border-radius:5px;}QPushButton:hover{background-color:rgb(14,132,217);}";
const char *const kTitleButton =
    "QPushButton{background:transparent;border:none;image:url(%1);}QPushButton:hover{background-color:rgb(74,97,130);}"
    "QPushButton:pressed{background-color:rgb(92,120,160);}";

QLabel *rowLabel(const QString &text, int y, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(70, y, 81, 30);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// A label and a field given the same y stand in one row; the label ends at 151, the field starts
// at 184.
QLineEdit *rowEdit(const QString &name, int y, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(184, y, 230, 30);
    return e;
}

} // namespace

// The order of the calls matters. The widgets must exist first; readUserInfo must come before
// initWidgets, which copies the remembered values into the fields; applyProxySetting must come
// after it, because initWidgets sets m_proxyInUse to false.
loginFormForV2::loginFormForV2(QWidget *parent)
    : BorderDialog(parent)
    , m_chain(new LoginChain(this))
    , m_verifyCodeTimer(new QTimer(this))
{
    LOG_START("Param:");
    buildWidgets();
    clearTempFolder();
    removeLogFileBefore7();
    readUserInfo();
    readSpecialCompanyRelation();
    checkFlie();
    initWidgets();
    applyProxySetting();

    connect(m_chain, &LoginChain::failed, this, &loginFormForV2::loginFailed);
    connect(m_chain, &LoginChain::succeeded, this, &QDialog::accept);
    connect(m_chain, &LoginChain::companyInformationStored, this, &loginFormForV2::saveRememberedLogin);
    connect(m_chain, &LoginChain::verifyCodeEnded, this, &loginFormForV2::verifyCodeEnded);
    // QDialog emits finished for accept and reject alike, so the flag is set either way;
    // verifyCodeEnded reads it.
    connect(this, &QDialog::finished, this, [this] { m_finished = true; });
    LOG_END("Return:");
}

loginFormForV2::~loginFormForV2() = default;

// Creates the widgets, places them and connects their clicks; validators, hints and first values
// follow in initWidgets. The clearing connections at the end are therefore already live when the
// remembered values are set.
void loginFormForV2::buildWidgets()
{
    resize(520, 410);
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(10, 10, 10, 10);
    wBackground = new QWidget(this);
    wBackground->setObjectName(QStringLiteral("wBackground"));
    outer->addWidget(wBackground);

    auto *logo = new QWidget(wBackground);
    logo->setObjectName(QStringLiteral("wLogoArea"));
    logo->setGeometry(0, 0, 500, 125);
    logo->setStyleSheet(QStringLiteral("border-image:url(:/images/logoBackIcon.png)"));
    lblApplicationVersion = new QLabel(wBackground);
    lblApplicationVersion->setObjectName(QStringLiteral("lblApplicationVersion"));
    lblApplicationVersion->setGeometry(40, 12, 151, 21);
    lblApplicationVersion->setStyleSheet(QStringLiteral("color:white;background:transparent;"));

    auto titleButton = [this](const QString &name, int x, const QString &image) {
        auto *b = new QPushButton(wBackground);
        b->setObjectName(name);
        b->setGeometry(x, 7, 25, 25);
        b->setStyleSheet(QString::fromUtf8(kTitleButton).arg(image));
        b->setFocusPolicy(Qt::NoFocus);
        b->setCursor(Qt::PointingHandCursor);
        // Keeps Enter for the login button: in a dialog a QPushButton is auto-default unless told
        // otherwise.
        b->setAutoDefault(false);
        return b;
    };
    btnNetProxy = titleButton(QStringLiteral("btnNetProxy"), 418, QStringLiteral(":/images/dropdownIcon.png"));
    btnMin = titleButton(QStringLiteral("btnMin"), 444, QStringLiteral(":/images/minIcon.png"));
    btnClose = titleButton(QStringLiteral("btnClose"), 469, QStringLiteral(":/images/closeIcon.png"));

    btnPSWLogin = new QPushButton(QStringLiteral("账号密码登录"), wBackground);
    btnPSWLogin->setObjectName(QStringLiteral("btnPSWLogin"));
    btnPSWLogin->setGeometry(69, 132, 180, 40);
    btnPhoneLogin = new QPushButton(QStringLiteral("手机号登录"), wBackground);
    btnPhoneLogin->setObjectName(QStringLiteral("btnPhoneLogin"));
    btnPhoneLogin->setGeometry(249, 132, 180, 40);
    for (QPushButton *b : {btnPSWLogin, btnPhoneLogin}) {
        b->setCursor(Qt::PointingHandCursor);
        b->setAutoDefault(false);
    }

    stkLoginArea = new QStackedWidget(wBackground);
    stkLoginArea->setObjectName(QStringLiteral("stkLoginArea"));
    stkLoginArea->setGeometry(0, 170, 501, 221);
    auto *page0 = new QWidget;
    page0->setObjectName(QStringLiteral("pgPSWArea"));
    auto *page1 = new QWidget;
    page1->setObjectName(QStringLiteral("pgPhoneArea"));
    // The order fixes the page numbers used with setCurrentIndex: 0 is the password page, 1 the
    // phone page. The stack takes ownership of both.
    stkLoginArea->addWidget(page0);
    stkLoginArea->addWidget(page1);

    rowLabel(QStringLiteral("公司代码"), 31, page0)->setObjectName(QStringLiteral("lblCompanyCodeAt1"));
    rowLabel(QStringLiteral("用户名"), 71, page0)->setObjectName(QStringLiteral("lblUserNameAt1"));
    rowLabel(QStringLiteral("密码"), 111, page0)->setObjectName(QStringLiteral("lblPasswordAt1"));
    txtCompanyCodeAt1 = rowEdit(QStringLiteral("txtCompanyCodeAt1"), 31, page0);
    txtUserNameAt1 = rowEdit(QStringLiteral("txtUserNameAt1"), 71, page0);
    txtPasswordAt1 = rowEdit(QStringLiteral("txtPasswordAt1"), 111, page0);
    btnLoginAt1 = new QPushButton(QStringLiteral("登录"), page0);
    btnLoginAt1->setObjectName(QStringLiteral("btnLoginAt1"));
    btnLoginAt1->setGeometry(184, 161, 230, 32);

    rowLabel(QStringLiteral("公司代码"), 31, page1)->setObjectName(QStringLiteral("lblCompanyCodeAt2"));
    rowLabel(QStringLiteral("手机号"), 71, page1)->setObjectName(QStringLiteral("lblPhoneNoAt2"));
    rowLabel(QStringLiteral("验证码"), 111, page1)->setObjectName(QStringLiteral("lblProxyAt2"));
    txtCompanyCodeAt2 = rowEdit(QStringLiteral("txtCompanyCodeAt2"), 31, page1);
    txtPhoneNoAt2 = rowEdit(QStringLiteral("txtPhoneNoAt2"), 71, page1);
    txtVerifyCodeAt2 = rowEdit(QStringLiteral("txtVerifyCodeAt2"), 111, page1);
    btnLoginAt2 = new QPushButton(QStringLiteral("登录"), page1);
    btnLoginAt2->setObjectName(QStringLiteral("btnLoginAt2"));
    btnLoginAt2->setGeometry(184, 161, 230, 32);

    // Starts where the logo of height 125 ends, and 125 + 265 = 390 reaches the lower edge of the
    // background. Being created after the page buttons and the stack, it lies above them, and its
    // filled background hides them.
    wLoginWaiting = new QWidget(wBackground);
    wLoginWaiting->setObjectName(QStringLiteral("wLoginWaiting"));
    wLoginWaiting->setGeometry(0, 125, 500, 265);
    wLoginWaiting->setAutoFillBackground(true);
    auto *waitingLogo = new QWidget(wLoginWaiting);
    waitingLogo->setObjectName(QStringLiteral("wLoginWatingLogo"));
    waitingLogo->setGeometry(190, 40, 126, 118);
    waitingLogo->setStyleSheet(QStringLiteral("border-image:url(:/images/loginWaitingLogo.png)"));
    lblWaiting = new QLabel(wLoginWaiting);
    lblWaiting->setObjectName(QStringLiteral("lblWaiting"));
    lblWaiting->setGeometry(0, 175, 500, 30);
    lblWaiting->setAlignment(Qt::AlignCenter);
    lblWaitingAnimation = new QLabel(wLoginWaiting);
    lblWaitingAnimation->setObjectName(QStringLiteral("lblWaitingAnimation"));
    lblWaitingAnimation->setGeometry(0, 205, 500, 30);
    lblWaitingAnimation->setAlignment(Qt::AlignCenter);

    setTabOrder(btnPSWLogin, btnPhoneLogin);
    setTabOrder(btnPhoneLogin, txtCompanyCodeAt2);
    setTabOrder(txtCompanyCodeAt2, txtPhoneNoAt2);
    setTabOrder(txtPhoneNoAt2, txtVerifyCodeAt2);
    setTabOrder(txtVerifyCodeAt2, btnLoginAt2);
    setTabOrder(btnLoginAt2, txtCompanyCodeAt1);
    setTabOrder(txtCompanyCodeAt1, txtUserNameAt1);
    setTabOrder(txtUserNameAt1, txtPasswordAt1);
    setTabOrder(txtPasswordAt1, btnLoginAt1);

    connect(btnMin, &QPushButton::clicked, this, &loginFormForV2::on_btnMin_clicked);
    connect(btnClose, &QPushButton::clicked, this, &loginFormForV2::on_btnClose_clicked);
    connect(btnNetProxy, &QPushButton::clicked, this, &loginFormForV2::on_btnNetProxy_clicked);
    connect(btnPSWLogin, &QPushButton::clicked, this, &loginFormForV2::on_btnPSWLogin_clicked);
    connect(btnPhoneLogin, &QPushButton::clicked, this, &loginFormForV2::on_btnPhoneLogin_clicked);
    connect(btnLoginAt1, &QPushButton::clicked, this, &loginFormForV2::on_btnLoginAt1_clicked);
    connect(btnLoginAt2, &QPushButton::clicked, this, &loginFormForV2::on_btnLoginAt2_clicked);
    // A field depending on another is emptied when that one changes.
    connect(txtCompanyCodeAt1, &QLineEdit::textChanged, this, [this] {
        txtUserNameAt1->clear();
        txtPasswordAt1->clear();
    });
    connect(txtUserNameAt1, &QLineEdit::textChanged, txtPasswordAt1, &QLineEdit::clear);
    connect(txtCompanyCodeAt2, &QLineEdit::textChanged, this, [this] {
        txtPhoneNoAt2->clear();
        txtVerifyCodeAt2->clear();
    });
    connect(txtPhoneNoAt2, &QLineEdit::textChanged, txtVerifyCodeAt2, &QLineEdit::clear);
}

void loginFormForV2::initWidgets()
{
    lblWaiting->setText(QStringLiteral("正在登录"));
    lblWaiting->setStyleSheet(QStringLiteral("color:rgb(85,85,85);font-size:18px;font-Family:'Microsoft YaHei';"));
    m_waitingMovie = new QMovie(QStringLiteral(":/images/waiting.gif"), QByteArray(), this);
    lblWaitingAnimation->setMovie(m_waitingMovie);
    m_waitingMovie->start();
    wLoginWaiting->hide();

    // The validators refuse wrong characters but let a shorter number stand as intermediate input,
    // so 1234 can sit in a company code field. The login handlers therefore check the lengths
    // themselves. The dialog owns both objects, and one of them serves three fields.
    auto *six = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{6}$")), this);
    auto *eleven = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{11}$")), this);

    setStyleSheet(QStringLiteral("background-color:rgb(247, 249, 251);"));
    setWindowModality(Qt::ApplicationModal);
    // Changing the flags hides a window already shown, so this has to happen before the dialog
    // appears.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(g_appConfig ? g_appConfig->productTitle : QString());
    lblApplicationVersion->setText(QStringLiteral("V ") + (g_appConfig ? g_appConfig->version : QString()));

    stkLoginArea->setCurrentIndex(0);
    setTabLook(btnPSWLogin, true);
    setTabLook(btnPhoneLogin, false);

    txtCompanyCodeAt1->setValidator(six);
    // The validator does not act on setText, but the length limit does: a remembered code of 8
    // characters would be cut to 6.
    txtCompanyCodeAt1->setMaxLength(6);
    txtCompanyCodeAt1->setPlaceholderText(QStringLiteral("请输入公司代码"));
    txtUserNameAt1->setPlaceholderText(QStringLiteral("请输入用户名"));
    txtPasswordAt1->setPlaceholderText(QStringLiteral("请输入密码"));
    txtPasswordAt1->setEchoMode(QLineEdit::Password);
    txtPasswordAt1->setAttribute(Qt::WA_InputMethodEnabled, false);
    txtCompanyCodeAt2->setValidator(six);
    txtCompanyCodeAt2->setMaxLength(6);
    txtCompanyCodeAt2->setPlaceholderText(QStringLiteral("请输入公司代码"));
    txtPhoneNoAt2->setValidator(eleven);
    txtPhoneNoAt2->setMaxLength(11);
    txtPhoneNoAt2->setPlaceholderText(QStringLiteral("请输入手机号"));
    txtVerifyCodeAt2->setValidator(six);
    txtVerifyCodeAt2->setMaxLength(6);
    txtVerifyCodeAt2->setPlaceholderText(QStringLiteral("请输入验证码"));
    // Remembered values, in the order that lets each survive the clearing of the next.
    if (m_rememberedLogin.size() > 0) {
        txtCompanyCodeAt1->setText(m_rememberedLogin.at(0));
        txtCompanyCodeAt2->setText(m_rememberedLogin.at(0));
    }
    if (m_rememberedLogin.size() > 1)
        txtUserNameAt1->setText(m_rememberedLogin.at(1));
    if (m_rememberedLogin.size() > 2)
        txtPhoneNoAt2->setText(m_rememberedLogin.at(2));
    txtCompanyCodeAt1->setFocus();

    // The eye stands inside the field's frame, which stays whole around it.
    passwordEyeButton = addLineEditButton(
        txtPasswordAt1, QStringLiteral("passwordEyeButton"),
        {QStringLiteral(":/images/eyeClose.png"), QString(), QStringLiteral(":/images/eyeOpen.png")}, 16, 26);
    // Pressed and released instead of clicked: the password is readable only while the button is
    // held down.
    connect(passwordEyeButton, &QToolButton::pressed, this, &loginFormForV2::showPassword);
    connect(passwordEyeButton, &QToolButton::released, this, &loginFormForV2::closePassword);

    btnLoginAt1->setStyleSheet(QString::fromUtf8(kPrimaryButton));
    btnLoginAt1->setCursor(Qt::PointingHandCursor);
    // Enter has to work on the page shown first, which is page 0.
    btnLoginAt1->setDefault(true);

    verifyCodeButton = new QToolButton(txtVerifyCodeAt2);
    verifyCodeButton->setObjectName(QStringLiteral("verifyCodeButton"));
    verifyCodeButton->setText(QStringLiteral("获取验证码"));
    // The width of 90 returns as the right text margin of the field below, which keeps typed
    // digits from running under the button. Change both together.
    verifyCodeButton->setFixedSize(90, txtVerifyCodeAt2->sizeHint().height() + 4);
    verifyCodeButton->setFocusPolicy(Qt::NoFocus);
    verifyCodeButton->setCursor(Qt::PointingHandCursor);
    setVerifyButtonLook(false);
    auto *codeLayout = new QHBoxLayout(txtVerifyCodeAt2);
    codeLayout->setContentsMargins(0, 0, 0, 0);
    codeLayout->addStretch();
    codeLayout->addWidget(verifyCodeButton);
    txtVerifyCodeAt2->setTextMargins(0, 1, 90, 1);
    connect(m_verifyCodeTimer, &QTimer::timeout, this, &loginFormForV2::changeBtnStates);
    connect(verifyCodeButton, &QToolButton::clicked, this, &loginFormForV2::sendVerifyCode);

    btnLoginAt2->setStyleSheet(QString::fromUtf8(kPrimaryButton));
    btnLoginAt2->setCursor(Qt::PointingHandCursor);
    m_proxyInUse = false;
}

void loginFormForV2::setTabLook(QPushButton *button, bool selected)
{
    button->setStyleSheet(selected ? QStringLiteral("QPushButton{color:rgb(16,142,233);font-size:15px;font-family:'微软雅黑';"
                                                    "border:none;border-bottom:2px solid rgb(16,142,233);}")
                                   : QStringLiteral("QPushButton{color:rgb(85,85,85);font-size:15px;font-family:'微软雅黑';"
                                                    "border:none;border-bottom:2px solid rgb(238,238,238);}"));
}

// Sets only the look. Whether the button can be clicked is a separate setEnabled, so starting and
// ending the countdown takes both calls.
void loginFormForV2::setVerifyButtonLook(bool counting)
{
    verifyCodeButton->setStyleSheet(
        counting ? QStringLiteral("QToolButton{color:rgb(179,179,179);background-color:rgb(240,239,239);border:none;"
                                  "border-left:1px solid rgb(211,211,211);border-right:1px solid rgb(211,211,211);}")
                 : QStringLiteral("QToolButton{color:rgb(95,107,123);background-color:white;border:none;"
                                  "border-left:1px solid rgb(221,221,221);border-right:1px solid rgb(221,221,221);"
                                  "border-top-right-radius:5px;border-bottom-right-radius:5px;}"));
}

// isVisible would also be false while the dialog itself is not on screen; isHidden tells only
// whether the panel itself was hidden.
bool loginFormForV2::waitingShown() const
{
    return !wLoginWaiting->isHidden();
}

void loginFormForV2::showWaiting(bool shown)
{
    wLoginWaiting->setVisible(shown);
}

// The verification code button is a child of txtVerifyCodeAt2 and is disabled with it. Enabling
// the field brings the button back unless sendVerifyCode has disabled it directly, so a running
// countdown is not cut short. The title buttons are left out, so the dialog can still be closed
// during a login.
void loginFormForV2::setLoginControlsEnabled(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{btnLoginAt1, btnLoginAt2, btnPSWLogin, btnPhoneLogin, txtCompanyCodeAt1,
                                                       txtCompanyCodeAt2, txtPasswordAt1, txtPhoneNoAt2, txtVerifyCodeAt2,
                                                       txtUserNameAt1})
        w->setEnabled(enabled);
}

// Besides the page, the default mark moves, so that Enter logs in with the fields that are shown.
// on_btnPhoneLogin_clicked is the mirror image; a change to one belongs in both.
void loginFormForV2::on_btnPSWLogin_clicked()
{
    setTabLook(btnPSWLogin, true);
    setTabLook(btnPhoneLogin, false);
    stkLoginArea->setCurrentIndex(0);
    btnLoginAt2->setDefault(false);
    btnLoginAt1->setDefault(true);
    txtCompanyCodeAt1->setFocus();
}

void loginFormForV2::on_btnPhoneLogin_clicked()
{
    setTabLook(btnPSWLogin, false);
    setTabLook(btnPhoneLogin, true);
    stkLoginArea->setCurrentIndex(1);
    btnLoginAt1->setDefault(false);
    btnLoginAt2->setDefault(true);
    txtCompanyCodeAt2->setFocus();
}

void loginFormForV2::showPassword()
{
    txtPasswordAt1->setEchoMode(QLineEdit::Normal);
}

void loginFormForV2::closePassword()
{
    txtPasswordAt1->setEchoMode(QLineEdit::Password);
}

// Checks in a fixed order and reports only the first problem: empty company code, then empty user
// name or password, then the length. The code 1234 passes the first two checks and ends at E0021.
// Each refusal takes the waiting panel down before its message, as the panel covers the fields to
// be corrected.
void loginFormForV2::on_btnLoginAt1_clicked()
{
    showWaiting(true);
    const QString code = txtCompanyCodeAt1->text();
    const QString user = txtUserNameAt1->text();
    if (code.isEmpty()) {
        showWaiting(false);
        showMessage(PromptIcon::Information, QStringLiteral("I0021"), QStringLiteral("公司代码"), QString(), this);
        return;
    }
    if (user.isEmpty() || txtPasswordAt1->text().isEmpty()) {
        showWaiting(false);
        showMessage(PromptIcon::Information, QStringLiteral("I0021"), QStringLiteral("用户名和密码"), QString(), this);
        return;
    }
    if (code.size() != 6) {
        showWaiting(false);
        showMessage(PromptIcon::Critical, QStringLiteral("E0021"), QStringLiteral("公司代码"), QString(), this);
        return;
    }
    // The flag goes to the chain before each start, because the proxy dialog may have changed it
    // since the last attempt.
    m_chain->setProxyInUse(m_proxyInUse);
    m_chain->startPasswordLogin(code, user, txtPasswordAt1->text());
    // The panel only covers the fields; disabling them keeps the keyboard from changing them or
    // starting a second login. loginFailed enables them again, while success closes the dialog.
    setLoginControlsEnabled(false);
}

// Follows the steps of on_btnLoginAt1_clicked and adds the phone number, which must have 11
// characters. The verification code is only required not to be empty; its length is not checked
// here.
void loginFormForV2::on_btnLoginAt2_clicked()
{
    showWaiting(true);
    const QString code = txtCompanyCodeAt2->text();
    const QString phone = txtPhoneNoAt2->text();
    const QString verifyCode = txtVerifyCodeAt2->text();
    if (code.isEmpty()) {
        showWaiting(false);
        showMessage(PromptIcon::Information, QStringLiteral("I0021"), QStringLiteral("公司代码"), QString(), this);
        return;
    }
    if (phone.isEmpty() || verifyCode.isEmpty()) {
        showWaiting(false);
        showMessage(PromptIcon::Information, QStringLiteral("I0021"), QStringLiteral("手机号和验证码"), QString(), this);
        return;
    }
    if (code.size() != 6) {
        showWaiting(false);
        showMessage(PromptIcon::Critical, QStringLiteral("E0021"), QStringLiteral("公司代码"), QString(), this);
        return;
    }
    if (phone.size() != 11) {
        showWaiting(false);
        showMessage(PromptIcon::Critical, QStringLiteral("E0021"), QStringLiteral("手机号"), QString(), this);
        return;
    }
    m_chain->setProxyInUse(m_proxyInUse);
    m_chain->startPhoneLogin(code, phone, verifyCode);
    setLoginControlsEnabled(false);
}

// The panel goes before the message, and the fields are enabled only after showMessage has
// returned, so no new login can start from them in between. An icon that is neither Critical nor
// Warning is shown as Information.
void loginFormForV2::loginFailed(const LoginMessage &message)
{
    showWaiting(false);
    PromptRequest r;
    r.parent = this;
    r.icon = message.icon == LoginMessage::Critical ? PromptIcon::Critical
                                                    : (message.icon == LoginMessage::Warning ? PromptIcon::Warning
                                                                                             : PromptIcon::Information);
    r.code = message.code;
    r.arg1 = message.arg1;
    r.arg2 = message.arg2;
    r.text = message.text;
    showMessage(r);
    setLoginControlsEnabled(true);
}

// Needs just the phone number; the company code is not checked. The button is locked and the
// countdown started before the request goes out, so a second click cannot send another one right
// away.
void loginFormForV2::sendVerifyCode()
{
    const QString phone = txtPhoneNoAt2->text();
    if (phone.size() != 11) {
        showMessage(PromptIcon::Critical, QStringLiteral("E0021"), QStringLiteral("手机号"), QString(), this);
        return;
    }
    verifyCodeButton->setEnabled(false);
    setVerifyButtonLook(true);
    txtVerifyCodeAt2->clear();
    m_verifyCodeSeconds = 60;
    m_verifyCodeTimer->start(1000);
    verifyCodeButton->setText(QString::number(m_verifyCodeSeconds) + QStringLiteral("(S)重新获取"));
    m_chain->sendVerifyCode(phone);
}

// Runs once a second. Starting from 60, the first tick shows 59 and the sixtieth shows 0; the tick
// after that finds 0 and restores the button, about 61 seconds after the click. Without the stop
// the repeating timer would go on firing.
void loginFormForV2::changeBtnStates()
{
    if (m_verifyCodeSeconds != 0) {
        --m_verifyCodeSeconds;
        m_verifyCodeTimer->start(1000);
        verifyCodeButton->setText(QString::number(m_verifyCodeSeconds) + QStringLiteral("(S)重新获取"));
        return;
    }
    m_verifyCodeTimer->stop();
    setVerifyButtonLook(false);
    verifyCodeButton->setText(QStringLiteral("获取验证码"));
    verifyCodeButton->setEnabled(true);
}

void loginFormForV2::verifyCodeEnded(const LoginMessage &message)
{
    // A code request still out when the login ended another way: its outcome concerns nobody
    // now, and a box over the main window would not say what it is about.
    if (m_finished) {
        LOG_PROCESS("The code request's late result after the login ended is not shown: %s",
                    (message.code.isEmpty() ? message.text : message.code + QLatin1Char(' ') + message.arg1).toUtf8().constData());
        return;
    }
    // A count of 0 makes the call take its last branch: the timer stops and the button is ready at
    // once, even with 45 seconds left, and for every kind of message.
    m_verifyCodeSeconds = 0;
    changeBtnStates();
    PromptRequest r;
    r.parent = this;
    r.icon = message.icon == LoginMessage::Critical ? PromptIcon::Critical
                                                    : (message.icon == LoginMessage::Warning ? PromptIcon::Warning
                                                                                             : PromptIcon::Information);
    r.code = message.code;
    r.arg1 = message.arg1;
    r.arg2 = message.arg2;
    r.text = message.text;
    showMessage(r);
}

// The order is the one initWidgets reads back by index: company code, user name, phone number. A
// field left empty still takes its place in the list, so the positions hold. Password and
// verification code are not kept.
void loginFormForV2::saveRememberedLogin()
{
    m_rememberedLogin = QStringList{txtCompanyCodeAt1->text(), txtUserNameAt1->text(), txtPhoneNoAt2->text()};
    saveUserInfo();
}

// Cancel is the default answer, so an Enter pressed by mistake keeps the dialog open. Only
// PROMPT_OK rejects; any other answer leaves everything as it was, including a login under way.
void loginFormForV2::on_btnClose_clicked()
{
    PromptRequest r;
    r.parent = this;
    r.icon = PromptIcon::Question;
    r.code = QStringLiteral("Q0009");
    r.arg1 = QStringLiteral("股东分析");
    r.withCancel = true;
        r.cancelIsDefault = true;
    if (showMessage(r) == PROMPT_OK)
        reject();
}

void loginFormForV2::on_btnMin_clicked()
{
    setWindowState(Qt::WindowMinimized);
}

// No values are taken from the dialog object: after OK the settings come from the saved file.
// Cancel leaves m_proxyInUse as it was.
void loginFormForV2::on_btnNetProxy_clicked()
{
    loginForm_setNetworkProxyPopForV2 dialog;
    if (dialog.exec() == QDialog::Accepted)
        applyProxySetting();
}

void loginFormForV2::clearTempFolder()
{
    loginfiles::clearTempFolder(getTempFolderPath());
}

void loginFormForV2::removeLogFileBefore7()
{
    loginfiles::removeLogFileBefore7(getLogFolderPath());
}

void loginFormForV2::readUserInfo()
{
    m_rememberedLogin = loginfiles::readUserInfo(loginfiles::userFilePath());
}

void loginFormForV2::saveUserInfo()
{
    if (!loginfiles::saveUserInfo(loginfiles::userFilePath(), m_rememberedLogin))
        LOG_PROCESS("Error:%s", "user.dat cannot be written");
}

// Adds the entries of special.dat to the map in g_appConfig without clearing it first. When
// g_appConfig is null, the entries read are dropped.
void loginFormForV2::readSpecialCompanyRelation()
{
    const QMap<QString, QStringList> map =
        loginfiles::readSpecialCompanyRelation(installFilePath(QStringLiteral("dat/config/special.dat")));
    if (g_appConfig)
        for (auto it = map.begin(); it != map.end(); ++it)
            g_appConfig->specialCompanyMap.insert(it.key(), it.value());
}

void loginFormForV2::checkFlie()
{
    loginfiles::checkFlie();
}

// applySaved reports through the pointer whether a proxy is in use. The chain gets the new value
// when a login button is pressed next, not at once.
void loginFormForV2::applyProxySetting()
{
    // The start applied the same file already; the dialog learns from it whether a proxy is in
    // use, and applies what 网络设置 saved since.
    ProxySettings::applySaved(&m_proxyInUse);
}

// Presses on enabled buttons and fields are taken by those widgets and start no drag; bare areas
// and plain labels pass theirs up to the dialog, which has no title bar of its own to be moved by.
void loginFormForV2::mousePressEvent(QMouseEvent *event)
{
    m_dragging = true;
    // mouseMoveEvent subtracts this offset again, so the grabbed point stays under the cursor.
    // Grabbed at (150, 60) with the corner at (100, 50), the offset is (50, 10); the cursor at
    // (250, 90) then puts the corner at (200, 80).
    m_dragOffset = event->globalPos() - pos();
    BorderDialog::mousePressEvent(event);
}

void loginFormForV2::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        move(event->globalPos() - m_dragOffset);
    BorderDialog::mouseMoveEvent(event);
}

void loginFormForV2::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    BorderDialog::mouseReleaseEvent(event);
}
