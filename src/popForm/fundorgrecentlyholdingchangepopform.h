#pragma once
// How one fund ("fund") or all funds of one fund company ("fundOrg") held the company's
// stock over a range of report periods: the service's figures per date beside the company
// register's own holding, and the distribution schemes between two dates, drawn by
// "holdingLinePop.html". Only the reply to the latest query is shown.
#include "popForm/fundorgrangechartpopform.h"

#include "common/CommonItems.h"

#include <QList>

class dbFundOrgRecentlyHoldingChangePop;

class fundOrgRecentlyHoldingChangePopForm : public fundOrgRangeChartPopForm
{
    Q_OBJECT
public:
    // Fund variant: the holder id is the fund holder's identity in the registers.
    fundOrgRecentlyHoldingChangePopForm(const QString &code, const QString &name, const QString &type,
                                        const QStringList &reportDates, const QString &holderId, QWidget *parent);
    // Fund company variant.
    fundOrgRecentlyHoldingChangePopForm(const QString &code, const QString &name, const QString &type,
                                        const QStringList &reportDates, QWidget *parent);
    ~fundOrgRecentlyHoldingChangePopForm() override;

    QStringList dateList() const { return m_dateList; }

private slots:
    void getFundHoldingshareChangeInfoSlot(QList<QCOM_AssignSchemeItem *> assignSchemeList,
                                           QList<QCOM_FundInfoItem *> fundInfoList);
    void timeoutSlot();

protected:
    void drawChart() override;
    void query() override;

private:
    void doInit();
    bool setLocDateToParam();
    void clearLists();

    QStringList m_dateList;
    dbFundOrgRecentlyHoldingChangePop *m_query = nullptr;
    QObject *m_client = nullptr;
    QList<QCOM_AssignSchemeItem *> m_assignSchemeList;
    QList<QCOM_FundInfoItem *> m_fundInfoList;
};
