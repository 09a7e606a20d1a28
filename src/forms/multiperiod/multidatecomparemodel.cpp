/*
 * Turns a column number into a field and a date with cellOf, then reads a shared, constant
 * comparison to answer requests for text, icon, alignment, sort key and title. The constructor
 * settles what depends on the mode: an identity row order for Detail, ready-made texts for Total.
 * After that only sort changes state, and it touches m_order alone, so a shown row must go through
 * m_order before it is used on the comparison. A null comparison leaves the order empty, and the
 * row checks in text, holderIdAt and data then return before the pointer is used.
 */
#include "forms/multiperiod/multidatecomparemodel.h"

#include "common/MultiPeriodChange.h"
#include "common/RatioText.h"
#include "common/TextHelpers.h"

#include <QBrush>
#include <QColor>
#include <QIcon>

#include <algorithm>

namespace {

const QString kMissing = QStringLiteral("--");
const QString kTotalLabel = QStringLiteral("合    计");

QString thousands(qint64 value)
{
    return formatThousands(QString::number(value), 0);
}

// The fixed format with a plain point also decides absence in detailText, which compares this
// result with "0.00"; a change of precision here has to be made there too.
QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

} // namespace

MultiDateCompareModel::MultiDateCompareModel(Mode mode, bool linked, bool onlyChanges, const QStringList &dates,
                                             std::shared_ptr<const MultiDateComparison> comparison, int columns,
                                             QObject *parent)
    : QAbstractTableModel(parent), m_mode(mode), m_linked(linked), m_onlyChanges(onlyChanges), m_dates(dates),
      m_comparison(std::move(comparison)), m_columns(columns)
{
    // The parameter has been moved from in the initialiser list, so the body must work on
    // m_comparison.
    if (m_mode == Detail && m_comparison) {
        m_order.resize(m_comparison->rowCount());
        for (int i = 0; i < m_order.size(); ++i)
            m_order[i] = i;
    }
    if (m_mode == Total)
        buildTotals();
}

// Maps a column to its field and date index by arithmetic alone, so text, sorting and titles share
// one layout. Columns outside the layout, negative ones included, give Empty with date 0.
MultiDateCompareModel::Cell MultiDateCompareModel::cellOf(bool linked, int dates, int column)
{
    Cell cell;
    const int hidden = hiddenFrom(linked, dates);
    if (column < 0)
        return cell;
    // Tested before the per-date arithmetic, which has no upper bound of its own. In the plain
    // layout with 3 dates the hidden columns start at 14; without this test column 14 would become
    // the rank of a date 3 that does not exist.
    if (column >= hidden) {
        static const Field tail[] = {Address, Region, Telephone, IDNumber, HolderId};
        if (column - hidden < 5)
            cell.field = tail[column - hidden];
        return cell;
    }
    if (column == 1) {
        cell.field = Name;
    } else if (column == 2) {
        cell.field = Type;
    } else if (column == 3) {
        cell.field = Group;
    } else if (!linked) {
        if (column == 0) {
            cell.field = Rank;
        } else if (column == 4 || column == 5) {
            cell.field = column == 4 ? Count : Ratio;
        } else {
            // Column 12, for example, gives (12 - 6) / 4 + 1 = 2 and (12 - 6) % 4 = 2, the ratio
            // of date 2.
            static const Field pair[] = {Rank, Count, Ratio, Change};
            cell.date = (column - 6) / 4 + 1;
            cell.field = pair[(column - 6) % 4];
        }
    } else {
        if (column == 0) {
            cell.field = Serial;
        } else if (column <= 6) {
            static const Field first[] = {Rank, Count, Ratio};
            cell.field = first[column - 4];
        } else {
            // Here the change leads its block: column 11 gives date (11 - 7) / 4 + 1 = 2 and
            // remainder 0, the change between dates 1 and 2.
            static const Field pair[] = {Change, Rank, Count, Ratio};
            cell.date = (column - 7) / 4 + 1;
            cell.field = pair[(column - 7) % 4];
        }
    }
    return cell;
}

int MultiDateCompareModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent has to report none.
    if (parent.isValid())
        return 0;
    switch (m_mode) {
    case Head: return 2;
    case Total: return 1;
    case Detail: return m_order.size();
    }
    return 0;
}

int MultiDateCompareModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

// Takes a comparison row, not a shown row, and needs a non-null m_comparison; callers get both
// from a successful lookup in m_order.
QString MultiDateCompareModel::detailText(int source, const Cell &cell) const
{
    const MultiDateComparison &c = *m_comparison;
    const MultiDateComparison::Holder &h = c.holders.at(source);
    const int d = cell.date;
    // Plain: a compared date without a count shows "--"; linked: a date whose holding is absent.
    auto absent = [&] {
        // The main date is exempt: a count of 0 there is shown as a number, while the same 0 on a
        // compared date becomes "--".
        if (!m_linked)
            return d > 0 && c.count(source, d) == 0;
        // The ratio is tested as it would be shown, so a zero count with ratio 0.004 is absent,
        // while one with ratio 0.01 still shows its numbers.
        return c.count(source, d) == 0 && twoDecimals(c.ratio(source, d)) == QLatin1String("0.00");
    };
    switch (cell.field) {
    // Numbered by comparison row, so a holder keeps its serial number when the grid is sorted.
    case Serial: return QString::number(source + 1);
    case Rank: return c.present(source, d) ? QString::number(c.rank(source, d)) : kMissing;
    case Name: return h.accountName;
    case Type: return h.holderTypeName;
    case Group: return h.groupName.isEmpty() ? kMissing : h.groupName;
    case Count: return absent() ? kMissing : thousands(c.count(source, d));
    case Ratio: return absent() ? kMissing : twoDecimals(c.ratio(source, d));
    case Change:
        // Linked mode compares date d with its neighbour d - 1, plain mode with date 0. sortValue
        // and the icon in data make the same calls with the same arguments; keep the three alike,
        // or text, order and icon will disagree.
        return m_linked ? multiperiod::linkedChange(c.count(source, d - 1), c.count(source, d), c.factors.value(d)).text
                        : multiperiod::plainChange(c.count(source, 0), c.count(source, d), c.factors.value(d)).text;
    case Address: return h.currentAddress;
    case Region: return h.regionName;
    case Telephone: return h.telephone;
    case IDNumber: return h.IDNumber;
    case HolderId: return h.holderId ? QString::number(h.holderId) : QString();
    case Empty: break;
    }
    return QString();
}

// Gives the raw value behind a cell, so a count shown as "--" still sorts as 0. A missing rank
// becomes 0 and an empty group an invalid QVariant, which puts both first in ascending order.
QVariant MultiDateCompareModel::sortValue(int source, const Cell &cell) const
{
    const MultiDateComparison &c = *m_comparison;
    const int d = cell.date;
    switch (cell.field) {
    case Serial: return qint64(source + 1);
    case Rank: return qint64(c.present(source, d) ? c.rank(source, d) : 0);
    case Count: return c.count(source, d);
    case Ratio: return c.ratio(source, d);
    case Change:
        return m_linked ? multiperiod::linkedChange(c.count(source, d - 1), c.count(source, d), c.factors.value(d)).sortValue
                        : multiperiod::plainChange(c.count(source, 0), c.count(source, d), c.factors.value(d)).sortValue;
    case Name: return c.holders.at(source).accountName;
    case Type: return c.holders.at(source).holderTypeName;
    case Group: return c.holders.at(source).groupName.isEmpty() ? QVariant() : QVariant(c.holders.at(source).groupName);
    default: break;
    }
    return QVariant();
}

QString MultiDateCompareModel::text(int row, int column) const
{
    if (m_mode == Total)
        return m_totalTexts.value(column);
    if (m_mode != Detail || row < 0 || row >= m_order.size())
        return QString();
    return detailText(m_order.at(row), cellOf(m_linked, m_dates.size(), column));
}

