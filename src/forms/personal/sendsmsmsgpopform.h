#pragma once
// "发送短信": one SMS to a list of recipients (name and number, both editable; rows can be
// added and removed, their numbers keep gaps), the text typed or taken from a stored
// template, at most 256 characters. Send checks recipients, text and numbers and posts the
// SMS through the company service (LumoSendSmsHttp), renewing an expired token once.
//
// Shown without exec() and freed when it closes. Closing does not cancel a send in flight:
// its reply is still handled and its message shown once the dialog is gone.
#include "popForm/draggablepopup.h"

#include <QList>
#include <QPair>
#include <QString>

class LumoSendSmsHttp;
class QComboBox;
class QLabel;
class QTableWidget;
class QTextEdit;
class QToolButton;
class dbSendSmsMsgPop;

class sendSmsMsgPopForm : public DraggablePopup
{
    Q_OBJECT
public:
    // Recipients as (name, number).
    explicit sendSmsMsgPopForm(const QList<QPair<QString, QString>> &holders, QWidget *parent = nullptr);
    ~sendSmsMsgPopForm() override;

    QTableWidget *recipientTable() const { return twSelectedList; }
    QTextEdit *textEdit() const { return teSmsInfo; }
    QComboBox *templateBox() const { return cbxSmsTemplate; }
    QLabel *counterLabel() const { return lblFontCount; }
    QToolButton *sendButton() const { return btnSendMsg; }
    LumoSendSmsHttp *client() const { return m_client; }
    // The column-0 numbers and column-2 phones of the rows, in table order.
    QList<int> rowNumbers() const;
    QStringList phoneNumbers() const;

public slots:
    void on_btnClose_clicked();
    void on_btnAddHolder_clicked();
    void on_btnSendMsg_clicked();
    void on_teSmsInfo_textChanged();
    void OnBtnClicked();
    void changeValue();
    void setFontStyle();

private slots:
    void sendFinished(const QString &code, const QString &cause, const QString &more);

private:
    void doInit();
    void setToHolderList();
    void showSmsList();
    void addRow(int row, int number, const QString &name, const QString &phone);
    void sendSmsMessageRequest();

    QList<QPair<QString, QString>> m_holders;
    QList<QPair<QString, QString>> m_templates;
    QString m_lastApplied;
    dbSendSmsMsgPop *m_db = nullptr;
    LumoSendSmsHttp *m_client = nullptr;
    QLabel *lblTitle = nullptr;
    QToolButton *btnClose = nullptr;
    QLabel *lblToHolder = nullptr;
    QToolButton *btnAddHolder = nullptr;
    QTableWidget *twSelectedList = nullptr;
    QLabel *lblMsg = nullptr;
    QLabel *lblTemplate = nullptr;
    QWidget *templateWidget = nullptr;
    QComboBox *cbxSmsTemplate = nullptr;
    QTextEdit *teSmsInfo = nullptr;
    QLabel *lblFontCount = nullptr;
    QToolButton *btnSendMsg = nullptr;
};
