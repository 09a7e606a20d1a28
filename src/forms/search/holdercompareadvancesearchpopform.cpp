/*
 * Runs both comparison dialogs from one set of methods, with a flag fixed at construction deciding
 * whether the behaviour row exists. Construction first creates the widgets from the maps it is
 * given and then writes the stored conditions into them, so the second step relies on the first.
 * After that the class is passive: the base dialog handles OK and asks it for the save-only checks
 * and for the condition records, both read straight from the widgets. Loading and building use the
 * same condition codes and key texts, so a change to one must be matched in the other.
 */
#include "forms/search/holdercompareadvancesearchpopform.h"

#include "common/Logger.h"
#include "common/constants.h"
#include "framer/checkboxcombo.h"
#include "framer/sectionform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

holderCompareAdvanceSearchPopForm::holderCompareAdvanceSearchPopForm(
    int mode, const QMap<int, QString> &rangeMap, const QMap<QString, QString> &holderTypeMap,
    const QMap<QString, QString> &groupMap, const QList<QCOM_SearchConditionItem *> &conditions,
    const QString &searchId, const QString &searchName, QWidget *parent)
    : holderCompareAdvanceSearchPopForm(true, SEARCH_BELONGED_TWO_PERIOD, mode, rangeMap, holderTypeMap, groupMap,
                                        conditions, searchId, searchName, parent)
{
}

// Both public constructors end up here. The flag is set in the initialiser list because initUI
// already reads it, and loadSearchConditions must come last since it writes into the boxes initUI
// creates.
holderCompareAdvanceSearchPopForm::holderCompareAdvanceSearchPopForm(
    bool withBehaviours, const QString &hostFormCode, int mode, const QMap<int, QString> &rangeMap,
    const QMap<QString, QString> &holderTypeMap, const QMap<QString, QString> &groupMap,
    const QList<QCOM_SearchConditionItem *> &conditions, const QString &searchId, const QString &searchName,
    QWidget *parent)
    : AdvanceSearchPopFormBase(mode, hostFormCode, searchId, parent), m_withBehaviours(withBehaviours)
{
    setObjectName(withBehaviours ? QStringLiteral("holderCompareAdvanceSearchPopForm")
                                 : QStringLiteral("holderMultiDateCompareAdvanceSearchPopForm"));
    LOG_START("Param:%s,%d,%s", hostFormCode.toUtf8().constData(), mode, searchId.toUtf8().constData());
    initUI(rangeMap, holderTypeMap, groupMap);
    loadSearchConditions(conditions, searchName);
    LOG_END("%s", "");
}

void holderCompareAdvanceSearchPopForm::initUI(const QMap<int, QString> &rangeMap,
                                               const QMap<QString, QString> &holderTypeMap,
                                               const QMap<QString, QString> &groupMap)
{
    // The 60 pixels between the two heights are the behaviour rows: with them the split line sits
    // at 320, without them at 260, and everything below moves by the same amount.
    buildFrame(m_withBehaviours ? QSize(530, 480) : QSize(530, 420));
    addFieldLabel("lblRange", QStringLiteral("范围："), QRect(30, 61, 141, 31));
    auto *rangeBackground = placed<QWidget>(m_body, "backgroundWidgetRange", QRect(180, 60, 146, 31));
    auto *rangeLayout = new QHBoxLayout(rangeBackground);
    rangeLayout->setContentsMargins(0, 0, 0, 0);
    m_range = new QComboBox(rangeBackground);
    m_range->setObjectName(QStringLiteral("cbxRange"));
    m_range->setFixedHeight(31);
    m_range->setStyleSheet(CheckboxCombo::comboStyleSheet());
    applyComboPopupStyle(m_range);
    rangeLayout->addWidget(m_range);
    initRange(rangeMap);

    addFieldLabel("lblHolderType", QStringLiteral("股东性质："), QRect(30, 100, 141, 31));
    m_types = addCheckboxCombo("ccbxHolderType", "backgroundWidgetHolderType", QRect(180, 100, 292, 31), holderTypeMap);
    addFieldLabel("lblHolderGroup", QStringLiteral("股东分组："), QRect(30, 140, 141, 31));
    m_groups = addCheckboxCombo("ccbxHolderGroup", "backgroundWidgetHolderGroup", QRect(180, 141, 292, 31), groupMap);
    addFieldLabel("lblShareholdingRatioRange", QStringLiteral("持股比例范围："), QRect(30, 180, 141, 31));
    addFieldLabel("lblShareholdingCountRange", QStringLiteral("持股数量范围（股）："), QRect(30, 220, 141, 31));
    // In both layouts the dash label ends at 356, just before the maximum edit at 357 (306 + 50
    // and 295 + 61). Only its start differs, so a change to one number needs its partner changed
    // too.
    if (m_withBehaviours)
        buildRangeRows(180, 220, 180, 357, 115, 306, 50, 31);
    else
        buildRangeRows(180, 220, 180, 357, 115, 295, 61, 31);
    if (m_withBehaviours) {
        addFieldLabel("lblBehavior", QStringLiteral("行为特征："), QRect(30, 260, 141, 31));
        // The places are matched by position to the five behaviours in the base's order, so they
        // can't be reordered freely. The fifth box wraps to a second row at 290.
        buildBehaviourBoxes({QRect(180, 260, 70, 31), QRect(260, 260, 70, 31), QRect(340, 260, 70, 31),
                             QRect(420, 260, 70, 31), QRect(180, 290, 70, 31)});
        buildSaveRows(320, 330, 360, 400, QRect(140, 14, 100, 32), QRect(270, 14, 100, 32));
    } else {
        buildSaveRows(260, 270, 300, 340, QRect(140, 14, 100, 32), QRect(270, 14, 100, 32));
    }
    // Collected only after the range rows and behaviour boxes are built, because the base members
    // are still null or empty before that.
    QList<QWidget *> fields{m_range, m_types, m_groups, m_ratioMin, m_ratioMax, m_countMin, m_countMax};
    for (QCheckBox *box : qAsConst(m_behaviours))
        fields << box;
    orderTabs(fields);
}

