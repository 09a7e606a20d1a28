#pragma once
// Reads and writes of the controlling-holder setting: the holders of one register date with
// their controlling mark, the register dates a change applies to, and the store of the marks
// with the controlling holders' summed holding per date.
#include "DBSrc/dbfailure.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QSqlQuery;

struct QCOM_ActualHolderItem
{
    QString currentRank;
    QString accountName;
    QString totalCount;
    QString totalRatio;
    QString creditHoldingCount;
    QString creditHoldingRatio;
    QString holderTypeName;
    QString periodBigHoldingFlg;
    QString certificateId;
    QString currentAnalyzeDate;
    QString holderId;
};

class dbactualholderset : public QObject
{
    Q_OBJECT
public:
    // Which register dates of the current stock a change applies to.
    enum Range { OnlyThisDate = 1, ThisAndEarlier = 2, ThisAndLater = 3, AllDates = 4 };

    // The holders of the date in rank order (holders without any holder-type row are not
    // listed); the caller owns the records.
    QList<QCOM_ActualHolderItem *> selectActualHolderList(const QString &date);
    QStringList selectAnalyzeDateList(const QString &date, int range);
    QString selectTotalCountFromHdt(const QString &holderId, const QString &date);
    QString selectTotalCountFromHtit(const QString &date);
    // Holder ids of the holders marked controlling at the date (also those the list leaves out).
    QStringList selectMarkedHolderIds(const QString &date);

    // Makes the records whose periodBigHoldingFlg is "1" the controlling holders at every date
    // of the list (matched by holderId) and every other holder of those dates not controlling;
    // the holder-level mark follows the same set. Only rows whose mark or sum changes are
    // written. One transaction: false (rolled back, logged, lastError set) on any failure.
    bool updatePeriodBigHoldingInfo(const QList<QCOM_ActualHolderItem *> &holders, const QStringList &dates);

    QString lastError() const { return m_lastError; }
    // Why the last read or write failed (another program holds the database, the disk is full,
    // ...); None after one that worked.
    dbfailure::Kind failureKind() const { return m_failureKind; }

private:
    // Notes the failure; without a kind of its own, the cause the connection gives.
    bool fail(const QString &what, dbfailure::Kind kind = dbfailure::Kind::None);
    // The first column of the first row, empty when there is none or the query fails.
    QString firstText(QSqlQuery &q);
    QString m_lastError;
    dbfailure::Kind m_failureKind = dbfailure::Kind::None;
};
