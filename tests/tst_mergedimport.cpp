// The merged import of an ordinary-account register with the credit-account register of the
// same date: both markets end to end into a company database (dBASE, workbook and archive
// files), the limit of plain holders kept, refused pairs that leave the database untouched,
// a failing side that rolls the other one back, a second attempt that forgets the first
// file's code, name and date, and the data-management page opening the dialog.
#include "fixtures/companydb.h"
#include "fixtures/dbfwriter.h"
#include "fixtures/registerfixtures.h"
#include "fixtures/xlsxfixtures.h"
#include "testutil/layoutchecks.h"
#include "testutil/lookchecks.h"
#include "testutil/testutil.h"

#include "DBSrc/dbholderdatamanage.h"
#include "app/dialogrunner.h"
#include "common/AppConfig.h"
#include "common/LongWork.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/datamanage/holderaccountimporthbpopform.h"
#include "forms/datamanage/holderdatamanage.h"
#include "framer/longworkwindows.h"
#include "import/holderaccountmerge.h"
#include "import/layoutcatalogue.h"
#include "import/registerimportflow.h"
#include "platform/xlsx/xlsxdocument.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>
#include <memory>

// Declared at global scope, because the same declaration inside the unnamed namespace below would
// name another function with internal linkage, and the call in initTestCase() would find no
// definition.
void lumoInitResources();

