#include "DBSrc/dbactualholderset.h"

#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbtransaction.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/RatioText.h"
#include "common/constants.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

QString currentStock() { return g_appConfig ? g_appConfig->currentStockCode : QString(); }

QString twoDecimals(const QString &number) { return QString::number(parseDecimalText(number), 'f', 2); }

// A mark is set only by the text "1"; empty and NULL marks read as not set.
bool isMarked(const QVariant &flag) { return flag.toString() == QLatin1String("1"); }

} // namespace

bool dbactualholderset::fail(const QString &what, dbfailure::Kind kind)
{
    m_lastError = what;
    m_failureKind = kind == dbfailure::Kind::None ? dbfailure::lastFailureOf(g_workDb) : kind;
    LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "Error:%s", what.toUtf8().constData());
    return false;
}

QString dbactualholderset::firstText(QSqlQuery &q)
{
    if (!dbsql::execPrepared(q)) {
        fail(q.lastQuery() + QStringLiteral(": ") + q.lastError().text());
        return QString();
    }
    return q.next() ? q.value(0).toString() : QString();
}

QString dbactualholderset::selectTotalCountFromHtit(const QString &date)
{
    QSqlQuery q(g_workDb);
    q.prepare(QStringLiteral("SELECT totalCount FROM holdingTotalInfoTable "
                             "WHERE currentAnalyzeDate = :currentAnalyzeDate AND stockCode = :stockCode"));
    q.bindValue(QStringLiteral(":currentAnalyzeDate"), date);
    q.bindValue(QStringLiteral(":stockCode"), currentStock());
    return firstText(q);
}

QString dbactualholderset::selectTotalCountFromHdt(const QString &holderId, const QString &date)
{
    QSqlQuery q(g_workDb);
    q.prepare(QStringLiteral("SELECT totalCount FROM holdingDetailTable WHERE holderId = :holderId "
                             "AND currentAnalyzeDate = :currentAnalyzeDate AND stockCode = :stockCode"));
    q.bindValue(QStringLiteral(":holderId"), holderId);
    q.bindValue(QStringLiteral(":currentAnalyzeDate"), date);
    q.bindValue(QStringLiteral(":stockCode"), currentStock());
    return firstText(q);
}

QStringList dbactualholderset::selectMarkedHolderIds(const QString &date)
{
    m_lastError.clear();
    m_failureKind = dbfailure::Kind::None;
    QSqlQuery q(g_workDb);
    q.prepare(QStringLiteral("SELECT holderId FROM holdingDetailTable WHERE currentAnalyzeDate = :currentAnalyzeDate "
                             "AND stockCode = :stockCode AND periodBigHoldingFlg = '1'"));
    q.bindValue(QStringLiteral(":currentAnalyzeDate"), date);
    q.bindValue(QStringLiteral(":stockCode"), currentStock());
    QStringList ids;
    if (!dbsql::execPrepared(q)) {
        fail(q.lastQuery() + QStringLiteral(": ") + q.lastError().text());
        return ids;
    }
    while (q.next())
        ids << q.value(0).toString();
    return ids;
}

