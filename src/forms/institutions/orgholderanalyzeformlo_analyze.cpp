/*
 * Compares institutional shareholdings between two register dates in a list of institutions with a
 * total row, a list of one institution's holders and a line chart. doInit reads the dates and
 * categories, fills the lists, loads the chart page and then connects the filters. A search reads
 * everything first and replaces the shown records, share totals and dividend factors together, or
 * leaves them alone when a read fails; m_listRead tells the other methods whether there is a list
 * to work from. The selected row steers the detail list and the chart, which is redrawn through
 * the renderLineChart signal of m_chartBridge.
 */
#include "forms/institutions/orgholderanalyzeformlo_analyze.h"

#include "DBSrc/dbadvancesearch.h"
#include "DBSrc/dbfundproductinfotable.h"
#include "DBSrc/dbhealth.h"
#include "DBSrc/dbunmatchedorgholder.h"
#include "InterfaceHttps/lumofundproduct.h"
#include "common/AppConfig.h"
#include "common/ChartPictureName.h"
#include "common/ChartScripts.h"
#include "common/Messages.h"
#include "common/Logger.h"
#include "common/OrgHolderAnalyze.h"
#include "common/Prompt.h"
#include "common/RatioText.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "forms/holdertablink.h"
#include "forms/pagedlist.h"
#include "forms/institutions/unmatchedorgholderhintpopform.h"
#include "forms/orginfoopener.h"
#include "forms/rangechartkit.h"
#include "forms/search/searchtagrow.h"
#include "framer/checkboxcombo.h"
#include "framer/comwidgets.h"
#include "framer/lumotagbutton.h"
#include "framer/pageframe.h"
#include "platform/webview/document.h"
#include "platform/webview/webaxwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// eventFilter computes with these two heights to end a list on a whole row, so they must match the
// heights the rows and header are really given.
constexpr int kRowHeight = 30;
constexpr int kHeaderHeight = 37;
// Width of the tick image in the style sheets below, written there as 14px; checkBoxStyle centres
// by it.
constexpr int kIndicator = 14;
// Stands for a figure that is absent. setFigureCells also compares it with the text from
// orgholder::listRatio, so the two spellings have to stay equal.
const QString kMissing = QStringLiteral("--");
const QColor kLinkColour(16, 142, 233);

using pageframe::named;
using pageframe::placed;

QTableWidgetItem *numberItem(qint64 value, int alignment, bool withTip)
{
    auto *item = new QTableWidgetItem;
    // The value is stored as a number, not as text, so that sorting goes by size: as text, 9 would
    // come after 10.
    item->setData(Qt::DisplayRole, QVariant::fromValue<qlonglong>(value));
    item->setTextAlignment(alignment);
    if (withTip)
        item->setToolTip(formatThousands(QString::number(value), 0));
    return item;
}

QTableWidgetItem *textItem(const QString &text, int alignment)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    return item;
}

// Columns 4 and 7 (holding) and 5 and 8 (ratio) of both lists.
void setFigureCells(QTableWidget *t, int row, qint64 p1, qint64 p2, const QString &total1, const QString &total2,
                    bool withTip)
{
    const int right = int(Qt::AlignRight | Qt::AlignVCenter);
    // A holding of 0 becomes the dash text, so a holder who is absent on one date shows "--"
    // instead of 0.
    const auto holding = [&](int column, qint64 value) {
        if (value == 0)
            t->setItem(row, column, textItem(kMissing, right));
        else
            t->setItem(row, column, numberItem(value, right, withTip));
    };
    const auto ratio = [&](int column, qint64 value, const QString &total) {
        // listRatio decides from the holding and the share total of its date whether there is a
        // ratio. Its text is turned into a number for the cell so that the column sorts by size.
        const QString text = orgholder::listRatio(value, total);
        if (text == kMissing) {
            t->setItem(row, column, textItem(kMissing, right));
        } else {
            auto *item = new QTableWidgetItem;
            item->setData(Qt::DisplayRole, parseDecimalText(text));
            item->setTextAlignment(right);
            t->setItem(row, column, item);
        }
    };
    holding(4, p1);
    ratio(5, p1, total1);
    holding(7, p2);
    ratio(8, p2, total2);
}

// Shared set-up of both lists. It relies on their common layout: figures in columns 4 to 8 and two
// hidden columns at the end, so a list with other columns cannot use it unchanged.
void setupList(COMTableWidget *t, const QStringList &headers, int linkColumn, bool userResizable)
{
    t->setColumnCount(headers.size());
    t->setHorizontalHeaderLabels(headers);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pagedlist::setUpListTable(t, userResizable ? QHeaderView::Interactive : QHeaderView::Fixed);
    QHeaderView *header = t->horizontalHeader();
    header->setFixedHeight(kHeaderHeight);
    header->setStyleSheet(QSS_HEADER_37_BOLD);
    t->setIconSize(QSize(300, 200));
    t->setHyperlinkColumn(linkColumn);
    // Ratios always with their two decimals ("8.00", not "8").
    pagedlist::setSortedList(t, 4, {4, 6, 7}, {5, 8});
    t->setStyleSheet(QSS_TABLE_VIEW);
    t->verticalScrollBar()->setStyleSheet(QSS_VSCROLL_HEADER_37);
    // The hidden columns carry the ids that a click needs to open a tab. They sit in the row
    // itself, so they stay with it when the list is sorted.
    t->setColumnHidden(9, true);
    t->setColumnHidden(10, true);
    t->setSortingEnabled(true);
    t->sortByColumn(4, Qt::DescendingOrder);
}

} // namespace

orgHolderAnalyzeFormLO_Analyze::orgHolderAnalyzeFormLO_Analyze(QTabWidget *tabWidget, bool showUnmatchedHint,
                                                               QWidget *parent)
    : QWidget(parent), m_tabWidget(tabWidget)
{
    LOG_START("Param:%d", int(showUnmatchedHint));
    buildForm();
    // doInit reads through m_query and passes m_productTypes to the first search, so these are set
    // before it runs.
    m_fundProductTable = new dbFundProductInfoTable(this);
    m_fundProductClient = new LumoFundProduct(this);
    m_query = new dbOrgHolderAnalyze;
    m_productTypes = QStringLiteral("全部");
    doInit();
    // The filter goes on after doInit, because eventFilter uses selectAllBox, which doInit creates
    // through initInstitutionTable.
    twFundCompanyList->installEventFilter(this);
    twFundDetailList->installEventFilter(this);
    if (showUnmatchedHint) {
        const QList<QCOM_UnmatchedHolderItem *> holders = dbUnmatchedOrgHolder::GetUnmatchedOrgHolderList();
        if (!holders.isEmpty()) {
            auto *hint = new unmatchedOrgHolderHintPopForm(holders, nullptr);
            connect(hint, &unmatchedOrgHolderPopFormBase::uploadUnmatchedHoldersSignal, this,
                    &orgHolderAnalyzeFormLO_Analyze::uploadUnmatchedHoldersSlot);
            // The hint is the context object, so the connection ends with it. The failure is read
            // from the client when the signal arrives, not when the connection is made.
            connect(m_fundProductClient, &LumoFundProduct::saveFundProductFinishedSignal, hint,
                    [hint, client = m_fundProductClient] { hint->uploadUnmatchedHoldersFinishedSlot(client->lastFailure()); });
            connect(hint, &unmatchedOrgHolderPopFormBase::clearSendRequestCountSignal, this,
                    &orgHolderAnalyzeFormLO_Analyze::clearSendRequestCountSlot);
            connect(hint, &unmatchedOrgHolderPopFormBase::openHolderInfoTabSignal, this,
                    &orgHolderAnalyzeFormLO_Analyze::openHolderInfoTabSlot);
            // The page goes before the hint: the hint must not call a page that is gone.
            connect(this, &QObject::destroyed, hint, &QObject::deleteLater);
            hint->show();
        }
        qDeleteAll(holders);
    }
    if (g_appConfig) {
        // Option names that could not be read leave those read before.
        const dbhealth::ReadWatch reading;
        const auto options = dbAdvanceSearch().getProjectMap();
        if (!reading.failed())
            g_appConfig->searchOptionMap = options;
    }
    LOG_END("%s", "");
}

