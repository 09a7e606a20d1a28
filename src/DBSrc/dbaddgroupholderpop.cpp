#include "DBSrc/dbaddgroupholderpop.h"

#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbgroupmanagepop.h"
#include "DBSrc/dbgroupshared.h"
#include "DBSrc/dbtransaction.h"
#include "DBSrc/groupholdingsql.h"
#include "DBSrc/sqlitereader.h"
#include "common/Logger.h"
#include "common/TextHelpers.h"
#include "common/constants.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

using groupdb::currentStock;

QStringList dbAddGroupHolderPop::getDateList()
{
    return dbsql::textColumn(g_workDb,
                             QStringLiteral("SELECT DISTINCT currentAnalyzeDate FROM analyzeFileTable WHERE stockCode = :stockCode "
                                            "ORDER BY currentAnalyzeDate DESC"),
                             {{QStringLiteral(":stockCode"), currentStock()}});
}

QString dbAddGroupHolderPop::getDateNumber()
{
    return dbsql::textColumn(g_workDb,
                             QStringLiteral("SELECT currentAnalyzeDate FROM holdingTotalInfoTable WHERE stockCode = :stockCode "
                                            "ORDER BY currentAnalyzeDate DESC LIMIT 1"),
                             {{QStringLiteral(":stockCode"), currentStock()}})
        .value(0);
}

QList<QPair<QString, QString>> dbAddGroupHolderPop::getHolderTypeList()
{
    QList<QPair<QString, QString>> types;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query, QStringLiteral("SELECT typeCode, typeName FROM holderTypeMst ORDER BY typeCode ASC")))
        while (query.next())
            types << qMakePair(query.value(0).toString(), query.value(1).toString());
    return types;
}

namespace {

// SQLite's storage classes as SqliteReader::columnType reports them.
constexpr int kInteger = 1;
constexpr int kNull = 5;

// A figure summed as SQLite's SUM() sums it: null without a value, whole while every value is
// whole, otherwise the floating sum of every value in the order they came.
struct Figure
{
    bool null = true;
    bool real = false;
    qint64 whole = 0;
    double floating = 0.0;

    void add(int type, qint64 w, double f)
    {
        if (type == kNull)
            return;
        null = false;
        if (type == kInteger) {
            whole += w;
            floating += double(w);
        } else {
            real = true;
            floating += f;
        }
    }
    void add(const SqliteReader &r, int column) { add(r.columnType(column), r.int64(column), r.real(column)); }
    double value() const { return real ? floating : double(whole); }
};

// -1, 0 or 1 as a is smaller, equal or larger in SQLite's order (null smallest).
int compareFigures(const Figure &a, const Figure &b)
{
    if (a.null || b.null)
        return a.null == b.null ? 0 : (a.null ? -1 : 1);
    if (!a.real && !b.real)
        return a.whole < b.whole ? -1 : (a.whole > b.whole ? 1 : 0);
    const double x = a.value(), y = b.value();
    return x < y ? -1 : (x > y ? 1 : 0);
}

// A holder's latest register date inside the range and its figures that date: the ordinary
// register's sums, the credit register's where the ordinary register has none.
struct Latest
{
    qint64 holderId = 0;
    QByteArray date; // empty: nothing held inside the range
    Figure count;
    Figure ratio;

    void settle(const QByteArray &onDate, const Figure &ordinaryCount, const Figure &ordinaryRatio,
                const Figure &creditCount, const Figure &creditRatio)
    {
        date = onDate;
        count = ordinaryCount.null ? creditCount : ordinaryCount;
        ratio = ordinaryRatio.null ? creditRatio : ordinaryRatio;
    }
};

// The figures of the newest date of one register read newest first (date, count, ratio), added
// in the index's order within that date as a set-based sum over the date adds them.
struct NewestDate
{
    QByteArray date;
    Figure count;
    Figure ratio;
    bool found = false;

