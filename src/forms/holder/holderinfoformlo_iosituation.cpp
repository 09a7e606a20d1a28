/*
 * Shows one holder's history as a chart above a detail table, both read from the database for the
 * date range and price mode kept by a shared chart kit. The constructor builds the widgets,
 * creates the database object, starts the kit and then fills the table; the order matters, because
 * the kit gets its dates through the database object and the table query takes its range from the
 * kit. Later, changeValueAndChart asks the kit for a new chart and refills the table. The radio
 * button and chart page slots pass their event on to the kit. The export reads the table as it
 * stands and runs no query.
 */
#include "forms/holder/holderinfoformlo_iosituation.h"

#include "DBSrc/dbholderinfo.h"
#include "common/ExcelExportLayout.h"
#include "common/HoldingHistoryChart.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "forms/causemessage.h"
#include "forms/rangechartkit.h"
#include "framer/comwidgets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shown in place of a figure. A cell with this text holds a string, not a number.
const QString kMissing = QStringLiteral("--");
// Zero as the two-decimal texts spell it. The checks compare text, so "0" or "0.000" would not
// count as zero here.
const QString kNoFigure = QStringLiteral("0.00");

// Stores the value as a number, so that the table sorts by size: as text, "1000" would come before
// "200". How the number is painted is left to the column's delegate, and the tip carries a
// readable text. The caller must put the item into a table, which then owns it.
QTableWidgetItem *numberItem(const QVariant &value, const QString &tip)
{
    auto *item = new QTableWidgetItem;
    item->setData(Qt::DisplayRole, value);
    item->setToolTip(tip);
    return item;
}

} // namespace

// The order is fixed: showHoldingDetailList, the delegates and the export address these columns by
// index 0 to 8. A new column means changing those indexes and the column count in the constructor
// as well.
QStringList holderinfoformLO_IOSituation::detailHeaders()
{
    return {QStringLiteral("股东期数"),          QStringLiteral("总持股(股)"),   QStringLiteral("总持股\n比例(%)"),
            QStringLiteral("普通持股(股)"),      QStringLiteral("普通持股\n比例(%)"), QStringLiteral("信用持股(股)"),
            QStringLiteral("信用持股\n比例(%)"), QStringLiteral("持股成本(元)"), QStringLiteral("收盘价(元)")};
}

QString holderinfoformLO_IOSituation::defaultExportFileName(const QString &accountName)
{
    // A holder name comes from the register: it must not turn the file name into another folder.
    return getMarketLabel() + QStringLiteral("【") + fileNameText(accountName) + QStringLiteral("】 持股明细.xlsx");
}

holderinfoformLO_IOSituation::holderinfoformLO_IOSituation(const QString &accountName, const QString &holderId,
                                                           QWidget *parent)
    : QWidget(parent), m_holderName(accountName), m_holderId(holderId)
{
    LOG_START("Param:%s", holderId.toUtf8().constData());
    buildForm();
    QTableWidget *t = twHoldingDetailList;
    t->setColumnCount(9);
    t->setHorizontalHeaderLabels(detailHeaders());
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    t->horizontalHeader()->setStyleSheet(QSS_HEADER_37_BOLD);
    t->verticalScrollBar()->setStyleSheet(QSS_VSCROLL_HEADER_37);
    t->horizontalScrollBar()->setStyleSheet(QSS_HSCROLL);
    t->setStyleSheet(QSS_TABLE_VIEW); // selected rows keep their grey text
    t->setFrameShape(QFrame::NoFrame);
    t->setFocusPolicy(Qt::NoFocus);
    t->horizontalHeader()->setSectionsClickable(true);
    t->horizontalHeader()->setDefaultSectionSize(10);
    t->horizontalHeader()->setStretchLastSection(true);
    t->horizontalHeader()->setFixedHeight(37);
    // With sorting still off this only marks the column. When showHoldingDetailList switches
    // sorting on, the table sorts by this mark, so the first fill comes out in descending order of
    // the date column.
    t->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
    t->setSortingEnabled(false);

    // Must exist before the kit starts and before the first fill, since both query through it.
    m_db = new dbHolderInfo;
    // The chart's picture is named after the holder, as the detail list's export is.
    m_kit->setPictureSubject(QStringLiteral("【") + m_holderName + QStringLiteral("】"));
    // The whole range of the stock's register dates, "全部" highlighted; the chart follows the
    // chart page's load.
    m_kit->start(this, [this] { return m_db->getDateList(); });
    // Comes after start(), because the query asks the kit for both ends of the range.
    showHoldingDetailList();
    // Eight shares for nine columns: the ninth, the close price, takes the remaining width as the
    // stretched last section.
    m_kit->fitTableOnResize(t, {11, 13, 10, 13, 10, 13, 10, 10});
    for (int column : {1, 3, 5})
        t->setItemDelegateForColumn(column, new CTableWidgetSortItemDelegate(0, t));
    // Ratios, cost and price are numbers (they sort as such) painted with two decimals.
    for (int column : {2, 4, 6, 7, 8})
        t->setItemDelegateForColumn(column, new CTableWidgetSortItemDelegate(2, t));
    LOG_END("%s", "");
}

