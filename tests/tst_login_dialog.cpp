// The login window, the proxy dialog and the update dialog on the offscreen platform, with
// the local emulator behind them and every message box answered through the prompt hook.
#include "testutil/layoutchecks.h"
#include "testutil/lookchecks.h"
#include "testutil/testutil.h"

#include "InterfaceHttps/companydatabase.h"
#include "InterfaceHttps/loginchain.h"
#include "InterfaceHttps/loginhousekeeping.h"
#include "InterfaceHttps/proxysettings.h"
#include "InterfaceHttps/updatepackage.h"
#include "common/AppConfig.h"
#include "fixtures/netfixtures.h"
#include "fixtures/servicedbfixture.h"
#include "fixtures/servicefaults.h"
#include "common/Messages.h"
#include "forms/login/checkupdatepopform.h"
#include "forms/login/loginform_setnetworkproxypopforv2.h"
#include "forms/login/loginformforv2.h"
#include "InterfaceHttps/lumoversionhttp.h"
#include "app/dialogrunner.h"
#include "app/startupcheck.h"
#include "common/Paths.h"
#include "demoupdate.h"
#include "common/Prompt.h"
#include "serviceemulator.h"

#include <QComboBox>
#include <QLabel>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QProgressBar>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTcpSocket>
#include <QToolButton>

#include <memory>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

void lumoInitResources();

