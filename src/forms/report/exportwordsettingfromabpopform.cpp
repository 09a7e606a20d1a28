#include "exportwordsettingfromabpopform.h"

#include "DBSrc/Common/dbfileurltable.h"
#include "DBSrc/dbdatecomparedetail.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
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

// The section boxes of each part in the order of the dialog's grid.
const QList<QList<SectionKey>> &sectionKeys()
{
    static const QList<QList<SectionKey>> keys{
        {{"OVERALL/COUNTER", "checkBox_1_1", "总户数情况"},
         {"OVERALL/ORG_PERSON", "checkBox_1_2", "机构和自然人股东情况"},
         {"OVERALL/HOLDING_AVG_INFO", "checkBox_1_5", "户均持股情况"},
         {"OVERALL/HOLDER_CHANGE_INFO", "checkBox_1_6", "股东变化概述"},
         {"OVERALL/CONCENTRATION", "checkBox_1_3", "集中度情况"}},
        {{"STRUCTURE/CONSTITUTE", "checkBox_2_1", "前100名股东构成情况"},
         {"STRUCTURE/SHAREHOLDING", "checkBox_2_2", "前100名股东持股分布"}},
        {{"CHANGE/CHANGE", "checkBox_3_1", "占前100名  股东持股变化情况"},
         {"CHANGE/ORG_SURVEY", "checkBox_3_2", "持股机构持股变化概览\n（按机构统计）"},
         {"CHANGE/ORG_MERGE", "checkBox_3_3", "持股机构持股变化情况\n（按机构统计）"},
         {"CHANGE/ORG", "checkBox_3_4", "机构股东持股变化情况\n（按股东统计）"},
         {"CHANGE/PERSON", "checkBox_3_5", "自然人股东持股变化情况"}},
        {{"IMPORTANT/FUND", "checkBox_4_1", "基金持股变化情况"},
         {"IMPORTANT/SOCIAL", "checkBox_4_2", "社保基金持股变化情况"},
         {"IMPORTANT/COUNTRY", "checkBox_4_3", "证金和汇金公司持股变化情况"},
         {"IMPORTANT/QFII", "checkBox_4_4", "QFII和RQFII持股变化情况"}}};
    return keys;
}

} // namespace

exportWordSettingFromABPopForm::exportWordSettingFromABPopForm(const QString &current, const QString &compare,
                                                               QWidget *parent)
    : BorderDialog(parent), currentDate(current), compareDate(compare)
{
    LOG_START("Param:%s,%s", current.toUtf8().constData(), compare.toUtf8().constData());
    setObjectName(QStringLiteral("exportWordSettingFromABPopForm"));
    settings.reset(new QSettings(settingsFilePath(), QSettings::IniFormat));
    buildWidgets();
    doInit();
    LOG_END("%s", "");
}

exportWordSettingFromABPopForm::~exportWordSettingFromABPopForm() = default;

QString exportWordSettingFromABPopForm::settingsFilePath()
{
    return getDataFolderPath() + QStringLiteral("Setting/comparisonFromABReport");
}

