#include "forms/personal/sendsmsmsgpopform.h"

#include "DBSrc/dbhealth.h"
#include "DBSrc/dbsendsmsmsgpop.h"
#include "InterfaceHttps/lumosendsmshttp.h"
#include "common/Logger.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/SmsText.h"
#include "common/constants.h"
#include "forms/groups/groupdialogkit.h"
#include "forms/personal/smstexteditkit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

namespace {
enum { ColNo = 0, ColName, ColPhone, ColAction };

// The outcome of a send ("I0037" sent, "I0038" not sent, "I0096" not known, with its cause;
// else the message of a service that was never reached, with what kept it from it), over the
// dialog while it is open, else on its own.
void showSendOutcome(const QString &code, const QString &cause, const QString &more, QWidget *parent)
{
    if (code.isEmpty())
        return;
    PromptRequest r;
    r.icon = code == QLatin1String("I0096") ? PromptIcon::Warning
             : code.startsWith(QLatin1Char('E')) ? PromptIcon::Critical
                                                 : PromptIcon::Information;
    r.code = code;
    const bool ofSend = code == QLatin1String("I0037") || code == QLatin1String("I0038") || code == QLatin1String("I0096");
    r.arg1 = ofSend ? QStringLiteral("发送短信") : cause;
    r.arg2 = ofSend ? cause : more;
    r.parent = parent;
    showMessage(r);
}
} // namespace

sendSmsMsgPopForm::sendSmsMsgPopForm(const QList<QPair<QString, QString>> &holders, QWidget *parent)
    : DraggablePopup(parent), m_holders(holders)
{
    LOG_START("Param:%d", int(holders.size()));
    setAttribute(Qt::WA_DeleteOnClose);
    QWidget *body = setUpBody({820, 650}, "backgroundWidget");
    lblTitle = placed<QLabel>(body, "lblTitle", {0, 0, 800, 40});
    btnClose = placed<QToolButton>(body, "btnClose", {760, 5, 30, 30});
    lblToHolder = placed<QLabel>(body, "lblToHolder", {10, 53, 111, 30});
    btnAddHolder = placed<QToolButton>(body, "btnAddHolder", {691, 47, 100, 32});
    twSelectedList = placed<QTableWidget>(body, "twSelectedList", {10, 85, 781, 184});
    lblMsg = placed<QLabel>(body, "lblMsg", {10, 281, 111, 32});
    lblTemplate = placed<QLabel>(body, "lblTemplate", {520, 281, 61, 32});
    templateWidget = placed<QWidget>(body, "widget", {591, 281, 200, 32});
    cbxSmsTemplate = placed<QComboBox>(templateWidget, "cbxSmsTemplate", {0, 0, 200, 32});
    teSmsInfo = placed<QTextEdit>(body, "teSmsInfo", {10, 322, 781, 217});
    lblFontCount = placed<QLabel>(body, "lblFontCount", {10, 542, 241, 25});
    auto *endWidget = placed<QWidget>(body, "endWidget", {1, 571, 798, 60});
    btnSendMsg = placed<QToolButton>(endWidget, "btnSendMsg", {349, 14, 100, 32});
    btnClose->raise();
    QMetaObject::connectSlotsByName(this);
    doInit();
    LOG_END("%s", "");
}

sendSmsMsgPopForm::~sendSmsMsgPopForm()
{
    // A send still out when the dialog goes is not dropped: its client lives on until the
    // reply (or the token renewal and the second send) is handled, shows the outcome on its
    // own and goes then.
    if (m_client && m_client->busy()) {
        LumoSendSmsHttp *client = m_client;
        m_client = nullptr;
        client->disconnect(this);
        client->setParent(QCoreApplication::instance());
        connect(client, &LumoSendSmsHttp::sendFinished, client,
                [client](const QString &code, const QString &cause, const QString &more) {
                    client->deleteLater();
                    showSendOutcome(code, cause, more, nullptr);
                });
    }
    delete m_db;
}

