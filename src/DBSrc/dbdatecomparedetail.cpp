#include "DBSrc/dbdatecomparedetail.h"

#include "DBSrc/Common/dbfileurltable.h"
#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbnewholderinfo.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/RatioText.h"
#include "common/ShareTransfer.h"
#include "common/constants.h"

#include "DBSrc/sqlitereader.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>
#include <QVector>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>

namespace {

QString currentStock()
{
    return g_appConfig ? g_appConfig->currentStockCode : QString();
}

// A figure as stored (whole numbers without decimals); NULL as the empty text.
QString figure(const QVariant &value)
{
    return value.isNull() ? QString() : storedFigureText(value);
}

QString twoDecimals(const QVariant &value)
{
    if (value.isNull() || value.toString().isEmpty())
        return QString();
    return QString::number(parseDecimalText(value.toString()), 'f', 2);
}

// A register figure as SQLite hands it over. The comparison sums, orders and shows the figures
// as SQLite does: NULL before numbers, numbers before texts; a sum stays whole while every
// addend is whole. A text figure (rare: figures are stored as numbers) lives in the texts of
// the comparison (Figures) and is referred to by its index.
struct Cell
{
    enum Kind : quint8 { Null, Integer, Real, Text };
    union {
        qint64 i;
        double d;
        qint64 text;
    };
    Kind kind = Null;

