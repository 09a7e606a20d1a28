/*
 * Lets the user edit one holder's type, groups, contact data and region, and stores the result on
 * OK. Construction runs in a fixed order: widgets, styles, the choices of the type, group and
 * region boxes, and then the holder's record, whose values are looked up among those choices. The
 * loaded record stays in holderRecord because editedRecord falls back to it for a type or region
 * the box could not show. OK builds a new record from the widgets and passes it to the database
 * object together with the type and group maps; the dialog closes with Accepted only if that
 * succeeds, while Cancel and the close button reject.
 */
#include "forms/holder/updateholderinfopop.h"

#include "DBSrc/Common/dbregiontable.h"
#include "DBSrc/dbholderinfo.h"
#include "DBSrc/dbupdateholderinfopop.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/causemessage.h"
#include "forms/holder/plaintooltip.h"
#include "framer/checkboxcombo.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace {

const QString kTitle = QStringLiteral("编辑股东基本信息");
constexpr int kNameLength = 20;

// Gives a combo box a popup without frame or shadow. The styled delegate makes the list items
// follow the style sheet, and having the box as parent it lives no longer than the box.
// setWindowFlags replaces the whole set of flags, so Qt::Popup has to be named again or the list
// would stop behaving as a popup.
void plainPopup(QComboBox *box)
{
    box->setItemDelegate(new QStyledItemDelegate(box));
    box->view()->window()->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    box->setCursor(Qt::PointingHandCursor);
}

} // namespace

updateHolderInfoPop::updateHolderInfoPop(const QString &certificate, const QString &name, const QString &id,
                                         QWidget *parent)
    : DraggablePopup(parent), certificateId(certificate), accountName(name), holderId(id)
{
    LOG_START("Param:%s,%s", id.toUtf8().constData(), name.toUtf8().constData());
    buildForm();
    doInit();
    LOG_END("%s", "");
}

updateHolderInfoPop::~updateHolderInfoPop()
{
    // Neither object has a Qt parent, so they are freed here by hand.
    delete holderRecord;
    delete sql;
}

void updateHolderInfoPop::buildForm()
{
    backgroundWidget = setUpBody({600, 450}, "backgroundWidget");
    // Caption rows are 42 pixels apart, at y 53, 95, 137 and so on down to 305; a new row has to
    // keep clear of endWidget, which starts at y 370. Children of the inner widgets use
    // coordinates relative to those: tBtnOk at 174, 14 inside endWidget appears at 175, 384 of the
    // background.
    lblHeadTitle = placed<QLabel>(backgroundWidget, "lblHeadTitle", {1, 0, 578, 40});
    lblHolderName = placed<QLabel>(backgroundWidget, "lblHolderName", {56, 53, 101, 30});
    lblShowHolderName = placed<QLabel>(backgroundWidget, "lblShowHolderName", {160, 53, 360, 30});
    lblHolderType = placed<QLabel>(backgroundWidget, "lblHolderType", {56, 95, 101, 30});
    widget = placed<QWidget>(backgroundWidget, "widget", {160, 95, 271, 30});
    comBoxShowHolderType = placed<QComboBox>(widget, "comBoxShowHolderType", {0, 0, 271, 30});
    lblGroup = placed<QLabel>(backgroundWidget, "lblGroup", {56, 137, 101, 30});
    widgetGroup = placed<QWidget>(backgroundWidget, "widgetGroup", {160, 137, 271, 30});
    comBoxShowGroup = placed<CheckboxCombo>(widgetGroup, "comBoxShowGroup", {0, 0, 271, 30});
    lblPhone = placed<QLabel>(backgroundWidget, "lblPhone", {56, 179, 101, 30});
    lineEditPhone = placed<QLineEdit>(backgroundWidget, "lineEditPhone", {160, 179, 271, 30});
    lblPostalCode = placed<QLabel>(backgroundWidget, "lblPostalCode", {56, 221, 101, 25});
    lineEditPostalCode = placed<QLineEdit>(backgroundWidget, "lineEditPostalCode", {160, 221, 271, 30});
    lblAddress = placed<QLabel>(backgroundWidget, "lblAddress", {56, 263, 101, 30});
    lineEditAddress = placed<QLineEdit>(backgroundWidget, "lineEditAddress", {160, 263, 271, 30});
    lblRegion = placed<QLabel>(backgroundWidget, "lblRegion", {56, 305, 101, 30});
    widgetRegion = placed<QWidget>(backgroundWidget, "widgetRegion", {160, 305, 271, 30});
    comBoxShowRegion = placed<QComboBox>(widgetRegion, "comBoxShowRegion", {0, 0, 271, 30});
    endWidget = placed<QWidget>(backgroundWidget, "endWidget", {1, 370, 578, 60});
    tBtnOk = placed<QToolButton>(endWidget, "tBtnOk", {174, 14, 101, 32});
    tBtnCancel = placed<QToolButton>(endWidget, "tBtnCancel", {304, 14, 101, 32});
    tBtnClose = placed<QToolButton>(backgroundWidget, "tBtnClose", {540, 5, 30, 30});
    tBtnClose->raise();
    // Connects the on_..._clicked slots by object name, so it follows the creation of the three
    // buttons, and renaming a button means renaming its slot.
    QMetaObject::connectSlotsByName(this);
}

