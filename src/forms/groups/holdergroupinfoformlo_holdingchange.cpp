/*
 * Shows how a group's holding develops over a range of register dates, as a chart and as a table
 * with one checkable row per date. RangeChartKit holds the date range, price mode and chart page,
 * and both views read their data with those same settings through m_db. The checked rows are the
 * input for comparing, linking and exporting, while m_checks looks after the boxes, the count and
 * the select-all box. m_periodsRead records whether the table was ever filled from a successful
 * read; until then the actions try to read again before they do anything.
 */
#include "forms/groups/holdergroupinfoformlo_holdingchange.h"

#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/dbhealth.h"
#include "DBSrc/dbholdergroupinfo.h"
#include "common/ExcelExportLayout.h"
#include "common/GroupCharts.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "forms/causemessage.h"
#include "forms/groups/groupdialogkit.h"
#include "forms/rangechartkit.h"
#include "framer/daterangebar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// ColDate to ColPrice must stay adjacent and in this order: the export takes that span as a block
// and leaves out the check box column.
enum { ColCheck = 0, ColDate, ColTotal, ColRatio, ColGeneral, ColCredit, ColPrice };
} // namespace

// The order matters: the kit supplies the background and layout the other widgets go into,
// m_checks needs the finished table, label and box, and the first table read needs the date range
// set up by the kit's start.
holderGroupInfoFormLo_holdingChange::holderGroupInfoFormLo_holdingChange(QTabWidget *tabWidget, const QString &groupId,
                                                                         const QString &belongsPlate, QWidget *parent)
    : QWidget(parent), m_tabWidget(tabWidget), m_groupId(groupId), m_belongsPlate(belongsPlate)
{
    LOG_START("Param:%s", groupId.toUtf8().constData());
    m_kit = new RangeChartKit(this, rangechart::Look(QStringLiteral("holderGroupInfoFormLo_holdingChange"), 878, 790)
                                        .withBackground(QStringLiteral("backGroundWidget"), {0, 0, 0, 2})
                                        .withOptions({25, 5, 25, 0}, 27, 340, true)
                                        .withPrices()
                                        .withLayoutNames({}));
    QWidget *background = m_kit->background();
    QVBoxLayout *rows = m_kit->rows();

    auto *tableArea = new QVBoxLayout;
    tableArea->setContentsMargins(5, 3, 5, 0);
    tableArea->setSpacing(0);
    auto *pickRow = new QHBoxLayout;
    pickRow->setSpacing(0);
    pickRow->setContentsMargins(0, 0, 0, 5);
    const rangechart::PickRow picks =
        rangechart::buildPickRow(background, pickRow, QStringLiteral("btnCompare"), QStringLiteral("btnMultCompare"));
    cbxRangeInfo = picks.picks;
    lblSelectCountInfo = picks.count;
    lblSelectCountInfo->setTextFormat(Qt::RichText);
    lblSelectCountInfo->setStyleSheet(QSS_LABEL_NO_BORDER);
    tableArea->addLayout(pickRow);
    twGroupCompareList = new QTableWidget(background);
    twGroupCompareList->setObjectName(QStringLiteral("twGroupCompareList"));
    tableArea->addWidget(twGroupCompareList);
    rows->addLayout(tableArea, 4);

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(0);
    bottom->setContentsMargins(5, 0, 5, 0);
    auto *boxHolder = new QWidget(background);
    boxHolder->setObjectName(QStringLiteral("widget_3"));
    boxHolder->setFixedSize(300, 32);
    cbxSelectAll = new QCheckBox(boxHolder);
    cbxSelectAll->setObjectName(QStringLiteral("cbxSelectAll"));
    cbxSelectAll->setGeometry(0, 0, 200, 32);
    progressBar = new QProgressBar(background);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setFixedSize(200, 17);
    progressBar->setStyleSheet(QSS_PROGRESS_BAR);
    auto *btnOutputExcel = new QToolButton(background);
    btnOutputExcel->setObjectName(QStringLiteral("btnOutputExcel"));
    btnOutputExcel->setFixedSize(100, 32);
    btnOutputExcel->setText(QStringLiteral("导出Excel"));
    bottom->addWidget(boxHolder);
    bottom->addStretch(1);
    bottom->addWidget(progressBar);
    bottom->addSpacing(10);
    bottom->addWidget(btnOutputExcel);
    rows->addLayout(bottom);
    // Binds the on_..._clicked slots by object name, so it must follow buildPickRow, which
    // receives the names of the compare buttons, and the naming of btnOutputExcel.
    QMetaObject::connectSlotsByName(this);

    // Looks and texts.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("QWidget#holderGroupInfoFormLo_holdingChange{background-color:white;}"));
    btnOutputExcel->setStyleSheet(QSS_BUTTON_BLUE);
    for (QWidget *w : std::initializer_list<QWidget *>{btnOutputExcel, cbxSelectAll})
        w->setCursor(Qt::PointingHandCursor);
    cbxSelectAll->setText(QStringLiteral("全选"));
    cbxSelectAll->setStyleSheet(QSS_CHECK_BOX);
    connect(cbxRangeInfo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &holderGroupInfoFormLo_holdingChange::selectCbxDateRange);
    groupkit::setUpListTable(twGroupCompareList, {QStringLiteral("选择"), QStringLiteral("股东期数"),
                                                  QStringLiteral("持股数量(股)"), QStringLiteral("持股比例(%)"),
                                                  QStringLiteral("普通持股\n数量(股)"), QStringLiteral("信用持股\n数量(股)"),
                                                  QStringLiteral("收盘价(元)")});
    twGroupCompareList->horizontalHeader()->setFixedHeight(37);
    twGroupCompareList->horizontalHeader()->setStyleSheet(QSS_HEADER_37);
    // clicked is emitted for user clicks but not for setChecked, so code that updates this box
    // does not set off selectAllData in turn.
    connect(cbxSelectAll, &QCheckBox::clicked, this, &holderGroupInfoFormLo_holdingChange::selectAllData);
    progressBar->hide();

    m_db = new dbHolderGroupInfo;
    m_checks = {twGroupCompareList, ColDate, lblSelectCountInfo, cbxSelectAll};
    // The kit reads the dates through this lambda, so m_db has to exist before start is called.
    // The lambda captures this and is only valid while the page lives.
    m_kit->start(this, [this] { return m_db->getDateList(); });
    showCompareGroupList();
    m_kit->fitTableOnResize(twGroupCompareList, {6, 13, 18, 13, 18, 18}, cbxSelectAll);
    LOG_END("%s", "");
}

