/*
 * Reads a style sheet as UTF-8 and sets it application-wide; an unreadable file gives an empty
 * sheet, which clears the current one.
 */
#include "app/stylesheet.h"

#include <QApplication>
#include <QFile>

QString readStyleSheetFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    // A leading byte order mark is dropped so that it does not become part of the first selector.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

void applyStyleSheet(const QString &path)
{
    qApp->setStyleSheet(readStyleSheetFile(path));
}
