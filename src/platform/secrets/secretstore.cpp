/*
 * Seals and opens small byte strings with libsodium's secretbox, under one key kept in a file.
 * Sealing and opening both go through loadKey, which reads the key file again on each call and
 * creates it when there is none, so no key stays in memory between calls. The hex functions wrap
 * the byte functions for text files. The state shared between threads is the path override,
 * guarded by a mutex.
 */
#include "secretstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#include <sodium.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace secrets {

namespace {

QMutex g_mutex;
QString g_keyPath;

// Asks for one byte more than a key holds, so a file that is too long shows up: 33 bytes read
// differ from the 32 wanted, just as 31 do.
bool readKey(const QString &path, QByteArray *key)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *key = f.read(crypto_secretbox_KEYBYTES + 1);
    return key->size() == int(crypto_secretbox_KEYBYTES);
}

// Reads the key, creating it (exclusively, mode 0600) on first use.
bool loadKey(QByteArray *key, QString *error)
{
    if (sodium_init() < 0) {
        if (error)
            *error = QStringLiteral("libsodium cannot be initialised");
        return false;
    }
    const QString path = keyFilePath();
    if (readKey(path, key))
        return true;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray fresh(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    crypto_secretbox_keygen(reinterpret_cast<unsigned char *>(fresh.data()));
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL lets one creator win and leaves an existing file untouched. A key file of the wrong
    // length is therefore never replaced, and loadKey fails instead; replacing a key would make
    // everything sealed under it unreadable.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd >= 0) {
        const ssize_t written = ::write(fd, fresh.constData(), size_t(fresh.size()));
        ::fsync(fd);
        ::close(fd);
        if (written == fresh.size()) {
            *key = fresh;
            return true;
        }
        ::unlink(native.constData());
    } else if (errno == EEXIST && readKey(path, key)) {
        return true; // another process created it meanwhile
    }
    if (error)
        *error = QStringLiteral("the key file cannot be created: ") + path;
    return false;
}

} // namespace

QString keyFilePath()
{
    // The lock is released on return, before loadKey touches the file. The mutex is not recursive,
    // so code holding it must not call this.
    QMutexLocker lock(&g_mutex);
    if (!g_keyPath.isEmpty())
        return g_keyPath;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/LumoAnalyze/secret.key");
}

void setKeyFilePath(const QString &path)
{
    QMutexLocker lock(&g_mutex);
    // An empty path brings the default location back.
    g_keyPath = path;
}

QByteArray protect(const QByteArray &plain, QString *error)
{
    QByteArray key;
    if (!loadKey(&key, error))
        return QByteArray();
    // Nonce, tag and text lie in one buffer: 5 plain bytes give 24 + 16 + 5 = 45.
    QByteArray out(int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + plain.size(), Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(out.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char *>(plain.constData()),
                          quint64(plain.size()), nonce, reinterpret_cast<const unsigned char *>(key.constData()));
    sodium_memzero(key.data(), size_t(key.size()));
    return out;
}

bool unprotect(const QByteArray &sealed, QByteArray *plain)
{
    // Anything under 40 bytes fails here, before a key is read or created.
    if (sealed.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return false;
    QByteArray key;
    if (!loadKey(&key, nullptr))
        return false;
    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData());
    QByteArray out(sealed.size() - int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES), Qt::Uninitialized);
    const int rc = crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(out.data()), nonce + crypto_secretbox_NONCEBYTES,
                                              quint64(sealed.size()) - crypto_secretbox_NONCEBYTES, nonce,
                                              reinterpret_cast<const unsigned char *>(key.constData()));
    sodium_memzero(key.data(), size_t(key.size()));
    if (rc != 0)
        return false;
    *plain = out;
    return true;
}

QString protectToHex(const QString &text)
{
    if (text.isEmpty())
        return QString();
    return QString::fromLatin1(protect(text.toUtf8()).toHex());
}

QString unprotectFromHex(const QString &hex)
{
    if (hex.isEmpty())
        return QString();
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    QByteArray plain;
    // A short older value such as "6162" decodes to 2 bytes, fails the length check and comes back
    // as "ab".
    if (unprotect(bytes, &plain))
        return QString::fromUtf8(plain);
    return QString::fromLatin1(bytes);
}

} // namespace secrets
