// The import of picked register files: suffix dispatch, ZIP checks and extraction, the result
// messages, the several-files questions, the remembered folder and the label switches, and
// registers imported end to end into a company database.
#include "fixtures/companydb.h"
#include "fixtures/registerfixtures.h"
#include "fixtures/registerimport.h"
#include "fixtures/registerworkbooks.h"
#include "testutil/testutil.h"

#include "DBSrc/dbactualholderset.h"
#include "DBSrc/dbfundproductinfotable.h"
#include "DBSrc/dbholderdatamanage.h"
#include "DBSrc/servicedbtransaction.h"
#include "InterfaceHttps/lumofundproduct.h"
#include "InterfaceHttps/lumoshareschangeevent.h"
#include "InterfaceHttps/lumostockpricehttp.h"
#include "InterfaceHttps/lumotradmtmargindata.h"
#include "serviceemulator.h"
#include "common/AppConfig.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/RatioText.h"
#include "common/constants.h"
#include "import/layoutcatalogue.h"
#include "import/registerimportflow.h"
#include "import/safezip.h"
#include "fixtures/xlsxfixtures.h"
#include "platform/xlsx/xlsxdocument.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSet>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>
#include <sys/stat.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>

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

// A workbook of the sheet rows as given (empty cells left out).
bool writeSheet(const QString &path, const SheetRows &rows)
{
    Xlsx::Document doc;
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (rows[r][c].isValid() && !rows[r][c].toString().isEmpty())
                doc.write(r + 1, c + 1, rows[r][c]);
    return doc.saveAs(path);
}

// A sheet row from texts separated by "|".
QVariantList textRow(const QString &cells)
{
    QVariantList r;
    for (const QString &c : cells.split(QLatin1Char('|')))
        r << c;
    return r;
}

// A row of `width` empty cells with the given cells filled.
QVariantList sparseRow(int width, const QList<QPair<int, QString>> &cells)
{
    QVariantList r;
    for (int i = 0; i < width; ++i)
        r << QString();
    for (const auto &c : cells)
        r[c.first] = c.second;
    return r;
}

// Chinese-header sheets of the Shenzhen CA/CB and GA/GB registers and the Shanghai t3
// register: title rows, the information row, the header, two holders, the labelled totals.
// infoRow, codeCell and dateCell place the security and the register date; pledge adds the
// "质押/冻结总数" column that the catalogue uses to tell versions 2 and 3 apart.
SheetRows caChineseSheet(int codeCell, int dateCell, bool pledge, const QString &date = "2017年6月30日")
{
    SheetRows rows{textRow("股东名册"), textRow(""), textRow("")};
    rows << sparseRow(dateCell + 1, {{codeCell, "000001"}, {dateCell, date}});
    rows << textRow(QString("序号|持有人名称|证件号码|一码通账户号码|普通证券账户号码|普通证券账户持有数量|投资者信用证券账户号码|"
                            "投资者信用证券账户持有数量|总持有数量|持有比例（%）|持有人类别|通讯地址|联系电话|邮政编码")
                    + (pledge ? "|质押/冻结总数" : ""));
    rows << textRow("1|张三|440301197001010011|18001|0001|1,000|0601|500|1,500|1.5|境内自然人|深圳|0755|518000");
    rows << textRow("2|李四|440301197001010022|18002|0002|800||0|800|0.8|境内自然人|深圳|0755|518000");
    rows << textRow("证券总数量：100,000");
    rows << textRow("持有人数：2");
    return rows;
}

SheetRows gaChineseSheet(int infoRow, int dateCell, bool pledge)
{
    SheetRows rows{textRow("证券持有人名册")};
    for (int i = 1; i < infoRow; ++i)
        rows << textRow("");
    rows << sparseRow(dateCell + 1, {{2, "000001"}, {dateCell, "2017-06-30"}});
    rows << textRow(QString("序号|证券账户号码|持有人名称|证件号码|持有人类别|持有数量|持有比例（%）|通讯地址|联系电话|邮政编码|一码通账户号码")
                    + (pledge ? "|质押/冻结总数" : ""));
    rows << textRow("1|0001|张三|440301197001010011|境内自然人|1,000|1.0|深圳|0755|518000|18001");
    rows << textRow("2|0002|李四|440301197001010022|境内自然人|800|0.8|深圳|0755|518000|18002");
    QVariantList shares = sparseRow(21, {{0, "证券总数量"}, {3, "100,000"}});
    QVariantList accounts = sparseRow(21, {{0, "总户数"}, {3, "2"}});
    rows << shares << accounts;
    return rows;
}

