#pragma once
// One exchange with the service over a connection of its own: the request is written once
// (with "Connection: close") and never again, whatever the connection does afterwards; only
// the user repeats a request. The reply reads the status line, the headers and a body framed
// by Content-Length, chunked or by the close of the connection, and tells apart what went
// wrong: no connection could be made (the request never went out), the connection was lost
// before any byte of the answer or before the whole of it, bytes came that are not HTTP
// (ProtocolFailure), no byte came in time. Clients handle it as any QNetworkReply: finished,
// readAll, error, the status attribute, the headers, readyRead, downloadProgress and
// metaDataChanged; the manager's finished signal follows as for its own replies.
//
// What the manager's replies did and the service depends on is kept: https over QSslSocket
// with the request's TLS configuration and the certificate checks of Qt (the sslErrors
// signals may ignore errors as for any reply), the proxy the program set (the manager's own,
// else the application's proxy factory: an HTTP proxy takes an http request in absolute form
// and tunnels an https one with CONNECT, a SOCKS5 proxy is the socket's), the manager's
// cookie jar, and at most six connections at a time to one host per manager; the others wait
// for their turn. No compression is offered, so a compressed answer is a bad answer.
//
// A forwarded request carries the proxy's credentials as Basic. A proxy that answers it
// itself with 407 and offers no Basic login (Digest, NTLM) has not passed it on: the request
// goes again, once, through a CONNECT tunnel; so the service still takes it once at most.
// The exchange asks for a tunnel itself and reads the proxy's answer: a status other than
// 2xx is the proxy's own (nothing of the request went out, and the status is named); a 407
// offering Basic is answered with the settings' login on a new connection, one offering only
// another scheme (Digest, NTLM) leaves the tunnel to Qt's socket, which answers those. What
// kept a request from the service is named (unreachableCause) where the network error alone
// does not say it.
//
// Most exchanges post a form; one that only asks whether the service answers (the proxy
// test) sends a HEAD, which changes nothing on the service and whose answer has no body.
#include "serviceprotocol.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslError>

class QAbstractSocket;
class QNetworkAccessManager;
class QTimer;

namespace service {

class ServiceReply : public QNetworkReply
{
    Q_OBJECT
public:
    // Posts body to the request's URL (or sends a HEAD, without a body, for HeadOperation).
    // idleMs > 0 ends an exchange in which nothing moved for that long (TimeoutError); the
    // reply's whole deadline is bindReply's.
    ServiceReply(QNetworkAccessManager &manager, const QNetworkRequest &request, const QByteArray &body, int idleMs,
                 QNetworkAccessManager::Operation operation = QNetworkAccessManager::PostOperation);
    ~ServiceReply() override;

    void abort() override;
    void close() override;
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    void ignoreSslErrors() override;

    // Whether any byte of the request was handed to the connection: a failure before that
    // leaves the service untouched.
    bool requestSent() const { return m_requestSent; }
    // The proxy the exchange goes through (NoProxy for a direct connection).
    QNetworkProxy proxyUsed() const { return m_proxy; }
    // Whether an HTTP proxy takes the request in absolute form and passes it on (an http
    // address), rather than a tunnel or SOCKS5 carrying it: its answers may be the proxy's own.
    bool forwardedByProxy() const { return m_forwardingProxy; }
    // What kept the request from the service, in the user's words, when the exchange knows
    // more than its network error (a TLS handshake cut off, a proxy login that was missing,
    // refused or in a scheme that cannot be answered); empty otherwise. Its proxy fault: which
    // part of the proxy's work it lies with (None when not the proxy's).
    QString unreachableCause() const { return m_cause; }
    ProxyFault unreachableProxyFault() const { return m_proxyFault; }
    // Whether the exchange was still waiting for its proxy when it ended: no connection to
    // the service had been made through a SOCKS5 proxy or an HTTP proxy's tunnel, or none
    // to a forwarding proxy itself. Nothing of the request had gone out then.
    bool waitingForProxy() const;
    // The time since the exchange began (its turn among the manager's connections came).
    qint64 elapsedMs() const { return m_clock.isValid() ? m_clock.elapsed() : 0; }

