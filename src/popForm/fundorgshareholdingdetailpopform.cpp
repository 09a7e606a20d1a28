/*
 * Requests the holdings of one fund or fund company as soon as it is constructed, shows them page
 * by page and writes them to a workbook on demand. The running timer marks the wait: the first
 * reply or the timeout stops it, and a reply that finds it stopped is discarded. The outcome is
 * either a list in m_list or a reason in m_failure, and table, count label and export all follow
 * from these two. Table rows are filled from m_list by index, while the export walks m_list itself
 * and so includes rows not yet scrolled into view.
 */
#include "popForm/fundorgshareholdingdetailpopform.h"

#include "InterfaceHttps/lumofundholdallcompanyhttp.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "forms/excelexportflow.h"
#include "forms/orginfo/orginfokit.h"
#include "forms/pagedlist.h"
#include "framer/comwidgets.h"
#include "framer/servicenotice.h"
#include "framer/waitingspinnerwidget.h"
#include "platform/xlsx/xlsxdocument.h"
#include "platform/xlsx/xlsxformat.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Must be more rows than the table can show at once, because further pages are requested by
// scrolling to the bottom. At 30 pixels a row, 40 rows need 1200 pixels against a table height of
// 484.
const int kFirstPage = 40;
} // namespace

fundOrgShareHoldingDetailPopForm::fundOrgShareHoldingDetailPopForm(const QString &code, const QString &name,
                                                                   const QString &industryStandard,
                                                                   const QString &reportDate, int mode, QWidget *parent)
    : DraggablePopup(parent), m_code(code), m_name(name), m_industryStandard(industryStandard), m_reportDate(reportDate),
      m_mode(mode)
{
    LOG_START("Param:%s,%s,%s,%s,%d", code.toUtf8().constData(), name.toUtf8().constData(),
              industryStandard.toUtf8().constData(), reportDate.toUtf8().constData(), mode);
    setObjectName(QStringLiteral("fundOrgShareHoldingDetailPopForm"));
    resize(770, 620);
    widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    // The form is 770 by 620, so this leaves a 10 pixel margin on each side. The children below
    // are placed in the coordinates of this widget.
    widget->setGeometry(10, 10, 750, 600);
    widget->setStyleSheet(QStringLiteral("QWidget#widget{background-color:white;}"));
    lblTitle = new QLabel(widget);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(0, 0, 750, 40);
    tBtnClose = new QToolButton(widget);
    tBtnClose->setObjectName(QStringLiteral("tBtnClose"));
    tBtnClose->setGeometry(710, 6, 30, 30);
    auto *tableHolder = new QWidget(widget);
    tableHolder->setObjectName(QStringLiteral("verticalLayoutWidget"));
    tableHolder->setGeometry(0, 40, 750, 503);
    auto *tableLayout = new QVBoxLayout(tableHolder);
    tableLayout->setContentsMargins(20, 15, 20, 9);
    twDetail = new COMTableWidget(tableHolder);
    twDetail->setObjectName(QStringLiteral("twDetail"));
    tableLayout->addWidget(twDetail);
    auto *bottomHolder = new QWidget(widget);
    bottomHolder->setObjectName(QStringLiteral("horizontalLayoutWidget"));
    // Starts where the table area ends: 40 for the title plus 503 for the table gives 543.
    bottomHolder->setGeometry(0, 543, 750, 48);
    auto *bottom = new QHBoxLayout(bottomHolder);
    bottom->setContentsMargins(20, 9, 20, 9);
    lblShowCountInfo = new QLabel(bottomHolder);
    lblShowCountInfo->setObjectName(QStringLiteral("lblShowCountInfo"));
    progressBar = new QProgressBar(bottomHolder);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    tBtnExportShareholdingDetail = new QToolButton(bottomHolder);
    tBtnExportShareholdingDetail->setObjectName(QStringLiteral("tBtnExportShareholdingDetail"));
    bottom->addWidget(lblShowCountInfo);
    bottom->addStretch();
    bottom->addWidget(progressBar);
    bottom->addSpacing(10);
    bottom->addWidget(tBtnExportShareholdingDetail);

    // Spinner and timer must exist before the request goes out, as the reply slot uses both.
    m_spinner = new WaitingSpinnerWidget(this, true, false);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &fundOrgShareHoldingDetailPopForm::replyTimeoutSlot);
    initUI();
    // Created after initUI, which sets up the table's columns. The row number handed to the
    // callback is used directly as an index into m_list, so the table's rows must be filled in
    // list order.
    m_pages = new PagedList(twDetail, kFirstPage, [this](int row, bool) { fillRow(row); }, this);
    m_pages->setCountLabel(lblShowCountInfo);
    m_pages->setEndsPastTotal(true);
    // The running number 8 %, name, industry, count and value 18 % each, the ratio the rest.
    m_pages->setColumnShares({80, 180, 180, 180, 180});
    connect(twDetail, &COMTableWidget::reachedBottom, this, &fundOrgShareHoldingDetailPopForm::onReachedBottom);
    // Connects the on_..._clicked slots by object name, so it has to come after the buttons are
    // created and named. Renaming tBtnClose or tBtnExportShareholdingDetail without its slot would
    // silently leave the button dead.
    QMetaObject::connectSlotsByName(this);

    // The mode picks the client; both signals lead to the same slot. With a mode other than 1 or 2
    // nothing is requested, and the wait ends in replyTimeoutSlot.
    if (m_mode == 1) {
        auto *client = new LumoFundProductHoldAllCompanyHttp(this);
        orginfo::guardClient(client); // the request ends with the wait
        connect(client, &LumoFundProductHoldAllCompanyHttp::sendFundHoldAllCompanyListSignal, this,
                &fundOrgShareHoldingDetailPopForm::fundOrgHoldAllCompanySlot);
        client->sendGetFundHoldAllCompanyListRequest(m_code, m_name, m_industryStandard, m_reportDate);
        // Kept so that the reply slot can ask this client whether the request failed; the signal
        // itself carries just the list.
        m_client = client;
    } else if (m_mode == 2) {
        auto *client = new LumoFundOrgHoldAllCompanyHttp(this);
        orginfo::guardClient(client);
        connect(client, &LumoFundOrgHoldAllCompanyHttp::sendFundOrgHoldAllCompanySignal, this,
                &fundOrgShareHoldingDetailPopForm::fundOrgHoldAllCompanySlot);
        client->sendGetFundOrgHoldAllCompanyRequest(m_code, m_name, m_industryStandard, m_reportDate);
        m_client = client;
    }
    // Stays off until a reply or the timeout; both paths switch it on again.
    tBtnExportShareholdingDetail->setEnabled(false);
    m_spinner->start();
    orginfo::startGuard(m_timer);
    LOG_END("Return:");
}

