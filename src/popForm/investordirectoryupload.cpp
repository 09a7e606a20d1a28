#include "investordirectoryupload.h"

#include "InterfaceHttps/lumoinvestordirectoryhttp.h"
#include "common/Logger.h"
#include "common/Messages.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "framer/waitingspinnerwidget.h"
#include "investordirectoryfinishpopform.h"
#include "investordirectorypromptpopform.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>
#include <QTimer>

namespace {

const QString kStatementKey = QStringLiteral("InvestorDirectory/Upload");

InvestorDirectoryUpload::DialogRunner &dialogRunner()
{
    static InvestorDirectoryUpload::DialogRunner runner;
    return runner;
}

} // namespace

bool confirmInvestorDirectoryStatement(QWidget *parent)
{
    const QString path = getSettingsFilePath();
    QSettings settings(path, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    if (settings.value(kStatementKey, false).toBool())
        return true;
    PromptRequest request;
    request.icon = PromptIcon::Question;
    request.code = QStringLiteral("Q0046");
    request.withCancel = true;
    request.cancelIsDefault = true;
    request.okText = QStringLiteral("确   定");
    request.cancelText = QStringLiteral("取   消");
    request.richText = true;
    request.text = getMessageText(QStringLiteral("Q0046")).toHtmlEscaped() + QStringLiteral("<br><font style='font-size:12px;color:red;'>")
                   + INVESTOR_UPLOAD_NOTICE + QStringLiteral("</font>");
    request.parent = parent;
    if (showMessage(request) != PROMPT_OK)
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    settings.setValue(kStatementKey, true);
    settings.sync();
    return true;
}

InvestorDirectoryUpload::InvestorDirectoryUpload(QWidget *page)
    : QObject(page)
    , m_page(page)
    , m_client(new LumoInvestorDirectoryHttp(this))
    , m_spinner(new WaitingSpinnerWidget(page, true, true))
    , m_replyTimer(new QTimer(this))
{
    m_replyTimer->setSingleShot(true);
    m_replyTimer->setInterval(ReplyTimeoutMs);
    connect(m_replyTimer, &QTimer::timeout, this, &InvestorDirectoryUpload::replyTimeoutSlot);
    connect(m_client, &LumoInvestorDirectoryHttp::sendAddInvestorDirectoryFinishSignal, this,
            &InvestorDirectoryUpload::uploadInvestorDirectorySlot);
}

InvestorDirectoryUpload::~InvestorDirectoryUpload() = default;

void InvestorDirectoryUpload::setDialogRunner(DialogRunner runner)
{
    dialogRunner() = std::move(runner);
}

void InvestorDirectoryUpload::setReplyTimeout(int ms)
{
    m_replyTimer->setInterval(ms);
    // The request itself ends with the wait: the service is not left holding it.
    m_client->setTimeout(ms);
}

bool InvestorDirectoryUpload::isWaiting() const
{
    return m_replyTimer->isActive();
}

bool InvestorDirectoryUpload::upload(const QList<QCOM_InvestorDirectoryItem> &holders)
{
    LOG_START("Param:%d", int(holders.size()));
    if (holders.isEmpty() || isWaiting()) {
        LOG_END("Return:%s", "nothing sent");
        return false;
    }
    send(holders, QStringLiteral("00"));
    LOG_END("Return:");
    return true;
}

void InvestorDirectoryUpload::send(const QList<QCOM_InvestorDirectoryItem> &holders, const QString &type)
{
    QList<QCOM_InvestorDirectoryItem *> pointers;
    QList<QCOM_InvestorDirectoryItem> copies = holders;
    for (QCOM_InvestorDirectoryItem &item : copies)
        pointers.append(&item);
    // The client copies the records, so these may go when the call returns.
    m_client->sendInvestorDirectoryRequest(pointers, type);
    m_spinner->start();
    m_replyTimer->start();
}

void InvestorDirectoryUpload::runDialog(QDialog *dialog)
{
    if (dialogRunner())
        dialogRunner()(dialog);
    else
        dialog->exec();
}

void InvestorDirectoryUpload::uploadInvestorDirectorySlot(int successCount, int failedCount,
                                                          QList<QCOM_InvestorDirectoryItem *> investorDirectoryList)
{
    LOG_START("Param:%d,%d,%d", successCount, failedCount, int(investorDirectoryList.size()));
    // The records of the answer are this object's; the dialogs only copy the list.
    const auto release = qScopeGuard([investorDirectoryList] { qDeleteAll(investorDirectoryList); });
    if (!m_replyTimer->isActive()) {
        // The wait has ended already (time-out shown): a late answer changes nothing.
        LOG_END("Return:%s", "late reply dropped");
        return;
    }
    m_replyTimer->stop();
    m_spinner->stop();
    m_coverRequested = false;
    if (failedCount < 1) {
        // A failed upload is told with what went wrong: the service may have taken the
        // holders although no valid answer came.
        runDialog(new investorDirectoryFinishPopForm(successCount, m_page,
                                                     successCount == -1 ? m_client->lastFailure() : service::Failure()));
    } else {
        auto *prompt = new investorDirectoryPromptPopForm(successCount, failedCount, investorDirectoryList, m_page);
        connect(prompt, &investorDirectoryPromptPopForm::sendCoverInvestorDirectorySignal, this,
                &InvestorDirectoryUpload::coverInvestorDirectorySlot);
        runDialog(prompt);
    }
    if (!m_coverRequested && !isWaiting())
        emit uploadFinishedSignal();
    LOG_END("Return:");
}

void InvestorDirectoryUpload::coverInvestorDirectorySlot(QList<QCOM_InvestorDirectoryItem *> repeatInvestorDirectoryList)
{
    LOG_START("Param:%d", int(repeatInvestorDirectoryList.size()));
    QList<QCOM_InvestorDirectoryItem> holders;
    for (const QCOM_InvestorDirectoryItem *item : repeatInvestorDirectoryList)
        if (item)
            holders.append(*item);
    if (holders.isEmpty()) {
        LOG_END("Return:%s", "nothing to overwrite");
        return;
    }
    m_coverRequested = true;
    send(holders, QStringLiteral("01"));
    LOG_END("Return:");
}

void InvestorDirectoryUpload::replyTimeoutSlot()
{
    LOG_START("Param:");
    m_replyTimer->stop();
    m_spinner->stop();
    // The holders went out and no answer came in time: the service may have taken them.
    service::Failure silent;
    silent.fault = service::Fault::Timeout;
    silent.seconds = (m_replyTimer->interval() + 999) / 1000;
    runDialog(new investorDirectoryFinishPopForm(-1, m_page, silent));
    if (!isWaiting())
        emit uploadFinishedSignal();
    LOG_END("Return:");
}
