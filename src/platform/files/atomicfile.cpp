#include "platform/files/atomicfile.h"

#include "platform/files/writecause.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace atomicfile {

namespace {

thread_local PlaceOnlyIf *t_placeGate = nullptr;

// Feeds the new file beside a target and puts it in place; every step keeps the error number
// of its failure.
class NewFile
{
public:
    explicit NewFile(const QString &target)
    {
        // A link is followed: the file it names is replaced, the link stays.
        const QFileInfo info(target);
        m_target = QFile::encodeName(info.isSymLink() && info.exists() ? info.canonicalFilePath() : target);
        m_part = QFile::encodeName(QFileInfo(QFile::decodeName(m_target)).absolutePath() + QStringLiteral("/.lumo-part-")
                                   + QUuid::createUuid().toString(QUuid::Id128));
        // The mode a new file gets (umask applied); a replaced file keeps its own.
        struct stat existing {};
        const bool replaces = ::stat(m_target.constData(), &existing) == 0 && S_ISREG(existing.st_mode);
        m_fd = ::open(m_part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0) {
            m_error = errno;
            return;
        }
        if (replaces)
            ::fchmod(m_fd, existing.st_mode & 07777);
    }
    ~NewFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_placed)
            ::unlink(m_part.constData());
    }
    NewFile(const NewFile &) = delete;
    NewFile &operator=(const NewFile &) = delete;

    bool ok() const { return m_error == 0; }
    int error() const { return m_error; }

    bool append(const char *data, qint64 size)
    {
        while (ok() && size > 0) {
            const ssize_t n = ::write(m_fd, data, size_t(size));
            if (n < 0) {
                if (errno != EINTR)
                    m_error = errno;
                continue;
            }
            if (n == 0) {
                m_error = ENOSPC;
                break;
            }
            data += n;
            size -= n;
        }
        return ok();
    }

    // The bytes reach the disk and the file is closed before it takes the target's name: a
    // full disk that shows only at the flush or the close never leaves a cut file in place.
    bool place()
    {
        if (!ok())
            return false;
        if (::fsync(m_fd) != 0 && errno != EINVAL) {
            m_error = errno;
            return false;
        }
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0) {
            m_error = errno;
            return false;
        }
        if (t_placeGate && !t_placeGate->allowed()) {
            m_error = ECANCELED;
            return false;
        }
        if (::rename(m_part.constData(), m_target.constData()) != 0) {
            m_error = errno;
            return false;
        }
        m_placed = true;
        return true;
    }

private:
    QByteArray m_target;
    QByteArray m_part;
    int m_fd = -1;
    int m_error = 0;
    bool m_placed = false;
};

bool finish(const QString &path, bool placed, int error, int *savedErrno)
{
    if (placed) {
        writecause::forgetFailure(path);
        if (savedErrno)
            *savedErrno = 0;
        return true;
    }
    writecause::noteFailure(path, error);
    if (savedErrno)
        *savedErrno = error;
    return false;
}

} // namespace

PlaceOnlyIf::PlaceOnlyIf(std::function<bool()> allowed) : m_allowed(std::move(allowed)), m_outer(t_placeGate)
{
    t_placeGate = this;
}

PlaceOnlyIf::~PlaceOnlyIf()
{
    t_placeGate = m_outer;
}

bool write(const QString &path, const QByteArray &data, int *savedErrno)
{
    if (path.isEmpty() || QFileInfo(path).isDir())
        return finish(path, false, EISDIR, savedErrno);
    NewFile file(path);
    const bool placed = file.append(data.constData(), data.size()) && file.place();
    return finish(path, placed, file.error(), savedErrno);
}

bool copy(const QString &source, const QString &target, int *savedErrno)
{
    // Opened without waiting (a FIFO in the source's place would block), read only when it is
    // a regular file.
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) {
        const int error = errno;
        writecause::noteFailure(source, error);
        if (savedErrno)
            *savedErrno = error;
        return false;
    }
    struct stat info {};
    if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(in);
        if (savedErrno)
            *savedErrno = EINVAL;
        return false;
    }
    ::fcntl(in, F_SETFL, ::fcntl(in, F_GETFL) & ~O_NONBLOCK);
    if (target.isEmpty() || QFileInfo(target).isDir()) {
        ::close(in);
        return finish(target, false, EISDIR, savedErrno);
    }
    NewFile file(target);
    char buffer[64 * 1024];
    int readError = 0;
    while (file.ok()) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            readError = errno;
            break;
        }
        if (n == 0)
            break;
        file.append(buffer, n);
    }
    ::close(in);
    if (readError != 0) {
        writecause::noteFailure(source, readError);
        if (savedErrno)
            *savedErrno = readError;
        return false;
    }
    const bool placed = file.place();
    return finish(target, placed, file.error(), savedErrno);
}

} // namespace atomicfile