    Cell() : i(0) {}
    static Cell integer(qint64 value)
    {
        Cell c;
        c.kind = Integer;
        c.i = value;
        return c;
    }
    static Cell real(double value)
    {
        Cell c;
        c.kind = Real;
        c.d = value;
        return c;
    }
    double number() const { return kind == Integer ? double(i) : (kind == Real ? d : 0.0); }
};

// The texts of text figures, shared by the rows of one comparison.
using Figures = std::vector<QByteArray>;

QVariant variantOf(const Cell &cell, const Figures &texts)
{
    switch (cell.kind) {
    case Cell::Integer:
        return QVariant(qlonglong(cell.i));
    case Cell::Real:
        return QVariant(cell.d);
    case Cell::Text:
        return QVariant(QString::fromUtf8(texts[size_t(cell.text)]));
    default:
        return QVariant();
    }
}

// The column's value (a text kept among the texts).
Cell cellAt(const SqliteReader &reader, int column, Figures *texts)
{
    switch (reader.columnType(column)) {
    case 1:
        return Cell::integer(reader.int64(column));
    case 2:
        return Cell::real(reader.real(column));
    case 5:
        return Cell();
    default: {
        int length = 0;
        const char *bytes = reader.rawText(column, &length);
        Cell cell;
        cell.kind = Cell::Text;
        cell.text = qint64(texts->size());
        texts->emplace_back(bytes, length);
        return cell;
    }
    }
}

// SQLite's order of two values (binary collation for texts).
int compareCells(const Cell &a, const Cell &b, const Figures &texts)
{
    auto band = [](const Cell &c) { return c.kind == Cell::Null ? 0 : c.kind == Cell::Text ? 2 : 1; };
    const int ba = band(a), bb = band(b);
    if (ba != bb)
        return ba < bb ? -1 : 1;
    if (ba == 1) {
        if (a.kind == Cell::Integer && b.kind == Cell::Integer)
            return a.i < b.i ? -1 : (a.i > b.i ? 1 : 0);
        const double x = a.number(), y = b.number();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ba == 2) {
        const QByteArray &x = texts[size_t(a.text)], &y = texts[size_t(b.text)];
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    return 0;
}

constexpr qint64 kExact = qint64(1) << 53; // whole numbers a double holds exactly

// SUM(IFNULL(NULLIF(figure, ''), 0)) as SQLite computes it: whole while every addend is a
// whole number and the total fits, otherwise the floating-point total of all addends in order.
struct Sum
{
    qint64 whole = 0;
    double approx = 0;
    bool inexact = false;

    // One figure: a NULL or empty one counts as 0, another text by its leading number.
    void add(const SqliteReader &reader, int column)
    {
        switch (reader.columnType(column)) {
        case 1: {
            const qint64 v = reader.int64(column);
            approx += double(v);
            if (!inexact && __builtin_add_overflow(whole, v, &whole))
                inexact = true;
            break;
        }
        case 3: {
            int length = 0;
            reader.rawText(column, &length);
            if (length == 0)
                break;
            approx += reader.real(column);
            inexact = true;
            break;
        }
        case 5:
            break;
        default:
            approx += reader.real(column);
            inexact = true;
        }
    }
    Cell result() const { return inexact ? Cell::real(approx) : Cell::integer(whole); }
};

// IFNULL(NULLIF(figure, ''), 0) of one row, as the largest account is chosen by it.
Cell figureOrZero(const SqliteReader &reader, int column, Figures *texts)
{
    if (reader.columnType(column) == 3) {
        int length = 0;
        reader.rawText(column, &length);
        if (length == 0)
            return Cell::integer(0);
    }
    const Cell cell = cellAt(reader, column, texts);
    return cell.kind == Cell::Null ? Cell::integer(0) : cell;
}

// QString::number(value), written straight (the rows of a comparison show a few numbers each).
QString integerText(qint64 value)
{
    char digits[24];
    char *const end = digits + sizeof digits;
    char *at = end;
    quint64 rest = value < 0 ? 0 - quint64(value) : quint64(value);
    do {
        *--at = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (value < 0)
        *--at = '-';
    return QString::fromLatin1(at, int(end - at));
}

// A figure as stored (whole numbers without decimals), as storedFigureText writes it.
QString figureText(const Cell &cell, const Figures &texts)
{
    if (cell.kind == Cell::Integer && cell.i > -kExact && cell.i < kExact)
        return integerText(cell.i);
    return figure(variantOf(cell, texts));
}

// Two decimals, as twoDecimals writes a stored ratio.
QString ratioTwoDecimals(const Cell &cell, const Figures &texts)
{
    if ((cell.kind == Cell::Integer && cell.i > -kExact && cell.i < kExact) || (cell.kind == Cell::Real && std::isfinite(cell.d)))
        return QString::number(cell.number(), 'f', 2);
    return twoDecimals(variantOf(cell, texts));
}

// A count as the comparison reads it back from its text (whole numbers only; anything else 0).
qint64 wholeCount(const Cell &cell, const Figures &texts)
{
    if (cell.kind == Cell::Integer && cell.i > -kExact && cell.i < kExact)
        return cell.i;
    return parseIntegerText(figureText(cell, texts));
}

// One holder's accounts at one register date, summed: the number of accounts, the best rank,
// the sums of count and ratio, and the row whose identity the comparison shows (the largest
// account: the largest count, then the best rank, then the first row).
struct DateHolding
{
    qint64 holderId = 0;
    qint64 identityRow = 0;
    Cell rank;
    Cell count;
    Cell ratio;
    bool hasId = false;
};

// The holdings of one date: "SELECT holderId, rowid, totalCount, totalRatio, currentRank"
// ordered by holderId (the covering index gives that order without a sort). A row without a
// holderId is a holder of its own. False when the statement fails.
bool readDateHoldings(const QString &sql, const QVariantMap &values, std::vector<DateHolding> *out, Figures *texts)
{
    SqliteReader reader;
    if (!reader.prepare(g_workDb, sql))
        return false;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.value().type() == QVariant::LongLong || it.value().type() == QVariant::Int)
            reader.bindInt64(it.key(), it.value().toLongLong());
        else
            reader.bindText(it.key(), it.value().toString());
    }
    DateHolding current;
    Cell bestCount, bestRank;
    Sum count, ratio;
    bool open = false;
    auto close = [&] {
        if (!open)
            return;
        current.count = count.result();
        current.ratio = ratio.result();
        out->push_back(current);
        open = false;
    };
    while (reader.next()) {
        const bool hasId = !reader.isNull(0);
        const qint64 holderId = hasId ? reader.int64(0) : 0;
        const qint64 row = reader.int64(1);
        const Cell rowRank = cellAt(reader, 4, texts);
        if (!open || !hasId || !current.hasId || current.holderId != holderId) {
            close();
            current = DateHolding();
            current.hasId = hasId;
            current.holderId = holderId;
            current.identityRow = row;
            count = Sum();
            ratio = Sum();
            bestRank = rowRank;
            bestCount = figureOrZero(reader, 2, texts);
            open = true;
        } else {
            const Cell rowCount = figureOrZero(reader, 2, texts);
            int order = compareCells(rowCount, bestCount, *texts);
            if (order == 0)
                order = -compareCells(rowRank, bestRank, *texts);
            if (order == 0)
                order = row < current.identityRow ? 1 : -1;
            if (order > 0) {
                bestCount = rowCount;
                bestRank = rowRank;
                current.identityRow = row;
            }
        }
        count.add(reader, 2);
        ratio.add(reader, 3);
        if (rowRank.kind != Cell::Null
            && (current.rank.kind == Cell::Null || compareCells(rowRank, current.rank, *texts) < 0))
            current.rank = rowRank;
    }
    close();
    return !reader.failed();
}

// The statement of one date's holdings; with a top cut the holders one of whose accounts is
// among the date's N largest rows (with all their accounts), and the rows without a holderId
// among them.
QString dateHoldingsSql(bool cut)
{
    const QString columns = QStringLiteral("SELECT h.holderId, h.rowid, h.totalCount, h.totalRatio, h.currentRank"
                                           " FROM holdingDetailTable h WHERE h.stockCode = :stockCode"
                                           " AND h.currentAnalyzeDate = :date");
    if (!cut)
        return columns + QStringLiteral(" ORDER BY h.holderId");
    return QStringLiteral("WITH top AS (SELECT rowid AS rid, holderId FROM holdingDetailTable WHERE stockCode = :stockCode"
                          " AND currentAnalyzeDate = :date ORDER BY totalCount DESC LIMIT :countLength) ")
        + columns + QStringLiteral(" AND h.holderId IN (SELECT holderId FROM top WHERE holderId IS NOT NULL) UNION ALL ")
        + columns + QStringLiteral(" AND h.rowid IN (SELECT rid FROM top WHERE holderId IS NULL) ORDER BY 1");
}

// Runs a look-up of the rows of table for a set of keys (sorted): once per chunk of keys
// through "<column> IN (?, ...)" when the keys are few beside the table's rows, otherwise once
// over the whole table (a plain scan costs less than a seek per key). sql holds "%1" where the
// condition goes. onRow sees every row read, the scan's rows of other keys too. False when a
// statement fails.
constexpr int kChunk = 256;

bool lookUp(const QString &table, const QString &column, const QString &sql, const QVector<qint64> &keys,
            const std::function<void(const SqliteReader &)> &onRow)
{
    if (keys.isEmpty())
        return true;
    SqliteReader size;
    const bool scan = size.prepare(g_workDb, QStringLiteral("SELECT MAX(rowid) FROM ") + table) && size.next()
        && qint64(keys.size()) * 8 >= size.int64(0);
    SqliteReader reader;
    if (scan) {
        if (!reader.prepare(g_workDb, sql.arg(QStringLiteral("1 = 1"))))
            return false;
        while (reader.next())
            onRow(reader);
        return !reader.failed();
    }
    QStringList markers;
    for (int k = 0; k < kChunk; ++k)
        markers << QStringLiteral("?");
    if (!reader.prepare(g_workDb, sql.arg(column + QStringLiteral(" IN (") + markers.join(QStringLiteral(", "))
                                              + QStringLiteral(")"))))
        return false;
    for (int first = 0; first < keys.size(); first += kChunk) {
        reader.reset();
        // The last chunk repeats its last key in the places left over.
        for (int k = 0; k < kChunk; ++k)
            reader.bindInt64(k + 1, keys.at(qMin(first + k, keys.size() - 1)));
        while (reader.next())
            onRow(reader);
        if (reader.failed())
            return false;
    }
    return true;
}

// A row of the comparison while it is formed: the holder's holdings at P1 and P2 (either may be
// missing), its class, and the item that will carry it (made once the row passes the group
// filter; the look-ups fill its texts).
struct CompareRow
{
    const DateHolding *p1 = nullptr;
    const DateHolding *p2 = nullptr;
    qint64 change = 0;
    QCOM_HolderCompareItem *item = nullptr;
    char changeType = '0';
    bool alive = true;
    bool certificateNull = true, accountNull = true;
    bool hasTypes = false;
    bool exactInfo = false, hasInfo = false;
    qint64 infoRow = 0;
    uint identityHash = 0; // of the identity's UTF-8 bytes