    bool read(SqliteReader &r)
    {
        struct Value
        {
            int type;
            qint64 whole;
            double floating;
        };
        QVarLengthArray<QPair<Value, Value>, 4> rows;
        while (r.next()) {
            int length = 0;
            const char *text = r.rawText(0, &length);
            if (rows.isEmpty())
                date = QByteArray(text, length);
            else if (length != date.size() || memcmp(text, date.constData(), size_t(length)) != 0)
                break;
            rows.append({{r.columnType(1), r.int64(1), r.real(1)}, {r.columnType(2), r.int64(2), r.real(2)}});
        }
        if (r.failed())
            return false;
        for (int k = rows.size() - 1; k >= 0; --k) {
            count.add(rows.at(k).first.type, rows.at(k).first.whole, rows.at(k).first.floating);
            ratio.add(rows.at(k).second.type, rows.at(k).second.whole, rows.at(k).second.floating);
        }
        found = !rows.isEmpty();
        return true;
    }
};

// The rows of one register at one date in holder order, read along with ascending holder ids.
class DateRows
{
public:
    bool open(const QString &table, const QByteArray &stock, const QByteArray &date)
    {
        if (!m_prepared) {
            if (!m_reader.prepare(g_workDb,
                                  QStringLiteral("SELECT holderId, totalCount, totalRatio FROM %1 INDEXED BY "
                                                 "idx_%1_stockCode_date_holderId_figures WHERE stockCode = ?1 "
                                                 "AND currentAnalyzeDate = ?2 AND holderId IS NOT NULL ORDER BY holderId")
                                      .arg(table)))
                return false;
            m_prepared = true;
        } else {
            m_reader.reset();
        }
        m_reader.bindText(1, stock);
        m_reader.bindText(2, date);
        m_rows = 0;
        step();
        return !m_reader.failed();
    }
    // Sums the rows of holderId (not smaller than the one asked before); false when it has none.
    bool figuresOf(qint64 holderId, Figure *count, Figure *ratio)
    {
        while (m_hasRow && m_reader.int64(0) < holderId)
            step();
        bool found = false;
        while (m_hasRow && m_reader.int64(0) == holderId) {
            count->add(m_reader, 1);
            ratio->add(m_reader, 2);
            found = true;
            step();
        }
        return found;
    }
    qint64 rows() const { return m_rows; }
    bool failed() const { return m_reader.failed(); }

private:
    void step()
    {
        m_hasRow = m_reader.next();
        if (m_hasRow)
            ++m_rows;
    }

    SqliteReader m_reader;
    bool m_prepared = false;
    bool m_hasRow = false;
    qint64 m_rows = 0;
};

// The register dates of the range in both registers, newest first: one index seek per date.
bool rangeDates(const QByteArray &stock, const QString &dateFrom, const QString &dateTo, QList<QByteArray> *dates)
{
    QList<QByteArray> all;
    for (const QString &table : {QStringLiteral("holdingDetailTable"), QStringLiteral("creditDetailTable")}) {
        SqliteReader reader;
        if (!reader.prepare(g_workDb, dbsql::datesNewestFirstCte(table, true)
                                          + QStringLiteral("SELECT d FROM dates WHERE d IS NOT NULL")))
            return false;
        reader.bindText(QStringLiteral(":stockCode"), QString::fromUtf8(stock));
        reader.bindText(QStringLiteral(":dateFrom"), dateFrom);
        reader.bindText(QStringLiteral(":dateTo"), dateTo);
        while (reader.next()) {
            int length = 0;
            const char *text = reader.rawText(0, &length);
            all.append(QByteArray(text, length));
        }
        if (reader.failed())
            return false;
    }
    std::sort(all.begin(), all.end(), [](const QByteArray &a, const QByteArray &b) { return b < a; });
    all.erase(std::unique(all.begin(), all.end()), all.end());
    *dates = all;
    return true;
}

// One holder looked up by itself in both registers through the (stockCode, holderId, date,
// figures) indexes.
class HolderLookup
{
public:
    bool prepare()
    {
        for (int k = 0; k < 2; ++k)
            if (!m_readers[k].prepare(g_workDb,
                                      QStringLiteral("SELECT currentAnalyzeDate, totalCount, totalRatio FROM %1 "
                                                     "WHERE stockCode = ?1 AND holderId = ?2 AND currentAnalyzeDate >= ?3 "
                                                     "AND currentAnalyzeDate <= ?4 ORDER BY currentAnalyzeDate DESC")
                                          .arg(k == 0 ? QStringLiteral("holdingDetailTable") : QStringLiteral("creditDetailTable"))))
                return false;
        return true;
    }
    bool find(const QByteArray &stock, const QByteArray &dateFrom, const QByteArray &dateTo, Latest *latest)
    {
        NewestDate newest[2];
        for (int k = 0; k < 2; ++k) {
            SqliteReader &r = m_readers[k];
            r.reset();
            r.bindText(1, stock);
            r.bindInt64(2, latest->holderId);
            r.bindText(3, dateFrom);
            r.bindText(4, dateTo);
            if (!newest[k].read(r))
                return false;
        }
        const NewestDate &o = newest[0], &c = newest[1];
        if (!o.found && !c.found)
            return true;
        // The ordinary figures stand for the holder on a date it holds there; the credit
        // register's only when they are missing.
        const QByteArray date = o.found && (!c.found || !(o.date < c.date)) ? o.date : c.date;
        const Figure none;
        latest->settle(date, o.found && o.date == date ? o.count : none, o.found && o.date == date ? o.ratio : none,
                       c.found && c.date == date ? c.count : none, c.found && c.date == date ? c.ratio : none);
        return true;
    }

private:
    SqliteReader m_readers[2];
};

// Looking one holder up by itself (both registers) costs about as much as reading this many rows
// of a date in holder order.
constexpr qint64 kRowsPerLookup = 40;

} // namespace

