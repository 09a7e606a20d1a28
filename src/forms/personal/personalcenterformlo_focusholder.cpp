#include "forms/personal/personalcenterformlo_focusholder.h"

#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/dbhealth.h"
#include "DBSrc/dbpersonalcenter.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/causemessage.h"
#include "forms/groups/groupdialogkit.h"
#include "forms/holdertablink.h"
#include "forms/personal/sendsmsmsgpopform.h"
#include "framer/comwidgets.h"
#include "forms/tablecells.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
enum {
    ColCheck = 0, ColName, ColPhone, ColAddress, ColPostcode, ColJob, ColType, ColRegion,
    ColCertificateId, ColPlainName, ColHolderId, ColumnCount
};

QTableWidgetItem *centred(const QString &text, bool dashWhenEmpty)
{
    auto *item = new QTableWidgetItem;
    if (dashWhenEmpty && text.isEmpty()) {
        item->setText(QStringLiteral("--"));
    } else {
        item->setText(text);
        item->setToolTip(text);
    }
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}
} // namespace

personalCenterFormLo_focusHolder::personalCenterFormLo_focusHolder(QTabWidget *tabHost, QWidget *parent)
    : QWidget(parent), m_tabHost(tabHost)
{
    setObjectName(QStringLiteral("personalCenterFormLo_focusHolder"));
    resize(880, 240);
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("backgroundWidget"));
    outer->addWidget(background);
    auto *rows = new QVBoxLayout(background);
    rows->setSpacing(0);
    rows->setContentsMargins(0, 0, 0, 4);
    twFocusHolderList = new COMTableWidget(ColName, background);
    twFocusHolderList->setObjectName(QStringLiteral("twFocusHolderList"));
    twFocusHolderList->setFixedHeight(184);
    rows->addWidget(twFocusHolderList, 9);
    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    bottom->setContentsMargins(0, 6, 0, 3);
    auto *boxHolder = new QWidget(background);
    boxHolder->setObjectName(QStringLiteral("widget"));
    boxHolder->setFixedSize(110, 30);
    cbxCheckAll = new QCheckBox(boxHolder);
    cbxCheckAll->setObjectName(QStringLiteral("cbxCheckAll"));
    cbxCheckAll->setGeometry(0, 0, 110, 30);
    lblInfo = new QLabel(background);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setFixedSize(200, 30);
    auto *btnUnFocusHolders = new QToolButton(background);
    btnUnFocusHolders->setObjectName(QStringLiteral("btnUnFocusHolders"));
    btnUnFocusHolders->setFixedSize(101, 32);
    auto *btnSendSmsInfo = new QToolButton(background);
    btnSendSmsInfo->setObjectName(QStringLiteral("btnSendSmsInfo"));
    btnSendSmsInfo->setFixedSize(101, 32);
    bottom->addWidget(boxHolder);
    bottom->addWidget(lblInfo);
    bottom->addStretch(1);
    bottom->addWidget(btnUnFocusHolders);
    bottom->addWidget(btnSendSmsInfo);
    rows->addLayout(bottom, 1);
    QMetaObject::connectSlotsByName(this);
    doInit();
    twFocusHolderList->installEventFilter(this);
}

personalCenterFormLo_focusHolder::~personalCenterFormLo_focusHolder() { delete m_db; }

void personalCenterFormLo_focusHolder::doInit()
{
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("QWidget#personalCenterFormLo_focusHolder{background-color:white;}"));
    groupkit::setUpListTable(twFocusHolderList,
                             {QStringLiteral("选择"), QStringLiteral("股东名称"), QStringLiteral("联系电话"),
                              QStringLiteral("股东地址"), QStringLiteral("邮编"), QStringLiteral("高管职位"),
                              QStringLiteral("股东性质"), QStringLiteral("股东地域"), QString(), QString(), QString()});
    tablecells::setListHeader(twFocusHolderList);
    for (int c : {ColCertificateId, ColPlainName, ColHolderId})
        twFocusHolderList->setColumnHidden(c, true);
    twFocusHolderList->verticalScrollBar()->setStyleSheet(QSS_VSCROLL_THIN);
    twFocusHolderList->setMouseTracking(true);
    cbxCheckAll->setText(QStringLiteral("全选"));
    cbxCheckAll->setStyleSheet(QSS_CHECK_BOX);
    cbxCheckAll->setCursor(Qt::PointingHandCursor);
    connect(cbxCheckAll, &QCheckBox::clicked, this, &personalCenterFormLo_focusHolder::selectAllData);
    lblInfo->setStyleSheet(QSS_LABEL);
    auto *unfollow = findChild<QToolButton *>(QStringLiteral("btnUnFocusHolders"));
    auto *send = findChild<QToolButton *>(QStringLiteral("btnSendSmsInfo"));
    unfollow->setText(QStringLiteral("取消关注"));
    unfollow->setStyleSheet(QSS_BUTTON_BLUE_OUTLINE);
    send->setText(QStringLiteral("发送短信"));
    send->setStyleSheet(QSS_BUTTON_BLUE);
    for (QToolButton *b : {unfollow, send})
        b->setCursor(Qt::PointingHandCursor);
    connect(twFocusHolderList, &QTableWidget::cellClicked, this, &personalCenterFormLo_focusHolder::displayHolderInfo);
    m_db = new dbPersonalCenter;
    showFocusHolderList();
}

