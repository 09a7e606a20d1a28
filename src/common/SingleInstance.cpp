#include "SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <memory>

namespace {
std::unique_ptr<QLockFile> &lockFile()
{
    static std::unique_ptr<QLockFile> lock; // lives until the process ends
    return lock;
}
} // namespace

QString singleInstanceLockPath(const char *key)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + QString::fromUtf8(key) + QStringLiteral(".lock");
}

int checkSingleInstance(const char *key)
{
    std::unique_ptr<QLockFile> &lock = lockFile();
    if (lock && lock->isLocked())
        return 0;
    lock.reset(new QLockFile(singleInstanceLockPath(key)));
    // Only a dead owner makes a lock stale: a copy that has run for hours still counts.
    lock->setStaleLockTime(0);
    return lock->tryLock(0) ? 0 : -1;
}

void releaseSingleInstance()
{
    std::unique_ptr<QLockFile> &lock = lockFile();
    if (lock)
        lock->unlock();
}
