#pragma once
// Start-up version check: asks the service for versions newer than this one and leaves
// what it announces in AppConfig::updateVersion and AppConfig::updateNotes. The reading of
// the answer is shared with the main window's own check (versioncheck::readAnswer).
#include "serviceprotocol.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QObject>
#include <QString>

namespace versioncheck {

// What "/analyze/getLastVersion" answered: the version text ("V" + the first version,
// empty when nothing is newer) and the notes, or the failure. Only "result" is read: the
// announced versions count whatever "success" says; but a reply that is not a list of
// versions, each with a version text, is a bad reply, never "nothing newer".
struct Answer
{
    service::Failure failure;
    QString version;
    QString notes;
    bool ok() const { return failure.ok(); }
};

// A version list is short; its reply small.
const service::ReplyLimits kLimits{15000, 256 * 1024};

// The time limit of the main window's check (kLimits' unless set; tests shorten it).
void setTimeout(int ms);
int timeout();
// Posts "version" = AppConfig::version with the limits in force.
QNetworkReply *post(QNetworkAccessManager &manager, int timeoutMs = timeout());
// The answer of a finished reply (redirects refused).
Answer readAnswer(QNetworkReply *reply);
// The answer of a body that came with status 200.
Answer readBody(const QByteArray &body);

} // namespace versioncheck

class LumoVersionHttp : public QObject
{
    Q_OBJECT
public:
    explicit LumoVersionHttp(QObject *parent = nullptr);
    ~LumoVersionHttp() override;

    // Runs the whole check in a nested event loop (user input held back) and returns when the
    // reply has finished or the time limit has passed.
    void sendGetVersionInfoRequest();

    // Time limit of the check in milliseconds (15 s unless set; tests shorten it).
    void setTransferTimeout(int ms) { m_timeoutMs = ms; }
    int transferTimeout() const { return m_timeoutMs; }
    // The outcome of the last check.
    const versioncheck::Answer &answer() const { return m_answer; }

private:
    QNetworkAccessManager manager;
    int m_timeoutMs = versioncheck::kLimits.timeoutMs;
    versioncheck::Answer m_answer;
};
