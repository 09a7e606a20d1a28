#pragma once
// Reads of the holder relation graph for one register date of the current stock: the largest
// 100 holdings of the date, and the fund companies that manage products among those holders
// (fundProductInfoTable). All three reads use the same 100 holdings, so their results agree.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class dbHolderRelationTable : public QObject
{
    Q_OBJECT
public:
    explicit dbHolderRelationTable(QObject *parent = nullptr);

    // accountName, totalRatio, holderId of each of the holdings, by rank.
    QList<QStringList> getHolderList(const QString &date);
    // companyCode, companyName of every fund company managing products among those holders,
    // each company once, by code.
    QList<QStringList> getCompanyList(const QString &date);
    // holderId, companyCode of every fund-product row among those holders with a company, by
    // code (a holder with several products of one company is listed once per product).
    QList<QStringList> getAllCompanyList(const QString &date);
};
