/*
 * Builds the message boxes that tell the user why a file, a database save or an export failed.
 * show joins a code's text with a cause sentence, and the file, save and read failures go through
 * it when they have a cause to tell. A damaged company database takes precedence over other read
 * failures: showUnread asks refuseWhileDamaged first, as chartpictureflow::save does before it
 * saves a picture.
 */
#include "forms/causemessage.h"

#include "DBSrc/dbhealth.h"
#include "common/Logger.h"
#include "common/Messages.h"
#include "common/constants.h"

#include <QDir>

namespace causemessage {

int show(PromptIcon icon, const QString &code, const QString &arg1, const QString &detail, QWidget *parent)
{
    PromptRequest box;
    box.icon = icon;
    box.code = code;
    box.arg1 = arg1;
    box.text = getMessageText(code, arg1);
    // An empty detail adds no line break, so a cause without a sentence leaves the code's text
    // alone.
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

// code and arg1 are used only when the kind is None or Other; for the remaining kinds the text is
// built from what and the cause sentence.
void showStoreFailure(dbfailure::Kind kind, const QString &what, const QString &code, const QString &arg1,
                      QWidget *parent, PromptIcon icon)
{
    if (!namesCause(kind)) {
        showMessage(icon, code, arg1, QString(), parent);
        return;
    }
    show(icon, QStringLiteral("I0067"), what, dbfailure::userText(kind, g_workDb.databaseName()), parent);
}

// Shows its message itself, so a caller that gets true should stop without a further one.
bool refuseWhileDamaged(QWidget *parent)
{
    if (!dbhealth::isDamaged())
        return false;
    const QString file = dbhealth::damagedFile();
    LOG_PROCESS("Refused:the company database %s is damaged: nothing read from it is exported", file.toUtf8().constData());
    // This message names the damage: the session's damage message does not follow it.
    dbhealth::causeTold(dbfailure::Kind::Damaged);
    showMessage(PromptIcon::Critical, QStringLiteral("E0136"), QDir::toNativeSeparators(file), QString(), parent);
    return true;
}

// Returns after the damage message, so the user gets one box and not a second one for the same
// failed reading.
void showUnread(const QString &code, const QString &arg1, dbfailure::Kind kind, QWidget *parent)
{
    if (refuseWhileDamaged(parent))
        return;
    // A reading that failed without a cause of its own still names the database.
    const dbfailure::Kind cause = dbfailure::firstKnown(kind, dbfailure::Kind::Other);
    LOG_PROCESS("Error:%s not written, the company database could not be read (%d)", code.toUtf8().constData(), int(cause));
    show(PromptIcon::Critical, code, arg1, dbfailure::userText(cause, g_workDb.databaseName()), parent);
}

} // namespace causemessage
