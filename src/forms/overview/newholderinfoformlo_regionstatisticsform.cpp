/*
 * Shows the holders of one register date by region, as a table and as a map in an embedded web
 * page. Both take the same filters, the holder types and the show count, but read the database
 * separately. A filter change reloads the table first and then emits the document's
 * renderMapChart, which calls buildMapChart directly; the table read leaves its outcome in
 * m_unread, and the map is not drawn while that is set. The first map waits for the chart page to
 * finish loading, while the table is filled during construction.
 */
#include "newholderinfoformlo_regionstatisticsform.h"
#include "ui_newholderinfoformlo_regionstatisticsform.h"

#include "forms/causemessage.h"
#include "forms/excelexportflow.h"
#include "statisticstable.h"

#include "DBSrc/dbhealth.h"
#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/dbnewholderinfo.h"
#include "common/ChartScripts.h"
#include "common/ChartPictureName.h"
#include "common/ExcelExportLayout.h"
#include "common/Logger.h"
#include "common/OverviewCharts.h"
#include "common/Prompt.h"
#include "common/RatioText.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "framer/checkboxcombo.h"
#include "framer/comwidgets.h"
#include "platform/webview/document.h"
#include "platform/webview/webaxwidget.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>

namespace {

// Columns 2 to 5 have no names here: they are the remaining figures in the order of headerTexts.
// Column 6 carries the plain name and has an empty header, so a new column must be added in both
// places and ColPlainName moved along.
enum Column { ColName, ColHolders, ColPlainName = 6 };
const int kRowHeight = 30;
const int kHeaderHeight = 37;
// The code stored with the "all" entry of the type box; with it chosen, typeCodeText gives '00'.
const QString kAllTypes = QStringLiteral("00");
const statisticstable::Columns kColumns{ColName, ColHolders, ColPlainName};

QStringList headerTexts()
{
    return {QStringLiteral("股东地域"),         QStringLiteral("股东\n数量(个)"),     QStringLiteral("持股\n数量(股)"),
            QStringLiteral("持股\n比例(%)"),    QStringLiteral("普通持股\n数量(股)"), QStringLiteral("信用持股\n数量(股)"),
            QString()};
}

} // namespace

RegionStatisticsForm::RegionStatisticsForm(const QString &date, QTabWidget *tabs, const QString &plate, QWidget *parent)
    : QWidget(parent), ui(new Ui::RegionStatisticsForm), analyzeDate(date), tabWidget(tabs), belongsPlate(plate)
{
    LOG_START("Param:%s,%s", date.toUtf8().constData(), plate.toUtf8().constData());
    ui->setupUi(this);
    separator = QStringLiteral(",");
    selectedTypeCodes.clear();
    doInit();
    // Installed after doInit, when the table has its columns, so the first resize seen by
    // eventFilter fits a finished table.
    ui->twRegionStatistics->installEventFilter(this);
    LOG_END("%s", "");
}

RegionStatisticsForm::~RegionStatisticsForm()
{
    // The rows stay with the form for as long as the table shows them, and are freed here along
    // with the other objects it made. Deleting ui frees only the struct of pointers; the widgets
    // themselves are children and go with the QWidget base.
    qDeleteAll(rows);
    delete query;
    delete document;
    delete ui;
}

WebAxWidget *RegionStatisticsForm::chartView() const { return ui->axWidget; }

