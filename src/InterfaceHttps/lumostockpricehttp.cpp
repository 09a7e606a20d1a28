#include "lumostockpricehttp.h"

#include "DBSrc/dbholderstockcostinfotable.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "serviceprotocol.h"
#include "common/Paths.h"
#include "common/TextHelpers.h"

#include <QJsonArray>

namespace {
// Daily prices between the earliest and latest register dates of a code: twenty years of
// trading days fit well.
const qint64 kReplyBytes = 16 * 1024 * 1024;
const int kMaxDays = 20000;
} // namespace

LumoStockPriceHttp::LumoStockPriceHttp(QObject *parent)
    : HttpApi(parent)
    , url(service::serviceAddress(g_appConfig->cloudApiUrl, API_GET_STOCK_PRICE_INFO))
    , table(new dbHolderStockCostInfoTable(this))
{
    setReplyLimits({service::kDefaultTimeoutMs, kReplyBytes});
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
    const service::Envelope env = readAnswer(reply, body, httpStatus, service::SuccessWay::A);
    if (!env.ok()) {
        LOG_END("Return:");
        return;
    }
    const QStringList columns = dbHolderStockCostInfoTable::columns();
    QList<QCOM_StockPriceItem *> items;
    service::FieldReader r;
    // Every day is checked before any is stored: one bad day and the answer is no answer.
    for (const QJsonObject &o : r.objects(env.result, "result", kMaxDays)) {
        const QString tradeDate = r.string(o, "TRADEDATE");
        const QString code = r.code(o, "SECURITYCODE");
        QString fields[QCOM_StockPriceItem::FieldCount];
        fields[0] = r.code(o, "SECINNERCODE");
        for (int i = 3; i < QCOM_StockPriceItem::FieldCount; ++i)
            fields[i] = r.numberText(o, columns.at(i).toLatin1().constData());
        // Only the register dates that were asked for; a whole date must match, so an empty
        // or partial day never slips through.
        const QStringList dates = analyzeDateMap.value(code).split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (tradeDate.isEmpty() || !dates.contains(tradeDate))
            continue;
        auto *item = new QCOM_StockPriceItem;
        for (int i = 0; i < QCOM_StockPriceItem::FieldCount; ++i)
            item->fields[i] = fields[i];
        item->fields[1] = stockCodeMap.value(code);
        item->fields[2] = tradeDate;
        items.append(item);
    }
    if (r.ok())
        saveStockPriceInfo(items);
    else
        setFailure(r.failure());
    qDeleteAll(items);
    LOG_END("Return:");
}