namespace {

QByteArray zipOf(const QList<QPair<QString, QByteArray>> &entries, const QString &path)
{
    {
        QuaZip zip(path);
        zip.open(QuaZip::mdCreate);
        for (const auto &e : entries) {
            QuaZipFile f(&zip);
            f.open(QIODevice::WriteOnly, QuaZipNewInfo(e.first));
            f.write(e.second);
            f.close();
        }
        zip.close();
    }
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

class TestLoginDialog : public QObject
{
    Q_OBJECT
private:
    emulator::ServiceEmulator *emu = nullptr;
    QTemporaryDir install;
    AppConfig config;
    ScriptedPromptHandler *handler = nullptr;
    const QList<PromptRequest> &prompts() const { return handler->messages; }

    QStringList codes() const
    {
        QStringList out;
        for (const PromptRequest &r : prompts())
            out.append(r.code.isEmpty() ? r.text : r.code + (r.arg1.isEmpty() ? QString() : QLatin1Char('/') + r.arg1));
        return out;
    }

private slots:
    void initTestCase()
    {
        lumoInitResources();
        g_appConfig = &config;
        emu = new emulator::ServiceEmulator(this);
        QVERIFY(emu->loadFixtures());
        QVERIFY(emu->listen(0));
        QDir().mkpath(install.filePath(QStringLiteral("dat/bak")));
        QVERIFY(servicefixture::writeTemplateDatabase(install.filePath(QStringLiteral("dat/bak/LumoHolderAnalyzeTools.db"))));
        setInstallFolderPath(install.path());
        handler = new ScriptedPromptHandler;
    }
    void init()
    {
        servicefixture::closeWork();
        config.resetAppConfig();
        config.version = QStringLiteral("2.10.0");
        config.cloudApiUrl = emu->cloudUrl();
        config.identityApiUrl = emu->identityUrl();
        handler->clear();
        QFile::remove(loginfiles::userFilePath());
        QFile::remove(ProxySettings::filePath());
    }

    void typedValuesChecked_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QString>("expected");
        QTest::newRow("everything empty") << false << "" << "" << "" << "I0021/公司代码";
        QTest::newRow("no password") << false << "600999" << "demo" << "" << "I0021/用户名和密码";
        QTest::newRow("short code") << false << "12345" << "demo" << "x" << "E0021/公司代码";
        QTest::newRow("phone: no code") << true << "600999" << "13800138000" << "" << "I0021/手机号和验证码";
        QTest::newRow("phone: short number") << true << "600999" << "1380013800" << "1" << "E0021/手机号";
    }
    void typedValuesChecked()
    {
        QFETCH(bool, phone);
        QFETCH(QString, code);
        QFETCH(QString, user);
        QFETCH(QString, secret);
        QFETCH(QString, expected);
        loginFormForV2 dialog;
        if (phone) {
            dialog.btnPhoneLogin->click();
            dialog.txtCompanyCodeAt2->setText(code);
            dialog.txtPhoneNoAt2->setText(user);
            dialog.txtVerifyCodeAt2->setText(secret);
            dialog.btnLoginAt2->click();
        } else {
            dialog.txtCompanyCodeAt1->setText(code);
            dialog.txtUserNameAt1->setText(user);
            dialog.txtPasswordAt1->setText(secret);
            dialog.btnLoginAt1->click();
        }
        QCOMPARE(codes(), QStringList{expected});
        QVERIFY(!dialog.waitingShown());
        QVERIFY(dialog.btnLoginAt1->isEnabled());
        QCOMPARE(prompts().size(), 1);
    }

    // The eye inside the password field stands inside the field's frame: the frame's right edge
    // runs unbroken past it, and its picture shows.
    void passwordEyeKeepsTheFrame()
    {
        loginFormForV2 dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QLineEdit *edit = dialog.txtPasswordAt1;
        auto *eye = edit->findChild<QToolButton *>(QStringLiteral("passwordEyeButton"));
        QVERIFY(eye);
        LUMO_VERIFY_LAYOUT(testutil::insideFrame(eye, edit, 1));
        const QImage image = edit->grab().toImage();
        // Row by row, the right edge of the frame looks like its left edge, which nothing covers.
        const int right = image.width() - 1;
        for (int y = eye->y(); y < eye->y() + eye->height(); ++y) {
            const QColor a = image.pixelColor(right, y), b = image.pixelColor(0, y);
            const int difference = qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
            QVERIFY2(difference <= 12, qPrintable(QStringLiteral("row %1: %2 against %3").arg(y).arg(a.name(), b.name())));
        }
        const QRect picture(eye->mapTo(edit, QPoint(0, 0)), eye->size());
        QVERIFY(testutil::drawnShare(image, picture, image.pixelColor(picture.x() - 3, edit->height() / 2)) > 0.05);
        image.save(testutil::outputDir("login") + "/password_field.png");
    }

    void dependentFieldsCleared()
    {
        loginFormForV2 dialog;
        dialog.txtUserNameAt1->setText(QStringLiteral("demo"));
        dialog.txtPasswordAt1->setText(QStringLiteral("x"));
        dialog.txtUserNameAt1->setText(QStringLiteral("demo2"));
        QVERIFY(dialog.txtPasswordAt1->text().isEmpty());
        dialog.txtPasswordAt1->setText(QStringLiteral("x"));
        dialog.txtCompanyCodeAt1->setText(QStringLiteral("600999"));
        QVERIFY(dialog.txtUserNameAt1->text().isEmpty());
        QVERIFY(dialog.txtPasswordAt1->text().isEmpty());
        // Letters are refused by the company code field.
        dialog.txtCompanyCodeAt1->clear();
        QTest::keyClicks(dialog.txtCompanyCodeAt1, QStringLiteral("6a0099912"));
        QCOMPARE(dialog.txtCompanyCodeAt1->text(), QStringLiteral("600999"));
    }

    void loginAcceptsAndRemembers()
    {
        QFile::remove(companydb::databaseFilePath(QStringLiteral("600999")));
        {
            loginFormForV2 dialog;
            QSignalSpy accepted(&dialog, &QDialog::accepted);
            dialog.txtCompanyCodeAt1->setText(QStringLiteral("600999"));
            dialog.txtUserNameAt1->setText(QStringLiteral("demo"));
            dialog.txtPasswordAt1->setText(QStringLiteral("Demo@2026"));
            dialog.btnLoginAt1->click();
            QVERIFY(dialog.waitingShown());
            QVERIFY(!dialog.btnLoginAt1->isEnabled());
            QVERIFY(accepted.wait(10000));
            QVERIFY(prompts().isEmpty());
        }
        QCOMPARE(loginfiles::readUserInfo(loginfiles::userFilePath()), QStringList({"600999", "demo", ""}));
        loginFormForV2 again;
        QCOMPARE(again.txtCompanyCodeAt1->text(), QStringLiteral("600999"));
        QCOMPARE(again.txtUserNameAt1->text(), QStringLiteral("demo"));
    }

    void failedLoginReturnsToIdle()
    {
        loginFormForV2 dialog;
        dialog.txtCompanyCodeAt1->setText(QStringLiteral("600999"));
        dialog.txtUserNameAt1->setText(QStringLiteral("demo"));
        dialog.txtPasswordAt1->setText(QStringLiteral("wrong"));
        dialog.btnLoginAt1->click();
        QTRY_COMPARE_WITH_TIMEOUT(prompts().size(), 1, 10000);
        QCOMPARE(prompts().at(0).code, QStringLiteral("E0022"));
        QCOMPARE(prompts().at(0).text, QStringLiteral("用户名或密码错误"));
        QVERIFY(prompts().at(0).icon == PromptIcon::Critical);
        QVERIFY(!dialog.waitingShown());
        QVERIFY(dialog.btnLoginAt1->isEnabled());
        QCOMPARE(dialog.txtUserNameAt1->text(), QStringLiteral("demo")); // typed values kept
    }

    // What kept a login from the service is said in its box as the user reads it, with the
    // error icon: a certificate that is not trusted (directly and through the proxy's tunnel),
    // a refused connection, a proxy that wants a login the settings do not hold, a proxy that
    // cannot reach the service, or answers the tunnel request of an https address with a
    // status of its own (nothing was sent: the status is named; a 407 is its login). Through
    // a proxy that asks for a Digest login, an http service address logs in, and the service
    // takes each request once.
    void loginThroughTheNetwork_data()
    {
        QTest::addColumn<int>("certificate"); // netfixtures::Certificates::Kind of an https service; -1 http
        QTest::addColumn<QString>("proxy");   // "", "digest", "digest without a login", "gateway", "tunnel <status>"
        QTest::addColumn<QString>("text");    // of the box; "" the login goes through
        using C = netfixtures::Certificates;
        const QString tls = QStringLiteral("无法与服务器建立安全连接：%1。请确认服务器地址无误，或请网络管理员检查网络环境。");
        QTest::newRow("self-signed service") << int(C::SelfSigned) << "" << tls.arg("服务器的证书不受信任（自签名证书）");
        QTest::newRow("self-signed service through a Digest proxy")
            << int(C::SelfSigned) << "digest" << tls.arg("服务器的证书不受信任（自签名证书）");
        QTest::newRow("expired certificate") << int(C::Expired) << "" << tls.arg("服务器的证书已过期");
        QTest::newRow("certificate of another host") << int(C::OtherHost) << ""
                                                     << tls.arg("服务器的证书颁发给其他主机（other.example）");
        QTest::newRow("nothing listening") << -2 << "" << QStringLiteral("网络连接失败：服务器拒绝连接，请检查网络后重试。");
        QTest::newRow("http service through a Digest proxy") << -1 << "digest" << "";
        QTest::newRow("Digest proxy without a login")
            << -1 << "digest without a login"
            << QStringLiteral("网络连接失败：代理服务器要求登录，但代理设置中没有填写用户名和密码，请检查代理设置后重试。");
        // A proxy that works, the service behind it stopped: the proxy answers 503 itself. Its
        // settings are right; what it said of the service is told, as 测试 tells it.
        QTest::newRow("a working proxy, the service stopped")
            << -2 << "gateway"
            << QStringLiteral("已连接到代理服务器，但无法通过代理服务器访问服务器%1：代理服务器返回错误（HTTP 503）。请网络管理员确认代理服务器可以访问该地址。");
        for (int status : {502, 503, 504, 403})
            QTest::addRow("https, the proxy answers the tunnel request with %d", status)
                << int(C::Trusted) << QStringLiteral("tunnel %1").arg(status)
                << QStringLiteral("已连接到代理服务器，但无法通过代理服务器访问服务器%1：代理服务器返回错误（HTTP %2）。请网络管理员确认代理服务器可以访问该地址。")
                       .arg(QStringLiteral("%1"), QString::number(status));
        QTest::newRow("https, the proxy answers the tunnel request with 407")
            << int(C::Trusted) << "tunnel 407"
            << QStringLiteral("网络连接失败：代理服务器不接受代理设置中的用户名和密码，请检查代理设置后重试。");
    }
    void loginThroughTheNetwork()
    {
        QFETCH(int, certificate);
        QFETCH(QString, proxy);
        QFETCH(QString, text);
        netfixtures::Certificates certs;
        if (!certs.ready())
            QSKIP(qPrintable(certs.error()));
        netfixtures::TrustedRoot root(certs.root());
        const auto noProxy = qScopeGuard([] { QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy)); });
        // The texts as the installation has them.
        const QString catalogue = messageCatalogPath();
        setMessageCatalogPath(testutil::stageDir() + QStringLiteral("/msg.ini"));
        const auto ownCatalogue = qScopeGuard([catalogue] { setMessageCatalogPath(catalogue); });
        netfixtures::TlsFront front(certs.make(netfixtures::Certificates::Kind(qMax(certificate, 0))), emu->port());
        netfixtures::TestProxy testProxy;
        const bool gateway = proxy == QLatin1String("gateway");
        const int tunnelAnswer = proxy.startsWith(QLatin1String("tunnel ")) ? proxy.mid(7).toInt() : 0;
        testProxy.gateway = gateway;
        testProxy.tunnelAnswer = tunnelAnswer;
        testProxy.forwardLogin = gateway || tunnelAnswer ? netfixtures::TestProxy::Login::None : netfixtures::TestProxy::Login::Digest;
        testProxy.tunnelLogin = testProxy.forwardLogin;
        // Through the proxy the service has a name of its own: loopback is never proxied.
        const QString host = proxy.isEmpty() ? QStringLiteral("127.0.0.1") : netfixtures::ServiceHost;
        const QString base = emulator::ServiceEmulator::CloudBase + QLatin1Char('/');
        const quint16 port = certificate == -2 ? quint16(QUrl(servicefaults::deadUrl()).port())
                             : certificate == -1 ? emu->port()
                                                 : front.serverPort();
        const QString server = QStringLiteral("%1://%2:%3").arg(certificate >= 0 ? "https" : "http", host).arg(port);
        config.cloudApiUrl = server + base;
        if (!proxy.isEmpty()) {
            ProxySettings settings;
            settings.read();
            settings.selectedType = ProxySettings::HttpProxy;
            const bool login = proxy == QLatin1String("digest") || tunnelAnswer;
            settings.http = {QStringLiteral("127.0.0.1"), QString::number(testProxy.serverPort()),
                             login ? testProxy.user : QString(), login ? testProxy.password : QString()};
            QVERIFY(settings.save());
        }
        emu->clearRequests();
        QFile::remove(companydb::databaseFilePath(QStringLiteral("600999")));
        loginFormForV2 dialog; // applies the proxy settings
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        dialog.txtCompanyCodeAt1->setText(QStringLiteral("600999"));
        dialog.txtUserNameAt1->setText(QStringLiteral("demo"));
        dialog.txtPasswordAt1->setText(QStringLiteral("Demo@2026"));
        dialog.btnLoginAt1->click();
        const QString lookup = emulator::ServiceEmulator::CloudBase + QStringLiteral("/application/portCloudApplicationForAnalyze");
        if (text.isEmpty()) {
            QVERIFY2(accepted.wait(10000), qPrintable(prompts().isEmpty() ? QString() : prompts().first().text));
            QVERIFY(prompts().isEmpty());
            QCOMPARE(emu->requestsTo(lookup).size(), 1);
            QCOMPARE(emu->requestsTo(emulator::ServiceEmulator::companyServicePath(QStringLiteral("600999"))
                                     + QStringLiteral("/api/analyzeLogin")).size(),
                     1);
            QVERIFY(testProxy.challenges > 0);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(prompts().size(), 1, 10000);
        QCOMPARE(prompts().at(0).text, text.contains(QLatin1String("%1")) ? text.arg(server) : text);
        QCOMPARE(prompts().at(0).icon, PromptIcon::Critical);
        QVERIFY(!dialog.waitingShown());
        QVERIFY(dialog.btnLoginAt1->isEnabled());
        QCOMPARE(emu->requestsTo(lookup).size(), 0);
        QCOMPARE(front.encrypted, 0);
        const int answered = gateway ? 503 : tunnelAnswer == 407 ? 0 : tunnelAnswer;
        QCOMPARE(testProxy.gatewayAnswers, answered ? QList<int>{answered} : QList<int>());
    }

