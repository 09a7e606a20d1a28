/*
 * Edits one SMS template in a frameless modal popup; m_smsId picks the path, as an empty id
 * inserts on save and a set one updates. The constructor places the widgets, connects the button
 * slots by name and calls doInit, which creates the database object and fills the fields before
 * the text slots are connected. m_baseName and m_baseContent hold the texts that the fields are
 * compared with on close, and both loading and closing refresh them from the store. Saving closes
 * the form only once the template is stored.
 */
#include "forms/personal/smstemplatepopform.h"

#include "DBSrc/dbhealth.h"
#include "DBSrc/dbsmstemplatepop.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/SmsText.h"
#include "common/constants.h"
#include "forms/causemessage.h"
#include "forms/personal/smstexteditkit.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QToolButton>

SmsTemplatePopForm::SmsTemplatePopForm(const QString &smsId, QWidget *parent) : DraggablePopup(parent), m_smsId(smsId)
{
    LOG_START("Param:%s", smsId.toUtf8().constData());
    QWidget *body = setUpBody({700, 450}, "backGroundWidget");
    lblHeadTitle = placed<QLabel>(body, "lblHeadTitle", {0, 0, 680, 40});
    btnClose = placed<QToolButton>(body, "btnClose", {640, 5, 30, 30});
    lblShow = placed<QLabel>(body, "lblShow", {13, 53, 65, 23});
    lineEditName = placed<QLineEdit>(body, "lineEditName", {80, 49, 591, 32});
    textEditContent = placed<QTextEdit>(body, "textEditContent", {10, 89, 661, 251});
    lblShowEdit = placed<QLabel>(body, "lblShowEdit", {10, 341, 131, 30});
    auto *endWidget = placed<QWidget>(body, "endWidget", {0, 372, 680, 60});
    btnSave = placed<QToolButton>(endWidget, "btnSave", {230, 14, 101, 32});
    btnCancel = placed<QToolButton>(endWidget, "btnCancel", {350, 14, 101, 32});
    // The title label spans x 0 to 680 and so overlaps the button at 640 to 670; the button has to
    // lie above it to get the clicks.
    btnClose->raise();
    // Matches slots such as on_btnSave_clicked to children by object name, so it must run after
    // the buttons are placed.
    QMetaObject::connectSlotsByName(this);
    doInit();
    LOG_END("%s", "");
}

SmsTemplatePopForm::~SmsTemplatePopForm() { delete m_db; }

void SmsTemplatePopForm::doInit()
{
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("短信模板"));
    lblHeadTitle->setText(QStringLiteral("短信模板"));
    lblHeadTitle->setAlignment(Qt::AlignCenter);
    lblHeadTitle->setStyleSheet(QSS_POPUP_TITLE);
    btnClose->setStyleSheet(QSS_POPUP_CLOSE_BUTTON);
    lblShow->setText(QStringLiteral("模板名称"));
    lblShow->setStyleSheet(QSS_LABEL);
    lineEditName->setStyleSheet(QSS_LINE_EDIT);
    lineEditName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lineEditName->setMaxLength(smstext::kMaxTitleLength);
    textEditContent->setStyleSheet(QSS_TEXT_BOX);
    textEditContent->setPlaceholderText(QStringLiteral("模板内容"));
    // Pasted formatting is dropped on entry, in keeping with the plain text that is counted and
    // saved.
    textEditContent->setAcceptRichText(false);
    smsedit::setUpFont(textEditContent);
    lblShowEdit->setAlignment(Qt::AlignCenter);
    lblShowEdit->setStyleSheet(QSS_LABEL);
    btnSave->setText(QStringLiteral("保    存"));
    btnSave->setStyleSheet(QSS_BUTTON_BLUE);
    btnCancel->setText(QStringLiteral("取    消"));
    btnCancel->setStyleSheet(QSS_BUTTON_WHITE);
    for (QToolButton *b : {btnSave, btnCancel, btnClose})
        b->setCursor(Qt::PointingHandCursor);
    m_db = new dbSmsTemplatePop;
    // Needs m_db, and runs before the two connections below, so filling the editor does not
    // trigger their slots; showSmsTemplate calls them itself.
    showSmsTemplate();
    connect(textEditContent, &QTextEdit::textChanged, this, &SmsTemplatePopForm::setFontStyle);
    connect(textEditContent, &QTextEdit::textChanged, this, &SmsTemplatePopForm::checkMaxLength);
}

