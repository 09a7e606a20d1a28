// Import throughput and memory of the whole flow: a generated dBASE register (a Shenzhen CA2/CB2
// register, or a Shanghai t1 register) goes through the reader, the converter, the writer and
// the totals into an empty company database, then a second register date whose holders are all
// known already.
//
// Usage: bench_import_flow [[t1:]rows[@stored] ...]   (default: 200000 1000000 t1:1000000)
// A size alone is a CA2/CB2 register, "t1:" before it a t1 register (31 fields a record, the
// layout bench_xlsx's t1 workbook carries). "@stored" after it imports the register into a
// company that holds that many identities already (other holders than the register's, with ID
// numbers, addresses and one-code accounts, at two earlier register dates; made with set-based
// SQL as the page benches' company is, once per bench run, or kept in the file that
// LUMO_BENCH_STORED_DB names and reused from there, whatever its size: each run says how many
// identities its company holds), e.g. "22@1000000 200000 200000@1000000".
// Each run goes in a child process of its own, so that one run's heap does not weigh on the
// next; the child writes both registers first and then measures the import's own peak: the
// resident memory at its highest during the first import minus the resident memory before it
// (the peak is reset after the fixtures are written). The register file's size, the time per
// row and the rows per second are printed per run; the last line gathers, per run into a stored
// company, its seconds, rows per second and peak and their ratios to the same register's run
// into an empty company where that ran too ("<rows>_at_<stored>_s", "_rows_per_s", "_peak_mb",
// "_rate_ratio", "_cpu_rate_ratio" of processor times, "_peak_ratio"), then the CA2/CB2 200,000
// and 1,000,000 figures and the t1 1,000,000 ones.
//
// Each run into a stored company is measured against SQLite itself: the rows that its import
// wrote (read back from the database the import left, every value as stored) are inserted
// into a fresh copy of the same stored company with plain prepared statements of the sqlite3
// C API, in one transaction, with the journal mode, synchronous setting and page cache of the
// import's connection while its rows went in, the same triggers and indexes (the page size is
// the copy's own), and in the import's order: per holding row the holder row it needs first,
// the holder-type rows after all of them, then the few rows of the other tables. Where the
// import's connection had its triggers off while the rows went in, so has the raw one, and it
// drops the summary rows those rows make stale as the import does ("triggers=" of the import,
// "raw_triggers=" of the raw run; LUMO_BENCH_RAW_TRIGGERS=1 keeps them on in the raw run). Program and
// raw runs alternate, LUMO_BENCH_ROUNDS times (3) after one round that warms up both and is not
// counted, each in a child process of its own and every second round with the raw run first;
// each round is printed with the load average beside it, then the minimum and median of both
// and their ratios (of the minimums, of the medians, of each round's pair and of the sums of all
// rounds): "_raw_s", "_raw_ratio", "_raw_ratio_sums" and "_raw_cpu_ratio_min".
//
// LUMO_BENCH_DATES=1 imports the first date only; LUMO_BENCH_PERF_CTL=<fifo> has
// `perf record -D -1 --control=fifo:<fifo>` profile the first import alone (of a "--one" run)
// or the raw inserts alone (of a "--raw" run).
// LUMO_BENCH_WITHOUT_INDEXES (index names separated by commas) drops those indexes first, to
// weigh what an index costs the import.
// LUMO_BENCH_TRACE=<ms> prints each statement that runs at least that long; LUMO_BENCH_TRACE=sum
// prints after each import the time each statement took in all, the slowest first.
#include "commandline.h"
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "fixtures/registerfixtures.h"
#include "testutil/benchrun.h"
#include "testutil/testutil.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "DBSrc/sqlitestatement.h"
#include "import/registerimportflow.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVector>
#include <algorithm>
#include <numeric>
#include <cstdio>
#include <sqlite3.h>
#include <unistd.h>

namespace {

struct Register
{
    const char *prefix; // of a size on the command line
    const char *key;    // layout
    const char *first, *second; // the names a depository gives the files of the two dates
    const char *plate;  // the board of the company that imports them
    const char *stock;
};

const Register kRegisters[] = {
    {"", "CACB2", "DQMC01_000001_20170630.dbf", "DQMC01_000001_20170929.dbf", "00", "000001"},
    {"t1:", "T1", "t160000020170630all.c30", "t160000020170929all.c30", "04", "600000"}};

// Copies a file and puts the copy on the disk.
bool copyToDisk(const QString &from, const QString &to)
{
    QFile::remove(to);
    if (!QFile::copy(from, to))
        return false;
    QFile file(to);
    return file.open(QIODevice::ReadWrite) && ::fsync(file.handle()) == 0;
}

// With LUMO_BENCH_PERF_CTL=<fifo>, the command for `perf record -D -1 --control=fifo:<fifo>`
// that profiles the first import alone.
void profilerControl(const char *command)
{
    const QString fifo = qEnvironmentVariable("LUMO_BENCH_PERF_CTL");
    QFile control(fifo);
    if (!fifo.isEmpty() && control.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        control.write(QByteArray(command) + '\n');
}

// The load average of the last minute.
QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().split(' ').value(0)) : QStringLiteral("?");
}

