// Queries of the holder information inquiry over a small seeded company database: the search
// by every criterion, the group list with its member counts, following holders and the scratch
// selection; the saved searches of every advanced-search dialog (all or nothing); the label list.
#include "fixtures/companydb.h"
#include "fixtures/searchfixtures.h"
#include "testutil/testutil.h"

#include "DBSrc/dbadvancesearch.h"
#include "DBSrc/dbholdersearch.h"
#include "DBSrc/dblabeldefine.h"
#include "common/AppConfig.h"
#include "common/constants.h"

#include <memory>

namespace {

// kAll is a single date, the start of the range: kAll to kLast spans the seeded dates the searches
// expect, while kAll to kAll is one date.
const QString kAll = QStringLiteral("2024-03-31");
const QString kLast = QStringLiteral("2024-12-31");

// name|count|ratio|credit|date|dates|first|max|max dates|labels|types|followed
QString rowText(const HolderSearchResultItem &r)
{
    // Joins the twelve fields in the order given above, so one text compares a whole record. A
    // changed order here would break the expected rows throughout the class.
    return QStringList{r.accountName,      r.totalCount, r.totalRatio,    r.creditHoldingCount,
                       r.analyzeDate,      r.tCount,     r.firstAnalyzeDate, r.maxTotalCount,
                       r.maxCountAnalyzeDate, r.allLabelName, r.holderTypeName, r.hasFoucs}
        .join('|');
}

QStringList rowTexts(const QList<HolderSearchResultItem *> &rows)
{
    // Reads the records without taking them over; the caller still has to delete them.
    QStringList texts;
    for (const HolderSearchResultItem *r : rows)
        texts << rowText(*r);
    return texts;
}

void dropDateIndexes()
{
    // The drop lasts for one data row, as init() opens a new scratch database for the next.
    QVERIFY(fixtures::workRun("DROP INDEX idx_holdingDetailTable_stockCode_date_holderId_figures"));
    QVERIFY(fixtures::workRun("DROP INDEX idx_creditDetailTable_stockCode_date_holderId_figures"));
}

QString conditionsText(const QList<QCOM_SearchConditionItem *> &rows)
{
    // Gives text such as "7=02 13=LA;LB", in the order the criteria were read, so the comparison
    // covers order as well as content.
    QStringList parts;
    for (const QCOM_SearchConditionItem *c : rows)
        parts << c->distinguish + "=" + c->searchCondition;
    return parts.join(' ');
}

} // namespace

// Each data row works on its own seeded scratch database, so rows may drop indexes, add triggers
// or change tables freely. The configuration is shared by the whole class and set up again in
// init(), and expected results are compared as joined text.
class TestHolderSearchQueries : public QObject
{
    Q_OBJECT
    AppConfig m_config;
    std::unique_ptr<fixtures::ScratchCompany> m_company;

private slots:
    // The global pointer refers to a member, which lives as long as the test object, so the
    // queries see what a test sets in m_config.
    void initTestCase() { g_appConfig = &m_config; }

    void init()
    {
        // Configuration outlives a test: dates() switches the stock code to 999999, and the tests
        // after it need the seeded stock again.
        fixtures::setSingleShareCompany(m_config);
        // The followed flag depends on this user: search() expects 1 for a holder P1 follows and 0
        // for one that just P2 follows.
        m_config.personId = "P1";
        m_company = std::make_unique<fixtures::ScratchCompany>();
        QVERIFY2(m_company->isOpen(), qPrintable(m_company->error()));
        QVERIFY(fixtures::seedHolderSearch());
    }
    // Destroys the company before init() builds the next one; assigning over it would have both
    // exist for a moment.
    void cleanup() { m_company.reset(); }

