// The register writer engine: one register date of one stock code stored in one transaction,
// driven by the description of the register's layout (dbholderdatamanage_writers_p.h).
//
//   1. the register date is checked (a register without a real date is refused) and the
//      summary rows are read into the summary members;
//   2. in one transaction: the A/B pairing of the date is dissolved, what an earlier import
//      of the date left is removed, the previous period's controlling holders are read;
//   3. every holder row gets its identity, details, holder type, group binding and its
//      holding row (credit registers: credit row);
//   4. the totals, the file row and the controlling holders of the date are rebuilt; commit.
// Any failed statement rolls the whole register back and the writer returns 0.
#include "dbholderdatamanage.h"
#include "dbholderdatamanage_p.h"
#include "dbholderdatamanage_writers_p.h"
#include "dbholdingsummary.h"
#include "registerkeystable.h"
#include "rowsahead.h"

#include "common/AppConfig.h"
#include "common/CommonItems.h"
#include "common/Logger.h"
#include "common/RatioText.h"
#include "common/TextHelpers.h"
#include "common/constants.h"

#include <QDate>
#include <QSqlError>
#include <QLocale>
#include <cmath>
#include <exception>
#include <functional>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>
#include <sqlite3.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace registerwriter;

namespace registerwriter {

const QStringList &szOrdinaryPatterns()
{
    static const QStringList p = {"%GA%", "%GB%", "%CA%", "%CB%", "%MC%", "%HB%"};
    return p;
}

const QStringList &shOrdinaryPatterns()
{
    static const QStringList p = {"s1%", "s1c%", "s4%", "s10%", "t1%", "t2%", "t3%", "HB%"};
    return p;
}

} // namespace registerwriter

namespace {

// The region list of the address look-up: province rows first (without the special rows),
// then city and county rows with their province's alias, each part in table order. Read in
// one pass: the province of a row is found in memory, not by a sub-query per row.
bool loadRegions(QList<QCOM_RegionItem *> *out, QString *error)
{
    QSqlQuery query(g_workDb);
    query.setForwardOnly(true);
    const QString sql = QStringLiteral("SELECT regionCode, regionName, regionNameAlias FROM regionTable");
    if (!query.exec(sql)) {
        *error = QStringLiteral("SQL failed: ") + sql + QStringLiteral(" | ") + query.lastError().text();
        return false;
    }
    struct Region
    {
        QString code, name, alias;
    };
    QVector<Region> rows;
    QHash<QString, QString> provinceAlias; // the largest alias of the rows of a province code
    while (query.next()) {
        Region r{query.value(0).toString(), query.value(1).toString(), query.value(2).toString()};
        if (r.code.mid(2, 4) == QLatin1String("0000")) {
            QString &alias = provinceAlias[r.code];
            if (alias.isNull() || r.alias > alias)
                alias = r.alias;
        }
        rows.append(r);
    }
    for (const Region &r : qAsConst(rows)) {
        if (r.code.mid(2, 4) == QLatin1String("0000") && r.code != QLatin1String("980000")
            && r.code != QLatin1String("990000"))
            out->append(new QCOM_RegionItem(r.alias, r.name.left(2)));
    }
    for (const Region &r : qAsConst(rows)) {
        if (r.code.mid(2, 4) != QLatin1String("0000"))
            out->append(new QCOM_RegionItem(provinceAlias.value(r.code.left(2) + QStringLiteral("0000")), r.name.left(2)));
    }
    return true;
}

struct RegionList
{
    QList<QCOM_RegionItem *> items;
    ~RegionList() { qDeleteAll(items); }
};

// A count or ratio the database holds, as the family's arithmetic reads it.
qint64 storedInteger(const QVariant &v)
{
    switch (v.userType()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return v.toLongLong();
    case QMetaType::Double: {
        const double d = v.toDouble();
        return std::isfinite(d) && std::fabs(d) < 9.2e18 ? qint64(d) : 0;
    }
    default:
        return parseIntegerText(v.toString());
    }
}

double storedDecimal(const QVariant &v)
{
    switch (v.userType()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double: {
        const double d = v.toDouble();
        return std::isfinite(d) ? d : 0.0;
    }
    default:
        return parseDecimalText(v.toString());
    }
}

QString twoDecimals(double v)
{
    return QString::number(std::isfinite(v) ? v : 0.0, 'f', 2);
}

QString shortRatio(double v)
{
    return QString::number(std::isfinite(v) ? v : 0.0, 'g', 6);
}

QString joinAccounts(const QString &stored, const QString &added)
{
    if (added.isEmpty())
        return stored;
    if (stored.isEmpty())
        return added;
    return stored + QLatin1Char('/') + added;
}

constexpr int kTrimStep = 65536;

void giveBackFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

int maxHolderCount()
{
    return g_appConfig ? g_appConfig->maxHolderCount : AppConfig().maxHolderCount;
}

// Whether the layout takes the register's total share count from its own summary or closing row.
bool carriesOwnTotal(const WriterLayout &layout)
{
    auto setsTotal = [](const QVector<Assign> &assigns) {
        return std::any_of(assigns.begin(), assigns.end(),
                           [](const Assign &a) { return a.member == &dbHolderDataManage::totalCount; });
    };
    return setsTotal(layout.closingRow) || std::any_of(layout.summaryRows.begin(), layout.summaryRows.end(),
                                                       [&](const SummaryRow &r) { return setsTotal(r.assigns); });
}

// The holdings of a register's holder rows added up (the readings let no holding above 2^53
// through; a sum beyond what 64 bits hold stays at their largest number).
struct HoldingSum
{
    qint64 value = 0;
    void add(const QString &count)
    {
        const qint64 v = qMax<qint64>(0, parseIntegerText(count));
        value = v > std::numeric_limits<qint64>::max() - value ? std::numeric_limits<qint64>::max() : value + v;
    }
};

QString groupedCount(double count)
{
    return QLocale(QLocale::Chinese, QLocale::China).toString(count, 'f', 0);
}

// The k-th register row the writer visits.
int visitedRow(const WriterLayout &layout, int rowCount, int k)
{
    return layout.reverseOrder ? rowCount - 1 - k : k;
}

// The texts of a register row by source: a field, or what a source without a field stands for.
struct RowValues
{
    const FieldReader &field;
    int row;
    int position; // the row's place in the list
    QString operator()(int pos) const
    {
        if (pos >= 0)
            return field(row, pos);
        if (pos == Zero)
            return QStringLiteral("0");
        if (pos == ListPos)
            return QString::number(position);
        return QStringLiteral("");
    }
};

// Who a register row names: the name as the family cleans it, and the certificate id it makes
// (Shanghai: the digest of name and address).
dbHolderDataManage::RowIdentity rowIdentity(const HolderFields &h, const RowValues &value)
{
    dbHolderDataManage::RowIdentity identity;
    identity.accountName = h.cleanName ? dbHolderDataManage::cleanAccountName(value(h.name)) : value(h.name);
    if (h.trimName)
        identity.accountName = identity.accountName.trimmed();
    identity.address = value(h.address);
    identity.idNumber = value(h.idNumber);
    identity.certificateId = h.hashCertificate
        ? getHashHex(identity.accountName + QLatin1Char('|') + identity.address, QCryptographicHash::Md5)
        : identity.idNumber;
    identity.universalAccount = value(h.universalAccount);
    return identity;
}

// Works out a register row's PreparedRow: reads only the row and what stays put while the rows
// go in (the layout, the region list, the register's total, the company's board).
void prepareRow(const WriterLayout &layout, int row, int listPos, const FieldReader &field,
                const RegionFinder &regions, const QString &totalCount, const QString &plate, PreparedRow *out)
{
    const RowValues value{field, row, listPos};
    out->summary = false;
    if (layout.xhPos != Empty) {
        const QString xh = value(layout.xhPos).trimmed();
        out->summary = std::any_of(layout.summaryRows.begin(), layout.summaryRows.end(),
                                   [&xh](const SummaryRow &s) { return xh == QLatin1String(s.xh); });
        if (out->summary)
            return;
    }
    const HolderFields &h = layout.holder;
    dbHolderDataManage::RowIdentity identity = rowIdentity(h, value);
    dbHolderDataManage::HolderDetail &detail = out->detail;
    detail.certificateId = std::move(identity.certificateId);
    detail.accountName = std::move(identity.accountName);
    detail.address = std::move(identity.address);
    detail.telephone = value(h.telephone);
    detail.postalCode = value(h.postalCode);
    detail.idNumber = std::move(identity.idNumber);
    detail.universalAccount = std::move(identity.universalAccount);
    detail.regionName = regions.regionOf(detail.address);
    out->keys = dbHolderDataManage::identityKeysOf(detail.certificateId, detail.idNumber, detail.accountName,
                                                   detail.universalAccount, detail.address);
    out->category = value(h.category);
    out->type = dbHolderDataManage::classifyHolderType(detail.idNumber, detail.accountName, out->category, plate);
    out->bound.clear();
    dbHolderDataManage::boundHolderDetail(detail, h.columns, &out->bound);
    if (layout.credit)
        return;
    out->bound.addText(detail.idNumber);
    for (size_t i = 0; i < out->raw.size(); ++i) {
        const HoldingColumn &column = layout.holding.columns[i];
        const QString &text = out->raw[i] = value(column.source);
        switch (column.form) {
        case Form::AsIs:
            out->inserted[i] = text;
            break;
        case Form::Integer:
            out->inserted[i] = QString::number(parseIntegerText(text));
            break;
        case Form::Ratio2:
            out->inserted[i] = twoDecimals(parseDecimalText(text));
            break;
        case Form::RatioShort:
            out->inserted[i] = shortRatio(parseDecimalText(text));
            break;
        case Form::RatioOfTotal:
            out->inserted[i] = ratioText(QString::number(parseIntegerText(text)), totalCount, QStringLiteral("0.00"));
            break;
        }
        // The counts and the rank go to numeric and integer columns: a count given in digits is
        // bound as its number.
        if (i == GeneralCount || i == CreditCount || i == TotalCount || i == Rank)
            out->bound.addIntegerText(out->inserted[i]);
        else
            out->bound.addText(out->inserted[i]);
    }
}


} // namespace

