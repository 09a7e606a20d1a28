#include "dbholdersearch.h"

#include "DBSrc/Common/dbfileurltable.h"
#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbtransaction.h"
#include "DBSrc/sqlitereader.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

const QString kAllTypes = QStringLiteral("00");
const QString kAllRegions = QStringLiteral("全部");

QString currentStock()
{
    return g_appConfig ? g_appConfig->currentStockCode : QString();
}

QString currentUser()
{
    return g_appConfig ? g_appConfig->personId : QString();
}

// A register date "yyyy-MM-dd" as the number yyyymmdd (any other text: its digits), so that
// dates compare as numbers in the same order as their texts.
int dateKey(const char *text, int length)
{
    int key = 0;
    for (int i = 0; i < length && key < 100000000; ++i)
        if (text[i] >= '0' && text[i] <= '9')
            key = key * 10 + (text[i] - '0');
    return key;
}

std::optional<double> boundOf(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok) {
        LOG_PROCESS("ignored bound:%s", text.toUtf8().constData());
        return std::nullopt;
    }
    return value;
}

// ":name0,:name1,..." for the values, bound into binds.
QString inList(const QString &name, const QStringList &values, QList<QPair<QString, QString>> &binds)
{
    QStringList marks;
    for (int i = 0; i < values.size(); ++i) {
        const QString mark = QStringLiteral(":%1%2").arg(name).arg(i);
        marks << mark;
        binds.append({mark, values.at(i)});
    }
    return marks.join(QLatin1Char(','));
}

// The search criteria as conditions on holderInfoTable i, with their bindings.
struct IdentityFilter
{
    QString keywordCondition; // " AND (...)" or empty
    QString regionCondition;
    QString typeCodesIn;      // ":type0,..." or empty (no type condition)
    QString labelCondition;
    QList<QPair<QString, QString>> binds;

    // Whether the conditions leave few enough holders that their holdings are better read
    // holder by holder than in one pass over the whole range.
    bool narrows() const
    {
        return !keywordCondition.isEmpty() || !regionCondition.isEmpty() || !labelCondition.isEmpty();
    }
    QString conditions() const { return keywordCondition + regionCondition + labelCondition; }
};

IdentityFilter identityFilter(const HolderSearchCriteria &c)
{
    IdentityFilter f;
    if (!c.keyword.trimmed().isEmpty()) {
        f.keywordCondition = QStringLiteral(" AND (i.accountName LIKE :pattern ESCAPE '\\' "
                                            "OR i.telephone LIKE :pattern ESCAPE '\\' "
                                            "OR i.currentAddress LIKE :pattern ESCAPE '\\')");
        f.binds.append({QStringLiteral(":pattern"), dbholdersearch::keywordPattern(c.keyword)});
    }
    QStringList regions = c.regionNames;
    regions.removeAll(QString());
    if (!regions.isEmpty() && !(regions.size() == 1 && regions.first() == kAllRegions))
        f.regionCondition = QStringLiteral(" AND i.regionName IN (%1)").arg(inList(QStringLiteral("region"), regions, f.binds));
    QStringList types = c.typeCodes;
    types.removeAll(QString());
    if (!types.isEmpty() && !(types.size() == 1 && types.first() == kAllTypes))
        f.typeCodesIn = inList(QStringLiteral("type"), types, f.binds);
    else if (!c.typeCodes.isEmpty() && types.isEmpty())
        f.typeCodesIn = QStringLiteral("NULL"); // only empty codes were asked for: no holder has them
    QStringList labels = c.labelCodes;
    labels.removeAll(QString());
    if (!labels.isEmpty())
        f.labelCondition = QStringLiteral(" AND EXISTS (SELECT 1 FROM holderLabelDetailTable ld WHERE ld.stockCode = :stockCode "
                                          "AND ld.holderId = i.holderId AND ld.labelCode IN (%1))")
                               .arg(inList(QStringLiteral("label"), labels, f.binds));
    return f;
}

// A holder's holding at one register date: its identities summed.
struct DatedHolding
{
    qint64 holderId = 0;
    int date = 0;
    qint64 count = 0;
    double ratio = 0.0;
    qint64 credit = 0;
    // The count of the register row that met the ratio and count ranges (the ordinary one when
    // both did): what the highest holding inside the ranges is taken from.
    qint64 foundCount = 0;
};

