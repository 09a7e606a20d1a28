#include "exportwordsettingpopform.h"

#include "DBSrc/Common/dbfileurltable.h"
#include "DBSrc/dbexportwordreport.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "framer/checkboxcombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kWordFolderKind = QStringLiteral("2");

struct SectionKey
{
    const char *key;
    const char *name;
    const char *caption;
};

const char *const kPartKeys[4] = {"OVERALL/SELECT", "STRUCTURE/SELECT", "CHANGE/SELECT", "IMPORTANT/SELECT"};
const char *const kPartNames[4] = {"checkBox_1", "checkBox_2", "checkBox_3", "checkBox_4"};
const char *const kPartCaptions[4] = {"股东总体情况", "股东结构", "前100名股东持股变化情况", "重要股东持股变化情况"};

const QList<QList<SectionKey>> &sectionKeys()
{
    static const QList<QList<SectionKey>> keys{
        {{"OVERALL/COUNTER", "checkBox_1_1", "总户数情况"},
         {"OVERALL/ORG_PERSON", "checkBox_1_2", "机构和自然人股东情况"},
         {"OVERALL/CREDIT", "checkBox_1_3", "信用持股情况"},
         {"OVERALL/CONCENTRATION", "checkBox_1_4", "集中度情况"},
         {"OVERALL/HOLDING_AVG_INFO", "checkBox_1_5", "户均持股情况"},
         {"OVERALL/HOLDER_CHANGE_INFO", "checkBox_1_6", "股东变化概述"}},
        {{"STRUCTURE/CONSTITUTE", "checkBox_2_1", "前100名股东构成情况"},
         {"STRUCTURE/REGION", "checkBox_2_2", "前100名股东地域分布"},
         {"STRUCTURE/SHAREHOLDING", "checkBox_2_3", "前100名股东持股分布"}},
        {{"CHANGE/CONTROLLING", "checkBox_3_1", "控股股东及一致行动人\n持股变化情况"},
         {"CHANGE/CHANGE", "checkBox_3_2", "占前100名  股东持股变化情况"},
         {"CHANGE/ORG_SURVEY", "checkBox_3_3", "持股机构持股变化概览\n（按机构统计）"},
         {"CHANGE/ORG_MERGE", "checkBox_3_4", "持股机构持股变化情况\n（按机构统计）"},
         {"CHANGE/ORG", "checkBox_3_5", "机构股东持股变化情况\n（按机构统计）"},
         {"CHANGE/PERSON", "checkBox_3_6", "自然人股东持股变化情况"}},
        {{"IMPORTANT/FUND", "checkBox_4_1", "基金持股变化情况"},
         {"IMPORTANT/SOCIAL", "checkBox_4_2", "社保基金持股变化情况"},
         {"IMPORTANT/COUNTRY", "checkBox_4_3", "证金和汇金公司持股变化情况"},
         {"IMPORTANT/QFII", "checkBox_4_4", "QFII和RQFII持股变化情况"},
         {"IMPORTANT/GROUP", "checkBox_4_5", "股东分组变化情况"}}};
    return keys;
}

} // namespace

exportWordSettingPopForm::exportWordSettingPopForm(const QString &current, const QString &compare, QWidget *parent)
    : BorderDialog(parent), currentDate(current), compareDate(compare)
{
    LOG_START("Param:%s,%s", current.toUtf8().constData(), compare.toUtf8().constData());
    setObjectName(QStringLiteral("exportWordSettingPopForm"));
    settings.reset(new QSettings(settingsFilePath(), QSettings::IniFormat));
    buildWidgets();
    doInit();
    LOG_END("%s", "");
}

exportWordSettingPopForm::~exportWordSettingPopForm() = default;

QString exportWordSettingPopForm::settingsFilePath()
{
    const bool bShare = g_appConfig && g_appConfig->currentStockCode == g_appConfig->bShareCode;
    return getDataFolderPath() + (bShare ? QStringLiteral("Setting/comparisonReportB") : QStringLiteral("Setting/comparisonReportA"));
}

