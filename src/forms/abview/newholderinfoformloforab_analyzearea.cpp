/*
 * Shows the holder figures of one date as labels beside a pie chart drawn in a web view. The
 * figures are read during construction, while the pie has to wait until the chart page reports
 * that it has loaded. Each drawing goes through the document's renderPieChart signal to
 * buildPieChart, which runs its own query. For another date the owner sets analyzeDate, then calls
 * setAnalyzeInfo and then redrawPieChart. The flag m_unread links the two: a failed read of the
 * figures also holds back the pie.
 */
#include "newholderinfoformloforab_analyzearea.h"

#include "DBSrc/dbhealth.h"
#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/dbnewholderinfoforab.h"
#include "common/ABOverviewCharts.h"
#include "common/ChartPictureName.h"
#include "common/ChartScripts.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "forms/report/abreportexportflow.h"
#include "platform/webview/document.h"
#include "platform/webview/webaxwidget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kFont = QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';");
const QString kCaptionStyle = QStringLiteral("color:rgb(85,85,85);font-size:") + FONT_SIZE_NORMAL + kFont
                              + QStringLiteral("border:none;");
const QString kValueStyle = QStringLiteral("color:rgb(85,85,85);font-size:") + FONT_SIZE_LARGE + kFont
                            + QStringLiteral("border:none;border-bottom:2px solid rgb(233,233,233);");
// The tooltip rule needs a selector, and bare declarations cannot stand beside such rules in one
// sheet. So kValueStyle is wrapped in a QLabel block here, while the count labels use it bare.
const QString kRatioStyle = QStringLiteral("QLabel{") + kValueStyle
                            + QStringLiteral("}QToolTip{background-color:rgb(255,255,255);color:rgb(153,153,153);"
                                             "font-size:")
                            + FONT_SIZE_SMALL + kFont + QStringLiteral("border:1px solid rgb(233,233,233);}");
const QString kProgressStyle =
    QStringLiteral("QProgressBar{border:1px solid rgb(16,142,233);border-radius:5px;background-color:white;"
                   "text-align:center;color:rgb(83,83,215);font-size:")
    + FONT_SIZE_LARGE + kFont
    + QStringLiteral("}QProgressBar::chunk{border-radius:5px;background-color:qlineargradient(spread:pad,x1:0,y1:0,"
                     "x2:1,y2:0,stop:0 rgb(96,182,244),stop:1 rgb(16,142,233));}");
const QString kRatioTip = QStringLiteral("占AB股合并后总股数比例");

QLabel *placedLabel(QWidget *parent, const QString &name, int x, int y, int w)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(x, y, w, 32);
    return label;
}

} // namespace

// The hint is not owned and may be null, so it is checked before each use.
newholderinfoformloforab_AnalyzeArea::newholderinfoformloforab_AnalyzeArea(const QString &date, QWidget *hint,
                                                                           QWidget *parent)
    : QWidget(parent), analyzeDate(date), loadingLabel(hint)
{
    LOG_START("Param:%s", date.toUtf8().constData());
    buildForm();
    doInit();
    LOG_END("%s", "");
}

// Both objects are created without a parent, so Qt would not free them; the child widgets go with
// the area itself.
newholderinfoformloforab_AnalyzeArea::~newholderinfoformloforab_AnalyzeArea()
{
    delete query;
    delete document;
}

