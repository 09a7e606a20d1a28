#pragma once
// The usage log of the company database (buriedPointTable): one row per recorded event.
#include <QList>
#include <QPair>
#include <QString>

#include <cstddef>

class dbBuriedPoint
{
public:
    bool saveBuriedPoint(const QString &clickButtonName, const QString &clickTime);
    // The stored events in table order; the table is emptied in the same transaction.
    QList<QPair<QString, QString>> getBuriedPointList();
};

// Records one usage event (event name, local time) when constructed. It lives on the stack
// for the scope of the click; it cannot be made with new (nothing would ever release it).
class ClickRecorder
{
public:
    explicit ClickRecorder(const QString &clickButtonName);
    ~ClickRecorder();
    ClickRecorder(const ClickRecorder &) = delete;
    ClickRecorder &operator=(const ClickRecorder &) = delete;
    static void *operator new(std::size_t) = delete;
    static void *operator new[](std::size_t) = delete;

private:
    dbBuriedPoint *m_table;
};
