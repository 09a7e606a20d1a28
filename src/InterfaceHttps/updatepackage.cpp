/*
 * Downloads a ZIP package to disk, compares a file with a SHA-256 digest and unpacks an archive
 * into a folder. These three steps do not call one another, so their order is up to the caller.
 * Unpacking reads the archive's directory first and its data second, and its failures leave
 * through refuse(). The downloader writes replies into one open file: request() asks for one
 * address, readyRead() appends what comes, and replyFinished() follows a redirect or ends the run
 * with finished(). The file, redirect count and failure belong to one run, and start() resets
 * them.
 */
#include "updatepackage.h"

#include "common/Logger.h"
#include "common/Paths.h"
#include "common/constants.h"
#include "loginhousekeeping.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

namespace updatepackage {

QString packagePath()
{
    // The name is appended without a separator, so the data folder path has to end in one.
    return getDataFolderPath() + QStringLiteral("LumoAnaylze_Windows_UpdateInstaller.zip");
}

QString unpackFolder()
{
    return getDataFolderPath() + QStringLiteral("Update/");
}

namespace {

// Returns false in every case, so a failed check can log, report and leave in one return
// statement. error may be null; the reason is logged either way.
bool refuse(QString *error, const QString &why)
{
    if (error)
        *error = why;
    LOG_PROCESS("Error:%s", why.toUtf8().constData());
    return false;
}

// The execute bits an entry made on a Unix system carries (its mode is the upper half of
// the external attributes); nothing else of the mode is taken, never set-user-ID and the
// like. An archive made elsewhere carries none.
QFileDevice::Permissions executeBitsOf(const QuaZipFileInfo64 &info)
{
    // The upper byte of versionCreated names the system that made the entry, and 3 is Unix: 0x031E
    // >> 8 gives 3. A mode of 0755 then yields all the execute bits, 0644 none.
    const bool madeOnUnix = (info.versionCreated >> 8) == 3;
    const quint32 mode = madeOnUnix ? info.externalAttr >> 16 : 0;
    QFileDevice::Permissions bits;
    if (mode & 0100)
        bits |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
    if (mode & 0010)
        bits |= QFileDevice::ExeGroup;
    if (mode & 0001)
        bits |= QFileDevice::ExeOther;
    return bits;
}

// Backslashes count as separators, and ".." is refused only as a whole part: "a\..\b" fails,
// "a..b/c" passes. A colon is refused anywhere because it can name a drive on Windows.
bool safeEntryName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\'))
        || name.contains(QLatin1Char(':')) || name.contains(QChar(0)))
        return false;
    const QStringList parts = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    for (const QString &p : parts)
        if (p == QLatin1String(".."))
            return false;
    return true;
}

} // namespace

