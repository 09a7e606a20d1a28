/*
 * Edits holder labels: a list of labels on the left, and for the selected one its name and one row
 * per indicator condition. Selecting an entry loads its conditions into both the saved and the
 * current map, and the rows then update only the current one, so comparing the two tells whether
 * there is something to save. Saving validates first, stores the label under a code made at its
 * first save, and then recomputes the holder matches for that label. Leaving a changed label, by
 * switching, adding or closing, first asks whether to save it.
 */
#include "forms/labels/labeldefinepopform.h"

#include "DBSrc/comholderindicatorcompute.h"
#include "DBSrc/dbhealth.h"
#include "DBSrc/dblabeldefine.h"
#include "common/CommonItems.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/causemessage.h"
#include "forms/labels/lumolabelwidgets.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kSaveWhat = QStringLiteral("标签保存");
const QString kNewLabelName = QStringLiteral("自定义标签");
const QString kHintText = QStringLiteral("            当前标签指标项为空，请添加指标项，否则标签无效。");

// One button below the split line that adds a condition row. The texts are UTF-8 and are decoded
// with fromUtf8 when the buttons are set up.
struct IndicatorButton
{
    COM_HolderIndicators indicator;
    const char *name;
    const char *text;
    const char *tip;
    QRect rect;
};

// Each name must match an on_<name>_clicked slot, and that slot must add the same indicator as
// listed here: adding a row disables the button found by indicator, not the one that was clicked.
const IndicatorButton kButtons[] = {
    {zq_Last_holdYN, "pBtnCYLast", "终期是否持有", "终期是否持有：最后1期名册该股东是否持有股份", {205, 499, 120, 28}},
    {zq_Appear_Num, "pBtnCYNum", "股东出现期数", "股东出现期数：股东持有的期数", {330, 499, 120, 28}},
    {zq_Cycle_Num, "pBtnCTNum", "股东持有周期数", "股东持有周期数：从持有到退出算一个持股周期", {456, 499, 140, 28}},
    {bd_QZQ_Cs, "pBtnBDQzqCs", "全周期波动次数", "全周期波动次数：后一期相对前一期股份数变动的次数累计值", {600, 499, 140, 28}},
    {bd_DZQ_Range, "pBtnBDRange", "最长持股周期波动幅度",
     "最长持股周期波动幅度：(最长持股周期持有股份数最大值-最长持股周期持有股份数最小值)/最长持股周期持有股份数均值 * 100%",
     {205, 525, 161, 28}},
    {bd_DZQ_Cs, "pBtnBDCs", "最长持股周期波动次数", "最长持股周期波动次数：后一期相对前一期股份数变动的次数累计值", {374, 525, 150, 28}},
    {zq_DZQ_GfMin, "pBtnCTGfMin", "最长持股周期持有股份数最小值", "最长持股周期持有股份数最小值：取最长的一个持股周期，周期内股份数最小值",
     {530, 525, 210, 28}},
    {zq_DZQ_MostNpers, "pBtnCTTMax", "单周期持有最多期数", "单周期持有最多期数：取最长的一个持股周期，计算其持有的数据期数", {205, 551, 140, 28}},
    {bd_DZQ_Fs, "pBtnBDGf", "最长持股周期累计波动股份数", "最长持股周期累计波动股份数：后一期相对前一期股份数变动的数量绝对累计值",
     {346, 551, 191, 28}},
    {zq_DZQ_GfMax, "pBtnCTGfMax", "最长持股周期持有股份数最大值", "最长持股周期持有股份数最大值：取最长的一个持股周期，周期内股份数最大值",
     {539, 551, 210, 28}},
    {zq_DZQ_LongestDays, "pBtnCTDayMax", "单周期持有最长天数",
     "单周期持有最长天数：取最长的一个持股周期，开始日期到结束日期时间天数差值", {205, 577, 150, 28}},
    {bd_DZQ_Coeff, "pBtnBDCoeff", "最长持股周期波动系数",
     "最长持股周期波动系数：最长持股周期平均每期波动股份数/最长持股周期持有股份数均值", {357, 577, 160, 28}},
    {bd_DZQ_Avg_Fs, "pBtnBDGfAvg", "最长持股周期平均每期波动股份数",
     "最长持股周期平均每期波动股份数：累计波动股份数/最长持股周期波动次数", {519, 577, 230, 28}},
    {zq_DZQ_GfAvg, "pBtnCTGfAvg", "最长持股周期持有股份数均值", "最长持股周期持有股份数均值：取最长的一个持股周期，每期持有股份数的均值",
     {205, 603, 210, 28}},
};

