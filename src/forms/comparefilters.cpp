/*
 * Keeps the filter state of the comparison lists in two forms, the widgets' shown text and ticks
 * and the code strings that queries read, and moves values between them. The widgets have to be
 * built before anything is filled, since they start as null pointers. Filling sets up the
 * code-to-name maps, and later steps use those maps to turn shown names back into codes.
 * Conditions from a dialog or a saved search are written into the widgets first, then the codes
 * are read back, then one search runs.
 */
#include "forms/comparefilters.h"

#include "DBSrc/dbadvancesearch.h"
#include "common/AppConfig.h"
#include "common/constants.h"
#include "framer/checkboxcombo.h"
#include "framer/sectionform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// Splitting an empty QString yields a list with one empty string, which would count as a code. The
// check gives an empty list instead; "01,02" gives "01" and "02".
QStringList splitCodes(const QString &text)
{
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char(','));
}

} // namespace

// Each widget gets the row as its parent, so Qt deletes it with the row and the pointers kept here
// do not own anything. With a look of {130, 170, 6, false} the show count is 130 wide, the two
// boxes 170, groups are 6 apart and the buttons may grow beyond 90 and 80.
void CompareFilters::buildRow(QWidget *row, QHBoxLayout *layout, const CompareFilterRowLook &look)
{
    const QFont captionFont(FONT_FAMILY, 11);
    auto label = [&](const char *name, const QString &text) {
        auto *l = new QLabel(text, row);
        l->setObjectName(QLatin1String(name));
        l->setFont(captionFont);
        return l;
    };
    auto button = [&](const char *name, const QString &text, int width) {
        auto *b = new QPushButton(text, row);
        b->setObjectName(QLatin1String(name));
        if (look.fixedButtons)
            b->setFixedSize(width, 32);
        else
            b->setMinimumSize(width, 32);
        return b;
    };
    auto box = [&](const char *name) {
        auto *b = new CheckboxCombo(row);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(look.boxWidth, 32);
        return b;
    };
    auto gap = [&] {
        if (look.gap > 0)
            layout->addSpacing(look.gap);
    };
    cbxShowCount = new QComboBox(row);
    cbxShowCount->setObjectName(QStringLiteral("cbxShowCount"));
    cbxShowCount->setFixedSize(look.showCountWidth, 32);
    lblHolderType = label("lblHolderType", QStringLiteral("股东性质"));
    cbxHolderType = box("cbxHolderType");
    lblGroup = label("lblGroup", QStringLiteral("股东分组"));
    cbxGroup = box("cbxGroup");
    pBtnAdvanceSearch = button("pBtnAdvanceSearch", QStringLiteral("高级检索"), 90);
    pBtnDefaultSearch = button("pBtnDefaultSearch", QStringLiteral("清空检索"), 80);
    layout->addWidget(cbxShowCount);
    gap();
    layout->addWidget(lblHolderType);
    layout->addWidget(cbxHolderType);
    gap();
    layout->addWidget(lblGroup);
    layout->addWidget(cbxGroup);
    gap();
    layout->addWidget(pBtnAdvanceSearch);
    layout->addWidget(pBtnDefaultSearch);
    layout->addStretch(1);
}

// The layout created here is what the saved-search row is later built on, so this has to run
// before makeTagRow.
void CompareFilters::addTagRow(QWidget *page, QHBoxLayout *row)
{
    searchHLayout = new QHBoxLayout;
    searchHLayout->setObjectName(QStringLiteral("searchHLayout"));
    searchHLayout->setSpacing(4);
    // The tag row keeps its caption as its first item; the caption lives in the strip left of
    // the row, so an invisible anchor stands in for it here.
    auto *anchor = new QWidget(page);
    anchor->setFixedSize(0, 0);
    searchHLayout->addWidget(anchor);
    row->addLayout(searchHLayout, 1);
}

void CompareFilters::styleRow()
{
    for (QLabel *l : {lblHolderType, lblGroup})
        l->setStyleSheet(QSS_LABEL_NO_BORDER);
    // The casts give the braced list a single element type; without them the loop's type could not
    // be deduced from mixed pointers.
    for (QComboBox *b : {cbxShowCount, static_cast<QComboBox *>(cbxHolderType), static_cast<QComboBox *>(cbxGroup)}) {
        b->setStyleSheet(CheckboxCombo::comboStyleSheet());
        applyComboPopupStyle(b);
    }
    pBtnAdvanceSearch->setIcon(QIcon(QStringLiteral(":/images/advanceSearchIcon.png")));
    for (QPushButton *b : {pBtnAdvanceSearch, pBtnDefaultSearch}) {
        // From here on both buttons share one object name, so a lookup by the names given in
        // buildRow no longer finds them.
        b->setCursor(Qt::PointingHandCursor);
        // One style-sheet rule of the application serves every such button.
        b->setObjectName(QStringLiteral("advanceSearch"));
    }
}

