/*
 * Builds the holder inquiry page, turns the state of its boxes into search criteria and shows what
 * the search thread brings back. A change in a box or a press of search goes through doSearch,
 * which refuses impossible choices, to setSearchList, which collects the criteria, and
 * startSearch, which hands them to the runner. The runner answers through searchArrived, which
 * either parks the result while an action holds the rows or passes it to showSearchResult. From
 * there PagedList fills the table by calling fillRow for entries of m_result, so table row n is
 * entry n of that list. The page owns the result records from their arrival and must free them on
 * each path.
 */
#include "forms/search/holdersearchformlo_search.h"

#include "DBSrc/dbhealth.h"
#include "DBSrc/holdersearchrunner.h"
#include "DBSrc/Common/dbregiontable.h"
#include "DBSrc/dbburiedpoint.h"
#include "common/AppConfig.h"
#include "common/HolderSearchExport.h"
#include "common/Logger.h"
#include "common/LongWork.h"
#include "common/Paths.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "forms/holdertablink.h"
#include "forms/pagedlist.h"
#include "forms/search/searchtagrow.h"
#include "framer/checkboxcombo.h"
#include "framer/comwidgets.h"
#include "framer/lumofrozencolumntablewidget.h"
#include "framer/lumotagbutton.h"
#include "framer/sectionform.h"
#include "framer/waitingspinnerwidget.h"
#include "forms/tablecells.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace holdersearchexport;

namespace {

using tablecells::textItem;
using tablecells::numberItem;

constexpr int kRowHeight = 30;
constexpr int kHeaderHeight = 37;
constexpr int kFrozenColumns = 3;
// One width for each column from ColCheck to ColAddress. The last loop of initTable reads it by
// column number, so a further visible column needs its own entry or the loop reads past the end.
const int kWidths[] = {40, 250, 180, 90, 130, 130, 130, 70, 90, 140, 130, 120, 120, 220};
const QString kMissing = QStringLiteral("--");

// The star is for display only. fillRow passes the plain name along beside it and also stores it
// in the hidden key cells, so links and lookups work without the star.
QString followedName(const QString &name)
{
    return QStringLiteral("★ ") + name;
}

} // namespace

// The order matters: the tag row needs the layout and label that buildForm creates, and doInit
// loads the tags and starts the first search, so the tag row and the empty ranges must be there
// before it.
holderSearchFormLO_Search::holderSearchFormLO_Search(QTabWidget *tabWidget, QWidget *parent)
    : QWidget(parent), m_tabWidget(tabWidget)
{
    LOG_START("%s", "");
    buildForm();
    m_tagRow = new SearchTagRow(searchHLayout, lblSearch, SEARCH_BELONGED_HOLDER_SEARCH, this);
    connect(m_tagRow, &SearchTagRow::tagTriggered, this, &holderSearchFormLO_Search::searchTagEvent);
    m_ratioMin.clear();
    m_ratioMax.clear();
    m_countMin.clear();
    m_countMax.clear();
    doInit();
    LOG_END("%s", "");
}

holderSearchFormLO_Search::~holderSearchFormLO_Search()
{
    // The search's thread ends first: nothing it finds is told to a page being taken apart.
    delete m_runner;
    // The runner is also a child of the page. Deleting it here takes it off the child list, so
    // QObject does not delete it a second time. The records and m_db have no parent and are freed
    // by hand.
    m_runner = nullptr;
    dropHeldResult();
    qDeleteAll(m_result);
    delete m_db;
}

