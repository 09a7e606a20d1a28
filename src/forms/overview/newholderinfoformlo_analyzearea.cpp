/*
 * Shows the holder figures of one register date as labels and a pie of the same date in an
 * embedded web page. The labels are filled during construction, while the first pie waits until
 * the page has loaded. First drawing, redraw and the return from the holder dialog all emit the
 * document's renderPieChart, which runs buildPieChart. Labels and pie share the query object and
 * m_unread: either can raise it, but a good reading in setAnalyzeInfo is what clears it, so the
 * labels must be read before the pie. The export button checks both dates and then hands over to
 * the Word report flow.
 */
#include "newholderinfoformlo_analyzearea.h"

#include "DBSrc/dbexportwordreport.h"
#include "forms/causemessage.h"
#include "forms/report/wordreportexportflow.h"
#include "ui_newholderinfoformlo_analyzearea.h"

#include "app/dialogrunner.h"
#include "popForm/actualholdersetform.h"
#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/dbhealth.h"
#include "DBSrc/dbnewholderinfo.h"
#include "common/ChartScripts.h"
#include "common/ChartPictureName.h"
#include "common/Logger.h"
#include "common/OverviewCharts.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "platform/webview/document.h"
#include "platform/webview/webaxwidget.h"

namespace {

const QString kCaptionStyle = QStringLiteral("color:rgb(85,85,85);border:none;font-size:") + FONT_SIZE_NORMAL
                              + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';");
// The ratio labels take this style with FONT_SIZE_LARGE replaced by a smaller size, so the size
// has to stay in here as that constant; with another value the replacement would find nothing.
const QString kValueStyle = QStringLiteral("color:rgb(85,85,85);border:none;border-bottom:2px solid rgb(233,233,233);"
                                           "font-size:")
                            + FONT_SIZE_LARGE + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';");
const QString kLightButtonStyle =
    QStringLiteral("QToolButton{border:1px solid rgb(16,142,233);border-radius:5px;background-color:rgb(247, 249, 251);"
                   "color:rgb(16,142,233);font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY
    + QStringLiteral("';}QToolButton::hover{color:rgb(247, 249, 251);background-color:rgb(14,132,217);"
                     "border:1px solid rgb(14,132,217);border-radius:5px;}");
const QString kProgressStyle =
    QStringLiteral("QProgressBar{border:1px solid rgb(16, 142, 233);border-radius:5px;background-color:white;"
                   "text-align:center;color:rgb(83, 83, 215);font-size:")
    + FONT_SIZE_LARGE + QStringLiteral(";font-Family:'") + FONT_FAMILY
    + QStringLiteral("';}QProgressBar::chunk{border-radius:5px;background-color:qlineargradient(spread:pad,x1:0,y1:0,"
                     "x2:1,y2:0,stop:0 rgb(96,182,244),stop:1 rgb(16, 142, 233));}");

// A ratio of the figures: two decimals and "%"; "--" where the base is missing.
QString ratioLabel(const QString &text)
{
    // The text is trimmed but not parsed or rounded, so the two decimals must already be in it: "
    // 12.34 " gives "12.34%". Blanks alone count as missing, and "--" comes back without a percent
    // sign.
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String("--"))
        return QStringLiteral("--");
    return t + QLatin1Char('%');
}

} // namespace

// The hint is a borrowed pointer that may be null, so each use tests it; it is not deleted here.
// period has to be set before doInit, which reads the figures for it at once.
newholderinfoformlo_AnalyzeArea::newholderinfoformlo_AnalyzeArea(const QString &date, QWidget *hint, QWidget *parent)
    : QWidget(parent), ui(new Ui::newholderinfoformlo_AnalyzeArea), loadingHint(hint)
{
    LOG_START("Param:%s", date.toUtf8().constData());
    // setupUi also connects the on_axWidget and on_btn slots by object name. A slot renamed here
    // alone still compiles but is no longer called.
    ui->setupUi(this);
    period = date;
    doInit();
    LOG_END("%s", "");
}