void exportWordSettingFromABPopForm::buildWidgets()
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("股东分析报告导出设置"));
    resize(950, 630);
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

    auto *dates = new QHBoxLayout;
    auto *fromLabel = new QLabel(QStringLiteral("本期："), background);
    fromLabel->setObjectName(QStringLiteral("lblSelectDateFrom"));
    cbxCurrentDate = new QComboBox(background);
    cbxCurrentDate->setObjectName(QStringLiteral("cbxCurrentDate"));
    cbxCurrentDate->setFixedWidth(140);
    auto *toLabel = new QLabel(QStringLiteral("对比期："), background);
    toLabel->setObjectName(QStringLiteral("lblSelectDateTo"));
    cbxCompareDate = new QComboBox(background);
    cbxCompareDate->setObjectName(QStringLiteral("cbxCompareDate"));
    cbxCompareDate->setFixedWidth(140);
    dates->addWidget(fromLabel);
    dates->addWidget(cbxCurrentDate);
    dates->addSpacing(30);
    dates->addWidget(toLabel);
    dates->addWidget(cbxCompareDate);
    dates->addStretch(1);
    layout->addLayout(dates);

    auto *show = new QLabel(QStringLiteral("请选择要分析导出的内容和值："), background);
    show->setObjectName(QStringLiteral("lblShow"));
    layout->addWidget(show);

    auto *allRow = new QHBoxLayout;
    checkBoxAll = new QCheckBox(QStringLiteral("全部选择"), background);
    checkBoxAll->setObjectName(QStringLiteral("checkBoxAll"));
    checkBoxAll->setTristate(true);
    auto *rangeLabel = new QLabel(QStringLiteral("分析范围"), background);
    rangeLabel->setObjectName(QStringLiteral("lblRange"));
    cbxShowRange = new QComboBox(background);
    cbxShowRange->setObjectName(QStringLiteral("cbxShowRange"));
    allRow->addWidget(checkBoxAll);
    allRow->addSpacing(40);
    allRow->addWidget(rangeLabel);
    allRow->addWidget(cbxShowRange);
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
            if (part == 2 && i == 0) {
                auto *countWidget = new QWidget(background);
                auto *countLayout = new QHBoxLayout(countWidget);
                countLayout->setContentsMargins(0, 0, 0, 0);
                cbxShowCount = new QComboBox(countWidget);
                cbxShowCount->setObjectName(QStringLiteral("cbxShowCount"));
                cbxShowCount->setFixedSize(68, 25);
                countLayout->addWidget(box);
                countLayout->addWidget(cbxShowCount);
                grid->addWidget(countWidget, row, column);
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

    connect(exportButton, &QToolButton::clicked, this, &exportWordSettingFromABPopForm::on_tBtnExport_clicked);
    connect(cancel, &QToolButton::clicked, this, &exportWordSettingFromABPopForm::on_tBtnCancel_clicked);
    connect(close, &QToolButton::clicked, this, &exportWordSettingFromABPopForm::on_tBtnClose_clicked);
}

void exportWordSettingFromABPopForm::doInit()
{
    doInitCompareDateCombobox();
    const QList<QPair<QString, int>> counts{{QStringLiteral("前5名"), 5}, {QStringLiteral("前10名"), 10},
                                            {QStringLiteral("前20名"), 20}, {QStringLiteral("前30名"), 30}};
    for (const auto &item : counts)
        cbxShowCount->addItem(item.first, QString::number(item.second));
    const QList<QPair<QString, int>> ranges{{QStringLiteral("前200"), 200}, {QStringLiteral("前100"), 100},
                                            {QStringLiteral("前50"), 50}, {QStringLiteral("前30"), 30}};
    for (const auto &item : ranges)
        cbxShowRange->addItem(item.first, QString::number(item.second));
    cbxShowCount->setCurrentIndex(1);
    cbxShowRange->setCurrentIndex(1);
    connect(checkBoxAll, &QCheckBox::clicked, this, &exportWordSettingFromABPopForm::selectAllChk);
    connect(partBoxes[0], &QCheckBox::clicked, this, &exportWordSettingFromABPopForm::selectOnePartChk);
    connect(partBoxes[1], &QCheckBox::clicked, this, &exportWordSettingFromABPopForm::selectTwoPartChk);
    connect(partBoxes[2], &QCheckBox::clicked, this, &exportWordSettingFromABPopForm::selectThreePartChk);
    connect(partBoxes[3], &QCheckBox::clicked, this, &exportWordSettingFromABPopForm::selectFourPartChk);
    for (QCheckBox *box : sections[0])
        connect(box, &QCheckBox::clicked, this, &exportWordSettingFromABPopForm::selectOne_OnePartChk);
    for (QCheckBox *box : sections[1])
        connect(box, &QCheckBox::clicked, this, &exportWordSettingFromABPopForm::selectTwo_OnePartChk);
    for (QCheckBox *box : sections[2])
        connect(box, &QCheckBox::clicked, this, &exportWordSettingFromABPopForm::selectThree_OnePartChk);
    for (QCheckBox *box : sections[3])
        connect(box, &QCheckBox::clicked, this, &exportWordSettingFromABPopForm::selectFour_OnePartChk);
    connect(cbxShowRange, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &exportWordSettingFromABPopForm::cbxShowRangeCurrentIndexChanged);
    connect(cbxCurrentDate, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &exportWordSettingFromABPopForm::cbxCurrentDateIndexChanged);
    connect(cbxCompareDate, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &exportWordSettingFromABPopForm::cbxCompareDateIndexChanged);
    loadSetting();
    cbxShowRangeCurrentIndexChanged();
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
    if (dateList.isEmpty()) {
        currentDate.clear();
        compareDate.clear();
        return;
    }
    const int i = qMax(0, dateList.indexOf(currentDate));
    cbxCurrentDate->setCurrentIndex(i);
    cbxCompareDate->setCurrentIndex(i + 1 < dateList.size() ? i + 1 : i);
    currentDate = cbxCurrentDate->currentText();
    compareDate = cbxCompareDate->currentText();
}

