// Script statements for the chart pages, the chart bridge's dispatch and the page addresses; the
// names and checks of the pictures that 保存 in a chart's toolbox writes.
#include "common/AppConfig.h"
#include "common/ChartPictureName.h"
#include "common/ChartScripts.h"
#include "common/constants.h"
#include "forms/chartpictureflow.h"
#include "platform/webview/document.h"
#include "platform/webview/webaxwidget.h"
#include "testutil/testutil.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QStandardPaths>

namespace {

using ScriptBuilder = QString (*)(const QString &, int);

// Reads the double-quoted JavaScript string literal that starts at text[pos] (the quote) the
// way a JavaScript engine does, and returns its value; *end receives the index after the
// closing quote, or -1 when the literal is broken (a raw line terminator, no closing quote).
QString readJsStringLiteral(const QString &text, int pos, int *end)
{
    *end = -1;
    // A caller tells an empty literal from a broken one by *end alone, since both return an empty
    // string. For f("ab",4) and pos 2 the closing quote is at index 5, so *end becomes 6 and
    // text.mid(6) is ,4).
    if (pos >= text.size() || text.at(pos) != QLatin1Char('"'))
        return {};
    QString value;
    for (int i = pos + 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"')) {
            *end = i + 1;
            return value;
        }
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c.unicode() == 0x2028 || c.unicode() == 0x2029)
            return {}; // would end the statement inside the literal
        if (c != QLatin1Char('\\')) {
            value += c;
            continue;
        }
        // The escape is read as a pair, so the quote in \" is not taken for the closing one. A
        // backslash that is the last character of the text has no partner and breaks the literal.
        if (++i >= text.size())
            return {};
        const QChar e = text.at(i);
        switch (e.unicode()) {
        case 'b': value += QChar(0x08); break;
        case 't': value += QChar(0x09); break;
        case 'n': value += QChar(0x0a); break;
        case 'f': value += QChar(0x0c); break;
        case 'r': value += QChar(0x0d); break;
        case 'u': {
            bool ok = false;
            const ushort code = text.mid(i + 1, 4).toUShort(&ok, 16);
            if (!ok)
                return {};
            value += QChar(code);
            i += 4;
            break;
        }
        default: value += e; // \" \' \\ \& stand for the character itself
        }
    }
    // The text ran out before a closing quote, so *end still holds the -1 set at the start.
    return {};
}

} // namespace

// Qt Test finds the slots by name: a slot ending in _data fills the table for the slot named
// before the suffix, which then runs once per row. Renaming one of a pair without the other leaves
// the test with no rows to fetch.
class TestChartScripts : public QObject
{
    Q_OBJECT

private slots:
    void scriptText_data();
    void scriptText();
    void jsonSurvivesTheLiteral_data();
    void jsonSurvivesTheLiteral();
    void compactJson();
    void bridgeDispatch_data();
    void bridgeDispatch();
    void pagePath();
    void pageUrl_data();
    void pageUrl();
    void pictureFileName_data();
    void pictureFileName();
    void pictureOfAddress_data();
    void pictureOfAddress();
    void pictureCheck_data();
    void pictureCheck();
};

