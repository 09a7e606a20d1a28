/*
 * Copies the holders into table rows and an upload list while the dialog is built, then works from
 * those copies alone. A click on a name cell emits that row's data for opening a holder tab. The
 * upload button emits the list and starts a guard timer, whose running state is the one mark of a
 * waiting upload. An answer or the timeout ends the wait through the same helper, which stops the
 * timer and closes the dialog before a message tells the outcome.
 */
#include "forms/institutions/unmatchedorgholderpopformbase.h"

#include "DBSrc/dbfundproductinfotable.h"
#include "DBSrc/dbunmatchedorgholder.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "forms/holdertablink.h"
#include "framer/comwidgets.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

namespace {
// Milliseconds, shared by both dialogs. It is read when an upload starts, so a change leaves a
// running timer as it is.
int g_uploadGuardMs = 5000;
}

void unmatchedOrgHolderPopFormBase::setUploadGuardMs(int ms) { g_uploadGuardMs = ms; }
int unmatchedOrgHolderPopFormBase::uploadGuardMs() { return g_uploadGuardMs; }

unmatchedOrgHolderPopFormBase::unmatchedOrgHolderPopFormBase(const QList<QCOM_UnmatchedHolderItem *> &holders,
                                                             const Layout &layout, QWidget *parent)
    : DraggablePopup(parent)
{
    setObjectName(QLatin1String(layout.objectName));
    QWidget *body = setUpBody(QSize(700, 470), "widget");
    lbl_Title = placed<QLabel>(body, "lbl_Title", QRect(0, 0, 679, 40));
    lbl_Title->setAlignment(Qt::AlignCenter);
    lbl_Title->setStyleSheet(QStringLiteral("background-color:rgb(246,248,249);color:rgb(85,85,85);border:0px;font-size:")
                             + FONT_SIZE_NORMAL + QStringLiteral(";font-family:") + FONT_FAMILY + QLatin1Char(';'));
    tBtn_Close = placed<QToolButton>(body, "tBtn_Close", QRect(640, 5, 30, 30));
    tBtn_Close->setStyleSheet(QSS_POPUP_CLOSE_BUTTON);
    tableWidget = new COMTableWidget(body);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    tableWidget->setGeometry(layout.table);
    auto *endWidget = placed<QWidget>(body, "endWidget", layout.endWidget);
    endWidget->setStyleSheet(QStringLiteral("QWidget#endWidget{background-color:rgb(246,248,249);}"));
    tBtn_Upload = placed<QToolButton>(endWidget, "tBtn_Upload", layout.upload);
    tBtn_Upload->setText(layout.uploadText);
    tBtn_Upload->setStyleSheet(QSS_BUTTON_BLUE);
    tBtn_Cancel = placed<QToolButton>(endWidget, "tBtn_Cancel", layout.cancel);
    tBtn_Cancel->setText(QStringLiteral("取    消"));
    tBtn_Cancel->setStyleSheet(QSS_BUTTON_WHITE);
    // The texts lie at y 48 to 68 and 347 to 363. A table from 60 to 365 would collide with both,
    // so such a layout must not set this flag.
    if (layout.hint) {
        auto *hint = placed<QLabel>(body, "lbl_Hint", QRect(16, 48, 561, 20));
        hint->setText(QStringLiteral("发现未成功匹配机构股东名称，如下所示："));
        hint->setStyleSheet(QSS_LABEL_NO_BORDER);
        auto *question = placed<QLabel>(body, "lbl_Question", QRect(1, 347, 679, 16));
        question->setAlignment(Qt::AlignCenter);
        question->setText(QStringLiteral("是否将未匹配股东名称上传匹配？"));
        question->setStyleSheet(QSS_LABEL_NO_BORDER);
    }
    for (QToolButton *b : {tBtn_Close, tBtn_Upload, tBtn_Cancel})
        b->setCursor(Qt::PointingHandCursor);
    // Needs the named children to exist already. It runs while the base is being constructed, so
    // only slots declared up to this class are found; an on_..._clicked slot added in a derived
    // class would need its own connection.
    QMetaObject::connectSlotsByName(this);

    // The upload list gets its own objects with just the id and the name. The holders are read
    // during construction only and are not kept.
    for (const QCOM_UnmatchedHolderItem *holder : holders) {
        auto *info = new QCOM_FundProductInfo;
        info->holderId = holder->holderId;
        info->accountName = holder->accountName;
        m_uploadList << info;
    }
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setWindowTitle(layout.title);
    lbl_Title->setText(layout.title);

    QTableWidget *t = tableWidget;
    t->verticalHeader()->hide();
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setFrameShape(QFrame::NoFrame);
    t->setFocusPolicy(Qt::NoFocus);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->horizontalHeader()->setSectionsClickable(false);
    t->horizontalHeader()->setDefaultSectionSize(10);
    t->horizontalHeader()->setStretchLastSection(true);
    t->horizontalHeader()->setStyleSheet(QSS_HEADER_32);
    t->setMouseTracking(true);
    // The name column; displayHolderInfoSlot tests for the same index, so both must change
    // together.
    tableWidget->setHyperlinkColumn(1);
    t->setStyleSheet(QSS_TABLE_VIEW);
    t->verticalScrollBar()->setStyleSheet(QSS_VSCROLL_HEADER_32);

    // As a child of the dialog the timer goes with it, so no timeout reaches a dialog that is
    // gone.
    uploadTimer = new QTimer(this);
    uploadTimer->setSingleShot(true);
    connect(uploadTimer, &QTimer::timeout, this, &unmatchedOrgHolderPopFormBase::uploadUnmatchedHoldersTimeoutSlot);
    fillTable(holders);
}

