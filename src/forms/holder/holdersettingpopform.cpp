/*
 * Shows one holder's details and the holders linked to it, and lets the user add, inspect and
 * remove such links. The constructor reads everything through sql, so the window is filled before
 * it is shown. sameHolderList holds the links last read, and table row n shows its entry n. The
 * links in a row carry the other holder's id, which editDetail and deleteInfo receive. After
 * adding, the list is read anew; after a removal that the store accepted, just the one entry is
 * dropped.
 */
#include "forms/holder/holdersettingpopform.h"

#include "DBSrc/dbhealth.h"
#include "DBSrc/dbholderinfo.h"
#include "DBSrc/dbholdersettingpop.h"
#include "DBSrc/holderrecompute.h"
#include "app/dialogrunner.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/causemessage.h"
#include "forms/holder/addholderpopform.h"
#include "forms/holder/holdersimilardetailpopform.h"
#include "forms/holder/plaintooltip.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>

#include <memory>

namespace {

const QString kTitle = QStringLiteral("设置相同股东");
const QString kMissing = QStringLiteral("--");
const QString kSetting = QStringLiteral("关联股东设置");

// Replaces an empty field by "--" for display; shownValue undoes it when a label is read back, so
// "" becomes "--" and then "" again.
QString orMissing(const QString &text) { return text.isEmpty() ? kMissing : text; }
QString shownValue(const QString &text) { return text == kMissing ? QString() : text; }

// The holder id travels as the link's target: QLabel passes the href to linkActivated, so the
// slots learn which holder is meant without a row number, which would change when rows are
// removed. The id is escaped because it becomes part of markup; word goes in as it is and is a
// fixed caption in this popup.
QString linkHtml(const QString &holderId, const QString &word)
{
    return QStringLiteral("<a style='color:rgb(16, 142, 233);TEXT-DECORATION:none;font-size:") + FONT_SIZE_NORMAL
           + QStringLiteral(";font-family:") + FONT_FAMILY + QStringLiteral(";' href=") + holderId.toHtmlEscaped()
           + QStringLiteral(">") + word + QStringLiteral("</a>");
}

} // namespace

HolderSettingPopForm::HolderSettingPopForm(const QString &id, const QString &date, QWidget *parent)
    : DraggablePopup(parent), holderId(id), currentAnalyzeDate(date)
{
    LOG_START("Param:%s,%s", id.toUtf8().constData(), date.toUtf8().constData());
    buildForm();
    doInit();
    LOG_END("%s", "");
}

HolderSettingPopForm::~HolderSettingPopForm()
{
    // The popup owns the records as well as the query object; neither is given a Qt parent that
    // would free it.
    qDeleteAll(sameHolderList);
    delete sql;
}

void HolderSettingPopForm::buildForm()
{
    backGroundWidget = setUpBody({900, 520}, "backGroundWidget");
    lblTitle = placed<QLabel>(backGroundWidget, "lblTitle", {0, 0, 880, 40});
    lblHolderTitle = placed<QLabel>(backGroundWidget, "lblHolderTitle", {21, 50, 101, 25});
    lblHolderName = placed<QLabel>(backGroundWidget, "lblHolderName", {122, 50, 391, 25});
    lblIDNumberTitle = placed<QLabel>(backGroundWidget, "lblIDNumberTitle", {551, 50, 101, 25});
    lblIDNumber = placed<QLabel>(backGroundWidget, "lblIDNumber", {652, 50, 225, 25});
    lblAddressTitle = placed<QLabel>(backGroundWidget, "lblAddressTitle", {21, 84, 101, 25});
    lblHolderAddress = placed<QLabel>(backGroundWidget, "lblHolderAddress", {122, 84, 391, 25});
    lblPhoneTitle = placed<QLabel>(backGroundWidget, "lblPhoneTitle", {551, 84, 101, 25});
    lblPhone = placed<QLabel>(backGroundWidget, "lblPhone", {652, 84, 225, 25});
    tBtnAddHolder = placed<QToolButton>(backGroundWidget, "tBtnAddHolder", {770, 110, 101, 32});
    twSameHolderList = placed<QTableWidget>(backGroundWidget, "twSameHolderList", {10, 149, 861, 334});
    tBtnClose = placed<QToolButton>(backGroundWidget, "tBtnClose", {840, 5, 30, 30});
    // The button lies inside the title's rectangle (840 to 870 of its 880 pixels across), so it
    // has to be above the title to receive clicks.
    tBtnClose->raise();
    // Connects on_tBtnClose_clicked and on_tBtnAddHolder_clicked by object name, so both buttons
    // must already exist under exactly these names.
    QMetaObject::connectSlotsByName(this);
}

