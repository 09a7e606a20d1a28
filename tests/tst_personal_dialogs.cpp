// The personal centre's dialogs and pages offscreen: the template editor (length rule at
// opening and when pasting, save messages, the close check), the template list (edit and
// delete), the send-SMS dialog (numbering with gaps, checks before sending, templates with
// "Q0018", a send through the emulator, closing while a send is out), the
// followed-holders page (empty selections, an unfollow that fails half-way, the dialog it
// opens), the about page's log out and the data-management button that opens the centre.
#include "fixtures/companydb.h"
#include "fixtures/netfixtures.h"
#include "fixtures/servicefaults.h"
#include "testutil/testutil.h"

#include "app/dialogrunner.h"
#include "app/mainwindow.h"
#include "common/AppConfig.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/datamanage/holderdatamanage.h"
#include "forms/personal/aboutcorvanepopform.h"
#include "forms/personal/personalcenterformlo_abouttool.h"
#include "forms/personal/personalcenterformlo_focusholder.h"
#include "forms/personal/personalcenterformlo_smstemplate.h"
#include "forms/personal/sendsmsmsgpopform.h"
#include "forms/personal/smstemplatepopform.h"
#include "InterfaceHttps/lumosendsmshttp.h"
#include "framer/comwidgets.h"
#include "serviceemulator.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <memory>

using emulator::Fault;
using emulator::ServiceEmulator;

using Recipients = QList<QPair<QString, QString>>;

namespace {
// Leaving out the code and message gives a fault with empty error fields. In sendFaults() a
// fetched local of the same name hides this helper, so the call there is written ::fault.
Fault fault(Fault::Kind kind, const QString &code = QString(), const QString &msg = QString())
{
    Fault f;
    f.kind = kind;
    f.errorCode = code;
    f.errorMsg = msg;
    return f;
}

// The emulator's tokens, its service path and config.companyCode are all built from this one
// value. If they differed, requestsTo() would look under a path the dialog never used.
const QString kCompany = QStringLiteral("600999");

// Finds the button by object name anywhere below w, as a QAbstractButton, so push buttons and tool
// buttons both match. A name that is not found ends the whole run through qFatal instead of
// failing a single test.
void click(QWidget *w, const char *name)
{
    auto *b = w->findChild<QAbstractButton *>(QLatin1String(name));
    if (!b)
        qFatal("no button %s", name);
    b->click();
}

// Must run before the page or dialog under test is built in order to be seen by it. The time
// decides the place in the lists, newest first. A failing QVERIFY leaves only this helper: the
// failure is recorded, but the calling test goes on.
void addTemplate(int id, const QString &title, const QString &content, const QString &time)
{
    QVERIFY(fixtures::workRun("INSERT INTO smsInfoTable (smsId, smsTitle, smsContents, smsDateTime) VALUES (?, ?, ?, ?)",
                              {id, title, content, time}));
}

// Writes one holder into three tables, tied together by certificateId and holderId: id 1 becomes
// "C1" in each. The userId 'u1' is the value init() puts into config.personId, so the two must be
// changed together.
void followHolder(int id, const QString &name, const QString &phone, const QString &time)
{
    QVERIFY(fixtures::workRun("INSERT INTO holderInfoTable (certificateId, accountName, telephone, holderId) "
                              "VALUES (?, ?, ?, ?)",
                              {"C" + QString::number(id), name, phone, id}));
    QVERIFY(fixtures::workRun("INSERT INTO holderTypeTable (certificateId, accountName, holderTypeCode, holderTypeName, "
                              "holderId) VALUES (?, ?, '01', '个人', ?)",
                              {"C" + QString::number(id), name, id}));
    QVERIFY(fixtures::workRun("INSERT INTO focusHolderTable (certificateId, accountName, userId, stockCode, "
                              "focusDateTime, holderId) VALUES (?, ?, 'u1', '000001', ?, ?)",
                              {"C" + QString::number(id), name, time, id}));
}

// Reads a column as the user sees it. A cell with a line edit gives the edit's text, otherwise the
// item's text counts, and a cell with neither gives an empty string, so rows are never skipped and
// the list is as long as the table.
QStringList column(QTableWidget *table, int c)
{
    QStringList texts;
    for (int r = 0; r < table->rowCount(); ++r) {
        if (auto *edit = qobject_cast<QLineEdit *>(table->cellWidget(r, c)))
            texts << edit->text();
        else
            texts << (table->item(r, c) ? table->item(r, c)->text() : QString());
    }
    return texts;
}

// The page hands out no pointer to the dialog it opens, so the search goes through the top-level
// windows. The visibility test passes over a dialog that was closed but is not deleted yet.
// Returns null when none is open.
sendSmsMsgPopForm *openSmsDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<sendSmsMsgPopForm *>(w); d && d->isVisible())
            return d;
    return nullptr;
}
} // namespace

