// The demo registers that the first run offers are real registers: they are recognised and
// stored like the depository's files.
#include "testutil/testutil.h"

#include "DBSrc/dbholderdatamanage.h"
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
        QCOMPARE(files.size(), 3);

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
            QCOMPARE(importer.fileKind, QStringLiteral("t1"));
            QCOMPARE(importer.convertDbf(QString()), 1);
            importer.closeDbfFile();
        }
        QSqlQuery q(g_workDb);
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(DISTINCT currentAnalyzeDate), COUNT(DISTINCT holderId) "
                                      "FROM holdingDetailTable WHERE stockCode = '600999'")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 3);
        QCOMPARE(q.value(1).toInt(), 240);
        fixtures::closeCompanyDatabase();
    }
};

LUMO_TEST_GUILESS_MAIN(TestDemoRegisters)
#include "tst_demoregisters.moc"
