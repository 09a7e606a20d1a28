// Damaged and hostile registers, each made here from a valid fixture by a small recipe and
// imported through the data-management page's own flow (RegisterImportFlow): every one is
// refused with a message in the register's terms that names the file and, where it applies,
// the record or row and the column, never a statement, an exception or a function; within
// bounded time and memory; the database and the folders as they were.
//
// A row of the table: the board of the company, the name the file is picked under (its
// suffix decides the reader), the recipe that writes it, the code of the box and the texts
// the box must hold. The time and the peak resident memory of each import are printed.
#include "fixtures/companydb.h"
#include "fixtures/registerfixtures.h"
#include "fixtures/registerworkbooks.h"
#include "testutil/testutil.h"

#include "common/AppConfig.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "import/registerimportflow.h"
#include "platform/xlsx/xlsxdocument.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <fcntl.h>
#include <functional>
#include <memory>
#include <unistd.h>

using fixtures::DbfField;

namespace {

// Writes the damaged file at `path`; false when it cannot be written.
using Recipe = std::function<bool(const QString &path)>;

const QString kCa2File = QStringLiteral("DQMC01_000001_20170630.dbf");
const QString kT1File = QStringLiteral("t160000020170630all.c30");

// --- dBASE recipes -------------------------------------------------------------------------------

// A fixture register as a table to damage: its fields and records (record k of the list is
// record k + 1 of the file).
struct Table
{
    QList<DbfField> fields;
    fixtures::RegisterRecords records;

    explicit Table(const QString &key)
        : fields(fixtures::dbfLayout(key).fields)
        , records(fixtures::registerRecords(fixtures::dbfLayout(key), fixtures::RegisterOptions()))
    {
    }
    int column(const QString &name) const
    {
        for (int i = 0; i < fields.size(); ++i)
            if (fields.at(i).name == name)
                return i;
        return -1;
    }
    void set(int record, const QString &name, const QString &value) { records.values[record - 1][column(name)] = value; }
    QByteArray bytes() const
    {
        fixtures::DbfWriter w(fields);
        for (int i = 0; i < records.values.size(); ++i)
            w.addRecord(records.values.at(i), records.deleted.at(i));
        return w.toBytes();
    }
    // Written as it is, or with `count` in its header and the file extended (sparse, holes
    // that take no disk) to the length that count asks for.
    bool write(const QString &path, qint64 count = -1) const
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes()) < 0)
            return false;
        if (count < 0)
            return true;
        fixtures::DbfWriter w(fields);
        const QByteArray header = w.header(quint32(count));
        return f.seek(0) && f.write(header) == header.size() && f.resize(header.size() + count * w.recordLength() + 1);
    }
};

Recipe table(const std::function<void(Table &)> &damage, const QString &key = QStringLiteral("CACB2"), qint64 count = -1)
{
    return [damage, key, count](const QString &path) {
        Table t(key);
        damage(t);
        return t.write(path, count);
    };
}

// The holding `value` in column `name` of file record `record` of a CA2 register.
Recipe holding(int record, const QString &name, const QString &value)
{
    return table([=](Table &t) { t.set(record, name, value); });
}

// A header of `fields` announcing `count` records, then as many records of blanks.
Recipe blankRecords(const QList<DbfField> &fields, quint32 count)
{
    return [fields, count](const QString &path) {
        fixtures::DbfWriter w(fields);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(w.header(count)) < 0)
            return false;
        const QByteArray records(1 << 20, ' ');
        for (qint64 left = qint64(count) * w.recordLength(); left > 0; left -= records.size())
            if (f.write(records.constData(), qMin<qint64>(left, records.size())) < 0)
                return false;
        return true;
    };
}

QList<DbfField> withLengths(QList<DbfField> fields, const QStringList &names, int length)
{
    for (DbfField &f : fields)
        if (names.isEmpty() || names.contains(f.name))
            f.length = length;
    return fields;
}

