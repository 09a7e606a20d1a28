// The login road against the local emulator over loopback, in both modes, with the service
// paths of the default configuration: company lookup, company database, authentication,
// company, manager and share information, usage upload; and the failures, each ending at
// its message.
#include "testutil/testutil.h"

#include "DBSrc/dbburiedpoint.h"
#include "InterfaceHttps/companydatabase.h"
#include "InterfaceHttps/loginchain.h"
#include "common/AppConfig.h"
#include "common/Paths.h"
#include "fixtures/companydb.h"
#include "fixtures/servicedbfixture.h"
#include "serviceemulator.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QRegularExpression>

using emulator::Fault;
using emulator::ServiceEmulator;

namespace {

using servicefixture::count;
using servicefixture::text;
} // namespace

// One emulator, one installation folder and one AppConfig serve all the tests. init() puts the
// configuration, the request list and the faults back, but company database files stay on disk
// from test to test. A test that needs a new or an old file therefore removes the existing one
// first.
class TestLogin : public QObject
{
    Q_OBJECT
private:
    // A child of the test object, which deletes it at the end.
    ServiceEmulator *emu = nullptr;
    QTemporaryDir install;
    // g_appConfig points here, so what a login stores can be read directly from this member. It
    // outlives every LoginChain, as those are locals of the tests.
    AppConfig config;
    const QString cloud = ServiceEmulator::CloudBase;
    // Neither this path nor cloud ends in "/"; the tests append routes that begin with one.
    const QString company = ServiceEmulator::companyServicePath(QStringLiteral("600999"));

