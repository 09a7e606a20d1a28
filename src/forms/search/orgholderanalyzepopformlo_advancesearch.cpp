/*
 * Lets the user pick institution types, product types, two ranges and behaviours, and translates
 * between those widgets and a list of search conditions in both directions. The constructor builds
 * the widgets, fills them from the conditions handed in and then finishes the preset with the
 * search name, so each step relies on the one before. On the way out, buildSearchConditions reads
 * the same widgets back into conditions, and checkSavedInput names the first entry that is
 * missing. The frame, the range fields, the behaviour boxes and the save rows come from helpers
 * that are inherited, and this class supplies their positions and object names.
 */
#include "forms/search/orgholderanalyzepopformlo_advancesearch.h"

#include "common/Logger.h"
#include "common/Paths.h"
#include "common/constants.h"
#include "framer/checkboxcombo.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

// Static because the result is an argument to the base constructor, when no member of this class
// exists yet.
AdvanceSearchPopFormBase::Names orgholderanalyzepopformlo_AdvanceSearch::names()
{
    Names n;
    n.title = "lbl_Title";
    n.body = "widget";
    n.ratioMin = "txtRatioMin";
    n.ratioMax = "txtRatioMax";
    n.countMin = "txtNumberMin";
    n.countMax = "txtNumberMax";
    n.splitLine = "line";
    n.bottom = "endWidget";
    n.ok = "tBtnCommit";
    n.searchName = "txtSearchName";
    return n;
}

orgholderanalyzepopformlo_AdvanceSearch::orgholderanalyzepopformlo_AdvanceSearch(
    int mode, const QMap<QString, QString> &institutionTypeMap, const QMap<QString, QString> &productTypeMap,
    const QList<QCOM_SearchConditionItem *> &conditions, const QString &searchId, const QString &searchName,
    QWidget *parent)
    : AdvanceSearchPopFormBase(mode, SEARCH_BELONGED_INSTITUTION, searchId, parent, names())
{
    setObjectName(QStringLiteral("orgholderanalyzepopformlo_AdvanceSearch"));
    LOG_START("Param:%d,%s,%s", mode, searchId.toUtf8().constData(), searchName.toUtf8().constData());
    // Signal to signal: what the base announces as searchTagSignal goes out again as addSearchTag,
    // with no slot in between.
    connect(this, &AdvanceSearchPopFormBase::searchTagSignal, this, &orgholderanalyzepopformlo_AdvanceSearch::addSearchTag);
    // Has to run before initData, which writes into the two combo boxes that are still null until
    // initUI has created them.
    initUI(institutionTypeMap, productTypeMap);
    initData(conditions);
    finishPreset(searchName);
    LOG_END("%s", "");
}