// The order in which the holdings of a range are read. By holder: the rows of the holders a
// narrowing criterion picked, through the (stockCode, holderId, date, ...) index. By date: every
// row of the range, date after date and within a date by holder, through the (stockCode, date,
// holderId, ...) index. A register is imported date by date, so that index grows at its end
// and a date's rows lie together: the whole range is one forward read, where the holder order
// jumps across the whole index for every holder.
enum class ReadOrder { ByHolder, ByDate };

// The index that serves the read by date of a register table; a database that has not been
// upgraded yet may lack it, and is then read by holder.
QString byDateIndex(const QString &table)
{
    return QStringLiteral("idx_%1_stockCode_date_holderId_figures").arg(table);
}

// The rows of one register table in (holderId, date) or (date, holderId) order, rows of one
// holder and date summed.
class HoldingStream
{
public:
    bool open(const HolderSearchSource &source, const QString &table, ReadOrder order, const QString &narrowing,
              const HolderSearchCriteria &c, const IdentityFilter &filter, QHash<int, QString> &dateTexts)
    {
        m_dateTexts = &dateTexts;
        m_order = order;
        // By holder, "+" keeps the date out of the index choice: the (stockCode, holderId, date,
        // ...) index delivers the rows in holder order without a sort, and covers every column
        // read. By date, the date range bounds the read of the (stockCode, date, holderId, ...)
        // index, which delivers the rows in date and holder order and covers them as well.
        const QString sql = order == ReadOrder::ByHolder
            ? QStringLiteral("SELECT holderId, currentAnalyzeDate, totalCount, totalRatio, creditHoldingCount "
                             "FROM %1 WHERE stockCode = :stockCode AND +currentAnalyzeDate >= :dateFrom "
                             "AND +currentAnalyzeDate <= :dateTo AND holderId IS NOT NULL%2 "
                             "ORDER BY holderId, currentAnalyzeDate")
                  .arg(table, narrowing)
            : QStringLiteral("SELECT holderId, currentAnalyzeDate, totalCount, totalRatio, creditHoldingCount "
                             "FROM %1 INDEXED BY %2 WHERE stockCode = :stockCode AND currentAnalyzeDate >= :dateFrom "
                             "AND currentAnalyzeDate <= :dateTo AND holderId IS NOT NULL "
                             "ORDER BY currentAnalyzeDate, holderId")
                  .arg(table, byDateIndex(table));
        if (!m_reader.prepare(source.db, sql))
            return false;
        m_reader.bindText(QStringLiteral(":stockCode"), source.stockCode);
        m_reader.bindText(QStringLiteral(":dateFrom"), c.dateFrom);
        m_reader.bindText(QStringLiteral(":dateTo"), c.dateTo);
        if (!narrowing.isEmpty())
            for (const auto &b : filter.binds)
                m_reader.bindText(b.first, b.second);
        m_hasRow = readRow();
        advance();
        return !m_reader.failed();
    }

    bool valid() const { return m_valid; }
    bool failed() const { return m_reader.failed(); }
    const DatedHolding &current() const { return m_current; }
    bool before(const HoldingStream &other) const
    {
        const DatedHolding &a = m_current, &b = other.m_current;
        if (m_order == ReadOrder::ByDate)
            return a.date < b.date || (a.date == b.date && a.holderId < b.holderId);
        return a.holderId < b.holderId || (a.holderId == b.holderId && a.date < b.date);
    }
    bool sameKey(const HoldingStream &other) const
    {
        return m_current.holderId == other.m_current.holderId && m_current.date == other.m_current.date;
    }

    // Moves to the next holder and date.
    void advance()
    {
        m_valid = m_hasRow;
        if (!m_hasRow)
            return;
        m_current = m_row;
        while ((m_hasRow = readRow()) && m_row.holderId == m_current.holderId && m_row.date == m_current.date) {
            m_current.count += m_row.count;
            m_current.ratio += m_row.ratio;
            m_current.credit += m_row.credit;
        }
    }

private:
    bool readRow()
    {
        if (!m_reader.next())
            return false;
        m_row.holderId = m_reader.int64(0);
        int length = 0;
        const char *text = m_reader.rawText(1, &length);
        if (!text) {
            m_row.date = 0;
            m_lastDate.clear();
        } else if (length != m_lastDate.size() || memcmp(text, m_lastDate.constData(), size_t(length)) != 0) {
            // Read by date, the date changes once per date; read by holder, a range holds few
            // dates, and a small direct-mapped cache spares a hash look-up per row.
            m_lastDate = QByteArray(text, length);
            m_row.date = dateKey(text, length);
            int &cached = m_seenDates[uint(m_row.date) % kSeenDates];
            if (cached != m_row.date) {
                cached = m_row.date;
                if (!m_dateTexts->contains(m_row.date))
                    m_dateTexts->insert(m_row.date, m_reader.text(1));
            }
        }
        m_row.count = m_reader.int64(2);
        m_row.ratio = m_reader.real(3);
        m_row.credit = m_reader.int64(4);
        return true;
    }

