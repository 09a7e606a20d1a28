#include "platform/files/writecause.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <sys/statvfs.h>
#include <unistd.h>

namespace writecause {

namespace {

// Below this much free space a file system counts as full whatever was to be written: the
// file's own blocks and its folder's entry need some room.
constexpr qint64 kLeastRoom = 64 * 1024;

QString nativeFolderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

} // namespace

Cause fromErrno(int error)
{
    switch (error) {
    case EROFS:
    case EACCES:
    case EPERM:
        return Cause::ReadOnly;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return Cause::DiskFull;
    case ETXTBSY:
    case EBUSY:
        return Cause::InUse;
    case ENOENT:
    case ENOTDIR:
        return Cause::NoFolder;
    default:
        return Cause::None;
    }
}

bool openInOfficeProgram(const QString &path)
{
    const QFileInfo info(path);
    const QDir folder = info.absoluteDir();
    const QString name = info.fileName();
    if (name.isEmpty())
        return false;
    // LibreOffice keeps ".~lock.<name>#" beside a document it edits; Office keeps "~$" and the
    // name, without its first two characters when the name is long.
    const QStringList locks{QStringLiteral(".~lock.%1#").arg(name), QStringLiteral("~$%1").arg(name),
                            QStringLiteral("~$%1").arg(name.mid(2))};
    for (const QString &lock : locks) {
        if (QFileInfo::exists(folder.filePath(lock)))
            return true;
    }
    return false;
}

Cause diagnose(const QString &path, qint64 bytesNeeded, int savedErrno)
{
    const Cause named = fromErrno(savedErrno);
    // A missing folder is only believed when the folder really is missing: ENOENT also comes
    // from a file removed under the writer.
    if (named != Cause::None && named != Cause::NoFolder)
        return named;

    const QString folder = nativeFolderOf(path);
    if (!QFileInfo(folder).isDir())
        return Cause::NoFolder;
    if (openInOfficeProgram(path))
        return Cause::InUse;

    struct statvfs fs {};
    const QByteArray nativeFolder = QFile::encodeName(folder);
    if (::statvfs(nativeFolder.constData(), &fs) == 0) {
        if (fs.f_flag & ST_RDONLY)
            return Cause::ReadOnly;
        const qint64 free = qint64(fs.f_bavail) * qint64(fs.f_frsize);
        if (free < qMax(bytesNeeded, kLeastRoom))
            return Cause::DiskFull;
    }
    if (::access(nativeFolder.constData(), W_OK | X_OK) != 0)
        return Cause::ReadOnly;
    const QByteArray nativeFile = QFile::encodeName(path);
    if (QFileInfo::exists(path) && ::access(nativeFile.constData(), W_OK) != 0)
        return Cause::ReadOnly;
    return Cause::Other;
}

QString userText(Cause cause, const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    switch (cause) {
    case Cause::None:
        return QString();
    case Cause::ReadOnly:
        return QStringLiteral("文件“%1”无法写入，请确认该文件及其所在文件夹和磁盘可以写入。").arg(QDir::toNativeSeparators(path));
    case Cause::DiskFull:
        return QStringLiteral("磁盘空间已满，文件“%1”未能完整写入。请释放磁盘空间后重试。").arg(name);
    case Cause::InUse:
        return QStringLiteral("文件“%1”正被其他程序使用，请关闭后重试。").arg(name);
    case Cause::NoFolder:
        return QStringLiteral("文件夹“%1”不存在，文件“%2”未能写入。").arg(QDir::toNativeSeparators(nativeFolderOf(path)), name);
    case Cause::Other:
        return QStringLiteral("文件“%1”未能写入，详见日志。").arg(name);
    }
    return QString();
}

} // namespace writecause