// The lookup goes through m_order, so the id stays right after sorting. An id of 0 means none and
// gives an empty string.
QString MultiDateCompareModel::holderIdAt(int row) const
{
    if (m_mode != Detail || row < 0 || row >= m_order.size())
        return QString();
    const qint64 id = m_comparison->holders.at(m_order.at(row)).holderId;
    return id ? QString::number(id) : QString();
}

QVariant MultiDateCompareModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || m_mode == Head)
        return QVariant();
    const int column = index.column();
    if (m_mode == Total) {
        if (role == Qt::DisplayRole)
            return m_totalTexts.value(column);
        if (role == Qt::TextAlignmentRole) {
            const QString t = m_totalTexts.value(column);
            const bool centred = column == 0 || t == kMissing;
            return int((centred ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter);
        }
        return QVariant();
    }
    // The default -1 covers rows beyond the order as well as a model without a comparison, so the
    // code below may dereference m_comparison.
    const int source = m_order.value(index.row(), -1);
    if (source < 0)
        return QVariant();
    const Cell cell = cellOf(m_linked, m_dates.size(), column);
    switch (role) {
    case Qt::DisplayRole:
        return detailText(source, cell);
    case Qt::ToolTipRole:
        if (cell.field == Name || cell.field == Type || cell.field == Group)
            return detailText(source, cell);
        return QVariant();
    case Qt::UserRole:
        return sortValue(source, cell);
    case Qt::DecorationRole:
        if (cell.field == Change) {
            const MultiDateComparison &c = *m_comparison;
            const int d = cell.date;
            const multiperiod::ChangeIcon icon =
                m_linked ? multiperiod::linkedChange(c.count(source, d - 1), c.count(source, d), c.factors.value(d)).icon
                         : multiperiod::plainChange(c.count(source, 0), c.count(source, d), c.factors.value(d)).icon;
            const QString path = multiperiod::iconPath(icon);
            if (!path.isEmpty())
                return QIcon(path);
        }
        return QVariant();
    case Qt::ForegroundRole:
        if (cell.field == Name)
            return QBrush(QColor(16, 142, 233));
        return QVariant();
    case Qt::TextAlignmentRole:
        switch (cell.field) {
        case Serial: case Rank: case Type: case Group:
            return int(Qt::AlignCenter);
        case Count: case Ratio:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        case Change:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return QVariant();
        }
    default:
        return QVariant();
    }
}

QVariant MultiDateCompareModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the Head model supplies the titles; the other modes fall back to the section numbers of
    // the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || m_mode != Head)
        return QAbstractTableModel::headerData(section, orientation, role);
    const QString lineBreak = QStringLiteral("\n");
    const Cell cell = cellOf(m_linked, m_dates.size(), section);
    switch (cell.field) {
    case Serial: return QStringLiteral("序号");
    case Rank: return QStringLiteral("排名");
    case Name: return QStringLiteral("股东名称");
    case Type: return QStringLiteral("股东性质");
    case Group: return QStringLiteral("股东分组");
    case Count: return m_dates.value(cell.date) + lineBreak + QStringLiteral("持股数量(股)");
    case Ratio: return m_dates.value(cell.date) + lineBreak + QStringLiteral("持股比例(%)");
    case Change:
        // The title takes the date at cell.date - 1, the first of the two compared: column 11 has
        // date 2 and is titled with m_dates[1].
        if (m_linked && m_onlyChanges)
            return m_dates.value(cell.date - 1) + lineBreak + QStringLiteral("变化(股)");
        return QStringLiteral("变化(股)");
    default: return QVariant();
    }
}

