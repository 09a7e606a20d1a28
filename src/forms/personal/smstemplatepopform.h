#pragma once
// "短信模板": creates a new SMS template (empty id) or edits a stored one. Save checks the
// name and content and stores; closing with changes asks "Q0016" first. The content keeps to
// 256 characters, with the remaining count below it.
#include "popForm/draggablepopup.h"

#include <QString>

class QLabel;
class QLineEdit;
class QTextEdit;
class QToolButton;
class dbSmsTemplatePop;

class SmsTemplatePopForm : public DraggablePopup
{
    Q_OBJECT
public:
    explicit SmsTemplatePopForm(const QString &smsId, QWidget *parent = nullptr);
    ~SmsTemplatePopForm() override;

    QString smsId() const { return m_smsId; }
    QLineEdit *nameEdit() const { return lineEditName; }
    QTextEdit *contentEdit() const { return textEditContent; }
    QLabel *counterLabel() const { return lblShowEdit; }

public slots:
    void on_btnSave_clicked();
    void on_btnClose_clicked();
    void on_btnCancel_clicked();
    void checkMaxLength();
    void setFontStyle();

private:
    void doInit();
    void showSmsTemplate();

    QString m_smsId;
    QString m_baseName;
    QString m_baseContent;
    dbSmsTemplatePop *m_db = nullptr;
    QLabel *lblHeadTitle = nullptr;
    QToolButton *btnClose = nullptr;
    QLabel *lblShow = nullptr;
    QLineEdit *lineEditName = nullptr;
    QTextEdit *textEditContent = nullptr;
    QLabel *lblShowEdit = nullptr;
    QToolButton *btnSave = nullptr;
    QToolButton *btnCancel = nullptr;
};
