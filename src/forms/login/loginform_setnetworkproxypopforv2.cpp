/*
 * Builds the proxy dialog in code, fills it from a ProxySettings object that the dialog owns, and
 * copies the fields back into that object when OK is pressed. The text of the selected type steers
 * the form: it decides which stored item fills the four fields, whether they can be edited and
 * whether the test button is live. A test works on the typed values without saving them; it locks
 * the inputs when the request goes out and unlocks them once the reply has been read and reported.
 */
#include "loginform_setnetworkproxypopforv2.h"

#include "InterfaceHttps/proxycheck.h"
#include "InterfaceHttps/proxysettings.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "common/Prompt.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A field of a proxy type without settings: grey, its text hidden in the same grey.
const QString kDisabledField = QStringLiteral("QLineEdit{border:1px solid rgb(211,211,211);border-radius:5px;"
                                              "background:rgb(236,236,236);color:rgb(236,236,236);font-size:")
                               + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';}");
} // namespace

loginForm_setNetworkProxyPopForV2::loginForm_setNetworkProxyPopForV2(QWidget *parent)
    : BorderDialog(parent)
    , m_settings(new ProxySettings)
    , m_testTimeoutMs(proxycheck::kTimeoutMs)
{
    doInit();
}

loginForm_setNetworkProxyPopForV2::~loginForm_setNetworkProxyPopForV2()
{
    delete m_settings;
}

