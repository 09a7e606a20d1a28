// The personal centre without widgets: the SMS template store and the followed-holder queries
// over a scratch company, the SMS text rules as tables, and the send exchange against the
// service emulator (token renewal once per send, tokens stored sealed, nothing of the request
// in the log, a dropped request silent).
#include "fixtures/companydb.h"
#include "testutil/testutil.h"

#include "DBSrc/dbpersonalcenter.h"
#include "DBSrc/dbsmstemplatepop.h"
#include "InterfaceHttps/lumosendsmshttp.h"
#include "common/AppConfig.h"
#include "common/Messages.h"
#include "common/SmsText.h"
#include "common/constants.h"
#include "platform/secrets/secretstore.h"
#include "serviceemulator.h"

#include <QDirIterator>
#include <QSignalSpy>
#include <memory>

using emulator::Fault;
using emulator::ServiceEmulator;

namespace {
// Code and message stay empty for the kinds used here without them, TokenExpiredOnce and NoAnswer;
// Refuse passes both.
Fault fault(Fault::Kind kind, const QString &code = QString(), const QString &msg = QString())
{
    Fault f;
    f.kind = kind;
    f.errorCode = code;
    f.errorMsg = msg;
    return f;
}

// The followed-holder calls below get a user but no stock code, so this has to be the stock that
// the configured company makes current. The SQL texts in focusListRows_data() repeat it, and 'u1'
// for kUser, as literals; change them together.
const QString kStock = QStringLiteral("000001");
const QString kUser = QStringLiteral("u1");
const QString kCompany = QStringLiteral("600999");

// Flattens each template to "id|title" so a whole list compares in one step. It also deletes the
// items, so the list passed in must not be used afterwards.
QStringList templateRows(const QList<QCOM_SmsTemplateItem *> &list)
{
    QStringList rows;
    for (const QCOM_SmsTemplateItem *t : list)
        rows << t->smsId + "|" + t->smsTitle;
    qDeleteAll(list);
    return rows;
}

// Saves with an empty id and returns the id that the store assigned, as text. The item lives on
// this stack frame; an empty return counts as a failed save in templateOrder().
QString saveTemplate(const QString &title, const QString &content = QStringLiteral("内容"))
{
    dbSmsTemplatePop db;
    QCOM_SmsTemplateItem item{QString(), title, content};
    return db.saveSmsTemplate(&item);
}

// A holder known to the register: one identity row, its types, optionally followed.
void addHolder(int holderId, const QString &name, const QString &phone, const QStringList &types)
{
    // QVERIFY returns only from this helper, not from the test that called it: the test is marked
    // failed but runs on. The certificate id is derived from the holder id, so holder 3 becomes
    // "C3", and follow() builds the same value.
    QVERIFY(fixtures::workRun("INSERT INTO holderInfoTable (certificateId, accountName, telephone, currentAddress, "
                              "postalcode, holderId, regionName) VALUES (?, ?, ?, ?, ?, ?, ?)",
                              {"C" + QString::number(holderId), name, phone, "地址" + QString::number(holderId), "100000",
                               holderId, "北京"}));
    // Every type gets the code '01', so this helper cannot show an order by code;
    // focusListRows_data() writes its own type rows for that. An empty list leaves the holder
    // without a type row.
    for (const QString &t : types)
        QVERIFY(fixtures::workRun("INSERT INTO holderTypeTable (certificateId, accountName, holderTypeCode, "
                                  "holderTypeName, holderId) VALUES (?, ?, '01', ?, ?)",
                                  {"C" + QString::number(holderId), name, t, holderId}));
}

// Writes the follow row alone and needs no register entry, which is how unfollow() uses it. The
// time is text with the largest unit first, so sorting it as text also sorts it by time.
void follow(int holderId, const QString &name, const QString &user, const QString &stock, const QString &time)
{
    QVERIFY(fixtures::workRun("INSERT INTO focusHolderTable (certificateId, accountName, userId, stockCode, "
                              "focusDateTime, holderId) VALUES (?, ?, ?, ?, ?, ?)",
                              {"C" + QString::number(holderId), name, user, stock, time, holderId}));
}

// Joins the fields with '|' so that empty ones stay visible: a holder without telephone and job
// reads "name|||types|id". Like templateRows(), it deletes the items it was given.
QStringList focusRows(const QList<QCOM_FocusHolderItem *> &list)
{
    QStringList rows;
    for (const QCOM_FocusHolderItem *h : list)
        rows << QStringList{h->accountName, h->telephone, h->jobName, h->holderTypeName, h->holderId}.join('|');
    qDeleteAll(list);
    return rows;
}

// Joins all readable files below the log folder, including what earlier tests wrote. A missing
// folder or an unreadable file gives no error, just less text, so a caller that checks for absence
// should first know the result is not empty.
QString logText()
{
    QString text;
    QDirIterator it(QDir::homePath() + "/Documents/LumoAnalyze Logs", QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(f.readAll());
    }
    return text;
}
} // namespace