void dbHolderDataManage::workOutNaturalPersons(const WriterLayout &layout)
{
    if (layout.naturalPersons == NaturalPersons::Integer) {
        naturalPersonHoldingCount =
            QString::number(parseIntegerText(totalCount) - parseIntegerText(organizationHoldingCount));
        naturalPersonAccountCount =
            QString::number(parseIntegerText(totalAccountCount) - parseIntegerText(organizationAccountCount));
    } else if (layout.naturalPersons == NaturalPersons::FloatingPoint) {
        naturalPersonHoldingCount =
            wholeNumberText(parseDecimalText(totalCount) - parseDecimalText(organizationHoldingCount));
        naturalPersonAccountCount =
            wholeNumberText(parseDecimalText(totalAccountCount) - parseDecimalText(organizationAccountCount));
    }
}

namespace {

// Secondary indexes of the tables a register fills, set aside while the rows go in and built
// again (each by one sort) before anything reads them and before the commit, all inside the
// import's transaction: a rollback brings them back as they were. Worth it only when the
// register brings at least twice as many rows as the table holds: the rebuild reads the whole
// table, and setting aside a large index costs a pass over it too.
// Indexes led by holderId (the writer's own look-ups) and unique ones (constraints) stay.
class DeferredIndexes
{
public:
    bool setAside(int rowCount, QString *error)
    {
        if (rowCount < dbHolderDataManage::indexDeferralMinRows)
            return true;
        for (const char *table : {"holderInfoTable", "holdingDetailTable", "holderTypeTable"}) {
            const QString name = QString::fromLatin1(table);
            QSqlQuery size(g_workDb);
            if (!size.exec(QStringLiteral("SELECT IFNULL(MAX(rowid), 0) FROM ") + name) || !size.next())
                return failed(size, error);
            if (size.value(0).toLongLong() > rowCount / 2)
                continue;
            size.finish();
            QSqlQuery list(g_workDb);
            list.setForwardOnly(true);
            list.prepare(QStringLiteral(
                "SELECT m.name, m.sql FROM sqlite_master m WHERE m.type = 'index' AND m.tbl_name = ? "
                "AND m.sql IS NOT NULL "
                "AND NOT EXISTS (SELECT 1 FROM pragma_index_list(m.tbl_name) l WHERE l.name = m.name AND l.\"unique\") "
                "AND (SELECT c.name FROM pragma_index_info(m.name) c WHERE c.seqno = 0) IS NOT 'holderId' "
                "ORDER BY m.name"));
            list.addBindValue(name);
            if (!list.exec())
                return failed(list, error);
            QVector<QPair<QString, QString>> found;
            while (list.next())
                found.append({list.value(0).toString(), list.value(1).toString()});
            list.finish();
            for (const auto &index : qAsConst(found)) {
                QSqlQuery drop(g_workDb);
                if (!drop.exec(QStringLiteral("DROP INDEX ") + quoted(index.first)))
                    return failed(drop, error);
                m_aside.append(index);
            }
            if (!found.isEmpty())
                m_tables.append(name);
        }
        return true;
    }
    // Builds the indexes set aside again; true when there were none.
    bool restore(QString *error)
    {
        while (!m_aside.isEmpty()) {
            QSqlQuery create(g_workDb);
            if (!create.exec(m_aside.first().second))
                return failed(create, error);
            m_aside.removeFirst();
        }
        return true;
    }
    int count() const { return m_aside.size(); }
    // Whether the indexes of `table` are set aside.
    bool covers(const char *table) const { return m_tables.contains(QLatin1String(table)); }

private:
    static QString quoted(const QString &name)
    {
        return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    }
    static bool failed(const QSqlQuery &q, QString *error)
    {
        *error = QStringLiteral("SQL failed: ") + q.lastQuery().simplified() + QStringLiteral(" | ") + q.lastError().text();
        return false;
    }
    QVector<QPair<QString, QString>> m_aside;
    QStringList m_tables;
};

// The triggers that keep holdingSummaryTable sound, off on the work connection while it lives
// (and on again when it ends), when the database carries those triggers and no others: they
// drop the summary once per row written, where the writer drops it once per kind of change
// (dbHolderDataManage::SummaryUpkeep). Triggers are a setting of the connection, so no
// statement changes the schema and a rollback has nothing to restore.
class SummaryTriggersOff
{
public:
    SummaryTriggersOff() = default;
    SummaryTriggersOff(const SummaryTriggersOff &) = delete;
    SummaryTriggersOff &operator=(const SummaryTriggersOff &) = delete;
    ~SummaryTriggersOff() { end(); }

