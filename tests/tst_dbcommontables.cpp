// Remembered folders and the register-date list.
#include "DBSrc/Common/dbanalyzefiletable.h"
#include "DBSrc/Common/dbfileurltable.h"
#include "DBSrc/Common/dbsql.h"
#include "DBSrc/dbhealth.h"
#include "DBSrc/dbiodatabase.h"
#include "common/AppConfig.h"
#include "common/constants.h"
#include "fixtures/companydb.h"
#include "testutil/testutil.h"

#include <QSqlQuery>
#include <QTemporaryDir>

// Runs the remembered-folder and register-date queries against a real company database instead of
// a stub. Qt Test calls init and cleanup around each test and each data row, so a row starts from
// a database that init has set up and cleanup closes afterwards. The tests reach that database
// through the global g_workDb and pick the stock through g_appConfig, so both must be in place
// before a table class is called.
class TestDbCommonTables : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void init()
    {
        QString error;
        QVERIFY2(!fixtures::createCompanyDatabase(m_dir.path(), &error).isEmpty(), qPrintable(error));
        fixtures::setLoginState();
    }

    void cleanup() { fixtures::closeCompanyDatabase(); }

    void folders_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("folder");
        QTest::newRow("Excel export") << "1" << "exportExcelUrl" << "/home/u/报表 2024/";
        QTest::newRow("Word export") << "2" << "exportWordUrl" << "/mnt/share/董秘办/";
        QTest::newRow("unknown kind stores nothing") << "7" << "" << "/tmp/";
    }

    void folders()
    {
        QFETCH(QString, kind);
        QFETCH(QString, key);
        QFETCH(QString, folder);
        QCOMPARE(dbFileUrlTable::getFileUrl(kind), QString());
        // The return value tells whether the kind is known: kinds 1 and 2 store and give true,
        // while kind 7 gives false and leaves the table without a row.
        QCOMPARE(dbFileUrlTable::updateFileUrl(QStringLiteral("/old/"), kind), !key.isEmpty());
        QCOMPARE(dbFileUrlTable::updateFileUrl(folder, kind), !key.isEmpty());
        QCOMPARE(dbFileUrlTable::getFileUrl(kind), key.isEmpty() ? QString() : folder);
        // Stored twice: one row holding the newer folder.
        QCOMPARE(fixtures::scalar(g_workDb, QStringLiteral("SELECT COUNT(*) FROM fileUrlTable")), key.isEmpty() ? "0" : "1");
        // Reading by key instead of by kind pins the mapping between them: a folder saved under
        // kind 1 must be found under exportExcelUrl.
        if (!key.isEmpty())
            QCOMPARE(dbFileUrlTable::getValue(key), folder);
    }

    // A reading on the company database once it is closed (the program ending while a late chart
    // page draws) fails as a reading, never as a date with no shares.
    void closedDatabaseReadsAsFailed()
    {
        const dbhealth::ReadWatch opened;
        QCOMPARE(dbsql::textColumn(g_workDb, QStringLiteral("SELECT 1")), QStringList{QStringLiteral("1")});
        QVERIFY(!opened.failed());
        g_workDb.close();
        // A second watch is made after the close, so that it covers just the failing read. The
        // empty list alone could also mean that no row matched; failed() tells the two apart.
        const dbhealth::ReadWatch closed;
        QVERIFY(dbsql::textColumn(g_workDb, QStringLiteral("SELECT 1")).isEmpty());
        QVERIFY(closed.failed());
    }

    void backupFolderKey()
    {
        dbIODatabase db;
        QVERIFY(db.updateFileUrl(QStringLiteral("/备份/")));
        QCOMPARE(dbFileUrlTable::getValue(QStringLiteral("IODBUrl")), QStringLiteral("/备份/"));
        QCOMPARE(db.getFileUrl(), QStringLiteral("/备份/"));
    }

    void datesOfCurrentStock()
    {
        QSqlQuery q(g_workDb);
        // Stock 000001 has two file types on 2024-03-31, which must give one date, and the newer
        // 2024-06-30 must come first. The row of 200001 must show up only once that stock is
        // current.
        QVERIFY(q.exec(QStringLiteral("INSERT INTO analyzeFileTable (currentAnalyzeDate, stockCode, fileType) VALUES "
                                      "('2024-03-31', '000001', 'CA/CB'), ('2024-03-31', '000001', 'NA'), "
                                      "('2024-06-30', '000001', 'CA/CB'), ('2024-05-31', '200001', 'CA/CB')")));
        g_appConfig->currentStockCode = QStringLiteral("000001");
        QCOMPARE(dbAnalyzeFileTable::getAnalyzeDateList(), (QStringList{"2024-06-30", "2024-03-31"}));
        g_appConfig->currentStockCode = QStringLiteral("200001");
        QCOMPARE(dbAnalyzeFileTable::getAnalyzeDateList(), QStringList{"2024-05-31"});
    }
};

LUMO_TEST_GUILESS_MAIN(TestDbCommonTables)
#include "tst_dbcommontables.moc"