// Flattens a value list for comparison, so order counts: "5","30" gives "5,30", which differs from
// "30,5".
QString listKey(const QStringList &values) { return values.join(QLatin1Char(',')); }

} // namespace

labelDefinePopForm::labelDefinePopForm(int from, QWidget *parent) : DraggablePopup(parent), openFrom(from)
{
    LOG_START("Param:%d", from);
    // The order matters: the data step fills the options, the label list and the register count,
    // and the UI step puts them into widgets the first step created.
    buildForm();
    initData();
    initUI();
    LOG_END("%s", "");
}

// The items loaded at opening stay in this list until here, even when their label is deleted in
// the meantime.
labelDefinePopForm::~labelDefinePopForm() { qDeleteAll(labelList); }

void labelDefinePopForm::buildForm()
{
    widget = setUpBody({770, 700}, "widget");
    lblTitle = placed<QLabel>(widget, "lblTitle", {2, 0, 749, 40});
    auto *listHost = placed<QWidget>(widget, "verticalLayoutWidget", {1, 40, 200, 591});
    labelLayout = new QVBoxLayout(listHost);
    labelLayout->setObjectName(QStringLiteral("labelLayout"));
    labelLayout->setSpacing(0);
    labelLayout->setContentsMargins(0, 0, 0, 0);
    // The expanding spacer stays the last item and pushes the entries to the top, which is why
    // insertions elsewhere use count() - 1. The indicator layout works the same way.
    labelLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    placed<QWidget>(widget, "verticalSplitLine", {200, 40, 1, 590})->setStyleSheet(QStringLiteral("background-color:rgb(209,214,234);"));
    placed<QWidget>(widget, "horizontalSplitLine", {200, 488, 540, 1})->setStyleSheet(QStringLiteral("background-color:rgb(209,214,234);"));
    lblLabelName = placed<QLabel>(widget, "lblLabelName", {209, 50, 150, 21});
    lEditLabelName = placed<QLineEdit>(widget, "lEditLabelName", {371, 45, 170, 30});
    pBtnDefault = placed<QPushButton>(widget, "pBtnDefault", {550, 46, 105, 28});
    scrollArea = placed<QScrollArea>(widget, "scrollArea", {210, 80, 511, 390});
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    content->setStyleSheet(QStringLiteral("QWidget#scrollAreaWidgetContents{background-color:rgb(255,255,255);}"));
    indicatorVLayout = new QVBoxLayout(content);
    indicatorVLayout->setObjectName(QStringLiteral("indicatorVLayout"));
    indicatorVLayout->setSpacing(0);
    indicatorVLayout->setContentsMargins(0, 0, 0, 0);
    indicatorVLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    scrollArea->setWidget(content);
    scrollArea->setWidgetResizable(true);
    lblHint = placed<QLabel>(widget, "lblHint", {210, 440, 491, 31});
    // Created after the split line at y 488 and so stacked above it: the white caption from 478 to
    // 498 interrupts the line.
    auto *memoBack = placed<QWidget>(widget, "widgetBackground", {420, 478, 100, 20});
    auto *memo = new QLabel(QStringLiteral("添加指标"), memoBack);
    memo->setObjectName(QStringLiteral("lblMemo"));
    memo->setGeometry(0, 0, 100, 20);
    memo->setAlignment(Qt::AlignCenter);
    memo->setStyleSheet(QStringLiteral("background-color:rgb(255,255,255);color:rgb(153,153,153);"));
    for (const IndicatorButton &b : kButtons) {
        auto *button = placed<QPushButton>(widget, b.name, b.rect);
        indicatorButtons.insert(b.indicator, button);
    }
    auto *bottom = placed<QWidget>(widget, "bottomWidget", {0, 631, 749, 51});
    tBtnOk = placed<QToolButton>(bottom, "tBtnOk", {270, 10, 101, 32});
    tBtnCancel = placed<QToolButton>(bottom, "tBtnCancel", {390, 10, 101, 32});
    tBtnClose = placed<QToolButton>(widget, "tBtnClose", {710, 6, 30, 30});
    // Connects by object name, so it has to follow the creation of all the named buttons.
    QMetaObject::connectSlotsByName(this);
}