    // False (with *error) when the triggers cannot be read; true, and nothing turned off, when
    // the database carries no summary trigger or another trigger too (a temporary one among them).
    bool begin(QString *error)
    {
        sqlite3 *db = sqliteHandle(g_workDb);
        if (!db)
            return true;
        QSqlQuery list(g_workDb);
        list.setForwardOnly(true);
        if (!list.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' "
                                      "UNION ALL SELECT '' FROM sqlite_temp_master WHERE type = 'trigger'"))) {
            *error = QStringLiteral("SQL failed: ") + list.lastQuery() + QStringLiteral(" | ") + list.lastError().text();
            return false;
        }
        const QStringList summary = dbHoldingSummary::triggerNames();
        int known = 0;
        while (list.next()) {
            if (!summary.contains(list.value(0).toString()))
                return true;
            ++known;
        }
        int enabled = 0;
        if (known == 0 || sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, -1, &enabled) != SQLITE_OK || !enabled)
            return true;
        if (sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, &enabled) == SQLITE_OK && !enabled)
            m_db = db;
        return true;
    }
    bool active() const { return m_db != nullptr; }
    void end()
    {
        if (!m_db)
            return;
        int enabled = 0;
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 1, &enabled);
        m_db = nullptr;
    }

private:
    sqlite3 *m_db = nullptr;
};

} // namespace

int dbHolderDataManage::indexDeferralMinRows = 50000;

QString dbHolderDataManage::registerDateText(const QString &text)
{
    const QString t = text.trimmed();
    for (const char *format : {"yyyy-MM-dd", "yyyyMMdd"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(format));
        if (d.isValid())
            return d.toString(QStringLiteral("yyyy-MM-dd"));
    }
    return QString();
}

QString dbHolderDataManage::cleanAccountName(const QString &name)
{
    if (name.startsWith(QLatin1String("*#")) || name.startsWith(QLatin1String("#*")))
        return name.mid(2).trimmed();
    if (name.startsWith(QLatin1Char('#')) || name.startsWith(QLatin1Char('*')))
        return name.mid(1).trimmed();
    return name;
}