void sendSmsMsgPopForm::doInit()
{
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("发送短信"));
    lblTitle->setText(QStringLiteral("发送短信"));
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setStyleSheet(QSS_POPUP_TITLE);
    btnClose->setStyleSheet(QSS_POPUP_CLOSE_BUTTON);
    lblToHolder->setText(QStringLiteral("收信人"));
    lblMsg->setText(QStringLiteral("发送信息"));
    lblTemplate->setText(QStringLiteral("选择模板"));
    lblTemplate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel *l : {lblToHolder, lblMsg, lblTemplate, lblFontCount})
        l->setStyleSheet(QSS_LABEL);
    btnAddHolder->setText(QStringLiteral("添加收信人"));
    btnAddHolder->setStyleSheet(QSS_BUTTON_BLUE_OUTLINE);
    btnSendMsg->setText(QStringLiteral("发送"));
    btnSendMsg->setStyleSheet(QSS_BUTTON_BLUE);
    for (QToolButton *b : {btnAddHolder, btnSendMsg, btnClose})
        b->setCursor(Qt::PointingHandCursor);

    groupkit::setUpListTable(twSelectedList, {QStringLiteral("序号"), QStringLiteral("股东名称"), QStringLiteral("电话号码"),
                                              QStringLiteral("操作")});
    twSelectedList->setColumnWidth(ColNo, 50);
    twSelectedList->setColumnWidth(ColName, 500);
    twSelectedList->setColumnWidth(ColPhone, 150);
    twSelectedList->verticalScrollBar()->setStyleSheet(QSS_VSCROLL_THIN);
    setToHolderList();

    m_db = new dbSendSmsMsgPop;
    showSmsList();
    teSmsInfo->setStyleSheet(QSS_TEXT_BOX);
    teSmsInfo->setPlaceholderText(QStringLiteral("编辑短信"));
    teSmsInfo->setAcceptRichText(false);
    smsedit::setUpFont(teSmsInfo);
    cbxSmsTemplate->setStyleSheet(QSS_COMBO + QStringLiteral("QComboBox::down-arrow{image:url(:/images/arrowBlue.png);}"));
    cbxSmsTemplate->setItemDelegate(new QStyledItemDelegate(cbxSmsTemplate));
    if (QWidget *popup = cbxSmsTemplate->view()->window())
        popup->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    connect(teSmsInfo, &QTextEdit::textChanged, this, &sendSmsMsgPopForm::setFontStyle);
    connect(cbxSmsTemplate, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &sendSmsMsgPopForm::changeValue);

    m_client = new LumoSendSmsHttp(this);
    connect(m_client, &LumoSendSmsHttp::sendFinished, this, &sendSmsMsgPopForm::sendFinished);
}

void sendSmsMsgPopForm::addRow(int row, int number, const QString &name, const QString &phone)
{
    auto *no = new QTableWidgetItem(QString::number(number));
    no->setTextAlignment(Qt::AlignCenter);
    twSelectedList->setItem(row, ColNo, no);
    auto *nameEdit = new QLineEdit(name, twSelectedList);
    nameEdit->setObjectName(QStringLiteral("nameEdit"));
    nameEdit->setToolTip(name);
    nameEdit->setStyleSheet(QSS_LINE_EDIT);
    twSelectedList->setCellWidget(row, ColName, nameEdit);
    auto *phoneEdit = new QLineEdit(phone, twSelectedList);
    phoneEdit->setObjectName(QStringLiteral("phoneEdit"));
    phoneEdit->setToolTip(phone);
    phoneEdit->setStyleSheet(QSS_LINE_EDIT);
    phoneEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]+$")), phoneEdit));
    phoneEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
    twSelectedList->setCellWidget(row, ColPhone, phoneEdit);
    auto *holder = new QWidget(twSelectedList);
    holder->setStyleSheet(QStringLiteral("background-color:transparent"));
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(1, 1, 1, 1);
    auto *remove = new QPushButton(QStringLiteral("×"), holder);
    remove->setObjectName(QStringLiteral("removeButton"));
    // A push button in a dialog takes Enter by default: Enter in a number would remove a row.
    remove->setAutoDefault(false);
    remove->setFixedSize(20, 20);
    remove->setCursor(Qt::PointingHandCursor);
    remove->setStyleSheet(QStringLiteral("QPushButton{border:1px solid rgb(231,231,235);border-radius:3px;padding:0px;"
                                         "background-color:white;color:rgb(150,156,166);font-size:14px;}"
                                         "QPushButton:hover{border-color:rgb(16,142,233);color:rgb(16,142,233);}"));
    remove->setProperty("row", QString::number(number));
    connect(remove, &QPushButton::clicked, this, &sendSmsMsgPopForm::OnBtnClicked);
    layout->addWidget(remove);
    layout->addStretch(1);
    twSelectedList->setCellWidget(row, ColAction, holder);
}

void sendSmsMsgPopForm::setToHolderList()
{
    twSelectedList->clearContents();
    twSelectedList->setRowCount(m_holders.size());
    for (int i = 0; i < m_holders.size(); ++i) {
        addRow(i, i + 1, m_holders.at(i).first, m_holders.at(i).second);
        twSelectedList->setRowHeight(i, 30);
    }
}

QList<int> sendSmsMsgPopForm::rowNumbers() const
{
    QList<int> numbers;
    for (int r = 0; r < twSelectedList->rowCount(); ++r)
        numbers << (twSelectedList->item(r, ColNo) ? twSelectedList->item(r, ColNo)->text().toInt() : 0);
    return numbers;
}

