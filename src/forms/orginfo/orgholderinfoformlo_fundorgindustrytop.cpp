/*
 * Ranks the companies a fund company holds in one industry, either by holding value or by main
 * revenue. One reply brings both rankings; they are kept in m_valueRank and m_revenueRank, and the
 * two ranking buttons switch between them without a new request. A change in either combo box does
 * send one: searchConditionChanged() announces the new choice by signal, restarts the guard timer
 * and calls sendRequest(). Reply and timeout both end in showHoldIndustryTop(), which rebuilds the
 * table from the list of the checked button. A reply is accepted only from the current client and
 * while the timer runs.
 */
#include "orgholderinfoformlo_fundorgindustrytop.h"

#include "DBSrc/Common/dbanalyzefiletable.h"
#include "DBSrc/dborgholderinfo.h"
#include "InterfaceHttps/lumofundorgholdindustrycompanyhttp.h"
#include "app/dialogrunner.h"
#include "common/AppConfig.h"
#include "common/DateHelpers.h"
#include "common/Logger.h"
#include "common/Paths.h"
#include "forms/orginfo/orginfokit.h"
#include "framer/comwidgets.h"
#include "popForm/lumotooltip.h"
#include "framer/sectionform.h"
#include "framer/waitingspinnerwidget.h"
#include "popForm/fundorgattentiondegreepopform.h"
#include "popForm/fundorgrecentlyholdingchangepopform.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shared by both combo boxes. The item height in the last rule depends on the delegate that the
// constructor installs on them.
const QString kComboStyle =
    QStringLiteral("QComboBox{color:rgb(85,85,85);border:1px solid rgb(211,211,211);border-radius:5px;padding-left:5px;"
                   "font-size:14px;font-family:'")
    + FONT_FAMILY
    + QStringLiteral("';}QComboBox::drop-down{border:none;padding-right:4px;}"
                     "QComboBox::down-arrow{image:url(:/images/btnCbxDownArrowIcon.png);}"
                     "QComboBox QAbstractItemView{selection-color:rgb(16,142,233);selection-background-color:rgb(236,246,253);"
                     "outline:0px;border:1px solid rgb(215,215,215);}"
                     "QComboBox QAbstractItemView::item{min-height:28px;}");

// The object name and the shared grey style are set in one place; the label belongs to the parent
// passed in.
QLabel *greyLabel(const QString &text, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setStyleSheet(orginfo::greyLabelStyle());
    return label;
}

} // namespace