    // The most connections one manager keeps open to one host at a time.
    static const int MaxConnectionsPerHost = 6;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    void ignoreSslErrorsImplementation(const QList<QSslError> &errors) override;
    void setSslConfigurationImplementation(const QSslConfiguration &configuration) override;
    void sslConfigurationImplementation(QSslConfiguration &configuration) const override;

private slots:
    void begin();

private:
    enum class Stage { Waiting, Connecting, StatusLine, Headers, Body, Done };
    // Who opens an HTTP proxy's tunnel: none is used, the exchange itself (its CONNECT and the
    // proxy's answer read here), or Qt's socket (for a login scheme other than Basic).
    enum class Tunnel { None, Own, Socket };
    enum class Framing { None, Length, Chunked, UntilClose };
    enum class ChunkStage { Size, Data, DataEnd, Trailer };

    friend class ConnectionPool;
    void chooseProxy();
    void openConnection();
    // A 407 of a forwarding proxy: true when the exchange goes on through a tunnel.
    bool answerProxyChallenge();
    // The CONNECT of a tunnel of the exchange's own, and what the proxy answered it.
    void askForTunnel();
    void tunnelAnswered();
    // A new connection for the same exchange, nothing of the request having gone out.
    void reconnect();
    void setCause(const QString &cause, ProxyFault proxyFault);
    void connected();
    void socketReadable();
    void socketFailed();
    void parse();
    bool parseStatusLine();
    bool parseHeaders();
    void headersDone();
    bool parseBody();
    void takeBody(const QByteArray &bytes);
    void complete();
    void fail(QNetworkReply::NetworkError error, const QString &text);
    void end();
    void touch();
    void releaseSocket();

    QPointer<QNetworkAccessManager> m_manager;
    QByteArray m_requestBody;
    QString m_slotKey;
    bool m_holdsSlot = false;
    QNetworkProxy m_proxy;
    bool m_forwardingProxy = false; // an HTTP proxy takes the request in absolute form
    Tunnel m_tunnel = Tunnel::None;
    // The socket is connected, or connecting, to the proxy for a tunnel of the exchange's own
    // that is not open yet.
    bool m_tunnelOpening = false;
    bool m_tunnelBasic = false; // the CONNECT carries the settings' login as Basic
    // The login schemes a forwarding proxy asked for before the exchange went into a tunnel
    // (empty while none did).
    QStringList m_challengeSchemes;
    QString m_cause;
    ProxyFault m_proxyFault = ProxyFault::None;
    QNetworkAccessManager::Operation m_operation = QNetworkAccessManager::PostOperation;
    // The socket's connection is made: through a SOCKS5 proxy or a tunnel, to the service; to
    // a forwarding proxy, to the proxy.
    bool m_socketConnected = false;
    bool m_opened = false; // a connection was begun
    QElapsedTimer m_clock;
    QAbstractSocket *m_socket = nullptr;
    QTimer *m_idle = nullptr;
    int m_idleMs = 0;
    bool m_requestSent = false;
    bool m_anyByte = false;

    Stage m_stage = Stage::Waiting;
    QByteArray m_in;          // bytes come and not yet parsed
    qint64 m_headerBytes = 0; // of the status line and headers of the answer
    int m_status = 0;
    QByteArray m_reason;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    Framing m_framing = Framing::None;
    qint64 m_remaining = 0; // of a Content-Length body, or of the chunk being read
    qint64 m_total = -1;
    qint64 m_received = 0;
    ChunkStage m_chunkStage = ChunkStage::Size;

    QByteArray m_body; // the body come, from m_readPos on not yet read
    qint64 m_readPos = 0;

    bool m_ignoreAllSslErrors = false;
    QList<QSslError> m_ignoredSslErrors;
    QSslConfiguration m_sslConfiguration;
};

} // namespace service