void TestChartScripts::scriptText_data()
{
    // The first column is a key of the builders map in scriptText(), so a new row has to use one
    // of its four names. The expected scripts are raw string literals: a backslash in them is a
    // character of the script itself.
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("expected");

    // Each double quote of the JSON gains a backslash, because the JSON is passed as a quoted
    // string and not as an object literal. The height follows outside the quotes, as a number.
    QTest::newRow("pie, plain option") << "pie" << R"({"series":[{"type":"pie","radius":"67%"}]})" << 325
                                       << R"(renderChart("{\"series\":[{\"type\":\"pie\",\"radius\":\"67%\"}]}",325))";
    // The apostrophe and the ampersand are escaped too. JavaScript reads \' and \& as the bare
    // character, so the page still gets O'Neil & Co.
    QTest::newRow("line, apostrophe and ampersand") << "line" << R"({"name":"O'Neil & Co"})" << 370
                                                    << R"(renderLineChart("{\"name\":\"O\'Neil \& Co\"}",370))";
    // A name A\B has two backslashes in JSON and four in the script. The JavaScript literal halves
    // them to two, and parsing the JSON leaves the one of the name.
    QTest::newRow("map, backslash") << "map" << R"({"name":"A\\B"})" << 0
                                    << R"(renderMapChart("{\"name\":\"A\\\\B\"}",0))";
    QTest::newRow("force, line separators")
        << "force" << QString::fromUtf8("{\"label\":\"a\u2028b\u2029c\"}") << 440
        << R"(renderForceChart("{\"label\":\"a\u2028b\u2029c\"}",440))";
    // The builders work on plain text and do not parse it: a real line feed inside a JSON string
    // is not valid JSON, yet it comes out as the two characters \n.
    QTest::newRow("pie, raw line feed and tab") << "pie" << QString::fromUtf8("{\"n\":\"A股\n百大\t股东\"}") << 325
                                                << QString::fromUtf8(R"(renderChart("{\"n\":\"A股\n百大\t股东\"}",325))");
    QTest::newRow("line, Chinese unchanged") << "line" << QString::fromUtf8(R"({"title":{"text":"持股变化情况"}})") << 425
                                             << QString::fromUtf8(R"(renderLineChart("{\"title\":{\"text\":\"持股变化情况\"}}",425))");
    // The height is passed on as it is, with no lower bound: -30 goes into the script as -30.
    QTest::newRow("map, hidden control gives a negative height") << "map" << "{}" << -30 << R"(renderMapChart("{}",-30))";
}

void TestChartScripts::scriptText()
{
    QFETCH(QString, function);
    QFETCH(QString, json);
    QFETCH(int, height);
    QFETCH(QString, expected);

    // value() returns a null pointer for a name that is not in the map, and the call below would
    // then crash instead of failing the row.
    const QMap<QString, ScriptBuilder> builders{{"pie", pieChartScript},
                                                {"line", lineChartScript},
                                                {"map", mapChartScript},
                                                {"force", forceChartScript}};
    QCOMPARE(builders.value(function)(json, height), expected);
}

void TestChartScripts::jsonSurvivesTheLiteral_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("double quote") << "Fund \"Alpha\"";
    QTest::newRow("apostrophe") << "O'Neil";
    // The name ends in a backslash. Left single in the script, it would pair with the quote after
    // it, and the literal would run on past its end.
    QTest::newRow("backslash") << "A\\B\\";
    QTest::newRow("line feed and carriage return") << "line1\nline2\r";
    QTest::newRow("line separators") << QString::fromUtf8("a\u2028b\u2029c");
    QTest::newRow("control character") << QString(QChar(0x01)) + "x";
    QTest::newRow("script end tag") << "</script><script>alert(1)</script>";
    // JSON turns the quote into \" and the literal has to turn that into \\\". If only the quote
    // were escaped again and not the backslash, the result would read as an escaped backslash
    // followed by a closing quote.
    QTest::newRow("statement breakout") << "\");alert(1);//";
    QTest::newRow("Chinese") << QString::fromUtf8("中国平安（集团）股份有限公司");
}

// Whatever a holder name holds, the page receives exactly the JSON text: the literal decodes
// back to it and the statement after it is only the height.
void TestChartScripts::jsonSurvivesTheLiteral()
{
    QFETCH(QString, name);
    // The name goes in as a node's label, so it passes through both layers of escaping: first
    // JSON, in chartJsonText(), then the JavaScript literal, in forceChartScript().
    QJsonObject node{{"label", name}, {"id", "1"}};
    const QString json = chartJsonText(QJsonObject{{"nodes", QJsonArray{node}}, {"edges", QJsonArray{}}});
    const QString script = forceChartScript(json, 440);

    const QString prefix = QStringLiteral("renderForceChart(");
    QVERIFY(script.startsWith(prefix));
    int end = -1;
    // The script was just shown to start with the prefix, so the index prefix.size() is that of
    // the opening quote.
    const QString value = readJsStringLiteral(script, prefix.size(), &end);
    // This has to hold before script.mid(end) is used, as end is -1 for a broken literal. A
    // failure prints the whole script.
    QVERIFY2(end > 0, qPrintable(script));
    QCOMPARE(value, json);
    // The whole rest of the script is compared, so text that slipped out of the literal would show
    // up here even if the decoded value looked right.
    QCOMPARE(script.mid(end), QStringLiteral(",440)"));
    const QJsonDocument back = QJsonDocument::fromJson(value.toUtf8());
    QCOMPARE(back.object().value("nodes").toArray().at(0).toObject().value("label").toString(), name);
}