// Only creates and places the widgets. Styles, entries and connections follow in doInit, so
// nothing done here can start a search.
void holderSearchFormLO_Search::buildForm()
{
    setObjectName(QStringLiteral("holderSearchFormLO_Search"));
    resize(1050, 358);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    backGroundWidget = new QWidget(this);
    backGroundWidget->setObjectName(QStringLiteral("backGroundWidget"));
    outer->addWidget(backGroundWidget);
    auto *rows = new QVBoxLayout(backGroundWidget);
    rows->setContentsMargins(10, 0, 10, 0);
    rows->setSpacing(0);

    auto *criteria = new QHBoxLayout;
    criteria->setObjectName(QStringLiteral("horizontalLayout"));
    criteria->setContentsMargins(0, 10, 0, 10);
    criteria->setSpacing(0);
    // Every label made here gets a minimum height of 25; a row that wants less must lower it
    // afterwards, as lblSearch does with 21.
    auto label = [&](const char *name, const QString &text, int minWidth) {
        auto *l = new QLabel(text, backGroundWidget);
        l->setObjectName(QLatin1String(name));
        l->setMinimumSize(minWidth, 25);
        return l;
    };
    lblHolderType = label("lblHolderType", QStringLiteral("股东性质"), 61);
    cbxHolderType = new CheckboxCombo(backGroundWidget);
    cbxHolderType->setObjectName(QStringLiteral("cbxHolderType"));
    cbxHolderType->setFixedSize(160, 32);
    lblHolderRegion = label("lblHolderRegion", QStringLiteral("股东地域"), 61);
    cbxHolderRegion = new CheckboxCombo(backGroundWidget);
    cbxHolderRegion->setObjectName(QStringLiteral("cbxHolderRegion"));
    cbxHolderRegion->setFixedSize(90, 32);
    txtSearchArea = new QLineEdit(backGroundWidget);
    txtSearchArea->setObjectName(QStringLiteral("txtSearchArea"));
    txtSearchArea->setMinimumSize(140, 32);
    txtSearchArea->setMaximumSize(241, 32);
    lblDataRange = label("lblDataRange", QStringLiteral("时间范围"), 61);
    cbxDateFrom = new QComboBox(backGroundWidget);
    cbxDateFrom->setObjectName(QStringLiteral("cbxDateFrom"));
    cbxDateFrom->setFixedSize(103, 32);
    lblDao = label("lblDao", QStringLiteral("至"), 16);
    lblDao->setAlignment(Qt::AlignCenter);
    cbxDateTo = new QComboBox(backGroundWidget);
    cbxDateTo->setObjectName(QStringLiteral("cbxDateTo"));
    cbxDateTo->setFixedSize(103, 32);
    pBtnAdvanceSearch = new QPushButton(backGroundWidget);
    pBtnAdvanceSearch->setObjectName(QStringLiteral("pBtnAdvanceSearch"));
    pBtnAdvanceSearch->setMinimumSize(70, 32);
    pBtnDefaultSearch = new QPushButton(backGroundWidget);
    pBtnDefaultSearch->setObjectName(QStringLiteral("pBtnDefaultSearch"));
    pBtnDefaultSearch->setMinimumSize(70, 32);
    criteria->addWidget(lblHolderType);
    criteria->addSpacing(5);
    criteria->addWidget(cbxHolderType);
    criteria->addSpacing(10);
    criteria->addWidget(lblHolderRegion);
    criteria->addSpacing(5);
    criteria->addWidget(cbxHolderRegion);
    criteria->addSpacing(10);
    criteria->addWidget(txtSearchArea);
    criteria->addSpacing(10);
    criteria->addWidget(lblDataRange);
    criteria->addSpacing(5);
    criteria->addWidget(cbxDateFrom);
    criteria->addSpacing(5);
    criteria->addWidget(lblDao);
    criteria->addSpacing(5);
    criteria->addWidget(cbxDateTo);
    criteria->addSpacing(10);
    criteria->addWidget(pBtnAdvanceSearch);
    criteria->addSpacing(10);
    criteria->addWidget(pBtnDefaultSearch);
    criteria->addStretch(1);
    rows->addLayout(criteria);

    // Kept as a member because the constructor hands this layout to SearchTagRow together with
    // lblSearch.
    searchHLayout = new QHBoxLayout;
    searchHLayout->setObjectName(QStringLiteral("searchHLayout"));
    searchHLayout->setContentsMargins(0, 0, 0, 10);
    searchHLayout->setSpacing(4);
    lblSearch = label("lblSearch", QStringLiteral("常用检索："), 71);
    lblSearch->setMinimumHeight(21);
    searchHLayout->addWidget(lblSearch);
    rows->addLayout(searchHLayout);

    twSearchList = new LumoFrozenColumnTableWidget(backGroundWidget);
    twSearchList->setObjectName(QStringLiteral("twSearchList"));
    twSearchList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    rows->addWidget(twSearchList, 1);

    auto *bottom = new QHBoxLayout;
    bottom->setObjectName(QStringLiteral("horizontalLayout_2"));
    bottom->setContentsMargins(0, 6, 0, 6);
    bottom->setSpacing(0);
    auto *widget2 = new QWidget(backGroundWidget);
    widget2->setObjectName(QStringLiteral("widget_2"));
    widget2->setMinimumSize(80, 30);
    cbxSelectAll = new QCheckBox(QStringLiteral("全选"), widget2);
    cbxSelectAll->setObjectName(QStringLiteral("cbxSelectAll"));
    // No layout manages this check box: it has a fixed place inside widget_2, whose minimum size
    // of 80 by 30 has to stay large enough for it.
    cbxSelectAll->setGeometry(0, 0, 79, 29);
    lblShowCount = label("lblShowCount", QString(), 150);
    lblShowCount->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    btnInfo = new QPushButton(backGroundWidget);
    btnInfo->setObjectName(QStringLiteral("btnInfo"));
    btnInfo->setMinimumSize(150, 25);
    progressBar = new QProgressBar(backGroundWidget);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setFixedSize(120, 17);
    auto tool = [&](const char *name, const QString &text, int minWidth) {
        auto *b = new QToolButton(backGroundWidget);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setMinimumSize(minWidth, 32);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    btnExportExcel = tool("btnExportExcel", QStringLiteral("导出Excel"), 90);
    FocusHolders = tool("FocusHolders", QStringLiteral("关注股东"), 90);
    btnAddGroup = tool("btnAddGroup", QStringLiteral("添加到分组"), 90);
    btnSendSmsInfo = tool("btnSendSmsInfo", QStringLiteral("发送问候短信"), 100);
    bottom->addWidget(widget2);
    bottom->addSpacing(5);
    bottom->addWidget(lblShowCount);
    bottom->addSpacing(5);
    bottom->addWidget(btnInfo);
    bottom->addStretch(1);
    bottom->addWidget(progressBar);
    for (QToolButton *b : {btnExportExcel, FocusHolders, btnAddGroup, btnSendSmsInfo}) {
        bottom->addSpacing(5);
        bottom->addWidget(b);
    }
    rows->addLayout(bottom);
}

// Needs the widgets of buildForm and the tag row. The steps build on each other: the search
// started near the end uses the table, the pages, the spinner, the runner, the timer and the box
// entries, so none of these may move below it.
void holderSearchFormLO_Search::doInit()
{
    LOG_START("%s", "");
    // 1. Styles and the search button inside the keyword box.
    setStyleSheet(QSS_WIDGET_WHITE);
    for (QLabel *l : {lblHolderType, lblHolderRegion, lblDataRange, lblDao, lblSearch, lblShowCount})
        l->setStyleSheet(QSS_LABEL_NO_BORDER);
    lblHolderType->setFont(QFont(FONT_FAMILY, 11));
    txtSearchArea->setStyleSheet(QSS_LINE_EDIT);
    txtSearchArea->setPlaceholderText(QStringLiteral("股东名称/地址/联系方式查询"));
    searchButton = new QToolButton(txtSearchArea);
    searchButton->setObjectName(QStringLiteral("searchButton"));
    searchButton->setFixedSize(16, txtSearchArea->sizeHint().height());
    searchButton->setFocusPolicy(Qt::NoFocus);
    searchButton->setCursor(Qt::PointingHandCursor);
    searchButton->setStyleSheet(QStringLiteral(
        "QToolButton{border:none;background:transparent;image:url(:/images/search.png);}"
        "QToolButton:hover{image:url(:/images/search_hover.png);}QToolButton:pressed{image:url(:/images/search.png);}"));
    auto *searchLayout = new QHBoxLayout(txtSearchArea);
    searchLayout->setContentsMargins(0, 0, 4, 0);
    searchLayout->addStretch(1);
    searchLayout->addWidget(searchButton, 0, Qt::AlignRight);
    // The right margin equals the button's width of 16, so typed text ends before the icon instead
    // of running under it.
    txtSearchArea->setTextMargins(0, 1, 16, 1);

    // 2. Boxes and buttons of the criteria row.
    // The two filter boxes have the look already; the date boxes beside them take it.
    for (QComboBox *box : {cbxDateFrom, cbxDateTo}) {
        box->setStyleSheet(CheckboxCombo::comboStyleSheet());
        applyComboPopupStyle(box);
    }
    pBtnAdvanceSearch->setText(QStringLiteral("高级检索"));
    pBtnAdvanceSearch->setIcon(QIcon(QStringLiteral(":/images/advanceSearchIcon.png")));
    pBtnDefaultSearch->setText(QStringLiteral("清空检索"));
    const QString advanceStyle =
        QStringLiteral("QPushButton{color:rgb(16,142,233);border:1px solid rgb(16,142,233);border-radius:5px;"
                       "background-color:rgb(255,255,255);padding:0px 8px;font-size:")
        + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY
        + QStringLiteral("';}QPushButton:hover{color:rgb(14,132,217);border-color:rgb(14,132,217);}");
    for (QPushButton *b : {pBtnAdvanceSearch, pBtnDefaultSearch}) {
        b->setStyleSheet(advanceStyle);
        b->setCursor(Qt::PointingHandCursor);
    }

    // 3. The saved searches.
    m_tagRow->loadSearchTags();
    m_tagRow->showSearchTags();

    // 4. The table.
    initTable();

    // 5. The bottom row.
    btnInfo->setText(QStringLiteral("股东特征标签需重新匹配！"));
    btnInfo->setToolTip(btnInfo->text());
    btnInfo->setIcon(QIcon(QStringLiteral(":/images/labelUpdateIcon.png")));
    btnInfo->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;color:rgb(231,0,49);font-size:")
                           + FONT_SIZE_SMALL + QStringLiteral(";font-family:'") + FONT_FAMILY + QStringLiteral("';}"));
    btnExportExcel->setStyleSheet(QSS_BUTTON_BLUE);
    for (QToolButton *b : {FocusHolders, btnAddGroup, btnSendSmsInfo})
        b->setStyleSheet(QSS_BUTTON_BLUE_OUTLINE);
    cbxSelectAll->setCursor(Qt::PointingHandCursor);
    progressBar->setStyleSheet(QSS_PROGRESS_BAR);
    progressBar->setValue(0);
    progressBar->hide();

    // 6. The boxes and the first search over every register date, shown a page at a time.
    m_pages = new PagedList(twSearchList, getPageRowCount(),
                            [this](int row, bool checked) { fillRow(row, *m_result.at(row), checked); }, this);
    m_pages->setCountLabel(lblShowCount);
    m_pages->setCheckColumn(ColCheck, cbxSelectAll, true, true);
    m_pages->setHolderKeys(ColCertificate, ColPlainName, ColHolderId);
    m_pages->setWholeRows(kHeaderHeight, kRowHeight);
    m_pages->setReadAgain([this] { doSearch(); });
    connect(m_pages, &PagedList::rowCheckClicked, this, &holderSearchFormLO_Search::doRecalculateTotal);
    m_spinner = new WaitingSpinnerWidget(twSearchList, true, false);
    m_spinner->setObjectName(QStringLiteral("searchSpinner"));
    // Over the middle of the table, also when the window is resized while it turns.
    connect(m_pages, &PagedList::resized, m_spinner, [this] {
        if (m_spinner->isSpinning())
            m_spinner->start();
    });
    m_runner = new HolderSearchRunner(this);
    m_runner->setObjectName(QStringLiteral("searchRunner"));
    connect(m_runner, &HolderSearchRunner::finished, this, &holderSearchFormLO_Search::searchArrived);
    // Delays a failure message that cannot be shown yet. tellSearchFailure starts it again as long
    // as something is in the way, so a dialog open for one second costs about ten short checks.
    m_tellLater = new QTimer(this);
    m_tellLater->setSingleShot(true);
    m_tellLater->setInterval(100);
    connect(m_tellLater, &QTimer::timeout, this, &holderSearchFormLO_Search::tellSearchFailure);
    // Leaving the page takes it out of its tabs.
    if (auto *stack = m_tabWidget ? m_tabWidget->findChild<QStackedWidget *>(QStringLiteral("qt_tabwidget_stackedwidget"),
                                                                                  Qt::FindDirectChildrenOnly)
                                  : nullptr)
        connect(stack, &QStackedWidget::widgetRemoved, this, &holderSearchFormLO_Search::tabRemoved);
    // Must exist before readBoxEntries, which asks it for the holder types and the dates.
    m_db = new dbholdersearch;
    readBoxEntries();
    cbxSelectAll->setChecked(true);
    // Goes straight to setSearchList instead of doSearch: the boxes have just been filled, so
    // there is no choice to check, and the tag row is not told of a search the user did not ask
    // for.
    setSearchList();

    // 7. The remaining connections; the date boxes only now, so that filling them searched nothing.
    setFontStyle();
    connect(searchButton, &QToolButton::clicked, this, &holderSearchFormLO_Search::doSearch);
    connect(txtSearchArea, &QLineEdit::returnPressed, this, &holderSearchFormLO_Search::doSearch);
    // Typing only changes the font. The keyword takes effect with Return, the search button or the
    // next search started by another box.
    connect(txtSearchArea, &QLineEdit::textChanged, this, &holderSearchFormLO_Search::setFontStyle);
    // From here on each index change of a date box searches. Code that sets both dates has to
    // block their signals, or it starts two searches, the first with only one of the dates
    // changed.
    connect(cbxDateFrom, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &holderSearchFormLO_Search::doSearch);
    connect(cbxDateTo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &holderSearchFormLO_Search::doSearch);
    connect(twSearchList, &LumoFrozenColumnTableWidget::reachedBottom, this, &holderSearchFormLO_Search::onReachedBottom);
    connect(twSearchList, &QTableWidget::cellClicked, this, &holderSearchFormLO_Search::displayHolderInfo);
    connect(cbxSelectAll, &QCheckBox::clicked, this, &holderSearchFormLO_Search::selectAllData);
    connect(pBtnAdvanceSearch, &QPushButton::clicked, this, &holderSearchFormLO_Search::on_pBtnAdvanceSearch_clicked);
    connect(pBtnDefaultSearch, &QPushButton::clicked, this, &holderSearchFormLO_Search::on_pBtnDefaultSearch_clicked);
    connect(btnExportExcel, &QToolButton::clicked, this, &holderSearchFormLO_Search::on_btnExportExcel_clicked);
    connect(FocusHolders, &QToolButton::clicked, this, &holderSearchFormLO_Search::on_FocusHolders_clicked);
    connect(btnAddGroup, &QToolButton::clicked, this, &holderSearchFormLO_Search::on_btnAddGroup_clicked);
    connect(btnSendSmsInfo, &QToolButton::clicked, this, &holderSearchFormLO_Search::on_btnSendSmsInfo_clicked);
    LOG_END("%s", "");
}

