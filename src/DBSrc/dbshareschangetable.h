#pragma once
// Share-capital change events of the company's stock codes (sharesChangeTable).
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// One event as the service sends it; a null text is stored as NULL.
struct QCOM_SharesChangeItem
{
    QString companyCode;
    QString changeDate;
    QString changeType;
    QString preTotalShare;
    QString totalShare;
    QString transferration;
};

class dbSharesChangeTable : public QObject
{
    Q_OBJECT
public:
    explicit dbSharesChangeTable(QObject *parent = nullptr);

    // "stockCode#latestChangeDate", one entry per stock code that has events.
    QStringList getLastestSharesChangeEventDate();
    // Appends the events that are not stored yet (same stock code, date and reason);
    // everything in one transaction. False (and nothing stored) when a statement fails.
    // During an import the write waits for its end (runServiceWrite); true then means kept.
    bool saveSharesChangeEvent(const QList<QCOM_SharesChangeItem *> &items);
};
