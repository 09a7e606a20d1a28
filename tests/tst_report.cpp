// The holder-analysis report off screen: the chart pictures, the options dialog, and whole
// exports through the page's flow (dialog, builder, save, replace, messages) read back from
// the written .docx.
#include "fixtures/companydb.h"
#include "fixtures/demoimport.h"
#include "fixtures/docxcontent.h"
#include "fixtures/officeconvert.h"
#include "fixtures/reportdocs.h"
#include "fixtures/reportfixtures.h"
#include "testutil/layoutchecks.h"
#include "testutil/testutil.h"

#include "DBSrc/dbmatedatepopform.h"
#include "app/dialogrunner.h"
#include "common/AppConfig.h"
#include "common/Paths.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/report/abreportexportflow.h"
#include "forms/report/exportwordabreport.h"
#include "forms/report/exportwordcommonreport.h"
#include "forms/report/exportwordsettingpopform.h"
#include "forms/report/reportbuilderkit.h"
#include "forms/report/reportcharts.h"
#include "forms/report/wordreportexportflow.h"
#include "framer/checkboxcombo.h"
#include "platform/docx/DocxTemplateBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QToolButton>

#include <qcustomplot.h>

// Tests the report at three depths: charts alone, the options dialog alone, and exports from
// request to written file. init() gives each test a newly opened company, a template, a prompt
// script and an output folder, and cleanup() drops them. A test that needs holders seeds them
// before it builds a dialog or starts an export. Answers to file dialogs and messages are queued
// beforehand, and a dialog runner has to stay in scope while the flow runs, since it operates the
// options dialog in place of a user.
void lumoInitResources();

namespace {

// The compare date and the current date of the seeded company. The dialog's constructor takes the
// current date first, so it is called with kD3, kD2.
const QString kD2 = QStringLiteral("2026-06-30");
const QString kD3 = QStringLiteral("2026-09-30");

// Puts a template into the run's temporary folder, as the login does.
bool installTemplate(const QByteArray &bytes = QByteArray())
{
    // init() calls this without bytes before each test, while exportFailures() passes a reduced
    // template to make the builder fail.
    return fixtures::installReportTemplate(exportWordCommonReport::templateFileName, bytes);
}

// The template without one item.
QByteArray templateWithout(const QString &item)
{
    return fixtures::reportTemplateWithout(QStringLiteral("exportWordTemplate.txt"), item);
}

// WriteOnly empties a file that is already there, and a short write counts as a failure. The
// parent folder has to exist, because QFile creates none.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened and an empty file both give an empty array, so callers compare with
// a text that is not empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Looks at every second pixel in both directions, a quarter of the picture: 325 x 175 = 56,875
// samples for 650 x 350. Whatever differs from pure white counts, the soft edges of text included.
// A picture that could not be loaded has no width or height and gives 0.
int drawnPixels(const QImage &image)
{
    int drawn = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixelColor(x, y) != QColor(Qt::white))
                ++drawn;
    return drawn;
}

// Finds a widget of the dialog by its object name. Callers use the result without a check, so name
// and type both have to match the form.
template <typename T>
T *child(QWidget &dialog, const char *name)
{
    return fixtures::dialogChild<T>(dialog, name);
}

// click() toggles the box and emits clicked() as a user's click does, so the dialog's own handlers
// run, which setChecked() would not bring about for clicked(). Qt ignores the call on a disabled
// box.
void clickBox(QWidget &dialog, const char *name)
{
    child<QCheckBox>(dialog, name)->click();
}

} // namespace

// Holds what one test works with. The three members are replaced in init() and released in
// cleanup(), so no scripted answer or output file passes from one test to the next.
class TestReport : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    // Answers the messages and file dialogs from a queue and records them. A test first queues
    // answers with answerNext() or chooseNext(), then acts, then reads codes(), messages and
    // fileDialogs.
    std::unique_ptr<ScriptedPromptHandler> m_prompts;
    // QTemporaryDir deletes the folder with its content when it is reset, so a result to look at
    // later has to be handed to keepForLooking() during the test.
    std::unique_ptr<QTemporaryDir> m_out;

    // Not part of init(), because tests seed with different options and some need no holders at
    // all. A QVERIFY that fails here marks the test as failed but returns from this helper alone;
    // the calling test runs on.
    void seed(const fixtures::ReportCompanyOptions &options = fixtures::ReportCompanyOptions())
    {
        QVERIFY(fixtures::seedReportCompany(options));
    }

