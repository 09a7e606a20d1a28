/*
 * Compares the holdings of one stock's holders across a list of dates and serves the result as
 * shared data or as row objects for two grids. The filter is turned into a set of holders, their
 * figures are gathered into one matrix of holders by dates, and details, types and groups are
 * attached. Conditions and sorting then decide which matrix rows are shown. A flag set at
 * construction picks the plain mode, where the first date leads and names, filters and orders the
 * rows, or the linked mode, where every date takes part in filtering and ordering.
 */
#include "DBSrc/dbholdermultidatecompare.h"

#include "DBSrc/Common/dbfileurltable.h"
#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbdatecomparedetail.h"
#include "DBSrc/dbholdermultidatecomparelink.h"
#include "DBSrc/sqlitereader.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/RatioText.h"
#include "common/constants.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstring>

namespace {

// Holders read through IN lists of this many bound values; beyond kScanThreshold holders one
// ordered scan of the dates' rows is cheaper than the look-ups.
constexpr int kChunk = 500;
constexpr int kScanThreshold = 4000;
// The progress callback runs after each 256 finished rows, so 600 rows report 256 and 512, and the
// final count itself is not reported.
constexpr int kProgressStep = 256;

// Gives a null string while no configuration object exists, so the queries can bind the result
// without a check of their own.
QString currentStock()
{
    return g_appConfig ? g_appConfig->currentStockCode : QString();
}

// ":<prefix>0, :<prefix>1, ..." for the values, added to values.
template <typename T>
QString inList(const QString &prefix, const QList<T> &items, QVariantMap &values)
{
    // Callers that bind through a SqliteReader use only the returned text and must build the same
    // names again, prefix plus index from 0. An empty list gives an empty text, and SQLite reads
    // "IN ()" as matching nothing.
    QStringList names;
    for (int i = 0; i < items.size(); ++i) {
        const QString name = QStringLiteral(":%1%2").arg(prefix).arg(i);
        names << name;
        values.insert(name, QVariant::fromValue(items.at(i)));
    }
    return names.join(QStringLiteral(", "));
}

// Empty or non-numeric text returns false, which the callers take as "no bound" on that side. The
// value is overwritten with 0 even then, so it may be used only after a true result.
bool boundNumber(const QString &text, double *value)
{
    bool ok = false;
    *value = text.trimmed().toDouble(&ok);
    return ok && !text.trimmed().isEmpty();
}

// The control character between the parts keeps different pairs apart: without it "12" with "3A"
// and "123" with "A" would give the same key.
QString identityKey(const QString &certificateId, const QString &accountName)
{
    return certificateId + QChar(0x1f) + accountName;
}

// True only when "00" is the single entry. With other codes beside it, "00" is looked up like an
// ordinary code, and an empty list lets no type through.
bool anyTypeChosen(const QStringList &types)
{
    return types == QStringList{QStringLiteral("00")};
}

// The group condition: "00" alone none; "99" alone no group; "99" with ids one of them or no
// group; otherwise one of the ids (an empty list matches nothing).
bool groupAllows(const QStringList &groupIds, const QSet<QString> *memberOf)
{
    if (groupIds == QStringList{QStringLiteral("00")})
        return true;
    const bool ungrouped = groupIds.contains(QStringLiteral("99"));
    // A null set and an empty set both mean "in no group", so the caller may pass nullptr for a
    // holder that has no membership entry.
    const bool inNone = !memberOf || memberOf->isEmpty();
    if (ungrouped && inNone)
        return true;
    if (!memberOf)
        return false;
    for (const QString &id : groupIds)
        if (id != QLatin1String("99") && memberOf->contains(id))
            return true;
    return false;
}

// The same condition as SQL on <column> (a holderId), for the linked totals.
QString groupConditionSql(const QStringList &groupIds, const QString &column, QVariantMap &values)
{
    // The EXISTS subquery is left open on purpose: each branch below either closes it at once or
    // first adds a groupId condition inside it. A change here has to keep the parentheses of all
    // the branches balanced.
    const QString member =
        QStringLiteral("EXISTS (SELECT 1 FROM holderGroupDetailTable g WHERE g.holderId = ") + column;
    const bool ungrouped = groupIds.contains(QStringLiteral("99"));
    QStringList listed = groupIds;
    listed.removeAll(QStringLiteral("99"));
    if (groupIds == QStringList{QStringLiteral("00")})
        return QString();
    if (ungrouped && listed.isEmpty())
        return QStringLiteral(" AND NOT ") + member + QStringLiteral(")");
    // The outer parentheses are needed because the text is appended to a chain of ANDs; without
    // them the OR would let rows of other stocks and dates through.
    if (ungrouped)
        return QStringLiteral(" AND (") + member + QStringLiteral(" AND g.groupId IN (")
            + inList(QStringLiteral("group"), listed, values) + QStringLiteral(")) OR NOT ") + member
            + QStringLiteral("))");
    // An empty id list must match nothing, as in groupAllows. This branch says so directly.
    if (listed.isEmpty())
        return QStringLiteral(" AND 1 = 0");
    return QStringLiteral(" AND ") + member + QStringLiteral(" AND g.groupId IN (")
        + inList(QStringLiteral("group"), listed, values) + QStringLiteral("))");
}

// A holder while the comparison is lined up.
struct Work
{
    // The sign tells the two kinds apart: holder 42 has key 42, while a row without a holder and
    // with rowid 42 has key -42, so they cannot collide. This relies on holder ids being greater
    // than zero.
    qint64 key = 0;      // holderId, or -rowid for a holding row without one
    qint64 holderId = 0; // 0 when the row has none
    bool hasHolderId = false;
    // The largest account at the main date (plain): its identity names the row.
    qint64 bestCount = -1;
    qint32 bestRank = 0;
    MultiDateComparison::Holder info;
    bool hasInfo = false;
    // Set once the details came from the row that matches the named certificate and account; from
    // then on no later row may replace them.
    bool infoIsIdentity = false;
    // Stays false when none of the holder's types is among the chosen ones, which drops the holder
    // unless any type is allowed.
    bool typeMatched = false;
};

// A dense matrix with one row per holder and one column per date, stored row by row in three
// parallel arrays. The cell of row r and date d is r * n + d, so with 3 dates row 2, date 1 is
// cell 7. Rows are only appended, so a row number stays valid from the moment add returns it.
class Pivot
{
public:
    Pivot(int dates) : n(dates) {}
    void reserve(int holders)
    {
        index.reserve(holders);
        work.reserve(size_t(holders));
        counts.reserve(size_t(holders) * size_t(n));
        ratios.reserve(size_t(holders) * size_t(n));
        ranks.reserve(size_t(holders) * size_t(n));
    }

