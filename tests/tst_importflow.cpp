// The import of picked register files: suffix dispatch, ZIP checks and extraction, the result
// messages, the several-files questions, the remembered folder and the label switches, and
// registers imported end to end into a company database.
#include "fixtures/companydb.h"
#include "fixtures/registerfixtures.h"
#include "testutil/testutil.h"

#include "DBSrc/dbholderdatamanage.h"
#include "common/AppConfig.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "import/layoutcatalogue.h"
#include "import/registerimportflow.h"
#include "import/safezip.h"
#include "platform/xlsx/xlsxdocument.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>
#include <sys/stat.h>
#include <memory>

namespace {

struct ZipEntry
{
    QString name;
    QByteArray data;
    bool link = false;
};

bool writeZip(const QString &path, const QList<ZipEntry> &entries)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const ZipEntry &e : entries) {
        QuaZipNewInfo info(e.name);
        if (e.link)
            info.externalAttr = quint32(S_IFLNK | 0777) << 16;
        QuaZipFile f(&zip);
        if (!f.open(QIODevice::WriteOnly, info))
            return false;
        if (!e.data.isEmpty() && f.write(e.data) != e.data.size())
            return false;
        f.close();
    }
    zip.close();
    return zip.getZipError() == 0;
}

// An archive without any entry: only the end-of-directory record.
bool writeEmptyZip(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0')) == 22;
}

// A workbook holding a register of the layout under its dBASE column names.
bool writeXlsxRegister(const QString &path, const QString &key)
{
    const fixtures::RegisterLayout &layout = fixtures::dbfLayout(key);
    const fixtures::RegisterRecords records = fixtures::registerRecords(layout, fixtures::RegisterOptions());
    Xlsx::Document doc;
    const QStringList columns = layout.columns();
    for (int c = 0; c < columns.size(); ++c)
        doc.write(1, c + 1, columns.at(c));
    int row = 2;
    for (int i = 0; i < records.values.size(); ++i) {
        if (records.deleted.value(i))
            continue;
        for (int c = 0; c < records.values.at(i).size(); ++c)
            doc.write(row, c + 1, records.values.at(i).at(c));
        ++row;
    }
    return doc.saveAs(path);
}

// Every file below `dir`, relative.
QStringList filesBelow(const QString &dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(dir).relativeFilePath(it.next());
    out.sort();
    return out;
}

QStringList lumoTempFolders()
{
    return QDir(QDir::tempPath()).entryList({"lumo-zip-*"}, QDir::Dirs | QDir::NoDotAndDotDot);
}

// A dump without the remembered folder, which every import updates.
QString withoutFolder(QString dump)
{
    return dump.remove(QRegularExpression("[^\n]*importDbfOrZipUrl[^\n]*\n?"));
}

int analyzedDates()
{
    QSqlQuery q(g_workDb);
    return q.exec("SELECT COUNT(*) FROM analyzeFileTable") && q.next() ? q.value(0).toInt() : -1;
}

} // namespace

Q_DECLARE_METATYPE(QList<ZipEntry>)

class TestImportFlow : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    AppConfig m_config;

    QString path(const QString &name) const { return m_company->filePath(name); }

    void makeFlow(RegisterImportFlow &flow)
    {
        flow.importer.setBaseDir(testutil::stageDir());
        flow.loadContext();
    }

