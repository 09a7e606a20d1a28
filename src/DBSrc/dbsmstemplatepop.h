#pragma once
// The SMS template store (smsInfoTable) of the template editor. A new template takes the
// largest stored id, compared as a number, plus 1; every save stamps the local time, so the
// template saved last heads every list.
#include "DBSrc/dbfailure.h"
#include "DBSrc/personalcenterrecords.h"

#include <QList>
#include <QObject>
#include <QString>

class dbSmsTemplatePop : public QObject
{
    Q_OBJECT
public:
    dbSmsTemplatePop() = default;

    // A record whose smsId is the largest stored id ("" when there is none).
    QCOM_SmsTemplateItem *getSmsTemplateId();
    // All templates (newest save first) with an empty id, else the one with that id.
    QList<QCOM_SmsTemplateItem *> getSmsTemplateList(const QString &smsId);
    // Inserts a new template from title and contents; its id, or "" when the insert failed.
    QString saveSmsTemplate(const QCOM_SmsTemplateItem *item);
    // Rewrites the template item->smsId; 1 when a stored row was rewritten, else 0.
    int updateSmsTemplate(const QCOM_SmsTemplateItem *item);

    // Why the last save failed (another program holds the database, the disk is full,
    // ...); None after one that worked.
    dbfailure::Kind failureKind() const { return m_failureKind; }

private:
    dbfailure::Kind m_failureKind = dbfailure::Kind::None;
};
