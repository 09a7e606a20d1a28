/*
 * Shows the companies a fund holds within one industry, ranked by holding value or by main
 * revenue, with the fund's attention degree for the company beside them. Both rankings arrive
 * together through setIndustryHoldingParam, and fundIndustryHoldingReplySlot then draws the one
 * chosen by the two switch buttons; switching redraws from memory without a new request. Changing
 * the industry standard or the report period only emits a signal, and the answer comes back by the
 * same two calls. The page owns the records, and one record may stand in both rankings, so
 * deletion goes through sets. The table cells hold their own values and do not point into the
 * records.
 */
#include "forms/holder/holderinfoformlo_fundindustryholding.h"

#include "DBSrc/dbholderinfo.h"
#include "common/DateHelpers.h"
#include "common/Logger.h"
#include "common/ProductInfoText.h"
#include "common/constants.h"
#include "forms/pagedlist.h"
#include "app/dialogrunner.h"
#include "popForm/fundorgattentiondegreepopform.h"
#include "popForm/fundorgrecentlyholdingchangepopform.h"
#include "framer/comwidgets.h"
#include "framer/servicenotice.h"
#include "framer/waitingspinnerwidget.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSet>
#include <QSpacerItem>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString fontPart()
{
    return QStringLiteral("font-size:") + FONT_SIZE_NORMAL + QStringLiteral(";font-family:'") + FONT_FAMILY
           + QStringLiteral("';");
}

// The two halves of the ranking switch: the chosen half blue on a pale ground, the other grey
// on white; the left half rounds its left corners, the right half its right corners.
QString switchStyle(bool left, bool selected)
{
    // Only the outer corners are rounded; the edges where the two halves meet stay square, so they
    // look like one control.
    const QString corners = left ? QStringLiteral("border-top-left-radius:5px;border-bottom-left-radius:5px;"
                                                  "border-top-right-radius:0px;border-bottom-right-radius:0px;")
                                 : QStringLiteral("border-top-right-radius:5px;border-bottom-right-radius:5px;"
                                                  "border-top-left-radius:0px;border-bottom-left-radius:0px;");
    const QString colours = selected ? QStringLiteral("border:1px solid rgb(16,142,233);color:rgb(16,142,233);"
                                                      "background-color:rgb(247,249,251);")
                                     : QStringLiteral("border:1px solid rgb(231,231,235);color:rgb(85,85,85);"
                                                      "background-color:rgb(255,255,255);");
    return QStringLiteral("QToolButton{") + colours + corners + fontPart() + QStringLiteral("}");
}

const QString kLinkButton = QStringLiteral("QToolButton{border:none;background-color:transparent;color:rgb(16,142,233);")
                            + fontPart() + QStringLiteral("}");

// Reads whole numbers directly and falls back to a double for text with decimals, cutting the
// fraction: "12" and "12.7" both give 12. Empty or unreadable text gives 0.
int integerOf(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok)
        return v;
    const double d = text.trimmed().toDouble(&ok);
    return ok ? int(d) : 0;
}

// Text that is not a plain number becomes 0.0, and that includes one with thousands separators: "
// 35.20 " gives 35.2, "1,234.5" gives 0.
double numberOf(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

} // namespace

holderInfoFormLO_FundIndustryHolding::holderInfoFormLO_FundIndustryHolding(QWidget *parent) : QWidget(parent)
{
    // The widgets must exist before doInit, which fills, styles and connects them.
    buildForm();
    doInit();
}

holderInfoFormLO_FundIndustryHolding::~holderInfoFormLO_FundIndustryHolding()
{
    releaseLists();
    delete m_db;
}

// Serves the destructor and the failure path. Both lists are emptied together, because a pointer
// left in either would dangle once the shared set is deleted.
void holderInfoFormLO_FundIndustryHolding::releaseLists()
{
    // A record may stand in both rankings: each is deleted once.
    const QSet<QCOM_FundHoldCompanyInfoItem *> held =
        QSet<QCOM_FundHoldCompanyInfoItem *>(valueRankCompanyInfoList.begin(), valueRankCompanyInfoList.end())
        + QSet<QCOM_FundHoldCompanyInfoItem *>(revenueRankCompanyInfoList.begin(), revenueRankCompanyInfoList.end());
    qDeleteAll(held);
    valueRankCompanyInfoList.clear();
    revenueRankCompanyInfoList.clear();
}

