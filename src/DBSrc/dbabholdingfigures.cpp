#include "dbabholdingfigures.h"

#include "DBSrc/Common/dbsql.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/RatioText.h"
#include "common/constants.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>

namespace {

QString codeA() { return g_appConfig ? g_appConfig->aShareCode : QString(); }
QString codeB() { return g_appConfig ? g_appConfig->bShareCode : QString(); }

// A number made whole the way every figure here is: fixed-point text without decimals.
qint64 whole(double value)
{
    if (!std::isfinite(value))
        return 0;
    return QString::number(value, 'f', 0).toLongLong();
}

qint64 figure(const QVariant &value) { return whole(parseDecimalText(value.toString())); }

QString bDateOf(const QString &date)
{
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    QStringLiteral("SELECT DISTINCT currentAnalyzeDate FROM analyzeFileTable WHERE stockCode = :stockCode "
                                   "AND syncAnalyzeDate = :date ORDER BY currentAnalyzeDate LIMIT 1"),
                    {{":stockCode", codeB()}, {":date", date}})
        && query.next())
        return query.value(0).toString();
    return QString();
}

struct Totals
{
    qint64 person = 0, org = 0, all = 0;
    qint64 personAccounts = 0, orgAccounts = 0, allAccounts = 0;
};

Totals totalsOf(const QString &date, const QString &stockCode)
{
    Totals t;
    if (date.isEmpty())
        return t;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query,
                    QStringLiteral("SELECT naturalPersonHoldingCount, organizationHoldingCount, totalCount, "
                                   "naturalPersonAccountCount, organizationAccountCount, totalAccountCount "
                                   "FROM holdingTotalInfoTable WHERE currentAnalyzeDate = :date AND stockCode = :stockCode "
                                   "LIMIT 1"),
                    {{":date", date}, {":stockCode", stockCode}})
        && query.next()) {
        t.person = figure(query.value(0));
        t.org = figure(query.value(1));
        t.all = figure(query.value(2));
        t.personAccounts = figure(query.value(3));
        t.orgAccounts = figure(query.value(4));
        t.allAccounts = figure(query.value(5));
    }
    return t;
}

// The listed holders' holding in one register. A holder's holding is that of all its accounts
// in the register (a holder may hold through two identities). Each listed id counts once per
// time it is listed, as the caller's list says.
qint64 holdersHolding(const QStringList &holderIds, const QString &date, const QString &stockCode)
{
    if (date.isEmpty() || holderIds.isEmpty())
        return 0;
    // One statement per register; the ids are bound one parameter each, in chunks that stay
    // far below SQLite's limit of bound parameters.
    constexpr int kChunk = 5000;
    qint64 sum = 0;
    for (int from = 0; from < holderIds.size(); from += kChunk) {
        const QStringList chunk = holderIds.mid(from, kChunk);
        QVariantMap values{{":stockCode", stockCode}, {":date", date}};
        QStringList rows;
        for (int i = 0; i < chunk.size(); ++i) {
            const QString mark = QStringLiteral(":id%1").arg(i);
            rows << QStringLiteral("(%1)").arg(mark);
            values.insert(mark, chunk.at(i));
        }
        QSqlQuery query(g_workDb);
        const QString sql = QStringLiteral(
                                "WITH ids(id) AS (VALUES %1) SELECT SUM((SELECT SUM(IFNULL(NULLIF(h.totalCount, ''), 0)) "
                                "FROM holdingDetailTable h WHERE h.stockCode = :stockCode AND h.holderId = ids.id "
                                "AND h.currentAnalyzeDate = :date)) FROM ids")
                                .arg(rows.join(QLatin1Char(',')));
        if (dbsql::exec(query, sql, values) && query.next())
            sum += figure(query.value(0));
    }
    return sum;
}

// The average holding per account made whole as a table shows it (halves away from zero);
// 0 without accounts.
qint64 averageShown(qint64 holding, qint64 accounts)
{
    return accounts == 0 ? 0 : wholeNumberText(double(holding) / double(accounts)).toLongLong();
}

QHash<QString, qint64> emptyHash()
{
    return {{QStringLiteral("ALL"), 0}, {QStringLiteral("PERSON"), 0}, {QStringLiteral("ORG"), 0}};
}

} // namespace

namespace abfigures {

qint64 rescale(qint64 value, const QList<double> &factors)
{
    qint64 v = value;
    for (double f : factors)
        v = whole(f * double(v));
    return v;
}

qint64 change(qint64 now, qint64 before, int tolerance)
{
    if (now == 0 && before == 0)
        return 0;
    if (now == 0)
        return -before;
    if (before == 0)
        return now;
    if (before - tolerance <= now && now <= before + tolerance)
        return 0;
    return now - before;
}

} // namespace abfigures

