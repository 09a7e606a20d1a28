// make-template-db <output.db> <script.sql>...
// Creates a new SQLite database from the scripts, in the order given, inside one transaction,
// checks it and moves it into place. The output is written beside the target and renamed
// only when complete, so a failed run never leaves a half-built template behind.
#include "DBSrc/schema/sqlscript.h"
#include "commandline.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <cstdio>

static const char kUsage[] = "usage: lumo_make_template_db OUTPUT.db SCRIPT.sql...\n"
                             "Creates the template database OUTPUT.db from the SQL scripts, in the order given.\n";

static int fail(const QString &message)
{
    std::fprintf(stderr, "make-template-db: %s\n", message.toLocal8Bit().constData());
    return 1;
}

static bool build(const QString &path, const QStringList &scripts, QString *error)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("build"));
    db.setDatabaseName(path);
    if (!db.open()) {
        *error = db.lastError().text();
        return false;
    }
    bool ok = db.transaction();
    for (const QString &file : scripts) {
        if (!ok)
            break;
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read %1").arg(file);
            ok = false;
            break;
        }
        QString scriptError;
        if (!dbSqlScript::execute(db, QString::fromUtf8(f.readAll()), &scriptError)) {
            *error = QStringLiteral("%1: %2").arg(QFileInfo(file).fileName(), scriptError);
            ok = false;
        }
    }
    if (ok)
        ok = db.commit();
    else
        db.rollback();
    if (ok) {
        QSqlQuery check(db);
        ok = check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next()
             && check.value(0).toString() == QLatin1String("ok");
        if (!ok)
            *error = QStringLiteral("integrity check failed");
    }
    db.close();
    return ok;
}

int main(int argc, char **argv)
{
    if (const int exit = commandline::check(argc, argv, kUsage, 2, -1); exit >= 0)
        return exit;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString target = QFileInfo(args.first()).absoluteFilePath();
    QDir().mkpath(QFileInfo(target).absolutePath());
    const QString partial = target + QStringLiteral(".partial");
    QFile::remove(partial);
    QString error;
    const bool ok = build(partial, args.mid(1), &error);
    QSqlDatabase::removeDatabase(QStringLiteral("build"));
    if (!ok) {
        QFile::remove(partial);
        return fail(error);
    }
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        return fail(QStringLiteral("cannot move the database to %1").arg(target));
    }
    return 0;
}
