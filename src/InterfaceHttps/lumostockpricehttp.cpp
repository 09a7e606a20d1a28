#include "lumostockpricehttp.h"

#include "DBSrc/dbholderstockcostinfotable.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "serviceprotocol.h"
#include "common/Paths.h"
#include "common/TextHelpers.h"

#include <QJsonArray>

LumoStockPriceHttp::LumoStockPriceHttp(QObject *parent)
    : HttpApi(parent)
    , url(g_appConfig->cloudApiUrl + API_GET_STOCK_PRICE_INFO)
    , table(new dbHolderStockCostInfoTable(this))
{
}

QStringList LumoStockPriceHttp::getNoStockPriceInfoAnalyzeDate()
{
    return table->getNoStockPriceInfoAnalyzeDate();
}

bool LumoStockPriceHttp::saveStockPriceInfo(const QList<QCOM_StockPriceItem *> &items)
{
    return table->saveStockPriceInfo(items);
}

void LumoStockPriceHttp::sendGetStockPriceInfoRequest()
{
    LOG_START("Param:");
    noPriceDateList = getNoStockPriceInfoAnalyzeDate();
    for (const QString &row : noPriceDateList) {
        const QStringList parts = row.split(QLatin1Char('#'));
        const QString stockCode = parts.value(0);
        const QString sent = getSpecialRelationCode(stockCode);
        stockCodeMap.insert(sent, stockCode);
        analyzeDateMap.insert(sent, parts.value(3));
        post(url, service::formBody({{QStringLiteral("companyCode"), sent},
                                     {QStringLiteral("start"), parts.value(1)},
                                     {QStringLiteral("end"), parts.value(2)}}));
    }
    LOG_END("Return:%d", int(noPriceDateList.size()));
}

void LumoStockPriceHttp::requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus)
{
    LOG_WRITE(LOG_TAG_START, "Error:%d", int(reply->error()));
    if (httpStatus != 200) {
        LOG_PROCESS("Error:%s", service::networkErrorName(reply->error()).toUtf8().constData());
        LOG_END("Return:");
        return;
    }
    const service::Envelope env = service::readEnvelope(body, httpStatus, service::SuccessWay::A);
    LOG_PROCESS("JsonErr:%s", env.jsonError.toUtf8().constData());
    if (env.outcome == service::ReplyOutcome::ServiceFailure) {
        LOG_PROCESS("ErrorCode:%s %s", env.errorCode.toUtf8().constData(), env.errorMsg.toUtf8().constData());
        return;
    }
    if (!env.ok()) {
        LOG_END("Return:");
        return;
    }
    const QStringList columns = dbHolderStockCostInfoTable::columns();
    QList<QCOM_StockPriceItem *> items;
    for (const QJsonValue &v : env.result.toArray()) {
        const QJsonObject o = v.toObject();
        const QString tradeDate = service::jsonText(o, QStringLiteral("TRADEDATE"));
        const QString code = service::jsonText(o, QStringLiteral("SECURITYCODE"));
        // Only the register dates that were asked for; a whole date must match, so an empty
        // or partial day never slips through.
        const QStringList dates = analyzeDateMap.value(code).split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (tradeDate.isEmpty() || !dates.contains(tradeDate))
            continue;
        auto *item = new QCOM_StockPriceItem;
        for (int i = 0; i < QCOM_StockPriceItem::FieldCount; ++i)
            item->fields[i] = i == 1 ? stockCodeMap.value(code) : service::jsonText(o, columns.at(i));
        items.append(item);
    }
    saveStockPriceInfo(items);
    qDeleteAll(items);
    LOG_END("Return:");
}