    const DateHolding *identitySide() const { return p1 ? p1 : p2; }
    bool hasIdentity() const { return !certificateNull && !accountNull; }
};

// ORDER BY P1 count DESC, P1 rank ASC, P2 count DESC, P2 rank ASC, each with NULLs last.
struct CompareOrder
{
    const Figures *texts;

    int nullsLast(const DateHolding *x, const DateHolding *y, bool count, bool descending) const
    {
        const Cell *cx = x ? (count ? &x->count : &x->rank) : nullptr;
        const Cell *cy = y ? (count ? &y->count : &y->rank) : nullptr;
        const bool nx = !cx || cx->kind == Cell::Null, ny = !cy || cy->kind == Cell::Null;
        if (nx || ny)
            return nx == ny ? 0 : (nx ? 1 : -1);
        const int order = compareCells(*cx, *cy, *texts);
        return descending ? -order : order;
    }
    bool operator()(const CompareRow *a, const CompareRow *b) const
    {
        int order = nullsLast(a->p1, b->p1, true, true);
        if (order == 0)
            order = nullsLast(a->p1, b->p1, false, false);
        if (order == 0)
            order = nullsLast(a->p2, b->p2, true, true);
        if (order == 0)
            order = nullsLast(a->p2, b->p2, false, false);
        return order < 0;
    }
};

// One copy of each distinct text (ratios, types, regions repeat over many rows).
class TextPool
{
public:
    QString shared(const QString &text)
    {
        if (text.isNull())
            return text;
        auto it = m_texts.constFind(text);
        if (it == m_texts.constEnd())
            it = m_texts.insert(text);
        return *it;
    }

private:
    QSet<QString> m_texts;
};

// The two-decimal texts of the ratios of one comparison, one string per distinct value (ratios
// repeat over many rows, and formatting a double costs far more than finding it again).
class RatioTexts
{
public:
    explicit RatioTexts(TextPool *pool) : m_pool(pool) {}
    QString of(const Cell &cell, const Figures &texts)
    {
        // Only a value that is formatted as its double alone is looked up by that double.
        const bool byValue = (cell.kind == Cell::Integer && cell.i > -kExact && cell.i < kExact)
            || (cell.kind == Cell::Real && std::isfinite(cell.d));
        if (!byValue)
            return m_pool->shared(ratioTwoDecimals(cell, texts));
        const double value = cell.number();
        quint64 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        auto it = m_byValue.constFind(bits);
        if (it == m_byValue.constEnd())
            it = m_byValue.insert(bits, m_pool->shared(ratioTwoDecimals(cell, texts)));
        return *it;
    }

private:
    TextPool *m_pool;
    QHash<quint64, QString> m_byValue; // by the bits of the value as a double
};

// A hash of an identity's certificateId and accountName (UTF-8), to pass over other rows cheaply.
uint identityHash(const char *certificateId, int certificateLength, const char *accountName, int accountLength)
{
    return qHashBits(accountName, size_t(accountLength), qHashBits(certificateId, size_t(certificateLength), 0));
}

// Whether text is the UTF-8 bytes, without making a string of them (bytes that are not plain
// UTF-8 are compared as the string they make).
bool equalsUtf8(const QString &text, const char *bytes, int length)
{
    const auto *chars = reinterpret_cast<const ushort *>(text.constData());
    const int size = text.size();
    int at = 0;
    for (int k = 0; k < length;) {
        const uint lead = uchar(bytes[k]);
        int extra = 0;
        uint code = lead;
        if (lead >= 0x80) {
            extra = lead >= 0xF0 ? 3 : (lead >= 0xE0 ? 2 : 1);
            code = lead & (0x3F >> extra);
            bool plain = lead >= 0xC2 && lead < 0xF5 && k + extra < length;
            for (int e = 1; plain && e <= extra; ++e) {
                const uint next = uchar(bytes[k + e]);
                plain = (next & 0xC0) == 0x80;
                code = (code << 6) | (next & 0x3F);
            }
            const uint least[] = {0, 0x80, 0x800, 0x10000};
            if (!plain || code < least[extra] || (code >= 0xD800 && code < 0xE000) || code > 0x10FFFF)
                return text == QString::fromUtf8(bytes, length);
        }
        k += extra + 1;
        if (code >= 0x10000) {
            if (at + 1 >= size || chars[at] != QChar::highSurrogate(code) || chars[at + 1] != QChar::lowSurrogate(code))
                return false;
            at += 2;
        } else {
            if (at >= size || chars[at] != code)
                return false;
            ++at;
        }
    }
    return at == size;
}

// Appends a value to a comma-joined list as GROUP_CONCAT does (NULL values, null strings, left
// out).
void appendListed(QString *list, const QString &text)
{
    if (text.isNull())
        return;
    if (list->isNull())
        *list = text;
    else
        *list += QLatin1Char(',') + text;
}

// A bound text as a number; false when the text is empty or no number.
bool boundNumber(const QString &text, double *value)
{
    bool ok = false;
    *value = text.trimmed().toDouble(&ok);
    return ok && !text.trimmed().isEmpty();
}

const char *const kFactorSql =
    "SELECT transferRatio FROM sharesChangeTable WHERE changeDate > :sBeforeDate AND changeDate <= :sCurrDate"
    " AND (changeReasonType LIKE :bonus OR changeReasonType LIKE :conversion) AND stockCode = :stockCode"
    " ORDER BY changeDate ASC";

} // namespace

