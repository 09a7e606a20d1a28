// The customer-service window ("在线咨询") in the real web view: the address of the staged
// login.ini answered by the local emulator shows its demo page; a page that cannot be shown
// (a port nobody listens on, a service that never answers, an error status) is said in the
// window in Chinese with its cause and address, and "重试" opens the address again.
// Screenshots go to build/test-output/customerservice/.
#include "testutil/pagetest.h"
#include "testutil/testutil.h"

#include "common/AppConfig.h"
#include "common/constants.h"
#include "forms/settings/dialogcustomerservice.h"
#include "platform/webview/webaxwidget.h"
#include "platform/webview/webpageload.h"
#include "serviceemulator.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <memory>

using testutil::waitFor;

namespace {

const QString kPagePath = QStringLiteral("/customer-service.html");

// A loopback port that nothing listens on.
quint16 closedPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace

class TestWebCustomerService : public QObject
{
    Q_OBJECT
    emulator::ServiceEmulator *emu = nullptr;
    AppConfig config;
    QTemporaryDir settings;
    QString stagedAddress; // CUSTOMER_SERVICE_URL of the staged login.ini

    // The window opened as the menu opens it, once its page has been decided.
    std::unique_ptr<DialogCustomerService> openWindow(const QString &address)
    {
        config.customerServiceUrl = address;
        std::unique_ptr<DialogCustomerService> window(new DialogCustomerService(nullptr));
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        const int wait = window->pageLoad()->waitSeconds();
        waitFor([&] { return window->pageLoad()->state() != WebPageLoad::State::Loading; }, (wait + 15) * 1000);
        return window;
    }
    // What the page of that title says, as the user reads it (empty when no such page came).
    static QString shownText(DialogCustomerService *window, const QString &title)
    {
        QString text;
        waitFor([&] {
            text = testutil::runScript(window->browser(),
                                       QStringLiteral("document.title + '\\n' + (document.body ? document.body.innerText : '')"), 5000)
                       .toString();
            return text.startsWith(title + QLatin1Char('\n'));
        }, 10000);
        return text;
    }

private slots:
    void initTestCase()
    {
        testutil::applyProgramLook(false);
        QVERIFY(settings.isValid());
        config.readLoginIni(testutil::stageDir() + QStringLiteral("/login.ini"), settings.filePath("LumoAnalyze.cfg"));
        QVERIFY2(config.loginIniFault.isEmpty(), qPrintable(config.loginIniFault));
        stagedAddress = config.customerServiceUrl;
        QCOMPARE(QUrl(stagedAddress).path(), kPagePath);
        g_appConfig = &config;
        emu = new emulator::ServiceEmulator(this);
        QVERIFY(emu->loadFixtures());
        QVERIFY(emu->listen(0));
        emu->addRoute(QStringLiteral("/slow-part.html"), [](const emulator::Request &) {
            emulator::Response page;
            page.contentType = "text/html; charset=UTF-8";
            page.body = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>图片未到的页面</title></head>"
                                       "<body><p>页面已到</p><img src=\"/never.png\"></body></html>")
                            .toUtf8();
            return page;
        });
    }
    void cleanupTestCase() { g_appConfig = nullptr; }
    void init()
    {
        emu->clearFaults();
        emu->clearRequests();
    }

