#pragma once
// Files the program writes for the user (a report, a chart picture, a copy) are put in place
// whole or not at all: the bytes go into a new file beside the target, which replaces the
// target by one rename only once every byte was written, flushed to the disk and the file
// closed without an error. A failure removes the new file and leaves an existing target as it
// was. The error number of the step that failed is handed back and noted for the path
// (writecause::noteFailure), so that whoever reports the failure can name its cause.
#include <QByteArray>
#include <QString>

#include <functional>

namespace atomicfile {

// Writes `data` to `path`. True when the file is in place; else false with *savedErrno (when
// given) set to the failing step's error number.
bool write(const QString &path, const QByteArray &data, int *savedErrno = nullptr);

// Copies the file `source` to `target` the same way. A source that cannot be read fails too
// (its error number is handed back, but noted for the source, not the target).
bool copy(const QString &source, const QString &target, int *savedErrno = nullptr);

// While it lives, the files written on the calling thread are put in place only when `allowed`
// says so at the moment a new file would take the target's name; otherwise the new file is
// removed, the target stays as it was and the write fails with ECANCELED. What a file is made of
// may be read while it is written (an export's figures): a reading that failed meanwhile keeps
// the file from the user. Scopes nest; the innermost decides.
class PlaceOnlyIf
{
public:
    explicit PlaceOnlyIf(std::function<bool()> allowed);
    ~PlaceOnlyIf();
    PlaceOnlyIf(const PlaceOnlyIf &) = delete;
    PlaceOnlyIf &operator=(const PlaceOnlyIf &) = delete;
    bool allowed() const { return !m_allowed || m_allowed(); }

private:
    std::function<bool()> m_allowed;
    PlaceOnlyIf *m_outer;
};

} // namespace atomicfile