void dbDateCompareDetail::setStockDividendList(const QString &currentDate, const QString &earlierDate)
{
    LOG_START("Param:%s,%s", currentDate.toUtf8().constData(), earlierDate.toUtf8().constData());
    stockDividendList.clear();
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query, QString::fromLatin1(kFactorSql),
                    {{QStringLiteral(":sBeforeDate"), earlierDate},
                     {QStringLiteral(":sCurrDate"), currentDate},
                     {QStringLiteral(":bonus"), QStringLiteral("%167%")},
                     {QStringLiteral(":conversion"), QStringLiteral("%169%")},
                     {QStringLiteral(":stockCode"), currentStock()}})) {
        while (query.next())
            stockDividendList << ShareTransfer::factorOfRatio(query.value(0));
    }
    LOG_END("Return:%d", int(stockDividendList.size()));
}

QList<double> dbDateCompareDetail::getStockDividendExcelList(const QString &currentDate, const QString &earlierDate)
{
    setStockDividendList(currentDate, earlierDate);
    return stockDividendList;
}

QList<QCOM_HolderCompareItem *> dbDateCompareDetail::getCompareList(
    const QStringList &holderTypes, const QString &changeKinds, const QString &dateP1, const QString &dateP2,
    const QString &countLength, const QStringList &groupIds, const QString &ratioMin, const QString &ratioMax,
    const QString &countMin, const QString &countMax)
{
    LOG_START("Param:%s,%s,%s,%s,%s,%s,%s,%s,%s,%s", holderTypes.join(QLatin1Char(',')).toUtf8().constData(),
              changeKinds.toUtf8().constData(), dateP1.toUtf8().constData(), dateP2.toUtf8().constData(),
              countLength.toUtf8().constData(), groupIds.join(QLatin1Char(',')).toUtf8().constData(),
              ratioMin.toUtf8().constData(), ratioMax.toUtf8().constData(), countMin.toUtf8().constData(),
              countMax.toUtf8().constData());
    QList<QCOM_HolderCompareItem *> rows;
    const bool stable = changeKinds.contains(QLatin1String("01"));
    const bool increased = changeKinds.contains(QLatin1String("04"));
    const bool decreased = changeKinds.contains(QLatin1String("05"));
    const bool both = stable || increased || decreased;
    const bool fresh = changeKinds.contains(QLatin1String("02"));
    const bool exited = changeKinds.contains(QLatin1String("03"));
    if (!both && !fresh && !exited) {
        LOG_END("Return:%d", 0);
        return rows;
    }

    // The holdings of both dates, each read in holderId order and summed per holder, then
    // joined holder by holder.
    const qint64 length = countLength.trimmed().toLongLong();
    const bool cut = length > 0;
    QVariantMap values{{QStringLiteral(":stockCode"), currentStock()}};
    if (cut)
        values.insert(QStringLiteral(":countLength"), length);
    Figures figures;
    std::vector<DateHolding> at1, at2;
    bool ok = true;
    for (const auto &date : {qMakePair(&at1, dateP1), qMakePair(&at2, dateP2)}) {
        values.insert(QStringLiteral(":date"), date.second);
        // Room for every holding at once: a vector that grows touches its memory twice.
        qint64 expected = qMin(length, qint64(1) << 20);
        if (!cut) {
            SqliteReader size;
            ok = ok && size.prepare(g_workDb, QStringLiteral("SELECT COUNT(*) FROM holdingDetailTable WHERE stockCode ="
                                                             " :stockCode AND currentAnalyzeDate = :date"));
            size.bindText(QStringLiteral(":stockCode"), currentStock());
            size.bindText(QStringLiteral(":date"), date.second);
            expected = ok && size.next() ? size.int64(0) : 0;
        }
        date.first->reserve(size_t(expected) + 16);
        ok = ok && readDateHoldings(dateHoldingsSql(cut), values, date.first, &figures);
    }
    if (!ok) {
        LOG_END("Return:%d", 0);
        return rows;
    }

    // The kinds asked for and the bounds on the P1 ratio and count (a holder without a P1
    // holding has no P1 figures and fails every bound).
    double ratioLow = 0, ratioHigh = 0, countLow = 0, countHigh = 0;
    const bool hasRatioLow = boundNumber(ratioMin, &ratioLow), hasRatioHigh = boundNumber(ratioMax, &ratioHigh);
    const bool hasCountLow = boundNumber(countMin, &countLow), hasCountHigh = boundNumber(countMax, &countHigh);
    const bool anyBound = hasRatioLow || hasRatioHigh || hasCountLow || hasCountHigh;
    auto withinBounds = [&](const DateHolding &h) {
        const double q = h.ratio.number(), c = h.count.number();
        return (!hasRatioLow || q >= ratioLow) && (!hasRatioHigh || q <= ratioHigh) && (!hasCountLow || c >= countLow)
            && (!hasCountHigh || c <= countHigh);
    };
    std::vector<CompareRow> formed;
    formed.reserve(std::max(at1.size(), at2.size()) + 16);
    auto consider = [&](const DateHolding *p1, const DateHolding *p2) {
        if (p1 ? !withinBounds(*p1) : anyBound)
            return;
        CompareRow row;
        row.p1 = p1;
        row.p2 = p2;
        if (p1 && p2) {
            const qint64 change = ShareTransfer::difference(wholeCount(p1->count, figures), wholeCount(p2->count, figures),
                                                            stockDividendList);
            if (change == 0 ? !stable : (change > 0 ? !increased : !decreased))
                return;
            row.change = change;
            row.changeType = change == 0 ? '0' : (change > 0 ? '1' : '2');
        } else if (p2) {
            if (!exited)
                return;
            row.changeType = '4';
            row.change = -wholeCount(p2->count, figures);
        } else {
            if (!fresh)
                return;
            row.changeType = '3';
        }
        formed.push_back(row);
    };
    for (size_t a = 0, b = 0; a < at1.size() || b < at2.size();) {
        const DateHolding *x = a < at1.size() ? &at1[a] : nullptr;
        const DateHolding *y = b < at2.size() ? &at2[b] : nullptr;
        // A holding without a holderId is a holder of its own at its date.
        if (x && !x->hasId) {
            consider(x, nullptr);
            ++a;
        } else if (y && !y->hasId) {
            consider(nullptr, y);
            ++b;
        } else if (x && y && x->holderId == y->holderId) {
            consider(x, y);
            ++a;
            ++b;
        } else if (x && (!y || x->holderId < y->holderId)) {
            consider(x, nullptr);
            ++a;
        } else {
            consider(nullptr, y);
            ++b;
        }
    }

    // The rows by holderId (one per holder) for the look-ups by holder.
    std::vector<QPair<qint64, int>> byHolderId; // (holderId, row), by holderId
    byHolderId.reserve(formed.size());
    for (int k = 0; k < int(formed.size()); ++k)
        if (formed[k].identitySide()->hasId)
            byHolderId.emplace_back(formed[k].identitySide()->holderId, k);
    // Both dates are read in holderId order, so the rows usually come sorted already.
    if (!std::is_sorted(byHolderId.begin(), byHolderId.end()))
        std::sort(byHolderId.begin(), byHolderId.end());
    auto rowOfHolder = [&byHolderId](qint64 holderId) {
        const auto it = std::lower_bound(byHolderId.cbegin(), byHolderId.cend(), qMakePair(holderId, INT_MIN));
        return it == byHolderId.cend() || it->first != holderId ? -1 : it->second;
    };
    auto holderKeys = [&byHolderId, &formed] {
        QVector<qint64> keys;
        keys.reserve(int(byHolderId.size()));
        for (const auto &h : byHolderId)
            if (formed[size_t(h.second)].alive)
                keys << h.first;
        return keys;
    };

    // Group membership by holderId (any user, any stock); the names and ids are those of the
    // current stock's groups, in their stored order. Few holders are members.
    QHash<int, QSet<QByteArray>> memberOf;
    ok = lookUp(QStringLiteral("holderGroupDetailTable"), QStringLiteral("holderId"),
                QStringLiteral("SELECT holderId, groupId FROM holderGroupDetailTable WHERE %1"), holderKeys(),
                [&](const SqliteReader &r) {
                    const int row = r.isNull(0) ? -1 : rowOfHolder(r.int64(0));
                    if (row < 0)
                        return;
                    int n = 0;
                    const char *id = r.rawText(1, &n);
                    memberOf[row].insert(QByteArray(id, n));
                });
    QVector<QPair<QByteArray, QVariant>> masters; // (groupId, groupName) of the stock
    if (ok && !memberOf.isEmpty()) {
        SqliteReader reader;
        ok = reader.prepare(g_workDb, QStringLiteral("SELECT groupId, groupName FROM holderGroupMst WHERE stockCode = "
                                                     ":stockCode ORDER BY rowid"));
        reader.bindText(QStringLiteral(":stockCode"), currentStock());
        while (ok && reader.next()) {
            int n = 0;
            const char *id = reader.rawText(0, &n);
            masters.append(qMakePair(QByteArray(id, n), variantOf(cellAt(reader, 1, &figures), figures)));
        }
        ok = ok && !reader.failed();
    }
    if (!ok) {
        LOG_END("Return:%d", 0);
        return rows;
    }
    if (groupIds != QStringList{QStringLiteral("00")}) {
        const bool ungrouped = groupIds.contains(QStringLiteral("99"));
        QSet<QByteArray> listed;
        for (const QString &id : groupIds)
            if (id != QLatin1String("99"))
                listed.insert(id.toUtf8());
        for (int k = 0; k < int(formed.size()); ++k) {
            const auto member = memberOf.constFind(k);
            bool inListed = false;
            if (member != memberOf.constEnd())
                for (const QByteArray &id : member.value())
                    inListed = inListed || listed.contains(id);
            formed[k].alive = member != memberOf.constEnd() ? inListed : ungrouped;
        }
    }

    // The items of the rows that remain, with what the holdings give.
    TextPool pool;
    RatioTexts ratioTexts(&pool);
    static const QString zero = QStringLiteral("0"), zeroRatio = QStringLiteral("0.00");
    static const QString changeTypes[] = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                          QStringLiteral("3"), QStringLiteral("4")};
    auto release = [&formed] {
        for (CompareRow &r : formed)
            delete r.item;
    };
    for (int k = 0; k < int(formed.size()); ++k) {
        CompareRow &r = formed[k];
        if (!r.alive)
            continue;
        auto *item = new QCOM_HolderCompareItem;
        r.item = item;
        if (r.p1) {
            item->P1_currentRank = figureText(r.p1->rank, figures);
            item->P1_totalCount = figureText(r.p1->count, figures);
            item->P1_totalRatio = ratioTexts.of(r.p1->ratio, figures);
        } else {
            item->P1_totalCount = zero;
            item->P1_totalRatio = zeroRatio;
        }
        if (r.p2) {
            item->P2_currentRank = figureText(r.p2->rank, figures);
            item->P2_totalCount = figureText(r.p2->count, figures);
            item->P2_totalRatio = ratioTexts.of(r.p2->ratio, figures);
        } else {
            item->P2_totalCount = zero;
            item->P2_totalRatio = zeroRatio;
        }
        item->changeType = changeTypes[r.changeType - '0'];
        item->difference = r.changeType == '3' ? item->P1_totalCount
                                                : (r.change == 0 ? zero : integerText(r.change));
        const DateHolding *side = r.identitySide();
        if (side->hasId)
            item->holderId = integerText(side->holderId);
        const auto member = memberOf.constFind(k);
        if (member != memberOf.constEnd()) {
            QStringList names, ids;
            for (const auto &m : qAsConst(masters)) {
                if (!member.value().contains(m.first))
                    continue;
                ids << QString::fromUtf8(m.first);
                if (!m.second.isNull())
                    names << m.second.toString();
            }
            item->groupName = names.join(QLatin1Char(','));
            item->groupId = ids.join(QLatin1Char(','));
        }
    }

    // The identity of each row (its holder's largest account at P1, or at P2 for one that left)
    // and its holder types (only the types asked for, by code). For a few rows the identities
    // are read by rowid in chunks, each joined to its types in the same statement; for many,
    // close rowids are read as ranges of the table and the types in one pass over their table,
    // matched here.
    const bool anyType = holderTypes.isEmpty() || holderTypes == QStringList{QStringLiteral("00")};
    if (ok) {
        std::vector<QPair<qint64, int>> byRow; // (identity rowid, row), by rowid
        byRow.reserve(formed.size());
        for (int k = 0; k < int(formed.size()); ++k)
            if (formed[k].alive)
                byRow.emplace_back(formed[k].identitySide()->identityRow, k);
        std::sort(byRow.begin(), byRow.end());
        SqliteReader size;
        const bool scanTypes = size.prepare(g_workDb, QStringLiteral("SELECT MAX(rowid) FROM holderTypeTable")) && size.next()
            && qint64(byRow.size()) * 8 >= size.int64(0);
        QStringList markers;
        for (int k = 0; k < kChunk; ++k)
            markers << QStringLiteral("?");
        QStringList codeMarkers;
        for (int k = 0; !anyType && k < holderTypes.size(); ++k)
            codeMarkers << QStringLiteral("?");
        const QString codeCondition = anyType ? QString()
                                              : QStringLiteral(" AND t.holderTypeCode IN (") + codeMarkers.join(QStringLiteral(", "))
                + QStringLiteral(")");
        RawTexts typeTexts;
        auto addTypes = [](CompareRow &row, const QString &code, const QString &name) {
            appendListed(&row.item->holderTypeCode, code);
            appendListed(&row.item->holderTypeName, name);
            row.hasTypes = !row.item->holderTypeCode.isNull();
        };
        SqliteReader reader;
        ok = reader.prepare(g_workDb, scanTypes
                                ? QStringLiteral("SELECT a.rowid, a.certificateId, a.accountName FROM holdingDetailTable a"
                                                 " WHERE a.rowid IN (") + markers.join(QStringLiteral(", ")) + QStringLiteral(")")
                                : QStringLiteral("SELECT a.rowid, a.certificateId, a.accountName, t.holderTypeCode,"
                                                 " t.holderTypeName FROM holdingDetailTable a LEFT JOIN holderTypeTable t"
                                                 " ON t.certificateId = a.certificateId AND t.accountName = a.accountName")
                                    + codeCondition + QStringLiteral(" WHERE a.rowid IN (") + markers.join(QStringLiteral(", "))
                                    + QStringLiteral(") ORDER BY a.rowid, t.holderTypeCode, t.rowid"));
        // Reads the identities (and, for few rows, the types) of the rows at these places of
        // byRow, in rowid order, from a statement run over them.
        auto readIdentities = [&](SqliteReader &statement, const size_t *places, size_t count) {
            size_t at = 0;
            qint64 previous = -1;
            while (statement.next()) {
                const qint64 rowid = statement.int64(0);
                while (at < count && byRow[places[at]].first < rowid)
                    ++at;
                if (at == count || byRow[places[at]].first != rowid)
                    continue;
                CompareRow &row = formed[size_t(byRow[places[at]].second)];
                if (rowid != previous) {
                    previous = rowid;
                    row.certificateNull = statement.isNull(1);
                    row.accountNull = statement.isNull(2);
                    row.item->certificateId = statement.text(1);
                    row.item->accountName = statement.text(2);
                    int n = 0, m = 0;
                    const char *cid = statement.rawText(1, &n);
                    const char *name = statement.rawText(2, &m);
                    row.identityHash = identityHash(cid, n, name, m);
                }
                if (!scanTypes)
                    addTypes(row, typeTexts.text(statement, 3), typeTexts.text(statement, 4));
            }
            return !statement.failed();
        };
        // Rows by their rowids, a chunk at a time: the type codes' markers come first in the
        // statement, then the rowids'; a short chunk repeats its last rowid in the places left.
        std::vector<size_t> scattered;
        auto readScattered = [&](bool all) {
            while (ok && (scattered.size() >= size_t(kChunk) || (all && !scattered.empty()))) {
                const size_t count = std::min(scattered.size(), size_t(kChunk));
                reader.reset();
                const int codeCount = scanTypes || anyType ? 0 : holderTypes.size();
                for (int k = 0; k < codeCount; ++k)
                    reader.bindText(k + 1, holderTypes.at(k).toUtf8());
                for (int k = 0; k < kChunk; ++k)
                    reader.bindInt64(codeCount + k + 1, byRow[scattered[std::min(size_t(k), count - 1)]].first);
                ok = readIdentities(reader, scattered.data(), count);
                scattered.erase(scattered.begin(), scattered.begin() + std::ptrdiff_t(count));
            }
        };
        // Many rows: the rows of one register date lie together in the table, so a stretch of
        // close rowids is read as one range of the table rather than seek by seek.
        constexpr qint64 kRangeGap = 8;
        constexpr size_t kRangeLeast = 64;
        SqliteReader range;
        bool rangePrepared = false;
        std::vector<size_t> places;
        for (size_t first = 0; ok && first < byRow.size();) {
            size_t end = first + 1;
            while (scanTypes && end < byRow.size() && byRow[end].first - byRow[end - 1].first <= kRangeGap)
                ++end;
            if (end - first >= kRangeLeast) {
                if (!rangePrepared)
                    ok = rangePrepared = range.prepare(
                        g_workDb, QStringLiteral("SELECT a.rowid, a.certificateId, a.accountName FROM holdingDetailTable a"
                                                 " WHERE a.rowid BETWEEN ? AND ? ORDER BY a.rowid"));
                places.resize(end - first);
                for (size_t k = first; k < end; ++k)
                    places[k - first] = k;
                range.reset();
                range.bindInt64(1, byRow[first].first);
                range.bindInt64(2, byRow[end - 1].first);
                ok = ok && readIdentities(range, places.data(), places.size());
            } else {
                for (size_t k = first; k < end; ++k)
                    scattered.push_back(k);
                readScattered(false);
            }
            first = end;
        }
        readScattered(true);
        if (ok && scanTypes) {
            std::vector<QPair<uint, int>> byIdentity; // (identity hash, row), by hash
            byIdentity.reserve(byRow.size());
            for (const auto &r : byRow)
                if (formed[size_t(r.second)].hasIdentity())
                    byIdentity.emplace_back(formed[size_t(r.second)].identityHash, r.second);
            std::sort(byIdentity.begin(), byIdentity.end());
            // One pass over the type table in its stored order (a read through the identity index
            // would seek the table for every name); each row's types are then listed by code
            // and, within a code, in stored order, as the index would have given them.
            struct TypeRow
            {
                int row;
                int code; // the code's place among the distinct codes read (-1: NULL)
                QString codeText, nameText;
            };
            std::vector<TypeRow> found;
            found.reserve(byIdentity.size() + 16);
            std::map<std::string, int> codeIds; // by storage class, then bytes: SQLite's order
            std::string key;
            SqliteReader types;
            ok = types.prepare(g_workDb, QStringLiteral("SELECT t.certificateId, t.accountName, t.holderTypeCode,"
                                                        " t.holderTypeName FROM holderTypeTable t WHERE 1 = 1")
                                   + codeCondition + QStringLiteral(" ORDER BY t.rowid"));
            for (int k = 0; !anyType && k < holderTypes.size(); ++k)
                types.bindText(k + 1, holderTypes.at(k).toUtf8());
            while (ok && types.next()) {
                if (types.isNull(0) || types.isNull(1))
                    continue;
                int n = 0, m = 0;
                const char *cid = types.rawText(0, &n);
                const char *name = types.rawText(1, &m);
                const uint hash = identityHash(cid, n, name, m);
                auto it = std::lower_bound(byIdentity.cbegin(), byIdentity.cend(), qMakePair(hash, INT_MIN));
                int code = -2;
                for (; it != byIdentity.cend() && it->first == hash; ++it) {
                    const CompareRow &row = formed[size_t(it->second)];
                    if (!equalsUtf8(row.item->certificateId, cid, n) || !equalsUtf8(row.item->accountName, name, m))
                        continue;
                    if (code == -2) {
                        int length = 0;
                        const char *bytes = types.rawText(2, &length);
                        code = -1;
                        if (bytes) {
                            // Texts before blobs, each by their bytes, as SQLite orders them.
                            key.assign(1, types.columnType(2) == 4 ? '\2' : '\1');
                            key.append(bytes, size_t(length));
                            code = codeIds.emplace(key, int(codeIds.size())).first->second;
                        }
                    }
                    found.push_back({it->second, code, typeTexts.text(types, 2), typeTexts.text(types, 3)});
                }
            }
            ok = ok && !types.failed();
            if (ok) {
                std::vector<int> rank(codeIds.size());
                int place = 0;
                for (const auto &c : codeIds)
                    rank[size_t(c.second)] = place++;
                // Most identities have one type; only the rows with more are put in order.
                std::vector<int> count(formed.size(), 0);
                for (const TypeRow &t : found)
                    ++count[size_t(t.row)];
                std::vector<const TypeRow *> several;
                for (const TypeRow &t : found) {
                    if (count[size_t(t.row)] == 1)
                        addTypes(formed[size_t(t.row)], t.codeText, t.nameText);
                    else
                        several.push_back(&t);
                }
                auto codeRank = [&rank](const TypeRow *t) { return t->code < 0 ? -1 : rank[size_t(t->code)]; };
                std::stable_sort(several.begin(), several.end(), [&codeRank](const TypeRow *a, const TypeRow *b) {
                    return a->row != b->row ? a->row < b->row : codeRank(a) < codeRank(b);
                });
                for (const TypeRow *t : several)
                    addTypes(formed[size_t(t->row)], t->codeText, t->nameText);
            }
        }
        for (CompareRow &r : formed) {
            if (!r.alive)
                continue;
            r.item->holderTypeCode = pool.shared(r.item->holderTypeCode);
            r.item->holderTypeName = pool.shared(r.item->holderTypeName);
            if (!anyType && !r.hasTypes) {
                r.alive = false;
                delete r.item;
                r.item = nullptr;
            }
        }
    }

    // The holder's details: the first row (by rowid) of its identity, else its first row.
    if (ok) {
        RawTexts regions;
        ok = lookUp(QStringLiteral("holderInfoTable"), QStringLiteral("holderId"),
                    QStringLiteral("SELECT holderId, certificateId, accountName, currentAddress, telephone, regionName,"
                                   " IDNumber, rowid FROM holderInfoTable WHERE %1"),
                    holderKeys(), [&](const SqliteReader &r) {
                        const int k = r.isNull(0) ? -1 : rowOfHolder(r.int64(0));
                        if (k < 0 || !formed[size_t(k)].alive)
                            return;
                        CompareRow &row = formed[size_t(k)];
                        const qint64 rowid = r.int64(7);
                        if (row.exactInfo && rowid > row.infoRow)
                            return;
                        int n = 0, m = 0;
                        const char *cid = r.rawText(1, &n);
                        const char *name = r.rawText(2, &m);
                        const bool exact = row.hasIdentity() && !r.isNull(1) && !r.isNull(2)
                            && identityHash(cid, n, name, m) == row.identityHash
                            && equalsUtf8(row.item->certificateId, cid, n) && equalsUtf8(row.item->accountName, name, m);
                        const bool better = exact ? (!row.exactInfo || rowid < row.infoRow)
                                                  : (!row.exactInfo && (!row.hasInfo || rowid < row.infoRow));
                        if (!better)
                            return;
                        row.exactInfo = exact;
                        row.hasInfo = true;
                        row.infoRow = rowid;
                        row.item->currentAddress = r.text(3);
                        row.item->telephone = r.text(4);
                        row.item->regionName = regions.text(r, 5);
                        row.item->IDNumber = r.text(6);
                    });
    }
    if (!ok) {
        release();
        LOG_END("Return:%d", 0);
        return rows;
    }

    std::vector<const CompareRow *> order;
    order.reserve(formed.size());
    for (const CompareRow &r : formed)
        if (r.alive)
            order.push_back(&r);
    std::stable_sort(order.begin(), order.end(), CompareOrder{&figures});
    rows.reserve(int(order.size()));
    for (const CompareRow *r : order)
        rows << r->item;
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