void labelDefinePopForm::initData()
{
    currentLabelCode.clear();
    currentLabelName.clear();
    conditionRowCount = 0;
    analyzeFileCount = dbLabelDefine::getAnalyzeFileCount();
    // An option with empty text under code 0, next to the ones read from the database.
    compareOptions.insert(QStringLiteral("0"), QString());
    for (QCOM_CommonCodeItem *item : dbLabelDefine::getProjectList(QStringLiteral("11"))) {
        compareOptions.insert(item->projectCode, item->projectName);
        // The returned items belong to the caller; only their code and name are kept.
        delete item;
    }
    for (QCOM_CommonCodeItem *item : dbLabelDefine::getProjectList(QStringLiteral("12"))) {
        holdOptions.insert(item->projectCode, item->projectName);
        delete item;
    }
    labelList = dbLabelDefine::selectAllLabelInfoList();
}

void labelDefinePopForm::initUI()
{
    setWindowTitle(QStringLiteral("标签定义"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    widget->setStyleSheet(QStringLiteral("QWidget#widget{background-color:rgb(255,255,255);}") + QSS_POPUP_WHITE);
    lblTitle->setText(QStringLiteral("    标签定义（目前共导入股东名册%1期）").arg(analyzeFileCount));
    lblTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblTitle->setStyleSheet(QStringLiteral("background-color:rgb(246,248,249);color:rgb(85,85,85);font-weight:bold;"));
    tBtnClose->setStyleSheet(QSS_POPUP_CLOSE_BUTTON);
    lblLabelName->setText(QStringLiteral("标签名称"));
    lblLabelName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lEditLabelName->setMaxLength(8);
    lEditLabelName->setPlaceholderText(QStringLiteral("名称不超过8个字符"));
    lEditLabelName->setStyleSheet(QSS_LINE_EDIT);
    pBtnDefault->setText(QStringLiteral("恢复默认值"));
    pBtnDefault->setIcon(QIcon(QStringLiteral(":/images/recovery.png")));
    pBtnDefault->setFlat(true);
    // Comes after the slots were connected by name. Renaming the button before that would leave
    // on_pBtnDefault_clicked without its button.
    pBtnDefault->setObjectName(QStringLiteral("indicator"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Fourteen rows do not fit in the area: it scrolls when they overflow.
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lblHint->setText(kHintText);
    lblHint->setStyleSheet(QSS_HINT_LONG);
    lblHint->hide();
    const QString buttonStyle = QStringLiteral("QPushButton{border:1px solid rgb(231,231,235);border-radius:3px;background-color:"
                                               "rgb(255,255,255);color:rgb(85,85,85);}QPushButton:hover{color:rgb(16,142,233);"
                                               "border-color:rgb(16,142,233);}QPushButton:disabled{color:rgb(190,190,190);}");
    for (const IndicatorButton &b : kButtons) {
        QPushButton *button = indicatorButtons.value(b.indicator);
        button->setText(QString::fromUtf8(b.text));
        button->setToolTip(QString::fromUtf8(b.tip));
        button->setFlat(true);
        button->setStyleSheet(buttonStyle);
        button->setCursor(Qt::PointingHandCursor);
    }
    tBtnOk->setText(QStringLiteral("保存"));
    tBtnOk->setStyleSheet(QSS_BUTTON_BLUE);
    tBtnCancel->setText(QStringLiteral("取消"));
    tBtnCancel->setStyleSheet(QSS_BUTTON_WHITE);
    for (QWidget *w : {static_cast<QWidget *>(tBtnOk), static_cast<QWidget *>(tBtnCancel), static_cast<QWidget *>(tBtnClose),
                       static_cast<QWidget *>(pBtnDefault)})
        w->setCursor(Qt::PointingHandCursor);
    initLabelList();
}

LumoLabelNameButton *labelDefinePopForm::addEntry(const QString &name, const QString &code, const QString &fixFlg, int position)
{
    auto *entry = new LumoLabelNameButton(name, code, fixFlg, this);
    entry->setObjectName(QStringLiteral("LabelNameButton"));
    // Only labels with flag 0 can be deleted. The others get the button for restoring defaults
    // instead, see showLabelInfo.
    if (fixFlg == QLatin1String("0"))
        connect(entry, &LumoLabelNameButton::deleteLabelNameSignal, this, &labelDefinePopForm::deleteLabelSlot);
    connect(entry, &LumoLabelNameButton::switchLabelSignal, this, [this](LumoLabelNameButton *b) { switchLabelSlot(b); });
    labelLayout->insertWidget(position, entry);
    return entry;
}

void labelDefinePopForm::initLabelList()
{
    for (QCOM_HolderLabelItem *item : labelList) {
        // Inserting before the spacer keeps the order of the list. The button for a new label then
        // goes in the same way and ends up below the entries.
        LumoLabelNameButton *entry = addEntry(item->labelName, item->labelCode, item->labelFixFlg, labelLayout->count() - 1);
        if (!firstLabelButton)
            firstLabelButton = entry;
    }
    pBtnNewLabel = new QPushButton(QIcon(QStringLiteral(":/images/plus.png")), QStringLiteral("新增标签"), this);
    pBtnNewLabel->setFlat(true);
    pBtnNewLabel->setFixedHeight(40);
    pBtnNewLabel->setObjectName(QStringLiteral("labelNameButton"));
    pBtnNewLabel->setCursor(Qt::PointingHandCursor);
    connect(pBtnNewLabel, &QPushButton::clicked, this, &labelDefinePopForm::newLabelSlot);
    labelLayout->insertWidget(labelLayout->count() - 1, pBtnNewLabel);
    showLabelInfo(firstLabelButton);
}

// Takes the entries from the layout in display order. The spacer has no widget and the new-label
// button is of another type, so the cast skips both.
QList<LumoLabelNameButton *> labelDefinePopForm::labelEntries() const
{
    QList<LumoLabelNameButton *> entries;
    for (int i = 0; i < labelLayout->count(); ++i)
        if (auto *e = qobject_cast<LumoLabelNameButton *>(labelLayout->itemAt(i)->widget()))
            entries << e;
    return entries;
}

// Reads first and clears afterwards, so a failed read returns false with the shown label
// untouched. A null button, or an entry that was never saved and has no code, needs no read and
// shows an empty form.
bool labelDefinePopForm::showLabelInfo(LumoLabelNameButton *button)
{
    QList<QCOM_LabelConditionItem *> rows;
    if (button && !button->getLabelCode().isEmpty()) {
        const dbhealth::ReadWatch reading;
        rows = dbLabelDefine::selectLabelIndicatorInfoList(button->getLabelCode());
        if (reading.failed()) {
            // Conditions that could not be read are no label without conditions (a save would
            // store it so): the label shown stays.
            qDeleteAll(rows);
            return false;
        }
    }
    clearLabelInfo();
    currentLabelButton = button;
    if (button) {
        currentLabelCode = button->getLabelCode();
        currentLabelName = button->getLabelName();
        currentLabelFixFlg = button->getLabelFixFlg();
    } else {
        currentLabelCode.clear();
        currentLabelName.clear();
        currentLabelFixFlg = QStringLiteral("0");
    }
    // An unsaved entry shows an empty field rather than its placeholder name. The remembered name
    // is emptied too, so an untouched new label does not count as changed.
    lEditLabelName->setText(currentLabelCode.isEmpty() ? QString() : currentLabelName);
    if (currentLabelCode.isEmpty())
        currentLabelName.clear();
    pBtnDefault->setVisible(currentLabelFixFlg != QLatin1String("0"));
    QMap<COM_HolderIndicators, QStringList> loaded;
    for (QCOM_LabelConditionItem *row : rows) {
        bool ok = false;
        const int code = row->indicatorCode.toInt(&ok);
        // Accepts only the plain spelling of 1 to 14: "7" passes, while "07" converts to 7 but is
        // skipped because the text differs. Skipped rows get no condition row on the form.
        if (ok && code >= 1 && code <= 14 && QString::number(code) == row->indicatorCode) {
            QStringList &list = loaded[COM_HolderIndicators(code)];
            list << row->compareCode;
            // A yes/no condition is stored without data and gives one value; a numeric one gives a
            // pair. Two rows (5, 30) and (2, 180) of one indicator become 5, 30, 2, 180.
            if (!row->conditionData.isEmpty())
                list << row->conditionData;
        }
    }
    qDeleteAll(rows);
    savedConditions = loaded;
    setCurrentLabelButton(button);
    for (auto it = loaded.cbegin(); it != loaded.cend(); ++it)
        addIndicator(it.key(), it.value());
    // Set again after the rows are built, so that the current map starts equal to the saved one
    // whatever the rows reported meanwhile.
    currentConditions = loaded;
    // With no rows addIndicator did not run, so the area that checkLabelInfo may have hidden is
    // brought back here.
    if (conditionRowCount == 0) {
        lblHint->hide();
        scrollArea->show();
    }
    return true;
}

// Keeps the rename signal connected to the selected entry alone; otherwise saving one label would
// rename others. Disconnecting first also prevents a double connection when the same entry is
// shown again. A null button leaves every entry unselected.
void labelDefinePopForm::setCurrentLabelButton(LumoLabelNameButton *button)
{
    for (LumoLabelNameButton *entry : labelEntries()) {
        disconnect(this, &labelDefinePopForm::renameLabelNameSignal, entry, &LumoLabelNameButton::renameLabel);
        if (entry == button) {
            connect(this, &labelDefinePopForm::renameLabelNameSignal, entry, &LumoLabelNameButton::renameLabel);
            entry->setSelected();
        } else {
            entry->setUnselected();
        }
    }
}

void labelDefinePopForm::clearLabelInfo()
{
    lEditLabelName->clear();
    // A copy of the keys, because removeRow takes entries out of the map during the loop.
    const auto indicators = currentConditions.keys();
    for (COM_HolderIndicators indicator : indicators) {
        if (QWidget *row = scrollArea->findChild<QWidget *>(indicatorColumnName(indicator)))
            removeRow(row, indicator);
        else
            currentConditions.remove(indicator);
    }
    conditionRowCount = 0;
}

// Undoes addIndicator: the row goes, its button is usable again and the count drops, but not below
// 0.
void labelDefinePopForm::removeRow(QWidget *row, COM_HolderIndicators indicator)
{
    indicatorVLayout->removeWidget(row);
    // Detaching at once keeps findChild from returning the old row when a new one for the same
    // indicator is added before the deletion happens. The deletion is deferred because the row's
    // own signal may have led here.
    row->setParent(nullptr);
    row->deleteLater();
    currentConditions.remove(indicator);
    if (QPushButton *b = indicatorButtons.value(indicator))
        b->setEnabled(true);
    conditionRowCount = qMax(0, conditionRowCount - 1);
}

// Adds one row, filled with the values or blank when they are empty. The caller must make sure the
// indicator has no row yet; for the buttons this holds because the button stays disabled until
// removeRow.
void labelDefinePopForm::addIndicator(COM_HolderIndicators indicator, const QStringList &values)
{
    ++conditionRowCount;
    lblHint->hide();
    scrollArea->show();
    QWidget *row = nullptr;
    if (indicator == zq_Last_holdYN) {
        auto *r = new LumoLabelIndicatorExist(indicator, holdOptions, values, scrollArea->widget());
        connect(r, &LumoLabelIndicatorExist::deleteLabelIndicatorExistSignal, this, &labelDefinePopForm::deleteLabelIndicatorExistSlot);
        connect(r, &LumoLabelIndicatorExist::indicatorChangedSignal, this, &labelDefinePopForm::indicatorChangedSlot);
        row = r;
    } else {
        auto *r = new LumoLabelIndicatorRange(indicator, compareOptions, values, scrollArea->widget());
        connect(r, &LumoLabelIndicatorRange::deleteLabelIndicatorRangeSignal, this, &labelDefinePopForm::deleteLabelIndicatorRangeSlot);
        connect(r, &LumoLabelIndicatorRange::indicatorChangedSignal, this, &labelDefinePopForm::indicatorChangedSlot);
        row = r;
    }
    indicatorVLayout->insertWidget(indicatorVLayout->count() - 1, row);
    // A blank row is entered as well, so adding one already makes the label count as changed.
    currentConditions[indicator] = values;
    if (QPushButton *b = indicatorButtons.value(indicator))
        b->setEnabled(false);
}

void labelDefinePopForm::deleteLabelIndicatorExistSlot(LumoLabelIndicatorExist *row, COM_HolderIndicators indicator)
{
    removeRow(row, indicator);
}

void labelDefinePopForm::deleteLabelIndicatorRangeSlot(LumoLabelIndicatorRange *row, COM_HolderIndicators indicator)
{
    removeRow(row, indicator);
}

void labelDefinePopForm::indicatorChangedSlot(COM_HolderIndicators indicator, const QStringList &values)
{
    currentConditions[indicator] = values;
}

// Returns the first indicator whose row is incomplete, or 0 when all are filled, which is no
// indicator since the codes start at 1. Along the way it writes the values of the rows into the
// current map, which is what gets saved.
int labelDefinePopForm::checkIndicatorValues()
{
    const auto indicators = currentConditions.keys();
    for (COM_HolderIndicators indicator : indicators) {
        QStringList values;
        if (indicator == zq_Last_holdYN) {
            if (auto *row = scrollArea->findChild<LumoLabelIndicatorExist *>(indicatorColumnName(indicator)))
                values = row->getIndicatorValues();
            // A yes/no row without a chosen option is as incomplete as an empty numeric row.
            if (values.size() == 1 && values.first().isEmpty())
                values.clear();
        } else if (auto *row = scrollArea->findChild<LumoLabelIndicatorRange *>(indicatorColumnName(indicator))) {
            values = row->getIndicatorValues();
        }
        if (values.isEmpty())
            return int(indicator);
        currentConditions[indicator] = values;
    }
    return 0;
}

// Checks run from name to conditions and stop at the first failure, each with its own message or
// hint. It also runs before switching or adding, so an incomplete label cannot be left that way
// even when it is unchanged.
bool labelDefinePopForm::checkLabelInfo()
{
    const QString name = lEditLabelName->text().trimmed();
    if (name.isEmpty()) {
        showCodeMessage(QStringLiteral("E0006"), QStringLiteral("标签名称"), QString(), this);
        return false;
    }
    // The watch must exist before the query it covers.
    const dbhealth::ReadWatch reading;
    const int sameNames = dbLabelDefine::getSameLabelNameCount(name, currentLabelCode);
    if (reading.failed())
        return false; // whether the name is taken is not known: nothing is saved (the failure is told)
    if (sameNames >= 1) {
        showCodeMessage(QStringLiteral("E0086"), QStringLiteral("标签名称"), QString(), this);
        return false;
    }
    if (conditionRowCount == 0) {
        // The hint overlaps the lower edge of the scroll area, so only one of the two is visible.
        // Adding an indicator swaps them back.
        lblHint->show();
        scrollArea->hide();
        return false;
    }
    if (checkIndicatorValues() != 0) {
        showCodeMessage(QStringLiteral("E0006"), QStringLiteral("添加指标"), QString(), this);
        return false;
    }
    return true;
}

// With equal sizes it is enough to look up each current condition in the saved map: a missing key
// or other values mean a change. The name is compared trimmed, the way it is stored.
bool labelDefinePopForm::isLabelChanged() const
{
    if (lEditLabelName->text().trimmed() != currentLabelName || currentConditions.size() != savedConditions.size())
        return true;
    for (auto it = currentConditions.cbegin(); it != currentConditions.cend(); ++it)
        if (!savedConditions.contains(it.key()) || listKey(savedConditions.value(it.key())) != listKey(it.value()))
            return true;
    return false;
}

QString labelDefinePopForm::makeLabelCode() const
{
    // Gives 17 digits: eight for the day, six for the time and three for milliseconds. The time
    // 10:07:09.042 ends the code with 100709042.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
}

// Turns the current map into records and frees them after the call. The code must be set before,
// since each record carries it.
bool labelDefinePopForm::saveLabelInfo(dbfailure::Kind *failure)
{
    QList<QCOM_LabelConditionItem *> records;
    for (auto it = currentConditions.cbegin(); it != currentConditions.cend(); ++it) {
        const QString indicator = QString::number(int(it.key()));
        const QStringList &values = it.value();
        if (it.key() == zq_Last_holdYN) {
            for (const QString &v : values)
                records << new QCOM_LabelConditionItem{currentLabelCode, indicator, v, QString(), QString()};
        } else {
            // Walks the values in pairs: 5, 30, 2, 180 gives the records (5, 30) and (2, 180). A
            // last value without a partner is left out.
            for (int i = 0; i + 1 < values.size(); i += 2)
                records << new QCOM_LabelConditionItem{currentLabelCode, indicator, values.at(i), values.at(i + 1), QString()};
        }
    }
    const bool ok = dbLabelDefine::saveLabelIndicatorInfos(currentLabelCode, lEditLabelName->text().trimmed(),
                                                           currentLabelFixFlg, records, failure);
    qDeleteAll(records);
    return ok;
}

// Stores the label and then updates the form's state. Callers run checkLabelInfo first, since
// nothing is validated here. False means that nothing was stored.
bool labelDefinePopForm::saveSequence()
{
    const QString name = lEditLabelName->text().trimmed();
    const bool firstSave = currentLabelCode.isEmpty();
    if (firstSave)
        currentLabelCode = makeLabelCode();
    dbfailure::Kind failure = dbfailure::Kind::None;
    if (!saveLabelInfo(&failure)) {
        // Nothing was stored: the edits stay unsaved and the label keeps no code yet.
        if (firstSave)
            currentLabelCode.clear();
        // The code was cleared before this message, so the next attempt counts as a first save
        // again and makes a new code.
        causemessage::showStoreFailure(failure, kSaveWhat, QStringLiteral("I0038"), kSaveWhat, this);
        return false;
    }
    // The entry always learns its code at the first save, whatever the name.
    if (name != currentLabelName || firstSave)
        emit renameLabelNameSignal(name, currentLabelCode);
    currentLabelName = name;
    // From here on the label counts as unchanged until the next edit.
    savedConditions = currentConditions;
    QStringList codes{currentLabelCode};
    // Recomputes the matches for this one label. A failure is reported, but the result stays true
    // because the label itself is stored.
    comHolderIndicatorCompute engine(3, nullptr, &codes);
    if (!engine.doCompute())
        causemessage::showStoreFailure(engine.failureKind(), QStringLiteral("股东标签匹配"), QStringLiteral("I0038"),
                                       QStringLiteral("股东标签匹配"), this);
    emit saveLabelSignal();
    return true;
}

void labelDefinePopForm::on_tBtnOk_clicked()
{
    if (!checkLabelInfo() || !saveSequence())
        return;
    // Opened with 1, the form only confirms and stays open. Otherwise the message offers a choice:
    // its OK button closes the form, the other one keeps it open.
    if (openFrom == 1) {
        showInformation(QStringLiteral("I0037"), kSaveWhat, QString(), this);
        return;
    }
    PromptRequest done;
    done.icon = PromptIcon::Information;
    done.code = QStringLiteral("I0037");
    done.arg1 = kSaveWhat;
    done.withCancel = true;
    done.okText = QStringLiteral("返回分析");
    done.cancelText = QStringLiteral("确    定");
    done.parent = this;
    if (showMessage(done) == PROMPT_OK)
        close();
}

// Returns 1 when the label was saved, 0 when the user declined, and -1 when saving was wanted but
// the check or the store failed. On -1 the caller must stay on the label, or the edits are lost.
int labelDefinePopForm::askToSave()
{
    PromptRequest ask;
    ask.icon = PromptIcon::Question;
    ask.code = QStringLiteral("Q0017");
    ask.arg1 = QStringLiteral("指标");
    ask.withCancel = true;
    ask.okText = QStringLiteral("保    存");
    ask.cancelIsDefault = true;
    ask.parent = this;
    if (showMessage(ask) != PROMPT_OK)
        return 0;
    if (!checkLabelInfo() || !saveSequence())
        return -1;
    return 1;
}

void labelDefinePopForm::closeLabelDefine()
{
    // Declining the save closes and drops the edits; only a failed save keeps the form open.
    if (isLabelChanged() && askToSave() < 0)
        return;
    close();
}

void labelDefinePopForm::on_tBtnClose_clicked() { closeLabelDefine(); }

void labelDefinePopForm::on_tBtnCancel_clicked() { closeLabelDefine(); }

void labelDefinePopForm::switchLabelSlot(LumoLabelNameButton *labelButton)
{
    if (!checkLabelInfo())
        return;
    if (isLabelChanged()) {
        const int answer = askToSave();
        if (answer < 0)
            return;
        // An entry that was never saved has nothing behind it once the user declines, so it leaves
        // the list. Without a code, deleteLabelButton makes no database call for it.
        if (answer == 0 && currentLabelCode.isEmpty() && currentLabelButton) {
            LumoLabelNameButton *unsaved = currentLabelButton;
            currentLabelButton = nullptr;
            deleteLabelButton(unsaved);
        }
    }
    // A label whose conditions could not be read is not shown; the one before stays, or none
    // when that was the unsaved one just dropped.
    if (!showLabelInfo(labelButton) && !currentLabelButton)
        showLabelInfo(nullptr);
}

void labelDefinePopForm::newLabelSlot()
{
    if (!checkLabelInfo())
        return;
    if (isLabelChanged() && askToSave() < 0)
        return;
    const dbhealth::ReadWatch reading;
    const int labels = dbLabelDefine::getLabelCount();
    if (reading.failed())
        return; // how many labels there are is not known: no new one (the failure is told)
    // With 9 stored labels the tenth can still be added; with 10 the message appears instead.
    if (labels >= 10) {
        showCodeMessage(QStringLiteral("E0087"), QStringLiteral("标签定义"), QStringLiteral("10"), this);
        return;
    }
    // Takes the position of the new-label button, which moves down by one: with three entries, the
    // new one gets index 3 and the button 4. The empty code marks it as unsaved.
    LumoLabelNameButton *entry = addEntry(kNewLabelName, QString(), QStringLiteral("0"), labelLayout->indexOf(pBtnNewLabel));
    showLabelInfo(entry);
}

void labelDefinePopForm::deleteLabelSlot(LumoLabelNameButton *labelButton)
{
    if (!askQuestion(QStringLiteral("Q0044"), QString(), QString(), true, this))
        return;
    if (!deleteLabelButton(labelButton))
        return;
    clearLabelInfo();
    const QList<LumoLabelNameButton *> entries = labelEntries();
    // The deleted entry may have been the first, so the pointer is taken afresh from the layout.
    // If the conditions of that label cannot be read, the form is shown empty.
    firstLabelButton = entries.isEmpty() ? nullptr : entries.first();
    if (!showLabelInfo(firstLabelButton))
        showLabelInfo(nullptr);
}

// For a stored label the database comes first: if that fails, the entry stays and false is
// returned. An unsaved entry is just removed, without a signal.
bool labelDefinePopForm::deleteLabelButton(LumoLabelNameButton *button)
{
    if (!button->getLabelCode().isEmpty()) {
        dbfailure::Kind failure = dbfailure::Kind::None;
        if (!dbLabelDefine::deleteLabelInfo(button->getLabelCode(), &failure)) {
            causemessage::showStoreFailure(failure, QStringLiteral("删除"), QStringLiteral("I0004"), QString(), this,
                                           PromptIcon::Information);
            return false;
        }
        emit saveLabelSignal();
    }
    if (currentLabelButton == button)
        currentLabelButton = nullptr;
    // Out of the layout at once, so labelEntries no longer lists it although the object lives a
    // little longer. Deletion is deferred because a signal of this very button may be running.
    labelLayout->removeWidget(button);
    button->setParent(nullptr);
    button->deleteLater();
    return true;
}

// Replaces the name and rows with the defaults for the current code. Nothing is stored: the saved
// map stays as it was, so differences count as unsaved edits.
void labelDefinePopForm::on_pBtnDefault_clicked()
{
    clearLabelInfo();
    struct Default { const char *code; const char *name; COM_HolderIndicators indicator; QStringList values; };
    // Values use the same form as loaded conditions. For 1003 one row is built from two pairs, and
    // saving it writes two records, (5, 30) and (2, 180).
    const QList<Default> defaults{{"1001", "现期持有", zq_Last_holdYN, {"1"}},
                                  {"1002", "长期股东", zq_DZQ_LongestDays, {"5", "180"}},
                                  {"1003", "中期股东", zq_DZQ_LongestDays, {"5", "30", "2", "180"}},
                                  {"1004", "短期股东", zq_DZQ_LongestDays, {"2", "30"}}};
    for (const Default &d : defaults) {
        if (currentLabelCode != QLatin1String(d.code))
            continue;
        lEditLabelName->setText(QString::fromUtf8(d.name));
        addIndicator(d.indicator, d.values);
    }
}

// These slots add a blank row, which checkIndicatorValues refuses to save until it is filled in.
void labelDefinePopForm::on_pBtnCYLast_clicked() { addIndicator(zq_Last_holdYN, {}); }
void labelDefinePopForm::on_pBtnCYNum_clicked() { addIndicator(zq_Appear_Num, {}); }
void labelDefinePopForm::on_pBtnCTNum_clicked() { addIndicator(zq_Cycle_Num, {}); }
void labelDefinePopForm::on_pBtnCTTMax_clicked() { addIndicator(zq_DZQ_MostNpers, {}); }
void labelDefinePopForm::on_pBtnCTDayMax_clicked() { addIndicator(zq_DZQ_LongestDays, {}); }
void labelDefinePopForm::on_pBtnCTGfAvg_clicked() { addIndicator(zq_DZQ_GfAvg, {}); }
void labelDefinePopForm::on_pBtnCTGfMin_clicked() { addIndicator(zq_DZQ_GfMin, {}); }
void labelDefinePopForm::on_pBtnCTGfMax_clicked() { addIndicator(zq_DZQ_GfMax, {}); }
void labelDefinePopForm::on_pBtnBDCs_clicked() { addIndicator(bd_DZQ_Cs, {}); }
void labelDefinePopForm::on_pBtnBDGf_clicked() { addIndicator(bd_DZQ_Fs, {}); }
void labelDefinePopForm::on_pBtnBDGfAvg_clicked() { addIndicator(bd_DZQ_Avg_Fs, {}); }
void labelDefinePopForm::on_pBtnBDCoeff_clicked() { addIndicator(bd_DZQ_Coeff, {}); }
void labelDefinePopForm::on_pBtnBDRange_clicked() { addIndicator(bd_DZQ_Range, {}); }
void labelDefinePopForm::on_pBtnBDQzqCs_clicked() { addIndicator(bd_QZQ_Cs, {}); }