void updateHolderInfoPop::doInit()
{
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(kTitle);
    lblHeadTitle->setText(kTitle);
    lblHeadTitle->setAlignment(Qt::AlignCenter);
    lblHeadTitle->setStyleSheet(QSS_POPUP_TITLE);
    tBtnClose->setText(QString());
    tBtnClose->setStyleSheet(QSS_POPUP_CLOSE_BUTTON);
    const QList<QPair<QLabel *, QString>> captions = {
        {lblHolderName, QStringLiteral("股东名称：")}, {lblHolderType, QStringLiteral("股东性质：")},
        {lblGroup, QStringLiteral("股东分组：")},      {lblPhone, QStringLiteral("联系电话：")},
        {lblPostalCode, QStringLiteral("邮政编码：")}, {lblAddress, QStringLiteral("股东地址：")},
        {lblRegion, QStringLiteral("股东地域：")}};
    for (const auto &c : captions) {
        c.first->setText(c.second);
        c.first->setAlignment(Qt::AlignCenter);
        c.first->setStyleSheet(QSS_LABEL_NO_BORDER);
    }
    // A register name is shown as it is, never read as markup.
    lblShowHolderName->setTextFormat(Qt::PlainText);
    lblShowHolderName->setStyleSheet(QSS_LABEL_NO_BORDER);
    tBtnOk->setText(QStringLiteral("确    认"));
    tBtnOk->setStyleSheet(QSS_BUTTON_BLUE);
    tBtnCancel->setText(QStringLiteral("取    消"));
    tBtnCancel->setStyleSheet(QSS_BUTTON_WHITE);
    for (QToolButton *b : {tBtnOk, tBtnCancel, tBtnClose})
        b->setCursor(Qt::PointingHandCursor);

    // The cast gives the braced list a single element type, without which the loop would not
    // compile.
    for (QComboBox *box : {comBoxShowHolderType, static_cast<QComboBox *>(comBoxShowGroup), comBoxShowRegion})
        plainPopup(box);
    comBoxShowHolderType->setStyleSheet(CheckboxCombo::comboStyleSheet());
    comBoxShowRegion->setStyleSheet(CheckboxCombo::comboStyleSheet());
    comBoxShowGroup->setStyleSheet(CheckboxCombo::comboStyleSheet());
    for (QLineEdit *edit : {lineEditPhone, lineEditPostalCode, lineEditAddress})
        edit->setStyleSheet(QSS_LINE_EDIT);
    lineEditPhone->setMaxLength(15);
    lineEditPostalCode->setMaxLength(6);
    lineEditAddress->setMaxLength(256);

    // The lists are filled before getHolderInfo, which can select a stored type or region only if
    // the box already contains it.
    sql = new dbUpdateHolderInfoPop;
    getHolderTypeList();
    getHolderGroupMap();
    getRegionList();
    getHolderInfo();
    // Only a choice the user makes replaces a stored type or region.
    connect(comBoxShowHolderType, QOverload<int>::of(&QComboBox::activated), this, [this] { typeChosen = true; });
    // The activated signal comes from the user's picks, not from the setCurrentIndex calls made
    // while loading. It is also sent when the user picks the item already shown, so confirming the
    // displayed first item counts as a choice.
    connect(comBoxShowRegion, QOverload<int>::of(&QComboBox::activated), this, [this] { regionChosen = true; });
}

void updateHolderInfoPop::getHolderTypeList()
{
    typeMap.clear();
    for (const auto &entry : sql->getHolderTypeList())
        typeMap.insert(entry.first, entry.second);
    // The map sorts by key, so the box lists the names in key order and not in the order of the
    // query; if a key occurs twice, the later name wins.
    for (auto it = typeMap.cbegin(); it != typeMap.cend(); ++it)
        comBoxShowHolderType->addItem(it.value());
    if (comBoxShowHolderType->count() > 0)
        comBoxShowHolderType->setCurrentIndex(0);
}

void updateHolderInfoPop::getHolderGroupMap()
{
    comBoxShowGroup->clear();
    groupMap.clear();
    for (const auto &entry : sql->getHolderGroupList())
        groupMap.insert(entry.first, entry.second);
    // The choices go in first, as the check marks are then derived from the group text. The line
    // edit is written last so that it ends up with the stored text, which is what editedRecord
    // reads back.
    comBoxShowGroup->setItemMap(groupMap);
    delete holderRecord;
    holderRecord = sql->getHolderInfo(holderId);
    comBoxShowGroup->setCurrentText(holderRecord->groupName);
    comBoxShowGroup->setCheckStateByText();
    comBoxShowGroup->lineEdit()->setText(holderRecord->groupName);
}

