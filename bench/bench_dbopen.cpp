// The checks every login runs on the company database before the first write (the file's
// header, the files beside it, the tables and the version: companydb::openCompanyDatabase), on
// the page benches' company of 40 dates x 200,000 holders. Timed warm (the file in the system's
// cache, as at a second login) and cold (the file's cached pages dropped first, as after a
// restart, where the system lets go of them). The full page check a backup runs (PRAGMA
// quick_check) is timed once beside it, for scale.
// Usage: bench_dbopen [holders] [dates] [runs]
#include "DBSrc/companyfile.h"
#include "InterfaceHttps/companydatabase.h"
#include "common/AppConfig.h"
#include "common/Paths.h"
#include "common/constants.h"
#include "testutil/benchrun.h"
#include "testutil/testutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

void dropCachedPages(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

} // namespace

int main(int argc, char **argv)
{
    testutil::prepareBenchEnvironment();
    QCoreApplication app(argc, argv);
    const int runs = testutil::benchArgument(argc, argv, 3, 7);
    testutil::BenchCompany company(testutil::benchArgument(argc, argv, 1, 200000), testutil::benchArgument(argc, argv, 2, 40));
    if (!company.open())
        return 1;
    const QString benchFile = QFileInfo(g_workDb.databaseName()).absoluteFilePath();
    const qint64 bytes = QFileInfo(benchFile).size();
    const QString pages = testutil::benchScalar(QStringLiteral("PRAGMA page_count"));
    g_workDb.close();

    // The company's name in the data folder of the bench's home names the bench's file.
    QDir().mkpath(getDataFolderPath());
    const QString companyFile = companydb::databaseFilePath(g_appConfig->companyCode);
    QFile::remove(companyFile);
    if (!QFile::link(benchFile, companyFile)) {
        std::fprintf(stderr, "cannot name the bench database as the company's\n");
        return 1;
    }
    auto openOnce = [&] {
        QSqlDatabase::database(QStringLiteral("work"), false).close();
        QString error;
        companydb::OpenRefusal refusal;
        if (companydb::openCompanyDatabase(g_appConfig->companyCode, &error, &refusal) != companydb::OpenResult::Opened)
            std::fprintf(stderr, "the open failed: %s %s\n", qPrintable(refusal.code), qPrintable(error));
    };
    openOnce(); // the first opening reads the file once
    const double warmMs = testutil::medianMsFine(runs, openOnce);
    const double coldMs = testutil::medianMsFine(runs, [&] {
        dropCachedPages(benchFile);
        openOnce();
    });
    std::printf("company database %s: %lld bytes, %s pages\n", qPrintable(benchFile), bytes, qPrintable(pages));
    std::printf("checks at open (warm)  median_ms=%.2f\n", warmMs);
    std::printf("checks at open (cold)  median_ms=%.2f\n", coldMs);

    QElapsedTimer t;
    t.start();
    QString quick;
    {
        QSqlQuery q(g_workDb);
        if (q.exec(QStringLiteral("PRAGMA quick_check(1)")) && q.next())
            quick = q.value(0).toString();
    }
    const qint64 quickMs = t.elapsed();
    std::printf("quick_check (as a backup runs it) %s ms=%lld\n", qPrintable(quick), quickMs);
    g_workDb.close();
    QFile::remove(companyFile);

    testutil::BenchFigures figures;
    figures.add(QStringLiteral("open_checks_warm_ms"), warmMs, 2);
    figures.add(QStringLiteral("open_checks_cold_ms"), coldMs, 2);
    figures.add(QStringLiteral("quick_check_ms"), quickMs);
    figures.print();
    return 0;
}
