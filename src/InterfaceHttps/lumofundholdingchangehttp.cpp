#include "lumofundholdingchangehttp.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "serviceprotocol.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Figures and schemes of the dates asked for (a few dozen), with room.
const int kMaxDates = 1000;

// The two lists of a holding-change reply; "null" shares held become "0" when asked. A
// record of the wrong shape leaves both lists empty and *failure set.
void readHoldingChange(const service::Envelope &env, bool nullAsZero, QList<QCOM_AssignSchemeItem *> &schemes,
                       QList<QCOM_FundInfoItem *> &figures, service::Failure *failure)
{
    if (!env.ok())
        return;
    service::FieldReader r;
    const QJsonObject result = r.object(env.result, "result");
    for (const QJsonObject &o : r.objects(result.value(QStringLiteral("assignSchemeList")), "assignSchemeList", kMaxDates)) {
        auto *s = new QCOM_AssignSchemeItem;
        s->exdividendDate = r.string(o, "exdividendDate");
        s->assignDescription = r.string(o, "assignDescription");
        schemes.append(s);
    }
    for (const QJsonObject &o : r.objects(result.value(QStringLiteral("fundInfoList")), "fundInfoList", kMaxDates)) {
        auto *f = new QCOM_FundInfoItem;
        f->date = r.string(o, "date");
        f->fundShares = r.numberText(o, "fundShares");
        // The service writes a missing count as the text "null".
        const QJsonValue count = o.value(QStringLiteral("sharehdNum"));
        if (count.isString() && count.toString() == QLatin1String("null"))
            f->sharehdNum = nullAsZero ? QStringLiteral("0") : QStringLiteral("null");
        else
            f->sharehdNum = r.numberText(o, "sharehdNum");
        figures.append(f);
    }
    if (!r.ok()) {
        *failure = r.failure();
        qDeleteAll(schemes);
        qDeleteAll(figures);
        schemes.clear();
        figures.clear();
    }
}

QMap<QString, QString> readAttention(const service::Envelope &env, service::Failure *failure)
{
    QMap<QString, QString> map;
    if (!env.ok())
        return map;
    service::FieldReader r;
    const QJsonObject result = r.object(env.result, "result");
    // A later element of the same date replaces the earlier one.
    for (const QJsonObject &o : r.objects(result.value(QStringLiteral("fundOrgEmphasisList")), "fundOrgEmphasisList",
                                          kMaxDates)) {
        const QString date = r.string(o, "date");
        const QString value = r.numberText(o, "emphasisValue");
        map.insert(date.isNull() ? QString(QLatin1String("")) : date, value.isNull() ? QString(QLatin1String("")) : value);
    }
    if (!r.ok()) {
        *failure = r.failure();
        map.clear();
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
    : HttpApi(parent), url(service::serviceAddress(g_appConfig->cloudApiUrl, API_GET_FUND_HOLDING_SHARE_CHANGE_INFO))
{
    setTimeout(service::kGuardedTimeoutMs);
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
    service::Failure failure;
    readHoldingChange(readAnswer(reply, body, httpStatus, service::SuccessWay::A, " "), true, schemes, figures, &failure);
    if (!failure.ok())
        setFailure(failure);
    emit sendFundHoldingshareChangeInfoSignal(schemes, figures);
    LOG_END("Return:%d,%d", int(schemes.size()), int(figures.size()));
}

LumoFundOrgHoldingshareChangeInfoHttp::LumoFundOrgHoldingshareChangeInfoHttp(QObject *parent)
    : HttpApi(parent), url(service::serviceAddress(g_appConfig->cloudApiUrl, API_GET_FUND_ORG_HOLDING_SHARE_CHANGE_INFO))
{
    setTimeout(service::kGuardedTimeoutMs);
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
    service::Failure failure;
    readHoldingChange(readAnswer(reply, body, httpStatus, service::SuccessWay::B, ", "), false, schemes, figures, &failure);
    if (!failure.ok())
        setFailure(failure);
    emit fundOrgHoldingshareChangeInfoSignal(schemes, figures);
    LOG_END("Return:%d,%d", int(schemes.size()), int(figures.size()));
}

LumoFundAttentionDegreeInfoHttp::LumoFundAttentionDegreeInfoHttp(QObject *parent)
    : HttpApi(parent), url(service::serviceAddress(g_appConfig->cloudApiUrl, API_GET_FUND_HOLDING_EMPHASIS_INFOS))
{
    setTimeout(service::kGuardedTimeoutMs);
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
    service::Failure failure;
    const auto map = readAttention(readAnswer(reply, body, httpStatus, service::SuccessWay::B, ","), &failure);
    if (!failure.ok())
        setFailure(failure);
    emit fundAttentionDegreeInfoSignal(map);
    LOG_END("Return:%d", int(map.size()));
}

LumoFundOrgAttentionDegreeInfoHttp::LumoFundOrgAttentionDegreeInfoHttp(QObject *parent)
    : HttpApi(parent), url(service::serviceAddress(g_appConfig->cloudApiUrl, API_GET_FUND_ORG_HOLDING_EMPHASIS_INFOS))
{
    setTimeout(service::kGuardedTimeoutMs);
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
    service::Failure failure;
    const auto map = readAttention(readAnswer(reply, body, httpStatus, service::SuccessWay::B, ","), &failure);
    if (!failure.ok())
        setFailure(failure);
    emit fundOrgAttentionDegreeInfoSignal(map);
    LOG_END("Return:%d", int(map.size()));
}