// The database object was created without a parent, so it is deleted by hand; the child widgets go
// with the page.
holderinfoformLO_IOSituation::~holderinfoformLO_IOSituation()
{
    delete m_db;
}

void holderinfoformLO_IOSituation::buildForm()
{
    // Rows 1 to 3: range buttons and the register-date range; data labels and price
    // adjustment; the chart.
    m_kit = new RangeChartKit(this, rangechart::Look(QStringLiteral("holderinfoformLO_IOSituation"), 860, 800)
                                        .withOptions({20, 5, 20, 0})
                                        .withHintStyles(QSS_LABEL, QSS_LABEL_RED)
                                        .withPrices(29)
                                        .withChartBottomMargin(5)
                                        .withLayoutNames({QStringLiteral("verticalLayout"), QStringLiteral("verticalLayout_3"),
                                                          QStringLiteral("horizontalLayout"), QStringLiteral("horizontalLayout_2"),
                                                          QStringLiteral("verticalLayout_2")}));
    QWidget *background = m_kit->background();
    QVBoxLayout *rows = m_kit->rows();

    // Row 4: the detail table.
    auto *row4 = new QVBoxLayout;
    row4->setObjectName(QStringLiteral("verticalLayout_4"));
    row4->setSpacing(6);
    row4->setContentsMargins(9, 7, 9, row4->contentsMargins().bottom());
    twHoldingDetailList = new QTableWidget(background);
    twHoldingDetailList->setObjectName(QStringLiteral("twHoldingDetailList"));
    twHoldingDetailList->setMinimumHeight(200);
    row4->addWidget(twHoldingDetailList);
    // The stretch of 4 lets the table take spare height, while the export row, added with 0,
    // yields it.
    rows->addLayout(row4, 4);

    // Row 5: export.
    auto *row5 = new QHBoxLayout;
    row5->setObjectName(QStringLiteral("horizontalLayout_4"));
    row5->setContentsMargins(0, 5, 9, 2);
    row5->addStretch(1);
    progressBar = rangechart::exportProgress(background);
    progressBar->setFixedSize(200, 17);
    row5->addWidget(progressBar);
    row5->addSpacing(10);
    btnExportExcel = rangechart::exportButton(background, QSize(101, 32), QSS_BUTTON_BLUE);
    row5->addWidget(btnExportExcel);
    rows->addLayout(row5, 0);

    // Connects the slots named on_<object name>_<signal> to the children with those object names.
    // It has to run after the children exist, and renaming a child or a slot cuts the connection
    // without a compile error.
    QMetaObject::connectSlotsByName(this);
}

void holderinfoformLO_IOSituation::changeValueAndChart()
{
    redrawLineChart();
    showHoldingDetailList();
}

// Sets the mode and nothing else. The table and chart queries pick it up through priceMode() when
// they next run; the same holds for the two slots that follow.
void holderinfoformLO_IOSituation::on_rdoNoRepairQuities_clicked()
{
    m_kit->setPriceMode(PriceNoAdjustment);
}

void holderinfoformLO_IOSituation::on_rdoBefRepairQuities_clicked()
{
    m_kit->setPriceMode(PriceForwardAdjusted);
}

void holderinfoformLO_IOSituation::on_rdoAftRepairQuities_clicked()
{
    m_kit->setPriceMode(PriceBackwardAdjusted);
}

void holderinfoformLO_IOSituation::on_rdoNoShowDatas_clicked()
{
    LOG_START("%s", "");
    m_kit->showLabels(false);
    LOG_END("%s", "");
}

// Labels concern the chart alone: the detail table never reads this setting.
void holderinfoformLO_IOSituation::on_rdoShowDatas_clicked()
{
    LOG_START("%s", "");
    m_kit->showLabels(true);
    LOG_END("%s", "");
}

void holderinfoformLO_IOSituation::on_axWidget_NavigateComplete(QString url)
{
    Q_UNUSED(url);
    m_kit->chartPageLoaded();
}

void holderinfoformLO_IOSituation::on_axWidget_ProgressChange(int a, int b)
{
    m_kit->chartPageProgress(a, b);
}

// Only places a request with the kit. The queries and the drawing itself are in buildLineChart.
void holderinfoformLO_IOSituation::redrawLineChart()
{
    m_kit->requestChart();
}