void holderInfoFormLO_FundIndustryHolding::buildForm()
{
    setObjectName(QStringLiteral("holderInfoFormLO_FundIndustryHolding"));
    resize(876, 320);
    setMinimumSize(876, 320);
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);

    // A gap of constant width; the expanding spacers in the two rows take up the remaining width
    // instead.
    auto fixedSpacer = [](int w) { return new QSpacerItem(w, 20, QSizePolicy::Fixed, QSizePolicy::Minimum); };
    auto *first = new QHBoxLayout;
    first->setSpacing(0);
    const QMargins fm = first->contentsMargins();
    first->setContentsMargins(fm.left(), fm.top(), fm.right(), 5);
    lblIndustryInfo = new QLabel(this);
    lblIndustryInfo->setObjectName(QStringLiteral("lblIndustryInfo"));
    lblIndustryInfo->setMinimumSize(58, 30);
    first->addWidget(lblIndustryInfo);
    first->addItem(fixedSpacer(5));
    cbxIndustryInfo = new QComboBox(this);
    cbxIndustryInfo->setObjectName(QStringLiteral("cbxIndustryInfo"));
    cbxIndustryInfo->setMinimumSize(100, 30);
    first->addWidget(cbxIndustryInfo);
    first->addItem(fixedSpacer(20));
    lblReportDate = new QLabel(this);
    lblReportDate->setObjectName(QStringLiteral("lblReportDate"));
    lblReportDate->setMinimumSize(45, 30);
    first->addWidget(lblReportDate);
    first->addItem(fixedSpacer(5));
    cbxReportDate = new QComboBox(this);
    cbxReportDate->setObjectName(QStringLiteral("cbxReportDate"));
    cbxReportDate->setMinimumSize(100, 30);
    first->addWidget(cbxReportDate);
    first->addItem(fixedSpacer(20));
    lblDistanceDateCountInfo = new QLabel(this);
    lblDistanceDateCountInfo->setObjectName(QStringLiteral("lblDistanceDateCountInfo"));
    lblDistanceDateCountInfo->setMinimumSize(200, 30);
    first->addWidget(lblDistanceDateCountInfo);
    first->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    outer->addLayout(first, 1);

    auto *second = new QHBoxLayout;
    second->setSpacing(0);
    const QMargins sm = second->contentsMargins();
    second->setContentsMargins(sm.left(), 5, sm.right(), 5);
    lblRank = new QLabel(this);
    lblRank->setObjectName(QStringLiteral("lblRank"));
    lblRank->setMinimumSize(58, 30);
    second->addWidget(lblRank);
    second->addItem(fixedSpacer(5));
    btnHoldingMarketValue = new QToolButton(this);
    btnHoldingMarketValue->setObjectName(QStringLiteral("btnHoldingMarketValue"));
    btnHoldingMarketValue->setMinimumSize(100, 30);
    second->addWidget(btnHoldingMarketValue);
    btnMainBusinessIncome = new QToolButton(this);
    btnMainBusinessIncome->setObjectName(QStringLiteral("btnMainBusinessIncome"));
    btnMainBusinessIncome->setMinimumSize(100, 30);
    second->addWidget(btnMainBusinessIncome);
    second->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnInfo = new QPushButton(this);
    btnInfo->setObjectName(QStringLiteral("btnInfo"));
    btnInfo->setMinimumSize(30, 30);
    second->addWidget(btnInfo);
    lblAttentionInfo = new QLabel(this);
    lblAttentionInfo->setObjectName(QStringLiteral("lblAttentionInfo"));
    lblAttentionInfo->setMinimumSize(150, 30);
    second->addWidget(lblAttentionInfo);
    btnImportanceInfo = new QToolButton(this);
    btnImportanceInfo->setObjectName(QStringLiteral("btnImportanceInfo"));
    btnImportanceInfo->setFixedSize(50, 32);
    second->addWidget(btnImportanceInfo);
    second->addItem(fixedSpacer(20));
    btnShowHoldingChange = new QToolButton(this);
    btnShowHoldingChange->setObjectName(QStringLiteral("btnShowHoldingChange"));
    btnShowHoldingChange->setMinimumSize(100, 32);
    second->addWidget(btnShowHoldingChange);
    outer->addLayout(second, 1);

    auto *third = new QVBoxLayout;
    third->setContentsMargins(0, 5, 0, 0);
    twSameIndustryHolding = new COMTableWidget(this);
    twSameIndustryHolding->setObjectName(QStringLiteral("twSameIndustryHolding"));
    twSameIndustryHolding->setColumnCount(7);
    third->addWidget(twSameIndustryHolding);
    // The stretch factors are 1, 1 and 8, so the table gets about eight tenths of the height as
    // far as the minimum sizes allow.
    outer->addLayout(third, 8);
    // Connects the on_..._clicked slots through the object names set above, so it has to come
    // after the last named button. btnInfo has no such slot; its hint comes from the event filter.
    QMetaObject::connectSlotsByName(this);
}

