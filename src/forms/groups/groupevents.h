#pragma once
// Holder groups deleted while pages are open. Whatever deletes groups announces the deleted ids
// once the deletion is stored; the tab of a deleted group closes itself and every open page that
// shows group names or group choices reads them again.
#include <QObject>
#include <QStringList>

class GroupEvents : public QObject
{
    Q_OBJECT
public:
    // The one announcer, owned by the application object.
    static GroupEvents *instance();
    // Announces that the groups with these ids (of the current stock) are gone; nothing for none.
    static void announceDeleted(const QStringList &groupIds);

signals:
    void groupsDeleted(const QStringList &groupIds);

private:
    using QObject::QObject;
};