// Sets up columns and looks only; rows come later through fillRow. The column count must be set
// before the loops that hide and size single columns.
void holderSearchFormLO_Search::initTable()
{
    LumoFrozenColumnTableWidget *t = twSearchList;
    t->setFrozenColumns(kFrozenColumns);
    t->setHyperlinkColumn(ColName);
    t->verticalHeader()->setHidden(true);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setFrameShape(QFrame::NoFrame);
    t->setFocusPolicy(Qt::NoFocus);
    t->setStyleSheet(QSS_TABLE_WIDGET + QStringLiteral("QTableWidget{selection-color:rgb(85,85,85);}"));
    t->verticalScrollBar()->setStyleSheet(QSS_VSCROLL_HEADER_37);
    t->horizontalScrollBar()->setStyleSheet(QSS_HSCROLL);
    // The frozen columns are drawn by a second table with a header of its own. Both headers need
    // the same style and height, or the frozen part no longer lines up with the rest.
    for (QHeaderView *header : {t->horizontalHeader(), t->frozenTableWidget()->horizontalHeader()}) {
        header->setStyleSheet(QSS_HEADER_37_BOLD);
        header->setSectionResizeMode(QHeaderView::Interactive);
        header->setSectionsClickable(true);
        header->setSortIndicatorShown(true);
        header->setFixedHeight(kHeaderHeight);
    }
    t->setColumnCount(ColumnCount);
    t->setHorizontalHeaderLabels(tableHeaders());
    // The columns from ColCertificate on are never seen. They carry the plain values of the row,
    // such as the certificate, the unstarred name and the holder id, which cellText reads back
    // when a row is used.
    for (int c = ColCertificate; c < ColumnCount; ++c)
        t->setColumnHidden(c, true);
    t->setMouseTracking(true);
    t->horizontalHeader()->setSortIndicator(ColTotal, Qt::DescendingOrder);
    // Views do not own their delegates, so the table is given as parent to free them.
    for (int c : {int(ColTotal), int(ColCredit), int(ColMaxTotal)})
        t->setItemDelegateForColumn(c, new CTableWidgetSortItemDelegate(0, t));
    // Ratios keep their two decimals on screen while sorting stays numeric.
    t->setItemDelegateForColumn(ColRatio, new CTableWidgetSortItemDelegate(2, t));
    // The check column keeps its width in both tables; the user may drag the others, which are
    // Interactive.
    t->horizontalHeader()->setSectionResizeMode(ColCheck, QHeaderView::Fixed);
    t->frozenTableWidget()->horizontalHeader()->setSectionResizeMode(ColCheck, QHeaderView::Fixed);
    for (int c = 0; c <= ColAddress; ++c)
        t->setColumnWidth(c, kWidths[c]);
}