orgHolderAnalyzeFormLO_Analyze::~orgHolderAnalyzeFormLO_Analyze()
{
    // Neither of these was given a parent, so they are deleted by hand here.
    delete m_chartBridge;
    delete m_query;
}

// Creates and places the widgets; nearly all texts, styles and data come later from doInit. Object
// names matter here: doInit finds tagHLayout by name, and the on_..._clicked and on_axWidget_...
// slots are connected by name.
void orgHolderAnalyzeFormLO_Analyze::buildForm()
{
    const pageframe::Frame frame = pageframe::lay(this, QStringLiteral("orgHolderAnalyzeFormLO_Analyze"), 1097, 1050,
                                                   QStringLiteral("backgroundWidget"), QStringLiteral("verticalLayout_3"),
                                                   QStringLiteral("verticalLayout_2"));
    QWidget *background = frame.background;
    QVBoxLayout *rows = frame.rows;

    // Row 0: filters, behaviours and tags.
    auto *row0 = new QVBoxLayout;
    row0->setSpacing(0);
    auto *filters = new QHBoxLayout;
    filters->setSpacing(0);
    filters->setContentsMargins(10, 0, 0, 0);
    lblFund = named<QLabel>(background, "lblFund");
    lblFund->setFixedSize(70, 32);
    cbxFundType = named<CheckboxCombo>(background, "cbxFundType");
    cbxFundType->setFixedSize(110, 32);
    lblCurrentDate = named<QLabel>(background, "lblCurrentDate");
    lblCurrentDate->setFixedSize(45, 32);
    cbxCurrentDate = named<QComboBox>(background, "cbxCurrentDate");
    cbxCurrentDate->setFixedSize(110, 32);
    lblCompareDate = named<QLabel>(background, "lblCompareDate");
    lblCompareDate->setFixedSize(60, 32);
    cbxCompareDate = named<QComboBox>(background, "cbxCompareDate");
    cbxCompareDate->setFixedSize(110, 32);
    txtSearchArea = named<QLineEdit>(background, "txtSearchArea");
    txtSearchArea->setMinimumSize(200, 32);
    txtSearchArea->setMaximumSize(240, 32);
    advanceSearch = named<QPushButton>(background, "advanceSearch");
    advanceSearch->setMinimumSize(80, 32);
    defaultSearch = named<QPushButton>(background, "defaultSearch");
    defaultSearch->setMinimumSize(80, 32);
    btnUnmatchedHolder = named<QToolButton>(background, "btnUnmatchedHolder");
    btnUnmatchedHolder->setFixedSize(120, 32);
    for (QLabel *l : {lblFund, lblCurrentDate, lblCompareDate})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    filters->addWidget(lblFund);
    filters->addWidget(cbxFundType);
    filters->addSpacing(10);
    filters->addWidget(lblCurrentDate);
    filters->addWidget(cbxCurrentDate);
    filters->addSpacing(10);
    filters->addWidget(lblCompareDate);
    filters->addWidget(cbxCompareDate);
    filters->addSpacing(10);
    filters->addWidget(txtSearchArea);
    filters->addSpacing(10);
    filters->addWidget(advanceSearch);
    filters->addSpacing(10);
    filters->addWidget(defaultSearch);
    filters->addSpacing(10);
    filters->addWidget(btnUnmatchedHolder);
    filters->addStretch(1);
    row0->addLayout(filters, 1);
    auto *behaviours = new QHBoxLayout;
    behaviours->setSpacing(0);
    behaviours->setContentsMargins(10, 5, 0, 5);
    auto *widget2 = named<QWidget>(background, "widget_2");
    widget2->setFixedSize(570, 32);
    lblBehavior = placed<QLabel>(widget2, "lblBehavior", 0, 0, 61, 32);
    cbxStable = placed<QCheckBox>(widget2, "cbxStable", 70, 6, 70, 21);
    cbxIn = placed<QCheckBox>(widget2, "cbxIn", 156, 6, 70, 21);
    cbxOut = placed<QCheckBox>(widget2, "cbxOut", 244, 6, 70, 21);
    cbxAdd = placed<QCheckBox>(widget2, "cbxAdd", 331, 6, 70, 21);
    cbxMinus = placed<QCheckBox>(widget2, "cbxMinus", 417, 6, 70, 21);
    lblTag = placed<QLabel>(widget2, "lblTag", 502, 0, 71, 32);
    behaviours->addWidget(widget2);
    auto *tagHLayout = new QHBoxLayout;
    tagHLayout->setObjectName(QStringLiteral("tagHLayout"));
    behaviours->addLayout(tagHLayout, 1);
    row0->addLayout(behaviours, 1);
    rows->addLayout(row0);

    // Row 1: institution list, total row, hint and the selected-institution export.
    auto *row1 = new QVBoxLayout;
    row1->setSpacing(3);
    row1->setContentsMargins(10, 0, 10, 0);
    twFundCompanyList = named<COMTableWidget>(background, "twFundCompanyList");
    twFundCompanyList->setFixedHeight(219);
    twFundCompanyTotalList = named<COMTableWidget>(background, "twFundCompanyTotalList");
    twFundCompanyTotalList->setFixedHeight(30);
    auto *exportRow = new QHBoxLayout;
    exportRow->setSpacing(0);
    exportRow->setContentsMargins(0, 5, 0, 0);
    lblHint = named<QLabel>(background, "lblHint");
    lblHint->setFixedSize(400, 28);
    progressBarForOrg = named<QProgressBar>(background, "progressBarForOrg");
    progressBarForOrg->setFixedSize(200, 17);
    btnExportOrgInfo = named<QToolButton>(background, "btnExportOrgInfo");
    btnExportOrgInfo->setMinimumSize(100, 32);
    exportRow->addWidget(lblHint);
    exportRow->addStretch(1);
    exportRow->addWidget(progressBarForOrg);
    exportRow->addSpacing(10);
    exportRow->addWidget(btnExportOrgInfo);
    row1->addWidget(twFundCompanyList, 8);
    row1->addWidget(twFundCompanyTotalList, 1);
    row1->addLayout(exportRow, 1);
    rows->addLayout(row1, 2);

    // Row 2: chart options.
    auto *row2 = new QHBoxLayout;
    rangechart::OptionsLook optionsLook;
    optionsLook.margins = QMargins(20, 15, 10, 0);
    optionsLook.hintWidth = 340;
    optionsLook.priceChoice = true;
    const rangechart::Options options = rangechart::buildOptions(background, row2, optionsLook);
    rdoNoShowDatas = options.hideLabels;
    rdoShowDatas = options.showLabels;
    lblShowDataInfo = options.hint;
    rdoNoRepairQuities = options.noAdjustment;
    rdoBefRepairQuities = options.forward;
    rdoAftRepairQuities = options.backward;
    rows->addLayout(row2);

    // Row 3: the chart.
    auto *row3 = new QVBoxLayout;
    row3->setSpacing(0);
    axWidget = named<WebAxWidget>(background, "axWidget");
    axWidget->setControl(QStringLiteral("{8856f961-340a-11d0-a96b-00c04fd705a2}"));
    // The line chart does nothing with the wheel; it scrolls the page across it.
    axWidget->setWheelScrollsAround(true);
    row3->addWidget(axWidget);
    rows->addLayout(row3, 6);

    // Row 4: title of the detail list.
    auto *row4 = new QHBoxLayout;
    row4->setSpacing(0);
    row4->setContentsMargins(10, 10, 0, 10);
    lblCompanyDetailTitle = named<QLabel>(background, "lblCompanyDetailTitle");
    lblCompanyDetailTitle->setMinimumSize(80, 20);
    lblCompanyDetailTitle->setMaximumHeight(30);
    row4->addWidget(lblCompanyDetailTitle);
    row4->addStretch(1);
    rows->addLayout(row4);

    // Row 5: the detail list.
    auto *row5 = new QVBoxLayout;
    row5->setContentsMargins(10, 0, 10, 0);
    twFundDetailList = named<COMTableWidget>(background, "twFundDetailList");
    twFundDetailList->setFixedHeight(219);
    row5->addWidget(twFundDetailList);
    rows->addLayout(row5, 2);

    // Row 6: the export of all institutions.
    auto *row6 = new QHBoxLayout;
    row6->setSpacing(0);
    row6->setContentsMargins(10, 5, 10, 0);
    row6->addStretch(8);
    progressBar = named<QProgressBar>(background, "progressBar");
    progressBar->setFixedSize(200, 17);
    btnExportExcel = named<QToolButton>(background, "btnExportExcel");
    btnExportExcel->setMinimumSize(101, 32);
    row6->addWidget(progressBar);
    row6->addSpacing(10);
    row6->addWidget(btnExportExcel, 1);
    rows->addLayout(row6);

    QFont font(QStringLiteral("微软雅黑"), 11);
    for (QWidget *w : std::initializer_list<QWidget *>{lblBehavior, cbxStable, cbxIn, cbxOut, cbxAdd, cbxMinus, lblTag})
        w->setFont(font);
    lblBehavior->setText(QStringLiteral("行为特征"));

    // Connects slots named after an object and its signal to the children made above. It has to
    // come after them, and renaming a widget or a slot breaks the link without a compile error.
    QMetaObject::connectSlotsByName(this);
}

