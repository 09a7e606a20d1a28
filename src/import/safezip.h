#pragma once
// Extraction of a ZIP archive that came from outside. The entry list is checked before a
// single byte is written: an entry with an absolute path, a ".." component, a backslash or a
// drive letter, a symbolic link, more than kMaxEntries files, more than kMaxTotalBytes in all or
// an entry compressed more than kMaxRatio to 1 refuses the whole archive. While extracting,
// no entry may produce more bytes than it declared, so a lying header cannot fill the disk.
#include <QString>
#include <QStringList>

namespace SafeZip {

constexpr int kMaxEntries = 1000;
constexpr qint64 kMaxTotalBytes = qint64(2) * 1024 * 1024 * 1024;
constexpr qint64 kMaxRatio = 200;

enum class Result { Ok, CannotOpen, Refused, WriteFailed };

struct Entry
{
    QString name;
    qint64 compressedSize = 0;
    qint64 uncompressedSize = 0;
};

// The file entries of the archive (folder entries are left out); Refused with *why filled
// when the archive breaks one of the rules above.
Result listEntries(const QString &zipPath, QList<Entry> *entries, QString *why = nullptr);

// Extracts every file entry under `destDir` (which must exist); *files gets the written paths.
// On any failure the files written so far are removed again.
Result extract(const QString &zipPath, const QString &destDir, QStringList *files, QString *why = nullptr);

// Whether an entry name stays inside the extraction folder.
bool isSafeEntryName(const QString &name);

} // namespace SafeZip