// A t1 register cut inside its "802" summary record, its count set to the whole records left.
bool t1CutBefore802(const QString &path)
{
    Table t(QStringLiteral("T1"));
    int summary = 0;
    while (t.records.values.at(summary).at(t.column(QStringLiteral("SJLX"))) != QLatin1String("802"))
        ++summary;
    fixtures::DbfWriter w(t.fields);
    QByteArray bytes = t.bytes().left(w.header(0).size() + summary * w.recordLength() + w.recordLength() / 2);
    bytes.replace(0, 32, w.header(quint32(summary)).left(32));
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// --- files that cannot be read -------------------------------------------------------------------

// The bytes of a name that is no text in the file system's encoding.
const QByteArray kUnreadableName("\xFF\xFE\xC0.dbf");

bool underUnreadableName(const QString &path)
{
    const QByteArray raw = QFile::encodeName(QFileInfo(path).path()) + '/' + kUnreadableName;
    const QByteArray bytes = fixtures::dbfRegisterBytes(QStringLiteral("CACB2"));
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const bool written = fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    if (fd >= 0)
        ::close(fd);
    return written;
}

bool folderInPlace(const QString &path)
{
    return QDir().mkpath(path) && fixtures::writeDbfRegister(path + QStringLiteral("/inside.dbf"), QStringLiteral("CACB2"));
}

// --- archives ------------------------------------------------------------------------------------

// An archive of one register entry that says it inflates to `size` bytes, its compressed data
// 1/190 of that (within the ratio a real register compresses to).
Recipe archiveOf(const QString &entry, qint64 size)
{
    return [entry, size](const QString &path) {
        QuaZip zip(path);
        if (!zip.open(QuaZip::mdCreate))
            return false;
        QuaZipNewInfo info(entry);
        info.uncompressedSize = ulong(size);
        QuaZipFile f(&zip);
        if (!f.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, Z_DEFAULT_COMPRESSION, true))
            return false;
        QByteArray packed(1 << 20, '\0');
        for (qint64 left = size / 190; left > 0; left -= packed.size()) {
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(packed.data()), packed.size() / 4);
            if (f.write(packed.constData(), qMin<qint64>(left, packed.size())) < 0)
                return false;
        }
        f.close();
        zip.close();
        return zip.getZipError() == 0;
    };
}

// --- workbooks -----------------------------------------------------------------------------------

// A CA2 workbook (column names in row 1) with `value` in column `name` of sheet row `row`.
Recipe workbookCell(int row, const QString &name, const QVariant &value)
{
    return [=](const QString &path) {
        const int column = fixtures::dbfLayout(QStringLiteral("CACB2")).columns().indexOf(name) + 1;
        return fixtures::writeXlsxRegister(path, QStringLiteral("CACB2"), fixtures::RegisterOptions(),
                                           [&](Xlsx::Document &doc) { doc.write(row, column, value); });
    };
}

// --- measuring -----------------------------------------------------------------------------------

qint64 statusKiB(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Lets the peak resident size start again from the present one (Linux: clear_refs 5).
bool resetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

QByteArray databaseDigest()
{
    // The remembered folder is the one row every import writes (the folder of the pick).
    const QString dump = fixtures::dumpDatabase(g_workDb).remove(QRegularExpression("[^\n]*importDbfOrZipUrl[^\n]*\n?"));
    return QCryptographicHash::hash(dump.toUtf8(), QCryptographicHash::Sha256).toHex();
}

QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList extractionFolders()
{
    return QDir(QDir::tempPath()).entryList({"lumo-zip-*"}, QDir::Dirs | QDir::NoDotAndDotDot);
}

// Nothing the user is shown may be the program's inside: statements, driver or exception
// texts, function names.
const QRegularExpression kInternalText(QStringLiteral("::|SQL|refused|failed|bad_alloc|exception|error"),
                                       QRegularExpression::CaseInsensitiveOption);

} // namespace

Q_DECLARE_METATYPE(Recipe)