// Fills the frame from buildForm. The order is part of the logic: box entries before the first
// search, page fillers before the lists are shown, the chart bridge connected before the chart
// page loads, and the filters connected after the boxes have their first values.
void orgHolderAnalyzeFormLO_Analyze::doInit()
{
    // 1. and 2. Looks, the category box.
    setStyleSheet(QStringLiteral("QWidget#widget{background-color:white;}"));
    for (QLabel *l : {lblFund, lblCurrentDate, lblCompareDate, lblBehavior, lblTag})
        l->setStyleSheet(QSS_LABEL);
    lblCompanyDetailTitle->setStyleSheet(QSS_LABEL_NO_BORDER);
    lblFund->setText(QStringLiteral("机构类型："));
    for (QComboBox *box : std::initializer_list<QComboBox *>{cbxFundType, cbxCurrentDate, cbxCompareDate}) {
        box->setItemDelegate(new QStyledItemDelegate(box));
        box->setStyleSheet(QSS_COMBO);
    }

    // 3. and 4. Dates and the search box with its icon button.
    lblCurrentDate->setText(QStringLiteral("本期："));
    lblCompareDate->setText(QStringLiteral("对比期："));
    txtSearchArea->setPlaceholderText(QStringLiteral("请输入机构名称进行检索"));
    txtSearchArea->setStyleSheet(QSS_LINE_EDIT);
    searchIconButton = new QToolButton(txtSearchArea);
    searchIconButton->setObjectName(QStringLiteral("searchIconButton"));
    searchIconButton->setFixedSize(16, txtSearchArea->sizeHint().height());
    searchIconButton->setIcon(QIcon(QStringLiteral(":/images/search.png")));
    searchIconButton->setFocusPolicy(Qt::NoFocus);
    searchIconButton->setCursor(Qt::PointingHandCursor);
    searchIconButton->setStyleSheet(QStringLiteral("QToolButton{border:0px;background:transparent;}"));
    auto *inner = new QHBoxLayout(txtSearchArea);
    inner->addStretch(1);
    inner->addWidget(searchIconButton);
    inner->setContentsMargins(0, 0, 4, 0);
    txtSearchArea->setTextMargins(0, 1, 16, 1);
    connect(searchIconButton, &QToolButton::clicked, this, &orgHolderAnalyzeFormLO_Analyze::doSearchByOrgName);

    // 5. Buttons.
    defaultSearch->setText(QStringLiteral("清空检索"));
    defaultSearch->setStyleSheet(QSS_BUTTON_WHITE);
    advanceSearch->setText(QStringLiteral("高级检索"));
    advanceSearch->setIcon(QIcon(QStringLiteral(":/images/advanceSearchIcon.png")));
    advanceSearch->setStyleSheet(QSS_BUTTON_WHITE);
    btnUnmatchedHolder->setText(QStringLiteral("查看未匹配股东"));
    btnUnmatchedHolder->setStyleSheet(QSS_BUTTON_BLUE_OUTLINE);

    // 6. Behaviours.
    const struct { QCheckBox *box; const char *text; const char *icon; } boxes[] = {
        {cbxStable, "稳定", ":/images/stabilize.png"}, {cbxIn, "新进", ":/images/new.png"},
        {cbxOut, "退出", ":/images/exit.png"},         {cbxAdd, "增持", ":/images/add.png"},
        {cbxMinus, "减持", ":/images/minus.png"}};
    for (const auto &b : boxes) {
        b.box->setText(QString::fromUtf8(b.text));
        b.box->setIcon(QIcon(QLatin1String(b.icon)));
        // The filters are not connected yet, so ticking the boxes starts no search.
        b.box->setChecked(true);
        b.box->setStyleSheet(QSS_CHECK_BOX_PLAIN);
    }
    lblTag->setText(QStringLiteral("常用检索："));

    // 7. Saved-search tags.
    m_tagRow = new SearchTagRow(findChild<QHBoxLayout *>(QStringLiteral("tagHLayout")), lblTag,
                                SEARCH_BELONGED_INSTITUTION, this);
    connect(m_tagRow, &SearchTagRow::tagTriggered, this, &orgHolderAnalyzeFormLO_Analyze::tagEvent);
    m_tagRow->loadSearchTags();
    m_tagRow->showSearchTags();

    // 8. Export row.
    for (QProgressBar *bar : {progressBar, progressBarForOrg}) {
        bar->setStyleSheet(QSS_PROGRESS_BAR);
        bar->setValue(0);
        bar->hide();
    }
    btnExportOrgInfo->setText(QStringLiteral("导出所选机构"));
    btnExportExcel->setText(QStringLiteral("导出全体机构"));
    for (QToolButton *b : {btnExportOrgInfo, btnExportExcel})
        b->setStyleSheet(QSS_BUTTON_BLUE);
    const QList<QWidget *> pointing{advanceSearch, defaultSearch, btnUnmatchedHolder, btnExportOrgInfo, btnExportExcel,
                                    cbxStable, cbxIn, cbxOut, cbxAdd, cbxMinus, rdoNoShowDatas, rdoShowDatas,
                                    rdoNoRepairQuities, rdoBefRepairQuities, rdoAftRepairQuities};
    for (QWidget *w : pointing)
        w->setCursor(Qt::PointingHandCursor);

    // 9. Lists.
    initInstitutionTable();
    initDetailTable();

    // 10. Chart options.
    for (QRadioButton *r : {rdoNoShowDatas, rdoShowDatas, rdoNoRepairQuities, rdoBefRepairQuities, rdoAftRepairQuities})
        r->setStyleSheet(QSS_RADIO_BUTTON);
    rdoNoShowDatas->setText(QStringLiteral("隐藏数据"));
    // setChecked emits no clicked signal, so choosing the defaults does not run the on_rdo...
    // slots; they are expected to agree with the first values of m_dataLabelMode and
    // m_priceAdjustMode.
    rdoNoShowDatas->setChecked(true);
    rdoShowDatas->setText(QStringLiteral("显示数据"));
    lblShowDataInfo->setText(QStringLiteral("（ 期数过多易使显示数据重叠，请根据实际情况调整期数。）"));
    lblShowDataInfo->setStyleSheet(QStringLiteral("color:rgb(85,85,85);font-size:12px;font-Family:'微软雅黑';"));
    rdoNoRepairQuities->setText(QStringLiteral("不复权"));
    rdoNoRepairQuities->setChecked(true);
    rdoBefRepairQuities->setText(QStringLiteral("前复权"));
    rdoAftRepairQuities->setText(QStringLiteral("后复权"));

    // 11. The institution categories, product types and dates.
    readBoxEntries();

    // 12. Chart bridge.
    m_chartBridge = new Document;
    // Redraws go through this signal, whether a click, an option button or the chart page's load
    // asks for them. The connection is direct, so an emit returns after buildLineChart has
    // finished.
    connect(m_chartBridge, &Document::renderLineChart, this, &orgHolderAnalyzeFormLO_Analyze::buildLineChart);

    // 13. Lists and totals, each list a page at a time.
    m_institutionPages = new PagedList(
        twFundCompanyList, FirstPageRows,
        [this](int row, bool) { fillInstitutionRow(row, m_institutionRecords.at(row), m_institutionPages->fillingFirstPage()); },
        this);
    m_institutionPages->setEndsPastTotal(true);
    // Rows of a further page arrive unticked. Recounting then clears the select-all tick, which
    // would otherwise claim rows that are not in the total.
    connect(m_institutionPages, &PagedList::pageAdded, this, &orgHolderAnalyzeFormLO_Analyze::doRecalculateTotal);
    m_detailPages = new PagedList(
        twFundDetailList, FirstPageRows,
        [this](int row, bool) { fillDetailRow(row, m_detailRecords.at(row), m_detailPages->fillingFirstPage()); }, this);
    m_detailPages->setEndsPastTotal(true);
    // The first search comes before doInitTotalInfo, which can tick just the rows that exist, and
    // before the detail list, which is not read until m_listRead is true.
    showFundCompanyList();
    doInitTotalInfo();
    showFundDetailList();

    // 14. The chart page.
    m_chartPageLoaded = false;
    axWidget->navigate(chartPagePath(WEB_LINE_PAGE));

    // 15. Connections.
    connect(twFundCompanyList, &COMTableWidget::reachedBottom, this, &orgHolderAnalyzeFormLO_Analyze::onFundCompanyListReachedBottom);
    connect(twFundDetailList, &COMTableWidget::reachedBottom, this, &orgHolderAnalyzeFormLO_Analyze::onFundDetailListReachedBottom);
    connect(twFundCompanyList, &QTableWidget::clicked, this, &orgHolderAnalyzeFormLO_Analyze::refreshDetail);
    connect(twFundCompanyList, &QTableWidget::cellClicked, this, &orgHolderAnalyzeFormLO_Analyze::displayCompanyInfo);
    connect(twFundDetailList, &QTableWidget::cellClicked, this, &orgHolderAnalyzeFormLO_Analyze::displayHolderInfo,
            Qt::UniqueConnection);
    // From here on a filter change starts a search; connected earlier, filling the boxes would
    // have started several.
    connectFilters();
    connect(txtSearchArea, &QLineEdit::returnPressed, this, &orgHolderAnalyzeFormLO_Analyze::doSearchByOrgName);

    // 16. Hint.
    lblHint->setStyleSheet(QStringLiteral("color:rgb(153,153,153);font-size:12px;font-Family:'微软雅黑';"
                                          "background-image:url(:/images/hintMsgIconLong.png);background-repeat:no-repeat;"));
    lblHint->setAlignment(Qt::AlignCenter);
}