    int indexOf(qint64 key) const { return index.value(key, -1); }
    // The key must not be present yet: a second add would point the index at a new row and leave
    // the figures summed so far unreachable. Callers ask indexOf first.
    int add(qint64 key)
    {
        const int row = int(work.size());
        index.insert(key, row);
        Work w;
        w.key = key;
        w.hasHolderId = key > 0;
        w.holderId = key > 0 ? key : 0;
        work.push_back(w);
        // The three arrays grow together by one row of n cells. Rank -1 marks a date without a
        // holding, which a count of 0 could not do, as a holding may itself be 0.
        counts.resize(counts.size() + size_t(n), 0);
        ratios.resize(ratios.size() + size_t(n), 0.0);
        ranks.resize(ranks.size() + size_t(n), -1);
        return row;
    }
    // One holding row of a holder at date d: counts and ratios add up, the best rank stays.
    void addHolding(int row, int d, qint64 count, double ratio, qint32 rank)
    {
        // Both factors are widened before multiplying, so a large number of holders times dates
        // does not overflow an int.
        const size_t at = size_t(row) * size_t(n) + size_t(d);
        counts[at] += count;
        ratios[at] += ratio;
        // The first holding of a cell always replaces the -1, and a negative rank is stored as 0
        // so the cell still counts as held. Two accounts of 100 and 50 shares with ranks 7 and 3
        // end as 150 shares at rank 3.
        if (ranks[at] < 0 || (rank >= 0 && rank < ranks[at]))
            ranks[at] = rank < 0 ? 0 : rank;
    }

    int n;
    QHash<qint64, int> index;
    std::vector<Work> work;
    std::vector<qint64> counts;
    std::vector<double> ratios;
    std::vector<qint32> ranks;
};

// readHoldings fetches these columns by position, 0 for rowid up to 7 for accountName, so their
// order must change in both places together.
const char *const kHoldingColumns = "SELECT rowid, holderId, currentAnalyzeDate, totalCount, totalRatio, currentRank,"
                                    " certificateId, accountName FROM holdingDetailTable";

// Reads holding rows into the pivot. restricted: only holders already in it (a new holder is
// added otherwise, rows without a holderId skipped). mainIdentity: keep the largest account of
// each holder at date 0.
void readHoldings(SqliteReader &reader, Pivot &pivot, const QList<QByteArray> &dateBytes, bool restricted,
                  bool mainIdentity)
{
    // The date of the previous row is remembered as raw bytes, so a run of rows with the same date
    // needs one comparison each instead of a decoded string and a search through the list.
    int lastDate = -1;
    QByteArray lastBytes;
    while (reader.next()) {
        int length = 0;
        const char *raw = reader.rawText(2, &length);
        if (lastDate < 0 || length != lastBytes.size() || std::memcmp(raw, lastBytes.constData(), size_t(length)) != 0) {
            lastBytes = QByteArray(raw, length);
            lastDate = -1;
            for (int d = 0; d < dateBytes.size(); ++d)
                if (dateBytes.at(d) == lastBytes) {
                    lastDate = d;
                    break;
                }
            if (lastDate < 0)
                continue;
        }
        qint64 key;
        // With an unrestricted read, such a row is taken only for the plain comparison at date 0.
        // With a restricted read it passes on, and the look-up of its negative key below decides.
        if (reader.isNull(1)) {
            // A row without a holder id is a holder of its own, at the main date only.
            if (!restricted && !(mainIdentity && lastDate == 0))
                continue;
            key = -reader.int64(0);
        } else {
            key = reader.int64(1);
        }
        int row = pivot.indexOf(key);
        if (row < 0) {
            if (restricted)
                continue;
            // An unrestricted read adds holders from whichever date they first turn up at; the
            // plain comparison drops those without a holding at date 0 later, when the conditions
            // are applied.
            row = pivot.add(key);
        }
        const qint64 count = reader.int64(3);
        // A null rank becomes 0 and not -1, because -1 would mark the date as not held at all.
        const qint32 rank = reader.isNull(5) ? 0 : qint32(reader.int64(5));
        pivot.addHolding(row, lastDate, count, reader.real(4), rank);
        if (mainIdentity && lastDate == 0) {
            Work &w = pivot.work[size_t(row)];
            // Equal counts are settled by the lower rank, and a full tie keeps the row read first.
            // With accounts of 500 shares at rank 8 and 500 at rank 6, the second names the
            // holder. The identity chosen here is what the detail and type look-ups match against
            // later.
            if (count > w.bestCount || (count == w.bestCount && rank < w.bestRank)) {
                w.bestCount = count;
                w.bestRank = rank;
                w.info.certificateId = reader.text(6);
                w.info.accountName = reader.text(7);
            }
        }
    }
}

} // namespace

