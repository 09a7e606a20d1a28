/*
 * Shows two holder identities in one table that cannot be edited, the master in the middle column
 * and the linked one on the right, beside a column of captions. The constructor keeps both ids,
 * creates the widgets, then styles them and loads the data, so the records are read once, before
 * the dialog is shown. The captions in doInit and the values in showSimilarDetail share one row
 * order: a row added to one must be added to the other and to the row count.
 */
#include "forms/holder/holdersimilardetailpopform.h"

#include "DBSrc/dbholdersettingpop.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "forms/holder/plaintooltip.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>

#include <memory>

namespace {

const QString kMissing = QStringLiteral("--");
const QString kTitle = QStringLiteral("相同股东详情");

} // namespace

HolderSimilarDetailPopForm::HolderSimilarDetailPopForm(const QString &master, const QString &similar, QWidget *parent)
    : DraggablePopup(parent), masterHolderId(master), similarityHolderId(similar)
{
    LOG_START("Param:%s,%s", master.toUtf8().constData(), similar.toUtf8().constData());
    buildForm();
    doInit();
    LOG_END("%s", "");
}

void HolderSimilarDetailPopForm::buildForm()
{
    backgroundWidget = setUpBody({610, 350}, "backgroundWidget");
    lblTitle = placed<QLabel>(backgroundWidget, "lblTitle", {0, 0, 590, 40});
    twSimilarDetail = placed<QTableWidget>(backgroundWidget, "twSimilarDetail", {15, 49, 560, 271});
    tBtnClose = placed<QToolButton>(backgroundWidget, "tBtnClose", {550, 5, 30, 30});
    // The title label covers x 0 to 590 of the top strip and this button lies inside it, at x 550
    // to 580. Raising it keeps it above the label, so it gets the clicks.
    tBtnClose->raise();
    // Binds on_tBtnClose_clicked through the button's object name, so the button has to exist by
    // now.
    QMetaObject::connectSlotsByName(this);
}

void HolderSimilarDetailPopForm::doInit()
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(kTitle);
    lblTitle->setText(kTitle);
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setStyleSheet(QSS_POPUP_TITLE);
    tBtnClose->setText(QString());
    tBtnClose->setStyleSheet(QSS_POPUP_CLOSE_BUTTON);
    tBtnClose->setCursor(Qt::PointingHandCursor);

    QTableWidget *t = twSimilarDetail;
    t->setColumnCount(3);
    t->setRowCount(7);
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setFrameShape(QFrame::NoFrame);
    t->setFocusPolicy(Qt::NoFocus);
    // The widths add up to 560, the width buildForm gives the table; with both scroll bars off, a
    // wider column would push text out of reach.
    t->setColumnWidth(0, 100);
    t->setColumnWidth(1, 230);
    t->setColumnWidth(2, 230);
    t->setRowHeight(0, 60);
    t->setRowHeight(6, 60);
    t->setStyleSheet(QStringLiteral("QTableWidget{color:rgb(85,85,85);font-size:") + FONT_SIZE_NORMAL
                     + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';border:0px;}"));
    const QStringList captions = {QStringLiteral("股东名称"), QStringLiteral("证件号码"), QStringLiteral("一码通账号"),
                                  QStringLiteral("普通账号"), QStringLiteral("信用账号"), QStringLiteral("联系电话"),
                                  QStringLiteral("联系地址")};
    for (int row = 0; row < captions.size(); ++row) {
        auto *item = new QTableWidgetItem(captions.at(row));
        item->setTextAlignment(Qt::AlignCenter);
        item->setBackground(QColor(247, 247, 247));
        t->setItem(row, 0, item);
    }
    showSimilarDetail();
}

void HolderSimilarDetailPopForm::showSimilarDetail()
{
    dbHolderSettingPop sql;
    // Both records are owned here and freed on return; the cells hold their own copies of the
    // strings.
    const std::unique_ptr<SimilarHolderItem> master(sql.getHolderDetailInfo(masterHolderId));
    const std::unique_ptr<SimilarHolderItem> similar(sql.getHolderDetailInfo(similarityHolderId));
    auto fill = [this](int column, const SimilarHolderItem *r) {
        // An identity that is in neither identity table (removed meanwhile) shows "--" throughout.
        const QStringList values =
            r ? QStringList{r->accountName, r->IDNumber, r->universalAccount, r->generalAccount, r->creditAccount,
                            r->telephone, r->currentAddress}
              : QStringList{kMissing, kMissing, kMissing, kMissing, kMissing, kMissing, kMissing};
        for (int row = 0; row < values.size(); ++row) {
            const QString &v = values.at(row);
            // Row 0, the name, may stay blank, while an empty value in any other row becomes "--".
            // A record with neither name nor telephone thus shows an empty first cell and "--" in
            // the telephone row, both without a tooltip.
            auto *item = new QTableWidgetItem(row == 0 || !v.isEmpty() ? v : kMissing);
            item->setTextAlignment(Qt::AlignCenter);
            if (!v.isEmpty() && v != kMissing)
                item->setToolTip(plainToolTip(v));
            // The table takes ownership of the item.
            twSimilarDetail->setItem(row, column, item);
        }
    };
    fill(1, master.get());
    fill(2, similar.get());
}

void HolderSimilarDetailPopForm::on_tBtnClose_clicked()
{
    close();
}