orgHolderInfoFormLO_fundOrgIndustryTop::orgHolderInfoFormLO_fundOrgIndustryTop(const QString &code, const QString &name,
                                                                               const QStringList &reportDateList,
                                                                               QWidget *parent)
    : QWidget(parent), m_code(code), m_name(name), m_reportDateList(reportDateList)
{
    LOG_START("Param:%s,%s,%d", code.toUtf8().constData(), name.toUtf8().constData(), int(reportDateList.size()));
    setObjectName(QStringLiteral("orgHolderInfoFormLO_fundOrgIndustryTop"));
    resize(700, 300);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(outer->contentsMargins().left(), 0, outer->contentsMargins().right(), 3);

    auto *row1 = new QHBoxLayout;
    lblIndustrialStandard = greyLabel(QStringLiteral("行业标准："), "lblIndustrialStandard", this);
    cmbBoxIndustrialStandard = new QComboBox(this);
    cmbBoxIndustrialStandard->setObjectName(QStringLiteral("cmbBoxIndustrialStandard"));
    cmbBoxIndustrialStandard->setMinimumSize(110, 30);
    lblReportDate = greyLabel(QStringLiteral("报告期："), "lblReportDate", this);
    cmbBoxReportDate = new QComboBox(this);
    cmbBoxReportDate->setObjectName(QStringLiteral("cmbBoxReportDate"));
    cmbBoxReportDate->setMinimumSize(120, 30);
    lblReportDateHint = greyLabel(QString(), "lblReportDateHint", this);
    lblReportDateHint->setTextFormat(Qt::RichText);
    row1->addWidget(lblIndustrialStandard);
    row1->addWidget(cmbBoxIndustrialStandard);
    row1->addSpacing(10);
    row1->addWidget(lblReportDate);
    row1->addWidget(cmbBoxReportDate);
    row1->addSpacing(10);
    row1->addWidget(lblReportDateHint);
    row1->addStretch();
    outer->addLayout(row1);

    auto *row2 = new QHBoxLayout;
    row2->setSpacing(0);
    row2->setContentsMargins(row2->contentsMargins().left(), 3, 0, 3);
    lblNoDimension = greyLabel(QStringLiteral("排名维度："), "lblNoDimension", this);
    lblNoDimension->setFixedHeight(30);
    pBtnMaketValue = new QPushButton(QStringLiteral("持仓市值"), this);
    pBtnSalesRevenue = new QPushButton(QStringLiteral("主营收入"), this);
    for (QPushButton *b : {pBtnMaketValue, pBtnSalesRevenue}) {
        b->setCheckable(true);
        b->setMinimumSize(100, 28);
        b->setCursor(Qt::PointingHandCursor);
    }
    pBtnAttention = new QPushButton(this);
    pBtnAttention->setObjectName(QStringLiteral("pBtnAttention"));
    pBtnAttention->setFixedSize(30, 32);
    pBtnAttention->setIcon(QIcon(QStringLiteral(":/images/infoIcon.png")));
    pBtnAttention->setStyleSheet(QStringLiteral("border:none;background:transparent;"));
    pBtnAttention->setCursor(Qt::PointingHandCursor);
    lblAttentionDegree = greyLabel(QStringLiteral("当前报告期内该机构对公司重视程度"), "lblAttentionDegree", this);
    lblAttentionDegree->setMinimumSize(150, 32);
    tBtnAttentionDegree = new QToolButton(this);
    tBtnAttentionDegree->setObjectName(QStringLiteral("tBtnAttentionDegree"));
    // As wide as the degree it shows ("重点关注" is wider than 50 pixels), never narrower.
    tBtnAttentionDegree->setMinimumSize(50, 32);
    tBtnAttentionDegree->setFixedHeight(32);
    tBtnAttentionDegree->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    tBtnAttentionDegree->setText(QStringLiteral("--"));
    tBtnAttentionDegree->setCursor(Qt::PointingHandCursor);
    tBtnAttentionDegree->setStyleSheet(QStringLiteral("border:none;background:transparent;color:rgb(16,142,233);font-size:")
                                       + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY
                                       + QStringLiteral("';"));
    tBtnViewShareholdingChange = new QToolButton(this);
    tBtnViewShareholdingChange->setObjectName(QStringLiteral("tBtnViewShareholdingChange"));
    tBtnViewShareholdingChange->setText(QStringLiteral("查看持股变化"));
    tBtnViewShareholdingChange->setFixedHeight(32);
    tBtnViewShareholdingChange->setStyleSheet(QSS_BUTTON_WHITE);
    tBtnViewShareholdingChange->setCursor(Qt::PointingHandCursor);
    row2->addWidget(lblNoDimension);
    row2->addWidget(pBtnMaketValue);
    row2->addWidget(pBtnSalesRevenue);
    row2->addStretch();
    row2->addWidget(pBtnAttention);
    row2->addWidget(lblAttentionDegree);
    row2->addSpacing(6); // the degree does not run into the words before it
    row2->addWidget(tBtnAttentionDegree);
    row2->addSpacing(20);
    row2->addWidget(tBtnViewShareholdingChange);
    outer->addLayout(row2);

    auto *row3 = new QVBoxLayout;
    row3->setContentsMargins(0, 3, 0, 0);
    twShareholdingTop5 = new QTableWidget(this);
    twShareholdingTop5->setObjectName(QStringLiteral("twShareholdingTop5"));
    twShareholdingTop5->setMinimumHeight(215);
    row3->addWidget(twShareholdingTop5);
    // The label is a child of the viewport with a layout of its own, so it stays centred over the
    // empty rows area when the table changes size.
    lblNoData = new QLabel(QStringLiteral("暂无数据"), twShareholdingTop5->viewport());
    lblNoData->setObjectName(QStringLiteral("lblNoData"));
    lblNoData->setStyleSheet(orginfo::greyLabelStyle());
    lblNoData->setAlignment(Qt::AlignCenter);
    auto *noData = new QVBoxLayout(twShareholdingTop5->viewport());
    noData->addWidget(lblNoData, 0, Qt::AlignCenter);
    lblNoData->hide();
    outer->addLayout(row3);

    btnGroup = new QButtonGroup(this);
    btnGroup->setExclusive(true);
    // The ids carry meaning: showHoldIndustryTop() takes 1 as the ranking by holding value and
    // anything else as the one by revenue.
    btnGroup->addButton(pBtnMaketValue, 1);
    btnGroup->addButton(pBtnSalesRevenue, 2);
    pBtnMaketValue->setChecked(true);
    pBtnMaketValue->setObjectName(QStringLiteral("singleSelectedLeft"));
    pBtnSalesRevenue->setObjectName(QStringLiteral("singleSelectedRight"));

    // The key is what the request sends and the value is what the user reads. The key travels as
    // item data of the combo box, so a further standard needs only another entry.
    m_standards.insert(QStringLiteral("2"), QStringLiteral("申万二级"));
    m_standards.insert(QStringLiteral("4"), QStringLiteral("证监会二级"));
    m_stockCode = getSpecialRelationCode(g_appConfig->currentStockCode);
    m_spinner = new WaitingSpinnerWidget(this, true, true);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &orgHolderInfoFormLO_fundOrgIndustryTop::replyTimeoutSlot);

    for (QComboBox *c : {cmbBoxIndustrialStandard, cmbBoxReportDate}) {
        c->setStyleSheet(kComboStyle);
        // The combo box's own delegate does not follow the ::item rule of a style sheet;
        // QStyledItemDelegate does, which gives the entries their 28 pixels. The combo box is its
        // parent and deletes it.
        c->setItemDelegate(new QStyledItemDelegate(c));
        applyComboPopupStyle(c);
        c->setCursor(Qt::PointingHandCursor);
    }
    for (auto it = m_standards.cbegin(); it != m_standards.cend(); ++it)
        cmbBoxIndustrialStandard->addItem(it.value(), it.key());
    cmbBoxReportDate->addItems(m_reportDateList);
    cmbBoxIndustrialStandard->setCurrentIndex(0);
    cmbBoxReportDate->setCurrentIndex(0);
    // Reads the period from the combo box, so it has to follow the filling above.
    updateDaysHint();

    orginfo::setUpList(twShareholdingTop5,
                       {QStringLiteral("公司名称"), QStringLiteral("基金持仓市值排名"), QStringLiteral("基金持仓市值(万元)"),
                        QStringLiteral("持仓占基金规模比例(%)"), QStringLiteral("公司总市值(万元)"),
                        QStringLiteral("公司主营收入排名"), QStringLiteral("公司主营收入(万元)")},
                       true);
    // These columns hold amounts and a ratio. Columns 1 and 5 are whole-number ranks and column 0
    // is the name, so they keep the default delegate.
    for (int c : {2, 3, 4, 6})
        twShareholdingTop5->setItemDelegateForColumn(c, new CTableWidgetSortItemDelegate(2, twShareholdingTop5));

    // Connected only after the combo boxes are filled: adding the first entry changes the current
    // index and would otherwise send requests from a half-built widget.
    connect(cmbBoxIndustrialStandard, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &orgHolderInfoFormLO_fundOrgIndustryTop::industrialStandardChanged);
    connect(cmbBoxReportDate, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &orgHolderInfoFormLO_fundOrgIndustryTop::reportDateChanged);
    // The filter serves two purposes: resizing for the table, the explanation on hover for the
    // info button.
    twShareholdingTop5->installEventFilter(this);
    pBtnAttention->installEventFilter(this);
    connect(btnGroup, &QButtonGroup::idClicked, this,
            &orgHolderInfoFormLO_fundOrgIndustryTop::rankingBtnClicked);
    // Finds the clicked slots of the two tool buttons by object name, so those names must match
    // the slot names.
    QMetaObject::connectSlotsByName(this);

    // The first request uses the entries chosen above, so it needs the combo boxes filled and
    // m_stockCode set.
    sendRequest();
    m_spinner->start();
    orginfo::startGuard(m_timer);
    LOG_END("Return:");
}

