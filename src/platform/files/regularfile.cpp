#include "platform/files/regularfile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace regularfile {

namespace {

Kind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return Kind::Regular;
    if (S_ISDIR(mode))
        return Kind::Folder;
    return Kind::Other;
}

} // namespace

Kind kindOf(const QString &path)
{
    struct stat st;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return Kind::Missing;
    return kindOfMode(st.st_mode);
}

Opened openForReading(QFile &file, const QString &path, QIODevice::OpenMode mode)
{
    switch (kindOf(path)) {
    case Kind::Regular: break;
    case Kind::Other: return Opened::NotRegular;
    case Kind::Folder:
    case Kind::Missing: return Opened::Failed;
    }
    // Opened without waiting: a FIFO put in the file's place meanwhile would otherwise block
    // the open until a writer came.
    int fd = -1;
    do {
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return Opened::Failed;
    struct stat st;
    const Kind kind = ::fstat(fd, &st) == 0 ? kindOfMode(st.st_mode) : Kind::Missing;
    if (kind != Kind::Regular) {
        ::close(fd);
        return kind == Kind::Other ? Opened::NotRegular : Opened::Failed;
    }
    // A regular file's reads never wait: the flag goes, and the file reads as any other.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        ::close(fd);
        return Opened::Failed;
    }
    file.setFileName(path);
    // Opening a descriptor read-only does not fail; were it to, the file's engine may hold the
    // descriptor already, so it is not closed here.
    return file.open(fd, mode | QIODevice::ReadOnly, QFileDevice::AutoCloseHandle) ? Opened::Ok : Opened::Failed;
}

} // namespace regularfile