holderGroupInfoFormLo_holdingChange::~holderGroupInfoFormLo_holdingChange()
{
    delete m_db;
}

// Refreshes both views together so that the chart and the table describe the same range and price
// mode.
void holderGroupInfoFormLo_holdingChange::changeValueAndChart()
{
    // The bar reports usable ranges only (a start after the end was refused there with I0005).
    redrawLineChart();
    showCompareGroupList();
}

// Only asks the kit for a chart; the figures are read in buildLineChart.
void holderGroupInfoFormLo_holdingChange::redrawLineChart()
{
    m_kit->requestChart();
}

DateRangeBar *holderGroupInfoFormLo_holdingChange::rangeBar() const
{
    return m_kit->rangeBar();
}

QString holderGroupInfoFormLo_holdingChange::lastChartScript() const
{
    return m_kit->lastScript();
}

int holderGroupInfoFormLo_holdingChange::priceMode() const
{
    return m_kit->priceMode();
}

void holderGroupInfoFormLo_holdingChange::on_axWidget_NavigateComplete(QString)
{
    m_kit->chartPageLoaded();
}

void holderGroupInfoFormLo_holdingChange::on_axWidget_ProgressChange(int a, int b)
{
    m_kit->chartPageProgress(a, b);
}

// Takes range, price mode and label setting from the kit at the moment of drawing, so the chart
// follows the current options and not those at the time of the request.
void holderGroupInfoFormLo_holdingChange::buildLineChart()
{
    const QString from = m_kit->dateFrom(), to = m_kit->dateTo();
    const QList<QStringList> rows = m_db->getRangeData(from, to, m_groupId, m_kit->priceMode());
    m_kit->draw(groupHoldingChartOption(rows, from, to, m_kit->labelsShown()));
}

