// The pure builders of the institution tab and the fund dialogs: the relation tree, the
// industry allocation option and its sentence, the holding change nodes, the attention
// option and the dates the dialogs ask about.
#include "testutil/testutil.h"

#include "common/OrgInfoCharts.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Drives the orginfo builders with small literal inputs and compares the JSON, sentences or date
// lists they return. The helpers in the anonymous namespace turn short literals into rows and heap
// items, and the test slots pass these to a builder and read the result back by path. Slots with a
// matching _data slot run once per row of its table, while the others hold one larger scenario. No
// state is shared between the slots, so they can run in any order. Input with non-numeric text,
// empty fields or unusual dates sits beside normal input to pin down the fallbacks.
QVariantMap map(std::initializer_list<std::pair<QString, QVariant>> values)
{
    QVariantMap m;
    for (const auto &v : values)
        m.insert(v.first, v.second);
    return m;
}

// Returns a heap item owned by the caller, because the builder takes a list of raw pointers; the
// test frees them with qDeleteAll. The numeric fields are text, which lets a test pass something
// like "abc".
QCOM_EachHoldIndustryInfoItem *industry(const QString &name, const QString &ratio, const QString &value)
{
    auto *i = new QCOM_EachHoldIndustryInfoItem;
    i->name = name;
    i->ratio = ratio;
    i->exposedMarketValue = value;
    return i;
}

// The caller owns the result, as with industry(). An empty string stands for a figure that was not
// supplied, and holdingLineNodes expects it to come out as "0".
QCOM_FundInfoItem *figure(const QString &date, const QString &shares, const QString &held, const QString &local)
{
    auto *f = new QCOM_FundInfoItem;
    f->date = date;
    f->fundShares = shares;
    f->sharehdNum = held;
    f->locHolding = local;
    return f;
}

// Also owned by the caller. The position of a scheme in its list matters to holdingLineNodes, so
// the order of the calls there is part of the test.
QCOM_AssignSchemeItem *scheme(const QString &date, const QString &text)
{
    auto *s = new QCOM_AssignSchemeItem;
    s->exdividendDate = date;
    s->assignDescription = text;
    return s;
}

} // namespace

// Qt Test runs the private slots as tests, apart from those ending in _data, which only fill the
// table for the slot of the same name. Renaming one of a pair without the other breaks the link.
class TestOrgInfoCharts : public QObject
{
    Q_OBJECT
private slots:
    void relationTree()
    {
        // Three kinds of ratio: 12.3456 is rounded to 12.35%, the integer 5 is padded to 5.00%,
        // and the text "x" falls back to 0.00% while its holder stays in the tree.
        const QVariantList holders{map({{"SHAREHDNAME", "甲集团"}, {"SHAREHDRATIO", 12.3456}}),
                                   map({{"SHAREHDNAME", "乙公司"}, {"SHAREHDRATIO", 5}}),
                                   map({{"SHAREHDNAME", "丙公司"}, {"SHAREHDRATIO", "x"}})};
        const QVariantList executives{map({{"PERSONNAME", "王伟"}, {"POST", "董事长"}})};
        // The first relationship lists two kinds separated by a comma; the leaf is expected to
        // show just the part before the comma.
        const QVariantList relations{map({{"RELINSTNAME", "一分公司"}, {"RELATIONSHIP", "证券公司分公司,券商分公司"}}),
                                     map({{"RELINSTNAME", "二分公司"}, {"RELATIONSHIP", "券商分公司"}})};
        const QJsonObject doc = orginfo::relationTreeDocument("示范机构", holders, executives, relations);
        const QJsonArray data = doc.value("data").toArray();
        QCOMPARE(data.size(), 1);
        const QJsonObject root = data.at(0).toObject();
        QCOMPARE(root.value("name").toString(), QStringLiteral("示范机构"));
        QCOMPARE(root.value("symbolSize").toInt(), 20);
        QCOMPARE(root.value("color").toString(), QStringLiteral("rgb(246,150,148)"));
        const QJsonArray branches = root.value("children").toArray();
        QCOMPARE(branches.size(), 3);
        // Rows follow the branch order in the output, executives before holders, although the
        // holders are passed first. The leaf colour has its own column because the executive
        // leaves differ from their branch in the last component, 225 against 255.
        const struct { const char *title, *colour, *leafColour, *firstLeaf; int leaves; } expected[] = {
            {"高管", "rgb(125,219,255)", "rgb(125,219,225)", "王伟（董事长）", 1},
            {"股东", "rgb(239,183,102)", "rgb(239,183,102)", "甲集团（12.35%）", 3},
            {"关联机构", "rgb(102,180,231)", "rgb(102,180,231)", "一分公司（证券公司分公司）", 2},
        };
        for (int i = 0; i < 3; ++i) {
            const QJsonObject b = branches.at(i).toObject();
            QCOMPARE(b.value("name").toString(), QString::fromUtf8(expected[i].title));
            QCOMPARE(b.value("symbolSize").toInt(), 15);
            QCOMPARE(b["itemStyle"].toObject()["normal"].toObject()["color"].toString(), QString::fromUtf8(expected[i].colour));
            QCOMPARE(b["itemStyle"].toObject()["emphasis"].toObject()["color"].toString(), QString::fromUtf8(expected[i].colour));
            const QJsonArray leaves = b.value("children").toArray();
            QCOMPARE(leaves.size(), expected[i].leaves);
            QCOMPARE(leaves.at(0)["name"].toString(), QString::fromUtf8(expected[i].firstLeaf));
            QCOMPARE(leaves.at(0)["itemStyle"].toObject()["normal"].toObject()["color"].toString(),
                     QString::fromUtf8(expected[i].leafColour));
            // The root has size 20 and the branches 15, but a leaf must leave the key out
            // altogether, which a comparison with 0 would not prove.
            QVERIFY(!leaves.at(0).toObject().contains("symbolSize"));
        }
        QCOMPARE(branches.at(1)["children"].toArray().at(1)["name"].toString(), QStringLiteral("乙公司（5.00%）"));
        QCOMPARE(branches.at(1)["children"].toArray().at(2)["name"].toString(), QStringLiteral("丙公司（0.00%）"));
        QCOMPARE(branches.at(2)["children"].toArray().at(1)["name"].toString(), QStringLiteral("二分公司（券商分公司）"));

        // Only executives: one branch; nothing at all: no data.
        const QJsonObject only = orginfo::relationTreeDocument("x", {}, executives, {});
        // A group without rows adds no branch, so the tree has one child here and not three with
        // two of them empty.
        QCOMPARE(only["data"].toArray().at(0)["children"].toArray().size(), 1);
        QVERIFY(!orginfo::hasRelationData({}, {}, {}));
        QVERIFY(orginfo::hasRelationData({}, {}, relations));
    }

