/*
 * Lets the user narrow the holder search by type, region, holding ranges and feature labels. The
 * labels are read from the database while the dialog is built and become checkable buttons, whose
 * checked state is the only record of the choice. Stored conditions are applied once all widgets
 * exist. On OK the base dialog calls back for the save-only checks and for new condition records
 * read from the widgets.
 */
#include "forms/search/holdersearchformlo_advancesearchpopform.h"

#include "DBSrc/dblabeldefine.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "framer/checkboxcombo.h"
#include "framer/lumoadvancesearchlabelbutton.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Used both to start a new row and to pad the last one, so the two stay in step.
constexpr int kLabelsPerRow = 3;
constexpr int kLabelRowHeight = 25;
}

// initUI must run before loadSearchConditions, which checks label buttons and fills boxes that
// don't exist until then.
holderSearchFormLO_AdvanceSearchPopForm::holderSearchFormLO_AdvanceSearchPopForm(
    int mode, const QMap<QString, QString> &holderTypeMap, const QMap<QString, QString> &regionMap,
    const QList<QCOM_SearchConditionItem *> &conditions, const QString &searchId, const QString &searchName,
    QWidget *parent)
    : AdvanceSearchPopFormBase(mode, SEARCH_BELONGED_HOLDER_SEARCH, searchId, parent)
{
    setObjectName(QStringLiteral("holderSearchFormLO_AdvanceSearchPopForm"));
    LOG_START("Param:%d,%s,%s", mode, searchId.toUtf8().constData(), searchName.toUtf8().constData());
    initUI(holderTypeMap, regionMap);
    loadSearchConditions(conditions, searchName);
    LOG_END("%s", "");
}

void holderSearchFormLO_AdvanceSearchPopForm::initUI(const QMap<QString, QString> &holderTypeMap,
                                                     const QMap<QString, QString> &regionMap)
{
    buildFrame(QSize(530, 490));
    addFieldLabel("lblHolderType", QStringLiteral("股东性质："), QRect(30, 60, 141, 31));
    m_types = addCheckboxCombo("ccbxHolderType", "backgroundWidgetHolderType", QRect(180, 60, 292, 31), holderTypeMap);
    addFieldLabel("lblHolderRegion", QStringLiteral("股东地域："), QRect(30, 100, 141, 31));
    m_regions = addCheckboxCombo("ccbxHolderRegion", "backgroundWidgetHolderRegion", QRect(180, 100, 292, 31), regionMap);
    addFieldLabel("lblShareholdingRatioRange", QStringLiteral("持股比例范围："), QRect(30, 140, 141, 31));
    addFieldLabel("lblShareholdingCountRange", QStringLiteral("持股数量（股）范围："), QRect(30, 180, 141, 31));
    buildRangeRows(140, 180, 180, 357, 115, 295, 62, 31);
    addFieldLabel("lblShareholdingLabel", QStringLiteral("股东特征标签："), QRect(30, 220, 141, 31));
    // Has to precede the tab list below, which walks the buttons this call creates. The label area
    // ends at 322 (222 + 100), just above the split line at 330.
    initLabelButtons();
    buildSaveRows(330, 340, 370, 410, QRect(140, 14, 100, 32), QRect(270, 14, 100, 32));
    QList<QWidget *> fields{m_types, m_regions, m_ratioMin, m_ratioMax, m_countMin, m_countMax};
    for (LumoAdvanceSearchLabelButton *label : qAsConst(m_labels))
        fields << label;
    orderTabs(fields);
}