void newholderinfoformloforab_AnalyzeArea::buildForm()
{
    setObjectName(QStringLiteral("newholderinfoformloforab_AnalyzeArea"));
    resize(900, 365);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("backgroundWidget"));
    outer->addWidget(background);
    auto *grid = new QGridLayout(background);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *panel = new QWidget(background);
    panel->setObjectName(QStringLiteral("widget"));
    panel->setFixedSize(880, 355);
    // Spacers that can grow on all four sides keep the fixed-size panel in the middle.
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    grid->addWidget(panel, 1, 1);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 1);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);

    auto *row = new QHBoxLayout(panel);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 5, 0);
    auto *figures = new QWidget(panel);
    figures->setObjectName(QStringLiteral("widget_2"));
    figures->setFixedSize(420, 350);
    row->addWidget(figures, 4);
    row->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    axWidget = new WebAxWidget(panel);
    axWidget->setObjectName(QStringLiteral("axWidget"));
    axWidget->setFixedSize(500, 355);
    // The pie does nothing with the wheel; it scrolls the overview's column across the chart.
    axWidget->setWheelScrollsAround(true);
    row->addWidget(axWidget, 1);

    // One line of figures. value and ratio point at the label members of the class, so the loop
    // below can fill those members; ratio is null for a line without a percentage.
    struct Row
    {
        const char *caption;
        const char *captionName;
        int captionX, captionW, y;
        QLabel **value;
        const char *valueName;
        const char *unit;
        const char *unitName;
        QLabel **ratio;
        const char *ratioName;
    };
    // The lines lie 50 apart, from y 40 to 240. The captions end at 91, 92 or 95, just short of
    // the value column at 99.
    const Row rows[] = {
        {"A股百大股东：", "lblBigHolderTitle_A", 0, 91, 40, &lblBigHolderCount_A, "lblBigHolderCount_A", "股，占比",
         "lblBigHolderRatioTitle_A", &lblBigHolderRatio_A, "lblBigHolderRatio_A"},
        {"B股百大股东：", "lblBigHolderTitle_B", 1, 91, 90, &lblBigHolderCount_B, "lblBigHolderCount_B", "股，占比",
         "lblBigHolderRatioTitle_B", &lblBigHolderRatio_B, "lblBigHolderRatio_B"},
        {"百大股东：", "lblBigHolderTitle", 24, 71, 140, &lblBigHolderCount, "lblBigHolderCount", "股，占比",
         "lblBigHolderRatioTitle", &lblBigHolderRatio, "lblBigHolderRatio"},
        {"信用股东：", "lblCreditHolderTitle", 24, 71, 190, &lblCreditHolderCount, "lblCreditHolderCount", "股，占比",
         "lblCreditHolderRatioTitle", &lblCreditHolderRatio, "lblCreditHolderRatio"},
        {"总股东数：", "lblTotalAccountCountTitle", 24, 71, 240, &lblTotalAccountCount, "lblTotalAccountCount", "户",
         "lblTotalAccountCountTitle2", nullptr, nullptr},
    };
    for (const Row &r : rows) {
        QLabel *caption = placedLabel(figures, QString::fromLatin1(r.captionName), r.captionX, r.y, r.captionW);
        caption->setText(QString::fromUtf8(r.caption));
        caption->setStyleSheet(kCaptionStyle);
        // The line without a ratio counts accounts, and its value sits 3 higher: at 237 instead of
        // 240.
        const bool accounts = r.ratio == nullptr;
        *r.value = placedLabel(figures, QString::fromLatin1(r.valueName), 99, accounts ? r.y - 3 : r.y, 160);
        (*r.value)->setStyleSheet(kValueStyle);
        QLabel *unit = placedLabel(figures, QString::fromLatin1(r.unitName), 272, r.y, 71);
        unit->setText(QString::fromUtf8(r.unit));
        unit->setStyleSheet(kCaptionStyle);
        if (r.ratio) {
            *r.ratio = placedLabel(figures, QString::fromLatin1(r.ratioName), 339, r.y, 80);
            (*r.ratio)->setStyleSheet(kRatioStyle);
            (*r.ratio)->setToolTip(kRatioTip);
        }
    }
    btnExportWord = new QToolButton(figures);
    btnExportWord->setObjectName(QStringLiteral("btnExportWord"));
    btnExportWord->setGeometry(3, 300, 180, 32);
    // Has the same place and size as the export button, so one of the two must be hidden; doInit
    // starts with the button shown.
    progressBar = new QProgressBar(figures);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setGeometry(3, 300, 180, 32);
    // Ties the on_axWidget_ and on_btnExportWord_ slots to the children of those names. This
    // happens before doInit starts the page load, so the slots are in place when the load reports
    // back.
    QMetaObject::connectSlotsByName(this);
}

// The query must exist before setAnalyzeInfo uses it, and the document's signal is connected
// before the page load that leads to the first drawing.
void newholderinfoformloforab_AnalyzeArea::doInit()
{
    LOG_START("%s", "");
    setStyleSheet(QSS_NAMED_WIDGET_WHITE);
    btnExportWord->setStyleSheet(QSS_BUTTON_BLUE);
    btnExportWord->setText(QStringLiteral("导出对比分析报告"));
    btnExportWord->setCursor(Qt::PointingHandCursor);
    btnExportWord->show();
    progressBar->setStyleSheet(kProgressStyle);
    progressBar->setValue(0);
    progressBar->hide();

    query = new dbNewHolderInfoForAB;
    document = new Document;
    // A direct connection runs buildPieChart inside the emit, so the drawing code has finished
    // when redrawPieChart or setAnalyzeGraph returns.
    connect(document, &Document::renderPieChart, this, &newholderinfoformloforab_AnalyzeArea::buildPieChart,
            Qt::DirectConnection);
    pageLoaded = false;
    // A chart page that cannot be loaded leaves the chart empty; the figures show all the same,
    // so the loading hint must not wait for a drawing that never comes.
    connect(axWidget, &QWebEngineView::loadFinished, this, [this](bool ok) {
        // After a successful load the label is left alone here, because on_axWidget_ProgressChange
        // hides it once the pie is drawn.
        if (!ok && loadingLabel)
            loadingLabel->hide();
    });
    axWidget->navigate(chartPagePath(WEB_PIE_PAGE));
    setAnalyzeInfo();
    LOG_END("%s", "");
}