bool exportWordSettingPopForm::isBShare() const
{
    return g_appConfig && !g_appConfig->bShareCode.isEmpty() && g_appConfig->currentStockCode == g_appConfig->bShareCode;
}

void exportWordSettingPopForm::buildWidgets()
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("股东分析报告导出设置"));
    resize(950, 600);
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(10, 10, 10, 10);
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("backGroundWidget"));
    outer->addWidget(background);
    auto *layout = new QVBoxLayout(background);

    auto *head = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("股东分析报告导出设置"), background);
    title->setObjectName(QStringLiteral("lblHeadTitle"));
    title->setMinimumHeight(40);
    title->setStyleSheet(QStringLiteral("font-family:'Microsoft YaHei';font-size:16px;font-weight:bold;"));
    auto *close = new QToolButton(background);
    close->setObjectName(QStringLiteral("tBtnClose"));
    close->setText(QStringLiteral("×"));
    close->setFixedSize(30, 30);
    close->setCursor(Qt::PointingHandCursor);
    head->addWidget(title, 1);
    head->addWidget(close);
    layout->addLayout(head);

    auto *show = new QLabel(QStringLiteral("请选择要分析导出的内容和值："), background);
    show->setObjectName(QStringLiteral("lblShow"));
    layout->addWidget(show);

    auto *allRow = new QHBoxLayout;
    checkBoxAll = new QCheckBox(QStringLiteral("全部选择"), background);
    checkBoxAll->setObjectName(QStringLiteral("checkBoxAll"));
    checkBoxAll->setTristate(true);
    auto *rangeWidget = new QWidget(background);
    rangeWidget->setObjectName(QStringLiteral("widget_2"));
    auto *rangeLayout = new QHBoxLayout(rangeWidget);
    rangeLayout->setContentsMargins(0, 0, 0, 0);
    auto *rangeLabel = new QLabel(QStringLiteral("分析范围"), rangeWidget);
    rangeLabel->setObjectName(QStringLiteral("lblRange"));
    cbxShowRange = new QComboBox(rangeWidget);
    cbxShowRange->setObjectName(QStringLiteral("cbxShowRange"));
    rangeLayout->addWidget(rangeLabel);
    rangeLayout->addWidget(cbxShowRange);
    allRow->addWidget(checkBoxAll);
    allRow->addWidget(rangeWidget);
    allRow->addStretch(1);
    layout->addLayout(allRow);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(20);
    int gridRow = 0;
    for (int part = 0; part < 4; ++part) {
        auto *line = new QFrame(background);
        line->setObjectName(QStringLiteral("line_h%1").arg(part + 1));
        line->setFrameShape(QFrame::HLine);
        grid->addWidget(line, gridRow++, 0, 1, 4);
        partBoxes[part] = new QCheckBox(QString::fromUtf8(kPartCaptions[part]), background);
        partBoxes[part]->setObjectName(QString::fromLatin1(kPartNames[part]));
        partBoxes[part]->setTristate(true);
        grid->addWidget(partBoxes[part], gridRow, 0);
        const QList<SectionKey> &keys = sectionKeys().at(part);
        for (int i = 0; i < keys.size(); ++i) {
            auto *box = new QCheckBox(QString::fromUtf8(keys.at(i).caption), background);
            box->setObjectName(QString::fromLatin1(keys.at(i).name));
            sections[part] << box;
            const int row = gridRow + i / 3;
            const int column = 1 + i % 3;
            if (part == 2 && i == 1) {
                auto *countWidget = new QWidget(background);
                countWidget->setObjectName(QStringLiteral("widget"));
                auto *countLayout = new QHBoxLayout(countWidget);
                countLayout->setContentsMargins(0, 0, 0, 0);
                cbxShowCount = new QComboBox(countWidget);
                cbxShowCount->setObjectName(QStringLiteral("cbxShowCount"));
                countLayout->addWidget(box);
                countLayout->addWidget(cbxShowCount);
                grid->addWidget(countWidget, row, column);
            } else if (part == 3 && i == 4) {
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
                warning->setObjectName(QStringLiteral("lblSelectGroupWarningInfo"));
                warning->setStyleSheet(QStringLiteral("color:rgb(255,0,0);"));
                groupLayout->addWidget(warning);
                grid->addWidget(groupWidget, row, column, 1, 3);
            } else {
                grid->addWidget(box, row, column);
            }
        }
        gridRow += (keys.size() + 2) / 3;
    }
    layout->addLayout(grid);
    layout->addStretch(1);

    auto *end = new QWidget(background);
    end->setObjectName(QStringLiteral("endWidget"));
    end->setMinimumHeight(60);
    auto *endLayout = new QHBoxLayout(end);
    auto *exportButton = new QToolButton(end);
    exportButton->setObjectName(QStringLiteral("tBtnExport"));
    exportButton->setText(QStringLiteral("导出报告"));
    exportButton->setFixedSize(100, 32);
    exportButton->setCursor(Qt::PointingHandCursor);
    auto *cancel = new QToolButton(end);
    cancel->setObjectName(QStringLiteral("tBtnCancel"));
    cancel->setText(QStringLiteral("取    消"));
    cancel->setFixedSize(100, 32);
    cancel->setCursor(Qt::PointingHandCursor);
    endLayout->addStretch(1);
    endLayout->addWidget(exportButton);
    endLayout->addWidget(cancel);
    endLayout->addStretch(1);
    layout->addWidget(end);

    connect(exportButton, &QToolButton::clicked, this, &exportWordSettingPopForm::on_tBtnExport_clicked);
    connect(cancel, &QToolButton::clicked, this, &exportWordSettingPopForm::on_tBtnCancel_clicked);
    connect(close, &QToolButton::clicked, this, &exportWordSettingPopForm::on_tBtnClose_clicked);
}

