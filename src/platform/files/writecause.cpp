#include "platform/files/writecause.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <climits>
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

// The last failed write of this thread.
struct NotedFailure
{
    QString path;
    int error = 0;
};
thread_local NotedFailure t_noted;

QString comparable(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The most bytes a file name may have in the file system of `folder` (the nearest folder above it
// that exists answers for one that does not), else the usual 255.
long longestName(const QString &folder)
{
    QString place = folder;
    for (int up = 0; up < 64 && !place.isEmpty(); ++up) {
        const QByteArray native = QFile::encodeName(place);
        const long most = ::pathconf(native.constData(), _PC_NAME_MAX);
        if (most > 0)
            return most;
        const QString above = QFileInfo(place).absolutePath();
        if (above == place)
            break;
        place = above;
    }
    return NAME_MAX;
}

// A path may have fewer bytes than this, its terminating zero counted in it.
constexpr int kLongestPath = PATH_MAX;

// A long name as a message shows it: its start and its end, what lies between left out.
QString shortened(const QString &name)
{
    constexpr int kStart = 24, kEnd = 12;
    if (name.size() <= kStart + kEnd + 4)
        return name;
    return name.left(kStart) + QChar(0x2026) + name.right(kEnd);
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
    case ENAMETOOLONG:
        return Cause::NameTooLong;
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

Cause tooLong(const QString &path)
{
    const QFileInfo info(path);
    const QByteArray name = QFile::encodeName(info.fileName());
    if (name.size() > longestName(info.absolutePath()))
        return Cause::NameTooLong;
    if (QFile::encodeName(info.absoluteFilePath()).size() >= kLongestPath)
        return Cause::PathTooLong;
    return Cause::None;
}

Cause beforeWriting(const QString &path)
{
    // A name the system refuses would read as a missing folder or file below.
    const Cause length = tooLong(path);
    if (length != Cause::None)
        return length;
    const QString folder = nativeFolderOf(path);
    if (!QFileInfo(folder).isDir())
        return Cause::NoFolder;
    if (openInOfficeProgram(path))
        return Cause::InUse;
    const QByteArray nativeFolder = QFile::encodeName(folder);
    struct statvfs fs {};
    if (::statvfs(nativeFolder.constData(), &fs) == 0 && (fs.f_flag & ST_RDONLY))
        return Cause::ReadOnly;
    // access() answers for the user the program runs as (and knows a read-only mount).
    if (::access(nativeFolder.constData(), W_OK | X_OK) != 0)
        return Cause::ReadOnly;
    return beforeReplacing(path);
}

Cause beforeReplacing(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return Cause::None;
    if (openInOfficeProgram(path))
        return Cause::InUse;
    if (file.isDir() || ::access(QFile::encodeName(path).constData(), W_OK) != 0)
        return Cause::ReadOnly;
    return Cause::None;
}

void noteFailure(const QString &path, int error)
{
    t_noted.path = comparable(path);
    t_noted.error = error;
}

void forgetFailure(const QString &path)
{
    if (t_noted.path == comparable(path)) {
        t_noted.path.clear();
        t_noted.error = 0;
    }
}

int notedFailure(const QString &path)
{
    return t_noted.error != 0 && t_noted.path == comparable(path) ? t_noted.error : 0;
}

Cause diagnose(const QString &path, qint64 bytesNeeded, int savedErrno)
{
    const Cause named = fromErrno(savedErrno);
    // The system found the name or the path too long; the path tells which (a name that fits
    // leaves the path, or the new file's own path beside it).
    if (named == Cause::NameTooLong)
        return tooLong(path) == Cause::NameTooLong ? Cause::NameTooLong : Cause::PathTooLong;
    // A missing folder is only believed when the folder really is missing: ENOENT also comes
    // from a file removed under the writer.
    if (named != Cause::None && named != Cause::NoFolder)
        return named;

    const Cause seen = beforeWriting(path);
    if (seen != Cause::None)
        return seen;
    struct statvfs fs {};
    if (::statvfs(QFile::encodeName(nativeFolderOf(path)).constData(), &fs) == 0) {
        const qint64 free = qint64(fs.f_bavail) * qint64(fs.f_frsize);
        if (free < qMax(bytesNeeded, kLeastRoom))
            return Cause::DiskFull;
    }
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
    case Cause::NameTooLong:
        return QStringLiteral("文件名“%1”过长：文件名最多%2字节（一个汉字占3字节），请改用较短的文件名。")
            .arg(shortened(name), QString::number(longestName(nativeFolderOf(path))));
    case Cause::PathTooLong:
        return QStringLiteral("文件“%1”的路径过长：路径最多%2字节，请选择层级较少的文件夹或较短的文件名。")
            .arg(shortened(name), QString::number(kLongestPath - 1));
    }
    return QString();
}

} // namespace writecause
