/*
 * Holds two lock files for the life of the process, so that a second copy can be refused.
 * checkSingleInstance takes the runtime lock first, then the data lock, and gives up both if
 * either fails. The lock objects live in one static structure shared by taking and releasing;
 * nothing here guards it against use from several threads.
 */
#include "SingleInstance.h"

#include "Paths.h"
#include "platform/files/processlock.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <memory>

namespace {

struct Locks
{
    std::unique_ptr<QLockFile> runtime, data; // live until the process ends
};

Locks &locks()
{
    static Locks held;
    return held;
}

bool holds(const std::unique_ptr<QLockFile> &lock)
{
    return lock && lock->isLocked();
}

// Takes the lock at path into `lock`: 0, -1 (another copy holds it) or -2 (it cannot be made).
int take(std::unique_ptr<QLockFile> &lock, const QString &path)
{
    // Must come before the reset below: destroying a held QLockFile would unlock it. This makes
    // repeated calls harmless.
    if (holds(lock))
        return 0;
    QDir().mkpath(QFileInfo(path).path());
    lock.reset(new QLockFile(path));
    if (processlock::tryTake(*lock))
        return 0;
    // LockFailedError means that somebody else holds the lock; other errors concern the file
    // itself.
    return lock->error() == QLockFile::LockFailedError ? -1 : -2;
}

} // namespace

QString singleInstanceLockPath(const char *key)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Without a runtime folder the temporary folder serves instead.
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + QString::fromUtf8(key) + QStringLiteral(".lock");
}

QString singleInstanceDataLockPath(const char *key)
{
    return getDataFolderPath() + QString::fromUtf8(key) + QStringLiteral(".lock");
}

int checkSingleInstance(const char *key, QString *unusablePath)
{
    Locks &held = locks();
    const QString paths[2] = {singleInstanceLockPath(key), singleInstanceDataLockPath(key)};
    std::unique_ptr<QLockFile> *targets[2] = {&held.runtime, &held.data};
    for (int i = 0; i < 2; ++i) {
        const int result = take(*targets[i], paths[i]);
        if (result != 0) {
            // Also drops a lock taken in the previous round or by an earlier call, so failure
            // leaves nothing held.
            releaseSingleInstance();
            if (result == -2 && unusablePath)
                *unusablePath = paths[i];
            return result;
        }
    }
    return 0;
}

void releaseSingleInstance()
{
    Locks &held = locks();
    for (std::unique_ptr<QLockFile> *lock : {&held.data, &held.runtime}) {
        if (holds(*lock))
            (*lock)->unlock();
        lock->reset();
    }
}
