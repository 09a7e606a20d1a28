#pragma once
// The upload of holders into the company's online investor directory, as the holder card
// and the holder inquiry page run it: send the holders ("00", add), wait with a spinner and
// a reply timer, then show the finish dialog (how many were added, or what went wrong: where
// the holders went out and no valid answer came, that the service may have taken them) or, when
// the directory already held some of them, the prompt that lists them and offers to
// overwrite them ("01"), which starts the next round. A reply that comes after the timer
// has fired is dropped.
//
// A page creates one InvestorDirectoryUpload with itself as parent and calls upload() with
// the holders it shows (after confirmInvestorDirectoryStatement() said yes).
#include "common/CommonItems.h"

#include <QList>
#include <QObject>
#include <functional>

class LumoInvestorDirectoryHttp;
class QDialog;
class QTimer;
class QWidget;
class WaitingSpinnerWidget;

// The question "Q0046" with the privacy notice, asked until the user once confirms it
// (remembered as "InvestorDirectory/Upload" in the user's settings file). True to go on.
bool confirmInvestorDirectoryStatement(QWidget *parent);

class InvestorDirectoryUpload : public QObject
{
    Q_OBJECT
public:
    static const int ReplyTimeoutMs = 60000;

    // page: the widget that hosts the spinner and parents the dialogs; it owns this object.
    explicit InvestorDirectoryUpload(QWidget *page);
    ~InvestorDirectoryUpload() override;

    // Sends copies of the holders with type "00". Returns false (and sends nothing) while
    // an earlier round still waits for its answer, or when the list is empty.
    bool upload(const QList<QCOM_InvestorDirectoryItem> &holders);
    bool isWaiting() const;

    // How the finish and prompt dialogs are run: exec() unless replaced (tests inspect and
    // answer the dialog instead). An empty function restores exec().
    using DialogRunner = std::function<void(QDialog *)>;
    static void setDialogRunner(DialogRunner runner);
    // The reply timer's interval (ReplyTimeoutMs unless changed).
    void setReplyTimeout(int ms);

signals:
    // The flow is idle again: the last dialog of the upload has been closed.
    void uploadFinishedSignal();

public slots:
    void uploadInvestorDirectorySlot(int successCount, int failedCount,
                                     QList<QCOM_InvestorDirectoryItem *> investorDirectoryList);
    void coverInvestorDirectorySlot(QList<QCOM_InvestorDirectoryItem *> repeatInvestorDirectoryList);
    void replyTimeoutSlot();

private:
    void send(const QList<QCOM_InvestorDirectoryItem> &holders, const QString &type);
    void runDialog(QDialog *dialog);

    QWidget *m_page;
    LumoInvestorDirectoryHttp *m_client;
    WaitingSpinnerWidget *m_spinner;
    QTimer *m_replyTimer;
    bool m_coverRequested = false;
};
