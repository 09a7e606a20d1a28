#include "loginprompt.h"

#include <QAbstractButton>
#include <QSettings>

namespace loginprompt {

namespace {
Hook &hook()
{
    static Hook h;
    return h;
}
} // namespace

void setHook(Hook h)
{
    hook() = std::move(h);
}

QString messageText(const QString &code, const QString &arg1)
{
    QSettings ini(QStringLiteral("msg.ini"), QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    QString text = ini.value(QStringLiteral("/MESSAGES/") + code).toString();
    text.replace(QStringLiteral("{&1}"), arg1);
    return text;
}

int show(const Request &request, QWidget *parent)
{
    if (hook())
        return hook()(request);
    const QString text = request.text.isEmpty() ? messageText(request.code, request.arg1) : request.text;
    QMessageBox box(request.icon, request.title.isEmpty() ? QStringLiteral("提示信息") : request.title, text,
                    request.question ? (QMessageBox::Ok | QMessageBox::Cancel) : QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(request.okText.isEmpty() ? QStringLiteral("确    定") : request.okText);
    box.button(QMessageBox::Ok)->setCursor(Qt::PointingHandCursor);
    if (request.question) {
        box.button(QMessageBox::Cancel)->setText(request.cancelText.isEmpty() ? QStringLiteral("取    消") : request.cancelText);
        box.button(QMessageBox::Cancel)->setCursor(Qt::PointingHandCursor);
        box.setDefaultButton(QMessageBox::Cancel);
    }
    return box.exec() == QMessageBox::Ok ? QMessageBox::Ok : QMessageBox::Cancel;
}

int show(QMessageBox::Icon icon, const QString &code, const QString &arg1, QWidget *parent)
{
    Request r;
    r.icon = icon;
    r.code = code;
    r.arg1 = arg1;
    return show(r, parent);
}

} // namespace loginprompt