    void verificationCountdown()
    {
        emu->clearRequests();
        loginFormForV2 dialog;
        dialog.btnPhoneLogin->click();
        dialog.txtPhoneNoAt2->setText(QStringLiteral("1380013800"));
        dialog.verifyCodeButton->click();
        QCOMPARE(codes(), QStringList{"E0021/手机号"});
        QVERIFY(dialog.verifyCodeButton->isEnabled());
        dialog.txtPhoneNoAt2->setText(QStringLiteral("13800138000"));
        dialog.verifyCodeButton->click();
        QCOMPARE(dialog.verifyCodeButton->text(), QStringLiteral("60(S)重新获取"));
        QVERIFY(!dialog.verifyCodeButton->isEnabled());
        QMetaObject::invokeMethod(&dialog, "changeBtnStates");
        QCOMPARE(dialog.verifyCodeButton->text(), QStringLiteral("59(S)重新获取"));
        QTRY_COMPARE_WITH_TIMEOUT(emu->requests().size(), 1, 5000);
        QTest::qWait(100); // the accepted request's answer is handled: nothing shown
        QCOMPARE(prompts().size(), 1);
        // A refused request ends the countdown at once.
        emulator::Fault f;
        f.kind = emulator::Fault::Refuse;
        f.errorCode = QStringLiteral("error.9");
        f.errorMsg = QStringLiteral("发送过于频繁");
        emu->setFault(emulator::ServiceEmulator::IdentityBase + QStringLiteral("/api/user/getVerifyCode"), f);
        dialog.verifyCodeButton->setEnabled(true);
        dialog.verifyCodeButton->click();
        QTRY_COMPARE_WITH_TIMEOUT(prompts().size(), 2, 5000);
        QCOMPARE(prompts().last().text, QStringLiteral("error.9:发送过于频繁"));
        QCOMPARE(dialog.verifyCodeButton->text(), QStringLiteral("获取验证码"));
        QVERIFY(dialog.verifyCodeButton->isEnabled());
        emu->clearFaults();
    }