// Unique connections keep a second call from doubling the searches that one change starts.
void orgHolderAnalyzeFormLO_Analyze::connectFilters()
{
    for (QCheckBox *b : {cbxStable, cbxIn, cbxOut, cbxAdd, cbxMinus})
        connect(b, &QCheckBox::stateChanged, this, &orgHolderAnalyzeFormLO_Analyze::doSearchByOrgName, Qt::UniqueConnection);
    if (cbxFundType->lineEdit())
        connect(cbxFundType->lineEdit(), &QLineEdit::textChanged, this, &orgHolderAnalyzeFormLO_Analyze::doSearchByOrgName,
                Qt::UniqueConnection);
    connect(cbxCurrentDate, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &orgHolderAnalyzeFormLO_Analyze::doSearchByOrgName, Qt::UniqueConnection);
    connect(cbxCompareDate, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &orgHolderAnalyzeFormLO_Analyze::doSearchByOrgName, Qt::UniqueConnection);
}

// Undoes connectFilters signal by signal, so that several filters can be set without a search
// after each. A filter added to one of the two methods has to be added to the other, or it goes on
// searching.
void orgHolderAnalyzeFormLO_Analyze::disconnectFilters()
{
    for (QCheckBox *b : {cbxStable, cbxIn, cbxOut, cbxAdd, cbxMinus})
        disconnect(b, &QCheckBox::stateChanged, this, &orgHolderAnalyzeFormLO_Analyze::doSearchByOrgName);
    if (cbxFundType->lineEdit())
        disconnect(cbxFundType->lineEdit(), &QLineEdit::textChanged, this, &orgHolderAnalyzeFormLO_Analyze::doSearchByOrgName);
    disconnect(cbxCurrentDate, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
               &orgHolderAnalyzeFormLO_Analyze::doSearchByOrgName);
    disconnect(cbxCompareDate, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
               &orgHolderAnalyzeFormLO_Analyze::doSearchByOrgName);
}

// Reads categories, product types and dates into locals and takes them over together when no read
// failed, so the boxes cannot mix old and new entries. m_entriesRead records the outcome, and
// showFundCompanyList asks for nothing while it is false.
bool orgHolderAnalyzeFormLO_Analyze::readBoxEntries()
{
    const dbhealth::ReadWatch reading;
    dbAdvanceSearch advance;
    // Turns a code list into a map from code to name, sorted by code; a code that occurs twice
    // keeps its last name. The items belong to this caller and are freed before the map is
    // returned.
    const auto readMap = [&advance](const QString &classify) {
        QMap<QString, QString> map;
        const QList<QCOM_CommonCodeItem *> items = advance.getProjectList(classify);
        for (const QCOM_CommonCodeItem *item : items)
            map.insert(item->projectCode, item->projectName);
        qDeleteAll(items);
        return map;
    };
    const QMap<QString, QString> categories = readMap(QStringLiteral("1"));
    const QMap<QString, QString> productTypes = readMap(QStringLiteral("2"));
    const QStringList dates = m_query->getDateList();
    // One watch covers the three reads above, so a single failure rejects them together.
    m_entriesRead = !reading.failed();
    if (!m_entriesRead)
        return false; // the boxes stay empty; the next search reads them again
    m_institutionCategoryMap = categories;
    m_productTypeMap = productTypes;
    cbxFundType->setItemMap(m_institutionCategoryMap);
    cbxFundType->setCheckedTexts({QStringLiteral("全部")});
    doInitYearBtnAndCombobox(dates);
    return true;
}