fundOrgShareHoldingDetailPopForm::~fundOrgShareHoldingDetailPopForm()
{
    // The items belong to this form from the moment the reply slot accepts them. The clients, the
    // timer and the pager are its QObject children and need no delete here.
    qDeleteAll(m_list);
}

bool fundOrgShareHoldingDetailPopForm::isWaiting() const { return m_timer->isActive(); }

void fundOrgShareHoldingDetailPopForm::initUI()
{
    // The report date as the program writes dates everywhere ("yyyy-MM-dd"); the sheet and
    // the proposed file name follow the title.
    const QString title = QStringLiteral("    ") + m_reportDate + QStringLiteral("报告期持股明细");
    setWindowTitle(QStringLiteral("持股明细"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::WindowModal);
    // Closing destroys the form, so it must be created with new, and a caller must not use its
    // pointer after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    // The leading four spaces of the title indent it in the label; the export trims them off
    // before using the text as a name.
    lblTitle->setText(title);
    lblTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblTitle->setStyleSheet(QStringLiteral("background-color:rgb(246,248,249);color:rgb(85,85,85);border:none;font-size:")
                            + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';"));
    tBtnClose->setStyleSheet(QSS_POPUP_CLOSE_BUTTON);
    tBtnClose->setCursor(Qt::PointingHandCursor);
    lblShowCountInfo->setStyleSheet(orginfo::greyLabelStyle());
    progressBar->setValue(0);
    progressBar->hide();
    progressBar->setAlignment(Qt::AlignCenter);
    progressBar->setStyleSheet(QStringLiteral(
        "QProgressBar{background:white;border:1px solid rgb(51,154,223);border-radius:5px;text-align:center;color:rgb(83,83,215);}"
        "QProgressBar::chunk{background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 rgb(96,182,244),stop:1 rgb(16,142,233));}"));
    tBtnExportShareholdingDetail->setText(QStringLiteral("导出报告期持股明细"));
    tBtnExportShareholdingDetail->setMinimumHeight(30);
    tBtnExportShareholdingDetail->setStyleSheet(QSS_BUTTON_BLUE);
    tBtnExportShareholdingDetail->setCursor(Qt::PointingHandCursor);

    orginfo::setUpList(twDetail,
                       {QStringLiteral("序号"), QStringLiteral("公司名称"), QStringLiteral("行业分类"),
                        QStringLiteral("持股数量(股)"), QStringLiteral("持股市值(万元)"), QStringLiteral("占净值比例(%)")},
                       true);
    twDetail->setFixedHeight(484);
    twDetail->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    twDetail->horizontalHeader()->setSortIndicator(4, Qt::DescendingOrder);
    twDetail->setItemDelegateForColumn(3, new CTableWidgetSortItemDelegate(0, twDetail));
    twDetail->setItemDelegateForColumn(4, new CTableWidgetSortItemDelegate(2, twDetail));
    twDetail->setItemDelegateForColumn(5, new CTableWidgetSortItemDelegate(m_mode == 2 ? 4 : 2, twDetail));
}

void fundOrgShareHoldingDetailPopForm::fundOrgHoldAllCompanySlot(QList<QCOM_FundOrgShareholdingInfoItem *> list)
{
    // The timeout has already shown its failure, so a late list must not replace it. The list
    // belongs to this slot and has to be freed on this path.
    if (!m_timer->isActive()) {
        qDeleteAll(list);
        return;
    }
    // Stopped first, so that a further reply would fail the test above and the timeout can no
    // longer fire.
    m_timer->stop();
    m_spinner->stop();
    // An empty list alone does not tell a failed request from a holder without holdings, so the
    // client is asked for the reason before the list is used.
    const QString failure = orginfo::failureOf(m_client);
    if (!failure.isEmpty()) {
        qDeleteAll(list);
        showFailure(failure);
        return;
    }
    // Frees the previous items before their pointers are overwritten; on the first reply the list
    // is empty and this does nothing.
    qDeleteAll(m_list);
    m_list = list;
    // An empty m_failure marks a real answer, even one with no rows, and lets the export pass its
    // first test.
    m_failure.clear();
    servicenotice::hide(twDetail);
    tBtnExportShareholdingDetail->setEnabled(true);
    showShareholdingDetail();
}

void fundOrgShareHoldingDetailPopForm::replyTimeoutSlot()
{
    // Once the timer is stopped, a reply that still arrives is dropped by the reply slot.
    m_timer->stop();
    m_spinner->stop();
    showFailure(orginfo::guardTimeoutText());
}

void fundOrgShareHoldingDetailPopForm::showFailure(const QString &text)
{
    // The reason in place of the rows: never "共0条", which would read as no holdings.
    qDeleteAll(m_list);
    // Needed after qDeleteAll, which leaves the dangling pointers in the list; totalCount, the
    // pager and the destructor all rely on it.
    m_list.clear();
    m_failure = text;
    m_pages->showNothing();
    // Cleared after showNothing, so the label ends up blank whatever count the pager wrote to it.
    lblShowCountInfo->clear();
    servicenotice::show(twDetail, text);
    tBtnExportShareholdingDetail->setEnabled(true); // the export tells why there is nothing
}

void fundOrgShareHoldingDetailPopForm::showShareholdingDetail()
{
    twDetail->setAlternatingRowColors(true);
    // The pager receives the full count, not the items; it calls back into fillRow for the rows it
    // shows. m_list must therefore stay unchanged while pages are still to come.
    m_pages->showFirstPage(m_list.size());
}

bool fundOrgShareHoldingDetailPopForm::allShown() const
{
    return m_pages->allShown();
}

void fundOrgShareHoldingDetailPopForm::fillRow(int r)
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // The index must be below m_list.size(), as at() does not accept one outside the list.
    const QCOM_FundOrgShareholdingInfoItem *h = m_list.at(r);
    twDetail->setRowHeight(r, 30);
    // Rows count from 0 and the running number from 1, so row 0 shows 1.
    twDetail->setItem(r, 0, orginfo::numberCell(r + 1, Qt::AlignCenter));
    auto *name = new QTableWidgetItem(h->companyName);
    name->setToolTip(h->companyName);
    name->setTextAlignment(Qt::AlignCenter);
    twDetail->setItem(r, 1, name);
    auto *industry = new QTableWidgetItem(h->industryTypeName);
    industry->setToolTip(h->industryTypeName);
    industry->setTextAlignment(Qt::AlignCenter);
    twDetail->setItem(r, 2, industry);
    // The cast keeps the whole part of the share count, so "1200.7" gives 1200 in the cell, while
    // the tooltip keeps the text as the service sent it. Value and ratio below keep their
    // decimals.
    QTableWidgetItem *number = orginfo::numberCell(qlonglong(orginfo::toNumber(h->shareholdNumber)), right);
    number->setToolTip(h->shareholdNumber);
    twDetail->setItem(r, 3, number);
    QTableWidgetItem *value = orginfo::numberCell(orginfo::toNumber(h->shareholdMarketValue), right);
    value->setToolTip(h->shareholdMarketValue);
    twDetail->setItem(r, 4, value);
    QTableWidgetItem *ratio = orginfo::numberCell(orginfo::toNumber(h->positionRatio), right);
    ratio->setToolTip(h->positionRatio);
    twDetail->setItem(r, 5, ratio);
}

void fundOrgShareHoldingDetailPopForm::onReachedBottom()
{
    m_pages->showNextPage();
}

void fundOrgShareHoldingDetailPopForm::on_tBtnClose_clicked() { close(); }

void fundOrgShareHoldingDetailPopForm::on_tBtnExportShareholdingDetail_clicked() { exportExcelShareholdingDetail(); }

void fundOrgShareHoldingDetailPopForm::exportExcelShareholdingDetail()
{
    LOG_WRITE(LOG_TAG_EXCEL_START, "Param:%d", int(m_list.size()));
    // Tested before the row count, because a failure leaves the table empty too and would
    // otherwise be reported as an ordinary empty result without its reason.
    if (!m_failure.isEmpty()) {
        excelexportflow::refuseUnloaded(this, QStringLiteral("报告期持股明细"), m_failure);
        LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%s", "nothing loaded to export");
        return;
    }
    if (isWaiting())
        return; // the button is off until the reply
    // Reached after a successful but empty reply, which also enables the button.
    if (twDetail->rowCount() == 0) {
        showMessage(PromptIcon::Critical, QStringLiteral("E0017"));
        LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%s", "nothing to export");
        return;
    }
    // The trimmed title names both the sheet and the file: for the report date "2024-03-31" the
    // sheet is "2024-03-31报告期持股明细", and the file name puts the cleaned holder name and a hyphen
    // before it.
    const QString sheet = lblTitle->text().trimmed();
    const QString path = excelexportflow::askTargetPath(
        this, QStringLiteral("导出报告期持股明细文件"),
        orginfo::safeFileName(m_name.trimmed()) + QStringLiteral("-") + sheet + QStringLiteral(".xlsx"));
    // No path means there is no target; returning here comes before the progress bar appears, so
    // nothing has to be undone.
    if (path.isEmpty())
        return;
    const int total = m_list.size();
    // One step for the header, one for each item and one for saving. With 3 items the range is 0
    // to 5: the header sets 1, the rows 2, 3 and 4, and the end of the save 5.
    progressBar->setRange(0, total + 2);
    progressBar->setValue(0);
    progressBar->show();

    using namespace Xlsx;
    Document doc;
    doc.addSheet(sheet);
    doc.setRowHeight(1, 25);
    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "导出头部 开始");
    Format header;
    header.setFontName(FONT_FAMILY);
    header.setFontBold(true);
    header.setFontSize(10);
    header.setHorizontalAlignment(Format::AlignHCenter);
    header.setVerticalAlignment(Format::AlignVCenter);
    header.setFillPattern(Format::PatternSolid);
    header.setPatternBackgroundColor(QColor(204, 213, 220));
    header.setBorderStyle(Format::BorderThin);
    header.setBorderColor(Qt::black);
    // Sheet rows and columns count from 1, table columns from 0, hence c + 1. The captions come
    // from the table, so the order of the columns written below must match the order set in
    // initUI.
    for (int c = 0; c < 6; ++c)
        doc.write(1, c + 1, twDetail->horizontalHeaderItem(c)->text(), header);
    progressBar->setValue(1);
    // One width per column in the same order; the array and both loops have to change together
    // when a column is added.
    const double widths[] = {7.71, 21.71, 21.71, 18.71, 18.71, 18.71};
    for (int c = 0; c < 6; ++c)
        doc.setColumnWidth(c + 1, widths[c]);
    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "导出头部 结束");

    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "导出明细 开始");
    Format cell;
    cell.setFontName(FONT_FAMILY);
    cell.setFontSize(10);
    cell.setTextWrap(true);
    cell.setBorderStyle(Format::BorderThin);
    cell.setBorderColor(Qt::black);
    cell.setVerticalAlignment(Format::AlignVCenter);
    // The formats build on each other by copying: centred and whole start from cell, money and
    // ratio from whole. A change to cell reaches the others only if it is made before these
    // copies.
    Format centred = cell;
    centred.setHorizontalAlignment(Format::AlignHCenter);
    Format whole = cell;
    whole.setHorizontalAlignment(Format::AlignRight);
    whole.setNumberFormat(QStringLiteral("#,##0"));
    Format money = whole;
    money.setNumberFormat(QStringLiteral("#,##0.00"));
    Format ratio = whole;
    ratio.setNumberFormat(QStringLiteral("#,##0.0000"));
    for (int i = 0; i < total; ++i) {
        // Row 1 holds the header, so item 0 goes to row 2 and gets the running number row - 1,
        // which is 1.
        const int row = i + 2;
        progressBar->setValue(row);
        const QCOM_FundOrgShareholdingInfoItem *h = m_list.at(i);
        doc.write(row, 1, row - 1, centred);
        doc.write(row, 2, h->companyName, centred);
        doc.write(row, 3, h->industryTypeName, centred);
        // Written as numbers rather than as the service's text, so that the number formats apply
        // and the cells can be calculated with.
        doc.write(row, 4, qlonglong(orginfo::toNumber(h->shareholdNumber)), whole);
        doc.write(row, 5, orginfo::toNumber(h->shareholdMarketValue), money);
        doc.write(row, 6, orginfo::toNumber(h->positionRatio), ratio);
    }
    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "导出明细 结束");
    // The document exists in memory until here. The result is passed on to finish, and the bar is
    // filled and hidden whether or not the save worked.
    const bool saved = doc.saveAs(path);
    progressBar->setValue(total + 2);
    excelexportflow::finish(this, path, saved, QStringLiteral("I0068"), QStringLiteral("报告期持股明细 导出"));
    progressBar->hide();
    LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%d", int(saved));
}
