#pragma once
// What the benchmarks share besides their last line (benchfigures.h): the start of a bench
// process, its whole-number arguments, the generated company a page bench opens, the median of
// timed runs, a table of named queries timed one after the other, the slowest figure, and the
// process's memory and processor time.
//
// A page bench starts with:
//     testutil::prepareBenchEnvironment();
//     QCoreApplication app(argc, argv);
//     const int runs = testutil::benchArgument(argc, argv, 3, 5);
//     testutil::BenchCompany company(testutil::benchArgument(argc, argv, 1, 200000),
//                                    testutil::benchArgument(argc, argv, 2, 40));
//     company.options.creditRowsPerDate = 2000; // what this page needs beyond the default data
//     if (!company.open())
//         return 1;
#include "fixtures/benchcompany.h"
#include "testutil/benchfigures.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include <algorithm>
#include <functional>

namespace testutil {

using BenchWork = std::function<void()>;
using BenchQueries = QList<QPair<const char *, BenchWork>>;

// Before the application object: the private environment of a test process
// (prepareEnvironment) and a log that keeps warnings and errors only.
void prepareBenchEnvironment();

// The whole number at argv[position], or fallback when the command line is shorter.
int benchArgument(int argc, char **argv, int position, int fallback);

// A page bench's company database in a temporary folder of its own (or the kept one of
// LUMO_BENCH_DB). Constructing it logs in as every page bench does (fixtures::setLoginState,
// current stock "000001") and sets the options' holders and dates; the bench adds what its page
// needs to `options` before open().
class BenchCompany
{
public:
    BenchCompany(int holders, int dates);

    fixtures::BenchCompanyOptions options;

    // Generates (or reuses) the database and opens it as the work connection, then flushes what
    // was printed; on failure prints "cannot create the database: <error>" and returns false.
    // *reused as openBenchCompany.
    bool open(bool *reused = nullptr);
    // The temporary folder (the template database lies there) and a file in it.
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// The first value of the first row of sql on the work connection, as text; empty when there is
// none or the statement fails.
QString benchScalar(const QString &sql);

// The median of times (the middle one once sorted; of an even count, the upper middle one).
template <typename T>
T medianOf(QVector<T> times)
{
    if (times.isEmpty())
        return T();
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// The median wall time of `runs` runs of work in whole milliseconds; *cpuMs, when given, receives
// the median processor time of the runs (on a loaded machine the wall time includes the waits
// for a core, the processor time does not).
qint64 medianMs(int runs, const BenchWork &work, qint64 *cpuMs = nullptr);
// The median wall time of `runs` runs of work in milliseconds with their fractions.
double medianMsFine(int runs, const BenchWork &work);

// The slowest of the figures a bench takes: the first of the largest above the floor.
class BenchSlowest
{
public:
    explicit BenchSlowest(double floor = -1) : m_ms(floor) {}
    void take(const QString &name, double ms)
    {
        if (ms > m_ms) {
            m_ms = ms;
            m_name = name;
        }
    }
    QString name() const { return m_name; }
    double ms() const { return m_ms; }
    // Adds "<key>=<name>" and "slowest_ms=<ms>" to the figures.
    void addTo(BenchFigures &figures, const QString &key = QStringLiteral("slowest_query"), int decimals = 0) const
    {
        figures.addText(key, m_name);
        figures.add(QStringLiteral("slowest_ms"), m_ms, decimals);
    }

private:
    double m_ms;
    QString m_name;
};

// Named queries timed one after the other, with the figures and the slowest they make.
class QueryBench
{
public:
    // Each query runs `runs` times; its name is padded to nameWidth on its line; decimals 0 times
    // in whole milliseconds (medianMs), more in fractions (medianMsFine) shown with as many decimals.
    explicit QueryBench(int runs, int nameWidth = 36, int decimals = 0)
        : m_runs(runs), m_nameWidth(nameWidth), m_decimals(decimals)
    {
    }

    // Queries timed, printed and added to the figures, but left out of the slowest.
    QStringList setAside;
    // What follows a query's median on its line (" rows=12"), asked after its runs.
    std::function<QString(const char *name)> note;
    BenchFigures figures;
    BenchSlowest slowest;

    // Times the queries one after the other: each one's median is printed as
    // "<name> median_ms=<ms><note>", added to the figures as "<name>_ms" and taken into the
    // slowest (unless set aside). Returns the medians by the queries' names.
    QMap<QString, double> time(const BenchQueries &queries);
    // Adds the slowest ("slowest_query" or `key`, then "slowest_ms", with the queries' decimals)
    // to the figures.
    void addSlowest(const QString &key = QStringLiteral("slowest_query")) { slowest.addTo(figures, key, m_decimals); }

private:
    int m_runs;
    int m_nameWidth;
    int m_decimals;
};

// Runs this bench program again with `arguments`, in a child process of its own (so that one
// run's heap does not weigh on the next), passes its output on, and gives the key=value pairs of
// its line that starts with "result "; false when the child failed.
bool runBenchChild(const QStringList &arguments, QMap<QString, QString> *result);

// The value of a line of /proc/self/status in kilobytes ("VmRSS", "VmHWM"); -1 when not there.
long processStatusKb(const char *key);
// Sets the peak resident size (VmHWM) back to the present one; false when the system refuses.
bool resetPeakMemory();
// The processor time of this process so far, in seconds and in whole milliseconds: the machine
// may be shared with other jobs, which stretch wall-clock times at random but not the work this
// process does.
double processCpuSeconds();
qint64 processCpuMs();

} // namespace testutil
