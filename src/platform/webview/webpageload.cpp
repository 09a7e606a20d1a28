/*
 * Follows one web page load in a view to one of two ends, shown or failed, and puts a failure page
 * with a cause in the view when it fails. A load starts through open() or through a link followed
 * in the page, and both go through begin(), which resets the state and starts the wait timer. When
 * the engine reports a failure, a separate network request to the same address finds the cause.
 * When the timer fires first, the view is asked which address it shows. Late answers are sorted
 * out by the state, the serial number and the current probe pointer.
 */
#include "webpageload.h"

#include "webaxwidget.h"

#include "common/Logger.h"
#include "common/constants.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QWebEnginePage>
#include <QWebEngineSettings>

namespace {

// Copied by each object when it is constructed; a later change does not reach objects that already
// exist.
int g_defaultWaitSeconds = 30;

// How long the view may take to say what it shows once the wait is over.
const int kCheckMs = 2000;

// Addresses such as "file:" or "data:" fail this test, which also keeps the failure page's own
// navigation from counting as a new load.
bool isWebAddress(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty()
           && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

QString cannotShowCause() { return QStringLiteral("服务器有应答，但此窗口无法显示该网址的内容"); }

// Reached when the probe ended without a status of 200 or more, so the error describes the
// connection and not the server's reply.
QString networkCause(QNetworkReply::NetworkError error, int waitSeconds)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("无法连接到服务器");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("找不到服务器");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("服务器断开了连接，没有应答");
    case QNetworkReply::TimeoutError:
        return WebPageLoad::noAnswerCause(waitSeconds);
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("无法与服务器建立安全连接");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        return QStringLiteral("无法连接到代理服务器");
    case QNetworkReply::ProtocolFailure:
        return QStringLiteral("服务器的应答无法识别");
    default:
        return QStringLiteral("无法打开此网址（网络错误 %1）").arg(int(error));
    }
}

} // namespace

WebPageLoad::WebPageLoad(WebAxWidget *view) : QObject(view), m_view(view), m_waitSeconds(g_defaultWaitSeconds)
{
    // A page that cannot be shown is said by this class, in Chinese.
    view->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    m_wait.setSingleShot(true);
    connect(&m_wait, &QTimer::timeout, this, &WebPageLoad::waitOver);
    connect(view, &WebAxWidget::mainFrameNavigation, this, &WebPageLoad::onNavigation);
    connect(view, &QWebEngineView::loadFinished, this, &WebPageLoad::onLoadFinished);
}

WebPageLoad::~WebPageLoad()
{
    dropProbe();
}

void WebPageLoad::setWaitSeconds(int seconds)
{
    // Zero or a negative number becomes 1 second. The running timer is not changed; the next
    // begin() uses the new value.
    m_waitSeconds = qMax(1, seconds);
}

int WebPageLoad::setDefaultWaitSeconds(int seconds)
{
    // The former value is returned so that a caller can put it back.
    const int before = g_defaultWaitSeconds;
    g_defaultWaitSeconds = qMax(1, seconds);
    return before;
}

int WebPageLoad::defaultWaitSeconds() { return g_defaultWaitSeconds; }

QString WebPageLoad::statusCause(int status) { return QStringLiteral("服务器返回错误（%1）").arg(status); }

QString WebPageLoad::noAnswerCause(int seconds) { return QStringLiteral("服务器在%1秒内没有响应").arg(seconds); }

QString WebPageLoad::failurePage(const QString &cause, const QUrl &address)
{
    const QString shown = address.isEmpty() ? QStringLiteral("（未设置）") : address.toDisplayString();
    QString retry;
    // The retry link is an ordinary link: following it arrives in onNavigation as neither typed
    // nor redirect and starts a new load there. An address that cannot be opened gets no link.
    if (isWebAddress(address))
        retry = QStringLiteral("<p><a id=\"retry\" href=\"%1\">重试</a></p>\n")
                    .arg(QString::fromLatin1(address.toEncoded()).toHtmlEscaped());
    return QStringLiteral(
               "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n<title>无法打开网页</title>\n"
               "<style>\n"
               "body { margin: 0; padding: 48px 56px; background: #fff; color: #333;"
               " font-family: \"微软雅黑\", \"Microsoft YaHei\", \"Noto Sans CJK SC\", sans-serif; }\n"
               "h1 { font-size: 22px; font-weight: normal; margin: 0 0 20px; }\n"
               "p { font-size: 15px; line-height: 1.8; margin: 0 0 12px; word-break: break-all; }\n"
               ".hint { color: #888; font-size: 13px; }\n"
               "#retry { display: inline-block; margin-top: 12px; padding: 6px 32px; border-radius: 3px;"
               " background: rgb(16, 142, 233); color: #fff; text-decoration: none; }\n"
               "#retry:hover { background: rgb(10, 120, 205); }\n"
               "</style>\n</head>\n<body>\n<h1>无法打开网页</h1>\n<p id=\"cause\">%1。</p>\n"
               "<p id=\"address\">网址：%2</p>\n"
               "<p class=\"hint\">请检查网络连接和代理设置，稍后再试。</p>\n%3</body>\n</html>\n")
        .arg(cause.toHtmlEscaped(), shown.toHtmlEscaped(), retry);
}

void WebPageLoad::open(const QUrl &address)
{
    // Comes before the address check so that a bad address also ends the previous load and its
    // probe before it fails.
    begin(address);
    if (!isWebAddress(address)) {
        fail(QStringLiteral("网址无效"));
        return;
    }
    if (m_view)
        m_view->navigate(address);
}

