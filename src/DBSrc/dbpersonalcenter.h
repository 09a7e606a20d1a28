#pragma once
// Queries of the personal centre: the holders the user follows for the current stock (with
// telephone, address, types, region and manager positions), unfollowing them, and the SMS
// template list of the template page.
#include "DBSrc/dbfailure.h"
#include "DBSrc/personalcenterrecords.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class dbPersonalCenter : public QObject
{
    Q_OBJECT
public:
    dbPersonalCenter() = default;

    // The holders userId follows for the current stock, latest follow first (holders followed
    // at one moment by certificate id and name). A holder without a type row or without a
    // holderInfoTable row is not listed; a holder id with several holderInfoTable rows gives one
    // row per such row. Whatever the holder holds (or no longer holds) plays no part.
    QList<QCOM_FocusHolderItem *> getFocusHolderList(const QString &userId);
    // Unfollows the holders for userId and the current stock, all or nothing: 1 when every
    // delete and the commit succeeded; otherwise nothing changed and the result is 0.
    int deleteFocusHolders(const QStringList &holderIds, const QString &userId);
    // Deletes the template (whoever saved it); 1 when done, else 0.
    int deleteSmsTemplateInfoById(const QString &smsId);

    // Why the last delete failed (another program holds the database, the disk is full,
    // ...); None after one that worked.
    dbfailure::Kind failureKind() const { return m_failureKind; }
    // Id and title of every template, newest save first.
    QList<QCOM_SmsTemplateItem *> getSmsTemplateList();

private:
    dbfailure::Kind m_failureKind = dbfailure::Kind::None;
};
