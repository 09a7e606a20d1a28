#pragma once
// Brings the company database (connection "work") up to the template database ("template"):
// tables and columns added, indexes renewed, reference tables rewritten, then the one-shot
// repairs run, each exactly once: its done-mark in applicationInfoTable is written in the
// same unit of work as the repair, and a repair that fails is undone and left unmarked so
// that the next login tries it again.
#include <QObject>
#include <QString>
#include <QStringList>

class CUpdateDatabase : public QObject
{
    Q_OBJECT
public:
    explicit CUpdateDatabase(QObject *parent = nullptr);

    // The upgrade; true when every step succeeded.
    bool updateDatabase(const QString &workConnection, const QString &templateConnection,
                        const QStringList &templateTables);
    QStringList getTableNameList(const QString &connection);
    QString getFieldValue(const QString &fieldName);
    bool setFieldValue(const QString &fieldName, const QString &fieldValue);
    bool dropAllViews(const QString &connection);
    // Second phase of the A+B conversion when bStockDbTablefix is not "true".
    bool changeDatabaseToABStockAfterOnce(const QString &connection);
    // The predefined saved searches of the A and B codes when advanceSearchDbTablefix is not "true".
    bool changeDatabaseToAdvanceSearchOnce(const QString &connection);
    bool insertFixedHolderLabels();
    bool updateHolderIdAndIDNumber();
    // The "IDNumberBugfix" step of the login and the restore: for a company on the Shenzhen
    // boards runs updateHolderIdAndIDNumber once and marks it.
    bool updateHolderIdAndIDNumberOnce();

    // A new company database: the template file copied to target (written beside it and
    // renamed when complete; an existing target is never replaced).
    static bool createDatabaseFromTemplate(const QString &templatePath, const QString &target);
    // What a new copy of the template receives once it is open as "work", in one unit of work:
    // appVersion, the marks of freshCopyMarks(), the built-in labels and their mark.
    bool markFreshCopy();

    // Marks written when a new database is copied from the template, in order.
    static QStringList freshCopyMarks();
    static QStringList repairMarks();

signals:
    void tableDone(int value);
};
