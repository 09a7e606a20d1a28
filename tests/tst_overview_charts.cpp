// Chart options of the latest overview and the paging of its holder list.
#include "testutil/testutil.h"

#include "common/ChartScripts.h"
#include "common/OverviewCharts.h"

#include <QJsonArray>
#include <QJsonDocument>

using Counts = QList<QPair<QString, QString>>;
// Needed so that a data column can store the type in a QVariant. The alias is required as well:
// the comma inside the template arguments would otherwise split the macro's argument in two.
Q_DECLARE_METATYPE(Counts)

namespace {
// Turns a JSON array or object into one line of text for comparison. Qt writes object keys in
// sorted order, so the expected strings list their keys alphabetically whatever order the option
// was built in.
QString compact(const QJsonValue &value)
{
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    // A value that is neither array nor object becomes an empty object here, so a missing key
    // shows up as "{}" in the failure message.
    return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
}
} // namespace

class TestOverviewCharts : public QObject
{
    Q_OBJECT
private slots:
    void pie_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("controlling");
        QTest::addColumn<QString>("data");
        // The first slice is the rest after the controlling holder: 1,000,000 - 250,000 = 750,000.
        QTest::newRow("quarter controlled") << qint64(1000000) << qint64(250000)
                                            << R"([{"name":"其他股东","value":750000},{"name":"控股股东","value":250000}])";
        // A zero controlling count keeps its slice; only a zero total, as in the last row, empties
        // the data.
        QTest::newRow("no controlling") << qint64(800) << qint64(0)
                                        << R"([{"name":"其他股东","value":800},{"name":"控股股东","value":0}])";
        // 5,000,000,000 - 1 must come out digit for digit, which a value narrowed to 32 bits would
        // not.
        QTest::newRow("beyond 2^31") << qint64(5000000000LL) << qint64(1)
                                     << R"([{"name":"其他股东","value":4999999999},{"name":"控股股东","value":1}])";
        QTest::newRow("no total") << qint64(0) << qint64(0) << "[]";
    }
    void pie()
    {
        QFETCH(qint64, total);
        QFETCH(qint64, controlling);
        QFETCH(QString, data);
        const QJsonObject option = overviewPieOption(total, controlling);
        // keys() is sorted and the comparison is exact, so an extra key fails the test just as a
        // missing one does.
        QCOMPARE(option.keys(), QStringList({"color", "data", "legend", "series", "title", "toolbox", "tooltip"}));
        const QJsonObject series = option.value("series").toArray().at(0).toObject();
        QCOMPARE(compact(series.value("data")), data);
        QCOMPARE(series.value("type").toString(), QString("pie"));
        QCOMPARE(option.value("tooltip").toObject().value("formatter").toString(), QString("{b}：<br/>{c} ({d}%)"));
        // The names at the top level run in the opposite order to the slices of the series:
        // controlling holder first.
        QCOMPARE(compact(option.value("data")), QString(R"(["控股股东","其他股东"])"));
        QCOMPARE(compact(option.value("toolbox")),
                 QString(R"({"feature":{"saveAsImage":{"show":true,"title":"保存"}},"right":"10","show":true,"top":"0"})"));
        QCOMPARE(compact(option.value("title")),
                 QString(R"({"text":"持股比例","textStyle":{"fontFamily":"微软雅黑","fontSize":14,"fontWeight":"normal"},"x":"center"})"));
        // The script text carries the option whole.
        const QString script = pieChartScript(chartJsonText(option), 325);
        // Only the wrapper of the call is checked here: the option goes in as a quoted string and
        // 325 follows as the second argument.
        QVERIFY(script.startsWith("renderChart(\""));
        QVERIFY(script.endsWith("\",325)"));
    }

    void map_data()
    {
        QTest::addColumn<Counts>("counts");
        QTest::addColumn<bool>("hasData");
        QTest::addColumn<QString>("data");
        QTest::addColumn<int>("maximum");
        // Counts stay strings and keep their input order, an entry for 南海诸岛 with "0" is appended,
        // and the maximum is the largest count, 4.
        QTest::newRow("plain") << Counts{{"广东", "4"}, {"北京", "3"}, {"上海", "0"}} << true
                               << R"([{"name":"广东","value":"4"},{"name":"北京","value":"3"},{"name":"上海","value":"0"},{"name":"南海诸岛","value":"0"}])"
                               << 4;
        // The combined row is replaced by three regions that each carry its full 7, not a share of
        // it. They come after the other regions even though the combined row was first in the
        // input.
        QTest::newRow("combined row") << Counts{{"港澳台", "7"}, {"北京", "3"}} << true
                                      << R"([{"name":"北京","value":"3"},{"name":"台湾","value":"7"},{"name":"香港","value":"7"},{"name":"澳门","value":"7"},{"name":"南海诸岛","value":"0"}])"
                                      << 7;
        QTest::newRow("all zero") << Counts{{"北京", "0"}} << true
                                  << R"([{"name":"北京","value":"0"},{"name":"南海诸岛","value":"0"}])" << 0;
        // The -1 is a mark of this test only: it tells map() to expect neither a maximum nor a
        // range.
        QTest::newRow("no data") << Counts{} << false << "[]" << -1;
    }
    void map()
    {
        QFETCH(Counts, counts);
        QFETCH(bool, hasData);
        QFETCH(QString, data);
        QFETCH(int, maximum);
        const QJsonObject option = regionMapOption(counts, hasData);
        QCOMPARE(option.keys(), QStringList({"geo", "series", "title", "toolbox", "tooltip", "visualMap"}));
        const QJsonObject series = option.value("series").toArray().at(0).toObject();
        QCOMPARE(series.value("name").toString(), QString("区域股东户数(户)"));
        QCOMPARE(compact(series.value("data")), data);
        const QJsonObject visualMap = option.value("visualMap").toObject();
        QCOMPARE(visualMap.value("show").toBool(), hasData);
        // A maximum of 0 is a real expectation, as in the "all zero" row with its range [0,0], so
        // the test for the mark is >= 0 and not > 0.
        if (maximum >= 0) {
            QCOMPARE(visualMap.value("max").toInt(), maximum);
            QCOMPARE(compact(visualMap.value("range")), QString("[0,%1]").arg(maximum));
        } else {
            QVERIFY(!visualMap.contains("max") && !visualMap.contains("range"));
        }
        QCOMPARE(option.value("geo").toObject().value("map").toString(), QString("china"));
        QCOMPARE(option.value("toolbox").toObject().value("right").toString(), QString("50"));
    }

    // The first page shows up to 40 rows and a further step adds 15, cut at the total. So 40 shown
    // of 100 becomes 55, while 40 shown of 41 becomes 41 because 40 + 15 would pass the end.
    void paging_data()
    {
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("expected");
        QTest::newRow("first page of 39") << 0 << 39 << 39;
        QTest::newRow("first page of 40") << 0 << 40 << 40;
        QTest::newRow("first page of 41") << 0 << 41 << 40;
        QTest::newRow("more of 41") << 40 << 41 << 41;
        QTest::newRow("more of 100") << 40 << 100 << 55;
        // Asking for more when nothing is left returns the same number, so the count never passes
        // the total.
        QTest::newRow("all shown") << 41 << 41 << 41;
        QTest::newRow("empty") << 0 << 0 << 0;
    }
    void paging()
    {
        QFETCH(int, shown);
        QFETCH(int, total);
        QFETCH(int, expected);
        QCOMPARE(pagedRowCount(shown, total), expected);
    }
};

LUMO_TEST_GUILESS_MAIN(TestOverviewCharts)
#include "tst_overview_charts.moc"
