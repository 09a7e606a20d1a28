#include "webaxwidget.h"

#include "common/Logger.h"
#include "common/TextHelpers.h"
#include "common/constants.h"

#include <QAbstractScrollArea>
#include <QChildEvent>
#include <QCoreApplication>
#include <QDir>
#include <QWheelEvent>
#include <QWebEngineDownloadItem>
#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace {

// The chart pages run inside the program: their script dialogs must never block it with a
// modal window, and their script errors belong in the log, not on the console.
class WebAxPage : public QWebEnginePage
{
public:
    explicit WebAxPage(QObject *parent) : QWebEnginePage(parent) {}

protected:
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override
    {
        LOG_WRITE_LEVEL(LOG_INFO, LOG_TAG_PROCESS, "Page alert %s: %s", securityOrigin.toString().toUtf8().constData(),
                        msg.toUtf8().constData());
    }
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override
    {
        LOG_WRITE_LEVEL(LOG_INFO, LOG_TAG_PROCESS, "Page confirm %s: %s", securityOrigin.toString().toUtf8().constData(),
                        msg.toUtf8().constData());
        return false;
    }
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &, QString *) override
    {
        LOG_WRITE_LEVEL(LOG_INFO, LOG_TAG_PROCESS, "Page prompt %s: %s", securityOrigin.toString().toUtf8().constData(),
                        msg.toUtf8().constData());
        return false;
    }
    // Every navigation of the main frame is told (the address of a web page shown in a window
    // and the links followed from it are watched by WebPageLoad); each is allowed.
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (isMainFrame)
            if (auto *view = qobject_cast<WebAxWidget *>(parent()))
                emit view->mainFrameNavigation(url, type == NavigationTypeTyped, type == NavigationTypeRedirect);
        return true;
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override
    {
        if (level == InfoMessageLevel)
            return;
        LOG_WRITE_LEVEL(level == ErrorMessageLevel ? LOG_ERROR : LOG_WARN, LOG_TAG_PROCESS, "Page script %s:%d: %s",
                        sourceID.toUtf8().constData(), lineNumber, message.toUtf8().constData());
    }
};

WebAxWidget::PictureSaver &pictureSaver()
{
    static WebAxWidget::PictureSaver saver;
    return saver;
}

// What a name proposed by the page keeps: no folder, no control character.
QString plainFileName(QString name)
{
    name = fileNameText(name).trimmed();
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name.prepend(QStringLiteral("图表"));
    if (!name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        name += QStringLiteral(".png");
    return name;
}

} // namespace

void WebAxWidget::setPictureSaver(PictureSaver saver)
{
    pictureSaver() = std::move(saver);
}