QList<QCOM_ActualHolderItem *> dbactualholderset::selectActualHolderList(const QString &date)
{
    LOG_START("Param:%s", date.toUtf8().constData());
    QList<QCOM_ActualHolderItem *> list;
    const QString total = selectTotalCountFromHtit(date);
    QSqlQuery q(g_workDb);
    q.prepare(QStringLiteral(
        "SELECT hdt.currentRank, hdt.accountName, hdt.totalCount, hdt.totalRatio, hdt.creditHoldingCount, "
        "db.holderTypeName, hdt.periodBigHoldingFlg, hdt.certificateId, hdt.currentAnalyzeDate, hdt.holderId "
        "FROM holdingDetailTable hdt INNER JOIN (SELECT certificateId, accountName, "
        "group_concat(holderTypeName) AS holderTypeName FROM holderTypeTable GROUP BY certificateId, accountName) db "
        "ON hdt.certificateId = db.certificateId AND hdt.accountName = db.accountName "
        "WHERE hdt.currentAnalyzeDate = :currentAnalyzeDate AND hdt.stockCode = :stockCode "
        "ORDER BY hdt.currentRank ASC"));
    q.bindValue(QStringLiteral(":currentAnalyzeDate"), date);
    q.bindValue(QStringLiteral(":stockCode"), currentStock());
    if (!dbsql::execPrepared(q))
        fail(q.lastQuery() + QStringLiteral(": ") + q.lastError().text());
    while (q.next()) {
        auto *item = new QCOM_ActualHolderItem;
        item->currentRank = q.value(0).toString();
        item->accountName = q.value(1).toString();
        item->totalCount = q.value(2).toString();
        item->totalRatio = twoDecimals(q.value(3).toString());
        item->creditHoldingCount = q.value(4).toString();
        item->creditHoldingRatio = ratioText(parseDecimalText(item->creditHoldingCount), parseDecimalText(total),
                                             QStringLiteral("0.00"));
        item->holderTypeName = q.value(5).toString();
        item->periodBigHoldingFlg = q.value(6).toString();
        item->certificateId = q.value(7).toString();
        item->currentAnalyzeDate = q.value(8).toString();
        item->holderId = q.value(9).toString();
        list << item;
    }
    LOG_END("%s", "");
    return list;
}

QStringList dbactualholderset::selectAnalyzeDateList(const QString &date, int range)
{
    m_lastError.clear();
    m_failureKind = dbfailure::Kind::None;
    QString condition;
    switch (range) {
    case OnlyThisDate: condition = QStringLiteral(" AND currentAnalyzeDate = :currentAnalyzeDate"); break;
    case ThisAndEarlier: condition = QStringLiteral(" AND currentAnalyzeDate <= :currentAnalyzeDate"); break;
    case ThisAndLater: condition = QStringLiteral(" AND currentAnalyzeDate >= :currentAnalyzeDate"); break;
    default: break;
    }
    QSqlQuery q(g_workDb);
    q.prepare(QStringLiteral("SELECT currentAnalyzeDate FROM holdingTotalInfoTable WHERE stockCode = :stockCode") +
              condition);
    q.bindValue(QStringLiteral(":stockCode"), currentStock());
    if (!condition.isEmpty())
        q.bindValue(QStringLiteral(":currentAnalyzeDate"), date);
    QStringList dates;
    if (!dbsql::execPrepared(q)) {
        fail(q.lastQuery() + QStringLiteral(": ") + q.lastError().text());
        return dates;
    }
    while (q.next())
        dates << q.value(0).toString();
    return dates;
}