// The number is kept as item data and the text is only shown. QMap iterates in ascending key
// order, so the entry with the smallest key comes first and is the default choice; an empty map
// leaves the box without a selection.
void holderCompareAdvanceSearchPopForm::initRange(const QMap<int, QString> &rangeMap)
{
    for (auto it = rangeMap.cbegin(); it != rangeMap.cend(); ++it)
        m_range->addItem(it.value(), it.key());
    if (m_range->count() > 0)
        m_range->setCurrentIndex(0);
}

// Conditions may come in any order, since each code has its own widget. A code missing from the
// list leaves its widget as initUI built it, and finishPreset runs even for an empty list.
void holderCompareAdvanceSearchPopForm::loadSearchConditions(const QList<QCOM_SearchConditionItem *> &conditions,
                                                             const QString &searchName)
{
    for (const QCOM_SearchConditionItem *c : conditions) {
        if (!c)
            continue;
        // A behaviour condition is recognised but dropped in the variant without behaviours, which
        // has no boxes to show it.
        if (c->distinguish == CONDITION_CODE_3) {
            if (m_withBehaviours)
                presetBehaviours(c->searchCondition, false);
        } else if (c->distinguish == CONDITION_CODE_6) {
            // Item data holds an int while the condition holds text, so both are compared as text:
            // key 20 matches "20". The loop stops at the first match.
            int found = -1;
            for (int i = 0; i < m_range->count() && found < 0; ++i)
                if (m_range->itemData(i).toString() == c->searchCondition)
                    found = i;
            // A stored key that the map no longer holds leaves -1, which clears the selection
            // instead of silently keeping the default; the range is then built as an empty text.
            m_range->setCurrentIndex(found);
        } else if (c->distinguish == CONDITION_CODE_7) {
            showKeysInBox(m_types, c->searchCondition);
        } else if (c->distinguish == CONDITION_CODE_8) {
            showKeysInBox(m_groups, c->searchCondition);
        } else if (c->distinguish == CONDITION_CODE_4 || c->distinguish == CONDITION_CODE_5) {
            presetRange(c->distinguish, c->searchCondition);
        }
    }
    finishPreset(searchName);
}

// The records for range, types and groups are created even when their text is empty, whereas
// ranges and behaviours are added only when filled. The records are new on each call and pass to
// the caller.
QList<QCOM_SearchConditionItem *> holderCompareAdvanceSearchPopForm::buildSearchConditions(const QString &id)
{
    QList<QCOM_SearchConditionItem *> list;
    const QString range = m_range->currentIndex() >= 0 ? m_range->currentData().toString() : QString();
    list << new QCOM_SearchConditionItem(id, CONDITION_CODE_6, range);
    list << new QCOM_SearchConditionItem(id, CONDITION_CODE_7, keysOfBoxText(m_types));
    list << new QCOM_SearchConditionItem(id, CONDITION_CODE_8, keysOfBoxText(m_groups));
    appendRangeConditions(list, id);
    if (m_withBehaviours)
        appendBehaviourCondition(list, id);
    return list;
}

// The order decides which message the user sees, because the first failure returns at once; an
// empty string means the input passes. An unsaved search may therefore leave types or groups
// empty.
QString holderCompareAdvanceSearchPopForm::checkSavedInput() const
{
    if (m_types->currentText().isEmpty())
        return QStringLiteral("E0078");
    if (m_groups->currentText().isEmpty())
        return QStringLiteral("E0079");
    // The flag is tested first because the variant without behaviours has no box that could be
    // checked, and this rule would otherwise block each save there.
    if (m_withBehaviours && !anyBehaviourChecked())
        return QStringLiteral("E0088");
    if (nameBlank())
        return QStringLiteral("E0085");
    return QString();
}

// Only passes the flag and its own host form code; layout, loading, checks and building are
// inherited and branch on the flag.
holderMultiDateCompareAdvanceSearchPopForm::holderMultiDateCompareAdvanceSearchPopForm(
    int mode, const QMap<int, QString> &rangeMap, const QMap<QString, QString> &holderTypeMap,
    const QMap<QString, QString> &groupMap, const QList<QCOM_SearchConditionItem *> &conditions,
    const QString &searchId, const QString &searchName, QWidget *parent)
    : holderCompareAdvanceSearchPopForm(false, SEARCH_BELONGED_MULTI_PERIOD, mode, rangeMap, holderTypeMap, groupMap,
                                        conditions, searchId, searchName, parent)
{
}
