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
#include "fixtures/registerimport.h"
#include "fixtures/registerworkbooks.h"
#include "fixtures/xlsxfixtures.h"
#include "testutil/benchrun.h"
#include "testutil/testutil.h"

#include "common/AppConfig.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "import/holderaccountmerge.h"
#include "import/registerimportflow.h"
#include "platform/xlsx/xlsxdocument.h"
#include "platform/xlsx/xlsxsheetreader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <QLocale>
#include <QtEndian>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <zlib.h>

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

// A register of `key` whose summary keeps `total` where it keeps its total share count
// (`column` of the record that holds the fixture's total).
Recipe summaryTotal(const QString &key, const QString &column, const QString &total)
{
    return table([=](Table &t) {
        const QString fixtureTotal = QString::number(fixtures::fixtureTotalShares(fixtures::RegisterOptions().holders));
        for (QStringList &values : t.records.values)
            if (values.at(t.column(column)) == fixtureTotal)
                values[t.column(column)] = total;
    }, key);
}

// The shares the fixture registers' holders hold together, as the user reads them.
QString fixtureHoldingsText()
{
    return QLocale(QLocale::Chinese, QLocale::China).toString(fixtures::fixtureTotalShares(fixtures::RegisterOptions().holders) / 2);
}

// --- what is no regular file ---------------------------------------------------------------------

