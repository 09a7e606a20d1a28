#include "DBSrc/schema/sqlscript.h"

#include <QSqlError>
#include <QSqlQuery>

QStringList dbSqlScript::splitStatements(const QString &script)
{
    QStringList statements;
    QString current;
    QChar quote; // the open quote character, or null outside quotes
    const int n = script.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = script.at(i);
        if (!quote.isNull()) {
            current.append(c);
            if (c == quote) {
                // A doubled quote stays inside the quoted text.
                if (i + 1 < n && script.at(i + 1) == quote) {
                    // Taking the second quote here keeps it from closing the text: 'a'';b' stays
                    // one quoted text, semicolon included.
                    current.append(script.at(++i));
                } else {
                    quote = QChar();
                }
            }
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && script.at(i + 1) == QLatin1Char('-')) {
            // Stops on the line break, which the loop's own ++i then skips. The one appended below
            // replaces it, so "a--x\nb" gives "a\nb" and the words stay apart.
            while (i < n && script.at(i) != QLatin1Char('\n'))
                ++i;
            current.append(QLatin1Char('\n'));
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
            current.append(c);
            continue;
        }
        if (c == QLatin1Char(';')) {
            const QString s = current.trimmed();
            if (!s.isEmpty())
                statements.append(s);
            current.clear();
            continue;
        }
        current.append(c);
    }
    // The last statement may come without a closing semicolon.
    const QString rest = current.trimmed();
    if (!rest.isEmpty())
        statements.append(rest);
    return statements;
}

bool dbSqlScript::execute(QSqlDatabase db, const QString &script, QString *error)
{
    const QStringList statements = splitStatements(script);
    for (const QString &sql : statements) {
        QSqlQuery query(db);
        if (!query.exec(sql)) {
            // Only the first 200 characters of the statement go into the message.
            if (error)
                *error = QStringLiteral("%1 -- %2").arg(sql.left(200), query.lastError().text());
            return false;
        }
    }
    return true;
}
