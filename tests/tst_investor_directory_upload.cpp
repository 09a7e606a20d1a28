// The investor-directory upload as a page runs it, offscreen: the statement question through
// the prompt seam, the prompt dialog's paging and answer, the finish dialog's texts, and the
// whole round trip against the emulator (add, overwrite, time-out, late reply).
#include "fixtures/netfixtures.h"
#include "fixtures/servicefaults.h"
#include "testutil/testutil.h"

#include "InterfaceHttps/lumoinvestordirectoryhttp.h"
#include "common/AppConfig.h"
#include "common/Messages.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "app/stylesheet.h"
#include "framer/comwidgets.h"
#include "popForm/investordirectoryfinishpopform.h"
#include "popForm/investordirectorypromptpopform.h"
#include "popForm/investordirectoryupload.h"
#include "serviceemulator.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QToolButton>

#include <memory>

Q_DECLARE_METATYPE(QList<QCOM_InvestorDirectoryItem *>)

using emulator::Fault;
using emulator::ServiceEmulator;

namespace {

QList<QCOM_InvestorDirectoryItem *> entries(int count)
{
    QList<QCOM_InvestorDirectoryItem *> list;
    for (int i = 0; i < count; ++i) {
        auto *e = new QCOM_InvestorDirectoryItem;
        e->sName = QStringLiteral("股东%1").arg(i, 3, 10, QLatin1Char('0'));
        e->phone = QStringLiteral("1390000%1").arg(i, 4, 10, QLatin1Char('0'));
        list.append(e);
    }
    return list;
}

QCOM_InvestorDirectoryItem holder(const QString &name, const QString &code)
{
    QCOM_InvestorDirectoryItem h;
    h.sName = name;
    h.sCode = code;
    h.latestDate = QStringLiteral("2026-03-31");
    h.holderType = QStringLiteral("01");
    h.belongsPlate = QStringLiteral("04");
    return h;
}

} // namespace

class TestInvestorDirectoryUpload : public QObject
{
    Q_OBJECT
private:
    ServiceEmulator *emu = nullptr;
    AppConfig config;
    QStringList shown;              // what the dialog runner saw, one line per dialog
    QStringList answers;            // "ok" or "cancel" for the prompts, in order

    QString uploadPath() const
    {
        return ServiceEmulator::companyServicePath("600999") + "/api/investor_relations/addInvestorDirectory";
    }

    // Stands in for exec(): records the dialog and answers it with its own buttons.
    void runDialog(QDialog *dialog)
    {
        const QString hint = dialog->findChild<QLabel *>(QStringLiteral("hintDialogHugeFont"))->text();
        if (auto *prompt = qobject_cast<investorDirectoryPromptPopForm *>(dialog)) {
            auto *table = prompt->findChild<COMTableWidget *>(QStringLiteral("twDetail"));
            QStringList rows;
            for (int r = 0; r < table->rowCount(); ++r)
                rows.append(table->item(r, 0)->text() + "/" + table->item(r, 1)->text());
            shown.append(QStringLiteral("prompt[%1]%2").arg(hint, rows.join(",")));
            const QString answer = answers.isEmpty() ? QStringLiteral("cancel") : answers.takeFirst();
            prompt->findChild<QToolButton *>(answer == QLatin1String("ok") ? "tBtnOk" : "tBtnCancel")->click();
        } else {
            shown.append(QStringLiteral("finish[%1]").arg(hint));
            dialog->findChild<QToolButton *>(QStringLiteral("tBtnOk"))->click();
        }
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<QList<QCOM_InvestorDirectoryItem *>>();
        setMessageCatalogPath(testutil::stageDir() + "/msg.ini");
        g_appConfig = &config;
        emu = new ServiceEmulator(this);
        QVERIFY(emu->loadFixtures());
        QVERIFY(emu->listen(0));
        config.companyServiceUrl = emu->baseUrl() + ServiceEmulator::companyServicePath("600999");
        InvestorDirectoryUpload::setDialogRunner([this](QDialog *d) { runDialog(d); });
    }
    void cleanupTestCase() { InvestorDirectoryUpload::setDialogRunner(nullptr); }
    void init()
    {
        emu->clearFaults();
        emu->clearRequests();
        shown.clear();
        answers.clear();
        const auto tokens = emu->issueTokens(QStringLiteral("600999"));
        config.accessToken = tokens.first;
        config.refreshToken = tokens.second;
    }

