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

// Copies `source` (a regular file only) into `target`, replacing it, in blocks of 4096 bytes,
// readable and writable by its owner only (mode 0600) from before its first byte, and puts it on
// the disk before returning; a large copy is handed to the disk while it is written, so that
// `progress` follows about what is on the disk and the last sync is short. The bytes copied;
// kSourceFailed when the source cannot be opened (or is no regular file), kTargetFailed when the
// target cannot be opened or put on the disk, with *savedErrno set; a short count when a read or
// a write failed part-way (*savedErrno then names the write's failure, 0 for a short read).
constexpr qint64 kSourceFailed = -1;
constexpr qint64 kTargetFailed = -2;
qint64 copy(const QString &source, const QString &target, const Progress &progress = Progress(),
            int *savedErrno = nullptr);

// fsync of a file, and of the folder that holds `path` (so that a rename or a link in it lasts).
bool syncFile(const QString &path, int *savedErrno = nullptr);
bool syncFolderOf(const QString &path, int *savedErrno = nullptr);

// Keeps `path` also under `keptPath` (which must not exist): a hard link, else a copy written
// beside keptPath and renamed to it once on the disk. The folder is synced (where that fails the
// name is made all the same). False (keptPath not made, *savedErrno set) when neither works;
// *linked says which way it went.
bool keepAs(const QString &path, const QString &keptPath, int *savedErrno = nullptr, bool *linked = nullptr);

// rename(2) of `from` over `to` (replacing it in one step), then the folder synced. False only
// when the rename failed (then nothing changed).
bool replaceByRename(const QString &from, const QString &to, int *savedErrno = nullptr);

} // namespace durablefile