QHash<QString, qint64> getHoldingChangeForAB(const QString &dateNow, const QString &dateBefore, QList<double> factorsA,
                                             QList<double> factorsB)
{
    LOG_START("Param:%s,%s", dateNow.toUtf8().constData(), dateBefore.toUtf8().constData());
    using abfigures::change;
    using abfigures::rescale;
    const Totals aNow = totalsOf(dateNow, codeA());
    const Totals aBef = totalsOf(dateBefore, codeA());
    const Totals bNow = totalsOf(bDateOf(dateNow), codeB());
    const Totals bBef = totalsOf(bDateOf(dateBefore), codeB());
    const int nA = factorsA.size();
    const int nB = factorsB.size();
    QHash<QString, qint64> result = emptyHash();
    result[QStringLiteral("ALL")] = change(aNow.all, rescale(aBef.all, factorsA), nA)
        + change(bNow.all, rescale(bBef.all, factorsB), nB);
    result[QStringLiteral("PERSON")] = change(aNow.person, rescale(aBef.person, factorsA), nA)
        + change(bNow.person, rescale(bBef.person, factorsB), nB);
    result[QStringLiteral("ORG")] = change(aNow.org, rescale(aBef.org, factorsA), nA)
        + change(bNow.org, rescale(bBef.org, factorsB), nB);
    LOG_END("Return:%lld,%lld,%lld", result.value("ALL"), result.value("PERSON"), result.value("ORG"));
    return result;
}

QHash<QString, qint64> getAvgHoldingChangeForAB(const QString &dateNow, const QString &dateBefore,
                                                QList<double> factorsA, QList<double> factorsB)
{
    LOG_START("Param:%s,%s", dateNow.toUtf8().constData(), dateBefore.toUtf8().constData());
    using abfigures::rescale;
    const Totals aNow = totalsOf(dateNow, codeA());
    const Totals aBef = totalsOf(dateBefore, codeA());
    const Totals bNow = totalsOf(bDateOf(dateNow), codeB());
    const Totals bBef = totalsOf(bDateOf(dateBefore), codeB());
    // The combined average of each date is the A and B holdings over the A and B accounts (what
    // the report shows beside the change); the earlier holdings are first brought onto the
    // current basis, each register's with its own factors. The change is that of the two
    // averages as shown (each made whole), so it is always the difference of the figures beside
    // it; within the factors of both classes together it counts as none.
    const int tolerance = factorsA.size() + factorsB.size();
    const auto kind = [&](qint64 Totals::*holding, qint64 Totals::*accounts) {
        const qint64 now = averageShown(aNow.*holding + bNow.*holding, aNow.*accounts + bNow.*accounts);
        const qint64 before = averageShown(rescale(aBef.*holding, factorsA) + rescale(bBef.*holding, factorsB),
                                           aBef.*accounts + bBef.*accounts);
        const qint64 d = now - before;
        return qAbs(d) <= tolerance ? qint64(0) : d;
    };
    QHash<QString, qint64> result = emptyHash();
    result[QStringLiteral("ALL")] = kind(&Totals::all, &Totals::allAccounts);
    result[QStringLiteral("PERSON")] = kind(&Totals::person, &Totals::personAccounts);
    result[QStringLiteral("ORG")] = kind(&Totals::org, &Totals::orgAccounts);
    LOG_END("Return:%lld,%lld,%lld", result.value("ALL"), result.value("PERSON"), result.value("ORG"));
    return result;
}

qint64 getHoldersHoldingChangeForAB(const QStringList &holderIds, const QString &dateNow, const QString &dateBefore,
                                    QList<double> factorsA, QList<double> factorsB)
{
    LOG_START("Param:%d,%s,%s", int(holderIds.size()), dateNow.toUtf8().constData(), dateBefore.toUtf8().constData());
    qint64 result = 0;
    if (!holderIds.isEmpty()) {
        const QString bNow = bDateOf(dateNow);
        const QString bBef = bDateOf(dateBefore);
        const qint64 aNowSum = holdersHolding(holderIds, dateNow, codeA());
        const qint64 aBefSum = abfigures::rescale(holdersHolding(holderIds, dateBefore, codeA()), factorsA);
        const qint64 bNowSum = holdersHolding(holderIds, bNow, codeB());
        const qint64 bBefSum = abfigures::rescale(holdersHolding(holderIds, bBef, codeB()), factorsB);
        result = abfigures::change(aNowSum, aBefSum, factorsA.size())
            + abfigures::change(bNowSum, bBefSum, factorsB.size());
    }
    LOG_END("Return:%lld", result);
    return result;
}

qint64 getHoldersHoldingCountForAB(const QStringList &holderIds, const QString &date, QList<double> factorsA,
                                   QList<double> factorsB)
{
    LOG_START("Param:%d,%s", int(holderIds.size()), date.toUtf8().constData());
    qint64 result = 0;
    if (!holderIds.isEmpty()) {
        result = abfigures::rescale(holdersHolding(holderIds, date, codeA()), factorsA)
            + abfigures::rescale(holdersHolding(holderIds, bDateOf(date), codeB()), factorsB);
    }
    LOG_END("Return:%lld", result);
    return result;
}