    static constexpr int kSeenDates = 1024;
    SqliteReader m_reader;
    ReadOrder m_order = ReadOrder::ByHolder;
    QHash<int, QString> *m_dateTexts = nullptr;
    QVector<int> m_seenDates = QVector<int>(kSeenDates, -1);
    QByteArray m_lastDate;
    DatedHolding m_row;
    DatedHolding m_current;
    bool m_hasRow = false;
    bool m_valid = false;
};

// What the search keeps of a holder's holdings found inside the range.
struct HolderAggregate
{
    qint64 holderId = 0;
    int dates = 0;
    int first = 0;
    int last = 0;
    qint64 lastCount = 0;
    double lastRatio = 0.0;
    qint64 lastCredit = 0;
    qint64 maxCount = 0;
    int maxDates = 0; // dates on which maxCount was held
    int maxLast = 0;  // the latest of them

    void add(const DatedHolding &h)
    {
        if (dates == 0) {
            first = h.date;
            maxCount = h.foundCount;
            maxDates = 0;
        }
        ++dates;
        // Dates arrive in ascending order.
        last = h.date;
        lastCount = h.count;
        lastRatio = h.ratio;
        lastCredit = h.credit;
        if (h.foundCount > maxCount) {
            maxCount = h.foundCount;
            maxDates = 0;
        }
        if (h.foundCount == maxCount) {
            ++maxDates;
            maxLast = h.date;
        }
    }
};

// A ratio with exactly two decimals.
QString fixedTwo(double value)
{
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return QString::fromLatin1(buffer, qBound(0, n, int(sizeof buffer) - 1));
}

} // namespace

