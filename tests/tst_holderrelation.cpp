// The holder relation graph: the reads of the largest 100 holdings and their fund companies,
// node size classes, the force chart data, the client against the local emulator, and the
// requests of one relation page (a late answer for a former date or request is not drawn).
#include "fixtures/companydb.h"
#include "testutil/testutil.h"

#include "DBSrc/dbholderrelationtable.h"
#include "InterfaceHttps/holderrelationfeed.h"
#include "InterfaceHttps/lumoholderrelationhttp.h"
#include "common/AppConfig.h"
#include "common/RelationChart.h"
#include "common/constants.h"
#include "serviceemulator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <memory>

using emulator::Fault;
using emulator::ServiceEmulator;

namespace {

// The holdings are seeded under kStock, and init() makes it the configured stock code as well, so
// the table reads find them. kDate gets 102 holders and kOldDate three, which lets a test tell
// from the node count which date a graph was read for.
const QString kStock = QStringLiteral("000001");
const QString kDate = QStringLiteral("2026-06-30");
const QString kOldDate = QStringLiteral("2026-03-31");

// holdings holders of a date, ranked 1..n with ratio (n + 1 - rank) / 4 per cent, stored in
// reverse rank order so that storage order and rank differ.
void seedHoldings(const QString &date, int holdings)
{
    // With 102 holdings the loop inserts rank 102 first, at (102 + 1 - 102) / 4.0 = 0.25 %, and
    // rank 1 last, at 25.5 %. The rank also serves as holderId, so node ids can later be compared
    // with ranks.
    for (int rank = holdings; rank >= 1; --rank) {
        QVERIFY(fixtures::workRun("INSERT INTO holdingDetailTable (certificateId, accountName, currentAnalyzeDate, stockCode, "
                                  "totalCount, totalRatio, currentRank, holderId) VALUES (?,?,?,?,?,?,?,?)",
                                  {QString("C%1").arg(rank), QString("股东%1").arg(rank), date, kStock, 1000 * (holdings + 1 - rank),
                                   (holdings + 1 - rank) / 4.0, rank, rank}));
    }
}

void seedProduct(int holderId, const QString &product, const QString &code, const QString &company)
{
    // A null QString is bound as SQL NULL, while an empty but non-null code would be stored as
    // empty text.
    QVERIFY(fixtures::workRun("INSERT INTO fundProductInfoTable (holderId, accountName, companyCode, companyName) VALUES (?,?,?,?)",
                              {holderId, product, code.isNull() ? QVariant() : QVariant(code), company}));
}

// Holds the records by value because collect() deletes the emitted ones. received counts
// emissions; ask() sets it to -1 when requestDone does not come in time, which keeps a timeout
// apart from a request that ended without a graph (0).
struct Graph
{
    QList<QCOM_NodeListInfo> nodes;
    QList<QCOM_RelationListInfo> edges;
    QString startDate;
    int received = 0;
};

// Copies every graph a source emits and releases its records, as the page does.
template<typename Source>
void collect(Source *source, Graph *graph)
{
    // The lambda keeps a bare pointer, so the Graph has to live for as long as the source may
    // still emit.
    QObject::connect(source, &Source::sendHolderRelationDataSignal,
                     [graph](QList<QCOM_NodeListInfo *> n, QList<QCOM_RelationListInfo *> e, QString start) {
                         // Emptied first, so that a further emission replaces the former graph
                         // instead of adding to it; only received goes on counting.
                         graph->nodes.clear();
                         graph->edges.clear();
                         for (auto *x : n)
                             graph->nodes.append(*x);
                         for (auto *x : e)
                             graph->edges.append(*x);
                         graph->startDate = start;
                         ++graph->received;
                         // The receiver owns the emitted records, so a source may have just one
                         // receiver that frees them.
                         qDeleteAll(n);
                         qDeleteAll(e);
                     });
}

QString nodeText(const QCOM_NodeListInfo &n)
{
    // Gives id|name|size class|node type: "1|股东1|2|2" is node 1 at size class 2 and of type 2.
    return QString("%1|%2|%3|%4").arg(n.id, n.name).arg(n.symbolSize).arg(n.nodeType);
}

} // namespace