void holderinfoformLO_IOSituation::buildLineChart()
{
    LOG_START("%s", "");
    // The cost rows are asked for with the end of the range only, while the holding rows get both
    // ends. Moving the start date therefore leaves this query unchanged.
    const QList<QStringList> costRows = m_db->getHolderStockCost(m_holderId, m_kit->dateTo());
    const QList<QStringList> chartRows =
        m_db->getRangeListByDate(m_holderId, m_kit->dateFrom(), m_kit->dateTo(), m_kit->priceMode());
    m_kit->draw(holdingHistoryChartOption(chartRows, costRows, m_kit->labelsShown()));
    LOG_END("%s", "");
}

void holderinfoformLO_IOSituation::showHoldingDetailList()
{
    LOG_START("%s", "");
    QTableWidget *t = twHoldingDetailList;
    // Sorting must be off while the rows are filled. Otherwise setting a cell in the sorted column
    // could move the row, and the next cells for index i would land in another row.
    t->setSortingEnabled(false);
    t->clearContents();
    const QList<QStringList> rows =
        m_db->getHoldingDetail(m_holderId, m_kit->dateFrom(), m_kit->dateTo(), m_kit->priceMode());
    t->setRowCount(rows.size());
    const QList<QStringList> costRows = m_db->getHolderStockCost(m_holderId, m_kit->dateTo());
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &r = rows.at(i);
        t->setRowHeight(i, 30);
        // The cost is worked out from the cost rows for this row's date and does not come from the
        // detail row, whose field 7 is not read.
        const QString cost = calcHoldingCost(costRows, r.value(0));
        auto *date = new QTableWidgetItem(r.value(0));
        date->setTextAlignment(Qt::AlignCenter);
        t->setItem(i, 0, date);
        // All three share counts, their ratios and the cost must be zero. A row of "0", "0.00",
        // "0", "0.00", "0", "0.00" with cost "0.00" shows "--" in columns 1 to 7; with a cost of
        // "8.15" it keeps its zeros and shows the cost.
        const bool heldNothing = r.value(1) == QLatin1String("0") && r.value(2) == kNoFigure
            && r.value(3) == QLatin1String("0") && r.value(4) == kNoFigure && r.value(5) == QLatin1String("0")
            && r.value(6) == kNoFigure && cost == kNoFigure;
        if (heldNothing) {
            for (int c = 1; c <= 7; ++c)
                t->setItem(i, c, new QTableWidgetItem(kMissing));
        } else {
            for (int c : {1, 3, 5})
                t->setItem(i, c, numberItem(QVariant::fromValue<qlonglong>(r.value(c).toLongLong()), formatThousands(r.value(c), 0)));
            for (int c : {2, 4, 6})
                t->setItem(i, c, numberItem(r.value(c).toDouble(), r.value(c)));
            // A holder with shares can still lack a cost, so this column has its own check for
            // "--".
            t->setItem(i, 7, cost == kNoFigure ? new QTableWidgetItem(kMissing)
                                               : numberItem(cost.toDouble(), formatThousands(cost, 0)));
        }
        // Judged apart from the holding: a date on which nothing was held still shows its close
        // price.
        const QString price = r.value(8);
        t->setItem(i, 8, price == kNoFigure ? new QTableWidgetItem(kMissing)
                                            : numberItem(price.toDouble(), formatThousands(price, 0)));
        // Each of these cells was set in one of the branches above, so item() is not null here. A
        // branch that skips a column would break this.
        for (int c = 1; c <= 8; ++c)
            t->item(i, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Sorts at once by the header's current mark, so a column the user chose earlier stays in
    // force after a refill.
    t->setSortingEnabled(true);
    // Selected after the sort, so it is the top row as displayed. An empty range has no row to
    // select.
    if (t->rowCount() > 0)
        t->selectRow(0);
    LOG_END("%s", "");
}

void holderinfoformLO_IOSituation::on_btnExportExcel_clicked()
{
    // Nothing read from a damaged file is exported: the click says so before any check.
    if (causemessage::refuseWhileDamaged(this))
        return;
    LOG_WRITE(LOG_TAG_EXCEL_START, "%s", "");
    QTableWidget *t = twHoldingDetailList;
    rangechart::exportWithProgress(
        this, progressBar, QStringLiteral("导出股东持股过程明细列表文件"), defaultExportFileName(m_holderName), t->rowCount(),
        [&](const QString &path, const std::function<void(int)> &step) {
            m_exportPath = path;
            // The rows in the order the table shows them (the user may have sorted it).
            QList<QStringList> rows;
            // Columns 0 to 8, the same span as the headers below, so that captions and figures
            // stay aligned.
            for (int i = 0; i < t->rowCount(); ++i)
                rows << rangechart::shownRow(t, i, 0, 8);
            return excelexport::writeHoldingHistoryWorkbook(path, rangechart::shownHeaders(t, 0, 8), rows, step);
        },
        true);
    LOG_WRITE(LOG_TAG_EXCEL_END, "%s", "");
}