QByteArray WebAxWidget::pictureOfAddress(const QUrl &address)
{
    static const QByteArray head("data:image/png;base64,");
    if (address.scheme() != QLatin1String("data"))
        return QByteArray();
    const QByteArray encoded = address.toEncoded();
    if (encoded.size() > kLargestPictureAddress || !encoded.startsWith(head))
        return QByteArray();
    const QByteArray base64 = QByteArray::fromPercentEncoding(encoded.mid(head.size()));
    const QByteArray::FromBase64Result png =
        QByteArray::fromBase64Encoding(base64, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    return png ? *png : QByteArray();
}

WebAxWidget::WebAxWidget(QWidget *parent) : QWebEngineView(parent)
{
    setObjectName(QStringLiteral("axWidget"));
    setPage(new WebAxPage(this));
    // A chart page has nothing to offer from a browser menu (back, reload, page source).
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(this, &QWebEngineView::loadStarted, this, &WebAxWidget::onLoadStarted);
    connect(this, &QWebEngineView::loadProgress, this, &WebAxWidget::onLoadProgress);
    connect(this, &QWebEngineView::loadFinished, this, &WebAxWidget::onLoadFinished);
    // Every view's page shares the profile: each view takes only the downloads of its own page.
    connect(page()->profile(), &QWebEngineProfile::downloadRequested, this, &WebAxWidget::onDownloadRequested);
}

WebAxWidget::~WebAxWidget() = default;

bool WebAxWidget::event(QEvent *e)
{
    // The page draws into a child widget that the engine creates (and may create again):
    // its input passes the filter below.
    if (e->type() == QEvent::ChildAdded) {
        QObject *child = static_cast<QChildEvent *>(e)->child();
        if (child && child->isWidgetType())
            child->installEventFilter(this);
    }
    return QWebEngineView::event(e);
}

bool WebAxWidget::eventFilter(QObject *watched, QEvent *e)
{
    if (m_wheelScrollsAround && e->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(e);
        if (!(wheel->modifiers() & Qt::ControlModifier)) {
            QWidget *around = parentWidget();
            while (around && !qobject_cast<QAbstractScrollArea *>(around))
                around = around->parentWidget();
            if (auto *area = qobject_cast<QAbstractScrollArea *>(around)) {
                QWidget *viewport = area->viewport();
                const QPointF at = viewport->mapFromGlobal(wheel->globalPosition().toPoint());
                QWheelEvent passed(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                                   wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source());
                QCoreApplication::sendEvent(viewport, &passed);
            }
            return true; // the page never sees it
        }
    }
    return QWebEngineView::eventFilter(watched, e);
}

QUrl WebAxWidget::urlFromLocation(const QString &location)
{
    if (location.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        // "file:///" followed by an absolute path gives four slashes on this system; the
        // path is what counts.
        const QUrl url(location, QUrl::TolerantMode);
        return QUrl::fromLocalFile(QDir::cleanPath(QLatin1Char('/') + url.path()));
    }
    const QUrl url(location, QUrl::StrictMode);
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(location);
}

void WebAxWidget::navigate(const QString &location)
{
    navigate(urlFromLocation(location));
}

void WebAxWidget::navigate(const QUrl &url)
{
    m_pageLoaded = false;
    load(url);
}

bool WebAxWidget::execScript(const QString &script)
{
    if (!m_pageLoaded) {
        LOG_WRITE_LEVEL(LOG_DEBUG, LOG_TAG_PROCESS, "Script dropped, page not loaded: %s", url().toString().toUtf8().constData());
        return false;
    }
    page()->runJavaScript(script);
    return true;
}

bool WebAxWidget::setControl(const QString &control)
{
    m_control = control;
    return true;
}

void WebAxWidget::onDownloadRequested(QWebEngineDownloadItem *download)
{
    if (!download || download->page() != page())
        return;
    // Only a chart page of ours hands over pictures; what a web page offers is not ours to take.
    if (!url().isLocalFile())
        return;
    if (download->state() != QWebEngineDownloadItem::DownloadRequested)
        return;
    const QUrl address = download->url();
    if (address.scheme() != QLatin1String("data")) {
        LOG_WRITE_LEVEL(LOG_WARN, LOG_TAG_PROCESS, "Page download dropped: %s", address.toString().left(200).toUtf8().constData());
        return; // not accepted: the engine drops it
    }
    // The engine saves nothing itself: the picture is in the address.
    download->cancel();
    const QByteArray picture = pictureOfAddress(address);
    const QString name = m_pictureName.isEmpty() ? plainFileName(download->downloadFileName()) : m_pictureName;
    LOG_WRITE_LEVEL(LOG_INFO, LOG_TAG_PROCESS, "Chart picture offered: %s, %lld bytes", name.toUtf8().constData(),
                    qint64(picture.size()));
    emit pictureOffered(name);
    if (pictureSaver())
        pictureSaver()(this, picture, name);
}

void WebAxWidget::onLoadStarted()
{
    m_pageLoaded = false;
    m_loading = true;
}

void WebAxWidget::onLoadProgress(int progress)
{
    // The end of a load is reported by onLoadFinished, after NavigateComplete.
    if (m_loading && progress < 100)
        emit ProgressChange(progress, 100);
}

void WebAxWidget::onLoadFinished(bool ok)
{
    if (!ok) {
        // A missing page leaves the chart area empty; an aborted load is followed by the
        // load that replaced it.
        LOG_WRITE_LEVEL(LOG_WARN, LOG_TAG_PROCESS, "Page not loaded: %s", url().toString().toUtf8().constData());
        return;
    }
    if (!m_loading)
        return; // one report per navigation
    m_loading = false;
    m_pageLoaded = true;
    emit NavigateComplete(url().toString());
    emit ProgressChange(100, 100);
}
