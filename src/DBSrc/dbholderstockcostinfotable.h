#pragma once
// Daily prices of the company's stock codes (holderStockCostInfoTable, 51 columns).
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// One trading day of one stock; field i fills column i.
struct QCOM_StockPriceItem
{
    static const int FieldCount = 51;
    QString fields[FieldCount];
};

class dbHolderStockCostInfoTable : public QObject
{
    Q_OBJECT
public:
    explicit dbHolderStockCostInfoTable(QObject *parent = nullptr);

    // Column names in table order.
    static const QStringList &columns();
    // One text per stock code with register dates lacking a price:
    // code "#" first date "#" last date "#" dates joined by ",".
    QStringList getNoStockPriceInfoAnalyzeDate();
    // INSERT OR REPLACE of every record in one transaction; during an import the write waits
    // for its end (runServiceWrite).
    bool saveStockPriceInfo(const QList<QCOM_StockPriceItem *> &items);
};
