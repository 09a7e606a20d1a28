#include "DBSrc/dbpersonalcenter.h"

#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbtransaction.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QSqlQuery>

namespace {
QString currentStock() { return g_appConfig ? g_appConfig->currentStockCode : QString(); }
} // namespace

QList<QCOM_FocusHolderItem *> dbPersonalCenter::getFocusHolderList(const QString &userId)
{
    LOG_START("Param:%s", userId.toUtf8().constData());
    // Driven by the user's follow rows: each one's types through the identity index of the
    // type table (in code order, as its summary was always joined), never a summary of every
    // identity of the company. Follows of one moment (a batch) come in identity order.
    const QString sql = QStringLiteral(
        "SELECT fht.certificateId, fht.accountName, hit.telephone, hit.currentAddress, hit.postalcode, "
        "IFNULL(mit_info.jobName, '') AS jobName, "
        "(SELECT group_concat(y.holderTypeName) FROM (SELECT t.holderTypeName FROM holderTypeTable t "
        "  WHERE t.certificateId = fht.certificateId AND t.accountName = fht.accountName ORDER BY t.holderTypeCode) y) "
        "  AS holderTypeName, "
        "hit.regionName, fht.holderId "
        "FROM focusHolderTable fht "
        "INNER JOIN holderInfoTable hit ON fht.holderId = hit.holderId "
        "LEFT JOIN (SELECT personName, group_concat(jobName) AS jobName FROM manageInfoTable GROUP BY personName) mit_info "
        "  ON fht.accountName = mit_info.personName "
        "WHERE fht.userId = :sUserId AND fht.stockCode = :stockCode "
        "AND EXISTS (SELECT 1 FROM holderTypeTable e WHERE e.certificateId = fht.certificateId AND e.accountName = fht.accountName) "
        "ORDER BY fht.focusDateTime DESC, fht.certificateId, fht.accountName, fht.rowid, hit.rowid");
    QList<QCOM_FocusHolderItem *> list;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query, sql, {{QStringLiteral(":sUserId"), userId}, {QStringLiteral(":stockCode"), currentStock()}})) {
        // A row that cannot be read is a failed read (ReadWatch), never the list's end.
        while (dbsql::nextRow(query)) {
            auto *item = new QCOM_FocusHolderItem;
            item->certificateId = query.value(0).toString();
            item->accountName = query.value(1).toString();
            item->telephone = query.value(2).toString();
            item->currentAddress = query.value(3).toString();
            item->postalcode = query.value(4).toString();
            item->jobName = query.value(5).toString();
            item->holderTypeName = query.value(6).toString();
            item->regionName = query.value(7).toString();
            item->holderId = query.value(8).toString();
            list << item;
        }
    }
    LOG_END("Return:%d", int(list.size()));
    return list;
}

int dbPersonalCenter::deleteFocusHolders(const QStringList &holderIds, const QString &userId)
{
    LOG_START("Param:%d,%s", int(holderIds.size()), userId.toUtf8().constData());
    // One unit: a failure part-way rolls back the deletes already made, so a failure message
    // always means that nothing was unfollowed.
    DbTransaction tx(g_workDb);
    bool ok = tx.isActive();
    for (const QString &holderId : holderIds) {
        if (!ok)
            break;
        ok = dbsql::exec(g_workDb,
                         QStringLiteral("DELETE FROM focusHolderTable WHERE userId = :userId AND holderId = :holderId "
                                        "AND stockCode = :stockCode"),
                         {{QStringLiteral(":userId"), userId},
                          {QStringLiteral(":holderId"), holderId},
                          {QStringLiteral(":stockCode"), currentStock()}});
    }
    ok = ok && tx.commit();
    // Read before the scope rolls back: the failed statement's cause, or the scope's own.
    m_failureKind = ok ? dbfailure::Kind::None : dbfailure::firstKnown(tx.failure(), dbfailure::lastFailureOf(g_workDb));
    if (!ok)
        tx.rollback();
    LOG_END("Return:%d", ok ? 1 : 0);
    return ok ? 1 : 0;
}

int dbPersonalCenter::deleteSmsTemplateInfoById(const QString &smsId)
{
    LOG_START("Param:%s", smsId.toUtf8().constData());
    DbTransaction tx(g_workDb);
    const bool ok = tx.isActive()
        && dbsql::exec(g_workDb, QStringLiteral("DELETE FROM smsInfoTable WHERE smsId = :smsId"),
                       {{QStringLiteral(":smsId"), smsId}})
        && tx.commit();
    // Read before the scope rolls back: the failed statement's cause, or the scope's own.
    m_failureKind = ok ? dbfailure::Kind::None : dbfailure::firstKnown(tx.failure(), dbfailure::lastFailureOf(g_workDb));
    LOG_END("Return:%d", ok ? 1 : 0);
    return ok ? 1 : 0;
}

QList<QCOM_SmsTemplateItem *> dbPersonalCenter::getSmsTemplateList()
{
    LOG_START("%s", "");
    QList<QCOM_SmsTemplateItem *> list;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query, QStringLiteral("SELECT smsId, smsTitle FROM smsInfoTable ORDER BY smsDateTime DESC"))) {
        while (query.next()) {
            auto *item = new QCOM_SmsTemplateItem;
            item->smsId = query.value(0).toString();
            item->smsTitle = query.value(1).toString();
            list << item;
        }
    }
    LOG_END("Return:%d", int(list.size()));
    return list;
}
