// demo-registers OUTDIR [STOCK_CODE] [STOCK_NAME]
// Writes dBASE registers of the demo company (three register dates of the Shanghai t1 layout,
// with holders coming and going between the dates) into OUTDIR, so that a new user can try
// the import at once.
#include "fixtures/dbfwriter.h"
#include "fixtures/registerfixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

using namespace fixtures;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() < 2) {
        err << "usage: demo-registers OUTDIR [STOCK_CODE] [STOCK_NAME]\n";
        return 2;
    }
    const QString outDir = args.at(1);
    const QString stockCode = args.size() > 2 ? args.at(2) : QStringLiteral("600999");
    const QString stockName = args.size() > 3 ? args.at(3) : QStringLiteral("演示股份");
    if (!QDir().mkpath(outDir)) {
        err << "cannot create " << outDir << "\n";
        return 1;
    }

    const RegisterLayout &layout = dbfLayout(QStringLiteral("T1"));
    const int codeColumn = layout.columns().indexOf(QStringLiteral("ZQDM"));
    const int nameColumn = layout.columns().indexOf(QStringLiteral("ZQJC"));
    struct Period { const char *date; int holders; };
    const Period periods[] = {{"2026-06-30", 180}, {"2026-09-30", 220}, {"2026-11-28", 240}};
    for (const Period &p : periods) {
        RegisterOptions options;
        options.date = QString::fromLatin1(p.date);
        options.holders = p.holders;
        options.deletedRecord = false;
        RegisterRecords records = registerRecords(layout, options);
        DbfWriter writer(layout.fields);
        for (int i = 0; i < records.values.size(); ++i) {
            QStringList values = records.values.at(i);
            if (codeColumn >= 0 && codeColumn < values.size())
                values[codeColumn] = stockCode;
            if (nameColumn >= 0 && nameColumn < values.size())
                values[nameColumn] = stockName;
            writer.addRecord(values, records.deleted.value(i));
        }
        const QString path = outDir + QStringLiteral("/t1%1%2.dbf").arg(stockCode, QString(options.date).remove(QLatin1Char('-')).mid(4));
        if (!writer.save(path)) {
            err << "cannot write " << path << "\n";
            return 1;
        }
    }
    QTextStream(stdout) << outDir << "\n";
    return 0;
}
