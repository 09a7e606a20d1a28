#pragma once
// Files from outside (registers, archives, workbooks, the files of the register file library)
// are read only when they are regular files. A FIFO, a device or a socket, or a link to one,
// can make an open or a read wait for ever, or never come to an end: such a path is refused
// before it is opened, and a file is checked once more when it is open (the path may name
// something else by then), without ever waiting on it.
#include <QFile>
#include <QString>

namespace regularfile {

enum class Kind {
    Regular,   // a regular file (or a link to one)
    Folder,    // a folder (or a link to one)
    Missing,   // nothing, or nothing this user may look at
    Other      // a FIFO, a device, a socket (or a link to one)
};

// What `path` names, links followed.
Kind kindOf(const QString &path);
// Whether `path` names what is neither a regular file nor a folder (Kind::Other).
inline bool isSpecial(const QString &path) { return kindOf(path) == Kind::Other; }

enum class Opened { Ok, NotRegular, Failed };

// Opens `file` on `path` for reading (mode: QIODevice::ReadOnly and flags such as Unbuffered)
// when the path names a regular file. NotRegular for a FIFO, a device or a socket (never
// opened, or closed again at once when the path changed in between); Failed for a folder,
// nothing, or a file that cannot be opened.
Opened openForReading(QFile &file, const QString &path, QIODevice::OpenMode mode = QIODevice::ReadOnly);

} // namespace regularfile
