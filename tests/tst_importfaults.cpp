// Register imports under faults from outside the file: another program holding the company
// database, a second writer during the replace question, a full disk, a database that cannot be
// written, memory that runs out during a merged store, and a process killed midway. Each goes
// through the data-management page's flow (RegisterImportFlow) on the staged installation
// folder; whatever happens, the database holds either the whole register or what it held
// before, and the user is told a cause that is not the register's.
#include "fixtures/companydb.h"
#include "fixtures/cutoffvfs.h"
#include "fixtures/dblock.h"
#include "fixtures/registerfixtures.h"
#include "fixtures/registerimport.h"
#include "testutil/testutil.h"

#include "DBSrc/sqlitestatement.h"
#include "InterfaceHttps/companydatabase.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/Messages.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "import/holderaccountmerge.h"
#include "import/registerimportflow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <sqlite3.h>
#include <thread>

namespace {

const QString kCa2File = QStringLiteral("DQMC01.DBF");
const char kChildDb[] = "LUMO_IMPORT_CHILD_DB";
const char kChildFile[] = "LUMO_IMPORT_CHILD_FILE";
const char kChildPauseAt[] = "LUMO_IMPORT_CHILD_PAUSE_AT";
const char kChildCutOff[] = "LUMO_IMPORT_CHILD_CUT_OFF";

fixtures::CutOffMoment cutOffMoment(const QString &name)
{
    if (name == QLatin1String("file grown"))
        return fixtures::CutOffMoment::FileGrown;
    if (name == QLatin1String("journal delete"))
        return fixtures::CutOffMoment::JournalDelete;
    return fixtures::CutOffMoment::None;
}

// The wait for another program in these tests: short, so that a test of a lock held longer
// than it takes seconds, not the program's own wait.
constexpr int kBusyWaitMs = 800;

// The prompt script, with a look at the database whenever a question is asked.
class ProbingPrompts : public ScriptedPromptHandler
{
public:
    std::function<void()> atQuestion;
    int showMessage(const PromptRequest &request) override
    {
        if (isQuestion(request) && atQuestion)
            atQuestion();
        return ScriptedPromptHandler::showMessage(request);
    }
};

QString workDatabasePath()
{
    return g_workDb.databaseName();
}

// The company of the tests: one share class on the Shenzhen main board.
void setUpCompany(AppConfig &config)
{
    fixtures::setSingleShareCompany(config);
    config.currentStockName = QStringLiteral("测试公司");
}

// The child of killedDuringImport: imports the file into the database both named in its
// environment through the page's flow, printing the progress bar's values as it goes. Where the
// bar reaches the value its environment names, it stands still for a while (inside the import:
// the bar is fed from within the reading, the row loop and SQLite's finishing statements), so
// that the parent kills it there. Where its environment names a moment of SQLite's commit, it
// stands still at that moment instead (printing "cut off").
int runImportChild()
{
    testutil::prepareEnvironment();
    const fixtures::CutOffMoment moment = cutOffMoment(qEnvironmentVariable(kChildCutOff));
    if (moment != fixtures::CutOffMoment::None)
        fixtures::armCutOff(moment, fixtures::CutOffAction::StandStill, true);
    int argc = 1;
    char name[] = "tst_importfaults";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    AppConfig config;
    g_appConfig = &config;
    setUpCompany(config);
    setMessageCatalogPath(testutil::stageDir() + QStringLiteral("/msg.ini"));
    QTemporaryDir dir;
    if (!fixtures::openConnections(dir.path(), qEnvironmentVariable(kChildDb)))
        return 2;
    ScriptedPromptHandler prompts;
    prompts.allowUnscriptedQuestions();
    RegisterImportFlow flow;
    fixtures::prepareImportFlow(flow);
    const int pauseAt = qEnvironmentVariableIntValue(kChildPauseAt);
    QObject::connect(&flow, &RegisterImportFlow::progressValue, [pauseAt](int value) {
        std::printf("progress %d\n", value);
        std::fflush(stdout);
        if (value >= pauseAt)
            std::this_thread::sleep_for(std::chrono::seconds(30));
    });
    const int r = flow.importSingle(qEnvironmentVariable(kChildFile));
    std::printf("result %d\n", r);
    std::fflush(stdout);
    return 0;
}

} // namespace