// Runs once, from the constructor. The comparison is constant, so the texts need no refresh later.
void MultiDateCompareModel::buildTotals()
{
    const int n = m_dates.size();
    // Filled with m_columns empty strings so that the assignments by index below are valid.
    // m_columns must therefore reach at least hiddenFrom: with 3 dates the last index written is
    // 13 in plain and 14 in linked mode.
    m_totalTexts = QVector<QString>(m_columns).toList();
    if (!m_comparison || n == 0)
        return;
    const MultiDateComparison &c = *m_comparison;
    auto sum = [&](int d) { return parseIntegerText(c.totals.value(d)); };
    // A total row's ratio over missing or zero total shares has no meaning: "--".
    auto ratio = [&](int d) { return ratioText(double(sum(d)), parseDecimalText(c.dateTotalCounts.value(d)), kMissing); };
    m_totalTexts[0] = kTotalLabel;
    if (!m_linked) {
        m_totalTexts[4] = thousands(sum(0));
        m_totalTexts[5] = ratio(0);
        for (int k = 1; k < n; ++k) {
            // The inverse of the arithmetic in cellOf: date 2 starts at column 6 + 4 = 10. Both
            // places must change together.
            const int col = 6 + 4 * (k - 1);
            m_totalTexts[col] = kMissing;
            m_totalTexts[col + 1] = thousands(sum(k));
            m_totalTexts[col + 2] = ratio(k);
            m_totalTexts[col + 3] = multiperiod::totalChange(sum(0), sum(k), c.factors.value(k));
        }
    } else {
        m_totalTexts[4] = kMissing;
        m_totalTexts[5] = thousands(sum(0));
        m_totalTexts[6] = ratio(0);
        for (int k = 1; k < n; ++k) {
            const int col = 7 + 4 * (k - 1);
            m_totalTexts[col] = multiperiod::totalChange(sum(k - 1), sum(k), c.factors.value(k));
            m_totalTexts[col + 1] = kMissing;
            m_totalTexts[col + 2] = thousands(sum(k));
            m_totalTexts[col + 3] = ratio(k);
        }
    }
}

// Reorders m_order only; the comparison is shared and stays as it is. Ties keep their current
// order, so sorting by one column and then by another leaves the first as the secondary order.
void MultiDateCompareModel::sort(int column, Qt::SortOrder order)
{
    if (m_mode != Detail || !m_comparison || column < 0 || column >= m_columns)
        return;
    const Cell cell = cellOf(m_linked, m_dates.size(), column);
    if (cell.field == Address || cell.field == Region || cell.field == Telephone || cell.field == IDNumber
        || cell.field == HolderId || cell.field == Empty)
        return;
    // Views may create persistent indexes in answer to this signal, so the list is read only after
    // it.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QVector<int> oldOrder = m_order;
    // The sort values once per row; numbers compare as numbers, texts as texts, none first.
    const int rows = m_order.size();
    // Indexed by comparison row, because the values that the sort hands to less are elements of
    // m_order, not positions in it.
    QVector<QVariant> keys(m_comparison->rowCount());
    for (int i = 0; i < rows; ++i)
        keys[m_order.at(i)] = sortValue(m_order.at(i), cell);
    auto less = [&](int a, int b) {
        const QVariant &x = keys.at(a), &y = keys.at(b);
        if (!x.isValid() || !y.isValid())
            return !x.isValid() && y.isValid();
        if (x.type() == QVariant::String)
            return x.toString() < y.toString();
        if (x.type() == QVariant::Double || y.type() == QVariant::Double)
            return x.toDouble() < y.toDouble();
        return x.toLongLong() < y.toLongLong();
    };
    // Descending order swaps the arguments instead of reversing the result, which keeps the sort
    // stable for equal keys.
    if (order == Qt::AscendingOrder)
        std::stable_sort(m_order.begin(), m_order.end(), less);
    else
        std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) { return less(b, a); });
    // Persistent indexes (the current row of the views) follow their rows.
    QVector<int> where(m_comparison->rowCount());
    // Maps a comparison row to its new shown row. If the order [0, 1, 2] becomes [2, 0, 1], an
    // index on old row 1 looks up oldOrder[1] = 1 and moves to where[1] = 2.
    for (int i = 0; i < rows; ++i)
        where[m_order.at(i)] = i;
    QModelIndexList after;
    for (const QModelIndex &index : before)
        after << this->index(where.at(oldOrder.at(index.row())), index.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
