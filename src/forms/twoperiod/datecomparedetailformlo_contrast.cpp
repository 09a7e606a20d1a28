/*
 * Compares the shareholders of two register dates in a paged table with a one-row totals strip
 * below. A filter change leads to doSearch, which either empties the page or lets setCompareList
 * read new rows into compareList. PagedList then calls fillRow for the rows of a page; fillRow
 * also adds them to sumP1 and sumP2, from which showTotals writes the strip. compareList owns its
 * rows and has to hold them as long as pages are added from it. The Excel export reuses that list,
 * while the Word report starts from the two dates.
 */
#include "forms/twoperiod/datecomparedetailformlo_contrast.h"

#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/dbexportwordreport.h"
#include "DBSrc/dbhealth.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/RatioText.h"
#include "common/ShareTransfer.h"
#include "common/TextHelpers.h"
#include "common/TwoPeriodExport.h"
#include "common/constants.h"
#include "forms/causemessage.h"
#include "forms/excelexportflow.h"
#include "forms/holdertablink.h"
#include "forms/pagedlist.h"
#include "forms/report/wordreportexportflow.h"
#include "framer/checkboxcombo.h"
#include "framer/comwidgets.h"
#include "framer/lumotagbutton.h"
#include "framer/sectionform.h"
#include "forms/tablecells.h"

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
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using tablecells::textItem;

constexpr int kRowHeight = 30;
// Together with 2 pixels of frame this makes the 39 in eventFilter; the two have to change
// together.
constexpr int kHeaderHeight = 37;
const QString kMissing = QStringLiteral("--");
const QString kTotalLabel = QStringLiteral("合    计");
// Fractions of the table's width of columns 0 to 8; column 9 stretches.
const double kWidthFractions[] = {0.04, 0.15, 0.10, 0.10, 0.12, 0.10, 0.12, 0.04, 0.12};

// A number cell (sorting compares numbers); "--" when the text is empty.
QTableWidgetItem *numberItem(const QString &text, bool whole, Qt::Alignment align)
{
    // The dash is centred whatever `align` asks for. Only textItem is taken from tablecells, so
    // calls in this file reach this function and not tablecells::numberItem.
    if (text.isEmpty())
        return textItem(kMissing, Qt::AlignHCenter);
    auto *item = new QTableWidgetItem;
    item->setData(Qt::DisplayRole, whole ? QVariant(parseIntegerText(text)) : QVariant(parseDecimalText(text)));
    item->setTextAlignment(int(align | Qt::AlignVCenter));
    return item;
}

QString ratioCell(qint64 sum, const QString &totalText)
{
    // kMissing goes along as the text for a missing ratio; showTotals centres a cell that comes
    // back with it.
    return ratioText(double(sum), parseDecimalText(totalText), kMissing);
}

} // namespace

dateCompareDetailFormLO_contrast::dateCompareDetailFormLO_contrast(const QString &dateP1, const QString &dateP2,
                                                                   QTabWidget *tabWidget, const QString &groupId,
                                                                   QWidget *parent)
    : QWidget(parent), dateP1(dateP1), dateP2(dateP2), tabWidget(tabWidget), groupId(groupId)
{
    LOG_START("Param:%s,%s,%s", dateP1.toUtf8().constData(), dateP2.toUtf8().constData(), groupId.toUtf8().constData());
    buildForm();
    doInit();
    // The filters go on after doInit, when both tables and their columns exist; eventFilter uses
    // them without checking.
    twCompareList->installEventFilter(this);
    // The page watches itself too: its own resize is what lifts the height limit that eventFilter
    // puts on the table.
    installEventFilter(this);
    LOG_END("%s", "");
}

dateCompareDetailFormLO_contrast::~dateCompareDetailFormLO_contrast()
{
    // The rows and the two query objects have no Qt parent, so they are freed here. The widgets
    // and m_pages are children of the page and go later, with the base class.
    clearCompareList();
    delete compareDb;
    delete reportDb;
}

void dateCompareDetailFormLO_contrast::clearCompareList()
{
    // qDeleteAll frees the rows but leaves their pointers in the list. Clearing it right after
    // keeps the page callback, which reads compareList by index, from meeting a freed row.
    qDeleteAll(compareList);
    compareList.clear();
}