bool dbactualholderset::updatePeriodBigHoldingInfo(const QList<QCOM_ActualHolderItem *> &holders,
                                                   const QStringList &dates)
{
    LOG_START("Param:%s", dates.join(QLatin1Char(',')).toUtf8().constData());
    m_lastError.clear();
    m_failureKind = dbfailure::Kind::None;
    if (dates.isEmpty()) {
        LOG_END("%s", "");
        return true;
    }
    QSet<qint64> controlling;
    for (const QCOM_ActualHolderItem *h : holders)
        if (h->periodBigHoldingFlg == QLatin1String("1"))
            controlling.insert(h->holderId.toLongLong());

    const QString stock = currentStock();
    DbTransaction transaction(g_workDb);
    if (!transaction.isActive())
        return fail(QStringLiteral("cannot begin a transaction: ") + transaction.lastError(), transaction.failure());
    auto run = [this](QSqlQuery &q) {
        return dbsql::execPrepared(q) || fail(q.lastQuery() + QStringLiteral(": ") + q.lastError().text());
    };

    // The holder-level mark: set for the controlling holders, cleared for every other holder
    // that carries it; holders whose mark is already right are not touched.
    {
        QSqlQuery marked(g_workDb);
        marked.prepare(QStringLiteral("SELECT holderId FROM holderInfoTable WHERE currentBigHolderFLG = '1'"));
        if (!run(marked))
            return false;
        QList<qint64> clear;
        while (marked.next())
            if (!controlling.contains(marked.value(0).toLongLong()))
                clear << marked.value(0).toLongLong();
        marked.finish();
        QSqlQuery u(g_workDb);
        u.prepare(QStringLiteral("UPDATE holderInfoTable SET currentBigHolderFLG = :currentBigHolderFLG "
                                 "WHERE holderId = :holderId AND currentBigHolderFLG IS NOT :wantedFlag"));
        auto setMark = [&](qint64 holderId, const QString &flag) {
            u.bindValue(QStringLiteral(":currentBigHolderFLG"), flag);
            u.bindValue(QStringLiteral(":wantedFlag"), flag);
            u.bindValue(QStringLiteral(":holderId"), holderId);
            return run(u);
        };
        for (qint64 holderId : qAsConst(clear))
            if (!setMark(holderId, QStringLiteral("0")))
                return false;
        for (qint64 holderId : qAsConst(controlling))
            if (!setMark(holderId, QStringLiteral("1")))
                return false;
    }

    QSqlQuery rows(g_workDb);
    rows.prepare(QStringLiteral("SELECT holderId, periodBigHoldingFlg, totalCount FROM holdingDetailTable "
                                "WHERE currentAnalyzeDate = :currentAnalyzeDate AND stockCode = :stockCode"));
    QSqlQuery setFlag(g_workDb);
    setFlag.prepare(QStringLiteral("UPDATE holdingDetailTable SET periodBigHoldingFlg = :periodBigHoldingFlg "
                                   "WHERE holderId = :holderId AND currentAnalyzeDate = :currentAnalyzeDate "
                                   "AND stockCode = :stockCode"));
    QSqlQuery setSum(g_workDb);
    setSum.prepare(QStringLiteral(
        "UPDATE holdingTotalInfoTable SET controllingHolderHoldingCount = :controllingHolderHoldingCount, "
        "controllingHolderHoldingRatio = :controllingHolderHoldingRatio "
        "WHERE currentAnalyzeDate = :currentAnalyzeDate AND stockCode = :stockCode AND "
        "(controllingHolderHoldingCount IS NOT :wantedCount OR controllingHolderHoldingRatio IS NOT :wantedRatio)"));

    for (const QString &date : dates) {
        const QString totalText = selectTotalCountFromHtit(date);
        if (!m_lastError.isEmpty())
            return false;
        const qint64 total = parseIntegerText(totalText);

        rows.bindValue(QStringLiteral(":currentAnalyzeDate"), date);
        rows.bindValue(QStringLiteral(":stockCode"), stock);
        if (!run(rows))
            return false;
        qint64 sum = 0;
        QSet<qint64> counted;
        QList<QPair<qint64, QString>> changes;
        while (rows.next()) {
            const qint64 holderId = rows.value(0).toLongLong();
            const bool wanted = controlling.contains(holderId);
            if (wanted && !counted.contains(holderId)) {
                counted.insert(holderId);
                sum += parseIntegerText(rows.value(2).toString());
            }
            if (wanted != isMarked(rows.value(1)))
                changes << qMakePair(holderId, wanted ? QStringLiteral("1") : QStringLiteral("0"));
        }
        rows.finish();
        for (const auto &change : qAsConst(changes)) {
            setFlag.bindValue(QStringLiteral(":periodBigHoldingFlg"), change.second);
            setFlag.bindValue(QStringLiteral(":holderId"), change.first);
            setFlag.bindValue(QStringLiteral(":currentAnalyzeDate"), date);
            setFlag.bindValue(QStringLiteral(":stockCode"), stock);
            if (!run(setFlag))
                return false;
        }
        const QString sumText = QString::number(sum);
        const QString ratio = ratioText(double(sum), double(total), QStringLiteral("0.00"));
        setSum.bindValue(QStringLiteral(":controllingHolderHoldingCount"), sumText);
        setSum.bindValue(QStringLiteral(":controllingHolderHoldingRatio"), ratio);
        setSum.bindValue(QStringLiteral(":wantedCount"), sumText);
        setSum.bindValue(QStringLiteral(":wantedRatio"), ratio);
        setSum.bindValue(QStringLiteral(":currentAnalyzeDate"), date);
        setSum.bindValue(QStringLiteral(":stockCode"), stock);
        if (!run(setSum))
            return false;
    }
    if (!transaction.commit())
        return fail(QStringLiteral("commit failed: ") + transaction.lastError(),
                    dbfailure::firstKnown(transaction.failure(), dbfailure::Kind::Other));
    LOG_END("%s", "");
    return true;
}
