#include "DBSrc/dbsmstemplatepop.h"

#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbtransaction.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QDateTime>
#include <QSqlQuery>

namespace {
QString saveTime() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")); }
} // namespace

QCOM_SmsTemplateItem *dbSmsTemplatePop::getSmsTemplateId()
{
    LOG_START("%s", "");
    auto *item = new QCOM_SmsTemplateItem;
    // Ids are numbers: "10" follows "9" even where an older database stored them as text.
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query, QStringLiteral("SELECT MAX(CAST(smsId AS INTEGER)) FROM smsInfoTable")) && query.next()
        && !query.value(0).isNull())
        item->smsId = QString::number(query.value(0).toLongLong());
    LOG_END("Return:%s", item->smsId.toUtf8().constData());
    return item;
}

QList<QCOM_SmsTemplateItem *> dbSmsTemplatePop::getSmsTemplateList(const QString &smsId)
{
    LOG_START("Param:%s", smsId.toUtf8().constData());
    QString sql = QStringLiteral("SELECT smsInfo.smsId, smsInfo.smsTitle, smsInfo.smsContents FROM smsInfoTable smsInfo");
    QVariantMap values;
    if (smsId.isEmpty()) {
        sql += QStringLiteral(" ORDER BY smsInfo.smsDateTime DESC");
    } else {
        sql += QStringLiteral(" WHERE smsInfo.smsId = :smsId");
        values.insert(QStringLiteral(":smsId"), smsId);
    }
    QList<QCOM_SmsTemplateItem *> list;
    QSqlQuery query(g_workDb);
    if (dbsql::exec(query, sql, values)) {
        while (query.next()) {
            auto *item = new QCOM_SmsTemplateItem;
            item->smsId = query.value(0).toString();
            item->smsTitle = query.value(1).toString();
            item->smsContents = query.value(2).toString();
            list << item;
        }
    }
    LOG_END("Return:%d", int(list.size()));
    return list;
}

QString dbSmsTemplatePop::saveSmsTemplate(const QCOM_SmsTemplateItem *item)
{
    LOG_START("%s", "");
    QCOM_SmsTemplateItem *maxId = getSmsTemplateId();
    const QString newId = QString::number(maxId->smsId.toLongLong() + 1);
    delete maxId;
    DbTransaction tx(g_workDb);
    const bool ok = tx.isActive()
        && dbsql::exec(g_workDb,
                       QStringLiteral("INSERT INTO smsInfoTable (smsId, smsTitle, smsContents, smsDateTime) "
                                      "VALUES (:smsId, :smsTitle, :smsContents, :smsDateTime)"),
                       {{QStringLiteral(":smsId"), newId.toLongLong()},
                        {QStringLiteral(":smsTitle"), item->smsTitle},
                        {QStringLiteral(":smsContents"), item->smsContents},
                        {QStringLiteral(":smsDateTime"), saveTime()}})
        && tx.commit();
    // Read before the scope rolls back: the failed statement's cause, or the scope's own.
    m_failureKind = ok ? dbfailure::Kind::None : dbfailure::firstKnown(tx.failure(), dbfailure::lastFailureOf(g_workDb));
    LOG_END("Return:%s", ok ? newId.toUtf8().constData() : "");
    return ok ? newId : QString();
}

int dbSmsTemplatePop::updateSmsTemplate(const QCOM_SmsTemplateItem *item)
{
    LOG_START("Param:%s", item->smsId.toUtf8().constData());
    DbTransaction tx(g_workDb);
    QSqlQuery query(g_workDb);
    // A template deleted meanwhile (another page) is not "saved": nothing was rewritten.
    const bool ok = tx.isActive()
        && dbsql::exec(query,
                       QStringLiteral("UPDATE smsInfoTable SET smsTitle = :smsTitle, smsContents = :smsContents, "
                                      "smsDateTime = :smsDateTime WHERE smsId = :smsId"),
                       {{QStringLiteral(":smsId"), item->smsId},
                        {QStringLiteral(":smsTitle"), item->smsTitle},
                        {QStringLiteral(":smsContents"), item->smsContents},
                        {QStringLiteral(":smsDateTime"), saveTime()}})
        && query.numRowsAffected() > 0 && tx.commit();
    // Read before the scope rolls back: the failed statement's cause, or the scope's own.
    m_failureKind = ok ? dbfailure::Kind::None : dbfailure::firstKnown(tx.failure(), dbfailure::lastFailureOf(g_workDb));
    LOG_END("Return:%d", ok ? 1 : 0);
    return ok ? 1 : 0;
}