orgHolderInfoFormLO_fundOrgIndustryTop::~orgHolderInfoFormLO_fundOrgIndustryTop()
{
    clearLists();
}

// True from startGuard() until an accepted reply or the timeout stops the timer.
bool orgHolderInfoFormLO_fundOrgIndustryTop::isWaiting() const { return m_timer->isActive(); }

// The widget owns the entries of both lists. They are deleted list by list, so one entry must not
// stand in both, or it would be deleted twice.
void orgHolderInfoFormLO_fundOrgIndustryTop::clearLists()
{
    qDeleteAll(m_valueRank);
    qDeleteAll(m_revenueRank);
    m_valueRank.clear();
    m_revenueRank.clear();
}

// Shows the days from the chosen period to the newest register: a register 40 days later gives 40,
// and an earlier one gives a negative number. The "--" stays if there is no register or a date
// cannot be read.
void orgHolderInfoFormLO_fundOrgIndustryTop::updateDaysHint()
{
    const QStringList registers = dbAnalyzeFileTable::getAnalyzeDateList();
    QString days = QStringLiteral("--");
    const QDate report = QDate::fromString(cmbBoxReportDate->currentText(), QStringLiteral("yyyy-MM-dd"));
    if (!registers.isEmpty() && report.isValid()) {
        // The first entry of the list is taken as the newest register.
        const QDate newest = QDate::fromString(registers.first(), QStringLiteral("yyyy-MM-dd"));
        if (newest.isValid())
            days = QString::number(report.daysTo(newest));
    }
    // XX is only a placeholder inside the rich text, replaced before the label gets it.
    lblReportDateHint->setText(QStringLiteral("报告期数据距离最新名册期 <font color=blue><b>XX</b></font> 天")
                                   .replace(QStringLiteral("XX"), days));
}

