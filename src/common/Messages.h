#pragma once
// The message catalogue: every text shown in a prompt is looked up by its code ("E" and four
// digits for errors, "I" information, "Q" questions) in "msg.ini", key "/MESSAGES/<code>",
// with "{&1}" and "{&2}" replaced by up to two values.
#include <QString>

// The catalogue text of code with every "{&1}" replaced by arg1, then every "{&2}" by arg2.
// A text is never empty: where the catalogue gives none (the file is missing or cannot be
// read, the code is not in it), the text names the code, says what is missing and keeps the
// values. The file is read on every call.
QString getMessageText(const QString &code, const QString &arg1 = QString(), const QString &arg2 = QString());

// The catalogue file: "msg.ini" of the installation folder unless set (tests, helper tools);
// an empty path goes back to the installation's.
void setMessageCatalogPath(const QString &path);
QString messageCatalogPath();
