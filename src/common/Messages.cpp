#include "Messages.h"

#include "Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace {
QString &catalogPath()
{
    static QString path; // empty: the installation's own catalogue
    return path;
}

// What a box shows in place of a text the catalogue does not give: the code, what is missing
// (the catalogue, or the code in it) and the values the text would have held.
QString missingMessageText(const QString &code, const QString &path, bool parsed, const QString &arg1,
                           const QString &arg2)
{
    const QFileInfo file(path);
    const QString place = QDir::toNativeSeparators(file.absoluteFilePath());
    QString why;
    if (!file.exists())
        why = QStringLiteral("消息目录“%1”不存在").arg(place);
    else if (!file.isFile() || !file.isReadable() || !parsed)
        why = QStringLiteral("消息目录“%1”无法读取").arg(place);
    else
        why = QStringLiteral("消息目录“%1”中没有此消息").arg(place);
    QString text = QStringLiteral("消息%1的文字无法显示：%2。").arg(code, why);
    QStringList values;
    for (const QString &value : {arg1, arg2})
        if (!value.isEmpty())
            values << value;
    if (!values.isEmpty())
        text += QStringLiteral("相关内容：%1").arg(values.join(QStringLiteral("；")));
    return text;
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
    const QString path = messageCatalogPath();
    QSettings ini(path, QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    QString text = ini.value(QStringLiteral("/MESSAGES/") + code).toString();
    if (text.trimmed().isEmpty())
        return missingMessageText(code, path, ini.status() == QSettings::NoError, arg1, arg2);
    text.replace(QStringLiteral("{&1}"), arg1);
    text.replace(QStringLiteral("{&2}"), arg2);
    return text;
}
