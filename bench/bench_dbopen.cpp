// The checks every login runs on the company database before the first write (the file's
// header, the files beside it, the tables and the version: companydb::openCompanyDatabase), on
// the page benches' company of 40 dates x 200,000 holders. Timed warm (the file in the system's
// cache, as at a second login) and cold (the file's cached pages dropped first, as after a
// restart, where the system lets go of them). A backup is timed once beside it, for scale: the
// full page check it runs first (PRAGMA quick_check, with the progress its bar shows) and the copy.
// Usage: bench_dbopen [holders] [dates] [runs]; the company is generated, or reused from the file
// LUMO_BENCH_DB names, as the page benches do.
#include "commandline.h"
#include "DBSrc/dbiodatabase.h"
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

const char kUsage[] = "usage: bench_dbopen [holders] [dates] [runs]\n"
                      "Times the checks of the company database at login, warm and cold (default 200000 40 7).\n";

} // namespace

int main(int argc, char **argv)
{
    if (const int exit = commandline::check(argc, argv, kUsage, 0, 3); exit >= 0)
        return exit;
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

    // A backup as the page runs it: the page check first, its progress sampled, then the copy.
    const QString target = company.filePath(QStringLiteral("backup.db"));
    QElapsedTimer t;
    t.start();
    qint64 checkEndMs = 0, lastSampleMs = -10000, checkedPages = 0, totalPages = 0;
    QStringList samples;
    dbIODatabase backup;
    const dbIODatabase::Result result = backup.exportDatabase(
        target,
        [&](qint64, qint64) {
            if (!checkEndMs)
                checkEndMs = t.elapsed();
        },
        [&](qint64 done, qint64 total) {
            checkedPages = done;
            totalPages = total;
            if (t.elapsed() - lastSampleMs >= 5000) {
                lastSampleMs = t.elapsed();
                samples.append(QStringLiteral("%1s:%2%").arg(lastSampleMs / 1000).arg(total ? done * 100 / total : 0));
            }
        });
    const qint64 backupMs = t.elapsed();
    std::printf("backup (result %d): check %lld ms, copy %lld ms; the bar over the check %s\n", int(result), checkEndMs,
                backupMs - checkEndMs, qPrintable(samples.join(QLatin1Char(' '))));
    QFile::remove(target);
    g_workDb.close();
    QFile::remove(companyFile);

    testutil::BenchFigures figures;
    figures.add(QStringLiteral("open_checks_warm_ms"), warmMs, 2);
    figures.add(QStringLiteral("open_checks_cold_ms"), coldMs, 2);
    figures.add(QStringLiteral("backup_check_ms"), checkEndMs);
    figures.add(QStringLiteral("backup_copy_ms"), backupMs - checkEndMs);
    figures.print();
    return 0;
}