class TestDamagedRegisters : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    AppConfig m_config;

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
        m_company = std::make_unique<fixtures::ScratchCompany>();
        QVERIFY2(m_company->isOpen(), qPrintable(m_company->error()));
    }

    void cleanup() { m_company.reset(); }

    void refused_data()
    {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("file");
        QTest::addColumn<Recipe>("make");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("says");
        const QString I0002 = QStringLiteral("I0002");
        const QList<DbfField> ca2 = fixtures::dbfLayout(QStringLiteral("CACB2")).fields;
        const QString beyond = QStringLiteral("记录数超出任何名册的范围");
        const QString badCount = QStringLiteral("持股数量不是不小于0的整数");

        // The record count.
        QTest::newRow("every field of length 0, 50,000,000 records")
            << "00" << kCa2File << blankRecords(withLengths(ca2, {}, 0), 50000000) << I0002
            << QStringList{kCa2File, beyond};
        QTest::newRow("2,147,483,647 records, a sparse file of that length")
            << "00" << kCa2File << table([](Table &) {}, QStringLiteral("CACB2"), 2147483647) << I0002
            << QStringList{kCa2File, beyond};
        QTest::newRow("records wider than any register's, a sparse file of that length")
            << "00" << kCa2File << table([](Table &t) {
                   for (int i = 0; i < 100; ++i)
                       t.fields << DbfField{QStringLiteral("FILL%1").arg(i), 'C', 255, 0};
               }, QStringLiteral("CACB2"), 2000000)
            << I0002 << QStringList{kCa2File, beyond};
        // The columns.
        QTest::newRow("CGSL and ZQZHMC of length 0")
            << "00" << kCa2File << table([](Table &t) { t.fields = withLengths(t.fields, {"CGSL", "ZQZHMC"}, 0); })
            << I0002 << QStringList{kCa2File, QStringLiteral("“ZQZHMC”列长度为0")};
        QTest::newRow("2,046 fields, 2,031 of them CGSL") << "00" << kCa2File << table([](Table &t) {
            for (int i = 0; i < 2030; ++i)
                t.fields << DbfField{QStringLiteral("CGSL"), 'N', 16, 0};
        }) << I0002 << QStringList{kCa2File, QStringLiteral("“CGSL”列出现2031次")};
        // The holdings, in a dBASE table and in a workbook.
        QTest::newRow("holding NaN") << "00" << kCa2File << holding(5, "CGSL", "NaN") << I0002
                                     << QStringList{badCount, kCa2File, "第5条记录", "“CGSL”", "“NaN”"};
        QTest::newRow("holding inf") << "00" << kCa2File << holding(3, "PTZHCGSL", "inf") << I0002
                                     << QStringList{badCount, kCa2File, "第3条记录", "“PTZHCGSL”", "“inf”"};
        QTest::newRow("holding -inf") << "00" << kCa2File << holding(6, "CGSL", "-inf") << I0002
                                      << QStringList{badCount, kCa2File, "第6条记录", "“CGSL”", "“-inf”"};
        QTest::newRow("a minus before every holding") << "00" << kCa2File << table([](Table &t) {
            for (int r = 3; r <= t.records.values.size(); ++r)
                for (const QString &name : {QStringLiteral("PTZHCGSL"), QStringLiteral("CGSL")})
                    t.set(r, name, "-" + t.records.values[r - 1][t.column(name)]);
        }) << I0002 << QStringList{badCount, kCa2File, "第3条记录", "“PTZHCGSL”", "“-1000”"};
        QTest::newRow("holding 1e308") << "00" << kCa2File << holding(3, "CGSL", "1e308") << I0002
                                       << QStringList{badCount, kCa2File, "第3条记录", "“CGSL”", "“1e308”"};
        QTest::newRow("holding of half a share") << "00" << kCa2File << holding(5, "CGSL", "1000.5") << I0002
                                                 << QStringList{badCount, kCa2File, "第5条记录", "“CGSL”"};
        const QString book = QStringLiteral("DQMC01_000001_20170630.xlsx");
        QTest::newRow("workbook holding NaN") << "00" << book << workbookCell(5, "CGSL", "NaN") << I0002
                                              << QStringList{badCount, book, "第5行", "“CGSL”", "“NaN”"};
        QTest::newRow("workbook holding below 0") << "00" << book << workbookCell(4, "PTZHCGSL", -1000.0) << I0002
                                                  << QStringList{badCount, book, "第4行", "“PTZHCGSL”", "“-1000”"};
        QTest::newRow("workbook holding 1e308") << "00" << book << workbookCell(4, "CGSL", 1e308) << I0002
                                                << QStringList{badCount, book, "第4行", "“CGSL”", "“1e+308”"};
        // The summary record.
        QTest::newRow("t1 cut inside its 802 record") << "04" << kT1File << Recipe(t1CutBefore802) << I0002
                                                     << QStringList{kT1File, QStringLiteral("没有“802”汇总记录")};
        // Archives.
        QTest::newRow("archive whose register inflates to 1.9 GB")
            << "00" << QStringLiteral("DQMC01_000001_20170630.zip") << archiveOf(kCa2File, 1900000000) << I0002
            << QStringList{kCa2File, QStringLiteral("超过任何名册的大小")};
        // Files that cannot be read.
        QTest::newRow("a name of the bytes FF FE C0") << "00" << QFile::decodeName(kUnreadableName)
                                                      << Recipe(underUnreadableName) << I0002
                                                      << QStringList{QStringLiteral("文件读取失败")};
        QTest::newRow("a folder in place of the file") << "00" << kCa2File << Recipe(folderInPlace) << I0002
                                                       << QStringList{kCa2File, QStringLiteral("文件读取失败")};
    }
    void refused()
    {
        QFETCH(QString, plate);
        QFETCH(QString, file);
        QFETCH(Recipe, make);
        QFETCH(QString, code);
        QFETCH(QStringList, says);
        m_config.belongsPlate = plate;
        if (plate == "04")
            m_config.currentStockCode = m_config.aShareCode = "600000";
        QTemporaryDir files;
        // A name that is no text cannot be removed through the folder's own clean-up.
        struct RemoveUnreadable
        {
            QByteArray path;
            ~RemoveUnreadable() { ::unlink(path.constData()); }
        } removeUnreadable{QFile::encodeName(files.path()) + '/' + kUnreadableName};
        const QString path = files.filePath(file);
        QVERIFY(make(path));
        if (file == QFile::decodeName(kUnreadableName) && QFile::exists(path))
            QSKIP("file names of this locale keep every byte");

        const QByteArray digest = databaseDigest();
        const QStringList folder = filesIn(files.path());
        const QStringList extraction = extractionFolders();
        ScriptedPromptHandler prompts;
        RegisterImportFlow flow;
        flow.importer.setBaseDir(testutil::stageDir());
        flow.loadContext();

        const qint64 residentBefore = statusKiB("VmRSS:");
        const bool peakReset = resetPeakResident();
        QElapsedTimer clock;
        clock.start();
        int r = RegisterImportFlow::Written;
        {
            // A reading that spread the file out would fail here instead of taking the machine.
            testutil::AddressSpaceLimit limit(qint64(3) << 30);
            r = flow.importSingle(path);
        }
        const qint64 ms = clock.elapsed();
        const qint64 peak = peakReset ? statusKiB("VmHWM:") : -1;
        qInfo("%s: %lld ms, peak resident %lld MiB (%lld MiB before)", QTest::currentDataTag(), ms, peak / 1024,
              residentBefore / 1024);

        QVERIFY2(r != RegisterImportFlow::Written && r != RegisterImportFlow::Declined, qPrintable(QString::number(r)));
        QCOMPARE(prompts.codes(), QStringList{code});
        const QString text = prompts.messages.first().text;
        QCOMPARE(prompts.messages.first().icon, PromptIcon::Critical);
        QVERIFY2(text.startsWith(getMessageText(code) + QLatin1Char('\n')), qPrintable(text));
        for (const QString &s : says)
            QVERIFY2(text.contains(s), qPrintable(text + " lacks " + s));
        QVERIFY2(!text.contains(kInternalText), qPrintable(text));
        // Bounded: far within a minute, and within a gigabyte beyond what the process held
        // (a hang or a file spread out in memory would trip these, nothing else).
        QVERIFY2(ms < 60000, qPrintable(QString::number(ms)));
        if (peak >= 0)
            QVERIFY2(peak - residentBefore < 1024 * 1024, qPrintable(QString::number(peak - residentBefore)));
        // Nothing stored, nothing left behind.
        QCOMPARE(databaseDigest(), digest);
        QCOMPARE(filesIn(files.path()), folder);
        QCOMPARE(extractionFolders(), extraction);
    }
};

LUMO_TEST_GUILESS_MAIN(TestDamagedRegisters)
#include "tst_damagedregisters.moc"