void RegionStatisticsForm::doInit()
{
    LOG_START("%s", "");
    setStyleSheet(QSS_NAMED_WIDGET_WHITE);
    statisticstable::styleCombo(ui->cbxSearchRank);
    statisticstable::styleCombo(ui->cbxHolderType);
    ui->lblHolderType->setText(QStringLiteral("股东性质"));
    ui->lblHolderType->setStyleSheet(QStringLiteral("color:rgb(85,85,85);border:none;font-size:") + FONT_SIZE_NORMAL
                                     + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';"));
    statisticstable::setupControls(ui->cbAllDisplay, ui->btnExportExcel, QStringLiteral("导出Excel"), ui->progressBar);
    statisticstable::setupTable(ui->twRegionStatistics, headerTexts(), kColumns, QSS_HEADER_37_BOLD,
                                QSS_VSCROLL_HEADER_37);

    if (!query)
        query = new dbNewHolderInfo;
    initCbxHolderType();
    initCbxShowCount();
    // The fifth entry is chosen before the signal is connected. Otherwise the preselection would
    // call changeShowCount, which reads the list once too often and emits on a document that is
    // not there yet.
    ui->cbxSearchRank->setCurrentIndex(4);
    connect(ui->cbxSearchRank, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &RegionStatisticsForm::changeShowCount);

    showHolderRegionStatisticsList();

    document = new Document;
    // Direct, so buildMapChart has run by the time the emit returns and its effect on m_unread can
    // be relied on.
    connect(document, &Document::renderMapChart, this, &RegionStatisticsForm::buildMapChart, Qt::DirectConnection);
    pageLoaded = false;
    // The map neither zooms nor pans; the wheel scrolls the overview's column across it.
    ui->axWidget->setWheelScrollsAround(true);
    ui->axWidget->navigate(chartPagePath(WEB_MAP_PAGE));
    LOG_END("%s", "");
}

// Fills the type box with "all" and the types from the database, and selects "all". It may run
// again after a failed read, so it clears map and box first; it reloads neither table nor map,
// which is left to the caller.
void RegionStatisticsForm::initCbxHolderType()
{
    LOG_START("%s", "");
    // Must be made before the query, as it is asked afterwards whether reading failed in between.
    const dbhealth::ReadWatch watch;
    typeMap.clear();
    typeMap.insert(kAllTypes, CheckboxCombo::AllText);
    for (const auto &type : query->getHolderTypeList())
        typeMap.insert(type.first, type.second);
    m_typesRead = !watch.failed(); // a box of "全部" alone is filled again
    // While this is set, textChanged ignores the changes made by the filling itself. Without it a
    // refill could read the list with a half-filled box.
    m_fillingTypes = true;
    ui->cbxHolderType->clear(); // filled again after its entries could not be read
    ui->cbxHolderType->setItemMap(typeMap);
    selectedTypeCodes = kAllTypes;
    ui->cbxHolderType->setCheckedTexts({CheckboxCombo::AllText});
    m_fillingTypes = false;
    // Each fill makes the box's line edit anew.
    connect(ui->cbxHolderType->lineEdit(), &QLineEdit::textChanged, this, &RegionStatisticsForm::textChanged);
    LOG_END("Return:%d", int(typeMap.size()));
}

void RegionStatisticsForm::initCbxShowCount() { statisticstable::addShowCountItems(ui->cbxSearchRank); }

void RegionStatisticsForm::refreshIfUnread()
{
    if (!hasUnread())
        return;
    // The types come first, because the list and the map read with the selection they set up.
    if (!m_typesRead)
        initCbxHolderType();
    // Cleared by hand because the list method leaves the flag alone when no type is chosen, and a
    // flag left over would keep the map from being drawn.
    m_unread = false;
    showHolderRegionStatisticsList();
    emit document->renderMapChart();
}

// Translates the names in the box back to codes. The text is split at commas, and each name is
// looked up by value in typeMap, so type names must be distinct and free of commas; an unknown
// name gives an empty code. An empty box gives no codes, which empties the table and draws a map
// without counts.
void RegionStatisticsForm::textChanged()
{
    if (m_fillingTypes)
        return;
    const QString text = ui->cbxHolderType->lineEdit()->text();
    QStringList codes;
    if (!text.isEmpty()) {
        for (const QString &name : text.split(separator))
            codes << typeMap.key(name, QString());
    }
    selectedTypeCodes = codes.join(separator).remove(QLatin1Char('"'));
    showHolderRegionStatisticsList();
    emit document->renderMapChart();
}

// Makes the quoted list the queries take: codes 01,02 become '01','02'. No codes give an empty
// string rather than a pair of quotes.
QString RegionStatisticsForm::typeCodeText() const
{
    QString text = QLatin1Char('\'') + selectedTypeCodes + QLatin1Char('\'');
    text.replace(separator, QStringLiteral("','"));
    return text == QLatin1String("''") ? QString() : text;
}

void RegionStatisticsForm::showHolderRegionStatisticsList()
{
    LOG_START("Param:%s", analyzeDate.toUtf8().constData());
    QTableWidget *t = ui->twRegionStatistics;
    const QString typeText = ui->cbxHolderType->lineEdit() ? ui->cbxHolderType->lineEdit()->text() : QString();
    // Without a chosen type no query is run, since an empty filter text is not the same as "no
    // type". The table is emptied, and the load still counts.
    if (typeText.isEmpty()) {
        t->clearContents();
        t->setRowCount(0);
        ++m_loads;
        LOG_END("%s", "no holder type");
        return;
    }
    if (!query)
        query = new dbNewHolderInfo;
    m_unread = !statisticstable::readRows(&rows, [this] {
        return query->getHolderRegionStatisticsList(analyzeDate, ui->cbxSearchRank->currentData().toString(),
                                                    typeCodeText());
    });
    // Counts attempts, so a failed read raises it too.
    ++m_loads;
    if (m_unread) {
        LOG_END("%s", "not read");
        return;
    }
    // Only now are the old cells dropped: after a failed read the method has already returned, and
    // the table goes on showing what it had.
    t->clearContents();
    const int shown =
        statisticstable::fillRows(t, rows, kColumns, true, kRowHeight, ui->cbAllDisplay->isChecked());
    LOG_END("Return:%d", shown);
}

void RegionStatisticsForm::redrawMapChart() { emit document->renderMapChart(); }

// Reads the counts per region and hands them to the page as a chart option. With no type chosen it
// still draws, with no counts and hasData false. A failed read returns before the script and
// before mapChartDrawn, so a receiver of that signal can take it that a map was sent to the page.
void RegionStatisticsForm::buildMapChart()
{
    LOG_START("Param:%s", analyzeDate.toUtf8().constData());
    QList<QPair<QString, QString>> counts;
    bool hasData = false;
    const QString typeText = ui->cbxHolderType->lineEdit() ? ui->cbxHolderType->lineEdit()->text() : QString();
    // The list of this date could not be read: neither is the map (the action waits once).
    if (m_unread) {
        LOG_END("%s", "not read");
        return;
    }
    if (!typeText.isEmpty()) {
        const dbhealth::ReadWatch watch;
        const QList<QCOM_HolderStatisticsItem *> list = query->getHolderRegionCountList(
            analyzeDate, ui->cbxSearchRank->currentData().toString(), typeCodeText());
        if (watch.failed()) {
            // Counts that could not be read are no map without holders: the map shown stays.
            qDeleteAll(list);
            m_unread = true;
            LOG_END("%s", "not read");
            return;
        }
        for (const QCOM_HolderStatisticsItem *row : list)
            counts << qMakePair(row->name, row->holderCount);
        // The list is freed right after its names and counts have been copied; hasData has to be
        // taken before that.
        hasData = !list.isEmpty();
        qDeleteAll(list);
    }
    const QJsonObject option = regionMapOption(counts, hasData);
    // The map is drawn 30 lower than the view, so a view 400 high gives 370.
    ui->axWidget->execScript(mapChartScript(chartJsonText(option), ui->axWidget->height() - 30));
    // Taken from the option just drawn and the current date, so the picture name follows each
    // redraw.
    ui->axWidget->setPictureName(chartpicture::fileName(option, analyzeDate));
    emit mapChartDrawn();
    LOG_END("Return:%d", int(counts.size()));
}

void RegionStatisticsForm::changeShowCount()
{
    // The order matters: the table read sets m_unread, and the map drawn next looks at it.
    showHolderRegionStatisticsList();
    emit document->renderMapChart();
}

// Reads the list again, as the box's state is applied while the rows are filled. The map does not
// depend on it and is left as it is. Selecting row 0 of an empty table does nothing.
void RegionStatisticsForm::on_cbAllDisplay_clicked()
{
    LOG_START("%s", "");
    showHolderRegionStatisticsList();
    ui->twRegionStatistics->selectRow(0);
    LOG_END("%s", "");
}

void RegionStatisticsForm::on_axWidget_NavigateComplete(QString) { pageLoaded = true; }

void RegionStatisticsForm::on_axWidget_ProgressChange(int a, int b)
{
    // The map is drawn once per navigation: equal values mean the load has ended, and the flag,
    // cleared afterwards, stops further reports from drawing it again.
    if (a == b && pageLoaded) {
        emit document->renderMapChart();
        pageLoaded = false;
    }
}

bool RegionStatisticsForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->twRegionStatistics && event->type() == QEvent::Resize) {
        // The five shares add up to 0.80 of the width; the rest is left to fitTable. The event is
        // only watched and still passed on to the table below.
        statisticstable::fitTable(ui->twRegionStatistics, {0.16, 0.13, 0.18, 0.15, 0.18}, kHeaderHeight, kRowHeight);
    }
    return QWidget::eventFilter(watched, event);
}