// Clearing and filling the boxes changes their current index. With the filters connected that
// would start searches halfway through, so this belongs before connectFilters or after
// disconnectFilters.
void orgHolderAnalyzeFormLO_Analyze::doInitYearBtnAndCombobox(const QStringList &dates)
{
    m_dateList = dates;
    cbxCurrentDate->clear();
    cbxCompareDate->clear();
    cbxCurrentDate->addItems(m_dateList);
    cbxCompareDate->addItems(m_dateList);
    // With no dates m_currentDate and m_compareDate keep their values; showFundCompanyList checks
    // m_dateList and skips the list query.
    if (m_dateList.isEmpty())
        return;
    cbxCurrentDate->setCurrentIndex(0);
    // Compares with the next date in the list: of three dates the boxes stand at 0 and 1. A single
    // date is compared with itself.
    cbxCompareDate->setCurrentIndex(m_dateList.size() > 1 ? 1 : 0);
    m_currentDate = cbxCurrentDate->currentText();
    m_compareDate = cbxCompareDate->currentText();
}

void orgHolderAnalyzeFormLO_Analyze::initInstitutionTable()
{
    setupList(twFundCompanyList,
              {QStringLiteral("选择"), QStringLiteral("序号"), QStringLiteral("机构名称"), QStringLiteral("股东数"),
               QStringLiteral("本期持股\n数量(股)"), QStringLiteral("本期\n比例(%)"), QStringLiteral("变化(股)"),
               QStringLiteral("对比期持股\n数量(股)"), QStringLiteral("对比期\n比例(%)"), QString(), QString()},
              2, false);
    // The total row under it.
    COMTableWidget *t = twFundCompanyTotalList;
    // Eight columns stand under the nine visible ones: the first covers the tick and number
    // columns, so list column n is total column n - 1. The holder count in list column 3, for
    // instance, is summed in column 2.
    t->setColumnCount(8);
    t->setRowCount(1);
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setFrameShape(QFrame::NoFrame);
    t->setFocusPolicy(Qt::NoFocus);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->horizontalHeader()->setDefaultSectionSize(10);
    t->horizontalHeader()->setStretchLastSection(true);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    for (int c : {3, 5, 6})
        t->setItemDelegateForColumn(c, new CTableWidgetSortItemDelegate(0, t));
    for (int c : {4, 7})
        t->setItemDelegateForColumn(c, new CTableWidgetSortItemDelegate(2, t));
    t->setStyleSheet(QStringLiteral("QTableWidget{background-color:rgb(247,247,247);color:rgb(85,85,85);border:0px;}"));
    selectAllBox = new QCheckBox(QStringLiteral("全选"));
    selectAllBox->setObjectName(QStringLiteral("selectAllBox"));
    selectAllBox->setCursor(Qt::PointingHandCursor);
    t->setCellWidget(0, 0, selectAllBox);
    // clicked, not toggled: doRecalculateTotal sets this box from code. With toggled, unticking
    // one of three rows would clear this box, call selectAllChk(false) and untick the other two.
    connect(selectAllBox, &QCheckBox::clicked, this, &orgHolderAnalyzeFormLO_Analyze::selectAllChk);
    auto *caption = new QTableWidgetItem(QStringLiteral("合计 （选择合计项）"));
    caption->setTextAlignment(int(Qt::AlignLeft | Qt::AlignVCenter));
    t->setItem(0, 1, caption);
    showZeroTotals();
    t->setRowHeight(0, 33);
}

// Used where nothing is ticked. While no list has been read it shows the message instead, because
// zeros would pass for a result.
void orgHolderAnalyzeFormLO_Analyze::showZeroTotals()
{
    if (!m_listRead) {
        showUnreadTotals();
        return;
    }
    // A span left from the message would hide columns 3 to 7 beneath column 2.
    clearUnreadTotals();
    const QStringList zero{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0.00"), QStringLiteral("0"),
                           QStringLiteral("0"), QStringLiteral("0.00")};
    for (int c = 2; c < 8; ++c)
        twFundCompanyTotalList->setItem(0, c, textItem(zero.at(c - 2), int(Qt::AlignRight | Qt::AlignVCenter)));
}

// Puts one message across the six figure columns. The cells are blanked first so no old figure is
// left under the span, and the message is set last because column 2 is blanked too.
void orgHolderAnalyzeFormLO_Analyze::showUnreadTotals()
{
    QTableWidget *t = twFundCompanyTotalList;
    for (int c = 2; c < 8; ++c)
        t->setItem(0, c, textItem(QString(), int(Qt::AlignRight | Qt::AlignVCenter)));
    if (t->columnSpan(0, 2) == 1)
        t->setSpan(0, 2, 1, 6);
    t->setItem(0, 2, textItem(getMessageText(QStringLiteral("E0130")), int(Qt::AlignCenter)));
}

void orgHolderAnalyzeFormLO_Analyze::clearUnreadTotals()
{
    // Setting a span of one cell removes the existing one; Qt warns when there is none to remove,
    // hence the test.
    if (twFundCompanyTotalList->columnSpan(0, 2) != 1)
        twFundCompanyTotalList->setSpan(0, 2, 1, 1);
}

// Columns 4 to 8 lie as in the institution list, which lets setFigureCells, setChangeCell and
// setupList serve both lists. The link is in column 1 here, and the user may resize the columns.
void orgHolderAnalyzeFormLO_Analyze::initDetailTable()
{
    setupList(twFundDetailList,
              {QStringLiteral("序号"), QStringLiteral("股东名称"), QStringLiteral("管理人"), QStringLiteral("产品类型"),
               QStringLiteral("本期持股\n数量(股)"), QStringLiteral("本期\n比例(%)"), QStringLiteral("变化(股)"),
               QStringLiteral("对比期持股\n数量(股)"), QStringLiteral("对比期\n比例(%)"), QString(), QString()},
              1, true);
}

QString orgHolderAnalyzeFormLO_Analyze::checkBoxStyle() const
{
    // Centres the 14 pixel indicator: a column 50 wide gives 25 - 7 + 1 = 19. The margin depends
    // on the width, so eventFilter builds the style again after a resize.
    const int margin = twFundCompanyList->columnWidth(0) / 2 - kIndicator / 2 + 1;
    return QStringLiteral("QCheckBox{background:transparent;margin-left:%1px;}"
                          "QCheckBox::indicator{width:14px;height:14px;}"
                          "QCheckBox::indicator:checked{image:url(:/images/checkBoxChecked.png);}"
                          "QCheckBox::indicator:unchecked{image:url(:/images/checkBoxUnchecked.png);}")
        .arg(margin);
}

// Shows the change between the two dates. orgholder::changeCell works it out from both holdings
// and m_factorList, so the factors of the same search must be in place before a row is filled.
void orgHolderAnalyzeFormLO_Analyze::setChangeCell(COMTableWidget *table, int row, const QCOM_FundProductHoldingItem &item,
                                                   bool withTip)
{
    const orgholder::ChangeCell cell = orgholder::changeCell(parseIntegerText(item.Sum_P1_totalCount),
                                                             parseIntegerText(item.Sum_P2_totalCount), m_factorList);
    if (cell.empty) {
        table->setItem(row, 6, textItem(QString(), int(Qt::AlignRight | Qt::AlignVCenter)));
        return;
    }
    QTableWidgetItem *it = numberItem(cell.value, int(Qt::AlignRight | Qt::AlignVCenter), withTip);
    it->setIcon(QIcon(cell.icon));
    it->setData(Qt::UserRole, cell.icon);
    table->setItem(row, 6, it);
}