// One emulator serves the whole run, while Qt Test calls init() and cleanup() around each data
// row, so each row gets a new scratch company, new tokens and an empty request record. Code under
// test finds its settings through g_appConfig, which points at the config member.
class TestPersonalQueries : public QObject
{
    Q_OBJECT
private:
    // Lives as long as the test object because g_appConfig keeps its address. init() overwrites
    // the fields it names for each row; a test that changes another field has to put it back
    // itself.
    AppConfig config;
    // reset(new ...) builds the new object before it destroys the old one, so cleanup() empties
    // the pointer first; that way two scratch companies never exist side by side.
    std::unique_ptr<fixtures::ScratchCompany> company;
    ServiceEmulator *emu = nullptr;

    // The same path is used to set a fault and to look up recorded requests, so both refer to the
    // same route.
    QString sendPath() const { return ServiceEmulator::companyServicePath(kCompany) + "/api/analyze/sendSMS"; }
    QString refreshPath() const { return ServiceEmulator::companyServicePath(kCompany) + "/api/refreshToken"; }

    // Runs one send; the code it ended with ("" for a silent end).
    QString send(LumoSendSmsHttp &client, const QStringList &numbers, const QString &text)
    {
        // The spy must exist before the request starts. wait() counts only signals that arrive
        // while it runs, so one emitted inside sendSmsMessageRequest() itself would end in a
        // timeout; even an immediate refusal has to be reported from the event loop.
        QSignalSpy done(&client, &LumoSendSmsHttp::sendFinished);
        client.sendSmsMessageRequest(numbers, text);
        if (!done.wait(10000))
            return QStringLiteral("<none>");
        return done.first().first().toString();
    }
    // Column names cannot be bound as SQL parameters, so the name is put into the text; callers
    // pass literals. The query has no WHERE because init() writes a single login row.
    QString storedToken(const char *column)
    {
        return secrets::unprotectFromHex(fixtures::workText(QStringLiteral("SELECT %1 FROM systemBaseInfoTable").arg(column)));
    }

private slots:
    void initTestCase()
    {
        setMessageCatalogPath(testutil::stageDir() + "/msg.ini");
        // The database classes and the HTTP client are built without a settings argument, so this
        // pointer has to be set before the first test uses them.
        g_appConfig = &config;
        emu = new ServiceEmulator(this);
        QVERIFY(emu->loadFixtures());
        // Port 0 asks for any free port, so init() takes the address from baseUrl() and no port is
        // fixed in the tests.
        QVERIFY(emu->listen(0));
    }
    void init()
    {
        // Each row starts from a new database, so ids and follow rows left by one row cannot
        // change the result of the next.
        company.reset(new fixtures::ScratchCompany);
        QVERIFY2(company->isOpen(), qPrintable(company->error()));
        fixtures::setSingleShareCompany(config);
        // These assignments come after setSingleShareCompany(), so they win over whatever it put
        // into the same fields.
        config.personId = kUser;
        config.companyCode = kCompany;
        // Built from the same companyServicePath(kCompany) as sendPath() and refreshPath(); if
        // they differed, the lookups in the request record would find nothing.
        config.companyServiceUrl = emu->baseUrl() + ServiceEmulator::companyServicePath(kCompany);
        // The pair is access token first, refresh token second. Issuing it through the emulator
        // makes it one that the emulator knows for this company.
        const auto tokens = emu->issueTokens(kCompany);
        config.accessToken = tokens.first;
        config.refreshToken = tokens.second;
        // The login row holds the same tokens as config, sealed, so memory and database agree at
        // the start. The tests for a refused or dropped renewal depend on that when they expect
        // both to be unchanged.
        QVERIFY(fixtures::workRun("INSERT INTO systemBaseInfoTable (userCode, companyCode, accessToken, refreshToken) "
                                  "VALUES ('u1', ?, ?, ?)",
                                  {kCompany, secrets::protectToHex(tokens.first), secrets::protectToHex(tokens.second)}));
        // A fault set by the row before, such as a refused renewal, would otherwise leak into this
        // one, and request counts such as "exactly one send" must start from zero.
        emu->clearFaults();
        emu->clearRequests();
    }
    void cleanup() { company.reset(); }

    // ---- template store ------------------------------------------------------------------