int dbHolderDataManage::writeRegister(const WriterLayout &layout, int rowCount, const FieldReader &field, bool hadData,
                                      const QString &date, const QString &stockCode)
{
    if (layout.credit)
        Logger::instance()->write(LOG_INFO, QStringLiteral(__FILE__), __LINE__, QString::fromLatin1(layout.name),
                                  LOG_TAG_START, "Param:%d,%s,%s", rowCount, date.toUtf8().constData(),
                                  stockCode.toUtf8().constData());
    else
        Logger::instance()->write(LOG_INFO, QStringLiteral(__FILE__), __LINE__, QString::fromLatin1(layout.name),
                                  LOG_TAG_START, "Param:%d,%d,%s,%s", rowCount, hadData ? 1 : 0,
                                  date.toUtf8().constData(), stockCode.toUtf8().constData());
    m_lastError.clear();
    m_failureKind = dbfailure::Kind::None;
    m_refusalReason.clear();

    // 1. The register date, and what the summary rows carry. Nothing is touched before the
    //    register has proved to have a date.
    registerDate = registerDateText(date);
    if (registerDate.isEmpty()) {
        refuseRegister(QStringLiteral("名册日期“%1”无效").arg(date),
                       QStringLiteral("%1: refused, no valid register date (\"%2\")").arg(QLatin1String(layout.name), date));
        return 0;
    }
    // The holdings the register lists (its holder rows' total column), which its own total
    // cannot be below.
    const bool ownTotal = carriesOwnTotal(layout);
    const int holdingPos = layout.holding.columns[TotalCount].source;
    HoldingSum listed;
    if (layout.xhPos != Empty) {
        QVector<bool> seen(layout.summaryRows.size(), false);
        for (int r = 0; r < rowCount; ++r) {
            const QString xh = field(r, layout.xhPos).trimmed();
            bool summary = false;
            for (int k = 0; k < layout.summaryRows.size(); ++k) {
                const SummaryRow &rule = layout.summaryRows.at(k);
                if (xh != QLatin1String(rule.xh))
                    continue;
                summary = true;
                const QString rowDate = field(r, rule.datePos).trimmed();
                if (rule.required && rowDate.isEmpty()) {
                    refuseRegister(QStringLiteral("序号为%1的汇总行没有名册日期").arg(xh),
                                   QStringLiteral("%1: refused, the summary row %2 carries no register date")
                                       .arg(QLatin1String(layout.name), xh));
                    return 0;
                }
                if (!rowDate.isEmpty() && registerDateText(rowDate) != registerDate) {
                    refuseRegister(QStringLiteral("序号为%1的汇总行日期“%2”与名册日期“%3”不一致").arg(xh, rowDate, date),
                                   QStringLiteral("%1: refused, summary row %2 is dated \"%3\", the register \"%4\"")
                                       .arg(QLatin1String(layout.name), xh, rowDate, date));
                    return 0;
                }
                seen[k] = true;
                for (const Assign &a : rule.assigns)
                    this->*(a.member) = field(r, a.pos).trimmed();
            }
            if (ownTotal && !summary && holdingPos >= 0)
                listed.add(field(r, holdingPos));
        }
        for (int k = 0; k < layout.summaryRows.size(); ++k) {
            if (layout.summaryRows.at(k).required && !seen.at(k)) {
                const QString xh = QLatin1String(layout.summaryRows.at(k).xh);
                refuseRegister(QStringLiteral("缺少序号为%1的汇总行").arg(xh),
                               QStringLiteral("%1: refused, the summary row %2 with the register date is missing")
                                   .arg(QLatin1String(layout.name), xh));
                return 0;
            }
        }
        workOutNaturalPersons(layout);
    }
    const bool closingRow = layout.extent == Extent::AllButLast || layout.extent == Extent::TopNButLast;
    if (closingRow && rowCount == 0) {
        refuseRegister(QStringLiteral("名册没有汇总行"),
                       QStringLiteral("%1: refused, the register has no closing row").arg(QLatin1String(layout.name)));
        return 0;
    }
    for (const Assign &a : layout.closingRow)
        this->*(a.member) = field(rowCount - 1, a.pos);
    if (closingRow || layout.credit)
        totalConfirmFlg = false;

    // The register's own total: the base of every ratio of the date. Below the holdings it
    // lists it is wrong, and the register is refused; none at all (or 0) is looked up as for a
    // register that carries none, or the register is refused where no question about the
    // totals follows its import (the merged import).
    WriterLayout withoutOwnTotal;
    const WriterLayout *steps = &layout;
    if (ownTotal) {
        if (closingRow && holdingPos >= 0)
            for (int r = 0; r + 1 < rowCount; ++r)
                listed.add(field(r, holdingPos));
        const double total = parseDecimalText(totalCount);
        if (total > 0 && double(listed.value) > total) {
            refuseRegister(QStringLiteral("所记的证券总数量为%1股，少于所列持有人合计持有的%2股")
                               .arg(groupedCount(total), groupedCount(double(listed.value))),
                           QStringLiteral("%1: refused, the register's total %2 is below its holders' sum %3")
                               .arg(QLatin1String(layout.name), totalCount)
                               .arg(listed.value));
            return 0;
        }
        if (total <= 0) {
            if (layout.merged) {
                refuseRegister(totalCount.isEmpty()
                                   ? QStringLiteral("没有记载证券总数量，无法计算持股比例")
                                   : QStringLiteral("所记的证券总数量为“%1”，无法计算持股比例").arg(totalCount),
                               QStringLiteral("%1: refused, the register's total is \"%2\"")
                                   .arg(QLatin1String(layout.name), totalCount));
                return 0;
            }
            LOG_PROCESS("Total:\"%s\" is no total, looked up", totalCount.toUtf8().constData());
            withoutOwnTotal = layout;
            withoutOwnTotal.ownTotalMissing = true;
            steps = &withoutOwnTotal;
        }
    }

    // 2. - 4. in one transaction.
    if (!writeRegisterSteps(*steps, rowCount, field, hadData, stockCode))
        return 0;
    Logger::instance()->write(LOG_INFO, QStringLiteral(__FILE__), __LINE__, QString::fromLatin1(layout.name),
                              LOG_TAG_END, "%s", "");
    return 1;
}

bool dbHolderDataManage::refuseRegister(const QString &reason, const QString &logText)
{
    m_refusalReason = reason;
    return fail(logText, dbfailure::Kind::None);
}