MultiDateCompareQuery::MultiDateCompareQuery(bool linked) : m_linked(linked) {}

// The bounds stay as typed texts and are parsed only where they are applied, so an empty text
// still means "no bound". All four are strings, so swapped arguments would compile unnoticed.
MultiDateCompareFilter MultiDateCompareQuery::filterOf(const QStringList &holderTypes, const QStringList &dates,
                                                       const QString &countLength, const QStringList &groupIds,
                                                       const QString &ratioMin, const QString &ratioMax,
                                                       const QString &countMin, const QString &countMax)
{
    MultiDateCompareFilter f;
    f.holderTypes = holderTypes;
    f.dates = dates;
    f.countLength = countLength;
    f.groupIds = groupIds;
    f.ratioMin = ratioMin;
    f.ratioMax = ratioMax;
    f.countMin = countMin;
    f.countMax = countMax;
    return f;
}

// A date without a holding shows "--" as its rank, which keeps it apart from a holding whose
// stored rank is missing and appears as 0.
QCOM_DateHoldingItem MultiDateCompareQuery::holdingItem(const MultiDateComparison &c, int row, int date)
{
    QCOM_DateHoldingItem item;
    if (!c.present(row, date)) {
        item.currentRank = QStringLiteral("--");
        item.totalCount = QStringLiteral("0");
        item.totalRatio = QStringLiteral("0");
        return item;
    }
    item.currentRank = QString::number(c.rank(row, date));
    item.totalCount = QString::number(c.count(row, date));
    item.totalRatio = storedFigureText(c.ratio(row, date));
    return item;
}