newholderinfoformlo_AnalyzeArea::~newholderinfoformlo_AnalyzeArea()
{
    // query and document are created without a parent, so they are deleted by hand. The child
    // widgets, the web view among them, go later with the QWidget base.
    delete ui;
    delete query;
    delete document;
}

WebAxWidget *newholderinfoformlo_AnalyzeArea::chartView() const { return ui->axWidget; }

// Meant to run once, from the constructor: each call creates a new query and document and connects
// the page's loadFinished again.
void newholderinfoformlo_AnalyzeArea::doInit()
{
    LOG_START("%s", "");
    setStyleSheet(QSS_NAMED_WIDGET_WHITE);
    ui->btnSetHolder->setStyleSheet(kLightButtonStyle);
    ui->btnSetHolder->setText(QStringLiteral("控股股东设置"));
    ui->btnSetHolder->setCursor(Qt::PointingHandCursor);
    ui->btnExportWord->setStyleSheet(QSS_BUTTON_BLUE);
    ui->btnExportWord->setText(QStringLiteral("导出与上期对比分析报告"));
    ui->btnExportWord->setCursor(Qt::PointingHandCursor);
    ui->btnExportWord->show();
    ui->progressBar->setStyleSheet(kProgressStyle);
    ui->progressBar->setValue(0);
    ui->progressBar->hide();

    // Each holder group reads across as caption, count, "股，占比" and ratio. The last line has a
    // count with "户" after it and no ratio.
    const QList<QPair<QLabel *, QString>> captions{
        {ui->lblBigHolderTitle, QStringLiteral("百大股东：")},      {ui->lblBigHolderRatioTitle, QStringLiteral("股，占比")},
        {ui->lblControlHolderTitle, QStringLiteral("控股股东：")},  {ui->lblControlHolderRatioTitle, QStringLiteral("股，占比")},
        {ui->lblCreditHolderTitle, QStringLiteral("信用股东：")},   {ui->lblCreditHolderRatioTitle, QStringLiteral("股，占比")},
        {ui->lblTotalAccountCountTitle, QStringLiteral("总股东数：")}, {ui->lblTotalAccountCountTitle2, QStringLiteral("户")}};
    for (const auto &c : captions) {
        c.first->setStyleSheet(kCaptionStyle);
        c.first->setText(c.second);
    }
    for (QLabel *value : {ui->lblBigHolderCount, ui->lblBigHolderRatio, ui->lblControlHolderCount,
                          ui->lblControlHolderRatio, ui->lblCreditHolderCount, ui->lblCreditHolderRatio,
                          ui->lblTotalAccountCount})
        value->setStyleSheet(kValueStyle);
    // "100.00%" fits the ratio fields only a size smaller.
    for (QLabel *ratio : {ui->lblBigHolderRatio, ui->lblControlHolderRatio, ui->lblCreditHolderRatio})
        ratio->setStyleSheet(QString(kValueStyle).replace(FONT_SIZE_LARGE, QStringLiteral("18px")));

    query = new dbNewHolderInfo;
    document = new Document;
    // With a direct connection buildPieChart runs inside the emit, so when the emit returns the
    // pie has been handed to the page or refused.
    connect(document, &Document::renderPieChart, this, &newholderinfoformlo_AnalyzeArea::buildPieChart,
            Qt::DirectConnection);
    pageLoaded = false;
    // A chart page that cannot be loaded leaves the chart area empty; the figures are shown
    // all the same, so the loading hint must not stay up waiting for a drawing.
    connect(ui->axWidget, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (!ok && loadingHint)
            loadingHint->hide();
    });
    // The pie does nothing with the wheel; it scrolls the overview's column across the chart.
    ui->axWidget->setWheelScrollsAround(true);
    // The load goes on after this call, so no pie is drawn here; on_axWidget_ProgressChange does
    // it once the page is ready. The loadFinished connection is made first so that a failed load
    // still hides the hint.
    ui->axWidget->navigate(chartPagePath(WEB_PIE_PAGE));
    setAnalyzeInfo();
    LOG_END("%s", "");
}

