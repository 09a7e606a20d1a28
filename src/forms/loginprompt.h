#pragma once
// The message boxes of the login dialogs go through this hook, so tests can answer them.
// TODO(merge): route through the foundation's prompt seam (showMessage / PromptRequest) and
// getMessageText once they are in main; the hook then goes away.
#include <QMessageBox>
#include <QString>
#include <functional>

namespace loginprompt {

struct Request
{
    QMessageBox::Icon icon = QMessageBox::Information;
    QString code;       // catalogue code, or empty
    QString arg1;
    QString text;       // shown as it stands when not empty
    QString title;      // "提示信息" unless set
    bool question = false;
    QString okText;     // "确    定" unless set
    QString cancelText; // "取    消" unless set
};

using Hook = std::function<int(const Request &)>;
// Installs a replacement (tests); an empty hook restores the message box.
void setHook(Hook hook);
// Shows the box (or asks the hook); returns QMessageBox::Ok or QMessageBox::Cancel.
int show(const Request &request, QWidget *parent = nullptr);
int show(QMessageBox::Icon icon, const QString &code, const QString &arg1 = QString(), QWidget *parent = nullptr);
// Text of a code in msg.ini of the working directory, "{&1}" replaced by arg1.
QString messageText(const QString &code, const QString &arg1 = QString());

} // namespace loginprompt