QString dbholdersearch::keywordPattern(const QString &keyword)
{
    QString escaped = keyword;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    escaped.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral("%"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

QString dbholdersearch::maxDatesText(const QString &joinedDates)
{
    const QStringList parts = joinedDates.split(QLatin1Char(','));
    if (parts.size() < 2)
        return joinedDates;
    return parts.last() + QStringLiteral("等 ") + QString::number(parts.size()) + QStringLiteral("期");
}

QString dbholdersearch::labelText(const QString &joinedNames)
{
    if (joinedNames.isEmpty())
        return QStringLiteral("--");
    return QLatin1Char('[') + QString(joinedNames).replace(QLatin1Char(','), QStringLiteral("],[")) + QLatin1Char(']');
}

QList<HolderSearchResultItem *> dbholdersearch::getSearchList(const QString &keyword, const QStringList &typeCodes,
                                                              const QStringList &regionNames, const QString &dateFrom,
                                                              const QString &dateTo, const QString &ratioMin,
                                                              const QString &ratioMax, const QString &countMin,
                                                              const QString &countMax, const QStringList &labelCodes)
{
    HolderSearchCriteria c;
    c.keyword = keyword;
    c.typeCodes = typeCodes;
    c.regionNames = regionNames;
    c.dateFrom = dateFrom;
    c.dateTo = dateTo;
    c.ratioMin = ratioMin;
    c.ratioMax = ratioMax;
    c.countMin = countMin;
    c.countMax = countMax;
    c.labelCodes = labelCodes;
    return getSearchList(c);
}

QList<HolderSearchResultItem *> dbholdersearch::getSearchList(const HolderSearchCriteria &c)
{
    return getSearchList(c, HolderSearchSource{g_workDb, currentStock(), currentUser()});
}

QList<HolderSearchResultItem *> dbholdersearch::getSearchList(const HolderSearchCriteria &c, const HolderSearchSource &source,
                                                              bool *readFailed)
{
    if (readFailed)
        *readFailed = false;
    LOG_START("Param:%s,%s,%s,%s,%s,%s,%s,%s,%s,%s", c.keyword.toUtf8().constData(),
              c.typeCodes.join(QLatin1Char(',')).toUtf8().constData(),
              c.regionNames.join(QLatin1Char(',')).toUtf8().constData(), c.dateFrom.toUtf8().constData(),
              c.dateTo.toUtf8().constData(), c.ratioMin.toUtf8().constData(), c.ratioMax.toUtf8().constData(),
              c.countMin.toUtf8().constData(), c.countMax.toUtf8().constData(),
              c.labelCodes.join(QLatin1Char(',')).toUtf8().constData());
    QList<HolderSearchResultItem *> result;
    const IdentityFilter filter = identityFilter(c);
    auto bindAll = [&](SqliteReader &reader) {
        reader.bindText(QStringLiteral(":stockCode"), source.stockCode);
        reader.bindText(QStringLiteral(":userID"), source.userId);
        for (const auto &b : filter.binds)
            reader.bindText(b.first, b.second);
    };
    auto failed = [&]() {
        if (readFailed)
            *readFailed = true;
        qDeleteAll(result);
        result.clear();
        LOG_END("Return:%s", "read failed");
        return result;
    };

    // 1. The holdings found inside the range, per holder. Every holding of the range is read
    //    once and aggregated here: the latest, first and highest holding of each holder come
    //    out of one pass, which a statement could only give by reading the holdings several
    //    times. Narrowing criteria (keyword, region, labels) pick the holders first, so that
    //    only their holdings are read, holder by holder; otherwise the whole range is read date
    //    by date.
    const QString narrowing = filter.narrows()
        ? QStringLiteral(" AND holderId IN (SELECT i.holderId FROM holderInfoTable i WHERE 1%1)").arg(filter.conditions())
        : QString();
    const ReadOrder readOrder = !filter.narrows() && SqliteReader::indexExists(source.db, byDateIndex(QStringLiteral("holdingDetailTable")))
            && SqliteReader::indexExists(source.db, byDateIndex(QStringLiteral("creditDetailTable")))
        ? ReadOrder::ByDate
        : ReadOrder::ByHolder;
    const std::optional<double> ratioLow = boundOf(c.ratioMin), ratioHigh = boundOf(c.ratioMax);
    const std::optional<double> countLow = boundOf(c.countMin), countHigh = boundOf(c.countMax);
    auto inRanges = [&](const DatedHolding &h) {
        return (!ratioLow || h.ratio >= *ratioLow) && (!ratioHigh || h.ratio <= *ratioHigh)
            && (!countLow || double(h.count) >= *countLow) && (!countHigh || double(h.count) <= *countHigh);
    };
    QHash<int, QString> dateTexts;
    QVector<HolderAggregate> aggregates; // ascending holder ids
    {
        // Read by date, the holdings of one date come in holder order: a cursor walks the
        // aggregates along them, and the holders first found that date are merged in when the
        // date is done.
        QVector<HolderAggregate> fresh;
        int walk = 0;
        int walkDate = -1;
        qint64 walkHolder = 0;
        auto mergeFresh = [&]() {
            // In place, from the back: the aggregates grow by the few holders new that date.
            if (!fresh.isEmpty()) {
                int from = aggregates.size() - 1, extra = fresh.size() - 1;
                aggregates.resize(aggregates.size() + fresh.size());
                for (int to = aggregates.size() - 1; extra >= 0; --to) {
                    if (from >= 0 && aggregates.at(from).holderId > fresh.at(extra).holderId)
                        aggregates[to] = aggregates.at(from--);
                    else
                        aggregates[to] = fresh.at(extra--);
                }
                fresh.resize(0);
            }
            walk = 0;
        };
        auto addByDate = [&](const DatedHolding &h) {
            if (h.date != walkDate || h.holderId <= walkHolder) {
                mergeFresh();
                walkDate = h.date;
            }
            walkHolder = h.holderId;
            while (walk < aggregates.size() && aggregates.at(walk).holderId < h.holderId)
                ++walk;
            if (walk < aggregates.size() && aggregates.at(walk).holderId == h.holderId) {
                aggregates[walk].add(h);
            } else {
                fresh.append(HolderAggregate());
                fresh.last().holderId = h.holderId;
                fresh.last().add(h);
            }
        };
        auto addByHolder = [&](const DatedHolding &h) {
            if (aggregates.isEmpty() || aggregates.constLast().holderId != h.holderId) {
                aggregates.append(HolderAggregate());
                aggregates.last().holderId = h.holderId;
            }
            aggregates.last().add(h);
        };

        HoldingStream ordinary, credit;
        if (!ordinary.open(source, QStringLiteral("holdingDetailTable"), readOrder, narrowing, c, filter, dateTexts)
            || !credit.open(source, QStringLiteral("creditDetailTable"), readOrder, narrowing, c, filter, dateTexts))
            return failed();
        while (ordinary.valid() || credit.valid()) {
            // A holder is found on a date when its ordinary or its credit register row of that
            // date meets the ranges, each on its own figures; the date counts once. The holding
            // shown for the date is the ordinary register's, the credit register's on dates the
            // ordinary register does not hold the holder.
            std::optional<DatedHolding> general, margin;
            if (ordinary.valid() && (!credit.valid() || !credit.before(ordinary))) {
                general = ordinary.current();
                if (credit.valid() && credit.sameKey(ordinary)) {
                    margin = credit.current();
                    credit.advance();
                }
                ordinary.advance();
            } else {
                margin = credit.current();
                credit.advance();
            }
            const bool generalFound = general && inRanges(*general);
            const bool marginFound = margin && inRanges(*margin);
            if (!generalFound && !marginFound)
                continue;
            DatedHolding h = general ? *general : *margin;
            h.foundCount = generalFound ? general->count : margin->count;
            if (readOrder == ReadOrder::ByDate)
                addByDate(h);
            else
                addByHolder(h);
        }
        if (ordinary.failed() || credit.failed())
            return failed();
        mergeFresh();
    }
    auto aggregateOf = [&](qint64 holderId) -> const HolderAggregate * {
        const auto it = std::lower_bound(aggregates.cbegin(), aggregates.cend(), holderId,
                                         [](const HolderAggregate &a, qint64 id) { return a.holderId < id; });
        return it != aggregates.cend() && it->holderId == holderId ? &*it : nullptr;
    };

    // 2. Labels and follow flags of the holders.
    QHash<qint64, QString> labelsOf;
    {
        QString sql = QStringLiteral("SELECT DISTINCT d.holderId, m.labelName, d.labelCode FROM holderLabelDetailTable d "
                                     "JOIN holderLabelMT m ON m.labelCode = d.labelCode WHERE d.stockCode = :stockCode");
        if (filter.narrows())
            sql = QStringLiteral("SELECT DISTINCT d.holderId, m.labelName, d.labelCode FROM holderInfoTable i "
                                 "JOIN holderLabelDetailTable d ON d.holderId = i.holderId AND d.stockCode = :stockCode "
                                 "JOIN holderLabelMT m ON m.labelCode = d.labelCode WHERE 1%1")
                      .arg(filter.conditions());
        sql += QStringLiteral(" ORDER BY d.holderId, d.labelCode");
        SqliteReader reader;
        if (!reader.prepare(source.db, sql))
            return failed();
        bindAll(reader);
        while (reader.next()) {
            QString &names = labelsOf[reader.int64(0)];
            if (!names.isEmpty())
                names += QLatin1Char(',');
            names += reader.text(1);
        }
        if (reader.failed())
            return failed();
    }
    QSet<qint64> followedIds;
    {
        SqliteReader reader;
        if (!reader.prepare(source.db, QStringLiteral("SELECT DISTINCT holderId FROM focusHolderTable "
                                                     "WHERE userId = :userID AND stockCode = :stockCode")))
            return failed();
        bindAll(reader);
        while (reader.next())
            followedIds.insert(reader.int64(0));
        if (reader.failed())
            return failed();
    }

    // 3. One record per register identity of a holder found, with its types (only the asked
    //    ones; an identity without a matching type row is not found), largest latest holding
    //    first. Short texts that recur (regions, types, dates, counts of dates) are shared.
    const QString typeFilter = filter.typeCodesIn.isEmpty()
        ? QString()
        : QStringLiteral(" AND t.holderTypeCode IN (%1)").arg(filter.typeCodesIn);
    SqliteReader reader;
    if (!reader.prepare(source.db,
                        QStringLiteral("SELECT i.rowid, i.holderId, i.certificateId, i.accountName, i.telephone, "
                                       "i.currentAddress, i.regionName, t.holderTypeCode, t.holderTypeName "
                                       "FROM holderInfoTable i JOIN holderTypeTable t ON t.certificateId = i.certificateId "
                                       "AND t.accountName = i.accountName%1 WHERE i.holderId IS NOT NULL%2 "
                                       "ORDER BY i.rowid, t.holderTypeCode")
                            .arg(typeFilter, filter.conditions())))
        return failed();
    bindAll(reader);
    const QString followed = QStringLiteral("1"), notFollowed = QStringLiteral("0");
    const QString noLabels = labelText(QString());
    RawTexts shared;
    QVector<QString> counts;
    auto countText = [&](int n) {
        while (counts.size() <= n)
            counts.append(QString::number(counts.size()));
        return counts.at(n);
    };
    struct Order
    {
        qint64 count;
        qint64 holderId;
        int index;
    };
    QVector<Order> order;
    order.reserve(aggregates.size());
    result.reserve(aggregates.size());
    HolderSearchResultItem *item = nullptr;
    qint64 itemRow = -1;
    while (reader.next()) {
        const qint64 row = reader.int64(0);
        int length = 0;
        const char *code = reader.rawText(7, &length);
        const QString typeCode = shared.text(code, length);
        const char *typeName = reader.rawText(8, &length);
        if (row == itemRow) {
            // Another type of the same identity.
            item->holderTypeCode += QLatin1Char(',') + typeCode;
            item->holderTypeName += QLatin1Char(',') + shared.text(typeName, length);
            continue;
        }
        const qint64 holderId = reader.int64(1);
        const HolderAggregate *a = aggregateOf(holderId);
        if (!a) {
            item = nullptr;
            itemRow = -1;
            continue;
        }
        item = new HolderSearchResultItem;
        itemRow = row;
        item->holderTypeCode = typeCode;
        item->holderTypeName = shared.text(typeName, length);
        item->certificateId = reader.text(2);
        item->accountName = reader.text(3);
        item->totalCount = QString::number(a->lastCount);
        item->totalRatio = fixedTwo(a->lastRatio);
        item->creditHoldingCount = a->lastCredit == 0 ? countText(0) : QString::number(a->lastCredit);
        item->telephone = reader.text(4);
        item->analyzeDate = dateTexts.value(a->last);
        item->holderId = QString::number(holderId);
        item->currentAddress = reader.text(5);
        const char *region = reader.rawText(6, &length);
        item->regionName = shared.text(region, length);
        item->tCount = countText(a->dates);
        item->maxTotalCount = a->maxCount == a->lastCount ? item->totalCount : QString::number(a->maxCount);
        item->maxCountAnalyzeDate = a->maxDates < 2 ? dateTexts.value(a->maxLast)
                                                    : dateTexts.value(a->maxLast) + QStringLiteral("等 ")
                + countText(a->maxDates) + QStringLiteral("期");
        item->hasFoucs = followedIds.contains(holderId) ? followed : notFollowed;
        const auto labels = labelsOf.constFind(holderId);
        item->allLabelName = labels == labelsOf.constEnd() ? noLabels : labelText(labels.value());
        item->firstAnalyzeDate = dateTexts.value(a->first);
        order.append({a->lastCount, holderId, int(result.size())});
        result.append(item);
    }
    if (reader.failed())
        return failed();
    std::sort(order.begin(), order.end(), [&](const Order &x, const Order &y) {
        if (x.count != y.count)
            return x.count > y.count;
        if (x.holderId != y.holderId)
            return x.holderId < y.holderId;
        return result.at(x.index)->certificateId < result.at(y.index)->certificateId;
    });
    QList<HolderSearchResultItem *> sorted;
    sorted.reserve(result.size());
    for (const Order &o : qAsConst(order))
        sorted.append(result.at(o.index));
    result.swap(sorted);
    LOG_END("Return:%d", int(result.size()));
    return result;
}

QStringList dbholdersearch::getDateList()
{
    LOG_START("%s", "");
    const QStringList dates = dbsql::textColumn(
        g_workDb,
        QStringLiteral("SELECT DISTINCT currentAnalyzeDate FROM analyzeFileTable WHERE stockCode = :stockCode "
                       "ORDER BY currentAnalyzeDate DESC"),
        {{QStringLiteral(":stockCode"), currentStock()}});
    LOG_END("Return:%d", int(dates.size()));
    return dates;
}

QStringList dbholdersearch::getDateNumber()
{
    LOG_START("%s", "");
    const QStringList dates = dbsql::textColumn(
        g_workDb,
        QStringLiteral("SELECT currentAnalyzeDate FROM holdingTotalInfoTable WHERE stockCode = :stockCode "
                       "ORDER BY currentAnalyzeDate DESC LIMIT 0, 2"),
        {{QStringLiteral(":stockCode"), currentStock()}});
    const QStringList two{dates.value(0), dates.value(1)};
    LOG_END("Return:%s,%s", two.at(0).toUtf8().constData(), two.at(1).toUtf8().constData());
    return two;
}

QString dbholdersearch::getMaxDate()
{
    LOG_START("%s", "");
    const QString date = dbsql::textColumn(g_workDb,
                                           QStringLiteral("SELECT MAX(currentAnalyzeDate) FROM holdingDetailTable "
                                                          "WHERE stockCode = :stockCode"),
                                           {{QStringLiteral(":stockCode"), currentStock()}})
                             .value(0);
    LOG_END("Return:%s", date.toUtf8().constData());
    return date;
}

QList<QPair<QString, QString>> dbholdersearch::getHolderTypeList()
{
    LOG_START("%s", "");
    QList<QPair<QString, QString>> types;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query, QStringLiteral("SELECT typeCode, typeName FROM holderTypeMst ORDER BY typeCode ASC"))) {
        while (query.next())
            types.append({query.value(0).toString(), query.value(1).toString()});
    }
    LOG_END("Return:%d", int(types.size()));
    return types;
}