    void axisLabel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        // Seven characters is the longest name kept on one line. From eight on, the break comes
        // after the fourth character and the rest stays together, so nine split as 4 + 5.
        QTest::newRow("7 characters") << "一二三四五六七" << "一二三四五六七";
        QTest::newRow("8 characters") << "一二三四五六七八" << "一二三四\n五六七八";
        QTest::newRow("9 characters") << "一二三四五六七八九" << "一二三四\n五六七八九";
    }
    void axisLabel()
    {
        QFETCH(QString, name);
        QFETCH(QString, label);
        QCOMPARE(orginfo::industryAxisLabel(name), label);
    }

    void allocationOption()
    {
        // The second industry is also the one passed as the own industry, and its market value is
        // not a number, so both special cases meet at index 1. The third name has eight characters
        // and must arrive wrapped on the axis.
        QList<QCOM_EachHoldIndustryInfoItem *> list{industry("电子", "12.50", "1520036.5"),
                                                   industry("医药生物", "8.00", "abc"),
                                                   industry("一二三四五六七八", "1.25", "50.00")};
        const QJsonObject o = orginfo::allocationOption(list, "医药生物");
        // Freed before the first check, since a failing QCOMPARE returns from the slot at once and
        // would skip a later cleanup.
        qDeleteAll(list);
        const QJsonArray labels = o["xAxis"].toObject()["data"].toArray();
        QCOMPARE(labels.at(2).toString(), QStringLiteral("一二三四\n五六七八"));
        const QJsonArray series = o["series"].toArray();
        QCOMPARE(series.size(), 2);
        QCOMPARE(series.at(0)["type"].toString(), QStringLiteral("bar"));
        // The index is expected as a string: toString() on a JSON number gives an empty string, so
        // switching the type would fail here.
        QCOMPARE(series.at(1)["yAxisIndex"].toString(), QStringLiteral("1"));
        const QJsonArray bars = series.at(0)["data"].toArray();
        // Ordinary bars are plain numbers; the highlighted one is an object carrying its value and
        // colour. The line points are read through "value" at each index because they also carry a
        // label.
        QCOMPARE(bars.at(0).toDouble(), 12.5);
        QVERIFY(bars.at(1).isObject()); // the own industry
        QCOMPARE(bars.at(1)["value"].toDouble(), 8.0);
        QCOMPARE(bars.at(1)["itemStyle"].toObject()["color"].toString(), QStringLiteral("rgb(25,66,124)"));
        const QJsonArray line = series.at(1)["data"].toArray();
        QCOMPARE(line.at(1)["value"].toDouble(), 0.0); // not a number
        QCOMPARE(line.at(1)["itemStyle"].toObject()["color"].toString(), QStringLiteral("rgb(25,66,124)"));
        QCOMPARE(line.at(2)["value"].toDouble(), 50.0);
        // The market values are labelled as whole ten thousands with group separators.
        auto label = [&line](int i) { return line.at(i)["label"].toObject()["normal"].toObject()["formatter"].toString(); };
        // The point keeps the exact 1520036.5 while its label is rounded to 1,520,037, so rounding
        // must not leak into the plotted value.
        QCOMPARE(line.at(0)["value"].toDouble(), 1520036.5);
        QCOMPARE(label(0), QStringLiteral("1,520,037"));
        QCOMPARE(label(1), QStringLiteral("0"));
        QCOMPARE(label(2), QStringLiteral("50"));
        // The legend keeps clear of the axis names at both ends; the grid holds the labels.
        QVERIFY(!o["legend"].toObject().contains("right"));
        QCOMPARE(o["legend"].toObject()["left"].toString(), QStringLiteral("center"));
        QCOMPARE(o["legend"].toObject()["top"].toString(), QStringLiteral("5"));
        QCOMPARE(o["grid"].toObject()["containLabel"].toBool(), true);
        QCOMPARE(o["yAxis"].toArray().size(), 2);
        // The default of -1 matters: a missing interval would otherwise read as 0 and pass
        // unnoticed.
        QCOMPARE(o["xAxis"].toObject()["axisLabel"].toObject()["interval"].toInt(-1), 0);
    }

    void rankSentence_data()
    {
        QTest::addColumn<QString>("industry");
        QTest::addColumn<QString>("rank");
        QTest::addColumn<QString>("preRank");
        QTest::addColumn<int>("diff");
        QTest::addColumn<QString>("expected");
        const QString head = QStringLiteral("机构共持有 <font color='Navy'><b>12</b></font> 个 <font color='Navy'><b>申万二级</b></font> 行业，其中");
        const QString held = head + QStringLiteral(" <font color='Navy'><b>电子</b></font> 行业在持仓行业中占第 <font color='Navy'><b>3</b></font> 位");
        // A positive difference means a worse place: from 1 to 3 is 2, shown as a fall in green. A
        // rise from 5 to 3 is -2, shown in red and without the minus sign.
        QTest::newRow("fell") << "电子" << "3" << "1" << 2
                              << held + QStringLiteral("，相较于上一报告期 <font color='green'><b>下降2个名次</b></font>。");
        QTest::newRow("rose") << "电子" << "3" << "5" << -2
                              << held + QStringLiteral("，相较于上一报告期 <font color='red'><b>上升2个名次</b></font>。");
        QTest::newRow("same") << "电子" << "3" << "3" << 0
                              << held + QStringLiteral("，相较于上一报告期 <font color='Navy'><b>名次持平</b></font>。");
        // The difference of 4 must be ignored, because without a previous rank there is nothing to
        // compare; the sentence ends after the current place.
        QTest::newRow("no previous rank") << "电子" << "3" << "" << 4 << held + QStringLiteral("。");
        QTest::newRow("not held") << "电子" << "" << "" << 0
                                  << head + QStringLiteral("无 <font color='Navy'><b>电子</b></font> 行业持仓。");
        // An empty industry name gives an empty sentence, even though the ranks are filled in.
        QTest::newRow("no industry") << "" << "3" << "1" << 1 << QString();
        // The sentence is rich text, so markup characters in the name must come out as entities or
        // they would be read as tags.
        QTest::newRow("service text escaped") << "<b>电子&" << "" << "" << 0
                                              << head + QStringLiteral("无 <font color='Navy'><b>&lt;b&gt;电子&amp;</b></font> 行业持仓。");
    }
    void rankSentence()
    {
        QFETCH(QString, industry);
        QFETCH(QString, rank);
        QFETCH(QString, preRank);
        QFETCH(int, diff);
        QFETCH(QString, expected);
        QCOM_FundHoldIndustryInfoItem summary;
        summary.belongIndustryName = industry;
        summary.holdIndustryCount = QStringLiteral("12");
        summary.belongIndustryRank = rank;
        summary.belongIndustryPreRank = preRank;
        summary.industryRankDiff = diff;
        // The level "2" selects the wording 申万二级 at the head of the sentence.
        QCOMPARE(orginfo::industryMateSentence(summary, QStringLiteral("2")), expected);
    }

    void holdingLineNodes()
    {
        QList<QCOM_FundInfoItem *> figures{figure("2025-06-30", "10", "", "5"), figure("2025-09-30", "", "7", ""),
                                           figure("2025-12-31", "12", "8", "9"), figure("2026-03-31", "1", "1", "1")};
        // Each scheme belongs to the interval after one node's date up to and including the next.
        // 2025-12-31 and 2025-10-15 both fall to node 2, where the one listed first wins, not the
        // earlier date. 2025-09-30 closes the interval of node 1 and does not open that of node 2.
        QList<QCOM_AssignSchemeItem *> schemes{scheme("2025-06-30", "首日"),      // on the first date: never shown
                                               scheme("2025-12-31", "年末"),      // equals node 2's date
                                               scheme("2025-10-15", "十月"),      // same interval, listed later
                                               scheme("2025-09-30", "九月"),      // equals node 1's date
                                               scheme("2026-05-01", "期后")};     // after the last date
        const QJsonArray nodes = orginfo::holdingLineDocument(figures, schemes)["nodes"].toArray();
        qDeleteAll(figures);
        qDeleteAll(schemes);
        QCOMPARE(nodes.size(), 4);
        QVERIFY(!nodes.at(0).toObject().contains("assignDescription"));
        QCOMPARE(nodes.at(0)["sharehdHoldingDatas"].toString(), QStringLiteral("0"));
        QCOMPARE(nodes.at(1)["fundShares"].toString(), QStringLiteral("0"));
        QCOMPARE(nodes.at(1)["locHoldingDatas"].toString(), QStringLiteral("0"));
        // The first element repeats the index of the node, 1 here and 2 for the next one.
        QCOMPARE(nodes.at(1)["assignDescription"].toArray(), (QJsonArray{1, 0, "九月"}));
        QCOMPARE(nodes.at(2)["assignDescription"].toArray(), (QJsonArray{2, 0, "年末"}));
        QVERIFY(!nodes.at(3).toObject().contains("assignDescription"));
        QCOMPARE(nodes.at(2)["name"].toString(), QStringLiteral("2025-12-31"));
    }

    void attentionOption()
    {
        // QMap sorts by key, and ISO dates sort as text in calendar order, so the axis runs from
        // oldest to newest whatever the order written here.
        const QMap<QString, QString> values{{"2026-06-30", "3.456"}, {"2025-12-31", "abc"}, {"2026-03-31", "12"}};
        const QJsonObject o = orginfo::attentionOption(values, "2025-06-30", "2026-06-30");
        // The title takes its period from the two arguments and not from the data, which starts
        // only at 2025-12-31.
        QCOMPARE(o["title"].toObject()["text"].toString(), QStringLiteral("从2025-06-30期 到 2026-06-30期  重视程度情况"));
        QCOMPARE(o["xAxis"].toObject()["data"].toArray(), (QJsonArray{"2025-12-31", "2026-03-31", "2026-06-30"}));
        // Values are expected as text with two decimals: "3.456" becomes "3.46" and the unreadable
        // "abc" becomes "0.00".
        QCOMPARE(o["series"].toArray().at(0)["data"].toArray(), (QJsonArray{"0.00", "12.00", "3.46"}));
        QCOMPARE(o["yAxis"].toArray().at(0)["max"].toInt(), 10);
        QCOMPARE(o["xAxis"].toObject()["axisLabel"].toObject()["rotate"].toInt(), 30);
    }

    void rangeDates_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("local");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QStringList>("expected");
        // Both bounds are included. The local dates are merged in order: 2025-12-31 is already a
        // quarter end and appears once, while 2026-02-14 is added between two quarters.
        QTest::newRow("one year") << "2025-06-30" << "2026-06-30" << QStringList{"2025-12-31", "2026-02-14"} << true
                                  << QStringList{"2025-06-30", "2025-09-30", "2025-12-31", "2026-02-14", "2026-03-31", "2026-06-30"};
        // A start inside a quarter is not listed itself; the dates begin with the next quarter
        // end, 2025-09-30.
        QTest::newRow("From not a quarter end") << "2025-08-15" << "2026-06-30" << QStringList() << true
                                                << QStringList{"2025-09-30", "2025-12-31", "2026-03-31", "2026-06-30"};
        QTest::newRow("From empty (two report dates)") << "" << "2026-06-30" << QStringList() << false << QStringList();
        QTest::newRow("From later than To") << "2026-06-30" << "2025-12-31" << QStringList() << false << QStringList();
        QTest::newRow("From equal to To") << "2026-06-30" << "2026-06-30" << QStringList() << false << QStringList();
        QTest::newRow("malformed bound") << "2025-13-40" << "2026-06-30" << QStringList() << false << QStringList();
    }
    void rangeDates()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, local);
        QFETCH(bool, valid);
        QFETCH(QStringList, expected);
        // Starts as the opposite of the expected value, so the test fails if the function leaves
        // the flag untouched on either success or failure.
        bool ok = !valid;
        QCOMPARE(orginfo::reportRangeDates(from, to, local, &ok), expected);
        QCOMPARE(ok, valid);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included here,
// after the definition; otherwise its meta-object code would be missing.
LUMO_TEST_GUILESS_MAIN(TestOrgInfoCharts)
#include "tst_orginfo_charts.moc"
