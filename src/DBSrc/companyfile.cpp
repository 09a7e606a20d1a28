#include "DBSrc/companyfile.h"

#include "DBSrc/schema/dbschema.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "common/TextHelpers.h"
#include "platform/files/regularfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace companyfile {

namespace {

const QByteArray kSqliteMagic("SQLite format 3\0", 16);
const QString kPrevious = QStringLiteral(".previous");

quint32 bigEndian(const QByteArray &bytes, int at, int width)
{
    quint32 value = 0;
    for (int k = 0; k < width; ++k)
        value = (value << 8) | quint8(bytes.at(at + k));
    return value;
}

QString stamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

// "<file>.<stamp><suffix>", with "-2", "-3", ... after the stamp while the name is taken.
QString freeStampedPath(const QString &workPath, const QString &suffix)
{
    const QString base = workPath + QLatin1Char('.') + stamp();
    QString path = base + suffix;
    for (int k = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++k)
        path = base + QLatin1Char('-') + QString::number(k) + suffix;
    return path;
}

// SQLite's primary result code of a failed statement (0 when none is known).
int primaryCode(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xff) : 0;
}

OpenCheck::Kind failureKind(const QSqlError &error)
{
    switch (primaryCode(error)) {
    case 26: // SQLITE_NOTADB
        return OpenCheck::NotDatabase;
    case 11: // SQLITE_CORRUPT
        return OpenCheck::Damaged;
    default:
        return OpenCheck::Unreadable;
    }
}

} // namespace

FileState stateOf(const QString &path)
{
    switch (regularfile::kindOf(path)) {
    case regularfile::Kind::Missing:
        return QFileInfo(path).isSymLink() ? FileState::NotAFile : FileState::Missing;
    case regularfile::Kind::Folder:
    case regularfile::Kind::Other:
        return FileState::NotAFile;
    case regularfile::Kind::Regular:
        break;
    }
    QFile file;
    if (regularfile::openForReading(file, path) != regularfile::Opened::Ok)
        return FileState::NotAFile;
    const qint64 size = file.size();
    if (size == 0)
        return FileState::Empty;
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(kSqliteMagic))
        return FileState::NotDatabase;
    quint32 pageSize = bigEndian(header, 16, 2);
    if (pageSize == 1)
        pageSize = 65536;
    // The page count of the header holds when the file was last written by a version that keeps
    // it (its "valid for" number equals the change counter).
    const quint32 pages = bigEndian(header, 28, 4);
    const bool countHolds = pages > 0 && bigEndian(header, 92, 4) == bigEndian(header, 24, 4);
    if (countHolds && qint64(pages) * qint64(pageSize) > size)
        return FileState::Truncated;
    return FileState::Present;
}

QString restoringPath(const QString &workPath)
{
    return workPath + QStringLiteral(".restoring");
}

QString partialPath(const QString &workPath)
{
    return workPath + QStringLiteral(".partial");
}

QStringList keptCopies(const QString &workPath)
{
    const QFileInfo work(workPath);
    const QString name = work.fileName();
    // "<file>.<stamp>.previous" or "<file>.<stamp>-<n>.previous", newest first.
    struct Kept
    {
        QString entry, stamp;
        int sequence;
    };
    QList<Kept> stamped;
    for (const QString &entry : work.absoluteDir().entryList({name + QStringLiteral(".*") + kPrevious}, QDir::Files | QDir::Hidden)) {
        const QString middle = entry.mid(name.size() + 1, entry.size() - name.size() - 1 - kPrevious.size());
        if (middle.size() < 15 || middle.at(8) != QLatin1Char('-'))
            continue;
        stamped.append({entry, middle.left(15), middle.size() > 16 ? middle.mid(16).toInt() : 0});
    }
    std::sort(stamped.begin(), stamped.end(), [](const Kept &a, const Kept &b) {
        return a.stamp != b.stamp ? a.stamp > b.stamp : a.sequence > b.sequence;
    });
    QStringList paths;
    for (const Kept &kept : stamped)
        paths.append(work.absoluteDir().filePath(kept.entry));
    if (QFileInfo(workPath + kPrevious).isFile())
        paths.append(workPath + kPrevious);
    return paths;
}

QString newKeptCopyPath(const QString &workPath)
{
    return freeStampedPath(workPath, kPrevious);
}

QStringList trimKeptCopies(const QString &workPath, int keep)
{
    QStringList removed;
    const QStringList kept = keptCopies(workPath);
    for (int k = qMax(0, keep); k < kept.size(); ++k) {
        if (QFile::remove(kept.at(k)))
            removed.append(kept.at(k));
        else
            LOG_PROCESS("Error:%s", QStringLiteral("a kept copy cannot be removed: %1").arg(kept.at(k)).toUtf8().constData());
    }
    return removed;
}

QString asidePath(const QString &workPath, FileState state)
{
    return freeStampedPath(workPath, state == FileState::Empty ? QStringLiteral(".empty") : QStringLiteral(".damaged"));
}

QStringList auxiliaryTables()
{
    return {QStringLiteral("holdingSummaryTable"), QStringLiteral("fundProductInfoTable"), QStringLiteral("manageInfoTable"),
            QStringLiteral("buriedPointTable"), QStringLiteral("wkSelectedHolderDetailTable")};
}

QStringList registerTables()
{
    return {QStringLiteral("analyzeFileTable"), QStringLiteral("holdingDetailTable"), QStringLiteral("holdingTotalInfoTable"),
            QStringLiteral("holderInfoTable")};
}