// Called by m_institutionPages for a row as its page is added. It reads the share totals and
// factors from members, not from the record, so these must belong to the same search as
// m_institutionRecords. firstPage turns on the tool tips with grouped digits.
void orgHolderAnalyzeFormLO_Analyze::fillInstitutionRow(int row, const QCOM_FundProductHoldingItem &item, bool firstPage)
{
    QTableWidget *t = twFundCompanyList;
    t->setRowHeight(row, kRowHeight);
    auto *box = new QCheckBox;
    box->setStyleSheet(checkBoxStyle());
    box->setCursor(Qt::PointingHandCursor);
    // clicked leaves out ticks set by selectAllChk, which recounts once after its loop instead of
    // once a row.
    connect(box, &QCheckBox::clicked, this, &orgHolderAnalyzeFormLO_Analyze::doRecalculateTotal);
    t->setCellWidget(row, 0, box);
    auto *number = new QTableWidgetItem;
    number->setData(Qt::DisplayRole, row + 1);
    number->setTextAlignment(Qt::AlignCenter);
    t->setItem(row, 1, number);
    auto *name = textItem(item.companyName, int(Qt::AlignLeft | Qt::AlignVCenter));
    name->setToolTip(item.companyName);
    name->setForeground(kLinkColour);
    t->setItem(row, 2, name);
    t->setItem(row, 3, textItem(item.accountCount, int(Qt::AlignRight | Qt::AlignVCenter)));
    setFigureCells(t, row, parseIntegerText(item.Sum_P1_totalCount), parseIntegerText(item.Sum_P2_totalCount),
                   m_currentTotalCount, m_compareTotalCount, firstPage);
    setChangeCell(twFundCompanyList, row, item, firstPage);
    t->setItem(row, 9, new QTableWidgetItem(item.companyCode));
    t->setItem(row, 10, new QTableWidgetItem(item.paramchName));
}

// Called by m_detailPages for a row of one institution's holders. On the first page the name gets
// the link colour, empty texts become dashes and figures get tool tips; rows added later go
// without these.
void orgHolderAnalyzeFormLO_Analyze::fillDetailRow(int row, const QCOM_FundProductHoldingItem &item, bool firstPage)
{
    QTableWidget *t = twFundDetailList;
    t->setRowHeight(row, kRowHeight);
    auto *number = new QTableWidgetItem;
    number->setData(Qt::DisplayRole, row + 1);
    number->setTextAlignment(Qt::AlignCenter);
    t->setItem(row, 0, number);
    auto *name = textItem(item.accountName, int(Qt::AlignLeft | Qt::AlignVCenter));
    name->setToolTip(item.accountName);
    if (firstPage)
        name->setForeground(kLinkColour);
    t->setItem(row, 1, name);
    const auto orMissing = [firstPage](const QString &text) { return firstPage && text.isEmpty() ? kMissing : text; };
    auto *manager = textItem(orMissing(item.fmanager), Qt::AlignCenter);
    manager->setToolTip(item.fmanager);
    t->setItem(row, 2, manager);
    auto *type = textItem(orMissing(item.securitytype), Qt::AlignCenter);
    type->setToolTip(item.securitytype);
    t->setItem(row, 3, type);
    setFigureCells(t, row, parseIntegerText(item.Sum_P1_totalCount), parseIntegerText(item.Sum_P2_totalCount),
                   m_currentTotalCount, m_compareTotalCount, firstPage);
    setChangeCell(twFundDetailList, row, item, firstPage);
    t->setItem(row, 9, new QTableWidgetItem(item.certificateId));
    t->setItem(row, 10, new QTableWidgetItem(item.holderId));
}

// Runs the search with the present filters and returns true when the list was replaced. It works
// in two halves: queries into locals, then, if no read failed, the hand-over to members and cells.
// So a failed read leaves the list, its factors and its share totals as one search gave them.
bool orgHolderAnalyzeFormLO_Analyze::showFundCompanyList()
{
    LOG_START("Param:%s,%s", m_currentDate.toUtf8().constData(), m_compareDate.toUtf8().constData());
    ++m_searchCount;
    if (!m_entriesRead) {
        // Without the dates there is nothing to ask for: what is shown stays.
        showZeroTotals();
        if (!m_listRead)
            lblHint->hide();
        LOG_END("Return:%s", "no dates");
        return false;
    }
    // Behaviour codes go to the query as one comma-separated text, in this fixed order; with no
    // box ticked the text is empty.
    QStringList codes;
    if (cbxStable->isChecked())
        codes << QLatin1String(orgholder::kStable);
    if (cbxIn->isChecked())
        codes << QLatin1String(orgholder::kIn);
    if (cbxOut->isChecked())
        codes << QLatin1String(orgholder::kOut);
    if (cbxAdd->isChecked())
        codes << QLatin1String(orgholder::kAdd);
    if (cbxMinus->isChecked())
        codes << QLatin1String(orgholder::kMinus);
    // The watch is created before the first read, so it sees a failure in the calls between here
    // and reading.failed().
    const dbhealth::ReadWatch reading;
    // This has to run first: it gives m_query the two dates whose factors the next line fetches.
    m_query->setStockDividendList(m_currentDate, m_compareDate);
    const QList<double> factors = m_query->getStockDividendList();
    const QString currentTotal = m_query->getTotalCount(m_currentDate);
    const QString compareTotal = m_query->getTotalCount(m_compareDate);
    const QString categories = cbxFundType->lineEdit() ? cbxFundType->lineEdit()->text() : cbxFundType->currentText();
    // Without dates the query is skipped and the empty list still counts as read: the page shows
    // no rows, not an error.
    const QList<QCOM_FundProductHoldingItem> records = m_dateList.isEmpty()
        ? QList<QCOM_FundProductHoldingItem>()
        : m_query->getFundCompanyList(codes.join(QLatin1Char(',')), categories, m_productTypes, m_currentDate,
                                      m_compareDate, m_minRatio, m_maxRatio, m_minCount, m_maxCount, currentTotal,
                                      txtSearchArea->text().trimmed());
    if (reading.failed()) {
        // The list, its totals and its figures' bases stay those shown; a page that shows no
        // list says that it could not be read, never a total of 0.
        if (!m_listRead) {
            showUnreadTotals();
            lblHint->hide();
        }
        LOG_END("Return:%s", "not read");
        return false;
    }
    m_listRead = true;
    clearUnreadTotals();
    m_factorList = factors;
    if (m_factorList.isEmpty()) {
        lblHint->clear();
        lblHint->hide();
    } else {
        lblHint->setText(QStringLiteral("   因对比期间出现送股或转增股本导致计算口径不同，以本期为基准"));
        lblHint->show();
    }
    m_currentTotalCount = currentTotal;
    m_compareTotalCount = compareTotal;
    // The fillers run inside showFirstPage and read these records, the factors and the share
    // totals, so they are assigned before it.
    m_institutionRecords = records;
    twFundCompanyList->clearContents();
    const int count = m_institutionRecords.size();
    m_institutionPages->showFirstPage(count);
    LOG_END("Return:%d", count);
    return true;
}

// Names the institution that the chart and the detail list describe, so both follow one choice. An
// empty list, no selection or a missing name cell gives the fallback 基金公司. The name comes from the
// first selected item's row, whichever column was clicked.
QString orgHolderAnalyzeFormLO_Analyze::selectedInstitution() const
{
    const QTableWidget *t = twFundCompanyList;
    if (t->rowCount() == 0)
        return QStringLiteral("基金公司");
    const QList<QTableWidgetItem *> selected = t->selectedItems();
    if (selected.isEmpty())
        return QStringLiteral("基金公司");
    const QTableWidgetItem *name = t->item(selected.first()->row(), 2);
    return name ? name->text() : QStringLiteral("基金公司");
}