void dateCompareDetailFormLO_contrast::buildForm()
{
    setObjectName(QStringLiteral("dateCompareDetailFormLO_contrast"));
    resize(957, 420);
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(10, 0, 10, 0);
    rows->setSpacing(0);
    const QFont filterFont(FONT_FAMILY, 11);
    auto label = [&](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setFont(filterFont);
        return l;
    };

    auto *first = new QWidget(this);
    first->setObjectName(QStringLiteral("widgetFilter"));
    first->setFixedSize(930, 40);
    auto *firstRow = new QHBoxLayout(first);
    firstRow->setContentsMargins(0, 4, 0, 4);
    firstRow->setSpacing(8);
    m_filters.buildRow(first, firstRow, {130, 170, 6, false});
    rows->addWidget(first);

    auto *secondRow = new QHBoxLayout;
    secondRow->setSpacing(0);
    auto *second = new QWidget(this);
    second->setObjectName(QStringLiteral("widgetBehavior"));
    second->setFixedSize(580, 40);
    auto *behaviours = new QHBoxLayout(second);
    behaviours->setContentsMargins(0, 4, 0, 4);
    behaviours->setSpacing(10);
    lblBehavior = label("lblBehavior", QStringLiteral("行为特征"));
    behaviours->addWidget(lblBehavior);
    auto box = [&](const char *name, const QString &text, const QString &icon) {
        auto *b = new QCheckBox(text, second);
        b->setObjectName(QLatin1String(name));
        b->setIcon(QIcon(icon));
        b->setFont(filterFont);
        b->setCursor(Qt::PointingHandCursor);
        behaviours->addWidget(b);
        return b;
    };
    cbxStable = box("cbxStable", QStringLiteral("稳定"), QStringLiteral(":/images/stabilize.png"));
    cbxIn = box("cbxIn", QStringLiteral("新进"), QStringLiteral(":/images/new.png"));
    cbxOut = box("cbxOut", QStringLiteral("退出"), QStringLiteral(":/images/exit.png"));
    cbxAdd = box("cbxAdd", QStringLiteral("增持"), QStringLiteral(":/images/add.png"));
    cbxMinus = box("cbxMinus", QStringLiteral("减持"), QStringLiteral(":/images/minus.png"));
    // The order is a rule: changeKinds pairs the boxes by position with the codes "01" to "05". A
    // box added or moved here needs the same change there.
    m_filters.behaviours = {cbxStable, cbxIn, cbxOut, cbxAdd, cbxMinus};
    lblSearch = label("lblSearch", QString());
    behaviours->addStretch(1);
    behaviours->addWidget(lblSearch);
    secondRow->addWidget(second);
    m_filters.addTagRow(this, secondRow);
    rows->addLayout(secondRow);

    twCompareList = new COMTableWidget(this);
    twCompareList->setObjectName(QStringLiteral("twCompareList"));
    // The table has the only stretch among the rows, so it takes the spare height up to the
    // maximum set in eventFilter; the spacer below the strip absorbs what is left.
    rows->addWidget(twCompareList, 5);
    twCount = new QTableWidget(this);
    twCount->setObjectName(QStringLiteral("twCount"));
    rows->addWidget(twCount, 0);
    // What the table leaves when it ends at a whole row.
    rows->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 6, 0, 6);
    lblShowCountInfo = label("lblShowCountInfo", QString());
    lblHint = label("lblHint", QString());
    // The host keeps its 180 x 30 place in the row while the bar is hidden, so that the export
    // buttons do not move when the bar appears.
    auto *progressHost = new QWidget(this);
    progressHost->setFixedSize(180, 30);
    progressBar = new QProgressBar(progressHost);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setGeometry(0, 6, 170, 18);
    auto tool = [&](const char *name, const QString &text) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setMinimumSize(101, 32);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    btnExportWord = tool("btnExportWord", QStringLiteral("导出分析报告"));
    btnExportExcel = tool("btnExportExcel", QStringLiteral("导出Excel"));
    bottom->addWidget(lblShowCountInfo);
    bottom->addStretch(1);
    bottom->addWidget(lblHint);
    bottom->addStretch(1);
    bottom->addWidget(progressHost);
    bottom->addWidget(btnExportWord);
    bottom->addSpacing(6);
    bottom->addWidget(btnExportExcel);
    rows->addLayout(bottom, 0);
}