SearchTagRow *CompareFilters::makeTagRow(QLabel *caption, QObject *parent)
{
    caption->setText(QStringLiteral("常用检索："));
    return new SearchTagRow(searchHLayout, caption,
                            m_kind == TwoPeriod ? SEARCH_BELONGED_TWO_PERIOD : SEARCH_BELONGED_MULTI_PERIOD, parent);
}

// The "all" code is stored directly as well as checked in the box, because at the first fill no
// page slot is connected yet to take the text over.
void CompareFilters::fillHolderTypes(const QList<QPair<QString, QString>> &types)
{
    holderTypeMap.clear();
    holderTypeMap.insert(CONDITION7_ALL, CheckboxCombo::AllText);
    for (const auto &type : types)
        holderTypeMap.insert(type.first, type.second);
    cbxHolderType->setItemMap(holderTypeMap);
    selectedHolderTypes = CONDITION7_ALL;
    cbxHolderType->setCheckedTexts({CheckboxCombo::AllText});
}

void CompareFilters::fillGroupItems(const QList<QPair<QString, QString>> &groups)
{
    groupMap.clear();
    groupMap.insert(QStringLiteral("00"), CheckboxCombo::AllText);
    groupMap.insert(QStringLiteral("99"), QStringLiteral("未分组股东"));
    // QMap::insert replaces an existing key, so a group coded "00" or "99" would take over the
    // label of that fixed entry.
    for (const auto &group : groups)
        groupMap.insert(group.first, group.second);
    cbxGroup->setItemMap(groupMap);
}

// A given group is kept by its id even when its name is empty: nothing is then checked in the box,
// yet queries still get that id.
void CompareFilters::fillGroups(const QList<QPair<QString, QString>> &groups, const QString &groupId,
                                const QString &groupName)
{
    fillGroupItems(groups);
    if (!groupId.isEmpty()) {
        cbxGroup->setCheckedTexts(groupName.isEmpty() ? QStringList() : QStringList{groupName});
        cbxGroup->lineEdit()->setText(groupName);
        selectedGroupIds = groupId;
    } else {
        selectedGroupIds = QStringLiteral("00");
        cbxGroup->setCheckedTexts({CheckboxCombo::AllText});
    }
}

void CompareFilters::refillGroupBox(const QList<QPair<QString, QString>> &groups)
{
    // Read before the refill, because the codes are matched against the rebuilt map. With "03,05"
    // checked and 05 deleted, only the name of 03 is checked again. If nothing was checked before,
    // nothing is checked afterwards.
    const QStringList checked = groupCodes();
    {
        // Emptying the box empties its line edit, which would search; the fill replaces it.
        const QSignalBlocker quiet(cbxGroup->lineEdit());
        cbxGroup->clear();
    }
    fillGroupItems(groups);
    QStringList left;
    for (const QString &code : checked)
        if (groupMap.contains(code))
            left << groupMap.value(code);
    // A list limited to groups that are all gone would show nobody: it shows every holder again.
    if (left.isEmpty() && !checked.isEmpty())
        left << CheckboxCombo::AllText;
    cbxGroup->setCheckedTexts(left);
    // The new line edit is connected to the page only after this returns, so the codes have to be
    // refreshed by hand.
    takeOverGroupText();
}

void CompareFilters::fillShowCounts()
{
    showCountMap.clear();
    showCountMap.insert(0, QStringLiteral("全部股东"));
    cbxShowCount->addItem(QStringLiteral("全部股东"), 0);
    dbAdvanceSearch db;
    const QList<QCOM_CommonCodeItem *> items = db.getProjectList(QStringLiteral("6"));
    for (const QCOM_CommonCodeItem *item : items) {
        const int value = item->projectCode.toInt();
        showCountMap.insert(value, item->projectName);
        cbxShowCount->addItem(item->projectName, value);
    }
    // The returned items belong to this method; the map and the box have taken what they need by
    // now.
    qDeleteAll(items);
}

void CompareFilters::selectDefaultShowCount()
{
    // An IPO stock shows a smaller list by default.
    const int index = (g_appConfig && g_appConfig->ipoFlag == QLatin1String("2")) ? 5 : 0;
    // Index 5 needs at least six entries. With five or fewer the selection falls back to the first
    // entry, all holders.
    cbxShowCount->setCurrentIndex(index < cbxShowCount->count() ? index : 0);
}

QString CompareFilters::showCountLimit() const
{
    return cbxShowCount->currentIndex() >= 0 ? cbxShowCount->currentData().toString() : QString();
}

QStringList CompareFilters::holderTypeCodes() const
{
    return splitCodes(selectedHolderTypes);
}

QStringList CompareFilters::groupCodes() const
{
    return splitCodes(selectedGroupIds);
}

void CompareFilters::takeOverTypeText()
{
    selectedHolderTypes = AdvanceSearchPopFormBase::codesOfShownNames(cbxHolderType, holderTypeMap);
}