namespace {

using Record = QHash<QString, QString>;

// A register as the fixtures describe it: rows keyed by column name, so a builder names just the
// columns it fills. The writers below put the values into the layout's column order.
struct RegisterFile
{
    QString layout; // fixture layout key: "MC", "MC2", "NA", "NA2", "T1", "T5"
    // Kept in file order, which matters: the place of the summary records (opening or closing the
    // file) is part of what the import checks.
    QList<Record> records;
};

enum class Form { Dbf, Xlsx, Zip };

// Lays each record out in the layout's column order. A column the record does not name becomes an
// empty string, and a key that the layout does not know is silently left out, so a misspelt column
// name in a builder shows up as an empty field and not as an error.
QByteArray dbfBytes(const RegisterFile &f)
{
    const fixtures::RegisterLayout &layout = fixtures::dbfLayout(f.layout);
    fixtures::DbfWriter writer(layout.fields);
    for (const Record &r : f.records) {
        QStringList values;
        for (const QString &c : layout.columns())
            values << r.value(c);
        writer.addRecord(values);
    }
    return writer.toBytes();
}

// Writes the register as a dBASE table, a workbook (the column names as header row) or an
// archive holding the dBASE table; returns the path.
QString writeRegister(const QString &dir, const QString &name, const RegisterFile &f, Form form)
{
    // Row 1 takes the column names, so record 0 goes to row 2 and record r to row r + 2; columns
    // count from 1 as well. Empty values are not written, which leaves those cells missing, as
    // opposed to the dBASE form, where the field is there but blank.
    if (form == Form::Xlsx) {
        const QString path = dir + "/" + name + ".xlsx";
        const QStringList columns = fixtures::dbfLayout(f.layout).columns();
        Xlsx::Document doc;
        for (int c = 0; c < columns.size(); ++c)
            doc.write(1, c + 1, columns[c]);
        for (int r = 0; r < f.records.size(); ++r)
            for (int c = 0; c < columns.size(); ++c)
                if (!f.records[r].value(columns[c]).isEmpty())
                    doc.write(r + 2, c + 1, f.records[r].value(columns[c]));
        // A workbook that could not be saved gives an empty path. The import then treats the file
        // as not named, so the test fails at its first comparison.
        return doc.saveAs(path) ? path : QString();
    }
    // The archive carries the outer name with .zip, the table inside it keeps name + ".dbf": "na"
    // gives na.zip holding na.dbf.
    QString path = dir + "/" + name + (form == Form::Zip ? ".zip" : ".dbf");
    QFile file(path);
    const QByteArray bytes =
        form == Form::Zip ? testutil::makeZip({{name + ".dbf", dbfBytes(f)}}) : dbfBytes(f);
    // A short write counts as a failure like a file that does not open, and both return an empty
    // path. The file is closed when the local QFile goes out of scope, so the caller gets the path
    // of a complete file.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
}

// One row of an ordinary register. Shares are text because they go into the record unchanged,
// which lets a case pass "-3000". The remark reaches t1File() alone; mcFile() does not read it,
// since the Shenzhen mark stands in front of the name.
struct Holder
{
    QString account, name, id, shares, remark;
};
// One row of a credit register. Collateral is the securities company's account in the ordinary
// register under which the holding is kept; account is the holder's own credit account. The id
// ties the row to a holder of the ordinary register.
struct Credit
{
    QString collateral, name, id, account, shares;
};

const QString kDate = "2017-06-30";
const QString kTotal = "1000000";

// A Shenzhen ordinary register: MC ends with its "0" and "-1" records, MC2 opens with "0".
RegisterFile mcFile(int generation, const QList<Holder> &holders, const QString &date = kDate,
                    bool withClosingRow = true, const QString &total = kTotal)
{
    // The two generations name the holder's name and id columns differently. The local variables
    // name and id hold the column names, not values, and serve as keys in the records below.
    RegisterFile f{generation == 1 ? "MC" : "MC2", {}};
    const QString name = generation == 1 ? "GDMC" : "ZQZHMC";
    const QString id = generation == 1 ? "ZJHM" : "ZJDM";
    // MC2 packs into one opening record what MC spreads over two closing ones, and in other
    // columns: 120 stands in YMTH here but in DJGS there, 300000 in DJGS here but in CGSL of the
    // "-1" record there, and 12 in ZQZH here but in DJGS there.
    if (generation == 2)
        f.records << Record{{"XH", "0"}, {name, "总股数、总户数"}, {"CGSL", total}, {"YMTH", "120"},
                            {"DJGS", "300000"}, {"ZQZH", "12"}, {"DHHM", date}};
    // Holders are numbered from 1, which leaves "0" and "-1" in XH free to mark the summary
    // records.
    for (int i = 0; i < holders.size(); ++i)
        f.records << Record{{"XH", QString::number(i + 1)}, {"ZQZH", holders[i].account}, {name, holders[i].name},
                            {id, holders[i].id}, {"CGSL", holders[i].shares}, {"CGBL", "1.00"},
                            {"TXDZ", "广东省深圳市福田区"}, {"DJGS", "0"}};
    if (generation == 1) {
        f.records << Record{{"XH", "0"}, {name, "总股数、总户数"}, {"CGSL", total}, {"DJGS", "120"}, {"DHHM", date},
                            {"YZBM", "518000"}};
        // Without this record the file ends on its "0" record; refusedPairs() uses that as a
        // register cut short and expects E0057.
        if (withClosingRow)
            f.records << Record{{"XH", "-1"}, {name, "机构总股数、机构总户数"}, {"CGSL", "300000"}, {"DJGS", "12"},
                                {"DHHM", date}};
    }
    return f;
}

// A Shenzhen credit register, opening with its "0" record (the date in TZZDHHM, NA2: TXDZ).
RegisterFile naFile(int generation, const QList<Credit> &credits, const QString &date = kDate)
{
    // The 1100 of the opening record is the sum of the two standard credit rows, 700 + 400. It
    // does not follow the credits passed in: plainRowLimit() writes one row of 50 under the same
    // 1100 and still expects the pair to be accepted.
    RegisterFile f{generation == 1 ? "NA" : "NA2", {}};
    if (generation == 1)
        f.records << Record{{"XH", "0"}, {"TZZXYZHMC", "合计"}, {"TZZCGSL", "1100"}, {"TZZDHHM", date}};
    else
        f.records << Record{{"XH", "0"}, {"XYZQMC", "合计"}, {"CGSL", "1100"}, {"TXDZ", date}};
    // NA repeats the date in its holder rows, NA2 has it in the opening record alone. An NA file
    // without its opening record therefore still carries dates, and is nevertheless expected to be
    // refused as incomplete.
    for (int i = 0; i < credits.size(); ++i) {
        const Credit &c = credits[i];
        if (generation == 1)
            f.records << Record{{"XH", QString::number(i + 1)}, {"TZZXYZH", c.account}, {"TZZXYZHMC", c.name},
                                {"QSXYZH", c.collateral}, {"QSXYZHMC", "某证券客户信用交易担保证券账户"},
                                {"TZZZJHM", c.id}, {"TZZCGSL", c.shares}, {"TZZCGBL", "0.10"}, {"TZZDHHM", date}};
        else
            f.records << Record{{"XH", QString::number(i + 1)}, {"XYZQZH", c.account}, {"XYZQMC", c.name},
                                {"HZZQZH", c.collateral}, {"XYZHZJDM", c.id}, {"CGSL", c.shares}};
    }
    return f;
}

// Records are told apart by SJLX and not by their place: 801 is a holder, 802 the totals. The last
// record, 899, carries a name and 99,999,999 shares that must not reach the database; the exact
// comparison of the stored holdings would show it as an extra name.
RegisterFile t1File(const QList<Holder> &holders, const QString &date8 = "20170630",
                    const QString &code = "600000", const QString &total = kTotal)
{
    RegisterFile f{"T1", {}};
    for (int i = 0; i < holders.size(); ++i)
        f.records << Record{{"SJLX", "801"}, {"XH", QString::number(i + 1)}, {"ZQDM", code}, {"ZQJC", "示例股份"},
                            {"QYDJR", date8},  {"CYRMC", holders[i].name}, {"ZQZHHM", holders[i].account},
                            {"ZJHM", holders[i].id}, {"CYSL", holders[i].shares}, {"CYBL", "1.00"},
                            {"CYRLB", "PSN"}, {"BZ", holders[i].remark}};
    f.records << Record{{"SJLX", "802"}, {"ZQDM", code}, {"ZQJC", "示例股份"}, {"QYDJR", date8},
                        {"ZQZSL", total},  {"QZGRCYHJ", "700000"}, {"JGCYHJ", "300000"}, {"ZHS", "120"},
                        {"QZGRHSHJ", "108"}, {"JGHSHJ", "12"}};
    f.records << Record{{"SJLX", "899"}, {"CYRMC", "不是股东"}, {"CYSL", "99999999"}};
    return f;
}

// Every record written here carries the date as eight digits, the 802 record too, so a case
// changes the date of the whole file with one argument. The 1100 of that last record is 700 + 400,
// the two rows of shCredits().
RegisterFile t5File(const QList<Credit> &credits, const QString &date8 = "20170630")
{
    RegisterFile f{"T5", {}};
    for (int i = 0; i < credits.size(); ++i)
        f.records << Record{{"SJLX", "801"}, {"XH", QString::number(i + 1)}, {"ZQDM", "600000"}, {"ZQJC", "示例股份"},
                            {"QYDJR", date8}, {"ZQZJDBZH", credits[i].collateral},
                            {"ZQZJDBZHMC", "某证券客户信用交易担保证券账户"}, {"TZZQDBZHMC", credits[i].name},
                            {"TZZQDBZH", credits[i].account}, {"ZQMX", credits[i].shares}, {"ZJHM", credits[i].id},
                            {"TZZLB", "PSN"}};
    f.records << Record{{"SJLX", "802"}, {"ZQDM", "600000"}, {"QYDJR", date8}, {"ZQMX", "1100"}};
    return f;
}

// Takes the register by value, so the caller's copy keeps its record. The list must not be empty,
// as removeFirst() requires an element; a register from naFile() has at least its opening record.
RegisterFile withoutFirstRecord(RegisterFile f)
{
    f.records.removeFirst();
    return f;
}

// The Shenzhen pair of every end-to-end case: a plain holder, a marked holder with a credit
// row, one holder with two accounts, a securities company's collateral account (dropped),
// and a holder who holds through the credit account only.
QList<Holder> szHolders(int generation)
{
    const QString mark = "# ";
    // 李娜 appears twice under ID3, with another row between, so folding must go by holder and not
    // by neighbouring rows: 1000 + 500 = 1500 with the accounts joined as "0003/0004". Account
    // 0009 is the collateral account of both credit rows, and its 9000 shares must vanish or they
    // would be counted twice. The "# " and "* " in front of names must be gone from the stored
    // names.
    return {{"0001", "张伟", "ID1", "5000", ""},
            {"0002", mark + "王芳", "ID2", "3000", ""},
            {"0003", "李娜", "ID3", "1000", ""},
            {"0009", "某证券客户信用交易担保证券账户", "ORG9", "9000", ""},
            {"0004", "李娜", "ID3", "500", ""},
            {"0005", generation == 1 ? "* 刘洋" : "刘洋", "ID5", "800", ""},
            {"0006", mark + "孙七", "ID6", "600", ""}}; // marked, but without a credit row
}
QList<Credit> szCredits()
{
    // Both rows hang on collateral account 0009. ID2 finds the marked holder 0002 and gives 3000 +
    // 700 = 3700. ID4 has no ordinary row, so 赵六 becomes a holder of his own with 0 ordinary and
    // 400 credit shares.
    return {{"0009", "# 王芳", "ID2", "0600002", "700"}, {"0009", "赵六", "ID4", "0600004", "400"}};
}

QList<Holder> shHolders()
{
    // The same situation as in Shenzhen, but the mark stands in the remark column (BZ) and the
    // names are plain. There is no counterpart to the "* " name, so five holders come out of the
    // merge and not six.
    return {{"A001", "张伟", "ID1", "5000", ""},
            {"A002", "王芳", "ID2", "3000", "#"},
            {"A003", "李娜", "ID3", "1000", ""},
            {"A009", "某证券客户信用交易担保证券账户", "ORG9", "9000", ""},
            {"A004", "李娜", "ID3", "500", ""},
            {"A006", "孙七", "ID6", "600", "#"}}; // marked, but without a credit row
}
QList<Credit> shCredits()
{
    // The names carry no "# " here. A009 is the collateral account that shHolders() lists with
    // 9000 shares, so that row has to drop out.
    return {{"A009", "王芳", "ID2", "E002", "700"}, {"A009", "赵六", "ID4", "E004", "400"}};
}

// The stored holdings of the date: account name -> "general|credit|total|general account".
QMap<QString, QString> storedHoldings(const QString &date = kDate)
{
    // A map makes the comparison independent of the order in which rows come back. It also keeps
    // one entry per name, so the fixtures give different holders different names; two rows of 李娜
    // would overwrite one another instead of adding up.
    QMap<QString, QString> out;
    QSqlQuery q(g_workDb);
    q.prepare("SELECT accountName, generalHoldingCount, creditHoldingCount, totalCount, generalAccount "
              "FROM holdingDetailTable WHERE currentAnalyzeDate = ?");
    q.addBindValue(date);
    // A failing query comes back as an entry of its own, so the comparison prints the database's
    // message instead of an unexplained empty map.
    if (!q.exec())
        return {{"<error>", q.lastError().text()}};
    while (q.next())
        out.insert(q.value(0).toString(), QStringList{q.value(1).toString(), q.value(2).toString(),
                                                      q.value(3).toString(), q.value(4).toString()}
                                              .join('|'));
    return out;
}

QStringList storedFileTypes()
{
    QStringList out;
    QSqlQuery q(g_workDb);
    // Gives entries such as "HB:2017-06-30". The sort by type fixes the order the tests compare
    // against: HB comes before both NA and t5.
    if (q.exec("SELECT fileType || ':' || currentAnalyzeDate FROM analyzeFileTable ORDER BY fileType"))
        while (q.next())
            out << q.value(0).toString();
    return out;
}

// The prompts' script, noting for each message whether a long work still ran and the pointer was
// the busy one when it came.
class WorkPrompts : public ScriptedPromptHandler
{
public:
    QStringList shownInWork;
    int showMessage(const PromptRequest &request) override
    {
        // overrideCursor() is null while no override is set, so it is tested before its shape is
        // read.
        const bool busy = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        // Noted before the scripted answer is given, thus at the moment a real box would appear.
        // Either sign alone is enough: a work still running or a busy pointer left behind.
        if (longwork::running() || busy)
            shownInWork << request.code;
        return ScriptedPromptHandler::showMessage(request);
    }
};

} // namespace