bool fifoInPlace(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

bool linkToFifo(const QString &path)
{
    const QString fifo = QFileInfo(path).path() + QStringLiteral("/register-pipe");
    return fifoInPlace(fifo) && QFile::link(fifo, path);
}

bool linkToDevice(const QString &path)
{
    return QFile::link(QStringLiteral("/dev/zero"), path);
}

bool socketInPlace(const QString &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (name.size() >= int(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

// --- archives ------------------------------------------------------------------------------------

// An archive of one register entry that says it inflates to `size` bytes, its compressed data
// 1/190 of that (within the ratio a real register compresses to).
Recipe archiveOf(const QString &entry, qint64 size)
{
    return [entry, size](const QString &path) {
        QByteArray packed(int(size / 190), '\0');
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(packed.data()), packed.size() / 4);
        const QByteArray archive = testutil::makeZipClaiming(entry, size, packed);
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(archive) == archive.size();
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

// A CA2 workbook register (column names in row 1, written through our xlsx layer) whose package
// is then changed: `parts` may change, drop or add entries; `large` parts (too large to build in
// memory) take the place of entries of their name.
Recipe workbookPackage(const std::function<void(testutil::ZipEntries &parts)> &parts,
                       const std::function<QList<testutil::RepeatedPart>(const testutil::ZipEntries &parts)> &large = nullptr,
                       const std::function<void(Xlsx::Document &doc)> &edit = nullptr,
                       const fixtures::RegisterOptions &options = fixtures::RegisterOptions())
{
    return [=](const QString &path) {
        if (!fixtures::writeXlsxRegister(path, QStringLiteral("CACB2"), options, edit))
            return false;
        testutil::ZipEntries entries = testutil::readZip(path);
        if (parts)
            parts(entries);
        const QList<testutil::RepeatedPart> added = large ? large(entries) : QList<testutil::RepeatedPart>();
        for (const testutil::RepeatedPart &p : added)
            for (int i = entries.size() - 1; i >= 0; --i)
                if (entries.at(i).first == p.name)
                    entries.removeAt(i);
        return QFile::remove(path) && testutil::writeZip(path, entries, added);
    };
}

QByteArray &part(testutil::ZipEntries &entries, const QString &name)
{
    for (auto &e : entries)
        if (e.first == name)
            return e.second;
    entries << qMakePair(name, QByteArray());
    return entries.last().second;
}

const QString kSheet = QStringLiteral("xl/worksheets/sheet1.xml");

// The register's sheet with `count` elements opened after its last row and never closed.
Recipe unclosedElements(qint64 count)
{
    return workbookPackage(nullptr, [count](const testutil::ZipEntries &parts) {
        QByteArray sheet;
        for (const auto &p : parts)
            if (p.first == kSheet)
                sheet = p.second;
        const QByteArray head = sheet.left(sheet.indexOf("</sheetData>")) + "<row r=\"40\"><c r=\"A40\">";
        return QList<testutil::RepeatedPart>{{kSheet, head, "<x>", count, QByteArray()}};
    });
}

// A document type declaration (with an entity) at the head of a part of the register.
Recipe declarationIn(const QString &name)
{
    return workbookPackage([name](testutil::ZipEntries &parts) {
        QByteArray &xml = part(parts, name);
        const int root = xml.indexOf('<', xml.startsWith("<?xml") ? xml.indexOf("?>") : 0);
        xml.insert(root, "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>");
    });
}

// The register with the holders' names (sheet rows 4 to 8, column C) `length` characters long.
Recipe longNames(int length)
{
    return workbookPackage(nullptr, nullptr, [length](Xlsx::Document &doc) {
        for (int row = 4; row <= 8; ++row)
            doc.write(row, 3, QString(length, QLatin1Char('a' + row)));
    });
}

// A workbook of `key`'s register (column names in row 1) with a further header cell naming
// `name` again, a holding under it in every holder row.
Recipe columnNamedTwice(const QString &key, const QString &name)
{
    return [=](const QString &path) {
        const int column = fixtures::dbfLayout(key).columns().size() + 1;
        return fixtures::writeXlsxRegister(path, key, fixtures::RegisterOptions(), [&](Xlsx::Document &doc) {
            doc.write(1, column, name);
            for (int row = 2; row <= 8; ++row)
                doc.write(row, column, 1);
        });
    };
}

// A workbook of one sheet from rows of texts, the cells of a row separated by "|" (empty
// cells left out).
Recipe textSheet(const QStringList &rows)
{
    return [rows](const QString &path) {
        Xlsx::Document doc;
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList cells = rows.at(r).split(QLatin1Char('|'));
            for (int c = 0; c < cells.size(); ++c)
                if (!cells.at(c).isEmpty())
                    doc.write(r + 1, c + 1, cells.at(c));
        }
        return doc.saveAs(path);
    };
}

// The Chinese-header sheets of a Shenzhen CA2, a Shenzhen GA2 and a Shanghai t3 register
// (security and date in their information row, the header in sheet row 5, or 4 for GA2, two
// holders, the labelled totals), each header with `extra` cells after it.
Recipe chineseCa2Sheet(const QString &extra)
{
    return textSheet({"股东名册", "", "", "|||000001" + QString(15, QLatin1Char('|')) + "2017年6月30日",
                      "序号|持有人名称|证件号码|一码通账户号码|普通证券账户号码|普通证券账户持有数量|投资者信用证券账户号码|"
                      "投资者信用证券账户持有数量|总持有数量|持有比例（%）|持有人类别|通讯地址|联系电话|邮政编码|质押/冻结总数"
                          + extra,
                      "1|张三|440301197001010011|18001|0001|1,000|0601|500|1,500|1.5|境内自然人|深圳|0755|518000|0|李四",
                      "2|李四|440301197001010022|18002|0002|800||0|800|0.8|境内自然人|深圳|0755|518000|0|张三",
                      "证券总数量：100,000", "持有人数：2"});
}
Recipe chineseGa2Sheet(const QString &extra)
{
    return textSheet({"证券持有人名册", "", "||000001" + QString(14, QLatin1Char('|')) + "2017-06-30",
                      "序号|证券账户号码|持有人名称|证件号码|持有人类别|持有数量|持有比例（%）|通讯地址|联系电话|邮政编码|"
                      "一码通账户号码|质押/冻结总数" + extra,
                      "1|0001|张三|440301197001010011|境内自然人|1,000|1.0|深圳|0755|518000|18001|0|9,000",
                      "2|0002|李四|440301197001010022|境内自然人|800|0.8|深圳|0755|518000|18002|0|9,000",
                      "证券总数量|||100,000", "总户数|||2"});
}
Recipe chineseT3Sheet(const QString &extra)
{
    return textSheet({"证券持有人名册", "", "",
                      "证券简称：示例股份|||||||证券代码：600000||||||||权益登记日：20170630",
                      "序号|持有人名称|一码通账户号码|证件号码|持有人类别|总持有数量|持有比例（%）|普通证券账户号码|"
                      "普通证券账户持有数量|投资者信用证券账户号码|投资者信用证券账户持有数量|质押/冻结总数|通讯地址|联系电话|"
                      "邮政编码|关联关系是否确认|备注" + extra,
                      "1|张三|18001|440301197001010011|PSN|1500|1.5|A001|1000|B001|500|0|上海|||否||9000",
                      "2|李四|18002|440301197001010022|PSN|700|0.7|A002|700|||0|上海|||否||9000",
                      "证券总数量：100,000", "持有人数：2"});
}

// The cell of column `name` in sheet row `row` of the CA2 workbook register, as its element
// is written in the sheet: `cell` with "%1" for the cell's reference.
Recipe sheetCell(const QString &name, int row, const QByteArray &cell)
{
    return workbookPackage([=](testutil::ZipEntries &parts) {
        const int column = fixtures::dbfLayout(QStringLiteral("CACB2")).columns().indexOf(name) + 1;
        const QString ref = Xlsx::CellReference(row, column).toString();
        QByteArray &sheet = part(parts, kSheet);
        const QRegularExpression element(QStringLiteral("<c r=\"%1\"[^>]*(/>|>.*?</c>)").arg(ref));
        const QRegularExpressionMatch m = element.match(QString::fromUtf8(sheet));
        if (m.hasMatch())
            sheet.replace(m.capturedStart(), m.capturedLength(), QString::fromLatin1(cell).arg(ref).toUtf8());
    });
}

// The CA2 workbook register with 32,768 merged ranges after its rows, 1,000 rows by one column
// each, side by side across the sheet's width, and `after` after them.
Recipe mergedRanges(const QByteArray &after)
{
    return workbookPackage([after](testutil::ZipEntries &parts) {
        QByteArray merges = "<mergeCells count=\"32768\">";
        for (int top : {100, 1100})
            for (int c = 1; c <= Xlsx::kMaxColumns; ++c) {
                const QByteArray column = Xlsx::CellReference::columnName(c).toLatin1();
                merges += "<mergeCell ref=\"" + column + QByteArray::number(top) + ":" + column
                          + QByteArray::number(top + 999) + "\"/>";
            }
        QByteArray &sheet = part(parts, kSheet);
        sheet.insert(sheet.indexOf("</sheetData>") + 12, merges + "</mergeCells>" + after);
    });
}

// The CA2 workbook register with `count` attributes (names nobody else uses, each as short as
// it can be, values empty) in the row elements of its first `rows` rows.
Recipe manyRowAttributes(int rows, int count)
{
    return workbookPackage([=](testutil::ZipEntries &parts) {
        const QByteArray first = "ABCDEFGHIJKLMNOPQRSTUVWXYZ_";
        const QByteArray more = first + "abcdefghijklmnopqrstuvwxyz0123456789.-";
        QByteArray attributes;
        for (int i = 0; i < count; ++i) {
            // Names by length: the first character, then the rest numbered in bijective base.
            QByteArray name(1, first.at(i % first.size()));
            for (int rest = i / first.size(); rest > 0; rest /= more.size())
                name += more.at(--rest % more.size());
            attributes += " " + name + "=\"\"";
        }
        QByteArray &sheet = part(parts, kSheet);
        for (int r = 1; r <= rows; ++r) {
            const QByteArray tag = "<row r=\"" + QByteArray::number(r) + "\"";
            sheet.insert(sheet.indexOf(tag) + tag.size(), attributes);
        }
    });
}

// The CA2 workbook register whose shared strings hold `count` further texts of 32,767
// characters (none of them in a cell).
Recipe sharedStringsOf(qint64 count)
{
    return workbookPackage(nullptr, [count](const testutil::ZipEntries &parts) {
        const QString name = QStringLiteral("xl/sharedStrings.xml");
        QByteArray strings;
        for (const auto &p : parts)
            if (p.first == name)
                strings = p.second;
        const QByteArray head = strings.left(strings.lastIndexOf("</sst>"));
        return QList<testutil::RepeatedPart>{
            {name, head, "<si><t>" + QByteArray(32767, 'x') + "</t></si>", count, "</sst>"}};
    });
}

// A register of `holders` holders whose every row carries formatted empty cells from its
// last value out to the sheet's last column (XFD), as a sheet formatted by whole rows does.
Recipe formattedOutToXfd(int holders)
{
    fixtures::RegisterOptions options;
    options.holders = holders;
    const int columns = fixtures::dbfLayout(QStringLiteral("CACB2")).columns().size();
    return workbookPackage(
        [columns](testutil::ZipEntries &parts) {
            QByteArray &sheet = part(parts, kSheet);
            for (int at = sheet.indexOf("</row>"); at >= 0; at = sheet.indexOf("</row>", at + 6)) {
                const int row = sheet.mid(sheet.lastIndexOf("<row r=\"", at) + 8, 8).split('"').value(0).toInt();
                QByteArray cells;
                for (int c = columns + 1; c <= Xlsx::kMaxColumns; ++c)
                    cells += "<c r=\"" + Xlsx::CellReference(row, c).toString().toLatin1() + "\" s=\"1\"/>";
                sheet.insert(at, cells);
                at += cells.size();
            }
        },
        nullptr,
        [](Xlsx::Document &doc) {
            Xlsx::Format bold; // the look of cell format 1
            bold.setFontBold(true);
            doc.write(1, 1, doc.read(1, 1), bold);
        },
        options);
}

// An archive of `entries` (name, bytes), each deflated; `password`: every entry encrypted
// with it; `method`: the compression method the headers then name instead of deflate.
Recipe archiveOfEntries(const QList<QPair<QString, Recipe>> &entries, const char *password = nullptr, int method = 0)
{
    return [=](const QString &path) {
        QTemporaryDir parts;
        testutil::ZipEntries files;
        for (const auto &e : entries) {
            QByteArray bytes;
            if (e.second) {
                const QString file = parts.filePath(QStringLiteral("entry"));
                QFile f(file);
                if (!e.second(file) || !f.open(QIODevice::ReadOnly))
                    return false;
                bytes = f.readAll();
                f.close();
                QFile::remove(file);
            }
            files << qMakePair(e.first, bytes);
        }
        QuaZip zip(path);
        if (!zip.open(QuaZip::mdCreate))
            return false;
        for (const auto &e : files) {
            QuaZipFile f(&zip);
            const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(e.second.constData()), uInt(e.second.size())));
            if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(e.first), password, crc, method ? 0 : Z_DEFLATED)
                || f.write(e.second) != e.second.size())
                return false;
            f.close();
        }
        zip.close();
        if (zip.getZipError() != 0 || !method)
            return zip.getZipError() == 0;
        // The entries stored as they are, their headers naming `method`.
        QFile f(path);
        if (!f.open(QIODevice::ReadWrite))
            return false;
        QByteArray bytes = f.readAll();
        for (const auto &[signature, at] : {std::pair<QByteArray, int>{"PK\x03\x04", 8}, {"PK\x01\x02", 10}})
            for (int i = bytes.indexOf(signature); i >= 0; i = bytes.indexOf(signature, i + 4))
                qToLittleEndian<quint16>(quint16(method), bytes.data() + i + at);
        return f.seek(0) && f.write(bytes) == bytes.size();
    };
}