QList<HolderSearchResultItem *> dbAddGroupHolderPop::getSearchHolderList(const QString &text, const QString &typeCodes,
                                                                         const QString &dateFrom, const QString &dateTo,
                                                                         ReadOrder order)
{
    LOG_START("Param:%s,%s,%s,%s", text.toUtf8().constData(), typeCodes.toUtf8().constData(),
              dateFrom.toUtf8().constData(), dateTo.toUtf8().constData());
    QList<HolderSearchResultItem *> rows;
    auto failed = [&]() {
        qDeleteAll(rows);
        rows.clear();
        LOG_END("Return:%s", "read failed");
        return rows;
    };
    const QByteArray stock = currentStock().toUtf8(), from = dateFrom.toUtf8(), to = dateTo.toUtf8();
    // One read transaction for every statement: the registers are read as of one moment, and
    // the holders looked up one by one do not each take and drop the file's lock.
    DbTransaction snapshot(g_workDb);

    // 1. The register identities asked for, each with its holder types (only the chosen ones; an
    //    identity without one is not listed), in one pass over the identities.
    QStringList codes = typeCodes.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString &c : codes)
        c = c.trimmed().remove(QLatin1Char('\''));
    QString typeFilter;
    QList<QPair<QString, QString>> binds;
    if (!codes.isEmpty() && !(codes.size() == 1 && codes.first() == QLatin1String("00"))) {
        QStringList names;
        for (int i = 0; i < codes.size(); ++i) {
            names << QStringLiteral(":type%1").arg(i);
            binds.append({names.last(), codes.at(i)});
        }
        typeFilter = QStringLiteral(" AND y.holderTypeCode IN (%1)").arg(names.join(QLatin1Char(',')));
    }
    QString nameFilter;
    if (!text.isEmpty()) {
        nameFilter = QStringLiteral(" AND i.accountName LIKE :pattern");
        binds.append({QStringLiteral(":pattern"),
                      QStringLiteral("%") + QString(text).replace(QLatin1Char(' '), QLatin1Char('%')) + QStringLiteral("%")});
    }
    struct Identity
    {
        qint64 row;
        qint64 holderId;
        QString certificateId;
        QString accountName;
        QString telephone;
        QString typeNames;
    };
    QVector<Identity> identities;
    {
        SqliteReader reader;
        if (!reader.prepare(g_workDb,
                            QStringLiteral("SELECT i.rowid, i.holderId, i.certificateId, i.accountName, i.telephone, "
                                           "(SELECT group_concat(y.holderTypeName) FROM holderTypeTable y WHERE "
                                           "y.certificateId = i.certificateId AND y.accountName = i.accountName%1) "
                                           "FROM holderInfoTable i WHERE 1%2")
                                .arg(typeFilter, nameFilter)))
            return failed();
        for (const auto &b : qAsConst(binds))
            reader.bindText(b.first, b.second);
        while (reader.next()) {
            // An account without a holder id or without a (chosen) type is not listed.
            if (reader.isNull(1) || reader.isNull(5))
                continue;
            identities.append({reader.int64(0), reader.int64(1), reader.text(2), reader.text(3), reader.text(4), reader.text(5)});
        }
        if (reader.failed())
            return failed();
    }

    // 2. The latest date of each of their holders inside the range, over both registers.
    QVector<Latest> latest;
    {
        QVector<qint64> ids;
        ids.reserve(identities.size());
        for (const Identity &i : qAsConst(identities))
            ids.append(i.holderId);
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        latest.resize(ids.size());
        for (int k = 0; k < ids.size(); ++k)
            latest[k].holderId = ids.at(k);
    }
    QVector<int> open(latest.size()); // holders not found yet, ascending ids
    std::iota(open.begin(), open.end(), 0);
    const bool byDate = order != ReadOrder::ByHolder && !open.isEmpty()
        && SqliteReader::indexExists(g_workDb, QStringLiteral("idx_holdingDetailTable_stockCode_date_holderId_figures"))
        && SqliteReader::indexExists(g_workDb, QStringLiteral("idx_creditDetailTable_stockCode_date_holderId_figures"));
    if (byDate) {
        QList<QByteArray> dates;
        if (!rangeDates(stock, dateFrom, dateTo, &dates))
            return failed();
        // A date is read while the holders still open would cost more looked up one by one: the
        // first date's size is guessed from the number of identities, later ones are known.
        qint64 dateRows = 0;
        if (order == ReadOrder::Chosen) {
            SqliteReader reader;
            if (!reader.prepare(g_workDb, QStringLiteral("SELECT MAX(rowid) FROM holderInfoTable")) || !reader.next())
                return failed();
            dateRows = reader.int64(0);
        }
        DateRows ordinary, credit;
        for (const QByteArray &date : qAsConst(dates)) {
            if (open.isEmpty() || (order == ReadOrder::Chosen && qint64(open.size()) * kRowsPerLookup < dateRows))
                break;
            if (!ordinary.open(QStringLiteral("holdingDetailTable"), stock, date)
                || !credit.open(QStringLiteral("creditDetailTable"), stock, date))
                return failed();
            QVector<int> still;
            for (int k : qAsConst(open)) {
                Latest &l = latest[k];
                Figure oc, orat, cc, crat;
                const bool inOrdinary = ordinary.figuresOf(l.holderId, &oc, &orat);
                const bool inCredit = credit.figuresOf(l.holderId, &cc, &crat);
                if (inOrdinary || inCredit)
                    l.settle(date, oc, orat, cc, crat);
                else
                    still.append(k);
            }
            if (ordinary.failed() || credit.failed())
                return failed();
            const qint64 found = open.size() - still.size(), read = ordinary.rows() + credit.rows();
            open.swap(still);
            dateRows = read;
            // A date that found few of the holders still open says that the rest hold little
            // lately: they are looked up one by one.
            if (order == ReadOrder::Chosen && found * kRowsPerLookup < read)
                break;
        }
        if (order == ReadOrder::ByDate)
            open.clear(); // every date has been read
    }
    if (!open.isEmpty()) {
        HolderLookup lookup;
        if (!lookup.prepare())
            return failed();
        for (int k : qAsConst(open))
            if (!lookup.find(stock, from, to, &latest[k]))
                return failed();
    }

    // 3. The groups of each holder in the current stock.
    QHash<qint64, QString> groupsOf;
    {
        SqliteReader reader;
        if (!reader.prepare(g_workDb,
                            QStringLiteral("WITH grp AS (SELECT x.holderId, group_concat(g.groupName) AS names FROM "
                                           "  (SELECT DISTINCT CAST(holderId AS INTEGER) AS holderId, groupId FROM holderGroupDetailTable "
                                           "   WHERE holderId <> 0) x "
                                           "  JOIN holderGroupMst g ON g.groupId = x.groupId AND g.stockCode = :stockCode GROUP BY x.holderId) "
                                           "SELECT holderId, names FROM grp")))
            return failed();
        reader.bindText(QStringLiteral(":stockCode"), currentStock());
        while (reader.next())
            groupsOf.insert(reader.int64(0), reader.text(1));
        if (reader.failed())
            return failed();
    }

    // 4. One row per identity whose holder holds inside the range: largest holding first, then
    //    by holder id and the identity's row.
    struct Listed
    {
        const Latest *latest;
        qint64 row;
        HolderSearchResultItem *item;
    };
    QVector<Listed> listed;
    listed.reserve(identities.size());
    QHash<QByteArray, QString> dateTexts;
    for (Identity &i : identities) {
        const auto at = std::lower_bound(latest.cbegin(), latest.cend(), i.holderId,
                                         [](const Latest &l, qint64 id) { return l.holderId < id; });
        if (at->date.isEmpty())
            continue;
        auto date = dateTexts.constFind(at->date);
        if (date == dateTexts.constEnd())
            date = dateTexts.insert(at->date, QString::fromUtf8(at->date));
        auto *item = new HolderSearchResultItem;
        item->certificateId = std::move(i.certificateId);
        item->accountName = std::move(i.accountName);
        item->totalCount = at->count.null ? QStringLiteral("0") : QString::number(qint64(std::llround(at->count.value())));
        const double ratio = at->ratio.value();
        item->totalRatio = at->ratio.null || !std::isfinite(ratio) ? QStringLiteral("0.00") : QString::number(ratio, 'f', 2);
        item->holderTypeName = std::move(i.typeNames);
        item->telephone = std::move(i.telephone);
        item->analyzeDate = date.value();
        item->holderId = QString::number(i.holderId);
        item->spare = groupsOf.value(i.holderId);
        listed.append({&*at, i.row, item});
        rows.append(item);
    }
    identities.clear();
    std::sort(listed.begin(), listed.end(), [](const Listed &a, const Listed &b) {
        const int byTotal = compareFigures(a.latest->count, b.latest->count);
        if (byTotal != 0)
            return byTotal > 0;
        if (a.latest->holderId != b.latest->holderId)
            return a.latest->holderId < b.latest->holderId;
        return a.row < b.row;
    });
    for (int k = 0; k < listed.size(); ++k)
        rows[k] = listed.at(k).item;
    snapshot.commit();
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