bool dbHolderDataManage::writeRegisterSteps(const WriterLayout &layout, int rowCount, const FieldReader &field,
                                            bool hadData, const QString &stockCode)
{
    ImportScope scope(this);
    if (!scope.isActive())
        return false;

    // The date's A/B pairing, then what an earlier import of the date left behind (its
    // controlling-holder marks are kept aside first).
    if (!dissolveDateMatch(registerDate, stockCode))
        return false;
    if (!layout.credit && !loadReplacedDateControllers(stockCode))
        return false;
    if (layout.credit) {
        if (!purgeCreditDate(registerDate, stockCode, layout.fileTypePatterns))
            return false;
    } else if (!purgeDate(registerDate, stockCode, layout.fileTypePatterns, hadData)) {
        return false;
    }
    m_creditRowHolders.clear();

    // The previous period's controlling holders of this stock, and the totals that the
    // register itself does not carry.
    if (!layout.credit && !loadPreviousControllingHolders(stockCode))
        return false;
    if (!lookupStoredTotals(layout, stockCode))
        return false;
    if (layout.ownTotalMissing)
        workOutNaturalPersons(layout); // of the total looked up

    // The rows, the way their holders are looked up, holder ids and the region list.
    int visited = rowCount;
    if (layout.extent == Extent::AllButLast)
        visited = rowCount - 1;
    else if (layout.extent == Extent::TopNButLast)
        visited = qMax(0, qMin(maxHolderCount(), rowCount - 1));
    else if (layout.extent == Extent::TopN)
        visited = qMax(0, qMin(maxHolderCount(), rowCount));
    bool byKeys = false;
    if (!prepareIdentityLookups(layout, rowCount, visited, field, &byKeys))
        return false;
    RegionList regionList;
    QString regionError;
    if (!loadRegions(&regionList.items, &regionError))
        return fail(regionError);
    const RegionFinder regions(regionList.items);

    qint64 creditSum = 0;
    int holderRows = 0;
    // The rows of the date already stored are known before the indexes go.
    DeferredIndexes deferred;
    QString indexError;
    if ((!layout.credit && !ensureHoldingRowsOfDate(stockCode)) || !deferred.setAside(visited, &indexError))
        return indexError.isEmpty() ? false : fail(indexError);
    // Rows appended to tables without their secondary indexes need no large page cache: the
    // pages are written out as they fill, and the rows' memory stays bounded. Nor do the rows of
    // a register into a company holding more identities than it has rows: they touch the stored
    // indexes at random places, and a cache that kept those pages would grow with the company.
    if ((deferred.count() > 0 || byKeys) && !scope.setCacheKiB(kDeferredCacheKiB))
        return fail(QStringLiteral("cannot set the page cache of the import"));
    // Type rows wait for the end of the rows where the type table keeps its indexes (a set-aside
    // index is rebuilt by one sort anyway).
    holdTypeRows(!deferred.covers("holderTypeTable"), visited);
    // The summary triggers rest while the rows go in; what the rows make stale goes as they would
    // have it go.
    SummaryTriggersOff triggersOff;
    QString triggerError;
    if (!triggersOff.begin(&triggerError))
        return fail(triggerError);
    struct UpkeepEnd
    {
        SummaryUpkeep &upkeep;
        ~UpkeepEnd() { upkeep = SummaryUpkeep(); }
    } upkeepEnd{m_summary};
    m_summary = SummaryUpkeep();
    m_summary.active = triggersOff.active();
    const QString plate = g_appConfig ? g_appConfig->belongsPlate : QString();
    const QString total = totalCount;
    // A written row's texts are given up off this thread, a stretch behind (summary rows are kept).
    std::function<void(int, const PreparedRow &)> written;
    if (releaseWrittenRows)
        written = [&](int k, const PreparedRow &prepared) {
            if (!prepared.summary)
                field.release(visitedRow(layout, rowCount, k));
        };
    RowsAhead<PreparedRow> ahead(
        visited,
        [&](int k, PreparedRow *out) {
            const int row = visitedRow(layout, rowCount, k);
            prepareRow(layout, row, row + 1, field, regions, total, plate, out);
        },
        written);
    for (int k = 0; k < visited; ++k) {
        const int row = visitedRow(layout, rowCount, k);
        reportRowProgress(k + 1, visited);
        const PreparedRow &prepared = ahead.at(k);
        if (prepared.summary)
            continue;
        // The rows ahead were made on another thread, and the next row's look-ups read the
        // identity indexes at random places: their memory is fetched while this row goes in,
        // the row after next itself, then what the next row's members point to.
        if (const PreparedRow *later = ahead.peek(k + 2)) {
            const char *bytes = reinterpret_cast<const char *>(later);
            for (size_t at = 0; at < sizeof(PreparedRow); at += 64)
                __builtin_prefetch(bytes + at);
        }
        if (const PreparedRow *next = ahead.peek(k + 1)) {
            prefetchIdentity(next->keys);
            next->bound.prefetch();
            // The identity's texts are shared by the rows the look-ups keep: each copy writes
            // the text's count.
            const dbHolderDataManage::HolderDetail &d = next->detail;
            for (const QString *text : {&d.certificateId, &d.accountName, &d.idNumber, &d.universalAccount, &d.address})
                __builtin_prefetch(const_cast<QString *>(text)->data_ptr(), 1);
        }
        if (!writeHolderRow(layout, prepared, row, row + 1, field, stockCode, &creditSum))
            return false;
        // The texts of the rows written so far lie together in the heap: their pages go back to
        // the system instead of waiting for reuse.
        if (releaseWrittenRows && (k + 1) % kTrimStep == 0)
            giveBackFreedMemory();
        ++holderRows;
    }
    ahead.finish();
    if (layout.credit) {
        creditAccountCount = QString::number(holderRows);
        creditHoldingCount = QString::number(creditSum);
    }

    if (!writeHeldTypeRows() || !releaseLookups())
        return false;
    triggersOff.end();
    if (!finishSummaryUpkeep(stockCode))
        return false;
    if (releaseWrittenRows)
        giveBackFreedMemory();
    emit finishingStep();
    SqliteProgressTicks ticks(g_workDb, kFinishingTickInstructions, [this] { emit finishingStep(); });
    if (!deferred.restore(&indexError))
        return fail(indexError);
    // Totals, file row, controlling holders.
    if (!makeHoldingTotalInfoTableData(stockCode) || !makeAnalyzeFileTableData(stockCode, QString()))
        return false;
    if (!layout.credit && !setControllingHolder(stockCode))
        return false;
    return scope.commit();
}