// The tables of the work connection's database with the largest rowid of each.
QMap<QString, qint64> largestRowids()
{
    QMap<QString, qint64> tables;
    QSqlQuery list(g_workDb);
    list.exec(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"));
    while (list.next())
        tables.insert(list.value(0).toString(), 0);
    for (auto it = tables.begin(); it != tables.end(); ++it)
        it.value() = testutil::benchScalar(QStringLiteral("SELECT IFNULL(MAX(rowid), 0) FROM main.\"%1\"").arg(it.key()))
                         .toLongLong();
    return tables;
}

// The rows the import wrote, every table's rows beyond those it held before (`before`), in
// stored order and each value as stored (the columns of the copy declare no type, so nothing
// is converted), into a database of their own at `keep`: what the raw run inserts.
bool keepWrittenRows(const QMap<QString, qint64> &before, const QString &keep)
{
    QFile::remove(keep);
    QSqlQuery q(g_workDb);
    q.prepare(QStringLiteral("ATTACH DATABASE ? AS kept"));
    q.addBindValue(keep);
    if (!q.exec())
        return false;
    bool ok = true;
    const QMap<QString, qint64> after = largestRowids();
    for (auto it = after.cbegin(); ok && it != after.cend(); ++it) {
        const qint64 above = before.value(it.key(), 0);
        if (it.value() <= above)
            continue;
        QStringList columns;
        QSqlQuery info(g_workDb);
        info.exec(QStringLiteral("PRAGMA main.table_info(\"%1\")").arg(it.key()));
        while (info.next())
            columns << QLatin1Char('"') + info.value(1).toString() + QLatin1Char('"');
        QSqlQuery copy(g_workDb);
        ok = copy.exec(QStringLiteral("CREATE TABLE kept.\"%1\" (%2)").arg(it.key(), columns.join(QStringLiteral(", "))))
            && copy.exec(QStringLiteral("INSERT INTO kept.\"%1\" SELECT * FROM main.\"%1\" WHERE rowid > %2 ORDER BY rowid")
                             .arg(it.key())
                             .arg(above));
    }
    return QSqlQuery(g_workDb).exec(QStringLiteral("DETACH DATABASE kept")) && ok;
}

// One register of `holders` holders, in this process, into an empty company or a copy of
// storedCompany: prints "result rows=.. first_s=.. first_rows_per_s=.. second_rows_per_s=..
// peak_mb=.. file_mb=.. us_per_row=.." as its last line, with the connection's journal mode,
// synchronous setting and page cache while the first import's rows went in ("journal=..
// synchronous=.. cache=.."). With `keep`, the rows the first import wrote are kept there
// (keepWrittenRows); with firstDateOnly the second register is not imported.
int runOne(const Register &reg, int holders, const QString &storedCompany, const QString &keep, bool firstDateOnly)
{
    AppConfig config;
    QTemporaryDir dir;
    if (!fixtures::openImportBenchCompany(config, reg.stock, reg.plate, dir.path(), storedCompany))
        return 1;
    if (!storedCompany.isEmpty())
        std::printf("into a company of %s identities\n",
                    qPrintable(testutil::benchScalar(QStringLiteral("SELECT COUNT(*) FROM holderInfoTable"))));
    for (const QString &index : qEnvironmentVariable("LUMO_BENCH_WITHOUT_INDEXES").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QSqlQuery drop(g_workDb);
        if (!drop.exec(QStringLiteral("DROP INDEX ") + index.trimmed())) {
            std::fprintf(stderr, "cannot drop index %s\n", qPrintable(index));
            return 1;
        }
    }
    const QString key = QString::fromLatin1(reg.key);
    const QString first = dir.filePath(QString::fromLatin1(reg.first));
    const QString second = dir.filePath(QString::fromLatin1(reg.second));
    // The registers are on the disk before the first import starts, as the copy of a stored
    // company is: their write-back would otherwise run during the import and be timed with it.
    auto onDisk = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadWrite) && ::fsync(file.handle()) == 0;
    };
    if (!fixtures::writeLargeDbfRegister(first, key, holders)
        || !fixtures::writeLargeDbfRegister(second, key, holders, "2017-09-29") || !onDisk(first) || !onDisk(second)) {
        std::fprintf(stderr, "cannot write the registers\n");
        return 1;
    }
    const double fileMb = QFileInfo(first).size() / (1024.0 * 1024.0);

    ScriptedPromptHandler prompts; // acknowledges the closing information box
    RegisterImportFlow flow;
    flow.importer.setBaseDir(testutil::stageDir());
    flow.loadContext();
    // The connection's settings once the rows go in (the import sets its own page cache): read
    // at the first progress of the writing, which comes from the row loop (or, for a register
    // written within one step, from the first finishing step, outside any statement).
    QString journal, synchronous, cacheSize;
    int triggers = 1;
    // When the first import's reading ended (seconds after its start).
    QElapsedTimer importClock;
    double readEndS = -1;
    QObject::connect(&flow, &RegisterImportFlow::progressValue, [&](int value) {
        if (importClock.isValid() && readEndS < 0 && value > ImportProgress::kReadEnd)
            readEndS = importClock.nsecsElapsed() / 1e9;
        if (!cacheSize.isEmpty() || value <= ImportProgress::kReadEnd || value > ImportProgress::kWriteEnd)
            return;
        journal = testutil::benchScalar(QStringLiteral("PRAGMA journal_mode"));
        synchronous = testutil::benchScalar(QStringLiteral("PRAGMA synchronous"));
        cacheSize = testutil::benchScalar(QStringLiteral("PRAGMA cache_size"));
        if (sqlite3 *db = sqliteHandle(g_workDb))
            sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, -1, &triggers);
    });
    double rates[2] = {0, 0};
    double firstSeconds = 0;
    double firstCpuSeconds = 0;
    double peakMb = -1;
    const QMap<QString, qint64> storedRows = keep.isEmpty() ? QMap<QString, qint64>() : largestRowids();
    const QString files[2] = {first, second};
    // LUMO_BENCH_DATES=1 imports the first date only (to profile that import alone), as the
    // rounds after the first of a run into a stored company do (firstDateOnly).
    const int dates = firstDateOnly || qEnvironmentVariableIntValue("LUMO_BENCH_DATES") == 1 ? 1 : 2;
    for (int i = 0; i < dates; ++i) {
        const long before = testutil::processStatusKb("VmRSS");
        const bool peakReset = i == 0 && testutil::resetPeakMemory();
        const double cpuBefore = testutil::processCpuSeconds();
        if (i == 0)
            profilerControl("enable");
        QElapsedTimer t;
        t.start();
        if (i == 0)
            importClock.start();
        const int r = flow.importSingle(files[i]);
        if (i == 0)
            importClock.invalidate();
        const double s = t.nsecsElapsed() / 1e9;
        if (i == 0)
            profilerControl("disable");
        const double cpu = testutil::processCpuSeconds() - cpuBefore;
        if (r != RegisterImportFlow::Written) {
            std::fprintf(stderr, "import %d failed (%d): %s\n", i + 1, r, qPrintable(flow.lastFailure));
            return 1;
        }
        if (i == 0) {
            peakMb = peakReset ? (testutil::processStatusKb("VmHWM") - before) / 1024.0 : -1;
            firstSeconds = s;
            firstCpuSeconds = cpu;
        }
        if (i == 0 && !keep.isEmpty() && !keepWrittenRows(storedRows, keep)) {
            std::fprintf(stderr, "cannot keep the rows written in %s\n", qPrintable(keep));
            return 1;
        }
        rates[i] = holders / s;
        std::printf("%s date: %d rows in %.2f s (processor %.2f s), %.0f rows/s, %.2f us/row\n",
                    i == 0 ? "first" : "second", holders, s, cpu, rates[i], s * 1e6 / holders);
        if (i == 0 && readEndS >= 0)
            std::printf("first date: reading %.2f s, writing and finishing %.2f s\n", readEndS, s - readEndS);
        fixtures::printStatementTotals(i == 0 ? "the first date" : "the second date");
        std::fflush(stdout);
    }
    if (!prompts.unexpectedQuestions.isEmpty()) { // neither import has anything to ask
        std::fprintf(stderr, "unexpected question: %s\n", qPrintable(prompts.unexpectedQuestions.first().text));
        return 1;
    }
    fixtures::closeCompanyDatabase();
    std::printf("register file %.1f MB, import peak %.0f MB (limit 2 x file + 100 = %.0f MB)\n", fileMb, peakMb,
                2 * fileMb + 100);
    std::printf("result rows=%d first_s=%.3f first_cpu_s=%.3f first_rows_per_s=%.0f second_rows_per_s=%.0f peak_mb=%.0f "
                "file_mb=%.1f us_per_row=%.3f journal=%s synchronous=%s cache=%s triggers=%d\n",
                holders, firstSeconds, firstCpuSeconds, rates[0], rates[1], peakMb, fileMb, 1e6 / rates[0],
                qPrintable(journal), qPrintable(synchronous), qPrintable(cacheSize), triggers);
    return 0;
}