void TestChartScripts::compactJson()
{
    // None of these keys and values holds a blank, so a blank found in the text below could come
    // only from indentation or from spacing between the members.
    const QJsonObject textStyle{{"fontWeight", "normal"}, {"fontSize", 14}, {"fontFamily", QString::fromUtf8("微软雅黑")}};
    const QJsonObject option{{"title", QJsonObject{{"text", QString::fromUtf8("持股比例")}, {"textStyle", textStyle}}},
                             {"data", QJsonArray{QString::fromUtf8("A股\n百大股东")}}};
    const QString json = chartJsonText(option);
    QVERIFY(!json.contains(QLatin1Char(' ')));
    QVERIFY(!json.contains(QLatin1Char('\n'))); // the line feed of a name is written as \n
    QVERIFY(json.contains(QString::fromUtf8("\"持股比例\"")));
    // Objects are compared rather than texts, so the check does not depend on the order in which
    // the members are written.
    QCOMPARE(QJsonDocument::fromJson(json.toUtf8()).object(), option);
}

void TestChartScripts::bridgeDispatch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Only the exact words pie and line have a signal of their own. The other rows, among them the
    // empty text and a capitalised Pie, end at the map.
    QTest::newRow("pie") << "pie" << "pie";
    QTest::newRow("line") << "line" << "line";
    QTest::newRow("map") << "map" << "map";
    QTest::newRow("capitalised pie is not pie") << "Pie" << "map";
    QTest::newRow("empty text") << "" << "map";
    QTest::newRow("force text draws the map") << "force" << "map";
}

void TestChartScripts::bridgeDispatch()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    Document bridge;
    // The spies have to exist before receiveText runs, as a spy records only what is emitted after
    // it was made.
    QSignalSpy pie(&bridge, &Document::renderPieChart);
    QSignalSpy line(&bridge, &Document::renderLineChart);
    QSignalSpy map(&bridge, &Document::renderMapChart);
    QSignalSpy force(&bridge, &Document::renderForceChart);
    // Reached by name through the meta-object system, as the pages' scripts would.
    QVERIFY(QMetaObject::invokeMethod(&bridge, "receiveText", Q_ARG(QString, text)));
    // The bridge lives in this thread, so the call by name runs directly and the counts are final
    // here without an event loop. A row expects one signal, emitted once, and renderForceChart
    // stays silent even for the text force.
    QCOMPARE(pie.count(), expected == "pie" ? 1 : 0);
    QCOMPARE(line.count(), expected == "line" ? 1 : 0);
    QCOMPARE(map.count(), expected == "map" ? 1 : 0);
    QCOMPARE(force.count(), 0);
}

void TestChartScripts::pagePath()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY(documents.startsWith(qEnvironmentVariable("HOME"))); // the test's private home
    QCOMPARE(chartPagePath("pie.html"), documents + "/LumoAnalyze Files/pie.html");
}

void TestChartScripts::pageUrl_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QUrl>("expected");
    // The blank in the folder name makes the forms differ: the encoded URL has %20 where the path
    // has a blank. Each of the four local forms below must give the same URL.
    const QString page = "/home/u/Documents/LumoAnalyze Files/pie.html";
    const QUrl local = QUrl::fromLocalFile(page);
    QTest::newRow("local path") << page << local;
    // The path already starts with a slash, so this location has four of them after the colon and
    // still has to name the same file.
    QTest::newRow("file:/// and an absolute path") << "file:///" + page << local;
    QTest::newRow("file URL") << local.toString() << local;
    QTest::newRow("encoded file URL") << local.toString(QUrl::FullyEncoded) << local;
    QTest::newRow("web address") << "https://example.com/a.html" << QUrl("https://example.com/a.html");
    // A relative path is turned into a file URL as it stands and is not resolved against the
    // working directory.
    QTest::newRow("relative path") << "charts/pie.html" << QUrl::fromLocalFile("charts/pie.html");
}

void TestChartScripts::pageUrl()
{
    QFETCH(QString, location);
    QFETCH(QUrl, expected);
    QCOMPARE(WebAxWidget::urlFromLocation(location), expected);
}

