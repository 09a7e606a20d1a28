/*
 * Reads a dBASE holder register into row records, checks that it is whole, asks before stored data
 * is replaced and passes the rows to a writer. Opening the file, loading the catalogue and
 * recognising the kind come first; convertDbf then picks one doDbf method by fileKind. These
 * methods share readDbfRows, which maps columns to row fields, checks holdings and may spread the
 * work over threads. A result of 1 means written, 0 refused with the cause in refusal, and 2
 * stopped at a question. Refusals found deep in a reading travel as a thrown Refused, which
 * convertDbf catches.
 */
#include "import/registerimporter.h"
#include "import/registerimporter_p.h"

#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/Messages.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "import/registerbounds.h"

#include <QDate>
#include <QDir>
#include <QLocale>
#include <QSet>
#include <QHash>
#include <QTextCodec>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

RegisterImporter::RegisterImporter(QObject *parent) : QObject(parent) {}

RegisterImporter::~RegisterImporter() = default;

QString RegisterImporter::baseDir() const
{
    return m_baseDir.isEmpty() ? getInstallFolderPath() : m_baseDir;
}

int RegisterImporter::holderLimit() const
{
    // Read at each conversion, so a limit the login set after the page was built applies too.
    const int limit = maxHolderCount ? *maxHolderCount
                                     : (g_appConfig ? g_appConfig->maxHolderCount : AppConfig().maxHolderCount);
    // The setting of this importer goes before the program's, and the defaults of AppConfig serve
    // when there is no configuration. A negative limit counts as 0, with which a reading cut to
    // the limit keeps summary rows and no holders.
    return qMax(0, limit);
}

// --- refusals --------------------------------------------------------------------------------

QString RegisterImporter::refusalText(Refusal cause)
{
    // A cause without a case here falls through to an empty text, so a new Refusal needs its line
    // both here and in refusalLogText.
    switch (cause) {
    case Refusal::None: return QString();
    case Refusal::NoHeaderRow: return QStringLiteral("未找到表头行");
    case Refusal::UnknownLayout: return QStringLiteral("无法识别的名册格式");
    case Refusal::NotImportable: return QStringLiteral("此格式的名册不能以该文件形式导入");
    case Refusal::CreditNotAdmitted: return QStringLiteral("当前股票不能导入信用名册");
    case Refusal::WorkbookUnreadable: return QStringLiteral("工作簿中没有可读取的单元格");
    case Refusal::SheetTooLarge: return QStringLiteral("工作表过大，超出名册可读取的范围");
    case Refusal::NoColumns: return QStringLiteral("表头中没有该格式的列");
    case Refusal::NoRecords: return QStringLiteral("名册中没有记录");
    case Refusal::NoSummaryRows: return QStringLiteral("名册缺少汇总行");
    case Refusal::NoRegisterDate: return QStringLiteral("未找到有效的名册日期");
    case Refusal::NoSecurity: return QStringLiteral("名册未注明证券代码和简称");
    case Refusal::WriteFailed: return QStringLiteral("名册未能写入");
    case Refusal::EmptyColumn: return QStringLiteral("名册的列长度为0");
    case Refusal::RepeatedColumn: return QStringLiteral("名册的列名重复");
    case Refusal::BadShareCount: return QStringLiteral("持股数量不是不小于0的整数");
    case Refusal::WorkbookNotPlain: {
        // "The file's format is not right; pick a register file", with what is wrong after it.
        QString text = getMessageText(QStringLiteral("E0035"));
        if (text.endsWith(QChar(0x3002)))
            text.chop(1);
        return text;
    }
    case Refusal::SheetNestedTooDeep: return QStringLiteral("工作表的结构已损坏");
    case Refusal::CellTextTooLong: return QStringLiteral("单元格的文字超过32767个字符");
    case Refusal::StoreUnreadable: return QStringLiteral("公司数据库中已导入的数据未能读取");
    case Refusal::WorkbookDamaged: return QStringLiteral("工作簿已损坏");
    case Refusal::FormulaWithoutResult:
        return QStringLiteral("单元格中是没有保存计算结果的公式，本程序不计算公式（可在表格程序中打开并保存后再导入）");
    case Refusal::WorkbookTooLarge: return QStringLiteral("工作簿解压后超出任何名册的大小");
    case Refusal::PasswordProtected:
        return QStringLiteral("文件设有打开密码，本程序无法读取（可在表格程序中取消密码后再导入）");
    case Refusal::UnsupportedCompression: return QStringLiteral("文件的压缩方式不受支持");
    case Refusal::TempSpaceFull: return QStringLiteral("临时文件夹的可用空间不足");
    }
    return QString();
}

QString RegisterImporter::notRegularFileText(const QString &fileName)
{
    return QStringLiteral("“%1”不是普通文件（而是管道、设备或套接字），不能作为名册读取").arg(fileName);
}

bool RegisterImporter::fileMayBeSound(Refusal cause)
{
    return cause == Refusal::PasswordProtected || cause == Refusal::UnsupportedCompression
        || cause == Refusal::TempSpaceFull;
}

const char *RegisterImporter::refusalLogText(Refusal cause)
{
    switch (cause) {
    case Refusal::None: return "none";
    case Refusal::NoHeaderRow: return "no known header row";
    case Refusal::UnknownLayout: return "no layout matches the column names";
    case Refusal::NotImportable: return "layout not importable in this form or market";
    case Refusal::CreditNotAdmitted: return "credit register not admitted for the current stock";
    case Refusal::WorkbookUnreadable: return "no readable worksheet cells";
    case Refusal::SheetTooLarge: return "sheet larger than any register";
    case Refusal::NoColumns: return "none of the layout's columns under the header";
    case Refusal::NoRecords: return "no records";
    case Refusal::NoSummaryRows: return "summary rows missing";
    case Refusal::NoRegisterDate: return "no register date found";
    case Refusal::NoSecurity: return "no security named in the information row";
    case Refusal::WriteFailed: return "the writer stored nothing";
    case Refusal::EmptyColumn: return "a column of the layout has length 0";
    case Refusal::RepeatedColumn: return "a column of the layout is named twice";
    case Refusal::BadShareCount: return "a holding is no whole number of shares >= 0";
    case Refusal::WorkbookNotPlain: return "a document type or entity declaration in the workbook";
    case Refusal::SheetNestedTooDeep: return "the sheet nests elements deeper than any sheet";
    case Refusal::CellTextTooLong: return "a cell text longer than a cell holds";
    case Refusal::StoreUnreadable: return "the stored data the import decides on could not be read";
    case Refusal::WorkbookDamaged: return "a cell refers to a shared string the workbook does not hold";
    case Refusal::FormulaWithoutResult: return "a formula without its stored result";
    case Refusal::WorkbookTooLarge: return "a workbook part beyond its compression ratio or register bounds";
    case Refusal::PasswordProtected: return "saved with a password";
    case Refusal::UnsupportedCompression: return "a compression method no workbook uses";
    case Refusal::TempSpaceFull: return "no space left in the temporary folder";
    }
    return "";
}

int RegisterImporter::refuse(Refusal cause, const QString &detail)
{
    // Sets the cause for the caller to read and returns 0, so that a method can end with a single
    // return. The cause stands until the next conversion clears it or another refusal replaces it.
    refusal = cause;
    refusalDetail = detail;
    LOG_WRITE_LEVEL(LOG_WARN, LOG_TAG_PROCESS, "Refused:%s (kind %s, file %s) %s", refusalLogText(cause),
                    fileKind.toUtf8().constData(), fileName.toUtf8().constData(), detail.toUtf8().constData());
    return 0;
}

int RegisterImporter::refuseWithout802()
{
    return refuse(Refusal::NoSummaryRows, QStringLiteral("“%1”没有“802”汇总记录，文件不完整").arg(fileName));
}

// --- share counts ----------------------------------------------------------------------------

namespace {

// Going through uchar keeps a byte of 0x80 or more from turning into a huge number by sign
// extension where char is signed.
uint unitOf(char c) { return uchar(c); }
uint unitOf(QChar c) { return c.unicode(); }

// What a holding's text is (see RegisterImporter::isShareCount).
enum class CountText { NotACount, NoHolding, Count };

// Reads a holding's text; *value gets the count of a Count.
template <typename Char>
CountText readShareCount(const Char *p, const Char *end, quint64 *value)
{
    // The trimming covers NUL and the ideographic space too. That space, like the full-width
    // comma, can match only when the text is UTF-16, as a single byte is at most 0xFF.
    auto blank = [](uint u) {
        return u == ' ' || u == '\t' || u == '\r' || u == '\n' || u == 0 || u == 0x3000;
    };
    auto grouping = [](uint u) { return u == ',' || u == 0xFF0C; };
    while (p < end && blank(unitOf(*p)))
        ++p;
    while (end > p && blank(unitOf(end[-1])))
        --end;
    // Blank text and a run of dashes mean that the holder has no holding, which is valid. A dash
    // before digits, as in -5, is not caught here and fails at the digit loop.
    if (p == end || std::all_of(p, end, [](Char c) { return unitOf(c) == '-'; }))
        return CountText::NoHolding;
    if (unitOf(*p) == '+')
        ++p;
    quint64 count = 0;
    int digits = 0;
    // Separators are skipped after the first digit, wherever they stand: 1,234 and 1 234 both give
    // 1234, while ,123 stops at once without a digit and is no count.
    for (; p < end; ++p) {
        const uint u = unitOf(*p);
        if (u >= '0' && u <= '9') {
            count = count * 10 + (u - '0');
            // Checked after each digit, so count is at most 2^53 before it is multiplied by ten
            // and the product cannot overflow 64 bits, however many digits a damaged field holds.
            if (count > quint64(registerbounds::kMaxShareCount))
                return CountText::NotACount;
            ++digits;
        } else if (!(grouping(u) || u == ' ') || digits == 0) {
            break;
        }
    }
    if (digits == 0)
        return CountText::NotACount;
    // Decimals pass when they are zeros: 1200.00 reads as 1200, while in 12.50 the 5 stops the
    // loop short of the end, so the text is no count.
    if (p < end && unitOf(*p) == '.') {
        for (++p; p < end && unitOf(*p) == '0'; ++p) {
        }
    }
    if (p != end)
        return CountText::NotACount;
    *value = count;
    return CountText::Count;
}

template <typename Char>
bool shareCountText(const Char *p, const Char *end)
{
    // Having no holding is as good as a count here; just NotACount fails.
    quint64 value = 0;
    return readShareCount(p, end, &value) != CountText::NotACount;
}

} // namespace