void dateCompareDetailFormLO_contrast::doInit()
{
    // The order of the steps matters. The boxes are ticked while no signal is connected, so
    // ticking starts no search; the tables and the query objects have to exist before the first
    // fill uses them.
    LOG_START("%s", "");
    // 1. Captions, styles, cursors.
    setStyleSheet(QSS_WIDGET_WHITE);
    for (QLabel *l : {lblBehavior, lblSearch, lblShowCountInfo})
        l->setStyleSheet(QSS_LABEL_NO_BORDER);
    m_filters.styleRow();
    for (QCheckBox *b : m_filters.behaviours)
        b->setStyleSheet(QSS_CHECK_BOX);
    // 2. Every behaviour ticked.
    for (QCheckBox *b : m_filters.behaviours)
        b->setChecked(true);
    // 3. The saved searches.
    m_filters.showTags(this, lblSearch);
    // 4. Hint, tables, progress, export buttons.
    lblHint->setAlignment(Qt::AlignCenter);
    lblHint->setStyleSheet(QSS_HINT_LONG);
    lblHint->hide();
    initTables();
    progressBar->setStyleSheet(QSS_PROGRESS_BAR);
    progressBar->setValue(0);
    progressBar->hide();
    btnExportExcel->setStyleSheet(QSS_BUTTON_BLUE);
    btnExportWord->setStyleSheet(QSS_BUTTON_BLUE);
    // 5. Query objects.
    compareDb = new dbDateCompareDetail;
    // Needed already by the first fill, as showTotals asks it for the share totals of both dates.
    reportDb = new dbExportWordReport;
    // 6. Filter boxes; 7. the default show count.
    m_filters.fillBoxes(*compareDb, groupId);
    // 8. First fill, whatever the filters.
    setCompareList();
    // 9. Only now the signals that search.
    m_filters.connectTo(this);
    connect(twCompareList, &COMTableWidget::reachedBottom, this, &dateCompareDetailFormLO_contrast::onReachedBottom);
    connect(twCompareList, &QTableWidget::cellClicked, this, &dateCompareDetailFormLO_contrast::displayHolderInfo);
    connect(btnExportExcel, &QToolButton::clicked, this, &dateCompareDetailFormLO_contrast::on_btnExportExcel_clicked);
    connect(btnExportWord, &QToolButton::clicked, this, &dateCompareDetailFormLO_contrast::on_btnExportWord_clicked);
    LOG_END("%s", "");
}

void dateCompareDetailFormLO_contrast::initTables()
{
    COMTableWidget *t = twCompareList;
    t->setColumnCount(ColumnCount);
    // The date stands on a line of its own above the column's title, so the header needs room for
    // two lines.
    const QString lineBreak = QStringLiteral("\n");
    t->setHorizontalHeaderLabels({QStringLiteral("排名"), QStringLiteral("股东名称"), QStringLiteral("股东性质"),
                                  QStringLiteral("股东分组"), dateP1 + lineBreak + QStringLiteral("持股数量(股)"),
                                  dateP1 + lineBreak + QStringLiteral("持股比例(%)"), QStringLiteral("变化(股)"),
                                  QStringLiteral("排名"), dateP2 + lineBreak + QStringLiteral("持股数量(股)"),
                                  dateP2 + lineBreak + QStringLiteral("持股比例(%)"), QString(), QString(), QString(),
                                  QString(), QString()});
    // The columns from ColPlainName on are for data only: the holder's keys, the kind of change
    // and the change without its sign. As cells of the row they move along when the table is
    // sorted.
    for (int c = ColPlainName; c < ColumnCount; ++c)
        t->setColumnHidden(c, true);
    pagedlist::setUpListTable(t);
    t->setStyleSheet(QSS_TABLE_WIDGET + QStringLiteral("QTableWidget{selection-color:rgb(85,85,85);}"));
    QHeaderView *header = t->horizontalHeader();
    header->setStyleSheet(QSS_HEADER_37_BOLD);
    header->setFixedHeight(kHeaderHeight);
    header->setSortIndicatorShown(true);
    t->setIconSize(QSize(300, 200));
    t->setHyperlinkColumn(ColName);
    pagedlist::setSortedList(t, ColP1Count, {ColP1Count, ColChange, ColP2Count}, {ColP1Ratio, ColP2Ratio});
    t->setSortingEnabled(true);

    QTableWidget *c = twCount;
    // The last total stands under the last column, clear of the table's scroll bar.
    pagedlist::setUpStrip(c, 7, false);
    // The single row is stretched over the strip, so no row height has to be set for it.
    c->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    c->setFixedHeight(33);
    c->setStyleSheet(QSS_TABLE_WIDGET + QStringLiteral("QTableWidget{background-color:rgb(247,247,247);}"));

    // `row` is also the index in compareList. The callback looks the list up at each call, so a
    // list replaced by a later search is used without a new PagedList.
    m_pages = new PagedList(t, getPageRowCount(), [this](int row, bool) { fillRow(row, *compareList.at(row)); }, this);
    m_pages->setCountLabel(lblShowCountInfo);
    m_pages->setHolderKeys(ColCertificate, ColPlainName, ColHolderId);
    // The totals follow every page added.
    connect(m_pages, &PagedList::pageAdded, this, &dateCompareDetailFormLO_contrast::showTotals);
    // reportDb is not created yet. showEmptyResult manages with fixed texts, whereas showTotals
    // could not run at this point.
    showEmptyResult();
}