bool dbHolderDataManage::purgeCreditDate(const QString &date, const QString &stockCode, const QStringList &patterns)
{
    // Holders whose one and only detail row (holding or credit, any date and stock) is a
    // credit row of this date lose their details; then the date's credit rows go.
    const QString inSet = QStringLiteral(" IN (SELECT holderId FROM temp.lumoPurgeHolders)");
    endImport();
    return fillPurgeSet(QStringLiteral("SELECT holderId FROM creditDetailTable WHERE currentAnalyzeDate = ? "
                                       "AND stockCode = ? AND holderId IS NOT NULL AND holderId <> 0"),
                        {date, stockCode})
        && execSql(QStringLiteral("DELETE FROM temp.lumoPurgeHolders WHERE holderId IN (SELECT holderId FROM "
                                  "creditDetailTable WHERE holderId")
                       + inSet
                       + QStringLiteral(" GROUP BY holderId HAVING COUNT(*) > 1) OR holderId IN (SELECT holderId "
                                        "FROM holdingDetailTable WHERE holderId")
                       + inSet + QStringLiteral(")"))
        && removePurgedHolders(false, stockCode)
        && execSql(QStringLiteral("DELETE FROM creditDetailTable WHERE currentAnalyzeDate = ? AND stockCode = ?"),
                   {date, stockCode})
        && purgeDate(date, stockCode, patterns, false);
}

bool dbHolderDataManage::lookupStoredTotals(const WriterLayout &layout, const QString &stockCode)
{
    if (layout.lookup == StoredLookup::None && !layout.ownTotalMissing)
        return true;
    QSqlQuery stored = prepare(QStringLiteral("SELECT totalCount, totalAccountCount FROM holdingTotalInfoTable "
                                              "WHERE currentAnalyzeDate = ? AND stockCode = ?"));
    stored.bindValue(0, registerDate);
    stored.bindValue(1, stockCode);
    if (!exec(stored))
        return false;
    const bool found = stored.next();
    const QVariant storedTotal = found ? stored.value(0) : QVariant();
    const QVariant storedAccounts = found ? stored.value(1) : QVariant();
    stored.finish();

    if (layout.lookup == StoredLookup::Accounts || layout.lookup == StoredLookup::CreditTotalAndAccounts)
        totalAccountCount = found && !storedAccounts.isNull() ? storedAccounts.toString() : QStringLiteral("0");
    if (layout.lookup == StoredLookup::Accounts && !layout.ownTotalMissing)
        return true;

    // A stored total that is no positive number counts as missing.
    totalCount = found && parseDecimalText(storedTotal.toString()) > 0 ? storedTotal.toString() : QStringLiteral("0");
    if (totalCount != QLatin1String("0"))
        return true;
    QSqlQuery capital = prepare(QStringLiteral("SELECT totalCount * 10000, totalBCount * 10000 FROM systemBaseInfoTable"));
    if (!exec(capital))
        return false;
    if (!capital.next())
        return layout.ownTotalMissing ? refuseWithoutTotal(layout) : true; // else the ratios become "0", nothing to confirm
    auto shares = [](const QVariant &v) {
        const double d = v.toDouble();
        return std::isfinite(d) && std::fabs(d) < 9.2e18 ? qRound64(d) : qint64(0);
    };
    const qint64 a = shares(capital.value(0));
    const qint64 b = shares(capital.value(1));
    capital.finish();
    const QString current = g_appConfig ? g_appConfig->currentStockCode : QString();
    if (g_appConfig && current == g_appConfig->aShareCode)
        totalCount = QString::number(a);
    else if (g_appConfig && current == g_appConfig->bShareCode)
        totalCount = QString::number(b);
    else
        totalCount = QString::number(a + b);
    if (layout.ownTotalMissing && parseIntegerText(totalCount) <= 0)
        return refuseWithoutTotal(layout);
    totalConfirmFlg = true;
    return true;
}

bool dbHolderDataManage::refuseWithoutTotal(const WriterLayout &layout)
{
    return refuseRegister(QStringLiteral("没有记载证券总数量，公司也没有登记股本，无法计算持股比例"),
                          QStringLiteral("%1: refused, no total in the register, none stored, no share capital")
                              .arg(QLatin1String(layout.name)));
}

bool dbHolderDataManage::prepareIdentityLookups(const WriterLayout &layout, int rowCount, int visited,
                                                const FieldReader &field, bool *byKeys)
{
    if (!lookUpByRegisterKeys(visited, byKeys))
        return false;
    if (!*byKeys)
        return setMaxHolderId(); // the rest loads whole as the rows first ask for it
    // In the order of their ID numbers: the look-ups by ID number (and by certificate id, where
    // that is the ID number) then meet the stored rows in the order of their indexes, one pass
    // over the index pages instead of a page at random per register row.
    std::vector<std::pair<quint64, int>> order(size_t(qMax(visited, 0))); // the ID number's packed start, the row
    workInSlices(int(order.size()), sliceThreadsFor(visited), [&](int, int first, int end) {
        for (int k = first; k < end; ++k) {
            const int row = visitedRow(layout, rowCount, k);
            order[size_t(k)] = {orderPrefix(RowValues{field, row, row + 1}(layout.holder.idNumber)), row};
        }
    });
    std::sort(order.begin(), order.end());
    // Every look-up that reads the keys runs now; their memory goes before the first row.
    const registerkeys::Attachment keys(g_workDb, int(order.size()), [&](int k, BoundValues *out) {
        const int row = order[size_t(k)].second;
        return registerKeysOf(rowIdentity(layout.holder, RowValues{field, row, row + 1}), out);
    });
    if (!keys.attached())
        return fail(QStringLiteral("cannot read the register's look-up keys"));
    return setMaxHolderId() && ensureTypedIdentities() && ensureWaitingGroupMembers();
}