    void search_data()
    {
        // An empty text in ranges leaves that bound open. The type "00" and the region "全部" set no
        // condition, just as empty lists do.
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QStringList>("regions");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("ranges"); // ratio min, ratio max, count min, count max
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("rows");

        // The figures are those of the holder's latest date within the range and the conditions,
        // and rows come with the largest count first. A ratio is the count divided by 100: 1000
        // shares are 10.00 %.
        const QString lisi = "李四|1000|10.00|0|2024-03-31|1|2024-03-31|1000|2024-03-31|[A]|个人,社保基金|0";
        const QString wangwu = "王五|700|7.00|200|2024-09-30|1|2024-09-30|700|2024-09-30|--|个人|0";
        // Four dates, of which the latest three each hold the maximum of 600; the text shows the
        // last of them and their number.
        const QString zhang = "张小三|600|6.00|0|2024-12-31|4|2024-03-31|600|2024-12-31等 3期|--|个人|1";
        // Expected twice in a full result, because this holder has two identities, C4A and C4B,
        // each with its own record.
        const QString zhao = "赵六|300|3.00|0|2024-12-31|2|2024-09-30|300|2024-12-31|--|个人|0";
        const QString obrien = "O'Brien Ltd|50|0.50|0|2024-12-31|1|2024-12-31|50|2024-12-31|[A],[B]|一般机构法人|0";
        const QStringList none{"", "", "", ""};

        QTest::newRow("whole range: holders without a type row or of another stock are not found")
            << "" << QStringList{"00"} << QStringList{"全部"} << kAll << kLast << none << QStringList()
            << QStringList{lisi, wangwu, zhang, zhao, zhao, obrien};
        QTest::newRow("empty lists add no condition either")
            << "" << QStringList() << QStringList() << kAll << kLast << none << QStringList()
            << QStringList{lisi, wangwu, zhang, zhao, zhao, obrien};
        // With the range cut to one date, date count, first date and highest holding are taken
        // from that date alone: 张小三 goes from 4 dates to 1, and the maximum loses its "等 3期". 李四
        // and 王五 have no holding on it and drop out.
        QTest::newRow("one date: latest and first are that date, found once")
            << "" << QStringList{"00"} << QStringList{"全部"} << kLast << kLast << none << QStringList()
            << QStringList{"张小三|600|6.00|0|2024-12-31|1|2024-12-31|600|2024-12-31|--|个人|1",
                           "赵六|300|3.00|0|2024-12-31|1|2024-12-31|300|2024-12-31|--|个人|0",
                           "赵六|300|3.00|0|2024-12-31|1|2024-12-31|300|2024-12-31|--|个人|0", obrien};
        // The criterion set here is the region 上海. 王五 shows 200 credit shares within a total of
        // 700.
        QTest::newRow("credit register only: the credit register's figures")
            << "" << QStringList{"00"} << QStringList{"上海"} << kAll << kLast << none << QStringList()
            << QStringList{wangwu, obrien};
        // 张小三 held 1 % on 2024-03-31, so that date no longer counts: 3 dates instead of 4, and the
        // first is 2024-06-30.
        QTest::newRow("ratio minimum 5: only holdings of at least 5 % count")
            << "" << QStringList{"00"} << QStringList{"全部"} << kAll << kLast << QStringList{"5", "", "", ""}
            << QStringList() << QStringList{lisi, wangwu, "张小三|600|6.00|0|2024-12-31|3|2024-06-30|600|2024-12-31等 3期|--|个人|1"};
        // The dates with 600 shares fall out and leave 张小三 the 100 shares of 2024-03-31, which
        // become the latest holding and also move the row behind 赵六 with 300.
        QTest::newRow("count maximum 500: the latest holding within it")
            << "" << QStringList{"00"} << QStringList{"全部"} << kAll << kLast << QStringList{"", "", "", "500"}
            << QStringList()
            << QStringList{zhao, zhao, "张小三|100|1.00|0|2024-03-31|1|2024-03-31|100|2024-03-31|--|个人|1", obrien};
        // 张小三 at exactly 6.00 % and 600 shares is found, so the upper bounds include their own
        // value. 李四 at 10 % and 王五 at 7 % exceed the ratio, and O'Brien Ltd with 50 shares is
        // under the count.
        QTest::newRow("ratio and count ranges together")
            << "" << QStringList{"00"} << QStringList{"全部"} << kAll << kLast << QStringList{"1.5", "6", "150", "600"}
            << QStringList()
            << QStringList{"张小三|600|6.00|0|2024-12-31|3|2024-06-30|600|2024-12-31等 3期|--|个人|1", zhao, zhao};
        // 李四 is both 个人 and 社保基金 in the full search; here the type column is expected to shrink to
        // the type asked for.
        QTest::newRow("one type: only holders of it, showing only that type")
            << "" << QStringList{"05"} << QStringList{"全部"} << kAll << kLast << none << QStringList()
            << QStringList{"李四|1000|10.00|0|2024-03-31|1|2024-03-31|1000|2024-03-31|[A]|社保基金|0"};
        QTest::newRow("two regions") << "" << QStringList{"00"} << QStringList{"北京", "广东"} << kAll << kLast << none
                                     << QStringList() << QStringList{lisi, zhang, zhao, zhao};
        QTest::newRow("keyword with a blank stands for any run") << "张 三" << QStringList{"00"} << QStringList{"全部"}
                                                                 << kAll << kLast << none << QStringList()
                                                                 << QStringList{zhang};
        // The quote must reach the query as data; pasted bare into the SQL text it would end the
        // string literal.
        QTest::newRow("keyword with a quote is matched literally")
            << "O'Brien" << QStringList{"00"} << QStringList{"全部"} << kAll << kLast << none << QStringList()
            << QStringList{obrien};
        // None of the seeded holders is expected, since the typed % is escaped; taken as a
        // wildcard it would match them all.
        QTest::newRow("keyword % matches only a %") << "%" << QStringList{"00"} << QStringList{"全部"} << kAll << kLast
                                                   << none << QStringList() << QStringList();
        // The word is not part of the holder's name, so the hit has to come from another searched
        // field.
        QTest::newRow("keyword finds phones and addresses")
            << "海淀" << QStringList{"00"} << QStringList{"全部"} << kAll << kLast << none << QStringList()
            << QStringList{zhang};
        // O'Brien Ltd has both labels and is still expected once, so matching two labels must not
        // double the row.
        QTest::newRow("labels A or B: every label of the holder shows")
            << "" << QStringList{"00"} << QStringList{"全部"} << kAll << kLast << none << QStringList{"LA", "LB"}
            << QStringList{lisi, obrien};
        // The label picks the holder but does not cut the label column, which still reads [A],[B];
        // the type filter above does cut its column.
        QTest::newRow("label B alone") << "" << QStringList{"00"} << QStringList{"全部"} << kAll << kLast << none
                                       << QStringList{"LB"} << QStringList{obrien};
        QTest::newRow("a label nobody has") << "" << QStringList{"00"} << QStringList{"全部"} << kAll << kLast << none
                                            << QStringList{"LC"} << QStringList();
        QTest::newRow("keyword, region and label narrow together")
            << "Brien" << QStringList{"01"} << QStringList{"上海"} << kAll << kLast << none << QStringList{"LA"}
            << QStringList{obrien};
        // Start after end is an ordinary empty result; the dates are not exchanged.
        QTest::newRow("reversed dates find nothing") << "" << QStringList{"00"} << QStringList{"全部"} << kLast << kAll
                                                     << none << QStringList() << QStringList();
    }
    void search()
    {
        QFETCH(QString, keyword);
        QFETCH(QStringList, types);
        QFETCH(QStringList, regions);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, ranges);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, rows);
        // Three follow rows, of which one counts. 张小三 is followed by P1 for this stock; O'Brien
        // Ltd is followed by another user, and 李四 by P1 but for stock 200001, so both are expected
        // with 0.
        QVERIFY(fixtures::workRun("INSERT INTO focusHolderTable (certificateId, accountName, userId, stockCode, "
                                  "focusDateTime, holderId) VALUES ('C1', '张小三', 'P1', '000001', '', 1), "
                                  "('C3', 'O''Brien Ltd', 'P2', '000001', '', 3), ('C5', '李四', 'P1', '200001', '', 5)"));
        dbholdersearch db;
        // The four range texts go in as ratio minimum, ratio maximum, count minimum, count
        // maximum, the order in which the data rows list them.
        const QList<HolderSearchResultItem *> found = db.getSearchList(
            keyword, types, regions, from, to, ranges.at(0), ranges.at(1), ranges.at(2), ranges.at(3), labels);
        const QStringList texts = rowTexts(found);
        QCOMPARE(texts, rows);
        // Two identities of one holder: one record each, with their own names and the holder's sums.
        QStringList zhaoCerts;
        for (const HolderSearchResultItem *r : found)
            if (r->accountName == "赵六")
                zhaoCerts << r->certificateId + ":" + r->holderId;
        // Searches that do not find 赵六 skip this check; where he is found, both identities must be
        // there, C4A first.
        if (!zhaoCerts.isEmpty())
            QCOMPARE(zhaoCerts, (QStringList{"C4A:4", "C4B:4"}));
        qDeleteAll(found);
    }

    // Without a narrowing criterion the search reads the whole range date by date through the
    // (stockCode, date, holderId) indexes; with one, or in a database that lacks those indexes,
    // holder by holder. Every case gives the same rows either way.
    void searchReadByHolder_data() { search_data(); }
    void searchReadByHolder()
    {
        // The indexes go before search() creates its dbholdersearch, so the object meets a
        // database without them from the start. QFETCH inside search() then reads the current row
        // of this test, whose columns are the same.
        dropDateIndexes();
        search();
    }

    // Credit register rows beside the ordinary ones, read both ways: a credit row of a date on
    // which the ordinary register holds the holder adds no date of its own; a date only the credit
    // register holds it counts with the credit figures; credit rows of one holder and date sum.
    void registersMerged_data()
    {
        QTest::addColumn<bool>("byHolder");
        QTest::addColumn<QString>("name");
        // A flat list of five values for each credit row; ten values therefore describe two rows.
        QTest::addColumn<QVariantList>("creditRows"); // holderId, cert, date, shares, credit shares, ...
        QTest::addColumn<QStringList>("rows");
        // In the second case, 500 credit shares on 2024-06-30 raise 赵六 from 2 dates to 3 and
        // become his first date and highest holding, while the latest stays at 300. In the third,
        // 王五's two rows sum to 100 + 300 = 400 shares with 50 + 100 = 150 on credit, and the older
        // 700 remains the maximum.
        const struct
        {
            const char *tag;
            QString name;
            QVariantList creditRows;
            QStringList rows;
        } cases[] = {
            {"credit row beside an ordinary row of the date", "张小三",
             {1, "C1", "2024-06-30", 9999, 9999, 1, "C1", "2024-12-31", 50, 50},
             {"张小三|600|6.00|0|2024-12-31|4|2024-03-31|600|2024-12-31等 3期|--|个人|1"}},
            {"credit only on a date between ordinary dates", "赵六",
             {4, "C4A", "2024-06-30", 500, 100},
             {"赵六|300|3.00|0|2024-12-31|3|2024-06-30|500|2024-06-30|--|个人|0",
              "赵六|300|3.00|0|2024-12-31|3|2024-06-30|500|2024-06-30|--|个人|0"}},
            {"two credit identities of a holder on one date", "王五",
             {2, "C2", "2024-12-31", 100, 50, 2, "C2B", "2024-12-31", 300, 100},
             {"王五|400|4.00|150|2024-12-31|2|2024-09-30|700|2024-09-30|--|个人|0"}},
            {"a holder first found on the last date by credit", "孙七",
             {6, "C6", "2024-12-31", 80, 80},
             {"孙七|80|0.80|80|2024-12-31|1|2024-12-31|80|2024-12-31|--|个人|0"}},
        };
        // Four cases read in two ways give eight rows with the same expected texts for both ways.
        for (const auto &c : cases)
            for (const bool byHolder : {false, true})
                QTest::newRow(qPrintable(QString::fromUtf8(c.tag) + (byHolder ? ", by holder" : ", by date")))
                    << byHolder << c.name << c.creditRows << c.rows;
    }
    void registersMerged()
    {
        QFETCH(bool, byHolder);
        QFETCH(QString, name);
        QFETCH(QVariantList, creditRows);
        QFETCH(QStringList, rows);
        // The follow row accounts for the trailing 1 of 张小三 in the first case; the other holders
        // end in 0.
        QVERIFY(fixtures::workRun("INSERT INTO focusHolderTable (certificateId, accountName, userId, stockCode, "
                                  "focusDateTime, holderId) VALUES ('C1', '张小三', 'P1', '000001', '', 1)"));
        // Takes five values per round; the condition i + 4 < size() keeps the last index, i + 4,
        // inside the list.
        for (int i = 0; i + 4 < creditRows.size(); i += 5) {
            // shares is the total and includes the credit part: 500 and 100 are stored as 100
            // credit and 400 general shares, with a ratio of 500 / 100.0 = 5.
            const qint64 shares = creditRows.at(i + 3).toLongLong(), creditShares = creditRows.at(i + 4).toLongLong();
            QVERIFY(fixtures::workRun("INSERT INTO creditDetailTable (certificateId, creditAccountName, currentAnalyzeDate, "
                                      "stockCode, creditHoldingCount, generalHoldingCount, totalCount, totalRatio, holderId) "
                                      "VALUES (?,?,?,'000001',?,?,?,?,?)",
                                      {creditRows.at(i + 1), name, creditRows.at(i + 2), creditShares, shares - creditShares,
                                       shares, shares / 100.0, creditRows.at(i)}));
        }
        // Must come before the search, which picks its way of reading by the indexes it finds.
        if (byHolder)
            dropDateIndexes();
        dbholdersearch db;
        const QList<HolderSearchResultItem *> found =
            db.getSearchList("", {"00"}, {"全部"}, kAll, kLast, "", "", "", "", {});
        QStringList texts;
        // The other seeded holders are found as well, so just the rows of the tested name are
        // kept.
        for (const HolderSearchResultItem *r : found)
            if (r->accountName == name)
                texts << rowText(*r);
        // Freed before the comparison, because a failing QCOMPARE leaves the function at once.
        qDeleteAll(found);
        QCOMPARE(texts, rows);
    }

    // A holder with an ordinary and a credit register row on one date is found when either row
    // meets the ratio and count ranges on its own figures, through every read: the whole range
    // date by date, holder by holder (no date indexes), and narrowed to the holders a keyword
    // picks. The date counts once and shows the ordinary register's holding; the highest
    // holding comes from the row that met the ranges.
    void rangesTestBothRegisters_data()
    {
        QTest::addColumn<QString>("read");
        QTest::addColumn<QStringList>("ranges"); // ratio min, ratio max, count min, count max
        QTest::addColumn<QStringList>("rows");
        // 张小三 at 2024-03-31: ordinary 100 shares (1 %), credit 400 shares (4 %).
        const QString ordinaryMax = "张小三|100|1.00|0|2024-03-31|1|2024-03-31|100|2024-03-31|--|个人|0";
        // Differs from ordinaryMax just in the highest holding, 400 instead of 100: count, ratio
        // and credit shares stay those of the ordinary register even when the credit row alone met
        // the ranges.
        const QString creditMax = "张小三|100|1.00|0|2024-03-31|1|2024-03-31|400|2024-03-31|--|个人|0";
        // A count maximum of 200 admits the ordinary 100 but not the credit 400; a ratio of 3 to 5
        // admits the credit row's 4 %. When both meet the ranges the ordinary 100 is the maximum
        // and not the larger 400. The range 150 to 350 lies between the two, so neither matches.
        const struct
        {
            const char *tag;
            QStringList ranges;
            QStringList rows;
        } cases[] = {
            {"only the ordinary row meets the ranges", {"", "", "", "200"}, {ordinaryMax}},
            {"only the credit row meets the count range", {"", "", "300", ""}, {creditMax}},
            {"only the credit row meets the ratio range", {"3", "5", "", ""}, {creditMax}},
            {"both rows meet the ranges", {"0.5", "", "50", "500"}, {ordinaryMax}},
            {"neither row meets the ranges", {"", "", "150", "350"}, {}},
        };
        // Five cases times three reads give 15 rows; the name of the read is both part of the tag
        // and the value the test branches on.
        for (const auto &c : cases)
            for (const char *read : {"by date", "by holder", "narrowed"})
                QTest::newRow(qPrintable(QString::fromUtf8(c.tag) + ", " + read)) << read << c.ranges << c.rows;
    }
    void rangesTestBothRegisters()
    {
        QFETCH(QString, read);
        QFETCH(QStringList, ranges);
        QFETCH(QStringList, rows);
        // A holding wholly on credit, 400 of 400 shares, for holder 1 on the date where the
        // ordinary register has 100. No follow row is added here, hence the trailing 0 in the
        // expected texts.
        QVERIFY(fixtures::workRun("INSERT INTO creditDetailTable (certificateId, creditAccountName, currentAnalyzeDate, "
                                  "stockCode, creditHoldingCount, generalHoldingCount, totalCount, totalRatio, holderId) "
                                  "VALUES ('C1', '张小三', ?, '000001', 400, 0, 400, 4.0, 1)",
                                  {kAll}));
        if (read == "by holder")
            dropDateIndexes();
        dbholdersearch db;
        // Both ends of the range are kAll, which keeps the later dates with 600 shares out of the
        // result. The keyword is what makes the third read a narrowed one.
        const QList<HolderSearchResultItem *> found =
            db.getSearchList(read == "narrowed" ? "张小三" : "", {"00"}, {"全部"}, kAll, kAll, ranges.at(0), ranges.at(1),
                             ranges.at(2), ranges.at(3), {});
        QStringList texts;
        for (const HolderSearchResultItem *r : found)
            if (r->accountName == "张小三")
                texts << rowText(*r);
        qDeleteAll(found);
        QCOMPARE(texts, rows);
    }

    void searchTexts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        QTest::newRow("pattern: blank") << "pattern" << "张 三" << "%张%三%";
        QTest::newRow("pattern: run of blanks") << "pattern" << "a   b" << "%a%b%";
        QTest::newRow("pattern: wildcards typed") << "pattern" << "5%_\\" << "%5\\%\\_\\\\%";
        QTest::newRow("max dates: one") << "max" << "2019-06-30" << "2019-06-30";
        // The dates come joined by commas in ascending order; the last one is shown, followed by
        // how many there are. A single date gets no count.
        QTest::newRow("max dates: three") << "max" << "2018-12-31,2019-03-31,2019-06-30" << "2019-06-30等 3期";
        QTest::newRow("labels: none") << "labels" << "" << "--";
        QTest::newRow("labels: two") << "labels" << "A,B" << "[A],[B]";
    }
    void searchTexts()
    {
        QFETCH(QString, kind);
        QFETCH(QString, input);
        QFETCH(QString, output);
        // These helpers are called on the class and work on their text alone. Any kind other than
        // "pattern" and "max" is taken as labels.
        if (kind == "pattern")
            QCOMPARE(dbholdersearch::keywordPattern(input), output);
        else if (kind == "max")
            QCOMPARE(dbholdersearch::maxDatesText(input), output);
        else
            QCOMPARE(dbholdersearch::labelText(input), output);
    }

    void dates()
    {
        dbholdersearch db;
        QCOMPARE(db.getDateList(), fixtures::searchDates());
        // The two latest dates, newest first.
        QCOMPARE(db.getDateNumber(), (QStringList{"2024-12-31", "2024-09-30"}));
        QCOMPARE(db.getMaxDate(), QString("2024-12-31"));
        // The same db object is asked again after the switch, so the stock code has to be read at
        // each call and not kept from construction. A stock without holdings still gives two
        // entries, both empty, so callers can index them.
        m_config.currentStockCode = "999999";
        QCOMPARE(db.getDateNumber(), (QStringList{"", ""}));
        QCOMPARE(db.getMaxDate(), QString());
        // Runs while the stock code is still 999999: the type list does not depend on the stock.
        QCOMPARE(db.getHolderTypeList().value(1), (QPair<QString, QString>{"02", "个人"}));
    }

    // Members count by holder identity: a bound holder once however many rows it has, every
    // unbound row (holder id 0) by itself.
    void groupList_data()
    {
        QTest::addColumn<QString>("filter");
        // Group 00000004 has the flag 1 and no members, and is listed all the same with a count of
        // 0.
        QTest::addColumn<QStringList>("groups"); // id:name:count:deleteFlg, newest number first
        QTest::newRow("all") << "" << QStringList{"00000004:重点 股东:0:1", "00000003:机构:3:0", "00000002:重点关注:2:0"};
        // The pattern is %重%注%, which 重点关注 matches and 重点 股东 does not.
        QTest::newRow("a blank stands for any run") << "重 注" << QStringList{"00000002:重点关注:2:0"};
        QTest::newRow("no match") << "散户" << QStringList();
    }
    void groupList()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, groups);
        // 00000005 has the same name as 00000002 but belongs to stock 200001, so it must not
        // appear in any result.
        QVERIFY(fixtures::workRun(
            "INSERT INTO holderGroupMst (userId, groupId, stockCode, groupName, deleteFlg) VALUES "
            "(0, '00000002', '000001', '重点关注', '0'), (0, '00000003', '000001', '机构', '0'), "
            "(0, '00000004', '000001', '重点 股东', '1'), (0, '00000005', '200001', '重点关注', '0')"));
        // C4A and C4B are both holder 4, so 00000002 has three rows but counts 2. The three rows
        // of 00000003 have holder id 0 and count 3; a plain distinct count of the ids would give
        // 1.
        QVERIFY(fixtures::workRun(
            "INSERT INTO holderGroupDetailTable (userId, groupId, certificateId, accountName, holderId) VALUES "
            "(0, '00000002', 'C4A', '赵六', 4), (0, '00000002', 'C4B', '赵六', 4), (0, '00000002', 'C1', '张小三', 1), "
            "(0, '00000003', 'X1', '甲', 0), (0, '00000003', 'X2', '乙', 0), (0, '00000003', 'X3', '丙', 0), "
            "(0, '00000005', 'C1', '张小三', 1)"));
        dbholdersearch db;
        const QList<QCOM_GroupInfoItem *> rows = db.getGroupInfoList("test", filter);
        QStringList texts;
        for (const QCOM_GroupInfoItem *g : rows)
            texts << QStringList{g->groupId, g->groupName, g->holderCount, g->deleteFlg}.join(':');
        qDeleteAll(rows);
        QCOMPARE(texts, groups);
    }

    void deleteGroup()
    {
        QVERIFY(fixtures::workRun(
            "INSERT INTO holderGroupMst (userId, groupId, stockCode, groupName, deleteFlg) VALUES "
            "(0, '00000002', '000001', 'a', '0'), (0, '00000003', '200001', 'b', '0')"));
        QVERIFY(fixtures::workRun("INSERT INTO holderGroupDetailTable (userId, groupId, certificateId, accountName, holderId) "
                                  "VALUES (0, '00000002', 'C1', 'x', 1), (0, '00000003', 'C1', 'x', 1)"));
        dbholdersearch db;
        // The other share's group is not this stock's: it stays, with its members.
        QCOMPARE(db.deleteGroupInfoById("00000003"), 1);
        // The member row must survive too: deleting it by group id alone would empty a group whose
        // base row stays. The returned 1 thus says that the statements ran, not that a group was
        // removed.
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM holderGroupDetailTable WHERE groupId = '00000003'"), QString("1"));
        QCOMPARE(db.deleteGroupInfoById("00000002"), 1);
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM holderGroupMst"), QString("1"));
        // The one row left in each table is that of the other stock's group.
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM holderGroupDetailTable"), QString("1"));
        // A failing statement leaves the group whole and reports 0.
        QVERIFY(fixtures::workRun("INSERT INTO holderGroupMst VALUES (0, '00000006', '000001', 'c', '0')"));
        QVERIFY(fixtures::workRun("INSERT INTO holderGroupDetailTable VALUES (0, '00000006', 'C2', 'y', 2)"));
        // The trigger refuses to delete a member, so the base row has to be kept or restored
        // whichever of the two is deleted first.
        QVERIFY(fixtures::workRun("CREATE TRIGGER noDelete BEFORE DELETE ON holderGroupDetailTable "
                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        QCOMPARE(db.deleteGroupInfoById("00000006"), 0);
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM holderGroupMst WHERE groupId = '00000006'"), QString("1"));
    }

    // Following and the scratch selection are one unit each: a failing row leaves nothing behind.
    void saves_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("fail");
        QTest::newRow("follow") << "focusHolderTable" << false;
        QTest::newRow("follow: a row fails") << "focusHolderTable" << true;
        QTest::newRow("selection") << "wkSelectedHolderDetailTable" << false;
        QTest::newRow("selection: a row fails") << "wkSelectedHolderDetailTable" << true;
    }
    void saves()
    {
        QFETCH(QString, table);
        QFETCH(bool, fail);
        // Holder 1 is followed beforehand, so that saving him again shows whether a second row
        // appears.
        QVERIFY(fixtures::workRun("INSERT INTO focusHolderTable (certificateId, accountName, userId, stockCode, "
                                  "focusDateTime, holderId) VALUES ('C1', '张小三', 'P1', '000001', 'x', 1)"));
        // An older selection: a successful save replaces it, a failed one must leave it in place.
        QVERIFY(fixtures::workRun("INSERT INTO wkSelectedHolderDetailTable VALUES ('OLD', '旧', 99)"));
        // Holder 3 is the last in both lists, so earlier rows have been handled when the trigger
        // fires and a rollback is needed. The table name goes in with arg(), as SQL cannot bind
        // one.
        if (fail)
            QVERIFY(fixtures::workRun(QString("CREATE TRIGGER refuse BEFORE INSERT ON %1 WHEN NEW.holderId = 3 "
                                              "BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(table)));
        // Taken after the trigger is created, since the dump after a failed save is compared with
        // this one as a whole.
        const QString before = fixtures::dumpDatabase(g_workDb);
        dbholdersearch db;
        bool ok = false;
        if (table == "focusHolderTable") {
            QList<HolderSearchResultItem *> holders;
            // The list mixes a holder already followed, a new one, and a name with a quote that
            // has to be stored without breaking the statement.
            for (const auto &h : QList<QStringList>{{"C1", "张小三", "1"}, {"C2", "王五", "2"}, {"C3", "O'Brien Ltd", "3"}}) {
                auto *r = new HolderSearchResultItem;
                r->certificateId = h.at(0);
                r->accountName = h.at(1);
                r->holderId = h.at(2);
                holders << r;
            }
            ok = db.saveFocusHolders(holders, "P1");
            // The save borrows the records; they are freed here whether it succeeded or not.
            qDeleteAll(holders);
        } else {
            QList<QCOM_HolderListItem *> holders;
            for (int id : {2, 3}) {
                auto *r = new QCOM_HolderListItem;
                r->certificateId = QString("C%1").arg(id);
                r->accountName = "n";
                r->holderId = QString::number(id);
                holders << r;
            }
            ok = db.saveWkSelected(holders);
            qDeleteAll(holders);
        }
        QCOMPARE(ok, !fail);
        if (fail) {
            QCOMPARE(fixtures::dumpDatabase(g_workDb), before);
        } else if (table == "focusHolderTable") {
            // Holder 1 was followed already: still one row for it.
            QCOMPARE(fixtures::workColumn("SELECT holderId || userId || stockCode FROM focusHolderTable ORDER BY holderId"),
                     (QStringList{"1P1000001", "2P1000001", "3P1000001"}));
        } else {
            // The row OLD is gone and the new ones stand in list order, so a save replaces the
            // selection instead of adding to it.
            QCOMPARE(fixtures::workColumn("SELECT certificateId FROM wkSelectedHolderDetailTable ORDER BY rowid"),
                     (QStringList{"C2", "C3"}));
        }
    }

    void savedSearches()
    {
        dbAdvanceSearch db;
        // Builds the criteria on the heap; saving does not take them over, so each list is deleted
        // after its save.
        auto conditions = [](const QString &id, const QList<QPair<QString, QString>> &pairs) {
            QList<QCOM_SearchConditionItem *> list;
            for (const auto &p : pairs)
                list << new QCOM_SearchConditionItem(id, p.first, p.second);
            return list;
        };
        // The id is the host form followed by the time to the millisecond: 3, 20240506, 070809,
        // 012. Milliseconds are padded to three digits, which keeps the length fixed.
        const QString id = dbAdvanceSearch::createSearchId("3", QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 12)));
        QCOMPARE(id, QString("320240506070809012"));
        auto three = conditions(id, {{"7", "00"}, {"9", "000000"}, {"4", "0;5"}});
        QVERIFY(db.saveSearchConditionList(id, "大户", "3", "000001", three));
        qDeleteAll(three);
        // Saved again under the same id with another name and fewer criteria, to show that a save
        // replaces the old set instead of merging into it.
        auto two = conditions(id, {{"7", "02"}, {"13", "LA;LB"}});
        QVERIFY(db.saveSearchConditionList(id, "大户2", "3", "000001", two));
        qDeleteAll(two);
        auto read = db.getSearchConditionList(id);
        // Criteria 9 and 4 of the first save are gone, and 7 has its new value.
        QCOMPARE(conditionsText(read), QString("7=02 13=LA;LB"));
        // Criteria read back carry no search id, so a caller has to keep the id it asked with.
        QVERIFY(read.first()->id.isEmpty());
        qDeleteAll(read);
        // The second save must not leave a second base row; the name now read for the id is the
        // new one.
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM searchBaseInfoTable WHERE id = ?", {id}), QString("1"));
        QCOMPARE(db.getSearchTagMap("3", "000001").value(id), QString("大户2"));

        // A and B stock are kept apart, and so are the host forms.
        const QString idB = dbAdvanceSearch::createSearchId("3", QDateTime(QDate(2024, 5, 6), QTime(7, 8, 10)));
        auto b = conditions(idB, {{"7", "00"}});
        QVERIFY(db.saveSearchConditionList(idB, "B股大户", "3", "200001", b));
        qDeleteAll(b);
        QCOMPARE(db.getSearchTagMap("3", "000001").keys(), QStringList{id});
        QCOMPARE(db.getSearchTagMap("3", "200001").keys(), QStringList{idB});
        // Both searches were saved for form 3, so form 1 sees neither of them.
        QVERIFY(db.getSearchTagMap("1", "000001").isEmpty());

        // Delete: the criteria and the base row go.
        QVERIFY(db.deleteSearchCondition(id, "000001"));
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM searchConditionTable WHERE id = ?", {id}), QString("0"));
        QVERIFY(db.getSearchTagMap("3", "000001").isEmpty());
        // The search of the other stock is untouched by the delete.
        QCOMPARE(db.getSearchTagMap("3", "200001").size(), 1);
    }

    void savedSearchFailures_data()
    {
        // The text after "CREATE TRIGGER refuse "; each one makes a single statement of the save
        // or delete fail.
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<bool>("deleting");
        QTest::newRow("save: base row refused")
            << "BEFORE INSERT ON searchBaseInfoTable BEGIN SELECT RAISE(ABORT, 'refused'); END" << false;
        // The first criterion, 7, passes before 9 is refused, so the save fails when part of it
        // has been written.
        QTest::newRow("save: second criterion refused")
            << "BEFORE INSERT ON searchConditionTable WHEN NEW.distinguish = '9' BEGIN SELECT RAISE(ABORT, 'refused'); END"
            << false;
        QTest::newRow("delete: base row refused")
            << "BEFORE DELETE ON searchBaseInfoTable BEGIN SELECT RAISE(ABORT, 'refused'); END" << true;
    }
    void savedSearchFailures()
    {
        QFETCH(QString, trigger);
        QFETCH(bool, deleting);
        dbAdvanceSearch db;
        // An earlier search under the same id, saved before the trigger exists. It gives a failed
        // save something to destroy: name 旧名 and criterion 7=01 have to be there afterwards.
        QList<QCOM_SearchConditionItem *> old{new QCOM_SearchConditionItem("3x", "7", "01")};
        QVERIFY(db.saveSearchConditionList("3x", "旧名", "3", "000001", old));
        qDeleteAll(old);
        QVERIFY(fixtures::workRun("CREATE TRIGGER refuse " + trigger));
        // Includes the trigger itself, so the dumps before and after differ just by what the
        // failing call left behind.
        const QString before = fixtures::dumpDatabase(g_workDb);
        if (deleting) {
            QVERIFY(!db.deleteSearchCondition("3x", "000001"));
        } else {
            // The order matters for the second data row: 7 has to be written before 9 meets the
            // trigger.
            QList<QCOM_SearchConditionItem *> list{new QCOM_SearchConditionItem("3x", "7", "00"),
                                                   new QCOM_SearchConditionItem("3x", "9", "000000")};
            QVERIFY(!db.saveSearchConditionList("3x", "新名", "3", "000001", list));
            qDeleteAll(list);
        }
        QCOMPARE(fixtures::dumpDatabase(g_workDb), before);
    }

    void codeLists()
    {
        dbAdvanceSearch db;
        const QList<QCOM_CommonCodeItem *> shows = db.getProjectList("6");
        QCOMPARE(shows.size(), 7);
        // Code and name are compared as one joined text.
        QCOMPARE(shows.first()->projectCode + shows.first()->projectName, QString("10前10名股东"));
        qDeleteAll(shows);
        // An unknown group gives an empty list, not an error.
        QVERIFY(db.getProjectList("99").isEmpty());
        const auto map = db.getProjectMap();
        // The keys are text and sort as text, so 11 and 12 come before 2.
        QCOMPARE(map.keys(), (QStringList{"1", "11", "12", "2", "6"}));
        QCOMPARE(map.value("12").last(), (QPair<QString, QString>{"0", "否"}));
    }

    void labels()
    {
        // Inserted with the larger code first, and after the seeded LA, LB and LC, so the expected
        // list cannot result from insertion order.
        QVERIFY(fixtures::workRun("INSERT INTO holderLabelMT (labelCode, labelName, labelFixFlg) VALUES "
                                  "('20240101000000000', '新', 0), ('1001', '稳定', 1)"));
        const QList<QCOM_HolderLabelItem *> rows = dbLabelDefine::selectAllLabelInfoList();
        QStringList codes;
        for (const QCOM_HolderLabelItem *r : rows)
            codes << r->labelCode + ":" + r->labelName + ":" + r->labelFixFlg;
        qDeleteAll(rows);
        // The fixed label comes first, then the others by code as text, where digits sort before
        // letters.
        QCOMPARE(codes, (QStringList{"1001:稳定:1", "20240101000000000:新:0", "LA:A:0", "LB:B:0", "LC:C:0"}));
    }
};

// As the class with Q_OBJECT stands in this .cpp, the moc output is included after it; without
// that include the meta-object code would not be linked.
LUMO_TEST_GUILESS_MAIN(TestHolderSearchQueries)
#include "tst_holdersearch_queries.moc"
