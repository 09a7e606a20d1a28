/*
 * Shows the options of the holder-analysis report and turns them into the part flags and return
 * values an export reads. The constructor builds the widgets, fills the group combo and then has
 * the base class set up the choices; clicks come back through the overridden hooks partChecked()
 * and sectionClicked(). Section 4-5 and the group combo are tied both ways: the box enables the
 * combo, and the groups checked in the combo tick or untick the box. For the B share the credit
 * section stays in the lists, so indexes hold, but it is hidden and forced off.
 */
#include "exportwordsettingpopform.h"

#include "DBSrc/dbexportwordreport.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/Paths.h"
#include "common/constants.h"
#include "common/Prompt.h"
#include "framer/checkboxcombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The position in these lists is the key used elsewhere: sections[0].at(2) is the credit section
// and sections[3].at(4) the holder groups. The four lists hold 6, 3, 6 and 5 entries, and
// setPartFlags() passes its flags in the same shape, so an entry added or moved here needs the
// same change there.
const ReportOptionsDialog::SectionKeys &sectionKeys()
{
    using namespace reportsections;
    static const ReportOptionsDialog::SectionKeys keys{
        {counter, orgPerson, {"OVERALL/CREDIT", "checkBox_1_3", "信用持股情况"},
         {"OVERALL/CONCENTRATION", "checkBox_1_4", "集中度情况"}, holdingAverage, holderChange},
        {constitute,
         {"STRUCTURE/REGION", "checkBox_2_2", "前100名股东地域分布"},
         {"STRUCTURE/SHAREHOLDING", "checkBox_2_3", "前100名股东持股分布"}},
        {{"CHANGE/CONTROLLING", "checkBox_3_1", "控股股东及一致行动人\n持股变化情况"},
         {"CHANGE/CHANGE", "checkBox_3_2", "占前100名  股东持股变化情况"},
         {"CHANGE/ORG_SURVEY", "checkBox_3_3", "持股机构持股变化概览\n（按机构统计）"},
         {"CHANGE/ORG_MERGE", "checkBox_3_4", "持股机构持股变化情况\n（按机构统计）"},
         {"CHANGE/ORG", "checkBox_3_5", "机构股东持股变化情况\n（按机构统计）"},
         {"CHANGE/PERSON", "checkBox_3_6", "自然人股东持股变化情况"}},
        {fund, social, country, qfii, {"IMPORTANT/GROUP", "checkBox_4_5", "股东分组变化情况"}}};
    return keys;
}

} // namespace

// The order matters: initGroupCombo() works on widgets made by buildWidgets(), and the combo's
// enabled state is taken from box 4-5 only after initChoices() has run.
exportWordSettingPopForm::exportWordSettingPopForm(const QString &current, const QString &compare, QWidget *parent)
    : ReportOptionsDialog(current, compare, settingsFilePath(), sectionKeys(), 1, parent)
{
    LOG_START("Param:%s,%s", current.toUtf8().constData(), compare.toUtf8().constData());
    setObjectName(QStringLiteral("exportWordSettingPopForm"));
    buildWidgets();
    initGroupCombo();
    initChoices();
    if (!groupInfoList.isEmpty())
        cbxShowGroup->setEnabled(sections[3].at(4)->isChecked());
    if (isBShare()) {
        QCheckBox *credit = sections[0].at(2);
        // Unticking comes first because Qt ignores setChecked() on a box that is not checkable.
        // For the same reason a later setChecked(true) on the whole part cannot switch the hidden
        // section back on.
        credit->setChecked(false);
        credit->setCheckable(false);
        credit->hide();
        // The credit box may just have lost its tick, so the state of its part is worked out again
        // first, then that of the box over all parts.
        updatePartState(0);
        updateAllState();
    }
    LOG_END("%s", "");
}

exportWordSettingPopForm::~exportWordSettingPopForm() = default;

// Static, so the constructor can pass the result to the base class before this object's own
// members exist. Without a configuration the A share file is used.
QString exportWordSettingPopForm::settingsFilePath()
{
    const bool bShare = g_appConfig && g_appConfig->currentStockCode == g_appConfig->bShareCode;
    return getDataFolderPath() + (bShare ? QStringLiteral("Setting/comparisonReportB") : QStringLiteral("Setting/comparisonReportA"));
}