void orgHolderInfoFormLO_fundOrgIndustryTop::sendRequest()
{
    const QString standard = cmbBoxIndustrialStandard->currentData().toString();
    const QString reportDate = cmbBoxReportDate->currentText();
    const QStringList registers = dbAnalyzeFileTable::getAnalyzeDateList();
    QString curDate, preDate, curCount, preCount;
    // The change in shareholding compares the two newest registers, so two are needed. The counts
    // are kept in members as well, because the reply slot looks at them again.
    if (registers.size() >= 2) {
        curDate = registers.at(0);
        preDate = registers.at(1);
        m_curCount = dbOrgHolderInfo::getOrgShareholdCount(m_code, curDate);
        m_preCount = dbOrgHolderInfo::getOrgShareholdCount(m_code, preDate);
        curCount = m_curCount;
        preCount = m_preCount;
    } else {
        // Only the members become "0"; the local dates and counts stay empty and go into the
        // request that way. The two zeros later make the reply slot show "--" as the degree.
        m_curCount = QStringLiteral("0");
        m_preCount = QStringLiteral("0");
    }
    // A new client for every request: replies of an earlier one can no longer arrive.
    if (m_client)
        m_client->deleteLater();
    m_client = new LumoFundOrgHoldIndustryCompanyHttp(this);
    orginfo::guardClient(m_client);
    connect(m_client, &LumoFundOrgHoldIndustryCompanyHttp::sendFundOrgHoldIndustryCompanySignal, this,
            &orgHolderInfoFormLO_fundOrgIndustryTop::fundOrgHoldIndustryCompanySlot);
    // The codes sent are the item data of the standard and the visible text of the period.
    m_client->sendGetFundOrgHoldIndustryCompanyRequest(m_code, m_name, m_stockCode, standard, reportDate,
                                                       getLatestReportDate(reportDate), curDate, curCount, preDate,
                                                       preCount, 5);
}

// Takes ownership of both lists: they are either stored in the members or deleted here.
void orgHolderInfoFormLO_fundOrgIndustryTop::fundOrgHoldIndustryCompanySlot(
    QString industryName, QString importance, QList<QCOM_FundOrgIndustryCompanyInfoItem *> valueRankInfoList,
    QList<QCOM_FundOrgIndustryCompanyInfoItem *> revenueRankInfoList)
{
    // sender() tells the current client from a replaced one. The timer test drops an answer that
    // comes after the timeout has already been shown.
    if (sender() != m_client || !m_timer->isActive()) {
        qDeleteAll(valueRankInfoList);
        qDeleteAll(revenueRankInfoList);
        return;
    }
    m_timer->stop();
    m_spinner->stop();
    // Must come before the new lists are stored, since assigning over the members would lose the
    // old entries without deleting them.
    clearLists();
    // "暂无数据" only for a valid empty answer; a failure shows its reason.
    const QString failure = orginfo::failureOf(m_client);
    lblNoData->setText(failure.isEmpty() ? QStringLiteral("暂无数据") : failure);
    m_industryName = industryName;
    m_importance = importance;
    m_valueRank = valueRankInfoList;
    m_revenueRank = revenueRankInfoList;
    // Sent for each accepted reply, so listeners follow the industry of the current choice.
    emit sendBelongIndustryNameSignal(industryName);
    // If the institution held no shares in either register, there is no change to judge. "0" and
    // "0" show "--" whatever the reply says, while "0" and "1200" show the degree it brought.
    const bool bothZero = m_curCount == QLatin1String("0") && m_preCount == QLatin1String("0");
    tBtnAttentionDegree->setText(!importance.isEmpty() && !bothZero ? importance : QStringLiteral("--"));
    showHoldIndustryTop();
}