// ---- the raw baseline --------------------------------------------------------------------

// The rows of one table that an import wrote, every value as stored.
struct TableRows
{
    QByteArray name;
    QVector<QByteArray> columns;
    int holderIdColumn = -1;
    struct Value
    {
        int type = SQLITE_NULL;
        sqlite3_int64 integer = 0;
        double real = 0;
        qint64 offset = 0; // of a text or blob in the bytes
        int size = 0;
    };
    QVector<Value> values; // row after row
    std::string bytes;
    int rows() const { return columns.isEmpty() ? 0 : values.size() / columns.size(); }
};

bool sqlFailed(sqlite3 *db, const char *what)
{
    std::fprintf(stderr, "raw: %s: %s\n", what, sqlite3_errmsg(db));
    return false;
}

bool execRaw(sqlite3 *db, const QByteArray &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "raw: %s: %s\n", sql.constData(), error ? error : "?");
    sqlite3_free(error);
    return false;
}

// The tables of `db`.
bool tablesOf(sqlite3 *db, QVector<QByteArray> *tables)
{
    sqlite3_stmt *list = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                               "ORDER BY name", -1, &list, nullptr) != SQLITE_OK)
        return sqlFailed(db, "the tables");
    while (sqlite3_step(list) == SQLITE_ROW)
        tables->append(reinterpret_cast<const char *>(sqlite3_column_text(list, 0)));
    sqlite3_finalize(list);
    return true;
}

