#include "DBSrc/registerdateactions.h"

#include "DBSrc/dbholderdatamanage.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/constants.h"

namespace {

// "删除失败" with what the user can act on when the company database itself failed (another
// program holds it, the disk is full, it cannot be written).
void showDeleteFailure(dbfailure::Kind kind)
{
    PromptRequest box;
    box.icon = PromptIcon::Critical;
    box.code = QStringLiteral("I0004");
    box.text = getMessageText(box.code);
    if (kind != dbfailure::Kind::None && kind != dbfailure::Kind::Other)
        box.text += QLatin1Char('\n') + dbfailure::userText(kind, g_workDb.databaseName());
    showMessage(box);
}

void showDeleteFailure(const dbHolderDataManage &store)
{
    LOG_PROCESS("DeleteFailed:%s", store.lastError().toUtf8().constData());
    showDeleteFailure(store.failureKind());
}

} // namespace

bool RegisterDateActions::deleteInfo(const QString &date)
{
    LOG_START("Param:%s", date.toUtf8().constData());
    dbHolderDataManage store;
    const bool matched = store.getDateMateResult(date);
    // Which question is asked depends on the pairing: a pairing that could not be read is no
    // "not paired".
    if (!store.lastError().isEmpty()) {
        showDeleteFailure(store);
        LOG_END("Return:%d", 0);
        return false;
    }
    PromptRequest q;
    q.icon = PromptIcon::Question;
    q.code = matched ? QStringLiteral("Q0034") : QStringLiteral("Q0003");
    if (matched)
        q.arg1 = g_appConfig && g_appConfig->currentStockCode == g_appConfig->aShareCode ? QStringLiteral("B")
                                                                                         : QStringLiteral("A");
    q.text = QStringLiteral("期数：") + date + QLatin1Char('\n') + getMessageText(q.code, q.arg1);
    q.withCancel = true;
    q.cancelText = QStringLiteral("取   消");
    q.cancelIsDefault = true;
    if (showMessage(q) != PROMPT_OK)
        return false;
    const bool ok = store.deleteInfoByDate(date, matched);
    if (ok) {
        if (changed)
            changed();
        showInformation(QStringLiteral("I0003"));
    } else {
        showDeleteFailure(store);
    }
    LOG_END("Return:%d", ok ? 1 : 0);
    return ok;
}

bool RegisterDateActions::deleteAllData(const QStringList &dates, dbfailure::Kind listFailure)
{
    LOG_START("%s", "");
    const bool ab = g_appConfig && g_appConfig->shareStructure == QLatin1String("2");
    QString shareClass;
    if (ab && g_appConfig->currentStockCode == g_appConfig->aShareCode)
        shareClass = QStringLiteral("A股");
    else if (ab && g_appConfig->currentStockCode == g_appConfig->bShareCode)
        shareClass = QStringLiteral("B股");
    // A share class's dates are the ones the page listed: where that list could not be read
    // there is nothing to decide from.
    if (!shareClass.isEmpty() && listFailure != dbfailure::Kind::None) {
        LOG_PROCESS("DeleteAll:the listed dates could not be read");
        showDeleteFailure(listFailure);
        LOG_END("Return:%d", 0);
        return false;
    }
    PromptRequest q;
    q.icon = PromptIcon::Question;
    q.code = shareClass.isEmpty() ? QStringLiteral("Q0031") : QStringLiteral("Q0035");
    q.arg1 = shareClass;
    q.withCancel = true;
    q.cancelIsDefault = true;
    if (showMessage(q) != PROMPT_OK)
        return false;
    bool ok = true;
    int deleted = 0; // dates (or, for all data, the one run) deleted
    dbHolderDataManage store;
    if (shareClass.isEmpty()) {
        ok = store.deleteAll();
        deleted = ok ? 1 : 0;
    } else {
        // Date by date, each in its own transaction: a failing date stops the run and keeps
        // itself and the dates after it. A date's A/B pairing goes with it, both sides.
        for (const QString &date : dates) {
            if (!store.deleteInfoByDate(date, true)) {
                ok = false;
                break;
            }
            ++deleted;
        }
    }
    // Where nothing was deleted the page keeps its list: read again while another program
    // holds the database, it would come back empty after a wait for each of its readings.
    if (changed && deleted > 0)
        changed();
    if (ok)
        showInformation(QStringLiteral("I0052"));
    else
        showDeleteFailure(store);
    LOG_END("Return:%d", ok ? 1 : 0);
    return ok;
}

bool RegisterDateActions::cancelDateMate(const QString &date)
{
    LOG_START("Param:%s", date.toUtf8().constData());
    if (!askQuestion(QStringLiteral("Q0041"), QString(), QString(), true))
        return false;
    dbHolderDataManage store;
    const bool ok = store.cancelDateMate(date);
    if (!ok)
        showDeleteFailure(store);
    else if (changed)
        changed();
    LOG_END("Return:%d", ok ? 1 : 0);
    return ok;
}