bool dbHolderDataManage::writeHolderRow(const WriterLayout &layout, const PreparedRow &prepared, int row, int listPos,
                                        const FieldReader &field, const QString &stockCode, qint64 *creditSum)
{
    const RowValues value{field, row, listPos};
    const HolderFields &h = layout.holder;

    // Identity.
    const HolderDetail &detail = prepared.detail;
    const QString &certificateId = detail.certificateId;
    const QString &accountName = detail.accountName;
    const QString &idNumber = detail.idNumber;
    const qint64 holderId = getHolderId(certificateId, idNumber, accountName, detail.universalAccount, prepared.keys);
    if (holderId == 0)
        return false;
    currentHolderId = holderId;

    // Details, type, group memberships waiting for the holder.
    if (!saveHolderInfo(detail, h.columns, &prepared.bound, &prepared.keys)
        || !makeHolderTypeTableData(certificateId, accountName, prepared.type, prepared.keys.type)
        || !updateGroupDetailHolderId(holderId, certificateId, accountName))
        return false;

    if (layout.credit) {
        const CreditLayout &c = layout.creditRow;
        const QStringList values = {certificateId,    idNumber,           accountName,       value(c.creditAccount),
                                    value(c.securitiesCode), value(c.securitiesName), value(c.count), value(c.ratio),
                                    value(c.generalCount), value(c.rank)};
        if (!saveCreditRow(layout, values, stockCode))
            return false;
        *creditSum += parseIntegerText(value(c.count));
    } else if (!saveRegisterHolding(layout, prepared, stockCode)) {
        return false;
    }
    return deleteIndicatorAndLabelByHolderId(holderId);
}

bool dbHolderDataManage::saveRegisterHolding(const WriterLayout &layout, const PreparedRow &prepared,
                                             const QString &stockCode)
{
    const QString *raw = prepared.raw.data();
    const QString *inserted = prepared.inserted.data();
    const BoundValues &bound = prepared.bound;
    if (!ensureHoldingRowsOfDate(stockCode))
        return false;

    if (!m_cache->holdingHolders.contains(currentHolderId)) {
        SqliteStatement *q = rowStatement(
            "writer.holding.insert",
            QStringLiteral("INSERT INTO holdingDetailTable (certificateId, IDNumber, accountName, currentAnalyzeDate, "
                           "stockCode, generalAccount, generalHoldingCount, creditAccount, creditHoldingCount, "
                           "totalCount, totalRatio, periodBigHoldingFlg, executivesPositionName, currentRank, holderId) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0', ?, ?, ?)"));
        if (!q)
            return false;
        // Positions count from 1; a null text is bound as the empty text. The counts and the
        // rank go to numeric and integer columns: a count given in digits is bound as its number.
        q->bindValue(1, bound, BoundCertificateId);
        q->bindValue(2, bound, PreparedRow::kBoundHoldingIdNumber);
        q->bindValue(3, bound, BoundAccountName);
        q->bindText(4, registerDate);
        q->bindText(5, stockCode);
        for (int i = 0; i < HoldingColumns; ++i) {
            if (i != Rank)
                q->bindValue(6 + i, bound, PreparedRow::kBoundHolding + i);
        }
        q->bindText(12, executivePosition(prepared.detail.accountName));
        q->bindValue(13, bound, PreparedRow::kBoundHolding + Rank);
        q->bindInt64(14, currentHolderId);
        if (!execRow(q) || !summaryHoldingChanged(stockCode))
            return false;
        m_cache->holdingHolders.insert(currentHolderId);
        return true;
    }

    // A further row of a holder that already holds at the date: merged column by column.
    QVariantList stored;
    if (!readRowOfDate("writer.holding.read",
                       QStringLiteral("SELECT generalAccount, generalHoldingCount, creditAccount, creditHoldingCount, "
                                      "totalCount, totalRatio, currentRank FROM holdingDetailTable "
                                      "WHERE holderId = ? AND currentAnalyzeDate = ? AND stockCode = ?"),
                       stockCode, HoldingColumns, &stored))
        return false;

    const bool integer = layout.holding.arithmetic == CountArithmetic::Integer64;
    QVariantList merged;
    for (int i = 0; i < HoldingColumns; ++i) {
        const QString &text = raw[i];
        switch (layout.holding.columns[size_t(i)].merge) {
        case Merge::Keep:
            merged << stored.at(i);
            break;
        case Merge::Join:
            merged << joinAccounts(stored.at(i).toString(), text);
            break;
        case Merge::Add:
            merged << (integer ? QString::number(storedInteger(stored.at(i)) + parseIntegerText(text))
                               : wholeNumberText(storedDecimal(stored.at(i)) + parseDecimalText(text)));
            break;
        case Merge::AddRatio2:
            merged << twoDecimals(storedDecimal(stored.at(i)) + parseDecimalText(text));
            break;
        case Merge::AddRatioShort:
            merged << shortRatio(storedDecimal(stored.at(i)) + parseDecimalText(text));
            break;
        case Merge::SameAsGeneral:
            merged << merged.at(GeneralCount);
            break;
        case Merge::RatioOfTotal:
            merged << ratioText(merged.at(TotalCount).toString(), totalCount, QStringLiteral("0.00"));
            break;
        case Merge::Replace:
            merged << inserted[i];
            break;
        }
    }
    QSqlQuery *q = cachedQuery(
        "writer.holding.merge",
        QStringLiteral("UPDATE holdingDetailTable SET generalAccount = ?, generalHoldingCount = ?, creditAccount = ?, "
                       "creditHoldingCount = ?, totalCount = ?, totalRatio = ?, currentRank = ? "
                       "WHERE holderId = ? AND currentAnalyzeDate = ? AND stockCode = ?"));
    if (!q)
        return false;
    for (int i = 0; i < HoldingColumns; ++i)
        q->bindValue(i, merged.at(i));
    q->bindValue(7, QVariant::fromValue<qlonglong>(currentHolderId));
    q->bindValue(8, registerDate);
    q->bindValue(9, stockCode);
    return exec(*q) && summaryHoldingChanged(stockCode);
}

