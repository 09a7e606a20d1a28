// The register file library's worker on a generated folder tree of 10,000 small files (100
// folders of 100): import of the whole tree, rename of its top folder (every path below
// rewritten), ZIP export and delete. Prints each time.
// Usage: bench_filelibrary [files]
#include "commandline.h"
#include "DBSrc/dbfilesmanageform.h"
#include "common/AppConfig.h"
#include "common/constants.h"
#include "fixtures/companydb.h"
#include "forms/filelibrary/filesmanageformlo_manage_worker.h"
#include "testutil/benchrun.h"
#include "testutil/testutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const char kUsage[] = "usage: bench_filelibrary [files]\n"
                      "Times the register file library on a generated folder tree (default 10000 files).\n";

} // namespace

int main(int argc, char **argv)
{
    // A negative result lets the run go on; any other is the exit code, returned before the
    // environment or a database is set up.
    if (const int exit = commandline::check(argc, argv, kUsage, 0, 1); exit >= 0)
        return exit;
    testutil::prepareBenchEnvironment();
    QCoreApplication app(argc, argv);
    const int files = testutil::benchArgument(argc, argv, 1, 10000);
    QTemporaryDir dir;
    QString error;
    // An empty path is the sign of failure, and error then holds the text printed below.
    const QString dbPath = fixtures::createCompanyDatabase(dir.path(), &error, true);
    if (dbPath.isEmpty()) {
        std::fprintf(stderr, "cannot create the database: %s\n", qPrintable(error));
        return 1;
    }
    fixtures::setLoginState();
    // The person id must be set before the worker is built, since the worker is handed it from
    // here.
    g_appConfig->personId = QStringLiteral("P10001");
    const QString source = dir.filePath(QStringLiteral("source/registers"));
    for (int i = 0; i < files; ++i) {
        // A hundred files share a folder: i = 1234 gives folder d012 and file f01234.dbf. The
        // padding keeps names in numeric order up to 1000 folders.
        const QString folder = source + QStringLiteral("/d%1").arg(i / 100, 3, 10, QLatin1Char('0'));
        // The folder is made when its first file comes up; opening a file for writing does not
        // create missing folders.
        if (i % 100 == 0)
            QDir().mkpath(folder);
        QFile f(folder + QStringLiteral("/f%1.dbf").arg(i, 5, 10, QLatin1Char('0')));
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(QByteArray(512, 'x'));
    }
    filesmanageformlo_manage_worker worker(dbPath, g_appConfig->personId);
    const QString library = worker.libraryFolder();
    QDir().mkpath(library);
    // This query object looks up the id of the imported folder; the timed work all goes through
    // the worker.
    dbFilesmanageform query;

    QElapsedTimer t;
    t.start();
    // The id "0" passed here as the parent is the same one used below to find the imported top
    // folder.
    worker.doImportFolder(QStringLiteral("0"), library, source);
    const double importMs = double(t.nsecsElapsed()) / 1e6;
    // The lookup needs the path as it is before the rename. The id found here then serves the
    // rename, the export and the delete.
    const QString topId = query.getFileId(library + QStringLiteral("/registers"), QStringLiteral("0")).fileId;
    // This counts all rows of the table, and runs after the import time is taken so that it adds
    // nothing to it.
    const QString recorded = fixtures::scalar(g_workDb, QStringLiteral("SELECT COUNT(*) FROM filesManageTable"));

    t.restart();
    worker.doRenameFolder(topId, QStringLiteral("名册"), library + QStringLiteral("/registers"), library + QStringLiteral("/名册"));
    const double renameMs = double(t.nsecsElapsed()) / 1e6;

    // The item carries just the id of the top folder, set here; the other fields keep their
    // initial values.
    auto *entry = new QCOM_FilesManageTableItem;
    entry->fileId = topId;
    t.restart();
    worker.doExportZip({entry}, library, QString(), dir.filePath(QStringLiteral("out.zip")));
    const double zipMs = double(t.nsecsElapsed()) / 1e6;

    auto *del = new QCOM_FilesManageTableItem;
    del->fileId = topId;
    t.restart();
    // The delete comes last because the rename and the export need the tree it removes.
    worker.doDelete({del});
    const double deleteMs = double(t.nsecsElapsed()) / 1e6;

    std::printf("files %d, rows recorded %s\n", files, qPrintable(recorded));
    // The import time is turned into seconds for the rate: 10000 files in 2500 ms print as 4000
    // files per second. The other figures stay in milliseconds.
    std::printf("import_files_per_s=%.0f rename_ms=%.1f zip_ms=%.1f delete_ms=%.1f\n", files / (importMs / 1000.0), renameMs,
                zipMs, deleteMs);
    return 0;
}