    void statementAskedUntilConfirmed()
    {
        QFile::remove(getSettingsFilePath());
        ScriptedPromptHandler prompts;
        prompts.answerNext(QStringLiteral("Q0046"), PROMPT_CANCEL);
        QVERIFY(!confirmInvestorDirectoryStatement(nullptr));
        prompts.answerNext(QStringLiteral("Q0046"), PROMPT_OK);
        QVERIFY(confirmInvestorDirectoryStatement(nullptr));
        QVERIFY(confirmInvestorDirectoryStatement(nullptr)); // remembered: not asked again
        QCOMPARE(prompts.codes(), QStringList({"Q0046", "Q0046"}));
        const PromptRequest &asked = prompts.messages.first();
        QVERIFY(asked.withCancel && asked.cancelIsDefault);
        QVERIFY(asked.text.startsWith(getMessageText("Q0046")));
        QVERIFY(asked.text.contains(QStringLiteral("不会外泄")));
        QSettings settings(getSettingsFilePath(), QSettings::IniFormat);
        QVERIFY(settings.value("InvestorDirectory/Upload").toBool());
    }

    // Rows shown after the first page and after each scroll to the bottom.
    void promptPaging_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<QList<int>>("loaded");
        QTest::addColumn<QList<bool>>("allLoaded");
        QTest::newRow("95 entries") << 95 << QList<int>{40, 55, 70, 85, 95, 95}
                                    << QList<bool>{false, false, false, false, true, true};
        QTest::newRow("exactly 40") << 40 << QList<int>{40, 40} << QList<bool>{false, true};
        QTest::newRow("fewer than a page") << 3 << QList<int>{3, 3} << QList<bool>{true, true};
        QTest::newRow("none") << 0 << QList<int>{0, 0} << QList<bool>{true, true};
    }
    void promptPaging()
    {
        QFETCH(int, total);
        QFETCH(QList<int>, loaded);
        QFETCH(QList<bool>, allLoaded);
        const QList<QCOM_InvestorDirectoryItem *> list = entries(total);
        auto *prompt = new investorDirectoryPromptPopForm(0, qMax(total, 1), list, nullptr);
        auto *table = prompt->findChild<COMTableWidget *>(QStringLiteral("twDetail"));
        for (int step = 0; step < loaded.size(); ++step) {
            if (step > 0)
                prompt->onReachedBottom();
            QCOMPARE(prompt->loadedRows(), loaded.at(step));
            QCOMPARE(table->rowCount(), loaded.at(step));
            QCOMPARE(prompt->allLoaded(), allLoaded.at(step));
        }
        if (total > 0)
            QCOMPARE(table->item(total - 1 < 40 ? total - 1 : 39, 1)->toolTip(), list.at(total - 1 < 40 ? total - 1 : 39)->phone);
        delete prompt;
        qDeleteAll(list);
    }

    // "确定" hands back every entry in list order, whatever the table shows or how it is sorted.
    void promptSendsWholeList()
    {
        const QList<QCOM_InvestorDirectoryItem *> list = entries(50);
        auto *prompt = new investorDirectoryPromptPopForm(3, 50, list, nullptr);
        QSignalSpy cover(prompt, &investorDirectoryPromptPopForm::sendCoverInvestorDirectorySignal);
        auto *table = prompt->findChild<COMTableWidget *>(QStringLiteral("twDetail"));
        table->sortItems(0, Qt::DescendingOrder);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("股东039"));
        prompt->findChild<QToolButton *>(QStringLiteral("tBtnOk"))->click();
        QCOMPARE(cover.count(), 1);
        QCOMPARE(cover.at(0).at(0).value<QList<QCOM_InvestorDirectoryItem *>>(), list);
        delete prompt;
        qDeleteAll(list);
    }

    void texts_data()
    {
        QTest::addColumn<bool>("isPrompt");
        QTest::addColumn<int>("successCount");
        QTest::addColumn<QString>("text");
        const QString added = QStringLiteral("已成功添加 <font color='Red'><b>%1</b></font> 条股东信息到企业投资者名录");
        QTest::newRow("prompt, 12 added") << true << 12 << added.arg(12);
        QTest::newRow("prompt, none added") << true << 0 << QString();
        QTest::newRow("finish, 7 added") << false << 7 << added.arg(7);
        QTest::newRow("finish, none added") << false << 0 << added.arg(0);
        QTest::newRow("finish, failed") << false << -1
                                        << QStringLiteral("<font color='Red'>投资者名录添加失败！</font><br>请检查网络后重新尝试添加。");
    }
    void texts()
    {
        QFETCH(bool, isPrompt);
        QFETCH(int, successCount);
        QFETCH(QString, text);
        const QList<QCOM_InvestorDirectoryItem *> list = entries(3);
        QDialog *dialog = isPrompt ? static_cast<QDialog *>(new investorDirectoryPromptPopForm(successCount, 3, list, nullptr))
                                   : new investorDirectoryFinishPopForm(successCount, nullptr);
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("hintDialogHugeFont"))->text(), text);
        delete dialog;
        qDeleteAll(list);
    }

    // Pictures of both dialogs with the application's style sheet, for people to look at.
    void pictures()
    {
        applyStyleSheet(QStringLiteral(":/qss/qss/zodi.qss"));
        const QList<QCOM_InvestorDirectoryItem *> list = entries(45);
        const QDir out(testutil::outputDir(QStringLiteral("investordirectory")));
        QDialog *dialogs[] = {new investorDirectoryPromptPopForm(12, 45, list, nullptr),
                              new investorDirectoryFinishPopForm(-1, nullptr), new investorDirectoryFinishPopForm(7, nullptr)};
        const char *names[] = {"prompt.png", "finish-failed.png", "finish-added.png"};
        for (int i = 0; i < 3; ++i) {
            dialogs[i]->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialogs[i]));
            QVERIFY(dialogs[i]->grab().save(out.filePath(QLatin1String(names[i]))));
            delete dialogs[i];
        }
        qApp->setStyleSheet(QString());
        qDeleteAll(list);
    }

    // Upload, prompt for the holder already held, overwrite, finish.
    void roundTrip_data()
    {
        QTest::addColumn<QStringList>("promptAnswers");
        QTest::addColumn<QStringList>("dialogs");
        QTest::addColumn<QStringList>("types");
        const QString added = QStringLiteral("已成功添加 <font color='Red'><b>%1</b></font> 条股东信息到企业投资者名录");
        QTest::newRow("overwrite confirmed")
            << QStringList{"ok"}
            << QStringList{QStringLiteral("prompt[%1]林晓/13900000001").arg(added.arg(1)), QStringLiteral("finish[%1]").arg(added.arg(1))}
            << QStringList{"00", "01"};
        QTest::newRow("overwrite declined") << QStringList{"cancel"}
                                            << QStringList{QStringLiteral("prompt[%1]林晓/13900000001").arg(added.arg(1))}
                                            << QStringList{"00"};
    }
    void roundTrip()
    {
        QFETCH(QStringList, promptAnswers);
        QFETCH(QStringList, dialogs);
        QFETCH(QStringList, types);
        answers = promptAnswers;
        QWidget page;
        auto *upload = new InvestorDirectoryUpload(&page);
        QSignalSpy done(upload, &InvestorDirectoryUpload::uploadFinishedSignal);
        static int n = 0;
        ++n;
        QVERIFY(upload->upload({holder(QStringLiteral("新股东%1").arg(n), QStringLiteral("2200000000%1").arg(n)),
                                holder(QStringLiteral("林晓"), QStringLiteral("310101198001010011"))}));
        QVERIFY(upload->isWaiting());
        QVERIFY(!upload->upload({holder(QStringLiteral("另一个"), QStringLiteral("9"))})); // one round at a time
        QVERIFY(done.wait(5000));
        QCOMPARE(shown, dialogs);
        QStringList sent;
        for (const emulator::Request &r : emu->requestsTo(uploadPath()))
            sent.append(r.field("type"));
        QCOMPARE(sent, types);
        QCOMPARE(done.count(), 1);
        QVERIFY(!upload->isWaiting());
    }

    // An upload whose connection does not end in a valid answer reaches the service once at
    // most, never twice, and is never told as added. Where the holders went out (taken and
    // closed unanswered, bytes that are not HTTP, never answered, garbage) the finish says that
    // the service may have taken them, with what went wrong; where they never reached it
    // (nothing listening, a certificate that is not trusted) it says what kept them away.
    void uploadFaults_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("where"); // "service", "nothing listening", "self-signed", "proxy…", "tunnel <status>"
        QTest::addColumn<QString>("text");
        const QString unknown = QStringLiteral("<font color='Red'>投资者名录添加结果未知！</font><br>"
                                               "无法确认添加投资者名录的结果：%1，数据可能已上传到服务器，请核实后再决定是否重新上传。");
        const QString failed = QStringLiteral("<font color='Red'>投资者名录添加失败！</font><br>%1");
        QTest::newRow("closed unanswered") << int(Fault::CloseUnanswered) << "service" << unknown.arg("与服务器的连接中断");
        QTest::newRow("not HTTP") << int(Fault::NotHttp) << "service" << unknown.arg("服务器返回的数据格式不正确");
        QTest::newRow("never answered") << int(Fault::NoAnswer) << "service" << unknown.arg("服务器在1秒内没有响应");
        QTest::newRow("garbage") << int(Fault::Garbage) << "service" << unknown.arg("服务器返回的数据格式不正确");
        QTest::newRow("nothing listening") << int(Fault::None) << "nothing listening"
                                           << failed.arg("网络连接失败：服务器拒绝连接，请检查网络后重试。");
        QTest::newRow("self-signed certificate")
            << int(Fault::None) << "self-signed"
            << failed.arg("无法与服务器建立安全连接：服务器的证书不受信任（自签名证书）。请确认服务器地址无误，或请网络管理员检查网络环境。");
        // Through a forwarding proxy that answers for the service where it fails it: its 502
        // and 504 after it passed the holders on leave it open whether the service took them,
        // its 503 (it could not reach the service) is no upload, with what the proxy said. A
        // proxy's answer to the tunnel request of an https address is no upload whatever its
        // status: nothing went through a tunnel that never opened. "%1" is the service's server.
        QTest::newRow("closed unanswered behind a proxy, its 502")
            << int(Fault::CloseUnanswered) << "proxy" << unknown.arg("代理服务器返回错误（HTTP 502）");
        QTest::newRow("answered too late behind a proxy, its 504")
            << int(Fault::Delay) << "proxy" << unknown.arg("代理服务器返回错误（HTTP 504）");
        QTest::newRow("service stopped behind a proxy, its 503")
            << int(Fault::None) << "proxy, nothing listening"
            << failed.arg("已连接到代理服务器，但无法通过代理服务器访问服务器%1：代理服务器返回错误（HTTP 503）。请网络管理员确认代理服务器可以访问该地址。");
        for (int status : {502, 503, 504, 403})
            QTest::addRow("the tunnel request answered %d", status)
                << int(Fault::None) << QStringLiteral("tunnel %1").arg(status)
                << failed.arg(QStringLiteral("已连接到代理服务器，但无法通过代理服务器访问服务器%1：代理服务器返回错误（HTTP %2）。"
                                             "请网络管理员确认代理服务器可以访问该地址。")
                                  .arg(QStringLiteral("%1"), QString::number(status)));
        QTest::newRow("the tunnel request answered 407")
            << int(Fault::None) << "tunnel 407"
            << failed.arg("网络连接失败：代理服务器不接受代理设置中的用户名和密码，请检查代理设置后重试。");
    }
    void uploadFaults()
    {
        QFETCH(int, fault);
        QFETCH(QString, where);
        QFETCH(QString, text);
        Fault f;
        f.kind = Fault::Kind(fault);
        f.delayMs = 1500; // of a late answer, past the proxy's wait
        emu->setFault(uploadPath(), f);
        const QString base = config.companyServiceUrl;
        if (where == QLatin1String("nothing listening"))
            config.companyServiceUrl = servicefaults::deadUrl(ServiceEmulator::companyServicePath("600999"));
        std::unique_ptr<netfixtures::GatewayInUse> gateway;
        if (where.startsWith(QLatin1String("proxy"))) {
            gateway.reset(new netfixtures::GatewayInUse(where == QLatin1String("proxy") ? emu->port()
                                                                                        : quint16(QUrl(servicefaults::deadUrl()).port())));
            config.companyServiceUrl = gateway->server() + ServiceEmulator::companyServicePath("600999");
        }
        // An https address through a proxy that answers its tunnel request itself.
        std::unique_ptr<netfixtures::TunnelAnswerInUse> tunnel;
        if (where.startsWith(QLatin1String("tunnel "))) {
            tunnel.reset(new netfixtures::TunnelAnswerInUse(where.mid(7).toInt(), emu->port()));
            config.companyServiceUrl = tunnel->server() + ServiceEmulator::companyServicePath("600999");
        }
        const QString server = gateway  ? gateway->server()
                               : tunnel ? tunnel->server()
                                        : QString();
        std::unique_ptr<netfixtures::TlsFront> front;
        if (where == QLatin1String("self-signed")) {
            netfixtures::Certificates certs;
            if (!certs.ready())
                QSKIP(qPrintable(certs.error()));
            front.reset(new netfixtures::TlsFront(certs.make(netfixtures::Certificates::SelfSigned), emu->port()));
            config.companyServiceUrl = front->url(ServiceEmulator::companyServicePath("600999"));
        }
        QWidget page;
        auto *upload = new InvestorDirectoryUpload(&page);
        upload->setReplyTimeout(server.isEmpty() ? 400 : 3000); // the proxy answers first
        QSignalSpy done(upload, &InvestorDirectoryUpload::uploadFinishedSignal);
        const bool started = upload->upload({holder(QStringLiteral("断线股东"), QStringLiteral("330000000002"))});
        config.companyServiceUrl = base;
        QVERIFY(started);
        QVERIFY(done.wait(5000));
        QCOMPARE(shown, QStringList{QStringLiteral("finish[%1]").arg(text.contains(QLatin1String("%1")) ? text.arg(server) : text)});
        QCOMPARE(emu->requestsTo(uploadPath()).size(), where == QLatin1String("service") || where == QLatin1String("proxy") ? 1 : 0);
    }

    // The time-out ends the wait, saying that the service may have taken the holders, and the
    // request with it: the answer the service would give later never comes, and nothing more
    // is shown.
    void timeoutThenLateReply()
    {
        Fault slow;
        slow.kind = Fault::Delay;
        slow.delayMs = 400;
        emu->setFault(uploadPath(), slow);
        QWidget page;
        auto *upload = new InvestorDirectoryUpload(&page);
        upload->setReplyTimeout(50);
        QSignalSpy done(upload, &InvestorDirectoryUpload::uploadFinishedSignal);
        QSignalSpy answered(upload->findChild<LumoInvestorDirectoryHttp *>(),
                            &LumoInvestorDirectoryHttp::sendAddInvestorDirectoryFinishSignal);
        QVERIFY(upload->upload({holder(QStringLiteral("慢股东"), QStringLiteral("330000000001"))}));
        QVERIFY(done.wait(5000));
        QCOMPARE(shown, QStringList{QStringLiteral("finish[<font color='Red'>投资者名录添加结果未知！</font><br>"
                                                   "无法确认添加投资者名录的结果：服务器在1秒内没有响应，数据可能已上传到服务器，"
                                                   "请核实后再决定是否重新上传。]")});
        QVERIFY(answered.count() == 1 || answered.wait(5000)); // the ended request's one answer
        QTest::qWait(600); // the service's own answer would have come by now
        QCOMPARE(answered.count(), 1);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(done.count(), 1);
        QVERIFY(!upload->isWaiting());
    }
};

LUMO_TEST_MAIN(TestInvestorDirectoryUpload)
#include "tst_investor_directory_upload.moc"
