#pragma once
// Fetches the daily prices of the register dates that still lack one.
#include "httpapi.h"

#include <QMap>
#include <QStringList>

class dbHolderStockCostInfoTable;
struct QCOM_StockPriceItem;

class LumoStockPriceHttp : public HttpApi
{
    Q_OBJECT
public:
    explicit LumoStockPriceHttp(QObject *parent = nullptr);

    void sendGetStockPriceInfoRequest();
    QStringList getNoStockPriceInfoAnalyzeDate();
    bool saveStockPriceInfo(const QList<QCOM_StockPriceItem *> &items);

protected:
    void requestFinished(QNetworkReply *reply, QByteArray body, int httpStatus) override;

private:
    QString url;
    dbHolderStockCostInfoTable *table;
    QStringList noPriceDateList;
    QMap<QString, QString> stockCodeMap;
    QMap<QString, QString> analyzeDateMap;
};
