#include "DBSrc/registerdateactions.h"

#include "DBSrc/dbholderdatamanage.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/constants.h"

bool RegisterDateActions::deleteInfo(const QString &date)
{
    LOG_START("Param:%s", date.toUtf8().constData());
    dbHolderDataManage store;
    const bool matched = store.getDateMateResult(date);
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
        LOG_PROCESS("DeleteFailed:%s", store.lastError().toUtf8().constData());
        showError(QStringLiteral("I0004"));
    }
    LOG_END("Return:%d", ok ? 1 : 0);
    return ok;
}

bool RegisterDateActions::deleteAllData(const QStringList &dates)
{
    LOG_START("%s", "");
    const bool ab = g_appConfig && g_appConfig->shareStructure == QLatin1String("2");
    QString shareClass;
    if (ab && g_appConfig->currentStockCode == g_appConfig->aShareCode)
        shareClass = QStringLiteral("A股");
    else if (ab && g_appConfig->currentStockCode == g_appConfig->bShareCode)
        shareClass = QStringLiteral("B股");
    PromptRequest q;
    q.icon = PromptIcon::Question;
    q.code = shareClass.isEmpty() ? QStringLiteral("Q0031") : QStringLiteral("Q0035");
    q.arg1 = shareClass;
    q.withCancel = true;
    q.cancelIsDefault = true;
    if (showMessage(q) != PROMPT_OK)
        return false;
    bool ok = true;
    if (shareClass.isEmpty()) {
        dbHolderDataManage store;
        ok = store.deleteAll();
    } else {
        // Date by date, each in its own transaction: a failing date stops the run and keeps
        // itself and the dates after it.
        for (const QString &date : dates) {
            dbHolderDataManage store;
            if (!store.deleteInfoByDate(date, store.getDateMateResult(date))) {
                ok = false;
                break;
            }
        }
    }
    if (changed)
        changed();
    if (ok)
        showInformation(QStringLiteral("I0052"));
    else
        showError(QStringLiteral("I0004"));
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
        showError(QStringLiteral("I0004"));
    else if (changed)
        changed();
    LOG_END("Return:%d", ok ? 1 : 0);
    return ok;
}