// Loads the labels for analyzeDate. If a read fails, they keep their former values although
// analyzeDate is already the new one; m_unread records that they do not belong together.
void newholderinfoformloforab_AnalyzeArea::setAnalyzeInfo()
{
    LOG_START("Param:%s", analyzeDate.toUtf8().constData());
    const dbhealth::ReadWatch watch;
    // The A date leads to the matching B date, and both are needed for the figures. One watch
    // spans both reads, so a failure in either rejects the whole result.
    const QString dateB = query->getCurrentDateB(analyzeDate);
    const QStringList f = query->getHolderCountAndRatioByDate(analyzeDate, dateB);
    m_unread = watch.failed();
    if (m_unread) {
        LOG_END("%s", "not read");
        return;
    }
    // value() gives an empty string for a missing entry, so a short list does not crash and a
    // ratio then reads just "%".
    const auto ratio = [](const QString &text) { return text + QLatin1Char('%'); };
    // The A and B counts are at 8 and 9 and their ratios at 10 and 11, so a ratio is two places
    // after its count. The combined and credit figures below have the ratio right after the count.
    lblBigHolderCount_A->setText(formatThousands(f.value(8), 0));
    lblBigHolderRatio_A->setText(ratio(f.value(10)));
    lblBigHolderCount_B->setText(formatThousands(f.value(9), 0));
    lblBigHolderRatio_B->setText(ratio(f.value(11)));
    lblBigHolderCount->setText(formatThousands(f.value(2), 0));
    lblBigHolderRatio->setText(ratio(f.value(3)));
    lblCreditHolderCount->setText(formatThousands(f.value(0), 0));
    lblCreditHolderRatio->setText(ratio(f.value(1)));
    lblTotalAccountCount->setText(formatThousands(f.value(7), 0));
    ++m_loads;
    LOG_END("%s", "");
}

void newholderinfoformloforab_AnalyzeArea::redrawPieChart() { emit document->renderPieChart(); }

// Used for the first drawing, when the page has loaded; later ones come through redrawPieChart,
// which emits the same signal.
void newholderinfoformloforab_AnalyzeArea::setAnalyzeGraph()
{
    LOG_START("%s", "");
    emit document->renderPieChart();
    LOG_END("%s", "");
}

void newholderinfoformloforab_AnalyzeArea::buildPieChart()
{
    LOG_START("Param:%s", analyzeDate.toUtf8().constData());
    // The labels still show the former figures in this case, so the former pie stays beside them.
    if (m_unread) {
        LOG_END("%s", "not read");
        return;
    }
    const dbhealth::ReadWatch watch;
    const QString dateB = query->getCurrentDateB(analyzeDate);
    const QVector<qint64> counts = query->getHolderCountByDate(analyzeDate, dateB);
    if (watch.failed()) {
        // Shares that could not be read are no total of 0: the pie shown stays.
        m_unread = true;
        LOG_END("%s", "not read");
        return;
    }
    // An empty vector also gives 0 here, so it brings the same message. The drawing goes on
    // afterwards and replaces the former pie.
    if (counts.value(0) == 0)
        showInformation(QStringLiteral("I0015"), QString(), QString(), this);
    const QJsonObject option = abOverviewPieOption(counts.value(0), counts.value(1), counts.value(2));
    // The view is fixed at 355 high, so the chart gets 355 - 30 = 325.
    axWidget->execScript(pieChartScript(chartJsonText(option), axWidget->height() - 30));
    // Set again with each drawing, since the name is made from the option and date just drawn.
    axWidget->setPictureName(chartpicture::fileName(option, analyzeDate));
    emit pieChartDrawn();
    LOG_END("%s", "");
}

void newholderinfoformloforab_AnalyzeArea::on_axWidget_NavigateComplete(QString) { pageLoaded = true; }

// Draws when progress is complete and the page has been reported as loaded. 40 of 100 returns, and
// so does 100 of 100 while pageLoaded is false; 100 of 100 after on_axWidget_NavigateComplete
// draws.
void newholderinfoformloforab_AnalyzeArea::on_axWidget_ProgressChange(int progress, int progressMax)
{
    if (progress != progressMax || !pageLoaded)
        return;
    setAnalyzeGraph();
    // Uses up the flag, so further progress reports at the maximum do not draw again until another
    // navigation completes.
    pageLoaded = false;
    if (loadingLabel)
        loadingLabel->hide();
}

// The combined Word report of both registers of the shown date against an earlier one. A
// click while a report is being written starts nothing (the export helper serves one at a time).
void newholderinfoformloforab_AnalyzeArea::on_btnExportWord_clicked()
{
    if (wordreportflow::exportRunning())
        return;
    LOG_WRITE(LOG_TAG_WORD_START, "Param:%s", analyzeDate.toUtf8().constData());
    ClickRecorder click(QStringLiteral("最新股东概况--导出报告"));
    wordreportflow::Request request;
    // Just the A date is handed over; no B date is set in the request.
    request.currentDate = analyzeDate;
    request.parent = this;
    request.button = btnExportWord;
    request.progressBar = progressBar;
    wordreportflow::runAB(request);
    LOG_WRITE(LOG_TAG_WORD_END, "%s", "");
}

// Moves the bar one step and stops at its maximum. With Qt's default range of 0 to 100, 99 becomes
// 100 and 100 stays 100.
void newholderinfoformloforab_AnalyzeArea::updateProcessBar()
{
    progressBar->setValue(std::min(progressBar->value() + 1, progressBar->maximum()));
}