// ---------------------------------------------------------------- filters and search

void dateCompareDetailFormLO_contrast::textChanged(QString)
{
    // The filter takes the new text over first, because doSearch reads the filters at once.
    m_filters.takeOverTypeText();
    doSearch();
}

void dateCompareDetailFormLO_contrast::textGroupChanged(QString)
{
    m_filters.takeOverGroupText();
    doSearch();
}

void dateCompareDetailFormLO_contrast::refreshGroups()
{
    // The groups are read again before the search, so that it runs on the refreshed choice.
    m_filters.refillGroups(this, *compareDb);
    doSearch();
}

bool dateCompareDetailFormLO_contrast::filtersAllowSearch() const
{
    // Three things have to be chosen: at least one behaviour, a holder type and a group. An empty
    // line in either combo counts as nothing chosen. Both combos must be editable, since
    // lineEdit() is null otherwise.
    bool anyBehaviour = false;
    for (QCheckBox *b : m_filters.behaviours)
        anyBehaviour = anyBehaviour || b->isChecked();
    return anyBehaviour && !m_filters.cbxHolderType->lineEdit()->text().isEmpty()
        && !m_filters.cbxGroup->lineEdit()->text().isEmpty();
}

void dateCompareDetailFormLO_contrast::doSearch()
{
    // The tag row is told of every search, also of one that ends with an empty page below.
    m_filters.tagRow->searchRan();
    // A choice that can match nothing is answered without asking the database.
    if (!filtersAllowSearch()) {
        LOG_PROCESS("%s", "filters select nothing");
        showEmptyResult();
        return;
    }
    setCompareList();
}

void dateCompareDetailFormLO_contrast::changeShowCount()
{
    doSearch();
}

QString dateCompareDetailFormLO_contrast::changeKinds() const
{
    // One code for each box, by position in m_filters.behaviours; a list with more than five boxes
    // would read past the end. With the first and the fourth box ticked the result is "01,04".
    static const char *const codes[] = {"01", "02", "03", "04", "05"};
    QStringList kinds;
    const QList<QCheckBox *> &boxes = m_filters.behaviours;
    for (int i = 0; i < boxes.size(); ++i)
        if (boxes.at(i)->isChecked())
            kinds << QLatin1String(codes[i]);
    return kinds.join(QLatin1Char(','));
}

// ---------------------------------------------------------------- fill and paging

