#pragma once
// Runs SQL scripts (several statements in one text) on a Qt SQL connection. Used by the
// template-database build tool and by the schema helpers; depends on Qt Core and Sql only.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class dbSqlScript
{
public:
    // The statements of a script: split at ";" outside quoted texts, "--" comments removed,
    // blank statements dropped. The returned statements carry no trailing ";".
    static QStringList splitStatements(const QString &script);

    // Runs every statement in order; stops at the first failure and returns false with the
    // statement and the driver's error in *error. Runs no transaction of its own.
    static bool execute(QSqlDatabase db, const QString &script, QString *error = nullptr);
};