// Refills the table for the current range. Rows are replaced only after a good read; on failure
// the old rows and checks remain usable.
void holderGroupInfoFormLo_holdingChange::showCompareGroupList()
{
    LOG_START("Param:%s,%s,%d", m_kit->dateFrom().toUtf8().constData(), m_kit->dateTo().toUtf8().constData(),
              m_kit->priceMode());
    QTableWidget *t = twGroupCompareList;
    const dbhealth::ReadWatch reading;
    // Without dates there is no range to query and the list is empty. The datesRead check below
    // tells a successful read that found no dates from a failed one.
    const QList<QStringList> rows = rangeBar()->dates().isEmpty()
        ? QList<QStringList>()
        : m_db->getCompareGroupList(m_kit->dateFrom(), m_kit->dateTo(), m_groupId, m_kit->priceMode());
    if (!m_kit->datesRead() || reading.failed()) {
        // The periods shown (and their checks) stay; a table that shows none says so.
        if (!m_periodsRead)
            m_checks.showUnread();
        LOG_END("Return:%s", "not read");
        return;
    }
    // Set before the rows are filled because selectCbxDateRange at the end does nothing while it
    // is false.
    m_periodsRead = true;
    t->clearContents();
    t->setRowCount(rows.size());
    auto right = [](const QString &text) {
        auto *item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return item;
    };
    // Fields used are 0 date, 1 total, 2 ratio, 3 general, 5 credit and 8 price; a change in the
    // query's column order has to be followed here.
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        t->setRowHeight(r, 30);
        connect(m_checks.addBox(r), &QCheckBox::clicked, this, &holderGroupInfoFormLo_holdingChange::doRecalculateTotal);
        auto *date = new QTableWidgetItem(row.at(0));
        date->setTextAlignment(Qt::AlignCenter);
        t->setItem(r, ColDate, date);
        // All four holding figures must be zero for dashes. With total "500" and credit "0" the
        // zero stays visible.
        const bool none = row.at(1) == QLatin1String("0") && row.at(2) == QLatin1String("0.00")
            && row.at(3) == QLatin1String("0") && row.at(5) == QLatin1String("0");
        t->setItem(r, ColTotal, right(none ? QStringLiteral("--") : formatThousands(row.at(1), 0)));
        t->setItem(r, ColRatio, right(none ? QStringLiteral("--") : row.at(2)));
        t->setItem(r, ColGeneral, right(none ? QStringLiteral("--") : formatThousands(row.at(3), 0)));
        t->setItem(r, ColCredit, right(none ? QStringLiteral("--") : formatThousands(row.at(5), 0)));
        // The price is judged on its own, so a date without holdings can still show a closing
        // price, and a price of "0.00" becomes "--" beside real holdings.
        const QString price = row.at(8) == QLatin1String("0.00") ? QStringLiteral("--") : row.at(8);
        QTableWidgetItem *priceItem = right(price);
        priceItem->setToolTip(price);
        t->setItem(r, ColPrice, priceItem);
    }
    // The boxes were added anew for these rows, so the choice in the quick-pick box has to be
    // applied to them again.
    selectCbxDateRange();
    LOG_END("Return:%d", int(rows.size()));
}

void holderGroupInfoFormLo_holdingChange::selectCbxDateRange()
{
    // No periods were read: nothing to pick from, and no count of none.
    if (m_periodsRead)
        m_checks.applyQuickPick(cbxRangeInfo->currentIndex(), QDate::currentDate());
}

void holderGroupInfoFormLo_holdingChange::doRecalculateTotal()
{
    m_checks.recount();
}

// Before a successful read there are no rows to check, so the click shows the unread state
// instead.
void holderGroupInfoFormLo_holdingChange::selectAllData(bool checkState)
{
    if (m_periodsRead)
        m_checks.checkAll(checkState);
    else
        m_checks.showUnread();
}

// Gate for the compare, link and export buttons. If the table was never filled it has the kit read
// the dates again and refills both views; the answer is then m_periodsRead, as that second table
// read may fail too.
bool holderGroupInfoFormLo_holdingChange::periodsShown()
{
    if (!m_periodsRead && m_kit->readDatesIfUnread())
        changeValueAndChart();
    return m_periodsRead;
}