// The rows of `table` in `db`, in rowid order.
bool readRows(sqlite3 *db, const QByteArray &table, TableRows *out)
{
    out->name = table;
    sqlite3_stmt *read = nullptr;
    const QByteArray sql = "SELECT * FROM \"" + table + "\" ORDER BY rowid";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &read, nullptr) != SQLITE_OK)
        return sqlFailed(db, table.constData());
    const int n = sqlite3_column_count(read);
    for (int c = 0; c < n; ++c) {
        out->columns.append(sqlite3_column_name(read, c));
        if (out->columns.last() == "holderId")
            out->holderIdColumn = c;
    }
    int rc;
    while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
        for (int c = 0; c < n; ++c) {
            TableRows::Value v;
            v.type = sqlite3_column_type(read, c);
            if (v.type == SQLITE_INTEGER) {
                v.integer = sqlite3_column_int64(read, c);
            } else if (v.type == SQLITE_FLOAT) {
                v.real = sqlite3_column_double(read, c);
            } else if (v.type != SQLITE_NULL) {
                const void *data = v.type == SQLITE_TEXT ? static_cast<const void *>(sqlite3_column_text(read, c))
                                                         : sqlite3_column_blob(read, c);
                v.size = sqlite3_column_bytes(read, c);
                v.offset = qint64(out->bytes.size());
                out->bytes.append(static_cast<const char *>(data), size_t(v.size));
            }
            out->values.append(v);
        }
    }
    sqlite3_finalize(read);
    return rc == SQLITE_DONE || sqlFailed(db, table.constData());
}

// One insert of the raw run: row `row` of table `table`.
struct Step
{
    int table;
    int row;
};

// What a row of `table` at `row` holds in `column`, as text (empty where it holds none).
QByteArray textOf(const TableRows &table, int row, const char *column)
{
    const int c = table.columns.indexOf(QByteArray(column));
    if (c < 0)
        return QByteArray();
    const TableRows::Value &v = table.values.at(row * table.columns.size() + c);
    if (v.type == SQLITE_TEXT)
        return QByteArray(table.bytes.data() + v.offset, v.size);
    return v.type == SQLITE_INTEGER ? QByteArray::number(v.integer) : QByteArray();
}

// The raw inserts themselves, in one transaction: what the raw baseline times (and what a
// profiler of the raw run looks at: "--toggle-collect=*insertRawRows*"). With triggersOff the
// rows of the large tables go in with the connection's triggers off, as the import's went, and
// the summary rows they make stale are dropped after them, as the import drops them: all of
// them once a holder or type row went in, else those of the holdings' date.
__attribute__((noinline)) bool insertRawRows(sqlite3 *db, const QVector<TableRows> &rows, const QVector<Step> &order, const QVector<int> &large,
                   bool triggersOff)
{
    bool ok = execRaw(db, "BEGIN IMMEDIATE");
    int enabled = 0;
    bool resting = triggersOff && ok && sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, &enabled) == SQLITE_OK;
    bool holderWritten = false;
    QByteArray staleStock, staleDate;
    auto wake = [&] {
        resting = false;
        QByteArray drop = "DELETE FROM holdingSummaryTable";
        if (!holderWritten)
            drop += " WHERE stockCode = '" + staleStock + "' AND currentAnalyzeDate = '" + staleDate + '\'';
        return sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 1, &enabled) == SQLITE_OK
            && (staleDate.isEmpty() && !holderWritten ? true : execRaw(db, drop));
    };
    QVector<sqlite3_stmt *> inserts(rows.size(), nullptr);
    for (int t = 0; ok && t < rows.size(); ++t) {
        const TableRows &table = rows.at(t);
        QByteArray columns, marks;
        for (const QByteArray &c : table.columns) {
            columns += (columns.isEmpty() ? "\"" : ", \"") + c + '"';
            marks += marks.isEmpty() ? "?" : ", ?";
        }
        // The small tables' rows replace what a stored row of the same key held (the high-water
        // mark of the holder ids).
        const QByteArray sql = QByteArray(large.contains(t) ? "INSERT" : "INSERT OR REPLACE") + " INTO \"" + table.name + "\" ("
            + columns + ") VALUES (" + marks + ')';
        ok = sqlite3_prepare_v2(db, sql.constData(), -1, &inserts[t], nullptr) == SQLITE_OK || sqlFailed(db, sql.constData());
    }
    for (int i = 0; ok && i < order.size(); ++i) {
        const TableRows &table = rows.at(order.at(i).table);
        sqlite3_stmt *insert = inserts.at(order.at(i).table);
        if (resting) {
            if (!large.contains(order.at(i).table)) {
                ok = wake();
                if (!ok)
                    break;
            } else if (table.name == "holdingDetailTable") {
                if (staleDate.isEmpty()) {
                    staleStock = textOf(table, order.at(i).row, "stockCode");
                    staleDate = textOf(table, order.at(i).row, "currentAnalyzeDate");
                }
            } else {
                holderWritten = true;
            }
        }
        const int n = table.columns.size();
        const TableRows::Value *v = table.values.constData() + qint64(order.at(i).row) * n;
        for (int c = 0; c < n; ++c, ++v) {
            switch (v->type) {
            case SQLITE_INTEGER:
                sqlite3_bind_int64(insert, c + 1, v->integer);
                break;
            case SQLITE_FLOAT:
                sqlite3_bind_double(insert, c + 1, v->real);
                break;
            case SQLITE_TEXT:
                sqlite3_bind_text(insert, c + 1, table.bytes.data() + v->offset, v->size, SQLITE_STATIC);
                break;
            case SQLITE_BLOB:
                sqlite3_bind_blob(insert, c + 1, table.bytes.data() + v->offset, v->size, SQLITE_STATIC);
                break;
            default:
                sqlite3_bind_null(insert, c + 1);
            }
        }
        ok = sqlite3_step(insert) == SQLITE_DONE || sqlFailed(db, table.name.constData());
        sqlite3_reset(insert);
    }
    if (ok && resting)
        ok = wake();
    for (sqlite3_stmt *insert : qAsConst(inserts))
        sqlite3_finalize(insert);
    return ok && execRaw(db, "COMMIT");
}