SheetRows t3ChineseSheet(int dateCell)
{
    SheetRows rows{textRow("证券持有人名册"), textRow(""), textRow("")};
    rows << sparseRow(dateCell + 1, {{0, "证券简称：示例股份"}, {7, "证券代码：600000"}, {dateCell, "权益登记日：20170630"}});
    rows << textRow("序号|持有人名称|一码通账户号码|证件号码|持有人类别|总持有数量|持有比例（%）|普通证券账户号码|"
                    "普通证券账户持有数量|投资者信用证券账户号码|投资者信用证券账户持有数量|质押/冻结总数|通讯地址|联系电话|"
                    "邮政编码|关联关系是否确认|备注");
    rows << textRow("1|张三|18001|440301197001010011|PSN|1500|1.5|A001|1000|B001|500|0|上海|||否|");
    rows << textRow("2|李四|18002|440301197001010022|PSN|700|0.7|A002|700|||0|上海|||否|");
    rows << textRow("证券总数量：100,000");
    rows << textRow("持有人数：2");
    return rows;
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

// A package with one sheet of the given rows (sheetData content), written as it comes.
QByteArray sheetPackage(const QByteArray &sheetData)
{
    return testutil::makeZip(testutil::minimalWorkbookParts(sheetData));
}

// The columns of the fixture registers that hold a count in every record: the holdings and
// the summary rows' totals of shares and accounts.
bool isCountColumn(const QString &name)
{
    static const QSet<QString> counts = {"PTZHCGSL", "XYZHCGSL", "ZGS",       "CGSL",     "TZZCGSL", "HWTCYSL", "HSTCYSL",
                                         "ZQMX",     "CYSL",     "ZQZSL",     "QZGRCYHJ", "JGCYHJ",  "ZHS",     "QZGRHSHJ",
                                         "JGHSHJ",   "ZCYSL",    "PTZQZHCYSL", "XYCYSL",  "CYRS",    "DJGS"};
    return counts.contains(name);
}

// A count's digits as a register may write them: "plain", "grouped" ("450,240,000"), "blanks"
// ("450 240 000"), "full-width" ("450，240，000") or "decimals" ("450240000.00").
QString countWritten(const QString &form, const QString &digits)
{
    if (form == "decimals")
        return digits + ".00";
    const QString separator = form == "grouped" ? "," : form == "blanks" ? " " : form == "full-width" ? "，" : "";
    QString out = digits;
    for (int at = out.size() - 3; at > 0 && !separator.isEmpty(); at -= 3)
        out.insert(at, separator);
    return out;
}

// The fixture register of `key` as a dBASE table, its fields and records changed by `edit`
// first (records in file order, values by field order).
bool writeEditedTable(const QString &path, const QString &key,
                      const std::function<void(QList<fixtures::DbfField> &fields, fixtures::RegisterRecords &records)> &edit)
{
    const fixtures::RegisterLayout &layout = fixtures::dbfLayout(key);
    QList<fixtures::DbfField> fields = layout.fields;
    fixtures::RegisterRecords records = fixtures::registerRecords(layout, fixtures::RegisterOptions());
    edit(fields, records);
    fixtures::DbfWriter writer(fields);
    for (int r = 0; r < records.values.size(); ++r)
        writer.addRecord(records.values.at(r), records.deleted.at(r));
    return writer.save(path);
}

// Sets `value` in column `column` of every record of `key` whose value there is `was`.
void replaceValue(fixtures::RegisterRecords &records, const QString &key, const QString &column, const QString &was,
                  const QString &value)
{
    const int c = fixtures::dbfLayout(key).columns().indexOf(column);
    for (QStringList &values : records.values)
        if (c >= 0 && values.at(c) == was)
            values[c] = value;
}

// The fixture register of `key` with every count written in `form`: a dBASE table whose count
// fields are of `type` ("N" or "C"), or a workbook (type "xlsx").
bool writeWithCounts(const QString &path, const QString &key, const QString &type, const QString &form)
{
    const QStringList columns = fixtures::dbfLayout(key).columns();
    auto rewrite = [&](fixtures::RegisterRecords &records) {
        static const QRegularExpression digits("^[0-9]+$");
        for (QStringList &values : records.values)
            for (int c = 0; c < columns.size(); ++c)
                if (isCountColumn(columns.at(c)) && digits.match(values.at(c)).hasMatch())
                    values[c] = countWritten(form, values.at(c));
    };
    if (type == "xlsx") {
        fixtures::RegisterRecords records = fixtures::registerRecords(fixtures::dbfLayout(key), fixtures::RegisterOptions());
        rewrite(records);
        return fixtures::writeXlsxRegister(path, key, fixtures::RegisterOptions(), [&](Xlsx::Document &doc) {
            int row = 2;
            for (int r = 0; r < records.values.size(); ++r) {
                if (records.deleted.at(r))
                    continue;
                for (int c = 0; c < columns.size(); ++c)
                    doc.write(row, c + 1, records.values.at(r).at(c));
                ++row;
            }
        });
    }
    return writeEditedTable(path, key, [&](QList<fixtures::DbfField> &fields, fixtures::RegisterRecords &records) {
        for (fixtures::DbfField &f : fields)
            if (isCountColumn(f.name))
                f.type = type.at(0).toLatin1();
        rewrite(records);
    });
}

// Every row of the tables a register's figures go to, in a stable order.
QString storedFigures()
{
    QString out;
    for (const char *table : {"holdingDetailTable", "creditDetailTable", "holdingTotalInfoTable"}) {
        QSqlQuery q(g_workDb);
        if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3, 4, 5").arg(QLatin1String(table))))
            return "<error>";
        while (q.next()) {
            QStringList values;
            for (int c = 0; c < q.record().count(); ++c)
                values << q.value(c).toString();
            out += QLatin1String(table) + QLatin1Char(':') + values.join(QLatin1Char('|')) + QLatin1Char('\n');
        }
    }
    return out;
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
    // The board of the company whose register of fixture layout `key` is imported (a Shanghai
    // company's stock is 600000).
    void useMarketOf(const QString &key)
    {
        const bool shanghai = fixtures::dbfLayout(key).marketCode == 4;
        m_config.belongsPlate = shanghai ? "04" : "00";
        if (shanghai)
            m_config.currentStockCode = m_config.aShareCode = "600000";
    }

private slots:
    void initTestCase()
    {
        g_appConfig = &m_config;
        setMessageCatalogPath(testutil::stageDir() + "/msg.ini");
    }

    void init()
    {
        fixtures::setSingleShareCompany(m_config); // also the default row limit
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
        fixtures::prepareImportFlow(flow);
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
        fixtures::prepareImportFlow(flow);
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
        fixtures::prepareImportFlow(flow);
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
        fixtures::prepareImportFlow(flow);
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
        fixtures::prepareImportFlow(flow);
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
            QVERIFY(fixtures::writeXlsxRegister(path(fileName), key));
        else
            QVERIFY(fixtures::writeDbfRegister(path(fileName), key));
        ScriptedPromptHandler prompts;
        RegisterImportFlow flow;
        fixtures::prepareImportFlow(flow);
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
        fixtures::prepareImportFlow(flow);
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
        fixtures::prepareImportFlow(flow);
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

    // The row limit (AppConfig::maxHolderCount: login.ini's MAX_COUNT, or the 1,000 the login
    // sets for some companies) through the page's flow. Every family that cuts its register to
    // the top N stores N holders, bigHoldersHoldingCount sums theirs, and the register totals
    // stay those of the whole file: the same as when the file is stored without a limit.
    void rowLimit_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("largest"); // the N largest holdings (t1), else the first N of the file
        QTest::newRow("MC table") << "MC" << "00" << "DQMC03_000001_20170630.dbf" << false;
        QTest::newRow("MC2 table") << "MC2" << "00" << "DQMC03_000001_20170630.dbf" << false;
        QTest::newRow("MC workbook") << "MC" << "00" << "DQMC03_000001_20170630.xlsx" << false;
        QTest::newRow("MC2 workbook") << "MC2" << "00" << "DQMC03_000001_20170630.xlsx" << false;
        QTest::newRow("s4") << "S4" << "04" << "s460000020170630.c30" << false;
        QTest::newRow("s10") << "S10" << "04" << "s1060000020170630.c30" << false;
        QTest::newRow("t1 table") << "T1" << "04" << "t160000020170630all.c30" << true;
        QTest::newRow("t1 workbook") << "T1" << "04" << "t160000020170630all.xlsx" << true;
        QTest::newRow("t2 table") << "T2" << "04" << "t260000020170630t200.c30" << false;
        QTest::newRow("t3 table") << "T3" << "04" << "t360000020170630.c30" << false;
    }
    void rowLimit()
    {
        QFETCH(QString, key);
        QFETCH(QString, plate);
        QFETCH(QString, fileName);
        QFETCH(bool, largest);
        const int holders = 15;
        const int limit = 10;
        m_config.belongsPlate = plate;
        if (plate == "04")
            m_config.currentStockCode = m_config.aShareCode = "600000";
        QTemporaryDir files;
        const QString file = files.filePath(fileName);
        fixtures::RegisterOptions options;
        options.holders = holders;
        options.deletedRecord = false;
        QVERIFY(fileName.endsWith(".xlsx") ? fixtures::writeXlsxRegister(file, key, options)
                                           : fixtures::writeDbfRegister(file, key, options));

        const QString totalsSql = "SELECT IFNULL(totalCount,'') || '|' || IFNULL(totalAccountCount,'') || '|' || "
                                  "IFNULL(naturalPersonHoldingCount,'') || '|' || IFNULL(naturalPersonAccountCount,'') || '|' || "
                                  "IFNULL(organizationHoldingCount,'') || '|' || IFNULL(organizationAccountCount,'') "
                                  "FROM holdingTotalInfoTable WHERE currentAnalyzeDate = '2017-06-30'";
        const QString bigHoldersSql = "SELECT bigHoldersHoldingCount FROM holdingTotalInfoTable WHERE currentAnalyzeDate = '2017-06-30'";
        const QString rowsSql = "SELECT COUNT(*) FROM holdingDetailTable WHERE currentAnalyzeDate = '2017-06-30'";

        // The whole file, without a limit.
        QString wholeTotals;
        {
            ScriptedPromptHandler prompts;
            RegisterImportFlow flow;
            fixtures::prepareImportFlow(flow);
            QCOMPARE(flow.importSingle(file), int(RegisterImportFlow::Written));
            QCOMPARE(fixtures::workText(rowsSql), QString::number(holders));
            wholeTotals = fixtures::workText(totalsSql);
            QVERIFY(!wholeTotals.startsWith("|"));
        }

        // The same file into a fresh database with the limit, set after the page built its
        // context (as the login does).
        m_company.reset();
        m_company = std::make_unique<fixtures::ScratchCompany>();
        QVERIFY(m_company->isOpen());
        ScriptedPromptHandler prompts;
        RegisterImportFlow flow;
        fixtures::prepareImportFlow(flow);
        m_config.maxHolderCount = limit;
        QCOMPARE(flow.importSingle(file), int(RegisterImportFlow::Written));
        QCOMPARE(prompts.codes(), QStringList{"I0001"});
        QCOMPARE(fixtures::workText(rowsSql), QString::number(limit));
        QList<qint64> holdings;
        for (int i = 0; i < holders; ++i)
            holdings << fixtures::fixtureHolding(i);
        if (largest)
            std::sort(holdings.begin(), holdings.end(), std::greater<qint64>());
        qint64 expected = 0;
        for (int i = 0; i < limit; ++i)
            expected += holdings.at(i);
        QCOMPARE(qint64(fixtures::workText(bigHoldersSql).toDouble()), expected);
        QCOMPARE(fixtures::workText(totalsSql), wholeTotals);
        // The stored holders are those N.
        const QString storedSum = fixtures::workText("SELECT SUM(CAST(totalCount AS INTEGER)) FROM holdingDetailTable");
        QCOMPARE(storedSum.toLongLong(), expected);
    }

    // A large t1 register (100,000 holders) through the page's flow, once without a limit and
    // once cut to the 1,000 largest holdings: the stored holdings, their ranks, sums and holder
    // identities, and the register totals, against figures worked out here from the generated
    // rows.
    void largeRegister_data()
    {
        QTest::addColumn<int>("limit"); // 0: none
        QTest::newRow("every holder") << 0;
        QTest::newRow("limit 1,000") << 1000;
    }
    void largeRegister()
    {
        QFETCH(int, limit);
        const int holders = 100000;
        m_config.belongsPlate = "04";
        m_config.currentStockCode = m_config.aShareCode = "600000";
        if (limit > 0)
            m_config.maxHolderCount = limit;
        QTemporaryDir files;
        const QString file = files.filePath("t160000020170630all.c30");
        fixtures::RegisterOptions options;
        options.holders = holders;
        options.deletedRecord = false;
        QVERIFY(fixtures::writeDbfRegister(file, "T1", options));

        // Independent figures: holder i holds fixtureHolding(i) under its name and address; the
        // ranks follow the holdings, largest first; the Shanghai identity is the MD5 of
        // "name|address".
        struct Holder
        {
            QString certificate;
            qint64 holding;
            int rank;
        };
        QVector<int> order(holders);
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(),
                  [](int a, int b) { return fixtures::fixtureHolding(a) > fixtures::fixtureHolding(b); });
        const int kept = limit > 0 ? limit : holders;
        QHash<QString, Holder> expected;
        qint64 expectedSum = 0;
        for (int k = 0; k < kept; ++k) {
            const int i = order.at(k);
            const QString name = fixtures::fixtureHolderName(i);
            const QString address = QStringLiteral("广东省深圳市福田区深南大道%1号").arg(i + 1);
            const QString certificate = QString::fromLatin1(
                QCryptographicHash::hash((name + "|" + address).toUtf8(), QCryptographicHash::Md5).toHex());
            expected.insert(name, {certificate, fixtures::fixtureHolding(i), k + 1});
            expectedSum += fixtures::fixtureHolding(i);
        }

        ScriptedPromptHandler prompts;
        RegisterImportFlow flow;
        fixtures::prepareImportFlow(flow);
        QCOMPARE(flow.importSingle(file), int(RegisterImportFlow::Written));
        QCOMPARE(prompts.codes(), QStringList{"I0001"});

        QSqlQuery rows(g_workDb);
        rows.setForwardOnly(true);
        QVERIFY(rows.exec("SELECT h.accountName, h.certificateId, h.totalCount, h.currentRank, h.holderId, "
                          "i.certificateId, t.holderTypeCode, t.holderId FROM holdingDetailTable h "
                          "LEFT JOIN holderInfoTable i ON i.holderId = h.holderId "
                          "LEFT JOIN holderTypeTable t ON t.certificateId = h.certificateId AND t.accountName = h.accountName "
                          "WHERE h.currentAnalyzeDate = '2017-06-30' AND h.stockCode = '600000'"));
        int stored = 0;
        qint64 storedSum = 0;
        QSet<qint64> holderIds;
        while (rows.next()) {
            ++stored;
            const QString name = rows.value(0).toString();
            const auto it = expected.constFind(name);
            QVERIFY2(it != expected.constEnd(), qPrintable("unexpected holder " + name));
            QCOMPARE(rows.value(1).toString(), it->certificate);
            QCOMPARE(rows.value(2).toLongLong(), it->holding);
            QCOMPARE(rows.value(3).toInt(), it->rank);
            QCOMPARE(rows.value(5).toString(), it->certificate); // one holder row per holding
            QVERIFY(!rows.value(6).toString().isEmpty());         // and a holder type
            QCOMPARE(rows.value(7).toLongLong(), rows.value(4).toLongLong()); // of that holder
            holderIds.insert(rows.value(4).toLongLong());
            storedSum += rows.value(2).toLongLong();
        }
        QCOMPARE(stored, kept);
        QCOMPARE(holderIds.size(), kept);
        QCOMPARE(storedSum, expectedSum);
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM holderInfoTable"), QString::number(kept));

        // The register totals are the whole file's, limit or not; the large holders' sum is
        // that of the stored ones.
        const qint64 total = fixtures::fixtureTotalShares(holders);
        QCOMPARE(fixtures::workText("SELECT totalCount || '|' || totalAccountCount || '|' || naturalPersonHoldingCount "
                                    "|| '|' || organizationHoldingCount || '|' || naturalPersonAccountCount || '|' || "
                                    "organizationAccountCount FROM holdingTotalInfoTable "
                                    "WHERE currentAnalyzeDate = '2017-06-30'"),
                 QStringList({QString::number(total), QString::number(holders), QString::number(total / 2),
                              QString::number(total / 2), QString::number(holders / 2),
                              QString::number(holders - holders / 2)})
                     .join('|'));
        QCOMPARE(qint64(fixtures::workText("SELECT bigHoldersHoldingCount FROM holdingTotalInfoTable "
                                           "WHERE currentAnalyzeDate = '2017-06-30'")
                            .toDouble()),
                 expectedSum);
    }

    // Chinese-header workbooks through the flow: the t3 sheet with its date where the t3 title
    // keeps it, and CA/CB and GA/GB sheets of versions 2 and 3, whose header texts are the same
    // when a version 3 sheet lacks the pledge column: the layout is the one whose information
    // row holds the register date.
    void chineseWorkbooks_data()
    {
        QTest::addColumn<SheetRows>("rows");
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("fileType");
        QTest::addColumn<int>("holders");
        QTest::newRow("t3, date in cell 15 of the title") << t3ChineseSheet(15) << "04" << "t3" << 2;
        QTest::newRow("CA version 3 with the pledge column") << caChineseSheet(3, 18, true) << "00" << "CA" << 2;
        QTest::newRow("CA version 3 without the pledge column") << caChineseSheet(3, 18, false) << "00" << "CA" << 2;
        QTest::newRow("CA version 2") << caChineseSheet(3, 16, false) << "00" << "CB" << 2;
        QTest::newRow("CA version 2 with a pledge column") << caChineseSheet(3, 16, true) << "00" << "CB" << 2;
        QTest::newRow("GA version 3 with the pledge column") << gaChineseSheet(2, 16, true) << "00" << "GA" << 2;
        QTest::newRow("GA version 3 without the pledge column") << gaChineseSheet(2, 16, false) << "00" << "GA" << 2;
        QTest::newRow("GA version 2") << gaChineseSheet(3, 18, false) << "00" << "GB" << 2;
    }
    void chineseWorkbooks()
    {
        QFETCH(SheetRows, rows);
        QFETCH(QString, plate);
        QFETCH(QString, fileType);
        QFETCH(int, holders);
        m_config.belongsPlate = plate;
        if (plate == "04")
            m_config.currentStockCode = m_config.aShareCode = "600000";
        QVERIFY(writeSheet(path("register.xlsx"), rows));
        ScriptedPromptHandler prompts;
        RegisterImportFlow flow;
        fixtures::prepareImportFlow(flow);
        const int written = flow.importSingle(path("register.xlsx"));
        QVERIFY2(written == RegisterImportFlow::Written, qPrintable(flow.lastFailure));
        QVERIFY2(prompts.codes() == QStringList{"I0001"}, qPrintable(prompts.messages.value(0).text));
        QCOMPARE(fixtures::workText("SELECT currentAnalyzeDate || ' ' || fileType FROM analyzeFileTable"),
                 "2017-06-30 " + fileType);
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM holdingDetailTable"), QString::number(holders));
    }

    // A file that stores nothing names its cause, to the user (after the failure message) and
    // in the list of a several-files import, never only "名册未能写入".
    void refusalsNameTheirCause_data()
    {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<SheetRows>("rows"); // empty: an MC table without its closing rows
        QTest::addColumn<int>("cause");
        using R = RegisterImporter::Refusal;
        QTest::newRow("no header row") << "00" << "a.xlsx" << SheetRows{textRow("名册"), textRow("1|2|3")}
                                       << int(R::NoHeaderRow);
        QTest::newRow("unknown header texts") << "00" << "a.xlsx" << SheetRows{textRow("序号|甲|乙"), textRow("1|2|3")}
                                              << int(R::UnknownLayout);
        QTest::newRow("CA sheet without a date where either version keeps it")
            << "00" << "a.xlsx" << caChineseSheet(3, 17, false) << int(R::NoRegisterDate);
        QTest::newRow("CA sheet whose date is no date") << "00" << "a.xlsx" << caChineseSheet(3, 18, false, "待定")
                                                       << int(R::NoRegisterDate);
        QTest::newRow("t3 sheet with its date where a t2 title keeps it") << "04" << "a.xlsx" << t3ChineseSheet(12)
                                                                           << int(R::NoRegisterDate);
        QTest::newRow("s4 layout as a workbook") << "04" << "a.xlsx"
                                             << SheetRows{textRow("SJLX|HSTSJRQ|HSTMC|HSTGDDM|HSTTGDM|HSTCYSL|HSTCYBL|HSTGDXM|HSTGDQC|HSTCYRLB|HSTZJDM")}
                                             << int(R::NotImportable);
        QTest::newRow("MC table without its closing rows") << "00" << "a.dbf" << SheetRows() << int(R::NoSummaryRows);
    }
    void refusalsNameTheirCause()
    {
        QFETCH(QString, plate);
        QFETCH(QString, fileName);
        QFETCH(SheetRows, rows);
        QFETCH(int, cause);
        m_config.belongsPlate = plate;
        if (plate == "04")
            m_config.currentStockCode = m_config.aShareCode = "600000";
        if (rows.isEmpty()) {
            fixtures::RegisterOptions open;
            open.summary = false;
            QVERIFY(fixtures::writeDbfRegister(path(fileName), "MC", open));
        } else {
            QVERIFY(writeSheet(path(fileName), rows));
        }
        const QString why = RegisterImporter::refusalText(RegisterImporter::Refusal(cause));
        QVERIFY(!why.isEmpty());
        ScriptedPromptHandler prompts;
        RegisterImportFlow flow;
        fixtures::prepareImportFlow(flow);
        QCOMPARE(flow.importSingle(path(fileName)), int(RegisterImportFlow::NotWritten));
        QCOMPARE(int(flow.importer.refusal), cause);
        QCOMPARE(flow.lastFailure, why);
        QCOMPARE(prompts.codes(), QStringList{"I0002"});
        QCOMPARE(prompts.messages.first().text, getMessageText("I0002") + "\n" + why);
        QCOMPARE(analyzedDates(), 0);

        // Among several files the cause follows the name.
        QVERIFY(fixtures::writeDbfRegister(path("good.dbf"), plate == "04" ? "T2" : "CACB2"));
        prompts.clear();
        prompts.chooseNext(QStringList{path(fileName), path("good.dbf")});
        prompts.answerNext(PROMPT_OK);
        flow.on_btnImportFile_clicked();
        QCOMPARE(prompts.codes(), (QStringList{"Q0023", "E0040"}));
        QCOMPARE(prompts.messages.last().text, getMessageText("E0040") + "\n" + fileName + "（" + why + "）");
    }

    // A register may write its counts grouped, with blanks, with full-width commas or with zero
    // decimals, in number or text fields or a workbook's text cells: every family stores what it
    // stores of the same register written in plain digits, never a holding of 0.
    void countsStoredWhateverTheirForm_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("type"); // "N" or "C" fields, or "xlsx"
        QTest::addColumn<QString>("form");
        QTest::newRow("CA/CB, number fields, grouped") << "CACB" << "N" << "grouped";
        QTest::newRow("CA2/CB2, number fields, grouped") << "CACB2" << "N" << "grouped";
        QTest::newRow("CA2/CB2, text fields, full-width commas") << "CACB2" << "C" << "full-width";
        QTest::newRow("CA2/CB2 workbook, full-width commas") << "CACB2" << "xlsx" << "full-width";
        QTest::newRow("CAALL2, text fields, zero decimals") << "CACBALL2" << "C" << "decimals";
        QTest::newRow("GA/GB, number fields, blanks") << "GAGB" << "N" << "blanks";
        QTest::newRow("GA2/GB2, text fields, grouped") << "GAGB2" << "C" << "grouped";
        QTest::newRow("GA2/GB2 workbook, zero decimals") << "GAGB2" << "xlsx" << "decimals";
        QTest::newRow("MC, number fields, zero decimals") << "MC" << "N" << "decimals";
        QTest::newRow("MC2, text fields, blanks") << "MC2" << "C" << "blanks";
        QTest::newRow("NA, number fields, grouped") << "NA" << "N" << "grouped";
        QTest::newRow("NA2, text fields, full-width commas") << "NA2" << "C" << "full-width";
        QTest::newRow("s1, number fields, grouped") << "S1" << "N" << "grouped";
        QTest::newRow("s4, text fields, zero decimals") << "S4" << "C" << "decimals";
        QTest::newRow("s5, number fields, blanks") << "S5" << "N" << "blanks";
        QTest::newRow("s10, text fields, grouped") << "S10" << "C" << "grouped";
        QTest::newRow("t1, number fields, grouped") << "T1" << "N" << "grouped";
        QTest::newRow("t1 workbook, grouped") << "T1" << "xlsx" << "grouped";
        QTest::newRow("t2, text fields, full-width commas") << "T2" << "C" << "full-width";
        QTest::newRow("t3, number fields, zero decimals") << "T3" << "N" << "decimals";
        QTest::newRow("t5, text fields, grouped") << "T5" << "C" << "grouped";
    }
    void countsStoredWhateverTheirForm()
    {
        QFETCH(QString, key);
        QFETCH(QString, type);
        QFETCH(QString, form);
        useMarketOf(key);
        // The register stored into a fresh company: what its figures became.
        auto stored = [&](const QString &written) {
            m_company = std::make_unique<fixtures::ScratchCompany>();
            QTemporaryDir files;
            const QString path = files.filePath(type == "xlsx" ? "register.xlsx" : "register.dbf");
            if (!m_company->isOpen() || !writeWithCounts(path, key, type, written))
                return QString("<not written>");
            ScriptedPromptHandler prompts;
            RegisterImportFlow flow;
            fixtures::prepareImportFlow(flow);
            flow.askAnalyzeDate = [](QString &date, const QString &) {
                date = "2017-06-30";
                return true;
            };
            if (flow.importSingle(path) != RegisterImportFlow::Written)
                return "<not stored: " + prompts.messages.value(0).text + ">";
            const QString figures = storedFigures();
            m_company.reset(); // before the next one opens its connection
            return figures;
        };
        m_company.reset();
        const QString plain = stored("plain");
        QVERIFY2(plain.contains(QString::number(fixtures::fixtureHolding(1))), qPrintable(plain));
        QCOMPARE(stored(form), plain);
    }

    // A register whose summary gives no usable total (0, or none) is stored against the
    // company's registered capital, and the user is asked to confirm the date's totals.
    void registerWithoutItsTotal_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("column"); // where the summary keeps the total
        QTest::addColumn<QString>("total");
        QTest::newRow("CA2/CB2, a total of 0") << "CACB2" << "CGSL" << "0";
        QTest::newRow("MC, no total") << "MC" << "CGSL" << "";
        QTest::newRow("s4, a total of 0") << "S4" << "HSTCYSL" << "0";
        QTest::newRow("t1, no total") << "T1" << "ZQZSL" << "";
    }
    void registerWithoutItsTotal()
    {
        QFETCH(QString, key);
        QFETCH(QString, column);
        QFETCH(QString, total);
        useMarketOf(key);
        QVERIFY(fixtures::workRun("INSERT INTO systemBaseInfoTable (totalCount, totalBCount) VALUES (50000, 0)"));
        QVERIFY(writeEditedTable(path("register.dbf"), key, [&](QList<fixtures::DbfField> &, fixtures::RegisterRecords &r) {
            replaceValue(r, key, column, QString::number(fixtures::fixtureTotalShares(5)), total);
        }));
        ScriptedPromptHandler prompts;
        RegisterImportFlow flow;
        fixtures::prepareImportFlow(flow);
        QString confirmed;
        flow.editTotals = [&confirmed](const QString &date, int, bool confirm) {
            confirmed = date + (confirm ? " to confirm" : "");
            return true;
        };
        prompts.answerNext("I0039", PROMPT_OK);
        QCOMPARE(flow.importSingle(path("register.dbf")), int(RegisterImportFlow::Written));
        QCOMPARE(prompts.codes(), QStringList{"I0039"});
        QCOMPARE(confirmed, QString("2017-06-30 to confirm"));
        // The registered capital of 50,000 ten-thousand shares is the base of the date's ratios.
        QCOMPARE(fixtures::workText("SELECT totalCount FROM holdingTotalInfoTable"), QString("500000000"));
        const qint64 listed = fixtures::workText("SELECT SUM(CAST(totalCount AS INTEGER)) FROM holdingDetailTable").toLongLong();
        QVERIFY(listed > 0);
        QCOMPARE(fixtures::workText("SELECT bigHoldersHoldingRatio FROM holdingTotalInfoTable"),
                 ratioText(double(listed), 500000000.0));
    }

    // A register that is refused, or whose question is declined, leaves none of the rows it
    // read in memory until the next import.
    void refusedRegistersLeaveNoRows_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("ending");
        QTest::newRow("CA2: a holding that is no count in its fifth record")
            << "CACB2" << "register.dbf" << "no count";
        QTest::newRow("GA2: summary rows of two dates") << "GAGB2" << "register.dbf" << "two dates";
        QTest::newRow("MC workbook: the replace question declined") << "MC" << "register.xlsx" << "declined";
        QTest::newRow("NA: a holding that is no count in its fifth record") << "NA" << "register.dbf" << "no count";
        QTest::newRow("CA/CB: a total below its holdings") << "CACB" << "register.dbf" << "total below";
    }
    void refusedRegistersLeaveNoRows()
    {
        QFETCH(QString, key);
        QFETCH(QString, fileName);
        QFETCH(QString, ending);
        const QString file = path(fileName);
        const QStringList columns = fixtures::dbfLayout(key).columns();
        auto damage = [&](QList<fixtures::DbfField> &, fixtures::RegisterRecords &r) {
            if (ending == "no count")
                r.values[4][columns.indexOf(columns.contains("CGSL") ? "CGSL" : "TZZCGSL")] = "abc";
            else if (ending == "two dates")
                r.values[0][columns.indexOf("DHHM")] = "2017-06-29";
            else if (ending == "total below")
                replaceValue(r, key, "ZGS", QString::number(fixtures::fixtureTotalShares(5)), "1000");
        };
        QVERIFY(fileName.endsWith(".xlsx") ? fixtures::writeXlsxRegister(file, key) : writeEditedTable(file, key, damage));
        ScriptedPromptHandler prompts;
        RegisterImportFlow flow;
        fixtures::prepareImportFlow(flow);
        if (ending == "declined") {
            QCOMPARE(flow.importSingle(file), int(RegisterImportFlow::Written));
            prompts.answerNext(PROMPT_CANCEL);
        }
        const int r = flow.importSingle(file);
        QCOMPARE(r, int(ending == "declined" ? RegisterImportFlow::Declined : RegisterImportFlow::NotWritten));
        const RegisterImporter &imp = flow.importer;
        QVERIFY(imp.caRows.isEmpty() && imp.gaRows.isEmpty() && imp.mcRows.isEmpty() && imp.naRows.isEmpty());
    }

    // Workbooks of a few kilobytes that ask for a sheet far larger than any register: the
    // import refuses them (with the cause after the failure message, as for every register
    // that cannot be read) without spreading them out cell by cell, and stores nothing.
    void hostileWorkbooksRefused_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes"); // empty: the used range A1:XFD1048576
        QByteArray wide;
        for (int r = 1; r <= 131073; ++r) {
            const QByteArray n = QByteArray::number(r);
            wide += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>1</v></c><c r=\"IV" + n + "\"><v>1</v></c></row>";
        }
        QTest::newRow("cells at A1 and XFD1048576") << "a.xlsx" << QByteArray();
        QTest::newRow("the same in an archive") << "a.zip" << QByteArray();
        QTest::newRow("more cells than a register holds") << "a.xlsx" << sheetPackage(wide);
        QTest::newRow("a text longer than any cell")
            << "a.xlsx"
            << sheetPackage("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + QByteArray(3 << 20, 'x')
                            + "</t></is></c></row>");
    }
    void hostileWorkbooksRefused()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        const QString workbook = path("hostile.xlsx");
        if (bytes.isEmpty()) {
            Xlsx::Document doc;
            QVERIFY(doc.write(1, 1, QStringLiteral("序号")));
            QVERIFY(doc.write(Xlsx::kMaxRows, Xlsx::kMaxColumns, QStringLiteral("x")));
            QVERIFY(doc.saveAs(workbook));
            QVERIFY(QFileInfo(workbook).size() < 8 * 1024);
        } else {
            QFile f(workbook);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        }
        if (fileName.endsWith(".zip")) {
            QFile f(workbook);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(writeZip(path(fileName), {{"DQMC01_000001_20170630.xlsx", f.readAll()}}));
        } else {
            QVERIFY(QFile::rename(workbook, path(fileName)));
        }
        const QString before = fixtures::dumpDatabase(g_workDb);
        const QString why = RegisterImporter::refusalText(RegisterImporter::Refusal::SheetTooLarge);
        ScriptedPromptHandler prompts;
        RegisterImportFlow flow;
        fixtures::prepareImportFlow(flow);
        int r = -100;
        {
            testutil::AddressSpaceLimit limit(qint64(1) << 30);
            r = flow.importSingle(path(fileName));
        }
        QCOMPARE(r, int(RegisterImportFlow::NotWritten));
        QCOMPARE(flow.importer.refusal, RegisterImporter::Refusal::SheetTooLarge);
        QCOMPARE(prompts.codes(), QStringList{"I0002"});
        QCOMPARE(prompts.messages.first().text, getMessageText("I0002") + "\n" + why);
        QCOMPARE(withoutFolder(fixtures::dumpDatabase(g_workDb)), withoutFolder(before));
        QCOMPARE(analyzedDates(), 0);
    }

    // Controlling-holder marks when a date is imported again: the holders marked on that date
    // (here by the user, through the controlling-holder setting, for every date) keep their
    // marks while they still hold; a date imported for the first time takes the marks of the
    // date before it; when none of a date's marked holders is left, the rules for a new date
    // decide.
    void controllingMarksSurviveReimport()
    {
        auto writeRegister = [this](const QString &name, const QString &date, int holders) {
            fixtures::RegisterOptions o;
            o.date = date;
            o.holders = holders;
            return fixtures::writeDbfRegister(path(name), "CACB2", o);
        };
        auto marked = [](const QString &date) {
            return fixtures::workColumn("SELECT accountName FROM holdingDetailTable WHERE currentAnalyzeDate = '" + date
                                        + "' AND periodBigHoldingFlg IN (1, '1') ORDER BY accountName");
        };
        auto controllingCount = [](const QString &date) {
            return fixtures::workText("SELECT controllingHolderHoldingCount FROM holdingTotalInfoTable "
                                      "WHERE currentAnalyzeDate = ?", {date});
        };
        const QString june = "2017-06-30", september = "2017-09-30", december = "2017-12-31";
        QVERIFY(writeRegister("june.dbf", june, 5));
        QVERIFY(writeRegister("september.dbf", september, 5));
        QVERIFY(writeRegister("december.dbf", december, 5));
        QVERIFY(writeRegister("september-three.dbf", september, 3));
        ScriptedPromptHandler prompts;
        RegisterImportFlow flow;
        fixtures::prepareImportFlow(flow);
        QCOMPARE(flow.importSingle(path("june.dbf")), int(RegisterImportFlow::Written));
        QCOMPARE(flow.importSingle(path("september.dbf")), int(RegisterImportFlow::Written));
        QCOMPARE(marked(june), QStringList()); // nobody holds 30 percent

        // The user marks holders 2 and 4 (fixture indices 1 and 3) for every date.
        const QStringList chosen{fixtures::fixtureHolderName(1), fixtures::fixtureHolderName(3)};
        {
            dbactualholderset setting;
            QList<QCOM_ActualHolderItem *> holders = setting.selectActualHolderList(june);
            QCOMPARE(holders.size(), 5);
            for (QCOM_ActualHolderItem *h : holders)
                h->periodBigHoldingFlg = chosen.contains(h->accountName) ? "1" : "0";
            QVERIFY(setting.updatePeriodBigHoldingInfo(holders, setting.selectAnalyzeDateList(june, dbactualholderset::AllDates)));
            qDeleteAll(holders);
        }
        QStringList sortedChosen = chosen;
        sortedChosen.sort();
        QCOMPARE(marked(june), sortedChosen);
        QCOMPARE(marked(september), sortedChosen);
        const QString both = QString::number(fixtures::fixtureHolding(1) + fixtures::fixtureHolding(3));

        // The earliest date imported again: no date before it, yet its marks stay.
        prompts.clear();
        prompts.answerNext(PROMPT_OK); // replace the date
        QCOMPARE(flow.importSingle(path("june.dbf")), int(RegisterImportFlow::Written));
        QCOMPARE(prompts.messages.size(), 2); // the replace question, then done
        QCOMPARE(prompts.messages.first().text, getMessageText("Q0004", june, "CA"));
        QCOMPARE(prompts.codes().last(), QString("I0001"));
        QCOMPARE(marked(june), sortedChosen);
        QCOMPARE(controllingCount(june), both);
        QCOMPARE(marked(september), sortedChosen);

        // A new date carries the marks of the date before it.
        prompts.clear();
        QCOMPARE(flow.importSingle(path("december.dbf")), int(RegisterImportFlow::Written));
        QCOMPARE(marked(december), sortedChosen);
        QCOMPARE(controllingCount(december), both);

        // The user marks holder 5 alone on September. Imported again, September keeps its own
        // mark rather than taking June's.
        {
            dbactualholderset setting;
            QList<QCOM_ActualHolderItem *> holders = setting.selectActualHolderList(september);
            for (QCOM_ActualHolderItem *h : holders)
                h->periodBigHoldingFlg = h->accountName == fixtures::fixtureHolderName(4) ? "1" : "0";
            QVERIFY(setting.updatePeriodBigHoldingInfo(holders, {september}));
            qDeleteAll(holders);
        }
        prompts.clear();
        prompts.answerNext(PROMPT_OK);
        QCOMPARE(flow.importSingle(path("september.dbf")), int(RegisterImportFlow::Written));
        QCOMPARE(marked(september), QStringList{fixtures::fixtureHolderName(4)});
        QCOMPARE(controllingCount(september), QString::number(fixtures::fixtureHolding(4)));

        // Replaced by a register without holder 5: none of its own marks is left, so the date
        // takes June's marks of the holders still present (holder 2).
        prompts.clear();
        prompts.answerNext(PROMPT_OK);
        QCOMPARE(flow.importSingle(path("september-three.dbf")), int(RegisterImportFlow::Written));
        QCOMPARE(marked(september), QStringList{chosen.first()});
        QCOMPARE(controllingCount(september), QString::number(fixtures::fixtureHolding(1)));
        QCOMPARE(marked(june), sortedChosen);
        QCOMPARE(marked(december), sortedChosen);
    }

    // A reply of the online service that arrives while an import transaction is open waits for
    // the import to end and is then stored in its own transaction: an import that fails after
    // the reply came loses nothing of it.
    void serviceReplyDuringFailedImport_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("rows");
        QTest::newRow("stock prices") << "prices" << "holderStockCostInfoTable" << 1;
        QTest::newRow("margin figures") << "margin" << "tradMtMarginTable" << 1;
        QTest::newRow("share changes") << "shares" << "sharesChangeTable" << 4;
        QTest::newRow("fund products") << "funds" << "fundProductInfoTable" << 1;
    }
    void serviceReplyDuringFailedImport()
    {
        QFETCH(QString, client);
        QFETCH(QString, table);
        QFETCH(int, rows);
        emulator::ServiceEmulator service;
        QVERIFY(service.loadFixtures());
        QVERIFY(service.listen(0));
        m_config.cloudApiUrl = service.cloudUrl();
        m_config.companyCode = m_config.currentStockCode = m_config.aShareCode = "600999";
        m_config.bShareCode.clear();
        // Stored before the import: a register date of the service's demo company (whose prices
        // and margin figures are missing) and a fund among the holders.
        QVERIFY(fixtures::workRun("INSERT INTO analyzeFileTable (currentAnalyzeDate, stockCode, fileType) "
                                  "VALUES ('2019-03-29', '600999', 't1')"));
        QVERIFY(fixtures::workRun("INSERT INTO holderInfoTable (certificateId, accountName, holderId) "
                                  "VALUES ('c1', '华夏成长证券投资基金1号', 900000)"));
        // The import fails at its end: the file row of the register cannot be written.
        QVERIFY(fixtures::workRun("CREATE TRIGGER refuseFileRows BEFORE INSERT ON analyzeFileTable "
                                  "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        QVERIFY(fixtures::writeDbfRegister(path("a.dbf"), "CACB2"));

        LumoStockPriceHttp prices;
        LumoTradMtMarginData margin;
        LumoSharesChangeEvent shares;
        dbFundProductInfoTable fundTable;
        LumoFundProduct funds;
        funds.setFundProductInfoTable(&fundTable);
        QSignalSpy fundsAnswered(&funds, &LumoFundProduct::saveFundProductFinishedSignal);
        QCOMPARE(pendingServiceWriteCount(), 0);

        ScriptedPromptHandler prompts;
        RegisterImportFlow flow;
        fixtures::prepareImportFlow(flow);
        bool sent = false, duringImport = false, answered = false;
        connect(&flow, &RegisterImportFlow::progressValue, this, [&](int row) {
            if (sent || row <= 0)
                return;
            sent = true;
            duringImport = dbHolderDataManage::ImportScope::anyOpen();
            // Answered: its write waits, or (were it let through) its rows are there.
            const int waiting = pendingServiceWriteCount();
            std::function<bool()> replied = [&] {
                return pendingServiceWriteCount() > waiting || fixtures::workText("SELECT COUNT(*) FROM " + table).toInt() > 0;
            };
            if (client == "prices") {
                prices.sendGetStockPriceInfoRequest();
            } else if (client == "margin") {
                margin.sendGetTradMtMarginData();
            } else if (client == "shares") {
                shares.sendGetSharesChangeEvent();
            } else {
                QCOM_FundProductInfo fund;
                fund.holderId = "900000";
                fund.accountName = "华夏成长证券投资基金1号";
                funds.sendGetFundProductInfo({&fund}, false);
                replied = [&] { return fundsAnswered.count() > 0; };
            }
            answered = testutil::waitFor(replied, 10000);
        });
        QCOMPARE(flow.importSingle(path("a.dbf")), int(RegisterImportFlow::NotWritten));
        QVERIFY(sent);
        QVERIFY(duringImport);
        QVERIFY(answered);
        QCOMPARE(prompts.codes(), QStringList{"I0002"});
        // The register is gone, the reply is stored.
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM holdingDetailTable"), QString("0"));
        QCOMPARE(analyzedDates(), 1);
        QCOMPARE(pendingServiceWriteCount(), 0);
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM " + table).toInt(), rows);
    }
    // A register that brings many more rows than its tables hold sets their secondary indexes
    // aside while its rows go in and builds them again inside its transaction: after a stored
    // register, one refused while the indexes are aside and one refused at its very end, the
    // indexes are the ones before.
    void deferredIndexes_data()
    {
        QTest::addColumn<QString>("refusal"); // a trigger that fails the import, or none
        QTest::newRow("stored") << QString();
        QTest::newRow("refused amid the rows")
            << "CREATE TRIGGER refuseRows BEFORE INSERT ON holdingDetailTable "
               "WHEN (SELECT COUNT(*) FROM holdingDetailTable) >= 2 BEGIN SELECT RAISE(ABORT, 'disk full'); END";
        QTest::newRow("refused at the end") << "CREATE TRIGGER refuseFileRows BEFORE INSERT ON analyzeFileTable "
                                               "BEGIN SELECT RAISE(ABORT, 'disk full'); END";
    }
    void deferredIndexes()
    {
        QFETCH(QString, refusal);
        const bool refused = !refusal.isEmpty();
        const QString indexSql = "SELECT group_concat(name || ':' || sql, '\n') FROM (SELECT name, sql FROM sqlite_master "
                                 "WHERE type = 'index' AND sql IS NOT NULL AND tbl_name IN ('holderInfoTable', "
                                 "'holdingDetailTable', 'holderTypeTable') ORDER BY name)";
        const QString before = fixtures::workText(indexSql);
        QVERIFY(before.contains("idx_holdingDetailTable_stockCode_date_count"));
        if (refused)
            QVERIFY(fixtures::workRun(refusal));
        QVERIFY(fixtures::writeDbfRegister(path("a.dbf"), "CACB2"));
        const int kept = dbHolderDataManage::indexDeferralMinRows;
        dbHolderDataManage::indexDeferralMinRows = 1;
        ScriptedPromptHandler prompts;
        RegisterImportFlow flow;
        fixtures::prepareImportFlow(flow);
        QString during;
        connect(&flow, &RegisterImportFlow::progressValue, this, [&](int value) {
            // The first value of the writing comes from the row loop, between two statements.
            if (during.isNull() && value >= ImportProgress::kReadEnd && value < ImportProgress::kWriteEnd)
                during = fixtures::workText(indexSql);
        });
        const int r = flow.importSingle(path("a.dbf"));
        dbHolderDataManage::indexDeferralMinRows = kept;
        QCOMPARE(r, int(refused ? RegisterImportFlow::NotWritten : RegisterImportFlow::Written));
        QVERIFY(!during.isNull());
        QVERIFY(!during.contains("idx_holdingDetailTable_stockCode_date_count"));
        QVERIFY(during.contains("index_holdingDetailTable_stockCode_holderId_Date")); // led by holderId
        QCOMPARE(fixtures::workText(indexSql), before);
        QCOMPARE(fixtures::workText("PRAGMA integrity_check"), QString("ok"));
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM holdingDetailTable").toInt() > 0, !refused);
    }

    // The progress bar of an import moves through the reading, the writing and the finishing,
    // never back, at least every second, and with few repaints: a simulated import on a clock
    // of its own (records per read step, milliseconds per step).
    void progressThrottle_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("readMsPerStep");   // per 1,024 records
        QTest::addColumn<int>("writeMsPerStep");  // per 256 rows
        QTest::addColumn<int>("finishMs");        // one long statement
        QTest::addColumn<int>("tickMs");          // between two finishing ticks
        QTest::addColumn<bool>("readSteps");      // the reading shows steps
        QTest::newRow("a million rows") << 1000000 << 3 << 8 << 6000 << 5 << true;
        QTest::newRow("a million rows, slow machine") << 1000000 << 12 << 30 << 20000 << 40 << true;
        QTest::newRow("a small register") << 5000 << 1 << 2 << 50 << 5 << false;
    }
    void progressThrottle()
    {
        QFETCH(int, records);
        QFETCH(int, readMsPerStep);
        QFETCH(int, writeMsPerStep);
        QFETCH(int, finishMs);
        QFETCH(int, tickMs);
        QFETCH(bool, readSteps);
        qint64 now = 1000;
        QVector<QPair<qint64, int>> shown;
        ImportProgress progress([&now] { return now; }, [&](int v) { shown.append({now, v}); });
        progress.start();
        for (int i = 0; i < records; i += 1024, now += readMsPerStep)
            progress.reading(i, records);
        for (int row = 1; row <= records; row += 256, now += writeMsPerStep)
            progress.writing(row, records);
        progress.writing(records, records);
        const qint64 finishEnd = now + finishMs;
        for (; now < finishEnd; now += tickMs)
            progress.finishing();

        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.first().second, 0);
        bool readShown = false, writeShown = false, finishShown = false;
        qint64 longestGap = 0;
        for (int i = 1; i < shown.size(); ++i) {
            QVERIFY2(shown[i].second > shown[i - 1].second, "the bar never stands still or goes back on a repaint");
            longestGap = qMax(longestGap, shown[i].first - shown[i - 1].first);
            readShown |= shown[i].second < ImportProgress::kReadEnd;
            writeShown |= shown[i].second >= ImportProgress::kReadEnd && shown[i].second < ImportProgress::kWriteEnd;
            finishShown |= shown[i].second >= ImportProgress::kWriteEnd;
        }
        QCOMPARE(readShown, readSteps);
        QVERIFY(writeShown);
        QVERIFY(finishShown);
        QVERIFY(shown.last().second < ImportProgress::kRange);
        // Moves at least every second until the end of the finishing.
        longestGap = qMax(longestGap, finishEnd - shown.last().first);
        QVERIFY2(longestGap <= 1000, qPrintable(QString::number(longestGap)));
        // At most one repaint per throttle interval, and one per phase start.
        QVERIFY(shown.size() <= (now - 1000) / ImportProgress::kMinIntervalMs + 4);
    }
};

LUMO_TEST_GUILESS_MAIN(TestImportFlow)
#include "tst_importflow.moc"