void HolderSettingPopForm::doInit()
{
    // Done before the window is first shown, because changing the flags hides a visible widget and
    // a new modality takes effect only at the next show.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(kTitle);
    lblTitle->setText(kTitle);
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setStyleSheet(QSS_POPUP_TITLE);
    tBtnClose->setText(QString());
    tBtnClose->setStyleSheet(QSS_POPUP_CLOSE_BUTTON);
    const QList<QPair<QLabel *, QString>> captions = {{lblHolderTitle, QStringLiteral("股东名称：")},
                                                      {lblIDNumberTitle, QStringLiteral("证件号码：")},
                                                      {lblAddressTitle, QStringLiteral("股东地址：")},
                                                      {lblPhoneTitle, QStringLiteral("联系电话：")}};
    for (const auto &c : captions) {
        c.first->setText(c.second);
        c.first->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        c.first->setStyleSheet(QSS_LABEL_NO_BORDER);
    }
    // Register names and addresses are shown as they are, never read as markup.
    for (QLabel *value : {lblHolderName, lblIDNumber, lblHolderAddress, lblPhone}) {
        value->setTextFormat(Qt::PlainText);
        value->setStyleSheet(QSS_LABEL_NO_BORDER);
    }
    tBtnAddHolder->setText(QStringLiteral("添加股东"));
    tBtnAddHolder->setStyleSheet(QSS_BUTTON_WHITE);
    for (QToolButton *b : {tBtnAddHolder, tBtnClose})
        b->setCursor(Qt::PointingHandCursor);

    QTableWidget *t = twSameHolderList;
    t->setColumnCount(4);
    t->setHorizontalHeaderLabels({QStringLiteral("股东名称"), QStringLiteral("证件号码"), QStringLiteral("股东地址"),
                                  QStringLiteral("操作")});
    t->verticalHeader()->hide();
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setFrameShape(QFrame::NoFrame);
    t->setFocusPolicy(Qt::NoFocus);
    QHeaderView *header = t->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(false);
    header->setDefaultSectionSize(10);
    header->setStretchLastSection(true);
    // The fixed widths of 285 + 175 + 280 = 740 leave about 121 of the table's 861 pixels to the
    // stretched last column, which holds the links.
    t->setColumnWidth(0, 285);
    t->setColumnWidth(1, 175);
    t->setColumnWidth(2, 280);
    t->setStyleSheet(QSS_TABLE_WIDGET);
    header->setStyleSheet(QSS_HEADER_37);
    t->verticalScrollBar()->setStyleSheet(QSS_VSCROLL_HEADER_37);

    sql = new dbHolderSettingPop;
    showHolderInfo();
    sameHolderList = sql->getRelationshipHolderInfoList(holderId);
    showSameHolderList();
}

void HolderSettingPopForm::showHolderInfo()
{
    // The record returned belongs to this method; the labels keep their own copies of the texts,
    // so it can end here.
    const std::unique_ptr<HolderInfoItem> info(sql->getHolderInfo(holderId));
    lblHolderName->setText(info->accountName);
    lblHolderName->setToolTip(plainToolTip(info->accountName));
    lblIDNumber->setText(orMissing(info->IDNumber));
    lblHolderAddress->setText(orMissing(info->currentAddress));
    lblHolderAddress->setToolTip(plainToolTip(info->currentAddress));
    lblPhone->setText(orMissing(info->telephone));
}

// Rebuilds all rows from sameHolderList. It has to follow each change to the list, or rows and
// entries would no longer match.
void HolderSettingPopForm::showSameHolderList()
{
    QTableWidget *t = twSameHolderList;
    t->clearContents();
    t->setRowCount(sameHolderList.size());
    for (int row = 0; row < sameHolderList.size(); ++row) {
        const SimilarHolderItem *r = sameHolderList.at(row);
        t->setRowHeight(row, 60);
        const QString texts[3] = {r->accountName, orMissing(r->IDNumber), orMissing(r->currentAddress)};
        for (int c = 0; c < 3; ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            item->setTextAlignment(Qt::AlignCenter);
            item->setToolTip(plainToolTip(texts[c]));
            t->setItem(row, c, item);
        }
        // A table item cannot hold two separate links, so they sit in a widget of their own;
        // setCellWidget hands it to the table, which then owns it.
        auto *cell = new QWidget(t);
        cell->setStyleSheet(QStringLiteral("background-color:transparent;margin-left:5px;border:0px"));
        auto *layout = new QHBoxLayout(cell);
        layout->setMargin(1);
        layout->setContentsMargins(10, 0, 10, 0);
        auto *detail = new QLabel(linkHtml(r->holderId, QStringLiteral("详情")), cell);
        detail->setObjectName(QStringLiteral("lblDetail"));
        auto *remove = new QLabel(linkHtml(r->holderId, QStringLiteral("删除")), cell);
        remove->setObjectName(QStringLiteral("lblDelete"));
        for (QLabel *link : {detail, remove}) {
            link->setTextFormat(Qt::RichText);
            link->setCursor(Qt::PointingHandCursor);
            layout->addWidget(link);
        }
        // connectSlotsByName ran before these labels existed, and their names repeat in every row,
        // so each link is connected by hand.
        connect(detail, &QLabel::linkActivated, this, &HolderSettingPopForm::editDetail);
        connect(remove, &QLabel::linkActivated, this, &HolderSettingPopForm::deleteInfo);
        t->setCellWidget(row, 3, cell);
    }
}