// Reads the holders of the selected institution for m_currentDate and m_compareDate. The title
// changes after a good read, together with the rows, so it cannot name an institution whose rows
// are not below it.
void orgHolderAnalyzeFormLO_Analyze::showFundDetailList()
{
    const QString name = selectedInstitution();
    // The products are those of the institution list's dates and factors (m_factorList).
    const dbhealth::ReadWatch reading;
    const QList<QCOM_FundProductHoldingItem> records =
        m_listRead ? m_query->getFundCompanyDetailList(m_currentDate, m_compareDate, name, QString())
                   : QList<QCOM_FundProductHoldingItem>();
    if (!m_listRead || reading.failed())
        return; // the products shown stay
    lblCompanyDetailTitle->setText(name + QStringLiteral("  持股明细"));
    twFundDetailList->clearContents();
    m_detailRecords = records;
    m_detailPages->showFirstPage(m_detailRecords.size());
    // doInit makes the same connection, and this runs again with a later refresh; the unique flag
    // keeps one click from opening the tab twice.
    connect(twFundDetailList, &QTableWidget::cellClicked, this, &orgHolderAnalyzeFormLO_Analyze::displayHolderInfo,
            Qt::UniqueConnection);
}

void orgHolderAnalyzeFormLO_Analyze::onFundCompanyListReachedBottom()
{
    m_institutionPages->showNextPage();
}

void orgHolderAnalyzeFormLO_Analyze::onFundDetailListReachedBottom()
{
    m_detailPages->showNextPage();
}

// Ends with the rows ticked and the totals counted. click() flips the box and emits clicked, so it
// is cleared first: from a ticked state the click would untick it and show zeros.
void orgHolderAnalyzeFormLO_Analyze::doInitTotalInfo()
{
    selectAllBox->setChecked(false);
    selectAllBox->click();
}

// Covers the rows added so far; records whose page has not been reached have no box yet and stay
// out of the total.
QList<int> orgHolderAnalyzeFormLO_Analyze::checkedInstitutionRows() const
{
    QList<int> rows;
    for (int r = 0; r < twFundCompanyList->rowCount(); ++r) {
        auto *box = qobject_cast<QCheckBox *>(twFundCompanyList->cellWidget(r, 0));
        if (box && box->isChecked())
            rows << r;
    }
    return rows;
}

// Sums the ticked rows from the cells, not the records, since sorting moves rows away from their
// record's index. Two rows with 2 and 3 holders and holdings of 1000 and 500 now, 800 and 400
// before, go to orgholder::totalRow as 5, 1500 and 1200.
void orgHolderAnalyzeFormLO_Analyze::doRecalculateTotal()
{
    if (!m_listRead) {
        showUnreadTotals();
        return;
    }
    clearUnreadTotals();
    const QList<int> rows = checkedInstitutionRows();
    const auto cellNumber = [this](int row, int column) {
        const QTableWidgetItem *item = twFundCompanyList->item(row, column);
        return item ? parseIntegerText(item->text().remove(QLatin1Char(',')).trimmed()) : 0;
    };
    int accounts = 0;
    qint64 current = 0, compare = 0;
    for (int r : rows) {
        accounts += int(cellNumber(r, 3));
        current += cellNumber(r, 4);
        compare += cellNumber(r, 7);
    }
    // Change and ratios are worked out from the sums, with the factors and share totals of the
    // shown search; adding up the rounded ratios of the rows would gather rounding errors.
    const orgholder::TotalRow total =
        orgholder::totalRow(accounts, current, compare, m_factorList, m_currentTotalCount, m_compareTotalCount);
    QTableWidget *t = twFundCompanyTotalList;
    const int right = int(Qt::AlignRight | Qt::AlignVCenter);
    auto *a = new QTableWidgetItem;
    a->setData(Qt::DisplayRole, total.accounts);
    a->setTextAlignment(right);
    t->setItem(0, 2, a);
    t->setItem(0, 3, numberItem(total.currentSum, right, false));
    auto *r1 = new QTableWidgetItem;
    r1->setData(Qt::DisplayRole, parseDecimalText(total.currentRatio));
    r1->setTextAlignment(right);
    t->setItem(0, 4, r1);
    t->setItem(0, 5, numberItem(total.change, right, false));
    t->setItem(0, 6, numberItem(total.compareSum, right, false));
    auto *r2 = new QTableWidgetItem;
    r2->setData(Qt::DisplayRole, parseDecimalText(total.compareRatio));
    r2->setTextAlignment(right);
    t->setItem(0, 7, r2);
    // The box is ticked when the ticked rows match the number shown. With 50 rows shown and 49
    // ticked it is cleared; setting it here emits no clicked, so selectAllChk does not run.
    selectAllBox->setChecked(rows.size() == m_institutionPages->shown());
}

// Ticks or unticks the rows shown so far. setChecked does not emit clicked on the row boxes, so
// the total is counted here, once; after unticking, the zeros are written directly without a
// count.
void orgHolderAnalyzeFormLO_Analyze::selectAllChk(bool checkState)
{
    for (int r = 0; r < twFundCompanyList->rowCount(); ++r) {
        if (auto *box = qobject_cast<QCheckBox *>(twFundCompanyList->cellWidget(r, 0)))
            box->setChecked(checkState);
    }
    if (checkState) {
        doRecalculateTotal();
        return;
    }
    showZeroTotals();
}

// Compares positions, not dates, and so rests on the date list running from newest to oldest.
// Current at 2 and compare at 1 gives true; equal positions give false, so a date may be compared
// with itself.
bool orgHolderAnalyzeFormLO_Analyze::compareDateAfterCurrent() const
{
    return cbxCompareDate->currentIndex() < cbxCurrentDate->currentIndex();
}

void orgHolderAnalyzeFormLO_Analyze::showDateOrderError()
{
    showError(QStringLiteral("I0058"), QString(), QString(), this);
}

// Follows a click in the institution list. Boxes with dates in the wrong order stop it before the
// chart or details change. The chart is drawn first, as the signal is handled before emit returns.
void orgHolderAnalyzeFormLO_Analyze::refreshDetail()
{
    if (compareDateAfterCurrent()) {
        showDateOrderError();
        return;
    }
    emit m_chartBridge->renderLineChart();
    showFundDetailList();
}

// The row's cells, not m_institutionRecords.at(row), supply the link, because a sorted list no
// longer has the records' order. Column 2 is the link column given to setupList.
void orgHolderAnalyzeFormLO_Analyze::displayCompanyInfo(int row, int column)
{
    if (column != 2)
        return;
    const auto text = [this, row](int c) {
        const QTableWidgetItem *item = twFundCompanyList->item(row, c);
        return item ? item->text() : QString();
    };
    openCompanyInfoTab(text(9) + QLatin1Char(',') + encodeLinkText(text(2)) + QLatin1Char(',') + text(10));
}

void orgHolderAnalyzeFormLO_Analyze::openCompanyInfoTab(QString sInfo)
{
    const QStringList parts = sInfo.split(QLatin1Char(','));
    OrgInfoOpener::open(m_tabWidget, parts.value(0), decodeLinkText(parts.value(1)), parts.value(2), this);
}

// Builds the link openHolderTab expects: certificate id from hidden column 9, name from column 1,
// holder id from hidden column 10. The empty date asks openHolderInfoTab for the current one.
void orgHolderAnalyzeFormLO_Analyze::displayHolderInfo(int row, int column)
{
    if (column != 1)
        return;
    const auto text = [this, row](int c) {
        const QTableWidgetItem *item = twFundDetailList->item(row, c);
        return item ? item->text() : QString();
    };
    openHolderInfoTab(makeHolderLink(text(9), text(1), text(10)), QString());
}

void orgHolderAnalyzeFormLO_Analyze::openHolderInfoTab(QString sInfo, QString analyzeDate)
{
    if (analyzeDate.isEmpty())
        analyzeDate = m_currentDate;
    openHolderTab(m_tabWidget, sInfo, analyzeDate);
}

void orgHolderAnalyzeFormLO_Analyze::openHolderInfoTabSlot(QString sInfo, QString anaylzeDate)
{
    openHolderInfoTab(sInfo, anaylzeDate);
}