QList<QCOM_GroupInfoItem *> dbholdersearch::getGroupInfoList(const QString &context, const QString &groupNameFilter)
{
    LOG_START("Param:%s,%s", context.toUtf8().constData(), groupNameFilter.toUtf8().constData());
    // Members: each bound holder id once per group, each unbound row (holder id 0) by itself.
    QString sql = QStringLiteral(
        "SELECT m.groupId, m.groupName, m.deleteFlg, COUNT(mem.groupId) FROM holderGroupMst m "
        "LEFT JOIN (SELECT DISTINCT userId, groupId, holderId FROM holderGroupDetailTable WHERE holderId <> '0' "
        "  UNION ALL SELECT userId, groupId, holderId FROM holderGroupDetailTable WHERE holderId = '0') mem "
        "  ON mem.userId = m.userId AND mem.groupId = m.groupId "
        "WHERE m.stockCode = :stockCode");
    QVariantMap values{{QStringLiteral(":stockCode"), currentStock()}};
    if (!groupNameFilter.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND m.groupName LIKE :pattern ESCAPE '\\'");
        values.insert(QStringLiteral(":pattern"), keywordPattern(groupNameFilter));
    }
    sql += QStringLiteral(" GROUP BY m.groupId ORDER BY m.groupId DESC");
    QList<QCOM_GroupInfoItem *> groups;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query, sql, values)) {
        while (query.next()) {
            auto *group = new QCOM_GroupInfoItem;
            group->groupId = query.value(0).toString();
            group->groupName = query.value(1).toString();
            group->deleteFlg = query.value(2).toString();
            group->holderCount = query.value(3).toString();
            groups << group;
        }
    }
    LOG_END("Return:%d", int(groups.size()));
    return groups;
}