// Sets the codes to "all" together with the box, because textChanged ignores the box while it is
// being filled and would not take the value over.
void holderSearchFormLO_Search::initCbxHolderType()
{
    m_typeCodes = CONDITION7_ALL;
    m_typeMap = pagedlist::setUpTypeBox(cbxHolderType, CONDITION7_ALL, m_db->getHolderTypeList());
    connect(cbxHolderType->lineEdit(), &QLineEdit::textChanged, this, &holderSearchFormLO_Search::textChanged);
}

// Regions are kept as the names the box shows, unlike the types, which are kept as codes. The
// criteria take them over in the same form.
void holderSearchFormLO_Search::initCbxHolderRegion()
{
    m_regionText = CheckboxCombo::AllText;
    m_regionMap = pagedlist::setUpRegionBox(cbxHolderRegion);
    connect(cbxHolderRegion->lineEdit(), &QLineEdit::textChanged, this, &holderSearchFormLO_Search::regionChanged);
}

// Fills the four boxes without starting a search. Two guards are needed: the type and region slots
// listen to the line edits inside the boxes and are stopped by m_fillingBoxes, while the date
// boxes are silenced by the signal blockers until this method returns.
void holderSearchFormLO_Search::readBoxEntries()
{
    // Has to be created before the first read, because it reports on the reads made while it
    // lives.
    const dbhealth::ReadWatch watch;
    m_fillingBoxes = true;
    const QSignalBlocker quietFrom(cbxDateFrom);
    const QSignalBlocker quietTo(cbxDateTo);
    initCbxHolderType();
    initCbxHolderRegion();
    initCbxDataRange();
    m_fillingBoxes = false;
    // After a failed read this stays false. setSearchList then refuses to search, and the next
    // doSearch reads the entries again.
    m_entriesRead = !watch.failed();
}

