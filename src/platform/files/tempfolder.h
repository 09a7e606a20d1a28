#pragma once
// The private temporary folders of a run: the unpacked register of an archive, an .xls
// workbook converted to .xlsx, the run's working folder. Each is QDir::tempPath() +
// "/<prefix>" + six characters, mode 0700, and goes with everything in it when the run is
// done with it. A run that is killed cannot remove its folders, and they may hold a whole
// register (names, ID numbers, addresses): so each folder has a lock beside it
// ("<folder>.lock", a QLockFile) that its run takes before the folder is made and holds for as
// long as the folder is there, and a run that starts removes this user's folders whose lock no
// running copy of the program holds (tempfolder::removeLeft).
#include <QLockFile>
#include <QString>
#include <QStringList>

#include <memory>

class TempFolder
{
public:
    // prefix: "lumo-zip-", "lumo-xls-", "LumoAnalyze-" (tempfolder::prefixes()).
    explicit TempFolder(const QString &prefix);
    // The folder goes with everything in it, then its lock.
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    // The folder, without a trailing "/"; empty when none could be made.
    QString path() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

namespace tempfolder {

// The prefixes of the program's temporary folders.
const QStringList &prefixes();

// Whether the temporary folder has no room left for a folder of ours and its lock (what a
// TempFolder that could not be made most likely ran into).
bool noSpaceLeft();

// How long a folder of this user without a lock is taken to be in use (one made by a version
// of the program that kept no locks): a day, far longer than any import takes.
constexpr qint64 kUnlockedInUseSeconds = 24 * 60 * 60;

// Removes from `folder` what runs of this user that ended without cleaning up left there: a
// folder named by one of the prefixes and six characters, a folder itself (not a link) owned by
// this user, whose lock no running copy of the program holds (a copy of another user, or of this
// user in another runtime folder, holds the locks of what it is using; the image this process
// ran before a restart holds none), or that has no lock and
// has not changed for kUnlockedInUseSeconds; and its lock. Returns the folders removed.
int removeLeft(const QString &folder, const QStringList &prefixes = tempfolder::prefixes());

} // namespace tempfolder