// A company without a B share has an empty bShareCode; the emptiness test keeps an equally empty
// current code from counting as a match.
bool exportWordSettingPopForm::isBShare() const
{
    return g_appConfig && !g_appConfig->bShareCode.isEmpty() && g_appConfig->currentStockCode == g_appConfig->bShareCode;
}

void exportWordSettingPopForm::buildWidgets()
{
    QVBoxLayout *layout = nullptr;
    QWidget *background = buildFrame(600, &layout);
    // The callback may place a section itself and return true; false leaves the box to the grid's
    // normal placing. Only the last section of chapter four is placed here, together with its
    // combo and warning, across three columns.
    addSectionGrid(background, layout, [this, background](int part, int i, QCheckBox *box, QGridLayout *grid, int row,
                                                          int column) {
        if (part != 3 || i != 4)
            return false;
        groupWidget = new QWidget(background);
        groupWidget->setObjectName(QStringLiteral("widget_3"));
        auto *groupLayout = new QVBoxLayout(groupWidget);
        groupLayout->setContentsMargins(0, 0, 0, 0);
        auto *top = new QHBoxLayout;
        cbxShowGroup = new CheckboxCombo(groupWidget);
        cbxShowGroup->setObjectName(QStringLiteral("cbxShowGroup"));
        cbxShowGroup->setFixedSize(306, 26);
        top->addWidget(box);
        top->addWidget(cbxShowGroup);
        groupLayout->addLayout(top);
        auto *warning = new QLabel(QStringLiteral("※ 股东分组组内股东数量过多会降低报告导出速度，请合理调整。"), groupWidget);
        // initGroupCombo() finds the label by this name and uses the result without a null check,
        // so both places must keep the same name.
        warning->setObjectName(QStringLiteral("lblSelectGroupWarningInfo"));
        warning->setStyleSheet(QSS_LABEL_RED);
        groupLayout->addWidget(warning);
        grid->addWidget(groupWidget, row, column, 1, 3);
        return true;
    });
    addButtons(background, layout);
}

void exportWordSettingPopForm::initGroupCombo()
{
    dbExportWordReport query;
    groupInfoList = query.getGroupInfoList(currentDate, compareDate);
    if (groupInfoList.isEmpty()) {
        groupWidget->findChild<QLabel *>(QStringLiteral("lblSelectGroupWarningInfo"))->hide();
        cbxShowGroup->hide();
        return;
    }
    // The id "00" stands for all groups, both in this map and in groupCodes. The map sorts by id,
    // so the entry order follows the ids and not the query.
    groupItemMap.insert(QStringLiteral("00"), CheckboxCombo::AllText);
    for (const QCOM_GroupInfoItem &group : groupInfoList)
        groupItemMap.insert(group.groupId, group.groupName);
    cbxShowGroup->setItemMap(groupItemMap);
    cbxShowGroup->setCheckedTexts({CheckboxCombo::AllText});
    // Set by hand because the text signal is connected only on the next line. Connecting earlier
    // would let textGroupChanged() tick box 4-5 before initChoices() has run.
    groupCodes = QStringLiteral("00");
    connect(cbxShowGroup->lineEdit(), &QLineEdit::textChanged, this, &exportWordSettingPopForm::textGroupChanged);
}

// Works on a copy of the list, so removing the credit box here does not shift the indexes in
// sections itself.
QList<QCheckBox *> exportWordSettingPopForm::sectionBoxes(int part) const
{
    QList<QCheckBox *> boxes = sections[part];
    if (part == 0 && isBShare())
        boxes.removeAt(2);
    return boxes;
}

// Disabling keeps groupCodes, so the earlier choice is back when the combo is enabled again. If no
// group was left checked, enabling selects all of them, since section 4-5 needs at least one
// group.
void exportWordSettingPopForm::setGroupComboEnabled(bool enabled)
{
    if (groupInfoList.isEmpty())
        return;
    cbxShowGroup->setEnabled(enabled);
    if (enabled && groupCodes.isEmpty())
        cbxShowGroup->setCheckedTexts({CheckboxCombo::AllText});
}