unmatchedOrgHolderPopFormBase::~unmatchedOrgHolderPopFormBase()
{
    // The upload signal passes these same pointers, so a receiver must not use them after the
    // dialog is destroyed.
    qDeleteAll(m_uploadList);
}

void unmatchedOrgHolderPopFormBase::fillTable(const QList<QCOM_UnmatchedHolderItem *> &holders)
{
    QTableWidget *t = tableWidget;
    t->setColumnCount(4);
    t->setHorizontalHeaderLabels({QStringLiteral("最新期数"), QStringLiteral("未匹配股东名称"), QStringLiteral("股东ID"),
                                  QStringLiteral("证件号码")});
    t->setColumnWidth(0, 100);
    t->setColumnWidth(1, 400);
    // Hidden columns carry the id and certificate number for the click handler. With both hidden,
    // the name is the last visible column and the header stretches it: in a 648 wide table it gets
    // up to 548, not 400.
    t->setColumnHidden(2, true);
    t->setColumnHidden(3, true);
    t->setRowCount(holders.size());
    for (int r = 0; r < holders.size(); ++r) {
        const QCOM_UnmatchedHolderItem *h = holders.at(r);
        t->setRowHeight(r, 30);
        auto *date = new QTableWidgetItem(h->currentAnalyzeDate);
        date->setTextAlignment(Qt::AlignCenter);
        t->setItem(r, 0, date);
        auto *name = new QTableWidgetItem(h->accountName);
        name->setTextAlignment(int(Qt::AlignLeft | Qt::AlignVCenter));
        name->setToolTip(h->accountName);
        name->setForeground(QColor(16, 142, 233));
        t->setItem(r, 1, name);
        t->setItem(r, 2, new QTableWidgetItem(h->holderId));
        t->setItem(r, 3, new QTableWidgetItem(h->certificateId));
    }
    connect(t, &QTableWidget::cellClicked, this, &unmatchedOrgHolderPopFormBase::displayHolderInfoSlot, Qt::UniqueConnection);
}

// Reads everything back from the clicked row, so it needs no holder objects. A missing cell counts
// as empty text.
void unmatchedOrgHolderPopFormBase::displayHolderInfoSlot(int row, int column)
{
    if (column != 1)
        return;
    const auto text = [this, row](int c) {
        const QTableWidgetItem *item = tableWidget->item(row, c);
        return item ? item->text() : QString();
    };
    emit openHolderInfoTabSignal(makeHolderLink(text(3), text(1), text(2)), text(0));
}

bool unmatchedOrgHolderPopFormBase::isUploading() const
{
    return uploadTimer->isActive();
}

void unmatchedOrgHolderPopFormBase::on_tBtn_Upload_clicked()
{
    LOG_START("Param:%d", int(m_uploadList.size()));
    tBtn_Upload->setEnabled(false);
    // The timer must run before the signal goes out: a receiver that answers within the emit would
    // otherwise find no waiting upload, and its answer would be ignored.
    uploadTimer->start(g_uploadGuardMs);
    emit uploadUnmatchedHoldersSignal(m_uploadList);
    LOG_END("%s", "");
}

void unmatchedOrgHolderPopFormBase::endUpload()
{
    // Stopping first marks the upload as ended, so an answer that comes after the timeout is
    // dropped without a second message.
    uploadTimer->stop();
    close();
}

void unmatchedOrgHolderPopFormBase::uploadUnmatchedHoldersFinishedSlot(const service::Failure &failure)
{
    // Only an upload of this dialog that is still waiting ends here.
    if (!uploadTimer->isActive())
        return;
    endUpload();
    PromptRequest request;
    if (failure.ok()) {
        request.icon = PromptIcon::Information;
        request.code = QStringLiteral("I0037");
        request.arg1 = QStringLiteral("上传");
    } else if (failure.outcomeUnknown()) {
        // The names went out and no valid answer came: the service may have taken them, so
        // the user checks before sending them again.
        request.icon = PromptIcon::Warning;
        request.code = QStringLiteral("E0153");
        request.arg1 = QStringLiteral("上传");
        request.arg2 = service::failureCause(failure);
    } else {
        // Success only for answers that say so: anything else is named with its cause.
        const service::FailureMessage m = service::failureMessage(failure);
        request.icon = m.code.startsWith(QLatin1Char('E')) ? PromptIcon::Critical : PromptIcon::Information;
        request.code = m.code;
        request.arg1 = m.arg1;
        request.arg2 = m.arg2;
    }
    showMessage(request);
    tBtn_Upload->setEnabled(true);
}

void unmatchedOrgHolderPopFormBase::uploadUnmatchedHoldersTimeoutSlot()
{
    endUpload();
    emit clearSendRequestCountSignal();
    // The names may have reached the service: its matches are stored when its answer comes,
    // so the user looks at the list again before sending them once more.
    PromptRequest request;
    request.icon = PromptIcon::Warning;
    request.code = QStringLiteral("I0098");
    showMessage(request);
    tBtn_Upload->setEnabled(true);
}

void unmatchedOrgHolderPopFormBase::on_tBtn_Close_clicked() { close(); }
void unmatchedOrgHolderPopFormBase::on_tBtn_Cancel_clicked() { close(); }
