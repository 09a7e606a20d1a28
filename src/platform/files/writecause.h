#pragma once
// Why a file could not be written (a backup, an export, a report, a copy), in the terms a user
// can act on: the place cannot be written, the disk is full, another program has the file open,
// the folder is gone. A failed open or write says little by itself (Qt reports "write error"),
// so the cause is taken from the error number where the caller kept it, else found by looking
// at the place: a file system mounted read-only, a folder or file without write permission, too
// little free space for what was to be written, an office program's lock file beside the file.
#include <QString>

namespace writecause {

enum class Cause {
    None,     // nothing found that keeps the file from being written
    ReadOnly, // the file, its folder or its file system cannot be written
    DiskFull, // no room left for what was to be written
    InUse,    // another program has the file open (an office program's lock beside it)
    NoFolder, // the folder the file was to be written into does not exist
    Other,    // a failure of another kind (see the log)
    // The file's name has more bytes than its file system allows (255 on most; a Chinese
    // character takes three of them in the name's UTF-8).
    NameTooLong,
    PathTooLong // the path as a whole is longer than the system allows (4096 bytes)
};

// The cause an error number names (EROFS, EACCES, ENOSPC, ...); None for 0 or a number that
// names none of the causes above. ENAMETOOLONG names NameTooLong: whether it is the name or the
// whole path only the path tells (tooLong, diagnose).
Cause fromErrno(int error);

// Whether `path` is longer than the system takes: its file name has more bytes than the file
// system of its folder allows (NameTooLong), or the whole path more than a path may have
// (PathTooLong). Lengths are counted in bytes of the name as it is handed to the system, never
// in characters. None when both fit.
Cause tooLong(const QString &path);

// Why writing `path` (a file to be created or replaced) failed: from `savedErrno` where it names
// a cause, else from the place itself. `bytesNeeded` is what was to be written (0: unknown), so
// that a disk with less free space counts as full. Other when nothing explains the failure.
Cause diagnose(const QString &path, qint64 bytesNeeded = 0, int savedErrno = 0);

// What keeps `path` from being written, looked for before anything is written: a name or path
// longer than the system allows (tooLong), the folder is missing, an office program has the file open, the file (or a folder in its place), its folder
// or its file system cannot be written. None when nothing is found (a full disk shows only once the bytes find no room).
Cause beforeWriting(const QString &path);

// What keeps an existing file at `path` from being replaced: an office program has it open
// (InUse), a folder stands in its place or it cannot be written (ReadOnly). None when nothing
// is there or nothing stops it; the place itself is not judged (a failed write names that).
Cause beforeReplacing(const QString &path);

// The error number of the last write of `path` that failed on this thread (0: none). The file
// layers (workbooks, documents, copies) note their failures here, as errno is kept, so that a
// flow that only hears "not saved" from the helpers between it and the layer (a page's
// workbook writer) can still name the cause. A later failure of another path replaces it; a
// write of the path that succeeds forgets it.
void noteFailure(const QString &path, int error);
void forgetFailure(const QString &path);
int notedFailure(const QString &path);

// Whether an office program holds `path` open for editing: LibreOffice's ".~lock.<name>#" or
// Office's "~$<name>" beside it.
bool openInOfficeProgram(const QString &path);

// The sentence the user is told, naming the file (its full path for ReadOnly and NoFolder, where
// the place is what the user has to look at); empty for None.
QString userText(Cause cause, const QString &path);

} // namespace writecause