void dateCompareDetailFormLO_contrast::setCompareList()
{
    LOG_START("%s", "");
    // Set up before the queries, so that its failed() below covers both the factors and the rows.
    const dbhealth::ReadWatch reading;
    const QString kinds = changeKinds();
    // The factors are fetched for this pair of dates first; the getter on the next line then hands
    // them out.
    compareDb->setStockDividendList(dateP1, dateP2);
    // Held in a local until the read is known to have worked. On a failure `factors` still belongs
    // to the rows that stay on the page.
    const QList<double> readFactors = compareDb->getStockDividendList();
    const CompareFilters &f = m_filters;
    // The rows belong to this method from here on: they are either deleted on a failed read or
    // handed to compareList.
    QList<QCOM_HolderCompareItem *> rows =
        compareDb->getCompareList(f.holderTypeCodes(), kinds, dateP1, dateP2, f.showCountLimit(), f.groupCodes(),
                                  f.ratioMin, f.ratioMax, f.countMin, f.countMax);
    if (reading.failed()) {
        // A comparison that could not be read is no empty result: the rows, totals and count
        // line shown before stay (a page that shows none says the data could not be read).
        qDeleteAll(rows);
        m_pages->showUnread();
        LOG_END("Return:%s", "not read");
        return;
    }
    factors = readFactors;
    // Any factor between the two dates brings up the note on the changed base; without one the
    // note of an earlier fill is removed.
    if (factors.isEmpty()) {
        lblHint->clear();
        lblHint->hide();
    } else {
        lblHint->setText(NOTE_BASE_CHANGED_INDENTED);
        lblHint->show();
    }
    // The old cells and rows go before the new list is put in place; showFirstPage has to come
    // last, as its callback already reads the new compareList.
    twCompareList->clearContents();
    clearCompareList();
    compareList = rows;
    showFirstPage();
    LOG_END("Return:%d", m_pages->total());
    // Sent for an empty result too, with 0, but not after a failed read, which has returned above.
    emit compareListFilled(m_pages->total());
}

void dateCompareDetailFormLO_contrast::showFirstPage()
{
    // fillRow adds to these sums, so they start at 0 for each new list; otherwise the strip would
    // still count the rows of the list before.
    sumP1 = 0;
    sumP2 = 0;
    // The page size is asked for again at each fill, so a changed value takes effect with the next
    // search.
    m_pages->setFirstPage(getPageRowCount());
    m_pages->showFirstPage(compareList.size());
    showTotals();
}

void dateCompareDetailFormLO_contrast::fillRow(int row, const QCOM_HolderCompareItem &r)
{
    COMTableWidget *t = twCompareList;
    // All cells are written by row number, which relies on the row staying in place until the last
    // one is set. QTableWidget moves a row as soon as its sort cell is set while sorting is on.
    t->setRowHeight(row, kRowHeight);
    t->setItem(row, ColP1Rank, numberItem(r.P1_currentRank, true, Qt::AlignHCenter));
    t->setItem(row, ColName, pagedlist::linkNameItem(r.accountName, r.accountName));
    t->setItem(row, ColTypes, r.holderTypeName.isEmpty() ? textItem(kMissing, Qt::AlignHCenter)
                                                         : textItem(r.holderTypeName, Qt::AlignHCenter, true));
    t->setItem(row, ColGroups, r.groupName.isEmpty() ? textItem(kMissing, Qt::AlignHCenter)
                                                     : textItem(r.groupName, Qt::AlignHCenter, true));
    // `exited` means no shares at dateP1, `fresh` none at dateP2. Count and ratio must both be
    // zero: a holder with 5 shares and a ratio of "0.00" still shows its figures.
    const bool exited = r.P1_totalCount == QLatin1String("0") && r.P1_totalRatio == QLatin1String("0.00");
    const bool fresh = r.P2_totalCount == QLatin1String("0") && r.P2_totalRatio == QLatin1String("0.00");
    t->setItem(row, ColP1Count, exited ? textItem(kMissing, Qt::AlignHCenter) : numberItem(r.P1_totalCount, true, Qt::AlignRight));
    t->setItem(row, ColP1Ratio, exited ? textItem(kMissing, Qt::AlignHCenter) : numberItem(r.P1_totalRatio, false, Qt::AlignRight));
    QString icon;
    // The read difference holds unless the holder is on one side only. Then the whole holding is
    // the change: kind "3" with 1200 shares at dateP1 gives 1200, kind "4" with 800 at dateP2
    // gives -800. A kind not listed keeps the difference and has no icon.
    qint64 change = parseIntegerText(r.difference);
    if (r.changeType == QLatin1String("0")) {
        icon = QStringLiteral(":/images/stabilize.png");
    } else if (r.changeType == QLatin1String("1")) {
        icon = QStringLiteral(":/images/add.png");
    } else if (r.changeType == QLatin1String("2")) {
        icon = QStringLiteral(":/images/minus.png");
    } else if (r.changeType == QLatin1String("3")) {
        icon = QStringLiteral(":/images/newContrast.png");
        change = parseIntegerText(r.P1_totalCount);
    } else if (r.changeType == QLatin1String("4")) {
        icon = QStringLiteral(":/images/exitContrast.png");
        change = -parseIntegerText(r.P2_totalCount);
    }
    auto *changeItem = new QTableWidgetItem(QIcon(icon), QString());
    // The signed number itself is the cell's data, so sorting runs from the largest decrease to
    // the largest increase; the icon does not affect it.
    changeItem->setData(Qt::DisplayRole, change);
    changeItem->setTextAlignment(int(Qt::AlignRight | Qt::AlignVCenter));
    t->setItem(row, ColChange, changeItem);
    t->setItem(row, ColP2Rank, numberItem(r.P2_currentRank, true, Qt::AlignHCenter));
    t->setItem(row, ColP2Count, fresh ? textItem(kMissing, Qt::AlignHCenter) : numberItem(r.P2_totalCount, true, Qt::AlignRight));
    t->setItem(row, ColP2Ratio, fresh ? textItem(kMissing, Qt::AlignHCenter) : numberItem(r.P2_totalRatio, false, Qt::AlignRight));
    t->setItem(row, ColChangeType, new QTableWidgetItem(r.changeType));
    // The sign is cut from the text, so "-500" is stored as "500".
    t->setItem(row, ColAbsChange, new QTableWidgetItem(QString(r.difference).remove(QLatin1Char('-'))));
    m_pages->putHolderKeys(row, r.certificateId, r.accountName, r.holderId);
    // Each row may be filled only once after showFirstPage has reset the sums; filling it again
    // would count its shares twice.
    sumP1 += parseIntegerText(r.P1_totalCount);
    sumP2 += parseIntegerText(r.P2_totalCount);
}

