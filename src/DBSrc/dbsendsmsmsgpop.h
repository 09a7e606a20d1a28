#pragma once
// The templates the send-SMS dialog offers: title and contents, newest save first.
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class dbSendSmsMsgPop : public QObject
{
    Q_OBJECT
public:
    dbSendSmsMsgPop() = default;
    // (smsTitle, smsContents) per stored template.
    QList<QPair<QString, QString>> getSmsList();
};
