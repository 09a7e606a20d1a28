/*
 * Sends deletion notices through one object, made on first use; the QPointer turns null if Qt
 * destroys that object with its parent.
 */
#include "forms/groups/groupevents.h"

#include <QCoreApplication>
#include <QPointer>

GroupEvents *GroupEvents::instance()
{
    static QPointer<GroupEvents> events;
    if (!events)
        events = new GroupEvents(QCoreApplication::instance());
    return events;
}

void GroupEvents::announceDeleted(const QStringList &groupIds)
{
    if (!groupIds.isEmpty())
        emit instance()->groupsDeleted(groupIds);
}
