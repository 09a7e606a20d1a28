/*
 * Lists holders from the work database and stores product rows for them in fundProductInfoTable.
 * Rows arrive in two strengths: provisional ones, which never displace a row already there, and
 * answers, which replace it. Both saves copy the caller's objects first and pass a lambda to
 * runServiceWrite; the writer inside opens its own transaction and commits only after the last row
 * went through, so a batch is stored whole or not at all.
 */
#include "dbfundproductinfotable.h"

#include "common/Logger.h"
#include "common/constants.h"
#include "dbtransaction.h"
#include "servicedbtransaction.h"

#include <QSqlQuery>
#include <QVariant>
#include <QVector>

namespace {

// Begins with a space and INTO so that each writer can put its own verb in front, INSERT OR IGNORE
// or INSERT OR REPLACE. The placeholders have to match the names in bindRecord.
const char *const kInsertColumns =
    " INTO fundProductInfoTable (holderId, accountName, companyName, companyCode, securitycode, securityname, "
    "securitytype, fmanager, paramchName, othername) VALUES (:holderId, :accountName, :companyName, :companyCode, "
    ":securitycode, :securityname, :securitytype, :fmanager, :paramchName, :othername)";

// Takes the category apart from the record because the writers differ: provisional rows store
// paramchName as given, answers store its normalised form.
void bindRecord(QSqlQuery &q, const QCOM_FundProductInfo &r, const QString &category)
{
    q.bindValue(QStringLiteral(":holderId"), textOrNull(r.holderId));
    q.bindValue(QStringLiteral(":accountName"), textOrNull(r.accountName));
    q.bindValue(QStringLiteral(":companyName"), textOrNull(r.companyName));
    q.bindValue(QStringLiteral(":companyCode"), textOrNull(r.companyCode));
    q.bindValue(QStringLiteral(":securitycode"), textOrNull(r.securitycode));
    q.bindValue(QStringLiteral(":securityname"), textOrNull(r.securityname));
    q.bindValue(QStringLiteral(":securitytype"), textOrNull(r.securitytype));
    q.bindValue(QStringLiteral(":fmanager"), textOrNull(r.fmanager));
    q.bindValue(QStringLiteral(":paramchName"), textOrNull(category));
    q.bindValue(QStringLiteral(":othername"), textOrNull(r.othername));
}

} // namespace

dbFundProductInfoTable::dbFundProductInfoTable(QObject *parent)
    : QObject(parent)
{
}

QList<QCOM_FundProductInfo *> dbFundProductInfoTable::getAllHolderInfo()
{
    QList<QCOM_FundProductInfo *> out;
    QSqlQuery q(serviceWorkDb());
    // A holder needs at least one type row other than 02 and 29: with types 02 and 05 it is listed
    // through 05, and without a type row the inner join drops it. DISTINCT folds several matching
    // types into one line.
    if (prepareLogged(q, QStringLiteral("SELECT DISTINCT h.holderId, h.accountName FROM holderInfoTable h "
                                        "INNER JOIN holderTypeTable t ON t.holderId = h.holderId AND t.accountName = h.accountName "
                                        "WHERE t.holderTypeCode <> '02' AND t.holderTypeCode <> '29'"))
        && execLogged(q)) {
        while (q.next()) {
            // Only holderId and accountName are filled. The object has no parent, so the receiver
            // of the list has to delete it.
            auto *r = new QCOM_FundProductInfo;
            r->holderId = q.value(0).toString();
            r->accountName = q.value(1).toString();
            out.append(r);
        }
    }
    return out;
}

QList<QCOM_FundProductInfo *> dbFundProductInfoTable::getHolderInfo()
{
    return getAllHolderInfo();
}

namespace {

// Dereferences each pointer, so the list must hold no null. The value copies let a postponed write
// run after the caller has deleted its objects.
QVector<QCOM_FundProductInfo> copies(const QList<QCOM_FundProductInfo *> &items)
{
    QVector<QCOM_FundProductInfo> out;
    out.reserve(items.size());
    for (const QCOM_FundProductInfo *r : items)
        out.append(*r);
    return out;
}

bool writeProvisionalRows(const QVector<QCOM_FundProductInfo> &items)
{
    DbTransaction tx(serviceWorkDb());
    QSqlQuery q(serviceWorkDb());
    if (!tx.isActive() || !prepareLogged(q, QStringLiteral("INSERT OR IGNORE") + QLatin1String(kInsertColumns)))
        return false;
    for (const QCOM_FundProductInfo &r : items) {
        bindRecord(q, r, r.paramchName);
        if (!execLogged(q))
            return false;
    }
    return tx.commit();
}

bool writeAnswers(const QVector<QCOM_FundProductInfo> &items)
{
    DbTransaction tx(serviceWorkDb());
    QSqlQuery count(serviceWorkDb());
    QSqlQuery q(serviceWorkDb());
    if (!tx.isActive()
        || !prepareLogged(count, QStringLiteral("SELECT COUNT(*) FROM holderInfoTable WHERE holderId = :holderId AND accountName = :accountName"))
        || !prepareLogged(q, QStringLiteral("INSERT OR REPLACE") + QLatin1String(kInsertColumns)))
        return false;
    for (const QCOM_FundProductInfo &r : items) {
        count.bindValue(QStringLiteral(":holderId"), r.holderId);
        count.bindValue(QStringLiteral(":accountName"), r.accountName);
        // COUNT(*) yields one row even for an unknown holder, so a missing row means failure here,
        // while a count of 0 merely skips this answer.
        if (!execLogged(count) || !count.next())
            return false;
        if (count.value(0).toInt() == 0)
            continue; // the holder was removed meanwhile
        bindRecord(q, r, dbFundProductInfoTable::normaliseCategory(r.paramchName));
        if (!execLogged(q))
            return false;
    }
    return tx.commit();
}

} // namespace

int dbFundProductInfoTable::preSaveFundProductInfo(const QList<QCOM_FundProductInfo *> &items)
{
    const QVector<QCOM_FundProductInfo> rows = copies(items);
    return runServiceWrite(QStringLiteral("fundProductInfoTable (provisional)"), [rows] { return writeProvisionalRows(rows); })
        ? 1 : 0;
}

QString dbFundProductInfoTable::normaliseCategory(const QString &p)
{
    // Matches the whole text only, so 财务公司 becomes 其他 while an unlisted or empty category passes
    // through unchanged. No result is itself a left-hand entry, so normalising twice gives the
    // same text.
    static const QList<QPair<QString, QString>> table = {
        {QStringLiteral("信托公司"), QStringLiteral("信托")},     {QStringLiteral("财务公司"), QStringLiteral("其他")},
        {QStringLiteral("资产管理公司"), QStringLiteral("资管公司")}, {QStringLiteral("保险公司"), QStringLiteral("保险")},
        {QStringLiteral("中介机构"), QStringLiteral("其他")},     {QStringLiteral("基金公司"), QStringLiteral("基金")},
        {QStringLiteral("证券公司"), QStringLiteral("证券")},     {QStringLiteral("社保"), QStringLiteral("其他")},
        {QStringLiteral("政府机构"), QStringLiteral("其他")},     {QStringLiteral("其他机构"), QStringLiteral("其他")},
    };
    for (const auto &row : table)
        if (p == row.first)
            return row.second;
    return p;
}

int dbFundProductInfoTable::saveFundProductInfo(const QList<QCOM_FundProductInfo *> &items)
{
    const QVector<QCOM_FundProductInfo> rows = copies(items);
    return runServiceWrite(QStringLiteral("fundProductInfoTable"), [rows] { return writeAnswers(rows); }) ? 1 : 0;
}