// A failed reading leaves the labels and m_loads as they were and raises m_unread, which also
// stops buildPieChart. A good reading clears the flag, so after a change of period this must run
// before the redraw.
void newholderinfoformlo_AnalyzeArea::setAnalyzeInfo()
{
    LOG_START("Param:%s", period.toUtf8().constData());
    // The watch is set up before the query and asked after it, so that failed() covers this
    // reading.
    const dbhealth::ReadWatch watch;
    const QStringList f = query->getHolderCountAndRatioByDate(period);
    m_unread = watch.failed();
    if (m_unread) {
        LOG_END("%s", "not read");
        return;
    }
    // The list is read by position: 0 and 1 credit accounts, 2 and 3 the top 100, 4 and 5 the
    // controlling holders, 7 the number of accounts; 6 is not shown. value() gives an empty string
    // for a position that is not there, so a short list causes no access out of range and its
    // ratios appear as "--".
    ui->lblBigHolderCount->setText(formatThousands(f.value(2), 0));
    ui->lblBigHolderRatio->setText(ratioLabel(f.value(3)));
    ui->lblControlHolderCount->setText(formatThousands(f.value(4), 0));
    ui->lblControlHolderRatio->setText(ratioLabel(f.value(5)));
    ui->lblCreditHolderCount->setText(formatThousands(f.value(0), 0));
    ui->lblCreditHolderRatio->setText(ratioLabel(f.value(1)));
    ui->lblTotalAccountCount->setText(formatThousands(f.value(7), 0));
    ++m_loads;
    LOG_END("%s", "");
}

void newholderinfoformlo_AnalyzeArea::redrawPieChart() { emit document->renderPieChart(); }

void newholderinfoformlo_AnalyzeArea::setAnalyzeGraph()
{
    LOG_START("%s", "");
    emit document->renderPieChart();
    LOG_END("%s", "");
}

// Reads the two counts on its own, separately from the labels, and replaces the pie only after a
// good reading. pieChartDrawn is emitted on that path alone, so a listener hears nothing when the
// reading failed.
void newholderinfoformlo_AnalyzeArea::buildPieChart()
{
    LOG_START("Param:%s", period.toUtf8().constData());
    // The figures of this date could not be read: neither is the pie (the action waits once).
    if (m_unread) {
        LOG_END("%s", "not read");
        return;
    }
    const dbhealth::ReadWatch watch;
    const QPair<qint64, qint64> counts = query->getHolderCountByDate(period);
    if (watch.failed()) {
        // Shares that could not be read are no total of 0: the pie shown stays.
        m_unread = true;
        LOG_END("%s", "not read");
        return;
    }
    // A first count of 0 is told to the user, but the method goes on: the pie of the former date
    // must not stay beside the new figures.
    if (counts.first == 0)
        showInformation(QStringLiteral("I0015"), QString(), QString(), this);
    const QJsonObject option = overviewPieOption(counts.first, counts.second);
    // The height is taken from the view at drawing time, less 30: a view 300 pixels high passes
    // 270. After a resize the script gets the new height with the next drawing.
    ui->axWidget->execScript(pieChartScript(chartJsonText(option), ui->axWidget->height() - 30));
    // The name is built from the same option and date as the pie, so it is set again with each
    // drawing.
    ui->axWidget->setPictureName(chartpicture::fileName(option, period));
    emit pieChartDrawn();
    LOG_END("%s", "");
}

void newholderinfoformlo_AnalyzeArea::on_axWidget_NavigateComplete(QString)
{
    pageLoaded = true;
}