// The order at the end matters: the settings are read before the type list, which takes its names
// from them, and the signals are connected last, so filling the form does not run the handlers on
// a half-built state.
void loginForm_setNetworkProxyPopForV2::doInit()
{
    setFixedSize(520, 300);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("设置网络代理"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);
    auto *bg = new QWidget(this);
    bg->setObjectName(QStringLiteral("wBackground"));
    bg->setStyleSheet(QStringLiteral("#wBackground{background-color:rgb(247, 249, 251);border:2px solid rgba(205,213,219,50)}"));
    outer->addWidget(bg);

    auto *title = new QWidget(bg);
    title->setObjectName(QStringLiteral("wTitle"));
    title->setGeometry(0, 0, 500, 50);
    title->setStyleSheet(QStringLiteral("border-image:url(:/images/proxyTitle.png)"));
    btnClose = new QPushButton(bg);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(468, 10, 25, 25);
    btnClose->setCursor(Qt::PointingHandCursor);
    // A QPushButton in a dialog is auto-default, so without this Enter in a field could press
    // close and drop the input.
    btnClose->setAutoDefault(false);
    btnClose->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;image:url(:/images/closeIcon.png);}"));
    auto *network = new QLabel(QStringLiteral("网络设置"), bg);
    network->setGeometry(21, 57, 180, 40);
    network->setObjectName(QStringLiteral("lblNetwork"));
    network->setStyleSheet(QStringLiteral("color:rgb(95,107,123);border-bottom:2px solid rgb(238,238,238);font-size:")
                           + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';"));
    auto label = [bg](const char *name, const QString &text, int x, int y, int w) {
        auto *l = new QLabel(text, bg);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(x, y, w, 30);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setStyleSheet(QSS_LABEL_NO_BORDER);
    };
    label("lblProxyType", QStringLiteral("类型："), 24, 120, 50);
    label("lblAddress", QStringLiteral("地址："), 206, 120, 50);
    label("lblPort", QStringLiteral("端口："), 374, 120, 50);
    label("lblUserName", QStringLiteral("用户名："), 14, 162, 60);
    label("lblPassword", QStringLiteral("密码："), 206, 162, 50);
    cbxProxyType = new QComboBox(bg);
    cbxProxyType->setObjectName(QStringLiteral("cbxProxyType"));
    cbxProxyType->setGeometry(77, 120, 123, 30);
    cbxProxyType->setStyleSheet(QSS_COMBO);
    cbxProxyType->setCursor(Qt::PointingHandCursor);
    auto edit = [bg](const QString &name, int x, int y, int w) {
        auto *e = new QLineEdit(bg);
        e->setObjectName(name);
        e->setGeometry(x, y, w, 30);
        e->setAttribute(Qt::WA_InputMethodEnabled, false);
        return e;
    };
    txtAddress = edit(QStringLiteral("txtAddress"), 259, 120, 110);
    txtPort = edit(QStringLiteral("txtPort"), 427, 120, 50);
    // Shorter input counts as intermediate for the validator, so 80 or 8080 can be typed although
    // the pattern asks for five digits; a letter or a sixth digit is refused.
    txtPort->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{5}$")), this));
    txtUserName = edit(QStringLiteral("txtUserName"), 77, 162, 123);
    txtPassword = edit(QStringLiteral("txtPassword"), 259, 162, 110);
    txtPassword->setEchoMode(QLineEdit::Password);
    auto tool = [bg](const QString &name, const QString &text, int x, int y, int w, int h) {
        auto *b = new QToolButton(bg);
        b->setObjectName(name);
        b->setText(text);
        b->setGeometry(x, y, w, h);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    btnProxyTest = tool(QStringLiteral("btnProxyTest"), QStringLiteral("测试"), 427, 162, 50, 30);
    btnOk = tool(QStringLiteral("btnOk"), QStringLiteral("确定"), 307, 227, 80, 32);
    btnCancel = tool(QStringLiteral("btnCancel"), QStringLiteral("取消"), 397, 227, 80, 32);
    btnOk->setStyleSheet(QSS_BUTTON_BLUE);
    btnCancel->setStyleSheet(QSS_BUTTON_WHITE);
    // The test waits for an address and a port: until then its caption is grey.
    btnProxyTest->setStyleSheet(QSS_BUTTON_WHITE + QStringLiteral("QToolButton:disabled{color:rgb(170,170,170);}"));
    setTabOrder(cbxProxyType, txtAddress);
    setTabOrder(txtAddress, txtPort);
    setTabOrder(txtPort, txtUserName);
    setTabOrder(txtUserName, txtPassword);
    setTabOrder(txtPassword, btnProxyTest);
    setTabOrder(btnProxyTest, btnOk);
    setTabOrder(btnOk, btnCancel);
    setTabOrder(btnCancel, btnClose);

    readProxySetting();
    for (int i = 0; i < m_settings->typeNames.size(); ++i)
        cbxProxyType->insertItem(i, m_settings->typeNames.at(i), i + 1);
    // findText gives -1 for a stored type that is not in the list; the box then stays on its first
    // entry, which it selected when that entry was inserted.
    const int selected = cbxProxyType->findText(m_settings->selectedType);
    if (selected >= 0)
        cbxProxyType->setCurrentIndex(selected);
    setControlsInfoAndStatus();

    connect(cbxProxyType, &QComboBox::currentTextChanged, this, &loginForm_setNetworkProxyPopForV2::changeProxyContents);
    connect(txtAddress, &QLineEdit::textChanged, this, &loginForm_setNetworkProxyPopForV2::changeTestButtonStatus);
    connect(txtPort, &QLineEdit::textChanged, this, &loginForm_setNetworkProxyPopForV2::changeTestButtonStatus);
    connect(btnOk, &QToolButton::clicked, this, &loginForm_setNetworkProxyPopForV2::on_btnOk_clicked);
    connect(btnCancel, &QToolButton::clicked, this, &loginForm_setNetworkProxyPopForV2::on_btnCancel_clicked);
    connect(btnClose, &QPushButton::clicked, this, &loginForm_setNetworkProxyPopForV2::on_btnClose_clicked);
    connect(btnProxyTest, &QToolButton::clicked, this, &loginForm_setNetworkProxyPopForV2::on_btnProxyTest_clicked);
}

void loginForm_setNetworkProxyPopForV2::readProxySetting()
{
    m_settings->read();
}

// Shows the stored values of the selected type. Typed text reaches m_settings only in
// saveProxySetting, so an address typed for HTTP is gone after a switch to SOCKS5 and back: the
// stored HTTP item fills the fields again.
void loginForm_setNetworkProxyPopForV2::setControlsInfoAndStatus()
{
    const QString type = cbxProxyType->currentText();
    // Points into m_settings. It is null for the two types without fields and for a text that
    // matches no type; in that last case the fields keep what they hold.
    const QCOM_ProxyInfoItem *item = type == ProxySettings::HttpProxy ? &m_settings->http
                                     : type == ProxySettings::Socks5Proxy ? &m_settings->socks5
                                                                          : nullptr;
    const QList<QLineEdit *> fields{txtAddress, txtPort, txtUserName, txtPassword};
    if (item) {
        txtAddress->setText(item->host);
        txtPort->setText(item->port);
        txtUserName->setText(item->userName);
        txtPassword->setText(item->password);
        for (QLineEdit *e : fields) {
            e->setEnabled(true);
            e->setStyleSheet(QSS_LINE_EDIT);
        }
    } else if (type == ProxySettings::NoProxy || type == ProxySettings::SystemProxy) {
        // Only the view is emptied: the HTTP and SOCKS5 items in m_settings stay, and choosing
        // such a type brings them back.
        for (QLineEdit *e : fields) {
            e->clear();
            e->setEnabled(false);
            e->setStyleSheet(kDisabledField);
        }
    }
    // During the filling textChanged can see a new address beside an old port, and an unchanged
    // text sends no signal at all, so the button is settled here once all fields are in place.
    setTestButtonStatus();
}

void loginForm_setNetworkProxyPopForV2::changeProxyContents()
{
    setControlsInfoAndStatus();
}

// Goes by exclusion: HTTP or SOCKS5 with an address but no port leaves the button grey, both
// filled in make it live. User name and password play no part.
void loginForm_setNetworkProxyPopForV2::setTestButtonStatus()
{
    const QString type = cbxProxyType->currentText();
    const bool enabled = type != ProxySettings::NoProxy && type != ProxySettings::SystemProxy && !txtAddress->text().isEmpty()
                         && !txtPort->text().isEmpty();
    btnProxyTest->setEnabled(enabled);
}

void loginForm_setNetworkProxyPopForV2::changeTestButtonStatus()
{
    setTestButtonStatus();
}

// OK, Cancel and close are left out, so the dialog can be ended while a test runs. Passing true
// enables the fields without asking for the type; that fits because a test starts only from a type
// with fields, and the type box is locked until the test ends.
void loginForm_setNetworkProxyPopForV2::setInputsEnabled(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{cbxProxyType, txtAddress, txtPort, txtUserName, txtPassword, btnProxyTest})
        w->setEnabled(enabled);
}

