// Backup and restore of the company database, through the page and its storage class.
#include "DBSrc/companyfile.h"
#include "DBSrc/dbhealth.h"
#include "DBSrc/dbiodatabase.h"
#include "common/AppConfig.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "fixtures/benchcompany.h"
#include "fixtures/companydb.h"
#include "fixtures/cutoffvfs.h"
#include "fixtures/dbfaults.h"
#include "fixtures/dblock.h"
#include "DBSrc/sqlitestatement.h"
#include "forms/datamanage/iodatabase.h"
#include "forms/datamanage/iodatabaseformlo.h"
#include "platform/files/durablefile.h"
#include "framer/windowguards.h"
#include "testutil/pagetest.h"
#include "testutil/testutil.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTimer>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>
#include <QSqlDriver>
#include <QSqlError>
#include <QProgressBar>
#include <QToolButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <sqlite3.h>

using fixtures::scalar;

namespace {

// Runs statements on the database file at path through a connection of its own.
bool runOn(const QString &path, const QStringList &sql)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("edit"));
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery q(db);
        for (const QString &statement : sql) {
            if (ok && !q.exec(statement)) {
                qWarning("%s: %s", qPrintable(statement), qPrintable(q.lastError().text()));
                ok = false;
            }
        }
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("edit"));
    return ok;
}

// Rows appended after the whole schema: their pages come last in the file, so damaging one of
// them leaves the table list readable whatever the schema's size.
QStringList padding(int rows)
{
    return {QStringLiteral("CREATE TABLE padding (v BLOB)"),
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO padding SELECT zeroblob(3000) FROM n")
                .arg(rows)};
}

QByteArray contentsOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<none>");
}

// A word of the driver's or the page check's English ("btreeInitPage", "malformed").
const QRegularExpression kLatinWord(QStringLiteral("[A-Za-z]{2,}"));

// A message's text without the file's place (a path may hold Latin letters).
QString withoutPath(QString text, const QString &path)
{
    return text.remove(QDir::toNativeSeparators(path));
}

// What the backup page shows while one of its actions runs, seen from the event loop: each turn
// of a 20 ms timer notes the label's text and the bar's value and asks for the label to be drawn
// again; the paint events the page gets are counted per label text. `during` runs once at the
// first turn that finds the label at its text.
class PageWatch : public QObject
{
public:
    PageWatch(QWidget *page, const QString &phase, std::function<void()> during = {})
        : m_page(page), m_phase(phase), m_during(std::move(during)), m_label(page->findChild<QLabel *>(QStringLiteral("lblInfo"))),
          m_bar(page->findChild<QProgressBar *>(QStringLiteral("progressBar")))
    {
        qApp->installEventFilter(this);
        connect(&m_timer, &QTimer::timeout, this, [this] { turn(); });
        m_timer.start(20);
    }
    ~PageWatch() override { qApp->removeEventFilter(this); }

    QList<int> values;   // the bar's values the turns found in the phase, each once
    int maximum = 0;     // the bar's maximum in the phase
    int paints = 0;      // paint events of the page and its children in the phase
    int turnsInPhase = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && inPhase()
            && (watched == m_page || m_page->isAncestorOf(static_cast<QWidget *>(watched))))
            ++paints;
        return false;
    }

private:
    bool inPhase() const { return m_bar->isVisible() && m_label->text() == m_phase; }
    void turn()
    {
        if (!inPhase())
            return;
        ++turnsInPhase;
        maximum = m_bar->maximum();
        if (values.isEmpty() || values.last() != m_bar->value())
            values.append(m_bar->value());
        m_label->update();
        if (m_during) {
            const std::function<void()> during = std::move(m_during);
            m_during = nullptr;
            during();
        }
    }

    QWidget *m_page;
    QString m_phase;
    std::function<void()> m_during;
    QLabel *m_label;
    QProgressBar *m_bar;
    QTimer m_timer;
};

// The prompt script, told of each message before it is answered.
class NotingPrompts : public ScriptedPromptHandler
{
public:
    std::function<void(const PromptRequest &)> onMessage;
    int showMessage(const PromptRequest &request) override
    {
        if (onMessage)
            onMessage(request);
        return ScriptedPromptHandler::showMessage(request);
    }
};

// Another program that writes into the database file named by this variable: the test binary
// started again, which tries one write without waiting and prints what came of it.
const char kWriterDb[] = "LUMO_BACKUP_WRITER_DB";

int runWriterChild()
{
    sqlite3 *db = nullptr;
    const QByteArray file = qgetenv(kWriterDb);
    int code = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_busy_timeout(db, 0);
        code = sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO holderInfoTable (certificateId, accountName, holderId) "
                                "VALUES ('W', '另一程序', 3); COMMIT;",
                            nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    std::printf("%s\n", code == SQLITE_OK ? "written" : code == SQLITE_BUSY ? "busy" : qPrintable(QString::number(code)));
    return 0;
}

// What became of another program's write into the file at path, now.
QString anotherProgramWrites(const QString &path)
{
    QProcess writer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kWriterDb), path);
    writer.setProcessEnvironment(env);
    writer.start(QCoreApplication::applicationFilePath(), QStringList());
    if (!writer.waitForFinished(30000))
        return QStringLiteral("no answer");
    return QString::fromUtf8(writer.readAllStandardOutput()).trimmed();
}

const QFileDevice::Permissions kOthersAndGroup = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                 | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
}

class TestDbBackup : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    QString m_work;

    QString path(const QString &name) const { return m_dir->filePath(name); }
    static QString holders() { return scalar(g_workDb, QStringLiteral("SELECT group_concat(accountName) FROM holderInfoTable")); }
    static void addHolder(const QString &name)
    {
        QSqlQuery q(g_workDb);
        q.prepare(QStringLiteral("INSERT INTO holderInfoTable (certificateId, accountName, holderId) VALUES ('C', :n, 1)"));
        q.bindValue(QStringLiteral(":n"), name);
        QVERIFY(q.exec());
    }
    // "导出数据库" of the page into `backup`, which says it is done.
    static void backUp(IODataBase &page, ScriptedPromptHandler &prompts, const QString &backup)
    {
        prompts.chooseNext(backup);
        page.on_btnExportDB_clicked();
        QCOMPARE(prompts.codes(), QStringList{QStringLiteral("I0006")});
    }

    // The online refreshes a restore asks for (pages they were asked for), instead of the
    // service clients.
    QList<QObject *> m_priceRequests, m_changeRequests;