// Turns each label record into one button carrying its name and code. m_labels keeps the order of
// the query, which then also sets the tab order and the order of codes in the saved condition.
void holderSearchFormLO_AdvanceSearchPopForm::initLabelButtons()
{
    // Four rows of three labels show at once; more labels scroll in the same place.
    auto *area = placed<QScrollArea>(m_body, "labelScrollArea", QRect(180, 222, 293, 4 * kLabelRowHeight));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setStyleSheet(QSS_VSCROLL_THIN);
    // Tab goes to the label buttons themselves (the area scrolls to the one focused), not to the area.
    area->setFocusPolicy(Qt::NoFocus);
    auto *content = new QWidget(area);
    content->setObjectName(QStringLiteral("horizontalLayoutWidget"));
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    area->setWidget(content);

    const QList<QCOM_HolderLabelItem *> labels = dbLabelDefine::selectAllLabelInfoList();
    QHBoxLayout *row = nullptr;
    for (int i = 0; i < labels.size(); ++i) {
        // Each third label opens a row: seven labels give hLayout0 and hLayout1 with three buttons
        // each and hLayout2 with one.
        if (i % kLabelsPerRow == 0) {
            row = new QHBoxLayout;
            row->setObjectName(QStringLiteral("hLayout%1").arg(i / kLabelsPerRow));
            row->setSpacing(2);
            row->setContentsMargins(0, 0, 0, 0);
            rows->addLayout(row);
        }
        auto *button = new LumoAdvanceSearchLabelButton(labels.at(i)->labelName, labels.at(i)->labelCode, content);
        button->setObjectName(QStringLiteral("searchLabel"));
        button->setCheckable(true);
        // The three buttons of a row share the row's width whatever their captions ask for; a
        // caption too long for its third is elided, the whole name being the tool tip.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        // Buttons are 23 pixels high, so four rows take 92 of the area's 100 pixels and a fifth,
        // at 115, brings the scroll bar.
        button->setFixedHeight(kLabelRowHeight - 2);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral(
            // The dialog's own button look asks 80 pixels and a wide padding of every push button;
            // a label button takes only its third of the row.
            "QPushButton{color:rgb(85,85,85);background-color:rgb(247,249,251);border:1px solid rgb(231,231,235);"
            "border-radius:3px;min-width:0px;padding:0px 2px;font-size:12px;font-family:'微软雅黑';}"
            "QPushButton:hover{color:rgb(16,142,233);border-color:rgb(16,142,233);}"
            "QPushButton:checked{color:rgb(255,255,255);background-color:rgb(16,142,233);border-color:rgb(16,142,233);}"));
        row->addWidget(button, 1);
        m_labels << button;
    }
    // A short last row keeps the width of a full one per button.
    if (row && labels.size() % kLabelsPerRow)
        for (int k = labels.size() % kLabelsPerRow; k < kLabelsPerRow; ++k)
            row->addStretch(1);
    // Takes the spare height, so that a few rows stay at the top instead of spreading over the
    // area.
    rows->addStretch(1);
    // The records belong to this method and are deleted only after the loop has finished reading
    // them.
    qDeleteAll(labels);
}

// Each condition code fills its own widget, so the order of the list doesn't matter, and null
// entries or other codes are passed over. finishPreset comes last and runs for an empty list too.
void holderSearchFormLO_AdvanceSearchPopForm::loadSearchConditions(const QList<QCOM_SearchConditionItem *> &conditions,
                                                                   const QString &searchName)
{
    for (const QCOM_SearchConditionItem *c : conditions) {
        if (!c)
            continue;
        if (c->distinguish == CONDITION_CODE_7) {
            showKeysInBox(m_types, c->searchCondition);
        } else if (c->distinguish == CONDITION_CODE_9) {
            showKeysInBox(m_regions, c->searchCondition);
        } else if (c->distinguish == CONDITION_CODE_4 || c->distinguish == CONDITION_CODE_5) {
            presetRange(c->distinguish, c->searchCondition);
        } else if (c->distinguish == CONDITION_CODE_13) {
            // Whole codes are compared, not parts of the text: "1;12" checks the labels 1 and 12
            // but not 2. A stored code whose label no longer exists has no button, so it is absent
            // when the conditions are built again.
            const QStringList codes = c->searchCondition.split(QLatin1Char(';'));
            for (LumoAdvanceSearchLabelButton *b : qAsConst(m_labels))
                if (codes.contains(b->getLabelCode()))
                    b->setChecked(true);
        }
    }
    finishPreset(searchName);
}

// Types and regions always yield a record, even with an empty text; ranges and labels only when
// something is entered or checked. The caller receives new records on each call.
QList<QCOM_SearchConditionItem *> holderSearchFormLO_AdvanceSearchPopForm::buildSearchConditions(const QString &id)
{
    QList<QCOM_SearchConditionItem *> list;
    list << new QCOM_SearchConditionItem(id, CONDITION_CODE_7, keysOfBoxText(m_types));
    list << new QCOM_SearchConditionItem(id, CONDITION_CODE_9, keysOfBoxText(m_regions));
    appendRangeConditions(list, id);
    QStringList labels;
    for (const LumoAdvanceSearchLabelButton *b : qAsConst(m_labels))
        if (b->isChecked())
            labels << b->getLabelCode();
    // Without a checked label the condition is left out altogether, and loading such a search
    // leaves the buttons unchecked, so saving and reopening agree.
    if (!labels.isEmpty())
        list << new QCOM_SearchConditionItem(id, CONDITION_CODE_13, labels.join(QLatin1Char(';')));
    return list;
}

// Returns the first failing code, so a missing type is reported before a missing region or name.
// Labels are optional and have no check here.
QString holderSearchFormLO_AdvanceSearchPopForm::checkSavedInput() const
{
    if (m_types->currentText().isEmpty())
        return QStringLiteral("E0078");
    if (m_regions->currentText().isEmpty())
        return QStringLiteral("E0082");
    if (nameBlank())
        return QStringLiteral("E0085");
    return QString();
}
