#include "dbfilesmanageform.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/Paths.h"
#include "common/constants.h"
#include "dbtransaction.h"
#include "servicedbtransaction.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace filelibrary {

bool isPlainPathComponent(const QString &text)
{
    if (text.isEmpty() || text == QLatin1String(".") || text == QLatin1String(".."))
        return false;
    for (const QChar c : text) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

QString libraryFolderFor(const QString &personId)
{
    if (!isPlainPathComponent(personId))
        return QString();
    return getFilesRootPath() + personId;
}

QString resolvedEntryPath(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo info(QDir::cleanPath(QDir(path).absolutePath()));
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return QString();
    const QString name = info.fileName();
    if (name.isEmpty() || name == QLatin1String("."))
        return folder;
    if (name == QLatin1String(".."))
        return QFileInfo(folder).absolutePath();
    return folder == QLatin1String("/") ? folder + name : folder + QLatin1Char('/') + name;
}

bool isInsideLibrary(const QString &libraryFolder, const QString &path)
{
    const QString root = QFileInfo(libraryFolder).canonicalFilePath();
    if (root.isEmpty() || path.isEmpty())
        return false;
    // A path with ".." components could leave the folder and come back through a link.
    for (const QString &part : QDir::fromNativeSeparators(path).split(QLatin1Char('/'))) {
        if (part == QLatin1String(".."))
            return false;
    }
    const QString resolved = resolvedEntryPath(path);
    return resolved == root || resolved.startsWith(root + QLatin1Char('/'));
}

QString nameRefusalCode(const QString &name)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (const QChar c : name) {
        if (forbidden.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QStringLiteral("E0092");
    }
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("E0110");
    if (name.toUtf8().size() > 255)
        return QStringLiteral("E0111");
    return QString();
}

} // namespace filelibrary

