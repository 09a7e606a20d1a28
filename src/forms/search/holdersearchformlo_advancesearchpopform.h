#pragma once
// "高级检索" of the holder information inquiry: holder types, regions, a holding-ratio range, a
// holding-count range and holder labels, optionally kept as a saved search of host form "3".
// Mode 1 starts from the page's type and region choice; mode 2 edits a saved search.
//
// Conditions, in this order: "7" the type keys ("00" all), "9" the region keys ("000000" all),
// "4" and "5" the ranges when filled, "13" the codes of the checked labels when any.
#include "forms/search/advancesearchpopformbase.h"

#include <QMap>

class LumoAdvanceSearchLabelButton;

class holderSearchFormLO_AdvanceSearchPopForm : public AdvanceSearchPopFormBase
{
    Q_OBJECT
public:
    holderSearchFormLO_AdvanceSearchPopForm(int mode, const QMap<QString, QString> &holderTypeMap,
                                            const QMap<QString, QString> &regionMap,
                                            const QList<QCOM_SearchConditionItem *> &conditions,
                                            const QString &searchId, const QString &searchName,
                                            QWidget *parent = nullptr);

    QList<LumoAdvanceSearchLabelButton *> labelButtons() const { return m_labels; }

protected:
    QList<QCOM_SearchConditionItem *> buildSearchConditions(const QString &id) override;
    QString checkSavedInput() const override;

private:
    void initUI(const QMap<QString, QString> &holderTypeMap, const QMap<QString, QString> &regionMap);
    void initLabelButtons();
    void loadSearchConditions(const QList<QCOM_SearchConditionItem *> &conditions, const QString &searchName);

    CheckboxCombo *m_types = nullptr;
    CheckboxCombo *m_regions = nullptr;
    QList<LumoAdvanceSearchLabelButton *> m_labels;
};