// Runs the numbered steps in a fixed order, as each needs what the earlier ones left: details need
// the identity found with the holdings, types need the identity left by the details, and the
// conditions need types and groups. A query that cannot be prepared adds no rows and the run goes
// on with what was read. The result is handed out as shared const data.
std::shared_ptr<const MultiDateComparison> MultiDateCompareQuery::compare(const MultiDateCompareFilter &filter,
                                                                          const std::function<void(int)> &progress)
{
    LOG_START("Param:%d,%s,%s,%s,%s,%s,%s,%s,%s", int(m_linked), filter.dates.join(QLatin1Char(',')).toUtf8().constData(),
              filter.holderTypes.join(QLatin1Char(',')).toUtf8().constData(), filter.countLength.toUtf8().constData(),
              filter.groupIds.join(QLatin1Char(',')).toUtf8().constData(), filter.ratioMin.toUtf8().constData(),
              filter.ratioMax.toUtf8().constData(), filter.countMin.toUtf8().constData(),
              filter.countMax.toUtf8().constData());
    auto result = std::make_shared<MultiDateComparison>();
    MultiDateComparison &c = *result;
    c.linked = m_linked;
    c.dates = filter.dates;
    const int n = filter.dates.size();
    // The later steps read the first date without checking, so an empty list has to leave here,
    // with a result that has no holders.
    if (n == 0) {
        LOG_END("Return:%d", 0);
        return result;
    }
    const QString stock = currentStock();
    // Text that is empty or not a number converts to 0, which like a negative number means no
    // limit: "50" takes the top 50 rows, while "" and "abc" take every holder.
    const qint64 length = filter.countLength.trimmed().toLongLong();
    const bool cut = length > 0;
    QList<QByteArray> dateBytes;
    for (const QString &d : filter.dates)
        dateBytes << d.toUtf8();

    Pivot pivot(n);
    // 1. The holders that take part: the register rows of the main date's top list (linked:
    //    of every date's), then their holders.
    bool restricted = true;
    if (!cut) {
        // Every holder: one scan of the dates' rows finds them (the plain comparison keeps
        // those held at the main date).
        restricted = false;
    } else {
        const QList<int> listDates = m_linked ? [n] {
            QList<int> all;
            for (int d = 0; d < n; ++d)
                all << d;
            return all;
        }() : QList<int>{0};
        for (int d : listDates) {
            SqliteReader top;
            QString sql = QStringLiteral("SELECT rowid, holderId FROM holdingDetailTable WHERE stockCode = :stockCode"
                                         " AND currentAnalyzeDate = :date ORDER BY totalCount DESC");
            // Only the plain list settles equal counts by rank at the cut; the linked list sorts
            // by count alone, as the linked totals do.
            if (!m_linked)
                sql += QStringLiteral(", currentRank ASC");
            if (cut)
                sql += QStringLiteral(" LIMIT :countLength");
            if (!top.prepare(g_workDb, sql))
                break;
            top.bindText(QStringLiteral(":stockCode"), stock);
            top.bindText(QStringLiteral(":date"), filter.dates.at(d));
            if (cut)
                top.bindInt64(QStringLiteral(":countLength"), length);
            while (top.next()) {
                // The limit has already been applied by the query, so a row skipped here still
                // uses up a place: a top 10 with two rows lacking a holder id yields at most 8
                // holders.
                if (top.isNull(1) && m_linked)
                    continue;
                const qint64 key = top.isNull(1) ? -top.int64(0) : top.int64(1);
                // The limit counts holding rows, not holders. A holder with two accounts in the
                // list, or found again in another date's list, is added once.
                if (pivot.indexOf(key) < 0)
                    pivot.add(key);
            }
        }
    }

    // 2. Their holdings at every date, summed per holder.
    if (!restricted) {
        // Room for about as many holders as the largest register of the list has rows, so
        // that the holdings are not moved while they grow.
        SqliteReader rows;
        if (rows.prepare(g_workDb, QStringLiteral("SELECT COUNT(*) FROM holdingDetailTable WHERE stockCode = :stockCode"
                                                  " AND currentAnalyzeDate = :date"))) {
            rows.bindText(QStringLiteral(":stockCode"), stock);
            rows.bindText(QStringLiteral(":date"), filter.dates.at(0));
            // Takes the row count of the first date plus an eighth plus 16, so 8000 rows reserve
            // 9016 holders. The upper limit keeps holders times dates within 50 million cells,
            // which is 10 million holders for 5 dates. It only sizes memory; the pivot can still
            // grow past it.
            if (rows.next())
                pivot.reserve(int(qMin<qint64>(rows.int64(0) + rows.int64(0) / 8 + 16, 50000000 / qMax(1, n))));
        }
    }
    // Without a limit the holders are not known yet, so only the scan can find them. With a limit
    // and many holders the scan still runs restricted and passes over rows of holders outside the
    // pivot.
    if (!restricted || int(pivot.work.size()) > kScanThreshold) {
        SqliteReader scan;
        QVariantMap unused;
        QString sql = QString::fromLatin1(kHoldingColumns)
            + QStringLiteral(" WHERE stockCode = :stockCode AND currentAnalyzeDate IN (")
            + inList(QStringLiteral("d"), filter.dates, unused) + QStringLiteral(")");
        if (scan.prepare(g_workDb, sql)) {
            scan.bindText(QStringLiteral(":stockCode"), stock);
            for (int d = 0; d < n; ++d)
                scan.bindText(QStringLiteral(":d%1").arg(d), filter.dates.at(d));
            readHoldings(scan, pivot, dateBytes, restricted, !m_linked);
        }
    } else {
        QList<qint64> ids, rowids;
        // Splits the keys by sign and turns the negative ones back into rowids, because the two
        // kinds are looked up through different columns.
        for (const Work &w : pivot.work)
            (w.key > 0 ? ids : rowids) << (w.key > 0 ? w.key : -w.key);
        // The holdings add up as they are read, so no row may be fetched twice. That holds because
        // the pivot's keys are unique, each key falls into one chunk, and the rows looked up by
        // rowid have no holder id.
        auto readChunks = [&](const QList<qint64> &keys, const QString &column) {
            for (int from = 0; from < keys.size(); from += kChunk) {
                const QList<qint64> part = keys.mid(from, kChunk);
                QVariantMap unused;
                const QString sql = QString::fromLatin1(kHoldingColumns)
                    + QStringLiteral(" WHERE stockCode = :stockCode AND ") + column + QStringLiteral(" IN (")
                    + inList(QStringLiteral("h"), part, unused) + QStringLiteral(") AND currentAnalyzeDate IN (")
                    + inList(QStringLiteral("d"), filter.dates, unused) + QStringLiteral(")");
                SqliteReader reader;
                if (!reader.prepare(g_workDb, sql))
                    return;
                reader.bindText(QStringLiteral(":stockCode"), stock);
                for (int i = 0; i < part.size(); ++i)
                    reader.bindInt64(QStringLiteral(":h%1").arg(i), part.at(i));
                for (int d = 0; d < n; ++d)
                    reader.bindText(QStringLiteral(":d%1").arg(d), filter.dates.at(d));
                readHoldings(reader, pivot, dateBytes, true, !m_linked);
            }
        };
        readChunks(ids, QStringLiteral("holderId"));
        readChunks(rowids, QStringLiteral("rowid"));
    }

    // 3. Holder information: the row of the named identity (plain), else the holder's first row.
    const bool manyHolders = int(pivot.work.size()) > kScanThreshold;
    {
        QList<qint64> ids;
        for (const Work &w : pivot.work)
            if (w.hasHolderId)
                ids << w.holderId;
        auto take = [&](SqliteReader &r) {
            while (r.next()) {
                // The full-table route also returns holders that take no part, and these are
                // passed over here.
                const int row = pivot.indexOf(r.int64(0));
                if (row < 0)
                    continue;
                Work &w = pivot.work[size_t(row)];
                const QString cid = r.text(1), name = r.text(2);
                // In the plain comparison the first row by rowid is a fallback. If a holder has
                // rows A, B and C and its largest account is B, A is taken first, B replaces it,
                // and C is ignored; without a matching row A stays.
                const bool identityRow = !m_linked && cid == w.info.certificateId && name == w.info.accountName;
                // Plain: the named identity's own row wins over the holder's first row.
                if (w.hasInfo && (m_linked || w.infoIsIdentity || !identityRow))
                    continue;
                // The linked comparison gathers no identity with the holdings, so the name comes
                // from here. The plain one keeps the name of its largest account even when the
                // details come from another row.
                if (m_linked) {
                    w.info.certificateId = cid;
                    w.info.accountName = name;
                }
                w.info.currentAddress = r.text(3);
                w.info.regionName = r.text(4);
                w.info.telephone = r.text(5);
                w.info.IDNumber = r.text(6);
                w.hasInfo = true;
                w.infoIsIdentity = identityRow;
            }
        };
        const QString columns = QStringLiteral(
            "SELECT holderId, certificateId, accountName, currentAddress, regionName, telephone, IDNumber FROM holderInfoTable");
        if (manyHolders || !restricted) {
            SqliteReader r;
            if (r.prepare(g_workDb, columns + QStringLiteral(" WHERE holderId IS NOT NULL ORDER BY rowid")))
                take(r);
        } else {
            // Ids are unique, so all rows of one holder arrive in the same chunk, and ORDER BY
            // rowid gives the same first row as the full read above.
            for (int from = 0; from < ids.size(); from += kChunk) {
                const QList<qint64> part = ids.mid(from, kChunk);
                QVariantMap unused;
                SqliteReader r;
                if (!r.prepare(g_workDb, columns + QStringLiteral(" WHERE holderId IN (")
                                             + inList(QStringLiteral("h"), part, unused)
                                             + QStringLiteral(") ORDER BY rowid")))
                    break;
                for (int i = 0; i < part.size(); ++i)
                    r.bindInt64(QStringLiteral(":h%1").arg(i), part.at(i));
                take(r);
            }
        }
    }

    // 4. Holder types of the row's identity (only the chosen ones unless any type is asked for).
    const bool anyType = anyTypeChosen(filter.holderTypes);
    const QSet<QString> chosenTypes(filter.holderTypes.begin(), filter.holderTypes.end());
    {
        // One certificate and account pair can belong to several pivot rows, so each identity
        // keeps a list of rows and a type found for it is applied to all of them.
        QHash<QString, QList<int>> byIdentity;
        QStringList certificates;
        for (int i = 0; i < int(pivot.work.size()); ++i) {
            const Work &w = pivot.work[size_t(i)];
            // A linked holder without details has no identity to look up, and the conditions drop
            // it later anyway.
            if (m_linked && !w.hasInfo)
                continue;
            byIdentity[identityKey(w.info.certificateId, w.info.accountName)] << i;
            certificates << w.info.certificateId;
        }
        auto take = [&](SqliteReader &r) {
            while (r.next()) {
                // The chunked query selects by certificate alone and may return other accounts
                // under the same certificate; the look-up of the full pair sorts these out.
                const auto it = byIdentity.constFind(identityKey(r.text(0), r.text(1)));
                if (it == byIdentity.constEnd())
                    continue;
                const QString code = r.text(2);
                // A type that was not chosen is left out of the displayed names too: a holder of
                // types A and B, filtered by A, shows only A's name.
                if (!anyType && !chosenTypes.contains(code))
                    continue;
                const QString name = r.text(3);
                for (int row : it.value()) {
                    Work &w = pivot.work[size_t(row)];
                    w.typeMatched = true;
                    if (!w.info.holderTypeName.isEmpty())
                        w.info.holderTypeName += QLatin1Char(',');
                    w.info.holderTypeName += name;
                }
            }
        };
        const QString columns = QStringLiteral(
            "SELECT certificateId, accountName, holderTypeCode, holderTypeName FROM holderTypeTable");
        if (manyHolders || !restricted) {
            SqliteReader r;
            if (r.prepare(g_workDb, columns + QStringLiteral(" ORDER BY rowid")))
                take(r);
        } else {
            // Needed for correct names, not just for speed: the same certificate in two chunks
            // would return its type rows twice, and each name would be appended twice.
            certificates.removeDuplicates();
            for (int from = 0; from < certificates.size(); from += kChunk) {
                const QStringList part = certificates.mid(from, kChunk);
                QVariantMap unused;
                SqliteReader r;
                if (!r.prepare(g_workDb, columns + QStringLiteral(" WHERE certificateId IN (")
                                             + inList(QStringLiteral("c"), part, unused)
                                             + QStringLiteral(") ORDER BY rowid")))
                    break;
                for (int i = 0; i < part.size(); ++i)
                    r.bindText(QStringLiteral(":c%1").arg(i), part.at(i));
                take(r);
            }
        }
    }

    // 5. Groups: membership for any user and stock, names of the current stock's groups.
    QHash<qint64, QSet<QString>> memberships;
    // The filter uses memberships and the display uses these names. A holder can therefore pass
    // the group condition through a group of another stock and still show no group name.
    QHash<qint64, QStringList> groupNames;
    {
        SqliteReader r;
        if (r.prepare(g_workDb, QStringLiteral("SELECT DISTINCT holderId, groupId FROM holderGroupDetailTable"
                                               " WHERE holderId IS NOT NULL"))) {
            while (r.next())
                memberships[r.int64(0)].insert(r.text(1));
        }
        SqliteReader names;
        if (names.prepare(g_workDb, QStringLiteral("SELECT DISTINCT d.holderId, m.groupId, m.groupName"
                                                   " FROM holderGroupDetailTable d JOIN holderGroupMst m"
                                                   " ON m.groupId = d.groupId AND m.stockCode = :stockCode"
                                                   " WHERE d.holderId IS NOT NULL ORDER BY d.holderId, m.groupId"))) {
            names.bindText(QStringLiteral(":stockCode"), stock);
            while (names.next()) {
                QStringList &list = groupNames[names.int64(0)];
                const QString name = names.text(2);
                // Different groups may carry the same name, which DISTINCT does not merge because
                // their ids differ; the name is shown once.
                if (!list.contains(name))
                    list << name;
            }
        }
    }

    // 6. The conditions.
    double ratioMin = 0, ratioMax = 0, countMin = 0, countMax = 0;
    const bool hasRatioMin = boundNumber(filter.ratioMin, &ratioMin);
    const bool hasRatioMax = boundNumber(filter.ratioMax, &ratioMax);
    const bool hasCountMin = boundNumber(filter.countMin, &countMin);
    const bool hasCountMax = boundNumber(filter.countMax, &countMax);
    // Bounds are inclusive. A ratio of 4.996 rounds to 5.00 and passes a minimum of 5, and 5.004
    // passes a maximum of 5. The linked totals round the same way in SQL, so a change here belongs
    // there as well.
    auto within = [&](qint64 count, double ratio) {
        // Ratios compare at the two decimals they are stored and shown with.
        const double r = std::round(ratio * 100.0) / 100.0;
        return (!hasRatioMin || r >= ratioMin) && (!hasRatioMax || r <= ratioMax)
            && (!hasCountMin || double(count) >= countMin) && (!hasCountMax || double(count) <= countMax);
    };
    QVector<int> kept;
    kept.reserve(int(pivot.work.size()));
    for (int i = 0; i < int(pivot.work.size()); ++i) {
        const Work &w = pivot.work[size_t(i)];
        // The linked comparison lists only holders for whom a details row was found.
        if (m_linked && !w.hasInfo)
            continue;
        if (!m_linked && pivot.ranks[size_t(i) * size_t(n)] < 0)
            continue; // not held at the main date (cannot happen for a main-date holder)
        if (!anyType && !w.typeMatched)
            continue;
        // Holders without an id all carry holderId 0, so the test of hasHolderId below keeps them
        // from picking up a membership stored under 0; they count as being in no group.
        const auto member = memberships.constFind(w.holderId);
        if (!groupAllows(filter.groupIds, (w.hasHolderId && member != memberships.constEnd()) ? &member.value() : nullptr))
            continue;
        bool ok = true;
        // The plain comparison tests the main date alone, the linked one every date. A date
        // without a holding counts as 0 there, so with a minimum count of 100 a linked holder with
        // 500 and 0 is dropped.
        const int checked = m_linked ? n : 1;
        for (int d = 0; d < checked && ok; ++d) {
            const size_t at = size_t(i) * size_t(n) + size_t(d);
            ok = within(pivot.counts[at], pivot.ratios[at]);
        }
        if (ok)
            kept << i;
    }

    // 7. Order: count descending, then rank (a missing rank last), date by date for the linked
    //    comparison; the holder id settles what is still equal.
    const int orderDates = m_linked ? n : 1;
    // Sorts row numbers and leaves the pivot in place. With counts 300 and 300 and ranks 4 and 9,
    // the first goes ahead; if ranks are equal too, the linked order moves on to the next date.
    // Keys are unique, so no two rows compare equal and the order is the same on every run.
    std::sort(kept.begin(), kept.end(), [&](int a, int b) {
        for (int d = 0; d < orderDates; ++d) {
            const size_t ia = size_t(a) * size_t(n) + size_t(d), ib = size_t(b) * size_t(n) + size_t(d);
            if (pivot.counts[ia] != pivot.counts[ib])
                return pivot.counts[ia] > pivot.counts[ib];
            const qint64 ra = pivot.ranks[ia] < 0 ? std::numeric_limits<qint64>::max() : pivot.ranks[ia];
            const qint64 rb = pivot.ranks[ib] < 0 ? std::numeric_limits<qint64>::max() : pivot.ranks[ib];
            if (ra != rb)
                return ra < rb;
        }
        return pivot.work[size_t(a)].key < pivot.work[size_t(b)].key;
    });

    // 8. The rows, compact.
    c.holders.reserve(kept.size());
    // The holdings stay where they were summed; the rows point at them.
    c.rowSlots.reserve(size_t(kept.size()));
    std::vector<qint64> sums(size_t(n), 0);
    for (int k = 0; k < kept.size(); ++k) {
        const int i = kept.at(k);
        Work &w = pivot.work[size_t(i)];
        // The texts are moved out, so w.info must not be read after this line. Each row number
        // occurs once in kept, so nothing is moved twice.
        MultiDateComparison::Holder h = std::move(w.info);
        h.holderId = w.holderId;
        if (w.hasHolderId)
            h.groupName = groupNames.value(w.holderId).join(QLatin1Char(','));
        c.holders.push_back(std::move(h));
        // The figures keep the pivot's order, filtered-out holders included, so a shown row needs
        // its pivot row to find them. If kept is {4, 0} with 3 dates, the first shown row has its
        // figures from cell 12 on.
        c.rowSlots.push_back(i);
        const size_t at = size_t(i) * size_t(n);
        for (int d = 0; d < n; ++d)
            sums[size_t(d)] += pivot.counts[at + size_t(d)];
        if (progress && (k + 1) % kProgressStep == 0)
            progress(k + 1);
    }
    // Moved only after the loop, which still sums from pivot.counts. The arrays are handed over
    // whole, without copying the figures.
    c.counts = std::move(pivot.counts);
    c.ratios = std::move(pivot.ratios);
    c.ranks = std::move(pivot.ranks);

    // 9. Totals, the dates' total shares and the factors of each pair.
    if (m_linked) {
        // The linked totals come from a query per date over the holding rows, not from the rows
        // kept above, so they need not equal the sum of what is shown.
        c.totals = getAllCompareTotalData(filter.holderTypes, filter.dates, filter.countLength, filter.groupIds,
                                          filter.ratioMin, filter.ratioMax, filter.countMin, filter.countMax);
    } else {
        // When no row is kept the total is a null string and not "0", like a linked total without
        // matching rows.
        for (int d = 0; d < n; ++d)
            c.totals << (kept.isEmpty() ? QString() : QString::number(sums[size_t(d)]));
    }
    c.dateTotalCounts = getAllDateTotalCount(filter.dates);
    // The first date has no partner, so an empty entry holds its place and entry k belongs to date
    // k. For dates A, B, C the plain comparison pairs A with B and A with C, the linked one A with
    // B and B with C.
    c.factors << QList<double>();
    for (int k = 1; k < n; ++k)
        c.factors << getStockDividendList(filter.dates.at(m_linked ? k - 1 : 0), filter.dates.at(k));
    LOG_END("Return:%d", int(c.holders.size()));
    return result;
}