void dateCompareDetailFormLO_contrast::showTotals()
{
    // The strip adds up the rows filled so far, not the whole list, and so grows with each page.
    // The ratios set those sums against the share total of the date.
    const QString total1 = reportDb->getTotalCount(dateP1);
    const QString total2 = reportDb->getTotalCount(dateP2);
    // `factors` comes from the same read as the rows, so the total change and the rows rest on the
    // same data.
    const qint64 change = ShareTransfer::difference(sumP1, sumP2, factors);
    // Seven cells stand under ten columns: the label spans the first four, the others follow one
    // to one. The fifth lies under the second rank column, where a total has no meaning.
    const QStringList cells{kTotalLabel,
                            formatThousands(QString::number(sumP1), 0),
                            ratioCell(sumP1, total1),
                            formatThousands(QString::number(change), 0),
                            kMissing,
                            formatThousands(QString::number(sumP2), 0),
                            ratioCell(sumP2, total2)};
    for (int c = 0; c < cells.size(); ++c) {
        // Besides the label and the rank place, a ratio that came back as "--" is centred, like
        // the dashes in the table above.
        const bool centred = c == 0 || c == 4 || cells.at(c) == kMissing;
        twCount->setItem(0, c, textItem(cells.at(c), centred ? Qt::AlignHCenter : Qt::AlignRight));
    }
}

void dateCompareDetailFormLO_contrast::showEmptyResult()
{
    // Only the display is emptied. compareList and the two sums keep their values until the next
    // fill, so whether the page shows anything has to be asked of the table.
    m_pages->showNothing();
    const QStringList cells{kTotalLabel, QStringLiteral("0"), QStringLiteral("0.00"), QStringLiteral("0"), kMissing,
                            QStringLiteral("0"), QStringLiteral("0.00")};
    for (int c = 0; c < cells.size(); ++c)
        twCount->setItem(0, c, textItem(cells.at(c), (c == 0 || c == 4) ? Qt::AlignHCenter : Qt::AlignRight));
}

void dateCompareDetailFormLO_contrast::onReachedBottom()
{
    m_pages->showNextPage();
}