void exportWordSettingFromABPopForm::loadSetting()
{
    checkBoxAll->setCheckState(Qt::CheckState(settings->value(QStringLiteral("ALL/SELECT"), 2).toInt()));
    cbxShowRange->setCurrentIndex(qBound(0, settings->value(QStringLiteral("ALL/RANGE"), 0).toInt(), 3));
    for (int part = 0; part < 4; ++part) {
        partBoxes[part]->setCheckState(Qt::CheckState(settings->value(QString::fromLatin1(kPartKeys[part]), 2).toInt()));
        const QList<SectionKey> &keys = sectionKeys().at(part);
        for (int i = 0; i < keys.size(); ++i)
            sections[part].at(i)->setChecked(settings->value(QString::fromLatin1(keys.at(i).key), true).toBool());
    }
    cbxShowCount->setCurrentIndex(qBound(0, settings->value(QStringLiteral("CHANGE/CHANGE_RANGE"), 1).toInt(), 3));
    cbxShowCount->setEnabled(sections[2].at(0)->isChecked());
}

void exportWordSettingFromABPopForm::saveSetting()
{
    settings->setValue(QStringLiteral("ALL/SELECT"), int(checkBoxAll->checkState()));
    settings->setValue(QStringLiteral("ALL/RANGE"), cbxShowRange->currentIndex());
    for (int part = 0; part < 4; ++part) {
        settings->setValue(QString::fromLatin1(kPartKeys[part]), int(partBoxes[part]->checkState()));
        const QList<SectionKey> &keys = sectionKeys().at(part);
        for (int i = 0; i < keys.size(); ++i)
            settings->setValue(QString::fromLatin1(keys.at(i).key), sections[part].at(i)->isChecked());
    }
    settings->setValue(QStringLiteral("CHANGE/CHANGE_RANGE"), cbxShowCount->currentIndex());
    settings->sync();
}

void exportWordSettingFromABPopForm::updatePartState(int part)
{
    int checked = 0;
    for (QCheckBox *box : sections[part])
        checked += box->isChecked() ? 1 : 0;
    partBoxes[part]->setCheckState(checked == 0 ? Qt::Unchecked
                                                : (checked == sections[part].size() ? Qt::Checked : Qt::PartiallyChecked));
}

void exportWordSettingFromABPopForm::updateAllState()
{
    int checked = 0, count = 0;
    for (int part = 0; part < 4; ++part) {
        ++count;
        checked += partBoxes[part]->checkState() != Qt::Unchecked ? 1 : 0;
        for (QCheckBox *box : sections[part]) {
            ++count;
            checked += box->isChecked() ? 1 : 0;
        }
    }
    checkBoxAll->setCheckState(checked == 0 ? Qt::Unchecked : (checked == count ? Qt::Checked : Qt::PartiallyChecked));
}

void exportWordSettingFromABPopForm::setPartChecked(int part, bool checked)
{
    for (QCheckBox *box : sections[part]) {
        box->setEnabled(true);
        box->setChecked(checked);
    }
    partBoxes[part]->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    if (part == 2)
        cbxShowCount->setEnabled(checked);
}

