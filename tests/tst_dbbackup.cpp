// Backup and restore of the company database, through the page and its storage class.
#include "DBSrc/dbiodatabase.h"
#include "common/AppConfig.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "fixtures/companydb.h"
#include "forms/datamanage/iodatabase.h"
#include "forms/datamanage/iodatabaseformlo.h"
#include "testutil/testutil.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QToolButton>
#include <QSqlQuery>
#include <QTemporaryDir>

using fixtures::scalar;

namespace {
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

    // The online refreshes a restore asks for (pages they were asked for), instead of the
    // service clients.
    QList<QObject *> m_priceRequests, m_changeRequests;

private slots:
    void initTestCase()
    {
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
        prompts.chooseNext(backup);
        page.on_btnExportDB_clicked();
        QCOMPARE(prompts.codes(), QStringList{QStringLiteral("I0006")});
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
        QVERIFY(g_workDb.isOpen());
        QCOMPARE(holders(), QStringLiteral("备份前"));
        // The restored file was upgraded, and the replaced one is kept.
        QCOMPARE(scalar(g_workDb, QStringLiteral("SELECT fieldValue FROM applicationInfoTable WHERE fieldName = 'appVersion'")),
                 QStringLiteral("2.10.0"));
        QVERIFY(QFile::exists(dbIODatabase::previousFilePath(m_work)));
        QVERIFY(!QFile::exists(m_work + QStringLiteral(".restoring")));
        QCOMPARE(QFile::permissions(m_work) & kOthersAndGroup, QFileDevice::Permissions());
        // Prices and share changes are asked for again, once each, for this page.
        QCOMPARE(m_priceRequests, QList<QObject *>{&page});
        QCOMPARE(m_changeRequests, QList<QObject *>{&page});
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

LUMO_TEST_MAIN(TestDbBackup)
#include "tst_dbbackup.moc"