void exportWordSettingPopForm::doInit()
{
    initComboBox();
    cbxShowCount->setCurrentIndex(1);
    cbxShowRange->setCurrentIndex(1);
    connect(checkBoxAll, &QCheckBox::clicked, this, &exportWordSettingPopForm::selectAllChk);
    connect(partBoxes[0], &QCheckBox::clicked, this, &exportWordSettingPopForm::selectOnePartChk);
    connect(partBoxes[1], &QCheckBox::clicked, this, &exportWordSettingPopForm::selectTwoPartChk);
    connect(partBoxes[2], &QCheckBox::clicked, this, &exportWordSettingPopForm::selectThreePartChk);
    connect(partBoxes[3], &QCheckBox::clicked, this, &exportWordSettingPopForm::selectFourPartChk);
    for (QCheckBox *box : sections[0])
        connect(box, &QCheckBox::clicked, this, &exportWordSettingPopForm::selectOne_OnePartChk);
    for (QCheckBox *box : sections[1])
        connect(box, &QCheckBox::clicked, this, &exportWordSettingPopForm::selectTwo_OnePartChk);
    for (QCheckBox *box : sections[2])
        connect(box, &QCheckBox::clicked, this, &exportWordSettingPopForm::selectThree_OnePartChk);
    for (QCheckBox *box : sections[3])
        connect(box, &QCheckBox::clicked, this, &exportWordSettingPopForm::selectFour_OnePartChk);
    connect(cbxShowRange, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &exportWordSettingPopForm::cbxShowRangeCurrentIndexChanged);
    loadSetting();
    cbxShowRangeCurrentIndexChanged();
    QCheckBox *credit = sections[0].at(2);
    if (isBShare()) {
        credit->setChecked(false);
        credit->setCheckable(false);
        credit->hide();
        updatePartState(0);
        updateAllState();
    }
}

