#pragma once
// SQL of the company-database upgrade: structure comparison with the template, reference
// tables, the one-shot repairs and the A+B conversion. Writes always go to the work database
// (g_workDb); a connection name "template" selects g_templateDb for reading, any other name
// g_workDb.
//
// Every repair runs as one unit of work: a failure that is expected (an index that exists, a
// row the rebuilt table refuses, a saved search that exists) is skipped on purpose; any other
// failure undoes the whole repair and is logged, and the operation returns false. Given a
// done-mark, the mark is written in the same unit, so a repair is recorded exactly when its
// work is.
#include <QList>
#include <QMap>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

struct TableColumnInfo
{
    QString cid;
    QString name;
    QString type;
    QString notnull;
    QString dflt_value;
    QString pk;
};

class dbUpdateDatabase : public QObject
{
    Q_OBJECT
public:
    explicit dbUpdateDatabase(QObject *parent = nullptr);

    static QSqlDatabase connectionByName(const QString &connection);

    // applicationInfoTable
    QMap<QString, QString> getApplicationInfoFromApplicationInfoTable(const QString &connection);
    QString getFieldValueFromApplicationInfoTable(const QString &fieldName);
    bool setFieldValueToApplicationInfoTable(const QString &fieldName, const QString &fieldValue);

    // Structure
    QStringList getTableNameInDatabase(const QString &connection);
    QStringList getViewNameInDatabase(const QString &connection);
    bool dropView(const QString &view);
    QList<TableColumnInfo> getTableStructure(const QString &table, const QString &connection);
    static int hasColumn(const TableColumnInfo &column, const QList<TableColumnInfo> &columns);
    static QString createTableStatement(const QString &table, const QList<TableColumnInfo> &columns);
    static QString addColumnStatement(const QString &table, const TableColumnInfo &column);
    bool createTable(const QString &table, const QList<TableColumnInfo> &columns, const QString &connection);
    bool updateTableColumn(const QString &table, const QList<TableColumnInfo> &workColumns,
                           const QList<TableColumnInfo> &templateColumns, const QString &connection);
    // Drops the retired indexes of the table and creates its current ones. With
    // standardIndexes false only the hot-path indexes are made sure of (nothing dropped).
    bool createTableIndex(const QString &table, const QString &connection, bool standardIndexes = true);
    // Creates the two A+B views when they are missing.
    bool createViews();

    // Reference tables: read from the template, rewritten in the work database.
    QList<QStringList> getHolderTypeMstData(const QString &connection);
    QList<QStringList> getRegionTableData(const QString &connection);
    QList<QStringList> getCommonCodeTableData(const QString &connection);
    bool updateHolderTypeMstData(const QString &connection, const QList<QStringList> &rows);
    bool updateRegionTableData(const QString &connection, const QList<QStringList> &rows);
    bool updateCommonCodeTableData(const QString &connection, const QList<QStringList> &rows);
    bool updateHolderGroupMstData(const QString &connection);

    // Repairs (an empty doneMark writes no mark).
    bool clearFundProductInfoTable();
    bool resetHolderTypeTable(const QString &doneMark = QString());
    bool makeHolderTypeTableData(const QString &certificateId, const QString &accountName, const QString &typeCodes);
    static QString keptHolderTypeCode(const QString &typeCodes);
    bool setHolderRegion(const QString &doneMark = QString());
    bool setFilesUrl(const QString &workConnection, const QString &templateConnection,
                     const QString &doneMark = QString());
    bool updateHolderIdAndIDNumber(const QString &doneMark = QString());
    bool resetHolderGroupDetailTable(const QString &doneMark = QString());
    bool insertFixedMaxGroupId(const QString &doneMark = QString());
    bool insertFixedHolderLabels(const QString &doneMark = QString());
    bool updateHolderId(const QString &doneMark = QString());
    bool changeDatabaseToABStock(const QString &stockCode, const QString &workConnection,
                                 const QString &templateConnection);
    bool changeDatabaseToABStockAfter(const QString &stockCode, const QString &workConnection,
                                      const QString &doneMark = QString());
    // The predefined saved searches of each given stock code (empty codes skipped).
    bool changeDatabaseToAdvanceSearch(const QString &stockCode, const QString &doneMark = QString());
    bool changeDatabaseToAdvanceSearchFor(const QStringList &stockCodes, const QString &doneMark = QString());

    // The seven tables of the A+B conversion, in conversion order.
    static QStringList abStockTables();

private:
    // Runs body as one unit of work; writes doneMark = "true" in it when given.
    bool runUnit(const char *operation, const QString &doneMark, const std::function<bool()> &body);
    bool writeMark(const QString &fieldName, const QString &fieldValue);
    bool replaceRows(const QString &table, const QStringList &columns, const QList<QStringList> &rows);
    bool insertGroupRows(const QList<QStringList> &groups, const QList<QStringList> &members);
    bool changeDatabaseToAdvanceSearchBody(const QString &stockCode);
};
