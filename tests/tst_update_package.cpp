// The update package: archives are checked entry by entry before anything is unpacked,
// downloads follow a limited number of redirects, and the installer's digest is checked.
#include "testutil/testutil.h"

#include "InterfaceHttps/updatepackage.h"
#include "common/AppConfig.h"
#include "demoupdate.h"
#include "fixtures/netfixtures.h"
#include "fixtures/servicefaults.h"
#include "serviceemulator.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <memory>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace {

// Describes one member of a test archive. The default on the last field lets rows brace-initialise
// an entry with only a name and its bytes, which makes it a regular file.
struct Entry
{
    QString name;
    QByteArray data;
    // When set, the entry is stored as a symbolic link and data holds the link's target path
    // instead of file content.
    bool link = false;
};

// Builds an archive entry by entry, handing over the names exactly as the rows give them, so names
// that climb out of a folder or start at the root reach the archive. Returns false as soon as the
// archive or an entry cannot be opened.
bool writeZip(const QString &path, const QList<Entry> &entries)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const Entry &e : entries) {
        QuaZipNewInfo info(e.name);
        // The upper 16 bits of a zip entry's external attributes carry the Unix file mode. 0120777
        // is a symbolic link, giving 0xA1FF0000 after the shift; 0100644 is a regular file, giving
        // 0x81A40000. Without the shift the mode would not be seen as one.
        info.externalAttr = (e.link ? 0120777u : 0100644u) << 16;
        QuaZipFile f(&zip);
        if (!f.open(QIODevice::WriteOnly, info))
            return false;
        f.write(e.data);
        // QuaZip writes one entry at a time, so this one has to be closed before the next
        // iteration opens another.
        f.close();
    }
    zip.close();
    // Asked only after close(), because closing writes the central directory and can itself fail.
    return zip.getZipError() == 0;
}

} // namespace

// addColumn and QFETCH carry the list through Qt's meta-type system, which needs this declaration.
// It specialises a Qt template, so it stands outside the anonymous namespace and before the first
// use.
Q_DECLARE_METATYPE(QList<Entry>)

class TestUpdatePackage : public QObject
{
    Q_OBJECT
private:
    // Shared by the tests of this class and removed with the object. Tests keep apart by using
    // different file names, but the rows of one test reuse the same path and so meet what the row
    // before left there.
    QTemporaryDir dir;

private slots:
    void refusedArchives_data()
    {
        QTest::addColumn<QList<Entry>>("entries");
        const Entry good{QStringLiteral("setup/installer.exe"), QByteArray("MZ")};
        // The acceptable entry comes first on purpose: unpacking it before the second entry is
        // looked at would leave a file in the target and fail the last check of refusedArchives().
        QTest::newRow("parent entry") << QList<Entry>{good, {QStringLiteral("../evil.txt"), QByteArray("x")}};
        QTest::newRow("parent inside") << QList<Entry>{{QStringLiteral("a/../../evil.txt"), QByteArray("x")}, good};
        QTest::newRow("absolute") << QList<Entry>{{QStringLiteral("/tmp/evil.txt"), QByteArray("x")}};
        // A backslash separates folders on Windows but is an ordinary file name character on
        // Linux; the archive has to be refused on either.
        QTest::newRow("backslash parent") << QList<Entry>{{QStringLiteral("..\\evil.txt"), QByteArray("x")}};
        QTest::newRow("link") << QList<Entry>{good, {QStringLiteral("link"), QByteArray("/etc/passwd"), true}};
        // 5000 bytes exceed the 4096 set as maxEntrySize in refusedArchives(). The entries of the
        // other rows hold a few bytes, so this row alone meets that limit.
        QTest::newRow("too large") << QList<Entry>{{QStringLiteral("big.bin"), QByteArray(5000, 'a')}};
    }
    void refusedArchives()
    {
        QFETCH(QList<Entry>, entries);
        const QString zip = dir.filePath(QStringLiteral("refused.zip"));
        // Rows share one archive path, so the previous row's file is cleared before a new archive
        // is written.
        QFile::remove(zip);
        QVERIFY(writeZip(zip, entries));
        const QString target = dir.filePath(QStringLiteral("out-refused"));
        updatepackage::Limits limits;
        limits.maxEntrySize = 4096;
        QString error;
        QVERIFY(!updatepackage::extractPackage(zip, target, &error, limits));
        QVERIFY(!error.isEmpty());
        // Seen from out-refused, ../evil.txt lands directly in dir, which is where an escaped
        // entry would show up.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("evil.txt"))));
        // A refusal may leave the target missing or empty, but none of the archive's acceptable
        // entries may be in it.
        QVERIFY(QDir(target).isEmpty() || !QDir(target).exists());
    }