double dbDateCompareDetail::setSharesOutstanding(const QString &date)
{
    LOG_START("Param:%s", date.toUtf8().constData());
    double total = 0;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    QStringLiteral("SELECT totalCount FROM holdingTotalInfoTable WHERE currentAnalyzeDate = "
                                   ":currentAnalyzeDate AND stockCode = :stockCode"),
                    {{QStringLiteral(":currentAnalyzeDate"), date}, {QStringLiteral(":stockCode"), currentStock()}})
        && query.next())
        total = parseDecimalText(query.value(0).toString());
    LOG_END("Return:%f", total);
    return total;
}

QList<QPair<QString, QString>> dbDateCompareDetail::getHolderTypeList()
{
    LOG_START("%s", "");
    QList<QPair<QString, QString>> types;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query, QStringLiteral("SELECT typeCode, typeName FROM holderTypeMst ORDER BY typeCode ASC")))
        while (query.next())
            types << qMakePair(query.value(0).toString(), query.value(1).toString());
    LOG_END("Return:%d", int(types.size()));
    return types;
}

QList<QPair<QString, QString>> dbDateCompareDetail::getGroupList()
{
    LOG_START("%s", "");
    QList<QPair<QString, QString>> groups;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    QStringLiteral("SELECT groupId, groupName FROM holderGroupMst WHERE stockCode = :stockCode "
                                   "ORDER BY groupId ASC"),
                    {{QStringLiteral(":stockCode"), currentStock()}}))
        while (query.next())
            groups << qMakePair(query.value(0).toString(), query.value(1).toString());
    LOG_END("Return:%d", int(groups.size()));
    return groups;
}

