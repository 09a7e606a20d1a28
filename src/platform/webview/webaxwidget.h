#pragma once
// The embedded browser of the chart pages. A chart page navigates it to a local HTML page
// and, once the page has loaded, runs one JavaScript statement in it. The view reports a
// finished load as NavigateComplete(url) followed by ProgressChange(100, 100), in that
// order and once per navigation, so that a page's slots
//     on_axWidget_NavigateComplete(QString)  -> set the page-loaded flag
//     on_axWidget_ProgressChange(int, int)   -> when equal and the flag is set: draw, clear
// (connected by object name, "axWidget") draw exactly once after every navigation.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QWebEngineView>

#include <functional>

class QWebEngineDownloadItem;

class WebAxWidget : public QWebEngineView
{
    Q_OBJECT
    // Kept for the pages that switch script alerts off before navigating. Script dialogs
    // (alert, confirm, prompt) are never shown as modal windows here: they are logged.
    Q_PROPERTY(bool DisplayAlerts READ displayAlerts WRITE setDisplayAlerts)
    Q_PROPERTY(QString control READ control WRITE setControl)

public:
    explicit WebAxWidget(QWidget *parent = nullptr);
    ~WebAxWidget() override;

    // Loads a page. A local path (or a "file:" address, however many slashes follow the
    // scheme) is opened as a local file; any other address is taken as it is.
    void navigate(const QString &location);
    void navigate(const QUrl &url);
    // The URL a location text is opened as (see navigate).
    static QUrl urlFromLocation(const QString &location);

    // Runs one statement in the loaded page. Before the current navigation has finished
    // loading (or after it failed) the statement is dropped and false is returned; the
    // draw that follows the load takes its place. The script's result is not waited for.
    bool execScript(const QString &script);
    // True from a successful load until the next navigation starts.
    bool isPageLoaded() const { return m_pageLoaded; }

    // A view standing in a scrolling column: with this on, the wheel alone scrolls the nearest
    // scroll area around the view and never reaches the page; the wheel with Ctrl still goes
    // to the page (a chart zooms with it). Off by default.
    void setWheelScrollsAround(bool on) { m_wheelScrollsAround = on; }
    bool wheelScrollsAround() const { return m_wheelScrollsAround; }

    // 保存 in a chart's toolbox: the chart library hands the picture it drew to the browser as
    // the download of a "data:image/png;base64,..." address. A view on a chart page (a local
    // file) takes such a download of its own page, never lets the engine save it, and hands the
    // picture's bytes, as the chart library made them, to the picture saver the program installs
    // once (chartpictureflow), with the name its page gave (setPictureName), else the one the
    // chart proposed. Downloads of a web page (not a local file) are left to whoever takes them;
    // the engine drops a download that nobody accepts.
    using PictureSaver = std::function<void(WebAxWidget *view, const QByteArray &picture, const QString &fileName)>;
    static void setPictureSaver(PictureSaver saver);
    // The file name 保存 proposes for the chart's picture (chartpicture::fileName: the chart's
    // title and the date or range it shows); a page sets it whenever it draws.
    void setPictureName(const QString &fileName) { m_pictureName = fileName; }
    QString pictureName() const { return m_pictureName; }
    // The most bytes the address of a picture may hold; a larger one is handed over as no
    // picture (the saver names it).
    static constexpr qint64 kLargestPictureAddress = 64LL * 1024 * 1024;
    // The PNG bytes of a "data:image/png;base64,..." address; empty for any other address or
    // one that is not whole base64.
    static QByteArray pictureOfAddress(const QUrl &address);

    bool displayAlerts() const { return m_displayAlerts; }
    void setDisplayAlerts(bool display) { m_displayAlerts = display; }
    // Forms name the browser control they host; this view is that control, so the name is
    // only remembered.
    QString control() const { return m_control; }
    bool setControl(const QString &control);

signals:
    void NavigateComplete(QString url);
    void ProgressChange(int progress, int progressMax);
    // The main frame is about to go to url: opened by the program (typed), a redirect of the
    // server, or anything else (a link followed in the page, a script, a reload).
    void mainFrameNavigation(QUrl url, bool typed, bool redirect);
    // The page handed over a picture of its chart (保存), before the saver has it.
    void pictureOffered(const QString &fileName);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onLoadStarted();
    void onLoadProgress(int progress);
    void onLoadFinished(bool ok);
    void onDownloadRequested(QWebEngineDownloadItem *download);

    bool m_pageLoaded = false;
    bool m_loading = false; // a navigation has started and its load is not reported yet
    bool m_displayAlerts = true;
    bool m_wheelScrollsAround = false;
    QString m_control;
    QString m_pictureName;
};