void SmsTemplatePopForm::showSmsTemplate()
{
    if (m_smsId.isEmpty())
        return;
    const QList<QCOM_SmsTemplateItem *> list = m_db->getSmsTemplateList(m_smsId);
    if (!list.isEmpty()) {
        // The base is the text as stored, taken before checkMaxLength may cut the editor's copy,
        // so after a cut the two differ.
        m_baseName = list.first()->smsTitle;
        m_baseContent = list.first()->smsContents;
        lineEditName->setText(list.first()->smsTitle);
        textEditContent->setPlainText(list.first()->smsContents);
        // A text stored by other means may be longer than the editor allows.
        checkMaxLength();
    }
    // The items belong to the caller; the fields and the base hold their own strings by now.
    qDeleteAll(list);
    setFontStyle();
}

void SmsTemplatePopForm::checkMaxLength() { smsedit::applyLengthRule(textEditContent, lblShowEdit); }

void SmsTemplatePopForm::setFontStyle() { smsedit::applyFontStyle(textEditContent); }

void SmsTemplatePopForm::on_btnSave_clicked()
{
    LOG_START("Param:%s", m_smsId.toUtf8().constData());
    const QString name = lineEditName->text();
    const QString content = textEditContent->toPlainText();
    m_baseName = name;
    m_baseContent = content;
    if (name.isEmpty()) {
        showMessage(PromptIcon::Critical, QStringLiteral("I0030"), QString(), QString(), this);
        return;
    }
    if (content.isEmpty()) {
        showMessage(PromptIcon::Critical, QStringLiteral("I0032"), QString(), QString(), this);
        return;
    }
    QCOM_SmsTemplateItem item{m_smsId, name, content};
    bool saved = false;
    // An insert returns the new id, empty on failure. A failed new template keeps its empty id, so
    // the next save tries an insert again.
    if (m_smsId.isEmpty()) {
        const QString id = m_db->saveSmsTemplate(&item);
        saved = !id.isEmpty();
        if (saved)
            m_smsId = id;
    } else {
        // Only a result of 1 counts as stored; any other value leads to the failure message.
        saved = m_db->updateSmsTemplate(&item) == 1;
    }
    if (!saved) {
        causemessage::showStoreFailure(m_db->failureKind(), QStringLiteral("短信模板保存"), QStringLiteral("I0029"), QString(),
                                       this);
        LOG_END("%s", "failed");
        return;
    }
    showMessage(PromptIcon::Information, QStringLiteral("I0028"), QString(), QString(), this);
    accept();
    LOG_END("Return:%s", m_smsId.toUtf8().constData());
}

void SmsTemplatePopForm::on_btnClose_clicked()
{
    const bool newTemplate = m_smsId.isEmpty();
    const QString name = lineEditName->text();
    const QString content = textEditContent->toPlainText();
    // The template is read again, so the comparison uses what the store holds now and not what was
    // loaded on opening. If it is gone, the form closes without a question.
    if (!newTemplate) {
        const dbhealth::ReadWatch reading;
        const QList<QCOM_SmsTemplateItem *> list = m_db->getSmsTemplateList(m_smsId);
        // A template that could not be read is not one deleted meanwhile: the close is judged
        // against the template as it was shown (the failure is told).
        const bool stored = !list.isEmpty() || reading.failed();
        if (!list.isEmpty()) {
            m_baseName = list.first()->smsTitle;
            m_baseContent = list.first()->smsContents;
        }
        qDeleteAll(list);
        if (!stored) {
            reject();
            return;
        }
    }
    if (!smstext::closeNeedsQuestion(newTemplate, name, content, m_baseName, m_baseContent)) {
        reject();
        return;
    }
    PromptRequest ask;
    ask.icon = PromptIcon::Question;
    ask.code = QStringLiteral("Q0016");
    ask.withCancel = true;
    ask.cancelIsDefault = true;
    ask.parent = this;
    // Any other answer leaves the form open with the edits in place.
    if (showMessage(ask) == PROMPT_OK)
        accept(); // the changes are dropped
}

// Cancel and the close button share one path, with the same second reading and the same question.
void SmsTemplatePopForm::on_btnCancel_clicked() { on_btnClose_clicked(); }