QString dbDateCompareDetail::getGroupName(const QString &groupId)
{
    LOG_START("Param:%s", groupId.toUtf8().constData());
    QString name;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    QStringLiteral("SELECT groupName FROM holderGroupMst WHERE groupId = :groupId AND stockCode = :stockCode"),
                    {{QStringLiteral(":groupId"), groupId}, {QStringLiteral(":stockCode"), currentStock()}})
        && query.next())
        name = query.value(0).toString();
    LOG_END("Return:%s", name.toUtf8().constData());
    return name;
}

qint64 dbDateCompareDetail::getGroupTotalCountRankAtAll(qint64 totalCount, const QString &date)
{
    LOG_START("Param:%lld,%s", static_cast<long long>(totalCount), date.toUtf8().constData());
    qint64 rank = 1;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    QStringLiteral("SELECT COUNT(*) FROM holdingDetailTable WHERE totalCount >= :totalCount "
                                   "AND currentAnalyzeDate = :currentAnalyzeDate AND stockCode = :stockCode"),
                    {{QStringLiteral(":totalCount"), totalCount},
                     {QStringLiteral(":currentAnalyzeDate"), date},
                     {QStringLiteral(":stockCode"), currentStock()}})
        && query.next())
        rank = query.value(0).toLongLong() + 1;
    LOG_END("Return:%lld", static_cast<long long>(rank));
    return rank;
}

bool dbDateCompareDetail::checkCompareFilesType(const QString &date1, const QString &date2)
{
    dbNewHolderInfo overview;
    return overview.checkCompareFilesType(date1, date2);
}

QStringList dbDateCompareDetail::getDateList()
{
    LOG_START("%s", "");
    const QStringList dates = dbsql::textColumn(
        g_workDb, QStringLiteral("SELECT DISTINCT syncAnalyzeDate FROM analyzeFileTable WHERE syncAnalyzeDate IS NOT NULL "
                                 "AND syncAnalyzeDate <> '' ORDER BY syncAnalyzeDate DESC"));
    LOG_END("Return:%d", int(dates.size()));
    return dates;
}

QString dbDateCompareDetail::getFileUrl(const QString &kind)
{
    return dbFileUrlTable::getFileUrl(kind);
}

bool dbDateCompareDetail::updateFileUrl(const QString &folder, const QString &kind)
{
    return dbFileUrlTable::updateFileUrl(folder, kind);
}