void orgholderanalyzepopformlo_AdvanceSearch::initUI(const QMap<QString, QString> &institutionTypeMap,
                                                    const QMap<QString, QString> &productTypeMap)
{
    buildFrame(QSize(530, 460));
    m_title->setGeometry(2, 0, 506, 40);
    m_close->setGeometry(470, 6, 30, 30);
    addFieldLabel("lblFundType", QStringLiteral("机构类型："), QRect(40, 58, 140, 32));
    m_fundTypes = addCheckboxCombo("cbxFundType", "backgroundWidgetFundType", QRect(180, 58, 291, 32), institutionTypeMap);
    addFieldLabel("lblProductType", QStringLiteral("产品类型："), QRect(40, 100, 140, 32));
    m_productTypes =
        addCheckboxCombo("cbxProductType", "backgroundWidgetProductType", QRect(180, 100, 291, 32), productTypeMap);
    addFieldLabel("lblRatioRange", QStringLiteral("持股比例范围："), QRect(40, 145, 140, 32));
    addFieldLabel("lblCountRange", QStringLiteral("持股数量范围（股）："), QRect(40, 188, 140, 32));
    // 145 and 188 are the tops of the two range labels above; moving a label means changing the
    // matching number here too.
    buildRangeRows(145, 188, 180, 352, 120, 301, 50, 32);
    addFieldLabel("lblBehavior", QStringLiteral("行为特征："), QRect(40, 230, 140, 32));
    // Four boxes share the line at 227 and the fifth starts a second line at 257, back at the left
    // edge of 180.
    buildBehaviourBoxes({QRect(180, 227, 70, 32), QRect(261, 227, 70, 32), QRect(344, 227, 70, 32),
                         QRect(426, 227, 70, 32), QRect(180, 257, 70, 32)});
    buildSaveRows(300, 310, 346, 391, QRect(150, 10, 101, 32), QRect(270, 10, 101, 32), 161, 32, 40, 32);
    // clickCbxSaveSearch calls on_cbxSaveSearch_clicked itself, so with the direct connection left
    // in place one click would run that handler twice. Both calls need m_saveSearch, hence their
    // place after buildSaveRows.
    disconnect(m_saveSearch, &QCheckBox::clicked, this, &AdvanceSearchPopFormBase::on_cbxSaveSearch_clicked);
    connect(m_saveSearch, &QCheckBox::clicked, this, &orgholderanalyzepopformlo_AdvanceSearch::clickCbxSaveSearch);
    QList<QWidget *> fields{m_fundTypes, m_productTypes, m_ratioMin, m_ratioMax, m_countMin, m_countMax};
    // The behaviour boxes are appended last, so the tab order follows the dialog from top to
    // bottom.
    for (QCheckBox *box : qAsConst(m_behaviours))
        fields << box;
    orderTabs(fields);
}

// Null entries and codes without a branch are skipped, and a field whose condition is absent keeps
// the state initUI gave it. The conditions are only read here, not deleted.
void orgholderanalyzepopformlo_AdvanceSearch::initData(const QList<QCOM_SearchConditionItem *> &conditions)
{
    for (const QCOM_SearchConditionItem *c : conditions) {
        if (!c)
            continue;
        // Codes 4 and 5 share one branch because the code is passed along, which lets presetRange
        // tell the two ranges apart.
        if (c->distinguish == CONDITION_CODE_1)
            showKeysInBox(m_fundTypes, c->searchCondition);
        else if (c->distinguish == CONDITION_CODE_2)
            showKeysInBox(m_productTypes, c->searchCondition);
        else if (c->distinguish == CONDITION_CODE_3)
            presetBehaviours(c->searchCondition, true);
        else if (c->distinguish == CONDITION_CODE_4 || c->distinguish == CONDITION_CODE_5)
            presetRange(c->distinguish, c->searchCondition);
    }
}

void orgholderanalyzepopformlo_AdvanceSearch::setNameEditable(bool editable)
{
    // Read-only instead of disabled, so the name can still be selected and copied.
    m_searchName->setReadOnly(!editable);
}

QList<QCOM_SearchConditionItem *> orgholderanalyzepopformlo_AdvanceSearch::buildSearchConditions(const QString &id)
{
    QList<QCOM_SearchConditionItem *> list;
    for (const auto &box : {qMakePair(CONDITION_CODE_1, m_fundTypes), qMakePair(CONDITION_CODE_2, m_productTypes)}) {
        // The boxes hold display names, so this item is only a temporary carrier on the stack;
        // what enters the list is the result of resolveConditionNames.
        const QCOM_SearchConditionItem names(id, box.first, box.second->currentText());
        list << resolveConditionNames(&names);
    }
    appendRangeConditions(list, id);
    appendBehaviourCondition(list, id);
    return list;
}

// Returns the code of the first failed check, or an empty string when all pass, so the order of
// the checks decides what is reported. With no product type and a blank name, for example, the
// result is E0081 and E0085 waits for the next attempt. The ranges are not looked at here.
QString orgholderanalyzepopformlo_AdvanceSearch::checkSavedInput() const
{
    if (m_fundTypes->currentText().isEmpty())
        return QStringLiteral("E0080");
    if (m_productTypes->currentText().isEmpty())
        return QStringLiteral("E0081");
    if (nameBlank())
        return QStringLiteral("E0085");
    if (!anyBehaviourChecked())
        return QStringLiteral("E0088");
    return QString();
}