void exportWordSettingPopForm::initComboBox()
{
    const QList<QPair<QString, int>> counts{{QStringLiteral("前5名"), 5}, {QStringLiteral("前10名"), 10},
                                            {QStringLiteral("前20名"), 20}, {QStringLiteral("前30名"), 30}};
    for (const auto &item : counts)
        cbxShowCount->addItem(item.first, QString::number(item.second));
    const QList<QPair<QString, int>> ranges{{QStringLiteral("前200"), 200}, {QStringLiteral("前100"), 100},
                                            {QStringLiteral("前50"), 50}, {QStringLiteral("前30"), 30}};
    for (const auto &item : ranges)
        cbxShowRange->addItem(item.first, QString::number(item.second));
    dbExportWordReport query;
    groupInfoList = query.getGroupInfoList(currentDate, compareDate);
    if (groupInfoList.isEmpty()) {
        groupWidget->findChild<QLabel *>(QStringLiteral("lblSelectGroupWarningInfo"))->hide();
        cbxShowGroup->hide();
        return;
    }
    groupItemMap.insert(QStringLiteral("00"), CheckboxCombo::AllText);
    for (const QCOM_GroupInfoItem &group : groupInfoList)
        groupItemMap.insert(group.groupId, group.groupName);
    cbxShowGroup->setItemMap(groupItemMap);
    cbxShowGroup->setCheckedTexts({CheckboxCombo::AllText});
    groupCodes = QStringLiteral("00");
    connect(cbxShowGroup->lineEdit(), &QLineEdit::textChanged, this, &exportWordSettingPopForm::textGroupChanged);
}

QList<QCheckBox *> exportWordSettingPopForm::sectionBoxes(int part) const
{
    QList<QCheckBox *> boxes = sections[part];
    if (part == 0 && isBShare())
        boxes.removeAt(2);
    return boxes;
}

void exportWordSettingPopForm::loadSetting()
{
    checkBoxAll->setCheckState(Qt::CheckState(settings->value(QStringLiteral("ALL/SELECT"), 2).toInt()));
    cbxShowRange->setCurrentIndex(settings->value(QStringLiteral("ALL/RANGE"), 0).toInt());
    for (int part = 0; part < 4; ++part) {
        partBoxes[part]->setCheckState(
            Qt::CheckState(settings->value(QString::fromLatin1(kPartKeys[part]), 2).toInt()));
        const QList<SectionKey> &keys = sectionKeys().at(part);
        for (int i = 0; i < keys.size(); ++i) {
            sections[part].at(i)->setChecked(settings->value(QString::fromLatin1(keys.at(i).key), true).toBool());
            if (part == 2 && i == 1) {
                cbxShowCount->setCurrentIndex(settings->value(QStringLiteral("CHANGE/CHANGE_RANGE"), 1).toInt());
                cbxShowCount->setEnabled(sections[2].at(1)->isChecked());
            }
        }
    }
    if (!groupInfoList.isEmpty())
        cbxShowGroup->setEnabled(sections[3].at(4)->isChecked());
}

void exportWordSettingPopForm::saveSetting()
{
    settings->setValue(QStringLiteral("ALL/SELECT"), int(checkBoxAll->checkState()));
    settings->setValue(QStringLiteral("ALL/RANGE"), cbxShowRange->currentIndex());
    for (int part = 0; part < 4; ++part) {
        settings->setValue(QString::fromLatin1(kPartKeys[part]), int(partBoxes[part]->checkState()));
        const QList<SectionKey> &keys = sectionKeys().at(part);
        for (int i = 0; i < keys.size(); ++i) {
            settings->setValue(QString::fromLatin1(keys.at(i).key), sections[part].at(i)->isChecked());
            if (part == 2 && i == 1)
                settings->setValue(QStringLiteral("CHANGE/CHANGE_RANGE"), cbxShowCount->currentIndex());
        }
    }
    settings->sync();
}

void exportWordSettingPopForm::updatePartState(int part)
{
    const QList<QCheckBox *> boxes = sectionBoxes(part);
    int checked = 0;
    for (QCheckBox *box : boxes)
        checked += box->isChecked() ? 1 : 0;
    partBoxes[part]->setCheckState(checked == 0 ? Qt::Unchecked
                                                : (checked == boxes.size() ? Qt::Checked : Qt::PartiallyChecked));
}

