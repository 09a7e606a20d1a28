/*
 * Lets the user pick the current and compare dates and the sections of a report, and hands the
 * result back to the caller. The section keys, the grid built from them and the flags read back
 * all share one order, which links a check box to its flag. The constructor builds the widgets,
 * fills the dates and only then connects the date signals. On export the dates are checked first,
 * then the choices are confirmed, read and saved before the dialog closes. The caller fetches the
 * remaining values through getReturnValue.
 */
#include "exportwordsettingfromabpopform.h"

#include "DBSrc/dbdatecomparedetail.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "common/Paths.h"
#include "common/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The section boxes of each part in the order of the dialog's grid.
const ReportOptionsDialog::SectionKeys &sectionKeys()
{
    using namespace reportsections;
    // The order must match the pointer lists in setPartFlags. In the first row the concentration
    // box comes last, which is why part1_3 stands behind part1_6 there.
    static const ReportOptionsDialog::SectionKeys keys{
        {counter, orgPerson, holdingAverage, holderChange, {"OVERALL/CONCENTRATION", "checkBox_1_3", "集中度情况"}},
        {constitute, {"STRUCTURE/SHAREHOLDING", "checkBox_2_2", "前100名股东持股分布"}},
        {{"CHANGE/CHANGE", "checkBox_3_1", "占前100名  股东持股变化情况"},
         {"CHANGE/ORG_SURVEY", "checkBox_3_2", "持股机构持股变化概览\n（按机构统计）"},
         {"CHANGE/ORG_MERGE", "checkBox_3_3", "持股机构持股变化情况\n（按机构统计）"},
         {"CHANGE/ORG", "checkBox_3_4", "机构股东持股变化情况\n（按股东统计）"},
         {"CHANGE/PERSON", "checkBox_3_5", "自然人股东持股变化情况"}},
        {fund, social, country, qfii}};
    return keys;
}

} // namespace

exportWordSettingFromABPopForm::exportWordSettingFromABPopForm(const QString &current, const QString &compare,
                                                               QWidget *parent)
    : ReportOptionsDialog(current, compare, settingsFilePath(), sectionKeys(), 0, parent)
{
    LOG_START("Param:%s,%s", current.toUtf8().constData(), compare.toUtf8().constData());
    setObjectName(QStringLiteral("exportWordSettingFromABPopForm"));
    buildWidgets();
    doInitCompareDateCombobox();
    // Connected only after the boxes are filled. Clearing and filling them changes their index,
    // and an earlier connection would overwrite the currentDate that doInitCompareDateCombobox
    // still has to look up.
    connect(cbxCurrentDate, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &exportWordSettingFromABPopForm::cbxCurrentDateIndexChanged);
    connect(cbxCompareDate, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &exportWordSettingFromABPopForm::cbxCompareDateIndexChanged);
    initChoices();
    LOG_END("%s", "");
}

exportWordSettingFromABPopForm::~exportWordSettingFromABPopForm() = default;

// Called for the base class constructor, before this object is built, so it must not rely on any
// member.
QString exportWordSettingFromABPopForm::settingsFilePath()
{
    return getDataFolderPath() + QStringLiteral("Setting/comparisonFromABReport");
}

void exportWordSettingFromABPopForm::buildWidgets()
{
    // Filled in by buildFrame and usable only afterwards. Rows appear in the order they are added:
    // dates, section grid, buttons.
    QVBoxLayout *layout = nullptr;
    QWidget *background = buildFrame(630, &layout);

    auto *dates = new QHBoxLayout;
    QLabel *fromLabel = rowLabel(QStringLiteral("本期："), "lblSelectDateFrom", background);
    cbxCurrentDate = choiceBox(background, "cbxCurrentDate");
    cbxCurrentDate->setFixedWidth(140);
    QLabel *toLabel = rowLabel(QStringLiteral("对比期："), "lblSelectDateTo", background);
    cbxCompareDate = choiceBox(background, "cbxCompareDate");
    cbxCompareDate->setFixedWidth(140);
    dates->addWidget(fromLabel);
    dates->addWidget(cbxCurrentDate);
    dates->addSpacing(30);
    dates->addWidget(toLabel);
    dates->addWidget(cbxCompareDate);
    dates->addStretch(1);
    layout->addLayout(dates);

    addSectionGrid(background, layout, nullptr);
    addButtons(background, layout);
}