private slots:
    void initTestCase()
    {
        // The window side of the program's long works, as the program installs it.
        framer::installWindowGuards(qApp);
        IODataBaseServices::requestStockPrices = [this](QObject *page) { m_priceRequests.append(page); };
        IODataBaseServices::requestSharesChange = [this](QObject *page) { m_changeRequests.append(page); };
    }

    void init()
    {
        m_priceRequests.clear();
        m_changeRequests.clear();
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        fixtures::setLoginState();
        g_appConfig->aShareName = QStringLiteral("演示科技");
        g_appConfig->companyName = QStringLiteral("演示科技股份有限公司");
        m_work = path(QStringLiteral("LumoHolderAnalyzeTools_000001.db"));
        QString error;
        QVERIFY2(fixtures::buildFreshCompanyDatabase(m_work, &error), qPrintable(error));
        QVERIFY(fixtures::openConnections(m_dir->path(), m_work));
        addHolder(QStringLiteral("备份前"));
    }

    void cleanup()
    {
        fixtures::closeConnections();
        delete m_dir;
        m_dir = nullptr;
    }

    void backupThenRestore()
    {
        ScriptedPromptHandler prompts;
        IODataBase page(nullptr);
        const QString backup = path(QStringLiteral("backups/copy.db"));
        QVERIFY(QDir().mkpath(path(QStringLiteral("backups"))));
        backUp(page, prompts, backup);
        QVERIFY(QFile::exists(backup));
        QCOMPARE(dbIODatabase().getFileUrl(), path(QStringLiteral("backups/")));
        // The copy is as private as the company database: no one else may read it.
        QCOMPARE(QFile::permissions(backup) & kOthersAndGroup, QFileDevice::Permissions());
        QVERIFY(QFile::permissions(backup) & QFileDevice::ReadOwner);
        // A backup others could read (an older one, or one copied by hand) is restored private.
        QVERIFY(QFile::setPermissions(backup, QFile::permissions(backup) | QFileDevice::ReadGroup | QFileDevice::ReadOther));

        addHolder(QStringLiteral("备份后"));
        prompts.clear();
        prompts.chooseNext(backup);
        prompts.answerNext(QStringLiteral("Q0007"), PROMPT_OK);
        page.on_btnImportDB_clicked();
        QCOMPARE(prompts.codes(), (QStringList{QStringLiteral("Q0007"), QStringLiteral("I0013")}));
        QCOMPARE(prompts.messages.first().arg1, QStringLiteral("copy.db"));
        // The message says where the replaced database was kept; it is the database as it was.
        const QStringList kept = companyfile::keptCopies(m_work);
        QCOMPARE(kept.size(), 1);
        QVERIFY2(prompts.messages.last().text.contains(QDir::toNativeSeparators(kept.first())),
                 qPrintable(prompts.messages.last().text));
        QVERIFY(prompts.messages.last().text.startsWith(getMessageText(QStringLiteral("I0013"))));
        QVERIFY(g_workDb.isOpen());
        QCOMPARE(holders(), QStringLiteral("备份前"));
        // The restored file was upgraded, and the replaced one is kept.
        QCOMPARE(scalar(g_workDb, QStringLiteral("SELECT fieldValue FROM applicationInfoTable WHERE fieldName = 'appVersion'")),
                 QStringLiteral("2.10.0"));
        QVERIFY(!QFile::exists(m_work + QStringLiteral(".restoring")));
        QCOMPARE(QFile::permissions(m_work) & kOthersAndGroup, QFileDevice::Permissions());
        // Prices and share changes are asked for again, once each, for this page.
        QCOMPARE(m_priceRequests, QList<QObject *>{&page});
        QCOMPARE(m_changeRequests, QList<QObject *>{&page});
        fixtures::closeConnections();
        QVERIFY(fixtures::openConnections(m_dir->path(), kept.first()));
        QCOMPARE(holders(), QStringLiteral("备份前,备份后"));
        QCOMPARE(QFile::permissions(kept.first()) & kOthersAndGroup, QFileDevice::Permissions());
    }

    // A file marked damaged this session is written no more; the restore of a sound backup puts
    // another file under the name, which the session takes as it finds it: writes go on.
    void restoreEndsTheDamageMark()
    {
        ScriptedPromptHandler prompts;
        IODataBase page(nullptr);
        const QString backup = path(QStringLiteral("sound.db"));
        backUp(page, prompts, backup);

        const QVariant handle = g_workDb.driver()->handle();
        QCOMPARE(handle.typeName(), "sqlite3*");
        dbhealth::noteFailure(*static_cast<sqlite3 *const *>(handle.constData()), 11 /* SQLITE_CORRUPT */, true);
        QVERIFY(dbhealth::isDamaged());
        QVERIFY(dbhealth::writesRefused(g_workDb, nullptr));

        prompts.clear();
        prompts.chooseNext(backup);
        prompts.answerNext(QStringLiteral("Q0007"), PROMPT_OK);
        page.on_btnImportDB_clicked();
        QCOMPARE(prompts.codes(), (QStringList{QStringLiteral("Q0007"), QStringLiteral("I0013")}));
        QVERIFY(!dbhealth::isDamaged());
        QVERIFY(!dbhealth::writesRefused(g_workDb, nullptr));
        addHolder(QStringLiteral("恢复后"));
        QCOMPARE(holders(), QStringLiteral("备份前,恢复后"));
    }

    // A backup of another company is refused before anything changes, naming both companies:
    // the company the backup records (the login's row), else the codes of its registers.
    void restoreTakesOnlyThisCompanysBackup_data()
    {
        QTest::addColumn<QStringList>("sql"); // what makes the backup from one of this company
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("backupCompany"); // arg1 of E0125 (arg1, arg2 of E0123)
        const QStringList taken{"Q0007", "I0013"};
        const QString recorded = "INSERT INTO systemBaseInfoTable (companyCode, companySimpleName, companyName, companyBCode, "
                                 "companyBSimpleName) VALUES ('000001', '演示科技', '演示科技股份有限公司', '200001', '演示B')";
        const QString registers = "INSERT INTO analyzeFileTable (currentAnalyzeDate, analyzeFileName, stockCode, fileType) VALUES "
                                  "('2026-03-31', 'DQMC01_000001_20260331.dbf', '000001', 't1'), "
                                  "('2026-06-30', 'DQMC01_000001_20260630.dbf', '000001', 't1')";
        const QString holdings = "INSERT INTO holdingDetailTable (certificateId, accountName, currentAnalyzeDate, stockCode, "
                                 "totalCount, holderId) VALUES ('C1', '甲', '2026-06-30', '000001', 100, 1), "
                                 "('C2', '乙', '2026-06-30', '000001', 50, 2), ('C3', '丙', '2026-06-30', '000001', 30, 3), "
                                 "('C4', '丁', '2026-06-30', '000001', 20, 4)";
        // Another company's backup as a user may take it by mistake (every backup is proposed
        // under the same name): its login row and its registers name another A code.
        QTest::newRow("another company's backup")
            << QStringList{recorded, registers, holdings,
                           "UPDATE systemBaseInfoTable SET companyCode = '600999', companySimpleName = '别的公司'",
                           "UPDATE analyzeFileTable SET stockCode = '600999'", "DELETE FROM holdingDetailTable WHERE rowid % 2 = 0"}
            << QStringList{"E0125"} << "“别的公司”（600999/200001）";
        QTest::newRow("another company with only B shares")
            << QStringList{recorded, "UPDATE systemBaseInfoTable SET companyCode = '', companyBCode = '900999', "
                                     "companySimpleName = '', companyBSimpleName = '别的B股'"}
            << QStringList{"E0125"} << "“别的B股”（900999）";
        QTest::newRow("this company's backup") << QStringList{recorded, registers, holdings} << taken << "";
        QTest::newRow("recorded by its B code only")
            << QStringList{recorded, "UPDATE systemBaseInfoTable SET companyCode = ''"} << taken << "";
        QTest::newRow("no company recorded, another company's registers")
            << QStringList{registers, "UPDATE analyzeFileTable SET stockCode = '600999'"} << QStringList{"E0125"}
            << "股票代码为600999的公司";
        QTest::newRow("no company recorded, this company's registers") << QStringList{registers} << taken << "";
        QTest::newRow("no company recorded, registers of this and another company")
            << QStringList{registers, "UPDATE analyzeFileTable SET stockCode = '600999' WHERE currentAnalyzeDate = '2026-03-31'"}
            << QStringList{"E0125"} << "股票代码为000001、600999的公司";
        QTest::newRow("no company recorded, no registers") << QStringList{} << taken << "";
        QTest::newRow("written by a newer program")
            << QStringList{recorded, "INSERT INTO applicationInfoTable VALUES ('appVersion', '9.99')"} << QStringList{"E0123"}
            << "9.99";
    }

    void restoreTakesOnlyThisCompanysBackup()
    {
        QFETCH(QStringList, sql);
        QFETCH(QStringList, codes);
        QFETCH(QString, backupCompany);
        const QString backup = path(QStringLiteral("LumoHolderAnalyzeTools.db"));
        QString error;
        QVERIFY2(fixtures::buildFreshCompanyDatabase(backup, &error), qPrintable(error));
        QVERIFY(runOn(backup, sql));
        const QString before = fixtures::dumpSchemaAndRows(g_workDb, {QStringLiteral("fileUrlTable")});
        ScriptedPromptHandler prompts;
        if (codes.contains(QStringLiteral("Q0007")))
            prompts.answerNext(QStringLiteral("Q0007"), PROMPT_OK);
        IODataBase page(nullptr);
        prompts.chooseNext(backup);
        page.on_btnImportDB_clicked();
        QCOMPARE(prompts.codes(), codes);
        QVERIFY(g_workDb.isOpen());
        if (codes.contains(QStringLiteral("I0013"))) {
            QCOMPARE(companyfile::keptCopies(m_work).size(), 1);
            return;
        }
        // Refused before anything changed: no question, the database as it was, nothing beside it.
        const PromptRequest refusal = prompts.messages.last();
        QCOMPARE(refusal.arg1, backupCompany);
        QCOMPARE(refusal.arg2, codes.first() == QLatin1String("E0125") ? QStringLiteral("“演示科技”（000001/200001）")
                                                                       : g_appConfig->version);
        QVERIFY(refusal.text.contains(backupCompany) && refusal.text.contains(refusal.arg2));
        QCOMPARE(fixtures::dumpSchemaAndRows(g_workDb, {QStringLiteral("fileUrlTable")}), before);
        QVERIFY(companyfile::keptCopies(m_work).isEmpty());
        QVERIFY(!QFile::exists(companyfile::restoringPath(m_work)));
    }

    // Each restore keeps the database it replaced under a name of its own; the newest three stay,
    // and a copy removed to make room is named in the message.
    void keptCopiesStayBounded()
    {
        const QString backup = path(QStringLiteral("backup.db"));
        QString error;
        QVERIFY2(fixtures::buildFreshCompanyDatabase(backup, &error), qPrintable(error));
        // What an earlier version kept.
        const QString legacy = m_work + QStringLiteral(".previous");
        QVERIFY2(fixtures::buildFreshCompanyDatabase(legacy, &error), qPrintable(error));
        ScriptedPromptHandler prompts;
        IODataBase page(nullptr);
        QStringList keptPaths;
        for (int restore = 1; restore <= 3; ++restore) {
            prompts.clear();
            prompts.chooseNext(backup);
            prompts.answerNext(QStringLiteral("Q0007"), PROMPT_OK);
            page.on_btnImportDB_clicked();
            QCOMPARE(prompts.codes(), (QStringList{QStringLiteral("Q0007"), QStringLiteral("I0013")}));
            const QString text = prompts.messages.last().text;
            const QString kept = companyfile::keptCopies(m_work).first();
            QVERIFY(!keptPaths.contains(kept));
            keptPaths.append(kept);
            QVERIFY2(text.contains(QDir::toNativeSeparators(kept)), qPrintable(text));
            QCOMPARE(QFile::exists(legacy), restore < 3);
            QCOMPARE(text.contains(QFileInfo(legacy).fileName() + QLatin1String("\n")) || text.endsWith(QFileInfo(legacy).fileName()),
                     restore == 3);
            QCOMPARE(companyfile::keptCopies(m_work).size(), qMin(restore + 1, companyfile::kKeptCopies));
        }
        // Newest first: the copy of the last restore leads.
        QCOMPARE(companyfile::keptCopies(m_work), (QStringList{keptPaths.at(2), keptPaths.at(1), keptPaths.at(0)}));
    }

    // A backup checks the work database page by page first, with progress; a damaged one is
    // never written out as a backup, and a backup already at the target stays as it was.
    void backupChecksWorkDatabaseFirst_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("sound database") << false << QStringList{"I0006"};
        QTest::newRow("damaged page") << true << QStringList{"E0126"};
    }

    void backupChecksWorkDatabaseFirst()
    {
        QFETCH(bool, damaged);
        QFETCH(QStringList, codes);
        QVERIFY(runOn(m_work, padding(64)));
        // An index no write of the page touches: a write into the damaged file would go through.
        if (damaged)
            QVERIFY(fixtures::damageIndexRoot(m_work, QStringLiteral("idx_holdingDetailTable_stockCode_date_rank")));
        const QString target = path(QStringLiteral("LumoHolderAnalyzeTools.db"));
        QFile older(target);
        QVERIFY(older.open(QIODevice::WriteOnly) && older.write("older backup") == 12);
        older.close();

        qint64 fileBytes = 0, checked = 0, copied = 0;
        dbIODatabase db;
        const dbIODatabase::Result result = db.exportDatabase(
            target, [&](qint64 done, qint64) { copied = done; },
            [&](qint64 done, qint64 total) {
                checked = done;
                fileBytes = total;
            });
        QCOMPARE(result, damaged ? dbIODatabase::Damaged : dbIODatabase::Ok);
        QCOMPARE(fileBytes, QFileInfo(m_work).size());
        if (!damaged)
            QCOMPARE(checked, fileBytes);
        QCOMPARE(copied, damaged ? 0 : QFileInfo(m_work).size());
        QCOMPARE(fileText(target) == QLatin1String("older backup"), damaged);
        QVERIFY(!QFile::exists(target + QStringLiteral(".partial")));
        // The damage the check found holds for the session: the file is written no more.
        QCOMPARE(dbhealth::isDamaged(), damaged);
        QCOMPARE(dbhealth::writesRefused(g_workDb, nullptr), damaged);

        // Through the page: the message names the damage and says to restore a backup, and the
        // damaged file is not written (not even the folder chosen).
        if (damaged) { // the mark of the check above goes with the connection
            g_workDb.close();
            QVERIFY(g_workDb.open());
            dbhealth::workDatabaseOpened(g_workDb);
            QVERIFY(!dbhealth::writesRefused(g_workDb, nullptr));
        }
        const QByteArray workBefore = contentsOf(m_work);
        ScriptedPromptHandler prompts;
        IODataBase page(nullptr);
        prompts.chooseNext(target);
        page.on_btnExportDB_clicked();
        if (damaged)
            QCOMPARE(contentsOf(m_work), workBefore);
        QCOMPARE(prompts.codes(), codes);
        if (damaged) {
            // What the check found, in the user's words: the check's and the driver's own
            // (English) words go to the log only.
            const PromptRequest &refusal = prompts.messages.last();
            QVERIFY(!refusal.arg1.isEmpty());
            QVERIFY2(!refusal.arg1.contains(kLatinWord), qPrintable(refusal.arg1));
            QVERIFY2(!withoutPath(refusal.text, m_work).contains(kLatinWord), qPrintable(refusal.text));
            QVERIFY(refusal.text.contains(QStringLiteral("导入最近一次的备份")));
            QCOMPARE(fileText(target), QStringLiteral("older backup"));
        }
    }

    // While the session holds the company database marked damaged (a reading met a damaged page),
    // no backup is made of it: refused at once, before a file is asked for, naming the damage in
    // the user's words and the way back; nothing is written at any target.
    void backupRefusedWhileMarkedDamaged()
    {
        const QVariant handle = g_workDb.driver()->handle();
        dbhealth::noteFailure(*static_cast<sqlite3 *const *>(handle.constData()), 11 /* SQLITE_CORRUPT */, true);
        QVERIFY(dbhealth::isDamaged());
        const QString target = path(QStringLiteral("backup.db"));
        ScriptedPromptHandler prompts;
        IODataBase page(nullptr);
        page.on_btnExportDB_clicked();
        QCOMPARE(prompts.codes(), QStringList{QStringLiteral("E0126")});
        QCOMPARE(prompts.fileDialogs.size(), 0);
        const PromptRequest &refusal = prompts.messages.last();
        QVERIFY2(!refusal.arg1.isEmpty() && !refusal.arg1.contains(kLatinWord), qPrintable(refusal.arg1));
        QVERIFY(refusal.text.contains(QStringLiteral("数据备份管理")));
        QVERIFY(refusal.text.contains(QDir::toNativeSeparators(m_work)));
        // The storage refuses it too, whatever a check of the file would say now.
        dbIODatabase db;
        QCOMPARE(db.exportDatabase(target), dbIODatabase::Damaged);
        QVERIFY(!QFile::exists(target));
        QVERIFY(!QFile::exists(target + QStringLiteral(".partial")));
    }

    // A backup while another program holds the company database: one message that names the
    // company database as the file held, after one wait; no file is written.
    void backupUnderLockNamesTheCompanyDatabase()
    {
        sqlite3_busy_timeout(sqliteHandle(g_workDb), 200);
        const QString target = path(QStringLiteral("backup.db"));
        ScriptedPromptHandler prompts;
        IODataBase page(nullptr);
        {
            fixtures::DatabaseLockHolder other(m_work, 60000);
            QVERIFY(other.locked());
            prompts.chooseNext(target);
            QElapsedTimer clock;
            clock.start();
            page.on_btnExportDB_clicked();
            // One wait of 200 ms, not one for each statement the check runs.
            QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
            other.release();
        }
        QCOMPARE(prompts.codes(), QStringList{QStringLiteral("E0127")});
        const QString text = prompts.messages.last().text;
        QVERIFY2(text.contains(QStringLiteral("公司数据库“%1”正被其他程序使用").arg(QFileInfo(m_work).fileName())),
                 qPrintable(text));
        QVERIFY(!QFile::exists(target));
        QVERIFY(!QFile::exists(target + QStringLiteral(".partial")));
        QVERIFY(!dbhealth::isDamaged());
        // Once the other program has let go, the backup is made.
        prompts.clear();
        prompts.chooseNext(target);
        page.on_btnExportDB_clicked();
        QCOMPARE(prompts.codes(), QStringList{QStringLiteral("I0006")});
        QVERIFY(QFile::exists(target));
    }

    // A restore while another program holds the company database, in the middle of a write:
    // the file is not moved aside under it (its write would be cut off, its journal taken along);
    // the restore says that the database is in use, and both stay as they were.
    void restoreUnderLockLeavesTheHolderAlone()
    {
        sqlite3_busy_timeout(sqliteHandle(g_workDb), 200);
        ScriptedPromptHandler prompts;
        IODataBase page(nullptr);
        const QString backup = path(QStringLiteral("held.db"));
        backUp(page, prompts, backup);
        const QString before = fixtures::dumpSchemaAndRows(g_workDb, {QStringLiteral("fileUrlTable")});
        prompts.clear();
        {
            fixtures::DatabaseLockHolder other(
                m_work, 60000, QStringLiteral("INSERT INTO holderInfoTable (certificateId, accountName, holderId) VALUES ('O', '其他程序', 2)"));
            QVERIFY(other.locked());
            prompts.chooseNext(backup);
            prompts.answerNext(QStringLiteral("Q0007"), PROMPT_OK);
            page.on_btnImportDB_clicked();
            QVERIFY(QFile::exists(m_work + QStringLiteral("-journal"))); // the other program's, in its place
            other.release();
        }
        QCOMPARE(prompts.codes(), (QStringList{QStringLiteral("Q0007"), QStringLiteral("E0128")}));
        const QString text = prompts.messages.last().text;
        QVERIFY2(text.contains(QStringLiteral("“%1”正被其他程序使用").arg(QFileInfo(m_work).fileName())), qPrintable(text));
        QVERIFY(companyfile::keptCopies(m_work).isEmpty());
        QVERIFY(!QFile::exists(m_work + QStringLiteral(".restoring")));
        QVERIFY(g_workDb.isOpen());
        QCOMPARE(fixtures::dumpSchemaAndRows(g_workDb, {QStringLiteral("fileUrlTable")}), before);
        // Once the other program has let go, the restore is made.
        prompts.clear();
        prompts.chooseNext(backup);
        prompts.answerNext(QStringLiteral("Q0007"), PROMPT_OK);
        page.on_btnImportDB_clicked();
        QCOMPARE(prompts.codes(), (QStringList{QStringLiteral("Q0007"), QStringLiteral("I0013")}));
    }

    // On a file system without hard links (vfat, exFAT, some network mounts) the replaced
    // database is kept by a copy; vfat and exFAT keep no modes of their own either (the mount
    // gives every file its modes), so a backup onto a USB stick or a restore into a folder there
    // cannot make its copy private, and is made all the same. A process's locks on a file end
    // with the first descriptor of it that the process closes: the kept copy is read through
    // the handle of the restore's exclusive lock, so another program that writes once the copy
    // is made finds the file held, and the copy kept is the database as it was.
    void restoreWithoutLinksKeepsTheLock_data()
    {
        QTest::addColumn<int>("linkErrno");
        QTest::addColumn<int>("modeErrno");
        QTest::newRow("vfat") << int(EPERM) << int(EPERM);
        QTest::newRow("a FAT file system through FUSE") << int(EPERM) << int(ENOSYS);
        QTest::newRow("a network mount without links") << int(EOPNOTSUPP) << 0;
        QTest::newRow("links across mounts") << int(EXDEV) << 0;
        QTest::newRow("too many links") << int(EMLINK) << 0;
    }

    void restoreWithoutLinksKeepsTheLock()
    {
        QFETCH(int, linkErrno);
        QFETCH(int, modeErrno);
        ScriptedPromptHandler prompts;
        IODataBase page(nullptr);
        const QString backup = path(QStringLiteral("nolinks.db"));
        QStringList whileHeld;
        const durablefile::LimitedFileSystemForTests fileSystem(linkErrno, modeErrno,
                                                                [&] { whileHeld << anotherProgramWrites(m_work); });
        backUp(page, prompts, backup);
        addHolder(QStringLiteral("备份后"));
        const QString written = QStringLiteral("SELECT count(*) FROM holderInfoTable WHERE accountName = '另一程序'");
        QCOMPARE(anotherProgramWrites(m_work), QStringLiteral("written")); // the file is free before
        QCOMPARE(scalar(g_workDb, written), QStringLiteral("1"));
        prompts.clear();
        prompts.chooseNext(backup);
        prompts.answerNext(QStringLiteral("Q0007"), PROMPT_OK);
        page.on_btnImportDB_clicked();
        QCOMPARE(whileHeld, QStringList{QStringLiteral("busy")});
        QCOMPARE(prompts.codes(), (QStringList{QStringLiteral("Q0007"), QStringLiteral("I0013")}));
        QCOMPARE(holders(), QStringLiteral("备份前"));
        const QStringList kept = companyfile::keptCopies(m_work);
        QCOMPARE(kept.size(), 1);
        QVERIFY(prompts.messages.last().text.contains(QDir::toNativeSeparators(kept.first())));
        QVERIFY(testutil::allLogText().contains(QStringLiteral("the replaced database is kept as %1 (copy)").arg(kept.first())));
        QVERIFY(companyfile::companionsOf(kept.first()).isEmpty());
        // The lock has ended with the restore.
        QCOMPARE(anotherProgramWrites(m_work), QStringLiteral("written"));
        QCOMPARE(scalar(g_workDb, written), QStringLiteral("1"));
        fixtures::closeConnections();
        QVERIFY(fixtures::openConnections(m_dir->path(), kept.first()));
        QCOMPARE(scalar(g_workDb, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        QCOMPARE(scalar(g_workDb, QStringLiteral("SELECT group_concat(accountName) FROM (SELECT accountName FROM holderInfoTable "
                                                 "ORDER BY rowid)")),
                 QStringLiteral("备份前,备份后,另一程序"));
    }

    // Writes that fail name their cause: a read-only folder, a full disk, for the backup and
    // for the copy a restore writes beside the work database. Nothing is left half-written.
    void writeFailuresNameTheirCause_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("causeText");
        const QString readOnly = QStringLiteral("无法写入");
        const QString full = QStringLiteral("磁盘空间已满");
        QTest::newRow("backup into a read-only folder") << "backup" << true << "E0127" << readOnly;
        QTest::newRow("backup onto a full disk") << "backup" << false << "I0007" << full;
        QTest::newRow("restore into a read-only company folder") << "restore" << true << "E0128" << readOnly;
        QTest::newRow("restore onto a full disk") << "restore" << false << "I0014" << full;
    }

    void writeFailuresNameTheirCause()
    {
        QFETCH(QString, action);
        QFETCH(bool, readOnly);
        QFETCH(QString, code);
        QFETCH(QString, causeText);
        // The work database is about 0.7 MB; the small disk holds 1 MB.
        QVERIFY(runOn(m_work, padding(48)));
        testutil::SmallFileSystem disk(1024 * 1024);
        if (!disk.ready())
            QSKIP("no file system of its own can be mounted here (mounting needs root)");
        const bool backup = action == QLatin1String("backup");
        QString work = m_work, target = disk.path() + QStringLiteral("/LumoHolderAnalyzeTools.db");
        if (!backup) {
            // The company folder is on the small disk; the backup chosen is larger than its room.
            work = disk.path() + QStringLiteral("/LumoHolderAnalyzeTools_000001.db");
            QVERIFY(QFile::copy(m_work, work));
            target = path(QStringLiteral("big.db"));
            QVERIFY(QFile::copy(m_work, target));
            QVERIFY(runOn(target, {QStringLiteral("INSERT INTO padding SELECT v FROM padding")}));
            QVERIFY(QFileInfo(target).size() > 1024 * 1024 - QFileInfo(work).size());
        }
        // A file system with a file open for writing cannot be made read-only: before the open.
        if (readOnly)
            QVERIFY(disk.setReadOnly(true));
        if (!backup)
            QVERIFY(fixtures::openConnections(m_dir->path(), work));
        if (!readOnly)
            QVERIFY(disk.fill(backup ? 40 : 0));
        const QString before = fixtures::dumpSchemaAndRows(g_workDb, {QStringLiteral("fileUrlTable")});
        const QStringList filesBefore = QDir(disk.path()).entryList(QDir::Files | QDir::Hidden);

        ScriptedPromptHandler prompts;
        if (!backup)
            prompts.answerNext(QStringLiteral("Q0007"), PROMPT_OK);
        IODataBase page(nullptr);
        prompts.chooseNext(target);
        if (backup)
            page.on_btnExportDB_clicked();
        else
            page.on_btnImportDB_clicked();
        QCOMPARE(prompts.codes().last(), code);
        const QString text = prompts.messages.last().text;
        QVERIFY2(text.startsWith(getMessageText(code)) && text.contains(causeText), qPrintable(text));
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
        QVERIFY(g_workDb.isOpen());
        QCOMPARE(fixtures::dumpSchemaAndRows(g_workDb, {QStringLiteral("fileUrlTable")}), before);
        fixtures::closeConnections();
        disk.setReadOnly(false);
    }

    // What SQLite keeps beside the files of a restore: a write cut off beside the chosen backup is
    // rolled back before the backup is checked or copied (it restores what was committed); a journal
    // an earlier copy left under the copy's name is set aside, never played into the new copy; what
    // lies beside the work database goes with its kept copy.
    void restoreWithJournals_data()
    {
        QTest::addColumn<QString>("beside");
        QTest::newRow("a write cut off beside the backup") << "backup";
        QTest::newRow("a journal an earlier copy left") << "restoring";
        QTest::newRow("the work database's index file") << "work";
    }

    void restoreWithJournals()
    {
        QFETCH(QString, beside);
        ScriptedPromptHandler prompts;
        IODataBase page(nullptr);
        const QString backup = path(QStringLiteral("copy.db"));
        backUp(page, prompts, backup);
        addHolder(QStringLiteral("备份后"));

        // A real journal of a write cut off after the file grew.
        const QString cut = path(QStringLiteral("cut.db"));
        QVERIFY(QFile::copy(backup, cut));
        QString error;
        QVERIFY2(fixtures::writeCutOff(cut,
                                       {QStringLiteral("CREATE TABLE padding (v)"),
                                        QStringLiteral("INSERT INTO padding WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                                       "SELECT i + 1 FROM n WHERE i < 300) SELECT randomblob(1000) FROM n"),
                                        QStringLiteral("UPDATE holderInfoTable SET accountName = '写入中'")},
                                       fixtures::CutOffMoment::FileGrown, &error),
                 qPrintable(error));
        QVERIFY(fixtures::headerBytes(cut) > QFileInfo(cut).size());
        const QString journal = cut + QStringLiteral("-journal");
        const QString stray = companyfile::restoringPath(m_work) + QStringLiteral("-journal");
        if (beside == QLatin1String("backup")) {
            QVERIFY(QFile::remove(backup) && QFile::rename(cut, backup) && QFile::rename(journal, backup + QStringLiteral("-journal")));
        } else if (beside == QLatin1String("restoring")) {
            QVERIFY(QFile::rename(journal, stray));
        } else {
            QVERIFY(QFile::copy(journal, m_work + QStringLiteral("-shm")));
        }
        const QByteArray strayBytes = contentsOf(stray);

        prompts.clear();
        prompts.chooseNext(backup);
        prompts.answerNext(QStringLiteral("Q0007"), PROMPT_OK);
        page.on_btnImportDB_clicked();
        QCOMPARE(prompts.codes(), (QStringList{QStringLiteral("Q0007"), QStringLiteral("I0013")}));
        QCOMPARE(holders(), QStringLiteral("备份前"));
        QCOMPARE(scalar(g_workDb, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        QCOMPARE(companyfile::companionsOf(m_work), QStringList());
        QCOMPARE(companyfile::companionsOf(companyfile::restoringPath(m_work)), QStringList());
        QCOMPARE(companyfile::companionsOf(backup), QStringList());
        const QStringList kept = companyfile::keptCopies(m_work);
        QCOMPARE(kept.size(), 1);
        if (beside == QLatin1String("restoring")) {
            const QStringList orphans = QDir(m_dir->path()).entryList({QFileInfo(m_work).fileName() + QStringLiteral(".restoring.*.orphan-journal")});
            QCOMPARE(orphans.size(), 1);
            QCOMPARE(contentsOf(m_dir->filePath(orphans.first())), strayBytes);
        }
        QCOMPARE(companyfile::companionsOf(kept.first()),
                 beside == QLatin1String("work") ? QStringList{kept.first() + QStringLiteral("-shm")} : QStringList());
        fixtures::closeConnections();
        QVERIFY(fixtures::openConnections(m_dir->path(), kept.first()));
        QCOMPARE(holders(), QStringLiteral("备份前,备份后"));
    }

    void refusedRestoreLeavesWorkDatabase_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("text file") << "text" << QStringList{"E0071"};
        QTest::newRow("empty file") << "empty" << QStringList{"E0071"};
        QTest::newRow("truncated database") << "truncated" << QStringList{"E0071"};
        QTest::newRow("damaged page") << "damaged" << QStringList{"Q0007", "E0071"};
        QTest::newRow("foreign database") << "foreign" << QStringList{"E0071"};
        QTest::newRow("the work database itself") << "self" << QStringList{"E0066"};
        QTest::newRow("cancelled at the question") << "cancel" << QStringList{"Q0007"};
    }

    void refusedRestoreLeavesWorkDatabase()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, codes);
        QString source = path(QStringLiteral("source.db"));
        if (kind == QLatin1String("text") || kind == QLatin1String("empty")) {
            QFile f(source);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (kind == QLatin1String("text"))
                f.write("holder list, not a database\n");
        } else if (kind == QLatin1String("truncated") || kind == QLatin1String("cancel") || kind == QLatin1String("damaged")) {
            QString error;
            const QString full = path(QStringLiteral("full.db"));
            QVERIFY2(fixtures::buildFreshCompanyDatabase(full, &error), qPrintable(error));
            if (kind == QLatin1String("damaged")) {
                // Rows appended after the whole schema: their pages come last in the file, so
                // damaging one of them leaves the table list readable whatever the schema's size.
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("padding"));
                db.setDatabaseName(full);
                QVERIFY(db.open());
                QSqlQuery q(db);
                QVERIFY(q.exec(QStringLiteral("CREATE TABLE padding (v BLOB)")));
                QVERIFY(q.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 64) "
                                              "INSERT INTO padding SELECT zeroblob(3000) FROM n")));
                q = QSqlQuery();
                db.close();
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(QStringLiteral("padding"));
            }
            QFile in(full);
            QVERIFY(in.open(QIODevice::ReadOnly));
            QFile out(source);
            QVERIFY(out.open(QIODevice::WriteOnly));
            QByteArray bytes = in.readAll();
            if (kind == QLatin1String("truncated"))
                bytes.chop(4096);
            if (kind == QLatin1String("damaged")) { // a row page near the end overwritten: the table list still reads
                const int pageSize = 4096;
                bytes.replace(int(bytes.size() / pageSize - 8) * pageSize, pageSize, QByteArray(pageSize, '\xff'));
            }
            out.write(bytes);
        } else if (kind == QLatin1String("foreign")) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
            db.setDatabaseName(source);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE notes (text TEXT)")));
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
        } else {
            source = m_work;
        }
        const QString before = fixtures::dumpSchemaAndRows(g_workDb, {QStringLiteral("fileUrlTable")});
        ScriptedPromptHandler prompts;
        // A file that opens as a company database is confirmed first (Q0007).
        if (codes.contains(QStringLiteral("Q0007")))
            prompts.answerNext(QStringLiteral("Q0007"), kind == QLatin1String("cancel") ? PROMPT_CANCEL : PROMPT_OK);
        IODataBase page(nullptr);
        prompts.chooseNext(source);
        page.on_btnImportDB_clicked();
        QCOMPARE(prompts.codes(), codes);
        QVERIFY(g_workDb.isOpen());
        QCOMPARE(fixtures::dumpSchemaAndRows(g_workDb, {QStringLiteral("fileUrlTable")}), before);
        QVERIFY(!QFile::exists(m_work + QStringLiteral(".restoring")));
        // The chosen folder is remembered whatever became of the restore.
        QCOMPARE(dbIODatabase().getFileUrl(), m_dir->path() + QLatin1Char('/'));
    }

    void backupNeverWritesOverWorkDatabase()
    {
        const QString before = fixtures::dumpSchemaAndRows(g_workDb, {QStringLiteral("fileUrlTable")});
        ScriptedPromptHandler prompts;
        IODataBase page(nullptr);
        prompts.chooseNext(m_work);
        page.on_btnExportDB_clicked();
        QCOMPARE(prompts.codes(), QStringList{QStringLiteral("E0066")});
        QCOMPARE(fixtures::dumpSchemaAndRows(g_workDb, {QStringLiteral("fileUrlTable")}), before);
        QCOMPARE(dbIODatabase().exportDatabase(m_work), dbIODatabase::SameFile);
    }

    // A restored backup of an earlier version that cannot be brought up to this version (here:
    // the template database cannot be read) stays in place, but the restore says so instead of
    // "完成", with where the replaced database was kept.
    void restoreWhoseUpgradeFailsSaysSo()
    {
        ScriptedPromptHandler prompts;
        IODataBase page(nullptr);
        const QString backup = path(QStringLiteral("older.db"));
        backUp(page, prompts, backup);
        QVERIFY(runOn(backup, {QStringLiteral("DELETE FROM applicationInfoTable WHERE fieldName = 'appVersion'"),
                               QStringLiteral("INSERT INTO applicationInfoTable (fieldName, fieldValue) VALUES ('appVersion', '2.9.0')")}));
        addHolder(QStringLiteral("备份后"));
        g_templateDb.close();

        prompts.clear();
        prompts.chooseNext(backup);
        prompts.answerNext(QStringLiteral("Q0007"), PROMPT_OK);
        page.on_btnImportDB_clicked();
        QCOMPARE(prompts.codes(), (QStringList{QStringLiteral("Q0007"), QStringLiteral("E0162")}));
        const QStringList kept = companyfile::keptCopies(m_work);
        QCOMPARE(kept.size(), 1);
        const QString text = prompts.messages.last().text;
        QVERIFY2(text.startsWith(getMessageText(QStringLiteral("E0162"))) && text.contains(QDir::toNativeSeparators(kept.first())),
                 qPrintable(text));
        QCOMPARE(holders(), QStringLiteral("备份前"));
        QCOMPARE(scalar(g_workDb, QStringLiteral("SELECT fieldValue FROM applicationInfoTable WHERE fieldName = 'appVersion'")),
                 QStringLiteral("2.9.0"));
    }

    // A restore of a large company database keeps the window alive. Its copy and the check of the
    // copy run beside the window: the page is drawn while the check runs, and the bar moves through
    // the whole check, also through the part that reads the rows again (a bar that followed the
    // bytes read stood full there, the longest part). It is a long work: the pointer is the busy
    // one; a click that reaches the page meanwhile starts no second restore inside it, then or
    // after; the window system's request to close the window keeps it open while the restore
    // runs, and closes it once the restore's closing message has gone. The company is the
    // benches' generator's (six registers of 10,000 holders, about 29 MB); the same code path
    // serves 900 MB.
    void restoreOfALargeDatabaseKeepsTheWindowAlive()
    {
        g_appConfig->currentStockCode = QStringLiteral("000001");
        fixtures::BenchCompanyOptions options;
        options.holders = 10000;
        options.dates = 6;
        QString error;
        QVERIFY2(fixtures::generateBenchCompany(options, &error), qPrintable(error));
        const QString holderCount = scalar(g_workDb, QStringLiteral("SELECT count(*) FROM holdingDetailTable"));
        QVERIFY(holderCount.toInt() > 50000);

        NotingPrompts prompts;
        IODataBase page(nullptr);
        page.resize(900, 480);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto *importButton = page.findChild<QToolButton *>(QStringLiteral("btnImportDB"));
        auto *exportButton = page.findChild<QToolButton *>(QStringLiteral("btnExportDB"));
        const QString backup = path(QStringLiteral("large.db"));
        prompts.chooseNext(backup);
        testutil::clickInWindow(exportButton, exportButton->rect().center());
        QCOMPARE(prompts.codes(), QStringList{QStringLiteral("I0006")});
        addHolder(QStringLiteral("备份后"));

        prompts.clear();
        prompts.chooseNext(backup);
        prompts.answerNext(QStringLiteral("Q0007"), PROMPT_OK);
        bool busyPointer = false;
        int dialogsAfterClick = -1;
        bool windowShownAfterClose = false;
        PageWatch checking(&page, QStringLiteral("正在检查数据库..."), [&] {
            busyPointer = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            testutil::clickInWindow(importButton, importButton->rect().center());
            dialogsAfterClick = prompts.fileDialogs.size();
            QCloseEvent close;
            QSpontaneKeyEvent::setSpontaneous(&close);
            qApp->notify(page.windowHandle(), &close);
            windowShownAfterClose = page.isVisible();
        });
        bool shownAtClosingMessage = false;
        prompts.onMessage = [&](const PromptRequest &request) {
            if (request.code == QLatin1String("I0013"))
                shownAtClosingMessage = page.isVisible();
        };
        testutil::clickInWindow(importButton, importButton->rect().center());
        QCoreApplication::processEvents();

        // The restore went through, once; the click made while it ran started nothing.
        QCOMPARE(prompts.codes(), (QStringList{QStringLiteral("Q0007"), QStringLiteral("I0013")}));
        QCOMPARE(dialogsAfterClick, 1);
        QCOMPARE(prompts.fileDialogs.size(), 1);
        QVERIFY(busyPointer);
        QVERIFY(!QApplication::overrideCursor());
        // The close request waited for the end of the restore and its message.
        QVERIFY(windowShownAfterClose);
        QVERIFY(shownAtClosingMessage);
        QTRY_VERIFY(!page.isVisible());
        QCOMPARE(scalar(g_workDb, QStringLiteral("SELECT count(*) FROM holdingDetailTable")), holderCount);
        QCOMPARE(scalar(g_workDb, QStringLiteral("SELECT count(*) FROM holderInfoTable WHERE accountName = '备份后'")),
                 QStringLiteral("0"));
        QCOMPARE(companyfile::keptCopies(m_work).size(), 1);
        // While the check ran, the page was drawn, and its bar moved, only forwards, below its end.
        QVERIFY2(checking.turnsInPhase >= 3, qPrintable(QString::number(checking.turnsInPhase)));
        QVERIFY2(checking.paints >= 3, qPrintable(QString::number(checking.paints)));
        QList<int> moving;
        for (int value : checking.values) {
            if (value > 0 && value < checking.maximum)
                moving.append(value);
        }
        QVERIFY2(moving.size() >= 3, qPrintable(QStringLiteral("values %1 of %2").arg(QString::number(checking.values.size()),
                                                                                    QString::number(checking.maximum))));
        QVERIFY(std::is_sorted(checking.values.begin(), checking.values.end()));
        // Nothing the click or the close began is left to run.
        QTest::qWait(100);
        QCOMPARE(prompts.fileDialogs.size(), 1);
        QCOMPARE(prompts.codes().size(), 2);
    }

    void tabHostsThePage()
    {
        IODataBaseFormLO tab(nullptr);
        QCOMPARE(tab.objectName(), QStringLiteral("IODataBaseFormLO"));
        QCOMPARE(tab.size(), QSize(900, 480));
        QVERIFY(tab.page());
        auto *import = tab.page()->findChild<QToolButton *>(QStringLiteral("btnImportDB"));
        auto *exportButton = tab.page()->findChild<QToolButton *>(QStringLiteral("btnExportDB"));
        QVERIFY(import && exportButton);
        QCOMPARE(import->text(), QStringLiteral("导入数据库"));
        QCOMPARE(exportButton->text(), QStringLiteral("导出数据库"));
        QVERIFY(tab.page()->findChild<QProgressBar *>(QStringLiteral("progressBar"))->isHidden());
    }

    void cancelledDialogsChangeNothing()
    {
        ScriptedPromptHandler prompts;
        IODataBase page(nullptr);
        page.on_btnExportDB_clicked();
        page.on_btnImportDB_clicked();
        QVERIFY(prompts.codes().isEmpty());
        QCOMPARE(prompts.fileDialogs.size(), 2);
        QCOMPARE(dbIODatabase().getFileUrl(), QString());
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(kWriterDb))
        return runWriterChild();
    testutil::prepareEnvironment();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestDbBackup tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return testutil::finishTests(QTest::qExec(&tc, argc, argv));
}
#include "tst_dbbackup.moc"
