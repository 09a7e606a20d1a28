/*
 * Lists and unpacks a ZIP archive into a folder, taking either all its file entries or none. Both
 * public paths open the file once as an Archive and run the same listing pass, which applies the
 * rules on names, links, sizes and methods. Extraction then reads the entries that pass returned
 * through the same handle, so what was checked and what is unpacked come from one open file. It
 * checks each target path again on disk and counts the bytes that really come out. The
 * temporary-folder variant only supplies the destination and words its own failures.
 */
#include "import/safezip.h"

#include "platform/files/tempfolder.h"

#include "common/Logger.h"
#include "common/constants.h"
#include "platform/files/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

#include <memory>
#include <sys/stat.h>

namespace SafeZip {

namespace {

bool isLink(const QuaZipFileInfo64 &info)
{
    // Unix attributes live in the high half of the external attributes; archives made
    // elsewhere leave them zero.
    const quint32 mode = info.externalAttr >> 16;
    // The file type is one field under S_IFMT, not a single bit, so it is masked and compared
    // whole: attributes 0xA1FF0000 give mode 0xA1FF, and 0xA1FF & 0xF000 is 0xA000, a link.
    return (mode & S_IFMT) == S_IFLNK;
}

// A folder entry: named with a trailing slash, or marked a folder by the Unix mode or the
// DOS attributes.
bool isFolder(const QuaZipFileInfo64 &info)
{
    const quint32 mode = info.externalAttr >> 16;
    // The DOS folder bit counts only for an entry without data; one that carries bytes is kept as
    // a file instead of being dropped silently.
    return info.name.endsWith(QLatin1Char('/')) || (mode & S_IFMT) == S_IFDIR
        || ((info.externalAttr & 0x10) != 0 && info.uncompressedSize == 0);
}

// What the Finder adds to an archive it makes beside the files: resource forks and attributes
// under "__MACOSX/", and the folder view settings ".DS_Store".
bool isMacMetadata(const QString &name)
{
    // The folder is matched only at the top of the archive, while ".DS_Store" is matched as the
    // last path component at any depth, such as "a/b/.DS_Store".
    return name.startsWith(QLatin1String("__MACOSX/")) || name == QLatin1String("__MACOSX")
        || name.section(QLatin1Char('/'), -1) == QLatin1String(".DS_Store");
}

// Used only for the text of a refusal; a method without a name here is shown by its number.
QString methodName(quint16 method)
{
    switch (method) {
    case 9: return QStringLiteral("Deflate64");
    case 12: return QStringLiteral("BZIP2");
    case 14: return QStringLiteral("LZMA");
    case 93: return QStringLiteral("Zstandard");
    case 95: return QStringLiteral("XZ");
    case 98: return QStringLiteral("PPMd");
    default: return QString::number(method);
    }
}

// Fills *why when the caller gave one, logs the reason and hands the result back, so that a check
// can refuse in a single return statement.
Result refuse(QString *why, const QString &text, Result result = Result::Refused)
{
    if (why)
        *why = text;
    LOG_PROCESS("ZipRefused:%s", text.toUtf8().constData());
    return result;
}

} // namespace

bool isSafeEntryName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        return false; // drive letter
    // A NUL would end the name early once it is passed to the system as a C string, so the path
    // opened would differ from the one checked.
    if (name.contains(QChar(0)))
        return false;
    // Whole components are compared: "a/../b" is refused, "a..b" passes. Empty and "." components
    // pass too; extract() folds them away with cleanPath.
    const QStringList parts = name.split(QLatin1Char('/'));
    for (const QString &p : parts)
        if (p == QLatin1String(".."))
            return false;
    return true;
}

namespace {

// An archive of nothing but its end record (the unzip library will not open it).
bool isEmptyArchive(QFile &f)
{
    // The end record without a comment is exactly 22 bytes long. The four bytes at offset 8 are
    // its two entry counts, which must both be zero.
    if (f.size() != 22 || !f.seek(0))
        return false;
    const QByteArray b = f.read(22);
    return b.startsWith(QByteArray("PK\x05\x06", 4)) && b.mid(8, 4) == QByteArray(4, '\0');
}

// An archive from outside, opened once for listing and extracting: the file only when it is a
// regular file (a FIFO or a device could make the reading wait for ever), and read through one
// unzip handle, so that it is never opened again by its name.
struct Archive
{
    QFile file;
    // Declared after the file, so it is destroyed first, while the device it reads from still
    // exists.
    std::unique_ptr<QuaZip> zip; // null for an archive of nothing but its end record

