#pragma once
// The two login tables of the company database: the one-row login table
// systemBaseInfoTable and the manager list manageInfoTable. The token columns only ever hold
// the tokens sealed for this user (lower-case hex), never the tokens themselves.
#include "dbholderdatamanage_records.h" // QCOM_ManagerInfoItem

#include <QList>
#include <QObject>
#include <QString>

struct QCOM_SystemInfoItem
{
    QString userCode;
    QString userName;
    QString companyCode;
    QString companySimpleName;
    QString companyName;
    QString softVersion;
    QString totalCount;
    QString accessToken;  // in clear here; sealed when written
    QString refreshToken; // in clear here; sealed when written
    QString appUrl;
    QString belongsPlate;
    QString companyBCode;
    QString companyBSimpleName;
    QString totalBCount;
};

class dbLoginForm : public QObject
{
    Q_OBJECT
public:
    explicit dbLoginForm(QObject *parent = nullptr);

    bool deleteManagerInfo();
    bool insertManagerInfo(const QList<QCOM_ManagerInfoItem *> &list);
    // Replaces the managers in one transaction.
    bool replaceManagerInfo(const QList<QCOM_ManagerInfoItem *> &list);
    bool deleteSystemInfo();
    bool insertSystemInfo(const QCOM_SystemInfoItem &item);
    // Deletes the login row and writes the new one in one transaction.
    bool rewriteSystemInfo(const QCOM_SystemInfoItem &item);
    bool updateAccessInfoInSystemInfo(const QCOM_SystemInfoItem &item);
};