QStringList MultiDateCompareQuery::getAllCompareTotalData(const QStringList &holderTypes, const QStringList &dates,
                                                          const QString &countLength, const QStringList &groupIds,
                                                          const QString &ratioMin, const QString &ratioMax,
                                                          const QString &countMin, const QString &countMax)
{
    // The plain totals are a by-product of a full comparison. In linked mode it is compare that
    // calls this method, so the test on m_linked also keeps the two from calling each other
    // without end.
    if (!m_linked)
        return compare(filterOf(holderTypes, dates, countLength, groupIds, ratioMin, ratioMax, countMin, countMax))
            ->totals;
    LOG_START("Param:%s", dates.join(QLatin1Char(',')).toUtf8().constData());
    // Per date: that date's rows of the chosen types and groups, its top list, within the bounds.
    QStringList totals;
    const qint64 length = countLength.trimmed().toLongLong();
    for (const QString &date : dates) {
        // An empty type or group list matches nothing, so no query is needed. An entry is still
        // added to keep the totals in step with the dates.
        if (holderTypes.isEmpty() || groupIds.isEmpty()) {
            totals << QString();
            continue;
        }
        QVariantMap values{{QStringLiteral(":stockCode"), currentStock()}, {QStringLiteral(":date"), date}};
        QString inner = QStringLiteral("SELECT h.totalCount AS c, h.totalRatio AS q FROM holdingDetailTable h"
                                       " WHERE h.stockCode = :stockCode AND h.currentAnalyzeDate = :date");
        // EXISTS tests each holding row once. A join would repeat a row whose holder has two of
        // the chosen types and count its shares twice.
        if (!anyTypeChosen(holderTypes))
            inner += QStringLiteral(" AND EXISTS (SELECT 1 FROM holderTypeTable t WHERE t.certificateId = h.certificateId"
                                    " AND t.accountName = h.accountName AND t.holderTypeCode IN (")
                + inList(QStringLiteral("type"), holderTypes, values) + QStringLiteral("))");
        // A row without a holder id finds no membership, so it counts as ungrouped, the same as in
        // groupAllows.
        inner += groupConditionSql(groupIds, QStringLiteral("h.holderId"), values);
        // The limit sits inside the subquery and the bounds outside it, so the bounds thin out the
        // top list without refilling it: if 3 of the top 10 rows fall below the minimum, the other
        // 7 are summed.
        if (length > 0) {
            inner += QStringLiteral(" ORDER BY h.totalCount DESC LIMIT :countLength");
            values.insert(QStringLiteral(":countLength"), length);
        }
        QString sql = QStringLiteral("SELECT SUM(c) FROM (") + inner + QStringLiteral(") WHERE 1 = 1");
        // One variable serves all four bounds. This works because each value goes into the map
        // before the next text is parsed, and it is used only when the parse succeeded.
        double bound = 0;
        if (boundNumber(ratioMin, &bound)) {
            sql += QStringLiteral(" AND ROUND(q, 2) >= :ratioMin");
            values.insert(QStringLiteral(":ratioMin"), bound);
        }
        if (boundNumber(ratioMax, &bound)) {
            sql += QStringLiteral(" AND ROUND(q, 2) <= :ratioMax");
            values.insert(QStringLiteral(":ratioMax"), bound);
        }
        if (boundNumber(countMin, &bound)) {
            sql += QStringLiteral(" AND c >= :countMin");
            values.insert(QStringLiteral(":countMin"), bound);
        }
        if (boundNumber(countMax, &bound)) {
            sql += QStringLiteral(" AND c <= :countMax");
            values.insert(QStringLiteral(":countMax"), bound);
        }
        // SUM over no rows gives NULL, so a date without matching rows ends as a null string, and
        // so does one whose query fails.
        QSqlQuery query(g_workDb);
        QString sum;
        if (dbsql::exec(query, sql, values) && query.next() && !query.value(0).isNull())
            sum = storedFigureText(query.value(0));
        totals << sum;
    }
    LOG_END("Return:%s", totals.join(QLatin1Char(',')).toUtf8().constData());
    return totals;
}

