#pragma once
// Tooltips of register names and addresses: a text that Qt would take for markup (a name with
// "<") becomes escaped rich text, so it shows as it is; any other text stays unchanged.
#include <QString>
#include <QTextDocument>

inline QString plainToolTip(const QString &text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}
