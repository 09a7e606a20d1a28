#pragma once
// "高级检索" of the two-period comparison page: range, holder types, holder groups, ratio and
// count ranges and the behaviours stable, new, exited, increased and decreased; saved searches
// of host form "1". The multi-period dialog (holderMultiDateCompareAdvanceSearchPopForm) is the
// same without the behaviours, under host form "4".
//
// Conditions, in this order: "6" the range key of the chosen range item ("0" all holders; empty
// when no item is chosen), "7" the type keys ("00" all), "8" the group keys ("00" all, "99"
// ungrouped), "4" and "5" the ranges when filled, "3" the behaviour codes when any is checked.
// The range map holds key 0 "全部股东" and the show-count choices of code list "6"; the group
// map "00" "全部", "99" "未分组股东" and the groups of the stock.
#include "forms/search/advancesearchpopformbase.h"

#include <QMap>

class QComboBox;

class holderCompareAdvanceSearchPopForm : public AdvanceSearchPopFormBase
{
    Q_OBJECT
public:
    holderCompareAdvanceSearchPopForm(int mode, const QMap<int, QString> &rangeMap,
                                      const QMap<QString, QString> &holderTypeMap,
                                      const QMap<QString, QString> &groupMap,
                                      const QList<QCOM_SearchConditionItem *> &conditions, const QString &searchId,
                                      const QString &searchName, QWidget *parent = nullptr);

protected:
    // The multi-period variant: no behaviours, its own host form and a lower form.
    holderCompareAdvanceSearchPopForm(bool withBehaviours, const QString &hostFormCode, int mode,
                                      const QMap<int, QString> &rangeMap, const QMap<QString, QString> &holderTypeMap,
                                      const QMap<QString, QString> &groupMap,
                                      const QList<QCOM_SearchConditionItem *> &conditions, const QString &searchId,
                                      const QString &searchName, QWidget *parent);

    QList<QCOM_SearchConditionItem *> buildSearchConditions(const QString &id) override;
    QString checkSavedInput() const override;

private:
    void initUI(const QMap<int, QString> &rangeMap, const QMap<QString, QString> &holderTypeMap,
                const QMap<QString, QString> &groupMap);
    void initRange(const QMap<int, QString> &rangeMap);
    void loadSearchConditions(const QList<QCOM_SearchConditionItem *> &conditions, const QString &searchName);

    bool m_withBehaviours = true;
    QComboBox *m_range = nullptr;
    CheckboxCombo *m_types = nullptr;
    CheckboxCombo *m_groups = nullptr;
};

class holderMultiDateCompareAdvanceSearchPopForm : public holderCompareAdvanceSearchPopForm
{
    Q_OBJECT
public:
    holderMultiDateCompareAdvanceSearchPopForm(int mode, const QMap<int, QString> &rangeMap,
                                               const QMap<QString, QString> &holderTypeMap,
                                               const QMap<QString, QString> &groupMap,
                                               const QList<QCOM_SearchConditionItem *> &conditions,
                                               const QString &searchId, const QString &searchName,
                                               QWidget *parent = nullptr);
};
