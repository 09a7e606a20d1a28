#pragma once
// Tells whether a newer version exists and, on request, downloads the update package,
// unpacks it into a folder of its own and starts the installer, but only when the
// installer's SHA-256 matches the digest configured in login.ini. Every way the update can
// end without its installer running is told to the user; after a failed download, unpacking
// or digest check the dialog names the cause and its button ("重新下载") downloads again.
#include "app/borderdialog.h"

#include <QNetworkReply>
#include <QPoint>
#include <QString>
#include <functional>

class QLabel;
class QProgressBar;
class QTextEdit;
class QToolButton;
class UpdateDownloader;

class CheckUpdatePopForm : public BorderDialog
{
    Q_OBJECT
public:
    CheckUpdatePopForm(const QString &version, const QString &notes, QWidget *parent = nullptr);
    ~CheckUpdatePopForm() override;

    // Starting the installer; tests replace it. Returns whether the start succeeded.
    using Starter = std::function<bool(const QString &program)>;
    void setInstallerStarter(Starter starter) { m_starter = std::move(starter); }

    QLabel *lblInfo = nullptr;
    QTextEdit *tEdtUpdateContent = nullptr;
    QToolButton *BtnCheckVersion = nullptr;
    QLabel *lblGetVer = nullptr;
    QProgressBar *_progressBar = nullptr;
    QToolButton *btnClose = nullptr;
    QToolButton *btnMin = nullptr;

signals:
    void downloadResult(int retCode);
    // After the download: 1 installer started, 0 refused (digest), -1 unpacking failed,
    // -2 the installer could not be started (the user is told).
    void installResult(int retCode);
    void updateProgress(qlonglong received, qlonglong total);
    void error(QNetworkReply::NetworkError code);

private slots:
    void on_BtnCheckVersion_clicked();
    void on_btnClose_clicked();
    void on_btnMin_clicked();
    void downloadProgress(qint64 received, qint64 total);
    void downloadFinished(bool ok);
    void openUrl(const QString &url);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void doInit();
    void setData(const QUrl &url, const QString &path);
    void installDownloadedPackage();
    // Tells code's message (box and dialog text) and turns the button into "重新下载".
    void offerRetry(const QString &code, const QString &arg1 = QString());

    QString m_version;
    QString m_notes;
    QString m_packagePath;
    QString m_exeName;
    UpdateDownloader *m_downloader;
    Starter m_starter;
    bool m_dragging = false;
    QPoint m_dragOffset;
};