private slots:
    void initTestCase()
    {
        g_appConfig = &m_config;
        setMessageCatalogPath(testutil::stageDir() + "/msg.ini");
    }

    void init()
    {
        fixtures::setSingleShareCompany(m_config);
        m_config.currentStockName = "测试公司";
        m_config.bShareCode = "200001";
        m_company = std::make_unique<fixtures::ScratchCompany>();
        QVERIFY2(m_company->isOpen(), qPrintable(m_company->error()));
    }

    void cleanup()
    {
        m_company.reset();
    }

    void analyzeDate_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("date");
        QTest::newRow("s5 with code and date") << "s560000020170630x.b06" << "2017-06-30";
        QTest::newRow("s1c") << "s1c60000020170331.c31" << "2017-03-31";
        QTest::newRow("plain s1 never matches") << "s160000020170630.dbf" << "";
        QTest::newRow("upper-case S") << "S560000020170630.dbf" << "";
        QTest::newRow("t2 name starting with date digits") << "20170630t200.b06" << "2017-06-30";
        QTest::newRow("invalid date") << "s560000020171332.dbf" << "";
        QTest::newRow("short rest") << "s56000002017.dbf" << "";
        QTest::newRow("no dot") << "s56000002016022901" << "2016-02-29";
    }
    void analyzeDate()
    {
        QFETCH(QString, name);
        QFETCH(QString, date);
        QCOMPARE(RegisterImportFlow::getAnalyzeDate(name), date);
    }

    void suffixes_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("dbf");
        QTest::newRow("dbf") << "dbf" << true;
        QTest::newRow("DBF") << "DBF" << true;
        QTest::newRow("c31") << "c31" << true;
        QTest::newRow("b06") << "b06" << true;
        QTest::newRow("031") << "031" << true;
        QTest::newRow("C31 upper case") << "C31" << false;
        QTest::newRow("d31") << "d31" << false;
        QTest::newRow("c41") << "c41" << false;
        QTest::newRow("c310 too long") << "c310" << false;
        QTest::newRow("zip") << "zip" << false;
    }
    void suffixes()
    {
        QFETCH(QString, suffix);
        QFETCH(bool, dbf);
        QCOMPARE(RegisterImportFlow::isDbfSuffix(suffix), dbf);
    }

    void progressLabel()
    {
        QCOMPARE(RegisterImportFlow::progressText(QString(20, 'a')), "正在处理“" + QString(20, 'a') + "”文件");
        QCOMPARE(RegisterImportFlow::progressText(QString(21, 'a')), "正在处理“" + QString(20, 'a') + "...”文件");
    }

    // The archive rules refuse before anything is written, and nothing lands outside the
    // extraction folder.
    void zipRules_data()
    {
        QTest::addColumn<QList<ZipEntry>>("entries");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("files");
        const QByteArray small("register");
        QTest::newRow("two files") << QList<ZipEntry>{{"a.dbf", small}, {"b/c.dbf", small}} << true << 2;
        QTest::newRow("folder entries are not counted") << QList<ZipEntry>{{"d/", {}}, {"d/a.dbf", small}} << true << 1;
        QTest::newRow("dot-dot") << QList<ZipEntry>{{"ok.dbf", small}, {"../evil.dbf", small}} << false << 0;
        QTest::newRow("dot-dot inside") << QList<ZipEntry>{{"a/../../evil.dbf", small}} << false << 0;
        QTest::newRow("absolute") << QList<ZipEntry>{{"/tmp/evil.dbf", small}} << false << 0;
        QTest::newRow("backslash") << QList<ZipEntry>{{"..\\evil.dbf", small}} << false << 0;
        QTest::newRow("drive letter") << QList<ZipEntry>{{"C:evil.dbf", small}} << false << 0;
        QTest::newRow("link") << QList<ZipEntry>{{"link.dbf", "/etc/passwd", true}} << false << 0;
        QTest::newRow("ratio above 200") << QList<ZipEntry>{{"zeros.dbf", QByteArray(1 << 20, '\0')}} << false << 0;
        QList<ZipEntry> many;
        for (int i = 0; i <= SafeZip::kMaxEntries; ++i)
            many.append({QString("f%1.dbf").arg(i), "x"});
        QTest::newRow("1001 files") << many << false << 0;
    }
    void zipRules()
    {
        QFETCH(QList<ZipEntry>, entries);
        QFETCH(bool, accepted);
        QFETCH(int, files);
        QVERIFY(writeZip(path("in.zip"), entries));
        QTemporaryDir out(path("out-XXXXXX"));
        QStringList written;
        QString why;
        const SafeZip::Result r = SafeZip::extract(path("in.zip"), out.path(), &written, &why);
        QCOMPARE(r == SafeZip::Result::Ok, accepted);
        QCOMPARE(written.size(), files);
        QCOMPARE(filesBelow(out.path()).size(), files);
        QVERIFY(!QFile::exists(path("evil.dbf")));
        QVERIFY(!QFile::exists("/tmp/evil.dbf"));
        if (!accepted)
            QVERIFY(!why.isEmpty());
    }

    // Failure codes of one file and the box they end in; nothing is written and the private
    // extraction folder is gone afterwards.
    void singleFileFailures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unknown suffix") << "x.txt" << getMessageText("I0002");
        QTest::newRow("upper-case C31") << "x.C31" << getMessageText("I0002");
        QTest::newRow("not a dBASE table") << "x.dbf" << getMessageText("I0002");
        QTest::newRow("empty zip") << "empty.zip" << getMessageText("I0002") + "\n" + getMessageText("E0026");
        QTest::newRow("zip of two registers") << "two.zip" << getMessageText("I0002") + "\n" + getMessageText("E0027");
        QTest::newRow("zip with ../") << "evil.zip" << getMessageText("I0002");
    }
    void singleFileFailures()
    {
        QFETCH(QString, file);
        QFETCH(QString, expected);
        const QByteArray reg = fixtures::dbfRegisterBytes("CACB2");
        QFile f(path("x.txt")), g(path("x.C31")), h(path("x.dbf"));
        QVERIFY(f.open(QIODevice::WriteOnly) && g.open(QIODevice::WriteOnly) && h.open(QIODevice::WriteOnly));
        f.write(reg), g.write(reg), h.write("not a table");
        f.close(), g.close(), h.close();
        QVERIFY(writeEmptyZip(path("empty.zip")));
        QVERIFY(writeZip(path("two.zip"), {{"a.dbf", reg}, {"b.dbf", reg}}));
        QVERIFY(writeZip(path("evil.zip"), {{"../escaped.dbf", reg}}));
        const QStringList tempBefore = lumoTempFolders();
        const QString before = fixtures::dumpDatabase(g_workDb);

        ScriptedPromptHandler prompts;
        RegisterImportFlow flow;
        makeFlow(flow);
        QSignalSpy visible(&flow, &RegisterImportFlow::progressVisible);
        const int r = flow.importSingle(path(file));
        QVERIFY(r != RegisterImportFlow::Written);
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY2(prompts.messages.first().text.startsWith(expected), qPrintable(prompts.messages.first().text));
        QCOMPARE(prompts.messages.first().icon, PromptIcon::Critical);
        QCOMPARE(visible.size(), 2);
        QCOMPARE(visible.last().first().toBool(), false);
        QCOMPARE(withoutFolder(fixtures::dumpDatabase(g_workDb)), withoutFolder(before));
        QCOMPARE(analyzedDates(), 0);
        QVERIFY(!QFile::exists(path("escaped.dbf")));
        QCOMPARE(lumoTempFolders(), tempBefore);
    }

    // Cancel in the file dialog does nothing; two files with Cancel to the question import nothing.
    void cancelledPicks()
    {
        ScriptedPromptHandler prompts;
        RegisterImportFlow flow;
        makeFlow(flow);
        QSignalSpy visible(&flow, &RegisterImportFlow::progressVisible);
        flow.on_btnImportFile_clicked();
        QCOMPARE(prompts.fileDialogs.size(), 1);
        QCOMPARE(prompts.fileDialogs.first().caption, QString("请选择导入的文件..."));
        QVERIFY(prompts.messages.isEmpty());
        QVERIFY(dbHolderDataManage().getFileUrl().isEmpty());

        QVERIFY(fixtures::writeDbfRegister(path("a.dbf"), "CACB2"));
        QVERIFY(fixtures::writeDbfRegister(path("b.dbf"), "CACB2"));
        prompts.chooseNext(QStringList{path("a.dbf"), path("b.dbf")});
        prompts.answerNext(PROMPT_CANCEL);
        flow.on_btnImportFile_clicked();
        QCOMPARE(prompts.codes(), QStringList{"Q0023"});
        QVERIFY(prompts.messages.first().cancelIsDefault);
        QCOMPARE(visible.size(), 0);
        QCOMPARE(analyzedDates(), 0);

        m_config.shareStructure = "2";
        prompts.clear();
        prompts.chooseNext(QStringList{path("a.dbf"), path("b.dbf")});
        prompts.answerNext(PROMPT_CANCEL);
        flow.on_btnImportFile_clicked();
        QCOMPARE(prompts.codes(), QStringList{"Q0038"});
    }

    // With several files each stands alone: the failed ones are named with their reason.
    void severalFilesNameTheFailures()
    {
        QVERIFY(writeEmptyZip(path("empty.zip")));
        QFile bad(path("bad.dbf"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("xx");
        bad.close();
        ScriptedPromptHandler prompts;
        RegisterImportFlow flow;
        makeFlow(flow);
        QSignalSpy changed(&flow, &RegisterImportFlow::registerListChanged);
        prompts.chooseNext(QStringList{path("bad.dbf"), path("empty.zip")});
        prompts.answerNext(PROMPT_OK);
        flow.on_btnImportFile_clicked();
        QCOMPARE(prompts.codes(), (QStringList{"Q0023", "E0040"}));
        QCOMPARE(flow.failedFiles, (QStringList{"bad.dbf", "empty.zip"}));
        const QString text = prompts.messages.last().text;
        QVERIFY(text.startsWith(getMessageText("E0040") + "\nbad.dbf"));
        QVERIFY(text.contains("\nempty.zip"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(dbHolderDataManage().getFileUrl(), m_company->path() + "/");
    }

    // The label switch of the current share class follows whether registers are imported.
    void labelSwitch_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("key");
        QTest::newRow("A share") << "000001" << "HolderLabel/MateFlgForA";
        QTest::newRow("B share") << "200001" << "HolderLabel/MateFlgForB";
        QTest::newRow("A+B") << "000001,200001" << "";
    }
    void labelSwitch()
    {
        QFETCH(QString, current);
        QFETCH(QString, key);
        m_config.currentStockCode = current;
        RegisterImportFlow flow;
        QFile::remove(flow.settingsFilePath());
        QSignalSpy emitted(&flow, &RegisterImportFlow::sendUpdateLabelSignalFromSub);
        flow.updateLabelSettings(true);
        QCOMPARE(emitted.size(), 1);
        QSettings settings(flow.settingsFilePath(), QSettings::IniFormat);
        if (key.isEmpty()) {
            QVERIFY(settings.allKeys().isEmpty());
        } else {
            QCOMPARE(settings.value(key).toString(), QString("0"));
        }
    }

    // A credit register while the B share is current is never imported.
    void creditRegisterOfBShare()
    {
        m_config.shareStructure = "2";
        m_config.currentStockCode = "200001";
        QVERIFY(fixtures::writeDbfRegister(path("na.dbf"), "NA"));
        ScriptedPromptHandler prompts;
        RegisterImportFlow flow;
        makeFlow(flow);
        QCOMPARE(flow.importSingle(path("na.dbf")), int(RegisterImportFlow::NotWritten));
        QCOMPARE(prompts.codes(), QStringList{"I0002"});
    }

    // Shanghai s1/s1c: the date dialog gets the date of the name; cancelling it is silent.
    void shanghaiDateDialogCancelled()
    {
        m_config.belongsPlate = "04";
        m_config.currentStockCode = m_config.aShareCode = "600000";
        QVERIFY(fixtures::writeDbfRegister(path("s1c60000020170630.c30"), "S1C"));
        ScriptedPromptHandler prompts;
        RegisterImportFlow flow;
        makeFlow(flow);
        QString asked;
        flow.askAnalyzeDate = [&](QString &date, const QString &) {
            asked = date;
            return false;
        };
        const int r = flow.importSingle(path("s1c60000020170630.c30"));
        QCOMPARE(r, int(RegisterImportFlow::Declined));
        QCOMPARE(asked, QString("2017-06-30"));
        QVERIFY(prompts.messages.isEmpty());
    }

    // Registers of each family through the whole flow: listed with their totals.
    void endToEnd_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("CA/CB") << "CACB" << "00" << "DQMC01_000001_20170630.dbf";
        QTest::newRow("CA/CB2") << "CACB2" << "00" << "DQMC01_000001_20170630.dbf";
        QTest::newRow("GA/GB") << "GAGB" << "00" << "DQMC02_000001_20170630.dbf";
        QTest::newRow("MC") << "MC" << "00" << "DQMC03_000001_20170630.dbf";
        QTest::newRow("t1") << "T1" << "04" << "t160000020170630all.c30";
        QTest::newRow("t2") << "T2" << "04" << "t260000020170630t200.c30";
        QTest::newRow("s4") << "S4" << "04" << "s460000020170630.c30";
        QTest::newRow("CA/CB2 workbook") << "CACB2" << "00" << "DQMC01_000001_20170630.xlsx";
        QTest::newRow("t2 workbook") << "T2" << "04" << "t260000020170630t200.xlsx";
    }
    void endToEnd()
    {
        QFETCH(QString, key);
        QFETCH(QString, plate);
        QFETCH(QString, fileName);
        m_config.belongsPlate = plate;
        if (plate == "04")
            m_config.currentStockCode = m_config.aShareCode = "600000";
        if (fileName.endsWith(".xlsx"))
            QVERIFY(writeXlsxRegister(path(fileName), key));
        else
            QVERIFY(fixtures::writeDbfRegister(path(fileName), key));
        ScriptedPromptHandler prompts;
        RegisterImportFlow flow;
        makeFlow(flow);
        QCOMPARE(flow.importSingle(path(fileName)), int(RegisterImportFlow::Written));
        QCOMPARE(prompts.codes().last(), QString("I0001"));
        dbHolderDataManage store;
        const QList<QCOM_AnalyzeFileItem *> list = store.getAnalyzeList(QString(), QString(), false);
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first()->currentAnalyzeDate, QString("2017-06-30"));
        QVERIFY(!list.first()->totalAccountCount.isEmpty());
        qDeleteAll(list);
    }

    // A ZIP holding one register imports it under the archive's name.
    void zipOfOneRegister()
    {
        QVERIFY(writeZip(path("register.zip"), {{"DQMC01_000001_20170630.dbf", fixtures::dbfRegisterBytes("CACB2")}}));
        ScriptedPromptHandler prompts;
        RegisterImportFlow flow;
        makeFlow(flow);
        QCOMPARE(flow.importSingle(path("register.zip")), int(RegisterImportFlow::Written));
        QCOMPARE(analyzedDates(), 1);
        QSqlQuery q(g_workDb);
        QVERIFY(q.exec("SELECT analyzeFileName FROM analyzeFileTable") && q.next());
        QVERIFY(q.value(0).toString().contains("register.zip"));
    }

    // Replacing an imported date asks once; Cancel leaves the database as it was.
    void replaceImportedDate()
    {
        QVERIFY(fixtures::writeDbfRegister(path("a.dbf"), "CACB2"));
        ScriptedPromptHandler prompts;
        RegisterImportFlow flow;
        makeFlow(flow);
        QCOMPARE(flow.importSingle(path("a.dbf")), int(RegisterImportFlow::Written));
        const QString before = fixtures::dumpDatabase(g_workDb);
        QCOMPARE(prompts.codes(), QStringList{"I0001"}); // the first import asks nothing
        prompts.clear();
        prompts.answerNext(PROMPT_CANCEL);
        QCOMPARE(flow.importSingle(path("a.dbf")), int(RegisterImportFlow::Declined));
        QCOMPARE(fixtures::dumpDatabase(g_workDb), before);
        QCOMPARE(prompts.messages.size(), 1);
        const QString question = prompts.messages.first().text;
        QVERIFY2(question.contains("2017-06-30"), qPrintable(question));
        QVERIFY(prompts.messages.first().cancelIsDefault);
        prompts.clear();
        prompts.answerNext(PROMPT_OK);
        QCOMPARE(flow.importSingle(path("a.dbf")), int(RegisterImportFlow::Written));
        QCOMPARE(prompts.messages.size(), 2);
        QCOMPARE(prompts.messages.first().text, question);
        QCOMPARE(prompts.codes().last(), QString("I0001"));
        QCOMPARE(analyzedDates(), 1);
    }
};

LUMO_TEST_GUILESS_MAIN(TestImportFlow)
#include "tst_importflow.moc"