// Both boxes offer every synchronised date, newest first; the current box shows the page's date
// (the newest when it is not there) and the compare box the date after it in the list.
void exportWordSettingFromABPopForm::doInitCompareDateCombobox()
{
    dbDateCompareDetail query;
    dateList = query.getDateList();
    cbxCurrentDate->clear();
    cbxCompareDate->clear();
    cbxCurrentDate->addItems(dateList);
    cbxCompareDate->addItems(dateList);
    // With no dates both members are emptied, and the date check on export then refuses to go on,
    // since an empty text is not less than itself.
    if (dateList.isEmpty()) {
        currentDate.clear();
        compareDate.clear();
        return;
    }
    // indexOf gives -1 for a date that is not in the list, and qMax turns that into 0, the first
    // entry.
    const int i = qMax(0, dateList.indexOf(currentDate));
    cbxCurrentDate->setCurrentIndex(i);
    // The last entry has no successor, so both boxes then show the same date: with five dates,
    // index 4 is paired with 4, but index 1 with 2.
    cbxCompareDate->setCurrentIndex(i + 1 < dateList.size() ? i + 1 : i);
    currentDate = cbxCurrentDate->currentText();
    compareDate = cbxCompareDate->currentText();
}

// Keeps the titles in step with the chosen range, so 50 gives 前50名股东构成情况. The indexes rely on the
// second row of sectionKeys holding two boxes.
void exportWordSettingFromABPopForm::cbxShowRangeCurrentIndexChanged()
{
    const QString n = cbxShowRange->currentData().toString();
    sections[1].at(0)->setText(QStringLiteral("前") + n + QStringLiteral("名股东构成情况"));
    sections[1].at(1)->setText(QStringLiteral("前") + n + QStringLiteral("名股东持股分布"));
    partBoxes[2]->setText(QStringLiteral("前") + n + QStringLiteral("名股东持股变化情况"));
}

void exportWordSettingFromABPopForm::cbxCurrentDateIndexChanged()
{
    currentDate = cbxCurrentDate->currentText();
}

void exportWordSettingFromABPopForm::cbxCompareDateIndexChanged()
{
    compareDate = cbxCompareDate->currentText();
}

void exportWordSettingFromABPopForm::setPartFlags()
{
    // The lists are matched to the boxes by position, so a section added to sectionKeys needs its
    // flag at the same place here.
    readChoices({&part1, &part2, &part3, &part4},
                {{&part1_1, &part1_2, &part1_5, &part1_6, &part1_3},
                 {&part2_1, &part2_2},
                 {&part3_1, &part3_2, &part3_3, &part3_4, &part3_5},
                 {&part4_1, &part4_2, &part4_3, &part4_4}});
}

void exportWordSettingFromABPopForm::on_tBtnExport_clicked()
{
    LOG_START("%s", "");
    currentDate = cbxCurrentDate->currentText();
    compareDate = cbxCompareDate->currentText();
    // Compares texts, which matches the calendar only while dates are written year first with
    // fixed width. Equal dates are refused as well.
    if (!(compareDate < currentDate)) {
        showError(QStringLiteral("I0063"), QString(), QString(), this);
        return;
    }
    if (!confirmChoices())
        return;
    setPartFlags();
    saveSetting();
    acceptWithTargetPath();
}

// The caller reads this list by position: show count, target path, show range.
QStringList exportWordSettingFromABPopForm::getReturnValue() const
{
    return {cbxShowCount->currentData().toString(), exportFilePath, cbxShowRange->currentData().toString()};
}
