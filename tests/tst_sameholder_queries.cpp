// Holder identity queries and same-holder links over a small seeded company database: the
// similarity scores and the candidate rule, the name search, the linked list and the details,
// a link and its unlink (what they move, what they drop, chains, refusals, a statement that
// fails midway), the check for a common register date, and the default of the seam that
// brings indicators and labels up to date after a link.
#include "fixtures/companydb.h"
#include "fixtures/identityfixtures.h"
#include "testutil/testutil.h"

#include "DBSrc/dbholderinfo.h"
#include "DBSrc/dbholdersettingpop.h"
#include "DBSrc/holderrecompute.h"
#include "common/AppConfig.h"
#include "common/constants.h"

#include <QSet>
#include <memory>

using fixtures::addCreditRow;
using fixtures::addHolding;
using fixtures::addIdentity;
using fixtures::IdentitySeed;
using fixtures::workColumn;
using fixtures::workRun;
using fixtures::workText;

namespace {

// The stock of the configured company. The searches look at the rows of this stock only.
const QString kStock = QStringLiteral("000001");
// A second stock in the same database. Some queries have to ignore its rows (both searches, the
// recompute), others have to count them (the linked list, the common date check); the tests seed
// it to tell the two apart.
const QString kOther = QStringLiteral("200001");
// Ascending dates; ISO text compares in time order. The reference holds at kD1, kD2 and kD3, so
// kD0 and kD4 are the dates on which a candidate's latest row may lie.
const QString kD0 = QStringLiteral("2023-12-31"), kD1 = QStringLiteral("2024-03-31"), kD2 = QStringLiteral("2024-06-30"),
              kD3 = QStringLiteral("2024-09-30"), kD4 = QStringLiteral("2024-12-31");

// The reference R: holder 1 at D1, D2 and D3 (ordinary account A0001, credit account R0001
// at D3 on its ordinary row and on a credit row).
const IdentitySeed kReference = {1,         QStringLiteral("C1"),   QStringLiteral("张三"),
                                 QStringLiteral("110101199001011234"), QStringLiteral("13800000001"),
                                 QStringLiteral("北京市人民路1号"),     QStringLiteral("U0001")};

// The chain stops at the first insert that fails and returns false, which init() turns into a
// failure. The credit account R0001 is written twice, once on the ordinary row and once on a
// credit row, so that both sources can be matched.
bool seedReference()
{
    return addIdentity(kReference) && addHolding(1, "C1", "张三", kD1, "A0001") && addHolding(1, "C1", "张三", kD2, "A0001")
        && addHolding(1, "C1", "张三", kD3, "A0001", "R0001") && addCreditRow(1, "C1", "张三", kD3, "R0001");
}

// Keeps the order of the list, so one comparison checks membership and sorting together. The
// records stay with the caller.
QStringList idsOf(const QList<SimilarHolderItem *> &list)
{
    QStringList ids;
    for (const SimilarHolderItem *r : list)
        ids << r->holderId;
    return ids;
}

// Turns a comma-joined account text into a set, because the order of the joined accounts is not
// part of what is tested; repeated accounts collapse too. The empty text is handled apart, since
// split() would give a set with one empty string instead of an empty set.
QSet<QString> accountSet(const QString &joined)
{
    const QStringList parts = joined.isEmpty() ? QStringList() : joined.split(QLatin1Char(','));
    return QSet<QString>(parts.cbegin(), parts.cend());
}

// Rows of the tables a link rewrites, for before/after comparisons.
const QStringList kDroppedTables = {QStringLiteral("fundProductInfoTable"), QStringLiteral("holderLabelDetailTable"),
                                    QStringLiteral("holderIndicatorDetailTable")};

// The table name goes in through arg(), because SQL has no placeholder for it; the holder id is
// bound. The count comes back as text and is compared with texts such as "0".
QString rowsOf(const QString &table, qint64 holderId)
{
    return workText(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE holderId = ?").arg(table), {holderId});
}

} // namespace

class TestSameHolderQueries : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    // g_appConfig points to this member for the whole run, so it must live as long as the test
    // object.
    AppConfig m_config;
    // One query object serves all tests, although init() opens a new company for each of them.
    dbHolderSettingPop db;

    // Asks with the date kD3, the latest one of the reference. The holder id at the end names the
    // reference itself, which must not appear among its own matches. The caller deletes the
    // records.
    QList<SimilarHolderItem *> similarTo(const IdentitySeed &r)
    {
        return db.getSimilarityHolderInfoList(kD3, r.IDNumber, r.accountName, r.telephone, r.currentAddress,
                                              QString::number(r.holderId));
    }