    void unpacksIntoItsOwnFolder()
    {
        const QString zip = dir.filePath(QStringLiteral("good.zip"));
        QVERIFY(writeZip(zip, {{QStringLiteral("LumoAnaylze_Windows_UpdateInstaller.exe"), QByteArray("installer")},
                               {QStringLiteral("doc/说明.txt"), QStringLiteral("更新").toUtf8()}}));
        const QString target = dir.filePath(QStringLiteral("Update"));
        QDir().mkpath(target);
        // A leftover from an earlier unpacking. Its absence at the end shows that extraction
        // replaces the folder's content and does not merge into it. It is closed first, since
        // Windows does not normally delete a file that is still open.
        QFile stale(target + QStringLiteral("/stale.txt"));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        QVERIFY(updatepackage::extractPackage(zip, target));
        QVERIFY(QFile::exists(target + QStringLiteral("/LumoAnaylze_Windows_UpdateInstaller.exe")));
        QVERIFY(QFile::exists(target + QStringLiteral("/doc/说明.txt")));
        QVERIFY(!QFile::exists(target + QStringLiteral("/stale.txt")));
    }

    void digest_data()
    {
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("matches");
        // Hashes the same nine bytes that digest() writes to its file, so the expected value is
        // computed and not copied in.
        const QString right = QString::fromLatin1(QCryptographicHash::hash("installer", QCryptographicHash::Sha256).toHex());
        QTest::newRow("right") << right << true;
        QTest::newRow("upper case") << right.toUpper() << true;
        // Has the full 64 hex digits, so length and alphabet are fine and only the comparison can
        // reject it.
        QTest::newRow("wrong") << QString(64, QLatin1Char('0')) << false;
        // An absent expected digest counts as a mismatch, not as a check to be skipped.
        QTest::newRow("empty setting") << QString() << false;
        // 63 of the 64 digits are right, so comparing only a common prefix would wrongly accept
        // it.
        QTest::newRow("truncated") << right.left(63) << false;
    }
    void digest()
    {
        QFETCH(QString, expected);
        QFETCH(bool, matches);
        const QString path = dir.filePath(QStringLiteral("installer.exe"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("installer");
        // Closing flushes the buffered bytes; digestMatches() opens the file by path and would
        // otherwise find it incomplete.
        f.close();
        QCOMPARE(updatepackage::digestMatches(path, expected), matches);
    }

    void download_data()
    {
        QTest::addColumn<int>("hops");
        QTest::addColumn<bool>("ok");
        // The rows sit on both sides of the redirect limit: ten are still followed, the eleventh
        // ends the download.
        QTest::newRow("direct") << 0 << true;
        QTest::newRow("ten redirects") << 10 << true;
        QTest::newRow("eleven redirects") << 11 << false;
    }
    void download()
    {
        QFETCH(int, hops);
        QFETCH(bool, ok);
        emulator::ServiceEmulator emu;
        QVERIFY(emu.listen(0));
        emu.setStaticFile(QStringLiteral("/anaylzeupdate/pkg.zip"), QByteArray(100000, 'z'));
        // Builds a chain whose last link points at the package. With 10 hops, /hop0 leads to /hop1
        // and so on until /hop9 leads to the package, which makes ten redirects. With 0 the loop
        // adds nothing and the package is requested directly.
        for (int i = 0; i < hops; ++i)
            emu.setRedirect(QStringLiteral("/hop%1").arg(i),
                            i + 1 < hops ? QStringLiteral("/hop%1").arg(i + 1) : QStringLiteral("/anaylzeupdate/pkg.zip"));
        const QString start = hops ? QStringLiteral("/hop0") : QStringLiteral("/anaylzeupdate/pkg.zip");
        const QString path = dir.filePath(QStringLiteral("download.zip"));
        UpdateDownloader downloader;
        // The spy is attached before start() so that an early finished signal is not missed.
        QSignalSpy done(&downloader, &UpdateDownloader::finished);
        QVERIFY(downloader.start(QUrl(emu.baseUrl() + start), path));
        QVERIFY(done.wait(10000));
        QCOMPARE(done.at(0).at(0).toBool(), ok);
        // QFileInfo reports size 0 for a file that does not exist, so the existence check below is
        // what tells a removed file from an empty one. When the rows run in order, the eleventh
        // redirect also has to clear the file that the ten-redirect row left.
        QCOMPARE(QFileInfo(path).size(), ok ? 100000 : 0);
        QCOMPARE(QFile::exists(path), ok);
    }

    // A package is bounded by what a package may be, announced or not, and a download that
    // stands still longer than the idle limit ends; the partial file goes either way.
    void downloadBounds_data()
    {
        // The enum values travel as int, which spares declaring them as meta-types;
        // downloadBounds() casts them back.
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("failure");
        QTest::newRow("within the bound") << int(emulator::Fault::None) << 50000 << int(service::Fault::None);
        QTest::newRow("announced past the bound") << int(emulator::Fault::None) << 200000 << int(service::Fault::TooLarge);
        QTest::newRow("growing past the bound") << int(emulator::Fault::Oversize) << 50000 << int(service::Fault::TooLarge);
        QTest::newRow("standing still") << int(emulator::Fault::NoAnswer) << 50000 << int(service::Fault::Timeout);
    }
    void downloadBounds()
    {
        QFETCH(int, fault);
        QFETCH(int, size);
        QFETCH(int, failure);
        emulator::ServiceEmulator emu;
        QVERIFY(emu.listen(0));
        emu.setStaticFile(QStringLiteral("/anaylzeupdate/pkg.zip"), QByteArray(size, 'z'));
        emulator::Fault f;
        f.kind = emulator::Fault::Kind(fault);
        // With no length declared, the row that grows past the bound can only be stopped by
        // counting the bytes as they arrive.
        f.declareLength = false;
        f.oversizeBytes = 10 * 1024 * 1024;
        emu.setFault(QStringLiteral("/anaylzeupdate/pkg.zip"), f);
        const QString path = dir.filePath(QStringLiteral("bounded.zip"));
        UpdateDownloader downloader;
        // The first value bounds the package in bytes: 50000 fits, 200000 does not. The second is
        // the idle limit, short enough for the standing-still row to end within the 5000 ms wait.
        downloader.setLimits(100000, 300);
        QSignalSpy done(&downloader, &UpdateDownloader::finished);
        QVERIFY(downloader.start(QUrl(emu.baseUrl() + QStringLiteral("/anaylzeupdate/pkg.zip")), path));
        QVERIFY(done.wait(5000));
        const bool ok = failure == int(service::Fault::None);
        QCOMPARE(done.at(0).at(0).toBool(), ok);
        QCOMPARE(int(downloader.failure().fault), failure);
        QCOMPARE(QFile::exists(path), ok);
    }

    // The demo run's offer: a newer version, a package at the staged download address that
    // unpacks through the same checks, and the digest the demo's login.ini is given.
    void demoUpdateOffered()
    {
        emulator::ServiceEmulator emu;
        QVERIFY(emu.loadFixtures());
        QVERIFY(emu.listen(0));
        const QString digest = emulator::offerDemoUpdate(emu, QStringLiteral("2.11.0"));
        // The offered version has to be the first element of the versions list.
        QCOMPARE(emu.fixtureValue(QStringLiteral("versions")).value(QStringLiteral("versions")).toArray().first()
                     .toObject().value(QStringLiteral("version")).toString(), QStringLiteral("2.11.0"));
        const QString path = dir.filePath(QStringLiteral("demo-update.zip"));
        UpdateDownloader downloader;
        QSignalSpy done(&downloader, &UpdateDownloader::finished);
        QVERIFY(downloader.start(QUrl(emu.baseUrl() + QStringLiteral("/anaylzeupdate/LumoAnaylze_Windows_UpdateInstaller.zip")), path));
        QVERIFY(done.wait(10000));
        QVERIFY(done.at(0).at(0).toBool());
        // The digest covers the downloaded zip, not the installer inside it.
        QVERIFY(updatepackage::digestMatches(path, digest));
        const QString target = dir.filePath(QStringLiteral("DemoUpdate"));
        QDir().mkpath(target);
        QString why;
        QVERIFY2(updatepackage::extractPackage(path, target, &why), qPrintable(why));
        QFile installer(target + QStringLiteral("/LumoAnaylze_Windows_UpdateInstaller.exe"));
        QVERIFY(installer.open(QIODevice::ReadOnly));
        // Despite its .exe name, the demo's installer is a shell script, recognised here by its
        // first line.
        QVERIFY(installer.readAll().startsWith("#!/bin/sh\n"));
    }

    // A download that fails says why in the user's words: a package the server does not
    // have, another error status, a certificate that is not trusted (directly and through a
    // proxy's tunnel), nothing listening. No partial file stays.
    void downloadFailureCauses_data()
    {
        // The key is matched by its words in downloadFailureCauses(): a leading http carries a
        // status, and "expired, tunnel" selects both the certificate and the proxy.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("cause");
        QTest::newRow("no such package") << "missing" << QStringLiteral("服务器上没有这个更新包（404）");
        QTest::newRow("status 500") << "http500" << QStringLiteral("服务器返回错误（HTTP 500）");
        QTest::newRow("status 503") << "http503" << QStringLiteral("服务器返回错误（HTTP 503）");
        QTest::newRow("self-signed certificate") << "self-signed" << QStringLiteral("服务器的证书不受信任（自签名证书）");
        QTest::newRow("expired certificate through a tunnel") << "expired, tunnel" << QStringLiteral("服务器的证书已过期");
        QTest::newRow("nothing listening") << "refused" << QStringLiteral("服务器拒绝连接");
        QTest::newRow("TLS handshake cut off") << "cut" << QStringLiteral("与服务器的安全连接（TLS）在建立时被中断");
    }
    void downloadFailureCauses()
    {
        QFETCH(QString, how);
        QFETCH(QString, cause);
        emulator::ServiceEmulator emu;
        QVERIFY(emu.listen(0));
        const QString file = QStringLiteral("/anaylzeupdate/pkg.zip");
        emu.setStaticFile(file, QByteArray(1000, 'z'));
        if (how.startsWith(QLatin1String("http"))) {
            emulator::Fault f;
            f.kind = emulator::Fault::Http500;
            // The digits after the four letters become the status, so "http503" answers 503
            // although the fault kind is named Http500.
            f.status = how.mid(4).toInt();
            emu.setFault(file, f);
        }
        QUrl url(emu.baseUrl() + (how == QLatin1String("missing") ? QStringLiteral("/anaylzeupdate/none.zip") : file));
        std::unique_ptr<netfixtures::Certificates> certs;
        std::unique_ptr<netfixtures::TlsFront> front;
        netfixtures::TestProxy proxy;
        if (how.contains(QLatin1String("self-signed")) || how.contains(QLatin1String("expired")) || how == QLatin1String("cut")) {
            certs.reset(new netfixtures::Certificates);
            // Where the certificates cannot be made the row is skipped with the reason, not
            // failed.
            if (!certs->ready())
                QSKIP(qPrintable(certs->error()));
            // The cut row also gets the self-signed certificate, but its handshake is broken off,
            // so a different cause is expected.
            front.reset(new netfixtures::TlsFront(certs->make(how.contains(QLatin1String("expired"))
                                                                  ? netfixtures::Certificates::Expired
                                                                  : netfixtures::Certificates::SelfSigned),
                                                  emu.port()));
            front->cutHandshake = how == QLatin1String("cut");
            url = QUrl(front->url(file));
        }
        // Holds the test root for the rest of the function when certificates are in use, and stays
        // null otherwise.
        std::unique_ptr<netfixtures::TrustedRoot> root(certs ? new netfixtures::TrustedRoot(certs->root()) : nullptr);
        // Only the port changes; host and path remain those of the running emulator.
        if (how == QLatin1String("refused"))
            url.setPort(QUrl(servicefaults::deadUrl()).port());
        const QString path = dir.filePath(QStringLiteral("failed.zip"));
        // Through a tunnel: the proxy the settings put in use.
        const auto noProxy = qScopeGuard([] { QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy)); });
        // The application proxy is process-wide. The guard above resets it on every way out,
        // including the early return of a failed QVERIFY, so later tests do not inherit it.
        if (how.contains(QLatin1String("tunnel")))
            QNetworkProxy::setApplicationProxy(proxy.proxy());
        UpdateDownloader downloader;
        QSignalSpy done(&downloader, &UpdateDownloader::finished);
        QVERIFY(downloader.start(url, path));
        QVERIFY(done.wait(5000));
        QVERIFY(!done.at(0).at(0).toBool());
        QCOMPARE(downloader.failureCause(), cause);
        QVERIFY(!QFile::exists(path));
        // Shows that the tunnel row really went through the proxy, exactly once, and that the
        // other rows did not touch it.
        QCOMPARE(proxy.connects.size(), how.contains(QLatin1String("tunnel")) ? 1 : 0);
    }

