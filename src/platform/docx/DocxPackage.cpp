/*
 * Keeps an archive as a list of named parts: read() fills it from ZIP bytes held in memory, and
 * write() turns it back into ZIP bytes in the list's order. Name lookups go through indexOf(),
 * which ignores case, so read(), setPart() and part() agree on what counts as the same part. A
 * failure comes back as false or an empty array, with a reason if the caller passed a place for
 * it.
 */
#include "platform/docx/DocxPackage.h"

#include "platform/files/atomicfile.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QStringList>

#include "platform/zipentrynames.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <cstring>

namespace docx {

namespace {
// A template or report is a few megabytes; these caps keep a damaged or hostile archive
// from exhausting memory.
constexpr qint64 kMaxPartSize = 256LL * 1024 * 1024;
constexpr qint64 kMaxTotalSize = 512LL * 1024 * 1024;
constexpr int kMaxParts = 10000;

// Only a whole ".." segment is refused: "word/../x.xml" fails while "word/a..b.xml" passes.
bool isSafeName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    const QStringList segments = name.split(QLatin1Char('/'));
    for (const QString &s : segments)
        if (s == QLatin1String(".."))
            return false;
    return true;
}
} // namespace

bool Package::read(const QByteArray &archive, QString *error)
{
    // Clearing comes first, so after a failure the list holds just the entries read before it, not
    // the previous package.
    m_parts.clear();
    // QBuffer wants a pointer to a non-const array; the copy shares its bytes with the argument
    // until one of them is written to.
    QByteArray copy = archive;
    QBuffer buffer(&copy);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip)) {
        if (error) *error = QStringLiteral("not a ZIP archive (error %1)").arg(zip.getZipError());
        return false;
    }
    qint64 total = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info)) {
            if (error) *error = QStringLiteral("unreadable archive directory");
            return false;
        }
        if (info.name.endsWith(QLatin1Char('/')))
            continue; // folder entry
        if (!isSafeName(info.name)) {
            if (error) *error = QStringLiteral("archive entry with an unsafe name: %1").arg(info.name);
            return false;
        }
        if (m_parts.size() >= kMaxParts || qint64(info.uncompressedSize) > kMaxPartSize) {
            if (error) *error = QStringLiteral("archive too large");
            return false;
        }
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::ReadOnly)) {
            if (error) *error = QStringLiteral("cannot open archive entry %1").arg(info.name);
            return false;
        }
        // read in chunks: the declared size may lie, and reading "up to the cap" at once
        // would reserve the whole cap
        QByteArray data;
        // "<=" lets a part of exactly the cap finish, while a longer one leaves the loop above the
        // cap by at most one chunk and fails the size test below.
        while (data.size() <= kMaxPartSize) {
            const QByteArray chunk = file.read(64 * 1024);
            if (chunk.isEmpty())
                break;
            data += chunk;
        }
        file.close();
        // An empty chunk means either the end or a read error, and the checksum is verified on
        // close, so the error code is asked for only now.
        if (file.getZipError() != 0 || data.size() > kMaxPartSize) {
            if (error) *error = QStringLiteral("damaged archive entry %1").arg(info.name);
            return false;
        }
        total += data.size();
        if (total > kMaxTotalSize) {
            if (error) *error = QStringLiteral("archive too large");
            return false;
        }
        // Two entries whose names differ only in case become one part: the later data under the
        // earlier name and position.
        setPart(info.name, data);
    }
    zip.close();
    if (m_parts.isEmpty()) {
        if (error) *error = QStringLiteral("empty archive");
        return false;
    }
    return true;
}

QByteArray Package::write(QString *error) const
{
    QByteArray out;
    QBuffer buffer(&out);
    QuaZip zip(&buffer);
    zipentrynames::prepareArchive(zip);
    if (!zip.open(QuaZip::mdCreate)) {
        if (error) *error = QStringLiteral("cannot create archive (error %1)").arg(zip.getZipError());
        return QByteArray();
    }
    // One fixed stamp for every entry: the bytes depend on the content only.
    const QDateTime stamp(QDate(2020, 1, 1), QTime(0, 0, 0));
    for (const auto &p : m_parts) {
        QuaZipNewInfo info(p.first);
        info.dateTime = stamp;
        info.externalAttr = 0;
        zipentrynames::prepareEntry(zip, p.first); // a template may name its parts outside ASCII
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, Z_BEST_COMPRESSION)
            || file.write(p.second) != p.second.size()) {
            if (error) *error = QStringLiteral("cannot write archive entry %1").arg(p.first);
            return QByteArray();
        }
        // Closing flushes the compressor, so a late write error shows up only after it.
        file.close();
        if (file.getZipError() != 0) {
            if (error) *error = QStringLiteral("cannot write archive entry %1").arg(p.first);
            return QByteArray();
        }
    }
    // The ZIP directory is written on close; until then the bytes in out are not a readable
    // archive.
    zip.close();
    if (zip.getZipError() != 0) {
        if (error) *error = QStringLiteral("cannot finish archive (error %1)").arg(zip.getZipError());
        return QByteArray();
    }
    return out;
}

// An absent part and a part without data both give an empty array; contains() tells them apart.
QByteArray Package::part(const QString &name) const
{
    const int i = indexOf(name);
    return i < 0 ? QByteArray() : m_parts.at(i).second;
}

void Package::setPart(const QString &name, const QByteArray &data)
{
    const int i = indexOf(name);
    if (i < 0)
        m_parts.append(qMakePair(name, data));
    else
        m_parts[i].second = data;
}

QStringList Package::names() const
{
    QStringList out;
    for (const auto &p : m_parts)
        out << p.first;
    return out;
}

// Case is ignored because package part names are equivalent regardless of ASCII case.
int Package::indexOf(const QString &name) const
{
    for (int i = 0; i < m_parts.size(); ++i)
        if (m_parts.at(i).first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool writeFileAtomically(const QString &path, const QByteArray &data, QString *error, int *savedErrno)
{
    int failure = 0;
    if (atomicfile::write(path, data, &failure))
        return true;
    if (error)
        *error = QStringLiteral("cannot write %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(failure)));
    if (savedErrno)
        *savedErrno = failure;
    return false;
}

} // namespace docx
