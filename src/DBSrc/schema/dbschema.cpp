/*
 * Loads SQL scripts compiled in as resources and either runs them to build a database or parses
 * them for the names and index definitions they contain. The lists are read from the script text
 * on each call, without a connection or a cache, so the scripts are the one source for both uses.
 * Both cut the text with dbSqlScript::splitStatements, so the patterns here see statements free of
 * "--" comments and of the closing semicolon.
 */
#include "DBSrc/schema/dbschema.h"

#include "DBSrc/dbholdingsummary.h"
#include "DBSrc/schema/sqlscript.h"

#include <QFile>
#include <QRegularExpression>

// Has to stay at global scope: Q_INIT_RESOURCE declares an external function and cannot be
// expanded inside a namespace.
static void initSchemaResource()
{
    // The scripts live in a static library: make sure its resources are registered.
    Q_INIT_RESOURCE(schema);
}

static QString readResource(const QString &name)
{
    initSchemaResource();
    QFile f(QStringLiteral(":/schema/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

QString dbSchema::schemaSql()
{
    return readResource(QStringLiteral("schema.sql"));
}

QString dbSchema::indexSql()
{
    return readResource(QStringLiteral("indexes.sql"));
}

QString dbSchema::referenceSql()
{
    // The texts are joined with nothing between them, so each script must end its last statement
    // with ";" or it would merge with the first of the next.
    return readResource(QStringLiteral("reference_holdertype.sql"))
           + readResource(QStringLiteral("reference_commoncode.sql"))
           + readResource(QStringLiteral("reference_region.sql"));
}

QList<dbIndexDef> dbSchema::indexes()
{
    // A statement of another form, CREATE UNIQUE INDEX for one, does not match and is left out.
    // The dot matches line breaks too, so a WHERE condition may span several lines.
    static const QRegularExpression re(
        QStringLiteral("^CREATE\\s+INDEX\\s+(\\w+)\\s+ON\\s+(\\w+)\\s*\\(([^)]*)\\)(?:\\s+WHERE\\s+(.*))?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QList<dbIndexDef> result;
    for (const QString &statement : dbSqlScript::splitStatements(indexSql())) {
        const QRegularExpressionMatch m = re.match(statement);
        if (!m.hasMatch())
            continue;
        dbIndexDef def;
        def.name = m.captured(1);
        def.table = m.captured(2);
        def.columns = m.captured(3).simplified();
        def.where = m.captured(4).simplified();
        // Script text "CREATE INDEX index_a ON t (a,\n b) WHERE a > 0" becomes "CREATE INDEX IF
        // NOT EXISTS index_a ON t (a, b)", and the condition is appended below.
        def.createSql = QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)").arg(def.name, def.table, def.columns);
        if (!def.where.isEmpty())
            def.createSql += QStringLiteral(" WHERE ") + def.where;
        def.standard = def.name.startsWith(QLatin1String("index_"));
        result.append(def);
    }
    return result;
}

QList<dbIndexDef> dbSchema::indexesOfTable(const QString &table)
{
    QList<dbIndexDef> result;
    for (const dbIndexDef &def : indexes()) {
        // The comparison is case-sensitive: the table must be spelled as the index script spells
        // it.
        if (def.table == table)
            result.append(def);
    }
    return result;
}

static QStringList namesOf(const QString &kind)
{
    // The word right after the kind is taken as the name, so the script must write nothing between
    // the two.
    const QRegularExpression re(QStringLiteral("^CREATE\\s+%1\\s+(\\w+)").arg(kind),
                                QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (const QString &statement : dbSqlScript::splitStatements(dbSchema::schemaSql())) {
        const QRegularExpressionMatch m = re.match(statement);
        if (m.hasMatch())
            names.append(m.captured(1));
    }
    return names;
}

QStringList dbSchema::tableNames()
{
    return namesOf(QStringLiteral("TABLE"));
}

QStringList dbSchema::viewNames()
{
    return namesOf(QStringLiteral("VIEW"));
}

bool dbSchema::createDatabase(QSqlDatabase db, QString *error)
{
    if (!db.transaction()) {
        if (error)
            *error = QStringLiteral("cannot begin a transaction");
        return false;
    }
    // The order matters: indexes and reference rows need the tables of the first script. The chain
    // stops at the first step that fails.
    const bool ok = dbSqlScript::execute(db, schemaSql(), error) && dbSqlScript::execute(db, indexSql(), error)
                    && dbSqlScript::execute(db, referenceSql(), error) && dbHoldingSummary::ensureSchema(db);
    // A failed commit can leave the transaction open, so it is rolled back just like a failed
    // script.
    if (!ok || !db.commit()) {
        db.rollback();
        return false;
    }
    return true;
}