    // A code request that brings no valid answer is said, in the words of the personal
    // centre's SMS for the same causes; the countdown stops, so that a new code can be asked
    // for at once, and each click asks the service once. Through a forwarding proxy, the
    // proxy's own 502 or 504 after it passed the request on leaves the code's fate unknown as
    // the same fault without a proxy does; its 503 (it could not reach the service) means no
    // code, with what the proxy said, as does its 504 to the tunnel request of an https address.
    void verificationCodeFailures_data()
    {
        QTest::addColumn<int>("fault"); // emulator::Fault::Kind of the code request
        QTest::addColumn<QString>("proxy"); // "", "test proxy" (passes bytes on), "gateway" (answers 502, 503, 504 itself), "tunnel <status>"
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<QString>("expected"); // code/arg1; "%1" the service's server
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("taken"); // requests at the service per click
        using F = emulator::Fault;
        const int warning = int(PromptIcon::Warning), critical = int(PromptIcon::Critical);
        QTest::newRow("a gateway's page") << int(F::NonJson) << "" << 10000 << "I0097/服务器返回的数据格式不正确" << warning << 1;
        QTest::newRow("garbage") << int(F::Garbage) << "" << 10000 << "I0097/服务器返回的数据格式不正确" << warning << 1;
        QTest::newRow("bytes that are not HTTP") << int(F::NotHttp) << "" << 10000 << "I0097/服务器返回的数据格式不正确" << warning << 1;
        QTest::newRow("closed after the request") << int(F::CloseUnanswered) << "" << 10000 << "I0097/与服务器的连接中断" << warning << 1;
        QTest::newRow("no answer") << int(F::NoAnswer) << "" << 300 << "I0097/服务器在1秒内没有响应" << warning << 1;
        QTest::newRow("status 500") << int(F::Http500) << "" << 10000 << "E0067" << critical << 1;
        QTest::newRow("closed after the request, through the test proxy")
            << int(F::CloseUnanswered) << "test proxy" << 10000 << "I0097/与服务器的连接中断" << warning << 1;
        QTest::newRow("closed after the request: the proxy's 502")
            << int(F::CloseUnanswered) << "gateway" << 10000 << "I0097/代理服务器返回错误（HTTP 502）" << warning << 1;
        QTest::newRow("answered too late: the proxy's 504")
            << int(F::Delay) << "gateway" << 10000 << "I0097/代理服务器返回错误（HTTP 504）" << warning << 1;
        QTest::newRow("the service stopped: the proxy's 503") << -1 << "gateway" << 10000 << "E0156/%1" << critical << 0;
        QTest::newRow("the proxy's 504 to the tunnel request") << int(F::None) << "tunnel 504" << 10000 << "E0156/%1" << critical << 0;
    }
    void verificationCodeFailures()
    {
        QFETCH(int, fault);
        QFETCH(QString, proxy);
        QFETCH(int, timeoutMs);
        QFETCH(QString, expected);
        QFETCH(int, icon);
        QFETCH(int, taken);
        const QString route = emulator::ServiceEmulator::IdentityBase + QStringLiteral("/api/user/getVerifyCode");
        emulator::Fault f;
        f.kind = emulator::Fault::Kind(qMax(fault, 0));
        f.delayMs = 1500;
        emu->setFault(route, f);
        const auto clear = qScopeGuard([this] { emu->clearFaults(); });
        const auto noProxy = qScopeGuard([] { QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy)); });
        netfixtures::TestProxy testProxy;
        testProxy.gateway = proxy == QLatin1String("gateway");
        testProxy.gatewayTimeoutMs = 300;
        testProxy.tunnelAnswer = proxy.startsWith(QLatin1String("tunnel ")) ? proxy.mid(7).toInt() : 0;
        QString server = emu->baseUrl();
        if (!proxy.isEmpty()) {
            // Through the proxy the service has a name only the proxy knows.
            server = netfixtures::proxiedServer(fault < 0 ? quint16(QUrl(servicefaults::deadUrl()).port()) : emu->port());
            if (testProxy.tunnelAnswer)
                server.replace(0, 4, QStringLiteral("https"));
            config.identityApiUrl = server + emulator::ServiceEmulator::IdentityBase + QLatin1Char('/');
            ProxySettings settings;
            settings.read();
            settings.selectedType = ProxySettings::HttpProxy;
            settings.http = {QStringLiteral("127.0.0.1"), QString::number(testProxy.serverPort()), QString(), QString()};
            QVERIFY(settings.save());
        }
        emu->clearRequests();
        loginFormForV2 dialog; // applies the proxy settings
        dialog.loginChain()->setTransferTimeout(timeoutMs);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(dialog.btnPhoneLogin, Qt::LeftButton);
        dialog.txtCompanyCodeAt2->setText(QStringLiteral("600999"));
        dialog.txtPhoneNoAt2->setText(QStringLiteral("13800138000"));
        expected = expected.arg(server);
        for (int click = 1; click <= 2; ++click) {
            handler->clear();
            QTest::mouseClick(dialog.verifyCodeButton, Qt::LeftButton);
            QCOMPARE(dialog.verifyCodeButton->text(), QStringLiteral("60(S)重新获取"));
            QVERIFY(!dialog.verifyCodeButton->isEnabled());
            QTRY_COMPARE_WITH_TIMEOUT(prompts().size(), 1, 5000);
            QCOMPARE(codes(), QStringList{expected});
            QCOMPARE(int(prompts().first().icon), icon);
            QCOMPARE(dialog.verifyCodeButton->text(), QStringLiteral("获取验证码"));
            QVERIFY(dialog.verifyCodeButton->isEnabled());
            QCOMPARE(emu->requestsTo(route).size(), click * taken);
        }
        if (testProxy.gateway || testProxy.tunnelAnswer)
            QCOMPARE(testProxy.gatewayAnswers.size(), 2);
        // The words the user reads.
        const QString catalogue = messageCatalogPath();
        setMessageCatalogPath(testutil::stageDir() + QStringLiteral("/msg.ini"));
        const QString text = getMessageText(prompts().first().code, prompts().first().arg1, prompts().first().arg2);
        setMessageCatalogPath(catalogue);
        if (expected.startsWith(QLatin1String("I0097")))
            QCOMPARE(text, QStringLiteral("无法确认验证码的发送结果（%1），验证码可能已发出，也可能未发出；如未收到短信，请重新获取。")
                               .arg(expected.section(QLatin1Char('/'), 1)));
        if (expected.startsWith(QLatin1String("E0156")))
            QCOMPARE(text, QStringLiteral("已连接到代理服务器，但无法通过代理服务器访问服务器%1：代理服务器返回错误（HTTP %2）。请网络管理员确认代理服务器可以访问该地址。")
                               .arg(server, QString::number(testProxy.tunnelAnswer ? testProxy.tunnelAnswer : 503)));
    }

    // A code request still out when the user logs in another way: once the login has ended,
    // its late result (here: the service broke the connection, the code's fate unknown) is no
    // box over the main window.
    void lateCodeResultAfterTheLoginIsDropped()
    {
        netfixtures::ScriptedServer identity; // takes the code request and keeps it waiting
        identity.closeAfter = false;
        QVERIFY(identity.listen(QHostAddress::LocalHost, 0));
        config.identityApiUrl = identity.url(emulator::ServiceEmulator::IdentityBase + QLatin1Char('/'));
        QFile::remove(companydb::databaseFilePath(QStringLiteral("600999")));
        loginFormForV2 dialog;
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        QSignalSpy ended(dialog.loginChain(), &LoginChain::verifyCodeEnded);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(dialog.btnPhoneLogin, Qt::LeftButton);
        dialog.txtCompanyCodeAt2->setText(QStringLiteral("600999"));
        dialog.txtPhoneNoAt2->setText(QStringLiteral("13800138000"));
        QTest::mouseClick(dialog.verifyCodeButton, Qt::LeftButton);
        QVERIFY(testutil::waitFor([&] { return identity.heads.size() == 1; }));
        // The user logs in with the password instead.
        QTest::mouseClick(dialog.btnPSWLogin, Qt::LeftButton);
        dialog.txtCompanyCodeAt1->setText(QStringLiteral("600999"));
        dialog.txtUserNameAt1->setText(QStringLiteral("demo"));
        dialog.txtPasswordAt1->setText(QStringLiteral("Demo@2026"));
        QTest::mouseClick(dialog.btnLoginAt1, Qt::LeftButton);
        QVERIFY(accepted.wait(10000));
        QVERIFY(ended.isEmpty());
        for (QTcpSocket *socket : identity.findChildren<QTcpSocket *>())
            socket->disconnectFromHost();
        QVERIFY(ended.wait(5000));
        QCOMPARE(ended.first().first().value<LoginMessage>().code, QStringLiteral("I0097"));
        QVERIFY2(prompts().isEmpty(), qPrintable(codes().join(QLatin1Char(' '))));
    }

    // The countdown starts with the click, as on a code sent; a service that never answers is
    // told after the code request's own limit, well before the countdown's 60 s would end.
    void silentServiceIsToldBeforeTheCountdownEnds()
    {
        const QString route = emulator::ServiceEmulator::IdentityBase + QStringLiteral("/api/user/getVerifyCode");
        emulator::Fault f;
        f.kind = emulator::Fault::NoAnswer;
        emu->setFault(route, f);
        const auto clear = qScopeGuard([this] { emu->clearFaults(); });
        emu->clearRequests();
        handler->clear();
        loginFormForV2 dialog; // the chain's own limit of 60 s
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(dialog.btnPhoneLogin, Qt::LeftButton);
        dialog.txtCompanyCodeAt2->setText(QStringLiteral("600999"));
        dialog.txtPhoneNoAt2->setText(QStringLiteral("13800138000"));
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(dialog.verifyCodeButton, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(prompts().size(), 1, 25000);
        QVERIFY(clock.elapsed() < 30000);
        QCOMPARE(codes(), QStringList{QStringLiteral("I0097/服务器在15秒内没有响应")});
        QCOMPARE(dialog.verifyCodeButton->text(), QStringLiteral("获取验证码"));
        QVERIFY(dialog.verifyCodeButton->isEnabled());
        QCOMPARE(emu->requestsTo(route).size(), 1);
    }

    // 测试 asks, through the proxy typed in, for the service address the login asks first (a
    // HEAD, which changes nothing), and says what it found: any answer of the service is a
    // proxy that works (the bare base address is 404 here); a proxy that refuses the login,
    // one where nothing listens, one that cannot reach the service (502, also as its answer to
    // the tunnel request of an https address, as any status of its own there) and one that
    // never answers are each named. Nothing goes anywhere else.
    void proxyTest_data()
    {
        QTest::addColumn<QString>("proxy"); // "open", "basic", "wrong password", "nothing listening", "502", "silent", "silent socks5", "tunnel <status>"
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("works");
        QTest::newRow("a proxy that passes it on") << "open" << "成功连接到代理服务器。" << true;
        QTest::newRow("a proxy with a Basic login") << "basic" << "成功连接到代理服务器。" << true;
        QTest::newRow("a wrong password")
            << "wrong password" << "代理服务器登录失败：代理服务器不接受代理设置中的用户名和密码。请检查用户名和密码，或请网络管理员确认代理服务器的登录方式。"
            << false;
        QTest::newRow("nothing listens on the port")
            << "nothing listening" << "无法连接到代理服务器：代理服务器拒绝连接，请检查代理服务器的地址和端口。" << false;
        QTest::newRow("a proxy that answers 502")
            << "502"
            << "已连接到代理服务器，但无法通过代理服务器访问服务器%1：代理服务器返回错误（HTTP 502）。请网络管理员确认代理服务器可以访问该地址。"
            << false;
        QTest::newRow("a proxy that never answers")
            << "silent" << "代理测试在1秒内没有得到应答，请检查代理设置和网络后重试。" << false;
        QTest::newRow("a SOCKS5 proxy that never answers")
            << "silent socks5" << "无法连接到代理服务器：代理服务器在1秒内没有响应，请检查代理服务器的地址和端口。" << false;
        for (int status : {502, 503, 504, 403})
            QTest::addRow("the tunnel request answered %d", status)
                << QStringLiteral("tunnel %1").arg(status)
                << QStringLiteral("已连接到代理服务器，但无法通过代理服务器访问服务器%1：代理服务器返回错误（HTTP %2）。请网络管理员确认代理服务器可以访问该地址。")
                       .arg(QStringLiteral("%1"), QString::number(status))
                << false;
        QTest::newRow("the tunnel request answered 407")
            << "tunnel 407"
            << "代理服务器登录失败：代理服务器不接受代理设置中的用户名和密码。请检查用户名和密码，或请网络管理员确认代理服务器的登录方式。" << false;
    }
    void proxyTest()
    {
        QFETCH(QString, proxy);
        QFETCH(QString, text);
        QFETCH(bool, works);
        const QString catalogue = messageCatalogPath();
        setMessageCatalogPath(testutil::stageDir() + QStringLiteral("/msg.ini"));
        const auto ownCatalogue = qScopeGuard([catalogue] { setMessageCatalogPath(catalogue); });
        // The service by a name of its own, which only the test's proxies know; over https
        // through the proxy's tunnel.
        const int tunnelAnswer = proxy.startsWith(QLatin1String("tunnel ")) ? proxy.mid(7).toInt() : 0;
        config.cloudApiUrl = QStringLiteral("%1://%2:%3").arg(tunnelAnswer ? "https" : "http", netfixtures::ServiceHost).arg(emu->port())
                             + emulator::ServiceEmulator::CloudBase + QLatin1Char('/');
        netfixtures::TestProxy passing;
        passing.forwardLogin = proxy == QLatin1String("open") ? netfixtures::TestProxy::Login::None
                                                              : netfixtures::TestProxy::Login::Basic;
        passing.tunnelAnswer = tunnelAnswer;
        netfixtures::ScriptedServer scripted; // a gateway that answers 502, or one that never answers
        scripted.answer = proxy == QLatin1String("502")
                              ? QByteArray("HTTP/1.1 502 Bad Gateway\r\nContent-Type: text/html\r\nContent-Length: 5\r\n\r\nerror")
                              : QByteArray();
        scripted.closeAfter = proxy == QLatin1String("502");
        QVERIFY(scripted.listen(QHostAddress::LocalHost, 0));
        quint16 port = passing.serverPort();
        if (proxy == QLatin1String("nothing listening"))
            port = quint16(QUrl(servicefaults::deadUrl()).port());
        else if (proxy == QLatin1String("502") || proxy.startsWith(QLatin1String("silent")))
            port = scripted.serverPort();
        emu->clearRequests();

        loginForm_setNetworkProxyPopForV2 dialog;
        dialog.setTestTimeout(300);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.cbxProxyType->setCurrentText(proxy == QLatin1String("silent socks5") ? ProxySettings::Socks5Proxy
                                                                                     : ProxySettings::HttpProxy);
        dialog.txtAddress->setText(QStringLiteral("127.0.0.1"));
        dialog.txtPort->setText(QString::number(port));
        dialog.txtUserName->setText(passing.user);
        dialog.txtPassword->setText(proxy == QLatin1String("wrong password") ? QStringLiteral("wrong") : passing.password);
        QTest::mouseClick(dialog.btnProxyTest, Qt::LeftButton);
        QVERIFY(!dialog.btnProxyTest->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(prompts().size(), 1, 5000);
        const PromptRequest &shown = prompts().first();
        QCOMPARE(shown.title, QStringLiteral("代理测试结果"));
        QCOMPARE(getMessageText(shown.code, shown.arg1, shown.arg2), text.contains(QLatin1String("%1")) ? text.arg(config.cloudApiUrl) : text);
        QCOMPARE(shown.icon, works ? PromptIcon::Information : PromptIcon::Warning);
        QVERIFY(dialog.btnProxyTest->isEnabled());
        // What was asked is the service's base address of login.ini, with a HEAD, once.
        const QByteArray asked = "HEAD " + config.cloudApiUrl.toUtf8() + " HTTP/1.1";
        if (works) {
            QCOMPARE(emu->requests().size(), 1);
            QCOMPARE(emu->requests().first().method, QStringLiteral("HEAD"));
            QCOMPARE(emu->requests().first().target, config.cloudApiUrl);
        } else {
            QCOMPARE(emu->requests().size(), 0);
        }
        if (proxy == QLatin1String("502") || proxy == QLatin1String("silent")) {
            QCOMPARE(scripted.heads.size(), 1);
            QVERIFY2(scripted.heads.first().startsWith(asked), scripted.heads.first().constData());
        }
        QCOMPARE(passing.forwarded, works ? 1 : 0);
        QCOMPARE(passing.connects.size(), 0);
        if (tunnelAnswer)
            QCOMPARE(passing.gatewayAnswers, tunnelAnswer == 407 ? QList<int>() : QList<int>{tunnelAnswer});
        // Nothing was saved by a test.
        QVERIFY(!QFile::exists(ProxySettings::filePath()));
    }

    // The start of a run applies the proxy the user saved before its first request: the
    // version check and the update download it offers go through that proxy, and the service
    // sees each once, also a service on this machine (the demo's), which Qt itself would not
    // send through a proxy. Without a saved proxy they go to the service directly.
    void startGoesThroughTheSavedProxy_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("local"); // the service on a loopback address
        QTest::newRow("an HTTP proxy saved") << true << false;
        QTest::newRow("an HTTP proxy saved, the service on this machine") << true << true;
        QTest::newRow("none saved") << false << true;
    }
    void startGoesThroughTheSavedProxy()
    {
        QFETCH(bool, saved);
        QFETCH(bool, local);
        const auto noProxy = qScopeGuard([] { QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy)); });
        netfixtures::TestProxy proxy;
        proxy.forwardLogin = netfixtures::TestProxy::Login::Basic;
        // Elsewhere the service has a name only the proxy knows.
        const QString base = local ? emu->baseUrl() : QStringLiteral("http://%1:%2").arg(netfixtures::ServiceHost).arg(emu->port());
        config.cloudApiUrl = base + emulator::ServiceEmulator::CloudBase + QLatin1Char('/');
        const QString packagePath = QStringLiteral("/anaylzeupdate/LumoAnaylze_Windows_UpdateInstaller.zip");
        config.updateSha256 = emulator::offerDemoUpdate(*emu, QStringLiteral("2.11.0"));
        config.updateDownloadUrl = base + packagePath;
        config.updateExeName = QStringLiteral("LumoAnaylze_Windows_UpdateInstaller.exe");
        if (saved) {
            ProxySettings settings;
            settings.read();
            settings.selectedType = ProxySettings::HttpProxy;
            settings.http = {QStringLiteral("127.0.0.1"), QString::number(proxy.serverPort()), proxy.user, proxy.password};
            QVERIFY(settings.save());
        }
        emu->clearRequests();
        QStringList started;
        int offers = 0;
        // The offer as the user takes it: 立即更新, then the download runs to its end.
        ScopedDialogRunner runner([&](QDialog &dialog) {
            auto *offer = qobject_cast<CheckUpdatePopForm *>(&dialog);
            if (!offer)
                return int(QDialog::Rejected);
            ++offers;
            offer->setInstallerStarter([&started](const QString &program) {
                started.append(program);
                return true;
            });
            QSignalSpy installed(offer, &CheckUpdatePopForm::installResult);
            offer->show();
            QTest::mouseClick(offer->BtnCheckVersion, Qt::LeftButton);
            installed.wait(10000);
            return int(QDialog::Accepted);
        });
        startup::checkForUpdate();
        QCOMPARE(offers, 1);
        QCOMPARE(started, QStringList{updatepackage::unpackFolder() + config.updateExeName});
        QVERIFY(codes().isEmpty());
        const QString check = emulator::ServiceEmulator::CloudBase + QStringLiteral("/analyze/getLastVersion");
        QCOMPARE(emu->requestsTo(check).size(), 1);
        QCOMPARE(emu->requestsTo(packagePath).size(), 1);
        // Through the proxy each request came in absolute form, the proxy's login answered.
        QCOMPARE(proxy.forwarded, saved ? 2 : 0);
        QCOMPARE(emu->requestsTo(check).first().target.startsWith(QLatin1String("http://")), saved);
        QCOMPARE(emu->requestsTo(packagePath).first().target.startsWith(QLatin1String("http://")), saved);
        QCOMPARE(QNetworkProxy::applicationProxy().type(), saved ? QNetworkProxy::HttpProxy : QNetworkProxy::NoProxy);
    }

    void closingAsks()
    {
        loginFormForV2 dialog;
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        handler->answerNext(QStringLiteral("Q0009"), PROMPT_CANCEL);
        dialog.btnClose->click();
        QCOMPARE(rejected.count(), 0);
        handler->answerNext(QStringLiteral("Q0009"), PROMPT_OK);
        dialog.btnClose->click();
        QCOMPARE(rejected.count(), 1);
        QCOMPARE(codes(), QStringList({"Q0009/股东分析", "Q0009/股东分析"}));
    }

    // The proxy dialog in the program's look: the filled blue and the plain white button, the
    // shared font of its labels, box and fields, the test's caption grey while it cannot run.
    void proxyDialogLooks_data()
    {
        using testutil::SharedLook;
        testutil::addLookColumns();
        QTest::newRow("确定") << "btnOk" << SharedLook::BlueButton;
        QTest::newRow("取消") << "btnCancel" << SharedLook::WhiteButton;
        QTest::newRow("网络设置") << "lblNetwork" << SharedLook::Text;
        QTest::newRow("类型") << "lblProxyType" << SharedLook::Text;
        QTest::newRow("用户名") << "lblUserName" << SharedLook::Text;
        QTest::newRow("type box") << "cbxProxyType" << SharedLook::Text;
        QTest::newRow("address") << "txtAddress" << SharedLook::Text;
        QTest::newRow("测试") << "btnProxyTest" << SharedLook::Text;
    }
    void proxyDialogLooks()
    {
        loginForm_setNetworkProxyPopForV2 dialog;
        LUMO_VERIFY_LAYOUT(testutil::rowInSharedLook(dialog, QStringLiteral("login"), QStringLiteral("proxy-dialog.png")));
        // No proxy chosen: the test cannot run and its caption is grey (no darker than rgb(170,170,170)
        // but for the edges of the strokes).
        QVERIFY(!dialog.btnProxyTest->isEnabled());
        const QImage test = dialog.btnProxyTest->grab().toImage();
        int darkest = 255;
        for (int y = 4; y < test.height() - 4; ++y)
            for (int x = 4; x < test.width() - 4; ++x)
                darkest = qMin(darkest, qGray(test.pixel(x, y)));
        QVERIFY2(darkest >= 150, qPrintable(QString::number(darkest)));
    }

    void proxyDialogDefaultsAndSave()
    {
        loginForm_setNetworkProxyPopForV2 dialog;
        QCOMPARE(dialog.cbxProxyType->count(), 4);
        QCOMPARE(dialog.cbxProxyType->currentText(), ProxySettings::NoProxy);
        QVERIFY(!dialog.txtAddress->isEnabled());
        QVERIFY(!dialog.btnProxyTest->isEnabled());
        dialog.cbxProxyType->setCurrentText(ProxySettings::Socks5Proxy);
        QCOMPARE(dialog.txtPort->text(), QStringLiteral("1080"));
        QVERIFY(!dialog.btnProxyTest->isEnabled());
        dialog.txtAddress->setText(QStringLiteral("127.0.0.1"));
        QVERIFY(dialog.btnProxyTest->isEnabled());
        dialog.txtPassword->setText(QStringLiteral("geheim"));
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        dialog.btnOk->click();
        QCOMPARE(accepted.count(), 1);
        QFile f(ProxySettings::filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.readAll().contains("geheim"));
        ProxySettings back;
        QVERIFY(back.read());
        QCOMPARE(back.socks5.password, QStringLiteral("geheim"));
    }

    void updateDialogModes()
    {
        auto *upToDate = new CheckUpdatePopForm(QString(), QString());
        QCOMPARE(upToDate->size(), QSize(570, 320));
        QCOMPARE(upToDate->lblInfo->text(), QStringLiteral("已经是最新版本"));
        QCOMPARE(upToDate->BtnCheckVersion->text(), QStringLiteral("我知道了"));
        delete upToDate;
        auto *offer = new CheckUpdatePopForm(QStringLiteral("V2.12.0"), QStringLiteral("V2.12.0\n新增\n"));
        QCOMPARE(offer->size(), QSize(570, 420));
        QCOMPARE(offer->lblInfo->text(), QStringLiteral("检查到新版本：股东分析V2.12.0"));
        QCOMPARE(offer->BtnCheckVersion->text(), QStringLiteral("立即更新"));
        delete offer;
    }

    // The update offer in the program's look: the pop-up's close picture, the filled blue
    // button and the shared font of its texts.
    void updateDialogLooks_data()
    {
        using testutil::SharedLook;
        testutil::addLookColumns();
        QTest::newRow("关闭") << "btnClose" << SharedLook::CloseButton;
        QTest::newRow("立即更新") << "BtnCheckVersion" << SharedLook::BlueButton;
        QTest::newRow("title") << "lblHeadTitle" << SharedLook::Text;
        QTest::newRow("version line") << "lblInfo" << SharedLook::Text;
        QTest::newRow("notes") << "tEdtUpdateContent" << SharedLook::Text;
        QTest::newRow("以后再说") << "lblGetVer" << SharedLook::Text;
    }
    void updateDialogLooks()
    {
        CheckUpdatePopForm offer(QStringLiteral("V2.12.0"), QStringLiteral("V2.12.0\n新增\n"));
        LUMO_VERIFY_LAYOUT(testutil::rowInSharedLook(offer, QStringLiteral("login"), QStringLiteral("update-offer.png")));
    }

    void updateInstallerStartedOnlyWhenVerified_data()
    {
        QTest::addColumn<QString>("entryName");
        QTest::addColumn<bool>("rightDigest");
        QTest::addColumn<int>("result");
        QTest::newRow("verified") << "LumoAnaylze_Windows_UpdateInstaller.exe" << true << 1;
        QTest::newRow("digest differs") << "LumoAnaylze_Windows_UpdateInstaller.exe" << false << 0;
        QTest::newRow("escaping entry") << "../LumoAnaylze_Windows_UpdateInstaller.exe" << true << -1;
    }
    void updateInstallerStartedOnlyWhenVerified()
    {
        QFETCH(QString, entryName);
        QFETCH(bool, rightDigest);
        QFETCH(int, result);
        const QByteArray installer("#!/bin/sh\necho installed\n");
        const QByteArray package = zipOf({{entryName, installer}}, install.filePath(QStringLiteral("pkg.zip")));
        QFile::remove(install.filePath(QStringLiteral("pkg.zip")));
        emu->setStaticFile(QStringLiteral("/anaylzeupdate/pkg.zip"), package);
        config.updateDownloadUrl = emu->baseUrl() + QStringLiteral("/anaylzeupdate/pkg.zip");
        config.updateExeName = QStringLiteral("LumoAnaylze_Windows_UpdateInstaller.exe");
        config.updateSha256 = rightDigest ? QString::fromLatin1(QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex())
                                          : QString(64, QLatin1Char('a'));
        auto *dialog = new CheckUpdatePopForm(QStringLiteral("V9.0"), QString());
        QStringList started;
        dialog->setInstallerStarter([&started](const QString &program) {
            started.append(program);
            return true;
        });
        QSignalSpy installed(dialog, &CheckUpdatePopForm::installResult);
        dialog->BtnCheckVersion->click();
        QVERIFY(installed.wait(10000));
        QCOMPARE(installed.at(0).at(0).toInt(), result);
        QCOMPARE(started.size(), result == 1 ? 1 : 0);
        if (result == 1)
            QCOMPARE(started.first(), updatepackage::unpackFolder() + QStringLiteral("LumoAnaylze_Windows_UpdateInstaller.exe"));
        else
            QCOMPARE(codes(), QStringList{QLatin1String(result == -1 ? "E0094" : "E0095")});
        QVERIFY(!QFile::exists(getDataFolderPath() + QStringLiteral("../LumoAnaylze_Windows_UpdateInstaller.exe")));
        delete dialog;
    }

    // A download that fails in any way is told with its cause, in a box and in the dialog,
    // whose button then downloads again; the new download can succeed and install.
    void updateFailureOffersRetry_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("cause");
        QTest::newRow("connection refused") << "refused" << "E0147" << "服务器拒绝连接";
        QTest::newRow("standing still") << "hang" << "E0147" << "服务器在1秒内没有响应";
        QTest::newRow("cut off") << "close-mid-reply" << "E0147" << "与服务器的连接中断";
        QTest::newRow("no such file") << "missing" << "E0147" << "服务器上没有这个更新包（404）";
        QTest::newRow("status 500") << "http500" << "E0147" << "服务器返回错误（HTTP 500）";
        QTest::newRow("self-signed certificate") << "self-signed" << "E0147" << "服务器的证书不受信任（自签名证书）";
        QTest::newRow("digest differs") << "digest" << "E0095" << "";
    }
    void updateFailureOffersRetry()
    {
        QFETCH(QString, how);
        QFETCH(QString, code);
        QFETCH(QString, cause);
        emu->clearFaults();
        const QString exeName = QStringLiteral("LumoAnaylze_Windows_UpdateInstaller.exe");
        const QByteArray installer("#!/bin/sh\necho installed\n");
        const QString packageUrl = QStringLiteral("/anaylzeupdate/retry.zip");
        emu->setStaticFile(packageUrl, zipOf({{exeName, installer}}, install.filePath(QStringLiteral("retry.zip"))));
        QFile::remove(install.filePath(QStringLiteral("retry.zip")));
        const QString goodUrl = emu->baseUrl() + packageUrl;
        const QString digest = QString::fromLatin1(QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex());
        std::unique_ptr<netfixtures::TlsFront> front;
        if (how == QLatin1String("self-signed")) {
            netfixtures::Certificates certs;
            if (!certs.ready())
                QSKIP(qPrintable(certs.error()));
            front.reset(new netfixtures::TlsFront(certs.make(netfixtures::Certificates::SelfSigned), emu->port()));
        }
        config.updateExeName = exeName;
        config.updateDownloadUrl = how == QLatin1String("refused")       ? servicefaults::deadUrl(packageUrl)
                                   : how == QLatin1String("missing")     ? emu->baseUrl() + QStringLiteral("/anaylzeupdate/none.zip")
                                   : how == QLatin1String("self-signed") ? front->url(packageUrl)
                                                                         : goodUrl;
        config.updateSha256 = how == QLatin1String("digest") ? QString(64, QLatin1Char('a')) : digest;
        emulator::Fault fault;
        if (emulator::Fault::fromName(how, &fault))
            emu->setFault(packageUrl, fault);

        auto *dialog = new CheckUpdatePopForm(QStringLiteral("V9.0"), QString());
        // The rule of the download that stands still, in a second instead of half a minute.
        dialog->findChild<UpdateDownloader *>()->setLimits(UpdateDownloader::DefaultMaxBytes, 1000);
        QStringList started;
        dialog->setInstallerStarter([&started](const QString &program) {
            started.append(program);
            return true;
        });
        QSignalSpy installed(dialog, &CheckUpdatePopForm::installResult);
        dialog->BtnCheckVersion->click();
        QVERIFY(testutil::waitFor([dialog] { return dialog->BtnCheckVersion->text() == QStringLiteral("重新下载"); }, 10000));
        QCOMPARE(codes(), QStringList{cause.isEmpty() ? code : code + QLatin1Char('/') + cause});
        QCOMPARE(prompts().first().icon, PromptIcon::Warning);
        QCOMPARE(dialog->lblInfo->text(), getMessageText(code, cause)); // stays written in the dialog
        QVERIFY(dialog->_progressBar->isHidden());
        QVERIFY(started.isEmpty());
        if (how != QLatin1String("digest"))
            QVERIFY(!QFile::exists(updatepackage::packagePath())); // no partial package is kept

        // Once more, with the service answering as it should: a new download, installed.
        emu->clearFaults();
        config.updateDownloadUrl = goodUrl;
        config.updateSha256 = digest;
        handler->clear();
        const int requests = emu->requestsTo(packageUrl).size();
        dialog->BtnCheckVersion->click();
        QCOMPARE(dialog->BtnCheckVersion->text(), QStringLiteral("取消更新"));
        QCOMPARE(dialog->lblInfo->text(), QStringLiteral("检查到新版本：股东分析V9.0"));
        QVERIFY(testutil::waitFor([&] { return !installed.isEmpty() && installed.last().at(0).toInt() == 1; }, 10000));
        QCOMPARE(emu->requestsTo(packageUrl).size(), requests + 1);
        QCOMPARE(started, QStringList{updatepackage::unpackFolder() + exeName});
        QCOMPARE(dialog->_progressBar->value(), 100);
        QVERIFY(codes().isEmpty());
        delete dialog;
    }

    // The update as the user meets it: the version check offers the demo package, 立即更新
    // downloads it, its digest is checked, it is unpacked and its installer started for
    // real. The demo installer leaves proof in a file of the test's that it ran. An
    // installer that cannot be started (unpacked without execute bits) is told to the user.
    void updateInstallerStarts_data()
    {
        QTest::addColumn<bool>("executable");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("the demo package") << true << 1 << QStringList();
        QTest::newRow("an installer without execute bits") << false << -2 << QStringList{"I0038/启动安装程序"};
    }
    void updateInstallerStarts()
    {
        QFETCH(bool, executable);
        QFETCH(int, result);
        QFETCH(QStringList, messages);
        const QString installerName = QStringLiteral("LumoAnaylze_Windows_UpdateInstaller.exe");
        const QString packageUrl = QStringLiteral("/anaylzeupdate/LumoAnaylze_Windows_UpdateInstaller.zip");
        QString digest = emulator::offerDemoUpdate(*emu, QStringLiteral("2.11.0"));
        if (!executable) {
            // The demo installer in a package that marks no file executable.
            const QByteArray package = emulator::demoUpdatePackage(installerName, emulator::demoInstaller(), 0100644);
            emu->setStaticFile(packageUrl, package);
            digest = QString::fromLatin1(QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex());
        }
        QTemporaryDir proof;
        const QString marker = proof.filePath(QStringLiteral("installer-ran"));
        qputenv("LUMO_DEMO_INSTALLER_MARKER", QFile::encodeName(marker));
        config.updateDownloadUrl = emu->baseUrl() + packageUrl;
        config.updateExeName = installerName;
        config.updateSha256 = digest;
        LumoVersionHttp check;
        check.sendGetVersionInfoRequest();
        QCOMPARE(config.updateVersion, QStringLiteral("V2.11.0"));

        auto *dialog = new CheckUpdatePopForm(config.updateVersion, config.updateNotes);
        QCOMPARE(dialog->BtnCheckVersion->text(), QStringLiteral("立即更新"));
        QSignalSpy downloaded(dialog, &CheckUpdatePopForm::downloadResult);
        QSignalSpy installed(dialog, &CheckUpdatePopForm::installResult);
        dialog->BtnCheckVersion->click();
        QCOMPARE(dialog->BtnCheckVersion->text(), QStringLiteral("取消更新"));
        QVERIFY(installed.wait(10000));
        QCOMPARE(downloaded.size(), 1);
        QCOMPARE(downloaded.at(0).at(0).toInt(), 0);
        QCOMPARE(dialog->_progressBar->value(), 100);
        QCOMPARE(installed.at(0).at(0).toInt(), result);
        QCOMPARE(codes(), messages);
        if (executable)
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
        else
            QVERIFY(!QFile::exists(marker));
        qunsetenv("LUMO_DEMO_INSTALLER_MARKER");
        delete dialog;
    }
};

LUMO_TEST_MAIN(TestLoginDialog)
#include "tst_login_dialog.moc"