// The order matters here: the boxes are filled before their signals are connected, and the
// database object exists before the day distance is worked out.
void holderInfoFormLO_FundIndustryHolding::doInit()
{
    lblIndustryInfo->setText(QStringLiteral("行业标准"));
    lblReportDate->setText(QStringLiteral("报告期"));
    lblDistanceDateCountInfo->clear();
    lblDistanceDateCountInfo->setTextFormat(Qt::RichText);
    lblRank->setText(QStringLiteral("排名维度"));
    btnHoldingMarketValue->setText(QStringLiteral("持仓市值"));
    btnMainBusinessIncome->setText(QStringLiteral("主营收入"));
    btnShowHoldingChange->setText(QStringLiteral("查看持股变化"));
    btnInfo->setText(QString());
    btnInfo->setIcon(QIcon(QStringLiteral(":/images/infoIcon.png")));
    btnInfo->setStyleSheet(QStringLiteral("QPushButton{border:none;background-color:transparent;}"));
    lblAttentionInfo->setText(QStringLiteral("当前报告期内该基金对公司重视程度"));
    btnImportanceInfo->setText(QString());
    for (QWidget *b : std::initializer_list<QWidget *>{btnHoldingMarketValue, btnMainBusinessIncome, btnShowHoldingChange,
                                                       btnInfo, btnImportanceInfo})
        b->setCursor(Qt::PointingHandCursor);
    for (QLabel *l : {lblIndustryInfo, lblReportDate, lblDistanceDateCountInfo, lblRank, lblAttentionInfo})
        l->setStyleSheet(QSS_LABEL_NO_BORDER);
    btnImportanceInfo->setStyleSheet(kLinkButton);
    btnShowHoldingChange->setStyleSheet(QSS_BUTTON_WHITE);
    // The page starts in the holding value ranking. Only the chosen half is checkable, and
    // marketValueMode reads the mode from that, so style, checkable and checked state must change
    // together.
    btnHoldingMarketValue->setStyleSheet(switchStyle(true, true));
    btnHoldingMarketValue->setCheckable(true);
    btnHoldingMarketValue->setChecked(true);
    btnMainBusinessIncome->setStyleSheet(switchStyle(false, false));
    btnMainBusinessIncome->setCheckable(false);
    for (QComboBox *box : {cbxIndustryInfo, cbxReportDate}) {
        // A styled delegate lets style sheet rules for the items take effect in the drop-down
        // list, which the combo box's default delegate does not fully honour. The box is its
        // parent and deletes it.
        box->setItemDelegate(new QStyledItemDelegate(box));
        box->setStyleSheet(QSS_COMBO);
        // The list lives in a popup window of its own, so its frame and shadow are removed through
        // window flags rather than the style sheet.
        box->view()->window()->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    }

    COMTableWidget *t = twSameIndustryHolding;
    pagedlist::setUpListTable(t);
    pagedlist::setViewLook(t, 37);
    t->setHorizontalHeaderLabels({QStringLiteral("公司名称"), QStringLiteral("基金持仓市值排名"),
                                  QStringLiteral("基金持仓市值(万元)"), QStringLiteral("持仓占基金规模比例(%)"),
                                  QStringLiteral("公司总市值(万元)"), QStringLiteral("公司主营收入排名"),
                                  QStringLiteral("公司主营收入(万元)")});
    // These are the columns filled by numberCell below; the two rank columns, 1 and 5, hold
    // integers and keep the default delegate. Moving a column means changing this list, the
    // headers and the cell order together.
    for (int column : {2, 3, 4, 6})
        t->setItemDelegateForColumn(column, new CTableWidgetSortItemDelegate(2, t));

    // The table is shown whole; the kit gives its columns their shares and cuts it to whole rows.
    m_fit = new PagedList(t, 0, nullptr, this);
    m_fit->setColumnShares({120, 140, 150, 150, 150, 140});
    m_fit->setWholeRows(37);
    // The filter catches the tooltip event of this button, which eventFilter turns into the hint
    // with several lines.
    btnInfo->installEventFilter(this);
    // Needed by initDateDiffInfo, called just below. It is created without a parent, so the
    // destructor deletes it.
    m_db = new dbHolderInfo;
    initIndustryStandard();
    initReportDate();
    initDateDiffInfo();
    // Only now: filling the boxes asks for nothing.
    connect(cbxIndustryInfo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &holderInfoFormLO_FundIndustryHolding::refreshIndustryInfo);
    connect(cbxReportDate, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &holderInfoFormLO_FundIndustryHolding::refreshIndustryInfo);

    // The page counts as waiting from its construction until the first reply or failure stops the
    // spinner.
    m_spinner = new WaitingSpinnerWidget(this, true, true);
    m_spinner->start();
}