// One emulator serves the whole run, while the scratch company, the tokens, the faults and the
// request log are renewed by init() before each test and each data row. Expected ids and request
// counts can therefore start from nothing in every row.
class TestPersonalDialogs : public QObject
{
    Q_OBJECT
private:
    // g_appConfig points to this object, so a service address or token that a test changes here is
    // what the application code reads next.
    AppConfig config;
    // Lives for one test: made in init() and dropped in cleanup() once the dialogs are gone.
    std::unique_ptr<fixtures::ScratchCompany> company;
    // Owned by the test object as its QObject parent, so nothing deletes it by hand.
    ServiceEmulator *emu = nullptr;

private slots:
    void initTestCase()
    {
        // Comes first because the data functions already look up message texts with
        // getMessageText().
        setMessageCatalogPath(testutil::stageDir() + "/msg.ini");
        g_appConfig = &config;
        emu = new ServiceEmulator(this);
        QVERIFY(emu->loadFixtures());
        // Port 0 lets the system choose a free port, which is why addresses are always built from
        // baseUrl() or port() later on.
        QVERIFY(emu->listen(0));
    }
    void init()
    {
        // The new company is constructed before reset() lets go of an old one, so two would exist
        // side by side if cleanup() had not already emptied the pointer.
        company.reset(new fixtures::ScratchCompany);
        QVERIFY2(company->isOpen(), qPrintable(company->error()));
        fixtures::setSingleShareCompany(config);
        config.personId = QStringLiteral("u1");
        config.companyCode = kCompany;
        config.companyServiceUrl = emu->baseUrl() + ServiceEmulator::companyServicePath(kCompany);
        // First is the access token, second the refresh token. Each row needs its own pair, since
        // a row that renews the token may leave other values in config.
        const auto tokens = emu->issueTokens(kCompany);
        config.accessToken = tokens.first;
        config.refreshToken = tokens.second;
        // A fault or a logged request left over from the row before would change the outcome and
        // the request counts of this one.
        emu->clearFaults();
        emu->clearRequests();
    }
    void cleanup()
    {
        // Deleting a dialog also deletes its own pop-up windows: hold guards, not pointers.
        QList<QPointer<QDialog>> dialogs;
        // All guards are collected before the first deletion. When deleting one dialog takes
        // another with it, that guard turns null, and deleting null does nothing.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w))
                dialogs << d;
        for (const QPointer<QDialog> &d : dialogs)
            delete d.data();
        // The company goes last, so no dialog is left that could still use its database.
        company.reset();
    }

    // ---- template editor -----------------------------------------------------------------

    void editorOpensAndCuts()
    {
        // 256 + 44 = 300 characters. Two different letters show which end is cut: only the first
        // 256, all "c", may remain.
        addTemplate(1, "长", QString(256, 'c') + QString(44, 'd'), "2024-01-01 00:00:00.000");
        ScriptedPromptHandler prompts;
        SmsTemplatePopForm dialog(QStringLiteral("1"));
        QCOMPARE(dialog.nameEdit()->text(), QStringLiteral("长"));
        QCOMPARE(dialog.contentEdit()->toPlainText(), QString(256, 'c'));
        QCOMPARE(dialog.counterLabel()->text(), QStringLiteral("剩余可输入0个字"));
        // There is text, so the font must be upright. The send dialog's test checks the opposite,
        // italic once the text is emptied.
        QVERIFY(!dialog.contentEdit()->font().italic());
        // Pasting in the middle of a full text keeps nothing of the paste.
        dialog.contentEdit()->setPlainText(QString(250, 'a'));
        QTextCursor cursor = dialog.contentEdit()->textCursor();
        cursor.setPosition(100);
        dialog.contentEdit()->setTextCursor(cursor);
        // 250 + 10 = 260 is 4 over the limit of 256. The 150 characters behind the cursor stay
        // whole and the inserted digits lose their last 4, so "012345" remains: 100 + 6 + 150 =
        // 256. The cursor ends at 256, the end of the text, not at 106 behind the digits.
        dialog.contentEdit()->insertPlainText(QStringLiteral("0123456789"));
        QCOMPARE(dialog.contentEdit()->toPlainText(), QString(100, 'a') + "012345" + QString(150, 'a'));
        QCOMPARE(dialog.contentEdit()->textCursor().position(), 256);
        QCOMPARE(dialog.counterLabel()->text(), QStringLiteral("剩余可输入0个字"));
        // Cutting is silent both at opening and when inserting; the counter at 0 is the only sign.
        QVERIFY(prompts.messages.isEmpty());
    }

