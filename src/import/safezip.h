#pragma once
// Extraction of a ZIP archive of a register that came from outside. The entry list is checked
// before a single byte is written: an entry with an absolute path, a ".." component, a
// backslash or a drive letter, a symbolic link, more than kMaxEntries files, an entry or all
// entries together larger than the largest register (kMaxTotalBytes) or an entry compressed
// more than kMaxRatio to 1 refuses the whole archive. While extracting, no entry may produce
// more bytes than it declared, so a lying header cannot fill the disk. Folder entries and the
// metadata macOS adds to the archives it makes ("__MACOSX/", ".DS_Store") are neither counted
// nor unpacked: such an archive holds its one register, in a subfolder or not. The reasons
// of a refusal (*why) are written for the user, in the register's terms.
#include "import/registerbounds.h"

#include <QString>
#include <QStringList>

#include <memory>

class TempFolder;

namespace SafeZip {

constexpr int kMaxEntries = 1000;
// An archive holds one register: neither one entry nor all together may inflate to more than
// the largest register file can be (registerbounds::kMaxBytes).
constexpr qint64 kMaxTotalBytes = registerbounds::kMaxBytes;
constexpr qint64 kMaxRatio = 200;

enum class Result {
    Ok,
    CannotOpen,  // not an archive that can be opened
    Refused,     // an archive that breaks the rules above
    WriteFailed, // an entry could not be read or written
    Unsupported, // an entry protected by a password, or compressed with a method other than
                 // deflate (the archive may be sound: it cannot be unpacked here)
    NoSpace      // the extraction folder's file system ran out of room
};

struct Entry
{
    QString name;
    qint64 compressedSize = 0;
    qint64 uncompressedSize = 0;
};

// The file entries of the archive (folder entries and macOS metadata are left out); Refused,
// or Unsupported, with *why filled when the archive breaks one of the rules above or holds an
// entry that cannot be unpacked.
Result listEntries(const QString &zipPath, QList<Entry> *entries, QString *why = nullptr);

// Extracts every file entry under `destDir` (which must exist); *files gets the written paths.
// On any failure the files written so far are removed again.
Result extract(const QString &zipPath, const QString &destDir, QStringList *files, QString *why = nullptr);

// Extracts the archive into a new private folder of the temporary folder (*folder, which
// removes it with everything in it when it goes, and whose lock keeps the next run's start
// from removing it while it is in use): as extract(), and NoSpace (with *why) when the
// temporary folder has no room even for that folder.
Result extractIntoTemporaryFolder(const QString &zipPath, std::unique_ptr<TempFolder> *folder, QStringList *files,
                                  QString *why = nullptr);

// Whether an entry name stays inside the extraction folder.
bool isSafeEntryName(const QString &name);

} // namespace SafeZip