// The number stored with each entry, not its visible text, is what goes into a request: the first
// entry sends "2", the second "4".
void holderInfoFormLO_FundIndustryHolding::initIndustryStandard()
{
    cbxIndustryInfo->addItem(QStringLiteral("申万二级"), 2);
    cbxIndustryInfo->addItem(QStringLiteral("证监会二级"), 4);
    cbxIndustryInfo->setCurrentIndex(0);
}

void holderInfoFormLO_FundIndustryHolding::initReportDate()
{
    // Kept as a member because both pop-ups are given the whole list of periods, not just the one
    // chosen in the box.
    m_reportDates = industryReportDates(reportPeriodToday());
    cbxReportDate->addItems(m_reportDates);
    cbxReportDate->setCurrentIndex(0);
}

void holderInfoFormLO_FundIndustryHolding::initDateDiffInfo()
{
    // value(0) yields an empty string when the database has no dates, where at(0) or first() would
    // fail on an empty list.
    const QString newest = m_db->getDateList().value(0);
    lblDistanceDateCountInfo->setText(reportDayDistanceText(cbxReportDate->currentText(), newest));
}

// Runs on a change of either box and sends both current values, so the receiver need not remember
// the other one. With the second standard chosen it emits "4" and the selected period. The
// distance text changes at once, while the table keeps its old rows until the reply; the spinner
// is started separately, by reStartWaiting.
void holderInfoFormLO_FundIndustryHolding::refreshIndustryInfo()
{
    initDateDiffInfo();
    emit sendRefreshIndustryDatasToMainSignal(QString::number(cbxIndustryInfo->currentData().toInt()),
                                              cbxReportDate->currentText());
}

// Takes over both lists but draws nothing; the rows change with the next call of
// showIndustryHoldingList. The strings and lists are replaced together, so the highlighted company
// and the rankings belong to the same reply.
void holderInfoFormLO_FundIndustryHolding::setIndustryHoldingParam(
    const QString &stockCode, const QString &holderId, const QString &code, const QString &name,
    const QString &industryName, const QString &degree, const QList<QCOM_FundHoldCompanyInfoItem *> &byValue,
    const QList<QCOM_FundHoldCompanyInfoItem *> &byRevenue)
{
    // Handing back the same lists deletes nothing, and building the sets is skipped.
    if (byValue != valueRankCompanyInfoList || byRevenue != revenueRankCompanyInfoList) {
        const QSet<QCOM_FundHoldCompanyInfoItem *> kept = QSet<QCOM_FundHoldCompanyInfoItem *>(byValue.begin(), byValue.end())
                                                          + QSet<QCOM_FundHoldCompanyInfoItem *>(byRevenue.begin(), byRevenue.end());
        const QSet<QCOM_FundHoldCompanyInfoItem *> held =
            QSet<QCOM_FundHoldCompanyInfoItem *>(valueRankCompanyInfoList.begin(), valueRankCompanyInfoList.end())
            + QSet<QCOM_FundHoldCompanyInfoItem *>(revenueRankCompanyInfoList.begin(), revenueRankCompanyInfoList.end());
        // Going through a set visits a shared record once. Holding A and B by value and B and C by
        // revenue, and given B by value and D by revenue, this deletes A and C and keeps B.
        for (QCOM_FundHoldCompanyInfoItem *old : held)
            if (!kept.contains(old))
                delete old;
    }
    sStockCode = stockCode;
    sHolderId = holderId;
    securityCode = code;
    securityName = name;
    sBelongIndustryName = industryName;
    sImportanceDegree = degree;
    valueRankCompanyInfoList = byValue;
    revenueRankCompanyInfoList = byRevenue;
}