    void pages_data()
    {
        QTest::addColumn<QString>("where");  // "emulator", "closed port"
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("hang"); // a path that is never answered
        QTest::addColumn<int>("waitSeconds");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("shot");
        QTest::newRow("demo page") << "emulator" << kPagePath << QString() << 30 << true
                                   << QStringList{"在线咨询（演示）", "此演示环境中没有在线客服"} << "demo-page";
        QTest::newRow("port nobody listens on")
            << "closed port" << kPagePath << QString() << 30 << false
            << QStringList{"无法打开网页", "无法连接到服务器。", "网址：http://127.0.0.1:", "重试"} << "refused";
        QTest::newRow("service that never answers")
            << "emulator" << kPagePath << kPagePath << 2 << false
            << QStringList{"无法打开网页", "服务器在2秒内没有响应。", "网址：http://127.0.0.1:", "重试"} << "no-answer";
        QTest::newRow("error status")
            << "emulator" << "/no-such-page.html" << QString() << 30 << false
            << QStringList{"无法打开网页", "服务器返回错误（404）。", "/no-such-page.html", "重试"} << "error-status";
        // The page came, a picture of it never does: the page stays once the wait is over.
        QTest::newRow("page with a part that never comes") << "emulator" << "/slow-part.html" << "/never.png" << 2 << true
                                                           << QStringList{"图片未到的页面", "页面已到"} << "slow-part";
    }
    void pages()
    {
        QFETCH(QString, where);
        QFETCH(QString, path);
        QFETCH(QString, hang);
        QFETCH(int, waitSeconds);
        QFETCH(bool, shown);
        QFETCH(QStringList, texts);
        QFETCH(QString, shot);
        // The staged address, its port the emulator's (as the demo run does) or a closed one.
        const QString base = where == "emulator" ? emu->baseUrl() : QStringLiteral("http://127.0.0.1:%1").arg(closedPort());
        QString address = stagedAddress;
        address.replace(QStringLiteral("http://127.0.0.1:47310"), base).replace(kPagePath, path);
        if (!hang.isEmpty()) {
            emulator::Fault fault;
            fault.kind = emulator::Fault::NoAnswer;
            emu->setFault(hang, fault);
        }
        const int before = WebPageLoad::setDefaultWaitSeconds(waitSeconds);
        std::unique_ptr<DialogCustomerService> window = openWindow(address);
        WebPageLoad::setDefaultWaitSeconds(before);

        QCOMPARE(window->windowTitle(), MAKER_LEGAL_NAME + QStringLiteral("-对话窗口"));
        QCOMPARE(window->pageLoad()->state(), shown ? WebPageLoad::State::Shown : WebPageLoad::State::Failed);
        QCOMPARE(window->pageLoad()->address(), QUrl(address));
        const QString text = shownText(window.get(), shown ? texts.first() : QStringLiteral("无法打开网页"));
        for (const QString &expected : texts)
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + text));
        if (!shown) {
            QVERIFY2(text.contains(address), qPrintable(text));
            // Never the engine's own page, nor the service's envelope.
            for (const char *foreign : {"This site", "ERR_", "refused to connect", "errorCode", "no such service"})
                QVERIFY2(!text.contains(QLatin1String(foreign)), qPrintable(text));
        }
        if (where == "emulator")
            QVERIFY(!emu->requestsTo(path).isEmpty());
        if (!hang.isEmpty())
            QVERIFY(!emu->requestsTo(hang).isEmpty());
        QVERIFY(testutil::saveScreenshot(window.get(), "customerservice", shot + ".png"));
    }

    // "重试" on the failure page, pressed as a user presses it, opens the address again: once the
    // service is there, its page is shown.
    void retryOpensTheAddressAgain()
    {
        emulator::ServiceEmulator later;
        QVERIFY(later.loadFixtures());
        QVERIFY(later.listen(0));
        const quint16 port = later.port();
        later.stopListening();
        QString address = stagedAddress;
        address.replace(QStringLiteral("http://127.0.0.1:47310"), later.baseUrl());
        std::unique_ptr<DialogCustomerService> window = openWindow(address);
        QCOMPARE(window->pageLoad()->state(), WebPageLoad::State::Failed);
        QCOMPARE(window->pageLoad()->cause(), QStringLiteral("无法连接到服务器"));
        QVERIFY(shownText(window.get(), QStringLiteral("无法打开网页")).contains(QStringLiteral("重试")));
        QVERIFY(testutil::saveScreenshot(window.get(), "customerservice", "retry-before.png"));

        QVERIFY(later.listen(port));
        const QJsonObject box = QJsonDocument::fromJson(
            testutil::runScript(window->browser(),
                                QStringLiteral("(function () { var r = document.getElementById('retry').getBoundingClientRect();"
                                               " return JSON.stringify({x: r.left + r.width / 2, y: r.top + r.height / 2}); })()"))
                .toString()
                .toUtf8())
            .object();
        QVERIFY(!box.isEmpty());
        QWidget *surface = window->browser()->focusProxy();
        QVERIFY(surface);
        const QPoint at(qRound(box.value("x").toDouble()), qRound(box.value("y").toDouble()));
        testutil::clickInWindow(surface, at);
        QVERIFY(waitFor([&] { return window->pageLoad()->state() == WebPageLoad::State::Shown; }, 30000));
        QCOMPARE(window->pageLoad()->address(), QUrl(address));
        QVERIFY(shownText(window.get(), QStringLiteral("在线咨询（演示）")).contains(QStringLiteral("此演示环境中没有在线客服")));
        QCOMPARE(later.requestsTo(kPagePath).size(), 1);
        QVERIFY(testutil::saveScreenshot(window.get(), "customerservice", "retry-after.png"));
    }

    // Esc closes the window while its page has the keyboard (without a window manager the
    // window has no frame to close it by).
    void escapeCloses()
    {
        QString address = stagedAddress;
        address.replace(QStringLiteral("http://127.0.0.1:47310"), emu->baseUrl());
        std::unique_ptr<DialogCustomerService> window = openWindow(address);
        QCOMPARE(window->pageLoad()->state(), WebPageLoad::State::Shown);
        QWidget *surface = window->browser()->focusProxy();
        QVERIFY(surface);
        QApplication::setActiveWindow(window.get());
        testutil::clickInWindow(surface, QPoint(200, 200));
        QVERIFY(waitFor([&] { return surface->hasFocus(); }, 5000));
        QTest::keyClick(surface, Qt::Key_Escape);
        QVERIFY(waitFor([&] { return !window->isVisible(); }, 5000));
    }
};

LUMO_TEST_MAIN(TestWebCustomerService)
#include "tst_web_customerservice.moc"
