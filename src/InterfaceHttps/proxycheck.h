#pragma once
// The test of a proxy in the network settings: through the proxy being tested, the service
// address the login asks first (login.ini's [AUTHORIZATION] URL) is asked with a HEAD, which
// changes nothing on the service, within a time limit; nothing goes to an address login.ini
// does not name. What came back is told in the user's words: any answer of the service itself,
// whatever its status (a bare base address may well be 404), means the proxy works; a gateway
// status that a forwarding proxy answers in the service's place (502, 503, 504), or any status
// it answers the tunnel request of an https address with, means the proxy was reached but the
// service not through it.
#include "serviceprotocol.h"

#include <QNetworkProxy>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace proxycheck {

const int kTimeoutMs = 15000;

enum class Outcome {
    Works,              // the service answered through the proxy
    ProxyUnreachable,   // the proxy could not be reached, broke off or did not do its part in time
    LoginRefused,       // the proxy wants a login the settings do not hold, refuses theirs, or one not answered
    ServiceUnreachable, // the proxy was reached, the service not through it
    NoAnswer,           // no answer in time after the request went to the proxy
    Certificate         // the service's certificate through the proxy was refused
};

struct Result
{
    Outcome outcome = Outcome::Works;
    service::Failure failure; // None when an answer came
    int status = 0;           // of the answer that came, 0 when none did
    // What the user is shown: "I0050" with "成功", "E0154" (the proxy cannot be reached),
    // "E0155" (its login), "E0156" (the service through it: the address and the cause),
    // "E0157" (the seconds without an answer) or "E0150" (the service's certificate).
    service::FailureMessage message;
    bool works() const { return outcome == Outcome::Works; }
};

// Sends the HEAD to the service address through the proxy (set as the manager's own, so that
// nothing else of the program is touched). The reply is the manager's child.
QNetworkReply *start(QNetworkAccessManager &manager, const QNetworkProxy &proxy, const QUrl &service,
                     int timeoutMs = kTimeoutMs);
// What a finished reply of start() found, and the message for it.
Result read(QNetworkReply *reply);

} // namespace proxycheck
