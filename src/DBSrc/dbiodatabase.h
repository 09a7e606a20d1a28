#pragma once
// Storage side of the backup page: the remembered folder, the table list of a file, and the
// safe copy operations. A backup never writes onto the open work database; a restore never
// leaves a truncated or foreign file in place of it: the chosen file is copied beside the work
// database, the copy is checked (it opens, passes SQLite's integrity check and holds the
// register tables), the previous work database is kept as "<file>.previous" and the copy is
// moved into place by a rename, after which the work connection is opened again.
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class dbIODatabase : public QObject
{
    Q_OBJECT
public:
    // Bytes copied so far and the total.
    using Progress = std::function<void(qint64 done, qint64 total)>;

    enum Result {
        Ok,
        SameFile,        // E0066: the chosen file is the work database itself
        NotDatabase,     // E0071: not a company database of this program (or damaged)
        CannotOpen,      // I0008: a file of the copy cannot be opened
        ShortCopy,       // I0007 (backup) / I0014 (restore): fewer bytes than the file holds
        CannotReplace,   // the work database could not be replaced; it is left as it was
    };

    explicit dbIODatabase(QObject *parent = nullptr);

    QString getFileUrl();
    bool updateFileUrl(const QString &folder);
    // Tables of an SQLite file, read through a connection of the given name; empty when the
    // file cannot be opened or is no database. The work and template connections are not touched.
    QStringList getTableNameInDatabase(const QString &path, const QString &connectionName);

    // Whether path is a company database: it opens, passes the integrity check and holds the
    // register tables.
    static bool isCompanyDatabase(const QString &path, QString *reason = nullptr);
    static bool isSameFile(const QString &a, const QString &b);

    // Copies the work database file (g_workDb's file) to target. The target is written beside
    // itself first and renamed when complete; the work database itself is never a target.
    Result exportDatabase(const QString &target, const Progress &progress = Progress());
    // Replaces the work database by the file at source (see above) and reopens g_workDb.
    // The schema upgrade is the caller's next step.
    Result restoreDatabase(const QString &source, const Progress &progress = Progress());
    // The file the previous work database is kept in after a restore.
    static QString previousFilePath(const QString &workPath);

    // Byte copy in blocks of 4096 bytes into target (replacing it), readable by its owner only
    // (mode 0600); the number of bytes copied, or -1 when a file cannot be opened.
    static qint64 copyFile(const QString &source, const QString &target, const Progress &progress);
};