// Returns one entry per date, in the given order. A date without a row, or a failed query, gives a
// null string, while a row whose total is null gives "0".
QStringList MultiDateCompareQuery::getAllDateTotalCount(const QStringList &dates)
{
    QStringList totals;
    for (const QString &date : dates) {
        QSqlQuery query(g_workDb);
        QString total;
        if (dbsql::exec(query,
                        QStringLiteral("SELECT totalCount FROM holdingTotalInfoTable WHERE currentAnalyzeDate = :date"
                                       " AND stockCode = :stockCode"),
                        {{QStringLiteral(":date"), date}, {QStringLiteral(":stockCode"), currentStock()}})
            && query.next())
            total = query.value(0).isNull() ? QStringLiteral("0") : storedFigureText(query.value(0));
        totals << total;
    }
    return totals;
}

// The dates are passed on as they come and their order is not checked. compare hands over the date
// that stands earlier in the filter's list as laterDate.
QList<double> MultiDateCompareQuery::getStockDividendList(const QString &laterDate, const QString &earlierDate)
{
    dbDateCompareDetail events;
    return events.getStockDividendExcelList(laterDate, earlierDate);
}

QList<QPair<QString, QString>> MultiDateCompareQuery::getGroupList()
{
    dbDateCompareDetail reference;
    return reference.getGroupList();
}