// Relies on getDateList giving the newest date first. With three dates, "from" gets index 2, the
// oldest, and "to" gets index 0, the newest, which covers the whole range. In the opposite order
// doSearch would refuse the default choice. With no dates the index for "from" is -1 and both
// boxes stay without a choice.
void holderSearchFormLO_Search::initCbxDataRange()
{
    const QStringList dates = m_db->getDateList();
    cbxDateFrom->clear();
    cbxDateTo->clear();
    cbxDateFrom->addItems(dates);
    cbxDateTo->addItems(dates);
    cbxDateFrom->setCurrentIndex(dates.size() - 1);
    cbxDateTo->setCurrentIndex(0);
}

// Turns the shown text into the entries' keys, joined by semicolons. If entries A and B have the
// keys 1 and 2, "A,B" gives "1;2". An empty text gives an empty string.
QString holderSearchFormLO_Search::keysOfBoxText(const CheckboxCombo *box)
{
    const QString text = box->lineEdit() ? box->lineEdit()->text() : box->currentText();
    if (text.isEmpty())
        return QString();
    QStringList keys;
    for (const QString &part : text.split(QLatin1Char(','))) {
        const int row = box->findText(part, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // A part that matches no entry adds an empty key rather than being skipped, so the keys
        // keep the positions of the names: "A,X" with X unknown gives "1;".
        keys << (row >= 0 ? box->itemData(row, Qt::UserRole).toString() : QString());
    }
    return keys.join(QLatin1Char(';'));
}

// Reads both boxes even when just one of them changed, so the stored pair matches what is on
// screen. The quote marks are removed because setSearchList splits the codes at commas and needs
// them bare: "01","03" becomes 01,03 and then two codes.
void holderSearchFormLO_Search::takeOverBoxChoices()
{
    m_typeCodes = pagedlist::shownCodes(cbxHolderType, m_typeMap).remove(QLatin1Char('"'));
    m_regionText = cbxHolderRegion->lineEdit()->text();
}

// Follows the text of the type box. While the boxes are being filled the text is not a choice of
// the user, so it neither changes the state nor searches.
void holderSearchFormLO_Search::textChanged()
{
    if (m_fillingBoxes)
        return;
    takeOverBoxChoices();
    doSearch();
}

void holderSearchFormLO_Search::regionChanged()
{
    if (m_fillingBoxes)
        return;
    takeOverBoxChoices();
    doSearch();
}

// Entry point for searches the user asks for. It checks the choice and leaves the collecting of
// the criteria to setSearchList.
void holderSearchFormLO_Search::doSearch()
{
    if (!m_entriesRead)
        readBoxEntries(); // the boxes could not be read when the page opened
    // Told before the criteria are checked, so the tag row hears of a refused search as well.
    m_tagRow->searchRan();
    // An empty box text means that nothing is ticked, so no holder could match. The dates are
    // compared as text, which gives the right order only for a fixed-width form with the year
    // first. Equal dates pass and search a single register date.
    if (cbxHolderType->lineEdit()->text().isEmpty() || cbxHolderRegion->lineEdit()->text().isEmpty()
        || cbxDateTo->currentText() < cbxDateFrom->currentText()) {
        LOG_PROCESS("%s", "criteria refused");
        showEmptyResult();
        return;
    }
    setSearchList();
}

bool holderSearchFormLO_Search::searching() const
{
    return m_pages->searching();
}

// Used for refused criteria. It emits no searchFinished, since no search ran.
void holderSearchFormLO_Search::showEmptyResult()
{
    // A search still running for the choice before would show its rows over the refusal.
    stopSearch();
    m_pages->showNothing();
}

void holderSearchFormLO_Search::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Once true it stays true. The page can exist before it is put into the tabs, and tabRemoved
    // must not take that time for having left them.
    m_shownInTabs = m_shownInTabs || inItsTabs();
}