namespace {
QByteArray pictureBytes(const QSize &size, const char *format)
{
    QImage picture(size, QImage::Format_RGB32);
    // A new QImage has undefined pixels. Without the fill, two calls with the same size and format
    // could give different bytes, and pictureOfAddress() compares the result of one call with that
    // of another.
    picture.fill(Qt::darkRed);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}
} // namespace

void TestChartScripts::pictureFileName_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("stockCode"); // of an A+B company with A "600999", B "900999"; empty: one class
    QTest::addColumn<QString>("name");
    const QString from = QStringLiteral("2025-12-31"), to = QStringLiteral("2026-06-30");
    // With only an end date the name starts with that one date. The last of the three text columns
    // before the name is the stock code, empty here for a company with one share class.
    QTest::newRow("one register date") << QStringLiteral("持股比例") << to << QString() << QString()
                                       << QStringLiteral("2026-06-30期 持股比例.png");
    QTest::newRow("a range") << QStringLiteral("信用数据变化") << from << to << QString()
                             << QStringLiteral("2025-12-31期 ~ 2026-06-30期 信用数据变化.png");
    // Equal dates fold into one, so the name does not read as a range from a day to itself.
    QTest::newRow("a range of one date") << QStringLiteral("持股变化情况") << to << to << QString()
                                         << QStringLiteral("2026-06-30期 持股变化情况.png");
    // The range at the start of the title is dropped, as the prefix built from the two dates
    // already gives it; otherwise the dates would stand in the name twice.
    QTest::newRow("a title naming its range") << QStringLiteral("从2025-12-31期 到 2026-06-30期  股东趋势情况分析") << from << to
                                              << QString() << QStringLiteral("2025-12-31期 ~ 2026-06-30期 股东趋势情况分析.png");
    QTest::newRow("an institution in the title")
        << QStringLiteral("从2025-12-31期 到 2026-06-30期  某某基金  持股趋势分析") << from << to << QString()
        << QStringLiteral("2025-12-31期 ~ 2026-06-30期 某某基金 持股趋势分析.png");
    // Each character that a file system may refuse becomes one underscore, without merging
    // neighbours: the colon and the quote after C give two. The dots stay, but with no slash left
    // they cannot lead to another folder.
    QTest::newRow("a holder name that names folders")
        << QStringLiteral("【../A/B\\C:\"投资\"】 持股变化情况") << from << to << QString()
        << QStringLiteral("2025-12-31期 ~ 2026-06-30期 【.._A_B_C__投资_】 持股变化情况.png");
    QTest::newRow("no date") << QStringLiteral("净值走势图") << QString() << QString() << QString()
                             << QStringLiteral("净值走势图.png");
    // With neither a title nor a date there is still a usable name, 图表, in front of the extension.
    QTest::newRow("no title, no date") << QString() << QString() << QString() << QString() << QStringLiteral("图表.png");
    QTest::newRow("A share of an A+B company") << QStringLiteral("持股比例") << to << QString() << QStringLiteral("600999")
                                               << QStringLiteral("【A股】2026-06-30期 持股比例.png");
    // Both codes joined by a comma stand for the combined view, which has its own prefix; one code
    // alone names its share class.
    QTest::newRow("A+B combined") << QStringLiteral("持股比例") << to << QString() << QStringLiteral("600999,900999")
                                  << QStringLiteral("【AB股合并】2026-06-30期 持股比例.png");
    const QString longName = QString(100, QChar(0x80A1));
    // The limit of 60 characters applies to the title only: 100 characters are cut to 60, while
    // the date before them and the extension after them stay whole.
    QTest::newRow("a very long title is cut") << longName << to << QString() << QString()
                                              << QStringLiteral("2026-06-30期 ") + longName.left(60) + QStringLiteral(".png");
}