    // M = 2 at D1 and D2; L = 3 with two register identities (C3 "王五", D3 "王五"), ordinary rows
    // at D3 and D4, a credit row at D4, types, a follow row, a group membership, a fund
    // product, a label and indicators of both stocks; an unrelated holder 9 with the same kinds
    // of rows.
    void seedLinkPair()
    {
        QVERIFY(addIdentity({2, "C2", "李四", "ID2", "T2", "地址2", "U2"}));
        QVERIFY(addHolding(2, "C2", "李四", kD1, "A2"));
        QVERIFY(addHolding(2, "C2", "李四", kD2, "A2"));
        QVERIFY(addIdentity({3, "C3", "王五", "ID3", "T3", "地址3", "U3", "100000", "北京"}));
        // The second register identity of holder 3 has null ID number, telephone and address.
        // Holder 3 thus has two identity rows, and a link has to move both and an unlink bring
        // both back.
        QVERIFY(addIdentity({3, "D3", "王五", QString(), QString(), QString(), QString()}));
        QVERIFY(addHolding(3, "C3", "王五", kD3, "A3"));
        QVERIFY(addHolding(3, "C3", "王五", kD4, "A3", "R3"));
        QVERIFY(addHolding(3, "D3", "王五", kD4, "B3"));
        QVERIFY(addCreditRow(3, "C3", "王五", kD4, "R3"));
        QVERIFY(addIdentity({9, "C9", "赵六"}));
        QVERIFY(addHolding(9, "C9", "赵六", kD4, "A9"));
        // Holder 9 gets the same kinds of rows as holder 3 but takes no part in the link, so a
        // statement that lacks its holder condition shows up in the counts of 9.
        for (qint64 id : {3, 9}) {
            const QString cert = id == 3 ? "C3" : "C9";
            const QString name = id == 3 ? "王五" : "赵六";
            QVERIFY(workRun("INSERT INTO holderTypeTable VALUES (?, ?, '02', '境内自然人', ?)", {cert, name, id}));
            QVERIFY(workRun("INSERT INTO focusHolderTable VALUES (?, ?, 'u1', ?, '2024-01-01 00:00:00', ?)",
                            {cert, name, kStock, id}));
            QVERIFY(workRun("INSERT INTO holderGroupDetailTable VALUES ('0', '00000001', ?, ?, ?)", {cert, name, id}));
            QVERIFY(workRun("INSERT INTO fundProductInfoTable (holderId, accountName, securitycode) VALUES (?, ?, 'F1')",
                            {id, name}));
            // Labels and indicators exist for both stocks: a link drops them for both, while the
            // recompute of one stock has to leave those of the other.
            for (const QString &stock : {kStock, kOther}) {
                QVERIFY(workRun("INSERT INTO holderLabelDetailTable VALUES (?, ?, 'L1')", {stock, id}));
                QVERIFY(workRun("INSERT INTO holderIndicatorDetailTable (stockCode, holderId, zq_Appear_Num) "
                                "VALUES (?, ?, 3)",
                                {stock, id}));
            }
        }
        QVERIFY(workRun("INSERT INTO holderTypeTable VALUES ('D3', '王五', '02', '境内自然人', 3)"));
        QVERIFY(workRun("INSERT INTO holderGroupMst VALUES ('0', '00000001', ?, '重点', '0')", {kStock}));
    }

private slots:
    void initTestCase()
    {
        fixtures::setSingleShareCompany(m_config);
        g_appConfig = &m_config;
    }
    void init()
    {
        // Set again for each test, so that a change to the configuration made by one doesn't carry
        // over; then the company is opened, and only then can the reference be seeded.
        fixtures::setSingleShareCompany(m_config);
        m_company = std::make_unique<fixtures::ScratchCompany>();
        QVERIFY2(m_company->isOpen(), qPrintable(m_company->error()));
        QVERIFY(seedReference());
    }
    void cleanup() { m_company.reset(); }