// Rebuilds the whole table from one of the stored lists. It changes neither list, so it can be
// called as often as the ranking is switched.
void orgHolderInfoFormLO_fundOrgIndustryTop::showHoldIndustryTop()
{
    const bool byValue = btnGroup->checkedId() == 1;
    const QList<QCOM_FundOrgIndustryCompanyInfoItem *> &list = byValue ? m_valueRank : m_revenueRank;
    // Column 1 is the rank by holding value and column 5 the rank by revenue. The indicator set
    // here decides the order when sorting is switched on again at the end.
    twShareholdingTop5->horizontalHeader()->setSortIndicator(byValue ? 1 : 5, Qt::AscendingOrder);
    twShareholdingTop5->clearContents();
    // With sorting on, setting an item in the sorted column could move its row at once, and the
    // remaining cells would land in another company's row.
    twShareholdingTop5->setSortingEnabled(false);
    twShareholdingTop5->setRowCount(list.size());
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    for (int r = 0; r < list.size(); ++r) {
        // The table gets texts and numbers made from the entry, so the entry itself stays in the
        // list's ownership.
        const QCOM_FundOrgIndustryCompanyInfoItem *c = list.at(r);
        twShareholdingTop5->setRowHeight(r, 30);
        auto *name = new QTableWidgetItem(c->companyName);
        name->setToolTip(c->companyName);
        name->setTextAlignment(Qt::AlignCenter);
        // The order must match the seven column titles given in the constructor. toInt() turns a
        // rank that is not a number into 0.
        QTableWidgetItem *cells[] = {
            name,
            orginfo::numberCell(c->positionRank.toInt(), Qt::AlignCenter),
            orginfo::numberCell(orginfo::toNumber(c->positionValue), right),
            orginfo::numberCell(orginfo::toNumber(c->positionRatio), right),
            orginfo::numberCell(orginfo::toNumber(c->totalMarketCapitalisation), right),
            orginfo::numberCell(c->mainRevenueRank.toInt(), Qt::AlignCenter),
            orginfo::numberCell(orginfo::toNumber(c->mainRevenue), right),
        };
        // Marks the row of the company in use. Its code went through getSpecialRelationCode() in
        // the constructor, so that form is what the reply is compared with.
        const bool own = c->stockCode == m_stockCode;
        for (int col = 0; col < 7; ++col) {
            if (own)
                cells[col]->setBackground(QColor(243, 255, 255));
            twShareholdingTop5->setItem(r, col, cells[col]);
        }
    }
    // Done while sorting is still off, so the row chosen is the first company of the list as it
    // was delivered.
    if (!list.isEmpty())
        twShareholdingTop5->selectRow(0);
    // Switching sorting on sorts at once by the indicator set above, which puts the smallest rank
    // on top.
    twShareholdingTop5->setSortingEnabled(true);
    // The text was chosen earlier by the caller; here it is only shown or hidden.
    lblNoData->setVisible(list.isEmpty());
}

// Both rankings came with the same reply, so a click redraws from memory and the spinner and timer
// are not involved.
void orgHolderInfoFormLO_fundOrgIndustryTop::rankingBtnClicked(int btnId)
{
    for (QAbstractButton *b : btnGroup->buttons())
        if (btnGroup->id(b) != btnId)
            b->setChecked(false);
    showHoldIndustryTop();
}

// The signal goes out first, so listeners learn of the new choice whatever becomes of this
// section's own request. The wait then starts again from zero, even if the last one had not ended.
void orgHolderInfoFormLO_fundOrgIndustryTop::searchConditionChanged()
{
    emit sendSearchConditionChangedSignal(cmbBoxIndustrialStandard->currentData().toString(),
                                          cmbBoxReportDate->currentText());
    m_timer->stop();
    m_spinner->stop();
    m_spinner->start();
    orginfo::startGuard(m_timer);
    sendRequest();
}

// The day hint depends on the period alone, so it is left as it is here.
void orgHolderInfoFormLO_fundOrgIndustryTop::industrialStandardChanged() { searchConditionChanged(); }