class TestImportFaults : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    AppConfig m_config;
    QTemporaryDir m_files;

    QString file(const QString &name) const { return m_files.filePath(name); }

    // One register stored through the flow; its rows and shares as stored.
    QPair<QString, QString> storedFigures(const QString &date)
    {
        return {fixtures::workText("SELECT COUNT(*) FROM holdingDetailTable WHERE currentAnalyzeDate = ?", {date}),
                fixtures::workText("SELECT SUM(totalCount) FROM holdingDetailTable WHERE currentAnalyzeDate = ?", {date})};
    }

    int importOnce(const QString &path)
    {
        ScriptedPromptHandler prompts;
        prompts.allowUnscriptedQuestions();
        RegisterImportFlow flow;
        fixtures::prepareImportFlow(flow);
        return flow.importSingle(path);
    }

    // The one box of a file the company database could not take: E0113 at its head (the
    // register is not blamed), the cause after it.
    void verifyNotTheFile(const ScriptedPromptHandler &prompts, const QString &cause)
    {
        QCOMPARE(prompts.codes(), QStringList{"E0113"});
        const QString text = prompts.messages.first().text;
        QVERIFY2(text.startsWith(getMessageText("E0113") + "\n"), qPrintable(text));
        QVERIFY2(text.contains(cause), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("请确认文件")), qPrintable(text));
    }