void loginForm_setNetworkProxyPopForV2::on_btnProxyTest_clicked()
{
    setInputsEnabled(false);
    // Exactly what is typed: a field left empty is no user name or password, whatever the
    // proxy in use holds.
    const QNetworkProxy::ProxyType type =
        cbxProxyType->currentText() == ProxySettings::Socks5Proxy ? QNetworkProxy::Socks5Proxy : QNetworkProxy::HttpProxy;
    const QNetworkProxy proxy(type, txtAddress->text(), quint16(txtPort->text().toUInt()), txtUserName->text(),
                              txtPassword->text());
    // The new manager starts without connections or credentials cached by the last test. The first
    // time the pointer is null, which delete accepts.
    delete m_testManager;
    m_testManager = new QNetworkAccessManager(this);
    // The service address the login asks first, and nothing outside login.ini.
    QNetworkReply *reply = proxycheck::start(*m_testManager, proxy, QUrl(g_appConfig->cloudApiUrl), m_testTimeoutMs);
    // With the dialog as context the connection ends with it, so the lambda cannot run on a
    // destroyed dialog.
    connect(reply, &QNetworkReply::finished, this, [this, reply] { replyTestProxyFinished(reply); });
}

void loginForm_setNetworkProxyPopForV2::replyTestProxyFinished(QNetworkReply *reply)
{
    // Only schedules the deletion; the reply stays valid for the read below.
    reply->deleteLater();
    const proxycheck::Result result = proxycheck::read(reply);
    PromptRequest r;
    r.parent = this;
    r.title = QStringLiteral("代理测试结果");
    r.icon = result.works() ? PromptIcon::Information : PromptIcon::Warning;
    r.code = result.message.code;
    r.arg1 = result.message.arg1;
    r.arg2 = result.message.arg2;
    showMessage(r);
    // Enables the test button without looking at the fields, so the status check has to follow.
    setInputsEnabled(true);
    setTestButtonStatus();
}

// Only the item of the selected type takes the typed values. The other keeps what was read, so
// choosing no proxy does not lose the stored HTTP and SOCKS5 data.
bool loginForm_setNetworkProxyPopForV2::saveProxySetting()
{
    m_settings->selectedType = cbxProxyType->currentText();
    const QCOM_ProxyInfoItem typed{txtAddress->text(), txtPort->text(), txtUserName->text(), txtPassword->text()};
    if (m_settings->selectedType == ProxySettings::HttpProxy)
        m_settings->http = typed;
    else if (m_settings->selectedType == ProxySettings::Socks5Proxy)
        m_settings->socks5 = typed;
    return m_settings->save();
}

// A failed save is logged and the dialog is accepted all the same, so Accepted means that OK was
// pressed, not that the file was written.
void loginForm_setNetworkProxyPopForV2::on_btnOk_clicked()
{
    if (!saveProxySetting())
        LOG_PROCESS("Error:%s", "the proxy file cannot be written");
    accept();
}

void loginForm_setNetworkProxyPopForV2::on_btnClose_clicked()
{
    reject();
}

void loginForm_setNetworkProxyPopForV2::on_btnCancel_clicked()
{
    reject();
}

void loginForm_setNetworkProxyPopForV2::mousePressEvent(QMouseEvent *event)
{
    m_dragging = true;
    // Remembers where the window was grabbed: with its corner at (300, 200) and the press at (340,
    // 215) the offset is (40, 15), and moving the cursor to (440, 265) puts the corner at (400,
    // 250).
    m_dragOffset = event->globalPos() - pos();
    BorderDialog::mousePressEvent(event);
}

void loginForm_setNetworkProxyPopForV2::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        move(event->globalPos() - m_dragOffset);
    BorderDialog::mouseMoveEvent(event);
}

void loginForm_setNetworkProxyPopForV2::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    BorderDialog::mouseReleaseEvent(event);
}
