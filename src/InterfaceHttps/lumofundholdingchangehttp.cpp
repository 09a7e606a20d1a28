#include "lumofundholdingchangehttp.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "serviceprotocol.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// The two lists of a holding-change reply; "null" shares held become "0" when asked.
void readHoldingChange(const service::Envelope &env, bool nullAsZero, QList<QCOM_AssignSchemeItem *> &schemes,
                       QList<QCOM_FundInfoItem *> &figures)
{
    if (!env.ok())
        return;
    const QJsonObject result = env.result.toObject();
    for (const QJsonValue &v : result.value(QStringLiteral("assignSchemeList")).toArray()) {
        const QJsonObject o = v.toObject();
        auto *s = new QCOM_AssignSchemeItem;
        s->exdividendDate = service::jsonText(o, QStringLiteral("exdividendDate"));
        s->assignDescription = service::jsonText(o, QStringLiteral("assignDescription"));
        schemes.append(s);
    }
    for (const QJsonValue &v : result.value(QStringLiteral("fundInfoList")).toArray()) {
        const QJsonObject o = v.toObject();
        auto *f = new QCOM_FundInfoItem;
        f->date = service::jsonText(o, QStringLiteral("date"));
        f->fundShares = service::jsonText(o, QStringLiteral("fundShares"));
        f->sharehdNum = service::jsonText(o, QStringLiteral("sharehdNum"));
        if (nullAsZero && f->sharehdNum == QLatin1String("null"))
            f->sharehdNum = QStringLiteral("0");
        figures.append(f);
    }
}

QMap<QString, QString> readAttention(const service::Envelope &env)
{
    QMap<QString, QString> map;
    if (!env.ok())
        return map;
    // A later element of the same date replaces the earlier one.
    for (const QJsonValue &v : env.result.toObject().value(QStringLiteral("fundOrgEmphasisList")).toArray()) {
        const QJsonObject o = v.toObject();
        QString date = service::jsonText(o, QStringLiteral("date"));
        if (date.isNull())
            date = QLatin1String("");
        QString value = service::jsonText(o, QStringLiteral("emphasisValue"));
        map.insert(date, value.isNull() ? QString(QLatin1String("")) : value);
    }
    return map;
}

} // namespace

QString holdingChangeDateListText(const QStringList &dates)
{
    return QStringLiteral("[\"") + dates.join(QStringLiteral("\",\"")) + QStringLiteral("\"]");
}

QString attentionParamListText(const QMap<QString, QString> &holdings)
{
    QJsonArray list;
    for (auto it = holdings.cbegin(); it != holdings.cend(); ++it)
        list.append(QJsonObject{{QStringLiteral("date"), it.key()}, {QStringLiteral("holdingData"), it.value()}});
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

LumoGetFundHoldingshareChangeInfoHttp::LumoGetFundHoldingshareChangeInfoHttp(QObject *parent)
    : HttpApi(parent), url(g_appConfig->cloudApiUrl + API_GET_FUND_HOLDING_SHARE_CHANGE_INFO)
{
}

void LumoGetFundHoldingshareChangeInfoHttp::sendGetFundHoldingshareChangeInfoRequest(const QString &securityCode,
                                                                                     const QString &securityName,
                                                                                     const QString &stockCode,
                                                                                     const QStringList &dateList)
{
    LOG_START("Param:%s,%s,%s,%d", securityCode.toUtf8().constData(), securityName.toUtf8().constData(),
              stockCode.toUtf8().constData(), int(dateList.size()));
    post(url, service::formBody({{QStringLiteral("securityCode"), securityCode},
                                 {QStringLiteral("securityName"), securityName},
                                 {QStringLiteral("stockCode"), stockCode},
                                 {QStringLiteral("dateList"), holdingChangeDateListText(dateList)}}));
    LOG_END("Return:");
}

void LumoGetFundHoldingshareChangeInfoHttp::requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus)
{
    QList<QCOM_AssignSchemeItem *> schemes;
    QList<QCOM_FundInfoItem *> figures;
    readHoldingChange(service::readReply(reply, body, httpStatus, service::SuccessWay::A, " "), true, schemes, figures);
    emit sendFundHoldingshareChangeInfoSignal(schemes, figures);
    LOG_END("Return:%d,%d", int(schemes.size()), int(figures.size()));
}