private slots:
    void initTestCase()
    {
        g_appConfig = &m_config;
        setMessageCatalogPath(testutil::stageDir() + "/msg.ini");
        QVERIFY(fixtures::writeDbfRegister(file(kCa2File), "CACB2"));
    }

    void init()
    {
        setUpCompany(m_config);
        m_company = std::make_unique<fixtures::ScratchCompany>();
        QVERIFY2(m_company->isOpen(), qPrintable(m_company->error()));
        sqlite3_busy_timeout(sqliteHandle(g_workDb), kBusyWaitMs);
    }

    void cleanup() { m_company.reset(); }

    // A register imported again while another program holds the database: held longer than
    // the wait, the file is refused with that cause and nothing changes; let go within the wait,
    // the replace question comes and the date holds the file's rows once.
    void lockedDatabase_data()
    {
        QTest::addColumn<int>("holdMs");
        QTest::addColumn<bool>("stored");
        QTest::newRow("held longer than the wait") << 4 * kBusyWaitMs << false;
        QTest::newRow("let go within the wait") << kBusyWaitMs / 3 << true;
    }
    void lockedDatabase()
    {
        QFETCH(int, holdMs);
        QFETCH(bool, stored);
        QCOMPARE(importOnce(file(kCa2File)), int(RegisterImportFlow::Written));
        const auto first = storedFigures("2017-06-30");
        QVERIFY(first.first.toInt() > 0);
        const QByteArray digest = fixtures::storedDataDigest();

        ScriptedPromptHandler prompts;
        if (stored)
            prompts.answerNext(PROMPT_OK); // the replace question
        RegisterImportFlow flow;
        fixtures::prepareImportFlow(flow);
        int r = -100;
        {
            fixtures::DatabaseLockHolder other(workDatabasePath(), holdMs);
            QVERIFY(other.locked());
            r = flow.importSingle(file(kCa2File));
        }
        if (stored) {
            QCOMPARE(r, int(RegisterImportFlow::Written));
            QCOMPARE(prompts.messages.size(), 2);
            QVERIFY(prompts.messages.first().text.contains(QStringLiteral("已导入CA数据，是否覆盖")));
            QCOMPARE(prompts.messages.last().code, QString("I0001"));
        } else {
            QCOMPARE(r, int(RegisterImportFlow::NotWritten));
            verifyNotTheFile(prompts, QStringLiteral("公司数据库“%1”正被其他程序使用")
                                          .arg(QFileInfo(workDatabasePath()).fileName()));
            QCOMPARE(fixtures::storedDataDigest(), digest);
        }
        QCOMPARE(storedFigures("2017-06-30"), first);
    }

    // The file dialog of 导入数据 comes at once while another program holds the database: the
    // folder it remembers is not worth the wait (the dialog starts in Documents then), and the
    // connection's wait is as it was afterwards.
    void fileDialogWithoutTheWait()
    {
        QCOMPARE(importOnce(file(kCa2File)), int(RegisterImportFlow::Written));
        ScriptedPromptHandler prompts;
        prompts.chooseNext(QStringList());
        RegisterImportFlow flow;
        fixtures::prepareImportFlow(flow);
        QElapsedTimer clock;
        {
            fixtures::DatabaseLockHolder other(workDatabasePath(), 4 * kBusyWaitMs);
            clock.start();
            flow.on_btnImportFile_clicked();
            QVERIFY2(clock.elapsed() < kBusyWaitMs / 2, qPrintable(QString::number(clock.elapsed())));
        }
        QCOMPARE(prompts.fileDialogs.size(), 1);
        QCOMPARE(prompts.fileDialogs.first().dir, dialogStartFolder(QString()));
        QCOMPARE(fixtures::workText("PRAGMA busy_timeout"), QString::number(kBusyWaitMs));
        // Let go, the dialog starts where the last import was chosen.
        prompts.clear();
        prompts.chooseNext(QStringList());
        flow.on_btnImportFile_clicked();
        QCOMPARE(prompts.fileDialogs.first().dir, dialogStartFolder(QFileInfo(file(kCa2File)).absolutePath() + "/"));
    }

    // From the replace question to the end of the write no other program can write: two
    // imports of one date can never both store it.
    void noWriterBetweenQuestionAndWrite()
    {
        QCOMPARE(importOnce(file(kCa2File)), int(RegisterImportFlow::Written));
        const auto first = storedFigures("2017-06-30");
        ProbingPrompts prompts;
        bool probed = false, otherGotIn = true;
        prompts.atQuestion = [&] {
            probed = true;
            otherGotIn = fixtures::anotherWriterGetsIn(workDatabasePath());
        };
        prompts.answerNext(PROMPT_OK);
        RegisterImportFlow flow;
        fixtures::prepareImportFlow(flow);
        QCOMPARE(flow.importSingle(file(kCa2File)), int(RegisterImportFlow::Written));
        QVERIFY(probed);
        QVERIFY(!otherGotIn);
        QCOMPARE(storedFigures("2017-06-30"), first);
        // Declined, the database is let go at once.
        prompts.clear();
        prompts.answerNext(PROMPT_CANCEL);
        QCOMPARE(flow.importSingle(file(kCa2File)), int(RegisterImportFlow::Declined));
        QVERIFY(fixtures::anotherWriterGetsIn(workDatabasePath()));
    }

    // The merged import under a lock: while its question reads what is imported, and while it
    // stores. Neither stores anything; each names the cause.
    void mergedImportUnderLock()
    {
        m_config.belongsPlate = "04";
        m_config.currentStockCode = m_config.aShareCode = "600000";
        QVERIFY(fixtures::writeDbfRegister(file("t1.c30"), "T1"));
        QVERIFY(fixtures::writeDbfRegister(file("t5.c30"), "T5"));
        QCOMPARE(importOnce(file("t1.c30")), int(RegisterImportFlow::Written));
        const QByteArray digest = fixtures::storedDataDigest();
        const QString busy = QStringLiteral("正被其他程序使用");

        ScriptedPromptHandler prompts;
        RegisterImportFlow flow;
        fixtures::prepareImportFlow(flow);
        HolderAccountMerge merge(flow.marketCode, LAYOUT_CATALOGUE_PATH, testutil::stageDir());
        {
            fixtures::DatabaseLockHolder other(workDatabasePath(), 3 * kBusyWaitMs);
            QVERIFY(!merge.run(file("t1.c30"), file("t5.c30")));
        }
        QCOMPARE(prompts.codes(), QStringList{"E0113"});
        QVERIFY(prompts.messages.first().text.contains(busy));

        prompts.clear();
        prompts.answerNext(PROMPT_OK); // registers are imported: go on
        QVERIFY(merge.run(file("t1.c30"), file("t5.c30")));
        {
            fixtures::DatabaseLockHolder other(workDatabasePath(), 3 * kBusyWaitMs);
            QCOMPARE(flow.importMerged(merge), int(RegisterImportFlow::NotWritten));
        }
        QCOMPARE(prompts.codes().last(), QString("E0040"));
        const QString box = prompts.messages.last().text;
        QVERIFY2(box.contains(busy) && box.contains("t1.c30") && !box.contains(QStringLiteral("请确认文件")),
                 qPrintable(box));
        QCOMPARE(fixtures::storedDataDigest(), digest);
        // Let go, the same merge is stored.
        prompts.clear();
        QCOMPARE(flow.importMerged(merge), int(RegisterImportFlow::Written));
        QCOMPARE(prompts.codes(), QStringList{"I0001"});
    }

    // The disk runs full amid the rows (the database may grow by a few pages only, or by enough
    // for some stretches of rows, whose register rows are given up by then): rolled back, told
    // as a full disk, no spurious rollback errors; with room again the file goes in.
    void diskFull_data()
    {
        QTest::addColumn<int>("room"); // pages the database may grow by
        QTest::newRow("at the first rows") << 16;
        QTest::newRow("some stretches in") << 1500;
    }

    void diskFull()
    {
        QFETCH(int, room);
        QCOMPARE(importOnce(file(kCa2File)), int(RegisterImportFlow::Written));
        QVERIFY(fixtures::writeLargeCaRegister(file("large.dbf"), 70000, "2018-06-29")); // read by threads
        const QByteArray digest = fixtures::storedDataDigest();
        const int pages = fixtures::workText("PRAGMA page_count").toInt();
        QVERIFY(fixtures::workRun(QString("PRAGMA max_page_count = %1").arg(pages + room)));
        const int logBefore = testutil::allLogText().size();
        ScriptedPromptHandler prompts;
        RegisterImportFlow flow;
        fixtures::prepareImportFlow(flow);
        QCOMPARE(flow.importSingle(file("large.dbf")), int(RegisterImportFlow::NotWritten));
        verifyNotTheFile(prompts, QStringLiteral("磁盘空间已满"));
        QVERIFY(prompts.messages.first().text.contains(QFileInfo(workDatabasePath()).fileName()));
        QCOMPARE(fixtures::storedDataDigest(), digest);
        QCOMPARE(fixtures::workText("PRAGMA integrity_check"), QString("ok"));
        const QString log = testutil::allLogText().mid(logBefore);
        QVERIFY2(!log.contains("no such savepoint"), qPrintable(log.right(2000)));
        QVERIFY(fixtures::workRun("PRAGMA max_page_count = 1073741823"));
        prompts.clear();
        QCOMPARE(flow.importSingle(file("large.dbf")), int(RegisterImportFlow::Written));
        QCOMPARE(storedFigures("2018-06-29").first, QString("70000"));
    }

    // A database that cannot be written: told so, naming the database, and nothing read of it
    // is taken for "nothing stored".
    void readOnlyDatabase()
    {
        QCOMPARE(importOnce(file(kCa2File)), int(RegisterImportFlow::Written));
        const QString path = workDatabasePath();
        g_workDb.close();
        g_workDb.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QVERIFY(g_workDb.open());
        const QByteArray digest = fixtures::storedDataDigest();
        ScriptedPromptHandler prompts;
        RegisterImportFlow flow;
        fixtures::prepareImportFlow(flow);
        QCOMPARE(flow.importSingle(file(kCa2File)), int(RegisterImportFlow::NotWritten));
        verifyNotTheFile(prompts, QStringLiteral("公司数据库“%1”无法写入").arg(path));
        QCOMPARE(fixtures::storedDataDigest(), digest);
        g_workDb.close();
        g_workDb.setConnectOptions(QString());
        QVERIFY(g_workDb.open());
    }

    // Memory that runs out while the merged rows are stored, in SQLite or in the program (the
    // credit side's writer throws after the ordinary side was written): a refusal that says so,
    // nothing of either side stored, and the next merged import runs.
    void mergedStoreOutOfMemory_data()
    {
        QTest::addColumn<bool>("thrown");
        QTest::newRow("the database runs out") << false;
        QTest::newRow("the program runs out") << true;
    }
    void mergedStoreOutOfMemory()
    {
        QFETCH(bool, thrown);
        m_config.belongsPlate = "04";
        m_config.currentStockCode = m_config.aShareCode = "600000";
        if (!QFile::exists(file("t1.dbf"))) {
            QVERIFY(fixtures::writeLargeDbfRegister(file("t1.dbf"), "T1", 15000, "2017-06-30"));
            QVERIFY(fixtures::writeLargeDbfRegister(file("t5.dbf"), "T5", 15000, "2017-06-30"));
        }
        const QByteArray digest = fixtures::storedDataDigest();
        ScriptedPromptHandler prompts;
        RegisterImportFlow flow;
        fixtures::prepareImportFlow(flow);
        HolderAccountMerge merge(flow.marketCode, LAYOUT_CATALOGUE_PATH, testutil::stageDir());
        QVERIFY2(merge.run(file("t1.dbf"), file("t5.dbf")), qPrintable(prompts.messages.value(0).text));
        int r = -100;
        if (thrown) {
            const auto writer = flow.importer.seams.writeT5;
            flow.importer.seams.writeT5 = [](const QList<QCOM_T5FileItem *> &, bool, const QString &, const QString &,
                                             const QString &) -> RegisterImportSeams::WriteResult {
                throw std::bad_alloc();
            };
            r = flow.importMerged(merge);
            flow.importer.seams.writeT5 = writer;
        } else {
            // SQLite may take little more memory than it holds now.
            sqlite3_hard_heap_limit64(sqlite3_memory_used() + (qint64(256) << 10));
            r = flow.importMerged(merge);
            sqlite3_hard_heap_limit64(0);
        }
        QCOMPARE(r, int(RegisterImportFlow::NotWritten));
        QCOMPARE(prompts.codes(), QStringList{"E0040"});
        const QString box = prompts.messages.first().text;
        QVERIFY2(box.contains(QStringLiteral("内存不足")) && box.contains("t1.dbf") && box.contains("t5.dbf")
                     && !box.contains(QStringLiteral("请确认文件")),
                 qPrintable(box));
        QCOMPARE(fixtures::storedDataDigest(), digest);
        QVERIFY(!flow.running);
        prompts.clear();
        QCOMPARE(flow.importMerged(merge), int(RegisterImportFlow::Written));
        QCOMPARE(prompts.codes(), QStringList{"I0001"});
    }

    // A process killed amid an import (a child that imports through the flow into the company
    // database under the login's name, killed when its progress bar reaches a phase, or at a
    // moment of SQLite's commit): at the next start the login's own opening finds the company as
    // it was before the import, asks nothing, and leaves no journal and nothing set aside; nothing
    // of the killed register is kept, and it imports again.
    void killedDuringImport_data()
    {
        QTest::addColumn<int>("killAt");     // the progress value at which the child is killed (0: at the moment)
        QTest::addColumn<QString>("moment"); // the moment of the commit at which it is
        QTest::newRow("reading the file, before the first write") << 40 << "";
        QTest::newRow("writing the rows") << 400 << "";
        QTest::newRow("finishing (indexes, totals)") << 701 << "";
        QTest::newRow("the commit, after the file grew") << 0 << "file grown";
        QTest::newRow("the commit, before the journal is deleted") << 0 << "journal delete";
    }
    void killedDuringImport()
    {
        QFETCH(int, killAt);
        QFETCH(QString, moment);
        QCOMPARE(importOnce(file(kCa2File)), int(RegisterImportFlow::Written));
        const QString large = file("killed.dbf");
        if (!QFile::exists(large))
            // Long enough to be read by several threads side by side.
            QVERIFY(fixtures::writeLargeCaRegister(large, 70000, "2018-06-29"));

        // The company under the login's name, opened as the login opens it.
        m_config.companyCode = QStringLiteral("000001");
        const QString path = companydb::databaseFilePath(m_config.companyCode);
        QDir folder(getDataFolderPath());
        QVERIFY(folder.removeRecursively() && QDir().mkpath(folder.path()));
        const QString scratch = workDatabasePath();
        g_workDb.close();
        QVERIFY(QFile::copy(scratch, path));
        {
            ScriptedPromptHandler noQuestion;
            QCOMPARE(companydb::openCompanyDatabase(m_config.companyCode), companydb::OpenResult::Opened);
        }
        const QByteArray digest = fixtures::storedDataDigest();
        const auto figures = storedFigures("2017-06-30");
        g_workDb.close();
        const qint64 sizeBefore = QFileInfo(path).size();

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kChildDb, path);
        env.insert(kChildFile, large);
        env.insert(kChildPauseAt, QString::number(killAt > 0 ? killAt : 100000));
        env.insert(kChildCutOff, moment);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForStarted());
        int last = -1;
        bool killed = false;
        QElapsedTimer clock;
        clock.start();
        while (!killed && child.state() != QProcess::NotRunning && clock.elapsed() < 120000) {
            child.waitForReadyRead(100);
            while (child.canReadLine()) {
                const QByteArray line = child.readLine().trimmed();
                if (line.startsWith("progress "))
                    last = line.mid(9).toInt();
                const bool there = killAt > 0 ? last >= killAt : line == "cut off";
                if (there && !killed) {
                    child.kill();
                    killed = true;
                }
            }
        }
        child.waitForFinished(10000);
        QVERIFY2(killed, qPrintable(QString("the child ended at %1 before it was killed").arg(last)));

        // What the killed import left on the disk.
        const QString journal = path + QStringLiteral("-journal");
        const qint64 size = QFileInfo(path).size(), counted = fixtures::headerBytes(path);
        qInfo("killed at progress %d%s: journal %s (%lld bytes), file %lld bytes (before %lld), header counts %lld",
              last, moment.isEmpty() ? "" : qPrintable(QStringLiteral(", ") + moment),
              QFileInfo::exists(journal) ? "beside it" : "none", QFileInfo(journal).size(), size, sizeBefore, counted);
        if (moment == QLatin1String("file grown"))
            QVERIFY(QFileInfo(journal).size() > 0 && counted > size && size > sizeBefore);
        if (moment == QLatin1String("journal delete"))
            QVERIFY(QFileInfo(journal).size() > 0 && counted == size && size > sizeBefore);

        // The next start.
        ScriptedPromptHandler prompts;
        QString error;
        companydb::OpenRefusal refusal;
        QCOMPARE(companydb::openCompanyDatabase(m_config.companyCode, &error, &refusal), companydb::OpenResult::Opened);
        QCOMPARE(prompts.codes(), QStringList());
        QCOMPARE(fixtures::workText("PRAGMA integrity_check"), QString("ok"));
        QCOMPARE(fixtures::storedDataDigest(), digest);
        QCOMPARE(storedFigures("2017-06-30"), figures);
        QCOMPARE(storedFigures("2018-06-29").first, QString("0"));
        QVERIFY(!QFileInfo::exists(journal));
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});
        if (killAt == 400) {
            QCOMPARE(importOnce(large), int(RegisterImportFlow::Written));
            QCOMPARE(storedFigures("2018-06-29").first, QString("70000"));
        }
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(kChildDb))
        return runImportChild();
    testutil::prepareEnvironment();
    QCoreApplication app(argc, argv);
    TestImportFaults tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return testutil::finishTests(QTest::qExec(&tc, argc, argv));
}

#include "tst_importfaults.moc"