void updateHolderInfoPop::getRegionList()
{
    regionList = dbRegionTable::getRegionNameList();
    comBoxShowRegion->addItems(regionList);
    if (comBoxShowRegion->count() > 0)
        comBoxShowRegion->setCurrentIndex(0);
}

void updateHolderInfoPop::getHolderInfo()
{
    // Replaces the record getHolderGroupMap loaded; the old one is freed first because this class
    // owns it.
    delete holderRecord;
    holderRecord = sql->getHolderInfo(holderId);
    const HolderInfoItem &r = *holderRecord;
    // A name of 20 characters is shown whole; one of 21 is cut to its first 20 plus "...". Only
    // the label is shortened: the tooltip and the stored record use accountName in full.
    lblShowHolderName->setText(accountName.size() > kNameLength ? accountName.left(kNameLength) + QStringLiteral("...")
                                                                : accountName);
    lblShowHolderName->setToolTip(plainToolTip(accountName));
    const int type = comBoxShowHolderType->findText(r.holderTypeName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // When the stored type is not among the items, the index stays at 0 and the box shows a type
    // the holder does not have; editedRecord allows for that. The region below works the same way.
    if (type >= 0)
        comBoxShowHolderType->setCurrentIndex(type);
    comBoxShowGroup->setCurrentText(r.groupName);
    comBoxShowGroup->setCheckStateByText();
    comBoxShowGroup->lineEdit()->setText(r.groupName);
    lineEditPhone->setText(r.telephone);
    lineEditPostalCode->setText(r.postalcode);
    lineEditAddress->setText(r.currentAddress);
    const int region = comBoxShowRegion->findText(r.regionName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (region >= 0)
        comBoxShowRegion->setCurrentIndex(region);
}

HolderInfoItem updateHolderInfoPop::editedRecord() const
{
    HolderInfoItem r;
    r.accountName = accountName;
    r.certificateId = certificateId;
    // A stored type or region that the box cannot show stays as it is unless the user chose.
    const QString storedType = holderRecord ? holderRecord->holderTypeName : QString();
    const bool typeShown = comBoxShowHolderType->findText(storedType, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
    // The condition reads as (typeChosen or typeShown). Say the stored type is "A" and the box
    // offers only "B" and "C": it shows "B", yet "A" is returned until the user picks something.
    // If "A" is offered, getHolderInfo has selected it, so the current text is right with or
    // without a pick.
    r.holderTypeName = typeChosen || typeShown ? comBoxShowHolderType->currentText() : storedType;
    const QString storedRegion = holderRecord ? holderRecord->regionName : QString();
    const bool regionShown = comBoxShowRegion->findText(storedRegion, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
    // An empty stored region that is not an item of the box likewise stays empty instead of
    // turning into the first region.
    r.regionName = regionChosen || regionShown ? comBoxShowRegion->currentText() : storedRegion;
    r.groupName = comBoxShowGroup->lineEdit() ? comBoxShowGroup->lineEdit()->text() : QString();
    r.telephone = lineEditPhone->text();
    r.postalcode = lineEditPostalCode->text();
    r.currentAddress = lineEditAddress->text();
    r.holderId = holderId;
    return r;
}

void updateHolderInfoPop::on_tBtnOk_clicked()
{
    LOG_START("Param:%s", holderId.toUtf8().constData());
    // The box has no text when no types could be listed; the attempt ends here, before anything is
    // sent to the database.
    if (comBoxShowHolderType->currentText().isEmpty()) {
        showMessage(PromptIcon::Critical, QStringLiteral("E0042"), QString(), QString(), this);
        LOG_END("%s", "no type");
        return;
    }
    HolderInfoItem record = editedRecord();
    // The record carries the names shown on screen, and the maps that pair keys with those names
    // go along with it. Any result other than 1 counts as failure: the dialog then stays open with
    // the user's entries intact, and the message depends on the failure kind kept in sql.
    if (sql->updateHolderInfo(&record, typeMap, groupMap) == 1) {
        showMessage(PromptIcon::Information, QStringLiteral("I0018"), QString(), QString(), this);
        accept();
        LOG_END("%s", "stored");
        return;
    }
    causemessage::showStoreFailure(sql->failureKind(), QStringLiteral("保存"), QStringLiteral("I0019"), QString(), this);
    LOG_END("%s", "not stored");
}

void updateHolderInfoPop::on_tBtnCancel_clicked()
{
    reject();
}

void updateHolderInfoPop::on_tBtnClose_clicked()
{
    reject();
}