// Climbs from the page through its parents, because the tab may be a container around the page and
// not the page itself. Without a tab widget the loop does not run and the answer is false.
bool holderSearchFormLO_Search::inItsTabs() const
{
    for (const QWidget *w = this; w && m_tabWidget; w = w->parentWidget())
        if (m_tabWidget->indexOf(const_cast<QWidget *>(w)) >= 0)
            return true;
    return false;
}

// Runs whenever any tab is removed, so it first finds out whether this page is concerned: it must
// have stood in the tabs before and be missing from them now. If another tab was closed, inItsTabs
// still finds the page and nothing happens.
void holderSearchFormLO_Search::tabRemoved()
{
    if (m_left || !m_shownInTabs || inItsTabs())
        return;
    // The page goes (it is deleted later): its search reads no more for it.
    LOG_PROCESS("%s", "the holder search page was left: its search stops");
    // Nothing here sets this back. startSearch returns at once from now on, so a page taken out of
    // its tabs cannot search again even if it is put back.
    m_left = true;
    stopSearch();
}

void holderSearchFormLO_Search::startSearch(const HolderSearchCriteria &criteria)
{
    if (m_left)
        return;
    // Describes the search under way, not the rows on screen. Because a new start also drops a
    // held result, it fits whichever result is shown next, and showSearchResult may take the date
    // from it.
    m_criteria = criteria;
    // A retry timer still running needs no stop here: on its timeout tellSearchFailure finds None
    // and returns.
    m_untold = dbfailure::Kind::None; // the last choice is what counts
    dropHeldResult();
    m_runner->start(criteria);
    m_pages->showSearching();
    m_spinner->start();
    m_spinner->raise(); // over the frozen columns' table
}

// Cancelling alone is not enough: the result may already have arrived and be waiting in m_held,
// and a failure may be waiting for the timer. The count line is left alone, so callers that need
// another text there set it afterwards.
void holderSearchFormLO_Search::stopSearch()
{
    m_runner->cancel();
    dropHeldResult();
    m_spinner->stop();
    m_untold = dbfailure::Kind::None;
    m_tellLater->stop();
}

// Takes over the records in rows. They end up in m_held or go on to showSearchResult, and are
// freed from there.
void holderSearchFormLO_Search::searchArrived(QList<HolderSearchResultItem *> rows, bool failed, dbfailure::Kind cause)
{
    if (m_holds > 0) {
        // An action over the rows shown runs (a dialog of it is open): the rows stay as it
        // found them until it ends.
        dropHeldResult();
        m_held.held = true;
        m_held.rows = rows;
        m_held.failed = failed;
        m_held.cause = cause;
        return;
    }
    showSearchResult(rows, failed, cause);
}

