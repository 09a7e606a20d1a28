// What the fund and product pages of the holder tab show, built without widgets: the fund
// grid's cells, the product's scale, the industry allocation chart and its sentence, the net
// value chart's nodes, the order of a product's holdings, the report periods and the day
// distance to the newest register date.
#include "testutil/testutil.h"

#include "common/ChartScripts.h"
#include "common/ProductCharts.h"
#include "common/ProductInfoText.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Turns a JSON array or object into one line of text, so a whole structure is compared as a single
// string. QJsonObject keeps its keys sorted, so expected strings must list keys alphabetically,
// whatever order they were inserted in. A missing or scalar value comes out as "{}", since
// toObject() then yields an empty object.
QString compact(const QJsonValue &value)
{
    // Arrays need their own branch: toObject() on an array yields an empty object, and its entries
    // would vanish from the comparison.
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
}

// "key=value;key=value" onto a fund record.
QCOM_FundBaseInfoItem fundRecord(const QString &fields)
{
    QCOM_FundBaseInfoItem f;
    // The map points into the local f, so assigning through it fills the record that is returned.
    // Keys in the test rows must be spelled exactly as here, as value() gives a null pointer for
    // any other key.
    const QHash<QString, QString *> byName{{"fundFullName", &f.fundFullName},
                                           {"fundShortName", &f.fundShortName},
                                           {"releaseDate", &f.releaseDate},
                                           {"fundCode", &f.fundCode},
                                           {"fundType", &f.fundType},
                                           {"fundCreateDate", &f.fundCreateDate},
                                           {"fundCreateSize", &f.fundCreateSize},
                                           {"fundAssetSize", &f.fundAssetSize},
                                           {"fundShareSize", &f.fundShareSize},
                                           {"changeDate_S", &f.changeDate_S},
                                           {"cumulativeShareOutBonus", &f.cumulativeShareOutBonus},
                                           {"fundAdministrator", &f.fundAdministrator},
                                           {"fundConsignor", &f.fundConsignor},
                                           {"fundManager", &f.fundManager},
                                           {"performanceComparisonBenchmark", &f.performanceComparisonBenchmark},
                                           {"trackTarget", &f.trackTarget}};
    // An empty string yields no pairs, so the rows that pass QString() test a record with nothing
    // filled in.
    for (const QString &pair : fields.split(';', Qt::SkipEmptyParts)) {
        // The split is at the first '=', so a value may itself contain '='. It may not contain
        // ';', which ends the pair.
        const int eq = pair.indexOf('=');
        *byName.value(pair.left(eq)) = pair.mid(eq + 1);
    }
    return f;
}

// Fills each field that fundRecord() knows. Some cells join two of them: fundCreateDate with
// fundCreateSize, and fundShareSize with changeDate_S.
const QString kFullFund = QStringLiteral(
    "fundFullName=示范成长混合型证券投资基金;fundShortName=示范成长混合;releaseDate=2019-03-01;fundCode=110011;"
    "fundType=混合型;fundCreateDate=2019-04-12;fundCreateSize=25.38;fundAssetSize=48.6;fundShareSize=31.25;"
    "changeDate_S=2026-03-31;cumulativeShareOutBonus=2.15;fundAdministrator=示范基金管理有限公司;"
    "fundConsignor=示范银行股份有限公司;fundManager=周明;performanceComparisonBenchmark=沪深300指数收益率×80%;"
    "trackTarget=沪深300指数");

// "name|ratio|value" entries.
QList<QCOM_EachHoldIndustryInfoItem *> industries(const QStringList &entries)
{
    // Items are allocated here and handed to the caller, which frees them with qDeleteAll.
    QList<QCOM_EachHoldIndustryInfoItem *> list;
    for (const QString &e : entries) {
        // Empty parts are kept so positions hold: "电子||abc" gives an empty ratio and "abc" as the
        // market value. value() also lets an entry stop early, leaving the remaining fields empty.
        const QStringList p = e.split('|');
        auto *i = new QCOM_EachHoldIndustryInfoItem;
        i->name = p.value(0);
        i->ratio = p.value(1);
        i->exposedMarketValue = p.value(2);
        list.append(i);
    }
    return list;
}

