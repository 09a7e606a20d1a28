#include "platform/files/durablefile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace durablefile {

namespace {

void keep(int *savedErrno, int value)
{
    if (savedErrno)
        *savedErrno = value;
}

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// Closes fd on every way out.
class Fd
{
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    // close(2) with its result: a delayed write error shows here on some file systems.
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC; // a write that takes nothing: the disk has no room
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// A large copy goes to the disk while it is written, a stretch behind: the stretch just written
// is handed to the disk, and the one before it waited for. So the bytes copied so far are about
// the bytes on the disk (the final fsync has little left to do, instead of holding the caller for
// the whole file at the end), and the copy does not fill the system's memory with pages that wait
// to be written. Only a pace: whether the copy is on the disk is what the final fsync says.
constexpr qint64 kWriteBackStretch = 8 * 1024 * 1024;

void paceWriteBack(int fd, qint64 from, qint64 length)
{
    if (from >= kWriteBackStretch)
        ::sync_file_range(fd, from - kWriteBackStretch, kWriteBackStretch,
                          SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
    ::sync_file_range(fd, from, length, SYNC_FILE_RANGE_WRITE);
}

// What a LimitedFileSystemForTests in force makes of the calls below.
struct LimitedFileSystem
{
    int linkErrno = 0;
    int modeErrno = 0;
    std::function<void()> afterKeptCopy;
};
LimitedFileSystem *g_limited = nullptr;

int makeLink(const QString &path, const QString &linkPath)
{
    if (g_limited && g_limited->linkErrno) {
        errno = g_limited->linkErrno;
        return -1;
    }
    return ::link(native(path).constData(), native(linkPath).constData());
}

// Makes the file open as fd readable and writable by its owner only. A file system that keeps
// no modes of its own (vfat, exFAT: the mount gives every file its modes) refuses the change
// (EPERM, or ENOSYS and EOPNOTSUPP through FUSE): then the file is as private as the mount
// makes it. The owner is never refused so elsewhere, so only the file's owner goes on.
bool makePrivate(int fd)
{
    int result = 0;
    if (g_limited && g_limited->modeErrno) {
        errno = g_limited->modeErrno;
        result = -1;
    } else {
        result = ::fchmod(fd, 0600);
    }
    if (result == 0)
        return true;
    const int error = errno;
    struct stat st {};
    if ((error == EPERM || error == ENOSYS || error == EOPNOTSUPP) && ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid())
        return true;
    errno = error;
    return false;
}

// The copy's loop, from read into a new file at target.
qint64 copyInto(const Reader &read, qint64 total, const QString &target, const Progress &progress, int *savedErrno)
{
    Fd out(::open(native(target).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (out.get() < 0) {
        keep(savedErrno, errno);
        return kTargetFailed;
    }
    // A file that existed keeps its mode through O_CREAT: made private before the first byte.
    if (!makePrivate(out.get())) {
        keep(savedErrno, errno);
        return kTargetFailed;
    }
    qint64 done = 0;
    qint64 handedOver = 0; // bytes whose write to the disk has been started
    char buffer[4096];
    for (;;) {
        const qint64 n = read(buffer, qint64(sizeof buffer), done);
        if (n <= 0)
            break; // the end, or a read that failed: the count tells
        if (!writeAll(out.get(), buffer, n)) {
            keep(savedErrno, errno);
            return done;
        }
        done += n;
        if (done - handedOver >= kWriteBackStretch) {
            paceWriteBack(out.get(), handedOver, done - handedOver);
            handedOver = done;
        }
        if (progress)
            progress(done, total);
    }
    if (::fsync(out.get()) != 0 || !out.close()) {
        keep(savedErrno, errno);
        return kTargetFailed;
    }
    return done;
}

} // namespace

qint64 copy(const QString &source, const QString &target, const Progress &progress, int *savedErrno)
{
    keep(savedErrno, 0);
    // Never waits on a FIFO or a device named like a file: opened without blocking, then checked.
    Fd in(::open(native(source).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (in.get() < 0) {
        keep(savedErrno, errno);
        return kSourceFailed;
    }
    struct stat st {};
    if (::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        keep(savedErrno, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        return kSourceFailed;
    }
    ::fcntl(in.get(), F_SETFL, ::fcntl(in.get(), F_GETFL) & ~O_NONBLOCK);
    const int fd = in.get();
    const Reader read = [fd](char *buffer, qint64 size, qint64 offset) -> qint64 {
        for (;;) {
            const ssize_t n = ::pread(fd, buffer, size_t(size), off_t(offset));
            if (n >= 0 || errno != EINTR)
                return n;
        }
    };
    return copyInto(read, qint64(st.st_size), target, progress, savedErrno);
}

qint64 copy(const HeldFile &source, const QString &target, const Progress &progress, int *savedErrno)
{
    keep(savedErrno, 0);
    if (source.isNull()) {
        keep(savedErrno, EBADF);
        return kSourceFailed;
    }
    return copyInto(source.read, source.size, target, progress, savedErrno);
}

bool syncFile(const QString &path, int *savedErrno)
{
    Fd fd(::open(native(path).constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0 || ::fsync(fd.get()) != 0) {
        keep(savedErrno, errno);
        return false;
    }
    return true;
}

bool syncFolderOf(const QString &path, int *savedErrno)
{
    Fd fd(::open(native(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Some file systems refuse fsync on a folder (EINVAL): their renames need none.
    if (fd.get() < 0 || (::fsync(fd.get()) != 0 && errno != EINVAL)) {
        keep(savedErrno, errno);
        return false;
    }
    return true;
}

bool keepAs(const QString &path, const QString &keptPath, const HeldFile &held, int *savedErrno, bool *linked)
{
    keep(savedErrno, 0);
    if (linked)
        *linked = false;
    if (makeLink(path, keptPath) == 0) {
        if (linked)
            *linked = true;
        syncFolderOf(keptPath, savedErrno);
        return true;
    }
    if (errno == EEXIST) {
        keep(savedErrno, EEXIST);
        return false;
    }
    // No links here (some shared and removable file systems): a copy, whole before it gets the
    // name, read through the caller's handle where it holds one (so that its locks stay).
    const QString partial = keptPath + QStringLiteral(".partial");
    int copyErrno = 0;
    const qint64 size = held.isNull() ? QFileInfo(path).size() : held.size;
    const qint64 copied = held.isNull() ? copy(path, partial, Progress(), &copyErrno) : copy(held, partial, Progress(), &copyErrno);
    if (copied != size || ::rename(native(partial).constData(), native(keptPath).constData()) != 0) {
        keep(savedErrno, copied != size ? (copyErrno ? copyErrno : EIO) : errno);
        QFile::remove(partial);
        return false;
    }
    syncFolderOf(keptPath, savedErrno);
    if (g_limited && g_limited->afterKeptCopy)
        g_limited->afterKeptCopy();
    return true;
}

LimitedFileSystemForTests::LimitedFileSystemForTests(int linkErrno, int modeErrno, std::function<void()> afterKeptCopy)
{
    g_limited = new LimitedFileSystem{linkErrno, modeErrno, std::move(afterKeptCopy)};
}

LimitedFileSystemForTests::~LimitedFileSystemForTests()
{
    delete g_limited;
    g_limited = nullptr;
}

bool replaceByRename(const QString &from, const QString &to, int *savedErrno)
{
    keep(savedErrno, 0);
    if (::rename(native(from).constData(), native(to).constData()) != 0) {
        keep(savedErrno, errno);
        return false;
    }
    syncFolderOf(to, savedErrno);
    return true;
}

} // namespace durablefile