void WebPageLoad::begin(const QUrl &address)
{
    dropProbe();
    // A script answer or check timer left from an earlier load carries the old number and is
    // ignored.
    ++m_serial;
    m_address = address;
    m_target = address;
    m_engineFailed = false;
    m_checking = false;
    m_cause.clear();
    m_wait.start(m_waitSeconds * 1000);
    // Last, so that slots of stateChanged find the address, cause and timer of the new load
    // already set.
    setState(State::Loading);
}

void WebPageLoad::onNavigation(const QUrl &url, bool typed, bool redirect)
{
    // The failure page itself, and what the program opened through open(), are not new loads.
    if (!isWebAddress(url) || typed)
        return;
    if (redirect) {
        // The target follows the server's redirects, while m_address keeps the address first asked
        // for, which the failure page shows.
        if (m_state == State::Loading)
            m_target = url;
        return;
    }
    begin(url); // a link followed, a script's navigation, "重试"
}

void WebPageLoad::onLoadFinished(bool ok)
{
    if (m_state != State::Loading)
        return;
    if (ok) {
        markShown();
        return;
    }
    // Connection refused, an error status, ...: the engine does not say which.
    m_engineFailed = true;
    // The wait timer keeps running, so the load and the search for its cause share one time limit.
    askCause();
}

void WebPageLoad::askCause()
{
    dropProbe();
    m_probeStatus = 0;
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(m_target);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = m_network->get(request);
    m_probe = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Redirect statuses (3xx) are passed over because the request follows them. For a 404 the
        // status is stored first; the abort then ends the reply with a cancel error, and
        // causeAnswered uses the stored 404 instead.
        if (reply == m_probe && (status >= 400 || (status >= 200 && status < 300))) {
            m_probeStatus = status;
            // The status is all that is asked; the body is dropped once this signal is over.
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { causeAnswered(reply); });
}

void WebPageLoad::causeAnswered(QNetworkReply *reply)
{
    reply->deleteLater();
    // A reply that dropProbe has let go of, or that a newer probe has replaced, has no say in the
    // current load.
    if (reply != m_probe)
        return;
    m_probe = nullptr;
    if (m_state != State::Loading)
        return;
    const int status = m_probeStatus ? m_probeStatus : reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400) {
        fail(statusCause(status));
        return;
    }
    if (status >= 200) {
        // The address answers: the failed load may have been one that a newer load replaced,
        // which is still on its way. The wait decides.
        return;
    }
    fail(networkCause(reply->error(), m_waitSeconds));
}

void WebPageLoad::waitOver()
{
    if (m_state != State::Loading)
        return;
    // Noted before dropProbe clears it. After an engine failure, a probe still open means the
    // server gave no answer; a finished one means it answered but the view could not show the
    // page.
    const bool probing = m_probe != nullptr;
    dropProbe();
    if (m_engineFailed || !m_view) {
        fail(m_engineFailed && !probing ? cannotShowCause() : noAnswerCause(m_waitSeconds));
        return;
    }
    // The page may have come while some of its parts are still on their way: it stays. The
    // view shows it once its address is the one asked (or the server's redirect).
    m_checking = true;
    const int serial = m_serial;
    // The script's answer may come after this object is gone, hence the guarded pointer.
    QPointer<WebPageLoad> self(this);
    m_view->page()->runJavaScript(QStringLiteral("location.href"), [self, serial](const QVariant &href) {
        if (!self || serial != self->m_serial || !self->m_checking)
            return;
        self->m_checking = false;
        const QUrl shown(href.toString());
        // Fragments are ignored, so a page at "/a#top" counts as the "/a" that was asked for.
        if (shown.adjusted(QUrl::RemoveFragment) == self->m_target.adjusted(QUrl::RemoveFragment))
            self->markShown();
        else
            self->fail(noAnswerCause(self->m_waitSeconds));
    });
    // Whichever comes first, the script's answer or this timer, clears m_checking and decides; the
    // other then does nothing. With the default wait, a silent page fails after about 30 + 2
    // seconds.
    QTimer::singleShot(kCheckMs, this, [this, serial] {
        if (serial == m_serial && m_checking && m_state == State::Loading) {
            m_checking = false;
            fail(noAnswerCause(m_waitSeconds));
        }
    });
}

void WebPageLoad::markShown()
{
    m_wait.stop();
    dropProbe();
    m_checking = false;
    setState(State::Shown);
}

void WebPageLoad::fail(const QString &cause)
{
    m_wait.stop();
    dropProbe();
    m_checking = false;
    m_cause = cause;
    LOG_WRITE_LEVEL(LOG_WARN, LOG_TAG_PROCESS, "Web page not shown %s: %s", m_address.toDisplayString().toUtf8().constData(),
                    cause.toUtf8().constData());
    // The state changes before the view is stopped and given the failure page, so that load
    // reports caused by those two calls find it no longer Loading and are ignored.
    setState(State::Failed);
    if (m_view) {
        m_view->stop();
        m_view->setHtml(failurePage(cause, m_address));
    }
}

void WebPageLoad::dropProbe()
{
    QNetworkReply *reply = m_probe;
    // Cleared before abort(), which emits finished at once: causeAnswered then sees a reply that
    // is not the current probe and returns without judging it.
    m_probe = nullptr;
    if (reply) {
        reply->abort();
        reply->deleteLater();
    }
}

void WebPageLoad::setState(State state)
{
    // Starting over while still Loading emits nothing; slots hear of real changes only.
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}
