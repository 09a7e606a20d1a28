#pragma once
// Fund and other products found among the holders (fundProductInfoTable), one row per holder.
#include <QList>
#include <QObject>
#include <QString>

struct QCOM_FundProductInfo
{
    QString holderId;
    QString accountName;
    QString companyName;
    QString companyCode;
    QString securitycode;
    QString securityname;
    QString securitytype;
    QString fmanager;
    QString paramchName;
    QString othername;
};

class dbFundProductInfoTable : public QObject
{
    Q_OBJECT
public:
    explicit dbFundProductInfoTable(QObject *parent = nullptr);

    // Every holder whose type is neither natural person ("02") nor credit-guarantee ("29").
    QList<QCOM_FundProductInfo *> getAllHolderInfo();
    QList<QCOM_FundProductInfo *> getHolderInfo();
    // Provisional rows (INSERT OR IGNORE); 1 when written, 0 on failure.
    int preSaveFundProductInfo(const QList<QCOM_FundProductInfo *> &items);
    // Answers (INSERT OR REPLACE, category normalised); rows of removed holders are skipped.
    // Both writes wait for the end of an open import (runServiceWrite).
    int saveFundProductInfo(const QList<QCOM_FundProductInfo *> &items);

    static QString normaliseCategory(const QString &paramchName);
};