// Lets QtTest carry a Form in a data column and hand it back through QFETCH. The macro specialises
// a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Form)

class TestMergedImport : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    // The program reads its settings through g_appConfig, which initTestCase() points at this
    // member once. Tests change the member in place, and the pointer stays valid for the whole
    // run.
    AppConfig m_config;

    // Valid between init() and cleanup() only, as the company behind it is created and dropped
    // around each test.
    QString dir() const { return m_company->path(); }

    // "04" selects Shanghai with stock 600000, the code that t1File() and t5File() write by
    // default; any other plate gets 000001. Current code and A share code are set together, so the
    // A share is the stock being worked on.
    void useMarket(const QString &plate)
    {
        m_config.belongsPlate = plate;
        m_config.currentStockCode = m_config.aShareCode = plate == "04" ? "600000" : "000001";
    }

    // Reads and merges the pair, then stores it as the page does.
    int mergeAndStore(HolderAccountMerge &merge, const QString &ordinary, const QString &credit)
    {
        // -1 keeps a pair refused while reading or merging apart from the result of the store,
        // where these tests expect 1 for a stored pair and 0 for one that was refused or rolled
        // back.
        if (!merge.run(ordinary, credit))
            return -1;
        // A new flow for each call, so no state of an earlier import can influence the next one.
        // The merge object belongs to the caller, who can look at its lists afterwards.
        RegisterImportFlow flow;
        flow.importer.setBaseDir(testutil::stageDir());
        flow.loadContext();
        return flow.importMerged(merge);
    }

