#pragma once
// Files that must survive a power cut or a killed process as whole files: a copy is on the disk
// (fsync) before it is renamed into place, a rename is on the disk once its folder is, and a file
// about to be replaced is kept first under another name by a hard link (the same bytes, no
// second copy), or by a copy where the file system has no links. Each failure keeps the error
// number of the call that failed, for writecause::diagnose.
#include <QString>

#include <functional>

namespace durablefile {

// Bytes copied so far and the total.
using Progress = std::function<void(qint64 done, qint64 total)>;

// Reads up to `size` bytes at `offset` of a file into `buffer`: the bytes read, 0 at the file's
// end, -1 when the read failed (errno says why).
using Reader = std::function<qint64(char *buffer, qint64 size, qint64 offset)>;
// A file read through a handle its caller already holds, of `size` bytes. A file that carries
// POSIX locks (a database that SQLite holds) is copied this way: the locks of a process on a
// file go with the first descriptor of it that the process closes, whichever that is, so a copy
// that opened the file by its name would let go of them when it closed it.
struct HeldFile
{
    Reader read;
    qint64 size = 0;
    bool isNull() const { return !read; }
};

// Copies `source` (a regular file only) into `target`, replacing it, in blocks of 4096 bytes,
// readable and writable by its owner only (mode 0600) from before its first byte (on a file
// system that keeps no modes of its own, such as vfat or exFAT, as private as its mount makes
// every file), and puts it on the disk before returning; a large copy is handed to the disk
// while it is written, so that `progress` follows about what is on the disk and the last sync is
// short. The bytes copied; kSourceFailed when the source cannot be opened (or is no regular
// file), kTargetFailed when the target cannot be opened or put on the disk, with *savedErrno set;
// a short count when a read or a write failed part-way (*savedErrno then names the write's
// failure, 0 for a short read).
constexpr qint64 kSourceFailed = -1;
constexpr qint64 kTargetFailed = -2;
qint64 copy(const QString &source, const QString &target, const Progress &progress = Progress(),
            int *savedErrno = nullptr);
// The same from a file its caller holds open: never opens or closes the source (kSourceFailed,
// with EBADF, for a null one).
qint64 copy(const HeldFile &source, const QString &target, const Progress &progress = Progress(),
            int *savedErrno = nullptr);

// fsync of a file, and of the folder that holds `path` (so that a rename or a link in it lasts).
bool syncFile(const QString &path, int *savedErrno = nullptr);
bool syncFolderOf(const QString &path, int *savedErrno = nullptr);

// Keeps `path` also under `keptPath` (which must not exist): a hard link, else a copy written
// beside keptPath and renamed to it once on the disk, read through `held` where it is given (the
// handle that carries the caller's locks on the file), else through a descriptor of its own. The
// folder is synced (where that fails the name is made all the same). False (keptPath not made,
// *savedErrno set) when neither works; *linked says which way it went.
bool keepAs(const QString &path, const QString &keptPath, const HeldFile &held = HeldFile(), int *savedErrno = nullptr,
            bool *linked = nullptr);

// rename(2) of `from` over `to` (replacing it in one step), then the folder synced. False only
// when the rename failed (then nothing changed).
bool replaceByRename(const QString &from, const QString &to, int *savedErrno = nullptr);

// For tests, while one lives: the files copied and kept are on a file system like vfat or
// exFAT. link(2) fails with `linkErrno` (EPERM as on vfat, EXDEV, EOPNOTSUPP, EMLINK; 0: links
// work), a change of a file's modes with `modeErrno` (EPERM as on vfat, ENOSYS through FUSE; 0:
// modes work), and `afterKeptCopy` runs once a copy that keepAs made instead of a link has its
// name, on the thread of keepAs. One at a time.
class LimitedFileSystemForTests
{
public:
    LimitedFileSystemForTests(int linkErrno, int modeErrno, std::function<void()> afterKeptCopy = {});
    ~LimitedFileSystemForTests();
    LimitedFileSystemForTests(const LimitedFileSystemForTests &) = delete;
    LimitedFileSystemForTests &operator=(const LimitedFileSystemForTests &) = delete;
};

} // namespace durablefile