bool RegisterImporter::isShareCount(const QString &text)
{
    return shareCountText(text.constData(), text.constData() + text.size());
}

bool RegisterImporter::isShareCount(const char *begin, const char *end)
{
    return shareCountText(begin, end);
}

QString RegisterImporter::shareCountDigits(const QString &text)
{
    quint64 value = 0;
    // Blank text and dashes pass isShareCount but give an empty string here, so a caller can tell
    // no holding from a holding of 0, which gives "0".
    if (readShareCount(text.constData(), text.constData() + text.size(), &value) == CountText::Count)
        return QString::number(value);
    return QString();
}

QString RegisterImporter::recordPlace(qint64 record)
{
    return QStringLiteral("第%1条记录").arg(record);
}

QString RegisterImporter::sheetRowPlace(qint64 row)
{
    return QStringLiteral("第%1行").arg(row);
}

void RegisterImporter::requireShareCount(const QString &text, const QString &place, const QString &column) const
{
    // Ends the conversion by throwing for a text that is neither a count nor an absent holding;
    // for a dBASE file convertDbf turns the exception into a refusal with this detail.
    if (isShareCount(text))
        return;
    // A damaged value may be any length: the user is shown its start.
    const QString shown = text.size() > 24 ? text.left(24) + QStringLiteral("…") : text;
    throw Refused{Refusal::BadShareCount,
                  QStringLiteral("“%1”%2“%3”列为“%4”").arg(fileName, place, column, shown.trimmed())};
}

void RegisterImporter::requireColumnsNamedOnce(const QStringList &header, const QStringList &columns,
                                               const QString &place) const
{
    for (const QString &column : columns) {
        // The comparison is exact, case included. With two columns of one name it would be open
        // which of them is meant, so the file is refused.
        const int named = int(header.count(column));
        if (named > 1)
            throw Refused{Refusal::RepeatedColumn,
                          QStringLiteral("“%1”%2中“%3”列出现%4次").arg(fileName, place, column).arg(named)};
    }
}

int RegisterImporter::keepRowsIfWritten(int result)
{
    // Rows are kept after a successful write alone; a refused or declined import (0 or 2) frees
    // them, so a large register does not stay in memory.
    if (result != 1)
        releaseRows();
    return result;
}

void RegisterImporter::releaseRows()
{
    caRows.clearRows();
    gaRows.clearRows();
    mcRows.clearRows();
    naRows.clearRows();
    // The merged rows are the merge's: only the loan ends.
    hbMcRows.clear();
    hbNaRows.clear();
    hbT1Rows.clear();
    hbT5Rows.clear();
}

// --- catalogue and recognition -------------------------------------------------------------

void RegisterImporter::readFileFormat(const QString &path)
{
    LOG_START("Param:%s", path.toLocal8Bit().constData());
    // A relative path is taken from baseDir, not from the working directory, and is cleaned first:
    // .//dat//fmt//dbf.fmt becomes dat/fmt/dbf.fmt. marketCode must be set before the call, since
    // it decides which lists are loaded.
    const QString resolved = QDir::isAbsolutePath(path) ? path : QDir(baseDir()).filePath(QDir::cleanPath(path));
    catalogue.load(resolved, marketCode);
}

void RegisterImporter::getSzDbfType()
{
    // Needs the file open and the lists of its market loaded. An empty fileKind with a layoutIndex
    // of 0 or more means that a list matched but has no dBASE kind; convertDbfKind tells this from
    // an unknown layout by the index.
    const LayoutRecognition r = catalogue.recogniseSzDbf(registerFile.fieldNames());
    fileKind = r.kind;
    layoutIndex = r.index;
}

void RegisterImporter::getShDbfType()
{
    const LayoutRecognition r = catalogue.recogniseShDbf(registerFile.fieldNames());
    fileKind = r.kind;
    layoutIndex = r.index;
}

void RegisterImporter::getSzExcelType(const QString &header)
{
    LOG_START("Param:%s", header.toLocal8Bit().constData());
    const LayoutRecognition r = catalogue.recogniseSzExcel(header);
    fileKind = r.kind;
    layoutIndex = r.index;
    // A match without a variant leaves layoutVariant from before, but the candidates are cleared,
    // so they do not outlive the sheet they belong to.
    if (r.variantSet)
        layoutVariant = r.variant;
    layoutCandidates = r.variantSet ? catalogue.szExcelCandidates(header, r) : QStringList();
}

void RegisterImporter::getShExcelType(const QString &header)
{
    LOG_START("Param:%s", header.toLocal8Bit().constData());
    const LayoutRecognition r = catalogue.recogniseShExcel(header);
    fileKind = r.kind;
    layoutIndex = r.index;
}

// --- dBASE register -------------------------------------------------------------------------

DbfReader::Result RegisterImporter::openDbfFile()
{
    const DbfReader::Result r = registerFile.open(filePath);
    if (r != DbfReader::Ok)
        LOG_WRITE_LEVEL(LOG_WARN, LOG_TAG_PROCESS, "Return:%s (%s)", DbfReader::resultText(r).toLocal8Bit().constData(),
                        filePath.toLocal8Bit().constData());
    return r;
}

QString RegisterImporter::getDbfFieldValue(const QCOM_DbfFieldInfo *field) const
{
    if (!field)
        return QString();
    return DbfReader::decodeField(*field, registerFile.record(dbfRecord), registerFile.recordLength());
}

// --- helpers --------------------------------------------------------------------------------