void HolderSettingPopForm::reloadSameHolderList()
{
    // The watch has to exist before the read it judges. The result goes into a local list first,
    // so the old records are freed only once the read has succeeded.
    const dbhealth::ReadWatch reading;
    QList<SimilarHolderItem *> linked = sql->getRelationshipHolderInfoList(holderId);
    if (reading.failed()) {
        // Links that could not be read are no links gone: the table shown stays (the failure is told).
        qDeleteAll(linked);
        return;
    }
    qDeleteAll(sameHolderList);
    sameHolderList = linked;
    showSameHolderList();
}

void HolderSettingPopForm::on_tBtnClose_clicked()
{
    close();
}

void HolderSettingPopForm::editDetail(const QString &sSimilarityHolderId)
{
    // The dialog reads its data while it is constructed, so the watch starts before it and is
    // asked before the dialog runs. The list of links is not read again afterwards.
    const dbhealth::ReadWatch reading;
    HolderSimilarDetailPopForm dialog(holderId, sSimilarityHolderId);
    // Identities that could not be read are not shown as ones removed ("--" throughout): the
    // details are not opened (the failure is told).
    if (reading.failed())
        return;
    runDialog(dialog);
}

void HolderSettingPopForm::on_tBtnAddHolder_clicked()
{
    const dbhealth::ReadWatch reading;
    // The details are taken from the labels, not read again, so a "--" has to become an empty text
    // or it would be passed on as a phone number or an address. The name is shown unchanged and
    // needs no such step.
    AddHolderPopForm dialog(currentAnalyzeDate, shownValue(lblIDNumber->text()), lblHolderName->text(),
                            shownValue(lblPhone->text()), shownValue(lblHolderAddress->text()), holderId);
    // No choice of holders offered over a search that could not be read (the failure is told).
    if (reading.failed())
        return;
    runDialog(dialog);
    reloadSameHolderList();
}

void HolderSettingPopForm::deleteInfo(const QString &sSimilarityHolderId)
{
    LOG_START("Param:%s", sSimilarityHolderId.toUtf8().constData());
    // -1 stands for an id that is not in the list. The question is still asked then, without a
    // name, but nothing is stored and the table is only redrawn.
    int position = -1;
    QString name;
    for (int i = 0; i < sameHolderList.size(); ++i) {
        if (sameHolderList.at(i)->holderId == sSimilarityHolderId) {
            position = i;
            name = sameHolderList.at(i)->accountName;
            break;
        }
    }
    PromptRequest question;
    question.icon = PromptIcon::Question;
    question.code = QStringLiteral("Q0026");
    question.arg1 = QStringLiteral("该相似数据");
    question.text = QStringLiteral("股东名称：") + name + QStringLiteral("\n")
                    + getMessageText(question.code, question.arg1, QString());
    question.withCancel = true;
    question.okText = QStringLiteral("确   定");
    question.cancelText = QStringLiteral("取   消");
    // Cancel is the default button, so pressing Enter at once keeps the link.
    question.cancelIsDefault = true;
    if (showMessage(question) != PROMPT_OK) {
        LOG_END("%s", "cancelled");
        return;
    }
    bool unlinked = false;
    if (position >= 0) {
        // The id to unlink goes into the last list; the other stays empty. The record is freed
        // only after the store accepted the change, so after a failure the row is still there.
        unlinked = sql->updateHolderId(holderId, QStringList(), QStringList{sSimilarityHolderId});
        if (unlinked)
            delete sameHolderList.takeAt(position);
    }
    showSameHolderList();
    // The position tells a failed update from an id that was not found; only the failed update is
    // reported.
    if (position >= 0 && !unlinked) {
        // Nothing was changed; the user learns that the link is still there.
        causemessage::showStoreFailure(sql->failureKind(), kSetting, QStringLiteral("I0038"), kSetting, this,
                                       PromptIcon::Information);
    }
    // The link concerned both holders, so both are passed on for recomputing. This comes after the
    // removal is stored, and a failure here is only logged: the link stays removed.
    if (unlinked) {
        const QString stock = g_appConfig ? g_appConfig->currentStockCode : QString();
        if (!holderRecompute(stock, {holderId, sSimilarityHolderId}))
            LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "Error:%s", "indicators and labels not brought up to date");
    }
    LOG_END("Return:%s", unlinked ? "true" : "false");
}
