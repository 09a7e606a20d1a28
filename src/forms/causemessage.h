#pragma once
// Failure messages that name their cause: a file that could not be written (read-only place,
// full disk, open in another program, missing folder) and a save to the company database that
// failed for a reason the user can act on (another program holds it, the disk is full, it
// cannot be written). The code's own text comes first, the cause on the line after it.
#include "DBSrc/dbfailure.h"
#include "common/Prompt.h"
#include "platform/files/writecause.h"

#include <QString>

class QWidget;

namespace causemessage {

// `code` (with arg1) and `detail` on the next line when it is not empty.
int show(PromptIcon icon, const QString &code, const QString &arg1, const QString &detail, QWidget *parent);

// A file at `path` that could not be written for `cause`: `code` with the cause's sentence
// (writecause::userText) after it, none for Cause::None.
void showFileFailure(const QString &code, const QString &arg1, writecause::Cause cause, const QString &path,
                     QWidget *parent);

// Whether a database failure names a cause the user can act on (not None, not Other).
bool namesCause(dbfailure::Kind kind);

// A save to the company database that failed. For a cause the user can act on, "I0067"
// ("<what>失败。") with dbfailure::userText of the company database after it, since "try again
// later" does not help while the disk stays full; otherwise the editor's own `code` (with arg1).
void showStoreFailure(dbfailure::Kind kind, const QString &what, const QString &code, const QString &arg1 = QString(),
                      QWidget *parent = nullptr, PromptIcon icon = PromptIcon::Critical);

// While the company database is marked damaged this session (dbhealth::isDamaged), nothing read
// from it is exported or reported as finished: "E0136" names the file and the way back (a backup
// restored from "数据备份管理"). True when it refused (the message shown); false while the file is
// sound.
bool refuseWhileDamaged(QWidget *parent);

// An export or report whose readings of the company database failed while it was being made:
// nothing was written, and `code` (with arg1) says so with the cause's sentence
// (dbfailure::userText: another program holds the database, ...) on the next line; while the
// file is marked damaged "E0136" instead. The end of the action tells nothing more.
void showUnread(const QString &code, const QString &arg1, dbfailure::Kind kind, QWidget *parent);

} // namespace causemessage