namespace {

QString now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString urlKey(const QString &type)
{
    if (type == QLatin1String("1"))
        return QStringLiteral("importDbfOrZipUrl");
    if (type == QLatin1String("2"))
        return QStringLiteral("exportDbfOrZipUrl");
    return QString();
}

void letEventsThrough()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

dbFilesmanageform::dbFilesmanageform(const QString &connectionName, const QString &personId)
    : m_connection(connectionName)
    , m_personId(personId.isEmpty() && g_appConfig ? g_appConfig->personId : personId)
{
}

bool dbFilesmanageform::IsExistedForFileName(const QString &fileName, const QString &fatherFolderId)
{
    LOG_START("Param:%s,%s", fileName.toUtf8().constData(), fatherFolderId.toUtf8().constData());
    QSqlQuery q(QSqlDatabase::database(m_connection));
    bool free = true;
    if (prepareLogged(q, QStringLiteral("SELECT COUNT(*) FROM filesManageTable WHERE userId = :u "
                                        "AND fatherFolderId = :f AND lower(fileName) = lower(:n)"))) {
        q.bindValue(QStringLiteral(":u"), m_personId);
        q.bindValue(QStringLiteral(":f"), fatherFolderId.toLongLong());
        q.bindValue(QStringLiteral(":n"), fileName);
        // A statement that fails counts as taken: a name is never given twice on a guess.
        free = execLogged(q) && q.next() && q.value(0).toLongLong() == 0;
    } else {
        free = false;
    }
    LOG_END("Return:%d", int(free));
    return free;
}

bool dbFilesmanageform::deleteFileManageTable(const QString &fileId)
{
    QSqlQuery q(QSqlDatabase::database(m_connection));
    if (!prepareLogged(q, QStringLiteral("DELETE FROM filesManageTable WHERE userId = :u AND fileId = :i")))
        return false;
    q.bindValue(QStringLiteral(":u"), m_personId);
    q.bindValue(QStringLiteral(":i"), fileId.toLongLong());
    return execLogged(q);
}

qint64 dbFilesmanageform::getFatherFileId(const QString &fileId)
{
    QSqlQuery q(QSqlDatabase::database(m_connection));
    if (!prepareLogged(q, QStringLiteral("SELECT fatherFolderId FROM filesManageTable WHERE userId = :u AND fileId = :i")))
        return 0;
    q.bindValue(QStringLiteral(":u"), m_personId);
    q.bindValue(QStringLiteral(":i"), fileId.toLongLong());
    return execLogged(q) && q.next() ? q.value(0).toLongLong() : 0;
}

QCOM_FilesManageTableItem dbFilesmanageform::getFileId(const QString &filePath, const QString &fileType)
{
    QCOM_FilesManageTableItem out;
    out.fileId = QStringLiteral("0");
    QSqlQuery q(QSqlDatabase::database(m_connection));
    if (!prepareLogged(q, QStringLiteral("SELECT fileId, importDateTime FROM filesManageTable WHERE userId = :u "
                                         "AND fileType = :t AND filePath = :p ORDER BY fileId LIMIT 1")))
        return out;
    q.bindValue(QStringLiteral(":u"), m_personId);
    q.bindValue(QStringLiteral(":t"), fileType);
    q.bindValue(QStringLiteral(":p"), filePath);
    if (execLogged(q) && q.next()) {
        out.fileId = q.value(0).toString();
        out.importDateTime = q.value(1).toString();
    }
    return out;
}

QCOM_FilesManageTableItem *dbFilesmanageform::getFileInfo(const QString &fileId)
{
    auto *out = new QCOM_FilesManageTableItem;
    QSqlQuery q(QSqlDatabase::database(m_connection));
    if (!prepareLogged(q, QStringLiteral("SELECT userId, fileId, fileType, fileName, filePath, fileSize, fatherFolderId, "
                                         "importDateTime, updateDateTime FROM filesManageTable WHERE userId = :u AND fileId = :i")))
        return out;
    q.bindValue(QStringLiteral(":u"), m_personId);
    q.bindValue(QStringLiteral(":i"), fileId.toLongLong());
    if (execLogged(q) && q.next()) {
        out->userId = q.value(0).toString();
        out->fileId = q.value(1).toString();
        out->fileType = q.value(2).toString();
        out->fileName = q.value(3).toString();
        out->filePath = q.value(4).toString();
        out->fileSize = q.value(5).toString();
        out->fatherFolderId = q.value(6).toString();
        out->importDateTime = q.value(7).toString();
        out->updateDateTime = q.value(8).toString();
    }
    return out;
}

QString dbFilesmanageform::getFilePath(const QString &fileId)
{
    if (fileId == QLatin1String("0"))
        return filelibrary::libraryFolderFor(m_personId);
    QSqlQuery q(QSqlDatabase::database(m_connection));
    if (!prepareLogged(q, QStringLiteral("SELECT filePath FROM filesManageTable WHERE userId = :u AND fileId = :i")))
        return QString();
    q.bindValue(QStringLiteral(":u"), m_personId);
    q.bindValue(QStringLiteral(":i"), fileId.toLongLong());
    return execLogged(q) && q.next() ? q.value(0).toString() : QString();
}

QString dbFilesmanageform::getFileUrl(const QString &type)
{
    QSqlQuery q(QSqlDatabase::database(m_connection));
    if (urlKey(type).isEmpty() || !prepareLogged(q, QStringLiteral("SELECT fieldValue FROM fileUrlTable WHERE fieldName = :n")))
        return QString();
    q.bindValue(QStringLiteral(":n"), urlKey(type));
    return execLogged(q) && q.next() ? q.value(0).toString() : QString();
}

QList<QCOM_FilesManageTableItem *> dbFilesmanageform::getFilesList(const QString &fatherFolderId)
{
    QList<QCOM_FilesManageTableItem *> out;
    QSqlQuery q(QSqlDatabase::database(m_connection));
    if (!prepareLogged(q, QStringLiteral("SELECT fileId, fileType, fileName, filePath, fileSize, fatherFolderId, updateDateTime "
                                         "FROM filesManageTable WHERE userId = :u AND fatherFolderId = :f "
                                         "ORDER BY fileType ASC, updateDateTime DESC, fileId DESC")))
        return out;
    q.bindValue(QStringLiteral(":u"), m_personId);
    q.bindValue(QStringLiteral(":f"), fatherFolderId.toLongLong());
    if (!execLogged(q))
        return out;
    while (q.next()) {
        auto *r = new QCOM_FilesManageTableItem;
        r->userId = m_personId;
        r->fileId = q.value(0).toString();
        r->fileType = q.value(1).toString();
        r->fileName = q.value(2).toString();
        r->filePath = q.value(3).toString();
        r->fileSize = q.value(4).toString();
        r->fatherFolderId = q.value(5).toString();
        const QDateTime t = QDateTime::fromString(q.value(6).toString(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        r->updateDateTime = t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd hh:mm")) : q.value(6).toString().left(16);
        out.append(r);
    }
    return out;
}

qint64 dbFilesmanageform::getMaxFileId()
{
    QSqlQuery q(QSqlDatabase::database(m_connection));
    if (!prepareLogged(q, QStringLiteral("SELECT COALESCE(MAX(fileId), 0) FROM filesManageTable WHERE userId = :u")))
        return 1;
    q.bindValue(QStringLiteral(":u"), m_personId);
    return (execLogged(q) && q.next() ? q.value(0).toLongLong() : 0) + 1;
}

bool dbFilesmanageform::insertFileManageTable(const QList<QCOM_FilesManageTableItem *> &records)
{
    LOG_START("Param:%d", int(records.size()));
    if (records.isEmpty())
        return true;
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    DbTransaction tx(db);
    QSqlQuery q(db);
    bool ok = tx.isActive()
              && prepareLogged(q, QStringLiteral("INSERT OR REPLACE INTO filesManageTable (userId, fileId, fileType, fileName, "
                                                 "filePath, fileSize, fatherFolderId, importDateTime, updateDateTime) "
                                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; ok && i < records.size(); ++i) {
        const QCOM_FilesManageTableItem *r = records.at(i);
        const QString stamp = now();
        q.bindValue(0, r->userId);
        q.bindValue(1, r->fileId.toLongLong());
        q.bindValue(2, r->fileType);
        q.bindValue(3, r->fileName);
        q.bindValue(4, r->filePath);
        q.bindValue(5, r->fileSize.isEmpty() ? QVariant(QStringLiteral("0")) : QVariant(r->fileSize));
        q.bindValue(6, r->fatherFolderId.toLongLong());
        q.bindValue(7, r->importDateTime.isEmpty() ? stamp : r->importDateTime);
        q.bindValue(8, stamp);
        ok = execLogged(q);
        if (i % 256 == 255)
            letEventsThrough();
    }
    ok = ok && tx.commit();
    LOG_END("Return:%d", int(ok));
    return ok;
}

bool dbFilesmanageform::updateFileManageTable(const QList<QCOM_FilesManageTableItem *> &records)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    DbTransaction tx(db);
    QSqlQuery q(db);
    bool ok = tx.isActive()
              && prepareLogged(q, QStringLiteral("UPDATE filesManageTable SET fileType = ?, fileName = ?, filePath = ?, "
                                                 "fileSize = ?, fatherFolderId = ?, updateDateTime = ? WHERE userId = ? AND fileId = ?"));
    for (const QCOM_FilesManageTableItem *r : records) {
        if (!ok)
            break;
        q.bindValue(0, r->fileType);
        q.bindValue(1, r->fileName);
        q.bindValue(2, r->filePath);
        q.bindValue(3, r->fileSize);
        q.bindValue(4, r->fatherFolderId.toLongLong());
        q.bindValue(5, now());
        q.bindValue(6, r->userId);
        q.bindValue(7, r->fileId.toLongLong());
        ok = execLogged(q);
    }
    return ok && tx.commit();
}

bool dbFilesmanageform::updateFileUrl(const QString &type, const QString &value)
{
    QSqlQuery q(QSqlDatabase::database(m_connection));
    if (urlKey(type).isEmpty()
        || !prepareLogged(q, QStringLiteral("INSERT OR REPLACE INTO fileUrlTable (fieldName, fieldValue) VALUES (:n, :v)")))
        return false;
    q.bindValue(QStringLiteral(":n"), urlKey(type));
    q.bindValue(QStringLiteral(":v"), value);
    return execLogged(q);
}

bool dbFilesmanageform::updateRenameInfo(const QCOM_FilesManageTableItem &record)
{
    QSqlQuery q(QSqlDatabase::database(m_connection));
    if (!prepareLogged(q, QStringLiteral("UPDATE filesManageTable SET fileName = :n, filePath = :p, updateDateTime = :t "
                                         "WHERE userId = :u AND fileId = :i")))
        return false;
    q.bindValue(QStringLiteral(":n"), record.fileName);
    q.bindValue(QStringLiteral(":p"), record.filePath);
    q.bindValue(QStringLiteral(":t"), now());
    q.bindValue(QStringLiteral(":u"), m_personId);
    q.bindValue(QStringLiteral(":i"), record.fileId.toLongLong());
    return execLogged(q) && q.numRowsAffected() == 1;
}

bool dbFilesmanageform::updateRenameInfoForAllChildFilePath(const QString &oldPath, const QString &newPath)
{
    LOG_START("Param:%s,%s", oldPath.toUtf8().constData(), newPath.toUtf8().constData());
    if (oldPath.isEmpty())
        return false;
    // One statement: the exact, case-sensitive prefix is compared and replaced, so neither
    // wildcard characters in folder names nor a sibling sharing the name's beginning match.
    QSqlQuery q(QSqlDatabase::database(m_connection));
    const QString prefix = oldPath + QLatin1Char('/');
    bool ok = prepareLogged(q, QStringLiteral("UPDATE filesManageTable SET filePath = :np || substr(filePath, :len + 1) "
                                              "WHERE userId = :u AND substr(filePath, 1, :len) = :op"));
    if (ok) {
        q.bindValue(QStringLiteral(":np"), newPath + QLatin1Char('/'));
        q.bindValue(QStringLiteral(":len"), int(prefix.toUcs4().size())); // SQLite counts code points
        q.bindValue(QStringLiteral(":u"), m_personId);
        q.bindValue(QStringLiteral(":op"), prefix);
        ok = execLogged(q);
    }
    LOG_END("Return:%d", int(ok));
    return ok;
}