int dbholdersearch::deleteGroupInfoById(const QString &groupId)
{
    LOG_START("Param:%s", groupId.toUtf8().constData());
    DbTransaction transaction(g_workDb);
    // The members go with the group; those of a group of the other share (group numbers are
    // unique in the database, but the group is not this stock's) stay.
    bool ok = transaction.isActive()
        && dbsql::exec(g_workDb,
                       QStringLiteral("DELETE FROM holderGroupMst WHERE groupId = :groupId AND stockCode = :stockCode"),
                       {{QStringLiteral(":groupId"), groupId}, {QStringLiteral(":stockCode"), currentStock()}})
        && dbsql::exec(g_workDb,
                       QStringLiteral("DELETE FROM holderGroupDetailTable WHERE groupId = :groupId AND NOT EXISTS "
                                      "(SELECT 1 FROM holderGroupMst WHERE groupId = :groupId)"),
                       {{QStringLiteral(":groupId"), groupId}});
    ok = ok && transaction.commit();
    // Read before the scope rolls back: the failed statement's cause, or the scope's own.
    m_failureKind = ok ? dbfailure::Kind::None
                       : dbfailure::firstKnown(transaction.failure(), dbfailure::lastFailureOf(g_workDb));
    LOG_END("Return:%d", ok ? 1 : 0);
    return ok ? 1 : 0;
}