QStringList holderGroupInfoFormLo_holdingChange::checkedPeriods() const
{
    return m_checks.checked();
}

// Bundles two database checks, one for a pair of periods and one for a list. Both lambdas capture
// this, so the result must not outlive the page.
rangechart::ComparableChecks holderGroupInfoFormLo_holdingChange::comparable() const
{
    return {[this](const QString &first, const QString &second) { return m_db->checkCompareFilesType(first, second); },
            [this](const QStringList &periods) { return m_db->checkMultiCompareFilesType(periods); }};
}

// Passes the checked dates and the group id on for a comparison; if the periods still cannot be
// read, the click ends here.
void holderGroupInfoFormLo_holdingChange::on_btnCompare_clicked()
{
    ClickRecorder record(QStringLiteral("分组信息--一键对比"));
    if (periodsShown())
        rangechart::compareChecked(this, m_tabWidget, checkedPeriods(), m_groupId, comparable());
}

void holderGroupInfoFormLo_holdingChange::on_btnMultCompare_clicked()
{
    ClickRecorder record(QStringLiteral("分组信息--一键环比"));
    if (periodsShown())
        rangechart::linkChecked(this, m_tabWidget, checkedPeriods(), m_groupId, comparable());
}

// Puts the last checked date first: with "20240630" and "20240331" checked in that order the name
// contains "20240331期 ~ 20240630期". With nothing checked it returns an empty string, as first and
// last need a non-empty list.
QString holderGroupInfoFormLo_holdingChange::exportFileName() const
{
    const QStringList periods = checkedPeriods();
    if (periods.isEmpty())
        return QString();
    return getMarketLabel() + periods.last() + QStringLiteral("期 ~ ") + periods.first() + QStringLiteral("期 对比分析.xlsx");
}

void holderGroupInfoFormLo_holdingChange::on_btnOutputExcel_clicked()
{
    // Nothing read from a damaged file is exported: the click says so before any check.
    if (causemessage::refuseWhileDamaged(this))
        return;
    LOG_START("%s", "");
    ClickRecorder record(QStringLiteral("分组信息--导出Excel"));
    if (!periodsShown()) {
        LOG_END("%s", "periods not read");
        return;
    }
    const QStringList periods = checkedPeriods();
    if (periods.isEmpty()) {
        showError(QStringLiteral("E0012"), QString(), QString(), this);
        return;
    }
    // A comparison needs at least two periods, so none and exactly one are refused with separate
    // messages before a file is asked for.
    if (periods.size() == 1) {
        showError(QStringLiteral("E0070"), QString(), QString(), this);
        return;
    }
    // Only decides which of two dialog titles is used; the exported content is the same either
    // way.
    const bool remembered = !m_db->getFileUrl(QStringLiteral("1")).isEmpty();
    QTableWidget *t = twGroupCompareList;
    // Stays false when the writing function below is never run, so the log then reports 0.
    bool saved = false;
    rangechart::exportWithProgress(
        this, progressBar,
        remembered ? QStringLiteral("导出分组分期统计信息文件") : QStringLiteral("导出分组分组统计信息文件"), exportFileName(),
        t->rowCount(), [&](const QString &path, const std::function<void(int)> &step) {
            // Collects the checked rows as they appear in the table, so the workbook carries the
            // same formatted numbers and dashes as the screen.
            QList<QStringList> rows;
            for (int r = 0; r < t->rowCount(); ++r)
                if (QCheckBox *box = groupkit::rowCheckBox(t, r); box && box->isChecked())
                    rows << rangechart::shownRow(t, r, ColDate, ColPrice);
            // The six widths belong to ColDate to ColPrice, the same span used for the headers and
            // rows. The callback adds one to its index, so index 0 is reported as step 1.
            saved = excelexport::writeShownTableWorkbook(
                path, periods.last() + QStringLiteral("期~") + periods.first() + QStringLiteral("期 分组对比分析"),
                rangechart::shownHeaders(t, ColDate, ColPrice), {12.71, 18.71, 15.71, 18.71, 18.71, 12.71}, rows,
                [&step](int k) { step(k + 1); });
            return saved;
        });
    LOG_END("Return:%d", int(saved));
}
