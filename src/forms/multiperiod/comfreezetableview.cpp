#include "forms/multiperiod/comfreezetableview.h"

#include "common/Logger.h"
#include "common/constants.h"
#include "forms/multiperiod/multidatecomparemodel.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>

namespace {

// The order the next title click gives, one per kind of grid: 0 ascending, 1 descending.
int g_sortOrderFlag = 0;
int g_linkSortOrderFlag = 0;

int &flagOf(bool linked)
{
    return linked ? g_linkSortOrderFlag : g_sortOrderFlag;
}

const QString kFont = QStringLiteral("font-size:") + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY
    + QStringLiteral("';");

} // namespace

int MultiDateCompareGrid::sortOrderFlag(bool linked)
{
    return flagOf(linked);
}

MultiDateCompareGrid::MultiDateCompareGrid(bool linked, const MultiDateCompareFilter &filter, int columnCount,
                                           const QString &mode, int onlyChanges,
                                           std::shared_ptr<const MultiDateComparison> comparison)
    : QTableView(nullptr), m_linked(linked), m_filter(filter), m_columnCount(columnCount), m_mode(mode),
      m_onlyChanges(onlyChanges)
{
    LOG_START("Param:%d,%s,%d,%d", int(linked), mode.toUtf8().constData(), columnCount, onlyChanges);
    setObjectName(linked ? QStringLiteral("comFreezeTableViewLink") : QStringLiteral("comFreezeTableView"));
    frozenTableView = new QTableView(this);
    frozenTableView->setObjectName(QStringLiteral("frozenTableView"));
    initTableStyle();
    const QStringList &dates = filter.dates;
    if ((mode == QLatin1String("D") || mode == QLatin1String("T")) && !comparison) {
        MultiDateCompareQuery query(linked);
        std::function<void(int)> progress;
        // The linked grid keeps its window painted while a long comparison is lined up; clicks
        // wait until the grid is complete.
        if (linked)
            progress = [](int) { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
        comparison = query.compare(filter, progress);
    }
    if (mode == QLatin1String("H"))
        m_model = new MultiDateCompareModel(MultiDateCompareModel::Head, linked, onlyChanges == 1, dates, nullptr,
                                            columnCount, this);
    else if (mode == QLatin1String("D"))
        m_model = new MultiDateCompareModel(MultiDateCompareModel::Detail, linked, onlyChanges == 1, dates,
                                            comparison, columnCount + 1, this);
    else if (mode == QLatin1String("T"))
        m_model = new MultiDateCompareModel(MultiDateCompareModel::Total, linked, onlyChanges == 1, dates, comparison,
                                            columnCount, this);
    if (m_model)
        setModel(m_model);
    initColumnLayout();
    initFrozenTableView();
    connect(frozenTableView->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozenTableView->verticalScrollBar(),
            &QAbstractSlider::setValue);
    if (mode == QLatin1String("H")) {
        connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &MultiDateCompareGrid::slotSectionClicked);
        connect(frozenTableView->horizontalHeader(), &QHeaderView::sectionClicked, this,
                &MultiDateCompareGrid::slotSectionClicked);
    }
    LOG_END("Return:%d", m_model ? m_model->rowCount() : 0);
}

MultiDateCompareGrid::~MultiDateCompareGrid() = default;

void MultiDateCompareGrid::initTableStyle()
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    verticalHeader()->setHidden(true);
    if (m_mode == QLatin1String("H")) {
        setStyleSheet(QStringLiteral("QHeaderView::section{color: rgb(85,85,85);background-color:rgb(247,247,247);"
                                     "height:40px;") + kFont
                      + QStringLiteral("font-weight:bold;border: 1px solid rgb(233,233,233);}QHeaderView{border:0px;}"
                                       "QHeaderView::up-arrow{width:13px; height:11px; padding-right:5px; "
                                       "subcontrol-position: center right;}QHeaderView::down-arrow{width:13px; "
                                       "height:11px; padding-right:5px; subcontrol-position: center right;}"));
        horizontalHeader()->setSectionsClickable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSelectionMode(QAbstractItemView::NoSelection);
    } else if (m_mode == QLatin1String("D")) {
        setStyleSheet(QStringLiteral("selection-background-color:rgb(236,247,253);") + kFont
                      + QStringLiteral("color:rgb(85,85,85);border:0px;"));
        horizontalHeader()->setHidden(true);
        horizontalHeader()->setDefaultSectionSize(10);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
        verticalScrollBar()->setStyleSheet(
            QStringLiteral("QScrollBar{background:transparent; width: 8px;border:0px;}QScrollBar::handle{background:"
                           "rgb(197,209,252); border:2px solid transparent; border-radius:3px;}QScrollBar::handle:"
                           "hover{background:rgb(197,209,252);}QScrollBar::sub-line{background:transparent;}"
                           "QScrollBar::add-line{background:transparent;}"));
    } else {
        setStyleSheet(QStringLiteral("color:rgb(85,85,85);background-color:rgb(247,247,247);") + kFont
                      + QStringLiteral("border:0px;"));
        horizontalHeader()->setHidden(true);
        verticalHeader()->setDefaultSectionSize(10);
        verticalHeader()->setStretchLastSection(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSelectionMode(QAbstractItemView::NoSelection);
        horizontalScrollBar()->setStyleSheet(
            QStringLiteral("QScrollBar:horizontal{background:transparent;height:10px;border:0px;}QScrollBar::handle{"
                           "background:rgb(197,209,252); border:1px solid transparent;border-radius:5px;}QScrollBar::"
                           "handle:hover{background:rgb(197,209,252);}QScrollBar::sub-line{background:transparent;}"
                           "QScrollBar::add-line{background:transparent;}"));
    }
}