LumoFundOrgHoldingshareChangeInfoHttp::LumoFundOrgHoldingshareChangeInfoHttp(QObject *parent)
    : HttpApi(parent), url(g_appConfig->cloudApiUrl + API_GET_FUND_ORG_HOLDING_SHARE_CHANGE_INFO)
{
}

void LumoFundOrgHoldingshareChangeInfoHttp::sendGetFundOrgHoldingshareChangeInfoRequest(const QString &companyCode,
                                                                                        const QString &companyName,
                                                                                        const QString &stockCode,
                                                                                        const QStringList &dateList)
{
    LOG_START("Param:%s,%s,%s,%d", companyCode.toUtf8().constData(), companyName.toUtf8().constData(),
              stockCode.toUtf8().constData(), int(dateList.size()));
    post(url, service::formBody({{QStringLiteral("companyCode"), companyCode},
                                 {QStringLiteral("companyName"), companyName},
                                 {QStringLiteral("stockCode"), stockCode},
                                 {QStringLiteral("dateList"), holdingChangeDateListText(dateList)}}));
    LOG_END("Return:");
}

void LumoFundOrgHoldingshareChangeInfoHttp::requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus)
{
    QList<QCOM_AssignSchemeItem *> schemes;
    QList<QCOM_FundInfoItem *> figures;
    readHoldingChange(service::readReply(reply, body, httpStatus, service::SuccessWay::B, ", "), false, schemes, figures);
    emit fundOrgHoldingshareChangeInfoSignal(schemes, figures);
    LOG_END("Return:%d,%d", int(schemes.size()), int(figures.size()));
}

LumoFundAttentionDegreeInfoHttp::LumoFundAttentionDegreeInfoHttp(QObject *parent)
    : HttpApi(parent), url(g_appConfig->cloudApiUrl + API_GET_FUND_HOLDING_EMPHASIS_INFOS)
{
}

void LumoFundAttentionDegreeInfoHttp::sendGetFundAttentionDegreeInfoRequest(const QString &securityCode,
                                                                            const QString &securityName,
                                                                            const QString &stockCode,
                                                                            const QMap<QString, QString> &holdings)
{
    LOG_START("Param:%s,%s,%s,%d", securityCode.toUtf8().constData(), securityName.toUtf8().constData(),
              stockCode.toUtf8().constData(), int(holdings.size()));
    post(url, service::formBody({{QStringLiteral("securityCode"), securityCode},
                                 {QStringLiteral("securityName"), securityName},
                                 {QStringLiteral("stockCode"), stockCode},
                                 {QStringLiteral("paramList"), attentionParamListText(holdings)}}));
    LOG_END("Return:");
}

void LumoFundAttentionDegreeInfoHttp::requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus)
{
    const auto map = readAttention(service::readReply(reply, body, httpStatus, service::SuccessWay::B, ","));
    emit fundAttentionDegreeInfoSignal(map);
    LOG_END("Return:%d", int(map.size()));
}

LumoFundOrgAttentionDegreeInfoHttp::LumoFundOrgAttentionDegreeInfoHttp(QObject *parent)
    : HttpApi(parent), url(g_appConfig->cloudApiUrl + API_GET_FUND_ORG_HOLDING_EMPHASIS_INFOS)
{
}

void LumoFundOrgAttentionDegreeInfoHttp::sendGetFundOrgAttentionDegreeInfoRequest(const QString &companyCode,
                                                                                  const QString &companyName,
                                                                                  const QString &stockCode,
                                                                                  const QMap<QString, QString> &holdings)
{
    LOG_START("Param:%s,%s,%s,%d", companyCode.toUtf8().constData(), companyName.toUtf8().constData(),
              stockCode.toUtf8().constData(), int(holdings.size()));
    post(url, service::formBody({{QStringLiteral("companyCode"), companyCode},
                                 {QStringLiteral("companyName"), companyName},
                                 {QStringLiteral("stockCode"), stockCode},
                                 {QStringLiteral("paramList"), attentionParamListText(holdings)}}));
    LOG_END("Return:");
}

void LumoFundOrgAttentionDegreeInfoHttp::requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus)
{
    const auto map = readAttention(service::readReply(reply, body, httpStatus, service::SuccessWay::B, ","));
    emit fundOrgAttentionDegreeInfoSignal(map);
    LOG_END("Return:%d", int(map.size()));
}
