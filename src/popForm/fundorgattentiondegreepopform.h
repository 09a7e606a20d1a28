#pragma once
// The attention degree ("重视程度") that one fund ("fund") or the funds of one fund company
// ("fundOrg") pay to the company's stock over a range of report periods: the company
// register's holding at each date is sent, the service's value per date is drawn on
// "line.html". Only the reply to the latest query is shown.
#include "popForm/fundorgrangechartpopform.h"

#include <QMap>

class fundOrgAttentionDegreePopForm : public fundOrgRangeChartPopForm
{
    Q_OBJECT
public:
    fundOrgAttentionDegreePopForm(const QString &code, const QString &name, const QString &type,
                                  const QStringList &reportDates, const QString &holderId, QWidget *parent);
    fundOrgAttentionDegreePopForm(const QString &code, const QString &name, const QString &type,
                                  const QStringList &reportDates, QWidget *parent);
    ~fundOrgAttentionDegreePopForm() override;

    QMap<QString, QString> holdingDataMap() const { return m_holdingDataMap; }

private slots:
    void replyTimeoutSlot();
    void attentionDegreeInfoSlot(QMap<QString, QString> attentionDegreeInfoList);

protected:
    void drawChart() override;
    void query() override;

private:
    void doInit();
    void makeShareholdingInfosForFund();
    void makeShareholdingInfosForFundOrg();
    void send();

    QMap<QString, QString> m_holdingDataMap;
    QMap<QString, QString> m_attentionDegreeInfoList;
    QObject *m_client = nullptr;
};