// Takes ownership of found: the records become m_result, or are deleted when the search failed.
// Everything after the failure branch may rely on a complete result, which can still be empty.
void holderSearchFormLO_Search::showSearchResult(QList<HolderSearchResultItem *> found, bool failed, dbfailure::Kind cause)
{
    LOG_START("Param:%d,%d", int(found.size()), int(failed));
    m_spinner->stop();
    if (failed) {
        // A search that could not be read has no result. The rows shown before are those of an
        // earlier choice (or of an earlier reading of this one): they go, so that no count is
        // shown for the boxes and no action or export takes them for their result. The count
        // line says that the holders could not be read, an action over the rows searches again,
        // and the user is told why, as of a reading that failed, by this page.
        qDeleteAll(found);
        clearResult();
        // Goes with the rows, so that no date of an earlier result is left behind for a table that
        // shows none.
        m_shownDateTo.clear();
        m_pages->showNothing();
        // Comes after showNothing, so the count line ends up with the text for unread data.
        m_pages->showUnread();
        // None means "nothing to tell" in tellSearchFailure. A failure without a known cause is
        // therefore stored as Other, or the user would never hear of it.
        m_untold = cause == dbfailure::Kind::None ? dbfailure::Kind::Other : cause;
        tellSearchFailure();
        LOG_END("Return:%s", "not read");
        return;
    }
    twSearchList->clearContents();
    clearResult();
    // Must come before showFirstPage, whose row callback reads the records from m_result.
    m_result = found;
    m_shownDateTo = m_criteria.dateTo;

    m_pages->setFirstPage(getPageRowCount());
    m_pages->showFirstPage(m_result.size());
    showLabelMateWarning();
    // A new result starts with its rows ticked. An empty one has nothing to tick, and the
    // select-all box keeps its state.
    if (!m_result.isEmpty())
        selectAllData(true);
    LOG_END("Return:%d", m_pages->total());
    // Reached only for a result that was read, including one with 0 holders; a failed search
    // returns earlier without the signal.
    emit searchFinished(m_pages->total());
}

// Called directly after a failure and again by m_tellLater. It tells a failure once, or does
// nothing if a newer search or a stop has cleared it meanwhile.
void holderSearchFormLO_Search::tellSearchFailure()
{
    if (m_untold == dbfailure::Kind::None)
        return;
    // Never inside another work (an export of another tab lets the result in while it runs), nor
    // over a dialog: the failure is the search's, told when both are over.
    if (longwork::running() || QApplication::activeModalWidget()) {
        m_tellLater->start();
        return;
    }
    const dbfailure::Kind cause = m_untold;
    // Cleared before the call, so that a second entry while the message is being handled finds
    // nothing left to tell.
    m_untold = dbfailure::Kind::None;
    dbhealth::readFailedBeside(cause);
}

// Called by the destructor of ResultHold. Holds can nest: with two of them the first release
// counts 2 down to 1 and returns, and only the second, reaching 0, shows the result that waited.
void holderSearchFormLO_Search::releaseResults()
{
    if (--m_holds > 0 || !m_held.held)
        return;
    HeldResult held = m_held;
    // Emptied before the records are shown, so that they have one owner. If m_held still listed
    // them, the next dropHeldResult would delete records that m_result is using.
    m_held = HeldResult();
    showSearchResult(held.rows, held.failed, held.cause);
}

// Works at any time: without a held result the list is empty and nothing is deleted.
void holderSearchFormLO_Search::dropHeldResult()
{
    qDeleteAll(m_held.rows);
    m_held = HeldResult();
}

void holderSearchFormLO_Search::clearResult()
{
    // Deletes the records but leaves their pointers in the list, hence the clear that follows.
    // Pointers a caller took from searchResult() are invalid after this.
    qDeleteAll(m_result);
    m_result.clear();
}

// Collects the criteria from two sources: keyword and dates straight from the widgets, the rest
// from members. Code that changes the type or region box silently must update m_typeCodes and
// m_regionText too, or the old choice is searched. Ranges and labels stay in force for later
// searches until their members are changed.
void holderSearchFormLO_Search::setSearchList()
{
    LOG_START("%s", "");
    // Boxes without their entries (dates, types) ask for no result: what was shown stays.
    if (!m_entriesRead) {
        stopSearch();
        m_pages->showUnread();
        LOG_END("Return:%s", "no dates");
        return;
    }
    auto split = [](const QString &text) {
        // Splitting an empty string would give a list with one empty entry, which is a condition
        // of its own. An empty text must give an empty list instead; "01,03" gives two codes.
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char(','));
    };
    HolderSearchCriteria c;
    c.keyword = txtSearchArea->text();
    c.typeCodes = split(m_typeCodes);
    c.regionNames = split(m_regionText);
    c.dateFrom = cbxDateFrom->currentText();
    c.dateTo = cbxDateTo->currentText();
    c.ratioMin = m_ratioMin;
    c.ratioMax = m_ratioMax;
    c.countMin = m_countMin;
    c.countMax = m_countMax;
    c.labelCodes = split(m_labelCodes);
    startSearch(c);
    LOG_END("%s", "searching");
}

