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
// goes again, once, through a CONNECT tunnel, whose login Qt's socket answers in any of
// those schemes; so the service still takes it once at most. What kept a request from the
// service is named (unreachableCause) where the network error alone does not say it.
#include <QByteArray>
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
    // Posts body to the request's URL. idleMs > 0 ends an exchange in which nothing moved for
    // that long (TimeoutError); the reply's whole deadline is bindReply's.
    ServiceReply(QNetworkAccessManager &manager, const QNetworkRequest &request, const QByteArray &body, int idleMs);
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
    // What kept the request from the service, in the user's words, when the exchange knows
    // more than its network error (a TLS handshake cut off, a proxy login that was missing,
    // refused or in a scheme that cannot be answered); empty otherwise. OfProxy: the cause
    // lies with the proxy.
    QString unreachableCause() const { return m_cause; }
    bool unreachableCauseOfProxy() const { return m_causeOfProxy; }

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
    enum class Framing { None, Length, Chunked, UntilClose };
    enum class ChunkStage { Size, Data, DataEnd, Trailer };

    friend class ConnectionPool;
    void chooseProxy();
    void openConnection();
    // A 407 of a forwarding proxy: true when the exchange goes on through a tunnel.
    bool answerProxyChallenge();
    void setCause(const QString &cause, bool ofProxy);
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
    // The login schemes a forwarding proxy asked for before the exchange went into a tunnel
    // (empty while none did).
    QStringList m_challengeSchemes;
    QString m_cause;
    bool m_causeOfProxy = false;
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
