#include "forms/personal/personalcenterformlo_smstemplate.h"

#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/dbhealth.h"
#include "DBSrc/dbpersonalcenter.h"
#include "app/dialogrunner.h"
#include "common/Logger.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/causemessage.h"
#include "forms/groups/groupdialogkit.h"
#include "forms/personal/smstemplatepopform.h"
#include "forms/tablecells.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QString anchor(const QString &href, const QString &text)
{
    return QStringLiteral("<a style='color:rgb(16, 142, 233);TEXT-DECORATION:none;font-size:") + FONT_SIZE_NORMAL
        + QStringLiteral(";font-family:") + FONT_FAMILY + QStringLiteral(";' href=") + href + QStringLiteral(">") + text
        + QStringLiteral("</a>");
}
} // namespace

personalCenterFormLo_smsTemplate::personalCenterFormLo_smsTemplate(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("personalCenterFormLo_smsTemplate"));
    resize(880, 206);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("backgroundWidget"));
    outer->addWidget(background);
    auto *rows = new QVBoxLayout(background);
    rows->setSpacing(0);
    rows->setContentsMargins(0, 0, 0, 4);
    twSmsTemplateList = new QTableWidget(background);
    twSmsTemplateList->setObjectName(QStringLiteral("twSmsTemplateList"));
    rows->addWidget(twSmsTemplateList, 8);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 3, 0, 0);
    buttons->addStretch(1);
    btnNewSmsTemplate = new QToolButton(background);
    btnNewSmsTemplate->setObjectName(QStringLiteral("btnNewSmsTemplate"));
    btnNewSmsTemplate->setFixedSize(101, 32);
    buttons->addWidget(btnNewSmsTemplate);
    rows->addLayout(buttons, 2);
    QMetaObject::connectSlotsByName(this);
    doInit();
    twSmsTemplateList->installEventFilter(this);
}

personalCenterFormLo_smsTemplate::~personalCenterFormLo_smsTemplate() { delete m_db; }

void personalCenterFormLo_smsTemplate::doInit()
{
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("QWidget#personalCenterFormLo_smsTemplate{background-color:white;}"));
    groupkit::setUpListTable(twSmsTemplateList, {QStringLiteral("模板名称"), QStringLiteral("操作")});
    tablecells::setListHeader(twSmsTemplateList);
    twSmsTemplateList->verticalScrollBar()->setStyleSheet(QSS_VSCROLL_THIN);
    btnNewSmsTemplate->setText(QStringLiteral("新增模板"));
    btnNewSmsTemplate->setStyleSheet(QSS_BUTTON_BLUE);
    btnNewSmsTemplate->setCursor(Qt::PointingHandCursor);
    m_db = new dbPersonalCenter;
    showSmsTemplateList();
}

void personalCenterFormLo_smsTemplate::showSmsTemplateList()
{
    const dbhealth::ReadWatch reading;
    const QList<QCOM_SmsTemplateItem *> list = m_db->getSmsTemplateList();
    if (reading.failed()) {
        // Templates that could not be read are no templates gone: the rows shown stay (the
        // failure is told), and the centre's next refresh reads them again.
        qDeleteAll(list);
        if (!lblUnread) {
            lblUnread = new QLabel(getMessageText(QStringLiteral("E0130")), twSmsTemplateList->viewport());
            lblUnread->setObjectName(QStringLiteral("lblUnread"));
            lblUnread->setAlignment(Qt::AlignCenter);
            lblUnread->setStyleSheet(QSS_LABEL_NO_BORDER);
        }
        lblUnread->setGeometry(twSmsTemplateList->viewport()->rect());
        lblUnread->setVisible(twSmsTemplateList->rowCount() == 0);
        return;
    }
    if (lblUnread)
        lblUnread->hide();
    twSmsTemplateList->clearContents();
    twSmsTemplateList->setRowCount(list.size());
    for (int i = 0; i < list.size(); ++i) {
        const QCOM_SmsTemplateItem *item = list.at(i);
        twSmsTemplateList->setRowHeight(i, 30);
        twSmsTemplateList->setItem(i, 0, new QTableWidgetItem(item->smsTitle));
        auto *holder = new QWidget(twSmsTemplateList);
        holder->setStyleSheet(QStringLiteral("background-color:transparent;margin-left:20px"));
        auto *layout = new QHBoxLayout(holder);
        layout->setSpacing(3);
        layout->setContentsMargins(1, 1, 1, 1);
        auto *edit = new QLabel(anchor(item->smsId, QStringLiteral("编辑")), holder);
        edit->setObjectName(QStringLiteral("editLink"));
        connect(edit, &QLabel::linkActivated, this, &personalCenterFormLo_smsTemplate::editSmsTemplate);
        auto *del = new QLabel(anchor(item->smsId, QStringLiteral("删除")), holder);
        del->setObjectName(QStringLiteral("deleteLink"));
        connect(del, &QLabel::linkActivated, this, &personalCenterFormLo_smsTemplate::deleteSmsTemplate);
        layout->addWidget(edit);
        layout->addWidget(del);
        layout->addStretch(1);
        twSmsTemplateList->setCellWidget(i, 1, holder);
    }
    qDeleteAll(list);
    if (twSmsTemplateList->rowCount() > 0)
        twSmsTemplateList->selectRow(0);
}

void personalCenterFormLo_smsTemplate::on_btnNewSmsTemplate_clicked()
{
    ClickRecorder record(QStringLiteral("个人中心--新增模版"));
    SmsTemplatePopForm dialog{QString()};
    runDialog(dialog);
    showSmsTemplateList();
}

void personalCenterFormLo_smsTemplate::editSmsTemplate(const QString &sSmsId)
{
    const dbhealth::ReadWatch reading;
    SmsTemplatePopForm dialog(sSmsId);
    // No editor over a template that could not be read: its save would store the empty
    // fields it shows (the failure is told).
    if (reading.failed())
        return;
    runDialog(dialog);
    showSmsTemplateList();
}

void personalCenterFormLo_smsTemplate::deleteSmsTemplate(const QString &sSmsId)
{
    PromptRequest ask;
    ask.icon = PromptIcon::Question;
    ask.code = QStringLiteral("Q0015");
    ask.withCancel = true;
    ask.cancelIsDefault = true;
    ask.okText = QStringLiteral("确   定");
    ask.cancelText = QStringLiteral("取   消");
    ask.parent = this;
    if (showMessage(ask) != PROMPT_OK)
        return;
    if (m_db->deleteSmsTemplateInfoById(sSmsId) == 1) {
        showSmsTemplateList();
        showMessage(PromptIcon::Information, QStringLiteral("I0003"), QString(), QString(), this);
    } else {
        causemessage::showStoreFailure(m_db->failureKind(), QStringLiteral("删除"), QStringLiteral("I0004"), QString(), this);
    }
}

bool personalCenterFormLo_smsTemplate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == twSmsTemplateList && event->type() == QEvent::Resize) {
        twSmsTemplateList->setColumnWidth(0, int(twSmsTemplateList->width() * 0.8));
        tablecells::snapToWholeRows(twSmsTemplateList);
        return false;
    }
    return QWidget::eventFilter(watched, event);
}