bool dbholdersearch::saveFocusHolders(const QList<HolderSearchResultItem *> &holders, const QString &userId)
{
    LOG_START("Param:%d,%s", int(holders.size()), userId.toUtf8().constData());
    const QString stock = currentStock();
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    DbTransaction transaction(g_workDb);
    bool ok = transaction.isActive();
    QSqlQuery insert(g_workDb);
    if (ok) {
        ok = insert.prepare(QStringLiteral(
            "INSERT INTO focusHolderTable (certificateId, accountName, userId, stockCode, focusDateTime, holderId) "
            "SELECT :certificateId, :accountName, :userId, :stockCode, :focusDateTime, :holderId WHERE NOT EXISTS "
            "(SELECT 1 FROM focusHolderTable WHERE holderId = :holderId AND userId = :userId AND stockCode = :stockCode)"));
        if (!ok)
            dbsql::logFailure(insert.lastQuery(), QStringLiteral("prepare failed"));
    }
    for (int i = 0; ok && i < holders.size(); ++i) {
        const HolderSearchResultItem *h = holders.at(i);
        if (!h)
            continue;
        insert.bindValue(QStringLiteral(":certificateId"), h->certificateId);
        insert.bindValue(QStringLiteral(":accountName"), h->accountName);
        insert.bindValue(QStringLiteral(":userId"), userId);
        insert.bindValue(QStringLiteral(":stockCode"), stock);
        insert.bindValue(QStringLiteral(":focusDateTime"), now);
        insert.bindValue(QStringLiteral(":holderId"), h->holderId);
        ok = dbsql::execPrepared(insert);
    }
    ok = ok && transaction.commit();
    m_failureKind = ok ? dbfailure::Kind::None
                       : dbfailure::firstKnown(transaction.failure(), dbfailure::lastFailureOf(g_workDb));
    LOG_END("Return:%d", ok ? 1 : 0);
    return ok;
}