    Result open(const QString &zipPath, QString *why)
    {
        const regularfile::Opened opened = regularfile::openForReading(file, zipPath);
        if (opened != regularfile::Opened::Ok) {
            if (why)
                *why = opened == regularfile::Opened::NotRegular
                           ? QStringLiteral("文件不是普通文件（而是管道、设备或套接字）")
                           : QStringLiteral("文件不是可以打开的压缩文件");
            return Result::CannotOpen;
        }
        // Success with zip left null: whoever uses the archive next must test for that before
        // dereferencing it.
        if (isEmptyArchive(file))
            return Result::Ok;
        zip.reset(new QuaZip(&file));
        // The test for an empty archive may have moved the read position, hence the seek back to
        // the start.
        if (!file.seek(0) || !zip->open(QuaZip::mdUnzip)) {
            LOG_PROCESS("ZipNotOpened:%d", zip->getZipError());
            if (why)
                *why = QStringLiteral("文件不是可以打开的压缩文件");
            return Result::CannotOpen;
        }
        return Result::Ok;
    }
};

// Walks the directory once and stops at the first entry that breaks a rule. *entries is assigned
// only on success, so a refused archive leaves the caller's list as it was.
Result listOpenEntries(Archive &archive, QList<Entry> *entries, QString *why)
{
    if (!archive.zip) {
        if (entries)
            entries->clear();
        return Result::Ok;
    }
    QuaZip &zip = *archive.zip;
    QList<Entry> found;
    qint64 total = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info))
            return refuse(why, QStringLiteral("压缩文件的目录无法读取"));
        // The name and link checks come before folders and metadata are skipped, so a bad path
        // refuses the archive even on an entry that would not be unpacked.
        if (!isSafeEntryName(info.name))
            return refuse(why, QStringLiteral("“%1”的路径指向解压文件夹之外").arg(info.name));
        if (isLink(info))
            return refuse(why, QStringLiteral("“%1”是一个链接").arg(info.name));
        if (isFolder(info) || isMacMetadata(info.name))
            continue;
        // Bit 0 of the entry's general purpose flags marks it as encrypted.
        if (info.flags & 1)
            return refuse(why, QStringLiteral("“%1”设有解压密码（可用解压程序解压后直接导入其中的名册文件）").arg(info.name),
                          Result::Unsupported);
        if (info.method != 0 && info.method != Z_DEFLATED)
            return refuse(why,
                          QStringLiteral("“%1”的压缩方式（%2）不受支持（可用解压程序解压后直接导入其中的名册文件）")
                              .arg(info.name, methodName(info.method)),
                          Result::Unsupported);
        // Tested before the append: the 1000th file is still accepted and the 1001st refused.
        // Skipped entries do not count.
        if (found.size() >= kMaxEntries)
            return refuse(why, QStringLiteral("包含的文件多于%1个").arg(kMaxEntries));
        const qint64 size = qint64(info.uncompressedSize);
        const qint64 packed = qint64(info.compressedSize);
        if (size < 0 || packed < 0)
            return refuse(why, QStringLiteral("“%1”的大小无效").arg(info.name));
        total += size;
        if (size > kMaxTotalBytes)
            return refuse(why, QStringLiteral("“%1”解压后有%2字节，超过任何名册的大小（%3字节）")
                                   .arg(info.name).arg(size).arg(kMaxTotalBytes));
        if (total > kMaxTotalBytes)
            return refuse(why, QStringLiteral("解压后共有%1字节以上，超过任何名册的大小（%2字节）")
                                   .arg(total).arg(kMaxTotalBytes));
        // A packed size of 0 is taken as 1. With a ratio of 200, 5 packed bytes may declare up to
        // 1000 bytes; 1001 are refused.
        if (size > 0 && size > kMaxRatio * qMax<qint64>(packed, 1))
            return refuse(why, QStringLiteral("“%1”的压缩比高于%2比1").arg(info.name).arg(kMaxRatio));
        found.append(Entry{info.name, packed, size});
    }
    // The loop ends the same way at the end of the list and on a read error; only the error code
    // tells a complete listing from a broken one.
    if (zip.getZipError() != UNZ_OK && zip.getZipError() != UNZ_END_OF_LIST_OF_FILE)
        return refuse(why, QStringLiteral("压缩文件已损坏"));
    if (entries)
        *entries = found;
    return Result::Ok;
}

} // namespace

Result listEntries(const QString &zipPath, QList<Entry> *entries, QString *why)
{
    Archive archive;
    const Result opened = archive.open(zipPath, why);
    return opened == Result::Ok ? listOpenEntries(archive, entries, why) : opened;
}