QString MultiDateCompareQuery::getGroupName(const QString &groupId)
{
    dbDateCompareDetail reference;
    return reference.getGroupName(groupId);
}

QList<QPair<QString, QString>> MultiDateCompareQuery::getHolderTypeList()
{
    dbDateCompareDetail reference;
    return reference.getHolderTypeList();
}

// The caller owns the returned pair and has to delete it. nullptr comes back when no row is found
// or the query fails; text that is not a number is looked up as id 0. The lowest rowid wins, the
// same row that names a holder in the linked comparison.
QPair<QString, QString> *MultiDateCompareQuery::getHolderInfo(const QString &holderId)
{
    LOG_START("Param:%s", holderId.toUtf8().constData());
    QSqlQuery query(g_workDb);
    QPair<QString, QString> *info = nullptr;
    if (dbsql::exec(query,
                    QStringLiteral("SELECT certificateId, accountName FROM holderInfoTable WHERE holderId = :holderId"
                                   " ORDER BY rowid LIMIT 1"),
                    {{QStringLiteral(":holderId"), holderId.toLongLong()}})
        && query.next())
        info = new QPair<QString, QString>(query.value(0).toString(), query.value(1).toString());
    LOG_END("Return:%d", int(info != nullptr));
    return info;
}

QString MultiDateCompareQuery::getFileUrl(const QString &kind)
{
    return dbFileUrlTable::getFileUrl(kind);
}