bool dbholdersearch::saveWkSelected(const QList<QCOM_HolderListItem *> &holders)
{
    LOG_START("Param:%d", int(holders.size()));
    // One selection at a time: the group dialogs read exactly this one or the one before.
    DbTransaction transaction(g_workDb);
    bool ok = transaction.isActive() && dbsql::exec(g_workDb, QStringLiteral("DELETE FROM wkSelectedHolderDetailTable"));
    QSqlQuery insert(g_workDb);
    if (ok) {
        ok = insert.prepare(QStringLiteral("INSERT INTO wkSelectedHolderDetailTable (certificateId, accountName, holderId) "
                                           "VALUES (:certificateId, :accountName, :holderId)"));
        if (!ok)
            dbsql::logFailure(insert.lastQuery(), QStringLiteral("prepare failed"));
    }
    for (int i = 0; ok && i < holders.size(); ++i) {
        const QCOM_HolderListItem *h = holders.at(i);
        if (!h)
            continue;
        insert.bindValue(QStringLiteral(":certificateId"), h->certificateId);
        insert.bindValue(QStringLiteral(":accountName"), h->accountName);
        insert.bindValue(QStringLiteral(":holderId"), h->holderId);
        ok = dbsql::execPrepared(insert);
    }
    ok = ok && transaction.commit();
    LOG_END("Return:%d", ok ? 1 : 0);
    return ok;
}

bool dbholdersearch::deleteWkSelected()
{
    LOG_START("%s", "");
    const bool ok = dbsql::exec(g_workDb, QStringLiteral("DELETE FROM wkSelectedHolderDetailTable"));
    LOG_END("Return:%d", ok ? 1 : 0);
    return ok;
}

QString dbholdersearch::getFileUrl(const QString &kind)
{
    return dbFileUrlTable::getFileUrl(kind);
}

bool dbholdersearch::updateFileUrl(const QString &folder, const QString &kind)
{
    return dbFileUrlTable::updateFileUrl(folder, kind);
}
