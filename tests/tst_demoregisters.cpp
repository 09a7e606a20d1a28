// The demo registers that the first run offers are real registers: they are recognised and
// stored like the depository's files, and their credit registers give the credit pages data.
#include "testutil/testutil.h"

#include "DBSrc/dbcreditanalyze.h"
#include "DBSrc/dbcreditholderdetail.h"
#include "DBSrc/dbholderdatamanage.h"
#include "common/AppConfig.h"
#include "common/constants.h"
#include "fixtures/companydb.h"
#include "import/registerimporter.h"
#include "import/registerwriters.h"

#include <QDir>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

class TestDemoRegisters : public QObject
{
    Q_OBJECT
private slots:
    void writtenRecognisedAndStored()
    {
        QTemporaryDir dir;
        QProcess tool;
        tool.start(QStringLiteral(LUMO_TOOLS_DIR) + QStringLiteral("/bin/demo-registers"),
                   {dir.path() + QStringLiteral("/registers"), QStringLiteral("600999")});
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 0);
        const QStringList files = QDir(dir.path() + QStringLiteral("/registers"))
                                      .entryList({QStringLiteral("*.dbf")}, QDir::Files, QDir::Name);
        // A t1 and a t5 register per date; by name every t1 comes before the t5 of its date.
        QCOMPARE(files.size(), 6);

        QString error;
        QVERIFY2(!fixtures::createCompanyDatabase(dir.path(), &error).isEmpty(), qPrintable(error));
        for (const QString &file : files) {
            RegisterImporter importer;
            importer.marketCode = 4;
            importer.setBaseDir(testutil::stageDir());
            importer.readFileFormat(LAYOUT_CATALOGUE_PATH);
            importer.shareStructure = QStringLiteral("0");
            importer.currentStockCode = QStringLiteral("600999");
            importer.aShareCode = QStringLiteral("600999");
            importer.filePath = dir.path() + QStringLiteral("/registers/") + file;
            importer.fileName = file;
            RegisterWriterSetup setup;
            setup.context = [&importer]() {
                QCOM_ImportFileInfo info;
                info.fileName = importer.fileName;
                info.stockCode = QStringLiteral("600999");
                info.stockName = QStringLiteral("演示股份");
                return info;
            };
            connectRegisterWriters(importer.seams, setup);
            QCOMPARE(importer.openDbfFile(), DbfReader::Ok);
            importer.getShDbfType();
            QCOMPARE(importer.fileKind, file.left(2));
            QCOMPARE(importer.convertDbf(QString()), 1);
            importer.closeDbfFile();
        }
        QSqlQuery q(g_workDb);
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(DISTINCT currentAnalyzeDate), COUNT(DISTINCT holderId) "
                                      "FROM holdingDetailTable WHERE stockCode = '600999'")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 3);
        QCOMPARE(q.value(1).toInt(), 240);

        // Every third holder holds through a margin account as well; the credit holders are
        // the holders of the t1 register (one holder id, the credit identity listed).
        fixtures::setLoginState();
        g_appConfig->currentStockCode = g_appConfig->aShareCode = QStringLiteral("600999");
        const QList<QCOM_CreditAnalyzeItem> credit = dbcreditAnalyze().getCreditAnalyzeList("1000-01-01", "9999-12-31");
        QCOMPARE(credit.size(), 3);
        const QStringList accounts{credit.at(0).creditAccountCount, credit.at(1).creditAccountCount,
                                   credit.at(2).creditAccountCount};
        QCOMPARE(accounts, QStringList({"80", "74", "60"}));
        QVERIFY(credit.at(0).creditRatio != QLatin1String("--"));
        const QList<QCOM_CreditHolderItem *> holders =
            dbcreditholderdetail().getCreditHolderList("2026-06-30", "0", QString(), "'全部'");
        QCOMPARE(holders.size(), 60);
        QVERIFY(holders.first()->securitiesName.contains(QStringLiteral("客户信用交易担保证券账户")));
        QVERIFY(!holders.first()->currentAddress.isEmpty());
        qDeleteAll(holders);
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM creditDetailTable c WHERE NOT EXISTS (SELECT 1 FROM "
                                      "holdingDetailTable h WHERE h.holderId = c.holderId AND h.currentAnalyzeDate = "
                                      "c.currentAnalyzeDate)")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        fixtures::closeCompanyDatabase();
    }
};

LUMO_TEST_GUILESS_MAIN(TestDemoRegisters)
#include "tst_demoregisters.moc"
