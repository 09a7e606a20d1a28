// demo-registers OUTDIR [STOCK_CODE] [STOCK_NAME]
// Writes dBASE registers of the demo company into OUTDIR, so that a new user can try the import
// at once: for three register dates a Shanghai t1 register (holders coming and going between
// the dates) and the t5 credit register of the same date (every third holder also holds
// through a margin account, with one of three brokers).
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

    struct Period { const char *date; int holders; };
    const Period periods[] = {{"2026-06-30", 180}, {"2026-09-30", 220}, {"2026-11-28", 240}};
    const QStringList brokers = {QStringLiteral("华信证券股份有限公司客户信用交易担保证券账户"),
                                 QStringLiteral("东方长城证券有限责任公司客户信用交易担保证券账户"),
                                 QStringLiteral("南海证券股份有限公司客户信用交易担保证券账户")};
    for (const Period &p : periods) {
        RegisterOptions options;
        options.date = QString::fromLatin1(p.date);
        options.holders = p.holders;
        options.deletedRecord = false;
        const QString mmdd = QString(options.date).remove(QLatin1Char('-')).mid(4);
        for (const QString &key : {QStringLiteral("T1"), QStringLiteral("T5")}) {
            const RegisterLayout &layout = dbfLayout(key);
            const QStringList columns = layout.columns();
            auto column = [&columns](const char *name) { return columns.indexOf(QString::fromLatin1(name)); };
            const bool credit = key == QLatin1String("T5");
            RegisterRecords records = registerRecords(layout, options);
            DbfWriter writer(layout.fields);
            int listed = 0;
            for (int i = 0; i < records.values.size(); ++i) {
                QStringList values = records.values.at(i);
                auto set = [&values](int c, const QString &value) {
                    if (c >= 0 && c < values.size())
                        values[c] = value;
                };
                set(column("ZQDM"), stockCode);
                set(column("ZQJC"), stockName);
                const bool holderRow = values.value(column("SJLX")) == QLatin1String("801");
                if (credit && holderRow) {
                    // Holder i (0-based) of the register; every third one has a margin account.
                    const int holder = values.value(column("XH")).toInt() - 1;
                    if (holder % 3 != 0)
                        continue;
                    set(column("XH"), QString::number(++listed));
                    set(column("ZQZJDBZHMC"), brokers.at(holder % brokers.size()));
                    set(column("ZQZJDBZH"), QStringLiteral("B88%1").arg(holder % brokers.size() + 1, 7, 10, QLatin1Char('0')));
                    set(column("TZZQDBZH"), QStringLiteral("E%1").arg(100000000 + holder));
                    set(column("ZQMX"), QString::number(fixtureHolding(holder) / 4 + 100));
                }
                writer.addRecord(values, records.deleted.value(i));
            }
            const QString path = outDir + QStringLiteral("/%1%2%3.dbf").arg(key.toLower(), stockCode, mmdd);
            if (!writer.save(path)) {
                err << "cannot write " << path << "\n";
                return 1;
            }
        }
    }
    QTextStream(stdout) << outDir << "\n";
    return 0;
}
