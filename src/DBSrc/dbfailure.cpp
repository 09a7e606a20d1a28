#include "dbfailure.h"

#include "DBSrc/dbhealth.h"
#include "DBSrc/sqlitestatement.h"
#include "common/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSqlError>
#include <sqlite3.h>

namespace dbfailure {

Kind fromSqliteCode(int code)
{
    switch (code & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return Kind::None;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Kind::Busy;
    case SQLITE_FULL:
        return Kind::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN: // the journal beside the database cannot be made
        return Kind::ReadOnly;
    case SQLITE_NOMEM:
        return Kind::NoMemory;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    // The program's only authorizer refuses the writes into a damaged file (dbhealth.h).
    case SQLITE_AUTH:
        return Kind::Damaged;
    default:
        return Kind::Other;
    }
}

Kind fromError(const QSqlError &error)
{
    if (error.type() == QSqlError::NoError)
        return Kind::None;
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? fromSqliteCode(code) : Kind::Other;
}

Kind lastFailureOf(const QSqlDatabase &db)
{
    sqlite3 *handle = sqliteHandle(db);
    Kind kind = handle ? fromSqliteCode(sqlite3_extended_errcode(handle)) : Kind::Other;
    // The failure's own code is gone once the failure's bookkeeping ran a statement of its own.
    if (kind == Kind::None)
        kind = dbhealth::lastNotedFailure(handle);
    return kind == Kind::None ? Kind::Other : kind;
}

Kind firstKnown(Kind a, Kind b)
{
    if (a != Kind::None && a != Kind::Other)
        return a;
    if (b != Kind::None && b != Kind::Other)
        return b;
    return a != Kind::None ? a : b;
}

QString userText(Kind kind, const QString &databasePath, qint64 databaseBytes)
{
    const QString name = QFileInfo(databasePath).fileName();
    dbhealth::causeTold(kind);
    switch (kind) {
    case Kind::None:
        return QString();
    case Kind::Busy:
        return QStringLiteral("公司数据库“%1”正被其他程序使用，请在该程序完成后重试。").arg(name);
    case Kind::DiskFull: {
        QString text = QStringLiteral("磁盘空间已满，公司数据库“%1”未能写入。").arg(name);
        if (databaseBytes > 0)
            text += QStringLiteral("覆盖已导入的数据需要约与数据库同样大小的可用空间（约%1）。")
                        .arg(QLocale().formattedDataSize(databaseBytes, 1, QLocale::DataSizeTraditionalFormat));
        return text + QStringLiteral("请释放磁盘空间后重试。");
    }
    case Kind::ReadOnly:
        return QStringLiteral("公司数据库“%1”无法写入，请确认该文件及其所在文件夹和磁盘可以写入。").arg(databasePath);
    case Kind::NoMemory:
        return QStringLiteral("内存不足，公司数据库“%1”未能写入。请关闭其他程序后重试。").arg(name);
    case Kind::Damaged:
        return getMessageText(QStringLiteral("E0131"), QDir::toNativeSeparators(databasePath));
    case Kind::Other:
        return QStringLiteral("公司数据库“%1”发生错误，详见日志。").arg(name);
    }
    return QString();
}

} // namespace dbfailure
