#pragma once
// The holding of the company's shares at a list of dates, with the company's distribution
// schemes, for one fund ("/analyze/getFundHoldingshareChangeInfo") or one fund company
// ("/analyze/getFundOrgHoldingshareChangeInfo"); and the attention degree at a list of dates
// ("/analyze/getFundHoldingEmphasisInfos", "/analyze/getFundOrgHoldingEmphasisInfos"). One
// signal per request, with empty data on any failure; records belong to the receiver.
#include "httpapi.h"

#include "common/CommonItems.h"

#include <QList>
#include <QMap>
#include <QStringList>

// "dateList" text: each date in double quotes, joined by commas, in square brackets.
QString holdingChangeDateListText(const QStringList &dates);
// "paramList" text: compact JSON array of {"date","holdingData"} in date order.
QString attentionParamListText(const QMap<QString, QString> &holdings);

class LumoGetFundHoldingshareChangeInfoHttp : public HttpApi
{
    Q_OBJECT
public:
    explicit LumoGetFundHoldingshareChangeInfoHttp(QObject *parent);
    void sendGetFundHoldingshareChangeInfoRequest(const QString &securityCode, const QString &securityName,
                                                  const QString &stockCode, const QStringList &dateList);

signals:
    void sendFundHoldingshareChangeInfoSignal(QList<QCOM_AssignSchemeItem *> assignSchemeList,
                                              QList<QCOM_FundInfoItem *> fundInfoList);

protected:
    void requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus) override;

private:
    QString url;
};

class LumoFundOrgHoldingshareChangeInfoHttp : public HttpApi
{
    Q_OBJECT
public:
    explicit LumoFundOrgHoldingshareChangeInfoHttp(QObject *parent);
    void sendGetFundOrgHoldingshareChangeInfoRequest(const QString &companyCode, const QString &companyName,
                                                     const QString &stockCode, const QStringList &dateList);

signals:
    void fundOrgHoldingshareChangeInfoSignal(QList<QCOM_AssignSchemeItem *> assignSchemeList,
                                             QList<QCOM_FundInfoItem *> fundInfoList);

protected:
    void requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus) override;

private:
    QString url;
};

class LumoFundAttentionDegreeInfoHttp : public HttpApi
{
    Q_OBJECT
public:
    explicit LumoFundAttentionDegreeInfoHttp(QObject *parent);
    void sendGetFundAttentionDegreeInfoRequest(const QString &securityCode, const QString &securityName,
                                               const QString &stockCode, const QMap<QString, QString> &holdings);

signals:
    void fundAttentionDegreeInfoSignal(QMap<QString, QString> attentionDegreeInfoList);

protected:
    void requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus) override;

private:
    QString url;
};

class LumoFundOrgAttentionDegreeInfoHttp : public HttpApi
{
    Q_OBJECT
public:
    explicit LumoFundOrgAttentionDegreeInfoHttp(QObject *parent);
    void sendGetFundOrgAttentionDegreeInfoRequest(const QString &companyCode, const QString &companyName,
                                                  const QString &stockCode, const QMap<QString, QString> &holdings);

signals:
    void fundOrgAttentionDegreeInfoSignal(QMap<QString, QString> attentionDegreeInfoList);

protected:
    void requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus) override;

private:
    QString url;
};
