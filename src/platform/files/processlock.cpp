#include "platform/files/processlock.h"

#include <QCoreApplication>
#include <QSysInfo>

namespace processlock {

bool tryTake(QLockFile &lock)
{
    lock.setStaleLockTime(0);
    if (lock.tryLock(0))
        return true;
    if (lock.error() != QLockFile::LockFailedError)
        return false;
    qint64 pid = 0;
    QString host, program;
    if (!lock.getLockInfo(&pid, &host, &program) || pid != QCoreApplication::applicationPid())
        return false;
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return false;
    // Removing takes the file's own lock first: a lock file this image holds stays.
    return lock.removeStaleLockFile() && lock.tryLock(0);
}

} // namespace processlock