Result extract(const QString &zipPath, const QString &destDir, QStringList *files, QString *why)
{
    Archive archive;
    Result listed = archive.open(zipPath, why);
    QList<Entry> entries;
    if (listed == Result::Ok)
        listed = listOpenEntries(archive, &entries, why);
    if (listed != Result::Ok)
        return listed;
    // Resolves links in the destination, and is empty when the folder does not exist. The prefix
    // tests below compare against this resolved form.
    const QString root = QDir(destDir).canonicalPath();
    if (root.isEmpty())
        return Result::WriteFailed;

    QStringList written;
    // Every failure after this point must go through here, since it removes the files created so
    // far. Subfolders already made stay.
    auto fail = [&](const QString &text, Result result = Result::WriteFailed) {
        for (const QString &f : qAsConst(written))
            QFile::remove(f);
        if (why)
            *why = text;
        LOG_PROCESS("ZipFailed:%s", text.toUtf8().constData());
        return result;
    };
    // A write that failed for want of room says so: the archive may be sound.
    auto writeFailed = [&](const QFile &out, const QString &entry) {
        // The message names the folder that contains root: for "/tmp/x" it shows "/tmp".
        if (out.error() == QFileDevice::ResourceError)
            return fail(QStringLiteral("临时文件夹“%1”的可用空间已用完（正在解压“%2”）")
                            .arg(QDir::toNativeSeparators(QFileInfo(root).absolutePath()), entry),
                        Result::NoSpace);
        return fail(QStringLiteral("“%1”无法解压到临时文件夹").arg(entry));
    };

    // Must stay ahead of the dereference below: an archive of nothing but its end record has no
    // zip object.
    if (entries.isEmpty()) {
        if (files)
            files->clear();
        return Result::Ok;
    }
    QuaZip &zip = *archive.zip;
    for (const Entry &e : qAsConst(entries)) {
        if (!zip.setCurrentFile(e.name))
            return fail(QStringLiteral("“%1”无法读取").arg(e.name));
        const QString target = QDir::cleanPath(root + QLatin1Char('/') + e.name);
        // The slash after root matters: without it "/tmp/x2/a" would pass as lying inside
        // "/tmp/x". An entry named "." cleans to root itself and fails here.
        if (!target.startsWith(root + QLatin1Char('/')))
            return fail(QStringLiteral("“%1”的路径指向解压文件夹之外").arg(e.name));
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return fail(QStringLiteral("“%1”无法解压到临时文件夹").arg(e.name));
        // The parent folder must still be inside the root once links are resolved.
        const QString parent = QFileInfo(QFileInfo(target).absolutePath()).canonicalFilePath();
        if (parent != root && !parent.startsWith(root + QLatin1Char('/')))
            return fail(QStringLiteral("“%1”的路径指向解压文件夹之外").arg(e.name));
        QuaZipFile in(&zip);
        if (!in.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("“%1”无法读取").arg(e.name));
        QFile out(target);
        // An existing file is never overwritten. Two entries with the same path therefore fail the
        // whole extraction at the second one.
        if (out.exists() || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return fail(QStringLiteral("“%1”无法解压到临时文件夹").arg(e.name));
        // Recorded only once this call has created the file, so the cleanup cannot delete one that
        // was there before, yet does cover a file written halfway.
        written.append(target);
        qint64 count = 0;
        char buffer[64 * 1024];
        for (;;) {
            const qint64 n = in.read(buffer, sizeof buffer);
            if (n < 0)
                return fail(QStringLiteral("“%1”无法读取").arg(e.name));
            if (n == 0)
                break;
            count += n;
            // Checked before the chunk is written, so the file never grows beyond its declared
            // size.
            if (count > e.uncompressedSize)
                return fail(QStringLiteral("“%1”解压后比压缩文件所记的大").arg(e.name));
            // A file system running out of room takes part of a write; the next one says why.
            for (qint64 done = 0; done < n;) {
                const qint64 w = out.write(buffer + done, n - done);
                if (w <= 0)
                    return writeFailed(out, e.name);
                done += w;
            }
        }
        in.close();
        // The checksum is verified when the entry is closed, so the error is read after close().
        // An entry that ends short of its declared size counts as damaged too.
        if (in.getZipError() != UNZ_OK || count != e.uncompressedSize)
            return fail(QStringLiteral("“%1”已损坏").arg(e.name));
        // QFile buffers writes; flushing explicitly brings a late write error to light here, where
        // it can still fail the extraction.
        if (!out.flush())
            return writeFailed(out, e.name);
        out.close();
    }
    if (files)
        *files = written;
    return Result::Ok;
}

// `folder` must not be null. It is filled on failure as well, so the caller owns the folder object
// whatever the result.
Result extractIntoTemporaryFolder(const QString &zipPath, std::unique_ptr<TempFolder> *folder, QStringList *files,
                                  QString *why)
{
    folder->reset(new TempFolder(QStringLiteral("lumo-zip-")));
    if ((*folder)->isValid())
        return extract(zipPath, (*folder)->path(), files, why);
    const QString temp = QDir::toNativeSeparators(QDir::tempPath());
    const bool full = tempfolder::noSpaceLeft();
    const QString text = full ? QStringLiteral("临时文件夹“%1”的可用空间已用完（正在解压“%2”）")
                                    .arg(temp, QFileInfo(zipPath).fileName())
                              : QStringLiteral("临时文件夹“%1”中无法建立解压所用的文件夹").arg(temp);
    if (why)
        *why = text;
    LOG_PROCESS("ZipFailed:%s", text.toUtf8().constData());
    return full ? Result::NoSpace : Result::WriteFailed;
}

} // namespace SafeZip