    void similarityScore_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("idNumber");
        QTest::addColumn<QString>("telephone");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("universal");
        QTest::addColumn<QString>("general");       // ordinary account on its ordinary rows
        QTest::addColumn<QString>("holdingCredit"); // credit account on its ordinary rows
        QTest::addColumn<QString>("creditRow");     // credit account of a credit row at D4
        QTest::addColumn<QStringList>("dates");     // dates of its ordinary rows
        QTest::addColumn<QString>("stock");
        QTest::addColumn<int>("score");             // -1: not listed
        // The values of the reference. A row that uses one of them shares that criterion with the
        // reference; an empty text means that the criterion doesn't match.
        const QString id = kReference.IDNumber, tel = kReference.telephone, addr = kReference.currentAddress;
        const QStringList d4{kD4};
        // The rows differ from the reference in everything but the criterion named. The name alone
        // gives 80, and the date kD4 is not one of the reference's, so the date rule lets it
        // through.
        QTest::newRow("name 80") << "张三" << "" << "" << "" << "" << "" << "" << "" << d4 << kStock << 80;
        QTest::newRow("telephone 25 and address 20: not listed")
            << "李四" << "" << tel << addr << "" << "" << "" << "" << d4 << kStock << -1;
        QTest::newRow("ID number, 8-character name: 90")
            << "八个字的股东名称" << id << "" << "" << "" << "" << "" << "" << d4 << kStock << 90;
        QTest::newRow("ID number, 9-character name: 50, listed")
            << "九个字的股东名称甲" << id << "" << "" << "" << "" << "" << "" << d4 << kStock << 50;
        // 90 for the ID number, as the name has only two characters, plus 25 for the telephone
        // gives 115. Together with the 45 that is not listed and the 50 that is, these rows fix
        // where the list begins.
        QTest::newRow("ID number and telephone") << "李四" << id << tel << "" << "" << "" << "" << "" << d4 << kStock << 115;
        // This and the next three rows reach 100 by one shared account each: universal, ordinary,
        // credit on an ordinary row, and credit on a credit row. The last has no ordinary row at
        // all, so its credit row also supplies the latest date.
        QTest::newRow("universal account 100") << "李四" << "" << "" << "" << "U0001" << "" << "" << "" << d4 << kStock << 100;
        QTest::newRow("ordinary account 100") << "李四" << "" << "" << "" << "" << "A0001" << "" << "" << d4 << kStock << 100;
        QTest::newRow("credit account of an ordinary row 100")
            << "李四" << "" << "" << "" << "" << "" << "R0001" << "" << d4 << kStock << 100;
        QTest::newRow("credit account of a credit row 100")
            << "李四" << "" << "" << "" << "" << "" << "" << "R0001" << QStringList() << kStock << 100;
        QTest::newRow("three shared accounts count 100 once")
            << "李四" << "" << "" << "" << "U0001" << "A0001" << "R0001" << "R0001" << d4 << kStock << 100;
        QTest::newRow("name and accounts 180")
            << "张三" << "" << "" << "" << "U0001" << "A0001" << "" << "" << d4 << kStock << 180;
        // 80 for the name, 90 for the ID number, 25 for the telephone, 20 for the address and 100
        // for the accounts make 315; the two shared accounts count once.
        QTest::newRow("every criterion 315") << "张三" << id << tel << addr << "U0001" << "A0001" << "" << "" << d4 << kStock << 315;
        QTest::newRow("latest date one of R's: not listed")
            << "张三" << id << "" << "" << "" << "" << "" << "" << QStringList{kD1, kD3} << kStock << -1;
        QTest::newRow("an earlier common date, latest date not R's: listed")
            << "张三" << "" << "" << "" << "" << "" << "" << "" << QStringList{kD2, kD4} << kStock << 80;
        QTest::newRow("rows of the other stock only: not listed")
            << "张三" << "" << "" << "" << "" << "" << "" << "" << d4 << kOther << -1;
    }
    void similarityScore()
    {
        QFETCH(QString, name);
        QFETCH(QString, idNumber);
        QFETCH(QString, telephone);
        QFETCH(QString, address);
        QFETCH(QString, universal);
        QFETCH(QString, general);
        QFETCH(QString, holdingCredit);
        QFETCH(QString, creditRow);
        QFETCH(QStringList, dates);
        QFETCH(QString, stock);
        QFETCH(int, score);
        // The candidate is holder 2 in every case. Its rows are added by the data columns, so an
        // empty list of dates leaves it without any ordinary row.
        QVERIFY(addIdentity({2, "C2", name, idNumber, telephone, address, universal}));
        for (const QString &date : dates)
            QVERIFY(addHolding(2, "C2", name, date, general, holdingCredit, stock));
        if (!creditRow.isEmpty())
            QVERIFY(addCreditRow(2, "C2", name, kD4, creditRow, stock));

        const QList<SimilarHolderItem *> list = similarTo(kReference);
        // -1 stands for "not listed", a case the score text of a record can't express. The failure
        // message names the ids that were found.
        if (score < 0) {
            QVERIFY2(list.isEmpty(), qPrintable(idsOf(list).join(',')));
        } else {
            QCOMPARE(idsOf(list), QStringList{"2"}); // R itself is never listed
            const SimilarHolderItem *r = list.first();
            QCOMPARE(r->similarity, QString::number(score));
            QCOMPARE(r->accountName, name);
            QCOMPARE(r->IDNumber, idNumber);
            QCOMPARE(r->telephone, telephone);
            QCOMPARE(r->currentAddress, address);
            QCOMPARE(r->universalAccount, universal);
            // Holds for each listed case, because the latest row, ordinary or credit, lies at kD4
            // in all of them.
            QCOMPARE(r->currentAnalyzeDate, kD4);
            // Shared accounts raise the score, but this search leaves the account texts of the
            // record empty; the name search and the detail query fill them.
            QVERIFY(r->generalAccount.isEmpty() && r->creditAccount.isEmpty());
        }
        qDeleteAll(list);
    }

    // A reference without name, telephone, address or ID number matches none of the identities
    // that lack them too.
    void emptyReferenceValuesMatchNothing()
    {
        // Name and address stay empty strings here, while the next UPDATE turns ID number and
        // telephone into NULL, so the candidate lacks its values in both ways.
        QVERIFY(addIdentity({2, "C2", "", "", "", ""}));
        QVERIFY(addHolding(2, "C2", "", kD4));
        QVERIFY(workRun("UPDATE holderInfoTable SET IDNumber = NULL, telephone = NULL WHERE holderId = 2"));
        IdentitySeed blank = kReference;
        // First round: the reference is blank too. If two empty names counted as equal, holder 2
        // would get 80 and be listed.
        blank.accountName = blank.IDNumber = blank.telephone = blank.currentAddress = QString("");
        QList<SimilarHolderItem *> list = similarTo(blank);
        QVERIFY(list.isEmpty());
        // Second round with null strings, which are bound as NULL rather than as empty text; the
        // result must be the same.
        blank.accountName = blank.IDNumber = blank.telephone = blank.currentAddress = QString();
        list = similarTo(blank);
        QVERIFY(list.isEmpty());
    }

    void similarityOrder()
    {
        QVERIFY(addIdentity({2, "C2", "张三"}));
        QVERIFY(addHolding(2, "C2", "张三", kD4));
        // Shares the universal account only, for 100. Holders 4 and 5 share the ID number and get
        // 90 each, holder 2 has the name for 80.
        QVERIFY(addIdentity({3, "C3", "李四", QString(), QString(), QString(), "U0001"}));
        QVERIFY(addHolding(3, "C3", "李四", kD4));
        QVERIFY(addIdentity({4, "C4", "王五", kReference.IDNumber}));
        QVERIFY(addHolding(4, "C4", "王五", kD0));
        QVERIFY(addIdentity({5, "C5", "赵六", kReference.IDNumber}));
        QVERIFY(addHolding(5, "C5", "赵六", kD4));
        const QList<SimilarHolderItem *> list = similarTo(kReference);
        QCOMPARE(idsOf(list), QStringList({"3", "5", "4", "2"})); // 100, 90, 90 (higher id first), 80
        // Holder 4 has its latest row at kD0, before the first date of the reference. It is still
        // a candidate: the rule asks whether that date is one of the reference's, not whether it
        // is newer.
        QCOMPARE(list.at(2)->currentAnalyzeDate, kD0);
        qDeleteAll(list);
    }

    void nameSearch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("ids");
        // The words have to appear in the typed order with anything between them: 北京华夏科技 and
        // 华夏北京科技 both have 北京 before 科技.
        QTest::newRow("two words in order") << "北京 科技" << QStringList{"6", "3", "2"};
        // Only 华夏北京科技 has 华夏 before 北京; 北京华夏科技 contains both words but in the other order.
        QTest::newRow("two words, the other order") << "华夏 北京" << QStringList{"3"};
        QTest::newRow("one word") << "上海" << QStringList{"4"};
        QTest::newRow("nothing matches") << "深圳" << QStringList();
        QTest::newRow("empty: every candidate, highest id first") << "" << QStringList{"6", "4", "3", "2"};
    }
    void nameSearch()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, ids);
        QVERIFY(addIdentity({2, "C2", "北京华夏科技"}));
        QVERIFY(addHolding(2, "C2", "北京华夏科技", kD4, "A2"));
        QVERIFY(addIdentity({3, "C3", "华夏北京科技"}));
        // kD2 is a date of the reference, but the latest row of holder 3 is at kD4, so it stays a
        // candidate.
        QVERIFY(addHolding(3, "C3", "华夏北京科技", kD2, "A3"));
        QVERIFY(addHolding(3, "C3", "华夏北京科技", kD4, "A3"));
        QVERIFY(addIdentity({4, "C4", "上海科技", "ID4", "T4", "地址4", "U4"}));
        // Two dates with different ordinary accounts: the record has to gather the accounts of
        // both, not only those of the latest date.
        QVERIFY(addHolding(4, "C4", "上海科技", kD0, "A4b"));
        QVERIFY(addHolding(4, "C4", "上海科技", kD4, "A4a", "R4"));
        QVERIFY(addCreditRow(4, "C4", "上海科技", kD4, "R4"));
        QVERIFY(addIdentity({5, "C5", "北京科技"})); // latest date one of R's: never listed
        QVERIFY(addHolding(5, "C5", "北京科技", kD3));
        QVERIFY(addIdentity({6, "C6", "北京华夏科技"})); // credit register only
        // Without an ordinary row the holder has to be found through the credit register, with the
        // latest date taken from there and no ordinary account.
        QVERIFY(addCreditRow(6, "C6", "北京华夏科技", kD4, "R6"));
        QVERIFY(addIdentity({7, "C7", "北京其他科技"})); // rows of the other stock only
        QVERIFY(addHolding(7, "C7", "北京其他科技", kD4, "A7", QString(), kOther));

        const QList<SimilarHolderItem *> list = db.getHolderInfoListByHolderName(kD3, typed, "1");
        QCOMPARE(idsOf(list), ids);
        for (const SimilarHolderItem *r : list) {
            // The name search gives no score, so the field stays empty, unlike in the similarity
            // list.
            QVERIFY(r->similarity.isEmpty());
            QCOMPARE(r->currentAnalyzeDate, kD4);
            if (r->holderId == "4") {
                QCOMPARE(accountSet(r->generalAccount), QSet<QString>({"A4a", "A4b"}));
                QCOMPARE(r->creditAccount, QString("R4"));
                QCOMPARE(r->IDNumber + r->telephone + r->currentAddress + r->universalAccount, QString("ID4T4地址4U4"));
            } else if (r->holderId == "6") {
                QVERIFY(r->generalAccount.isEmpty());
                QCOMPARE(r->creditAccount, QString("R6"));
            }
        }
        qDeleteAll(list);
    }

    // The name search read a page at a time gives the records of the whole list, in its order:
    // identities with one or two identity rows, ordinary and credit rows at several dates and
    // accounts, rows of the other stock or none; R absent from the stock's newest date (D4) and
    // holding at it.
    void namePagesMatchTheList_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("referenceAtNewest");
        QTest::addColumn<QList<int>>("pages"); // the first page's rows, then every further page's
        QTest::addColumn<int>("count");
        // Page sizes of the dialog: 20 rows first, then 15 for each further page. With 25 matches
        // the second read brings only 5 and ends the list.
        const QList<int> dialog{20, 15};
        QTest::newRow("empty name, pages of the dialog") << "" << false << dialog << 25;
        // Of the 40 seeded holders each remainder of n % 8 occurs five times. Remainders 0, 2, 3,
        // 4 and 7 are listed, which makes 25; 1 has its latest row on a date of R, 5 has no rows,
        // and 6 only those of the other stock.
        QTest::newRow("empty name, one row a page") << "" << false << QList<int>{1} << 25;
        QTest::newRow("empty name, pages that end at the last row") << "" << false << QList<int>{10, 5} << 25;
        // Once R holds at kD4 too, each holder whose latest row is there drops out. Only remainder
        // 4 with its rows at kD0 is left, five holders.
        QTest::newRow("empty name, R at the newest date") << "" << true << QList<int>{2} << 5;
        // Names with 北京 belong to the even numbers and to remainder 7. Without the ten or so that
        // the date or stock rule leaves out, remainders 0, 2, 4 and 7 remain, 20 holders.
        QTest::newRow("one word") << "北京" << false << QList<int>{7, 3} << 20;
        QTest::newRow("one word, R at the newest date") << "北京" << true << dialog << 5;
        QTest::newRow("a word of second identity rows") << "华夏" << false << QList<int>{2} << 5;
        // Of the names with 上海 only those with remainder 3 are listed: 3, 11, 19, 27 and 35. A 3
        // after 上海 occurs in 3 and 35.
        QTest::newRow("two words") << "上海 3" << false << QList<int>{1} << 2;
        QTest::newRow("nothing matches") << "深圳" << false << dialog << 0;
    }
    void namePagesMatchTheList()
    {
        QFETCH(QString, typed);
        QFETCH(bool, referenceAtNewest);
        QFETCH(QList<int>, pages);
        QFETCH(int, count);
        // Has to come before the queries, which are still asked with kD3: the dates of the
        // reference are thus taken from its rows, not from the date passed in.
        if (referenceAtNewest)
            QVERIFY(addHolding(1, "C1", "张三", kD4, "A0001"));
        // Holders 2..41, by n % 8: 0 at D4; 1 at D0 and D2 (a date of R); 2 at D0 and D4 with two
        // accounts and a credit row; 3 in the credit register only, at D4; 4 at D0; 5 without
        // register rows; 6 in the other stock only; 7 with a second identity row ("华夏n"), at D3
        // (a date of R) and at D4.
        for (qint64 n = 2; n <= 41; ++n) {
            const QString c = QStringLiteral("C%1").arg(n);
            // The even numbers and those with remainder 7 are 北京科技, the others 上海贸易. The number at
            // the end makes each name unique and gives "上海 3" something to match.
            const QString name = (n % 2 == 0 || n % 8 == 7 ? QStringLiteral("北京科技%1") : QStringLiteral("上海贸易%1")).arg(n);
            const QString a = QStringLiteral("A%1").arg(n);
            QVERIFY(addIdentity({n, c, name, "ID" + QString::number(n), "T" + QString::number(n),
                                 n % 3 ? QStringLiteral("地址%1").arg(n) : QString(), "U" + QString::number(n)}));
            // Remainder 5 has no case, so those holders get an identity row but no register row,
            // and no search may list them.
            switch (n % 8) {
            case 0: QVERIFY(addHolding(n, c, name, kD4, a)); break;
            case 1: QVERIFY(addHolding(n, c, name, kD0, a) && addHolding(n, c, name, kD2, a)); break;
            case 2:
                QVERIFY(addHolding(n, c, name, kD0, a + "a") && addHolding(n, c, name, kD4, a + "b", "R" + a)
                        && addCreditRow(n, c, name, kD4, "R" + a));
                break;
            case 3: QVERIFY(addCreditRow(n, c, name, kD4, "R" + a)); break;
            case 4: QVERIFY(addHolding(n, c, name, kD0, a)); break;
            case 6: QVERIFY(addHolding(n, c, name, kD4, a, QString(), kOther)); break;
            case 7: {
                const QString second = QStringLiteral("华夏%1").arg(n);
                // A second identity row under the same holder id but with another certificate and
                // name. The holder must be found by either name and must still come out as one
                // record, not two.
                QVERIFY(addIdentity({n, "E" + QString::number(n), second}));
                QVERIFY(addHolding(n, c, name, kD3, a) && addHolding(n, "E" + QString::number(n), second, kD4, "B" + a));
                break;
            }
            }
        }

        const QList<SimilarHolderItem *> whole = db.getHolderInfoListByHolderName(kD3, typed, "1");
        QCOMPARE(int(whole.size()), count);
        QList<SimilarHolderItem *> paged;
        for (int page = 0;; ++page) {
            // The last size in the list repeats: {20, 15} asks for 20, 15, 15 and so on, while {1}
            // reads one row at a time.
            const int rows = pages.value(qMin(page, int(pages.size()) - 1));
            // The next page is asked for by the id of the last record read, not by an offset. An
            // empty id asks for the first page.
            const QString after = paged.isEmpty() ? QString() : paged.last()->holderId;
            const QList<SimilarHolderItem *> read = db.getHolderInfoPageByHolderName(kD3, typed, "1", after, rows);
            paged += read;
            // Every page is full but the last; a page that ends at the last row leaves an empty one.
            QVERIFY(read.size() <= rows);
            // A short page ends the reading. A full one can't tell whether more follows, so with
            // {10, 5} and 25 rows the reads give 10, 5, 5, 5 and then 0.
            if (read.size() < rows)
                break;
        }
        // Comparing the ids in order first shows that no record was skipped or repeated at a page
        // border and that both lists have the same length, which the loop below needs for its
        // index.
        QCOMPARE(idsOf(paged), idsOf(whole));
        for (int i = 0; i < paged.size(); ++i) {
            const SimilarHolderItem *p = paged.at(i), *w = whole.at(i);
            QCOMPARE(p->accountName, w->accountName);
            QCOMPARE(p->IDNumber, w->IDNumber);
            QCOMPARE(p->universalAccount, w->universalAccount);
            QCOMPARE(p->telephone, w->telephone);
            QCOMPARE(p->currentAddress, w->currentAddress);
            QCOMPARE(p->currentAnalyzeDate, w->currentAnalyzeDate);
            // Compared as sets, since the two queries may join the accounts in a different order.
            QCOMPARE(accountSet(p->generalAccount), accountSet(w->generalAccount));
            QCOMPARE(accountSet(p->creditAccount), accountSet(w->creditAccount));
            QVERIFY(p->similarity.isEmpty());
        }
        qDeleteAll(paged);
        qDeleteAll(whole);
    }

    void linkedListAndDetails()
    {
        seedLinkPair();
        QVERIFY(addIdentity({5, "C5", "孙七", "ID5", "T5", "地址5", ""}));
        QVERIFY(addHolding(5, "C5", "孙七", kD3, "A5"));
        QVERIFY(addHolding(5, "C5", "孙七", kD4, "A5x"));
        QVERIFY(addHolding(5, "C5", "孙七", kD4, "A5x", QString(), kOther)); // any stock counts
        // Holder 5 is linked first and 3 second, so a list sorted by ascending id would come out
        // the other way round.
        QVERIFY(db.updateHolderId("2", {"5"}, {}));
        QVERIFY(db.updateHolderId("2", {"3"}, {}));
        const QList<SimilarHolderItem *> list = db.getRelationshipHolderInfoList("2");
        QCOMPARE(idsOf(list), QStringList({"5", "3"})); // link order
        QCOMPARE(list.at(0)->accountName, QString("孙七"));
        QCOMPARE(accountSet(list.at(0)->generalAccount), QSet<QString>({"A5", "A5x"}));
        QCOMPARE(list.at(0)->currentAnalyzeDate, kD4);
        QCOMPARE(list.at(1)->IDNumber, QString("ID3"));
        // Both register identities of holder 3 are merged into a single entry that carries the
        // accounts of both, A3 from C3 and B3 from D3.
        QCOMPARE(accountSet(list.at(1)->generalAccount), QSet<QString>({"A3", "B3"}));
        QCOMPARE(list.at(1)->creditAccount, QString("R3"));
        qDeleteAll(list);

        // The master reads its own identity and rows, the linked identity its relationship rows
        // and its own register rows (which carry the master's id now).
        std::unique_ptr<SimilarHolderItem> master(db.getHolderDetailInfo("2"));
        QVERIFY(master);
        QCOMPARE(master->accountName + master->IDNumber + master->universalAccount + master->telephone
                     + master->currentAddress,
                 QString("李四ID2U2T2地址2"));
        // The register rows of 3 and 5 carry the id 2 by now, yet the master's details show only
        // A2. The query therefore has to tell the master's own rows from those it took over.
        QCOMPARE(master->generalAccount, QString("A2"));
        QVERIFY(master->creditAccount.isEmpty());
        std::unique_ptr<SimilarHolderItem> linked(db.getHolderDetailInfo("3"));
        QVERIFY(linked);
        QCOMPARE(linked->accountName, QString("王五"));
        QCOMPARE(linked->IDNumber, QString("ID3"));
        QCOMPARE(accountSet(linked->generalAccount), QSet<QString>({"A3", "B3"}));
        QCOMPARE(linked->creditAccount, QString("R3"));
        // An id that is neither a holder nor linked gives a null pointer, so callers have to check
        // the result. getHolderInfo() below differs: it returns an object with empty fields.
        QVERIFY(!db.getHolderDetailInfo("404"));

        std::unique_ptr<HolderInfoItem> header(db.getHolderInfo("2"));
        QCOMPARE(header->accountName, QString("李四"));
        QCOMPARE(header->IDNumber, QString("ID2"));
        QCOMPARE(header->telephone, QString("T2"));
        QCOMPARE(header->currentAddress, QString("地址2"));
        std::unique_ptr<HolderInfoItem> none(db.getHolderInfo("3")); // linked: no holderInfoTable row
        QVERIFY(none->accountName.isEmpty() && none->IDNumber.isEmpty() && none->telephone.isEmpty());
    }

    // A credit account found only on credit rows counts when the ordinary rows carry none.
    void detailCreditFromCreditRows()
    {
        QVERIFY(addIdentity({2, "C2", "李四"}));
        QVERIFY(addHolding(2, "C2", "李四", kD4, "A2"));
        // The ordinary row above has no credit account, so R2 can come from this credit row only.
        QVERIFY(addCreditRow(2, "C2", "李四", kD4, "R2"));
        std::unique_ptr<SimilarHolderItem> detail(db.getHolderDetailInfo("2"));
        QCOMPARE(detail->generalAccount, QString("A2"));
        QCOMPARE(detail->creditAccount, QString("R2"));
    }

    void linkThenUnlink()
    {
        seedLinkPair();
        // The three tables whose rows a link deletes are left out of the dump, since an unlink
        // doesn't bring them back; everything else has to be equal again at the end.
        const QString before = fixtures::dumpDatabase(g_workDb, kDroppedTables);
        QVERIFY(db.updateHolderId("2", {"3"}, {}));

        QCOMPARE(rowsOf("holderInfoTable", 3), QString("0"));
        // One relationship row for each register identity of holder 3, C3 and D3. They keep what
        // the unlink needs to rebuild the two identity rows.
        QCOMPARE(workText("SELECT COUNT(*) FROM holderRelationshipTable WHERE holderId = 3 AND masterHolderId = 2"),
                 QString("2"));
        for (const char *table : {"holdingDetailTable", "creditDetailTable", "holderTypeTable", "focusHolderTable",
                                  "holderGroupDetailTable"})
            QCOMPARE(rowsOf(table, 3), QString("0"));
        // Two rows of holder 2 itself and three taken over from holder 3: C3 at kD3 and kD4, D3 at
        // kD4.
        QCOMPARE(rowsOf("holdingDetailTable", 2), QString("5"));
        QCOMPARE(rowsOf("creditDetailTable", 2), QString("1"));
        for (const QString &table : kDroppedTables) {
            QCOMPARE(rowsOf(table, 3), QString("0"));
            // Holder 9 keeps its rows: one fund product, and two labels and two indicators, one of
            // each for either stock.
            QCOMPARE(rowsOf(table, 9), table == "fundProductInfoTable" ? QString("1") : QString("2"));
        }
        // Queries by the master's id now find the rows of both.
        QCOMPARE(dbHolderInfo().getNewestDate("2"), kD4);

        QVERIFY(db.updateHolderId("2", {}, {"3"}));
        QCOMPARE(fixtures::dumpDatabase(g_workDb, kDroppedTables), before);
        // Both identity rows of holder 3 are back, not only the first.
        QCOMPARE(workText("SELECT COUNT(*) FROM holderInfoTable WHERE holderId = 3"), QString("2"));
        for (const QString &table : kDroppedTables)
            QCOMPARE(rowsOf(table, 3), QString("0")); // not restored
    }

    // Linking an identity that has identities linked under it moves them under the new master.
    void chainMovesWithItsMaster()
    {
        seedLinkPair();
        QVERIFY(addIdentity({4, "C4", "钱八", "ID4"}));
        QVERIFY(addHolding(4, "C4", "钱八", kD0, "A4"));
        // First step of the chain: 4 goes under 3, which then has its own three ordinary rows and
        // the one of 4, four in all.
        QVERIFY(db.updateHolderId("3", {"4"}, {}));
        QCOMPARE(rowsOf("holdingDetailTable", 3), QString("4"));
        QVERIFY(db.updateHolderId("2", {"3"}, {}));
        // The result is flat: 4 now points to 2 directly and no row names 3 as master. Its
        // relationship row is still the first by rowid, so the list below gives 4 before 3.
        QCOMPARE(workColumn("SELECT holderId || ':' || masterHolderId FROM holderRelationshipTable ORDER BY rowid"),
                 QStringList({"4:2", "3:2", "3:2"}));
        QList<SimilarHolderItem *> list = db.getRelationshipHolderInfoList("2");
        QCOMPARE(idsOf(list), QStringList({"4", "3"}));
        qDeleteAll(list);
        // Two rows of holder 2, three of holder 3 and one of holder 4.
        QCOMPARE(rowsOf("holdingDetailTable", 2), QString("6"));

        // The identity linked first is unlinked from the new master and finds its rows again.
        QVERIFY(db.updateHolderId("2", {}, {"4"}));
        // Only the row at kD0 returns to holder 4, although every moved row carried the id 2: the
        // unlink has to recognise the rows by the register identity, not by the holder id.
        QCOMPARE(rowsOf("holderInfoTable", 4), QString("1"));
        QCOMPARE(workColumn("SELECT currentAnalyzeDate FROM holdingDetailTable WHERE holderId = 4"), QStringList{kD0});
        QCOMPARE(workText("SELECT COUNT(*) FROM holderRelationshipTable WHERE holderId = 4"), QString("0"));
    }

    void refusedLinks_data()
    {
        QTest::addColumn<QString>("master");
        QTest::addColumn<QStringList>("links");
        // Holder 3 is linked under 5 by the time these cases run, so it has no identity row of its
        // own and can be neither a master nor linked a second time.
        QTest::newRow("master is linked itself") << "3" << QStringList{"9"};
        QTest::newRow("master unknown") << "404" << QStringList{"9"};
        QTest::newRow("identity is the master") << "2" << QStringList{"2"};
        QTest::newRow("identity is linked already") << "9" << QStringList{"3"};
        // The valid id comes first. If the ids were handled one by one without undoing, 9 would
        // end up linked; the unchanged dump shows that the call is all or nothing.
        QTest::newRow("identity unknown, another one valid") << "2" << QStringList{"9", "404"};
    }
    void refusedLinks()
    {
        QFETCH(QString, master);
        QFETCH(QStringList, links);
        seedLinkPair();
        QVERIFY(addIdentity({5, "C5", "孙七"}));
        // This link has to succeed, because two of the cases depend on holder 3 being linked
        // already.
        QVERIFY(db.updateHolderId("5", {"3"}, {})); // 3 is linked under 5
        const QString before = fixtures::dumpDatabase(g_workDb);
        QVERIFY(!db.updateHolderId(master, links, {}));
        QCOMPARE(fixtures::dumpDatabase(g_workDb), before);
    }

    void unlinkOfAnIdentityNotLinkedChangesNothing()
    {
        seedLinkPair();
        QVERIFY(db.updateHolderId("2", {"3"}, {}));
        const QString before = fixtures::dumpDatabase(g_workDb);
        // An unlink that doesn't apply is no error: the call returns true and does nothing. The
        // relationship has to match in both the identity and the master, so 9 can't release an
        // identity that belongs to 2.
        QVERIFY(db.updateHolderId("9", {}, {"3"}));  // linked, but under 2
        QVERIFY(db.updateHolderId("2", {}, {"9"}));  // not linked at all
        QVERIFY(db.updateHolderId("2", {}, {}));
        QCOMPARE(fixtures::dumpDatabase(g_workDb), before);
    }

    void failureMidwayChangesNothing_data()
    {
        QTest::addColumn<bool>("unlink");
        QTest::addColumn<QString>("table");
        // The names of the cases tell how far the work has come when the trigger stops it, so the
        // rollback is tested both in the middle and at the end.
        QTest::newRow("link, ordinary rows (late step)") << false << "holdingDetailTable";
        QTest::newRow("link, indicator rows (last step)") << false << "holderIndicatorDetailTable";
        QTest::newRow("unlink, follow rows") << true << "focusHolderTable";
        QTest::newRow("unlink, ordinary rows (last step)") << true << "holdingDetailTable";
    }
    void failureMidwayChangesNothing()
    {
        QFETCH(bool, unlink);
        QFETCH(QString, table);
        seedLinkPair();
        // The link for the unlink cases is made before the trigger exists; afterwards the trigger
        // would refuse it too.
        if (unlink)
            QVERIFY(db.updateHolderId("2", {"3"}, {}));
        // The link deletes indicator rows but rewrites the holder id in the other tables, so the
        // trigger has to wait for the matching operation or it would never fire.
        const QString op = table == "holderIndicatorDetailTable" ? "DELETE" : "UPDATE";
        QVERIFY(workRun(QStringLiteral("CREATE TEMP TRIGGER failing BEFORE %1 ON main.%2 BEGIN "
                                       "SELECT RAISE(ABORT, 'refused'); END")
                            .arg(op, table)));
        // Taken after the trigger was created and, for the unlink cases, after the link, so the
        // comparison covers only what the failing call leaves behind.
        const QString before = fixtures::dumpDatabase(g_workDb);
        // Both arguments are written as full QStringList values, because the two sides of a
        // conditional expression need a common type and a bare {} has none.
        QVERIFY(!db.updateHolderId("2", unlink ? QStringList() : QStringList{"3"}, unlink ? QStringList{"3"} : QStringList()));
        QCOMPARE(fixtures::dumpDatabase(g_workDb), before);
        QVERIFY(workRun("DROP TRIGGER temp.failing"));
    }

    void commonDate_data()
    {
        QTest::addColumn<QStringList>("masterRows"); // "o:<date>" ordinary, "c:<date>" credit, "b:<date>" ordinary of B
        QTest::addColumn<QStringList>("otherRows");
        QTest::addColumn<QString>("common");         // empty: none
        // Each case names the rows of the master, those of the other holder and the date expected
        // back. Here kD2 is in both lists and kD1 only in the master's.
        QTest::newRow("common ordinary date") << QStringList{"o:" + kD1, "o:" + kD2} << QStringList{"o:" + kD2} << kD2;
        QTest::newRow("latest of two common dates")
            << QStringList{"o:" + kD1, "o:" + kD2} << QStringList{"o:" + kD1, "o:" + kD2, "o:" + kD4} << kD2;
        // Credit rows are compared with credit rows and ordinary rows with ordinary ones; the next
        // case has the same date on both sides but in different registers, and that doesn't count
        // as common.
        QTest::newRow("common credit-only date") << QStringList{"o:" + kD1, "c:" + kD2} << QStringList{"c:" + kD2} << kD2;
        QTest::newRow("ordinary of one, credit of the other") << QStringList{"o:" + kD1} << QStringList{"c:" + kD1} << "";
        QTest::newRow("no common date") << QStringList{"o:" + kD1} << QStringList{"o:" + kD2, "c:" + kD3} << "";
        // The row with prefix "b:" belongs to the second stock and still collides with the
        // master's, unlike in the searches, where rows of that stock are ignored.
        QTest::newRow("the other stock counts too") << QStringList{"o:" + kD1} << QStringList{"b:" + kD1} << kD1;
    }
    void commonDate()
    {
        QFETCH(QStringList, masterRows);
        QFETCH(QStringList, otherRows);
        QFETCH(QString, common);
        // A failing QVERIFY inside the lambda returns from the lambda only, so the test is marked
        // as failed but the lines after the call still run.
        auto seed = [](qint64 id, const QStringList &rows) {
            for (const QString &r : rows) {
                // Drops the two characters of the prefix: "o:2024-03-31" gives "2024-03-31". The
                // prefix itself decides between the credit register, the second stock and the
                // first.
                const QString date = r.mid(2);
                if (r.startsWith("c:"))
                    QVERIFY(addCreditRow(id, "X", "X", date, "R"));
                else
                    QVERIFY(addHolding(id, "X", "X", date, "A", QString(), r.startsWith("b:") ? kOther : kStock));
            }
        };
        seed(20, masterRows);
        seed(21, otherRows);
        // A value that can't be a result: without a common date the call has to overwrite it with
        // an empty text instead of leaving it alone.
        QString date = "untouched";
        QCOMPARE(db.checkExistHolder(kD4, "ID", "X", "20", "21", &date), !common.isEmpty());
        QCOMPARE(date, common);
    }

    void defaultRecomputeRemovesStaleRows()
    {
        seedLinkPair();
        // seedLinkPair() gives holder 2 no label, so it gets one here; otherwise the removal would
        // be tested for holder 3 only.
        QVERIFY(workRun("INSERT INTO holderLabelDetailTable VALUES (?, 2, 'L1')", {kStock}));
        // No hook has been set at this point, so this runs the default behaviour for two holders
        // of one stock.
        QVERIFY(holderRecompute(kStock, {"3", "2"}));
        QCOMPARE(workText("SELECT COUNT(*) FROM holderLabelDetailTable WHERE stockCode = ? AND holderId IN (2, 3)", {kStock}),
                 QString("0"));
        QCOMPARE(workText("SELECT COUNT(*) FROM holderIndicatorDetailTable WHERE stockCode = ? AND holderId = 3", {kStock}),
                 QString("0"));
        // The other stock's rows and other holders' rows stay.
        QCOMPARE(workText("SELECT COUNT(*) FROM holderLabelDetailTable WHERE stockCode = ? AND holderId = 3", {kOther}),
                 QString("1"));
        // Holder 9 was not among the ids, so its indicators of both stocks are still there.
        QCOMPARE(rowsOf("holderIndicatorDetailTable", 9), QString("2"));

        QStringList seen;
        // Setting a hook returns the one it replaces. The lambda refers to the local list seen, so
        // it must not stay installed after this function ends.
        const HolderRecomputeHook previous =
            setHolderRecomputeHook([&](const QString &stock, const QStringList &ids) {
                seen << stock << ids;
                return true;
            });
        QVERIFY(holderRecompute(kStock, {"9"}));
        QCOMPARE(seen, QStringList({kStock, "9"}));
        // The default would have removed one of the two indicator rows of holder 9. Both are left,
        // which shows that a hook runs instead of the default and not in addition to it.
        QCOMPARE(rowsOf("holderIndicatorDetailTable", 9), QString("2"));
        // Puts the earlier hook back, so that later tests don't call a lambda whose captured list
        // no longer exists.
        setHolderRecomputeHook(previous);
    }
};

// These tests use queries only and build no widgets, so the variant without a GUI is enough. The
// moc include has to follow, because the test class is declared in this .cpp file.
LUMO_TEST_GUILESS_MAIN(TestSameHolderQueries)
#include "tst_sameholder_queries.moc"
