#pragma once
// The usage log of the company database (buriedPointTable): one row per recorded event.
#include <QList>
#include <QPair>
#include <QString>

class dbBuriedPoint
{
public:
    bool saveBuriedPoint(const QString &clickButtonName, const QString &clickTime);
    // The stored events in table order; the table is emptied in the same transaction.
    QList<QPair<QString, QString>> getBuriedPointList();
};

// Records one usage event (event name, local time) when constructed.
class ClickRecorder
{
public:
    explicit ClickRecorder(const QString &clickButtonName);
    ~ClickRecorder();

private:
    dbBuriedPoint *m_table;
};