bool dateCompareDetailFormLO_contrast::eventFilter(QObject *watched, QEvent *event)
{
    // The page changed size: the table may take the room again before it snaps to whole rows.
    if (watched == this && event->type() == QEvent::Resize)
        twCompareList->setMaximumHeight(QWIDGETSIZE_MAX);
    if (watched == twCompareList && event->type() == QEvent::Resize) {
        // The columns share the width the rows are drawn in: the table's width less its vertical
        // scroll bar, so that the last column (it takes the rest) is never drawn under the bar.
        const int width = qMax(0, twCompareList->width() - twCompareList->verticalScrollBar()->sizeHint().width());
        // Worked example: with 1000 pixels left the nine fractions take 890, so the last column
        // gets 110. It also receives the pixels lost when the others are rounded down.
        int used = 0;
        for (int c = 0; c < 9; ++c) {
            const int w = int(width * kWidthFractions[c]);
            twCompareList->setColumnWidth(c, w);
            used += w;
        }
        const int last = qMax(0, width - used);
        twCompareList->setColumnWidth(ColP2Ratio, last);
        // The label cell is as wide as table columns 0 to 3, in the example 40 + 150 + 100 + 100 =
        // 390. Strip columns 1 to 5 follow table columns 4 to 8, which keeps each total under its
        // own column.
        twCount->setColumnWidth(0, twCompareList->columnWidth(0) + twCompareList->columnWidth(1)
                                       + twCompareList->columnWidth(2) + twCompareList->columnWidth(3));
        for (int c = 1; c <= 5; ++c)
            twCount->setColumnWidth(c, twCompareList->columnWidth(c + 3));
        twCount->setColumnWidth(6, last);
        // Whole rows only: the header band and as many whole rows as fit (never taller than
        // the room the layout gives).
        const int n = qMax(0, (twCompareList->height() - kHeaderHeight - 2) / kRowHeight);
        const int snapped = 39 + kRowHeight * n;
        // Lowering the maximum raises another resize; 399 snaps to 399, so the second pass changes
        // nothing and the chain ends.
        if (snapped != twCompareList->height())
            twCompareList->setMaximumHeight(snapped);
    }
    // The event is not consumed, so the page and the table still handle their own resize.
    return false;
}

// ---------------------------------------------------------------- holder link

void dateCompareDetailFormLO_contrast::displayHolderInfo(int row, int column)
{
    if (column != ColName)
        return;
    // The link is asked of m_pages, which knows the key columns of the table. compareList.at(row)
    // would be wrong here: sorting moves the table's rows but not the list.
    openHolderInfoTab(m_pages->holderLink(row));
}

void dateCompareDetailFormLO_contrast::openHolderInfoTab(QString sInfo)
{
    // dateP1 is used for each holder, also for one who no longer has shares at that date.
    openHolderTab(tabWidget, sInfo, dateP1);
}

// ---------------------------------------------------------------- advanced search and tags

void dateCompareDetailFormLO_contrast::on_pBtnAdvanceSearch_clicked()
{
    LOG_START("%s", "");
    m_filters.openDialog(this);
    LOG_END("%s", "");
}

void dateCompareDetailFormLO_contrast::setSearchConditionSlot(QList<QCOM_SearchConditionItem *> conditions)
{
    LOG_START("Param:%d", int(conditions.size()));
    // The search goes along as a callback to doSearch, so the check for filters that select
    // nothing applies here as well.
    m_filters.searchWith(conditions, [this] { doSearch(); });
    LOG_END("%s", "");
}

void dateCompareDetailFormLO_contrast::searchTagSlot(int op, QString id, QString name)
{
    m_filters.tagRow->applySavedSearch(op, id, name);
}

void dateCompareDetailFormLO_contrast::searchTagEvent(LumoTagButton *button, QString action)
{
    m_filters.followTag(this, button, action);
}

void dateCompareDetailFormLO_contrast::on_pBtnDefaultSearch_clicked()
{
    LOG_START("%s", "");
    // The filters go back to their defaults first, as doSearch reads them at once.
    m_filters.reset();
    doSearch();
    LOG_END("%s", "");
}

// ---------------------------------------------------------------- Excel export