// The rows an import wrote (kept in `programResult` by keepWrittenRows), inserted into a fresh
// copy of storedCompany as SQLite takes them at its fastest: prints "result raw_s=.. raw_cpu_s=..
// raw_rows=..".
int runRaw(const QString &storedCompany, const QString &programResult, const QString &journal,
           const QString &synchronous, const QString &cacheSize, bool triggersOff, const QString &dir)
{
    const QString path = QDir(dir).filePath(QStringLiteral("raw.db"));
    if (!copyToDisk(storedCompany, path)) {
        std::fprintf(stderr, "raw: cannot copy %s\n", qPrintable(storedCompany));
        return 1;
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return sqlFailed(db, "open"), 1;
    QVector<QByteArray> tables;
    QVector<TableRows> rows;
    sqlite3 *result = nullptr;
    bool ok = sqlite3_open_v2(programResult.toUtf8().constData(), &result, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && tablesOf(result, &tables);
    for (int t = 0; ok && t < tables.size(); ++t) {
        TableRows table;
        ok = readRows(result, tables.at(t), &table);
        if (ok && table.rows() > 0)
            rows.append(std::move(table));
    }
    sqlite3_close(result);
    if (!ok) {
        sqlite3_close(db);
        return 1;
    }

    // The order of the import: per holding row the new holder rows of its holder first, then
    // the holder-type rows, then the rest.
    QVector<Step> order;
    auto indexOf = [&rows](const char *name) {
        for (int t = 0; t < rows.size(); ++t)
            if (rows.at(t).name == name)
                return t;
        return -1;
    };
    const int holders = indexOf("holderInfoTable"), holdings = indexOf("holdingDetailTable"),
              types = indexOf("holderTypeTable");
    QVector<bool> placed(holders >= 0 ? rows.at(holders).rows() : 0, false);
    QHash<sqlite3_int64, QVector<int>> holderRows; // holderInfoTable rows by holder id
    auto holderIdOf = [&rows](int t, int r) {
        const TableRows &table = rows.at(t);
        return table.values.at(r * table.columns.size() + table.holderIdColumn).integer;
    };
    if (holders >= 0 && rows.at(holders).holderIdColumn >= 0)
        for (int r = 0; r < rows.at(holders).rows(); ++r)
            holderRows[holderIdOf(holders, r)].append(r);
    if (holdings >= 0) {
        for (int r = 0; r < rows.at(holdings).rows(); ++r) {
            if (rows.at(holdings).holderIdColumn >= 0) {
                for (int h : holderRows.value(holderIdOf(holdings, r))) {
                    if (!placed.at(h)) {
                        order.append({holders, h});
                        placed[h] = true;
                    }
                }
            }
            order.append({holdings, r});
        }
    }
    for (int h = 0; h < placed.size(); ++h)
        if (!placed.at(h))
            order.append({holders, h});
    for (int t : {types})
        if (t >= 0)
            for (int r = 0; r < rows.at(t).rows(); ++r)
                order.append({t, r});
    for (int t = 0; t < rows.size(); ++t)
        if (t != holders && t != holdings && t != types)
            for (int r = 0; r < rows.at(t).rows(); ++r)
                order.append({t, r});

    ok = execRaw(db, "PRAGMA journal_mode = " + journal.toLatin1())
        && execRaw(db, "PRAGMA synchronous = " + synchronous.toLatin1())
        && execRaw(db, "PRAGMA cache_size = " + cacheSize.toLatin1());
    profilerControl("enable");
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = testutil::processCpuSeconds();
    ok = ok && insertRawRows(db, rows, order, {holders, holdings, types}, triggersOff);
    const double seconds = timer.nsecsElapsed() / 1e9;
    const double cpu = testutil::processCpuSeconds() - cpuStart;
    profilerControl("disable");
    sqlite3_close(db);
    QFile::remove(path);
    if (!ok)
        return 1;
    std::printf("raw: %lld rows in %.2f s (processor %.2f s):", static_cast<long long>(order.size()), seconds, cpu);
    for (const TableRows &table : qAsConst(rows))
        std::printf(" %s %d", table.name.constData(), table.rows());
    std::printf("\nresult raw_s=%.3f raw_cpu_s=%.3f raw_rows=%lld raw_triggers=%d\n", seconds, cpu,
                static_cast<long long>(order.size()), triggersOff ? 0 : 1);
    return 0;
}

// A company of `identities` stored holders for the register's stock, generated into dir (or
// kept in LUMO_BENCH_STORED_DB): its file, or an empty text when it cannot be made.
QString storedCompany(const Register &reg, int identities, const QString &dir)
{
    const QString keep = qEnvironmentVariable("LUMO_BENCH_STORED_DB");
    if (!keep.isEmpty() && QFile::exists(keep)) {
        std::printf("reusing %s\n", qPrintable(keep));
        return keep;
    }
    AppConfig config;
    if (!fixtures::openImportBenchCompany(config, reg.stock, reg.plate, dir))
        return QString();
    fixtures::BenchCompanyOptions options;
    options.holders = identities;
    options.dates = 2;
    QElapsedTimer t;
    t.start();
    QString error;
    if (!fixtures::generateBenchCompany(options, &error)) {
        std::fprintf(stderr, "cannot generate the stored company: %s\n", qPrintable(error));
        return QString();
    }
    fixtures::closeCompanyDatabase();
    std::printf("generated a company of %d identities in %.1f s\n", identities, t.elapsed() / 1000.0);
    const QString file = QDir(dir).filePath(QStringLiteral("company.db"));
    if (keep.isEmpty())
        return file;
    return QFile::rename(file, keep) ? keep : QString();
}

// 22 as "22", 200000 as "200k", 1000000 as "1m".
QString countName(int n)
{
    if (n >= 1000000 && n % 1000000 == 0)
        return QString::number(n / 1000000) + QLatin1Char('m');
    if (n >= 1000 && n % 1000 == 0)
        return QString::number(n / 1000) + QLatin1Char('k');
    return QString::number(n);
}

const char kUsage[] = "usage: bench_import_flow [[t1:]rows[@stored] ...]\n"
                      "Times the whole import flow and its memory (default 200000 1000000 t1:1000000).\n";

} // namespace

int main(int argc, char **argv)
{
    // "--one" and "--raw": a run this bench starts in a child process of its own.
    const bool child = argc > 1 && (std::strcmp(argv[1], "--one") == 0 || std::strcmp(argv[1], "--raw") == 0);
    if (const int exit = child ? -1 : commandline::check(argc, argv, kUsage, 0, -1); exit >= 0)
        return exit;
    testutil::prepareEnvironment();
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    Logger::instance()->setLevel(LOG_WARN);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--one")) {
        for (const Register &reg : kRegisters)
            if (args.value(1) == QLatin1String(reg.key))
                return runOne(reg, args.value(2).toInt(), args.value(3), args.value(4),
                              args.value(5) == QLatin1String("first"));
        return 1;
    }
    if (args.value(0) == QLatin1String("--raw")) {
        QTemporaryDir dir;
        return runRaw(args.value(1), args.value(2), args.value(3), args.value(4), args.value(5),
                      args.value(6) == QLatin1String("0"), dir.path());
    }
    // LUMO_BENCH_RAW_TRIGGERS=1: the raw inserts fire the summary triggers row by row, as the
    // database would without the import's upkeep, whatever the import's connection did.
    const QString rawTriggers = qEnvironmentVariable("LUMO_BENCH_RAW_TRIGGERS");
    const int rounds = qMax(1, qEnvironmentVariableIsSet("LUMO_BENCH_ROUNDS") ? qEnvironmentVariableIntValue("LUMO_BENCH_ROUNDS") : 3);

    // The runs: register, holders and stored identities, each argument "[t1:]rows[@stored]".
    struct Run
    {
        const Register *reg;
        int rows;
        int stored;
    };
    QList<Run> runs;
    for (const QString &a : args.isEmpty() ? QStringList{"200000", "1000000", "t1:1000000"} : args) {
        const Register *reg = &kRegisters[0];
        for (const Register &r : kRegisters)
            if (*r.prefix && a.startsWith(QLatin1String(r.prefix)))
                reg = &r;
        const QStringList sizes = a.mid(int(qstrlen(reg->prefix))).split(QLatin1Char('@'));
        runs.append({reg, sizes.value(0).toInt(), sizes.value(1).toInt()});
    }
    QTemporaryDir companies;
    QMap<QString, QString> companyFiles; // by "<layout> <stored>"
    QMap<QString, QMap<QString, QString>> results; // by "<layout> <rows>" or "<layout> <rows>@<stored>"
    // Per run into a stored company: the program's and the raw inserts' seconds of each round.
    struct Rounds
    {
        QVector<double> program, raw, ratio, programCpu, rawCpu;
    };
    QMap<QString, Rounds> rawRounds;
    for (const Run &run : runs) {
        const QString key = QString::fromLatin1(run.reg->key);
        QStringList arguments{QStringLiteral("--one"), key, QString::number(run.rows)};
        QString name = key + QLatin1Char(' ') + QString::number(run.rows);
        if (run.stored <= 0) {
            if (!testutil::runBenchChild(arguments, &results[name])) {
                std::fprintf(stderr, "the run of %s %d rows failed\n", run.reg->key, run.rows);
                return 1;
            }
            continue;
        }
        const QString company = key + QLatin1Char(' ') + QString::number(run.stored);
        if (!companyFiles.contains(company)) {
            QDir(companies.path()).mkpath(QString::number(companyFiles.size()));
            companyFiles[company] = storedCompany(*run.reg, run.stored,
                                                  companies.filePath(QString::number(companyFiles.size())));
        }
        if (companyFiles[company].isEmpty())
            return 1;
        const QString kept = companies.filePath(QStringLiteral("program-result.db"));
        arguments << companyFiles[company] << kept;
        name += QLatin1Char('@') + QString::number(run.stored);
        // Program and raw runs alternate, so that a change in the machine's load weighs on both.
        Rounds &r = rawRounds[name];
        QVector<QMap<QString, QString>> programResults;
        // Every second round the raw inserts go first (the rows the previous round's import
        // wrote), so that neither side always follows the other.
        QMap<QString, QString> program, warmUp;
        // Round -1 warms the machine up for both sides and is not counted: the first run after
        // the company was made (or copied in) ran up to half as slow again as the later ones,
        // and it was always the program's. It imports the second date too.
        for (int round = -1; round < rounds; ++round) {
            const QString loadBefore = loadAverage();
            QMap<QString, QString> raw;
            auto runProgram = [&] {
                program.clear();
                if (testutil::runBenchChild(round < 0 ? arguments : arguments + QStringList{QStringLiteral("first")},
                                            &program))
                    return true;
                std::fprintf(stderr, "the run of %s %d rows failed\n", run.reg->key, run.rows);
                return false;
            };
            auto runRawInserts = [&] {
                if (testutil::runBenchChild({QStringLiteral("--raw"), companyFiles[company], kept, program.value("journal"),
                                             program.value("synchronous"), program.value("cache"),
                                             rawTriggers.isEmpty() ? program.value("triggers") : rawTriggers},
                                            &raw))
                    return true;
                std::fprintf(stderr, "the raw run of %s %d rows failed\n", run.reg->key, run.rows);
                return false;
            };
            const bool rawFirst = round % 2 == 1;
            if (rawFirst ? !runRawInserts() || !runProgram() : !runProgram() || !runRawInserts())
                return 1;
            if (round < 0) {
                warmUp = program;
                std::printf("warm-up of %s: program %s s, raw %s s (not counted)\n", qPrintable(name),
                            qPrintable(program.value("first_s")), qPrintable(raw.value("raw_s")));
                continue;
            }
            const double p = program.value("first_s").toDouble(), q = raw.value("raw_s").toDouble();
            const double pc = program.value("first_cpu_s").toDouble(), qc = raw.value("raw_cpu_s").toDouble();
            r.program << p;
            r.raw << q;
            r.ratio << (q > 0 ? p / q : 0);
            r.programCpu << pc;
            r.rawCpu << qc;
            programResults << program;
            std::printf("round %d of %s (%s first): program %.2f s, raw %.2f s, ratio %.2f; processor %.2f s and %.2f s, "
                        "ratio %.2f (journal %s, synchronous %s, cache %s; load %s before, %s after)\n",
                        round + 1, qPrintable(name), rawFirst ? "raw" : "program", p, q, r.ratio.last(), pc, qc,
                        qc > 0 ? pc / qc : 0.0,
                        qPrintable(program.value("journal")), qPrintable(program.value("synchronous")),
                        qPrintable(program.value("cache")), qPrintable(loadBefore), qPrintable(loadAverage()));
            std::fflush(stdout);
        }
        QFile::remove(kept);
        // The figures of the round with the median program time.
        QVector<int> byTime(rounds);
        for (int i = 0; i < rounds; ++i)
            byTime[i] = i;
        std::sort(byTime.begin(), byTime.end(), [&r](int a, int b) { return r.program.at(a) < r.program.at(b); });
        results[name] = programResults.at(byTime.at(rounds / 2));
        results[name][QStringLiteral("second_rows_per_s")] = warmUp.value(QStringLiteral("second_rows_per_s"));
    }
    auto figure = [&results](const char *key, int rows, const char *name) {
        const QString run = QString::fromLatin1(key) + QLatin1Char(' ') + QString::number(rows);
        return results.contains(run) ? results[run].value(QString::fromLatin1(name)) : QStringLiteral("-");
    };
    // Each run into a stored company, beside the same register's run into an empty one: the
    // ratios of the rates (wall clock, and processor time, which other jobs on the machine do
    // not stretch) and of the peaks.
    QString stored;
    for (const Run &run : runs) {
        if (run.stored <= 0)
            continue;
        const QString key = QString::fromLatin1(run.reg->key);
        const QMap<QString, QString> into = results.value(key + QStringLiteral(" %1@%2").arg(run.rows).arg(run.stored));
        const QMap<QString, QString> empty = results.value(key + QLatin1Char(' ') + QString::number(run.rows));
        const QString name = QStringLiteral("%1%2_at_%3_").arg(*run.reg->prefix ? QStringLiteral("t1_") : QString(),
                                                                countName(run.rows), countName(run.stored));
        auto add = [&stored, &name](const char *figure, const QString &value) {
            stored += name + QLatin1String(figure) + QLatin1Char('=') + value + QLatin1Char(' ');
        };
        // into / empty (or empty / into), "-" without the run into an empty company.
        auto ratio = [&into, &empty](const char *figure, bool inverse) {
            const double a = into.value(QLatin1String(figure)).toDouble();
            const double b = empty.value(QLatin1String(figure)).toDouble();
            return a > 0 && b > 0 ? QString::number(inverse ? b / a : a / b, 'f', 2) : QStringLiteral("-");
        };
        const Rounds &r = rawRounds[key + QStringLiteral(" %1@%2").arg(run.rows).arg(run.stored)];
        auto seconds = [](double v) { return QString::number(v, 'f', 3); };
        auto twoPlaces = [](double v) { return QString::number(v, 'f', 2); };
        const double programMin = *std::min_element(r.program.begin(), r.program.end());
        const double rawMin = *std::min_element(r.raw.begin(), r.raw.end());
        const double programMedian = testutil::medianOf(r.program), rawMedian = testutil::medianOf(r.raw);
        // The sums of all rounds: the figure least moved by one round the machine slowed.
        const double pooled = std::accumulate(r.program.begin(), r.program.end(), 0.0)
            / std::accumulate(r.raw.begin(), r.raw.end(), 0.0);
        const double programCpuMin = *std::min_element(r.programCpu.begin(), r.programCpu.end());
        const double rawCpuMin = *std::min_element(r.rawCpu.begin(), r.rawCpu.end());
        std::printf("%s rows into %s identities, %d rounds: program min %.2f s median %.2f s, raw min %.2f s "
                    "median %.2f s, program / raw %.2f at the minimum, %.2f at the median (per round: min %.2f, "
                    "median %.2f; all rounds' sums %.2f); processor times: program min %.2f s, raw min %.2f s, ratio %.2f\n",
                    qPrintable(countName(run.rows)), qPrintable(countName(run.stored)), int(r.program.size()),
                    programMin, programMedian, rawMin, rawMedian, programMin / rawMin, programMedian / rawMedian,
                    *std::min_element(r.ratio.begin(), r.ratio.end()), testutil::medianOf(r.ratio), pooled, programCpuMin,
                    rawCpuMin, programCpuMin / rawCpuMin);
        add("s", into.value(QStringLiteral("first_s")));
        add("s_min", seconds(programMin));
        add("raw_s", seconds(rawMedian));
        add("raw_s_min", seconds(rawMin));
        add("raw_ratio", twoPlaces(programMedian / rawMedian));
        add("raw_ratio_min", twoPlaces(programMin / rawMin));
        add("raw_ratio_sums", twoPlaces(pooled));
        add("raw_cpu_ratio_min", twoPlaces(programCpuMin / rawCpuMin));
        add("rows_per_s", into.value(QStringLiteral("first_rows_per_s")));
        add("peak_mb", into.value(QStringLiteral("peak_mb")));
        add("rate_ratio", ratio("first_rows_per_s", false));
        add("cpu_rate_ratio", ratio("first_cpu_s", true));
        add("peak_ratio", ratio("peak_mb", false));
    }
    std::printf("%srows_per_s_200k=%s rows_per_s_1m=%s peak_mb_200k=%s peak_mb_1m=%s file_mb_1m=%s "
                "t1_rows_per_s_1m=%s t1_peak_mb_1m=%s t1_file_mb_1m=%s\n",
                qPrintable(stored),
                qPrintable(figure("CACB2", 200000, "first_rows_per_s")),
                qPrintable(figure("CACB2", 1000000, "first_rows_per_s")), qPrintable(figure("CACB2", 200000, "peak_mb")),
                qPrintable(figure("CACB2", 1000000, "peak_mb")), qPrintable(figure("CACB2", 1000000, "file_mb")),
                qPrintable(figure("T1", 1000000, "first_rows_per_s")), qPrintable(figure("T1", 1000000, "peak_mb")),
                qPrintable(figure("T1", 1000000, "file_mb")));
    return 0;
}