void RegionStatisticsForm::on_btnExportExcel_clicked()
{
    // Nothing read from a damaged file is exported: the click says so before any check.
    if (causemessage::refuseWhileDamaged(this))
        return;
    LOG_WRITE(LOG_TAG_EXCEL_START, "Param:%s", analyzeDate.toUtf8().constData());
    ClickRecorder click(QStringLiteral("股东地域分类统计--导出所选项"));
    QTableWidget *t = ui->twRegionStatistics;
    const QString title = QStringLiteral("期 股东地域分类统计");
    exportPath = excelexportflow::askTargetPath(this, QStringLiteral("导出股东地域分类统计文件"),
                                                getMarketLabel() + analyzeDate + title + QStringLiteral(".xlsx"));
    // An empty path means no target was chosen, so it ends here before the progress bar appears.
    if (exportPath.isEmpty())
        return;
    // One step more than there are rows: 34 rows give a range of 0 to 35, with 1 set at the start
    // and 35 after the writing.
    ui->progressBar->setRange(0, t->rowCount() + 1);
    ui->progressBar->setValue(1);
    ui->progressBar->show();
    // The whole table is exported, whatever is selected in it.
    QList<int> all;
    for (int r = 0; r < t->rowCount(); ++r)
        all << r;
    using excelexport::CellKind;
    // The seven widths and seven kinds belong together by position: a sequence number first, then
    // the six visible columns in the order of headerTexts, with the share as the one ratio. A
    // change to the columns has to be made in both lists. The sheet title leaves out the market
    // label that the proposed file name has.
    const bool saved = excelexport::writeTableWorkbook(
        exportPath, analyzeDate + title, statisticstable::exportHeaders(t, kColumns), {7.71, 9.71, 12.71, 18.71, 16.71, 18.71, 18.71},
        {CellKind::Sequence, CellKind::Left, CellKind::Count, CellKind::Count, CellKind::Ratio, CellKind::Count,
         CellKind::Count},
        statisticstable::exportRows(t, all, kColumns), [this](int k) { ui->progressBar->setValue(k); });
    ui->progressBar->setValue(t->rowCount() + 1);
    // Gets the outcome of the writing, and the bar stays at its end value until this has returned.
    excelexportflow::finish(this, exportPath, saved);
    ui->progressBar->hide();
    LOG_WRITE(LOG_TAG_EXCEL_END, "%s", "");
}