    void templateIds_data()
    {
        // The ids are strings, as the template items carry them, although the next one is worked
        // out by number.
        QTest::addColumn<QStringList>("stored");   // ids already in the table
        QTest::addColumn<QString>("expected");
        QTest::newRow("first template") << QStringList() << "1";
        QTest::newRow("second template") << QStringList{"1"} << "2";
        // Compared as text, the highest of these ids would be "9" and the next would be 10, which
        // is taken. Compared as numbers the highest is 10, so the new template gets 11.
        QTest::newRow("eleven after ten (numbers, not text)") << QStringList{"9", "10", "2"} << "11";
    }
    void templateIds()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, expected);
        // The rows are written directly because saveSmsTemplate() chooses ids itself and could not
        // produce this set.
        for (const QString &id : stored)
            QVERIFY(fixtures::workRun("INSERT INTO smsInfoTable (smsId, smsTitle, smsContents, smsDateTime) "
                                      "VALUES (?, 't', 'c', '2020-01-01 00:00:00.000')",
                                      {id}));
        QCOMPARE(saveTemplate(QStringLiteral("新模板")), expected);
        // Reading the title back under the returned id shows that the row was stored under that
        // id, not just that the id was computed.
        QCOMPARE(fixtures::workText("SELECT smsTitle FROM smsInfoTable WHERE smsId = ?", {expected.toInt()}),
                 QStringLiteral("新模板"));
    }

    void templateOrder_data()
    {
        QTest::addColumn<QString>("edit");      // id edited after the three saves ("" none)
        QTest::addColumn<QStringList>("order");
        // The titles are saved in the order 1, 2, 3, so the latest save stands first and the list
        // reads 3, 2, 1.
        QTest::newRow("newest save first") << QString() << QStringList{"3|三", "2|二", "1|一"};
        // The edit gives template 1 a newer time but keeps its id, so it passes 3 and 2, which
        // stay in their order.
        QTest::newRow("an edited template moves to the top") << "1" << QStringList{"1|一改", "3|三", "2|二"};
    }
    void templateOrder()
    {
        QFETCH(QString, edit);
        QFETCH(QStringList, order);
        for (const char *t : {"一", "二", "三"}) {
            QVERIFY(!saveTemplate(QString::fromUtf8(t)).isEmpty());
            // Two saves with the same time would leave their order open. The pause also follows
            // the third save, so an edit made next is later than all three.
            QTest::qWait(3); // save times differ by milliseconds
        }
        dbSmsTemplatePop db;
        if (!edit.isEmpty()) {
            QCOM_SmsTemplateItem item{edit, QStringLiteral("一改"), QStringLiteral("新内容")};
            // The return value is the number of templates changed: 1 here, and 0 further down once
            // the template has been deleted.
            QCOMPARE(db.updateSmsTemplate(&item), 1);
        }
        QCOMPARE(templateRows(dbPersonalCenter().getSmsTemplateList()), order);
        // An empty id asks for all templates. Both classes must give the same order, and each call
        // must return items of its own, because templateRows() deletes them.
        QCOMPARE(templateRows(db.getSmsTemplateList(QString())), order);
        // One template by id carries its content.
        const QList<QCOM_SmsTemplateItem *> one = db.getSmsTemplateList(QStringLiteral("2"));
        QCOMPARE(one.size(), 1);
        QCOMPARE(one.first()->smsContents, QStringLiteral("内容"));
        // This list did not go through templateRows(), so it has to be freed here.
        qDeleteAll(one);
        // A template removed meanwhile is not reported as saved.
        QCOMPARE(dbPersonalCenter().deleteSmsTemplateInfoById(QStringLiteral("2")), 1);
        QCOM_SmsTemplateItem gone{QStringLiteral("2"), QStringLiteral("x"), QStringLiteral("y")};
        // The update must not create the row again: it reports 0, which lets a caller tell a
        // vanished template from a saved one.
        QCOMPARE(db.updateSmsTemplate(&gone), 0);
    }

    // ---- followed holders ----------------------------------------------------------------

    void focusList_data()
    {
        QTest::addColumn<QStringList>("expected");
        // The latest follow comes first: holder 3 from 3 January, 2 from 2 January, 1 from 1
        // January. Several jobs or types are joined with commas within one row, and missing values
        // leave an empty field.
        QTest::newRow("seeded") << QStringList{"王五|13900000003||个人|3", "李四|||机构,个人|2",
                                               "张三|13900000001|董事,董事会秘书|个人|1"};
    }
    void focusList()
    {
        QFETCH(QStringList, expected);
        addHolder(1, QStringLiteral("张三"), QStringLiteral("13900000001"), {QStringLiteral("个人")});
        addHolder(2, QStringLiteral("李四"), QString(), {QStringLiteral("机构"), QStringLiteral("个人")});
        addHolder(3, QStringLiteral("王五"), QStringLiteral("13900000003"), {QStringLiteral("个人")});
        addHolder(4, QStringLiteral("赵六"), QString(), {});                  // no type row: not listed
        // Holder 5 is complete, with a register entry and a type, so only the user or the stock of
        // its follow rows can keep it out of the list.
        addHolder(5, QStringLiteral("孙七"), QString(), {QStringLiteral("个人")});
        // These rows carry a name and no holder id, so a holder's jobs can only be found by the
        // name.
        QVERIFY(fixtures::workRun("INSERT INTO manageInfoTable (personName, jobName) VALUES ('张三', '董事'), "
                                  "('张三', '董事会秘书')"));
        follow(1, QStringLiteral("张三"), kUser, kStock, "2024-01-01 10:00:00.000");
        follow(2, QStringLiteral("李四"), kUser, kStock, "2024-01-02 10:00:00.000");
        follow(3, QStringLiteral("王五"), kUser, kStock, "2024-01-03 10:00:00.000");
        // This is the newest follow with the right user and stock, so it would stand at the top if
        // a holder without a type were listed.
        follow(4, QStringLiteral("赵六"), kUser, kStock, "2024-01-04 10:00:00.000");
        follow(5, QStringLiteral("孙七"), QStringLiteral("u2"), kStock, "2024-01-05 10:00:00.000"); // another user
        follow(5, QStringLiteral("孙七"), kUser, QStringLiteral("200001"), "2024-01-05 10:00:00.000"); // another stock
        QCOMPARE(focusRows(dbPersonalCenter().getFocusHolderList(kUser)), expected);
    }

    // The list reads no holdings: a followed holder is listed whatever it holds or no longer
    // holds. Holders followed at one moment (a batch) come by certificate id; a holder's types in
    // the order of their codes; each register identity of a holder id is a row.
    void focusListRows_data()
    {
        // focusListRows() runs the statements in the given order, after it has written holder 1.
        // Each row adds only what its case needs.
        QTest::addColumn<QStringList>("statements"); // beside 张三 (1), followed first, holding at both dates
        QTest::addColumn<QStringList>("expected");
        const QString lisi = QStringLiteral("INSERT INTO holderInfoTable (certificateId, accountName, telephone, holderId, "
                                            "regionName) VALUES ('C2', '李四', '13900000002', 2, '上海')");
        const QString lisiType = QStringLiteral("INSERT INTO holderTypeTable (certificateId, accountName, holderTypeCode, "
                                                "holderTypeName, holderId) VALUES ('C2', '李四', '02', '个人', 2)");
        const QString lisiFollowed = QStringLiteral("INSERT INTO focusHolderTable (certificateId, accountName, userId, "
                                                    "stockCode, focusDateTime, holderId) VALUES ('C2', '李四', 'u1', "
                                                    "'000001', '2024-02-01 10:00:00.000', 2)");
        // Holder 2 holds only at 2024-03-31, while holder 1 also holds at 2024-06-30. A list
        // limited to the latest date would lose holder 2.
        const QString lisiHolds = QStringLiteral("INSERT INTO holdingDetailTable (certificateId, accountName, stockCode, "
                                                 "currentAnalyzeDate, totalCount, holderId) VALUES ('C2', '李四', '000001', "
                                                 "'2024-03-31', 500, 2)");
        const QString zhangsan = QStringLiteral("张三|13900000001||个人|1");
        const QString lisiRow = QStringLiteral("李四|13900000002||个人|2");
        QTest::newRow("last held at an older date") << QStringList{lisi, lisiType, lisiFollowed, lisiHolds}
                                                    << QStringList{lisiRow, zhangsan};
        // Holder 2 has no holding row at all here, yet the expected list is the same as in the row
        // above.
        QTest::newRow("in no register") << QStringList{lisi, lisiType, lisiFollowed} << QStringList{lisiRow, zhangsan};
        // C3 is inserted before C2 with the same follow time, so insertion order would put holder
        // 3 first. Certificate order puts C2 first, and the older follow of holder 1 comes last.
        QTest::newRow("followed in one batch")
            << QStringList{QStringLiteral("INSERT INTO holderInfoTable (certificateId, accountName, holderId) VALUES "
                                          "('C3', '王五', 3), ('C2', '李四', 2)"),
                           QStringLiteral("INSERT INTO holderTypeTable (certificateId, accountName, holderTypeCode, "
                                          "holderTypeName, holderId) VALUES ('C3', '王五', '02', '个人', 3), "
                                          "('C2', '李四', '02', '个人', 2)"),
                           QStringLiteral("INSERT INTO focusHolderTable (certificateId, accountName, userId, stockCode, "
                                          "focusDateTime, holderId) VALUES ('C3', '王五', 'u1', '000001', "
                                          "'2024-02-01 10:00:00.000', 3), ('C2', '李四', 'u1', '000001', "
                                          "'2024-02-01 10:00:00.000', 2)"),
                           lisiHolds}
            << QStringList{QStringLiteral("李四|||个人|2"), QStringLiteral("王五|||个人|3"), zhangsan};
        // Code 05 is inserted before 01, so the expected text, with the type of 01 in front, can
        // only come from sorting by code.
        QTest::newRow("types in code order")
            << QStringList{lisi,
                           QStringLiteral("INSERT INTO holderTypeTable (certificateId, accountName, holderTypeCode, "
                                          "holderTypeName, holderId) VALUES ('C2', '李四', '05', '基金', 2), "
                                          "('C2', '李四', '01', '机构', 2)"),
                           lisiFollowed}
            << QStringList{QStringLiteral("李四|13900000002||机构,基金|2"), zhangsan};
        // D2 has neither a type row nor a follow row of its own, but is listed with the type of
        // holder 2. Both must therefore be matched by holder id, not by certificate; C2 comes
        // before D2.
        QTest::newRow("two register identities under one holder id")
            << QStringList{lisi, lisiType, lisiFollowed,
                           QStringLiteral("INSERT INTO holderInfoTable (certificateId, accountName, telephone, holderId) "
                                          "VALUES ('D2', '李四', '13900000022', 2)")}
            << QStringList{lisiRow, QStringLiteral("李四|13900000022||个人|2"), zhangsan};
    }
    void focusListRows()
    {
        QFETCH(QStringList, statements);
        QFETCH(QStringList, expected);
        addHolder(1, QStringLiteral("张三"), QStringLiteral("13900000001"), {QStringLiteral("个人")});
        // Followed a month before the holders that the statements add, so holder 1 is the last row
        // of each expected list.
        follow(1, QStringLiteral("张三"), kUser, kStock, "2024-01-01 10:00:00.000");
        for (const char *date : {"2024-03-31", "2024-06-30"})
            QVERIFY(fixtures::workRun("INSERT INTO holdingDetailTable (certificateId, accountName, stockCode, "
                                      "currentAnalyzeDate, totalCount, holderId) VALUES ('C1', '张三', ?, ?, 1000, 1)",
                                      {kStock, QString::fromLatin1(date)}));
        // The SQL text is the failure message, because one loop runs the statements of all cases.
        // qAsConst keeps the range loop from detaching the list.
        for (const QString &sql : qAsConst(statements))
            QVERIFY2(fixtures::workRun(sql), qPrintable(sql));
        QCOMPARE(focusRows(dbPersonalCenter().getFocusHolderList(kUser)), expected);
    }

    void unfollow_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("failFor");   // a holder id whose delete is made to fail ("" none)
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("remaining"); // userId/stockCode/holderId rows left
        // Rows 1 and 2 of this user and stock go. Holder 1 stays under u1/200001 and u2/000001, so
        // a delete by holder id alone would fail this case.
        QTest::newRow("only this user's rows of the current stock")
            << QStringList{"1", "2"} << QString() << 1 << QStringList{"u1/000001/3", "u1/200001/1", "u2/000001/1"};
        // The delete for holder 2 is refused, and holder 1, named before it, must still be there
        // afterwards. All five rows remain and the result is 0.
        QTest::newRow("a failure half-way changes nothing")
            << QStringList{"1", "2", "3"} << "2" << 0
            << QStringList{"u1/000001/1", "u1/000001/2", "u1/000001/3", "u1/200001/1", "u2/000001/1"};
    }
    void unfollow()
    {
        QFETCH(QStringList, ids);
        QFETCH(QString, failFor);
        QFETCH(int, result);
        QFETCH(QStringList, remaining);
        for (int id : {1, 2, 3})
            follow(id, "H" + QString::number(id), kUser, kStock, "2024-01-01 10:00:00.000");
        // These two rows differ from the first follow of holder 1 in just the user and just the
        // stock, so each condition of the delete is tested separately.
        follow(1, "H1", QStringLiteral("u2"), kStock, "2024-01-01 10:00:00.000");
        follow(1, "H1", kUser, QStringLiteral("200001"), "2024-01-01 10:00:00.000");
        // RAISE(ABORT) makes the delete fail but undoes only that one statement; bringing back
        // rows deleted earlier takes a rollback by the code under test. SQLite accepts no bound
        // parameters in a trigger, so the id is put into the text as a number.
        if (!failFor.isEmpty())
            QVERIFY(fixtures::workRun(QStringLiteral("CREATE TRIGGER failUnfollow BEFORE DELETE ON focusHolderTable "
                                                     "WHEN OLD.holderId = %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                          .arg(failFor.toInt())));
        // The result is a success flag, not a count: removing two holders gives 1.
        QCOMPARE(dbPersonalCenter().deleteFocusHolders(ids, kUser), result);
        // ORDER BY 1 sorts by the joined text, so the expected lists have to be written in that
        // order.
        QCOMPARE(fixtures::workColumn("SELECT userId || '/' || stockCode || '/' || holderId FROM focusHolderTable "
                                      "ORDER BY 1"),
                 remaining);
    }

    // ---- text rules ----------------------------------------------------------------------

    void lengthRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("expected");
        // The limit is 256 characters; these two strings sit one below it and exactly on it.
        const QString a255(255, 'a');
        const QString a256(256, 'a');
        QTest::newRow("within the limit unchanged") << a256 << 256 << a256;
        QTest::newRow("typing at the end") << a256 + "b" << 257 << a256;
        // 255 + 3 makes 258, two too many. The two characters before the cursor, "yz", are removed
        // and "x" stays.
        QTest::newRow("pasting at the end keeps what fits") << a255 + "xyz" << 258 << a255 + "x";
        // 100 + 3 + 155 makes 258 with the cursor at 103, right after the pasted text. Removing
        // two before the cursor takes "YZ" and leaves the old text behind it whole; cutting at the
        // end would have lost two of the "b".
        QTest::newRow("pasting in the middle") << QString(100, 'a') + "XYZ" + QString(155, 'b') << 103
                                               << QString(100, 'a') + "X" + QString(155, 'b');
        // With the cursor at 0 there is nothing in front of it to remove, so the 44 extra
        // characters go from the end.
        QTest::newRow("a stored 300-character text opened (cursor 0) keeps its start")
            << QString(256, 'c') + QString(44, 'd') << 0 << QString(256, 'c');
    }
    void lengthRule()
    {
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(QString, expected);
        const QString cut = smstext::limitAtCursor(text, cursor);
        QCOMPARE(cut, expected);
        // Counts from the shortened text, not from the input. Each expected text here is exactly
        // 256 long, so the message says 0 in each row.
        QCOMPARE(smstext::remainingText(cut.size()),
                 QStringLiteral("剩余可输入%1个字").arg(256 - expected.size()));
    }

    void closeCheck_data()
    {
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("content");
        // The base values are what the dialog compares with: empty for a new template, the stored
        // text for an edit.
        QTest::addColumn<QString>("baseName");
        QTest::addColumn<QString>("baseContent");
        QTest::addColumn<bool>("asks");
        QTest::newRow("new and empty") << true << "" << "" << "" << "" << false;
        QTest::newRow("new with a name") << true << "t" << "" << "" << "" << true;
        // A new template does not ask merely because it has text; what counts is a difference from
        // the base, and here both fields equal it.
        QTest::newRow("unchanged after a failed save") << true << "t" << "c" << "t" << "c" << false;
        QTest::newRow("edit unchanged") << false << "t" << "c" << "t" << "c" << false;
        QTest::newRow("edit changed") << false << "t" << "c2" << "t" << "c" << true;
        // Clearing both fields of a stored template is a change like any other, so empty input
        // alone does not suppress the question.
        QTest::newRow("edit emptied") << false << "" << "" << "t" << "c" << true;
    }
    void closeCheck()
    {
        QFETCH(bool, isNew);
        QFETCH(QString, name);
        QFETCH(QString, content);
        QFETCH(QString, baseName);
        QFETCH(QString, baseContent);
        QFETCH(bool, asks);
        QCOMPARE(smstext::closeNeedsQuestion(isNew, name, content, baseName, baseContent), asks);
    }

    void recipients_data()
    {
        // The numbers are the visible row numbers and need not start at 1 or be without gaps.
        // phones runs parallel to them, so entry i belongs to row numbers[i], and the failing text
        // names row numbers, not positions.
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<QStringList>("phones");
        QTest::addColumn<int>("next");
        QTest::addColumn<QString>("failing");
        QTest::newRow("none") << QList<int>() << QStringList() << 1 << "";
        // The next number is the highest plus one, so 3 gives 4. Counting the rows would give 3,
        // which is still in use.
        QTest::newRow("row 2 of 3 removed, add gives 4")
            << QList<int>{1, 3} << QStringList{"13800138000", "18912345678"} << 4 << "";
        // Row 2 fails for its 128 prefix and row 5 because it has ten digits instead of eleven;
        // 147 and 177 are accepted.
        QTest::newRow("rows 2 and 5 fail")
            << QList<int>{1, 2, 3, 4, 5}
            << QStringList{"13800138000", "12800138000", "14700000000", "17700000000", "1380013800"} << 6 << "2,5";
        // The product's pattern is kept as given: its class also holds "|", which the digit-only
        // number field never lets through.
        QTest::newRow("16, twelve digits and '--' fail")
            << QList<int>{7, 8, 9, 10, 11}
            << QStringList{"16800138000", "138001380001", "--", "1|800138000", "15800138000"} << 12 << "7,8,9";
    }
    void recipients()
    {
        QFETCH(QList<int>, numbers);
        QFETCH(QStringList, phones);
        QFETCH(int, next);
        QFETCH(QString, failing);
        QCOMPARE(smstext::nextRecipientNumber(numbers), next);
        QCOMPARE(smstext::failingRows(numbers, phones), failing);
    }

    void templateChoice_data()
    {
        QTest::addColumn<QString>("text");
        // The text that the last chosen template put into the field, empty if none was applied.
        // Comparing with it tells untouched template text from the user's own words.
        QTest::addColumn<QString>("lastApplied");
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("asks");
        QTest::newRow("empty text") << "" << "" << "T2" << false;
        QTest::newRow("still the last template") << "T1" << "T1" << "T2" << false;
        // The field already equals the chosen content, so nothing would be lost although it
        // differs from the last template.
        QTest::newRow("already this template's text") << "T2" << "T1" << "T2" << false;
        QTest::newRow("edited by the user") << "T1 changed" << "T1" << "T2" << true;
        QTest::newRow("typed by the user") << "hello" << "" << "T2" << true;
    }
    void templateChoice()
    {
        QFETCH(QString, text);
        QFETCH(QString, lastApplied);
        QFETCH(QString, content);
        QFETCH(bool, asks);
        // Only Ask is told apart; any other result counts as no question.
        QCOMPARE(smstext::chooseTemplate(text, lastApplied, content) == smstext::TemplateChoice::Ask, asks);
    }

    // ---- the exchange --------------------------------------------------------------------

    void sendFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("encoded");
        // The blank has to be sent as %20, not as the '+' that form encoding also allows.
        QTest::newRow("a blank") << "abc 1" << QByteArray("abc%201");
        // Each of the two characters is three bytes in UTF-8, which makes six escapes.
        QTest::newRow("Chinese") << "您好" << QByteArray("%E6%82%A8%E5%A5%BD");
        // Sent raw, '&' would end the field, '+' would be read as a blank and '%' would start an
        // escape, so the service would receive a different text.
        QTest::newRow("form characters") << "a&b=c+d%" << QByteArray("a%26b%3Dc%2Bd%25");
    }
    void sendFields()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, encoded);
        LumoSendSmsHttp client;
        const QStringList numbers{"13800138000", "18912345678"};
        QCOMPARE(send(client, numbers, text), QStringLiteral("I0037"));
        const auto requests = emu->requestsTo(sendPath());
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().field("accessToken"), config.accessToken);
        QCOMPARE(requests.first().field("telphone"), QStringLiteral("13800138000,18912345678"));
        QCOMPARE(requests.first().field("content"), text);
        // field() returns the decoded value, so the escapes can only be checked on the raw body.
        // endsWith also requires content to be the last field.
        QVERIFY(requests.first().body.endsWith("&content=" + encoded));
        QCOMPARE(requests.first().form.first().first, QStringLiteral("accessToken"));
        // Neither the token nor the numbers nor the text reach the log.
        const QString log = logText();
        // With an empty log the checks below would pass without proving anything.
        QVERIFY(!log.isEmpty());
        for (const QString &secret : {config.accessToken, QStringLiteral("13800138000"), text})
            QVERIFY2(!log.contains(secret), qPrintable(secret));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("numbers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("foreignToken");
        QTest::newRow("no numbers") << "" << "x" << false;
        QTest::newRow("no text") << "13800138000" << "" << false;
        QTest::newRow("a token of another company") << "13800138000" << "x" << true;
    }
    void refusals()
    {
        QFETCH(QString, numbers);
        QFETCH(QString, text);
        QFETCH(bool, foreignToken);
        // The emulator issues this token for another company, so the send cannot succeed with it.
        // The renewal is refused as well, because a successful one would replace the token and
        // hide the case.
        if (foreignToken) {
            config.accessToken = emu->issueTokens(QStringLiteral("000001")).first;
            emu->setFault(refreshPath(), fault(Fault::Refuse, "error.00007", "refreshToken无效"));
        }
        LumoSendSmsHttp client;
        // An empty string becomes an empty list, not a list with one empty number.
        QCOMPARE(send(client, numbers.isEmpty() ? QStringList() : QStringList{numbers}, text), QStringLiteral("I0038"));
    }

    void tokenExpiry_data()
    {
        QTest::addColumn<bool>("expiredTwice");
        QTest::addColumn<bool>("refreshRefused");
        QTest::addColumn<bool>("replyLacksRefreshToken");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("sends");
        QTest::addColumn<int>("refreshes");
        QTest::newRow("expired once: renewed and sent again") << false << false << false << "I0037" << 2 << 1;
        // The resend is answered as expired again, and that must end the exchange. Renewing each
        // time would loop for as long as the service keeps refusing.
        QTest::newRow("expired twice: one renewal, then I0038") << true << false << false << "I0038" << 2 << 1;
        // Without a new token there is nothing to send again, so it stays at one send.
        QTest::newRow("renewal refused: tokens unchanged") << false << true << false << "I0038" << 1 << 1;
        QTest::newRow("renewal without refreshToken keeps the old one") << false << false << true << "I0037" << 2 << 1;
    }
    void tokenExpiry()
    {
        QFETCH(bool, expiredTwice);
        QFETCH(bool, refreshRefused);
        QFETCH(bool, replyLacksRefreshToken);
        QFETCH(QString, code);
        QFETCH(int, sends);
        QFETCH(int, refreshes);
        // Copied before the exchange because a renewal overwrites both values in config.
        const QString oldAccess = config.accessToken;
        const QString oldRefresh = config.refreshToken;
        // The Refuse fault answers both sends with the expiry code, while TokenExpiredOnce lets
        // the second one through.
        if (expiredTwice)
            emu->setFault(sendPath(), fault(Fault::Refuse, "ERROR.00006", "accessToken已过期"));
        else
            emu->setFault(sendPath(), fault(Fault::TokenExpiredOnce));
        if (refreshRefused)
            emu->setFault(refreshPath(), fault(Fault::Refuse, "error.00007", "refreshToken无效"));
        // Filled by the route while send() runs the event loop, and compared with config
        // afterwards, so it is declared outside the if block.
        QString issuedAccess;
        if (replyLacksRefreshToken) {
            emu->addRoute(ServiceEmulator::companyServicePath("*") + "/api/refreshToken", [&](const emulator::Request &) {
                // Takes only the access token of the new pair. The reply then has no refreshToken
                // field, and the client has to keep the one it has.
                issuedAccess = emu->issueTokens(kCompany).first;
                QJsonObject result;
                result.insert("accessToken", issuedAccess);
                return emulator::ok(result);
            });
        }
        LumoSendSmsHttp client;
        QCOMPARE(send(client, {"13800138000"}, QStringLiteral("到期")), code);
        const auto sent = emu->requestsTo(sendPath());
        QCOMPARE(sent.size(), sends);
        QCOMPARE(emu->requestsTo(refreshPath()).size(), refreshes);
        // Each row expects one renewal, so first() is valid once the count above has passed. The
        // renewal must carry the refresh token from before the exchange.
        QCOMPARE(emu->requestsTo(refreshPath()).first().field("refreshToken"), oldRefresh);
        if (refreshRefused) {
            // A refused renewal must not clear or replace either token.
            QCOMPARE(config.accessToken, oldAccess);
            QCOMPARE(config.refreshToken, oldRefresh);
        } else {
            QVERIFY(config.accessToken != oldAccess);
            // The resend carries the new token.
            QCOMPARE(sent.last().field("accessToken"), config.accessToken);
            if (replyLacksRefreshToken) {
                QCOMPARE(config.accessToken, issuedAccess);
                QCOMPARE(config.refreshToken, oldRefresh);
            } else {
                QVERIFY(config.refreshToken != oldRefresh);
            }
        }
        // The login row holds the tokens in force, sealed.
        QCOMPARE(storedToken("accessToken"), config.accessToken);
        // Holds in all rows: after a renewal the new tokens must have been written, after a
        // refusal the old ones must still be there.
        QCOMPARE(storedToken("refreshToken"), config.refreshToken);
        // storedToken() unseals the value, so the raw column is read here to show that it does not
        // hold the plain token.
        QVERIFY(!fixtures::workText("SELECT accessToken FROM systemBaseInfoTable").contains(config.accessToken));
        QVERIFY(!logText().contains(config.accessToken));
        QVERIFY(!logText().contains(config.refreshToken));
        if (replyLacksRefreshToken)
            emulator::registerLoginRoutes(*emu); // the emulator's own route again
    }

    // A dropped send (the dialog closed) says nothing, even when the answer comes later; a
    // renewal dropped half-way leaves the tokens as they were.
    void abortIsSilent_data()
    {
        QTest::addColumn<bool>("duringRefresh");
        QTest::newRow("while sending") << false;
        QTest::newRow("while renewing") << true;
    }
    void abortIsSilent()
    {
        QFETCH(bool, duringRefresh);
        const QString oldAccess = config.accessToken;
        // The send is answered as expired to force a renewal, and the renewal then gets no answer.
        // That holds the client in the renewal until abort().
        if (duringRefresh) {
            emu->setFault(sendPath(), fault(Fault::TokenExpiredOnce));
            emu->setFault(refreshPath(), fault(Fault::NoAnswer));
        } else {
            emu->setFault(sendPath(), fault(Fault::NoAnswer));
        }
        // Created on the heap so that it can be deleted while the test goes on, as when a dialog
        // closes.
        auto *client = new LumoSendSmsHttp;
        QSignalSpy done(client, &LumoSendSmsHttp::sendFinished);
        client->sendSmsMessageRequest({"13800138000"}, QStringLiteral("x"));
        const QString path = duringRefresh ? refreshPath() : sendPath();
        // Waits until the emulator has received the request; an abort before that would test a
        // request that was never on its way.
        QVERIFY(testutil::waitFor([&] { return !emu->requestsTo(path).isEmpty(); }));
        QVERIFY(client->busy());
        client->abort();
        QVERIFY(!client->busy());
        // Deleting before the wait means that a late reply or timer still aimed at the client
        // would strike during the 50 ms in which the event loop runs.
        delete client;
        QTest::qWait(50);
        // The spy keeps its own record, so it can be read after the client is gone.
        QCOMPARE(done.size(), 0);
        QCOMPARE(config.accessToken, oldAccess);
        // The database is checked too, since a renewal writes the tokens there as well as to
        // config.
        QCOMPARE(storedToken("accessToken"), oldAccess);
    }
};

// The class with Q_OBJECT is defined in this .cpp file, so the generated .moc has to be included
// after it; without that its meta-object code is missing at link time.
LUMO_TEST_GUILESS_MAIN(TestPersonalQueries)
#include "tst_personal_queries.moc"
