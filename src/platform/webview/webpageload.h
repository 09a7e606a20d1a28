#pragma once
// A web address shown in one of the program's windows (not a chart page, which is a local
// file). The load has a bounded wait, and a page that cannot be shown (no connection, no
// answer in time, an error status of the server) is replaced in the view by a short page in
// Chinese that names the cause and the address, with a "重试" button that opens the address
// again; the web engine's own error pages (in English) are switched off in the view. A link
// followed from the page, or a script's navigation, is watched the same way.
//
// The web engine tells only that a load failed, not why: the cause is asked of the address
// once more (a GET whose answer is dropped once its status line has come), within what is
// left of the same wait.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class WebAxWidget;

class WebPageLoad : public QObject
{
    Q_OBJECT
public:
    enum class State { Idle, Loading, Shown, Failed };

    // Watches the loads of view (and lives as long as it).
    explicit WebPageLoad(WebAxWidget *view);
    ~WebPageLoad() override;

    // Opens the address in the view; one that is not an http or https address fails at once.
    void open(const QUrl &address);

    State state() const { return m_state; }
    // The address of the last load (a link followed in the page included).
    QUrl address() const { return m_address; }
    // The cause the failure page names; empty unless Failed.
    QString cause() const { return m_cause; }

    int waitSeconds() const { return m_waitSeconds; }
    void setWaitSeconds(int seconds);
    // The wait of every WebPageLoad made from now on (30 s); returns the one before.
    static int setDefaultWaitSeconds(int seconds);
    static int defaultWaitSeconds();

    // The page shown in place of one that failed: the cause, the address and, for an http or
    // https address, a "重试" button that opens it again. Texts are written as text.
    static QString failurePage(const QString &cause, const QUrl &address);
    // The cause of an answer with this HTTP status ("服务器返回错误（404）").
    static QString statusCause(int status);
    // The cause of a wait that ended without an answer ("服务器在30秒内没有响应").
    static QString noAnswerCause(int seconds);

signals:
    void stateChanged(WebPageLoad::State state);

private:
    void begin(const QUrl &address);
    void onNavigation(const QUrl &url, bool typed, bool redirect);
    void onLoadFinished(bool ok);
    void askCause();
    void causeAnswered(QNetworkReply *reply);
    void waitOver();
    void markShown();
    void fail(const QString &cause);
    void dropProbe();
    void setState(State state);

    QPointer<WebAxWidget> m_view;
    QNetworkAccessManager *m_network = nullptr;
    QNetworkReply *m_probe = nullptr;
    int m_probeStatus = 0;
    QTimer m_wait;
    int m_waitSeconds = 30;
    int m_serial = 0;        // of the load under way: late answers of an earlier one change nothing
    bool m_engineFailed = false;
    bool m_checking = false; // the wait is over and the view is asked what it shows
    State m_state = State::Idle;
    QUrl m_address;          // as asked
    QUrl m_target;           // where the server sent it (redirects followed)
    QString m_cause;
};
