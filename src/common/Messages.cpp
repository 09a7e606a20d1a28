#include "Messages.h"

#include "Paths.h"

#include <QSettings>

namespace {
QString &catalogPath()
{
    static QString path; // empty: the installation's own catalogue
    return path;
}
} // namespace

void setMessageCatalogPath(const QString &path)
{
    catalogPath() = path;
}

QString messageCatalogPath()
{
    return catalogPath().isEmpty() ? installFilePath(QStringLiteral("msg.ini")) : catalogPath();
}

QString getMessageText(const QString &code, const QString &arg1, const QString &arg2)
{
    QSettings ini(messageCatalogPath(), QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    QString text = ini.value(QStringLiteral("/MESSAGES/") + code).toString();
    text.replace(QStringLiteral("{&1}"), arg1);
    text.replace(QStringLiteral("{&2}"), arg2);
    return text;
}
