#pragma once
// The company-database schema as the program carries it: the same scripts the build turns
// into the template database, compiled in as resources.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

struct dbIndexDef
{
    QString name;
    QString table;
    QString columns;   // as written between the parentheses
    QString where;     // the condition of a partial index; empty for a full one
    QString createSql; // "CREATE INDEX IF NOT EXISTS name ON table (columns)" [+ " WHERE " condition]
    bool standard = false; // one of the "index_" set (the others serve the hot paths)
};

class dbSchema
{
public:
    static QString schemaSql();       // tables and views
    static QString indexSql();        // indexes
    static QString referenceSql();    // rows of holderTypeMst, commonCodeTable and regionTable
    // Every index of the schema, in script order.
    static QList<dbIndexDef> indexes();
    static QList<dbIndexDef> indexesOfTable(const QString &table);
    // Names of the tables and views of the schema, in script order.
    static QStringList tableNames();
    static QStringList viewNames();

    // Creates the whole schema with its reference rows on an empty database, in one
    // transaction (rolled back on failure).
    static bool createDatabase(QSqlDatabase db, QString *error = nullptr);
};