// A refusal in the first pass leaves the target untouched. One in the second pass can leave
// entries already unpacked, so the folder's content counts only when the result is true.
bool extractPackage(const QString &zipPath, const QString &targetDir, QString *error, const Limits &limits)
{
    QuaZip zip(zipPath);
    if (!zip.open(QuaZip::mdUnzip))
        return refuse(error, QStringLiteral("not a readable ZIP archive: ") + zipPath);
    // First pass: every entry is checked before anything is written.
    const QList<QuaZipFileInfo64> entries = zip.getFileInfoList64();
    // An archive without entries is valid; an empty list beside a nonzero count means that reading
    // the directory failed.
    if (entries.isEmpty() && zip.getEntriesCount() != 0)
        return refuse(error, QStringLiteral("the archive's directory cannot be read"));
    if (entries.size() > limits.maxEntries)
        return refuse(error, QStringLiteral("too many entries"));
    qint64 total = 0;
    for (const QuaZipFileInfo64 &e : entries) {
        if (!safeEntryName(e.name))
            return refuse(error, QStringLiteral("unsafe entry name: ") + e.name);
        // The mask keeps the file type of a Unix mode, and 0120000 is a symbolic link: 0120777 is
        // refused, while 0100644 gives 0100000 and passes.
        const quint32 mode = (e.externalAttr >> 16) & 0170000u;
        if (mode == 0120000u)
            return refuse(error, QStringLiteral("link entry: ") + e.name);
        // The size is unsigned in the archive; one beyond the range of qint64 turns negative and
        // would slip under the upper bound alone.
        if (qint64(e.uncompressedSize) > limits.maxEntrySize || qint64(e.uncompressedSize) < 0)
            return refuse(error, QStringLiteral("entry too large: ") + e.name);
        total += qint64(e.uncompressedSize);
        if (total > limits.maxTotalSize)
            return refuse(error, QStringLiteral("archive too large"));
    }
    QDir target(targetDir);
    if (target.exists())
        loginfiles::clearTempFolder(targetDir);
    else if (!QDir().mkpath(targetDir))
        return refuse(error, QStringLiteral("cannot create ") + targetDir);
    // A canonical path exists only for a folder that exists, so it is taken after mkpath. It has
    // links resolved and no trailing slash, as the prefix test below needs.
    const QString root = QFileInfo(targetDir).canonicalFilePath();

    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        const QString name = zip.getCurrentFileName().replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString out = QDir::cleanPath(root + QLatin1Char('/') + name);
        // The slash belongs to the test: with a root of /data/Update, the path /data/Update2/x
        // begins with the root but lies outside it. An entry resolving to the root itself, such as
        // "./", is refused too.
        if (!out.startsWith(root + QLatin1Char('/')))
            return refuse(error, QStringLiteral("entry outside the target: ") + name);
        if (name.endsWith(QLatin1Char('/'))) {
            QDir().mkpath(out);
            continue;
        }
        // An archive need not list a folder before the files in it.
        QDir().mkpath(QFileInfo(out).absolutePath());
        QuaZipFile in(&zip);
        if (!in.open(QIODevice::ReadOnly))
            return refuse(error, QStringLiteral("cannot read entry ") + name);
        QFile file(out);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return refuse(error, QStringLiteral("cannot write ") + out);
        qint64 written = 0;
        char buffer[65536];
        for (;;) {
            const qint64 n = in.read(buffer, sizeof buffer);
            if (n < 0)
                return refuse(error, QStringLiteral("damaged entry ") + name);
            if (n == 0)
                break;
            written += n;
            // The sizes of the directory may lie; the bytes really unpacked count.
            if (written > limits.maxEntrySize)
                return refuse(error, QStringLiteral("entry too large: ") + name);
            if (file.write(buffer, n) != n)
                return refuse(error, QStringLiteral("cannot write ") + out);
        }
        // A wrong checksum shows only when the entry is closed after its last byte, so the error
        // is asked for after close().
        in.close();
        if (in.getZipError() != UNZ_OK)
            return refuse(error, QStringLiteral("damaged entry ") + name);
        // An installer the archive marks executable stays executable.
        QuaZipFileInfo64 info;
        if (zip.getCurrentFileInfo(&info)) {
            const QFileDevice::Permissions exec = executeBitsOf(info);
            // The bits are added to the permissions the new file already has; without any, the
            // file is left alone.
            if (exec && !file.setPermissions(file.permissions() | exec))
                return refuse(error, QStringLiteral("cannot mark executable: ") + out);
        }
    }
    return true;
}

// Gives 64 lowercase hex digits, or an empty string when the file cannot be read. The file is
// hashed as a stream, not loaded whole.
QString sha256Of(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

bool digestMatches(const QString &path, const QString &expected)
{
    static const QRegularExpression hex64(QStringLiteral("^[0-9a-f]{64}$"));
    const QString want = expected.trimmed().toLower();
    // Without this check an empty expected digest would equal the empty result of sha256Of() for
    // an unreadable file.
    if (!hex64.match(want).hasMatch())
        return false;
    return sha256Of(path) == want;
}

} // namespace updatepackage

UpdateDownloader::UpdateDownloader(QObject *parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
{
}

UpdateDownloader::~UpdateDownloader()
{
    cancel();
}

// False means that nothing was begun and no finished signal follows. A file already at path is
// emptied as soon as it is opened, before any answer has come.
bool UpdateDownloader::start(const QUrl &url, const QString &path)
{
    if (isRunning() || path.isEmpty() || !url.isValid() || url.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    m_redirects = 0;
    m_failure = service::Failure();
    m_writeFailed = false;
    request(url);
    return true;
}

void UpdateDownloader::request(const QUrl &url)
{
    m_url = url;
    LOG_PROCESS("Param:%s", url.toString().toUtf8().constData());
    QNetworkRequest req(url);
    // Redirects are left to replyFinished(), which counts them and empties the file between two
    // answers.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // A download may take long, but never stand still longer than the idle limit, and a
    // package announced or come past its bound is ended at once.
    req.setTransferTimeout(m_limits.timeoutMs);
    // Through the proxy the settings use now, as every request of the service (also to this
    // machine, which Qt's own choice would take past it).
    m_manager->setProxy(service::proxyInUse());
    m_reply = m_manager->get(req);
    service::bindReply(m_reply, m_limits);
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdateDownloader::readyRead);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &UpdateDownloader::progress);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateDownloader::replyFinished);
}