bool dbHolderDataManage::saveCreditRow(const WriterLayout &layout, const QStringList &v, const QString &stockCode)
{
    enum { Certificate, IdNumber, Name, Account, SecuritiesCode, SecuritiesName, Count, Ratio, General, RankText };
    const CreditLayout &c = layout.creditRow;
    const QString &total = totalCount;
    auto ratio = [&total](const QString &count) { return ratioText(count, total, QStringLiteral("0")); };
    const QVariant holderId = QVariant::fromValue<qlonglong>(currentHolderId);

    if (!m_creditRowHolders.contains(currentHolderId)) {
        QSqlQuery *q = cachedQuery(
            "writer.credit.insert",
            QStringLiteral("INSERT INTO creditDetailTable (certificateId, creditAccountName, currentAnalyzeDate, "
                           "stockCode, creditHoldingCount, creditHoldingRatio, generalHoldingCount, "
                           "generalHoldingRatio, totalCount, totalRatio, executivesPositionName, currentCreditRank, "
                           "IDNumber, creditAccount, holderId, securitiesCode, securitiesName) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        if (!q)
            return false;
        const double sum = parseDecimalText(v.at(General)) + parseDecimalText(v.at(Count));
        const QString totalText = c.totalAsNumber ? wholeNumberText(sum) : v.at(Count);
        q->bindValue(0, textOrEmpty(v.at(Certificate)));
        q->bindValue(1, textOrEmpty(v.at(Name)));
        q->bindValue(2, registerDate);
        q->bindValue(3, stockCode);
        q->bindValue(4, textOrEmpty(v.at(Count)));
        q->bindValue(5, c.ratio >= 0 ? textOrEmpty(v.at(Ratio)) : ratio(v.at(Count)));
        q->bindValue(6, textOrEmpty(v.at(General)));
        q->bindValue(7, c.keepGeneral ? QStringLiteral("") : ratio(v.at(General)));
        q->bindValue(8, c.totalAsNumber ? QVariant(std::isfinite(sum) ? sum : 0.0) : QVariant(textOrEmpty(totalText)));
        q->bindValue(9, ratio(totalText));
        q->bindValue(10, textOrEmpty(executivePosition(v.at(Name))));
        q->bindValue(11, c.rank == ListPos ? QVariant(v.at(RankText).toInt()) : QVariant(textOrEmpty(v.at(RankText))));
        q->bindValue(12, textOrEmpty(v.at(IdNumber)));
        q->bindValue(13, textOrEmpty(v.at(Account)));
        q->bindValue(14, holderId);
        q->bindValue(15, textOrEmpty(v.at(SecuritiesCode)));
        q->bindValue(16, textOrEmpty(v.at(SecuritiesName)));
        if (!exec(*q))
            return false;
        m_creditRowHolders.insert(currentHolderId);
        return true;
    }

    // The same holder with a further credit account: counts added, ratios worked out again;
    // rank, collateral account and position of the first account stay.
    QVariantList stored;
    if (!readRowOfDate("writer.credit.read",
                       QStringLiteral("SELECT creditHoldingCount, creditHoldingRatio, generalHoldingCount, "
                                      "generalHoldingRatio, creditAccount FROM creditDetailTable "
                                      "WHERE holderId = ? AND currentAnalyzeDate = ? AND stockCode = ?"),
                       stockCode, 5, &stored))
        return false;
    const QVariant &storedCredit = stored.at(0);
    const QVariant &storedCreditRatio = stored.at(1);
    const QVariant &storedGeneral = stored.at(2);
    const QVariant &storedGeneralRatio = stored.at(3);
    const QString storedAccount = stored.at(4).toString();

    auto add = [&c](const QVariant &stored, const QString &text) {
        return c.floatCounts ? wholeNumberText(storedDecimal(stored) + parseDecimalText(text))
                             : QString::number(storedInteger(stored) + parseIntegerText(text));
    };
    const QString credit = add(storedCredit, v.at(Count));
    const QVariant creditRatio = c.ratio >= 0
        ? QVariant(twoDecimals(storedDecimal(storedCreditRatio) + parseDecimalText(v.at(Ratio))))
        : QVariant(ratio(credit));
    const QVariant general = c.keepGeneral ? storedGeneral : QVariant(add(storedGeneral, v.at(General)));
    const QVariant generalRatio = c.keepGeneral ? storedGeneralRatio : QVariant(ratio(general.toString()));
    const double sum = parseDecimalText(credit) + storedDecimal(general);
    const QVariant mergedTotal = c.totalAsNumber ? QVariant(std::isfinite(sum) ? sum : 0.0) : QVariant(credit);
    const QString totalText = c.totalAsNumber ? wholeNumberText(sum) : credit;

    QSqlQuery *q = cachedQuery(
        "writer.credit.merge",
        QStringLiteral("UPDATE creditDetailTable SET creditHoldingCount = ?, creditHoldingRatio = ?, "
                       "generalHoldingCount = ?, generalHoldingRatio = ?, totalCount = ?, totalRatio = ?, "
                       "creditAccount = ? WHERE holderId = ? AND currentAnalyzeDate = ? AND stockCode = ?"));
    if (!q)
        return false;
    q->bindValue(0, credit);
    q->bindValue(1, creditRatio);
    q->bindValue(2, general);
    q->bindValue(3, generalRatio);
    q->bindValue(4, mergedTotal);
    q->bindValue(5, ratio(totalText));
    q->bindValue(6, joinAccounts(storedAccount, v.at(Account)));
    q->bindValue(7, holderId);
    q->bindValue(8, registerDate);
    q->bindValue(9, stockCode);
    return exec(*q);
}

bool dbHolderDataManage::readRowOfDate(const char *key, const QString &sql, const QString &stockCode, int columns,
                                       QVariantList *out)
{
    QSqlQuery *read = cachedQuery(key, sql);
    if (!read)
        return false;
    read->bindValue(0, QVariant::fromValue<qlonglong>(currentHolderId));
    read->bindValue(1, registerDate);
    read->bindValue(2, stockCode);
    if (!exec(*read))
        return false;
    if (!read->next()) {
        read->finish();
        return fail(QStringLiteral("the row of holder %1 vanished during the import").arg(currentHolderId));
    }
    for (int i = 0; i < columns; ++i)
        out->append(read->value(i));
    read->finish();
    return true;
}