void newholderinfoformlo_AnalyzeArea::on_axWidget_ProgressChange(int a, int b)
{
    // Progress counts as complete when both numbers are equal, and it matters only after
    // on_axWidget_NavigateComplete: 50 and 100 are ignored, 100 and 100 draw the pie.
    if (a != b || !pageLoaded)
        return;
    setAnalyzeGraph();
    // Clearing the flag makes the drawing happen once per load. Further reports with equal numbers
    // do nothing until another navigation completes.
    pageLoaded = false;
    // The hint goes even when buildPieChart refused to draw, since no further drawing would follow
    // to take it away.
    if (loadingHint)
        loadingHint->hide();
}

void newholderinfoformlo_AnalyzeArea::on_btnSetHolder_clicked()
{
    LOG_START("Param:%s", period.toUtf8().constData());
    ActualHolderSetDlg dialog(period);
    // No editor over holders that could not be read: no "共0条", no marks saved from it (the
    // failure is told).
    if (!dialog.listRead()) {
        LOG_END("%s", "not read");
        return;
    }
    // The dialog can change which holders count as controlling, so labels and pie are both read
    // again. The labels come first because the pie is refused while m_unread is set.
    if (runDialog(dialog) == QDialog::Accepted) {
        setAnalyzeInfo();
        emit document->renderPieChart();
    }
    LOG_END("%s", "");
}

// The report compares the shown date with the register date before it.
void newholderinfoformlo_AnalyzeArea::on_btnExportWord_clicked()
{
    LOG_WRITE(LOG_TAG_WORD_START, "Param:%s", period.toUtf8().constData());
    ClickRecorder click(QStringLiteral("最新股东概况--导出报告"));
    // Nothing is reported from a damaged file: said before any check reads it.
    if (causemessage::refuseWhileDamaged(this)) {
        LOG_WRITE(LOG_TAG_WORD_END, "%s", "damaged");
        return;
    }
    // A reading that failed decides nothing (no "no earlier date", no question): a file found
    // damaged by it is named here, any other cause at the end of the action.
    const dbhealth::ReadWatch reading;
    dbExportWordReport reportQuery;
    compareDate = reportQuery.getBeforeDate(period);
    // The order of the tests matters: with no earlier date neither data check runs, and the file
    // types are compared only when both dates hold data.
    const bool held = !compareDate.isEmpty() && query->checkDataByDate(period) && query->checkDataByDate(compareDate);
    const bool sameKinds = held && query->checkCompareFilesType(period, compareDate);
    if (reading.failed()) {
        causemessage::refuseWhileDamaged(this);
        LOG_WRITE(LOG_TAG_WORD_END, "%s", "data unread");
        return;
    }
    if (compareDate.isEmpty()) {
        showError(QStringLiteral("E0033"), QString(), QString(), this);
        LOG_WRITE(LOG_TAG_WORD_END, "%s", "no earlier date");
        return;
    }
    // An earlier date exists at this point, so held is false because checkDataByDate refused one
    // of the two dates.
    if (!held) {
        showError(QStringLiteral("E0034"), QString(), QString(), this);
        LOG_WRITE(LOG_TAG_WORD_END, "%s", "no holdings");
        return;
    }
    // Equal file types go straight on to the report. If they differ, the user decides with both
    // dates in view, and a refusal ends the export.
    if (!sameKinds && !askQuestion(QStringLiteral("Q0029"), period, compareDate, true, this)) {
        LOG_WRITE(LOG_TAG_WORD_END, "%s", "file types differ");
        return;
    }
    // The request carries plain pointers to this form's button and progress bar, so the form has
    // to outlive their use by the flow.
    wordreportflow::Request request;
    request.currentDate = period;
    request.compareDate = compareDate;
    request.parent = this;
    request.button = ui->btnExportWord;
    request.progressBar = ui->progressBar;
    wordreportflow::run(request);
    LOG_WRITE(LOG_TAG_WORD_END, "%s", "");
}
