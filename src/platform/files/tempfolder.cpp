#include "platform/files/tempfolder.h"

#include "platform/files/processlock.h"

#include <QDateTime>
#include <QDir>
#include <QStorageInfo>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QLatin1String kLockSuffix(".lock");
constexpr int kNameCharacters = 6;

QString randomCharacters()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString out;
    for (int i = 0; i < kNameCharacters; ++i)
        out += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof letters) - 1)]);
    return out;
}

// A lock held as long as its run lives, however long that is.
std::unique_ptr<QLockFile> lockOf(const QString &folder)
{
    std::unique_ptr<QLockFile> lock(new QLockFile(folder + kLockSuffix));
    lock->setStaleLockTime(0);
    return lock;
}

bool ownedByUs(const struct stat &st) { return st.st_uid == ::geteuid(); }

} // namespace

TempFolder::TempFolder(const QString &prefix)
{
    const QString base = QDir::tempPath() + QLatin1Char('/') + prefix;
    for (int attempt = 0; attempt < 100 && m_path.isEmpty(); ++attempt) {
        const QString path = base + randomCharacters();
        // The lock first: no run ever sees the folder without it.
        std::unique_ptr<QLockFile> lock = lockOf(path);
        if (!lock->tryLock(0))
            continue;
        if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0) {
            if (errno != EEXIST)
                return; // the lock goes with `lock`
            continue;
        }
        m_path = path;
        m_lock = std::move(lock);
    }
}

TempFolder::~TempFolder()
{
    if (!m_path.isEmpty())
        QDir(m_path).removeRecursively();
    m_lock.reset(); // unlocks and removes the lock file
}

namespace tempfolder {

bool noSpaceLeft()
{
    const QStorageInfo storage(QDir::tempPath());
    return storage.isValid() && storage.bytesAvailable() < (qint64(64) << 10);
}

const QStringList &prefixes()
{
    static const QStringList p = {QStringLiteral("LumoAnalyze-"), QStringLiteral("lumo-zip-"), QStringLiteral("lumo-xls-")};
    return p;
}

int removeLeft(const QString &folder, const QStringList &prefixes)
{
    const QDir dir(folder);
    QStringList names;
    for (const QString &prefix : prefixes) {
        const QString pattern = prefix + QString(kNameCharacters, QLatin1Char('?'));
        for (const QString &name : dir.entryList({pattern, pattern + kLockSuffix},
                                                 QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            const QString folderName = name.endsWith(kLockSuffix) ? name.chopped(kLockSuffix.size()) : name;
            if (!names.contains(folderName))
                names << folderName;
        }
    }
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    int removed = 0;
    for (const QString &name : qAsConst(names)) {
        const QString path = dir.filePath(name);
        struct stat folderStat, lockStat;
        const bool ours = ::lstat(QFile::encodeName(path).constData(), &folderStat) == 0
                          && S_ISDIR(folderStat.st_mode) && ownedByUs(folderStat);
        const bool locked = ::lstat(QFile::encodeName(path + kLockSuffix).constData(), &lockStat) == 0;
        if (locked && !(S_ISREG(lockStat.st_mode) && ownedByUs(lockStat)))
            continue; // another user's lock, or no lock file at all: never touched
        if (!locked && (!ours || now - qint64(folderStat.st_mtime) < kUnlockedInUseSeconds))
            continue;
        if (locked && !ours && ::lstat(QFile::encodeName(path).constData(), &folderStat) == 0)
            continue; // a lock beside what is not our folder
        // Taken while the folder goes, so that no run can take its name meanwhile.
        // A lock naming this process was left by its image before a restart.
        std::unique_ptr<QLockFile> lock = lockOf(path);
        if (!processlock::tryTake(*lock))
            continue; // its run is alive
        if (ours && QDir(path).removeRecursively())
            ++removed;
    }
    return removed;
}

} // namespace tempfolder