// Removes a failure notice left from the last request, so that an old reason does not stand under
// the new wait. The rows and the degree stay as they are.
void holderInfoFormLO_FundIndustryHolding::reStartWaiting()
{
    servicenotice::hide(twSameIndustryHolding);
    m_spinner->start();
}

bool holderInfoFormLO_FundIndustryHolding::isWaiting() const
{
    return m_spinner->isSpinning();
}

// Checkable is tested as well as checked because the switch marks the half not chosen by making it
// uncheckable. The two click slots are the only other places that change this state after doInit.
bool holderInfoFormLO_FundIndustryHolding::marketValueMode() const
{
    return btnHoldingMarketValue->isCheckable() && btnHoldingMarketValue->isChecked();
}

// Expects setIndustryHoldingParam to have run for this reply; otherwise it draws the previous
// records again. The notice is hidden here too, for a reply that was not preceded by
// reStartWaiting.
void holderInfoFormLO_FundIndustryHolding::fundIndustryHoldingReplySlot()
{
    m_spinner->stop();
    servicenotice::hide(twSameIndustryHolding);
    showIndustryHoldingList();
}

void holderInfoFormLO_FundIndustryHolding::showServiceFailure(const QString &text)
{
    m_spinner->stop();
    // The records go before the redraw, so showIndustryHoldingList finds both rankings empty and
    // leaves a table without rows under the notice.
    releaseLists();
    sImportanceDegree.clear();
    showIndustryHoldingList();
    // No degree was read: "--" would read as a fund without one.
    btnImportanceInfo->setText(QString());
    servicenotice::show(twSameIndustryHolding, text);
}

void holderInfoFormLO_FundIndustryHolding::on_btnHoldingMarketValue_clicked()
{
    btnHoldingMarketValue->setStyleSheet(switchStyle(true, true));
    btnHoldingMarketValue->setCheckable(true);
    // Needed even if this half was already chosen: a click on a checked, checkable button unchecks
    // it before clicked is emitted, and marketValueMode would then report the other ranking.
    btnHoldingMarketValue->setChecked(true);
    btnMainBusinessIncome->setStyleSheet(switchStyle(false, false));
    btnMainBusinessIncome->setCheckable(false);
    showIndustryHoldingList();
}

// The mirror of the slot above. Making the value half uncheckable also clears its checked state,
// which turns marketValueMode false before the redraw.
void holderInfoFormLO_FundIndustryHolding::on_btnMainBusinessIncome_clicked()
{
    btnHoldingMarketValue->setStyleSheet(switchStyle(true, false));
    btnHoldingMarketValue->setCheckable(false);
    btnMainBusinessIncome->setStyleSheet(switchStyle(false, true));
    btnMainBusinessIncome->setCheckable(true);
    btnMainBusinessIncome->setChecked(true);
    showIndustryHoldingList();
}