    void editorSave_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("stored");
        QTest::newRow("no name") << "" << "c" << QStringList{"I0030"} << int(QDialog::Rejected) << "<none>";
        QTest::newRow("no content") << "t" << "" << QStringList{"I0032"} << int(QDialog::Rejected) << "<none>";
        // Only an empty name is refused. Two blanks are accepted and stored untrimmed.
        QTest::newRow("blanks are a name") << "  " << "c" << QStringList{"I0028"} << int(QDialog::Accepted) << "  ";
    }
    void editorSave()
    {
        QFETCH(QString, name);
        QFETCH(QString, content);
        QFETCH(QStringList, codes);
        QFETCH(int, result);
        QFETCH(QString, stored);
        ScriptedPromptHandler prompts;
        // The braces matter: with round brackets, dialog(QString()) would declare a function
        // instead of an object. The empty id opens the editor for a new template, and the first
        // one saved in a fresh company gets smsId 1.
        SmsTemplatePopForm dialog{QString()};
        dialog.nameEdit()->setText(name);
        dialog.contentEdit()->setPlainText(content);
        click(&dialog, "btnSave");
        QCOMPARE(prompts.codes(), codes);
        // A new QDialog already has the result Rejected, so for the refused saves this says only
        // that the dialog was not accepted, not that it closed.
        QCOMPARE(dialog.result(), result);
        QCOMPARE(fixtures::workText("SELECT smsTitle FROM smsInfoTable WHERE smsId = 1"), stored);
        if (result == QDialog::Rejected) {
            // Closing after the failed save without changes asks nothing.
            prompts.clear();
            click(&dialog, "btnClose");
            QVERIFY(prompts.messages.isEmpty());
        }
    }

    void editorCloseCheck_data()
    {
        QTest::addColumn<QString>("newContent");
        QTest::addColumn<int>("answer");          // 0: no question expected
        QTest::addColumn<int>("result");
        // The test sets the text "old" again over the loaded "old". That counts as unchanged, so
        // the check compares contents and does not ask merely because the text was set.
        QTest::newRow("unchanged closes") << "old" << 0 << int(QDialog::Rejected);
        // Accepted does not mean saved here: the dialog closes with it although the change is
        // dropped.
        QTest::newRow("changed, OK drops the change") << "new" << PROMPT_OK << int(QDialog::Accepted);
        // -1 is no dialog result; it tells the test to expect a dialog that is still open.
        QTest::newRow("changed, Cancel stays open") << "new" << PROMPT_CANCEL << -1;
    }
    void editorCloseCheck()
    {
        QFETCH(QString, newContent);
        QFETCH(int, answer);
        QFETCH(int, result);
        addTemplate(3, "t", "old", "2024-01-01 00:00:00.000");
        ScriptedPromptHandler prompts;
        // With 0 no answer is prepared, as no question is expected in that row.
        if (answer)
            prompts.answerNext(QStringLiteral("Q0016"), answer);
        SmsTemplatePopForm dialog(QStringLiteral("3"));
        // The dialog must be shown, because the row that stays open is judged by isVisible().
        dialog.show();
        dialog.contentEdit()->setPlainText(newContent);
        click(&dialog, "btnCancel");
        if (result < 0)
            QVERIFY(dialog.isVisible());
        else
            QCOMPARE(dialog.result(), result);
        // Holds for all three rows: none of the ways through the close check writes to the
        // database.
        QCOMPARE(fixtures::workText("SELECT smsContents FROM smsInfoTable WHERE smsId = 3"), QStringLiteral("old"));
    }

    // ---- template list -------------------------------------------------------------------

    void templateList()
    {
        addTemplate(1, "甲", "c1", "2024-01-01 00:00:00.000");
        addTemplate(2, "乙", "c2", "2024-01-02 00:00:00.000");
        addTemplate(3, "乙", "c3", "2024-01-03 00:00:00.000");
        ScriptedPromptHandler prompts;
        personalCenterFormLo_smsTemplate page;
        QTableWidget *table = page.templateTable();
        // Newest first, so the ids behind the rows are 3, 2, 1.
        QCOMPARE(column(table, 0), (QStringList{"乙", "乙", "甲"}));
        // The same title twice: the link carries the id.
        prompts.answerNext(QStringLiteral("Q0015"), PROMPT_CANCEL);
        // Two rows bear this title, so only the id tells them apart. The first call is answered
        // with Cancel and must leave all three rows; the second one removes id 2 alone.
        page.deleteSmsTemplate(QStringLiteral("2"));
        QCOMPARE(table->rowCount(), 3);
        prompts.answerNext(QStringLiteral("Q0015"), PROMPT_OK);
        page.deleteSmsTemplate(QStringLiteral("2"));
        // The handler collects over both calls: a cancelled question shows nothing after it, a
        // confirmed one is followed by I0003.
        QCOMPARE(prompts.codes(), (QStringList{"Q0015", "Q0015", "I0003"}));
        QCOMPARE(fixtures::workColumn("SELECT smsId FROM smsInfoTable ORDER BY smsId"), (QStringList{"1", "3"}));
        QCOMPARE(column(table, 0), (QStringList{"乙", "甲"}));
        // Editing through the dialog seam moves the template to the top.
        ScopedDialogRunner runner([](QDialog &d) {
            auto &editor = static_cast<SmsTemplatePopForm &>(d);
            editor.nameEdit()->setText(QStringLiteral("甲改"));
            click(&editor, "btnSave");
            return editor.result();
        });
        // Template 1 is the oldest and stands last. Saving gives it a new time, so the list turns
        // from 3, 1 into 1, 3.
        page.editSmsTemplate(QStringLiteral("1"));
        QCOMPARE(column(table, 0), (QStringList{"甲改", "乙"}));
        // A failing delete says so and leaves the list.
        QVERIFY(fixtures::workRun("CREATE TRIGGER keep BEFORE DELETE ON smsInfoTable BEGIN SELECT RAISE(ABORT, 'no'); END"));
        prompts.clear();
        prompts.answerNext(QStringLiteral("Q0015"), PROMPT_OK);
        page.deleteSmsTemplate(QStringLiteral("3"));
        QCOMPARE(prompts.codes(), (QStringList{"Q0015", "I0004"}));
        QCOMPARE(table->rowCount(), 2);
    }

    // ---- send-SMS dialog -----------------------------------------------------------------

    void recipientNumbering()
    {
        ScriptedPromptHandler prompts;
        // When a check fails, the test function returns at once and the delete at its end is not
        // reached. cleanup() then removes the dialog with the other top-level ones.
        auto *dialog = new sendSmsMsgPopForm(Recipients{{"甲", "13800138000"}, {"乙", "--"}, {"丙", "13900139000"}});
        QTableWidget *table = dialog->recipientTable();
        QCOMPARE(column(table, 0), (QStringList{"1", "2", "3"}));
        QCOMPARE(column(table, 2), (QStringList{"13800138000", "--", "13900139000"}));
        // Column 3 holds each row's remove button. Removing the row numbered 2 leaves 1 and 3: the
        // other rows keep their numbers.
        table->cellWidget(1, 3)->findChild<QPushButton *>()->click();
        QCOMPARE(column(table, 0), (QStringList{"1", "3"}));
        click(dialog, "btnAddHolder");
        // The added row gets 4, neither the freed 2 nor its position 3.
        QCOMPARE(column(table, 0), (QStringList{"1", "3", "4"}));
        // Only digits go into a number.
        auto *phone = qobject_cast<QLineEdit *>(table->cellWidget(2, 2));
        // The keys arrive one by one, and the "a" and the "-" are dropped while the digits around
        // them stay.
        QTest::keyClicks(phone, QStringLiteral("13a8-00"));
        QCOMPARE(phone->text(), QStringLiteral("13800"));
        // Enter ends the typing: it presses no row's remove button.
        dialog->show();
        // The key press below should meet a dialog that is really on screen, as it would for a
        // user. In a QDialog push buttons are auto-default, so Enter in a line edit can press one
        // of them, and here that could have been a remove button.
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QTest::keyClick(phone, Qt::Key_Return);
        QCOMPARE(column(table, 0), (QStringList{"1", "3", "4"}));
        QVERIFY(dialog->isVisible());
        delete dialog;
    }

    void sendChecks_data()
    {
        QTest::addColumn<Recipients>("holders");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("arg");
        using L = Recipients;
        QTest::newRow("no recipient") << L() << "hi" << "E0006" << "收信人";
        QTest::newRow("no text") << L{{"甲", "13800138000"}} << "" << "E0006" << "短信内容";
        // Row 2 has no number and row 5 has 10 digits instead of 11. The three 11-digit numbers
        // pass. The message lists row numbers counted from 1, joined by a comma, in one prompt for
        // all failures.
        QTest::newRow("rows 2 and 5 fail")
            << L{{"a", "13800138000"}, {"b", "--"}, {"c", "15000000000"}, {"d", "17000000000"}, {"e", "1600000000"}}
            << "hi" << "I0027" << "2,5";
    }
    void sendChecks()
    {
        QFETCH(Recipients, holders);
        QFETCH(QString, text);
        QFETCH(QString, code);
        QFETCH(QString, arg);
        ScriptedPromptHandler prompts;
        auto *dialog = new sendSmsMsgPopForm(holders);
        dialog->textEdit()->setPlainText(text);
        click(dialog, "btnSendMsg");
        // One prompt per attempt: the first check that fails ends it.
        QCOMPARE(prompts.codes(), QStringList{code});
        QCOMPARE(prompts.messages.first().arg1, arg);
        // The checks run before the dialog enters its sending state, so the user can correct the
        // input and click again.
        QVERIFY(dialog->sendButton()->isEnabled());
        QCOMPARE(emu->requestsTo(ServiceEmulator::companyServicePath(kCompany) + "/api/analyze/sendSMS").size(), 0);
        delete dialog;
    }

    void templatesInTheDialog()
    {
        {
            ScriptedPromptHandler prompts;
            auto *dialog = new sendSmsMsgPopForm(Recipients());
            // Without templates there is nothing to choose. Either the box itself or the widget
            // around it may be the hidden one.
            QVERIFY(dialog->templateBox()->isHidden() || dialog->templateBox()->parentWidget()->isHidden());
            delete dialog;
        }
        addTemplate(1, "旧", "T1", "2024-01-01 00:00:00.000");
        addTemplate(2, "新", "T2", "2024-01-02 00:00:00.000");
        ScriptedPromptHandler prompts;
        auto *dialog = new sendSmsMsgPopForm(Recipients());
        QComboBox *box = dialog->templateBox();
        // Two templates and the leading entry that chooses nothing make 3. Newest first puts T2 at
        // index 1 and T1 at index 2.
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->itemText(0), QStringLiteral("选择模版"));
        QCOMPARE(box->itemText(1), QStringLiteral("新"));
        box->setCurrentIndex(2);                       // empty text: applied
        QCOMPARE(dialog->textEdit()->toPlainText(), QStringLiteral("T1"));
        box->setCurrentIndex(1);                       // still the last template: applied
        QCOMPARE(dialog->textEdit()->toPlainText(), QStringLiteral("T2"));
        // The text now differs from the last applied template, and from here a choice would lose
        // the user's words, so Q0018 is asked first. Cancel keeps the edited text, OK replaces it.
        // A combo box reports only changes of its index, so each step picks another index than the
        // step before.
        dialog->textEdit()->setPlainText(QStringLiteral("T2 edited"));
        prompts.answerNext(QStringLiteral("Q0018"), PROMPT_CANCEL);
        box->setCurrentIndex(2);
        QCOMPARE(dialog->textEdit()->toPlainText(), QStringLiteral("T2 edited"));
        prompts.answerNext(QStringLiteral("Q0018"), PROMPT_OK);
        box->setCurrentIndex(1);
        QCOMPARE(dialog->textEdit()->toPlainText(), QStringLiteral("T2"));
        box->setCurrentIndex(0);                       // the first entry empties the text
        QCOMPARE(dialog->textEdit()->toPlainText(), QString());
        QVERIFY(dialog->textEdit()->font().italic());
        // Two questions in all: the three choices made on an empty or unedited text asked nothing.
        QCOMPARE(prompts.codes(), (QStringList{"Q0018", "Q0018"}));
        delete dialog;
    }

    void sendThroughTheService()
    {
        ScriptedPromptHandler prompts;
        auto *dialog = new sendSmsMsgPopForm(Recipients{{"甲", "13800138000"}, {"乙", "18912345678"}});
        dialog->textEdit()->setPlainText(QStringLiteral("abc 1"));
        click(dialog, "btnSendMsg");
        // The click returns while the request is still out. The button stays disabled until the
        // reply has been handled, which needs the event loop that waitFor() runs.
        QVERIFY(!dialog->sendButton()->isEnabled());
        QVERIFY(testutil::waitFor([&] { return !prompts.messages.isEmpty(); }));
        QCOMPARE(prompts.codes(), QStringList{"I0037"});
        QCOMPARE(prompts.messages.first().text, QStringLiteral("发送短信成功。"));
        QVERIFY(dialog->sendButton()->isEnabled());
        const auto sent = emu->requestsTo(ServiceEmulator::companyServicePath(kCompany) + "/api/analyze/sendSMS");
        // Both recipients go out in a single request, their numbers joined by a comma.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().field("telphone"), QStringLiteral("13800138000,18912345678"));
        delete dialog;
    }

    // A send whose outcome cannot be known (no answer in time, garbage, wrong types, too much,
    // a connection broken mid-reply or closed unanswered, bytes that are not HTTP, an error
    // status) goes out once and says that the SMS may not have been
    // sent; one that never reached the service (nothing listening, a certificate that is not
    // trusted) says what kept it away, and one whose token renewal failed says it was not
    // sent. Always within the send's time, and the button is enabled again.
    void sendFaults_data()
    {
        QTest::addColumn<bool>("renewal"); // the fault hits the token renewal after an expired token
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("where"); // "service", "nothing listening", "self-signed", "expired", "proxy…", "tunnel <status>"
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        // The cause the message names, by what went wrong.
        const QMap<service::Fault, QString> causes{
            {service::Fault::Timeout, QStringLiteral("服务器在1秒内没有响应")},
            {service::Fault::BadReply, QStringLiteral("服务器返回的数据格式不正确")},
            {service::Fault::TooLarge, QStringLiteral("服务器返回的数据超出上限")},
            {service::Fault::ConnectionLost, QStringLiteral("与服务器的连接中断")},
        };
        const QString send = QStringLiteral("发送短信");
        // Shared by all the renewal rows: whatever stopped the renewal, the message is the same
        // and names no cause.
        const QString notSent = getMessageText(QStringLiteral("I0038"), send);
        QTest::newRow("send: status 500") << false << int(Fault::Http500) << "service" << "I0096"
                                          << getMessageText(QStringLiteral("I0096"), send, QStringLiteral("服务器返回错误"));
        QTest::newRow("renewal: status 500") << true << int(Fault::Http500) << "service" << "I0038" << notSent;
        for (const servicefaults::Mode &m : servicefaults::modes()) {
            if (!m.declareLength || m.dead)
                continue; // one 190 MB row is enough here
            // Each mode kept gives two rows. On the send itself the outcome is unknown, so I0096
            // with the cause; on the renewal the SMS was certainly not accepted, so I0038.
            QTest::addRow("send: %s", m.name) << false << int(m.kind) << "service" << "I0096"
                                              << getMessageText(QStringLiteral("I0096"), send, causes.value(m.failure));
            QTest::addRow("renewal: %s", m.name) << true << int(m.kind) << "service" << "I0038" << notSent;
        }
        QTest::newRow("send: service stopped") << false << int(Fault::None) << "nothing listening" << "E0151"
                                               << QStringLiteral("网络连接失败：服务器拒绝连接，请检查网络后重试。");
        // The marker is filled in right here, in the rows below. The "%1" in the proxy texts stays
        // until sendFaults() knows the address of the proxy it started.
        const QString tls = QStringLiteral("无法与服务器建立安全连接：%1。请确认服务器地址无误，或请网络管理员检查网络环境。");
        QTest::newRow("send: self-signed certificate") << false << int(Fault::None) << "self-signed" << "E0150"
                                                       << tls.arg("服务器的证书不受信任（自签名证书）");
        QTest::newRow("send: expired certificate") << false << int(Fault::None) << "expired" << "E0150"
                                                   << tls.arg("服务器的证书已过期");
        // Through a forwarding proxy that answers for the service where it fails it: 502 and 504
        // after it passed the send on leave the SMS's fate unknown, 503 (it could not reach
        // the service) is no send, with what the proxy said; "%1" is the service's server.
        QTest::newRow("send: closed unanswered behind a proxy, its 502")
            << false << int(Fault::CloseUnanswered) << "proxy" << "I0096"
            << getMessageText(QStringLiteral("I0096"), send, QStringLiteral("代理服务器返回错误（HTTP 502）"));
        QTest::newRow("send: answered too late behind a proxy, its 504")
            << false << int(Fault::Delay) << "proxy" << "I0096"
            << getMessageText(QStringLiteral("I0096"), send, QStringLiteral("代理服务器返回错误（HTTP 504）"));
        QTest::newRow("send: service stopped behind a proxy, its 503")
            << false << int(Fault::None) << "proxy, nothing listening" << "E0156"
            << QStringLiteral("已连接到代理服务器，但无法通过代理服务器访问服务器%1：代理服务器返回错误（HTTP 503）。请网络管理员确认代理服务器可以访问该地址。");
        QTest::newRow("renewal: closed unanswered behind a proxy, its 502")
            << true << int(Fault::CloseUnanswered) << "proxy" << "I0038" << notSent;
        // A proxy's 502 to the tunnel request of an https address: no tunnel, so no send.
        QTest::newRow("send: the proxy answers the tunnel request with 502")
            << false << int(Fault::None) << "tunnel 502" << "E0156"
            << QStringLiteral("已连接到代理服务器，但无法通过代理服务器访问服务器%1：代理服务器返回错误（HTTP 502）。请网络管理员确认代理服务器可以访问该地址。");
    }
    void sendFaults()
    {
        QFETCH(bool, renewal);
        QFETCH(int, fault);
        QFETCH(QString, where);
        QFETCH(QString, code);
        QFETCH(QString, text);
        const QString sendPath = ServiceEmulator::companyServicePath(kCompany) + "/api/analyze/sendSMS";
        const QString refreshPath = ServiceEmulator::companyServicePath(kCompany) + "/api/refreshToken";
        // The fetched int shares its name with the helper above; servicefaults::fault() turns it
        // into a full fault.
        emulator::Fault injected = servicefaults::fault(fault);
        // The direct rows give up after 600 ms, so 1500 ms is a timeout for them. Behind the proxy
        // the client waits 3000 ms, which leaves time for the proxy's own 504.
        injected.delayMs = 1500; // of a late answer, past the proxy's wait
        emu->setFault(renewal ? refreshPath : sendPath, injected);
        // The send path refuses the token once, which makes the client call the refresh path,
        // where the injected fault waits. The send is therefore seen once and not repeated.
        if (renewal)
            emu->setFault(sendPath, ::fault(Fault::TokenExpiredOnce));
        // Decides the expected number of SMS requests. The comparison is exact, so "proxy, nothing
        // listening" does not count as reached.
        const bool reached = where == QLatin1String("service") || where == QLatin1String("proxy");
        if (where == QLatin1String("nothing listening"))
            config.companyServiceUrl = servicefaults::deadUrl();
        std::unique_ptr<netfixtures::GatewayInUse> gateway;
        if (where.startsWith(QLatin1String("proxy"))) {
            // Plain "proxy" forwards to the emulator; the other proxy row forwards to the port of
            // an address where nothing listens, which brings out the 503.
            gateway.reset(new netfixtures::GatewayInUse(where == QLatin1String("proxy") ? emu->port()
                                                                                        : quint16(QUrl(servicefaults::deadUrl()).port())));
            config.companyServiceUrl = gateway->server() + ServiceEmulator::companyServicePath(kCompany);
        }
        std::unique_ptr<netfixtures::TunnelAnswerInUse> tunnel;
        if (where.startsWith(QLatin1String("tunnel "))) {
            // mid(7) drops the 7 characters of "tunnel ", so "tunnel 502" gives the status 502.
            tunnel.reset(new netfixtures::TunnelAnswerInUse(where.mid(7).toInt(), emu->port()));
            config.companyServiceUrl = tunnel->server() + ServiceEmulator::companyServicePath(kCompany);
        }
        // Stays empty without a proxy or tunnel. It then also selects the short timeout below and
        // is not needed in the message.
        const QString server = gateway  ? gateway->server()
                               : tunnel ? tunnel->server()
                                        : QString();
        std::unique_ptr<netfixtures::Certificates> certs;
        std::unique_ptr<netfixtures::TlsFront> front;
        // Only "self-signed" and "expired" get past this test, so the choice further down needs to
        // tell just those two apart.
        if (!reached && !tunnel && !where.contains(QLatin1String("nothing listening"))) {
            certs.reset(new netfixtures::Certificates);
            if (!certs->ready())
                QSKIP(qPrintable(certs->error()));
            front.reset(new netfixtures::TlsFront(certs->make(where == QLatin1String("expired") ? netfixtures::Certificates::Expired
                                                                                                 : netfixtures::Certificates::SelfSigned),
                                                  emu->port()));
            config.companyServiceUrl = front->url(ServiceEmulator::companyServicePath(kCompany));
        }
        // The test root is trusted for the rest of the function, so the expired certificate fails
        // for its date and not for its issuer. Rows without certificates install nothing.
        std::unique_ptr<netfixtures::TrustedRoot> root(certs ? new netfixtures::TrustedRoot(certs->root()) : nullptr);
        const QString oldAccess = config.accessToken;
        ScriptedPromptHandler prompts;
        auto *dialog = new sendSmsMsgPopForm(Recipients{{"甲", "13800138000"}});
        dialog->client()->setTimeout(server.isEmpty() ? 600 : 3000); // the proxy answers first
        dialog->textEdit()->setPlainText(QStringLiteral("x"));
        QElapsedTimer clock;
        clock.start();
        click(dialog, "btnSendMsg");
        // While the send is out the button says so and takes no second click.
        if (prompts.messages.isEmpty()) {
            QVERIFY(!dialog->sendButton()->isEnabled());
            QCOMPARE(dialog->sendButton()->text(), QStringLiteral("发送中…"));
        }
        QVERIFY(testutil::waitFor([&] { return !prompts.messages.isEmpty(); }));
        // Above the longest client timeout of 3000 ms with a margin, so a send that waits much
        // longer than its own time is caught.
        QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(prompts.codes(), QStringList{code});
        // Only the proxy and tunnel texts still carry the marker; the others are compared as they
        // are.
        QCOMPARE(prompts.messages.first().text, text.contains(QLatin1String("%1")) ? text.arg(server) : text);
        if (code == QLatin1String("I0096"))
            QVERIFY(prompts.messages.first().text.contains(QStringLiteral("短信可能未发出")));
        QVERIFY(!prompts.messages.first().text.contains(QStringLiteral("成功")));
        // One click, one SMS request at the service, whatever the connection did after it
        // (taken and closed unanswered, bytes that are not HTTP, never answered): nothing
        // sends it again but the user.
        QCOMPARE(emu->requestsTo(sendPath).size(), reached ? 1 : 0);
        QVERIFY(dialog->sendButton()->isEnabled());
        QCOMPARE(dialog->sendButton()->text(), QStringLiteral("发送"));
        QCOMPARE(config.accessToken, oldAccess); // a failed renewal stores no token
        delete dialog;
        config.companyServiceUrl = emu->baseUrl() + ServiceEmulator::companyServicePath(kCompany);
    }

    // Closing while a send is out does not cancel it: the dialog is freed at once, the reply
    // (after a token renewal too) is still handled and its message shown on its own; a
    // service that never answers is told, when the send's time is over, as a send whose
    // outcome is not known.
    void closeWhileWaiting_data()
    {
        QTest::addColumn<bool>("renewal");  // the send meets an expired token, the renewal is slow
        QTest::addColumn<bool>("answered"); // false: the service never answers
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<int>("sends");
        // The third and fourth values belong together: two sends mean one refused for its expired
        // token and one repeated with the new token.
        QTest::newRow("answer after closing") << false << true << QStringList{"I0037"} << 1;
        QTest::newRow("token renewed after closing, sent again") << true << true << QStringList{"I0037"} << 2;
        QTest::newRow("no answer ever") << false << false << QStringList{"I0096"} << 1;
    }
    void closeWhileWaiting()
    {
        QFETCH(bool, renewal);
        QFETCH(bool, answered);
        QFETCH(QStringList, codes);
        QFETCH(int, sends);
        const QString sendPath = ServiceEmulator::companyServicePath(kCompany) + "/api/analyze/sendSMS";
        const QString refreshPath = ServiceEmulator::companyServicePath(kCompany) + "/api/refreshToken";
        // An answer delayed by 300 ms comes after the dialog is closed but within the 600 ms
        // timeout. NoAnswer lets that timeout run out.
        Fault slow = fault(answered ? Fault::Delay : Fault::NoAnswer);
        slow.delayMs = 300;
        // The slow fault sits on the request that is out when the dialog is closed: the renewal if
        // there is one, else the send.
        emu->setFault(renewal ? refreshPath : sendPath, slow);
        if (renewal)
            emu->setFault(sendPath, fault(Fault::TokenExpiredOnce));
        ScriptedPromptHandler prompts;
        // The dialog frees itself after closing, and the guard is how the test notices.
        QPointer<sendSmsMsgPopForm> dialog = new sendSmsMsgPopForm(Recipients{{"甲", "13800138000"}});
        dialog->show();
        dialog->client()->setTimeout(600);
        dialog->textEdit()->setPlainText(QStringLiteral("x"));
        click(dialog, "btnSendMsg");
        // Closing has to wait until the service has the request. Closed earlier, the test would
        // not show what happens to a send that is under way.
        QVERIFY(testutil::waitFor([&] { return !emu->requestsTo(renewal ? refreshPath : sendPath).isEmpty(); }));
        QVERIFY(dialog->client()->busy());
        click(dialog, "btnClose");
        QVERIFY(testutil::waitFor([&] { return dialog.isNull(); }));
        // The dialog is gone and nothing has been reported yet, so the dialog did not wait for the
        // reply before being freed.
        QVERIFY(prompts.messages.isEmpty());
        QVERIFY(testutil::waitFor([&] { return !prompts.messages.isEmpty(); }));
        QCOMPARE(prompts.codes(), codes);
        if (answered) {
            QCOMPARE(prompts.messages.first().text, QStringLiteral("发送短信成功。"));
            // With the dialog freed the message must have no parent, or it would refer to a
            // deleted window.
            QVERIFY(!prompts.messages.first().parent);
        }
        QCOMPARE(emu->requestsTo(sendPath).size(), sends);
        emu->clearFaults();
    }

    // ---- followed holders ----------------------------------------------------------------

    void focusPageActions()
    {
        ScriptedPromptHandler prompts;
        {
            personalCenterFormLo_focusHolder empty(nullptr);
            QCOMPARE(empty.infoLabel()->text(), QStringLiteral("共关注0人"));
            // With nothing selected each button answers with its own message, E0069 for
            // unfollowing and E0028 for sending, and opens no dialog.
            click(&empty, "btnUnFocusHolders");
            click(&empty, "btnSendSmsInfo");
            QCOMPARE(prompts.codes(), (QStringList{"E0069", "E0028"}));
        }
        followHolder(1, "张三", "13800138000", "2024-01-01 00:00:00.000");
        // The empty number is shown as "--" in the page and is passed on that way to the send
        // dialog.
        followHolder(2, "李四", "", "2024-01-02 00:00:00.000");
        followHolder(3, "王五", "13900139000", "2024-01-03 00:00:00.000");
        personalCenterFormLo_focusHolder page(nullptr);
        COMTableWidget *table = page.holderTable();
        // Latest followed first, so holder 1 stands in the last row.
        QCOMPARE(column(table, 1), (QStringList{"王五", "李四", "张三"}));
        QCOMPARE(column(table, 2), (QStringList{"13900139000", "--", "13800138000"}));
        QCOMPARE(page.infoLabel()->text(), QStringLiteral("共关注3人"));
        // The dialog for the checked holders: "--" for the one without a number.
        qobject_cast<QCheckBox *>(table->cellWidget(1, 0))->click();
        // Rows 1 and 2 are 李四 and 张三; 王五 in row 0 stays unchecked and must not appear in the
        // dialog.
        qobject_cast<QCheckBox *>(table->cellWidget(2, 0))->click();
        click(&page, "btnSendSmsInfo");
        sendSmsMsgPopForm *dialog = openSmsDialog();
        QVERIFY(dialog);
        QCOMPARE(column(dialog->recipientTable(), 1), (QStringList{"李四", "张三"}));
        QCOMPARE(column(dialog->recipientTable(), 2), (QStringList{"--", "13800138000"}));
        dialog->close();
        // An unfollow that fails half-way unfollows nothing.
        QVERIFY(fixtures::workRun("CREATE TRIGGER keep BEFORE DELETE ON focusHolderTable WHEN OLD.holderId = 1 "
                                  "BEGIN SELECT RAISE(ABORT, 'no'); END"));
        page.selectAllData(true);
        prompts.clear();
        click(&page, "btnUnFocusHolders");
        QCOMPARE(prompts.codes(), QStringList{"I0034"});
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM focusHolderTable"), QStringLiteral("3"));
        QCOMPARE(table->rowCount(), 3);
        QVERIFY(fixtures::workRun("DROP TRIGGER keep"));
        prompts.clear();
        // Nothing is selected again before this click, so the selection made above has to outlive
        // the failed attempt for all three to go.
        click(&page, "btnUnFocusHolders");
        QCOMPARE(prompts.codes(), QStringList{"I0033"});
        QCOMPARE(table->rowCount(), 0);
        QCOMPARE(page.infoLabel()->text(), QStringLiteral("共关注0人"));
    }

    // ---- about page, log out, data management -------------------------------------------

    void logOut_data()
    {
        QTest::addColumn<int>("answer");
        // The underscore is needed because Qt defines signals as a macro.
        QTest::addColumn<int>("signals_");
        QTest::newRow("OK logs out") << PROMPT_OK << 1;
        QTest::newRow("Cancel changes nothing") << PROMPT_CANCEL << 0;
    }
    void logOut()
    {
        QFETCH(int, answer);
        QFETCH(int, signals_);
        ScriptedPromptHandler prompts;
        // The answer must be waiting before the click, since the question is asked and answered
        // inside it.
        prompts.answerNext(QStringLiteral("Q0010"), answer);
        personalCenterFormLo_aboutTool page;
        QSignalSpy spy(&page, &personalCenterFormLo_aboutTool::doExitToolFromPersonalCenterChild);
        click(&page, "btnExitTool");
        QCOMPARE(spy.size(), signals_);
        // Pressing Enter without reading must not log the user out.
        QVERIFY(prompts.messages.first().cancelIsDefault);
    }

    void aboutDialog()
    {
        config.homepageUrl = QStringLiteral("https://example.invalid/home");
        config.weiboUrl = QStringLiteral("https://example.invalid/weibo");
        QList<QUrl> opened;
        // Takes the place of the system's browser, so no page is really opened. The lambda refers
        // to the local list and is therefore unset again before the test ends.
        MainWindow::setUrlOpener([&](const QUrl &url) { opened << url; return true; });
        personalCenterFormLo_aboutTool page;
        click(&page, "btnAboutCorvane");
        aboutCorvanePopForm *dialog = nullptr;
        // The dialog is open when the click returns, and the page gives out no pointer, so it is
        // found among the top-level windows.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<aboutCorvanePopForm *>(w))
                dialog = d;
        QVERIFY(dialog);
        QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(dialog->qrCodeLabel()->isHidden());
        click(dialog, "btnWeChat");
        QVERIFY(!dialog->qrCodeLabel()->isHidden());
        // The order of these two clicks is the order expected in the list: home page, then weibo.
        click(dialog, "btnIe");
        click(dialog, "btnMicroBlog");
        MainWindow::setUrlOpener(nullptr);
        QCOMPARE(opened, (QList<QUrl>{QUrl(config.homepageUrl), QUrl(config.weiboUrl)}));
        QPointer<aboutCorvanePopForm> guard(dialog);
        click(dialog, "btnClose");
        // Delete-on-close frees the dialog through the event loop, not inside the click, so the
        // test has to wait for it.
        QVERIFY(testutil::waitFor([&] { return guard.isNull(); }));
    }

    void dataManagementOpensTheCentre()
    {
        ScriptedPromptHandler prompts;
        holderDataManage page("00");
        QSignalSpy spy(&page, &holderDataManage::sendPersonCenterSignalFromSub);
        auto *b = page.findChild<QPushButton *>(QStringLiteral("btnGroupManage"));
        QCOMPARE(b->text(), QStringLiteral("股东分组管理"));
        b->click();
        // The page only emits the signal; opening the centre is left to whoever is connected to
        // it.
        QCOMPARE(spy.size(), 1);
        QVERIFY(prompts.messages.isEmpty());
    }
};

LUMO_TEST_MAIN(TestPersonalDialogs)
#include "tst_personal_dialogs.moc"
