/*
 * Supplies the queries, the two extra columns and the export content for the list section it
 * inherits from. Construction builds the widgets first, then creates the query object, hands it to
 * the section and starts the list. startQuery stores the filters of a search, and both the page
 * reads and the full read for the export use those stored values, so they belong to the result
 * last counted. For an export, readWholeList turns the holders into text rows and totals, and
 * writeWorkbook passes them on with the matching headers.
 */
#include "newholderinfoformloforab_holderlist.h"

#include "DBSrc/dbnewholderinfoforab.h"
#include "common/ExcelExportLayout.h"
#include "common/Logger.h"
#include "common/RatioText.h"
#include "common/TextHelpers.h"
#include "common/constants.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QTableWidget>
#include <QToolButton>

namespace {

// Share of the table width per visible column in per mille (the last one stretches).
const QVector<int> kWidthPerMille = {50, 50, 190, 100, 80, 90, 80, 110, 95, 110};
// Tied to ownHeaders in doInit, which names these columns in the same order: 股东性质 for 3, 股份性质 for
// 4.
constexpr int ColTypes = 3;
constexpr int ColClass = 4;

// Nine headers whose order must stay that of look.exportColumns in doInit and of the cells
// readWholeList appends; a column added or moved in one place has to change in all three.
QStringList exportHeaders()
{
    return {QStringLiteral("排名"), QStringLiteral("股东名称"), QStringLiteral("股东性质"), QStringLiteral("股份性质"),
            QStringLiteral("股东地域"), QStringLiteral("持股数量(股)"), QStringLiteral("持股比例(%)"),
            QStringLiteral("普通持股数量(股)"), QStringLiteral("信用持股数量(股)")};
}

} // namespace

// startList runs inside this constructor's body, through doInit, when virtual calls already reach
// the overrides of this class; the base constructor would be too early for that.
newHolderInfoFormLOForAB_HolderList::newHolderInfoFormLOForAB_HolderList(const QString &date, QTabWidget *tabs,
                                                                         const QString &board, QWidget *parent)
    : HolderListSection(date, tabs, parent), boardCode(board)
{
    LOG_START("Param:%s,%s", date.toUtf8().constData(), board.toUtf8().constData());
    buildForm();
    doInit();
    LOG_END("%s", "");
}

newHolderInfoFormLOForAB_HolderList::~newHolderInfoFormLOForAB_HolderList()
{
    // This section owns the query object that doInit creates.
    delete holderInfoDb;
}

int newHolderInfoFormLOForAB_HolderList::matchedRows() const { return m_pages->total(); }

int newHolderInfoFormLOForAB_HolderList::loadedRows() const { return m_pages->shown(); }

void newHolderInfoFormLOForAB_HolderList::buildForm()
{
    const pagedlist::ListSection form = buildSection(QStringLiteral("newHolderInfoFormLOForAB_HolderList"));
    addExportButton(form.background);
    form.bottom->addStretch();
    form.bottom->addWidget(progressBar);
    form.bottom->addWidget(btnExportExcel);

    // Connects slots by the names of child objects, so it has to come after the widgets exist.
    QMetaObject::connectSlotsByName(this);
}

void newHolderInfoFormLOForAB_HolderList::doInit()
{
    setStyleSheet(QSS_NAMED_WIDGET_WHITE);
    twSelectedCount->setStyleSheet(QSS_TABLE_WIDGET + QStringLiteral("QTableWidget{background-color:rgb(247,247,247);}"));

    Look look;
    look.ownHeaders = QStringList{QStringLiteral("股东性质"), QStringLiteral("股份性质")};
    look.hiddenColumns = {ColGroups};
    look.cells.types = ColTypes;
    look.cells.shareClass = ColClass;
    look.widthPerMille = kWidthPerMille;
    // The hidden group column counts 0 under the totals.
    look.firstSpanEnd = 2;
    look.secondSpanEnd = 5;
    // Without A+B total shares (no totals row) the ratio reads 0.00 instead of dividing by zero.
    look.noRatioText = QStringLiteral("0.00");
    look.stripStretchesRows = true;
    look.exportColumns = {ColRank, ColPlainName, ColTypes, ColClass, ColRegion, ColTotal, ColRatio, ColGeneral, ColCredit};
    holderInfoDb = new dbNewHolderInfoForAB;
    useQueries(holderInfoDb);
    startList(look);
}

// Saves the filters before counting, because later reads take them from the members instead of
// receiving them again. Type codes "1,2" become a list of two entries, "1" and "2".
int newHolderInfoFormLOForAB_HolderList::startQuery(const QString &typeCodes, const QString &regionNames,
                                                    const QString &showCount)
{
    queryTypes = typeCodes.split(separator);
    queryRegions = regionNames.split(separator);
    queryShowCount = showCount;
    return holderInfoDb->getHolderListCountByDate(m_period, queryTypes, queryShowCount, queryRegions);
}

QList<QCOM_HolderListItem *> newHolderInfoFormLOForAB_HolderList::readRows(int from, int count) const
{
    return holderInfoDb->getHolderListPageByDate(m_period, queryTypes, queryShowCount, queryRegions,
                                                 holderInfoDb->getTotalCount(m_period), from, count);
}

// Reads all holders of the stored filters, not just the pages loaded so far. It appends to rows
// but replaces totals, whose four values are the summed holding, its ratio to the A+B total, the
// ordinary sum and the credit sum. Without holders the sums stay 0.
void newHolderInfoFormLOForAB_HolderList::readWholeList(QList<QStringList> *rows, QStringList *totals) const
{
    const QList<QCOM_HolderListItem *> all = holderInfoDb->getHolderListByDate(
        m_period, queryTypes, queryShowCount, queryRegions, holderInfoDb->getTotalCount(m_period));
    // 64 bits are needed: two holdings of 1,500,000,000 shares add up to 3,000,000,000, more than
    // a 32-bit int can hold.
    qint64 sums[3] = {0, 0, 0};
    for (const QCOM_HolderListItem *item : all) {
        rows->append({QString::number(item->rank), item->accountName, item->holderTypeName, item->shareClassText,
                      item->regionName, item->totalCount, item->totalRatio, item->generalHoldingCount,
                      item->creditHoldingCount});
        sums[0] += parseIntegerText(item->totalCount);
        sums[1] += parseIntegerText(item->generalHoldingCount);
        sums[2] += parseIntegerText(item->creditHoldingCount);
    }
    // The rows hold their own strings, so the items can go once the loop has added them up.
    qDeleteAll(all);
    // The A+B total shares; 0.00 when the date has no totals row.
    const qint64 total = holderInfoDb->getHolderCountByDate(m_period, QString()).value(0);
    *totals = QStringList{QString::number(sums[0]), ratioText(double(sums[0]), double(total), QStringLiteral("0.00")),
                          QString::number(sums[1]), QString::number(sums[2])};
}

bool newHolderInfoFormLOForAB_HolderList::writeWorkbook(const QString &path, const QList<QStringList> &rows,
                                                        const QStringList &totals,
                                                        const std::function<void(int)> &progress) const
{
    return excelexport::writeABHolderListWorkbook(path, m_period, exportHeaders(), rows, totals, progress);
}