// "date|net value|index" points.
QList<QCOM_OrgProductAxItem *> points(const QStringList &entries)
{
    // Keeps the order of the entries, so a test can pass points newest first. The caller owns the
    // items.
    QList<QCOM_OrgProductAxItem *> list;
    for (const QString &e : entries) {
        const QStringList p = e.split('|');
        auto *i = new QCOM_OrgProductAxItem;
        i->CHANGEDATE = p.value(0);
        i->NVPER = p.value(1);
        i->NEW = p.value(2);
        list.append(i);
    }
    return list;
}

} // namespace

// Each test slot is paired with a slot of the same name plus "_data", and Qt Test runs it once per
// row added there. QFETCH looks a column up by name and type, so a renamed or retyped addColumn
// must be changed in both slots.
class TestProductPages : public QObject
{
    Q_OBJECT
private slots:
    // The value cells of the fund grid: combined cells and "--" for what the service left out.
    void fundGrid_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");
        // The cell text starts with two spaces as padding; the tool tip carries the same text
        // without them.
        QTest::newRow("full name") << kFullFund << 0 << 1 << "  示范成长混合型证券投资基金" << "示范成长混合型证券投资基金";
        QTest::newRow("established") << kFullFund << 1 << 5 << "  2019-04-12 / 25.38 亿元" << "2019-04-12 / 25.38 亿元";
        QTest::newRow("asset size") << kFullFund << 2 << 1 << "  48.6 亿元" << "48.6 亿元";
        QTest::newRow("share size") << kFullFund << 2 << 3 << "  31.25 亿份（截止 2026-03-31）"
                                    << "31.25 亿份（截止 2026-03-31）";
        QTest::newRow("benchmark") << kFullFund << 4 << 1 << "  沪深300指数收益率×80%" << "沪深300指数收益率×80%";
        QTest::newRow("track target") << kFullFund << 5 << 1 << "  沪深300指数" << "沪深300指数";
        // A cell showing just the placeholder has an empty tip, so hovering over "--" shows
        // nothing.
        QTest::newRow("empty plain") << QString() << 3 << 5 << "  --" << "";
        QTest::newRow("empty asset size") << QString() << 2 << 1 << "  --" << "";
        // A joined cell fills each half with its own placeholder, and the result counts as
        // content, so unlike a plain empty cell it has a tip.
        QTest::newRow("empty established keeps its tip") << QString() << 1 << 5 << "  -- / --" << "-- / --";
        QTest::newRow("established without date") << "fundCreateSize=25.38" << 1 << 5 << "  -- / 25.38 亿元"
                                                   << "-- / 25.38 亿元";
        QTest::newRow("established without size") << "fundCreateDate=2019-04-12" << 1 << 5 << "  2019-04-12 / --"
                                                  << "2019-04-12 / --";
        // The share size alone decides whether the cell has content: without the date the brackets
        // stay, with nothing after 截止.
        QTest::newRow("share size without date") << "fundShareSize=31.25" << 2 << 3 << "  31.25 亿份（截止 ）"
                                                 << "31.25 亿份（截止 ）";
        // The reverse of the row above: a date with no share size to describe is dropped, and the
        // cell falls back to the placeholder.
        QTest::newRow("date without share size") << "changeDate_S=2026-03-31" << 2 << 3 << "  --" << "";
        // The figure is not parsed and formatted again, so the trailing zeros of 48.600 survive.
        QTest::newRow("service text as it comes") << "fundAssetSize=48.600" << 2 << 1 << "  48.600 亿元" << "48.600 亿元";
    }
    void fundGrid()
    {
        QFETCH(QString, fields);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, tip);
        const QList<InfoGridCell> cells = fundBaseInfoCells(fundRecord(fields));
        QCOMPARE(cells.size(), 14);
        // Cells are found by grid position and not by list index, so the order in which they are
        // built may change without breaking the rows above.
        const auto it = std::find_if(cells.begin(), cells.end(),
                                     [&](const InfoGridCell &c) { return c.row == row && c.column == column; });
        // Must come before the reads below: QVERIFY leaves the function on failure, so an end
        // iterator is not dereferenced.
        QVERIFY(it != cells.end());
        QCOMPARE(it->text, text);
        QCOMPARE(it->toolTip, tip);
    }

    void exportNames_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("file");
        // Input is the cell's text with its two padding spaces, which both functions strip before
        // adding the suffix.
        QTest::newRow("fund name") << "  示范成长混合" << "示范成长混合-基本信息" << "示范成长混合-基本信息.xlsx";
        // The placeholder is treated like a name: "--" followed by "-基本信息" gives three dashes in a
        // row.
        QTest::newRow("no name") << "  --" << "---基本信息" << "---基本信息.xlsx";
        // The title keeps the name unchanged, while the file name replaces '/' and ':' with '_',
        // as they cannot stand in a file name on Windows.
        QTest::newRow("name that names a folder") << "  A/B:C" << "A/B:C-基本信息" << "A_B_C-基本信息.xlsx";
    }
    void exportNames()
    {
        QFETCH(QString, cell);
        QFETCH(QString, title);
        QFETCH(QString, file);
        QCOMPARE(fundBaseInfoExportTitle(cell), title);
        QCOMPARE(fundBaseInfoExportFileName(cell), file);
    }

    // The product's scale in 亿, from the current size or the raised size.
    void productScale_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("raised");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("cell");
        // The choice between the two sizes tests for empty text, not for zero: "0" is a current
        // size and is shown as 0.00.
        QTest::newRow("current size 0 is a size") << "0" << "" << "当前规模：" << "  0.00亿";
        // Sizes arrive in single units and are divided by 100,000,000: 250000000 becomes 2.50.
        QTest::newRow("raised size only") << "" << "250000000" << "募集规模：" << "  2.50亿";
        QTest::newRow("raised size in exponent form") << "" << "2.5e8" << "募集规模：" << "  2.50亿";
        // With both sizes given the current one wins and the raised 1000 is ignored: 150000000000
        // / 100000000 = 1500, shown with a group separator.
        QTest::newRow("grouped thousands") << "150000000000" << "1000" << "当前规模：" << "  1,500.00亿";
        // With neither size the label falls back to the current one, not the raised one.
        QTest::newRow("both empty") << "" << "" << "当前规模：" << "  --";
        // Text that is not empty selects the current size even when it cannot be parsed; the
        // number then reads as 0.
        QTest::newRow("not a number") << "abc" << "" << "当前规模：" << "  0.00亿";
    }
    void productScale()
    {
        QFETCH(QString, actual);
        QFETCH(QString, raised);
        QFETCH(QString, label);
        QFETCH(QString, cell);
        QCOM_OrgProductInfoItem item;
        item.actualscale = actual;
        item.ftotal = raised;
        QCOMPARE(productScaleLabel(item), label);
        const QList<InfoGridCell> cells = productBaseInfoCells(item);
        QCOMPARE(cells.size(), 8);
        QCOMPARE(cells.at(1).row, 0);
        QCOMPARE(cells.at(1).column, 3);
        QCOMPARE(cells.at(1).text, cell);
        // The tip is the cell without its two padding spaces, and is empty for the placeholder,
        // the same rule as in the fund grid.
        QCOMPARE(cells.at(1).toolTip, cell == "  --" ? QString() : cell.mid(2));
        QCOMPARE(cells.at(0).text, QString("  --")); // no holder name
    }

    // The category axis and the two series of the allocation chart: the line's points carry
    // their values and labels that read as whole numbers with group separators.
    void allocationOption_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("belong");
        QTest::addColumn<QString>("names");
        QTest::addColumn<QString>("bars");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("labels");
        // The longest name left unbroken. In each entry the ratio (1.5) feeds the bars and the
        // market value (10) feeds the line.
        QTest::newRow("seven characters stay on one line")
            << QStringList{"一二三四五六七|1.5|10"} << "" << R"(["一二三四五六七"])" << "[1.5]" << "[10]" << QStringList{"10"};
        // From eight characters on, a break follows the fourth. In the raw string \n is a
        // backslash and an n, as JSON text escapes the newline held in the name.
        QTest::newRow("eight split four and four")
            << QStringList{"一二三四五六七八|1|2"} << "" << R"(["一二三四\n五六七八"])" << "[1]" << "[2]" << QStringList{"2"};
        // There is one break at most here: all characters after the fourth go to the second line,
        // so nine split as four and five.
        QTest::newRow("nine split four and five")
            << QStringList{"一二三四五六七八九|1|2"} << "" << R"(["一二三四\n五六七八九"])" << "[1]" << "[2]"
            << QStringList{"2"};
        // The matching bar becomes an object, to carry its own colour beside the value; the others
        // stay plain numbers. Labels are rounded, values are not: 61965.5 stays in the line but
        // reads "61,966".
        QTest::newRow("the company's industry as objects")
            << QStringList{"电子|18.42|89520.3", "计算机|12.75|61965.5"} << "计算机" << R"(["电子","计算机"])"
            << R"j([18.42,{"itemStyle":{"color":"rgb(25,66,124)"},"value":12.75}])j"
            << R"j([89520.3,61965.5])j" << QStringList{"89,520", "61,966"};
        // The trailing space makes the names differ, so the bar stays a plain number with no
        // colour of its own.
        QTest::newRow("the company's industry by exact name only")
            << QStringList{"计算机 |1|2"} << "计算机" << R"(["计算机 "])" << "[1]" << "[2]" << QStringList{"2"};
        // Empty or unreadable figures become null, which the chart leaves out, instead of 0, which
        // would be drawn as a real value. The label is then empty too.
        QTest::newRow("a value that is no number is a gap")
            << QStringList{"电子||abc"} << "" << R"(["电子"])" << "[null]" << "[null]" << QStringList{""};
        // Rounding goes to the nearest whole number, with the sign kept: 1520036.5 reads
        // "1,520,037" and -2500.49 reads "-2,500".
        QTest::newRow("a long decimal is labelled whole and grouped")
            << QStringList{"电子|12.5|1520036.5", "医药生物|3|-2500.49"} << "" << R"(["电子","医药生物"])" << "[12.5,3]"
            << "[1520036.5,-2500.49]" << QStringList{"1,520,037", "-2,500"};
    }
    void allocationOption()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, belong);
        QFETCH(QString, names);
        QFETCH(QString, bars);
        QFETCH(QString, line);
        QFETCH(QStringList, labels);
        const QList<QCOM_EachHoldIndustryInfoItem *> list = industries(entries);
        const QJsonObject option = fundIndustryAllocationOption(list, belong);
        // Freed before the first check, because a failing QCOMPARE returns at once and would skip
        // any cleanup after it. The option holds its own copies of the values.
        qDeleteAll(list);
        QCOMPARE(compact(option.value("xAxis").toObject().value("data")), names);
        const QJsonArray series = option.value("series").toArray();
        QCOMPARE(series.size(), 2);
        QCOMPARE(series.at(0).toObject().value("type").toString(), QString("bar"));
        QCOMPARE(compact(series.at(0).toObject().value("data")), bars);
        QCOMPARE(series.at(1).toObject().value("type").toString(), QString("line"));
        QJsonArray values;
        QStringList shown;
        const QJsonArray points = series.at(1).toObject().value("data").toArray();
        for (const QJsonValue &p : points) {
            const QJsonObject point = p.toObject();
            // Appended before the colour check below, which relies on it: values.size() - 1 is
            // then the index of the entry this point came from.
            values.append(point.value("value"));
            shown << point.value("label").toObject().value("normal").toObject().value("formatter").toString();
            // The company's industry is drawn in its own colour, the others in the series' colour.
            const bool own = !belong.isEmpty() && entries.at(values.size() - 1).startsWith(belong + "|");
            // Comparing with the name plus '|' demands the whole name, so "计算机 |1|2" does not
            // count as "计算机". A plain prefix test would accept it.
            QCOMPARE(point.contains("itemStyle"), own);
        }
        QCOMPARE(compact(values), line);
        QCOMPARE(shown, labels);
        // The legend stands clear of the right axis' name; the grid holds the long labels.
        QCOMPARE(option.value("legend").toObject().value("left").toString(), QString("center"));
        QVERIFY(!option.value("legend").toObject().contains("right"));
        QCOMPARE(option.value("grid").toObject().value("containLabel").toBool(), true);
        // The line's axis index is text; the chart page turns it into a number.
        QCOMPARE(series.at(1).toObject().value("yAxisIndex"), QJsonValue("1"));
        QCOMPARE(compact(option.value("legend").toObject().value("data")), QString(R"j(["行业占比 (%)","披露市值 (万元)"])j"));
        QCOMPARE(option.value("yAxis").toArray().size(), 2);
    }

    void allocationScriptHeight()
    {
        const QList<QCOM_EachHoldIndustryInfoItem *> list = industries({"电子|1|2"});
        // The JSON travels as a quoted string argument, hence the quote before the brace in the
        // checks below, and the height follows as a bare number: 400 - 30 = 370.
        const QString script = lineChartScript(chartJsonText(fundIndustryAllocationOption(list, QString())), 400 - 30);
        qDeleteAll(list);
        QVERIFY(script.startsWith("renderLineChart(\"{"));
        QVERIFY(script.endsWith("}\",370)"));
    }

    // The sentence above the chart.
    void allocationSummary_data()
    {
        QTest::addColumn<QString>("industry");
        QTest::addColumn<QString>("rank");
        QTest::addColumn<QString>("preRank");
        QTest::addColumn<int>("diff");
        QTest::addColumn<QString>("text");
        // Fixed by the item the test builds: count "12" gives the number, and standard "2" gives
        // 申万二级.
        const QString head = "产品共持有 <font color='Navy'><b>12</b></font> 个 <font color='Navy'><b>申万二级</b></font> 行业，其中";
        const QString ranked = head + " <font color='Navy'><b>计算机</b></font> 行业在持仓行业中占第 <font color='Navy'><b>3</b></font> 位";
        // A smaller rank is better, so a negative difference (3 - 5 = -2) is a rise. The sentence
        // shows the number without its sign.
        QTest::newRow("rise by two") << "计算机" << "3" << "5" << -2
                                     << ranked + "，相较于上一报告期 <font color='red'><b>上升2个名次</b></font>。";
        // The ranks 3 and 1 lie two apart but the text says three: the number is taken from
        // industryRankDiff and not worked out from the ranks.
        QTest::newRow("fall by three") << "计算机" << "3" << "1" << 3
                                       << ranked + "，相较于上一报告期 <font color='green'><b>下降3个名次</b></font>。";
        QTest::newRow("unchanged") << "计算机" << "3" << "3" << 0
                                   << ranked + "，相较于上一报告期 <font color='Navy'><b>名次持平</b></font>。";
        // An empty previous rank drops the whole comparison, even though the difference of 4 is
        // not zero.
        QTest::newRow("no previous rank") << "计算机" << "3" << "" << 4 << ranked + "。";
        // An empty current rank means no holding, so the previous rank and the difference are
        // ignored.
        QTest::newRow("industry not held") << "计算机" << "" << "5" << -2
                                           << head + "无 <font color='Navy'><b>计算机</b></font> 行业持仓。";
        // Without an industry there is no sentence at all, not even its opening about the number
        // of industries.
        QTest::newRow("no industry") << "" << "3" << "5" << -2 << "";
        // The sentence is rich text, so markup characters in a name must be escaped or they would
        // be read as tags.
        QTest::newRow("service text is escaped")
            << "<b>电子&IT</b>" << "3" << "" << 0
            << head + " <font color='Navy'><b>&lt;b&gt;电子&amp;IT&lt;/b&gt;</b></font> 行业在持仓行业中占第 "
                      "<font color='Navy'><b>3</b></font> 位。";
    }
    void allocationSummary()
    {
        QFETCH(QString, industry);
        QFETCH(QString, rank);
        QFETCH(QString, preRank);
        QFETCH(int, diff);
        QFETCH(QString, text);
        QCOM_FundHoldIndustryInfoItem item;
        item.industryStandard = "2";
        item.holdIndustryCount = "12";
        item.belongIndustryName = industry;
        item.belongIndustryRank = rank;
        item.belongIndustryPreRank = preRank;
        item.industryRankDiff = diff;
        QCOMPARE(fundIndustryAllocationSummary(item), text);
    }

    // The net value chart's nodes: oldest first, changes against the oldest point.
    void netValueNodes_data()
    {
        QTest::addColumn<QStringList>("received");
        QTest::addColumn<QString>("nodes");
        // Changes are percentages against the oldest point: 1.05 / 1.00 gives "5.00" and 3900 /
        // 4000 gives "-2.50". The oldest node holds the number 0, the later ones text with two
        // decimals.
        QTest::newRow("three points newest first")
            << QStringList{"2020-03-31|1.10|4000", "2020-02-28|1.05|3900", "2020-01-31|1.00|4000"}
            << R"([{"huShen300Value":0,"name":"2020-01-31","netValue":0},)"
               R"({"huShen300Value":"-2.50","name":"2020-02-28","netValue":"5.00"},)"
               R"({"huShen300Value":"0.00","name":"2020-03-31","netValue":"10.00"}])";
        QTest::newRow("one point") << QStringList{"2020-01-31|1.2|4000"}
                                   << R"([{"huShen300Value":0,"name":"2020-01-31","netValue":0}])";
        QTest::newRow("a fall") << QStringList{"2020-02-28|0.9675|4000", "2020-01-31|1|4000"}
                                << R"([{"huShen300Value":0,"name":"2020-01-31","netValue":0},)"
                                   R"({"huShen300Value":"0.00","name":"2020-02-28","netValue":"-3.25"}])";
        // No change can be computed against a base of 0, so netValue is null in every node, the
        // oldest included. The index has its own base and still gives 4400 / 4000 = "10.00".
        QTest::newRow("net value base 0: that series is a gap")
            << QStringList{"2020-02-28|1.05|4400", "2020-01-31|0|4000"}
            << R"([{"huShen300Value":0,"name":"2020-01-31","netValue":null},)"
               R"({"huShen300Value":"10.00","name":"2020-02-28","netValue":null}])";
        QTest::newRow("index base not a number")
            << QStringList{"2020-02-28|1.05|4400", "2020-01-31|1|"}
            << R"([{"huShen300Value":null,"name":"2020-01-31","netValue":0},)"
               R"({"huShen300Value":null,"name":"2020-02-28","netValue":"5.00"}])";
        // A missing value in a later point affects just that node and series; a missing base, as
        // in the row above, empties the whole series.
        QTest::newRow("a point without value is a gap")
            << QStringList{"2020-02-28||4400", "2020-01-31|1|4000"}
            << R"([{"huShen300Value":0,"name":"2020-01-31","netValue":0},)"
               R"({"huShen300Value":"10.00","name":"2020-02-28","netValue":null}])";
        QTest::newRow("no points") << QStringList{} << "[]";
    }
    void netValueNodes()
    {
        QFETCH(QStringList, received);
        QFETCH(QString, nodes);
        const QList<QCOM_OrgProductAxItem *> list = points(received);
        const QJsonObject data = productNetWorthNodes(list);
        // Freed before the checks, which may return early on failure.
        qDeleteAll(list);
        QCOMPARE(data.keys(), QStringList{"nodes"});
        QCOMPARE(compact(data.value("nodes")), nodes);
        // Guards the division by the base: neither infinity nor NaN can be written in JSON, so
        // neither may reach the chart's text.
        QVERIFY(!chartJsonText(data).contains("inf") && !chartJsonText(data).contains("nan"));
    }

    // Each security once (its latest entry), newest dates first, equal dates by larger value.
    void holdingsOrder_data()
    {
        QTest::addColumn<QStringList>("received"); // name|date|value
        QTest::addColumn<QStringList>("ordered");
        QTest::addColumn<int>("dropped");
        // The June entry of 演示科技 gives way to its December one, although its value is larger: the
        // date decides which entry is kept.
        QTest::newRow("one security in two periods")
            << QStringList{"演示科技|2019-06-30|10", "示范科技|2019-06-30|5", "演示科技|2019-12-31|8"}
            << QStringList{"演示科技|2019-12-31|8", "示范科技|2019-06-30|5"} << 1;
        // Compared as text, "999.00" would come before "1234.50". C has the largest value but
        // comes last, because the date is compared first.
        QTest::newRow("equal dates by value, as numbers")
            << QStringList{"A|2020-06-30|999.00", "B|2020-06-30|1234.50", "C|2020-03-31|99999"}
            << QStringList{"B|2020-06-30|1234.50", "A|2020-06-30|999.00", "C|2020-03-31|99999"} << 0;
        // The latest entry stands in the middle of the input, so keeping simply the first or the
        // last one received would fail.
        QTest::newRow("three entries of one security")
            << QStringList{"A|2019-06-30|1", "A|2020-06-30|3", "A|2019-12-31|2"} << QStringList{"A|2020-06-30|3"} << 2;
        QTest::newRow("none") << QStringList{} << QStringList{} << 0;
    }
    void holdingsOrder()
    {
        QFETCH(QStringList, received);
        QFETCH(QStringList, ordered);
        QFETCH(int, dropped);
        QList<QCOM_OrgProductPositionItem *> list;
        for (const QString &e : received) {
            const QStringList p = e.split('|');
            // Entries read name|date|value, while the struct takes the value before the date,
            // hence part 2 ahead of part 1.
            list.append(new QCOM_OrgProductPositionItem{p.at(0), p.at(2), p.at(1)});
        }
        // Sorts the list in place and takes the superseded entries out of it. They are returned,
        // not deleted, so the caller must free both lists.
        const QList<QCOM_OrgProductPositionItem *> gone = orderProductHoldings(list);
        QStringList got;
        for (const QCOM_OrgProductPositionItem *p : list)
            got.append(p->STOCKNAME + "|" + p->ENDDATE + "|" + p->VPOSITION);
        QCOMPARE(gone.size(), dropped);
        // An item in both lists would be deleted twice below; this check returns before that can
        // happen.
        for (const QCOM_OrgProductPositionItem *p : gone)
            QVERIFY(!list.contains(const_cast<QCOM_OrgProductPositionItem *>(p)));
        qDeleteAll(list);
        qDeleteAll(gone);
        // Can follow the deletes because got holds strings built from the items, not pointers to
        // them.
        QCOMPARE(got, ordered);
    }

    void reportDates_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QStringList>("dates");
        // Ten half-year ends, newest first. In May the list already starts with the end of the
        // previous year.
        QTest::newRow("2020-05-10") << QDate(2020, 5, 10)
                                    << QStringList{"2019-12-31", "2019-06-30", "2018-12-31", "2018-06-30", "2017-12-31",
                                                   "2017-06-30", "2016-12-31", "2016-06-30", "2015-12-31", "2015-06-30"};
        // By 1 September the June period has joined, and the list drops its oldest entry to stay
        // at ten.
        QTest::newRow("2020-09-01") << QDate(2020, 9, 1)
                                    << QStringList{"2020-06-30", "2019-12-31", "2019-06-30", "2018-12-31", "2018-06-30",
                                                   "2017-12-31", "2017-06-30", "2016-12-31", "2016-06-30", "2015-12-31"};
        // On 20 March the period ended 2019-12-31 is not yet offered, so the list starts at
        // 2019-06-30.
        QTest::newRow("in March") << QDate(2020, 3, 20)
                                  << QStringList{"2019-06-30", "2018-12-31", "2018-06-30", "2017-12-31", "2017-06-30",
                                                 "2016-12-31", "2016-06-30", "2015-12-31", "2015-06-30", "2014-12-31"};
    }
    void reportDates()
    {
        QFETCH(QDate, today);
        QFETCH(QStringList, dates);
        QCOMPARE(industryReportDates(today), dates);
    }

    void dayDistance_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("registerDate");
        QTest::addColumn<QString>("shown");
        // Counts from the report date to the register date across a leap February: 31 + 29 + 31 =
        // 91.
        QTest::newRow("register date later") << "2019-12-31" << "2020-03-31" << "91";
        // The sign is kept, so a register date before the report date gives a negative distance.
        QTest::newRow("register date earlier") << "2020-06-30" << "2020-03-31" << "-91";
        QTest::newRow("same day") << "2020-06-30" << "2020-06-30" << "0";
        // With no date to measure to, the placeholder takes the number's place and the rest of the
        // sentence stays.
        QTest::newRow("no register date") << "2020-06-30" << "" << "--";
    }
    void dayDistance()
    {
        QFETCH(QString, report);
        QFETCH(QString, registerDate);
        QFETCH(QString, shown);
        QCOMPARE(reportDayDistanceText(report, registerDate),
                 "报告期数据距离最新名册期 <font style='color:blue;'><b>" + shown + "</b></font> 天");
    }
};

LUMO_TEST_GUILESS_MAIN(TestProductPages)
#include "tst_productpages.moc"