void MultiDateCompareGrid::initColumnLayout()
{
    if (!m_model)
        return;
    const int n = m_filter.dates.size();
    const bool detail = m_mode == QLatin1String("D");
    const int hiddenFrom = MultiDateCompareModel::hiddenFrom(m_linked, n);
    const int columns = m_model->columnCount();
    for (int col = 0; col < columns; ++col) {
        if (col >= hiddenFrom) {
            setColumnHidden(col, true);
            continue;
        }
        const MultiDateCompareModel::Cell cell = MultiDateCompareModel::cellOf(m_linked, n, col);
        int width = 0;
        switch (cell.field) {
        case MultiDateCompareModel::Serial: width = 50; break;
        case MultiDateCompareModel::Name: width = 200; break;
        case MultiDateCompareModel::Type: case MultiDateCompareModel::Group: width = 130; break;
        case MultiDateCompareModel::Rank: width = col == 0 ? 50 : 50; break;
        case MultiDateCompareModel::Count: width = 130; break;
        case MultiDateCompareModel::Ratio: width = 100; break;
        case MultiDateCompareModel::Change: width = 150; break;
        default: break;
        }
        const bool lastDate = cell.date == n - 1 && n > 1;
        // The detail grid's last visible column leaves 8 pixels for its vertical scroll bar.
        if (detail && lastDate) {
            if (!m_linked && cell.field == MultiDateCompareModel::Change)
                width = 142;
            if (m_linked && !m_onlyChanges && cell.field == MultiDateCompareModel::Ratio)
                width = 92;
            if (m_linked && m_onlyChanges && cell.field == MultiDateCompareModel::Count)
                width = 122;
        }
        bool hidden = false;
        if (m_linked && m_onlyChanges && col > 3) {
            // Only the changes, and last the count of the oldest date.
            hidden = !(cell.field == MultiDateCompareModel::Change
                       || (cell.field == MultiDateCompareModel::Count && lastDate));
        }
        setColumnHidden(col, hidden);
        if (!hidden)
            setColumnWidth(col, width);
    }
    if (m_mode == QLatin1String("H")) {
        if (m_linked) {
            setRowHeight(0, 42);
        } else {
            setRowHeight(0, 0);
            setRowHeight(1, 42);
        }
    }
}

void MultiDateCompareGrid::initFrozenTableView()
{
    QTableView *f = frozenTableView;
    f->verticalHeader()->hide();
    f->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    f->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    f->setEditTriggers(QAbstractItemView::NoEditTriggers);
    f->setFrameShape(QFrame::NoFrame);
    f->setFocusPolicy(Qt::NoFocus);
    viewport()->stackUnder(f);
    if (!m_model) {
        f->hide();
        return;
    }
    f->setModel(m_model);
    const int frozen = frozenColumnCount();
    if (m_mode == QLatin1String("H")) {
        f->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        f->horizontalHeader()->setSectionsClickable(true);
        horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        f->setSelectionMode(QAbstractItemView::NoSelection);
        f->setStyleSheet(QStringLiteral("QTableView { border: none;border-right:3px solid rgb(16,142,233);"
                                        "background-color:rgb(247,247,247);color:rgb(85,85,85);}")
                         + styleSheet());
        flagOf(m_linked) = 1;
        if (!m_linked) {
            // The main date's count is the order the rows come in.
            f->horizontalHeader()->setSortIndicatorShown(true);
            f->horizontalHeader()->setSortIndicator(4, Qt::DescendingOrder);
        }
        for (int r = 0; r < m_model->rowCount(); ++r)
            f->setRowHeight(r, rowHeight(r));
    } else if (m_mode == QLatin1String("D")) {
        f->horizontalHeader()->hide();
        f->setSelectionBehavior(QAbstractItemView::SelectRows);
        f->setSelectionMode(QAbstractItemView::SingleSelection);
        f->setSelectionModel(selectionModel());
        f->setStyleSheet(QStringLiteral("QTableView {border-right:3px solid rgb(16,142,233);selection-background-color:"
                                        " rgb(236,247,253);color:rgb(85,85,85)}"));
        f->setCursor(Qt::PointingHandCursor);
        connect(this, &QTableView::clicked, f, &QTableView::setCurrentIndex);
        connect(f, &QTableView::clicked, this, &QTableView::setCurrentIndex);
        connect(f, &QTableView::clicked, this, &MultiDateCompareGrid::getModelIndex);
    } else {
        f->horizontalHeader()->hide();
        f->setSelectionMode(QAbstractItemView::NoSelection);
        f->verticalHeader()->setDefaultSectionSize(10);
        f->verticalHeader()->setStretchLastSection(true);
        f->setStyleSheet(QStringLiteral("QTableView { border-right:3px solid rgb(16,142,233);background-color: "
                                        "rgb(247,247,247);color: rgb(85,85,85)}"));
        // "合    计" across the first four columns.
        f->setSpan(0, 0, 1, 4);
        setSpan(0, 0, 1, 4);
    }
    for (int col = 0; col < m_model->columnCount(); ++col) {
        if (col >= frozen)
            f->setColumnHidden(col, true);
        else
            f->setColumnWidth(col, columnWidth(col));
    }
    f->show();
    updateFrozenTableGeometry();
}