QStringList sendSmsMsgPopForm::phoneNumbers() const
{
    QStringList phones;
    for (int r = 0; r < twSelectedList->rowCount(); ++r) {
        auto *edit = qobject_cast<QLineEdit *>(twSelectedList->cellWidget(r, ColPhone));
        phones << (edit ? edit->text() : QString());
    }
    return phones;
}

void sendSmsMsgPopForm::on_btnAddHolder_clicked()
{
    const int number = smstext::nextRecipientNumber(rowNumbers());
    const int row = twSelectedList->rowCount();
    twSelectedList->insertRow(row);
    addRow(row, number, QString(), QString());
    twSelectedList->item(row, ColNo)->setFlags(Qt::NoItemFlags);
}

void sendSmsMsgPopForm::OnBtnClicked()
{
    const int number = sender() ? sender()->property("row").toInt() : -1;
    const QList<int> numbers = rowNumbers();
    const int row = numbers.indexOf(number);
    if (row >= 0)
        twSelectedList->removeRow(row);
}

void sendSmsMsgPopForm::showSmsList()
{
    const dbhealth::ReadWatch reading;
    m_templates = m_db->getSmsList();
    if (reading.failed()) {
        // Templates that could not be read are no templates: the box says so and offers none
        // (the failure is told).
        m_templates.clear();
        const QSignalBlocker block(cbxSmsTemplate);
        cbxSmsTemplate->addItem(getMessageText(QStringLiteral("E0130")));
        cbxSmsTemplate->setEnabled(false);
        return;
    }
    if (m_templates.isEmpty()) {
        lblTemplate->hide();
        templateWidget->hide();
        return;
    }
    const QSignalBlocker block(cbxSmsTemplate);
    cbxSmsTemplate->addItem(QStringLiteral("选择模版"));
    for (const auto &t : m_templates)
        cbxSmsTemplate->addItem(t.first);
    cbxSmsTemplate->setCurrentIndex(0);
}

void sendSmsMsgPopForm::changeValue()
{
    const int index = cbxSmsTemplate->currentIndex();
    if (index < 1) {
        teSmsInfo->clear();
        teSmsInfo->setStyleSheet(QSS_TEXT_BOX);
        teSmsInfo->verticalScrollBar()->setStyleSheet(QSS_VSCROLL_THIN);
        teSmsInfo->setPlaceholderText(QStringLiteral("编辑短信"));
        return;
    }
    const QString content = m_templates.value(index - 1).second;
    const QString text = teSmsInfo->toPlainText();
    if (smstext::chooseTemplate(text, m_lastApplied, content) == smstext::TemplateChoice::Ask) {
        PromptRequest ask;
        ask.icon = PromptIcon::Question;
        ask.code = QStringLiteral("Q0018");
        ask.withCancel = true;
        ask.cancelIsDefault = true;
        ask.okText = QStringLiteral("确   定");
        ask.cancelText = QStringLiteral("取   消");
        ask.parent = this;
        if (showMessage(ask) != PROMPT_OK)
            return;
    }
    teSmsInfo->setPlainText(content);
    m_lastApplied = content;
}

void sendSmsMsgPopForm::on_teSmsInfo_textChanged() { smsedit::applyLengthRule(teSmsInfo, lblFontCount); }

void sendSmsMsgPopForm::setFontStyle() { smsedit::applyFontStyle(teSmsInfo); }

void sendSmsMsgPopForm::on_btnSendMsg_clicked()
{
    LOG_START("Param:%d", twSelectedList->rowCount());
    auto critical = [this](const QString &code, const QString &arg) {
        showMessage(PromptIcon::Critical, code, arg, QString(), this);
    };
    if (twSelectedList->rowCount() == 0) {
        critical(QStringLiteral("E0006"), QStringLiteral("收信人"));
        return;
    }
    if (teSmsInfo->toPlainText().isEmpty()) {
        critical(QStringLiteral("E0006"), QStringLiteral("短信内容"));
        return;
    }
    const QString failing = smstext::failingRows(rowNumbers(), phoneNumbers());
    if (!failing.isEmpty()) {
        critical(QStringLiteral("I0027"), failing);
        return;
    }
    sendSmsMessageRequest();
    LOG_END("%s", "");
}

void sendSmsMsgPopForm::sendSmsMessageRequest()
{
    // The user sees that the send is out, and cannot send it twice.
    btnSendMsg->setEnabled(false);
    btnSendMsg->setText(QStringLiteral("发送中…"));
    m_client->sendSmsMessageRequest(phoneNumbers(), teSmsInfo->toPlainText());
}

void sendSmsMsgPopForm::sendFinished(const QString &code, const QString &cause, const QString &more)
{
    btnSendMsg->setEnabled(true);
    btnSendMsg->setText(QStringLiteral("发送"));
    showSendOutcome(code, cause, more, this);
}

void sendSmsMsgPopForm::on_btnClose_clicked()
{
    // Nothing is sent from here on; a send still out is answered after the dialog is gone.
    close();
}