void dateCompareDetailFormLO_contrast::on_btnExportExcel_clicked()
{
    // Nothing read from a damaged file is exported: the click says so before any check.
    if (causemessage::refuseWhileDamaged(this))
        return;
    LOG_WRITE(LOG_TAG_EXCEL_START, "Param:%d", int(compareList.size()));
    ClickRecorder record(QStringLiteral("股东对比分析--两期对比--导出Excel"));
    // The table is asked, not compareList: after a search with nothing chosen the page is empty
    // while the list still holds the rows of the fill before.
    if (twCompareList->rowCount() == 0) {
        showError(QStringLiteral("E0009"), QString(), QString(), this);
        LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%s", "empty table");
        return;
    }
    const QString defaultName =
        getMarketLabel() + dateP1 + QStringLiteral("期  VS  ") + dateP2 + QStringLiteral("期 对比变化.xlsx");
    excelExportPath = excelexportflow::askTargetPath(this, QStringLiteral("导出两期对比文件"), defaultName);
    // Without a path the action ends quietly, before any export query has run.
    if (excelExportPath.isEmpty()) {
        LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%s", "no target");
        return;
    }
    // The count covers the whole list, including rows whose page has not been added to the table
    // yet.
    const int rows = compareList.size();
    // The work refers to locals of this method, so it may run only within this call; its result is
    // back in `saved` on return.
    const bool saved = excelexportflow::exportWithProgress(
        this, progressBar, excelExportPath, rows, [&](const std::function<void(int)> &step) {
            const twoperiodexport::Input input = exportInput();
            LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "rows:%d", rows);
            return twoperiodexport::writeWorkbook(excelExportPath, input, step);
        });
    LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%d,%d", int(saved), rows);
}

twoperiodexport::Input dateCompareDetailFormLO_contrast::exportInput() const
{
    twoperiodexport::Input input;
    input.dateP1 = dateP1;
    input.dateP2 = dateP2;
    // The list is handed over as pointers, not as copies of the rows. The input is therefore valid
    // only until clearCompareList runs.
    input.rows = compareList;
    input.factors = compareDb->getStockDividendExcelList(dateP1, dateP2);
    input.totalShares1 = compareDb->setSharesOutstanding(dateP1);
    input.totalShares2 = compareDb->setSharesOutstanding(dateP2);
    input.totalCountText1 = reportDb->getTotalCount(dateP1);
    input.totalCountText2 = reportDb->getTotalCount(dateP2);
    // Takes the headers of the visible columns, date line included. A missing header adds an empty
    // text, so that the positions still match the columns.
    for (int c = 0; c < ColPlainName; ++c) {
        const QTableWidgetItem *header = twCompareList->horizontalHeaderItem(c);
        input.tableHeaders << (header ? header->text() : QString());
    }
    const QTableWidgetItem *label = twCount->item(0, 0);
    input.totalsLabel = label ? label->text() : kTotalLabel;
    // The function gets its own copies of the pointer and the date and does not refer to the page.
    // The query object still has to outlive it.
    dbDateCompareDetail *db = compareDb;
    const QString date = dateP1;
    input.rankAtP1 = [db, date](qint64 count) { return db->getGroupTotalCountRankAtAll(count, date); };
    return input;
}

// ---------------------------------------------------------------- Word report

void dateCompareDetailFormLO_contrast::on_btnExportWord_clicked()
{
    LOG_WRITE(LOG_TAG_WORD_START, "Param:%s,%s", dateP1.toUtf8().constData(), dateP2.toUtf8().constData());
    ClickRecorder record(QStringLiteral("股东对比分析--两期对比--导出分析报告"));
    // Nothing is reported from a damaged file: said before the check reads it.
    if (causemessage::refuseWhileDamaged(this)) {
        LOG_WRITE(LOG_TAG_WORD_END, "Return:%s", "damaged");
        return;
    }
    // Starts before the check that follows, so that a failed read is not taken for an answer about
    // the two files.
    const dbhealth::ReadWatch reading;
    const bool sameKinds = compareDb->checkCompareFilesType(dateP1, dateP2);
    if (reading.failed()) {
        // Nothing is asked on it: a file found damaged by it is named here, any other cause at
        // the end of the action.
        causemessage::refuseWhileDamaged(this);
        LOG_WRITE(LOG_TAG_WORD_END, "Return:%s", "kinds unread");
        return;
    }
    // The question comes up only when the kinds differ; refusing it ends the action before
    // anything is written.
    if (!sameKinds && !askQuestion(QStringLiteral("Q0029"), dateP1, dateP2, true, this)) {
        LOG_WRITE(LOG_TAG_WORD_END, "Return:%s", "kinds differ");
        return;
    }
    // The request carries the two dates, the parent and the progress bar. Filters and listed rows
    // are not passed, so the choice on the page does not narrow the report.
    wordreportflow::Request request;
    request.currentDate = dateP1;
    request.compareDate = dateP2;
    request.parent = this;
    request.progressBar = progressBar;
    wordreportflow::run(request);
}