// Called back by PagedList for each row it adds, with the tick the row should start with. Empty
// types, phone or address show "--", so a gap is visible as missing data.
void holderSearchFormLO_Search::fillRow(int row, const HolderSearchResultItem &r, bool checked)
{
    LumoFrozenColumnTableWidget *t = twSearchList;
    t->setRowHeight(row, kRowHeight);
    m_pages->putCheckBox(row, checked);

    const bool followed = r.hasFoucs == QLatin1String("1");
    t->setItem(row, ColName, pagedlist::linkNameItem(followed ? followedName(r.accountName) : r.accountName, r.accountName));
    t->setItem(row, ColLabels, textItem(r.allLabelName, Qt::AlignLeft, true));
    t->setItem(row, ColLatestDate, textItem(r.analyzeDate, Qt::AlignHCenter, false));
    t->setItem(row, ColTotal, numberItem(r.totalCount, true));
    t->setItem(row, ColRatio, numberItem(r.totalRatio, false));
    t->setItem(row, ColCredit, numberItem(r.creditHoldingCount, true));
    t->setItem(row, ColDates, numberItem(r.tCount, true, Qt::AlignHCenter));
    t->setItem(row, ColFirstDate, textItem(r.firstAnalyzeDate, Qt::AlignHCenter, false));
    t->setItem(row, ColMaxDates, textItem(r.maxCountAnalyzeDate, Qt::AlignLeft, true));
    t->setItem(row, ColMaxTotal, numberItem(r.maxTotalCount, true));
    t->setItem(row, ColTypes, r.holderTypeName.isEmpty() ? textItem(kMissing, Qt::AlignHCenter, false)
                                                         : textItem(r.holderTypeName, Qt::AlignHCenter, true));
    t->setItem(row, ColPhone, r.telephone.isEmpty() ? textItem(kMissing, Qt::AlignHCenter, false)
                                                    : textItem(r.telephone, Qt::AlignHCenter, true));
    t->setItem(row, ColAddress, r.currentAddress.isEmpty() ? textItem(kMissing, Qt::AlignHCenter, false)
                                                           : textItem(r.currentAddress, Qt::AlignLeft, true));
    // The hidden keys hold the name without the star. displayHolderInfo and other users of the row
    // read these cells, not the visible name.
    m_pages->putHolderKeys(row, r.certificateId, r.accountName, r.holderId);
    t->setItem(row, ColRegion, new QTableWidgetItem(r.regionName));
    t->setItem(row, ColFollowed, new QTableWidgetItem(r.hasFoucs));
    t->setItem(row, ColTypeCodes, new QTableWidgetItem(r.holderTypeCode));
}

void holderSearchFormLO_Search::onReachedBottom()
{
    m_pages->showNextPage();
}

QList<int> holderSearchFormLO_Search::checkedRows() const
{
    return m_pages->checkedRows();
}

// Serves the click on the select-all box and each new result that has rows. setChecked does not
// emit clicked, so setting the box here does not call this method again.
void holderSearchFormLO_Search::selectAllData(bool checkState)
{
    m_pages->checkAllRows(checkState);
    cbxSelectAll->setChecked(checkState);
}

// Compares with the rows loaded so far, not with the whole result: with 15 of 40 holders in the
// table, 15 ticks are enough to tick the select-all box.
void holderSearchFormLO_Search::doRecalculateTotal()
{
    cbxSelectAll->setChecked(checkedRows().size() == twSearchList->rowCount());
}

void holderSearchFormLO_Search::showLabelMateWarning()
{
    pagedlist::showLabelMateWarning(btnInfo);
}

QString holderSearchFormLO_Search::cellText(int row, int column) const
{
    return m_pages->cellText(row, column);
}

void holderSearchFormLO_Search::displayHolderInfo(int row, int column)
{
    if (column != ColName)
        return;
    // Packs four fields in the order that openHolderInfoTab unpacks: certificate, name, latest
    // date, holder id. The name is free text and goes through encodeLinkText, which the other side
    // undoes, because the fields are separated by semicolons.
    openHolderInfoTab(cellText(row, ColCertificate) + QLatin1Char(';') + encodeLinkText(cellText(row, ColPlainName))
                      + QLatin1Char(';') + cellText(row, ColLatestDate) + QLatin1Char(';')
                      + cellText(row, ColHolderId));
}

void holderSearchFormLO_Search::openHolderInfoTab(QString sInfo)
{
    LOG_START("Param:%s", sInfo.toUtf8().constData());
    const QStringList parts = sInfo.split(QLatin1Char(';'));
    // Exactly four parts are expected, otherwise no tab opens. Empty fields still count, since
    // split keeps them, so a holder without an id gives four parts as well.
    if (parts.size() == 4)
        openHolderTab(m_tabWidget, makeHolderLink(parts.at(0), decodeLinkText(parts.at(1)), parts.at(3)), parts.at(2));
    LOG_END("%s", "");
}

// Italic while the box is empty, so that the placeholder looks different from a typed keyword.
// doInit calls it once because no text change comes before the first display.
void holderSearchFormLO_Search::setFontStyle()
{
    QFont font = txtSearchArea->font();
    font.setItalic(txtSearchArea->text().isEmpty());
    txtSearchArea->setFont(font);
}