void exportWordSettingPopForm::updateAllState()
{
    int checked = 0, count = 0;
    for (int part = 0; part < 4; ++part) {
        for (QCheckBox *box : sectionBoxes(part)) {
            ++count;
            checked += box->isChecked() ? 1 : 0;
        }
    }
    checkBoxAll->setCheckState(checked == 0 ? Qt::Unchecked : (checked == count ? Qt::Checked : Qt::PartiallyChecked));
}

void exportWordSettingPopForm::setGroupComboEnabled(bool enabled)
{
    if (groupInfoList.isEmpty())
        return;
    cbxShowGroup->setEnabled(enabled);
    if (enabled && groupCodes.isEmpty())
        cbxShowGroup->setCheckedTexts({CheckboxCombo::AllText});
}

void exportWordSettingPopForm::setPartChecked(int part, bool checked)
{
    for (QCheckBox *box : sectionBoxes(part))
        box->setChecked(checked);
    partBoxes[part]->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    if (part == 2)
        cbxShowCount->setEnabled(checked);
    if (part == 3)
        setGroupComboEnabled(checked);
}

void exportWordSettingPopForm::selectAllChk(bool)
{
    const bool checked = checkBoxAll->checkState() != Qt::Unchecked;
    for (int part = 0; part < 4; ++part) {
        partBoxes[part]->setEnabled(true);
        for (QCheckBox *box : sectionBoxes(part))
            box->setEnabled(true);
        setPartChecked(part, checked);
    }
    checkBoxAll->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void exportWordSettingPopForm::selectOnePartChk(bool)
{
    setPartChecked(0, partBoxes[0]->checkState() != Qt::Unchecked);
    updateAllState();
}

void exportWordSettingPopForm::selectTwoPartChk(bool)
{
    setPartChecked(1, partBoxes[1]->checkState() != Qt::Unchecked);
    updateAllState();
}

void exportWordSettingPopForm::selectThreePartChk(bool)
{
    setPartChecked(2, partBoxes[2]->checkState() != Qt::Unchecked);
    updateAllState();
}

void exportWordSettingPopForm::selectFourPartChk(bool)
{
    setPartChecked(3, partBoxes[3]->checkState() != Qt::Unchecked);
    updateAllState();
}

void exportWordSettingPopForm::selectOne_OnePartChk()
{
    updatePartState(0);
    updateAllState();
}

void exportWordSettingPopForm::selectTwo_OnePartChk()
{
    updatePartState(1);
    updateAllState();
}

void exportWordSettingPopForm::selectThree_OnePartChk()
{
    cbxShowCount->setEnabled(sections[2].at(1)->isChecked());
    updatePartState(2);
    updateAllState();
}

void exportWordSettingPopForm::selectFour_OnePartChk()
{
    setGroupComboEnabled(sections[3].at(4)->isChecked());
    updatePartState(3);
    updateAllState();
}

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
        const QStringList ids = cbxShowGroup->checkedKeys();
        QStringList names;
        for (const QString &id : ids)
            names << groupItemMap.value(id);
        groupCodes = ids.join(QLatin1Char(','));
        groupNames = names.join(QLatin1Char(','));
    }
    sections[3].at(4)->setChecked(!groupCodes.isEmpty());
    updatePartState(3);
    updateAllState();
}