void exportWordSettingFromABPopForm::selectAllChk(bool)
{
    const bool checked = checkBoxAll->checkState() != Qt::Unchecked;
    for (int part = 0; part < 4; ++part)
        setPartChecked(part, checked);
    checkBoxAll->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void exportWordSettingFromABPopForm::selectOnePartChk(bool)
{
    setPartChecked(0, partBoxes[0]->checkState() != Qt::Unchecked);
    updateAllState();
}

void exportWordSettingFromABPopForm::selectTwoPartChk(bool)
{
    setPartChecked(1, partBoxes[1]->checkState() != Qt::Unchecked);
    updateAllState();
}

void exportWordSettingFromABPopForm::selectThreePartChk(bool)
{
    setPartChecked(2, partBoxes[2]->checkState() != Qt::Unchecked);
    updateAllState();
}

void exportWordSettingFromABPopForm::selectFourPartChk(bool)
{
    setPartChecked(3, partBoxes[3]->checkState() != Qt::Unchecked);
    updateAllState();
}

void exportWordSettingFromABPopForm::selectOne_OnePartChk()
{
    updatePartState(0);
    updateAllState();
}

void exportWordSettingFromABPopForm::selectTwo_OnePartChk()
{
    updatePartState(1);
    updateAllState();
}

void exportWordSettingFromABPopForm::selectThree_OnePartChk()
{
    cbxShowCount->setEnabled(sections[2].at(0)->isChecked());
    updatePartState(2);
    updateAllState();
}

void exportWordSettingFromABPopForm::selectFour_OnePartChk()
{
    updatePartState(3);
    updateAllState();
}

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
    auto on = [](QCheckBox *box) { return box->checkState() != Qt::Unchecked; };
    part1 = on(partBoxes[0]);
    part1_1 = part1 && sections[0].at(0)->isChecked();
    part1_2 = part1 && sections[0].at(1)->isChecked();
    part1_5 = part1 && sections[0].at(2)->isChecked();
    part1_6 = part1 && sections[0].at(3)->isChecked();
    part1_3 = part1 && sections[0].at(4)->isChecked();
    part2 = on(partBoxes[1]);
    part2_1 = part2 && sections[1].at(0)->isChecked();
    part2_2 = part2 && sections[1].at(1)->isChecked();
    part3 = on(partBoxes[2]);
    part3_1 = part3 && sections[2].at(0)->isChecked();
    part3_2 = part3 && sections[2].at(1)->isChecked();
    part3_3 = part3 && sections[2].at(2)->isChecked();
    part3_4 = part3 && sections[2].at(3)->isChecked();
    part3_5 = part3 && sections[2].at(4)->isChecked();
    part4 = on(partBoxes[3]);
    part4_1 = part4 && sections[3].at(0)->isChecked();
    part4_2 = part4 && sections[3].at(1)->isChecked();
    part4_3 = part4 && sections[3].at(2)->isChecked();
    part4_4 = part4 && sections[3].at(3)->isChecked();
}

void exportWordSettingFromABPopForm::on_tBtnExport_clicked()
{
    LOG_START("%s", "");
    currentDate = cbxCurrentDate->currentText();
    compareDate = cbxCompareDate->currentText();
    if (!(compareDate < currentDate)) {
        showError(QStringLiteral("I0063"), QString(), QString(), this);
        return;
    }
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
    // The file is replaced only once the new report is complete; one that cannot be replaced
    // is refused now.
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

void exportWordSettingFromABPopForm::on_tBtnClose_clicked() { reject(); }

void exportWordSettingFromABPopForm::on_tBtnCancel_clicked() { reject(); }

QStringList exportWordSettingFromABPopForm::getReturnValue() const
{
    return {cbxShowCount->currentData().toString(), exportFilePath, cbxShowRange->currentData().toString()};
}

void exportWordSettingFromABPopForm::mousePressEvent(QMouseEvent *event)
{
    m_dragOffset = event->globalPos() - frameGeometry().topLeft();
    BorderDialog::mousePressEvent(event);
}

void exportWordSettingFromABPopForm::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPos() - m_dragOffset);
    BorderDialog::mouseMoveEvent(event);
}
