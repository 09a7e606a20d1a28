#pragma once
// "高级检索" of the institution-holder analysis: institution types, product types, ratio and
// count ranges and the behaviours; saved searches of host form "2".
//
// Conditions, in this order: "1" the codes of the shown institution types and "2" those of the
// shown product types, each name turned into its code through AppConfig::searchOptionMap
// (resolveConditionNames; a name without an entry contributes nothing), then "4" and "5" when
// filled and "3" when a behaviour is checked. Its saved searches are announced by addSearchTag.
#include "forms/search/advancesearchpopformbase.h"

#include <QMap>

class orgholderanalyzepopformlo_AdvanceSearch : public AdvanceSearchPopFormBase
{
    Q_OBJECT
public:
    orgholderanalyzepopformlo_AdvanceSearch(int mode, const QMap<QString, QString> &institutionTypeMap,
                                           const QMap<QString, QString> &productTypeMap,
                                           const QList<QCOM_SearchConditionItem *> &conditions,
                                           const QString &searchId, const QString &searchName,
                                           QWidget *parent = nullptr);

signals:
    void addSearchTag(int mode, QString searchId, QString searchName);

public slots:
    void on_tBtnCommit_clicked() { on_tBtnOk_clicked(); }
    void clickCbxSaveSearch(bool) { on_cbxSaveSearch_clicked(); }

protected:
    QList<QCOM_SearchConditionItem *> buildSearchConditions(const QString &id) override;
    QString checkSavedInput() const override;
    void setNameEditable(bool editable) override;

private:
    void initUI(const QMap<QString, QString> &institutionTypeMap, const QMap<QString, QString> &productTypeMap);
    void initData(const QList<QCOM_SearchConditionItem *> &conditions);
    static Names names();

    CheckboxCombo *m_fundTypes = nullptr;
    CheckboxCombo *m_productTypes = nullptr;
};