private slots:
    void initTestCase()
    {
        lumoInitResources();
        g_appConfig = &m_config;
        // QtTest runs initTestCase() before the data functions, and refusedPairs_data() already
        // asks for a message text, so the catalogue has to be set here.
        setMessageCatalogPath(testutil::stageDir() + "/msg.ini");
        QDir::setCurrent(testutil::stageDir()); // where the program finds its layout catalogue
    }

    void init()
    {
        // Undoes what the previous test set, such as the limit of 3 holders in rowLimit(). It has
        // to come before the assignments below, which it would wipe out otherwise.
        m_config = AppConfig();
        m_config.currentStockName = "测试公司";
        m_config.shareStructure = "0";
        useMarket("00");
        // Each test gets an empty company of its own, which is why some queries can count rows
        // without naming a date.
        m_company = std::make_unique<fixtures::ScratchCompany>();
        QVERIFY2(m_company->isOpen(), qPrintable(m_company->error()));
    }

    void cleanup()
    {
        // Dropped here and not left to the next init(): make_unique() would build the new company
        // first, and the assignment would destroy the old one only after that, so two would exist
        // for a moment.
        m_company.reset();
    }

    void shenzhenEndToEnd_data()
    {
        QTest::addColumn<int>("generation");
        QTest::addColumn<Form>("ordinaryForm");
        QTest::addColumn<Form>("creditForm");
        QTest::addColumn<QString>("creditDate");
        QTest::newRow("MC and NA tables") << 1 << Form::Dbf << Form::Dbf << kDate;
        QTest::newRow("MC2 and NA2 tables") << 2 << Form::Dbf << Form::Dbf << kDate;
        QTest::newRow("MC workbook, NA archive") << 1 << Form::Xlsx << Form::Zip << kDate;
        QTest::newRow("MC2 archive, NA2 workbook") << 2 << Form::Zip << Form::Xlsx << kDate;
        // The ordinary file says 2017-06-30 and the credit file 20170630. The dates must be
        // compared as days and not as text, and the credit register must still be stored under the
        // dashed form.
        QTest::newRow("the same day written as eight digits") << 1 << Form::Dbf << Form::Dbf << "20170630";
    }
    void shenzhenEndToEnd()
    {
        QFETCH(int, generation);
        QFETCH(Form, ordinaryForm);
        QFETCH(Form, creditForm);
        QFETCH(QString, creditDate);
        const QString ordinary = writeRegister(dir(), "mc", mcFile(generation, szHolders(generation)), ordinaryForm);
        const QString credit = writeRegister(dir(), "na", naFile(generation, szCredits(), creditDate), creditForm);
        ScriptedPromptHandler prompts;
        // The argument selects the market: 0 for MC with NA, 4 for t1 with t5.
        HolderAccountMerge merge(0);
        QCOMPARE(mergeAndStore(merge, ordinary, credit), 1);
        QCOMPARE(prompts.codes(), QStringList{"I0001"});
        QCOMPARE(merge.getGenFileKind(), generation);
        // The rebuilt summary rows close the merged list: MC two, MC2 one.
        const QList<QCOM_MCFileItem *> merged = merge.getMergedMCList();
        // The merged list ends with its summary rows even for MC2, whose file opens with one. MC
        // therefore ends on "-1" with the total in the row before it, at size - 2; MC2 ends on
        // "0", which holds the total itself, at size - 1.
        QCOMPARE(merged.last()->XH, generation == 1 ? QString("-1") : QString("0"));
        QCOMPARE(merged[merged.size() - (generation == 1 ? 2 : 1)]->CGSL, kTotal);

        // Seven ordinary and two credit rows become six holders: the collateral account drops out,
        // 李娜's two rows become one, one credit row joins 王芳 and the other becomes 赵六, whose
        // ordinary account stays empty.
        const QMap<QString, QString> expected = {
            {"张伟", "5000|0|5000|0001"},
            {"王芳", "3000|700|3700|0002"},
            {"李娜", "1500|0|1500|0003/0004"},
            {"刘洋", "800|0|800|0005"},
            {"孙七", "600|0|600|0006"},
            {"赵六", "0|400|400|"},
        };
        QCOMPARE(storedHoldings(), expected);
        // The merged register is recorded as HB and the credit register beside it as NA, for the
        // second generation too.
        QCOMPARE(storedFileTypes(), (QStringList{"HB:" + kDate, "NA:" + kDate}));
        // The credit rows are also stored by themselves, so both are there although one was folded
        // into an ordinary holder.
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM creditDetailTable WHERE currentAnalyzeDate = ?", {kDate}),
                 QString("2"));
    }

    void shanghaiEndToEnd_data()
    {
        QTest::addColumn<Form>("ordinaryForm");
        QTest::addColumn<Form>("creditForm");
        QTest::newRow("t1 and t5 tables") << Form::Dbf << Form::Dbf;
        QTest::newRow("t1 workbook, t5 archive") << Form::Xlsx << Form::Zip;
    }
    void shanghaiEndToEnd()
    {
        QFETCH(Form, ordinaryForm);
        QFETCH(Form, creditForm);
        useMarket("04");
        const QString ordinary = writeRegister(dir(), "t1", t1File(shHolders()), ordinaryForm);
        const QString credit = writeRegister(dir(), "t5", t5File(shCredits()), creditForm);
        ScriptedPromptHandler prompts;
        HolderAccountMerge merge(4);
        QCOMPARE(mergeAndStore(merge, ordinary, credit), 1);
        QCOMPARE(prompts.codes(), QStringList{"I0001"});
        // The files write 20170630; the merge reports the dashed form, which is also the key of
        // the stored rows.
        QCOMPARE(merge.getAnalyzeDate(), kDate);
        // The file ends on its 899 record, so an 802 at the end of the merged list shows that the
        // foreign record was left out.
        QCOMPARE(merge.getMergedT1List().last()->SJLX, QString("802"));
        // The credit rows, larger holdings first.
        QCOMPARE(merge.getT5List().first()->ZQMX, QString("700"));
        const QMap<QString, QString> expected = {
            {"张伟", "5000|0|5000|A001"},
            {"王芳", "3000|700|3700|A002"},
            {"李娜", "1500|0|1500|A003/A004"},
            {"孙七", "600|0|600|A006"},
            {"赵六", "0|400|400|"},
        };
        QCOMPARE(storedHoldings(), expected);
        QCOMPARE(storedFileTypes(), (QStringList{"HB:" + kDate, "t5:" + kDate}));
        // The stored total is the 1,000,000 of the 802 record, not the sum of the rows, which is
        // far smaller.
        QCOMPARE(fixtures::workText("SELECT totalCount FROM holdingTotalInfoTable WHERE currentAnalyzeDate = ?",
                                    {kDate}),
                 kTotal);
    }

    // The row limit (AppConfig::maxHolderCount) through the page's merged import: the first N
    // holders of the merged list are stored, the totals stay those of the whole register.
    void rowLimit_data()
    {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<int>("generation");
        QTest::newRow("MC and NA") << "00" << 1;
        QTest::newRow("MC2 and NA2") << "00" << 2;
        QTest::newRow("t1 and t5") << "04" << 0;
    }
    void rowLimit()
    {
        QFETCH(QString, plate);
        QFETCH(int, generation);
        useMarket(plate);
        const bool shanghai = plate == "04";
        const QString ordinary = shanghai ? writeRegister(dir(), "t1", t1File(shHolders()), Form::Dbf)
                                          : writeRegister(dir(), "mc", mcFile(generation, szHolders(generation)), Form::Dbf);
        const QString credit = shanghai ? writeRegister(dir(), "t5", t5File(shCredits()), Form::Dbf)
                                        : writeRegister(dir(), "na", naFile(generation, szCredits()), Form::Dbf);
        // With 3, the holders kept are 张伟 with 5000, 王芳 with 3700 and 李娜 with 1500; the next in
        // size would have 800 in Shenzhen and 600 in Shanghai.
        m_config.maxHolderCount = 3;
        ScriptedPromptHandler prompts;
        HolderAccountMerge merge(shanghai ? 4 : 0);
        QCOMPARE(mergeAndStore(merge, ordinary, credit), 1);
        QCOMPARE(prompts.codes(), QStringList{"I0001"});
        // The keys come sorted by character code, not by holding, which is why 李娜 stands before 王芳
        // here.
        QCOMPARE(storedHoldings().keys(), (QStringList{"张伟", "李娜", "王芳"}));
        // This sum covers the kept holders only: 5000 + 3700 + 1500 = 10200. The total below stays
        // that of the whole register. The cast gives a whole number whose text can be compared.
        QCOMPARE(fixtures::workText("SELECT CAST(bigHoldersHoldingCount AS INTEGER) FROM holdingTotalInfoTable "
                                    "WHERE currentAnalyzeDate = ?", {kDate}),
                 QString::number(5000 + 3700 + 1500));
        QCOMPARE(fixtures::workText("SELECT totalCount FROM holdingTotalInfoTable WHERE currentAnalyzeDate = ?", {kDate}),
                 kTotal);
    }

    // A merged register is stored against the total of its ordinary register; one whose total
    // is 0 or missing is refused, as no question about the date's totals follows a merged
    // import, and nothing of the pair is stored.
    void mergedWithoutItsTotal_data()
    {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<int>("generation");
        QTest::addColumn<QString>("total");
        QTest::newRow("MC with a total of 0") << "00" << 1 << "0";
        QTest::newRow("MC2 without a total") << "00" << 2 << "";
        // The generation has no effect in this row, as the Shanghai branch does not read it.
        QTest::newRow("t1 without a total") << "04" << 1 << "";
    }
    void mergedWithoutItsTotal()
    {
        QFETCH(QString, plate);
        QFETCH(int, generation);
        QFETCH(QString, total);
        useMarket(plate);
        const bool shanghai = plate == "04";
        const QString ordinary = shanghai
            ? writeRegister(dir(), "t1", t1File(shHolders(), "20170630", "600000", total), Form::Dbf)
            : writeRegister(dir(), "mc", mcFile(generation, szHolders(generation), kDate, true, total), Form::Dbf);
        const QString credit = shanghai ? writeRegister(dir(), "t5", t5File(shCredits()), Form::Dbf)
                                        : writeRegister(dir(), "na", naFile(generation, szCredits()), Form::Dbf);
        const QString before = fixtures::dumpDatabase(g_workDb);
        ScriptedPromptHandler prompts;
        HolderAccountMerge merge(shanghai ? 4 : 0);
        // 0 and not -1: the pair reads and merges without complaint, and the refusal comes from
        // the store.
        QCOMPARE(mergeAndStore(merge, ordinary, credit), 0);
        QCOMPARE(prompts.codes(), QStringList{"E0040"});
        QVERIFY(prompts.messages.first().text.contains(QFileInfo(ordinary).fileName()));
        QCOMPARE(storedFileTypes(), QStringList());
        // The dump covers more than the file table checked above, so a leftover row elsewhere
        // would be found as well.
        QCOMPARE(fixtures::dumpDatabase(g_workDb), before);
    }

    // Holders of the folded list below position 1500 are kept as they are; from there on only
    // a holder with a credit holding is. The marked holder with the smallest holding always
    // stands behind the limit.
    void plainRowLimit_data()
    {
        QTest::addColumn<int>("plainHolders");
        QTest::addColumn<int>("keptPlain");
        // Positions count from 0. With 1499 plain holders the last one stands at 1498 and the
        // marked holder at 1499, below the limit; with 1501 the last plain one stands at 1500 and
        // is dropped, while the marked one at 1501 stays for its credit holding.
        QTest::newRow("last plain holder at 1498") << 1499 << 1499;
        QTest::newRow("last plain holder at 1499, the last kept") << 1500 << 1500;
        QTest::newRow("last plain holder at 1500, the first dropped") << 1501 << 1500;
        QTest::newRow("last plain holder at 1501") << 1502 << 1500;
    }
    void plainRowLimit()
    {
        QFETCH(int, plainHolders);
        QFETCH(int, keptPlain);
        QList<Holder> holders;
        // Holdings fall by one share from 200000, so the order by size is the order of creation
        // and holder i stands at position i. Ids differ from one another, so no two rows fold into
        // one.
        for (int i = 0; i < plainHolders; ++i)
            holders << Holder{QString("0%1").arg(100000 + i), QString("股东%1").arg(i), QString("P%1").arg(i),
                              QString::number(200000 - i), ""};
        // One ordinary share plus 50 credit shares make 51, far below the smallest plain holding
        // of 198,499 in the largest case, which puts this holder last.
        holders << Holder{"0999999", "# 融资客户", "M1", "1", ""};
        // The register's total is above what its 1,500 holders of some 200,000 shares hold.
        const QString ordinary = writeRegister(dir(), "mc", mcFile(1, holders, kDate, true, "1000000000"), Form::Dbf);
        const QString credit =
            writeRegister(dir(), "na", naFile(1, {{"0888888", "# 融资客户", "M1", "0600001", "50"}}), Form::Dbf);
        ScriptedPromptHandler prompts;
        HolderAccountMerge merge(0);
        QCOMPARE(mergeAndStore(merge, ordinary, credit), 1);
        // The kept plain holders, the marked one and MC's two summary rows: 1499 + 1 + 2 = 1502 in
        // the first case. The summary rows do not become holdings, so the count below is 2
        // smaller.
        QCOMPARE(merge.getMergedMCList().size(), keptPlain + 1 + 2);
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM holdingDetailTable"), QString::number(keptPlain + 1));
        QCOMPARE(fixtures::workText("SELECT totalCount || '|' || creditAccount FROM holdingDetailTable "
                                    "WHERE accountName = ?",
                                    {"融资客户"}),
                 QString("51|0600001"));
        // The last plain holder is stored exactly when none was dropped. With 1501 holders that is
        // 股东1500, which has to be missing.
        const bool lastKept = keptPlain == plainHolders;
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM holdingDetailTable WHERE accountName = ?",
                                    {QString("股东%1").arg(plainHolders - 1)}),
                 lastKept ? QString("1") : QString("0"));
    }

    // Pairs that do not belong together are refused with a message before anything is
    // written; the dialog's run stays open for another attempt.
    void refusedPairs_data()
    {
        // The ordinary and credit columns are keys of the path table in refusedPairs(), not paths.
        // arg1 is the kind of file the message must name, and extra a reason expected as its last
        // line; empty means that no reason is checked.
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("ordinary");
        QTest::addColumn<QString>("credit");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("arg1");
        QTest::addColumn<QString>("extra");
        QTest::newRow("no ordinary file named") << "00" << "" << "na" << "E0006" << "MC文件" << "";
        QTest::newRow("credit file missing") << "00" << "mc" << "missing" << "E0054" << "NA/NB/XY文件" << "";
        QTest::newRow("credit register as the ordinary one") << "00" << "na" << "na" << "E0055" << "MC" << "";
        QTest::newRow("ordinary register as the credit one") << "00" << "mc" << "mc" << "E0055" << "NA/NB/XY" << "";
        QTest::newRow("MC with an NA2 register") << "00" << "mc" << "na2" << "E0055" << "NA/NB/XY" << "";
        QTest::newRow("MC without its closing record") << "00" << "mcOpen" << "na" << "E0057" << "MC" << "";
        QTest::newRow("dates differ") << "00" << "mc" << "naLater" << "E0058" << "MC" << "";
        QTest::newRow("credit register without records") << "00" << "mc" << "naEmpty" << "E0056" << "NA/NB/XY" << "";
        QTest::newRow("NA without its opening record") << "00" << "mc" << "naOpen" << "E0057" << "NA/NB/XY" << "";
        QTest::newRow("MC2 and NA2 of other dates") << "00" << "mc2" << "na2Later" << "E0058" << "MC" << "";
        QTest::newRow("archive of two registers") << "00" << "mc" << "two" << "E0055" << "NA/NB/XY"
                                                  << getMessageText("E0027");
        QTest::newRow("not a register") << "00" << "text" << "na" << "E0055" << "MC" << "";
        // The negative holding is in the second record, as MC lists its holders before the summary
        // records. The reason must name the file, the record, the column and the value.
        QTest::newRow("MC with a holding below 0")
            << "00" << "mcNegative" << "na" << "E0055" << "MC"
            << RegisterImporter::refusalText(RegisterImporter::Refusal::BadShareCount)
                   + "：“mcNegative.dbf”第2条记录“CGSL”列为“-3000”";
        QTest::newRow("t1 and t5 of other dates") << "04" << "t1" << "t5Later" << "E0058" << "t1" << "";
        QTest::newRow("Shanghai: no credit file named") << "04" << "t1" << "" << "E0006" << "t5文件" << "";
    }
    void refusedPairs()
    {
        QFETCH(QString, plate);
        QFETCH(QString, ordinary);
        QFETCH(QString, credit);
        QFETCH(QString, code);
        QFETCH(QString, arg1);
        QFETCH(QString, extra);
        useMarket(plate);
        // All files are written for each row, and the row picks two of them by key. The empty key
        // gives an empty path, the case of a file not named, and "missing" a path at which no file
        // is written.
        QMap<QString, QString> paths = {
            {"mc", writeRegister(dir(), "mc", mcFile(1, szHolders(1)), Form::Dbf)},
            {"mcOpen", writeRegister(dir(), "mcOpen", mcFile(1, szHolders(1), kDate, false), Form::Dbf)},
            {"mcNegative", writeRegister(dir(), "mcNegative", mcFile(1, {szHolders(1)[0], {"0002", "王芳", "ID2", "-3000", ""}}),
                                         Form::Dbf)},
            {"na", writeRegister(dir(), "na", naFile(1, szCredits()), Form::Dbf)},
            {"na2", writeRegister(dir(), "na2", naFile(2, szCredits()), Form::Dbf)},
            {"naLater", writeRegister(dir(), "naLater", naFile(1, szCredits(), "2017-09-30"), Form::Dbf)},
            {"t1", writeRegister(dir(), "t1", t1File(shHolders()), Form::Dbf)},
            {"t5Later", writeRegister(dir(), "t5Later", t5File(shCredits(), "20170930"), Form::Dbf)},
            {"mc2", writeRegister(dir(), "mc2", mcFile(2, szHolders(2)), Form::Dbf)},
            {"na2Later", writeRegister(dir(), "na2Later", naFile(2, szCredits(), "2017-09-30"), Form::Dbf)},
            {"naEmpty", writeRegister(dir(), "naEmpty", RegisterFile{"NA", {}}, Form::Dbf)},
            {"naOpen", writeRegister(dir(), "naOpen", withoutFirstRecord(naFile(1, szCredits())), Form::Dbf)},
            {"missing", dir() + "/missing.dbf"},
            {"", ""}};
        // The right extension with a content that is no table, so the refusal must come from
        // reading the file and not from its name.
        QFile text(dir() + "/text.dbf");
        QVERIFY(text.open(QIODevice::WriteOnly) && text.write("no table") > 0);
        text.close();
        paths.insert("text", text.fileName());
        QFile two(dir() + "/two.zip");
        QVERIFY(two.open(QIODevice::WriteOnly));
        // Both entries are valid tables of the expected kind. The archive is refused because it
        // holds two of them and does not say which one is meant.
        two.write(testutil::makeZip({{"a.dbf", dbfBytes(naFile(1, szCredits()))}, {"b.dbf", dbfBytes(naFile(1, {}))}}));
        two.close();
        paths.insert("two", two.fileName());

        const QString before = fixtures::dumpDatabase(g_workDb);
        ScriptedPromptHandler prompts;
        HolderAccountMerge merge(plate == "04" ? 4 : 0);
        QList<int> progress;
        merge.progress = [&progress](int code) { progress << code; };
        // run() alone is called, without the store: a refusal must happen here and leave no merged
        // list that could be stored later.
        QVERIFY(!merge.run(paths.value(ordinary), paths.value(credit)));
        QCOMPARE(prompts.codes(), QStringList{code});
        QCOMPARE(prompts.messages.first().arg1, arg1);
        if (!extra.isEmpty())
            QVERIFY(prompts.messages.first().text.endsWith("\n" + extra));
        QVERIFY(merge.getMergedMCList().isEmpty() && merge.getMergedT1List().isEmpty());
        // A refusal after reading has begun must set the progress back to 0. The two codes left
        // out concern a file not named or not found; nothing is expected of the progress there,
        // and last() must not be called on an empty list.
        if (code != "E0006" && code != "E0054")
            QCOMPARE(progress.last(), 0);
        QCOMPARE(fixtures::dumpDatabase(g_workDb), before);
    }

    // One side that cannot be stored takes the other one with it: nothing of the merge stays,
    // and the failure box names the file.
    void failingSideRollsBackTheOther()
    {
        const QString ordinary = writeRegister(dir(), "mc", mcFile(1, szHolders(1)), Form::Dbf);
        const QString credit = writeRegister(dir(), "na", naFile(1, szCredits()), Form::Dbf);
        // Makes the insert of credit rows fail inside the database, so the error comes in the
        // middle of the store. A temporary trigger belongs to this connection and disappears with
        // it. It is created before the dump, so both dumps are taken under the same conditions.
        QVERIFY(fixtures::workRun("CREATE TEMP TRIGGER refuseCredit BEFORE INSERT ON creditDetailTable "
                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        const QString before = fixtures::dumpDatabase(g_workDb);
        ScriptedPromptHandler prompts;
        HolderAccountMerge merge(0);
        QCOMPARE(mergeAndStore(merge, ordinary, credit), 0);
        QCOMPARE(prompts.codes(), QStringList{"E0040"});
        const QString box = prompts.messages.first().text;
        // The box must blame the file whose rows failed, on a line of its own, and not the
        // ordinary file, although that one is rolled back too.
        QVERIFY(box.contains("\nna.dbf\n"));
        QVERIFY(!box.contains("mc.dbf"));
        QVERIFY(box.endsWith("以上文件导入时发生异常，请确认文件内容。"));
        QCOMPARE(fixtures::dumpDatabase(g_workDb), before);
    }

    // A second attempt in the same dialog judges the files of that attempt only: the code,
    // name and register date of the first t1 and t5 files are forgotten.
    void secondAttemptForgetsTheFirstFiles_data()
    {
        QTest::addColumn<QString>("firstT1");
        QTest::addColumn<QString>("firstT5");
        QTest::addColumn<QString>("secondT1");
        QTest::addColumn<QString>("secondT5");
        QTest::addColumn<QStringList>("codes");
        // In the first row the June date of the first t1 must not be held against the September
        // pair. In the second row the fitting first pair must not let the second one through.
        // Either way one E0058 comes from the two attempts together.
        QTest::newRow("refused, then fitting") << "20170630" << "20170930" << "20170930" << "20170930"
                                                << QStringList{"E0058"};
        QTest::newRow("fitting, then refused") << "20170630" << "20170630" << "20170930" << "20170630"
                                                << QStringList{"E0058"};
    }
    void secondAttemptForgetsTheFirstFiles()
    {
        QFETCH(QString, firstT1);
        QFETCH(QString, firstT5);
        QFETCH(QString, secondT1);
        QFETCH(QString, secondT5);
        QFETCH(QStringList, codes);
        useMarket("04");
        ScriptedPromptHandler prompts;
        // One merge object serves both attempts, as in a dialog that stays open. Two objects would
        // have nothing to forget.
        HolderAccountMerge merge(4);
        const bool firstFits = firstT1 == firstT5;
        QCOMPARE(merge.run(writeRegister(dir(), "t1a", t1File(shHolders(), firstT1, "600000"), Form::Dbf),
                           writeRegister(dir(), "t5a", t5File(shCredits(), firstT5), Form::Dbf)),
                 firstFits);
        const bool secondFits = secondT1 == secondT5;
        // The second files have names of their own and the t1 another stock code, 600001 instead
        // of 600000, so the fields checked below show which file they come from.
        QCOMPARE(merge.run(writeRegister(dir(), "t1b", t1File(shHolders(), secondT1, "600001"), Form::Dbf),
                           writeRegister(dir(), "t5b", t5File(shCredits(), secondT5), Form::Dbf)),
                 secondFits);
        QCOMPARE(prompts.codes(), codes);
        QCOMPARE(merge.t1StockCode, QString("600001"));
        // The fields hold the second files' values even when that pair was refused: code and dates
        // are taken on reading, before the dates are compared.
        QCOMPARE(merge.t1RegisterDate, QDate::fromString(secondT1, "yyyyMMdd").toString("yyyy-MM-dd"));
        QCOMPARE(merge.t5RegisterDate, QDate::fromString(secondT5, "yyyyMMdd").toString("yyyy-MM-dd"));
        // When the second pair is refused, the merged list of the first, fitting pair must be gone
        // too, or the page could store the earlier files.
        QCOMPARE(merge.getMergedT1List().isEmpty(), !secondFits);
    }

    // With registers of the stock imported already the user is asked first; Cancel reads nothing.
    void questionBeforeReading_data()
    {
        QTest::addColumn<QString>("structure");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("A shares only, cancelled") << "0" << PROMPT_CANCEL << QStringList{"Q0032"};
        QTest::newRow("A and B shares, cancelled") << "2" << PROMPT_CANCEL << QStringList{"Q0039"};
        QTest::newRow("confirmed") << "0" << PROMPT_OK << QStringList{"Q0032"};
    }
    void questionBeforeReading()
    {
        QFETCH(QString, structure);
        QFETCH(int, answer);
        QFETCH(QStringList, codes);
        m_config.shareStructure = structure;
        const QString ordinary = writeRegister(dir(), "mc", mcFile(1, szHolders(1)), Form::Dbf);
        const QString credit = writeRegister(dir(), "na", naFile(1, szCredits()), Form::Dbf);
        {
            // The first import has a prompt handler and a merge of its own in this block. Its
            // closing I0001 is therefore not among the codes checked below, and the second attempt
            // starts with a new merge.
            ScriptedPromptHandler first;
            HolderAccountMerge merge(0);
            QCOMPARE(mergeAndStore(merge, ordinary, credit), 1);
        }
        ScriptedPromptHandler prompts;
        // The answer is tied to the code of the expected question, which depends on the share
        // structure: Q0032 with A shares only, Q0039 with A and B shares.
        prompts.answerNext(codes.first(), answer);
        HolderAccountMerge merge(0);
        QCOMPARE(merge.run(ordinary, credit), answer == PROMPT_OK);
        QCOMPARE(prompts.codes(), codes);
        // Rows read from the ordinary file would be in mcRows, so an empty list after Cancel shows
        // that the question came before the reading.
        QCOMPARE(merge.mcRows.isEmpty(), answer != PROMPT_OK);
    }

    // The dialog in the program's look: the pop-up's close picture, the filled blue and the
    // plain white buttons.
    void dialogLooks_data()
    {
        using testutil::SharedLook;
        testutil::addLookColumns();
        QTest::newRow("关闭") << "btnClose" << SharedLook::CloseButton;
        QTest::newRow("确定") << "btnOk" << SharedLook::BlueButton;
        QTest::newRow("取消") << "btnCancel" << SharedLook::WhiteButton;
        QTest::newRow("选择") << "btnGenSelect" << SharedLook::WhiteButton;
    }
    void dialogLooks()
    {
        HolderAccountImportHBPopForm dialog(4);
        LUMO_VERIFY_LAYOUT(testutil::rowInSharedLook(dialog, QStringLiteral("datamanage"), QStringLiteral("merged-import.png")));
    }

    // Only the A share has credit accounts to merge: the button is there for it alone.
    void buttonOnlyForTheAShare_data()
    {
        QTest::addColumn<QString>("structure");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("shown");
        QTest::newRow("A shares only") << "0" << "000001" << true;
        QTest::newRow("B shares only") << "1" << "200001" << false;
        QTest::newRow("A and B, A current") << "2" << "000001" << true;
        QTest::newRow("A and B, B current") << "2" << "200001" << false;
    }
    void buttonOnlyForTheAShare()
    {
        QFETCH(QString, structure);
        QFETCH(QString, current);
        QFETCH(bool, shown);
        m_config.shareStructure = structure;
        m_config.aShareCode = "000001";
        m_config.bShareCode = "200001";
        m_config.currentStockCode = current;
        // The page is built after the settings, so the button's state is the one it gets from them
        // at construction.
        holderDataManage page("00");
        // isVisibleTo() asks whether the button would show if the page were shown. The page stays
        // hidden here, so isVisible() would be false in all rows.
        QCOMPARE(page.findChild<QPushButton *>("btnImportHB")->isVisibleTo(&page), shown);
    }

    // The page's button runs the dialog modally: a picked ordinary file (the folder is
    // remembered), a typed credit path, OK; the page stores the merge. Cancel stores nothing.
    void pageRunsTheDialog_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted") << true;
        QTest::newRow("cancelled") << false;
    }
    void pageRunsTheDialog()
    {
        QFETCH(bool, accept);
        const QString ordinary = writeRegister(dir(), "mc", mcFile(2, szHolders(2)), Form::Dbf);
        const QString credit = writeRegister(dir(), "na", naFile(2, szCredits()), Form::Dbf);
        holderDataManage page("00");
        ScriptedPromptHandler prompts;
        // Answers the file dialog that the click on btnGenSelect opens further down; it has to be
        // queued before the page runs its dialog.
        prompts.chooseNext(ordinary);
        bool sawDialog = false;
        // Stands in for the user while the page's button handler waits for its dialog. A dialog of
        // another class is rejected and leaves sawDialog false, so the test fails instead of
        // hanging.
        ScopedDialogRunner runner([&](QDialog &shown) {
            auto *dialog = qobject_cast<HolderAccountImportHBPopForm *>(&shown);
            if (!dialog)
                return int(QDialog::Rejected);
            sawDialog = dialog->windowTitle() == "普通账户和信用账户数据合并导入";
            dialog->findChild<QToolButton *>("btnGenSelect")->click();
            // The path is typed with backslashes, and the accepted row still expects all six
            // holders to be stored, so the dialog has to cope with that form.
            dialog->findChild<QLineEdit *>("txtCreFile")->setText(QString(credit).replace('/', '\\'));
            dialog->findChild<QToolButton *>(accept ? "btnOk" : "btnCancel")->click();
            return dialog->result();
        });
        page.on_btnImportHB_clicked();
        QVERIFY(sawDialog);
        // One file dialog for the ordinary file; the credit path was typed. The folder is
        // remembered with its closing slash, and after Cancel too.
        QCOMPARE(prompts.fileDialogs.size(), 1);
        QCOMPARE(prompts.fileDialogs.first().caption, QString("请选择导入的文件..."));
        QCOMPARE(dbHolderDataManage().getFileUrl(), dir() + "/");
        QCOMPARE(prompts.codes(), accept ? QStringList{"I0001"} : QStringList());
        // The pair shows up as a single row of the page, not one row per file.
        QCOMPARE(page.totalRows(), accept ? 1 : 0);
        QCOMPARE(storedHoldings().size(), accept ? 6 : 0);
    }

    // Reading and merging two registers of 300,000 holders takes seconds: from the click on
    // "确    定" on (after the question, when one is asked) it is a long work, whose steps let the
    // window paint, the reading's and the merge's alike, with the busy pointer at every one. A
    // message that refuses the pair comes once the work has ended.
    void readingAndMergingAreALongWork_data()
    {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("creditDate");
        QTest::addColumn<QStringList>("steps"); // the dialog's texts while events were let through
        QTest::addColumn<QStringList>("codes");
        const QString t1 = "[T1] 文件数据读取中......", t5 = "[T5] 文件数据读取中......";
        const QString mc = "[MC] 文件数据读取中......", na = "[NA/NB/XY] 文件数据读取中......";
        const QString merging = "数据合并中......";
        QTest::newRow("t1 and t5") << "04" << "20170630" << QStringList{t1, t5, merging} << QStringList();
        QTest::newRow("MC and NA") << "00" << kDate << QStringList{mc, na, merging} << QStringList();
        // The dates differ by a day, which is noticed after both files are read, so the step of
        // merging does not appear.
        QTest::newRow("t5 of another date") << "04" << "20170629" << QStringList{t1, t5} << QStringList{"E0058"};
    }
    void readingAndMergingAreALongWork()
    {
        QFETCH(QString, plate);
        QFETCH(QString, creditDate);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, codes);
        useMarket(plate);
        const bool shanghai = plate == "04";
        const QString ordinary = shanghai ? writeRegister(dir(), "t1", t1File(shHolders()), Form::Dbf)
                                          : writeRegister(dir(), "mc", mcFile(1, szHolders(1)), Form::Dbf);
        const QString credit = shanghai ? writeRegister(dir(), "t5", t5File(shCredits(), creditDate), Form::Dbf)
                                        : writeRegister(dir(), "na", naFile(1, szCredits(), creditDate), Form::Dbf);
        framer::installLongWorkWindows(qobject_cast<QApplication *>(QCoreApplication::instance()));
        // QVERIFY and QCOMPARE leave the function when they fail, so the window side is removed by
        // a guard and not at the end; otherwise it would stay installed for the tests that follow.
        // Declared before the dialog, the guard runs after the dialog is destroyed.
        const auto noWindowSide = qScopeGuard([] { longwork::setWindowSide({}); });
        HolderAccountImportHBPopForm dialog(shanghai ? 4 : 0);
        const QLabel *label = dialog.findChild<QLabel *>("lblInfo4");
        QStringList seen;
        bool outsideWork = false, normalPointer = false;
        // click() runs the whole import before it returns, so a tick in between means that the
        // import itself processed events.
        QTimer tick; // fires only when events are let through
        tick.setInterval(0);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            // Both flags stay set once raised, so a single step outside the work or without the
            // busy pointer is enough to fail. Repeated ticks on the same text add one entry to
            // seen.
            outsideWork = outsideWork || !longwork::running();
            normalPointer = normalPointer || !QApplication::overrideCursor()
                            || QApplication::overrideCursor()->shape() != Qt::WaitCursor;
            if (!label->text().isEmpty() && (seen.isEmpty() || seen.last() != label->text()))
                seen << label->text();
        });
        WorkPrompts prompts;
        dialog.findChild<QLineEdit *>("txtGenFile")->setText(ordinary);
        dialog.findChild<QLineEdit *>("txtCreFile")->setText(credit);
        // Started right before the click and stopped right after it, so no tick from outside the
        // import can raise a flag or add a text.
        tick.start();
        dialog.findChild<QToolButton *>("btnOk")->click();
        tick.stop();
        QCOMPARE(seen, steps);
        QVERIFY2(!outsideWork, "events were let through outside a long work");
        QVERIFY2(!normalPointer, "the pointer was not the busy one at a step");
        QCOMPARE(prompts.codes(), codes);
        // Empty also in the refused row, where E0058 did come: by then the work had ended and the
        // pointer was back to normal.
        QCOMPARE(prompts.shownInWork, QStringList());
        QCOMPARE(dialog.result(), codes.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
        // The work and its pointer must be released on both ways out, after a merge and after a
        // refusal.
        QVERIFY(!longwork::running());
        QVERIFY(!QApplication::overrideCursor());
    }

    // Once the dialog has closed, the store is a long work: the page paints again (where the
    // dialog was) and events are let through at the writers' steps before the closing message,
    // with the dialog gone and the page's bar in place of its button.
    void storeLetsThePagePaint()
    {
        const QString ordinary = writeRegister(dir(), "mc", mcFile(2, szHolders(2)), Form::Dbf);
        const QString credit = writeRegister(dir(), "na", naFile(2, szCredits()), Form::Dbf);
        holderDataManage page("00");
        page.resize(1200, 700);
        page.show();
        // A window that is not yet exposed gets no paint events, and the count further down would
        // stay at 0.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        ScriptedPromptHandler prompts;
        int paints = 0;
        struct Seen
        {
            // The starting values are the failing ones where that matters: if no tick comes, the
            // dialog counts as shown, the bar as missing and the paints as -1, so the checks
            // cannot pass by default.
            bool ticked = false, working = false, dialogShown = true, barShown = false;
            int paintsBefore = -1;
        } seen;
        QTimer tick;
        // Fires once, which records the state at the first moment the store lets events through,
        // and not a later one.
        tick.setSingleShot(true);
        tick.setInterval(0);
        // Becomes null when the dialog is destroyed, so the tick can ask for it whether the page
        // has deleted it by then or not.
        QPointer<QDialog> shownDialog;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            seen.ticked = true;
            seen.working = longwork::running();
            seen.dialogShown = shownDialog && shownDialog->isVisible();
            seen.barShown = page.findChild<QProgressBar *>("wImportProgressBar")->isVisibleTo(&page);
            seen.paintsBefore = paints;
        });
        // Installed on the application, this filter sees the events of all objects. It counts
        // paints of the page and its children by their window, and returns false so that the
        // events still arrive. isWidgetType() has to be asked before the cast.
        struct PaintCount : QObject
        {
            QWidget *window;
            int *paints;
            bool eventFilter(QObject *o, QEvent *e) override
            {
                if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget *>(o)->window() == window)
                    ++*paints;
                return false;
            }
        } counter;
        counter.window = &page;
        counter.paints = &paints;
        ScopedDialogRunner runner([&](QDialog &shown) {
            auto *dialog = qobject_cast<HolderAccountImportHBPopForm *>(&shown);
            if (!dialog)
                return int(QDialog::Rejected);
            shownDialog = dialog;
            dialog->findChild<QLineEdit *>("txtGenFile")->setText(ordinary);
            dialog->findChild<QLineEdit *>("txtCreFile")->setText(credit);
            // Shown for real, so that the dialog being gone at the tick is a change and the page
            // has an area to paint again.
            dialog->show();
            dialog->findChild<QToolButton *>("btnOk")->click(); // reads and merges, then closes
            // The order matters: the dialog has closed by now, so the count starts at 0 without
            // the paints of reading and merging. The timer starts last, and its first tick can
            // come only from what the page does after this function returns.
            paints = 0;
            qApp->installEventFilter(&counter);
            tick.start(); // fires only when the store lets events through
            return dialog->result();
        });
        page.on_btnImportHB_clicked();
        qApp->removeEventFilter(&counter);
        QCOMPARE(prompts.codes(), QStringList{"I0001"});
        QVERIFY2(seen.ticked, "no event was let through while the merged registers were stored");
        QVERIFY(seen.working);
        QVERIFY(!seen.dialogShown);
        QVERIFY(seen.barShown);
        // The count is the one taken at the first tick, so the page must have painted by then,
        // before the store went on, and not merely at some later point.
        QVERIFY2(seen.paintsBefore > 0, "the page was not painted again once the dialog closed");
        QCOMPARE(storedHoldings().size(), 6);
        QVERIFY(!longwork::running());
    }
};

// The class is declared in a source file, so the meta-object code that moc generates for it has to
// be included below, after the full declaration.
LUMO_TEST_MAIN(TestMergedImport)
#include "tst_mergedimport.moc"