void exportWordSettingPopForm::partChecked(int part, bool checked)
{
    if (part == 3)
        setGroupComboEnabled(checked);
}

void exportWordSettingPopForm::sectionClicked(int part)
{
    if (part == 3)
        setGroupComboEnabled(sections[3].at(4)->isChecked());
}

// Puts the item data of the range combo, not its shown text, into the captions: data of 50 gives
// "前50名股东构成情况". The captions set in sectionKeys() are replaced here.
void exportWordSettingPopForm::cbxShowRangeCurrentIndexChanged()
{
    const QString n = cbxShowRange->currentData().toString();
    sections[1].at(0)->setText(QStringLiteral("前") + n + QStringLiteral("名股东构成情况"));
    sections[1].at(1)->setText(QStringLiteral("前") + n + QStringLiteral("名股东地域分布"));
    sections[1].at(2)->setText(QStringLiteral("前") + n + QStringLiteral("名股东持股分布"));
    partBoxes[2]->setText(QStringLiteral("前") + n + QStringLiteral("名股东持股变化情况"));
}

// The chosen groups are read from the checked entries by id, never from the shown text: a
// name may hold the separator, and two groups may share one name.
void exportWordSettingPopForm::textGroupChanged(const QString &)
{
    if (cbxShowGroup->isAllChecked()) {
        groupCodes = QStringLiteral("00");
        groupNames = CheckboxCombo::AllText;
    } else {
        // With groups 03 and 07 checked the codes become "03,07" and the names follow in the same
        // order. With nothing checked both strings are empty.
        const QStringList ids = cbxShowGroup->checkedKeys();
        QStringList names;
        for (const QString &id : ids)
            names << groupItemMap.value(id);
        groupCodes = ids.join(QLatin1Char(','));
        groupNames = names.join(QLatin1Char(','));
    }
    // No group left means there is nothing to report in 4-5, so the box goes off; the first group
    // checked turns it on again. setChecked() does not emit clicked(), so the part and overall
    // boxes are refreshed explicitly.
    sections[3].at(4)->setChecked(!groupCodes.isEmpty());
    updatePartState(3);
    updateAllState();
}

void exportWordSettingPopForm::setPartFlags()
{
    // The pointers must follow the order of sectionKeys(), part by part; a swapped pair would
    // export the wrong section without any error.
    readChoices({&part1, &part2, &part3, &part4},
                {{&part1_1, &part1_2, &part1_3, &part1_4, &part1_5, &part1_6},
                 {&part2_1, &part2_2, &part2_3},
                 {&part3_1, &part3_2, &part3_3, &part3_4, &part3_5, &part3_6},
                 {&part4_1, &part4_2, &part4_3, &part4_4, &part4_5}});
    // The B share has no credit register.
    part1_3 = part1_3 && !isBShare();
}

// The flags are read before the group test, which depends on part4_5. The settings are saved
// before that test too, so the choices are remembered even when the group limit keeps the dialog
// open.
void exportWordSettingPopForm::on_tBtnExport_clicked()
{
    LOG_START("Param:%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData());
    if (!confirmChoices())
        return;
    setPartFlags();
    saveSetting();
    if (!groupInfoList.isEmpty() && part4_5 && !groupCodes.isEmpty()) {
        // "00" is one code but stands for the whole list, so the list size counts; "03,07,12"
        // counts as 3. Twenty groups still pass, twenty-one bring up the message.
        const int n = groupCodes == QLatin1String("00") ? groupInfoList.size() : groupCodes.split(QLatin1Char(',')).size();
        if (n > 20) {
            showInformation(QStringLiteral("I0057"), QString::number(n), QString(), this);
            return;
        }
    }
    acceptWithTargetPath();
}

// The group ids and names are returned even when section 4-5 is unticked, so the caller has to go
// by part4_5 and not by whether they are empty.
QStringList exportWordSettingPopForm::getReturnValue() const
{
    return {cbxShowCount->currentData().toString(), exportFilePath, cbxShowRange->currentData().toString(), groupCodes,
            groupNames};
}