// Loading the chart page takes two steps: this marks the navigation as complete, and the next
// progress report with equal values draws.
void orgHolderAnalyzeFormLO_Analyze::on_axWidget_NavigateComplete(QString url)
{
    Q_UNUSED(url);
    m_chartPageLoaded = true;
}

void orgHolderAnalyzeFormLO_Analyze::on_axWidget_ProgressChange(int a, int b)
{
    // A report of 50 of 100 is passed over; 100 of 100 draws, and clearing the flag keeps later
    // full reports from drawing again before another navigation.
    if (a == b && m_chartPageLoaded) {
        emit m_chartBridge->renderLineChart();
        m_chartPageLoaded = false;
    }
}

// The mode, 0 here and 1 or 2 in the next two slots, goes to getHolderAnalyzeDate, so a change
// reads the prices again and does not merely redraw them.
void orgHolderAnalyzeFormLO_Analyze::on_rdoNoRepairQuities_clicked()
{
    m_priceAdjustMode = 0;
    emit m_chartBridge->renderLineChart();
}

void orgHolderAnalyzeFormLO_Analyze::on_rdoBefRepairQuities_clicked()
{
    m_priceAdjustMode = 1;
    emit m_chartBridge->renderLineChart();
}

void orgHolderAnalyzeFormLO_Analyze::on_rdoAftRepairQuities_clicked()
{
    m_priceAdjustMode = 2;
    emit m_chartBridge->renderLineChart();
}

void orgHolderAnalyzeFormLO_Analyze::on_rdoNoShowDatas_clicked()
{
    m_dataLabelMode = 0;
    lblShowDataInfo->setStyleSheet(QStringLiteral("color:rgb(85,85,85);font-size:12px;font-Family:'微软雅黑';border:1px #ff0000 solid;"));
    emit m_chartBridge->renderLineChart();
}

void orgHolderAnalyzeFormLO_Analyze::on_rdoShowDatas_clicked()
{
    // Mode 1 is the value buildLineChart tests for to show labels; the overlap hint turns red with
    // it.
    m_dataLabelMode = 1;
    lblShowDataInfo->setStyleSheet(QStringLiteral("color:rgb(255,0,0);font-size:12px;font-Family:'微软雅黑';border:1px #ff0000 solid;"));
    emit m_chartBridge->renderLineChart();
}

// Reads the trend of the selected institution between the two dates, turns it into chart options
// and sends the page a script. It returns before touching the chart when there is no list or a
// read failed.
void orgHolderAnalyzeFormLO_Analyze::buildLineChart()
{
    ++m_chartRequests;
    if (!m_listRead)
        return; // no dates, no institution: the chart stays empty
    const QString institution = selectedInstitution();
    const QString title = orgholder::trendChartTitle(m_compareDate, m_currentDate, institution);
    const dbhealth::ReadWatch reading;
    const QList<QStringList> costRows = m_query->getHolderStockCost(institution, m_currentDate);
    const QList<QCOM_OrgHoldingPriceItem> priceRows =
        m_query->getHolderAnalyzeDate(m_compareDate, m_currentDate, institution, m_priceAdjustMode);
    if (reading.failed())
        return; // the chart shown stays
    QList<orgholder::TrendPoint> points;
    // The rows are taken from last to first, so three of them are added as 2, 1, 0: the chart's
    // points run opposite to the query's order.
    for (int i = priceRows.size() - 1; i >= 0; --i) {
        const QCOM_OrgHoldingPriceItem &row = priceRows.at(i);
        orgholder::TrendPoint p;
        p.date = row.currentAnalyzeDate;
        p.holding = parseIntegerText(row.totalCount);
        p.cost = parseDecimalText(calcHoldingCost(costRows, row.currentAnalyzeDate));
        p.price = parseDecimalText(row.price);
        points << p;
    }
    const QJsonObject option = orgholder::trendChartOption(title, points, m_dataLabelMode == 1);
    // The script is kept even when the page cannot run it yet. Its height leaves 30 pixels of the
    // widget free: 400 gives 370.
    m_lastChartScript = lineChartScript(chartJsonText(option), axWidget->height() - 30);
    axWidget->setPictureName(chartpicture::fileName(option, m_compareDate, m_currentDate));
    // Before the chart page has loaded there is nothing to draw into; the load draws it.
    if (axWidget->isPageLoaded())
        axWidget->execScript(m_lastChartScript);
}

void orgHolderAnalyzeFormLO_Analyze::setFundCompanyTotalWidth(int column, int width)
{
    twFundCompanyTotalList->setColumnWidth(column, width);
}

// Sets column widths by percentage when a list is resized and carries them over to the total row,
// whose own header is hidden. Returning false lets the table go on to handle the event itself.
bool orgHolderAnalyzeFormLO_Analyze::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Resize)
        return QWidget::eventFilter(watched, event);
    // Brings the height to the header, 2 pixels and whole rows: 230 gives 37 + 2 + 30 * 6 = 219.
    // Setting it causes another resize, which works out 219 again and stops there.
    const auto snap = [](QTableWidget *t) {
        const int h = t->height();
        const int whole = kHeaderHeight + 2 + kRowHeight * ((h - kHeaderHeight) / kRowHeight);
        if (h > kHeaderHeight && whole != h)
            t->setFixedHeight(whole);
    };
    if (watched == twFundCompanyList) {
        QTableWidget *t = twFundCompanyList;
        const int w = t->width();
        // The eight shares add up to 92, which leaves 8 percent for the ninth visible column.
        const int percents[] = {5, 5, 20, 9, 15, 8, 15, 15};
        for (int c = 0; c < 8; ++c)
            t->setColumnWidth(c, w * percents[c] / 100);
        // The centring margin follows the new width of column 0, so boxes already in the list need
        // the new style too.
        const QString style = checkBoxStyle();
        for (int r = 0; r < t->rowCount(); ++r)
            if (QWidget *box = t->cellWidget(r, 0))
                box->setStyleSheet(style);
        // At a width of 1000 the first total column gets 50 + 50 = 100 and the next 200, under the
        // name column. The last total column is not set, as it stretches.
        setFundCompanyTotalWidth(0, t->columnWidth(0) + t->columnWidth(1));
        for (int c = 1; c <= 6; ++c)
            setFundCompanyTotalWidth(c, t->columnWidth(c + 1));
        twFundCompanyTotalList->setRowHeight(0, 33);
        twFundCompanyTotalList->setFixedHeight(33);
        selectAllBox->setStyleSheet(
            QStringLiteral("QCheckBox{background:transparent;margin-left:%1px;font-size:14px;font-family:'微软雅黑';}"
                           "QCheckBox::indicator{width:14px;height:14px;}"
                           "QCheckBox::indicator:checked{image:url(:/images/checkBoxChecked.png);}"
                           "QCheckBox::indicator:unchecked{image:url(:/images/checkBoxUnchecked.png);}")
                .arg(t->columnWidth(0) / 2 - kIndicator / 2 + 1));
        snap(t);
    } else if (watched == twFundDetailList) {
        QTableWidget *t = twFundDetailList;
        const int w = t->width();
        const int percents[] = {5, 20, 9, 10, 14, 7, 14, 14};
        for (int c = 0; c < 8; ++c)
            t->setColumnWidth(c, w * percents[c] / 100);
        snap(t);
    }
    return false;
}

void orgHolderAnalyzeFormLO_Analyze::rankRowsByCount(QList<QStringList> &rows, int rankIndex, int countIndex)
{
    orgholder::rankRowsByCount(rows, rankIndex, countIndex);
}

// Acts on the client this page created, whose finished signal the hint window listens to, not on
// the LumoFundProduct that the enclosing tab waits for.
void orgHolderAnalyzeFormLO_Analyze::clearSendRequestCountSlot()
{
    m_fundProductClient->clearSendRequestCount();
}
