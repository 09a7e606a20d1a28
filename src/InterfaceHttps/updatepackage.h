#pragma once
// The update package: download (redirects followed up to a limit), checked unpacking into a
// folder of its own, and the installer's SHA-256 check before anything is started.
#include "serviceprotocol.h"

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace updatepackage {

struct Limits
{
    int maxEntries = 10000;
    qint64 maxEntrySize = 1024LL * 1024 * 1024;   // uncompressed bytes of one entry
    qint64 maxTotalSize = 2048LL * 1024 * 1024;   // uncompressed bytes of all entries
};

// Documents + "/LumoAnalyze Files/LumoAnaylze_Windows_UpdateInstaller.zip".
QString packagePath();
// Documents + "/LumoAnalyze Files/Update/": the package is unpacked here and nowhere else.
QString unpackFolder();

// Checks every entry first (no absolute path, no "..", no link, sizes within the limits)
// and only then unpacks into targetDir, which is emptied beforehand. A file keeps the
// execute bits its entry carries (archives made on a Unix system), and no other mode bit. False and *error when
// the archive is refused or cannot be read; nothing is unpacked then.
bool extractPackage(const QString &zipPath, const QString &targetDir, QString *error = nullptr,
                    const Limits &limits = Limits());
// Lower-case hex SHA-256 of a file; empty when it cannot be read.
QString sha256Of(const QString &path);
// True only when expected is a 64-digit hex digest equal to the file's digest.
bool digestMatches(const QString &path, const QString &expected);

} // namespace updatepackage

// Downloads one URL into a file. Redirects are followed (relative targets resolved) up to
// maxRedirects; every restart truncates the file. finished(true) after a complete download;
// finished(false) after an error, an HTTP error status, too many redirects, a pause of more
// than the idle limit, a reply cut short of its announced length, a package larger than a
// package may be or a file that could not be written, with the partial file removed;
// failure() and writeFailed() tell which.
class UpdateDownloader : public QObject
{
    Q_OBJECT
public:
    static const int MaxRedirects = 10;
    // An update package is an installer and its files: never near a gigabyte.
    static const qint64 DefaultMaxBytes = 1024LL * 1024 * 1024;
    static const int DefaultIdleMs = 30000;
    explicit UpdateDownloader(QObject *parent = nullptr);
    ~UpdateDownloader() override;

    bool start(const QUrl &url, const QString &path);
    void cancel(); // keeps the partial file
    bool isRunning() const { return m_file.isOpen(); }
    int redirectsFollowed() const { return m_redirects; }
    void setLimits(qint64 maxBytes, int idleMs) { m_limits = {idleMs, maxBytes, false}; }
    // What ended the last download that failed: the exchange's fault, or the package file
    // that could not be written (writeFailed(), the failure is None then).
    const service::Failure &failure() const { return m_failure; }
    bool writeFailed() const { return m_writeFailed; }
    // What ended the last download that failed, in the user's words ("服务器上没有这个更新包
    // （404）", "服务器返回错误（HTTP 500）", "服务器的证书已过期", "更新包文件无法写入", ...).
    QString failureCause() const;

signals:
    void progress(qint64 received, qint64 total);
    void finished(bool ok);

private slots:
    void readyRead();
    void replyFinished();

private:
    void request(const QUrl &url);

    QNetworkAccessManager *m_manager;
    QPointer<QNetworkReply> m_reply;
    QFile m_file;
    QUrl m_url;
    int m_redirects = 0;
    service::ReplyLimits m_limits{DefaultIdleMs, DefaultMaxBytes, false};
    service::Failure m_failure;
    bool m_writeFailed = false;
};