Recipe dbfFile(const QString &key)
{
    return [key](const QString &path) { return fixtures::writeDbfRegister(path, key); };
}

// What a spreadsheet program writes for a workbook saved with a password: a compound file
// (one sector each of allocation table, directory and data) holding the streams
// "EncryptionInfo" and "EncryptedPackage".
bool passwordWorkbook(const QString &path)
{
    static char file[4 * 512];
    std::memset(file, 0, sizeof file);
    const auto put16 = [](char *at, quint16 v) { qToLittleEndian<quint16>(v, at); };
    const auto put32 = [](char *at, quint32 v) { qToLittleEndian<quint32>(v, at); };
    std::memcpy(file, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    put16(file + 24, 0x3E);    // minor version
    put16(file + 26, 3);       // major version
    put16(file + 28, 0xFFFE);  // byte order
    put16(file + 30, 9);       // 512-byte sectors
    put16(file + 32, 6);       // 64-byte mini sectors
    put32(file + 44, 1);       // one allocation-table sector
    put32(file + 48, 1);       // the directory in sector 1
    put32(file + 56, 4096);    // mini stream cut-off
    put32(file + 60, 0xFFFFFFFE);
    put32(file + 68, 0xFFFFFFFE);
    for (int i = 0; i < 109; ++i) // the allocation table in sector 0
        put32(file + 76 + 4 * i, i == 0 ? 0 : 0xFFFFFFFF);
    for (int i = 0; i < 128; ++i) // sector 0: itself, the directory, the package
        put32(file + 512 + 4 * i, i == 0 ? 0xFFFFFFFD : i < 3 ? 0xFFFFFFFE : 0xFFFFFFFF);
    const auto entry = [&](int index, const QString &name, char type, quint32 child, quint32 right, quint32 start,
                           quint32 size) {
        char *e = file + 1024 + 128 * index; // sector 1
        for (int i = 0; i < name.size(); ++i)
            put16(e + 2 * i, name.at(i).unicode());
        put16(e + 64, quint16(2 * (name.size() + 1)));
        e[66] = type;
        e[67] = 1; // black
        put32(e + 68, 0xFFFFFFFF);
        put32(e + 72, right);
        put32(e + 76, child);
        put32(e + 116, start);
        put32(e + 120, size);
    };
    entry(0, QStringLiteral("Root Entry"), 5, 1, 0xFFFFFFFF, 0xFFFFFFFE, 0);
    entry(1, QStringLiteral("EncryptionInfo"), 2, 0xFFFFFFFF, 2, 0xFFFFFFFE, 0);
    entry(2, QStringLiteral("EncryptedPackage"), 2, 0xFFFFFFFF, 0xFFFFFFFF, 2, 512);
    for (int i = 1536; i < 2048; ++i) // sector 2
        file[i] = char(QRandomGenerator::global()->bounded(256));
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(file, sizeof file) == qint64(sizeof file);
}

// The test .xls (made by LibreOffice) with the record after its workbook's first BOF made a
// FILEPASS record: what an .xls saved with a password starts with.
bool passwordXls(const QString &path)
{
    QFile xls(testutil::sourceDir() + QStringLiteral("/tests/fixtures/xlsx/register.xls"));
    if (!xls.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = xls.readAll();
    const int bof = bytes.indexOf(QByteArray("\x09\x08\x10\x00\x00\x06\x05\x00", 8));
    if (bof < 0)
        return false;
    qToLittleEndian<quint16>(0x2F, bytes.data() + bof + 4 + 16);
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool registerXls(const QString &path)
{
    return QFile::copy(testutil::sourceDir() + QStringLiteral("/tests/fixtures/xlsx/register.xls"), path);
}

// The temporary folder, for the import that follows, a file system of one page of its own,
// filled: what a full disk is to the extraction of an archive or the conversion of an .xls.
class FullTemporaryFolder
{
public:
    FullTemporaryFolder() : m_set(qEnvironmentVariableIsSet("TMPDIR")), m_before(qgetenv("TMPDIR")), m_disk(4096)
    {
        if (m_disk.fill())
            qputenv("TMPDIR", QFile::encodeName(m_disk.path()));
    }
    ~FullTemporaryFolder()
    {
        if (m_set)
            qputenv("TMPDIR", m_before);
        else
            qunsetenv("TMPDIR");
    }
    bool ready() const { return m_disk.ready(); }

private:
    bool m_set;
    QByteArray m_before;
    testutil::SmallFileSystem m_disk;
};
std::unique_ptr<FullTemporaryFolder> g_fullTemporaryFolder;

// The file `make` writes, imported while the temporary folder is full (until the row's end).
Recipe withFullTemporaryFolder(const Recipe &make)
{
    return [make](const QString &path) {
        if (!make(path))
            return false;
        g_fullTemporaryFolder = std::make_unique<FullTemporaryFolder>();
        return true;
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

QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList extractionFolders()
{
    return QDir(QDir::tempPath()).entryList({"lumo-zip-*"}, QDir::Dirs | QDir::NoDotAndDotDot);
}

// The bytes the files take on the disk (a sparse file only the blocks it has; a folder or a
// name that is no file nothing): what a reading may be charged for. Packed files (workbooks,
// archives) are counted apart: their parts may unpack to many times their size.
struct DiskBytes
{
    qint64 plain = 0, packed = 0;
};

DiskBytes bytesOnDisk(const QStringList &paths)
{
    DiskBytes bytes;
    for (const QString &path : paths) {
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        const QString suffix = QFileInfo(path).suffix().toLower();
        const bool packed = suffix == QLatin1String("xlsx") || suffix == QLatin1String("zip");
        (packed ? bytes.packed : bytes.plain) += qint64(st.st_blocks) * 512;
    }
    return bytes;
}

// One import through the page's flow: its result, its time and its peak resident memory beyond
// what the process held before.
struct Measured
{
    int result = RegisterImportFlow::Written;
    qint64 ms = 0;        // on the clock
    qint64 cpuMs = 0;     // of the processor: what the import itself costs, however busy the machine
    qint64 peakKiB = -1;  // -1: not measured
    DiskBytes file; // what the files take on the disk

    // The bound of a file of its size: a few seconds and 150 MiB of growth for a file of a few
    // hundred KB. Beyond that a plain file (a dBASE table, an .xls workbook) may take a tenth
    // of a second and four bytes of memory for each further byte; a packed one as much as its
    // parts may unpack to (200 times its packed bytes, whose texts are held about as they
    // unpack), and a second of the processor for each 100 MiB of that. A reading that unpacks
    // beyond that, spreads a file out or walks it again and again trips it; a valid register of
    // that size stays far within. The clock may run ten times the processor's bound (a machine
    // busy with other work), not more: a reading that waits on something that never comes
    // trips that.
    qint64 unpackable() const { return file.packed * Xlsx::SheetReader::kMaxCompressionRatio; }
    qint64 boundMs() const { return 3000 + (file.plain * 100 + unpackable() * 10) / (1 << 20); }
    qint64 boundKiB() const { return 150 * 1024 + (file.plain * 4 + unpackable()) / 1024; }
    bool bounded() const { return cpuMs < boundMs() && ms < 10 * boundMs() && peakKiB < boundKiB(); }
    QString text() const
    {
        return QStringLiteral("%1 ms of the processor, %2 ms on the clock (bound %3 ms), peak %4 KiB (bound %5 KiB)")
            .arg(cpuMs)
            .arg(ms)
            .arg(boundMs())
            .arg(peakKiB)
            .arg(boundKiB());
    }
};

Measured importMeasured(const std::function<int()> &import, const ScriptedPromptHandler &prompts,
                        const QStringList &files)
{
    Measured m;
    m.file = bytesOnDisk(files);
    const qint64 residentBefore = statusKiB("VmRSS:");
    const bool peakReset = resetPeakResident();
    QElapsedTimer clock;
    clock.start();
    const qint64 cpuBefore = testutil::processCpuMs();
    {
        // A reading that spread the file out would fail here instead of taking the machine.
        testutil::AddressSpaceLimit limit(qint64(3) << 30);
        m.result = import();
    }
    m.cpuMs = testutil::processCpuMs() - cpuBefore;
    m.ms = clock.elapsed();
    if (peakReset)
        m.peakKiB = statusKiB("VmHWM:") - residentBefore;
    qInfo("%s: %s beyond the %lld MiB before, %lld KiB on disk: %s", QTest::currentDataTag(), qPrintable(m.text()),
          residentBefore / 1024, (m.file.plain + m.file.packed) / 1024,
          qPrintable(prompts.messages.value(0).text.replace(QLatin1Char('\n'), QStringLiteral(" / "))));
    return m;
}

// Nothing the user is shown may be the program's inside: statements, driver or exception
// texts, function names.
const QRegularExpression kInternalText(QStringLiteral("::|SQL|refused|failed|bad_alloc|exception|error"),
                                       QRegularExpression::CaseInsensitiveOption);

// The one box of a refused import: the code's message at its head, the texts it must hold and
// none of the program's inside; the import within its bounds.
void verifyRefusal(const ScriptedPromptHandler &prompts, const Measured &measured, const QString &code,
                   const QString &head, const QStringList &says)
{
    QVERIFY2(measured.result != RegisterImportFlow::Written && measured.result != RegisterImportFlow::Declined,
             qPrintable(QString::number(measured.result)));
    QCOMPARE(prompts.codes(), QStringList{code});
    QCOMPARE(prompts.messages.first().icon, PromptIcon::Critical);
    const QString text = prompts.messages.first().text;
    QVERIFY2(text.startsWith(head + QLatin1Char('\n')), qPrintable(text));
    for (const QString &s : says)
        QVERIFY2(text.contains(s), qPrintable(text + " lacks " + s));
    QVERIFY2(!text.contains(kInternalText), qPrintable(text));
    QVERIFY2(measured.bounded(), qPrintable(measured.text()));
}

// What a refused import leaves as it was: the database, the folder of its files and the
// extraction folders.
struct Untouched
{
    explicit Untouched(const QString &dir)
        : dir(dir), digest(fixtures::storedDataDigest()), folder(filesIn(dir)), extraction(extractionFolders())
    {
    }
    void verify() const
    {
        QCOMPARE(fixtures::storedDataDigest(), digest);
        QCOMPARE(filesIn(dir), folder);
        QCOMPARE(extractionFolders(), extraction);
    }
    QString dir;
    QByteArray digest;
    QStringList folder, extraction;
};

} // namespace

Q_DECLARE_METATYPE(Recipe)

class TestDamagedRegisters : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    AppConfig m_config;

    // The company's board: a Shanghai company's stock is 600000.
    void usePlate(const QString &plate)
    {
        m_config.belongsPlate = plate;
        if (plate == "04")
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
        fixtures::setSingleShareCompany(m_config);
        m_config.currentStockName = "测试公司";
        m_company = std::make_unique<fixtures::ScratchCompany>();
        QVERIFY2(m_company->isOpen(), qPrintable(m_company->error()));
    }

    void cleanup()
    {
        g_fullTemporaryFolder.reset();
        m_company.reset();
    }

    void refused_data()
    {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("file");
        QTest::addColumn<Recipe>("make");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("says");
        const QString I0002 = QStringLiteral("I0002");
        const QList<DbfField> ca2 = fixtures::dbfLayout(QStringLiteral("CACB2")).fields;
        const QString beyond = QStringLiteral("的表头所记的记录超出任何名册的范围");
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
        QTest::newRow("the last records cut off") << "00" << kCa2File << Recipe([](const QString &path) {
            const QByteArray bytes = fixtures::dbfRegisterBytes(QStringLiteral("CACB2"));
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write(bytes.left(bytes.size() - 700)) > 0;
        }) << I0002 << QStringList{kCa2File, QStringLiteral("不完整")};
        // The columns.
        QTest::newRow("CGSL and ZQZHMC of length 0")
            << "00" << kCa2File << table([](Table &t) { t.fields = withLengths(t.fields, {"CGSL", "ZQZHMC"}, 0); })
            << I0002 << QStringList{kCa2File, QStringLiteral("“ZQZHMC”列长度为0")};
        QTest::newRow("2,046 fields, 2,031 of them CGSL") << "00" << kCa2File << table([](Table &t) {
            for (int i = 0; i < 2030; ++i)
                t.fields << DbfField{QStringLiteral("CGSL"), 'N', 16, 0};
        }) << I0002 << QStringList{kCa2File, QStringLiteral("“CGSL”列出现2031次")};
        // A dBASE field holds at most 255 bytes (its length is one byte): a name of 1,023 bytes,
        // its length's high byte put where other dialects keep it, is no register.
        QTest::newRow("a name field of 1,023 bytes") << "00" << kCa2File << table([](Table &t) {
            t.fields[t.column(QStringLiteral("ZQZHMC"))] = DbfField{QStringLiteral("ZQZHMC"), 'C', 1023, 3};
            t.set(3, QStringLiteral("ZQZHMC"), QString(1023, QLatin1Char('X')));
        }) << I0002 << QStringList{QStringLiteral("“%1”不是有效的DBF名册").arg(kCa2File)};
        // The holdings, in a dBASE table and in a workbook.
        // A register long enough to be read by several threads side by side: the first damaged
        // record is told, though a later stretch meets its damage first.
        QTest::newRow("holdings NaN and -5 in a register of 70,000 holders") << "00" << kCa2File << Recipe([](const QString &path) {
            if (!fixtures::writeLargeCaRegister(path, 70000))
                return false;
            QFile f(path);
            if (!f.open(QIODevice::ReadWrite))
                return false;
            QByteArray bytes = f.readAll();
            if (!fixtures::setDbfField(bytes, 65001, "CGSL", "NaN") || !fixtures::setDbfField(bytes, 30001, "PTZHCGSL", "-5"))
                return false;
            return f.seek(0) && f.write(bytes) == bytes.size();
        }) << I0002 << QStringList{badCount, kCa2File, "第30001条记录", "“PTZHCGSL”", "“-5”"};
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
        // Workbooks whose header names a column the layout reads twice: under its dBASE name, or
        // its Chinese header text.
        const QString twice = RegisterImporter::refusalText(RegisterImporter::Refusal::RepeatedColumn);
        QTest::newRow("workbook: CGSL named twice")
            << "00" << book << columnNamedTwice(QStringLiteral("CACB2"), QStringLiteral("CGSL")) << I0002
            << QStringList{twice, QStringLiteral("“%1”第1行中“CGSL”列出现2次").arg(book)};
        QTest::newRow("workbook: PMLX named twice")
            << "00" << book << columnNamedTwice(QStringLiteral("CACB2"), QStringLiteral("PMLX")) << I0002
            << QStringList{twice, QStringLiteral("“%1”第1行中“PMLX”列出现2次").arg(book)};
        QTest::newRow("Chinese CA2 workbook: 持有人名称 named twice")
            << "00" << book << chineseCa2Sheet(QStringLiteral("|持有人名称")) << I0002
            << QStringList{twice, QStringLiteral("“%1”第5行中“持有人名称”列出现2次").arg(book)};
        QTest::newRow("Chinese GA2 workbook: 持有数量 named twice")
            << "00" << book << chineseGa2Sheet(QStringLiteral("|持有数量")) << I0002
            << QStringList{twice, QStringLiteral("“%1”第4行中“持有数量”列出现2次").arg(book)};
        const QString t3Book = QStringLiteral("t360000020170630.xlsx");
        QTest::newRow("Chinese t3 workbook: 总持有数量 named twice")
            << "04" << t3Book << chineseT3Sheet(QStringLiteral("|总持有数量")) << I0002
            << QStringList{twice, QStringLiteral("“%1”第5行中“总持有数量”列出现2次").arg(t3Book)};
        // Workbooks: XML no sheet holds, texts no cell holds, declarations.
        QTest::newRow("workbook: 100 million elements opened and never closed")
            << "00" << book << unclosedElements(100000000) << I0002
            << QStringList{QStringLiteral("工作表的结构已损坏"), book, QStringLiteral("元素嵌套过深")};
        QTest::newRow("workbook: holder names of 1,000,000 characters")
            << "00" << book << longNames(1000000) << I0002
            << QStringList{QStringLiteral("单元格的文字超过32767个字符"), book, QStringLiteral("单元格C4")};
        QTest::newRow("workbook: holder names of 32,768 characters")
            << "00" << book << longNames(32768) << I0002
            << QStringList{QStringLiteral("单元格的文字超过32767个字符"), book, QStringLiteral("单元格C4")};
        const QString notPlain = QStringLiteral("含有文档类型声明或实体声明，不是普通的名册工作簿");
        QTest::newRow("workbook: a document type declaration in the shared strings")
            << "00" << book << declarationIn(QStringLiteral("xl/sharedStrings.xml")) << I0002
            << QStringList{QStringLiteral("文件格式不正确，请选择正确的名册文件"), book, notPlain};
        QTest::newRow("workbook: an entity declaration in the sheet")
            << "00" << book << declarationIn(kSheet) << I0002
            << QStringList{QStringLiteral("文件格式不正确，请选择正确的名册文件"), book, notPlain};
        QTest::newRow("workbook: a document type declaration in the workbook part")
            << "00" << book << declarationIn(QStringLiteral("xl/workbook.xml")) << I0002
            << QStringList{QStringLiteral("文件格式不正确，请选择正确的名册文件"), book, notPlain};
        // Workbooks holding nonsense where values stand: a formula without its result, texts
        // the workbook does not hold.
        const auto cell = [](const QString &name, int row) {
            const int column = fixtures::dbfLayout(QStringLiteral("CACB2")).columns().indexOf(name) + 1;
            return QStringLiteral("单元格") + Xlsx::CellReference(row, column).toString();
        };
        const QString damaged = RegisterImporter::refusalText(RegisterImporter::Refusal::WorkbookDamaged);
        QTest::newRow("workbook: a holding of a formula without its result")
            << "00" << book << sheetCell("CGSL", 5, "<c r=\"%1\"><f>A1*2</f></c>") << I0002
            << QStringList{RegisterImporter::refusalText(RegisterImporter::Refusal::FormulaWithoutResult), book,
                           cell("CGSL", 5)};
        QTest::newRow("workbook: a name of shared string 99999")
            << "00" << book << sheetCell("ZQZHMC", 5, "<c r=\"%1\" t=\"s\"><v>99999</v></c>") << I0002
            << QStringList{damaged, book, cell("ZQZHMC", 5), QStringLiteral("共享文本不存在")};
        QTest::newRow("workbook: texts of a workbook without shared strings")
            << "00" << book << workbookPackage([](testutil::ZipEntries &parts) {
                   for (int i = parts.size() - 1; i >= 0; --i)
                       if (parts.at(i).first == QLatin1String("xl/sharedStrings.xml"))
                           parts.removeAt(i);
                   QByteArray &rels = part(parts, QStringLiteral("xl/_rels/workbook.xml.rels"));
                   rels.replace(QRegularExpression("<Relationship [^>]*sharedStrings[^>]*/>")
                                    .match(QString::fromUtf8(rels)).captured().toUtf8(), QByteArray());
               })
            << I0002 << QStringList{damaged, book, QStringLiteral("工作簿中没有共享文本")};
        // The stream reads a sheet through its merged ranges: a cell after them is read too.
        QTest::newRow("workbook: shared string 99999 after 32,768 merged ranges")
            << "00" << book << mergedRanges("<c r=\"A9\" t=\"s\"><v>99999</v></c>") << I0002
            << QStringList{damaged, book, QStringLiteral("单元格A9")};
        // A workbook of 1.1 MB that unpacks to 1 GiB of shared strings.
        QTest::newRow("workbook: 1 GiB of shared strings")
            << "00" << book << sharedStringsOf(32768) << I0002
            << QStringList{RegisterImporter::refusalText(RegisterImporter::Refusal::WorkbookTooLarge), book,
                           QStringLiteral("超过其压缩大小的200倍")};
        // Files that may be sound registers, kept from being read: by a password, a compression
        // method, a temporary folder without room. The message says so, and asks nothing of the
        // file.
        const QString E0113 = QStringLiteral("E0113");
        const QString zip = QStringLiteral("DQMC01_000001_20170630.zip"), xls = QStringLiteral("DQMC01_000001_20170630.xls");
        const QString password = RegisterImporter::refusalText(RegisterImporter::Refusal::PasswordProtected);
        QTest::newRow("archive: the register under a password")
            << "00" << zip << archiveOfEntries({{kCa2File, dbfFile("CACB2")}}, "secret") << E0113
            << QStringList{zip, kCa2File, QStringLiteral("设有解压密码")};
        QTest::newRow("archive: the register compressed with LZMA")
            << "00" << zip << archiveOfEntries({{kCa2File, dbfFile("CACB2")}}, nullptr, 14) << E0113
            << QStringList{zip, kCa2File, QStringLiteral("压缩方式（LZMA）不受支持")};
        QTest::newRow("workbook saved with a password") << "00" << book << Recipe(passwordWorkbook) << E0113
                                                        << QStringList{password, book};
        QTest::newRow(".xls saved with a password") << "00" << xls << Recipe(passwordXls) << E0113
                                                    << QStringList{password, xls};
        QTest::newRow("archive: no room in the temporary folder")
            << "00" << zip << withFullTemporaryFolder(archiveOfEntries({{kCa2File, Recipe([](const QString &path) {
                   return fixtures::writeLargeCaRegister(path, 100);
               })}}))
            << E0113 << QStringList{zip, QStringLiteral("可用空间已用完")};
        QTest::newRow(".xls: no room in the temporary folder")
            << "00" << xls << withFullTemporaryFolder(registerXls) << E0113
            << QStringList{RegisterImporter::refusalText(RegisterImporter::Refusal::TempSpaceFull), xls,
                           QStringLiteral("可用空间已用完")};
        // The summary record.
        QTest::newRow("t1 cut inside its 802 record") << "04" << kT1File << Recipe(t1CutBefore802) << I0002
                                                     << QStringList{kT1File, QStringLiteral("没有“802”汇总记录")};
        QTest::newRow("summary rows of two dates") << "00" << kCa2File << holding(1, "DHHM", "2017-06-29") << I0002
                                                   << QStringList{kCa2File, QStringLiteral("序号为-1的汇总行日期“2017-06-29”")};
        // The register's total, the base of every ratio of the date.
        const QString below = QStringLiteral("所记的证券总数量为1,000股，少于所列持有人合计持有的%1股").arg(fixtureHoldingsText());
        QTest::newRow("t1 whose 802 total is below its holdings")
            << "04" << kT1File << summaryTotal("T1", "ZQZSL", "1000") << I0002 << QStringList{kT1File, below};
        QTest::newRow("CA2 whose total is below its holdings")
            << "00" << kCa2File << summaryTotal("CACB2", "CGSL", "1000") << I0002 << QStringList{kCa2File, below};
        QTest::newRow("CA2 whose total is 0, no registered capital")
            << "00" << kCa2File << summaryTotal("CACB2", "CGSL", "0") << I0002
            << QStringList{kCa2File, QStringLiteral("没有记载证券总数量，公司也没有登记股本")};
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
        // What is no regular file is never opened: a FIFO would make the open wait for ever.
        const QString notRegular = QStringLiteral("不是普通文件");
        QTest::newRow("a FIFO named like a register") << "00" << kCa2File << Recipe(fifoInPlace) << I0002
                                                      << QStringList{kCa2File, notRegular};
        QTest::newRow("a FIFO named like a workbook") << "00" << book << Recipe(fifoInPlace) << I0002
                                                      << QStringList{book, notRegular};
        QTest::newRow("a FIFO named like an .xls workbook") << "00" << xls << Recipe(fifoInPlace) << I0002
                                                            << QStringList{xls, notRegular};
        QTest::newRow("a FIFO named like an archive") << "00" << zip << Recipe(fifoInPlace) << I0002
                                                      << QStringList{zip, notRegular};
        QTest::newRow("a link to a FIFO named like a t1 register") << "04" << kT1File << Recipe(linkToFifo) << I0002
                                                                   << QStringList{kT1File, notRegular};
        QTest::newRow("a link to a device named like a register") << "00" << kCa2File << Recipe(linkToDevice)
                                                                  << I0002 << QStringList{kCa2File, notRegular};
        QTest::newRow("a socket named like a register") << "00" << kCa2File << Recipe(socketInPlace) << I0002
                                                        << QStringList{kCa2File, notRegular};
    }
    void refused()
    {
        QFETCH(QString, plate);
        QFETCH(QString, file);
        QFETCH(Recipe, make);
        QFETCH(QString, code);
        QFETCH(QStringList, says);
        usePlate(plate);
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
        if (g_fullTemporaryFolder && !g_fullTemporaryFolder->ready())
            QSKIP("no file system can be mounted here for a full temporary folder");

        const Untouched untouched(files.path());
        ScriptedPromptHandler prompts;
        RegisterImportFlow flow;
        fixtures::prepareImportFlow(flow);

        const Measured measured = importMeasured([&] { return flow.importSingle(path); }, prompts, {path});
        verifyRefusal(prompts, measured, code, getMessageText(code), says);
        if (QTest::currentTestFailed())
            return;
        // Nothing stored, nothing left behind.
        untouched.verify();
    }

    // The merged import of an ordinary and a credit register (数据合并导入) as the page runs
    // it: the dialog's reading and merge (HolderAccountMerge::run), then the page's flow stores
    // the pair (RegisterImportFlow::importMerged). A damaged file on either side is refused as
    // the single import refuses it, with the side's reading message and the cause after it.
    void mergedRefused_data()
    {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("ordinary"); // file names
        QTest::addColumn<QString>("credit");
        QTest::addColumn<Recipe>("makeOrdinary");
        QTest::addColumn<Recipe>("makeCredit");
        QTest::addColumn<QString>("side"); // the side the message names
        QTest::addColumn<QStringList>("says");
        const QString mc = QStringLiteral("mc.dbf"), na = QStringLiteral("na.dbf");
        const QString t1 = QStringLiteral("t1.c30"), t5 = QStringLiteral("t5.c30");
        const QString mcBook = QStringLiteral("mc.xlsx"), t1Book = QStringLiteral("t1.xlsx");
        const QString t5Book = QStringLiteral("t5.xlsx");
        auto valid = [](const QString &key) {
            return Recipe([key](const QString &path) { return fixtures::writeDbfRegister(path, key); });
        };
        auto workbook = [](const QString &key, bool summary) {
            return Recipe([key, summary](const QString &path) {
                fixtures::RegisterOptions options;
                options.summary = summary;
                return fixtures::writeXlsxRegister(path, key, options);
            });
        };
        auto without802 = [](const QString &key) {
            return Recipe([key](const QString &path) {
                fixtures::RegisterOptions options;
                options.summary = false;
                return fixtures::writeDbfRegister(path, key, options);
            });
        };
        const QString cutShort = QStringLiteral("没有“802”汇总记录，文件不完整");
        const QString beyond = QStringLiteral("的表头所记的记录超出任何名册的范围");
        const QString twice = RegisterImporter::refusalText(RegisterImporter::Refusal::RepeatedColumn);
        const QString badCount = RegisterImporter::refusalText(RegisterImporter::Refusal::BadShareCount);

        // The summary record a t1 and a t5 register close with.
        QTest::newRow("t1 cut inside its 802 record") << "04" << t1 << t5 << Recipe(t1CutBefore802) << valid("T5")
                                                      << "t1" << QStringList{t1, cutShort};
        QTest::newRow("t1 workbook without its 802 row") << "04" << t1Book << t5 << workbook("T1", false)
                                                         << valid("T5") << "t1" << QStringList{t1Book, cutShort};
        QTest::newRow("t5 without its 802 record") << "04" << t1 << t5 << valid("T1") << without802("T5") << "t5"
                                                   << QStringList{t5, cutShort};
        QTest::newRow("t5 workbook without its 802 row") << "04" << t1 << t5Book << valid("T1")
                                                         << workbook("T5", false) << "t5"
                                                         << QStringList{t5Book, cutShort};
        // The summary records, which the merge rebuilds: the "-1" record of an MC register dated
        // apart from its "0" record.
        QTest::newRow("MC: summary records of two dates") << "00" << mc << na << table([](Table &t) {
            t.set(t.records.values.size(), QStringLiteral("DHHM"), QStringLiteral("2017-06-29"));
        }, QStringLiteral("MC")) << valid("NA") << "MC" << QStringList{mc, QStringLiteral("序号为-1的汇总行日期“2017-06-29”")};
        // The columns.
        QTest::newRow("MC workbook: CGSL named twice")
            << "00" << mcBook << na << columnNamedTwice(QStringLiteral("MC"), QStringLiteral("CGSL")) << valid("NA")
            << "MC" << QStringList{twice, QStringLiteral("“%1”第1行中“CGSL”列出现2次").arg(mcBook)};
        QTest::newRow("t1 workbook: CYSL named twice")
            << "04" << t1Book << t5 << columnNamedTwice(QStringLiteral("T1"), QStringLiteral("CYSL")) << valid("T5")
            << "t1" << QStringList{twice, QStringLiteral("“%1”第1行中“CYSL”列出现2次").arg(t1Book)};
        QTest::newRow("NA: TZZCGSL named twice") << "00" << mc << na << valid("MC") << table([](Table &t) {
            t.fields << DbfField{QStringLiteral("TZZCGSL"), 'N', 16, 0};
        }, QStringLiteral("NA")) << "NA/NB/XY" << QStringList{twice, QStringLiteral("“%1”中“TZZCGSL”列出现2次").arg(na)};
        QTest::newRow("MC: CGSL of length 0") << "00" << mc << na << table([](Table &t) {
            t.fields = withLengths(t.fields, {"CGSL"}, 0);
        }, QStringLiteral("MC")) << valid("NA") << "MC" << QStringList{mc, QStringLiteral("“CGSL”列长度为0")};
        // The holdings.
        QTest::newRow("NA: holding NaN") << "00" << mc << na << valid("MC") << table([](Table &t) {
            t.set(4, QStringLiteral("TZZCGSL"), QStringLiteral("NaN"));
        }, QStringLiteral("NA")) << "NA/NB/XY" << QStringList{badCount, na, "第4条记录", "“TZZCGSL”", "“NaN”"};
        QTest::newRow("t1 workbook: holding below 0") << "04" << t1Book << t5 << Recipe([](const QString &path) {
            const int column = fixtures::dbfLayout(QStringLiteral("T1")).columns().indexOf("CYSL") + 1;
            return fixtures::writeXlsxRegister(path, QStringLiteral("T1"), fixtures::RegisterOptions(),
                                               [column](Xlsx::Document &doc) { doc.write(3, column, -5.0); });
        }) << valid("T5") << "t1" << QStringList{badCount, t1Book, "第3行", "“CYSL”", "“-5”"};
        // The bounds of a dBASE table, an archive and a sheet.
        QTest::newRow("MC: the last records cut off") << "00" << mc << na << Recipe([](const QString &path) {
            const QByteArray bytes = fixtures::dbfRegisterBytes(QStringLiteral("MC"));
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write(bytes.left(bytes.size() - 300)) > 0;
        }) << valid("NA") << "MC" << QStringList{mc, QStringLiteral("不完整")};
        QTest::newRow("t5: 2,147,483,647 records, a sparse file of that length")
            << "04" << t1 << t5 << valid("T1") << table([](Table &) {}, QStringLiteral("T5"), 2147483647) << "t5"
            << QStringList{t5, beyond};
        QTest::newRow("NA: archive whose register inflates to 1.9 GB")
            << "00" << mc << QStringLiteral("na.zip") << valid("MC") << archiveOf(na, 1900000000) << "NA/NB/XY"
            << QStringList{na, QStringLiteral("超过任何名册的大小")};
        // What is no regular file.
        QTest::newRow("MC: a FIFO") << "00" << mc << na << Recipe(fifoInPlace) << valid("NA") << "MC"
                                    << QStringList{mc, QStringLiteral("不是普通文件")};
        QTest::newRow("t5 workbook: a link to a FIFO") << "04" << t1 << t5Book << valid("T1") << Recipe(linkToFifo)
                                                       << "t5" << QStringList{t5Book, QStringLiteral("不是普通文件")};
        QTest::newRow("ordinary workbook: 100 million elements opened and never closed")
            << "04" << QStringLiteral("DQMC01_000001_20170630.xlsx") << t5 << unclosedElements(100000000)
            << valid("T5") << "t1" << QStringList{QStringLiteral("工作表的结构已损坏"), QStringLiteral("元素嵌套过深")};
    }
    void mergedRefused()
    {
        QFETCH(QString, plate);
        QFETCH(QString, ordinary);
        QFETCH(QString, credit);
        QFETCH(Recipe, makeOrdinary);
        QFETCH(Recipe, makeCredit);
        QFETCH(QString, side);
        QFETCH(QStringList, says);
        usePlate(plate);
        QTemporaryDir files;
        QVERIFY(makeOrdinary(files.filePath(ordinary)));
        QVERIFY(makeCredit(files.filePath(credit)));

        const Untouched untouched(files.path());
        ScriptedPromptHandler prompts;
        RegisterImportFlow flow;
        fixtures::prepareImportFlow(flow);
        HolderAccountMerge merge(flow.marketCode, LAYOUT_CATALOGUE_PATH, testutil::stageDir());
        const Measured measured = importMeasured([&] {
            if (!merge.run(files.filePath(ordinary), files.filePath(credit)))
                return int(RegisterImportFlow::NotWritten);
            return flow.importMerged(merge);
        }, prompts, {files.filePath(ordinary), files.filePath(credit)});
        const QString code = QStringLiteral("E0055");
        verifyRefusal(prompts, measured, code, getMessageText(code, side), says);
        if (QTest::currentTestFailed())
            return;
        // Nothing stored, nothing left behind, nothing of the files kept for the store.
        untouched.verify();
        QVERIFY(merge.mcRows.isEmpty() && merge.naRows.isEmpty() && merge.t1Rows.isEmpty() && merge.t5Rows.isEmpty());
    }

    // The merged import tells of a file kept from being read (a password, a compression
    // method) as the single import does: E0113, the file named, nothing asked of it.
    void mergedKeptFromReading_data()
    {
        QTest::addColumn<Recipe>("makeCredit");
        QTest::addColumn<QString>("says");
        QTest::newRow("NA archive under a password")
            << archiveOfEntries({{QStringLiteral("DQXY01.DBF"), dbfFile("NA")}}, "secret") << QStringLiteral("设有解压密码");
        QTest::newRow("NA archive compressed with LZMA")
            << archiveOfEntries({{QStringLiteral("DQXY01.DBF"), dbfFile("NA")}}, nullptr, 14)
            << QStringLiteral("压缩方式（LZMA）不受支持");
    }
    void mergedKeptFromReading()
    {
        QFETCH(Recipe, makeCredit);
        QFETCH(QString, says);
        QTemporaryDir files;
        const QString ordinary = files.filePath("mc.dbf"), credit = files.filePath("na.zip");
        QVERIFY(fixtures::writeDbfRegister(ordinary, "MC"));
        QVERIFY(makeCredit(credit));
        const Untouched untouched(files.path());
        ScriptedPromptHandler prompts;
        RegisterImportFlow flow;
        fixtures::prepareImportFlow(flow);
        HolderAccountMerge merge(flow.marketCode, LAYOUT_CATALOGUE_PATH, testutil::stageDir());
        QVERIFY(!merge.run(ordinary, credit));
        QCOMPARE(prompts.codes(), QStringList{"E0113"});
        const QString text = prompts.messages.first().text;
        QVERIFY2(text.startsWith(getMessageText("E0113") + "\n") && text.contains("na.zip") && text.contains(says)
                     && !text.contains(QStringLiteral("请确认文件")),
                 qPrintable(text));
        untouched.verify();
    }

    // The valid pairs of the merged table's files are stored (so each damage above is what the
    // merged import refuses).
    void mergedStored_data()
    {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("ordinary");
        QTest::addColumn<QString>("credit");
        QTest::addColumn<bool>("workbook");
        QTest::newRow("MC and NA tables") << "00" << "MC" << "NA" << false;
        QTest::newRow("t1 and t5 tables") << "04" << "T1" << "T5" << false;
        QTest::newRow("MC and NA workbooks") << "00" << "MC" << "NA" << true;
        QTest::newRow("t1 and t5 workbooks") << "04" << "T1" << "T5" << true;
    }
    void mergedStored()
    {
        QFETCH(QString, plate);
        QFETCH(QString, ordinary);
        QFETCH(QString, credit);
        QFETCH(bool, workbook);
        usePlate(plate);
        QTemporaryDir files;
        const QString suffix = workbook ? QStringLiteral(".xlsx") : QStringLiteral(".dbf");
        const QString ordinaryPath = files.filePath(ordinary + suffix), creditPath = files.filePath(credit + suffix);
        QVERIFY(workbook ? fixtures::writeXlsxRegister(ordinaryPath, ordinary) : fixtures::writeDbfRegister(ordinaryPath, ordinary));
        QVERIFY(workbook ? fixtures::writeXlsxRegister(creditPath, credit) : fixtures::writeDbfRegister(creditPath, credit));
        ScriptedPromptHandler prompts;
        RegisterImportFlow flow;
        fixtures::prepareImportFlow(flow);
        HolderAccountMerge merge(flow.marketCode, LAYOUT_CATALOGUE_PATH, testutil::stageDir());
        QVERIFY2(merge.run(ordinaryPath, creditPath), qPrintable(prompts.messages.value(0).text));
        QCOMPARE(flow.importMerged(merge), int(RegisterImportFlow::Written));
        QCOMPARE(prompts.codes(), QStringList{"I0001"});
        QCOMPARE(fixtures::workText("SELECT fileType FROM analyzeFileTable ORDER BY fileType LIMIT 1"), QString("HB"));
    }

    // Workbooks that ask for much work and are registers all the same: imported, within bounded
    // time and memory.
    void imported_data()
    {
        QTest::addColumn<Recipe>("make");
        QTest::addColumn<int>("holders");
        QTest::addColumn<QString>("file");
        const QString book = QStringLiteral("DQMC01_000001_20170630.xlsx");
        // 32,768 ranges, 1,000 rows by one column each, side by side across the whole width (the
        // stream reads through them: see the row of refused_data with a cell after them).
        QTest::newRow("32,768 merged ranges") << mergedRanges(QByteArray()) << 5 << book;
        // Sheets the import never reads, each 64 MiB of elements never closed.
        QTest::newRow("four further sheets of 64 MiB of unclosed elements")
            << workbookPackage(nullptr,
                               [](const testutil::ZipEntries &) {
                                   QList<testutil::RepeatedPart> sheets;
                                   for (int s = 2; s <= 5; ++s)
                                       sheets.append({QStringLiteral("xl/worksheets/sheet%1.xml").arg(s),
                                                      "<worksheet xmlns=\"http://schemas.openxmlformats.org/"
                                                      "spreadsheetml/2006/main\"><sheetData>",
                                                      "<a/>", qint64(16) << 20, QByteArray()});
                                   return sheets;
                               },
                               [](Xlsx::Document &doc) {
                                   for (int s = 2; s <= 5; ++s) {
                                       doc.addSheet(QStringLiteral("附表%1").arg(s));
                                       doc.write(1, 1, s);
                                   }
                                   doc.selectSheet(0);
                               })
            << 5 << book;
        // A header cell the layout does not read may stand beside the ones it reads.
        QTest::newRow("Chinese CA2 workbook with a further column") << chineseCa2Sheet(QStringLiteral("|备注")) << 2 << book;
        QTest::newRow("Chinese GA2 workbook with a further column") << chineseGa2Sheet(QStringLiteral("|备注")) << 2 << book;
        QTest::newRow("20,000 holders as a spreadsheet program writes them") << Recipe([](const QString &path) {
            return fixtures::writeLargeXlsxRegister(path, QStringLiteral("CACB2"), 20000);
        }) << 20000 << book;
        // Row elements of 140,000 attributes each (a tag some four times the reader's buffer).
        QTest::newRow("three rows of 140,000 attributes each") << manyRowAttributes(3, 140000) << 5 << book;
        // A register formatted by whole rows: formatted empty cells out to the last column.
        QTest::newRow("20 holders formatted out to column XFD") << formattedOutToXfd(20) << 20 << book;
        // An archive made on macOS: the register in a folder, the folder's entries, the Finder's
        // metadata beside it.
        const Recipe metadata = [](const QString &path) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write(QByteArray("\x00\x05\x16\x07\x00\x02\x00\x00Mac OS X", 16)) == 16;
        };
        const Recipe workbook = [](const QString &path) { return fixtures::writeXlsxRegister(path, QStringLiteral("CACB2")); };
        QTest::newRow("archive made on macOS")
            << archiveOfEntries({{QStringLiteral("名册/"), nullptr},
                                 {QStringLiteral("名册/") + book, workbook},
                                 {QStringLiteral("名册/.DS_Store"), metadata},
                                 {QStringLiteral("__MACOSX/"), nullptr},
                                 {QStringLiteral("__MACOSX/名册/"), nullptr},
                                 {QStringLiteral("__MACOSX/名册/._") + book, metadata}})
            << 5 << QStringLiteral("DQMC01_000001_20170630.zip");
    }
    void imported()
    {
        QFETCH(Recipe, make);
        QFETCH(int, holders);
        QFETCH(QString, file);
        m_config.belongsPlate = "00";
        QTemporaryDir files;
        const QString path = files.filePath(file);
        QVERIFY(make(path));
        ScriptedPromptHandler prompts;
        RegisterImportFlow flow;
        fixtures::prepareImportFlow(flow);
        const Measured measured = importMeasured([&] { return flow.importSingle(path); }, prompts, {path});
        QCOMPARE(measured.result, int(RegisterImportFlow::Written));
        QCOMPARE(prompts.codes(), QStringList{"I0001"});
        QVERIFY2(measured.bounded(), qPrintable(measured.text()));
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM holdingDetailTable WHERE currentAnalyzeDate = '2017-06-30'"),
                 QString::number(holders));
    }

    // A register within every bound that the memory left cannot hold all the same (a machine
    // with little of it): refused like a damaged file, the program goes on, nothing stored.
    void outOfMemoryIsARefusal()
    {
        QTemporaryDir files;
        const QString path = files.filePath(kCa2File);
        QVERIFY(fixtures::writeLargeCaRegister(path, 100000));
        const QByteArray digest = fixtures::storedDataDigest();
        ScriptedPromptHandler prompts;
        RegisterImportFlow flow;
        fixtures::prepareImportFlow(flow);
        int r = RegisterImportFlow::Written;
        {
            // Memory the heap holds free from the tests before (up to some 20 MB) comes on top of
            // the headroom: together they stay below what the reading takes.
            testutil::AddressSpaceLimit limit(qint64(16) << 20);
            r = flow.importSingle(path);
        }
        QCOMPARE(r, int(RegisterImportFlow::NotWritten));
        // The machine is short of memory, not the register at fault.
        QCOMPARE(prompts.codes(), QStringList{"E0113"});
        QCOMPARE(prompts.messages.first().text,
                 getMessageText("E0113") + "\n" + QStringLiteral("内存不足，名册“%1”未能导入。请关闭其他程序后重试。").arg(kCa2File));
        QCOMPARE(fixtures::storedDataDigest(), digest);
        // With the memory back the same register is stored.
        prompts.clear();
        QCOMPARE(flow.importSingle(path), int(RegisterImportFlow::Written));
        QCOMPARE(prompts.codes(), QStringList{"I0001"});
    }
};

LUMO_TEST_GUILESS_MAIN(TestDamagedRegisters)
#include "tst_damagedregisters.moc"