QList<HolderSearchResultItem *> dbAddGroupHolderPop::getGroupHolderList(const QString &analyzeDate, const QString &groupId)
{
    LOG_START("Param:%s,%s", analyzeDate.toUtf8().constData(), groupId.toUtf8().constData());
    // One reading of the selection for every dialog: bound holders by holder id, the rest by
    // their register identity.
    dbGroupManagePop manage;
    QList<HolderSearchResultItem *> rows = manage.getSearchList(analyzeDate, QString(), true);
    LOG_END("Return:%d", int(rows.size()));
    return rows;
}

int dbAddGroupHolderPop::saveGroupDetail(const QString &groupName, const QList<HolderSearchResultItem *> &members,
                                         QString *newGroupId)
{
    LOG_START("Param:%s,%d", groupName.toUtf8().constData(), int(members.size()));
    DbTransaction transaction(g_workDb);
    bool ok = transaction.isActive();
    QString groupId;
    if (ok) {
        QSqlQuery next(g_workDb);
        ok = dbsql::exec(next, groupsql::nextGroupIdSql()) && next.next();
        if (ok)
            groupId = zeroPadNumber(QString::number(next.value(0).toLongLong()), 8);
    }
    ok = ok
        && dbsql::exec(g_workDb,
                       QStringLiteral("INSERT INTO holderGroupMst (userId, groupId, stockCode, groupName, deleteFlg) "
                                      "VALUES (0, :groupId, :stockCode, :groupName, '0')"),
                       {{QStringLiteral(":groupId"), groupId},
                        {QStringLiteral(":stockCode"), currentStock()},
                        {QStringLiteral(":groupName"), groupName}});
    QSqlQuery insert(g_workDb);
    if (ok && !insert.prepare(QString::fromLatin1(groupdb::insertMemberSql()))) {
        dbsql::logFailure(insert.lastQuery(), insert.lastError().text());
        ok = false;
    }
    for (int i = 0; ok && i < members.size(); ++i) {
        const HolderSearchResultItem *m = members.at(i);
        if (!m)
            continue;
        insert.bindValue(QStringLiteral(":groupId"), groupId);
        insert.bindValue(QStringLiteral(":certificateId"), m->certificateId);
        insert.bindValue(QStringLiteral(":accountName"), m->accountName);
        insert.bindValue(QStringLiteral(":holderId"), m->holderId.isEmpty() ? QStringLiteral("0") : m->holderId);
        ok = dbsql::execPrepared(insert);
    }
    ok = ok && transaction.commit();
    // Read before the scope rolls back: the failed statement's cause, or the scope's own.
    m_failureKind = ok ? dbfailure::Kind::None
                       : dbfailure::firstKnown(transaction.failure(), dbfailure::lastFailureOf(g_workDb));
    if (ok && newGroupId)
        *newGroupId = groupId;
    LOG_END("Return:%d,%s", ok ? 1 : 0, groupId.toUtf8().constData());
    return ok ? 1 : 0;
}

int dbAddGroupHolderPop::saveWKDetail(const QList<HolderSearchResultItem *> &members)
{
    dbGroupManagePop manage;
    const int saved = manage.saveWKDetail(members);
    m_failureKind = manage.failureKind();
    return saved;
}