// One emulator serves the whole class, while init() and cleanup() give each data row a new scratch
// company and an emulator without recorded requests or faults. A row may therefore change tables
// or set faults without affecting the next one.
class TestHolderRelation : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    ServiceEmulator *m_emu = nullptr;
    // Recorded requests and faults are both looked up under this path, so it has to equal the path
    // the client calls.
    const QString m_path = ServiceEmulator::CloudBase + "/analyze/getHolderRelationInfo";

    // One client's request for kDate; the graph it emitted (received 0 when none).
    Graph ask(const QString &reportDate)
    {
        LumoHolderRelationHttp client;
        Graph graph;
        // Connected before the request is sent, like the spy below, so that no signal of this
        // request is lost.
        collect(&client, &graph);
        QSignalSpy done(&client, &LumoHolderRelationHttp::requestDone);
        client.sendGetHolderRelation(kDate, reportDate);
        // wait() looks for a signal that arrives after it started, so requestDone has to come from
        // the event loop and not from inside sendGetHolderRelation().
        if (!done.wait(5000))
            graph.received = -1;
        return graph;
    }

private slots:
    void initTestCase()
    {
        // The parent deletes the emulator with the test object. It has to be listening before
        // init() reads cloudUrl() for the client's configuration.
        m_emu = new ServiceEmulator(this);
        QVERIFY(m_emu->loadFixtures());
        QVERIFY(m_emu->listen(0));
    }

    void init()
    {
        m_company = std::make_unique<fixtures::ScratchCompany>();
        QVERIFY2(m_company->isOpen(), qPrintable(m_company->error()));
        fixtures::setLoginState();
        g_appConfig->currentStockCode = kStock;
        // client() expects this name on node 0, "0|演示科技|1|1"; it comes from the configuration and
        // not from a seeded row.
        g_appConfig->companyName = QStringLiteral("演示科技");
        g_appConfig->cloudApiUrl = m_emu->cloudUrl();
        // client() reads the first recorded request and lateAnswerDropped() waits for a count of
        // one, so requests of earlier rows must be gone. Clearing the faults ends the one
        // clientFailure() leaves set.
        m_emu->clearRequests();
        m_emu->clearFaults();
        // 102 holdings: holder 101 and 102 fall outside the graph. Holder 1 holds two products of
        // I001, holder 2 one of I002; holder 101's company and a product without company are
        // never read.
        seedHoldings(kDate, 102);
        seedHoldings(kOldDate, 3);
        // Both products carry the same company code: the company list is expected to name I001
        // once, the link list to hold 1:I001 twice.
        seedProduct(1, "示范成长混合", "I001", "示范基金管理有限公司");
        seedProduct(1, "示范价值精选", "I001", "示范基金管理有限公司");
        seedProduct(2, "远航稳健1号", "I002", "远航资产管理有限公司");
        seedProduct(3, "无名产品", QString(), "无管理人");
        seedProduct(101, "远方产品", "I003", "远方基金");
    }
    void cleanup()
    {
        // Released here rather than by the next assignment in init(), which would construct the
        // new company before destroying the old one.
        m_company.reset();
    }

    void queries_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("holders");
        // A holder row joined by commas: name, ratio, rank. Rank 1 of 102 has 102 / 4 = 25.5, rank
        // 1 of three has 3 / 4 = 0.75.
        QTest::addColumn<QString>("firstHolder");
        QTest::addColumn<QString>("companies");
        QTest::addColumn<QString>("links");
        QTest::newRow("largest 100 of 102") << kDate << 100 << "股东1,25.5,1" << "I001:示范基金管理有限公司;I002:远航资产管理有限公司"
                                            << "1:I001;1:I001;2:I002";
        QTest::newRow("three holdings") << kOldDate << 3 << "股东1,0.75,1" << "I001:示范基金管理有限公司;I002:远航资产管理有限公司"
                                        << "1:I001;1:I001;2:I002";
        QTest::newRow("no holdings") << "2020-01-01" << 0 << "" << "" << "";
    }
    void queries()
    {
        QFETCH(QString, date);
        QFETCH(int, holders);
        QFETCH(QString, firstHolder);
        QFETCH(QString, companies);
        QFETCH(QString, links);
        dbHolderRelationTable table;
        const QList<QStringList> holderRows = table.getHolderList(date);
        QCOMPARE(holderRows.size(), holders);
        // value(0) yields an empty row for a date without holdings, where at(0) would assert;
        // joined, it equals the expected empty text.
        QCOMPARE(holderRows.value(0).join(','), firstHolder);
        if (holders == 100)
            QCOMPARE(holderRows.last().value(2), QString("100")); // by rank, not storage order
        QStringList got;
        for (const QStringList &r : table.getCompanyList(date))
            got << r.join(':');
        QCOMPARE(got.join(';'), companies);
        got.clear();
        for (const QStringList &r : table.getAllCompanyList(date))
            got << r.join(':');
        QCOMPARE(got.join(';'), links);
    }

    void sizeClasses_data()
    {
        // Each row tests two independent functions. Counts 6 down to 2 map to classes 2 up to 6,
        // and both ends are held there: 40 relations still give 2, none still gives 6. A ratio
        // that is negative or no number falls into class 6.
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<int>("holderClass");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("countClass");
        QTest::newRow("25.00 / 6 relations") << "25.00" << 2 << 6 << 2;
        QTest::newRow("19.99 / 5") << "19.99" << 3 << 5 << 3;
        QTest::newRow("5.00 / 4") << "5.00" << 4 << 4 << 4;
        QTest::newRow("1 / 3") << "1" << 5 << 3 << 5;
        QTest::newRow("0.50 / 2") << "0.50" << 6 << 2 << 6;
        QTest::newRow("not a number / 0") << "--" << 6 << 0 << 6;
        QTest::newRow("negative / many") << "-3" << 6 << 40 << 2;
    }
    void sizeClasses()
    {
        QFETCH(QString, ratio);
        QFETCH(int, holderClass);
        QFETCH(int, count);
        QFETCH(int, countClass);
        QCOMPARE(relationchart::holderSizeClass(ratio), holderClass);
        QCOMPARE(relationchart::relationCountSizeClass(count), countClass);
    }

    void forceChartNode_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("sizeClass");
        // QJsonObject keeps its keys sorted, so the compact text is stable and can be compared
        // whole. Types 1 to 4 are written as 0 to 3, and a stock (5) as 0 like the company. A
        // holder of class 7 gets no size key, and an unknown type just id and label.
        QTest::addColumn<QString>("json");
        QTest::newRow("company") << 1 << 1 << "{\"color\":\"rgba(242,105,102,0.8)\",\"id\":\"7\",\"label\":\"名\\\"称\",\"size\":45,\"type\":0}";
        QTest::newRow("holder class 3") << 2 << 3 << "{\"color\":\"rgba(239,183,102,0.8)\",\"id\":\"7\",\"label\":\"名\\\"称\",\"size\":25,\"type\":1}";
        QTest::newRow("holder class 7") << 2 << 7 << "{\"color\":\"rgba(239,183,102,0.8)\",\"id\":\"7\",\"label\":\"名\\\"称\",\"type\":1}";
        QTest::newRow("institution class 1") << 3 << 1 << "{\"color\":\"rgba(102,180,231,0.8)\",\"id\":\"7\",\"label\":\"名\\\"称\",\"size\":35,\"type\":2}";
        QTest::newRow("entity class 6") << 4 << 6 << "{\"color\":\"rgba(125,219,225,0.8)\",\"id\":\"7\",\"label\":\"名\\\"称\",\"size\":10,\"type\":3}";
        QTest::newRow("stock any class") << 5 << 3 << "{\"color\":\"rgba(242,105,102,0.8)\",\"id\":\"7\",\"label\":\"名\\\"称\",\"size\":45,\"type\":0}";
        QTest::newRow("unknown type") << 6 << 2 << "{\"id\":\"7\",\"label\":\"名\\\"称\"}";
    }
    void forceChartNode()
    {
        QFETCH(int, type);
        QFETCH(int, sizeClass);
        QFETCH(QString, json);
        // The record takes size class before type, the reverse of the data columns; both are int,
        // so a swap would still compile.
        QCOM_NodeListInfo node{"7", "名\"称", sizeClass, type};
        QCOM_RelationListInfo edge{"7", "0", "持股"};
        // Both records live on the stack, so forceChartData() may read them but must not take
        // ownership.
        const QJsonObject data = relationchart::forceChartData({&node}, {&edge});
        QCOMPARE(QString::fromUtf8(QJsonDocument(data.value("nodes").toArray().at(0).toObject()).toJson(QJsonDocument::Compact)),
                 json);
        QCOMPARE(QString::fromUtf8(QJsonDocument(data.value("edges").toArray().at(0).toObject()).toJson(QJsonDocument::Compact)),
                 QString("{\"name\":\"持股\",\"sourceID\":\"7\",\"targetID\":\"0\"}"));
    }
    void forceChartEmpty()
    {
        // Without records both keys are still expected, each with an empty array.
        QCOMPARE(QString::fromUtf8(QJsonDocument(relationchart::forceChartData({}, {})).toJson(QJsonDocument::Compact)),
                 QString("{\"edges\":[],\"nodes\":[]}"));
        QCOMPARE(relationchart::sourceNote("2026-03-31"), QString("※ 信息来源于市场公开数据，数据时间范围：2026-03-31"));
    }

    // The graph of one answer. institutionNodes: the fund-company nodes closing the list.
    void client_data()
    {
        QTest::addColumn<QString>("update");       // run on fundProductInfoTable before the request
        QTest::addColumn<QString>("sentCodes");
        QTest::addColumn<QStringList>("serviceNodes"); // entity and stock nodes, in order
        QTest::addColumn<QStringList>("institutionNodes");
        QTest::addColumn<int>("serviceEdges");
        QTest::newRow("both institutions related")
            << "" << "I001,I002"
            << QStringList{"E101|示范成长混合型证券投资基金|6|4", "E102|示范价值精选股票型基金|6|4",
                           "E201|远航稳健1号资产管理计划|6|4", "S600001|示范科技|3|5", "S000002|远航制造|4|5"}
            << QStringList{"I001|示范基金管理有限公司|5|3", "I002|远航资产管理有限公司|6|3"} << 6;
        // The service answers for I001 alone, so X9 shows the name from the local table. The
        // service's edges drop from 6 to 4.
        QTest::newRow("an institution the service does not know keeps size 6")
            << "UPDATE fundProductInfoTable SET companyCode = 'X9' WHERE companyCode = 'I002'" << "I001,X9"
            << QStringList{"E101|示范成长混合型证券投资基金|6|4", "E102|示范价值精选股票型基金|6|4", "S600001|示范科技|3|5"}
            << QStringList{"I001|示范基金管理有限公司|5|3", "X9|远航资产管理有限公司|6|3"} << 4;
        // In SQL, NULL joined with || stays NULL, so the product without a company code still has
        // none after this update.
        QTest::newRow("empty answer: every institution at size 6")
            << "UPDATE fundProductInfoTable SET companyCode = 'X' || companyCode" << "XI001,XI002" << QStringList()
            << QStringList{"XI001|示范基金管理有限公司|6|3", "XI002|远航资产管理有限公司|6|3"} << 0;
    }
    void client()
    {
        QFETCH(QString, update);
        QFETCH(QString, sentCodes);
        QFETCH(QStringList, serviceNodes);
        QFETCH(QStringList, institutionNodes);
        QFETCH(int, serviceEdges);
        // Runs after init() has seeded the tables and before the client reads them for its
        // request.
        if (!update.isEmpty())
            QVERIFY(fixtures::workRun(update));
        const Graph graph = ask("Q3");
        QCOMPARE(graph.received, 1);
        const emulator::Request sent = m_emu->requestsTo(m_path).value(0);
        QCOMPARE(sent.field("companyCode"), sentCodes);
        QCOMPARE(sent.field("reportDate"), QString("Q3"));
        QCOMPARE(graph.startDate, QString("Q3")); // the answer's Reportdate, echoed by the emulator

        // Company, 100 holders, then the service's entities and stocks, then the institutions.
        QCOMPARE(graph.nodes.size(), 1 + 100 + serviceNodes.size() + institutionNodes.size());
        // A holder's rank is its index in the list. Rank 100 of 102 has (103 - 100) / 4 = 0.75 %,
        // hence class 6.
        QCOMPARE(nodeText(graph.nodes.at(0)), QString("0|演示科技|1|1"));
        QCOMPARE(nodeText(graph.nodes.at(1)), QString("1|股东1|2|2"));   // 25.5 %
        QCOMPARE(nodeText(graph.nodes.at(100)), QString("100|股东100|6|2")); // 0.75 %
        QStringList rest;
        for (int i = 101; i < graph.nodes.size(); ++i)
            rest << nodeText(graph.nodes.at(i));
        QCOMPARE(rest, serviceNodes + institutionNodes);
        // Holder -> company, holder -> institution per product row, then the service's relations.
        QCOMPARE(graph.edges.size(), 100 + 3 + serviceEdges);
        // Edges 0 to 99 lead to the company, node 0; 100 to 102 are the three product rows of
        // holders 1 and 2, the first of them leading to the first code sent.
        QCOMPARE(graph.edges.at(0).relation_id, QString("0"));
        QCOMPARE(graph.edges.at(100).id + ">" + graph.edges.at(100).relation_id, "1>" + sentCodes.section(',', 0, 0));
        // Index 103 is the first service relation and does not exist when the answer is empty.
        if (serviceEdges > 0)
            QCOMPARE(graph.edges.at(103).relation, QString("管理"));
    }

    void clientFailure_data()
    {
        // The enum travels as int, which needs no metatype declaration, and is cast back in the
        // test.
        QTest::addColumn<int>("kind");
        QTest::newRow("refused") << int(Fault::Refuse);
        QTest::newRow("not json") << int(Fault::NonJson);
        QTest::newRow("status 500") << int(Fault::Http500);
    }
    void clientFailure()
    {
        QFETCH(int, kind);
        Fault f;
        f.kind = Fault::Kind(kind);
        m_emu->setFault(m_path, f);
        // 0 means that the request ended without a graph; a client that never reported its end
        // would give -1.
        QCOMPARE(ask("Q4").received, 0);
    }

    // A slow first answer arrives after the page moved on: it is dropped, the latest is drawn.
    void lateAnswerDropped_data()
    {
        QTest::addColumn<bool>("changePeriod");
        QTest::newRow("period changed before the answer") << true;
        QTest::newRow("another request followed") << false;
    }
    void lateAnswerDropped()
    {
        QFETCH(bool, changePeriod);
        HolderRelationFeed feed;
        Graph graph;
        collect(&feed, &graph);
        QSignalSpy dropped(&feed, &HolderRelationFeed::replyDropped);
        Fault slow;
        slow.kind = Fault::Delay;
        slow.delayMs = 400;
        m_emu->setFault(m_path, slow);
        feed.setPeriod(kDate);
        feed.request("Q4");
        // The first request must have reached the emulator before the fault is cleared, so that
        // the delay falls on it and the second request is answered at once.
        QTRY_COMPARE_WITH_TIMEOUT(m_emu->requestsTo(m_path).size(), 1, 5000);
        m_emu->clearFaults();
        if (changePeriod)
            feed.setPeriod(kOldDate);
        feed.request("Q3");
        QTRY_COMPARE_WITH_TIMEOUT(graph.received, 1, 5000);
        // By now the late answer has come in, so the repeated check of received proves that it did
        // not draw a second graph.
        QTRY_COMPARE_WITH_TIMEOUT(dropped.size(), 1, 5000);
        // The signal carries the period of the dropped request, which is kDate in both rows, even
        // after the change to kOldDate.
        QCOMPARE(dropped.at(0).at(0).toString(), kDate);
        QCOMPARE(graph.received, 1);
        QCOMPARE(graph.startDate, QString("Q3"));
        // The 7 are the five service nodes and two institutions of client()'s first row: 1 + 3 + 7
        // = 11 after the period change, 108 otherwise.
        QCOMPARE(graph.nodes.size(), 1 + (changePeriod ? 3 : 100) + 7);
    }
};

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included below, after the
// class.
LUMO_TEST_GUILESS_MAIN(TestHolderRelation)
#include "tst_holderrelation.moc"
