/*
 * Clears, adds and updates the login row and the manager list of the connection that
 * serviceWorkDb() returns. Each public method opens one DbTransaction, runs its statements through
 * the && chain and commits last, so the first step that fails skips the rest, commit included, and
 * the method returns false. The helpers in the unnamed namespace begin no transaction of their
 * own, which lets a delete and the inserts after it share a single commit.
 */
#include "dbloginform.h"

#include "common/Logger.h"
#include "common/constants.h"
#include "platform/secrets/secretstore.h"
#include "dbtransaction.h"
#include "servicedbtransaction.h"

#include <QSqlQuery>
#include <QVariant>

dbLoginForm::dbLoginForm(QObject *parent)
    : QObject(parent)
{
}

namespace {

// For statements without placeholders. The callers have already begun the transaction; a failed
// prepare ends here without an execution.
bool execOne(const QString &sql)
{
    QSqlQuery q(serviceWorkDb());
    return prepareLogged(q, sql) && execLogged(q);
}

// The statement is prepared once and bound anew for each manager. An empty list returns true
// without inserting, so a replace with no managers leaves the table empty. The entries must not be
// null; they stay the caller's.
bool insertManagers(const QList<QCOM_ManagerInfoItem *> &list)
{
    QSqlQuery q(serviceWorkDb());
    if (!prepareLogged(q, QStringLiteral("INSERT INTO manageInfoTable (personName, jobName, telephone, email, identityTypeName) "
                                         "VALUES (:personName, :jobName, :telephone, :email, :identityTypeName)")))
        return false;
    for (const QCOM_ManagerInfoItem *m : list) {
        q.bindValue(QStringLiteral(":personName"), m->personName);
        q.bindValue(QStringLiteral(":jobName"), m->jobName);
        q.bindValue(QStringLiteral(":telephone"), m->telephone);
        q.bindValue(QStringLiteral(":email"), m->email);
        q.bindValue(QStringLiteral(":identityTypeName"), m->identityTypeName);
        // Rows before the failing one have already been inserted, and it is the caller's skipped
        // commit that keeps them from being made final.
        if (!execLogged(q))
            return false;
    }
    return true;
}

// Column list, placeholders and binds name the same 14 fields; a new column has to be added in all
// three places.
bool insertSystem(const QCOM_SystemInfoItem &i)
{
    QSqlQuery q(serviceWorkDb());
    if (!prepareLogged(q, QStringLiteral(
            "INSERT INTO systemBaseInfoTable (userCode, userName, companyCode, companySimpleName, companyName, softVersion, "
            "totalCount, accessToken, refreshToken, appUrl, belongsPlate, companyBCode, companyBSimpleName, totalBCount) "
            "VALUES (:userCode, :userName, :companyCode, :companySimpleName, :companyName, :softVersion, :totalCount, "
            ":accessToken, :refreshToken, :appUrl, :belongsPlate, :companyBCode, :companyBSimpleName, :totalBCount)")))
        return false;
    q.bindValue(QStringLiteral(":userCode"), i.userCode);
    q.bindValue(QStringLiteral(":userName"), i.userName);
    q.bindValue(QStringLiteral(":companyCode"), i.companyCode);
    q.bindValue(QStringLiteral(":companySimpleName"), i.companySimpleName);
    q.bindValue(QStringLiteral(":companyName"), i.companyName);
    q.bindValue(QStringLiteral(":softVersion"), i.softVersion);
    q.bindValue(QStringLiteral(":totalCount"), i.totalCount);
    // Sealing happens in the bind itself, so the item keeps its clear tokens and only the sealed
    // hex reaches the statement.
    q.bindValue(QStringLiteral(":accessToken"), secrets::protectToHex(i.accessToken));
    q.bindValue(QStringLiteral(":refreshToken"), secrets::protectToHex(i.refreshToken));
    q.bindValue(QStringLiteral(":appUrl"), i.appUrl);
    q.bindValue(QStringLiteral(":belongsPlate"), i.belongsPlate);
    q.bindValue(QStringLiteral(":companyBCode"), i.companyBCode);
    q.bindValue(QStringLiteral(":companyBSimpleName"), i.companyBSimpleName);
    q.bindValue(QStringLiteral(":totalBCount"), i.totalBCount);
    return execLogged(q);
}

} // namespace

bool dbLoginForm::deleteManagerInfo()
{
    DbTransaction tx(serviceWorkDb());
    return tx.isActive() && execOne(QStringLiteral("DELETE FROM manageInfoTable")) && tx.commit();
}

// Adds to the managers already stored; replaceManagerInfo is the one that clears them first.
bool dbLoginForm::insertManagerInfo(const QList<QCOM_ManagerInfoItem *> &list)
{
    DbTransaction tx(serviceWorkDb());
    return tx.isActive() && insertManagers(list) && tx.commit();
}

// Delete and inserts stand under one commit: if the third of five managers fails, neither the
// delete nor the first two inserts are committed.
bool dbLoginForm::replaceManagerInfo(const QList<QCOM_ManagerInfoItem *> &list)
{
    DbTransaction tx(serviceWorkDb());
    return tx.isActive() && execOne(QStringLiteral("DELETE FROM manageInfoTable")) && insertManagers(list) && tx.commit();
}

bool dbLoginForm::deleteSystemInfo()
{
    DbTransaction tx(serviceWorkDb());
    return tx.isActive() && execOne(QStringLiteral("DELETE FROM systemBaseInfoTable")) && tx.commit();
}

// Leaves an existing login row in place, so keeping the table at one row takes deleteSystemInfo
// first, or rewriteSystemInfo.
bool dbLoginForm::insertSystemInfo(const QCOM_SystemInfoItem &item)
{
    DbTransaction tx(serviceWorkDb());
    return tx.isActive() && insertSystem(item) && tx.commit();
}

bool dbLoginForm::rewriteSystemInfo(const QCOM_SystemInfoItem &item)
{
    DbTransaction tx(serviceWorkDb());
    return tx.isActive() && execOne(QStringLiteral("DELETE FROM systemBaseInfoTable")) && insertSystem(item) && tx.commit();
}

// The UPDATE has no WHERE because the table holds one row. With no row stored it changes nothing
// and still returns true.
bool dbLoginForm::updateAccessInfoInSystemInfo(const QCOM_SystemInfoItem &item)
{
    DbTransaction tx(serviceWorkDb());
    if (!tx.isActive())
        return false;
    QSqlQuery q(serviceWorkDb());
    // An empty userCode means that only the tokens are renewed; the stored user code and name stay
    // as they are.
    const bool withUser = !item.userCode.isEmpty();
    if (!prepareLogged(q, withUser ? QStringLiteral("UPDATE systemBaseInfoTable SET accessToken = :accessToken, "
                                                    "refreshToken = :refreshToken, userCode = :userCode, userName = :userName")
                                   : QStringLiteral("UPDATE systemBaseInfoTable SET accessToken = :accessToken, "
                                                    "refreshToken = :refreshToken")))
        return false;
    q.bindValue(QStringLiteral(":accessToken"), secrets::protectToHex(item.accessToken));
    q.bindValue(QStringLiteral(":refreshToken"), secrets::protectToHex(item.refreshToken));
    // The short statement has no user placeholders, so these binds follow the same flag that chose
    // the text.
    if (withUser) {
        q.bindValue(QStringLiteral(":userCode"), item.userCode);
        q.bindValue(QStringLiteral(":userName"), item.userName);
    }
    return execLogged(q) && tx.commit();
}