QString RegisterImporter::yyyymmddToDash(const QString &text)
{
    // 20240131 becomes 2024-01-31. A text that is no calendar date, such as 20240231, gives an
    // empty string, not a shifted date.
    const QDate d = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

namespace {

using namespace registerimport;

// Converter column tables: column name -> position in the row record.
using ColumnTable = QList<QPair<QString, int>>;

ColumnTable table(std::initializer_list<const char *> names, std::initializer_list<int> positions)
{
    ColumnTable t;
    auto p = positions.begin();
    for (const char *n : names)
        t << qMakePair(QString::fromLatin1(n), *p++);
    return t;
}

// Columns read in the field order of the record: column i goes to position i; nullptr skips.
ColumnTable inOrder(std::initializer_list<const char *> names)
{
    ColumnTable t;
    int i = 0;
    for (const char *n : names) {
        if (n)
            t << qMakePair(QString::fromLatin1(n), i);
        // The position advances for nullptr too: in caAll2Columns the first entry is skipped, so
        // XH still lands at position 1.
        ++i;
    }
    return t;
}

const ColumnTable &caColumns()
{
    static const ColumnTable t = inOrder({"PMLX", "XH", "ZQZHMC", "ZJHM", "PTZQZH", "PTZHCGSL", "XYZQZH", "XYZHCGSL",
                                          "ZGS", "ZCGBL", "TXDZ", "DHHM", "YZBM", "YMTZH"});
    return t;
}
const ColumnTable &ca2Columns()
{
    // Fills the same row type as caColumns under this layout's own names: ZJDM goes where ZJHM
    // went, and CGSL where ZGS went. The order of the names is the mapping, so inserting one moves
    // those after it.
    static const ColumnTable t = inOrder({"PMLX", "XH", "ZQZHMC", "ZJDM", "PTZQZH", "PTZHCGSL", "XYZQZH", "XYZHCGSL",
                                          "CGSL", "CGBL", "TXDZ", "DHHM", "YZBM", "YMTH", "DJGS", "CYRLBMS"});
    return t;
}
const ColumnTable &caAll2Columns()
{
    static const ColumnTable t = inOrder({nullptr, "XH", "ZQZHMC", "ZJDM", "PTZQZH", "PTZHCGSL", "XYZQZH", "XYZHCGSL",
                                          "CGSL", "CGBL", "TXDZ", "DHHM", "YZBM", "YMTH", "DJGS", "CYRLBMS"});
    return t;
}
const ColumnTable &gaColumns()
{
    static const ColumnTable t = inOrder({"PMLX", "XH", "ZQZH", "GDMC", "ZJHM", "CYRLBBS", "CGSL", "CGBL", "DJGS",
                                          "DCZGS", "TXDZ", "DHHM", "YZBM", "YMTZH"});
    return t;
}
const ColumnTable &ga2Columns()
{
    static const ColumnTable t = inOrder({"PMLX", "XH", "ZQZH", "ZQZHMC", "ZJDM", "CYRLBMS", "CGSL", "CGBL", "DJGS",
                                          nullptr, "TXDZ", "DHHM", "YZBM", "YMTH"});
    return t;
}
const ColumnTable &mcColumns()
{
    static const ColumnTable t = inOrder({"XH", "ZQZH", "GDMC", "ZJHM", "CYRLBBS", "CGSL", "DJGS", "DCZGS", "CGBL",
                                          "TXDZ", "DHHM", "YZBM"});
    return t;
}
const ColumnTable &mc2Columns()
{
    // Positions 7 and 12 to 15 get no column in this layout. Position 7 is DCZGS in mcColumns, so
    // these rows keep that field's default.
    static const ColumnTable t = table({"XH", "ZQZH", "ZQZHMC", "ZJDM", "CYRLBMS", "CGSL", "DJGS", "CGBL", "TXDZ",
                                        "DHHM", "YZBM", "YMTH"},
                                       {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 16});
    return t;
}
const ColumnTable &naColumns()
{
    static const ColumnTable t = inOrder({"XH", "TZZXYZH", "TZZXYZHMC", "QSXYZH", "QSXYZHMC", "TZZZJHM", "TZZCGSL",
                                          "TZZCGBL", "PTZHCGSL", "TZZTXDZ", "TZZYZBM", "TZZDHHM"});
    return t;
}
const ColumnTable &na2Columns()
{
    // XYZQMC and XYZHMC both lead to position 2, and HZZQZHMC and HZZHMC to 4. If a file has both
    // of a pair, the later field overwrites the earlier one.
    static const ColumnTable t = table({"XH", "XYZQZH", "XYZQMC", "XYZHMC", "HZZQZH", "HZZQZHMC", "HZZHMC", "XYZHZJDM",
                                        "CGSL", "TXDZ", "YMTH", "CYRLBMS"},
                                       {0, 1, 2, 2, 3, 4, 4, 5, 6, 9, 12, 13});
    return t;
}
template <typename Row>
ColumnTable allFields(int count)
{
    ColumnTable t;
    // Here the row type's own field names serve as column names, so renaming one changes what is
    // read from the file. count must not go beyond the names the type has.
    for (int i = 0; i < count; ++i)
        t << qMakePair(QString::fromLatin1(Row::fieldNames()[size_t(i)]), i);
    return t;
}
const ColumnTable &t1Columns()
{
    static const ColumnTable t = allFields<QCOM_T1FileItem>(31);
    return t;
}
const ColumnTable &t5Columns()
{
    // The universal account (position 19) has no column.
    static const ColumnTable t = allFields<QCOM_T5FileItem>(19) << qMakePair(QStringLiteral("BZ"), 20);
    return t;
}

// The column table of a whole-register read, by kind and row type.
const ColumnTable *wholeTable(const QString &kind, const QCOM_MCFileItem *)
{
    // The second parameter is there for its type: readWholeDbf passes a null pointer and the
    // overload is chosen by it. A kind that does not fit the row type gives nullptr, which
    // readWholeDbf answers with false.
    return kind == RegisterKind::MC ? &mcColumns() : kind == RegisterKind::MC2 ? &mc2Columns() : nullptr;
}
const ColumnTable *wholeTable(const QString &kind, const QCOM_NAFileItem *)
{
    return kind == RegisterKind::NA ? &naColumns() : kind == RegisterKind::NA2 ? &na2Columns() : nullptr;
}
const ColumnTable *wholeTable(const QString &kind, const QCOM_T1FileItem *)
{
    return kind == RegisterKind::T1 ? &t1Columns() : nullptr;
}
const ColumnTable *wholeTable(const QString &kind, const QCOM_T5FileItem *)
{
    return kind == RegisterKind::T5 ? &t5Columns() : nullptr;
}

// The texts of one column of a dBASE register while it is read. A field whose bytes equal
// those of the previous record, or those of a recent record, shares that record's text
// instead of being decoded again: the ranking kind, holder categories, dates, ratios, zero
// counts and empty columns are held once however many holders there are. A column whose
// values hardly repeat (names, accounts, holdings) stops looking after a few thousand
// records and compares with the previous record only.
template <typename Text>
class ColumnTexts
{
public:
    explicit ColumnTexts(int length) : m_length(length) {}

    // The text of the field's bytes; previous: the same field's bytes in the record read
    // before (null for the first record).
    template <typename Decode>
    const Text &text(const char *bytes, const char *previous, const Decode &decode)
    {
        // Returns a reference to m_last, which holds until the next call. When the bytes equal the
        // previous record's, m_last is still that record's text, so the caller must pass the
        // records in order, each with the bytes of the one read just before.
        const size_t n = size_t(m_length);
        if (previous && std::memcmp(previous, bytes, n) == 0)
            return m_last;
        if (!m_sharing) {
            m_last = decode();
            return m_last;
        }
        // Two different values may fall on one slot; the stored bytes are compared below, so a
        // collision costs a decoding and does not give a wrong text. The newer value then takes
        // over the slot.
        const uint slot = qHashBits(bytes, n) % Slots;
        char *key = m_keys.data() + slot * n;
        ++m_lookups;
        // The bit tells a filled slot from an untouched one. The keys start as zero bytes, so
        // without it a field of NULs would match an unused slot and get its empty text undecoded.
        // One bit a slot in a quint64 also caps Slots at 64.
        if (m_used & (quint64(1) << slot) && std::memcmp(key, bytes, n) == 0) {
            ++m_hits;
            m_last = m_texts[slot];
            return m_last;
        }
        m_last = decode();
        std::memcpy(key, bytes, n);
        m_texts[slot] = m_last;
        m_used |= quint64(1) << slot;
        // With fewer than 512 hits at the 4096th lookup, when that one misses as well, the table
        // is given up and its memory freed. From then on a value is decoded unless it equals the
        // previous record's.
        if (m_lookups == TrialLookups && m_hits < TrialLookups / 8) {
            m_sharing = false;
            m_texts = {};
            m_keys.clear();
        }
        return m_last;
    }

private:
    static constexpr uint Slots = 64;
    static constexpr quint32 TrialLookups = 4096;
    int m_length;
    Text m_last;
    bool m_sharing = true;
    quint32 m_lookups = 0, m_hits = 0;
    quint64 m_used = 0;
    QByteArray m_keys = QByteArray(int(Slots) * m_length, '\0');
    std::array<Text, Slots> m_texts;
};

// A field's text as the row type holds it: a QString, or a compact text whose characters go
// straight from the record into the rows' blocks.
template <typename Text>
std::enable_if_t<std::is_same<Text, RowText>::value, RowText>
decodedText(const QCOM_DbfFieldInfo &field, const char *record, int length, RowTextBlocks &blocks)
{
    // Three ways in turn: a decoder that returns false leaves the field to the next, and the last
    // goes through a QString and takes what the others declined. The two buffers live on the
    // stack, so the row text must be made before they go.
    char latin1[64];
    const char *text = nullptr;
    int size = 0;
    if (DbfReader::decodeFieldLatin1(field, record, length, latin1, &text, &size))
        return RowText::fromLatin1(text, size, blocks);
    char16_t units[256];
    const char16_t *unitText = nullptr;
    if (DbfReader::decodeFieldUtf16(field, record, length, units, &unitText, &size))
        return RowText::fromUtf16(unitText, size, blocks);
    return RowText::fromString(DbfReader::decodeField(field, record, length), blocks);
}

template <typename Text>
std::enable_if_t<std::is_same<Text, QString>::value, QString>
decodedText(const QCOM_DbfFieldInfo &field, const char *record, int length, RowTextBlocks &)
{
    return DbfReader::decodeField(field, record, length);
}

template <typename Text>
Text latin1Text(const char *text, int size, RowTextBlocks &blocks);
template <>
RowText latin1Text<RowText>(const char *text, int size, RowTextBlocks &blocks)
{
    return RowText::fromLatin1(text, size, blocks);
}
template <>
QString latin1Text<QString>(const char *text, int size, RowTextBlocks &)
{
    return QString::fromLatin1(text, size);
}

// A holding's field as the rows hold it: a whole number of shares as its plain digits
// (RegisterImporter::shareCountDigits; a number field would decode a grouped count as 0),
// no holding as the field decodes.
template <typename Text>
Text decodedShareCount(const QCOM_DbfFieldInfo &field, const char *record, int length, RowTextBlocks &blocks)
{
    const char *bytes = record + field.offset;
    quint64 value = 0;
    CountText kind = readShareCount(bytes, bytes + field.length, &value);
    if (kind == CountText::NotACount) {
        // Grouping or blanks outside ASCII: a full-width comma, an ideographic space.
        const QString text = QTextCodec::codecForName("GB18030")->toUnicode(bytes, field.length);
        kind = readShareCount(text.constData(), text.constData() + text.size(), &value);
    }
    // readStretch has already refused what is no count, so what remains here is a blank or dashed
    // field.
    if (kind != CountText::Count)
        return decodedText<Text>(field, record, length, blocks);
    // A count is at most 2^53, which has 16 digits, so 24 characters are enough. The digits are
    // written from the end backwards, and the loop runs at least once so that 0 still gives a
    // digit.
    char digits[24];
    char *const end = digits + sizeof digits;
    char *begin = end;
    do {
        *--begin = char('0' + value % 10);
        value /= 10;
    } while (value);
    return latin1Text<Text>(begin, int(end - begin), blocks);
}

// True when `later` holds the same characters as `earlier` but apart from it.
bool sameTextApart(const QString &earlier, const QString &later)
{
    return earlier.size() == later.size() && earlier.constData() != later.constData() && earlier == later;
}
bool sameTextApart(const RowText &earlier, const RowText &later)
{
    return !earlier.sharesWith(later) && earlier == later;
}

} // namespace

qint64 RegisterImporter::parseCount(const QString &text, bool *ok)
{
    // Unlike readShareCount this is lenient: grouping is dropped wherever it stands and decimals
    // are rounded, so 1,234.00 gives 1234 and 12.6 gives 13. Text that cannot be read gives 0,
    // with ok set to false if given; sorting by it puts such rows with the zero holdings.
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    t.remove(QChar(0xFF0C)); // full-width comma
    t.remove(QLatin1Char(' '));
    bool good = false;
    qint64 v = t.toLongLong(&good);
    if (!good) {
        // "1234.00" and similar: a whole number written with decimals.
        const double d = t.toDouble(&good);
        // The bounds lie just inside the range of qint64 (about 9.22e18), since rounding a double
        // beyond it would be undefined.
        if (good && d > -9.2e18 && d < 9.2e18)
            v = qRound64(d);
        else
            good = false;
    }
    if (ok)
        *ok = good;
    return good ? v : 0;
}

void RegisterImporter::breathe(quint32 i) const
{
    // Often enough for a repaint, rarely enough to cost nothing measurable.
    if ((i & 1023) == 0)
        breatheAt(i);
}

void RegisterImporter::breatheAt(quint32 record) const
{
    // Runs in the calling thread alone, also when a reading is shared out: the workers get no
    // breath function. A seam may throw, and readDbfRows carries that exception out once the
    // threads have been joined.
    if (seams.recordRead)
        seams.recordRead(record);
    if (seams.processEvents)
        seams.processEvents();
}

void RegisterImporter::checkDbfColumns(const QList<QPair<QString, int>> &columns) const
{
    // Columns the file lacks are no fault here; their row fields just stay at the default.
    const QVector<QCOM_DbfFieldInfo> &fields = registerFile.fields();
    QStringList names;
    for (const auto &c : columns) {
        names << c.first;
        // A field of no bytes holds nothing: every holder would be stored without it.
        for (const QCOM_DbfFieldInfo &f : fields)
            if (f.name == c.first && f.length == 0)
                throw Refused{Refusal::EmptyColumn, QStringLiteral("“%1”的“%2”列长度为0").arg(fileName, c.first)};
    }
    requireColumnsNamedOnce(registerFile.fieldNames(), names);
}

// Reads records first..last (inclusive, clamped to the file), skipping deleted ones. afterRow
// decides per appended row whether reading goes on; it may also drop the row (by deleting it
// and removing it from out) before returning. Throws Refused for columns the reading cannot
// use (checkDbfColumns) and for a record whose holding is no share count.
// A long reading without afterRow is shared out over a few threads in stretches of records,
// each with a reading position and a block of texts of its own; the rows come out in record
// order, and a damaged holding is told for the first record that has one, as a reading front
// to back tells it.
template <typename Row>
void RegisterImporter::readDbfRows(const QList<QPair<QString, int>> &columns, quint32 first, quint32 last,
                                   RowList<Row> &out, const std::function<bool(Row *row, quint32 recordNo)> &afterRow)
{
    // Comes before the first record, so that a file with unusable columns is refused without
    // leaving rows in out.
    checkDbfColumns(columns);
    // Field index -> record position, in file order: when two fields of different names fill
    // one position, the later field wins.
    QVector<QPair<int, int>> map;
    const QVector<QCOM_DbfFieldInfo> &fields = registerFile.fields();
    for (int f = 0; f < fields.size(); ++f)
        for (const auto &c : columns)
            if (c.first == fields[f].name && c.second >= 0 && c.second < Row::FieldCount)
                map << qMakePair(f, c.second);
    const quint32 count = registerFile.recordCount();
    if (count == 0 || first >= count)
        return;
    // Callers pass UINT32_MAX for the whole file. After this, last is below the record count, so
    // last - first + 1 cannot wrap to 0.
    last = qMin(last, count - 1);
    const int len = registerFile.recordLength();
    // The holdings are checked in the record's own bytes: a number field decodes what is no
    // number as 0, which would hide the damage.
    QVector<int> shareCounts;
    QVector<bool> holding; // per entry of map
    for (const auto &m : qAsConst(map)) {
        holding << registerimport::isShareCountPosition<Row>(m.second);
        if (holding.last())
            shareCounts << m.first;
    }
    using Text = std::decay_t<decltype(std::declval<Row &>().field(0))>;
    // Number columns of the row: a count equal to one read before it in the same record (the
    // total holding of a holder without credit holdings equals the ordinary one) shares its text.
    QVector<int> numbers;
    for (int m = 0; m < map.size(); ++m)
        if (fields[map[m].first].typeCode == 'N' || fields[map[m].first].typeCode == 'F')
            numbers << m;

    // A holding that is no share count: the first record (and its text and column) of a stretch
    // that has one, or none.
    struct BadCount
    {
        quint32 record = UINT32_MAX;
        QString text, column;
    };
    // Reads records from..to of the stretch into rows through `cursor`, handing each row to
    // keep (false: the reading ends) and each record number to going (false: the reading
    // ends, for another stretch's damage). Rows are made in the calling thread's blocks.
    auto readStretch = [&](DbfReader::Cursor &cursor, quint32 from, quint32 to, const auto &keep,
                           const auto &going) -> BadCount {
        // Threads share what is set up above, read only.
        const QVector<QPair<int, int>> &fieldMap = map;
        const QVector<bool> &isHolding = holding;
        const QVector<int> &countFields = shareCounts, &numberFields = numbers;
        // The block this thread fills goes back whichever way the reading ends.
        struct EndOfRows
        {
            ~EndOfRows() { RowTextBlocks::endOfRows(); }
        } endOfRows;
        RowTextBlocks blocks;
        // Each stretch has its own column texts and previous record, so the threads need no lock
        // for them; at the start of a stretch nothing is shared with the one before.
        std::vector<ColumnTexts<Text>> texts;
        texts.reserve(size_t(fieldMap.size()));
        for (const auto &m : fieldMap)
            texts.emplace_back(fields[m.first].length);
        // The bytes of the record read before (a copy: the cursor's block moves on).
        std::vector<char> previous(static_cast<size_t>(len));
        bool havePrevious = false;
        for (quint32 i = from; i <= to; ++i) {
            // Asked before the deleted check, so a long run of deleted records still reports
            // progress and still sees the stop.
            if (!going(i))
                break;
            if (cursor.isDeleted(i)) {
                if (i == to)
                    break; // guards to == UINT32_MAX
                continue;
            }
            const char *rec = cursor.record(i);
            // A field that fails as raw bytes is tried again as GB18030 text, since a full-width
            // comma or ideographic space shows only there. If that fails too, the reading ends at
            // this record, before a row exists for it, so nothing half filled has to be freed.
            for (int f : countFields) {
                const char *bytes = rec + fields[f].offset;
                if (isShareCount(bytes, bytes + fields[f].length))
                    continue;
                BadCount bad{i, QTextCodec::codecForName("GB18030")->toUnicode(bytes, fields[f].length), fields[f].name};
                if (!isShareCount(bad.text))
                    return bad;
            }
            Row *row = new Row;
            for (int m = 0; m < fieldMap.size(); ++m) {
                const QCOM_DbfFieldInfo &field = fields[fieldMap[m].first];
                // Null until the stretch has read its first live record. Deleted records do not
                // touch previous, so it and the last values in texts belong to the same record.
                const char *before = havePrevious ? previous.data() + field.offset : nullptr;
                const bool shares = isHolding[m];
                row->field(fieldMap[m].second) =
                    texts[size_t(m)].text(rec + field.offset, before, [&field, rec, len, &blocks, shares] {
                        return shares ? decodedShareCount<Text>(field, rec, len, blocks)
                                      : decodedText<Text>(field, rec, len, blocks);
                    });
            }
            for (int a = 1; a < numberFields.size(); ++a) {
                Text &later = row->field(fieldMap[numberFields[a]].second);
                for (int b = 0; b < a; ++b) {
                    const Text &earlier = row->field(fieldMap[numberFields[b]].second);
                    if (sameTextApart(earlier, later)) {
                        later = earlier;
                        break;
                    }
                }
            }
            // Must follow the field loop: overwriting previous earlier would make each field equal
            // to itself, and ColumnTexts would hand out the last record's texts.
            std::memcpy(previous.data(), rec, size_t(len));
            havePrevious = true;
            // By now the row belongs to whoever keep gave it to, and keep may have deleted it, so
            // row must not be used after this.
            if (!keep(row, i))
                break;
            if (i == to)
                break; // guards to == UINT32_MAX
        }
        return BadCount();
    };
    auto refuse = [this](const BadCount &bad) {
        // bad.text has already failed as a QString in readStretch, so requireShareCount throws
        // here. Record numbers count from 0 inside and from 1 in the message.
        if (bad.record != UINT32_MAX)
            requireShareCount(bad.text, recordPlace(qint64(bad.record) + 1), bad.column);
    };

    const quint32 records = last - first + 1;
    // A callback may change out, stop at a summary record or take the date from the first row that
    // has one, all of which depend on record order, so its presence forces one thread. The cap at
    // records keeps each stretch at one record or more.
    const int threads = afterRow || records < parallelRecords ? 1 : int(qMin<qint64>(readingThreads(), records));
    if (threads <= 1) {
        DbfReader::Cursor cursor(registerFile);
        // Rows go to out as they are read, so when the refusal is thrown the rows before the
        // damage are already there, for the owner of out to free.
        refuse(readStretch(
            cursor, first, last,
            [&](Row *row, quint32 i) {
                out.append(row);
                return !afterRow || afterRow(row, i);
            },
            [this](quint32 i) {
                breathe(i);
                return true;
            }));
        return;
    }

    // Stretch 0 is read here, between the breaths that let the application repaint; the
    // others beside it. A stretch stops once an earlier record than its own was found damaged.
    struct Stretch
    {
        quint32 from = 0, to = 0;
        std::vector<Row *> rows;
        BadCount bad;
        std::exception_ptr error;
        // Written by the reading thread, read by the calling one. read feeds the progress alone,
        // so relaxed order will do; done says that the stretch is finished.
        std::atomic<quint32> read{0};
        std::atomic<bool> done{false};
    };
    // Sized once and not resized again: Stretch holds atomics and cannot be moved, and the workers
    // keep references into the vector.
    std::vector<Stretch> stretches(static_cast<size_t>(threads));
    for (int t = 0; t < threads; ++t) {
        // Ten records over three threads give 0..2, 3..5 and 6..9: each stretch begins right after
        // the one before. The product is taken in 64 bits, as records times threads may pass 32.
        stretches[size_t(t)].from = first + quint32(qint64(records) * t / threads);
        stretches[size_t(t)].to = first + quint32(qint64(records) * (t + 1) / threads) - 1;
    }
    // The lowest record known to be damaged. It only goes down, so a stretch before the damage
    // still reads on and can find an earlier one.
    std::atomic<quint32> firstBad{UINT32_MAX};
    auto run = [&](Stretch &s, const std::function<void(quint32)> &breath) {
        try {
            DbfReader::Cursor cursor(registerFile);
            s.rows.reserve(size_t(s.to - s.from + 1));
            s.bad = readStretch(
                cursor, s.from, s.to,
                [&s](Row *row, quint32) {
                    s.rows.push_back(row);
                    return true;
                },
                [&](quint32 i) {
                    s.read.store(i - s.from, std::memory_order_relaxed);
                    if (breath)
                        breath(i);
                    return i < firstBad.load(std::memory_order_relaxed);
                });
        } catch (...) {
            // An exception that left a worker's function would end the program, so it is kept and
            // thrown again in the calling thread.
            s.error = std::current_exception();
        }
        if (s.bad.record != UINT32_MAX || s.error) {
            // For an exception the record is not known, so the start of the stretch is used: later
            // stretches stop, earlier ones go on.
            quint32 at = s.bad.record != UINT32_MAX ? s.bad.record : s.from;
            // Two threads may report at once. compare_exchange_weak reloads seen when it fails, so
            // the loop ends when this value is stored or one at least as low is there.
            quint32 seen = firstBad.load();
            while (at < seen && !firstBad.compare_exchange_weak(seen, at)) {
            }
        }
        s.done.store(true);
    };
    std::vector<std::thread> workers;
    workers.reserve(size_t(threads - 1));
    // A thread the system cannot give (short of memory) leaves its stretch, and those after
    // it, to this one.
    int started = 1;
    for (; started < threads; ++started) {
        try {
            // started is captured by value: by the time the worker runs, the loop may have moved
            // on.
            workers.emplace_back([&run, &stretches, started] { run(stretches[size_t(started)], nullptr); });
        } catch (const std::system_error &) {
            break;
        }
    }
    // The progress of all stretches, as one reading front to back would report it.
    auto readSoFar = [&stretches] {
        quint32 n = 0;
        for (const Stretch &s : stretches)
            n += s.read.load(std::memory_order_relaxed);
        return n;
    };
    auto breath = [&] { breatheAt(first + readSoFar()); };
    auto breathing = [&](quint32 i) {
        if ((i & 1023) == 0)
            breath();
    };
    run(stretches[0], breathing);
    for (int t = started; t < threads; ++t)
        run(stretches[size_t(t)], breathing);
    // The threads are joined whatever a breath throws; the rows read so far then go to out as
    // a reading front to back would have left them.
    std::exception_ptr breathError;
    for (int t = 1; t < started; ++t) {
        // Polling in place of a plain join keeps the application repainting while the workers
        // finish. Each poll breathes, whatever the record number.
        while (!stretches[size_t(t)].done.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (breathError)
                continue;
            try {
                breath();
            } catch (...) {
                breathError = std::current_exception();
                // No record is below first, so each remaining worker stops at its next record.
                firstBad.store(first);
            }
        }
    }
    for (std::thread &w : workers)
        w.join();
    // The rows of each stretch go over to out before the exception leaves, so that they have an
    // owner and are not lost.
    if (breathError) {
        for (Stretch &s : stretches)
            for (Row *row : s.rows)
                out.append(row);
        std::rethrow_exception(breathError);
    }

    // The rows in record order up to the first damage; what was read beyond it goes.
    const Stretch *failed = nullptr;
    for (Stretch &s : stretches) {
        // Rows before the damage are handed over even though the import will be refused, as in a
        // reading with one thread; those of later stretches have no owner and are deleted here.
        if (failed) {
            qDeleteAll(s.rows);
            continue;
        }
        for (Row *row : s.rows)
            out.append(row);
        s.rows.clear();
        if (s.error || s.bad.record != UINT32_MAX)
            failed = &s;
    }
    if (failed && failed->error)
        std::rethrow_exception(failed->error);
    if (failed)
        refuse(failed->bad);
}

int RegisterImporter::readingThreads()
{
    // hardware_concurrency may return 0 when the number is unknown, hence the lower bound of 1.
    // The value is worked out once; the override is looked at on each call.
    static const int n = qBound(1, int(std::thread::hardware_concurrency()), kReadingThreadsMax);
    return readingThreadsOverride > 0 ? readingThreadsOverride : n;
}

int RegisterImporter::readingThreadsOverride = 0;
quint32 RegisterImporter::parallelRecords = 65536;

template <typename Row>
bool RegisterImporter::readWholeDbf(const QString &kind, RowList<Row> &out, const std::function<bool(Row *)> &afterRow)
{
    const ColumnTable *columns = wholeTable(kind, static_cast<const Row *>(nullptr));
    if (!columns)
        return false;
    // The reading below always passes a callback, so a whole reading runs in one thread, even for
    // a large file and without an afterRow.
    WholeReading<Row> reading(afterRow);
    return keepWholeReading(out, reading, [&] {
        readDbfRows<Row>(*columns, 0, UINT32_MAX, out, [&reading](Row *row, quint32) { return reading.after(row); });
    });
}

// The template's body is in this file, so callers elsewhere link against these instances. Another
// row type needs a line here and its own wholeTable overload.
template bool RegisterImporter::readWholeDbf<QCOM_MCFileItem>(const QString &, RowList<QCOM_MCFileItem> &,
                                                              const std::function<bool(QCOM_MCFileItem *)> &);
template bool RegisterImporter::readWholeDbf<QCOM_NAFileItem>(const QString &, RowList<QCOM_NAFileItem> &,
                                                              const std::function<bool(QCOM_NAFileItem *)> &);
template bool RegisterImporter::readWholeDbf<QCOM_T1FileItem>(const QString &, RowList<QCOM_T1FileItem> &,
                                                              const std::function<bool(QCOM_T1FileItem *)> &);
template bool RegisterImporter::readWholeDbf<QCOM_T5FileItem>(const QString &, RowList<QCOM_T5FileItem> &,
                                                              const std::function<bool(QCOM_T5FileItem *)> &);

QString RegisterImporter::otherShareClass() const
{
    return currentStockCode == aShareCode ? QStringLiteral("B") : QStringLiteral("A");
}

int RegisterImporter::askReplace(const QString &date, const QStringList &kinds, const QString &replaceCode)
{
    // The result is 1 to replace what is stored for the date, 0 to write without replacing and -1
    // to stop, which doDbf_t1File turns into its result 2.
    if (!sheetReadWhole())
        return -1;
    // With the question switched off the stored data is not looked up at all, and the date is
    // replaced.
    if (!askBeforeReplace)
        return 1;
    // What is stored decides what is asked and what the writer removes: a reading that failed
    // is no "nothing stored", it ends the import.
    const std::optional<QString> storedTypes = seams.importedFileType ? seams.importedFileType(date) : QString();
    // A missing seam counts as nothing stored and no match; a seam that returns an empty optional
    // has failed, and that ends the import.
    const std::optional<bool> storedMatch = seams.dateMatched ? seams.dateMatched(date) : false;
    if (!storedTypes || !storedMatch)
        throw Refused{Refusal::StoreUnreadable, QString()};
    const QString types = *storedTypes;
    const bool matched = *storedMatch;
    auto msg = [this](const QString &code, const QString &a, const QString &b) { return messageText(code, a, b); };
    auto ask = [this](const QString &text) { return askQuestion(text); };
    const QString prefix = QStringLiteral("期数：") + date + QLatin1Char('\n');
    if (!types.isEmpty()) {
        // The kinds are looked for as parts of the stored text. Stored data of other kinds alone
        // gives 0 without a question, even when the date matched.
        const bool held = std::any_of(kinds.begin(), kinds.end(), [&types](const QString &k) { return types.contains(k); });
        if (!held)
            return 0;
        const QString kindText = types.contains(QLatin1String("HB")) ? QStringLiteral("合并") : types;
        const QString text = matched ? prefix + msg(QStringLiteral("Q0036"), kindText, otherShareClass())
                                     : msg(replaceCode, date, kindText);
        return ask(text) ? 1 : -1;
    }
    // Nothing is stored under the date itself, so agreeing gives 0 and not 1: there is nothing to
    // replace.
    if (matched)
        return ask(prefix + msg(QStringLiteral("Q0037"), otherShareClass(), QString())) ? 0 : -1;
    return 0;
}

bool RegisterImporter::askCreditMatch(const QString &date)
{
    if (!sheetReadWhole())
        return false;
    // The question comes for share structure 2 alone and just when the date matched; otherwise the
    // answer is yes. A failed lookup throws, as in askReplace.
    if (shareStructure != QLatin1String("2") || !seams.dateMatched)
        return true;
    const std::optional<bool> matched = seams.dateMatched(date);
    if (!matched)
        throw Refused{Refusal::StoreUnreadable, QString()};
    if (!*matched)
        return true;
    return askQuestion(QStringLiteral("期数：") + date + QLatin1Char('\n') +
                       messageText(QStringLiteral("Q0037"), otherShareClass(), QString()));
}

QString RegisterImporter::messageText(const QString &code, const QString &arg1, const QString &arg2) const
{
    return seams.messageText ? seams.messageText(code, arg1, arg2) : getMessageText(code, arg1, arg2);
}

bool RegisterImporter::askQuestion(const QString &text) const
{
    if (seams.askQuestion)
        return seams.askQuestion(text);
    // The program's question box: title "提示信息", Ok and Cancel, Cancel the default.
    PromptRequest request;
    request.icon = PromptIcon::Question;
    request.text = text;
    request.withCancel = true;
    request.cancelIsDefault = true;
    return showMessage(request) == PROMPT_OK;
}

bool RegisterImporter::creditAdmitted() const
{
    // With structure 0 the credit register is admitted for whichever stock is current, with 2 just
    // while the A share is current, and with other values not at all.
    return shareStructure == QLatin1String("0") ||
           (shareStructure == QLatin1String("2") && currentStockCode == aShareCode);
}

// --- Shenzhen ordinary registers ----------------------------------------------------------

int RegisterImporter::doDbf_CAFile()
{
    LOG_START("%s", "");
    caRows.clearRows();
    readDbfRows<QCOM_CACBFileItem>(caColumns(), 0, UINT32_MAX, caRows);
    // The summary row comes first here and carries the date in DHHM and the kind in PMLX. A file
    // that begins with another row is refused, for both are read from row 0.
    if (caRows.isEmpty() || caRows[0]->XH.trimmed() != QLatin1String("0"))
        return refuse(caRows.isEmpty() ? Refusal::NoRecords : Refusal::NoSummaryRows);
    fileKind = pmlxKind(caRows[0]->PMLX, QStringLiteral("CA"), QStringLiteral("CB"), fileKind);
    return storeOrdinary(seams.writeCACB, caRows, usableDate(caRows[0]->DHHM), szOrdinaryKinds(), QStringLiteral("Q0004"), fileKind, caRows.size());
}

int RegisterImporter::doDbf_CA2File()
{
    LOG_START("%s", "");
    caRows.clearRows();
    readDbfRows<QCOM_CACBFileItem>(ca2Columns(), 0, UINT32_MAX, caRows);
    if (!opensWithSummaryRows(caRows))
        return refuse(caRows.isEmpty() ? Refusal::NoRecords : Refusal::NoSummaryRows);
    // This layout's date and kind stand in the second row, so opensWithSummaryRows has to pass
    // first. The same holds for the two GA layouts below.
    fileKind = pmlxKind(caRows[1]->PMLX, QStringLiteral("CA"), QStringLiteral("CB"), fileKind);
    return storeOrdinary(seams.writeCACB2, caRows, usableDate(caRows[1]->DHHM), szOrdinaryKinds(), QStringLiteral("Q0004"), fileKind, caRows.size());
}

int RegisterImporter::doDbf_CAAll2File()
{
    LOG_START("%s", "");
    caRows.clearRows();
    // The summary row and at most 1000 holders, a fixed limit of this layout.
    readDbfRows<QCOM_CACBFileItem>(caAll2Columns(), 0, 1000, caRows);
    if (caRows.isEmpty() || caRows[0]->XH.trimmed() != QLatin1String("0"))
        return refuse(caRows.isEmpty() ? Refusal::NoRecords : Refusal::NoSummaryRows);
    // The column table has no PMLX for this layout, so the kind is fixed. It also replaces the
    // dispatch value CAALL: to convert again, the file must be recognised again, as convertDbfKind
    // has no branch for CA.
    fileKind = QStringLiteral("CA");
    return storeOrdinary(seams.writeCAALL2, caRows, usableDate(caRows[0]->DHHM), szOrdinaryKinds(), QStringLiteral("Q0004"), fileKind, caRows.size());
}

int RegisterImporter::doDbf_GAFile()
{
    LOG_START("%s", "");
    gaRows.clearRows();
    readDbfRows<QCOM_GAGBFileItem>(gaColumns(), 0, UINT32_MAX, gaRows);
    if (!opensWithSummaryRows(gaRows))
        return refuse(gaRows.isEmpty() ? Refusal::NoRecords : Refusal::NoSummaryRows);
    fileKind = pmlxKind(gaRows[1]->PMLX, QStringLiteral("GA"), QStringLiteral("GB"), fileKind);
    return storeOrdinary(seams.writeGAGB, gaRows, usableDate(gaRows[1]->DHHM), szOrdinaryKinds(), QStringLiteral("Q0004"), fileKind, gaRows.size());
}

int RegisterImporter::doDbf_GA2File()
{
    LOG_START("%s", "");
    gaRows.clearRows();
    readDbfRows<QCOM_GAGBFileItem>(ga2Columns(), 0, UINT32_MAX, gaRows);
    if (!opensWithSummaryRows(gaRows))
        return refuse(gaRows.isEmpty() ? Refusal::NoRecords : Refusal::NoSummaryRows);
    fileKind = pmlxKind(gaRows[1]->PMLX, QStringLiteral("GA"), QStringLiteral("GB"), fileKind);
    return storeOrdinary(seams.writeGAGB2, gaRows, usableDate(gaRows[1]->DHHM), szOrdinaryKinds(), QStringLiteral("Q0004"), fileKind, gaRows.size());
}

int RegisterImporter::doDbf_MCFile()
{
    LOG_START("%s", "");
    mcRows.clearRows();
    const quint32 count = registerFile.recordCount();
    const qint64 n = holderLimit();
    // With a limit of 200 and 1000 records this reads 0..199 and then 998..999. At 202 records or
    // fewer the two ranges would touch or overlap, so the file is read whole.
    if (qint64(count) > n + 2) {
        // The top N holders, then the two closing summary rows.
        if (n > 0)
            readDbfRows<QCOM_MCFileItem>(mcColumns(), 0, quint32(n - 1), mcRows);
        readDbfRows<QCOM_MCFileItem>(mcColumns(), count - 2, count - 1, mcRows);
    } else {
        readDbfRows<QCOM_MCFileItem>(mcColumns(), 0, UINT32_MAX, mcRows);
    }
    const int c = mcRows.size();
    // The last row must be -1 and the one before it 0; the date is then taken from the 0 row.
    if (c < 2 || mcRows[c - 1]->XH.trimmed() != QLatin1String("-1") || mcRows[c - 2]->XH.trimmed() != QLatin1String("0"))
        return refuse(c == 0 ? Refusal::NoRecords : Refusal::NoSummaryRows);
    return storeOrdinary(seams.writeMC, mcRows, usableDate(mcRows[c - 2]->DHHM), szOrdinaryKinds(), QStringLiteral("Q0004"), QStringLiteral("MC"), mcRows.size());
}

int RegisterImporter::doDbf_MC2File()
{
    LOG_START("%s", "");
    mcRows.clearRows();
    const qint64 n = holderLimit();
    readDbfRows<QCOM_MCFileItem>(mc2Columns(), 0, quint32(qMin<qint64>(n, UINT32_MAX - 1)), mcRows);
    if (mcRows.isEmpty() || mcRows[0]->XH.trimmed() != QLatin1String("0"))
        return refuse(mcRows.isEmpty() ? Refusal::NoRecords : Refusal::NoSummaryRows);
    return storeOrdinary(seams.writeMC2, mcRows, usableDate(mcRows[0]->DHHM), szOrdinaryKinds(), QStringLiteral("Q0004"), QStringLiteral("MC"), mcRows.size());
}

// --- credit registers -----------------------------------------------------------------------

int RegisterImporter::doDbf_NAFile()
{
    LOG_START("%s", "");
    naRows.clearRows();
    readDbfRows<QCOM_NAFileItem>(naColumns(), 0, UINT32_MAX, naRows);
    if (naRows.isEmpty())
        return refuse(Refusal::NoRecords);
    // The register date stands in the summary row; a register without it is not stored.
    const QString date = usableDate(naRows[0]->TZZDHHM);
    if (date.isEmpty())
        return refuse(Refusal::NoRegisterDate);
    // Just a register whose first row is the summary leads to the question; result 2 tells the
    // caller that the import was stopped there.
    if (naRows[0]->XH.trimmed() == QLatin1String("0") && !askCreditMatch(date))
        return 2;
    if (seams.progressRange)
        seams.progressRange(0, naRows.size());
    // Passes true where doDbf_t1File passes the answer of askReplace: a credit register replaces
    // the date's credit rows without asking about them.
    return write(seams.writeNA, naRows, true, date, QStringLiteral("NA"), fileName);
}

int RegisterImporter::doDbf_NA2File()
{
    LOG_START("%s", "");
    naRows.clearRows();
    readDbfRows<QCOM_NAFileItem>(na2Columns(), 0, UINT32_MAX, naRows);
    if (naRows.isEmpty())
        return refuse(Refusal::NoRecords);
    // This layout keeps the date in TZZTXDZ, not in TZZDHHM: na2Columns sends TXDZ there, and no
    // column fills TZZDHHM.
    const QString date = usableDate(naRows[0]->TZZTXDZ);
    if (date.isEmpty())
        return refuse(Refusal::NoRegisterDate);
    if (naRows[0]->XH.trimmed() == QLatin1String("0") && !askCreditMatch(date))
        return 2;
    if (seams.progressRange)
        seams.progressRange(0, naRows.size());
    return write(seams.writeNA2, naRows, true, date, QStringLiteral("NA"), fileName);
}

int RegisterImporter::doDbf_s5File(const QString &analyzeDate)
{
    LOG_START("Param:%s", analyzeDate.toLocal8Bit().constData());
    RowList<QCOM_S5FileItem> rows;
    QString date;
    readDbfRows<QCOM_S5FileItem>(allFields<QCOM_S5FileItem>(16), 0, UINT32_MAX, rows,
                                 [&date](QCOM_S5FileItem *row, quint32) {
                                     // Each date is checked and put back into the row itself,
                                     // since the writer gets the rows; the first one that is
                                     // usable becomes the date of the register.
                                     row->SJRQ = usableDate(row->SJRQ);
                                     if (date.isEmpty())
                                         date = row->SJRQ;
                                     return true;
                                 });
    if (rows.isEmpty() || date.isEmpty())
        return refuse(rows.isEmpty() ? Refusal::NoRecords : Refusal::NoRegisterDate);
    return storeCredit(seams.writeS5, rows, date, fileKind, rows.size());
}

int RegisterImporter::doDbf_t5File()
{
    LOG_START("%s", "");
    RowList<QCOM_T5FileItem> rows;
    QString date;
    bool summary = false;
    readDbfRows<QCOM_T5FileItem>(t5Columns(), 0, UINT32_MAX,
                                 rows, [&date, &rows, &summary](QCOM_T5FileItem *row, quint32) {
                                     row->QYDJR = usableDate(row->QYDJR);
                                     if (date.isEmpty())
                                         date = row->QYDJR;
                                     if (row->SJLX.contains(SUMMARY_802)) {
                                         // row is deleted with this, so the date has to be read
                                         // from it before. A file holding just the summary record
                                         // ends with no rows and is refused for having no records.
                                         rows.removeRow(rows.size() - 1); // the summary is not a holder
                                         summary = true;
                                         return false;
                                     }
                                     return true;
                                 });
    if (rows.isEmpty() || date.isEmpty())
        return refuse(rows.isEmpty() ? Refusal::NoRecords : Refusal::NoRegisterDate);
    if (!summary)
        return refuseWithout802();
    // Sorted by ZQMX, largest first; the stable sort keeps equal values in file order. An
    // unreadable value counts as 0 and goes to the end.
    std::stable_sort(rows.begin(), rows.end(), [](const QCOM_T5FileItem *a, const QCOM_T5FileItem *b) {
        return parseCount(a->ZQMX) > parseCount(b->ZQMX);
    });
    return storeCredit(seams.writeT5, rows, date, fileKind, rows.size());
}

// --- Shanghai s registers ---------------------------------------------------------------------

int RegisterImporter::doDbf_s1s1cFile(const QString &analyzeDate)
{
    LOG_START("Param:%s", analyzeDate.toLocal8Bit().constData());
    RowList<QCOM_S1FileItem> rows;
    // The date comes from the caller, not from the rows as in s4, s5 and s10. An unusable one is
    // refused, though not before the file has been read.
    const QString date = usableDate(analyzeDate);
    readDbfRows<QCOM_S1FileItem>(allFields<QCOM_S1FileItem>(9), 0, UINT32_MAX, rows,
                                 [&rows](QCOM_S1FileItem *row, quint32) {
                                     if (row->HWTFZSM == QStringLiteral("总股本大股东"))
                                         return true;
                                     if (row->HWTFZSM.contains(QStringLiteral("总股本户数")))
                                         return false;
                                     // Rows with neither text are dropped at once, so just the
                                     // large holders' rows and the closing row remain. The closing
                                     // row stays in the list, which is why the count passed on
                                     // below is one less.
                                     rows.removeRow(rows.size() - 1);
                                     return true;
                                 });
    if (rows.isEmpty() || date.isEmpty())
        return refuse(rows.isEmpty() ? Refusal::NoRecords : Refusal::NoRegisterDate);
    return storeOrdinary(seams.writeS1S1c, rows, date, shKinds(), QStringLiteral("Q0024"), fileKind, rows.size() - 1);
}

namespace {

// s4 and s10: the first N records of the file (deleted ones counted) and the closing row.
template <typename Row>
std::function<bool(Row *, quint32)> topNUntilClosing(RowList<Row> &rows, QString &date, int n,
                                                     const std::function<bool(const Row *)> &isClosing)
{
    // The closure holds references to the caller's rows and date, so it must not outlive them.
    // With n = 100, records 0..99 are kept and later ones dropped until the closing row, which is
    // kept and ends the reading even when it comes among the first 100.
    return [&rows, &date, n, isClosing](Row *row, quint32 recordNo) {
        row->HSTSJRQ = usableDate(row->HSTSJRQ);
        if (date.isEmpty())
            date = row->HSTSJRQ;
        // Evaluated before the removal below, which leaves row dangling. The date is taken before
        // it too, so a record beyond the limit can still supply it.
        const bool closing = isClosing(row);
        if (qint64(recordNo) >= n && !closing) {
            rows.removeRow(rows.size() - 1);
            return true;
        }
        return !closing;
    };
}

} // namespace

int RegisterImporter::doDbf_s4File(const QString &analyzeDate)
{
    LOG_START("Param:%s", analyzeDate.toLocal8Bit().constData());
    RowList<QCOM_S4FileItem> rows;
    QString date;
    readDbfRows<QCOM_S4FileItem>(allFields<QCOM_S4FileItem>(28), 0, UINT32_MAX, rows,
                                 topNUntilClosing<QCOM_S4FileItem>(rows, date, holderLimit(), [](const QCOM_S4FileItem *r) {
                                     return r->HSTGDDM == QStringLiteral("总股本数量");
                                 }));
    if (rows.isEmpty() || date.isEmpty())
        return refuse(rows.isEmpty() ? Refusal::NoRecords : Refusal::NoRegisterDate);
    return storeOrdinary(seams.writeS4, rows, date, shKinds(), QStringLiteral("Q0024"), fileKind, rows.size() - 1);
}

int RegisterImporter::doDbf_s10File(const QString &analyzeDate)
{
    LOG_START("Param:%s", analyzeDate.toLocal8Bit().constData());
    RowList<QCOM_S10FileItem> rows;
    QString date;
    readDbfRows<QCOM_S10FileItem>(allFields<QCOM_S10FileItem>(14), 0, UINT32_MAX, rows,
                                  topNUntilClosing<QCOM_S10FileItem>(rows, date, holderLimit(),
                                                                     [](const QCOM_S10FileItem *r) {
                                                                         return r->HSTFZSM.contains(QStringLiteral("股东人数"));
                                                                     }));
    if (rows.isEmpty() || date.isEmpty())
        return refuse(rows.isEmpty() ? Refusal::NoRecords : Refusal::NoRegisterDate);
    return storeOrdinary(seams.writeS10, rows, date, shKinds(), QStringLiteral("Q0024"), fileKind, rows.size() - 1);
}

// --- Shanghai t registers ---------------------------------------------------------------------

QList<QCOM_T1FileItem *> RegisterImporter::getTopT1List(QList<QCOM_T1FileItem *> rows) const
{
    // rows is a copy of the pointers, so takeLast leaves the caller's list as it was; no row is
    // created or deleted here.
    if (rows.isEmpty())
        return rows;
    // The summary record ("802", or the last row of a register without one) never competes
    // with the holders: it is taken off first and appended after the cut.
    QCOM_T1FileItem *summary = rows.takeLast();
    // The counts are read once and an index is sorted, not the rows: only the first N places
    // need their order (ties keep the file's order).
    struct Key
    {
        qint64 count;
        int index;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(rows.size()));
    // With a limit of 2 and counts 5, 9, 9 the sorted keys begin (9,1), (9,2), and the result
    // holds rows 1 and 2 and then the summary.
    for (int i = 0; i < rows.size(); ++i)
        keys.push_back({parseCount(rows.at(i)->CYSL), i});
    const int keep = qMin(holderLimit(), rows.size());
    auto larger = [](const Key &a, const Key &b) { return a.count > b.count || (a.count == b.count && a.index < b.index); };
    if (keep < rows.size())
        std::partial_sort(keys.begin(), keys.begin() + keep, keys.end(), larger);
    else
        std::sort(keys.begin(), keys.end(), larger);
    QList<QCOM_T1FileItem *> top;
    top.reserve(keep + 1);
    for (int k = 0; k < keep; ++k)
        top.append(rows.at(keys[size_t(k)].index));
    top.append(summary);
    return top;
}

int RegisterImporter::doDbf_t1File()
{
    LOG_START("%s", "");
    RowList<QCOM_T1FileItem> rows;
    QString date;
    // Reads each holder up to the 802 record, not the first N as t2 and t3 do, since the cut goes
    // by holding and the largest may stand anywhere in the file.
    readDbfRows<QCOM_T1FileItem>(t1Columns(), 0, UINT32_MAX, rows,
                                 [&date](QCOM_T1FileItem *row, quint32) {
                                     row->QYDJR = usableDate(row->QYDJR);
                                     if (date.isEmpty())
                                         date = row->QYDJR;
                                     return !row->SJLX.contains(SUMMARY_802);
                                 });
    if (rows.isEmpty() || date.isEmpty())
        return refuse(rows.isEmpty() ? Refusal::NoRecords : Refusal::NoRegisterDate);
    if (!endsWithSummary802(rows))
        return refuseWithout802();
    // Asked before the sorting, so a no from the user costs no further work; nothing has been
    // written at this point.
    const int hadData = askReplace(date, t1Kinds(), QStringLiteral("Q0024"));
    if (hadData < 0)
        return 2;
    const QList<QCOM_T1FileItem *> top = getTopT1List(rows);
    if (top.size() < rows.size()) {
        // The rows below the cut are freed before the write; the list then owns the top N.
        const QSet<QCOM_T1FileItem *> kept(top.begin(), top.end());
        // The deleted rows' pointers are still in rows until the next statement replaces the list,
        // so nothing may look into them in between.
        for (QCOM_T1FileItem *row : qAsConst(rows))
            if (!kept.contains(row))
                delete row;
        // Assigned through the QList base, which replaces the pointers and frees no row. Were the
        // old list kept, the rows deleted above would be freed a second time with it.
        static_cast<QList<QCOM_T1FileItem *> &>(rows) = top;
    }
    if (seams.progressRange)
        seams.progressRange(0, top.size() - 1);
    return write(seams.writeT1, top, hadData == 1, date, fileKind, fileName);
}

namespace {

// t2 and t3: the first N records (deleted ones counted) and the first "802" record.
template <typename Row>
std::function<bool(Row *, quint32)> topNUntil802(RowList<Row> &rows, QString &date, int n)
{
    // Same pattern as topNUntilClosing, with the 802 mark as the end. A file without that record
    // is read to its end, and endsWithSummary802 then leads to the refusal.
    return [&rows, &date, n](Row *row, quint32 recordNo) {
        row->QYDJR = usableDate(row->QYDJR);
        if (date.isEmpty())
            date = row->QYDJR;
        const bool summary = row->SJLX.contains(SUMMARY_802);
        if (qint64(recordNo) >= n && !summary) {
            rows.removeRow(rows.size() - 1);
            return true;
        }
        return !summary;
    };
}

} // namespace

int RegisterImporter::doDbf_t2File()
{
    LOG_START("%s", "");
    RowList<QCOM_T2FileItem> rows;
    QString date;
    readDbfRows<QCOM_T2FileItem>(allFields<QCOM_T2FileItem>(25), 0, UINT32_MAX, rows,
                                 topNUntil802<QCOM_T2FileItem>(rows, date, holderLimit()));
    if (rows.isEmpty() || date.isEmpty())
        return refuse(rows.isEmpty() ? Refusal::NoRecords : Refusal::NoRegisterDate);
    if (!endsWithSummary802(rows))
        return refuseWithout802();
    return storeOrdinary(seams.writeT2, rows, date, shKinds(), QStringLiteral("Q0024"), QStringLiteral("t2"), rows.size() - 1);
}

int RegisterImporter::doDbf_t3File()
{
    LOG_START("%s", "");
    RowList<QCOM_T3FileItem> rows;
    QString date;
    readDbfRows<QCOM_T3FileItem>(allFields<QCOM_T3FileItem>(24), 0, UINT32_MAX, rows,
                                 topNUntil802<QCOM_T3FileItem>(rows, date, holderLimit()));
    if (rows.isEmpty() || date.isEmpty())
        return refuse(rows.isEmpty() ? Refusal::NoRecords : Refusal::NoRegisterDate);
    if (!endsWithSummary802(rows))
        return refuseWithout802();
    return storeOrdinary(seams.writeT3, rows, date, shKinds(), QStringLiteral("Q0024"), fileKind, rows.size() - 1);
}

// --- dispatch -------------------------------------------------------------------------------

int RegisterImporter::convertDbf(const QString &analyzeDate)
{
    // Cleared first, so that a cause from the file before does not show after a success.
    refusal = Refusal::None;
    refusalDetail.clear();
    try {
        // Both the normal return and a thrown Refused pass through keepRowsIfWritten, so rows read
        // before a refusal are freed. Other exceptions, such as one from a seam, go on to the
        // caller.
        return keepRowsIfWritten(convertDbfKind(analyzeDate));
    } catch (const Refused &refused) {
        return keepRowsIfWritten(refuse(refused));
    }
}

int RegisterImporter::convertDbfKind(const QString &analyzeDate)
{
    using namespace RegisterKind;
    if (fileKind == CACB) return doDbf_CAFile();
    if (fileKind == CACB2) return doDbf_CA2File();
    if (fileKind == CAALL) return doDbf_CAAll2File();
    if (fileKind == GAGB) return doDbf_GAFile();
    if (fileKind == GAGB2) return doDbf_GA2File();
    if (fileKind == MC) return doDbf_MCFile();
    if (fileKind == MC2) return doDbf_MC2File();
    // Tested before the reading, so a credit register that is not admitted is refused without a
    // record being read.
    if (fileKind == NA) return creditAdmitted() ? doDbf_NAFile() : refuse(Refusal::CreditNotAdmitted);
    if (fileKind == NA2) return creditAdmitted() ? doDbf_NA2File() : refuse(Refusal::CreditNotAdmitted);
    if (fileKind == S1S1C) return doDbf_s1s1cFile(analyzeDate);
    if (fileKind == S4) return doDbf_s4File(analyzeDate);
    if (fileKind == S5) return doDbf_s5File(analyzeDate);
    if (fileKind == S10) return doDbf_s10File(analyzeDate);
    if (fileKind == T1) return doDbf_t1File();
    if (fileKind == T2) return doDbf_t2File();
    if (fileKind == T3) return doDbf_t3File();
    if (fileKind == T5) return doDbf_t5File();
    // An index of 0 or more says that a list matched, as for S2D or an Excel-only layout that has
    // no dBASE kind; -1 says that no list did.
    return refuse(layoutIndex >= 0 ? Refusal::NotImportable : Refusal::UnknownLayout);
}

// --- the merged ordinary-and-credit import ---------------------------------------------------
// The merged-import run has checked both files, asked its questions and lent the merged rows
// (hbMcRows / hbT1Rows and hbNaRows / hbT5Rows); these store them, always replacing the date.

int RegisterImporter::doDbf_MCFile_HB()
{
    LOG_START("%s", "");
    // hbGenFileKind picks the writer below, 1 for writeMCHB and 2 for writeMC2HB, and other values
    // are refused.
    if (hbMcRows.isEmpty() || (hbGenFileKind != 1 && hbGenFileKind != 2))
        return refuse(Refusal::NoRecords);
    const QString date = usableDate(hbMcRows.last()->DHHM); // the last summary row
    if (date.isEmpty())
        return refuse(Refusal::NoRegisterDate);
    if (seams.progressRange)
        seams.progressRange(0, qMin(holderLimit(), int(hbMcRows.size())));
    // Saved before the write and put back after it, whatever its result, so that the values seen
    // outside stay those the merged import set.
    const QString keptDate = importedDate;
    const bool keptConfirm = totalsNeedConfirm;
    const int r = write(hbGenFileKind == 1 ? seams.writeMCHB : seams.writeMC2HB, hbMcRows, true, date,
                        QStringLiteral("HB"), hbGenFileName);
    importedDate = keptDate; // the merged import reports its own date
    totalsNeedConfirm = keptConfirm;
    return r;
}

int RegisterImporter::doDbf_NAFile_HB()
{
    LOG_START("%s", "");
    if (hbNaRows.isEmpty() || (hbCreFileKind != 1 && hbCreFileKind != 2))
        return refuse(Refusal::NoRecords);
    // The date field follows the layout the credit file came in, as in doDbf_NAFile (TZZDHHM) and
    // doDbf_NA2File (TZZTXDZ).
    const QString date = usableDate(hbCreFileKind == 1 ? hbNaRows[0]->TZZDHHM : hbNaRows[0]->TZZTXDZ);
    if (date.isEmpty())
        return refuse(Refusal::NoRegisterDate);
    if (seams.progressRange)
        seams.progressRange(0, hbNaRows.size());
    const QString keptDate = importedDate;
    const bool keptConfirm = totalsNeedConfirm;
    const int r = write(hbCreFileKind == 1 ? seams.writeNA : seams.writeNA2, hbNaRows, true, date, QStringLiteral("NA"),
                        hbCreFileName);
    importedDate = keptDate;
    totalsNeedConfirm = keptConfirm;
    return r;
}

int RegisterImporter::doDbf_t1FileHB()
{
    LOG_START("%s", "");
    // The date is expected in importedDate before the call; the rows are not searched for one.
    const QString date = usableDate(importedDate);
    if (hbT1Rows.isEmpty() || date.isEmpty())
        return refuse(hbT1Rows.isEmpty() ? Refusal::NoRecords : Refusal::NoRegisterDate);
    if (seams.progressRange)
        seams.progressRange(0, hbT1Rows.size() - 1);
    const bool keptConfirm = totalsNeedConfirm;
    const int r = write(seams.writeT1HB, hbT1Rows, true, date, QStringLiteral("HB"), hbGenFileName);
    // Set after the write, to the checked form of the date, whether or not the write succeeded.
    importedDate = date;
    totalsNeedConfirm = keptConfirm;
    return r;
}

int RegisterImporter::doDbf_t5FileHB()
{
    LOG_START("%s", "");
    // A credit file without holders replaces the date's credit rows with none.
    const QString date = usableDate(importedDate);
    // The date alone is required: hbT5Rows may be empty, unlike hbT1Rows in doDbf_t1FileHB.
    if (date.isEmpty())
        return refuse(Refusal::NoRegisterDate);
    if (seams.progressRange)
        seams.progressRange(0, hbT5Rows.size());
    const bool keptConfirm = totalsNeedConfirm;
    // Uses the same writer as a single t5 import, with t5 as the kind although the ordinary part
    // is stored as HB.
    const int r = write(seams.writeT5, hbT5Rows, true, date, QStringLiteral("t5"), hbCreFileName);
    importedDate = date;
    totalsNeedConfirm = keptConfirm;
    return r;
}