    // A package sent in chunks is whole with its chunks, whatever length stands beside them.
    void chunkedDownload()
    {
        netfixtures::ScriptedServer server;
        // Each chunk announces its size in hex: 3e8 is 1000, so ten chunks make a body of 10000
        // bytes.
        QByteArray chunks;
        for (int i = 0; i < 10; ++i)
            chunks += "3e8\r\n" + QByteArray(1000, char('a' + i)) + "\r\n";
        // Transfer-Encoding takes precedence over Content-Length in HTTP, so the 999999 must
        // neither fail the download nor keep it waiting. The zero-sized chunk ends the body.
        server.answer = "HTTP/1.1 200 OK\r\nContent-Length: 999999\r\nTransfer-Encoding: chunked\r\n\r\n" + chunks + "0\r\n\r\n";
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        const QString path = dir.filePath(QStringLiteral("chunked.zip"));
        UpdateDownloader downloader;
        QSignalSpy done(&downloader, &UpdateDownloader::finished);
        QVERIFY(downloader.start(QUrl(server.url(QStringLiteral("/pkg.zip"))), path));
        QVERIFY(done.wait(5000));
        QVERIFY2(done.at(0).at(0).toBool(), qPrintable(downloader.failureCause()));
        // Counts the payload alone; chunk sizes and line ends must not reach the file.
        QCOMPARE(QFileInfo(path).size(), 10000);
    }

    // Requests a path the emulator was given no file for. The downloader still has to emit
    // finished, with false, and leave nothing at the destination.
    void downloadErrorRemovesPartialFile()
    {
        emulator::ServiceEmulator emu;
        QVERIFY(emu.listen(0));
        const QString path = dir.filePath(QStringLiteral("missing.zip"));
        UpdateDownloader downloader;
        QSignalSpy done(&downloader, &UpdateDownloader::finished);
        QVERIFY(downloader.start(QUrl(emu.baseUrl() + QStringLiteral("/anaylzeupdate/none.zip")), path));
        QVERIFY(done.wait(5000));
        QVERIFY(!done.at(0).at(0).toBool());
        QVERIFY(!QFile::exists(path));
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so its moc output has to be included after
// it, or the meta-object code is not built.
LUMO_TEST_GUILESS_MAIN(TestUpdatePackage)
#include "tst_update_package.moc"