void exportWordSettingPopForm::setPartFlags()
{
    auto on = [](QCheckBox *box) { return box->checkState() != Qt::Unchecked; };
    part1 = on(partBoxes[0]);
    part1_1 = part1 && sections[0].at(0)->isChecked();
    part1_2 = part1 && sections[0].at(1)->isChecked();
    part1_3 = part1 && sections[0].at(2)->isChecked() && !isBShare();
    part1_4 = part1 && sections[0].at(3)->isChecked();
    part1_5 = part1 && sections[0].at(4)->isChecked();
    part1_6 = part1 && sections[0].at(5)->isChecked();
    part2 = on(partBoxes[1]);
    part2_1 = part2 && sections[1].at(0)->isChecked();
    part2_2 = part2 && sections[1].at(1)->isChecked();
    part2_3 = part2 && sections[1].at(2)->isChecked();
    part3 = on(partBoxes[2]);
    part3_1 = part3 && sections[2].at(0)->isChecked();
    part3_2 = part3 && sections[2].at(1)->isChecked();
    part3_3 = part3 && sections[2].at(2)->isChecked();
    part3_4 = part3 && sections[2].at(3)->isChecked();
    part3_5 = part3 && sections[2].at(4)->isChecked();
    part3_6 = part3 && sections[2].at(5)->isChecked();
    part4 = on(partBoxes[3]);
    part4_1 = part4 && sections[3].at(0)->isChecked();
    part4_2 = part4 && sections[3].at(1)->isChecked();
    part4_3 = part4 && sections[3].at(2)->isChecked();
    part4_4 = part4 && sections[3].at(3)->isChecked();
    part4_5 = part4 && sections[3].at(4)->isChecked();
}

void exportWordSettingPopForm::on_tBtnExport_clicked()
{
    LOG_START("Param:%s,%s", currentDate.toUtf8().constData(), compareDate.toUtf8().constData());
    if (cbxShowRange->currentIndex() == 0 && compareDate < QLatin1String("2018-07-02")
        && QLatin1String("2018-07-02") < currentDate) {
        if (!askQuestion(QStringLiteral("Q0033"), QString(), QString(), true, this))
            return;
    }
    bool anyPart = false;
    for (QCheckBox *box : partBoxes)
        anyPart = anyPart || box->checkState() != Qt::Unchecked;
    if (!anyPart) {
        showError(QStringLiteral("E0052"), QString(), QString(), this);
        return;
    }
    setPartFlags();
    saveSetting();
    if (!groupInfoList.isEmpty() && part4_5 && !groupCodes.isEmpty()) {
        const int n = groupCodes == QLatin1String("00") ? groupInfoList.size() : groupCodes.split(QLatin1Char(',')).size();
        if (n > 20) {
            showInformation(QStringLiteral("I0057"), QString::number(n), QString(), this);
            return;
        }
    }
    const QString name = getMarketLabel() + currentDate + QStringLiteral("期  VS  ") + compareDate
                         + QStringLiteral("期 股东分析报告.docx");
    QString folder = dbFileUrlTable::getFileUrl(kWordFolderKind);
    if (folder.isEmpty())
        folder = QDir::currentPath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QString path = promptSaveFileName(this, QStringLiteral("导出股东分析报告"), folder + name,
                                            QStringLiteral("Word 文档(*.docx)"));
    if (path.isEmpty())
        return;
    exportFilePath = path;
    dbFileUrlTable::updateFileUrl(path.left(path.lastIndexOf(QLatin1Char('/')) + 1), kWordFolderKind);
    // Nothing is deleted here: the report replaces the file only once it has been written, so
    // a failed or cancelled export keeps it. A file that cannot be replaced is refused now.
    const QFileInfo target(path);
    const QFileInfo folderInfo(target.absolutePath());
    const bool replaceable = folderInfo.isDir() && folderInfo.isWritable()
                             && (!target.exists() || (target.isFile() && target.isWritable()));
    if (!replaceable) {
        showInformation(QStringLiteral("I0025"), QString(), QString(), this);
        return;
    }
    LOG_END("Return:%s", path.toUtf8().constData());
    accept();
}

void exportWordSettingPopForm::on_tBtnClose_clicked()
{
    reject();
}

void exportWordSettingPopForm::on_tBtnCancel_clicked()
{
    reject();
}

QStringList exportWordSettingPopForm::getReturnValue() const
{
    return {cbxShowCount->currentData().toString(), exportFilePath, cbxShowRange->currentData().toString(), groupCodes,
            groupNames};
}

void exportWordSettingPopForm::mousePressEvent(QMouseEvent *event)
{
    m_dragOffset = event->globalPos() - frameGeometry().topLeft();
    BorderDialog::mousePressEvent(event);
}

void exportWordSettingPopForm::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPos() - m_dragOffset);
    BorderDialog::mouseMoveEvent(event);
}