OpenCheck checkOpened(const QSqlDatabase &db, const QString &programVersion)
{
    OpenCheck check;
    QSqlQuery query(db);
    QSet<QString> tables;
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        check.kind = failureKind(query.lastError());
        check.detail = query.lastError().text();
        return check;
    }
    while (query.next())
        tables.insert(query.value(0).toString().toLower());
    if (query.lastError().isValid()) {
        check.kind = failureKind(query.lastError());
        check.detail = query.lastError().text();
        return check;
    }
    query.finish();
    if (tables.contains(QStringLiteral("applicationinfotable"))) {
        if (!query.exec(QStringLiteral("SELECT fieldValue FROM applicationInfoTable WHERE fieldName = 'appVersion'"))) {
            check.kind = failureKind(query.lastError());
            check.detail = query.lastError().text();
            return check;
        }
        if (query.next())
            check.fileVersion = query.value(0).toString().trimmed();
        query.finish();
    }
    if (!check.fileVersion.isEmpty() && compareVersion(programVersion, check.fileVersion) < 0) {
        check.kind = OpenCheck::NewerVersion;
        return check;
    }
    const bool current = !check.fileVersion.isEmpty() && compareVersion(programVersion, check.fileVersion) == 0;
    const QStringList needed = current ? dbSchema::tableNames() : registerTables();
    const QStringList views = dbSchema::viewNames();
    const QStringList auxiliary = auxiliaryTables();
    for (const QString &table : needed) {
        if (views.contains(table) || tables.contains(table.toLower()))
            continue;
        if (auxiliary.contains(table)) {
            check.auxiliaryMissing.append(table);
            continue;
        }
        check.kind = OpenCheck::MissingTable;
        check.table = table;
        return check;
    }
    return check;
}

Owner ownerOf(const QSqlDatabase &db)
{
    Owner owner;
    QSqlQuery query(db);
    QSet<QString> tables;
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        return owner;
    while (query.next())
        tables.insert(query.value(0).toString().toLower());
    query.finish();
    auto addCode = [](QStringList &codes, const QVariant &value) {
        const QString code = value.toString().trimmed();
        if (!code.isEmpty() && !codes.contains(code))
            codes.append(code);
    };
    if (tables.contains(QStringLiteral("systembaseinfotable"))) {
        // The login keeps one row; a few are read so that a file with more cannot make it wait.
        if (!query.exec(QStringLiteral("SELECT companyCode, companySimpleName, companyName, companyBCode, companyBSimpleName "
                                       "FROM systemBaseInfoTable LIMIT 10")))
            return owner;
        while (query.next()) {
            addCode(owner.recordedCodes, query.value(0));
            addCode(owner.recordedCodes, query.value(3));
            if (owner.recordedName.isEmpty())
                owner.recordedName = query.value(1).toString().trimmed();
            if (owner.recordedName.isEmpty())
                owner.recordedName = query.value(4).toString().trimmed();
            if (owner.recordedFullName.isEmpty())
                owner.recordedFullName = query.value(2).toString().trimmed();
        }
        query.finish();
    }
    if (tables.contains(QStringLiteral("analyzefiletable"))) {
        if (!query.exec(QStringLiteral("SELECT DISTINCT stockCode FROM analyzeFileTable ORDER BY stockCode LIMIT 20")))
            return owner;
        while (query.next())
            addCode(owner.registerCodes, query.value(0));
        query.finish();
    }
    owner.readable = true;
    return owner;
}

namespace {

QStringList companyCodes(const AppConfig &config)
{
    QStringList codes;
    for (const QString &code : {config.companyCode, config.listedCode, config.aShareCode, config.bShareCode}) {
        if (!code.trimmed().isEmpty())
            codes.append(code.trimmed());
    }
    return codes;
}

} // namespace

bool belongsTo(const Owner &owner, const AppConfig &config)
{
    const QStringList ours = companyCodes(config);
    auto allOurs = [&ours](const QStringList &codes) {
        return std::all_of(codes.begin(), codes.end(), [&ours](const QString &c) { return ours.contains(c); });
    };
    // Every code the database names must be one of the company's: a row whose A code is another
    // company's is another company's, whatever its B code says.
    if (!owner.recordedCodes.isEmpty())
        return allOurs(owner.recordedCodes);
    if (!owner.registerCodes.isEmpty())
        return allOurs(owner.registerCodes);
    return true;
}

QString describe(const Owner &owner)
{
    if (owner.hasRecordedCompany()) {
        const QString name = owner.recordedName.isEmpty() ? owner.recordedFullName : owner.recordedName;
        const QString codes = owner.recordedCodes.join(QLatin1Char('/'));
        return name.isEmpty() ? codes : QStringLiteral("“%1”（%2）").arg(name, codes);
    }
    return QStringLiteral("股票代码为%1的公司").arg(owner.registerCodes.join(QStringLiteral("、")));
}

QString describeLoggedIn(const AppConfig &config)
{
    QString name = config.aShareName.isEmpty() ? config.companyShortName : config.aShareName;
    if (name.isEmpty())
        name = config.bShareName;
    QStringList codes;
    for (const QString &code : {config.aShareCode, config.bShareCode}) {
        if (!code.isEmpty())
            codes.append(code);
    }
    if (codes.isEmpty() && !config.companyCode.isEmpty())
        codes.append(config.companyCode);
    if (name.isEmpty())
        return codes.join(QLatin1Char('/'));
    return QStringLiteral("“%1”（%2）").arg(name, codes.join(QLatin1Char('/')));
}

} // namespace companyfile
