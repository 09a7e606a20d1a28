#pragma once
// The three clients of an institution that is not a fund company (and of every institution's
// relation chart): its registration data ("/analyze/getOrgInfo"), its holdings in listed
// companies and its relation lists (both "/analyze/getInstitutionRelationInfo", told apart by
// "typeFlag" 2 and 1). Each request is answered by exactly one signal, with the empty answer
// on any failure; the records belong to the receiver.
#include "httpapi.h"

#include "common/CommonItems.h"

#include <QList>
#include <QVariantList>

class LumoOrganizationInfoHttp : public HttpApi
{
    Q_OBJECT
public:
    explicit LumoOrganizationInfoHttp(QObject *parent);
    // Only the code is sent; the name is logged.
    void sendGetOrgInfoRequest(const QString &code, const QString &name);

signals:
    void sendOtherOrgBaseInfoSignal(QCOM_OrganizationInfoItem *orgBaseInfo);

protected:
    void requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus) override;

private:
    QString url;
};

class LumoInstitutionRelationHttp : public HttpApi
{
    Q_OBJECT
public:
    explicit LumoInstitutionRelationHttp(QObject *parent);
    // stockCount is sent as it is, also when empty.
    void sendGetOtherOrgHoldPositionInfoRequest(const QString &code, const QString &stockCount);

signals:
    void sendOtherOrgHoldPositionInfoSignal(QList<QCOM_HOLDPOSITIONINFO *> holdings);

protected:
    void requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus) override;

private:
    QString url;
};

class LumoOrgRelationInfoHttp : public HttpApi
{
    Q_OBJECT
public:
    explicit LumoOrgRelationInfoHttp(QObject *parent);
    void sendGetOrgRelationInfoRequest(const QString &code);

signals:
    void sendOrgRelationInfoSignal(QVariantList sharehdList, QVariantList seniorExecutiveInfoList,
                                   QVariantList relationshipList);

protected:
    void requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus) override;

private:
    QString url;
};
