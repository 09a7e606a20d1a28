#pragma once
// Margin-trading figures of the company per trading day (tradMtMarginTable).
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

struct QCOM_MarginTradeItem
{
    QString TRADEDATE;
    QString RZRQYE;
    QString RZMRE;
    QString RZYE;
    QString RQMCL;
    QString RQYE;
    QString RQYL;
    QString RQCHL;
    QString RZCHE;
};

class dbTradMtMarginTable : public QObject
{
    Q_OBJECT
public:
    explicit dbTradMtMarginTable(QObject *parent = nullptr);

    // Register dates (of any stock code) without a margin row that has RZYE, earliest first.
    QStringList getNoTradMtMarginDataAnalyzeDate();
    // Stores the days in one transaction; a day asked for again replaces its rows. During an
    // import the write waits for its end (runServiceWrite); true then means kept.
    bool saveTradMtMarginDataToDb(const QList<QCOM_MarginTradeItem *> &items);
};