void UpdateDownloader::cancel()
{
    if (m_reply) {
        // abort() emits the reply's finished signal, so the slots are disconnected first;
        // otherwise replyFinished() would report a failure for a cancelled run.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    if (m_file.isOpen())
        m_file.close();
}

void UpdateDownloader::readyRead()
{
    if (!m_file.isOpen() || !m_reply)
        return;
    const QByteArray bytes = m_reply->readAll();
    if (m_file.write(bytes) != bytes.size() && !m_writeFailed) {
        // A full disk or a lost folder: the download is of no use any more.
        m_writeFailed = true;
        LOG_PROCESS("Error:the package could not be written: %s", m_file.errorString().toUtf8().constData());
        m_reply->abort();
    }
}

void UpdateDownloader::replyFinished()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    reply->deleteLater();
    m_reply = nullptr;
    // Comes before the look at the reply's error, since the abort after a failed write leaves an
    // error there that would pass for a network fault.
    if (m_writeFailed) {
        m_file.close();
        m_file.remove();
        emit finished(false);
        return;
    }
    const QVariant target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (reply->error() == QNetworkReply::NoError && target.isValid()) {
        // The count rises before the comparison: with a maximum of 5, five redirects are followed
        // and the sixth ends the run.
        if (++m_redirects > MaxRedirects) {
            LOG_PROCESS("Error:%s", "too many redirects");
            m_failure.fault = service::Fault::HttpStatus;
            m_failure.detail = QStringLiteral("more than %1 redirects").arg(MaxRedirects);
            m_file.close();
            m_file.remove();
            emit finished(false);
            return;
        }
        // readyRead() may already have written the redirect's own body, which would otherwise
        // stand in front of the package.
        m_file.resize(0);
        m_file.seek(0);
        // A relative target is resolved against the address just asked, not the one given to
        // start().
        request(m_url.resolved(target.toUrl()));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        LOG_PROCESS("Error:%s", reply->errorString().toUtf8().constData());
        m_failure = service::transportFailure(reply);
        // When transportFailure() finds no fault, the reply's error is still recorded, so a failed
        // run does not end with an ok failure.
        if (m_failure.ok()) {
            m_failure.fault = service::Fault::HttpStatus;
            m_failure.detail = service::networkErrorName(reply->error());
            m_failure.status = service::httpStatusOf(reply);
        }
        service::logFailure(m_failure);
        m_file.close();
        m_file.remove();
        emit finished(false);
        return;
    }
    const QByteArray rest = reply->readAll();
    // Flushing brings out a write error that buffering would hide, and lets the size below count
    // every byte.
    m_writeFailed = m_file.write(rest) != rest.size() || !m_file.flush();
    // A package is whole only with every byte its reply announced (a chunked reply announces
    // none: its chunks frame it).
    const qint64 length = service::announcedLength(reply);
    // With 1000 bytes announced and 900 in the file the package is cut; a negative length means
    // none was announced and skips the test.
    const bool cut = length >= 0 && m_file.size() < length;
    if (m_writeFailed || cut) {
        if (cut) {
            m_failure.fault = service::Fault::ConnectionLost;
            m_failure.detail = QStringLiteral("%1 of %2 bytes came").arg(m_file.size()).arg(length);
            service::logFailure(m_failure);
        } else {
            LOG_PROCESS("Error:the package could not be written: %s", m_file.errorString().toUtf8().constData());
        }
        m_file.close();
        m_file.remove();
        emit finished(false);
        return;
    }
    m_file.close();
    emit finished(true);
}

QString UpdateDownloader::failureCause() const
{
    // Asked first because a write that fails in readyRead() leaves m_failure unset.
    if (m_writeFailed)
        return QStringLiteral("更新包文件无法写入");
    if (m_failure.fault == service::Fault::HttpStatus && m_failure.status == 404)
        return QStringLiteral("服务器上没有这个更新包（404）");
    return service::failureCause(m_failure);
}
