#pragma once
// Fetches the margin-trading figures of the register dates that still lack them.
#include <QObject>
#include <QStringList>

class QNetworkAccessManager;
class dbTradMtMarginTable;

class LumoTradMtMarginData : public QObject
{
    Q_OBJECT
public:
    explicit LumoTradMtMarginData(QObject *parent = nullptr);
    ~LumoTradMtMarginData() override;

    void sendGetTradMtMarginData();

public slots:
    bool replyGetTradMtMarginData();

private:
    QString m_url;
    QNetworkAccessManager *m_manager;
    dbTradMtMarginTable *m_table;
    QStringList missingDates;
};