bool MultiDateCompareQuery::updateFileUrl(const QString &folder, const QString &kind)
{
    return dbFileUrlTable::updateFileUrl(folder, kind);
}

// ---------------------------------------------------------------- the two named query objects

// The holder's own texts, alike on the rows of both grids.
template <typename Item>
static void copyHolderTexts(const MultiDateComparison::Holder &h, Item *item)
{
    // The holder id is not copied here because the two grids turn it into text differently.
    item->currentAddress = h.currentAddress;
    item->regionName = h.regionName;
    item->telephone = h.telephone;
    item->IDNumber = h.IDNumber;
    item->accountName = h.accountName;
    item->holderTypeName = h.holderTypeName;
    item->groupName = h.groupName;
}

// The rows are allocated with new and belong to the caller. The main date's figures sit on the
// item itself, so entry k of dateHoldings belongs to date k + 1.
QList<QCOM_MultiDateCompareItem *> dbHolderMultiDateCompare::getAllCompareData(
    const QStringList &holderTypes, const QStringList &dates, const QString &countLength,
    const QStringList &groupIds, const QString &ratioMin, const QString &ratioMax, const QString &countMin,
    const QString &countMax)
{
    const auto c = compare(filterOf(holderTypes, dates, countLength, groupIds, ratioMin, ratioMax, countMin, countMax));
    QList<QCOM_MultiDateCompareItem *> rows;
    for (int r = 0; r < c->rowCount(); ++r) {
        const MultiDateComparison::Holder &h = c->holders.at(r);
        auto *item = new QCOM_MultiDateCompareItem;
        // An id of 0 marks a holding row without a holder and is shown as empty text.
        item->holderId = h.holderId ? QString::number(h.holderId) : QString();
        copyHolderTexts(h, item);
        const QCOM_DateHoldingItem main = holdingItem(*c, r, 0);
        item->currentRank = main.currentRank;
        item->totalCount = main.totalCount;
        item->totalRatio = main.totalRatio;
        for (int d = 1; d < c->dateCount(); ++d)
            item->dateHoldings << holdingItem(*c, r, d);
        rows << item;
    }
    return rows;
}

int dbHolderMultiDateCompare::getStockDividendCount(const QString &laterDate, const QString &earlierDate)
{
    return getStockDividendList(laterDate, earlierDate).size();
}

// The caller owns these rows too. Here every date, the first included, goes into dateHoldings, so
// entry k belongs to date k.
QList<QCOM_MultiDateCompareLinkItem *> dbHolderMultiDateCompareLink::getAllCompareData(
    const QStringList &holderTypes, const QStringList &dates, const QString &countLength,
    const QStringList &groupIds, const QString &ratioMin, const QString &ratioMax, const QString &countMin,
    const QString &countMax)
{
    const auto c = compare(filterOf(holderTypes, dates, countLength, groupIds, ratioMin, ratioMax, countMin, countMax));
    QList<QCOM_MultiDateCompareLinkItem *> rows;
    for (int r = 0; r < c->rowCount(); ++r) {
        const MultiDateComparison::Holder &h = c->holders.at(r);
        auto *item = new QCOM_MultiDateCompareLinkItem;
        // No test for 0 is needed, because the linked comparison leaves out rows without a holder
        // id.
        item->holderId = QString::number(h.holderId);
        copyHolderTexts(h, item);
        for (int d = 0; d < c->dateCount(); ++d)
            item->dateHoldings << holdingItem(*c, r, d);
        rows << item;
    }
    return rows;
}

// Takes the earlier date first, the reverse of the plain class's method of the same name, and
// swaps the two for the shared look-up. Code that moves from one class to the other has to swap
// its arguments; both are strings, so the compiler will not notice.
int dbHolderMultiDateCompareLink::getStockDividendCount(const QString &earlierDate, const QString &laterDate)
{
    return getStockDividendList(laterDate, earlierDate).size();
}