private slots:
    // Runs once, before the first init(). The progress wait set to 0 holds for the whole run,
    // since no test sets it again.
    void initTestCase()
    {
        lumoInitResources();
        wordreportflow::setProgressWaitMs(0);
    }
    // Runs before each data row as well as before each plain test. The company has to be open
    // before the settings are filled in; the name set here is the one exportPartOne() looks for in
    // the page header, and the B share code is what dialogBShare() makes the current stock.
    void init()
    {
        QString error;
        QVERIFY2(fixtures::openReportCompany(m_company, &error), qPrintable(error));
        g_appConfig->bShareCode = QStringLiteral("200001");
        g_appConfig->companyName = QStringLiteral("示例股份有限公司");
        // An accepted dialog stores its options on disk, as dialogBShare() shows. A file left by
        // an earlier test would change the defaults that dialogFreshDefaults() and the exports
        // start from. Removing a file that does not exist does no harm, and the result is not
        // checked.
        QFile::remove(getDataFolderPath() + QStringLiteral("Setting/comparisonReportA"));
        QFile::remove(getDataFolderPath() + QStringLiteral("Setting/comparisonReportB"));
        // Puts the full template back, whatever an earlier test removed or replaced.
        QVERIFY(installTemplate());
        m_prompts.reset(new ScriptedPromptHandler);
        m_out.reset(new QTemporaryDir);
    }
    // QTest calls this after a failed test too, so the company and the folder are released even
    // when a check ended the test early.
    void cleanup()
    {
        m_prompts.reset();
        m_company.reset();
        m_out.reset();
    }

    // ---- chart pictures ----

    void chartPictures_data()
    {
        // Kinds 4 and 5 are bar-line charts as well, laid out as the credit picture and a group
        // picture. In each row values1 holds the bars or the first series, values2 the line or the
        // second series.
        QTest::addColumn<int>("kind"); // 0 bar-line, 1 stacked, 2 grouped, 3 bar-line as the holding-size chart
        QTest::addColumn<QVector<double>>("values1");
        QTest::addColumn<QVector<double>>("values2");
        QTest::addColumn<QSize>("size");
        QTest::newRow("bar and line") << 0 << QVector<double>{3456, 3500, 3400} << QVector<double>{10.5, 11, 12.25}
                                      << QSize(650, 350);
        // The newest date has the most holders: its bar and label stand highest, on the right.
        QTest::newRow("holder count, newest bar highest") << 0 << QVector<double>{4102, 4210, 4325}
                                                          << QVector<double>{10.5, 11, 12.25} << QSize(650, 350);
        // Without values the chart still has to be drawn: axes, title and legend alone must pass
        // the pixel check, and the label checks then have nothing to compare.
        QTest::newRow("bar and line, empty") << 0 << QVector<double>{} << QVector<double>{} << QSize(650, 450);
        // The two series are shares of one whole, so each pair adds up to 100: 35.13 + 64.87 and
        // 30 + 70.
        QTest::newRow("stacked") << 1 << QVector<double>{35.13, 30} << QVector<double>{64.87, 70} << QSize(650, 350);
        QTest::newRow("grouped") << 2 << QVector<double>{5000, 1200} << QVector<double>{4800, 1300} << QSize(650, 350);
        QTest::newRow("grouped, empty") << 2 << QVector<double>{} << QVector<double>{} << QSize(650, 350);
        // The holding-size rows carry six values, one for each of the six size labels that kind 3
        // puts in place of the three dates. Here the whole 100 percent falls into the last class
        // and the other five bars have no height.
        QTest::newRow("holding sizes, one bucket") << 3 << QVector<double>{0, 0, 0, 0, 0, 100}
                                                   << QVector<double>{0, 0, 0, 0, 0, 100} << QSize(650, 450);
        QTest::newRow("holding sizes, level") << 3 << QVector<double>{20, 20, 20, 20, 20, 20}
                                              << QVector<double>{20, 20, 20, 20, 20, 20} << QSize(650, 450);
        // The line runs below the tops of the middle bars (a holder report and an A+B report of
        // the demo company): its labels stand beside the bars, not on them.
        QTest::newRow("holding sizes, line through the bars") << 3 << QVector<double>{0.5, 4, 22.5, 17.5, 55.5, 0}
                                                              << QVector<double>{35.2, 27.15, 14.29, 3, 4.17, 0}
                                                              << QSize(650, 450);
        QTest::newRow("holding sizes, line through the A+B bars") << 3 << QVector<double>{0.5, 7, 28.5, 30, 34, 0}
                                                                 << QVector<double>{28.16, 32.12, 13.78, 4.03, 2.61, 0}
                                                                 << QSize(650, 450);
        QTest::newRow("credit") << 4 << QVector<double>{200, 400, 400} << QVector<double>{2, 2, 2} << QSize(650, 350);
        // Four-digit bar labels with a level line, so labels of both series have to find room over
        // every bar.
        QTest::newRow("credit, line across the labels") << 4 << QVector<double>{4000, 4000, 4000}
                                                        << QVector<double>{4, 4, 4} << QSize(650, 350);
        QTest::newRow("group") << 5 << QVector<double>{5500, 4550, 5950} << QVector<double>{10.5, 11.5, 12.5}
                               << QSize(650, 450);
        // Both series hold the same figures, which makes the line follow the shape of the bars.
        QTest::newRow("group, line at the bars' tops") << 5 << QVector<double>{5500, 4550, 5950}
                                                      << QVector<double>{5500, 4550, 5950} << QSize(650, 450);
    }
    // Draws one chart per row, saves it over an older file and checks the file read back. Kinds 1
    // and 2 are judged by the saved picture alone; the bar-line kinds also have the positions of
    // their labels, bars and legend measured.
    void chartPictures()
    {
        QFETCH(int, kind);
        QFETCH(QVector<double>, values1);
        QFETCH(QVector<double>, values2);
        QFETCH(QSize, size);
        const QStringList labels{QStringLiteral("2026-03-31"), QStringLiteral("2026-06-30"), QStringLiteral("2026-09-30")};
        const QString path = m_out->filePath(QStringLiteral("chart.png"));
        // An older picture of the same name is replaced.
        QImage old(10, 10, QImage::Format_RGB32);
        // The older picture is red and 10 x 10, so a save that reports success but leaves it in
        // place is caught by the size comparison further down.
        old.fill(Qt::red);
        QVERIFY(old.save(path));
        bool saved = false;
        // No value label of the line runs into one of the bars, a bar's label or another of
        // the line's labels.
        auto labelsApart = [](ReportBarLineChart &chart) {
            auto area = [](QCPItemText *t) { // the text's corners; an upright label's padding left out
                // The four corners are taken in order around the text, which keeps the slanted
                // outline of a label turned by 45 degrees. Its upright bounding box would be far
                // larger and report overlaps that nobody sees.
                QPolygonF p;
                p << t->topLeft->pixelPosition() << t->topRight->pixelPosition() << t->bottomRight->pixelPosition()
                  << t->bottomLeft->pixelPosition();
                const QMargins m = t->padding();
                // The padding can be cut off with adjusted() because an upright label is a plain
                // rectangle. A turned label keeps its padding, so it is judged a little more
                // strictly.
                return t->rotation() == 0 ? QPolygonF(p.boundingRect().adjusted(m.left(), m.top(), -m.right(), -m.bottom())) : p;
            };
            // An overlap counts when it is more than one pixel both wide and high, so outlines
            // that merely touch are accepted: a shared strip of 30 x 0.8 does not count. Shapes
            // that lie apart share an empty polygon, whose bounds are 0 x 0.
            auto meet = [](const QPolygonF &a, const QPolygonF &b) {
                const QRectF shared = a.intersected(b).boundingRect();
                return shared.width() > 1 && shared.height() > 1;
            };
            // Begins with the bar labels and the bars. Each line label is compared with what has
            // gathered so far and added afterwards, so it does not meet itself and each pair of
            // line labels is compared once. A label that runs into two shapes is named twice.
            QList<QPolygonF> taken;
            for (QCPItemText *bar : chart.barLabels())
                taken << area(bar);
            for (const QRectF &bar : chart.barAreas())
                taken << QPolygonF(bar);
            QStringList faults;
            for (QCPItemText *line : chart.lineLabels()) {
                for (const QPolygonF &other : taken)
                    if (meet(area(line), other))
                        faults << line->text();
                taken << area(line);
            }
            return faults;
        };
        // The legend covers no value label: the labels it runs into, empty when none.
        auto labelsUnderLegend = [](ReportBarLineChart &chart) {
            // Here the labels keep their padding, unlike in the check above, so a label has to
            // stand clear of the legend with its margin. A hidden legend covers nothing.
            const QCPLegend *legend = chart.plotWidget()->legend;
            const QPolygonF box(QRectF(legend->outerRect()));
            QStringList covered;
            for (QCPItemText *label : chart.barLabels() + chart.lineLabels()) {
                QPolygonF p;
                p << label->topLeft->pixelPosition() << label->topRight->pixelPosition()
                  << label->bottomRight->pixelPosition() << label->bottomLeft->pixelPosition();
                const QRectF shared = box.intersected(p).boundingRect();
                if (legend->visible() && shared.width() > 1 && shared.height() > 1)
                    covered << label->text();
            }
            return covered;
        };
        // The arrange functions of reportkit set up the chart before it is saved; the test passes
        // in the data, the names and the size. Each chart lives in its own branch, hence the
        // shared flag for the result.
        if (kind == 1) {
            ReportStackedBarChart chart(labels, values1, values2, QStringLiteral("机构/自然人持股比例"),
                                        QStringLiteral("机构股东"), QStringLiteral("自然人股东"), size);
            reportkit::arrangeHolderTypeShares(chart);
            saved = chart.savePicture(path);
        } else if (kind == 2) {
            ReportGroupedBarChart chart(labels, values1, values2, QStringLiteral("机构/自然人户均持股对比图"),
                                        QStringLiteral("本期"), QStringLiteral("对比期"), size);
            reportkit::arrangeAverageHoldings(chart);
            saved = chart.savePicture(path);
        } else {
            // The layouts of the pictures of the holder count (0), the holding sizes (3), credit (4)
            // and a group (5).
            reportkit::BarLinePicture layout;
            QStringList chartLabels = labels;
            // Kinds 4 and 5 keep these one-character names, while kinds 0 and 3 replace them with
            // the long titles and legend texts of a real picture, which take more room.
            QString title = QStringLiteral("图"), lineName = QStringLiteral("线"), barName = QStringLiteral("柱");
            if (kind == 0) {
                title = QStringLiteral("股东总户数和股价变化情况图");
                lineName = QStringLiteral("收盘价（元）");
                barName = QStringLiteral("股东总户数（户）");
                layout.lineDecimals = 2;
            } else if (kind == 3) {
                // Six labels for the six values of the holding-size rows; the dates would be too
                // few. They are long, so the layout below turns them by 45 degrees.
                chartLabels = QStringList{"1亿股以上", "1000万股~1亿股", "100万股~1000万股", "50万股~100万股", "10万股~50万股", "10万股以下"};
                title = QStringLiteral("前100名股东持股分布图");
                lineName = QStringLiteral("持股占比");
                barName = QStringLiteral("股东占比");
                layout.xRotation = -45;
                layout.barPercent = 1;
                layout.linePercent = 1;
            } else if (kind == 4) {
                layout.barRotation = -45;
                layout.barPlacement = 1;
                layout.linePlacement = 1;
            } else {
                layout.xRotation = -45;
                layout.barRotation = -45;
                layout.barPlacement = 2;
                layout.lineDecimals = 2;
            }
            ReportBarLineChart chart(chartLabels, values1, values2, title, lineName, barName, size);
            reportkit::arrangeBarLine(chart, layout);
            saved = chart.savePicture(path);
            // Measured after the chart was arranged and saved, because pixel positions depend on
            // the axis ranges and on the final layout. The texts of the offending labels become
            // the failure message.
            QVERIFY2(labelsApart(chart).isEmpty(), qPrintable(labelsApart(chart).join(QStringLiteral(", "))));
            QVERIFY2(labelsUnderLegend(chart).isEmpty(), qPrintable(labelsUnderLegend(chart).join(QStringLiteral(", "))));
            if (kind == 4 || kind == 5) {
                // A label inside a bar lower than half the tallest stays on the bar, above the axis.
                const QRectF plotArea = chart.plotWidget()->axisRect()->rect();
                for (QCPItemText *bar : chart.barLabels()) {
                    // These two anchors show a label slipping off the plot: the bottom one would
                    // fall below the horizontal axis, the left one would cross the value axis of
                    // the first bar.
                    const QPointF bottom = bar->bottom->pixelPosition(), left = bar->left->pixelPosition();
                    QVERIFY2(plotArea.contains(bottom) && plotArea.contains(left), qPrintable(bar->text()));
                }
            }
        }
        // The result is checked once for all kinds, before the file is opened.
        QVERIFY(saved);
        const QImage image(path);
        // The saved picture has to have exactly the size the chart was given, which also rules out
        // the 10 x 10 picture saved at the start.
        QCOMPARE(image.size(), size);
        QVERIFY(drawnPixels(image) > 500); // axes, title and legend at least
        // What the test leaves to look at: this run's file.
        fixtures::keepForLooking(path, QStringLiteral("report"),
                                 QStringLiteral("chart-%1.png")
                                     .arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'))
                                              .remove(QLatin1Char(','))));
    }

    void chartNumberText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("grouped with decimals") << "1234567.50" << "1,234,567.50";
        QTest::newRow("whole") << "1234567" << "1,234,567";
        // QString::number() does the rounding here, 12.6 with no decimals giving "13"; the
        // function under test has to leave a figure below 1,000 as it is.
        QTest::newRow("rounded percent") << QString::number(12.6, 'f', 0) << "13";
    }
    void chartNumberText()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(ReportChartBase::formatNumberText(text), shown);
    }

    // Value axes read as figures: grouped, in 万 or 亿 when large, never in powers of ten.
    void chartAxisText_data()
    {
        // The largest value of the axis goes in beside each value. Traced: 2,000,000 / 10,000
        // gives 200万, 1,250,000 / 10,000 gives 125万, and 150,000,000 / 100,000,000 gives 1.5亿.
        // With 500,000 as the largest value the figures stay grouped, and zero carries no unit
        // even on an axis that reaches 8,000,000.
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("largest");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << 8e6 << "0";
        QTest::newRow("millions in 万") << 2e6 << 8e6 << "200万";
        QTest::newRow("a million") << 1.25e6 << 1.25e6 << "125万";
        QTest::newRow("below a million, grouped") << 250000.0 << 500000.0 << "250,000";
        QTest::newRow("hundred millions in 亿") << 1.5e8 << 3e8 << "1.5亿";
        QTest::newRow("a price step") << 2.5 << 10.0 << "2.5";
        QTest::newRow("accounts") << 12000.0 << 35000.0 << "12,000";
    }
    void chartAxisText()
    {
        QFETCH(double, value);
        QFETCH(double, largest);
        QFETCH(QString, text);
        QCOMPARE(ReportChartBase::valueAxisText(value, largest), text);
    }

    // The tick labels the picture shows, through the chart's own axes.
    void chartAxisTicks_data()
    {
        QTest::addColumn<QVector<double>>("bars");
        QTest::addColumn<QVector<double>>("line");
        // The unit every bar tick except zero has to end with. An empty text means that neither 万
        // nor 亿 may appear.
        QTest::addColumn<QString>("barUnit");
        QTest::newRow("holdings in 万") << QVector<double>{8000000, 6000000} << QVector<double>{10.5, 12} << "万";
        QTest::newRow("accounts grouped") << QVector<double>{35000, 34000} << QVector<double>{10.5, 12} << "";
        QTest::newRow("shares in 亿") << QVector<double>{3e9, 2.8e9} << QVector<double>{1, 2} << "亿";
    }
    void chartAxisTicks()
    {
        QFETCH(QVector<double>, bars);
        QFETCH(QVector<double>, line);
        QFETCH(QString, barUnit);
        const QStringList labels{QStringLiteral("2026-06-30"), QStringLiteral("2026-09-30")};
        const QSize size(650, 350);
        ReportBarLineChart chart(labels, bars, line, QStringLiteral("图"), QStringLiteral("线"), QStringLiteral("柱"), size);
        // Calls the chart's own steps one by one instead of going through reportkit, so the axis
        // texts are those the chart class gives by itself.
        chart.setBars();
        chart.setLine();
        chart.setXAxis(0);
        chart.setBarAxis();
        chart.setLineAxis();
        // QCustomPlot works out the ticks and their texts when it lays out the plot, so they are
        // read after the picture has been saved.
        QVERIFY(chart.savePicture(m_out->filePath(QStringLiteral("ticks.png"))));
        // Accepts one to three digits, then groups of three after a comma, at most two decimals
        // and an optional unit. "1,234.5" and "200万" match; "12000" without its comma and "2e+06"
        // do not.
        const QRegularExpression figure(QStringLiteral("^\\d{1,3}(,\\d{3})*(\\.\\d{1,2})?(万|亿)?$"));
        const QVector<QString> barTicks = chart.plotWidget()->yAxis->tickVectorLabels();
        // Without this, an axis with no ticks would pass the loop below unnoticed.
        QVERIFY(barTicks.size() >= 3);
        for (const QString &t : barTicks) {
            QVERIFY2(figure.match(t).hasMatch(), qPrintable(t));
            // Zero is written without a unit on every axis.
            if (t != QLatin1String("0"))
                QVERIFY2(barUnit.isEmpty() ? !t.contains(QStringLiteral("万")) && !t.contains(QStringLiteral("亿"))
                                           : t.endsWith(barUnit),
                         qPrintable(t));
        }
        // The last tick is the highest. On the axis for 35,000 accounts it has to show a comma,
        // because small ticks would fit the pattern even if nothing were grouped.
        if (barUnit.isEmpty())
            QVERIFY2(barTicks.last().contains(QLatin1Char(',')), qPrintable(barTicks.last()));
        // The line's axis is held to the same pattern but to no particular unit.
        for (const QString &t : chart.plotWidget()->yAxis2->tickVectorLabels())
            QVERIFY2(figure.match(t).hasMatch(), qPrintable(t));
    }

    void chartPictureUnwritable()
    {
        // A folder where the picture goes: the save fails and no old picture stands in.
        const QString path = m_out->filePath(QStringLiteral("chartPart11.png"));
        // mkpath() makes a folder out of the picture's own path. The folder inside keeps it from
        // being empty, so removing it as a single file or an empty folder cannot clear the way.
        QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
        const QStringList labels{QStringLiteral("a")};
        const QVector<double> v{1}, w{2};
        const QSize size(650, 350);
        ReportBarLineChart chart(labels, v, w, QStringLiteral("t"), QStringLiteral("l"), QStringLiteral("b"), size);
        chart.setBars();
        chart.setLine();
        QVERIFY(!chart.savePicture(path));
        // Nothing that loads as a picture may be found at the path after the failed save.
        QVERIFY(QImage(path).isNull());
    }

    // The charts' font ("Microsoft YaHei", which Linux lacks) is drawn in the installed
    // sans-serif CJK face through the program's font configuration.
    void chartFontIsTheSansCjkFace()
    {
        const QStringList labels{QStringLiteral("2026-06-30")};
        const QVector<double> v{1}, w{2};
        ReportBarLineChart chart(labels, v, w, QStringLiteral("股东总户数"), QStringLiteral("收盘价"),
                                 QStringLiteral("户数"), QSize(650, 350));
        chart.setXAxis(0);
        chart.setLegend();
        const QFont legend = chart.plotWidget()->legend->font();
        const QFont ticks = chart.plotWidget()->xAxis->tickLabelFont();
        // QFont::family() gives the name asked for, QFontInfo the face that is really used.
        // Checking both shows that the charts still ask for their usual font and that the system's
        // font matching, not a changed name, leads to the CJK face. The test therefore needs that
        // face installed.
        QCOMPARE(legend.family(), QStringLiteral("Microsoft YaHei"));
        QVERIFY2(QFontInfo(legend).family().startsWith(QLatin1String("Noto Sans CJK")), qPrintable(QFontInfo(legend).family()));
        QVERIFY2(QFontInfo(ticks).family().startsWith(QLatin1String("Noto Sans CJK")), qPrintable(QFontInfo(ticks).family()));
    }

    // ---- options dialog ----

    void dialogFreshDefaults()
    {
        // The dialog is built after seeding, since its group box is filled from the company's
        // groups.
        seed();
        exportWordSettingPopForm dialog(kD3, kD2);
        // Checked, as opposed to partially checked, means that every visible option below is on.
        // The loop then samples boxes from all four chapters.
        QCOMPARE(child<QCheckBox>(dialog, "checkBoxAll")->checkState(), Qt::Checked);
        for (const char *name : {"checkBox_1_1", "checkBox_1_3", "checkBox_2_3", "checkBox_3_6", "checkBox_4_5"})
            QVERIFY2(child<QCheckBox>(dialog, name)->isChecked(), name);
        QCOMPARE(child<QComboBox>(dialog, "cbxShowRange")->currentText(), QStringLiteral("前200"));
        QCOMPARE(child<QComboBox>(dialog, "cbxShowCount")->currentText(), QStringLiteral("前10名"));
        QCOMPARE(child<QCheckBox>(dialog, "checkBox_2_1")->text(), QStringLiteral("前200名股东构成情况"));
        QCOMPARE(child<QCheckBox>(dialog, "checkBox_3")->text(), QStringLiteral("前200名股东持股变化情况"));
        // Index 0 is the first 200 holders, 1 the first 100 and 2 the first 50. The captions have
        // to follow the chosen range at once, since they name the number.
        child<QComboBox>(dialog, "cbxShowRange")->setCurrentIndex(2);
        QCOMPARE(child<QCheckBox>(dialog, "checkBox_2_2")->text(), QStringLiteral("前50名股东地域分布"));
        QCOMPARE(child<QCheckBox>(dialog, "checkBox_3")->text(), QStringLiteral("前50名股东持股变化情况"));
        // The dialog has not been shown yet, so isVisible() would be false for each child.
        // isVisibleTo() tells whether the child would appear along with the dialog.
        QVERIFY(child<CheckboxCombo>(dialog, "cbxShowGroup")->isVisibleTo(&dialog));
        dialog.show();
        // Waits until the window system has really shown the dialog, so that the grabbed picture
        // is complete.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.grab().save(testutil::outputDir(QStringLiteral("report")) + QStringLiteral("/options-dialog.png"));
    }

    // The dialog in the program's look: the filled blue and the plain white button, the
    // pop-up's close picture, the check box pictures of each state, the shared font.
    void dialogLooks_data()
    {
        // The shared call also adds the columns, and QTest needs these before the first row. It
        // therefore has to come before the row that belongs to this dialog alone.
        fixtures::addOptionsDialogLookRows();
        QTest::newRow("group warning") << "lblSelectGroupWarningInfo" << testutil::SharedLook::Text;
    }
    void dialogLooks()
    {
        seed();
        exportWordSettingPopForm dialog(kD3, kD2);
        LUMO_VERIFY_LAYOUT(fixtures::optionsDialogLook(dialog, QStringLiteral("report")));
    }

    void dialogTree()
    {
        // The steps build on each other. Turning off one box of chapter three leaves the chapter
        // and the top box partially checked and disables the count list that goes with it.
        // Clicking the partial chapter box fills it again rather than clearing it, which makes the
        // top box full, and clicking the full top box then clears the whole tree.
        seed();
        exportWordSettingPopForm dialog(kD3, kD2);
        clickBox(dialog, "checkBox_3_2");
        QVERIFY(!child<QComboBox>(dialog, "cbxShowCount")->isEnabled());
        QCOMPARE(child<QCheckBox>(dialog, "checkBox_3")->checkState(), Qt::PartiallyChecked);
        QCOMPARE(child<QCheckBox>(dialog, "checkBoxAll")->checkState(), Qt::PartiallyChecked);
        clickBox(dialog, "checkBox_3");
        QVERIFY(child<QComboBox>(dialog, "cbxShowCount")->isEnabled());
        QCOMPARE(child<QCheckBox>(dialog, "checkBoxAll")->checkState(), Qt::Checked);
        clickBox(dialog, "checkBoxAll");
        QCOMPARE(child<QCheckBox>(dialog, "checkBoxAll")->checkState(), Qt::Unchecked);
        QVERIFY(!child<QCheckBox>(dialog, "checkBox_1_1")->isChecked());
        // Nothing chosen: "E0052", the dialog stays.
        QMetaObject::invokeMethod(&dialog, "on_tBtnExport_clicked");
        QCOMPARE(m_prompts->codes(), QStringList{QStringLiteral("E0052")});
        // A dialog that was not closed has the result Rejected too, as Qt starts with 0. Here and
        // in the tests below this shows that the dialog did not accept.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void dialogBShare()
    {
        seed();
        // Making the B code the current one turns this into a B share report. It has to happen
        // before settingsFilePath() and before the dialog is built, because the file depends on
        // it.
        g_appConfig->currentStockCode = QStringLiteral("200001");
        QSettings stored(exportWordSettingPopForm::settingsFilePath(), QSettings::IniFormat);
        QVERIFY(stored.fileName().endsWith(QLatin1String("Setting/comparisonReportB")));
        // Stores the credit option as chosen although the B dialog hides its box. The dialog must
        // not let that value through: getPart1_3() is expected to be false after the export.
        stored.setValue(QStringLiteral("OVERALL/CREDIT"), true);
        // Writes the value to disk now, so that the dialog finds it when it reads the settings.
        stored.sync();
        exportWordSettingPopForm dialog(kD3, kD2);
        QVERIFY(!child<QCheckBox>(dialog, "checkBox_1_3")->isVisibleTo(&dialog));
        // The hidden credit box is left out of the count. Otherwise chapter one and the top box
        // would be only partially checked.
        QCOMPARE(child<QCheckBox>(dialog, "checkBoxAll")->checkState(), Qt::Checked);
        QCOMPARE(child<QCheckBox>(dialog, "checkBox_1")->checkState(), Qt::Checked);
        const QString target = m_out->filePath(QStringLiteral("b.docx"));
        m_prompts->chooseNext(target);
        QMetaObject::invokeMethod(&dialog, "on_tBtnExport_clicked");
        // No report is built here. Accepting the dialog is enough to store the options, which the
        // end of the test looks for on disk.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.getPart1_3());
        QVERIFY(dialog.getPart1_1());
        // The B options were written to their own file; the A file stays untouched.
        QVERIFY(QFile::exists(getDataFolderPath() + QStringLiteral("Setting/comparisonReportB")));
        QVERIFY(!QFile::exists(getDataFolderPath() + QStringLiteral("Setting/comparisonReportA")));
    }

    void dialogExportChecks_data()
    {
        QTest::addColumn<QString>("compare");
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("rangeIndex");
        QTest::addColumn<bool>("q0033");
        // The question Q0033 comes when the range is 200 and the compare date lies before
        // 2018-07-02 while the current date lies after it. A range of 100 avoids it, and so does a
        // compare date on that very day: the border belongs to the later side.
        QTest::newRow("range 200 across 2018-07-02") << "2018-06-30" << "2018-12-31" << 0 << true;
        QTest::newRow("range 100 across 2018-07-02") << "2018-06-30" << "2018-12-31" << 1 << false;
        QTest::newRow("compare on 2018-07-02") << "2018-07-02" << "2018-12-31" << 0 << false;
    }
    void dialogExportChecks()
    {
        QFETCH(QString, compare);
        QFETCH(QString, current);
        QFETCH(int, rangeIndex);
        QFETCH(bool, q0033);
        exportWordSettingPopForm dialog(current, compare);
        child<QComboBox>(dialog, "cbxShowRange")->setCurrentIndex(rangeIndex);
        // The dialog ends as rejected in both cases, so the result cannot tell them apart. The
        // number of file dialogs does: none when the question was cancelled, one when the check
        // let the export go on.
        if (q0033)
            m_prompts->answerNext(QStringLiteral("Q0033"), PROMPT_CANCEL);
        else
            m_prompts->chooseNext(QString()); // the save dialog cancelled: the dialog stays
        QMetaObject::invokeMethod(&dialog, "on_tBtnExport_clicked");
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(m_prompts->fileDialogs.size(), q0033 ? 0 : 1);
        if (!q0033) {
            // The recorded place includes the suggested file name, with the current date first:
            // "2018-12-31期  VS  2018-06-30期 股东分析报告.docx". There are two spaces on each side of VS.
            QVERIFY(m_prompts->fileDialogs.first().dir.endsWith(
                QStringLiteral("%1期  VS  %2期 股东分析报告.docx").arg(current, compare)));
            QCOMPARE(m_prompts->fileDialogs.first().filter, QStringLiteral("Word 文档(*.docx)"));
        }
    }

    void dialogGroups()
    {
        // A comma in a group name and two groups of one name: ids come from the checked rows.
        fixtures::ReportCompanyOptions options;
        // The groups get their ids in this order, so 1 is the name with the comma and 2 and 3
        // share a name.
        options.groups = QStringList{QStringLiteral("机构,合计"), QStringLiteral("同名"), QStringLiteral("同名")};
        seed(options);
        exportWordSettingPopForm dialog(kD3, kD2);
        auto *combo = child<CheckboxCombo>(dialog, "cbxShowGroup");
        // "00" stands for all groups, the state of a new dialog. Entry 3 of the returned list
        // holds the ids, entry 4 the names.
        QCOMPARE(dialog.getReturnValue().value(3), QStringLiteral("00"));
        // Sets each row by its id rather than by its text, which would not tell groups 2 and 3
        // apart. The call after the loop makes the combo box take over the new check states.
        auto checkIds = [combo](const QStringList &ids) {
            for (int row = 0; row < combo->count(); ++row)
                combo->setItemData(row, ids.contains(combo->itemData(row).toString()) ? Qt::Checked : Qt::Unchecked,
                                   Qt::CheckStateRole);
            combo->setTextFromCheckState();
        };
        checkIds({QStringLiteral("1"), QStringLiteral("3")});
        QCOMPARE(dialog.getReturnValue().value(3), QStringLiteral("1,3"));
        // Joined by commas, two groups read like three names. The names are therefore fit for
        // showing, while the ids above say what was chosen.
        QCOMPARE(dialog.getReturnValue().value(4), QStringLiteral("机构,合计,同名"));
        QVERIFY(child<QCheckBox>(dialog, "checkBox_4_5")->isChecked());
        checkIds({QStringLiteral("2")});
        QCOMPARE(dialog.getReturnValue().value(3), QStringLiteral("2"));
        checkIds({});
        // With no group checked the ids are empty, not "00", and the section's own box goes off
        // with them.
        QCOMPARE(dialog.getReturnValue().value(3), QString());
        QVERIFY(!child<QCheckBox>(dialog, "checkBox_4_5")->isChecked());
    }

    void dialogTooManyGroups()
    {
        fixtures::ReportCompanyOptions options;
        options.groups.clear();
        // Nothing is unchecked afterwards, so all 25 groups stand as chosen when the export is
        // clicked. The message has to name that number, and no file dialog is queued because the
        // dialog has to stop before asking for one.
        for (int i = 1; i <= 25; ++i)
            options.groups << QStringLiteral("组%1").arg(i);
        seed(options);
        exportWordSettingPopForm dialog(kD3, kD2);
        QMetaObject::invokeMethod(&dialog, "on_tBtnExport_clicked");
        QCOMPARE(m_prompts->codes(), QStringList{QStringLiteral("I0057")});
        QCOMPARE(m_prompts->messages.first().arg1, QStringLiteral("25"));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // A place that cannot take the report is refused before anything is written, naming why:
    // "I0025" only for a file another program has open, "E0132" with the cause otherwise.
    void dialogTargetNotReplaceable_data()
    {
        QTest::addColumn<QString>("place");
        // For each row this code has to be the one message shown. The last column holds a piece of
        // its text that names the cause.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("says"); // in the message's text
        QTest::newRow("a folder in its place") << "folder" << "E0132" << "report.docx”无法写入";
        QTest::newRow("open in LibreOffice") << "libreoffice lock" << "I0025" << "其他程序使用";
        QTest::newRow("open in Office") << "office lock" << "I0025" << "其他程序使用";
        QTest::newRow("folder gone") << "no folder" << "E0132" << "不存在";
        QTest::newRow("read-only disk") << "read-only" << "E0132" << "report.docx”无法写入";
    }
    void dialogTargetNotReplaceable()
    {
        QFETCH(QString, place);
        QFETCH(QString, code);
        QFETCH(QString, says);
        seed();
        testutil::SmallFileSystem disk(1 << 20);
        // The read-only row writes to a small mounted disk, the others to the test's own folder.
        // Where nothing can be mounted just that row is skipped.
        const QString folder = place == QLatin1String("read-only") ? disk.path() : m_out->filePath(QStringLiteral("place"));
        QString target = folder + QStringLiteral("/report.docx");
        if (place == QLatin1String("read-only") && !disk.ready())
            QSKIP("no file system can be mounted here");
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        // Three starting points: a folder under the report's name, a target whose parent folder
        // does not exist, and an earlier report whose content has to survive.
        if (place == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(target));
        else if (place == QLatin1String("no folder"))
            target = folder + QStringLiteral("/gone/report.docx");
        else
            QVERIFY(writeFile(target, "earlier report"));
        // Lock files in the naming of LibreOffice and, below, of Office. No program holds the
        // report; the file lying beside it is enough for the dialog to treat it as open.
        if (place == QLatin1String("libreoffice lock"))
            QVERIFY(writeFile(folder + QStringLiteral("/.~lock.report.docx#"), "user"));
        if (place == QLatin1String("office lock"))
            QVERIFY(writeFile(folder + QStringLiteral("/~$report.docx"), "user"));
        // Comes after the earlier report was written, because nothing could be written to the disk
        // any more.
        if (place == QLatin1String("read-only"))
            QVERIFY(disk.setReadOnly(true));
        exportWordSettingPopForm dialog(kD3, kD2);
        m_prompts->chooseNext(target);
        QMetaObject::invokeMethod(&dialog, "on_tBtnExport_clicked");
        QCOMPARE(m_prompts->codes(), QStringList{code});
        QVERIFY2(m_prompts->messages.first().text.contains(says), qPrintable(m_prompts->messages.first().text));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Skips the rows in which a folder or nothing stands at the target.
        if (QFileInfo(target).isFile())
            QCOMPARE(readFile(target), QByteArray("earlier report"));
        // The chosen folder is remembered with its final "/" (the next dialog starts there while
        // it exists).
        if (place == QLatin1String("no folder"))
            return;
        // The first dialog remembered the folder although the export was refused. The second one
        // is cancelled at its file dialog, since only the place it starts from matters.
        exportWordSettingPopForm again(kD3, kD2);
        m_prompts->chooseNext(QString());
        QMetaObject::invokeMethod(&again, "on_tBtnExport_clicked");
        QVERIFY(m_prompts->fileDialogs.last().dir.startsWith(QFileInfo(target).absolutePath() + QLatin1Char('/')));
    }

    // ---- whole exports ----

    void exportPartOne()
    {
        // The figures below belong to the default options of the seeded company: 11 holders with
        // 21,400 shares now, 12 holders with 17,480 shares at the compare date.
        seed();
        const QString target = m_out->filePath(QStringLiteral("report.docx"));
        m_prompts->chooseNext(target);
        // I0037 comes after the report has been saved, which is why cancelling it still gives
        // Written.
        m_prompts->answerNext(QStringLiteral("I0037"), PROMPT_CANCEL);
        // Stands in for the user when the flow opens the options dialog. The function passed in
        // changes the options before the export is started.
        ScopedDialogRunner runner(fixtures::reportExportRunner([](QDialog &dialog) {
            child<QComboBox>(dialog, "cbxShowRange")->setCurrentIndex(1); // 前100
        }));
        QProgressBar bar;
        QToolButton button;
        QList<int> values;
        // Records each new value, as the bar is hidden again once the flow returns and its course
        // could not be seen afterwards.
        connect(&bar, &QProgressBar::valueChanged, [&values](int v) { values << v; });
        wordreportflow::Request request;
        request.currentDate = kD3;
        request.compareDate = kD2;
        request.button = &button;
        request.progressBar = &bar;
        QCOMPARE(wordreportflow::run(request), wordreportflow::Result::Written);
        // Two groups: 0..25; steps from 2, capped at g + 22 = 24, then 25 after saving.
        QCOMPARE(bar.maximum(), 25);
        QCOMPARE(values.last(), 25);
        QVERIFY(values.contains(2));
        // Leaves out the last entry, the 25 that marks the saved file. The bar must not look
        // finished while the report is still being built.
        QVERIFY(*std::max_element(values.begin(), values.end() - 1) <= 24);
        QVERIFY(bar.isHidden());
        QCOMPARE(m_prompts->codes().last(), QStringLiteral("I0037"));
        QVERIFY(m_prompts->messages.last().text.contains(QStringLiteral("未匹配机构股东数：1")));
        // After the export no .docx with a name starting with 2 may be left in the temporary
        // folder; the finished report is at the target alone.
        QVERIFY(QDir(getTempFolderPath()).entryList({QStringLiteral("2*.docx")}, QDir::Files).isEmpty());

        const testutil::DocxContent doc = testutil::readDocx(target);
        QVERIFY2(doc.ok, qPrintable(doc.error));
        // What the test leaves to look at: this run's file.
        fixtures::keepForLooking(target, QStringLiteral("report"), QStringLiteral("chapter-one.docx"));
        const QString text = doc.allText();
        QVERIFY(doc.header.contains(QStringLiteral("示例股份有限公司")));
        // The cover: the two dates as dates.
        QCOMPARE(doc.paragraphs.value(0), QStringLiteral("2026年09月30日"));
        QCOMPARE(doc.paragraphs.value(1), QStringLiteral("对比期：2026年06月30日"));
        // Chapter one keeps the order of its sections and numbers them in that order; every
        // heading follows the one before, the contents list them all, and each keeps with
        // what follows it (pictures stand in frames it can keep with).
        const int one = doc.headings.indexOf(QStringLiteral("1:一、股东总体情况"));
        QVERIFY(one >= 0);
        // Headings are given as "level:text". The loop collects those of level 2 up to the next
        // chapter and passes over deeper ones.
        QStringList sections;
        for (int i = one + 1; i < doc.headings.size() && !doc.headings.at(i).startsWith(QLatin1String("1:")); ++i)
            if (doc.headings.at(i).startsWith(QLatin1String("2:")))
                sections << doc.headings.at(i).mid(2);
        QCOMPARE(sections, (QStringList{QStringLiteral("（一）总户数情况"), QStringLiteral("（二）机构和自然人股东情况"),
                                        QStringLiteral("（三）户均持股情况"), QStringLiteral("（四）股东变化概况"),
                                        QStringLiteral("（五）信用持股情况"), QStringLiteral("（六）集中度情况")}));
        QVERIFY2(doc.misnumberedHeadings().isEmpty(), qPrintable(doc.misnumberedHeadings().join('\n')));
        QCOMPARE(doc.contents, doc.headingTexts());
        QVERIFY2(doc.headingsNotKept.isEmpty(), qPrintable(doc.headingsNotKept.join('\n')));
        // The same number as all pictures at the end of this test, so each picture stands in a
        // frame.
        QCOMPARE(doc.framedPictures, 7);
        // The change overview refers to chapter three, which lists every change.
        QVERIFY(text.contains(QStringLiteral("    股份变动数量前10名的股东情况如下（全部变动见本第三章）：")));
        QVERIFY(text.contains(QStringLiteral("    股份变动数量前10名的机构情况如下（全部变动见本第三章）：")));
        QVERIFY(doc.headings.contains(QStringLiteral("1:三、前100名股东持股变化情况")));
        // Every percentage with two decimals.
        QVERIFY2(doc.percentagesWithout(2).isEmpty(), qPrintable(doc.percentagesWithout(2).join(' ')));
        QVERIFY(text.contains(QStringLiteral("温馨提示：")));
        // Because of the bonus, changes are measured against the old holding times 1.3. 机构1 went
        // from 4,000 to 5,200 and shows a change of 0; 机构2 stayed at 3,000 and shows 3,000 - 3,900
        // = -900. Nearly all share changes below follow from this.
        QVERIFY(text.contains(QStringLiteral("2026-07-15，以上日期公司实施送股，系统已自动剔除该因素对股份变动的影响！")));
        QVERIFY(text.contains(QStringLiteral("    截止至2026年09月30日，公司总股本为21,400股，公司股东总户数11户，较对比期减少1户。")));
        QVERIFY(text.contains(QStringLiteral("    其中前100名股东合计持有21,400股，持股比例为100.00%，")));
        QVERIFY(text.contains(QStringLiteral("    本期信用持股总股数为400股，占总股数比例为1.87%，较对比期增加200股。信用持股人数为2人，人均信用持股200股。")));
        QVERIFY(text.contains(QStringLiteral("    本期融资余额为2,000,000元，较对比期增加1,000,000元。融券余额为10,000元，较对比期增加5,000元。")));
        // Tables: averages, concentration and groups (both group titles, by id).
        const QStringList rows = fixtures::docxTableRows(doc);
        QVERIFY(rows.contains(QStringLiteral("控股股东及一致行动人|5,200|0|24.30%|1.42%")));
        // Compares the ten largest holders of each date, whoever they are: 16,270 shares then, so
        // 20,650 - 16,270 x 1.3 = -501. The table in section three gives -59 for the same heading
        // figure because it follows the same ten persons back.
        QVERIFY(rows.contains(QStringLiteral("前10名股东|20,650|-501|96.50%|3.42%")));
        QVERIFY(rows.contains(QStringLiteral("重点股东|5,950|35|27.80%|1.77%")));
        QVERIFY(rows.contains(QStringLiteral("机构,合计|3,000|-900|14.02%|-3.14%")));
        // Worked from unrounded averages: 21,400 / 11 = 1,945.45 and 17,480 / 12 = 1,456.67, and
        // 1,945.45 - 1,456.67 x 1.3 = 51.79, shown as 52. With the rounded figures of the row it
        // would come to 51.
        QVERIFY(rows.contains(QStringLiteral("总户均持股（股）|1,945|1,457|52")));
        QVERIFY(rows.contains(QStringLiteral("机构数（户）|3|4|-1")));
        QVERIFY(rows.contains(QStringLiteral("机构持股数量|11,200|10,000|-1,800")));
        // A difference in percentage points: 11,200 / 21,400 = 52.34% less 10,000 / 17,480 =
        // 57.21%. Share ratios need no bonus factor, as each is taken of the total of its own
        // date.
        QVERIFY(rows.contains(QStringLiteral("机构持股比例|52.34%|57.21%|-4.87%")));
        QVERIFY(text.contains(QStringLiteral("    机构股东3户，较对比期减少1户;")));
        QVERIFY(text.contains(QStringLiteral("    机构股东持有11,200股，持股比例为52.34%，较对比期减少1,800股。")));
        // 1-6: the change overview, holder by holder and merged by institution.
        QVERIFY(text.contains(QStringLiteral("    本期进入前100名股东的最低持股量为750股，较对比期增加35股。")));
        QVERIFY(text.contains(QStringLiteral("    其中，没有股东新进到前100名；")));
        QVERIFY(text.contains(QStringLiteral("    有1名股东退出前100名，在对比期合计持有1,000股，占总股本5.72%。退出股东中，"
                                             "在对比期持股最高为“机构4”，持股比例0.00%，对比期排名7名；")));
        // The nine are 机构3 with 400 shares and the eight persons with 476 together. Their ratio
        // change adds up the same way, 2.58% + 4.87% = 7.45%.
        QVERIFY(text.contains(QStringLiteral("    有9名股东增持公司股份，合计增持876股，持股比例变动为7.45%。增持股东中，"
                                             "在本期持股最高为“机构3”，持股比例0.00%，排名3名；")));
        QVERIFY(text.contains(QStringLiteral("    有1名股东减持公司股份，合计减持900股，持股比例变动为-3.14%。")));
        QVERIFY(text.contains(QStringLiteral("    没有机构新进到前100名；")));
        QVERIFY(text.contains(QStringLiteral("    有1家机构减持公司股份，合计减持900股，持股比例变动为-1.73%。减持机构中，"
                                             "本期合并持股最高为“甲基金管理公司”，合并后持股比例38.32%，排名1名。")));
        QVERIFY(rows.contains(QStringLiteral("机构4|--|--|1,000|-1,000|退出")));
        QVERIFY(rows.contains(QStringLiteral("机构2|2|3,000|3,000|-900|减持")));
        QVERIFY(rows.contains(QStringLiteral("合计|--|15,450|12,930|-1,359|--")));
        // Merged by institution: 机构1 and 机构2 together hold 8,200 against 7,000, which gives 8,200
        // - 9,100 = -900.
        QVERIFY(rows.contains(QStringLiteral("甲基金管理公司|2|1|8,200|7,000|-900|减持")));
        QVERIFY(rows.contains(QStringLiteral("合计|--|--|11,200|9,000|-500|--")));
        // Section two: holder types, regions and holding sizes of the top 100.
        QVERIFY(text.contains(QStringLiteral("二、股东结构")));
        QVERIFY(text.contains(QStringLiteral("（一）前100名股东构成情况")));
        QVERIFY(text.contains(QStringLiteral("    截止2026年09月30日公司前100名股东持有21,400股，持股比例为100.00%，环比持平。")));
        // In this section the ratio's change is relative, not in points: 24.30% against 22.88% is
        // a rise of 6.19%. In the same way the institutions' row below shows -8.52%, where the
        // table of chapter one shows -4.87%.
        QVERIFY(text.contains(QStringLiteral("    控股股东及一致行动人持有5,200股，持股比例为24.30%，环比上升6.19%；")));
        QVERIFY(text.contains(QStringLiteral("    其他，2家机构股东合计持有6,000股，持股比例为28.04%，环比下降18.32%；")));
        QVERIFY(text.contains(QStringLiteral("    8个自然人股东合计持有10,200股，持股比例为47.66%，环比上升11.38%。")));
        QVERIFY(rows.contains(QStringLiteral("1|一般机构法人|3|-1|11,200|52.34%|-8.52%")));
        QVERIFY(rows.contains(QStringLiteral("--|合计|11|-1|21,400|100.00%|0.00%")));
        QVERIFY(rows.contains(QStringLiteral("1|北京|6|13,000|624|60.75%|6.29%")));
        // The total falls by 21,400 - 17,480 x 1.3 = -1,324 shares, yet its ratio changes by
        // 0.00%, because the top 100 hold everything on both dates.
        QVERIFY(rows.contains(QStringLiteral("--|合计|11|21,400|-1,324|100.00%|0.00%")));
        QVERIFY(text.contains(QStringLiteral("    其中，来自“北京”的股东人数最多，共6个；")));
        QVERIFY(text.contains(QStringLiteral("    来自“北京”的股东持股数量最多，合计持有13,000股，持股比例为60.75%。")));
        // Empty size classes keep their row. With 5,200 shares as the largest holding, all eleven
        // holders fall into the last class.
        QVERIFY(rows.contains(QStringLiteral("1亿股以上|0|0.00%|0|0.00%")));
        QVERIFY(rows.contains(QStringLiteral("10万股以下|11|100.00%|21,400|100.00%")));
        QVERIFY(rows.contains(QStringLiteral("合计|11|100.00%|21,400|100.00%")));
        QVERIFY(text.contains(QStringLiteral("    其中，前100名股东中以持有“10万股以下”的股东数量最多，持有“10万股以下”的股东持股数量最多。")));
        // Section three: controlling holders, the first ten, holding institutions.
        QVERIFY(text.contains(QStringLiteral("三、前100名股东持股变化情况")));
        QVERIFY(text.contains(QStringLiteral("    本期公司控股股东及一致行动人持股数量未发生变化。")));
        QVERIFY(rows.contains(QStringLiteral("机构1|5,200|4,000|0|0.00%")));
        QVERIFY(rows.contains(QStringLiteral("2|机构2|3,000|0.00%|3,000|-900|0.00%")));
        // Follows the present ten holders back to the compare date, when they held 15,930 shares:
        // 20,650 - 20,709 = -59. The sentence below turns this into 59 / 20,709 = 0.28%.
        QVERIFY(rows.contains(QStringLiteral("--|合计|20,650|96.50%|15,930|-59|5.36%")));
        QVERIFY(text.contains(QStringLiteral("    截止2026年09月30日，公司前10大股东合计持有20,650股，持股比例为96.50%。")));
        QVERIFY(text.contains(QStringLiteral("    前10大股东较该股东在对比期的持股数据，合计减少59股，持股比例变动为5.36%，"
                                             "持股数量环比减少0.28%。")));
        QVERIFY(text.contains(QStringLiteral("    整体表现为减持。")));
        // 500 / 21,400 = 2.34%: the decrease is set against the present total, not against the
        // change of the ratio, which the table gives as 0.85%.
        QVERIFY(text.contains(QStringLiteral("    本期前100名股东中，持股机构共计2家，合计持有11,200股，占总股本52.34%；"
                                             "较对比期减少500股，占总股本2.34%。")));
        QVERIFY(rows.contains(QStringLiteral("甲基金管理公司|8,200|38.32%|7,000|-900|-1.73%")));
        QVERIFY(rows.contains(QStringLiteral("合计|11,200|52.34%|9,000|-500|0.85%")));
        // 3-4 to 3-6: the change blocks of institutions, institution holders and persons.
        QVERIFY(text.contains(QStringLiteral("    本期前100名股东中，有1家增持机构，无新进机构，有1家减持机构，无退出机构。")));
        QVERIFY(rows.contains(QStringLiteral("乙资产管理公司|1|3,000|2,000|400|2.58%")));
        QVERIFY(text.contains(QStringLiteral("    1家机构共计减持900股，持股比例变动为-1.73%。")));
        QVERIFY(text.contains(QStringLiteral("    其中“甲基金管理公司”减少最多，减少900股，持股比例变动为-1.73%。")));
        QVERIFY(text.contains(QStringLiteral("    本期无持股机构新进。")));
        QVERIFY(text.contains(QStringLiteral("    本期前100名股东中，有1家增持机构股东，有1家减持机构股东，无新进机构股东，"
                                             "有1家退出机构股东。")));
        // A change of the share that rounds to zero shows without a sign.
        QVERIFY(rows.contains(QStringLiteral("机构2|2|3,000|3,000|-900|0.00%")));
        QVERIFY(rows.contains(QStringLiteral("合计|--|3,000|3,000|-900|-3.14%")));
        QVERIFY(text.contains(QStringLiteral("    1家机构股东共计增持400股，持股比例变动为2.58%。")));
        QVERIFY(text.contains(QStringLiteral("    其中“机构2”减少最多，减少900股，持股比例变动为0.00%。")));
        QVERIFY(rows.contains(QStringLiteral("机构4|1,000|0.00%|7")));
        QVERIFY(rows.contains(QStringLiteral("合计|1,000|5.72%|--")));
        QVERIFY(text.contains(QStringLiteral("    本期无机构股东新进。")));
        QVERIFY(text.contains(QStringLiteral("    本期前100名股东中，有8个增持自然人，无减持自然人，无新进自然人，无退出自然人。")));
        QVERIFY(text.contains(QStringLiteral("    其中“个人12”增加最多，增加84股，持股比例变动为0.00%。")));
        QVERIFY(rows.contains(QStringLiteral("合计|--|10,200|7,480|476|4.87%")));
        QVERIFY(text.contains(QStringLiteral("    本期无自然人股东减持。")));
        // Section four: no fund of any class; both groups with their members.
        QVERIFY(text.contains(QStringLiteral("    本期无基金持股变化情况")));
        QVERIFY(text.contains(QStringLiteral("    本期无QFII和RQFII持股变化情况。")));
        // The groups are numbered in the order they are written, and the comma in the second name
        // must not split it into two groups.
        QVERIFY(text.contains(QStringLiteral("（1）“重点股东”分组变化情况")));
        QVERIFY(text.contains(QStringLiteral("（2）“机构,合计”分组变化情况")));
        QVERIFY(rows.contains(QStringLiteral("个人5|750|0.00%|550|35|0.00%")));
        QVERIFY(rows.contains(QStringLiteral("合计|5,950|27.80%|4,550|35|1.77%")));
        QVERIFY(rows.contains(QStringLiteral("机构4|--|--|1,000|-1,300|0.00%")));
        QVERIFY(text.contains(QStringLiteral("    本期前100名股东在“重点股东”分组合计持有5,950股，持股比例为27.80%；")));
        QVERIFY(text.contains(QStringLiteral("    持股数量较对比期增加35股，持股比例变动为1.77%；")));
        QVERIFY(text.contains(QStringLiteral("    整体表现为增持。")));
        // Pictures: accounts, institutions and persons, averages, credit, holding sizes, two groups.
        QCOMPARE(doc.pictures, 7);
    }

    // A chapter left out leaves no gap: the later chapters move up, and the reference to the
    // chapter of all changes follows it, or goes when that chapter is left out.
    void exportChapterLeftOut_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("changesHeading");
        QTest::addColumn<QString>("reference");
        // With chapter two gone the changes move from chapter three to two, and both the heading
        // and the reference have to say so.
        QTest::newRow("chapter two") << "checkBox_2" << "1:二、前100名股东持股变化情况" << "（全部变动见本第二章）";
        QTest::newRow("chapter three") << "checkBox_3" << QString() << QString();
    }
    void exportChapterLeftOut()
    {
        QFETCH(QString, box);
        QFETCH(QString, changesHeading);
        QFETCH(QString, reference);
        seed();
        const QString target = m_out->filePath(QStringLiteral("left-out.docx"));
        m_prompts->chooseNext(target);
        m_prompts->answerNext(QStringLiteral("I0037"), PROMPT_CANCEL);
        ScopedDialogRunner runner(fixtures::reportExportRunner([box](QDialog &dialog) {
            // With the first 100 chosen, the heading expected in the data row can be compared word
            // for word.
            child<QComboBox>(dialog, "cbxShowRange")->setCurrentIndex(1); // 前100
            clickBox(dialog, box.toLatin1().constData());
        }));
        wordreportflow::Request request;
        request.currentDate = kD3;
        request.compareDate = kD2;
        QCOMPARE(wordreportflow::run(request), wordreportflow::Result::Written);
        const testutil::DocxContent doc = testutil::readDocx(target);
        QVERIFY2(doc.ok, qPrintable(doc.error));
        QVERIFY2(doc.misnumberedHeadings().isEmpty(), qPrintable(doc.misnumberedHeadings().join('\n')));
        QStringList chapters = doc.headings.filter(QRegularExpression(QStringLiteral("^1:")));
        // One of the four chapters is left out. An empty heading in the data row means the chapter
        // of all changes is itself the missing one, so there is no heading to look for.
        QCOMPARE(chapters.size(), 3);
        if (!changesHeading.isEmpty())
            QVERIFY2(chapters.contains(changesHeading), qPrintable(chapters.join('\n')));
        // The colon follows directly on the reference, so when none is expected a reference that
        // stayed behind would break the match.
        QVERIFY(doc.allText().contains(QStringLiteral("    股份变动数量前10名的股东情况如下") + reference + QStringLiteral("：")));
        QVERIFY(doc.allText().contains(QStringLiteral("    股份变动数量前10名的机构情况如下") + reference + QStringLiteral("：")));
    }

    void exportChosenGroups()
    {
        // Two of three groups chosen, one named with a comma, the other sharing its name with
        // an unchosen group: each group is titled and filled by its id.
        fixtures::ReportCompanyOptions options;
        options.groups = QStringList{QStringLiteral("机构,合计"), QStringLiteral("同名"), QStringLiteral("同名")};
        seed(options);
        const QString target = m_out->filePath(QStringLiteral("groups.docx"));
        m_prompts->chooseNext(target);
        m_prompts->answerNext(QStringLiteral("I0037"), PROMPT_CANCEL);
        ScopedDialogRunner runner(fixtures::reportExportRunner([](QDialog &dialog) {
            child<QComboBox>(dialog, "cbxShowRange")->setCurrentIndex(1); // 前100
            auto *combo = child<CheckboxCombo>(dialog, "cbxShowGroup");
            for (int row = 0; row < combo->count(); ++row) {
                const QString id = combo->itemData(row).toString();
                combo->setItemData(row, id == QLatin1String("1") || id == QLatin1String("3") ? Qt::Checked : Qt::Unchecked,
                                   Qt::CheckStateRole);
            }
            combo->setTextFromCheckState();
        }));
        QProgressBar bar;
        wordreportflow::Request request;
        request.currentDate = kD3;
        request.compareDate = kD2;
        request.progressBar = &bar;
        QCOMPARE(wordreportflow::run(request), wordreportflow::Result::Written);
        // Two groups count towards the range, not the three that exist: 2 + 23 = 25, as in
        // exportPartOne().
        QCOMPARE(bar.maximum(), 25);
        const testutil::DocxContent doc = testutil::readDocx(target);
        QVERIFY2(doc.ok, qPrintable(doc.error));
        const QString text = doc.allText();
        QVERIFY(text.contains(QStringLiteral("（1）“机构,合计”分组变化情况")));
        QVERIFY(text.contains(QStringLiteral("（2）“同名”分组变化情况")));
        QVERIFY(!text.contains(QStringLiteral("（3）“")));
        // 900 / 21,400 = 4.21%. Groups 2 and 3 have the same title, so their content has to show
        // that the right one was used; the row of 个人6 below does the same.
        QVERIFY(text.contains(QStringLiteral("    本期前100名股东在“同名”分组合计持有900股，持股比例为4.21%；")));
        const QStringList rows = fixtures::docxTableRows(doc);
        QVERIFY(rows.contains(QStringLiteral("个人6|900|0.00%|660|42|0.00%")));
        QCOMPARE(doc.pictures, 7);
    }

    void exportTiedChanges()
    {
        // 个人11 gains exactly as much as 个人12 after the bonus (1,657 - 1,210 * 1.3 = 84):
        // both are named as the largest increase, each with its ratio change.
        seed();
        // Changes the holding of the current date alone, after seeding and before the export reads
        // it. The compare date keeps its 1,210 shares.
        QVERIFY(fixtures::workRun("UPDATE holdingDetailTable SET totalCount = 1657 WHERE holderId = 11 AND currentAnalyzeDate = ?",
                                  {kD3}));
        const QString target = m_out->filePath(QStringLiteral("tied.docx"));
        m_prompts->chooseNext(target);
        m_prompts->answerNext(QStringLiteral("I0037"), PROMPT_CANCEL);
        ScopedDialogRunner runner(fixtures::reportExportRunner());
        wordreportflow::Request request;
        request.currentDate = kD3;
        request.compareDate = kD2;
        QCOMPARE(wordreportflow::run(request), wordreportflow::Result::Written);
        const testutil::DocxContent doc = testutil::readDocx(target);
        QVERIFY2(doc.ok, qPrintable(doc.error));
        // One ratio for each name, in the order of the names, joined by 分别为 even though both are
        // equal.
        QVERIFY(doc.allText().contains(
            QStringLiteral("    其中“个人12”、“个人11”增加最多，增加84股，持股比例变动分别为0.00%、0.00%。")));
    }

    void exportSectionFour()
    {
        // Holder 3 a fund (two fund type rows, one row in the table), holder 4 a fund that left.
        seed();
        // 机构3 gets two fund type codes to see that it is listed and counted once: the total has to
        // be 3,000 shares, not 6,000. 机构4 holds nothing at the current date, so its row has dashes
        // there and its old holding counts as a decrease.
        QVERIFY(fixtures::workRun("INSERT INTO holderTypeTable (certificateId, accountName, holderTypeCode, holderTypeName, "
                                  "holderId) VALUES ('C3', '机构3', '06', '基金', 3), ('C3', '机构3', '08', '基金', 3), "
                                  "('C4', '机构4', '07', '基金', 4)"));
        const QString target = m_out->filePath(QStringLiteral("four.docx"));
        m_prompts->chooseNext(target);
        m_prompts->answerNext(QStringLiteral("I0037"), PROMPT_CANCEL);
        ScopedDialogRunner runner(fixtures::reportExportRunner([](QDialog &dialog) {
            child<QComboBox>(dialog, "cbxShowRange")->setCurrentIndex(1); // 前100
        }));
        wordreportflow::Request request;
        request.currentDate = kD3;
        request.compareDate = kD2;
        QCOMPARE(wordreportflow::run(request), wordreportflow::Result::Written);
        const testutil::DocxContent doc = testutil::readDocx(target);
        QVERIFY2(doc.ok, qPrintable(doc.error));
        const QString text = doc.allText();
        const QStringList rows = fixtures::docxTableRows(doc);
        QVERIFY(rows.contains(QStringLiteral("机构3|3,000|0.00%|2,000|400|0.00%")));
        QVERIFY(rows.contains(QStringLiteral("机构4|--|--|1,000|-1,000|0.00%")));
        QVERIFY(text.contains(QStringLiteral("    本期基金产品合计持有3,000股，持股比例为14.02%；")));
        QVERIFY(text.contains(QStringLiteral("    持股数量较对比期减少900股，持股比例变动为-3.14%；")));
        QVERIFY(text.contains(QStringLiteral("    整体表现为减持。")));
        QVERIFY(text.contains(QStringLiteral("    本期无社保基金持股变化情况。")));
        // The sentence exportPartOne() expects without funds must be gone, while the notice for
        // the social security funds stays.
        QVERIFY(!text.contains(QStringLiteral("本期无基金持股变化情况")));
    }

    void exportEveryNoticeBranch()
    {
        // No credit, no groups, no funds, no prices, no bonus: every notice fires and the
        // report is still written.
        fixtures::ReportCompanyOptions options;
        options.credit = false;
        options.funds = false;
        options.prices = false;
        options.bonus = false;
        options.groups.clear();
        seed(options);
        const QString target = m_out->filePath(QStringLiteral("bare.docx"));
        m_prompts->chooseNext(target);
        m_prompts->answerNext(QStringLiteral("I0037"), PROMPT_CANCEL);
        // No option is changed, so the range stays at 200, which the expected sentences name.
        ScopedDialogRunner runner(fixtures::reportExportRunner());
        wordreportflow::Request request;
        request.currentDate = kD3;
        request.compareDate = kD2;
        QCOMPARE(wordreportflow::run(request), wordreportflow::Result::Written);
        QVERIFY(!m_prompts->messages.last().text.contains(QStringLiteral("未匹配")));
        const testutil::DocxContent doc = testutil::readDocx(target);
        QVERIFY2(doc.ok, qPrintable(doc.error));
        const QString text = doc.allText();
        // The hint speaks of the bonus, so without a bonus it has to be left out altogether.
        QVERIFY(!text.contains(QStringLiteral("温馨提示")));
        QVERIFY(text.contains(QStringLiteral("    暂无对比期间信用持股情况，请导入后重试。")));
        QVERIFY(text.contains(QStringLiteral("    【未设置股东分组，请设置股东分组，再重新导出报告。】")));
        // No institutions: every institution sentence says so and the table holds its total.
        QVERIFY(text.contains(QStringLiteral("    没有持股机构增持公司股份；")));
        QVERIFY(text.contains(QStringLiteral("    没有持股机构减持公司股份；")));
        const QStringList rows = fixtures::docxTableRows(doc);
        QVERIFY(rows.contains(QStringLiteral("合计|--|--|0|0|0|--")));
        // No holding institution: the sentence ends level and the table holds its total only.
        QVERIFY(text.contains(QStringLiteral("    本期前200名股东中，持股机构共计0家，合计持有0股，占总股本0.00%；较对比期持平")));
        QVERIFY(rows.contains(QStringLiteral("合计|--|--|--|0|0.00%")));
        QVERIFY(text.contains(QStringLiteral("【未设置股东分组，请设置股东分组，再重新导出报告。】")));
        // Three fewer than in the full report: the credit picture and the two group pictures are
        // missing.
        QCOMPARE(doc.pictures, 4);
    }

    // The demo company's reports of 2026-11-30 against 2026-09-30 (its registers imported as a
    // new user imports them), as LibreOffice lays them out: no table head breaks inside a word
    // (the narrow "本期排名", "账户数", "序号", the A+B report's ratios), no figure wraps in its
    // cell, and no minus sign ends a line without its figure ("变动为-" over "0.10%").
    void exportDemoReportLayout_data()
    {
        QTest::addColumn<bool>("ab");
        QTest::addColumn<QString>("change"); // a change that comes to stand at a line's end
        // The two reports print the same change with different precision, two decimals against
        // four.
        QTest::newRow("holder report") << false << QStringLiteral("减少最多，减少765,100股，持股比例变动为-0.10%。");
        QTest::newRow("A+B report") << true << QStringLiteral("减少最多，减少765,100股，持股比例变动为-0.0765%。");
    }
    void exportDemoReportLayout()
    {
        QFETCH(bool, ab);
        QFETCH(QString, change);
        if (testutil::sofficePath().isEmpty())
            QSKIP("LibreOffice is not installed");
        AppConfig &config = *g_appConfig;
        // The demo company replaces the codes set in init(). This has to be done before the
        // import, which is given this configuration.
        config.companyCode = config.aShareCode = config.currentStockCode = QStringLiteral("600999");
        config.bShareCode = QStringLiteral("900999");
        config.belongsPlate = QStringLiteral("04");
        const fixtures::DemoCompany demo = fixtures::demoCompany();
        const QString registers = m_out->filePath(QStringLiteral("registers"));
        QString error;
        QVERIFY2(!fixtures::writeDemoRegisters(demo, registers, &error).isEmpty(), qPrintable(error));
        {
            // The import asks questions that do not matter here, so a handler of its own lets them
            // pass. The block ends its life before the export, whose messages are to reach
            // m_prompts again.
            ScriptedPromptHandler quiet;
            quiet.allowUnscriptedQuestions();
            QVERIFY2(fixtures::importDemoCompany(demo, registers, config, &error), qPrintable(error));
        }
        const QString current = QStringLiteral("2026-11-30"), compare = QStringLiteral("2026-09-30");
        const QString target = m_out->filePath(ab ? QStringLiteral("demo-ab-report.docx") : QStringLiteral("demo-report.docx"));
        m_prompts->chooseNext(target);
        m_prompts->answerNext(QStringLiteral("I0037"), PROMPT_CANCEL);
        wordreportflow::Request request;
        request.currentDate = current;
        if (ab) {
            // The A+B report needs both dates mated first; here each is mated with itself. It also
            // uses a template of its own, which init() does not install.
            QVERIFY(dbMateDatePopForm().mateDates(current, current));
            QVERIFY(dbMateDatePopForm().mateDates(compare, compare));
            QVERIFY(fixtures::installReportTemplate(exportWordForABCommonReport::templateFileName));
            ScopedDialogRunner runner([&](QDialog &dialog) {
                // The A+B flow takes the compare date from its dialog, so the request leaves it
                // unset. The runner then starts the export as a click would.
                child<QComboBox>(dialog, "cbxCompareDate")->setCurrentText(compare);
                QMetaObject::invokeMethod(&dialog, "on_tBtnExport_clicked");
                return dialog.result();
            });
            QCOMPARE(wordreportflow::runAB(request), wordreportflow::Result::Written);
        } else {
            ScopedDialogRunner runner(fixtures::reportExportRunner());
            request.compareDate = compare;
            QCOMPARE(wordreportflow::run(request), wordreportflow::Result::Written);
        }
        const testutil::DocxContent doc = testutil::readDocx(target);
        QVERIFY2(doc.ok, qPrintable(doc.error));
        // Where lines break is decided when the document is laid out, and the .docx does not say
        // it. The checks below therefore compare its tables with the text of the converted PDF.
        const fixtures::ReportPdf pdf = fixtures::convertReportToPdf(target, QStringLiteral("report"));
        QVERIFY2(pdf.ok, qPrintable(pdf.log));
        // The change reads as written, its sign on the line of its figure.
        QVERIFY2(pdf.text.contains(change), qPrintable(change));
        QVERIFY2(fixtures::brokenMinusSigns(pdf).isEmpty(), qPrintable(fixtures::brokenMinusSigns(pdf).join('\n')));
        const QStringList heads = fixtures::brokenTableHeads(doc.tables, pdf);
        QVERIFY2(heads.isEmpty(), qPrintable(heads.join('\n')));
        const QStringList wrapped = fixtures::wrappedFigures(fixtures::docxTableRows(doc), pdf);
        QVERIFY2(wrapped.isEmpty(), qPrintable(wrapped.join(' ')));
    }

    // Whatever fails, "E0060" comes, the earlier report stays and no part of the new one is
    // left; a file that could not be written is named with its cause after the message.
    void exportFailures_data()
    {
        // A keyword that the conditions in the test turn into one prepared failure each. Some are
        // set up before the run, two only after the dialog has accepted.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("says"); // the cause in the message's text; none: E0060 alone
        QTest::newRow("template lacks b36") << "lacks b36" << "";
        QTest::newRow("picture path taken by a folder") << "picture" << "chartPart11.png”无法写入";
        QTest::newRow("target folder gone before the save") << "folder gone" << "不存在";
        QTest::newRow("template missing") << "no template" << "";
        QTest::newRow("template lacks a table row item") << "lacks b23t" << "";
        QTest::newRow("target disk full") << "disk full" << "磁盘空间已满，文件“report.docx”未能完整写入";
        QTest::newRow("target disk read-only before the save") << "read-only" << "report.docx”无法写入";
    }
    void exportFailures()
    {
        QFETCH(QString, failure);
        QFETCH(QString, says);
        seed();
        testutil::SmallFileSystem disk(1 << 20);
        const bool onDisk = failure == QLatin1String("disk full") || failure == QLatin1String("read-only");
        if (onDisk && !disk.ready())
            QSKIP("no file system can be mounted here");
        const QString folder = onDisk ? disk.path() : m_out->filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/report.docx");
        // Gives the failed export something to destroy. The file has to come back byte for byte in
        // every case except the one where its folder is removed.
        QVERIFY(writeFile(target, "earlier report"));
        // The disk is filled after the earlier report was written, so that file itself still finds
        // room.
        if (failure == QLatin1String("disk full"))
            QVERIFY(disk.fill());
        const QString picture = getTempFolderPath() + QStringLiteral("chartPart11.png");
        if (failure == QLatin1String("lacks b36"))
            QVERIFY(installTemplate(templateWithout(QStringLiteral("b36"))));
        if (failure == QLatin1String("picture")) {
            // mkpath() fails when a file of that name exists, so a picture from an earlier export
            // is removed first.
            QFile::remove(picture);
            QVERIFY(QDir().mkpath(picture + QStringLiteral("/x")));
        }
        if (failure == QLatin1String("no template"))
            QVERIFY(QFile::remove(getTempFolderPath() + exportWordCommonReport::templateFileName));
        if (failure == QLatin1String("lacks b23t"))
            QVERIFY(installTemplate(templateWithout(QStringLiteral("b23t"))));
        // Just the file dialog is scripted. I0037 belongs to a finished report and must not come.
        m_prompts->chooseNext(target);
        // The export is clicked first, while the target can still be replaced; otherwise the
        // dialog would refuse it, as dialogTargetNotReplaceable() shows. The folder is removed or
        // the disk locked only after that, so the failure meets the later save.
        ScopedDialogRunner runner([failure, folder, &disk](QDialog &dialog) {
            QMetaObject::invokeMethod(&dialog, "on_tBtnExport_clicked");
            if (failure == QLatin1String("folder gone"))
                QDir(folder).removeRecursively();
            if (failure == QLatin1String("read-only"))
                disk.setReadOnly(true);
            return dialog.result();
        });
        QProgressBar bar;
        QToolButton button;
        // A top-level widget that was not shown counts as hidden. It has to be visible now for the
        // check after the run to prove that the flow brought it back.
        button.show();
        wordreportflow::Request request;
        request.currentDate = kD3;
        request.compareDate = kD2;
        request.button = &button;
        request.progressBar = &bar;
        QCOMPARE(wordreportflow::run(request), wordreportflow::Result::Failed);
        QCOMPARE(m_prompts->codes().last(), QStringLiteral("E0060"));
        const QString text = m_prompts->messages.last().text;
        // A failure without a cause shows the bare message. With a file to blame, the cause
        // follows on a new line.
        if (says.isEmpty())
            QCOMPARE(text, getMessageText(QStringLiteral("E0060")));
        else
            QVERIFY2(text.startsWith(getMessageText(QStringLiteral("E0060")) + QLatin1Char('\n')) && text.contains(says),
                     qPrintable(text));
        QVERIFY(bar.isHidden());
        QVERIFY(!button.isHidden());
        QVERIFY(QDir(getTempFolderPath()).entryList({QStringLiteral("2*.docx")}, QDir::Files).isEmpty());
        if (failure != QLatin1String("folder gone")) {
            QCOMPARE(readFile(target), QByteArray("earlier report"));
            // Hidden files are listed too, so an unfinished file under a dotted name would be
            // noticed. The filler belongs to disk.fill() and is taken off the list.
            QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
            left.removeAll(QStringLiteral(".filler"));
            QCOMPARE(left, QStringList{QStringLiteral("report.docx")});
        }
        // The temporary folder is used by later tests as well, and a folder left under this name
        // would stop their exports too.
        if (failure == QLatin1String("picture"))
            QDir(picture).removeRecursively();
        QVERIFY(installTemplate());
    }

    void exportCancelledKeepsTarget()
    {
        seed();
        const QString target = m_out->filePath(QStringLiteral("keep.docx"));
        {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("keep");
        }
        // Closes the options dialog as rejected without clicking export. No answer is queued,
        // since the flow has to end before it asks for a file or shows a message.
        ScopedDialogRunner runner([](QDialog &) { return int(QDialog::Rejected); });
        wordreportflow::Request request;
        request.currentDate = kD3;
        request.compareDate = kD2;
        QCOMPARE(wordreportflow::run(request), wordreportflow::Result::Cancelled);
        QFile old(target);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("keep"));
    }

    void progressRange_data()
    {
        QTest::addColumn<QString>("codes");
        QTest::addColumn<int>("groups");
        QTest::addColumn<int>("counted");
        // "00" takes all groups but counts at most 20 of the 25. A list counts its ids, "12,15"
        // giving 2 whatever the number of groups, and an empty text counts none even though five
        // exist.
        QTest::newRow("all of 25 groups") << "00" << 25 << 20;
        QTest::newRow("two chosen") << "12,15" << 30 << 2;
        QTest::newRow("none") << "" << 5 << 0;
    }
    void progressRange()
    {
        QFETCH(QString, codes);
        QFETCH(int, groups);
        QFETCH(int, counted);
        QCOMPARE(wordreportflow::groupCountFor(codes, groups), counted);
    }
};

// Charts, dialogs and fonts need a full GUI application, so the main function is not the guiless
// one.
LUMO_TEST_MAIN(TestReport)
#include "tst_report.moc"