    // Runs a login and waits for its end; returns the message ("" on success).
    QString runLogin(LoginChain &chain, bool phone, const QString &code, const QString &user, const QString &secret)
    {
        // Both spies are attached before the login starts, so an end signalled from within the
        // start call is counted too.
        QSignalSpy ok(&chain, &LoginChain::succeeded);
        QSignalSpy failed(&chain, &LoginChain::failed);
        if (phone)
            chain.startPhoneLogin(code, user, secret);
        else
            chain.startPasswordLogin(code, user, secret);
        // Either signal ends the wait. After 10 seconds the result is "<no end>", which equals no
        // expected message, so a login that hangs shows up as a failed comparison in the calling
        // test.
        if (!QTest::qWaitFor([&] { return ok.count() + failed.count() > 0; }, 10000))
            return QStringLiteral("<no end>");
        if (!failed.isEmpty()) {
            const LoginMessage m = failed.at(0).at(0).value<LoginMessage>();
            // The parts that are present make the result: a code alone gives "I0026", a text alone
            // gives "error.77:暂停服务", and both give "E0022|用户名或密码错误". The expected column of
            // failures_data() is written in this form. arg1 is not part of it, so serviceDown()
            // reads that from its own spy.
            return m.code.isEmpty() ? m.text : (m.text.isEmpty() ? m.code : m.code + QLatin1Char('|') + m.text);
        }
        return QString();
    }

private slots:
    void initTestCase()
    {
        // The global has to point at config before the first chain is built, since the tests look
        // for the results of a login there.
        g_appConfig = &config;
        emu = new ServiceEmulator(this);
        QVERIFY(emu->loadFixtures());
        // Port 0 lets the system pick a free port. baseUrl() is therefore used for the ini file
        // only after this call.
        QVERIFY(emu->listen(0));
        // An installation folder with a login.ini pointing at the emulator and the template.
        QDir().mkpath(install.filePath(QStringLiteral("dat/bak")));
        // The template goes into dat/bak, so that folder is made first. The logins copy their
        // company databases from it, and templateMissingIsReported() moves it away for a moment.
        QVERIFY(servicefixture::writeTemplateDatabase(install.filePath(QStringLiteral("dat/bak/LumoHolderAnalyzeTools.db"))));
        QSettings ini(install.filePath(QStringLiteral("login.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("/VERSION/NO"), QStringLiteral("2.10.0"));
        // Both service addresses are written with a closing "/". passwordLogin() relies on this
        // when it checks that base and route are joined by a single one.
        ini.setValue(QStringLiteral("/AUTHORIZATION/URL"), emu->baseUrl() + QStringLiteral("/capital-cloud-api/"));
        ini.setValue(QStringLiteral("/AUTHORIZATION_IDM/URL"), emu->baseUrl() + QStringLiteral("/capital-idm/"));
        // QSettings may hold values back until it is destroyed or the event loop runs. init()
        // reads the file by its path, so the values are written out here.
        ini.sync();
        setInstallFolderPath(install.path()); // the installation this login uses
    }
    void init()
    {
        // Comes first, so that a test can remove or replace a company file without the previous
        // test's connection still being open on it.
        servicefixture::closeWork();
        // Reading the ini again restores the service addresses that serviceDown() and
        // requestPathsHoldOneSlash() overwrite in config. Without it the tests after serviceDown()
        // would ask a port where nobody listens.
        config.readLoginIni(install.filePath(QStringLiteral("login.ini")), install.filePath(QStringLiteral("none.cfg")));
        config.resetAppConfig();
        // shenzhenCompanyWithoutShareInfo() expects the holder limit that applies without this
        // flag, so no value from an earlier company may remain.
        config.ipoFlag.clear();
        // Tests count requests and take the first one to a route, so those of earlier tests must
        // be gone. A fault left in place would likewise break the next login on that path.
        emu->clearRequests();
        emu->clearFaults();
    }

    void passwordLogin()
    {
        // With no file at the company path the login has to create one, which the checks on the
        // template copy below depend on.
        QFile::remove(companydb::databaseFilePath(QStringLiteral("600999")));
        LoginChain chain;
        // Counted over the whole login: the signal has to come exactly once.
        QSignalSpy stored(&chain, &LoginChain::companyInformationStored);
        QCOMPARE(runLogin(chain, false, QStringLiteral("600999"), QStringLiteral("demo"), QStringLiteral("Demo@2026")), QString());
        QCOMPARE(stored.count(), 1);
        // What the application state holds after the login.
        QCOMPARE(config.companyCode, QStringLiteral("600999"));
        QCOMPARE(config.companyServiceUrl, emu->baseUrl() + company); // trailing "/" removed
        QCOMPARE(config.personId, QStringLiteral("P10001"));
        QCOMPARE(config.companyName, QStringLiteral("演示科技股份有限公司"));
        QCOMPARE(config.equityNum, QStringLiteral("100000"));
        QCOMPARE(config.formerShortNames, QStringList({QStringLiteral("演示实业"), QStringLiteral("演示股份")}));
        QCOMPARE(config.shareStructure, QStringLiteral("2"));
        QCOMPARE(config.bShareCode, QStringLiteral("900999"));
        QCOMPARE(config.bShareCount, QStringLiteral("20000"));
        QCOMPARE(config.passwordHash.size(), 32);
        // A "+" is what form decoding turns into a blank, so finding it here shows that the token
        // came through unchanged.
        QVERIFY(config.accessToken.contains(QLatin1Char('+')));
        // The company database was created from the template and marked.
        QVERIFY(QFile::exists(companydb::databaseFilePath(QStringLiteral("600999"))));
        QCOMPARE(companydb::fieldValue(QStringLiteral("appVersion")), QStringLiteral("2.10.0"));
        QCOMPARE(companydb::fieldValue(QStringLiteral("IDNumberBugfix")), QStringLiteral("true"));
        QCOMPARE(count("SELECT COUNT(*) FROM systemBaseInfoTable"), 1);
        QCOMPARE(text("SELECT companyBCode FROM systemBaseInfoTable"), QStringLiteral("900999"));
        // Tokens never stand in the table as they are.
        const QString storedToken = text("SELECT accessToken FROM systemBaseInfoTable");
        // An empty value would pass the next check, so it is ruled out first. The last of the
        // three asks for lower-case hex digits from end to end.
        QVERIFY(!storedToken.isEmpty());
        QVERIFY(!storedToken.contains(config.accessToken));
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]+$")).match(storedToken).hasMatch());
        // The managers may arrive after the login has reported success, so the table is polled for
        // up to 5 seconds instead of being read once.
        QTRY_COMPARE_WITH_TIMEOUT(count("SELECT COUNT(*) FROM manageInfoTable"), 3, 5000);
        // The paths of the default configuration: base and route joined by one "/".
        const QList<emulator::Request> lookups = emu->requestsTo(cloud + QStringLiteral("/application/portCloudApplicationForAnalyze"));
        QCOMPARE(lookups.size(), 1);
        // rawPath is compared as a whole, so a doubled or a missing "/" between base and route
        // would show here.
        QCOMPARE(lookups.at(0).rawPath, QStringLiteral("/capital-cloud-api/application/portCloudApplicationForAnalyze"));
        const emulator::Request login = emu->requestsTo(company + QStringLiteral("/api/analyzeLogin")).value(0);
        // The service gets the digest in the password field. The next check searches the whole
        // body, so the plain password may not travel in another field either.
        QCOMPARE(login.field(QStringLiteral("password")), LoginChain::passwordDigest(QStringLiteral("Demo@2026")));
        QVERIFY(!login.body.contains("Demo@2026"));
    }

    // A database an earlier version left at the company path is upgraded by the login: the
    // schema, the one-shot repairs (the identity repair only on the Shenzhen boards) and,
    // after the share information, the A/B conversion and the saved searches.
    void loginUpgradesOldDatabase()
    {
        const QString path = companydb::databaseFilePath(QStringLiteral("600999"));
        // The old database is built at the very path the login will open, so a file from an
        // earlier test has to make room for it.
        QFile::remove(path);
        QString error;
        QVERIFY2(fixtures::buildOldCompanyDatabase(path, &error), qPrintable(error));
        LoginChain chain;
        QCOMPARE(runLogin(chain, false, QStringLiteral("600999"), QStringLiteral("demo"), QStringLiteral("Demo@2026")), QString());
        QCOMPARE(companydb::fieldValue(QStringLiteral("appVersion")), QStringLiteral("2.10.0"));
        // The name of the mark is also the failure message, so a repair that did not run is named
        // in the output.
        for (const char *mark : {"groupBugfix", "holderTypeBugfix", "holderIdBugfix", "HolderRegionBugfix", "bStockDbTablefix",
                                 "FilesUrlBugfix", "fixedHolderLabelBugfix", "fixedMaxGroupIdBugfix", "advanceSearchDbTablefix"})
            QVERIFY2(companydb::fieldValue(QLatin1String(mark)) == QLatin1String("true"), mark);
        // The holders of the old file got their ids; the login wrote its row into the new table.
        QCOMPARE(count("SELECT COUNT(*) FROM holderInfoTable WHERE holderId IS NULL OR holderId = ''"), 0);
        // The check above also holds for an empty table. This one shows that the holders survived
        // the upgrade.
        QVERIFY(count("SELECT COUNT(*) FROM holderInfoTable") > 0);
        QCOMPARE(count("SELECT COUNT(*) FROM systemBaseInfoTable"), 1);
        // A second login finds nothing left to do and keeps the data as it is.
        const QString before = fixtures::dumpSchemaAndRows(QSqlDatabase::database(QStringLiteral("work")),
                                                           {QStringLiteral("systemBaseInfoTable"), QStringLiteral("manageInfoTable"),
                                                            QStringLiteral("buriedPointTable")});
        LoginChain again;
        QCOMPARE(runLogin(again, false, QStringLiteral("600999"), QStringLiteral("demo"), QStringLiteral("Demo@2026")), QString());
        // The same connection name and the same three tables as for the first dump, so the two
        // texts can be compared whole. A repair that ran a second time and changed a row would
        // appear as a difference.
        QCOMPARE(fixtures::dumpSchemaAndRows(QSqlDatabase::database(QStringLiteral("work")),
                                             {QStringLiteral("systemBaseInfoTable"), QStringLiteral("manageInfoTable"),
                                              QStringLiteral("buriedPointTable")}),
                 before);
        // Later tests should not start from the upgraded file. A failed check above returns early
        // and skips this line, so the removal at the start of a test is still needed.
        QFile::remove(path);
    }

    void secondLoginUploadsUsageAndKeepsOneRow()
    {
        // This login creates or opens the company database, and the clicks below need it to be
        // recorded.
        LoginChain first;
        QCOMPARE(runLogin(first, false, QStringLiteral("600999"), QStringLiteral("demo"), QStringLiteral("Demo@2026")), QString());
        ClickRecorder(QStringLiteral("最新股东概况"));
        // The button name contains a comma and quotation marks, the very characters that divide
        // and enclose the fields of a log record, and must still arrive as it is.
        ClickRecorder(QStringLiteral("股东列表--导出所选项,\"引号\""));
        // Drops the requests of the first login, so that the counts below describe the second one.
        emu->clearRequests();
        servicefixture::closeWork();
        LoginChain second;
        // A user name with blanks, Chinese and "+=&" reaches the service unchanged.
        QCOMPARE(runLogin(second, false, QStringLiteral("600999"), QStringLiteral("证券部 李明"), QStringLiteral("Lm#2026+=&")), QString());
        QCOMPARE(emu->requestsTo(company + QStringLiteral("/api/analyzeLogin")).value(0).field(QStringLiteral("userName")),
                 QStringLiteral("证券部 李明"));
        const QList<emulator::Request> logs = emu->requestsTo(cloud + QStringLiteral("/analyze/saveAnalyzeLog"));
        // Three records: one for the login itself and one for each of the two clicks. They are
        // sent beside the login, so their arrival is waited for.
        QTRY_COMPARE_WITH_TIMEOUT(emu->requestsTo(cloud + QStringLiteral("/analyze/saveAnalyzeLog")).size(), 3, 5000);
        QStringList contents;
        for (const emulator::Request &r : emu->requestsTo(cloud + QStringLiteral("/analyze/saveAnalyzeLog")))
            contents.append(r.field(QStringLiteral("logContent")));
        // Compared as a whole, with the enclosing quotation marks and the order of the fields.
        // userId is the name typed at login with its blank, while userName comes out without the
        // first part.
        QVERIFY(contents.contains(QStringLiteral("\"userId=证券部 李明,userName=李明,companyCode=600999,companyShortName=演示科技,version=2.10.0\"")));
        // The click time differs from run to run, so this record is compared up to "clickTime="
        // only.
        QVERIFY(std::any_of(contents.begin(), contents.end(), [](const QString &c) {
            return c.contains(QStringLiteral(",clickButtonName=股东列表--导出所选项,\"引号\",clickTime="));
        }));
        // The uploaded clicks have left the table; if they stayed, the next login would send them
        // again.
        QCOMPARE(count("SELECT COUNT(*) FROM buriedPointTable"), 0);
        // The second login used another user name and still left one row, so the row is replaced
        // and not added to.
        QCOMPARE(count("SELECT COUNT(*) FROM systemBaseInfoTable"), 1);
    }

    void phoneLogin()
    {
        LoginChain chain;
        QCOMPARE(runLogin(chain, true, QStringLiteral("600999"), QStringLiteral("13800138000"), QStringLiteral("246810")), QString());
        QVERIFY(config.phoneLogin);
        QCOMPARE(config.phoneNumber, QStringLiteral("13800138000"));
        QCOMPARE(config.personId, QStringLiteral("U20001"));
        QCOMPARE(config.aShareCode, QStringLiteral("600999"));
        // In phone mode the authentication goes to the identity service and not to the
        // analyzeLogin route of the company.
        const emulator::Request r = emu->requestsTo(ServiceEmulator::IdentityBase + QStringLiteral("/api/user/loginByType")).value(0);
        QCOMPARE(r.field(QStringLiteral("type")), QStringLiteral("1"));
        QCOMPARE(r.field(QStringLiteral("appId")), QStringLiteral("analyze"));
        QCOMPARE(count("SELECT COUNT(*) FROM systemBaseInfoTable"), 1);
    }

    void shenzhenCompanyWithoutShareInfo()
    {
        LoginChain chain;
        QCOMPARE(runLogin(chain, false, QStringLiteral("000999"), QStringLiteral("szdemo"), QStringLiteral("Sz@2026")), QString());
        // No A/B information: the A fields take the company's own values.
        QCOMPARE(config.aShareCode, QStringLiteral("000999"));
        QCOMPARE(config.aShareName, QStringLiteral("深演示"));
        QCOMPARE(config.aShareCount, QStringLiteral("50000"));
        QCOMPARE(config.shareStructure, QStringLiteral("0"));
        QCOMPARE(config.maxHolderCount, 1000); // no "ipoFlag"
        // The company code is part of the file name, so each company has a database of its own.
        // The name is taken from the open connection, which shows that the login really switched
        // to this file.
        QCOMPARE(QFileInfo(QSqlDatabase::database(QStringLiteral("work")).databaseName()).fileName(),
                 QStringLiteral("LumoHolderAnalyzeTools_000999.db"));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("secret");
        QTest::addColumn<bool>("phone");
        // An empty path means that no fault is set and the emulator answers from its fixtures. The
        // status has a value in the Http500 rows and is 0 in the others.
        QTest::addColumn<QString>("faultPath");
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("proxy");
        QTest::addColumn<QString>("expected");
        const QString lookup = ServiceEmulator::CloudBase + QStringLiteral("/application/portCloudApplicationForAnalyze");
        const QString co = ServiceEmulator::companyServicePath(QStringLiteral("600999"));
        const QString ab = ServiceEmulator::CloudBase + QStringLiteral("/analyze/getCompanyABShareInfo");
        const int none = int(Fault::None);
        QTest::newRow("wrong password") << "600999" << "demo" << "demo" << false << "" << none << 0 << false
                                        << "E0022|用户名或密码错误";
        QTest::newRow("unknown user") << "600999" << "nobody" << "x" << false << "" << none << 0 << false << "E0022|用户名或密码错误";
        // The refusal has no separate code: the whole "error.00001:..." is the text, so no "|"
        // appears in the expected value.
        QTest::newRow("unknown company") << "123456" << "demo" << "Demo@2026" << false << "" << none << 0 << false
                                         << "error.00001:公司代码不存在或未开通服务";
        QTest::newRow("wrong verification code") << "600999" << "13800138000" << "111111" << true << "" << none << 0 << false
                                                 << "E0022|验证码错误或已失效";
        // The status and the proxy flag choose the message: 500 ends at I0026, 500 with the flag
        // at I0053, and 502 at I0054.
        QTest::newRow("lookup status 500") << "600999" << "demo" << "Demo@2026" << false << lookup << int(Fault::Http500) << 500
                                           << false << "I0026";
        QTest::newRow("lookup status 500 behind a proxy") << "600999" << "demo" << "Demo@2026" << false << lookup
                                                          << int(Fault::Http500) << 500 << true << "I0053";
        QTest::newRow("lookup server error 499") << "600999" << "demo" << "Demo@2026" << false << lookup << int(Fault::Http500)
                                                 << 502 << false << "I0054";
        QTest::newRow("lookup not json") << "600999" << "demo" << "Demo@2026" << false << lookup << int(Fault::NonJson) << 0
                                         << false << "E0053";
        QTest::newRow("lookup times out") << "600999" << "demo" << "Demo@2026" << false << lookup << int(Fault::NoAnswer) << 0
                                          << false << "I0095";
        // The same message as for a silent lookup: which step went unanswered makes no difference.
        QTest::newRow("login times out") << "600999" << "demo" << "Demo@2026" << false << co + "/api/analyzeLogin"
                                         << int(Fault::NoAnswer) << 0 << false << "I0095";
        QTest::newRow("lookup answers too much") << "600999" << "demo" << "Demo@2026" << false << lookup
                                                 << int(Fault::Oversize) << 0 << false << "E0133";
        // The fault here lies in the types of the values, yet the result is E0053, the same as for
        // an answer that is not JSON at all.
        QTest::newRow("company information of the wrong types") << "600999" << "demo" << "Demo@2026" << false
                                                                << co + "/api/analyze/getCompanyInfo"
                                                                << int(Fault::WrongTypes) << 0 << false << "E0053";
        QTest::newRow("share information of the wrong types") << "600999" << "demo" << "Demo@2026" << false << ab
                                                              << int(Fault::WrongTypes) << 0 << false << "E0053";
        QTest::newRow("login not json") << "600999" << "demo" << "Demo@2026" << false << co + "/api/analyzeLogin"
                                        << int(Fault::NonJson) << 0 << false << "E0053";
        QTest::newRow("company information not json") << "600999" << "demo" << "Demo@2026" << false
                                                      << co + "/api/analyze/getCompanyInfo" << int(Fault::NonJson) << 0
                                                      << false << "E0053";
        // A bad answer is named as one, never as a network failure; a connection that broke is one.
        QTest::newRow("lookup garbage") << "600999" << "demo" << "Demo@2026" << false << lookup << int(Fault::Garbage) << 0
                                        << false << "E0053";
        QTest::newRow("login garbage") << "600999" << "demo" << "Demo@2026" << false << co + "/api/analyzeLogin"
                                       << int(Fault::Garbage) << 0 << false << "E0053";
        QTest::newRow("lookup not HTTP") << "600999" << "demo" << "Demo@2026" << false << lookup << int(Fault::NotHttp) << 0
                                         << false << "E0053";
        // The proxy flag changes the message for status 500 but not for an unreadable answer,
        // which stays E0053.
        QTest::newRow("login not HTTP behind a proxy") << "600999" << "demo" << "Demo@2026" << false << co + "/api/analyzeLogin"
                                                       << int(Fault::NotHttp) << 0 << true << "E0053";
        QTest::newRow("share information garbage") << "600999" << "demo" << "Demo@2026" << false << ab << int(Fault::Garbage)
                                                   << 0 << false << "E0053";
        // The connection ends without an answer, which gives I0026, like status 500 without a
        // proxy.
        QTest::newRow("login closed unanswered") << "600999" << "demo" << "Demo@2026" << false << co + "/api/analyzeLogin"
                                                 << int(Fault::CloseUnanswered) << 0 << false << "I0026";
        // The text is made of the errorCode and errorMsg that failures() puts into the fault,
        // joined by ":".
        QTest::newRow("share information refused") << "600999" << "demo" << "Demo@2026" << false << ab << int(Fault::Refuse) << 0
                                                   << false << "error.77:暂停服务";
        QTest::newRow("share information server error") << "600999" << "demo" << "Demo@2026" << false << ab
                                                        << int(Fault::Http500) << 502 << false << "I0054";
    }
    void failures()
    {
        QFETCH(QString, code);
        QFETCH(QString, user);
        QFETCH(QString, secret);
        QFETCH(bool, phone);
        QFETCH(QString, faultPath);
        QFETCH(int, fault);
        QFETCH(int, status);
        QFETCH(bool, proxy);
        QFETCH(QString, expected);
        // init() has cleared the faults before each row, so a row without a path runs against a
        // healthy emulator.
        if (!faultPath.isEmpty()) {
            Fault f;
            // The kind travels through the table as an int and is turned back here.
            f.kind = Fault::Kind(fault);
            f.status = status;
            f.errorCode = QStringLiteral("error.77");
            f.errorMsg = QStringLiteral("暂停服务");
            emu->setFault(faultPath, f);
        }
        LoginChain chain;
        // Only the rows that wait for a silent service wait the short time; the others keep
        // the chain's own time, so a slow machine does not turn a bad reply into a timeout.
        if (expected == QStringLiteral("I0095"))
            chain.setTransferTimeout(400);
        chain.setProxyInUse(proxy);
        QCOMPARE(runLogin(chain, phone, code, user, secret), expected);
    }

    // A service that is not there is said to refuse the connection: the login ends with it,
    // and so does a code request (no code can come, so the countdown stops).
    void serviceDown()
    {
        // Listening for a moment finds a port that is free. Once the probe is closed nobody
        // answers there, so the system refuses the connection. serverPort() has to be read before
        // close(), as it returns 0 afterwards.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        config.cloudApiUrl = QStringLiteral("http://127.0.0.1:%1/capital-cloud-api/").arg(probe.serverPort());
        config.identityApiUrl = QStringLiteral("http://127.0.0.1:%1/capital-idm/").arg(probe.serverPort());
        probe.close();
        LoginChain chain;
        // A second spy beside the one in runLogin(), because that helper returns the code and the
        // text but not arg1.
        QSignalSpy failed(&chain, &LoginChain::failed);
        QCOMPARE(runLogin(chain, false, QStringLiteral("600999"), QStringLiteral("demo"), QStringLiteral("Demo@2026")),
                 QStringLiteral("E0151"));
        QCOMPARE(failed.at(0).at(0).value<LoginMessage>().arg1, QStringLiteral("服务器拒绝连接"));
        QSignalSpy ended(&chain, &LoginChain::verifyCodeEnded);
        chain.sendVerifyCode(QStringLiteral("13800138000"));
        // sendVerifyCode() returns before the refusal is known, so the signal is polled for.
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 5000);
        const LoginMessage m = ended.at(0).at(0).value<LoginMessage>();
        QCOMPARE(m.code, QStringLiteral("E0151"));
        QCOMPARE(m.arg1, QStringLiteral("服务器拒绝连接"));
    }

    void templateMissingIsReported()
    {
        // An existing company file would let the login go on without the template, and the missing
        // one would not be noticed.
        QFile::remove(companydb::databaseFilePath(QStringLiteral("600999")));
        const QString tmpl = install.filePath(QStringLiteral("dat/bak/LumoHolderAnalyzeTools.db"));
        QVERIFY(QFile::rename(tmpl, tmpl + QStringLiteral(".away")));
        LoginChain chain;
        const QString result = runLogin(chain, false, QStringLiteral("600999"), QStringLiteral("demo"), QStringLiteral("Demo@2026"));
        // The template is put back before the first check. A failed check leaves the function at
        // once, and the tests that follow would then find no template.
        QVERIFY(QFile::rename(tmpl + QStringLiteral(".away"), tmpl));
        // The refusal names the file that could not be made.
        QVERIFY2(result.startsWith(QStringLiteral("E0065|"))
                     && result.contains(QDir::toNativeSeparators(companydb::databaseFilePath(QStringLiteral("600999")))),
                 qPrintable(result));
        // Nothing was stamped on an empty file: there is no file at all.
        QVERIFY(!QFile::exists(companydb::databaseFilePath(QStringLiteral("600999"))));
        // The company database is prepared between the lookup and the authentication, so when it
        // can't be made, no login request goes out.
        QVERIFY(emu->requestsTo(company + QStringLiteral("/api/analyzeLogin")).isEmpty());
    }

    // However login.ini writes its service addresses, with the "/" at their end or without,
    // every request of a login in either mode and of the code request asks its route behind
    // one "/": the request lines as they arrive hold no "//", and a server that refuses them
    // (the emulator, as strict servers do) takes each.
    void requestPathsHoldOneSlash_data()
    {
        QTest::addColumn<bool>("slash");
        QTest::newRow("addresses ending in /") << true;
        QTest::newRow("addresses without /") << false;
    }
    void requestPathsHoldOneSlash()
    {
        QFETCH(bool, slash);
        const QString end = slash ? QStringLiteral("/") : QString();
        // The addresses are set directly in config, in place of those read from login.ini. The
        // base paths have no "/" at their end, so the variable end alone decides between the two
        // rows.
        config.cloudApiUrl = emu->baseUrl() + cloud + end;
        config.identityApiUrl = emu->baseUrl() + ServiceEmulator::IdentityBase + end;
        LoginChain chain;
        QCOMPARE(runLogin(chain, false, QStringLiteral("600999"), QStringLiteral("demo"), QStringLiteral("Demo@2026")), QString());
        // Attached before the code request and read at the very end, so a failure of that request
        // at any time during the phone login is seen.
        QSignalSpy ended(&chain, &LoginChain::verifyCodeEnded);
        chain.sendVerifyCode(QStringLiteral("13800138000"));
        QCOMPARE(runLogin(chain, true, QStringLiteral("600999"), QStringLiteral("13800138000"), QStringLiteral("246810")), QString());
        const QString identity = ServiceEmulator::IdentityBase;
        // Eight routes, the union of what both login modes and the code request ask. Routes used
        // by both logins, such as the lookup, stand here once because the requests are gathered in
        // a set.
        const QStringList routes{cloud + "/application/portCloudApplicationForAnalyze", company + "/api/analyzeLogin",
                                 company + "/api/analyze/getCompanyInfo", company + "/api/analyze/getManagerInfo",
                                 cloud + "/analyze/getCompanyABShareInfo", cloud + "/analyze/saveAnalyzeLog",
                                 identity + "/api/user/getVerifyCode", identity + "/api/user/loginByType"};
        // The manager list and the usage records are not waited for by the login.
        QVERIFY(testutil::waitFor([&] {
            QSet<QString> asked;
            for (const emulator::Request &r : emu->requests())
                asked.insert(r.target);
            // The wait looks at the number of different targets; the comparison of the sets below
            // then tells which route is missing or unexpected.
            return asked.size() == routes.size();
        }));
        QSet<QString> asked;
        // The list is walked again after the wait, so requests that arrived late are checked for
        // "//" as well.
        for (const emulator::Request &r : emu->requests()) {
            QVERIFY2(!r.target.contains(QLatin1String("//")), qPrintable(r.target));
            asked.insert(r.target);
        }
        QCOMPARE(asked, QSet<QString>(routes.begin(), routes.end()));
        QCOMPARE(ended.count(), 0); // the code went out as asked
    }

    void verificationCode_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("expected"); // "" = countdown runs on
        QTest::newRow("known number") << "13800138000" << int(Fault::None) << "";
        QTest::newRow("unknown number") << "13900000000" << int(Fault::None) << "error.00010:手机号未注册";
        QTest::newRow("server error") << "13800138000" << int(Fault::Http500) << "E0067";
    }
    void verificationCode()
    {
        QFETCH(QString, phone);
        QFETCH(int, fault);
        QFETCH(QString, expected);
        Fault f;
        f.kind = Fault::Kind(fault);
        // Set in every row; the kind None leaves the answer to the fixtures, which know the first
        // number and refuse the second.
        emu->setFault(ServiceEmulator::IdentityBase + QStringLiteral("/api/user/getVerifyCode"), f);
        LoginChain chain;
        QSignalSpy ended(&chain, &LoginChain::verifyCodeEnded);
        QSignalSpy arrived(emu, &ServiceEmulator::requestReceived);
        chain.sendVerifyCode(phone);
        // wait() runs the event loop that carries the request to the emulator, so the signal can't
        // have passed before it starts. The test goes on once the request is in, whatever the
        // answer will be.
        QVERIFY(arrived.wait(5000));
        if (expected.isEmpty()) {
            // That a signal does not come can only be shown by waiting: the answer gets 200 ms to
            // arrive and must not end the countdown.
            QTest::qWait(200);
            QCOMPARE(ended.count(), 0);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 5000);
            const LoginMessage m = ended.at(0).at(0).value<LoginMessage>();
            // The unknown number yields a text without a code, the server error a code, so one
            // column can hold either.
            QCOMPARE(m.code.isEmpty() ? m.text : m.code, expected);
        }
        // The list was cleared in init() and this test sends a single request, so the last one is
        // the code request.
        QCOMPARE(emu->requests().last().field(QStringLiteral("sendSms")), QStringLiteral("true"));
    }
};

LUMO_TEST_GUILESS_MAIN(TestLogin)
#include "tst_login.moc"