void MultiDateCompareGrid::updateFrozenTableGeometry()
{
    if (!frozenTableView)
        return;
    int width = 0;
    for (int col = 0; col < frozenColumnCount() && m_model && col < m_model->columnCount(); ++col)
        if (!isColumnHidden(col))
            width += columnWidth(col);
    const int header = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
    frozenTableView->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), width + 3,
                                 viewport()->height() + header);
}

void MultiDateCompareGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    updateFrozenTableGeometry();
}

void MultiDateCompareGrid::getModelIndex(const QModelIndex &index)
{
    if (!m_model || m_mode != QLatin1String("D") || index.column() != 1)
        return;
    emit nameClicked(m_model->holderIdAt(index.row()));
}

void MultiDateCompareGrid::slotSectionClicked(int idx)
{
    int &flag = flagOf(m_linked);
    flag = flag == 1 ? 0 : 1;
    const Qt::SortOrder order = flag == 1 ? Qt::DescendingOrder : Qt::AscendingOrder;
    const bool fromGrid = sender() == horizontalHeader();
    QHeaderView *clicked = fromGrid ? horizontalHeader() : frozenTableView->horizontalHeader();
    QHeaderView *other = fromGrid ? frozenTableView->horizontalHeader() : horizontalHeader();
    other->setSortIndicatorShown(false);
    clicked->setSortIndicatorShown(true);
    clicked->setSortIndicator(idx, order);
    emit sortClicked(idx, order);
}

void MultiDateCompareGrid::sortModel(int column, Qt::SortOrder order)
{
    if (!m_model || m_mode != QLatin1String("D"))
        return;
    m_model->sort(column, order);
}

comFreezeTableView::comFreezeTableView(const QStringList &holderTypes, const QStringList &dates,
                                       const QString &countLength, const QStringList &groupIds, int columnCount,
                                       const QString &mode, const QString &ratioMin, const QString &ratioMax,
                                       const QString &countMin, const QString &countMax)
    : MultiDateCompareGrid(false,
                           MultiDateCompareFilter{holderTypes, dates, countLength, groupIds, ratioMin, ratioMax,
                                                  countMin, countMax},
                           columnCount, mode, 0, nullptr)
{
}

comFreezeTableView::comFreezeTableView(const MultiDateCompareFilter &filter, int columnCount, const QString &mode,
                                       std::shared_ptr<const MultiDateComparison> comparison)
    : MultiDateCompareGrid(false, filter, columnCount, mode, 0, std::move(comparison))
{
}

comFreezeTableViewLink::comFreezeTableViewLink(const QStringList &holderTypes, const QStringList &dates,
                                               const QString &countLength, const QStringList &groupIds,
                                               int columnCount, const QString &mode, int onlyChanges,
                                               const QString &ratioMin, const QString &ratioMax,
                                               const QString &countMin, const QString &countMax)
    : MultiDateCompareGrid(true,
                           MultiDateCompareFilter{holderTypes, dates, countLength, groupIds, ratioMin, ratioMax,
                                                  countMin, countMax},
                           columnCount, mode, onlyChanges, nullptr)
{
}

comFreezeTableViewLink::comFreezeTableViewLink(const MultiDateCompareFilter &filter, int columnCount,
                                               const QString &mode, int onlyChanges,
                                               std::shared_ptr<const MultiDateComparison> comparison)
    : MultiDateCompareGrid(true, filter, columnCount, mode, onlyChanges, std::move(comparison))
{
}