void CompareFilters::takeOverGroupText()
{
    selectedGroupIds = AdvanceSearchPopFormBase::codesOfShownNames(cbxGroup, groupMap);
}

// The caller owns the new items and must delete them. The ranges are not among them, so a dialog
// opened from this list starts without any.
QList<QCOM_SearchConditionItem *> CompareFilters::shownConditions() const
{
    QList<QCOM_SearchConditionItem *> conditions;
    conditions << new QCOM_SearchConditionItem(QString(), CONDITION_CODE_6, cbxShowCount->currentData().toString());
    // Ticked boxes are written by position: the first and third give "0;2". With none ticked, or
    // on a page without these boxes, the condition is left out altogether.
    QStringList ticked;
    for (int i = 0; i < behaviours.size(); ++i)
        if (behaviours.at(i)->isChecked())
            ticked << QString::number(i);
    if (!ticked.isEmpty())
        conditions << new QCOM_SearchConditionItem(QString(), CONDITION_CODE_3, ticked.join(QLatin1Char(';')));
    conditions << new QCOM_SearchConditionItem(QString(), CONDITION_CODE_7,
                                               AdvanceSearchPopFormBase::keysOfBoxText(cbxHolderType));
    conditions << new QCOM_SearchConditionItem(QString(), CONDITION_CODE_8,
                                               AdvanceSearchPopFormBase::keysOfBoxText(cbxGroup));
    return conditions;
}

std::unique_ptr<holderCompareAdvanceSearchPopForm>
CompareFilters::makeDialog(int mode, const QList<QCOM_SearchConditionItem *> &conditions, const QString &id,
                           const QString &name) const
{
    if (m_kind == TwoPeriod)
        return std::make_unique<holderCompareAdvanceSearchPopForm>(mode, showCountMap, holderTypeMap, groupMap,
                                                                   conditions, id, name);
    return std::make_unique<holderMultiDateCompareAdvanceSearchPopForm>(mode, showCountMap, holderTypeMap, groupMap,
                                                                        conditions, id, name);
}

void CompareFilters::apply(const QList<QCOM_SearchConditionItem *> &conditions)
{
    // Each tick would otherwise start a search of its own through the page's stateChanged
    // connection, against a half-applied set of conditions.
    for (QCheckBox *b : behaviours)
        b->blockSignals(true);
    const QList<QCheckBox *> &boxes = behaviours;
    AdvanceSearchPopFormBase::applyListConditions(
        conditions, {cbxShowCount, cbxHolderType, cbxGroup, &ratioMin, &ratioMax, &countMin, &countMax},
        [&boxes](const QCOM_SearchConditionItem &c) {
            if (c.distinguish != CONDITION_CODE_3 || boxes.isEmpty())
                return;
            for (QCheckBox *b : boxes)
                b->setChecked(false);
            // The boxes were all cleared above, so "0;2" leaves just the first and third ticked.
            // Parts that are not a single digit, or lie beyond the last box, are ignored; an empty
            // condition leaves every box clear.
            for (const QString &part : c.searchCondition.split(QLatin1Char(';'))) {
                bool ok = false;
                const int index = part.toInt(&ok);
                if (ok && part.size() == 1 && index >= 0 && index < boxes.size())
                    boxes.at(index)->setChecked(true);
            }
        });
    for (QCheckBox *b : behaviours)
        b->blockSignals(false);
    // The stored codes do not follow the boxes by themselves, so they are read back here before
    // the caller searches.
    takeOverTypeText();
    takeOverGroupText();
}

// The order matters: the items are deleted once applied, so the caller's pointers are dangling
// afterwards, and the ranges are emptied as soon as the search callback returns. The callback must
// therefore read the ranges while it runs; work it postpones would find them empty.
void CompareFilters::searchWith(const QList<QCOM_SearchConditionItem *> &conditions,
                                const std::function<void()> &search)
{
    apply(conditions);
    qDeleteAll(conditions);
    search();
    clearRanges();
}

// Line edits and boxes are both blocked, so no page slot runs and the codes are set here next to
// the checked texts. The blockers restore the earlier signal state when they go out of scope.
void CompareFilters::reset()
{
    const QSignalBlocker showCount(cbxShowCount);
    const QSignalBlocker typeEdit(cbxHolderType->lineEdit()), groupEdit(cbxGroup->lineEdit());
    const QSignalBlocker typeBox(cbxHolderType), groupBox(cbxGroup);
    selectDefaultShowCount();
    selectedHolderTypes = CONDITION7_ALL;
    cbxHolderType->setCheckedTexts({CheckboxCombo::AllText});
    selectedGroupIds = QStringLiteral("00");
    cbxGroup->setCheckedTexts({CheckboxCombo::AllText});
    for (QCheckBox *b : behaviours) {
        const QSignalBlocker blocker(b);
        b->setChecked(true);
    }
    clearRanges();
}

void CompareFilters::clearRanges()
{
    ratioMin.clear();
    ratioMax.clear();
    countMin.clear();
    countMax.clear();
}