bool personalCenterFormLo_focusHolder::showFocusHolderList()
{
    const dbhealth::ReadWatch reading;
    const QList<QCOM_FocusHolderItem *> list = m_db->getFocusHolderList(g_appConfig->personId);
    if (reading.failed()) {
        // The holders shown stay; a list that shows none says that it could not be read, never
        // a count of none.
        qDeleteAll(list);
        if (!m_listRead)
            lblInfo->setText(getMessageText(QStringLiteral("E0130")));
        return false;
    }
    m_listRead = true;
    twFocusHolderList->clearContents();
    twFocusHolderList->setRowCount(list.size());
    for (int i = 0; i < list.size(); ++i) {
        const QCOM_FocusHolderItem *h = list.at(i);
        twFocusHolderList->setRowHeight(i, 30);
        QCheckBox *box = groupkit::addRowCheckBox(twFocusHolderList, i);
        connect(box, &QCheckBox::clicked, this, &personalCenterFormLo_focusHolder::doRecalculateTotal);
        auto *name = new QTableWidgetItem(h->accountName);
        name->setForeground(QColor(16, 142, 233));
        name->setToolTip(h->accountName);
        name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        twFocusHolderList->setItem(i, ColName, name);
        twFocusHolderList->setItem(i, ColPhone, centred(h->telephone, true));
        twFocusHolderList->setItem(i, ColAddress, centred(h->currentAddress, true));
        twFocusHolderList->setItem(i, ColPostcode, centred(h->postalcode, true));
        twFocusHolderList->setItem(i, ColJob, centred(h->jobName, true));
        twFocusHolderList->setItem(i, ColType, centred(h->holderTypeName, false));
        twFocusHolderList->setItem(i, ColRegion, centred(h->regionName, false));
        twFocusHolderList->setItem(i, ColCertificateId, new QTableWidgetItem(h->certificateId));
        twFocusHolderList->setItem(i, ColPlainName, new QTableWidgetItem(h->accountName));
        twFocusHolderList->setItem(i, ColHolderId, new QTableWidgetItem(h->holderId));
    }
    if (!list.isEmpty())
        twFocusHolderList->selectRow(0);
    lblInfo->setText(QStringLiteral("共关注") + QString::number(list.size()) + QStringLiteral("人"));
    qDeleteAll(list);
    return true;
}

bool personalCenterFormLo_focusHolder::listShown()
{
    return m_listRead || showFocusHolderList();
}

void personalCenterFormLo_focusHolder::selectAllData(bool checkState)
{
    for (int r = 0; r < twFocusHolderList->rowCount(); ++r)
        if (QCheckBox *box = groupkit::rowCheckBox(twFocusHolderList, r))
            box->setChecked(checkState);
}

void personalCenterFormLo_focusHolder::doRecalculateTotal()
{
    cbxCheckAll->setChecked(groupkit::checkedRowCount(twFocusHolderList) == twFocusHolderList->rowCount());
}

void personalCenterFormLo_focusHolder::displayHolderInfo(int row, int column)
{
    if (column != ColName || !twFocusHolderList->item(row, ColHolderId))
        return;
    openHolderInfoTab(makeHolderLink(twFocusHolderList->item(row, ColCertificateId)->text(),
                                     twFocusHolderList->item(row, ColPlainName)->text(),
                                     twFocusHolderList->item(row, ColHolderId)->text()));
}

void personalCenterFormLo_focusHolder::openHolderInfoTab(const QString &sInfo)
{
    if (m_tabHost)
        openHolderTab(m_tabHost, sInfo, QString());
}

void personalCenterFormLo_focusHolder::on_btnUnFocusHolders_clicked()
{
    ClickRecorder record(QStringLiteral("个人中心--取消关注"));
    // No "none chosen" over a list that could not be read.
    if (!listShown())
        return;
    QStringList ids;
    for (int r = 0; r < twFocusHolderList->rowCount(); ++r)
        if (QCheckBox *box = groupkit::rowCheckBox(twFocusHolderList, r); box && box->isChecked())
            ids << twFocusHolderList->item(r, ColHolderId)->text();
    if (ids.isEmpty()) {
        showMessage(PromptIcon::Critical, QStringLiteral("E0069"), QString(), QString(), this);
        return;
    }
    if (m_db->deleteFocusHolders(ids, g_appConfig->personId) == 1) {
        showMessage(PromptIcon::Information, QStringLiteral("I0033"), QString(), QString(), this);
        showFocusHolderList();
    } else {
        causemessage::showStoreFailure(m_db->failureKind(), QStringLiteral("取消关注"), QStringLiteral("I0034"), QString(), this);
    }
}

void personalCenterFormLo_focusHolder::on_btnSendSmsInfo_clicked()
{
    ClickRecorder record(QStringLiteral("个人中心--发送短信"));
    if (!listShown())
        return;
    QList<QPair<QString, QString>> recipients;
    for (int r = 0; r < twFocusHolderList->rowCount(); ++r)
        if (QCheckBox *box = groupkit::rowCheckBox(twFocusHolderList, r); box && box->isChecked())
            recipients.append({twFocusHolderList->item(r, ColPlainName)->text(),
                               twFocusHolderList->item(r, ColPhone)->text()});
    if (recipients.isEmpty()) {
        showMessage(PromptIcon::Critical, QStringLiteral("E0028"), QString(), QString(), this);
        return;
    }
    auto *dialog = new sendSmsMsgPopForm(recipients);
    dialog->show();
}

bool personalCenterFormLo_focusHolder::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == twFocusHolderList && event->type() == QEvent::Resize) {
        const int w = twFocusHolderList->width();
        const int percent[] = {5, 22, 13, 20, 8, 8, 15};
        for (int c = 0; c < 7; ++c)
            twFocusHolderList->setColumnWidth(c, w * percent[c] / 100);
        tablecells::fitCheckTable(twFocusHolderList, cbxCheckAll);
    }
    return QWidget::eventFilter(watched, event);
}