void orgHolderInfoFormLO_fundOrgIndustryTop::reportDateChanged()
{
    // The hint needs no reply, so it is already right while the new request is running.
    updateDaysHint();
    searchConditionChanged();
}

// With the timer stopped, a reply that still arrives is discarded by the reply slot and cannot
// replace the reason shown here.
void orgHolderInfoFormLO_fundOrgIndustryTop::replyTimeoutSlot()
{
    m_timer->stop();
    m_spinner->stop();
    // No answer in time: the rows of an earlier choice go, the reason is shown.
    clearLists();
    tBtnAttentionDegree->setText(QStringLiteral("--"));
    lblNoData->setText(orginfo::guardTimeoutText());
    // Works on the emptied lists, so it removes the rows and brings up the label with the timeout
    // text.
    showHoldIndustryTop();
    // An empty name tells listeners that the industry announced before no longer holds.
    emit sendBelongIndustryNameSignal(QString());
}

// Sets column widths and a fitting height when the table is resized, and shows the explanation
// when the pointer rests on the info button.
bool orgHolderInfoFormLO_fundOrgIndustryTop::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == twShareholdingTop5 && event->type() == QEvent::Resize) {
        const int w = twShareholdingTop5->width();
        // Six shares that add up to 0.85; the seventh column gets no width here. At 1000 pixels
        // the first two are 120 and 140 wide.
        const double shares[] = {0.12, 0.14, 0.15, 0.15, 0.15, 0.14};
        for (int c = 0; c < 6; ++c)
            twShareholdingTop5->setColumnWidth(c, int(w * shares[c]));
        const QRect g = twShareholdingTop5->geometry();
        // Cuts the height to whole rows of 30 pixels. For 260 the division gives (260 - 37) / 30 =
        // 7, so the table becomes 39 + 210 = 249.
        const int h = 39 + 30 * ((g.height() - 37) / 30);
        // Setting the geometry causes another resize event. That one works out the same height
        // again, as 249 gives 7 rows once more, so the test ends the repetition.
        if (h != g.height())
            twShareholdingTop5->setGeometry(g.x(), g.y(), g.width(), h);
        return false;
    }
    if (watched == pBtnAttention && event->type() == QEvent::ToolTip) {
        // The cast is valid because an event of type ToolTip is a QHelpEvent. The position is
        // global, so it needs no conversion from the button's coordinates.
        const QPoint at = static_cast<QHelpEvent *>(event)->globalPos();
        LumoToolTip::showToolTip(
            at.x(), at.y(), QStringLiteral("温馨提示"),
            {{QStringLiteral("机构对公司重视程度高低是按当前报告期内，最新两期名册（与报告期截止时间最近的名册数据）内产品的基金份额合计变化情况与所持有公司股份合计变化情况对比推断！"), 1},
             {QStringLiteral("以下情况仅代表对数据分析的推测，不代表对应机构的最终意愿！"), 2},
             {QStringLiteral("1、基金份额增加比例小于增持公司股份比例或基金份额减少比例大于减持公司股份比例，则视为重视程度  <font color=blue>提升</font>；"), 2},
             {QStringLiteral("2、基金份额增加比例大于增持公司股份比例或基金份额减少比例小于减持公司股份比例，则视为重视程度  <font color=blue>降低</font>；"), 2},
             {QStringLiteral("3、处于中位数附近时（±10%以内），则视为重视程度  <font color=blue>持平</font>；"), 2}});
    }
    return QWidget::eventFilter(watched, event);
}

void orgHolderInfoFormLO_fundOrgIndustryTop::on_tBtnViewShareholdingChange_clicked()
{
    // The dialog gets the complete list of periods, not the one chosen in the combo box, so it can
    // be opened while a reply is still awaited.
    auto *dialog = new fundOrgRecentlyHoldingChangePopForm(m_code, m_name, QStringLiteral("fundOrg"), m_reportDateList,
                                                           nullptr);
    runDialog(*dialog);
}

void orgHolderInfoFormLO_fundOrgIndustryTop::on_tBtnAttentionDegree_clicked()
{
    // Opens from the degree itself, also when that shows "--", since it needs only the institution
    // and the list of periods.
    auto *dialog = new fundOrgAttentionDegreePopForm(m_code, m_name, QStringLiteral("fundOrg"), m_reportDateList, nullptr);
    runDialog(*dialog);
}