// Rebuilds the whole table from the ranking in force. It is the common end of a reply, a failure
// and a switch of ranking, so it has to cope with empty lists and an empty degree.
void holderInfoFormLO_FundIndustryHolding::showIndustryHoldingList()
{
    btnImportanceInfo->setText(sImportanceDegree.isEmpty() ? QStringLiteral("--") : sImportanceDegree);
    COMTableWidget *t = twSameIndustryHolding;
    t->clearContents();
    // Sorting stays off while the cells are set. Otherwise filling the sort column would move the
    // row at once, and the remaining cells of that company would land in another row.
    t->setSortingEnabled(false);
    const bool byValue = marketValueMode();
    const QList<QCOM_FundHoldCompanyInfoItem *> &rows = byValue ? valueRankCompanyInfoList : revenueRankCompanyInfoList;
    // Chooses the column that sorting uses when it is enabled again below: 1 is the holding value
    // rank, 5 the revenue rank. Ascending order puts rank 1 at the top.
    t->horizontalHeader()->setSortIndicator(byValue ? 1 : 5, Qt::AscendingOrder);
    t->setRowCount(rows.size());
    const QColor own(243, 255, 255);
    for (int r = 0; r < rows.size(); ++r) {
        const QCOM_FundHoldCompanyInfoItem *c = rows.at(r);
        t->setRowHeight(r, 30);
        QList<QTableWidgetItem *> cells;
        auto *name = new QTableWidgetItem(c->companyName);
        name->setToolTip(c->companyName);
        name->setTextAlignment(Qt::AlignCenter);
        cells << name;
        // The number is stored as an integer, not as text, so ranks sort by value: 9 comes before
        // 10, while as text "10" would come before "9".
        auto integerCell = [](const QString &text) {
            auto *item = new QTableWidgetItem;
            item->setData(Qt::DisplayRole, integerOf(text));
            item->setTextAlignment(Qt::AlignCenter);
            return item;
        };
        // Stored as a double for the same reason, so that a click on the header sorts amounts by
        // size.
        auto numberCell = [](const QString &text) {
            auto *item = new QTableWidgetItem;
            item->setData(Qt::DisplayRole, numberOf(text));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            return item;
        };
        // The order must follow the header labels: rank, value, share of the fund, total market
        // value, revenue rank, revenue, after the name in column 0.
        cells << integerCell(c->positionRank) << numberCell(c->positionValue) << numberCell(c->positionRatio)
              << numberCell(c->totalMarketCapitalisation) << integerCell(c->mainRevenueRank) << numberCell(c->mainRevenue);
        // The company this page was opened for is recognised by stock code, not by name, and its
        // whole row gets the pale ground.
        const bool highlighted = c->stockCode == sStockCode;
        for (int col = 0; col < cells.size(); ++col) {
            if (highlighted)
                cells.at(col)->setBackground(own);
            // The table owns the cell from here on and deletes it on the next clearContents.
            t->setItem(r, col, cells.at(col));
        }
    }
    // Enabling sorting sorts at once by the indicator set above, so the rank column decides the
    // final order, not the order of the list. A rank that could not be read counts as 0 and comes
    // before rank 1.
    t->setSortingEnabled(true);
    // Comes after the sort, so the selection falls on the first company of the ranking and not on
    // the first one filled in. With no rows it does nothing.
    t->selectRow(0);
}

// Explanatory text only: the degree shown on the page comes ready-made through
// setIndustryHoldingParam, so editing these rules changes no result. As an example of rule 1, fund
// units up 5% against a stake up 30% read as raised attention.
QList<ToolTipLine> holderInfoFormLO_FundIndustryHolding::attentionHintLines()
{
    return {{QStringLiteral("基金对公司重视程度高低是按当前报告期内，最新两期时间（与报告期截止时间最近的名册数据）的基金份额变化情况与所持有公司股份变化情况对比推断！"), 1},
            {QStringLiteral("以下情况仅代表对数据分析的推测，不代表对应机构的最终意愿！"), 2},
            {QStringLiteral("1、基金份额增加比例小于增持公司股份比例或基金份额减少比例大于减持公司股份比例，则视为重视程度  <font color=blue>提升</font>；"), 2},
            {QStringLiteral("2、基金份额增加比例大于增持公司股份比例或基金份额减少比例小于减持公司股份比例，则视为重视程度  <font color=blue>降低</font>；"), 2},
            {QStringLiteral("3、处于中位数附近时（±10%以内），则视为重视程度  <font color=blue>持平</font>；"), 2}};
}

// Shows the hint at the mouse position but does not consume the event; the base class returns
// false, so the button still receives it.
bool holderInfoFormLO_FundIndustryHolding::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == btnInfo && event->type() == QEvent::ToolTip) {
        const QPoint at = QCursor::pos();
        LumoToolTip::showToolTip(at.x(), at.y(), QStringLiteral("温馨提示"), attentionHintLines());
    }
    return QWidget::eventFilter(watched, event);
}

// The fund's attention degree and its holding over the report periods, beside the register's
// own holding of the fund holder.
void holderInfoFormLO_FundIndustryHolding::on_btnImportanceInfo_clicked()
{
    // Passes every report period on offer, whatever the box shows, together with the holder's id.
    // There is no parent widget, so this page does not delete the dialog.
    auto *dialog = new fundOrgAttentionDegreePopForm(securityCode, securityName, QStringLiteral("fund"), m_reportDates,
                                                     sHolderId, nullptr);
    runDialog(*dialog); // the pop-up deletes itself when closed
}

void holderInfoFormLO_FundIndustryHolding::on_btnShowHoldingChange_clicked()
{
    // Takes the same arguments as the attention pop-up, so both describe the same fund, holder and
    // periods.
    auto *dialog = new fundOrgRecentlyHoldingChangePopForm(securityCode, securityName, QStringLiteral("fund"),
                                                           m_reportDates, sHolderId, nullptr);
    runDialog(*dialog); // the pop-up deletes itself when closed
}
