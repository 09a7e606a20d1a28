#include "forms/causemessage.h"

#include "common/Messages.h"
#include "common/constants.h"

namespace causemessage {

int show(PromptIcon icon, const QString &code, const QString &arg1, const QString &detail, QWidget *parent)
{
    PromptRequest box;
    box.icon = icon;
    box.code = code;
    box.arg1 = arg1;
    box.text = getMessageText(code, arg1);
    if (!detail.isEmpty())
        box.text += QLatin1Char('\n') + detail;
    box.parent = parent;
    return showMessage(box);
}

void showFileFailure(const QString &code, const QString &arg1, writecause::Cause cause, const QString &path,
                     QWidget *parent)
{
    show(PromptIcon::Critical, code, arg1, writecause::userText(cause, path), parent);
}

bool namesCause(dbfailure::Kind kind)
{
    return kind != dbfailure::Kind::None && kind != dbfailure::Kind::Other;
}

void showStoreFailure(dbfailure::Kind kind, const QString &what, const QString &code, const QString &arg1,
                      QWidget *parent, PromptIcon icon)
{
    if (!namesCause(kind)) {
        showMessage(icon, code, arg1, QString(), parent);
        return;
    }
    show(icon, QStringLiteral("I0067"), what, dbfailure::userText(kind, g_workDb.databaseName()), parent);
}

} // namespace causemessage
