/*
 * Runs benchmark work, takes medians and reports them. QueryBench::time() sends each query through
 * medianMs() or medianMsFine(), prints its line and feeds the figures and the slowest one.
 * BenchCompany works through globals: its constructor sets the login state and stock code, and
 * open() must succeed before benchScalar() or a query uses the work connection.
 */
#include "benchrun.h"

#include "fixtures/companydb.h"
#include "testutil/testutil.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>

#include <cstdio>
#include <time.h>

namespace testutil {

void prepareBenchEnvironment()
{
    prepareEnvironment();
    Logger::instance()->setLevel(LOG_WARN);
}

int benchArgument(int argc, char **argv, int position, int fallback)
{
    // A text that is not a number gives 0, not the fallback.
    return argc > position ? QString::fromLocal8Bit(argv[position]).toInt() : fallback;
}

BenchCompany::BenchCompany(int holders, int dates)
{
    fixtures::setLoginState();
    g_appConfig->currentStockCode = QStringLiteral("000001");
    options.holders = holders;
    options.dates = dates;
}

bool BenchCompany::open(bool *reused)
{
    QString error;
    // An empty result is the sign of failure; error then holds the reason.
    if (fixtures::openBenchCompany(options, m_dir.path(), &error, reused).isEmpty()) {
        std::fprintf(stderr, "cannot create the database: %s\n", qPrintable(error));
        return false;
    }
    std::fflush(stdout);
    return true;
}

QString benchScalar(const QString &sql)
{
    QSqlQuery q(g_workDb);
    return q.exec(sql) && q.next() ? q.value(0).toString() : QString();
}

qint64 medianMs(int runs, const BenchWork &work, qint64 *cpuMs)
{
    QVector<qint64> times, cpuTimes;
    for (int r = 0; r < qMax(1, runs); ++r) { // a run count of 0 still times one run
        QElapsedTimer t;
        t.start();
        // The processor clock is read only when the caller asked for it, before and after the
        // work.
        const qint64 cpuStart = cpuMs ? processCpuMs() : 0;
        work();
        times << t.elapsed();
        if (cpuMs)
            cpuTimes << processCpuMs() - cpuStart;
    }
    if (cpuMs)
        *cpuMs = medianOf(cpuTimes);
    return medianOf(times);
}

double medianMsFine(int runs, const BenchWork &work)
{
    QVector<double> times;
    for (int r = 0; r < qMax(1, runs); ++r) {
        QElapsedTimer t;
        t.start();
        work();
        // Nanoseconds to milliseconds: 1234567 ns becomes 1.234567.
        times << t.nsecsElapsed() / 1.0e6;
    }
    return medianOf(times);
}

QMap<QString, double> QueryBench::time(const BenchQueries &queries)
{
    QMap<QString, double> medians;
    for (const auto &q : queries) {
        const double median = m_decimals > 0 ? medianMsFine(m_runs, q.second) : double(medianMs(m_runs, q.second));
        const QByteArray text = note ? note(q.first).toLocal8Bit() : QByteArray();
        // The name is padded on the right to the width; a longer name is printed whole and pushes
        // the median along.
        if (m_decimals > 0)
            std::printf("%-*s median_ms=%.*f%s\n", m_nameWidth, q.first, m_decimals, median, text.constData());
        else
            std::printf("%-*s median_ms=%lld%s\n", m_nameWidth, q.first, qint64(median), text.constData());
        const QString name = QString::fromLatin1(q.first);
        figures.add(name + QStringLiteral("_ms"), median, m_decimals);
        if (!setAside.contains(name))
            slowest.take(name, median);
        // A name used twice keeps its last median here, while the figures hold both.
        medians.insert(name, median);
    }
    return medians;
}

long processStatusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    // The colon in the prefix keeps a key from matching a longer one. For "VmRSS:   1234 kB" the
    // rest is trimmed and cut at the space, which leaves 1234.
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

bool resetPeakMemory()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    // Writing 5 is the kernel's command for resetting the peak. Success means that its one byte
    // was accepted.
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

bool runBenchChild(const QStringList &arguments, QMap<QString, QString> *result)
{
    QProcess child;
    // The child's errors appear at once, while its standard output is held back until it ends,
    // because the result line has to be read from it.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    // Waits without a time limit. The output is still passed on and parsed when the child fails,
    // so the result may be partly filled when this returns false.
    const bool finished = child.waitForFinished(-1) && child.exitCode() == 0;
    const QByteArray out = child.readAllStandardOutput();
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fflush(stdout);
    for (const QByteArray &line : out.split('\n')) {
        if (!line.startsWith("result "))
            continue;
        for (const QByteArray &pair : line.mid(7).split(' ')) {
            const int eq = pair.indexOf('=');
            // Cuts at the first equals sign, so "a=b=c" gives key a with value "b=c"; a pair
            // without a key is skipped.
            if (eq > 0)
                result->insert(QString::fromLatin1(pair.left(eq)), QString::fromLatin1(pair.mid(eq + 1)));
        }
    }
    return finished;
}

qint64 processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

} // namespace testutil