void TestChartScripts::pictureFileName()
{
    QFETCH(QString, title);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, stockCode);
    QFETCH(QString, name);
    AppConfig config;
    config.shareStructure = stockCode.isEmpty() ? QStringLiteral("0") : SHARE_STRUCTURE_AB;
    config.aShareCode = QStringLiteral("600999");
    config.bShareCode = QStringLiteral("900999");
    config.currentStockCode = stockCode;
    // fileName() takes no configuration as an argument; the share class reaches it through this
    // global pointer, so the test lends it a local one for the two calls.
    AppConfig *before = g_appConfig;
    g_appConfig = &config;
    const QString made = chartpicture::fileName(title, from, to);
    // The same from the title a chart option carries.
    const QString fromOption = chartpicture::fileName(QJsonObject{{"title", QJsonObject{{"text", title}}}}, from, to);
    // The pointer is put back before the comparisons, because a failing QCOMPARE returns from the
    // function at once and would leave it pointing at the destroyed local config.
    g_appConfig = before;
    QCOMPARE(made, name);
    QCOMPARE(fromOption, name);
}

// The picture of "data:image/png;base64,..." addresses, and nothing from any other.
void TestChartScripts::pictureOfAddress_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<bool>("picture");
    const QByteArray png = pictureBytes(QSize(30, 20), "png");
    QTest::newRow("PNG in base64") << QByteArray("data:image/png;base64," + png.toBase64()) << true;
    QTest::newRow("JPEG") << QByteArray("data:image/jpeg;base64," + pictureBytes(QSize(30, 20), "jpg").toBase64()) << false;
    // A valid picture follows the four bad characters. A lenient base64 decoder skips what it does
    // not know and would still find the PNG, so this row demands strict decoding.
    QTest::newRow("not base64") << QByteArray("data:image/png;base64,%%%%" + png.toBase64()) << false;
    QTest::newRow("not encoded") << QByteArray("data:image/png," + png.toHex()) << false;
    QTest::newRow("web address") << QByteArray("http://127.0.0.1/picture.png") << false;
}

void TestChartScripts::pictureOfAddress()
{
    QFETCH(QByteArray, address);
    QFETCH(bool, picture);
    const QByteArray got = WebAxWidget::pictureOfAddress(QUrl::fromEncoded(address));
    // An empty array is how an address is refused, so the flag of the row is compared with whether
    // anything came back at all.
    QCOMPARE(!got.isEmpty(), picture);
    if (picture)
        QCOMPARE(got, pictureBytes(QSize(30, 20), "png"));
}

// What a chart page hands over is saved only when it is a whole PNG picture of a chart's size.
void TestChartScripts::pictureCheck_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("fault");
    const QByteArray png = pictureBytes(QSize(435, 325), "png");
    QTest::newRow("a chart's picture") << png << int(chartpictureflow::Fault::None);
    QTest::newRow("nothing") << QByteArray() << int(chartpictureflow::Fault::NotPng);
    QTest::newRow("cut short") << png.left(png.size() / 2) << int(chartpictureflow::Fault::NotPng);
    // A PNG starts with 8 bytes of signature and 25 of header chunk, 33 in all. Forty bytes
    // therefore state the picture's size correctly but hold no complete picture data, so reading
    // the size alone would not be enough.
    QTest::newRow("only the header") << png.left(40) << int(chartpictureflow::Fault::NotPng);
    QTest::newRow("JPEG") << pictureBytes(QSize(435, 325), "jpg") << int(chartpictureflow::Fault::NotPng);
    // One pixel over the limit is enough to be refused; the height of 4 keeps the test picture
    // small.
    QTest::newRow("wider than any chart") << pictureBytes(QSize(chartpictureflow::kLargestSide + 1, 4), "png")
                                          << int(chartpictureflow::Fault::TooLarge);
    // The bytes begin with a good picture and the zeros after it push the total over the limit by
    // the length of that picture, so the fault comes from the byte count and not from the width or
    // height.
    QTest::newRow("more bytes than any chart")
        << png + QByteArray(int(chartpictureflow::kLargestBytes), '\0') << int(chartpictureflow::Fault::TooLarge);
}

void TestChartScripts::pictureCheck()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, fault);
    QSize size;
    QCOMPARE(int(chartpictureflow::check(bytes, &size)), fault);
    // The size is compared only for an accepted picture; the rows with a fault make no demand on
    // what check() leaves in it.
    if (fault == int(chartpictureflow::Fault::None))
        QCOMPARE(size, QSize(435, 325));
}

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it, or the program would not link.
LUMO_TEST_GUILESS_MAIN(TestChartScripts)
#include "tst_chartscripts.moc"
