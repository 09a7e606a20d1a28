#pragma once
// The register import of the data-management page, without the page: it holds the layout
// catalogue, the open dBASE register and the recognised kind, and runs the converters of
// every family. The page owns one and supplies its questions, progress and storage through
// the seams of RegisterImportSeams; tests and the file library supply their own.
#include "import/dbfreader.h"
#include "import/layoutcatalogue.h"
#include "import/registerrows.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

// The cells of a sheet's used range, one list of cell values per row, top to bottom.
using SheetRows = QList<QVariantList>;
class ExcelSheet;

// What a converter needs from outside: the period question, the stored-date queries,
// progress and the writer of each family. Every member may stay empty: questions then go
// through the program's prompt seam, empty queries report nothing imported, and an empty
// writer reports failure.
struct RegisterImportSeams
{
    // Shows a question (title "提示信息", Ok and Cancel); true for Ok. Empty: the program's
    // prompt seam.
    std::function<bool(const QString &text)> askQuestion;
    // The message text of a code with its two arguments ("Q0004" ...). Empty: the catalogue.
    std::function<QString(const QString &code, const QString &arg1, const QString &arg2)> messageText;
    // The ordinary file kind already imported for a register date (empty: none); no value when
    // the database could not be read: then nothing is asked and nothing is stored.
    std::function<std::optional<QString>(const QString &date)> importedFileType;
    // Whether the register date is matched with a date of the other share class; no value when
    // the database could not be read.
    std::function<std::optional<bool>(const QString &date)> dateMatched;
    // The total share count stored for a register date; fromShareCapital when it had to be
    // taken from the company's registered capital (the totals then need confirming); read
    // false when the database could not be read.
    struct TotalCount
    {
        bool fromShareCapital = false;
        QString count;
        bool read = true;
    };
    std::function<TotalCount(const QString &date)> totalCountByDate;
    // Progress of the write: range, then values.
    std::function<void(int minimum, int maximum)> progressRange;
    // Lets the application breathe during long reads (never per record: throttled).
    std::function<void()> processEvents;
    // The record of the dBASE file being read (throttled as processEvents is); may stay empty.
    std::function<void(quint32 record)> recordRead;

    // The storage call of one register: the rows in the family's record type, the replace
    // flag, the register date, the stored file kind and the file name of the import context
    // (the stock code and the rest of the context come from the application state). Returns whether
    // the register was written; totalsNeedConfirm and storedDate report the writer's state.
    struct WriteResult
    {
        bool written = false;
        bool totalsNeedConfirm = false;
        QString storedDate;
    };
    template <typename Row>
    using Writer = std::function<WriteResult(const QList<Row *> &rows, bool hadData, const QString &date,
                                             const QString &fileType, const QString &fileName)>;
    Writer<QCOM_CACBFileItem> writeCACB, writeCACB2, writeCAALL2;
    Writer<QCOM_GAGBFileItem> writeGAGB, writeGAGB2;
    Writer<QCOM_MCFileItem> writeMC, writeMC2;
    Writer<QCOM_NAFileItem> writeNA, writeNA2;            // hadData is always true for credit
    Writer<QCOM_S1FileItem> writeS1S1c;
    Writer<QCOM_S4FileItem> writeS4;
    Writer<QCOM_S5FileItem> writeS5;
    Writer<QCOM_S10FileItem> writeS10;
    Writer<QCOM_T1FileItem> writeT1;
    Writer<QCOM_T2FileItem> writeT2;
    Writer<QCOM_T3FileItem> writeT3;
    Writer<QCOM_T5FileItem> writeT5;
    // The merged ordinary-and-credit import (file type "HB").
    Writer<QCOM_MCFileItem> writeMCHB, writeMC2HB;
    Writer<QCOM_T1FileItem> writeT1HB;
};

class RegisterImporter : public QObject
{
    Q_OBJECT
public:
    explicit RegisterImporter(QObject *parent = nullptr);
    ~RegisterImporter() override;

    // --- configuration -------------------------------------------------------------
    // Relative catalogue paths are resolved against this folder (default: the installation
    // folder, the executable's, wherever the program was started from).
    void setBaseDir(const QString &dir) { m_baseDir = dir; }
    QString baseDir() const;
    int marketCode = 0;                 // 0, 2, 3 Shenzhen; 4 Shanghai
    // The top-N limit of the MC, MC2, s4, s10, t1, t2 and t3 imports is the application's
    // row limit (AppConfig::maxHolderCount: login.ini "MAX_COUNT", or what the login sets for
    // the company), read when a register is converted. Set here only where no application
    // state exists (tools, converter tests); holderLimit() is what the converters use.
    std::optional<int> maxHolderCount;
    int holderLimit() const;
    QString shareStructure;             // "0", "1", "2"
    QString currentStockCode, aShareCode;
    RegisterImportSeams seams;

    // --- layout catalogue and recognition -----------------------------------------
    void readFileFormat(const QString &path);
    void getSzDbfType();
    void getShDbfType();
    void getSzExcelType(const QString &header);
    void getShExcelType(const QString &header);
    LayoutCatalogue catalogue;
    QString fileKind;
    QString layoutVariant;
    int layoutIndex = -1;               // the catalogue list that matched last, -1 none

    // --- dBASE register -------------------------------------------------------------
    // Opens `filePath`; the result explains a refusal (DbfReader::Result).
    DbfReader::Result openDbfFile();
    void closeDbfFile() { registerFile.close(); }
    QString getDbfFieldValue(const QCOM_DbfFieldInfo *field) const;
    QString filePath;
    QString fileName;                   // the name without folder, stored with the register
    DbfReader registerFile;
    quint32 dbfRecord = 0;              // the record being decoded

    // --- why nothing was stored --------------------------------------------------------
    // Every conversion that stores nothing names its cause here (None after a write or a
    // declined question); the cause is logged when it is set, and the import flow shows its
    // text to the user with the failure message.
    enum class Refusal {
        None,
        NoHeaderRow,        // no row starts with a known header marker
        UnknownLayout,      // the column names match no layout of the catalogue
        NotImportable,      // a recognised layout that this market or form never imports
        CreditNotAdmitted,  // a credit register of a share class without credit accounts
        WorkbookUnreadable, // no worksheet cells could be read
        SheetTooLarge,      // the sheet spans more columns or cells than any register
        NoColumns,          // none of the layout's columns found under the header
        NoRecords,          // no holder or summary record read
        NoSummaryRows,      // the summary rows the layout requires are missing
        NoRegisterDate,     // no valid register date where the layout keeps it
        NoSecurity,         // the information row names no security
        WriteFailed,        // the writer stored nothing (its own cause is reported with it)
        EmptyColumn,        // a column the layout reads is declared with no bytes
        RepeatedColumn,     // the header names a column the layout reads more than once
        BadShareCount,      // a holding that is no whole number of shares >= 0
        WorkbookNotPlain,   // a part of the workbook carries a document type or entity declaration
        SheetNestedTooDeep, // the sheet nests its elements deeper than any sheet does
        CellTextTooLong,    // a cell holds a text longer than a cell can
        StoreUnreadable,    // what the company database holds could not be read before the write
        WorkbookDamaged,    // a cell refers to a shared string the workbook does not hold
        FormulaWithoutResult, // a cell read holds a formula whose result the file does not hold
        WorkbookTooLarge,   // a part unpacks beyond its packed size times the ratio any
                            // workbook keeps, or the shared strings beyond what a register holds
        // The file may well be a sound register that cannot be read here; the user is told so
        // without being asked to check it (fileMayBeSound):
        PasswordProtected,  // a workbook saved with a password
        UnsupportedCompression, // a workbook's part packed with a method no workbook uses
        TempSpaceFull       // the temporary folder had no room for the file's conversion
    };
    Refusal refusal = Refusal::None;
    // Where the refusal applies, in the register's terms: the file and, where it applies, the
    // record or row and the column ("“a.dbf”第3条记录“CGSL”列：“-100”"); empty for causes
    // that concern the file as a whole.
    QString refusalDetail;
    static QString refusalText(Refusal cause);     // for the user
    // Why a path that names a FIFO, a device or a socket (or a link to one) is not read, naming
    // the file: it is never opened (regularfile::isSpecial).
    static QString notRegularFileText(const QString &fileName);
    static const char *refusalLogText(Refusal cause); // for the log
    // Whether the cause leaves the file as it may be, a sound register (the last three above).
    static bool fileMayBeSound(Refusal cause);
    // What the readings throw when a register cannot be stored whatever the converter would do
    // with its rows; the conversions catch it and refuse with its cause and detail.
    struct Refused
    {
        Refusal cause;
        QString detail;
    };

    // --- share counts ----------------------------------------------------------------------
    // Whether a text is a holding a register can state: empty (no holding), a run of dashes
    // (the sheets' mark for none), or a whole number of shares >= 0 in digits, grouping
    // commas or blanks allowed, decimals only zeros ("1,234,567", "1234.00"), at most
    // registerbounds::kMaxShareCount. NaN, infinities, signs, exponents and fractions are not.
    static bool isShareCount(const QString &text);
    static bool isShareCount(const char *begin, const char *end);
    // A holding that is a whole number of shares as every reading stores it: its plain digits
    // ("1,234,567" and "1234.00" give "1234567" and "1234"), whatever form and grouping the
    // register wrote it in, so that no writer reads it as 0. A null text for an empty holding,
    // a run of dashes and what is no share count.
    static QString shareCountDigits(const QString &text);
    // Throws Refused (BadShareCount) naming the file, the place ("第3条记录", "第3行") and the
    // column unless `text` is a share count. The one check every converter's reading calls.
    void requireShareCount(const QString &text, const QString &place, const QString &column) const;
    static QString recordPlace(qint64 record);   // a dBASE record, 1-based
    static QString sheetRowPlace(qint64 row);    // a sheet row, 1-based

    // --- column names ----------------------------------------------------------------------
    // Throws Refused (RepeatedColumn) naming the file, the place of the header ("第1行"; empty
    // for a dBASE table) and the column when `header` (a dBASE table's field names or a sheet's
    // header cells, in file order) names one of the layout's `columns` more than once: which of
    // the two is the register's cannot be told. The one check every reading of a header calls.
    void requireColumnsNamedOnce(const QStringList &header, const QStringList &columns,
                                 const QString &place = QString()) const;

    // --- converters (the results: 1 written, 0 nothing written, 2 cancelled) --------
    bool askBeforeReplace = true;
    bool totalsNeedConfirm = false;
    QString importedDate;
    int doDbf_CAFile();
    int doDbf_CA2File();
    int doDbf_CAAll2File();
    int doDbf_GAFile();
    int doDbf_GA2File();
    int doDbf_MCFile();
    int doDbf_MC2File();
    int doDbf_NAFile();
    int doDbf_NA2File();
    int doDbf_s1s1cFile(const QString &analyzeDate);
    int doDbf_s4File(const QString &analyzeDate);
    int doDbf_s5File(const QString &analyzeDate);
    int doDbf_s10File(const QString &analyzeDate);
    int doDbf_t1File();
    int doDbf_t2File();
    int doDbf_t3File();
    int doDbf_t5File();
    // Runs the dBASE converter of the recognised kind (0 for no or an inadmissible kind, and for
    // a register whose reading is refused).
    int convertDbf(const QString &analyzeDate = QString());
    // The merged import stores its rows (set by the merged-import run) without a question.
    int doDbf_MCFile_HB();
    int doDbf_NAFile_HB();
    int doDbf_t1FileHB();
    int doDbf_t5FileHB();
    QString hbGenFileName, hbCreFileName;   // the ordinary and the credit file of the merge
    int hbGenFileKind = 0;                  // 1 MC, 2 MC2
    int hbCreFileKind = 0;                  // 1 NA, 2 NA2
    // The rows these store are lent by the merge, which owns them (they are never copied or
    // deleted here): merged MC rows, the summary rows last; NA rows; merged t1 rows, the "802"
    // row last; t5 rows, larger holdings first.
    QList<QCOM_MCFileItem *> hbMcRows;
    QList<QCOM_NAFileItem *> hbNaRows;
    QList<QCOM_T1FileItem *> hbT1Rows;
    QList<QCOM_T5FileItem *> hbT5Rows;
    // Whether a credit register may be imported for the current stock.
    bool creditAdmitted() const;

    // --- Excel registers -------------------------------------------------------------
    // The Chinese-header CA/CB and GA/GB layouts that the last sheet's header texts leave
    // possible, the recognised one first (LayoutCatalogue::szExcelCandidates).
    QStringList layoutCandidates;
    // Finds the header row of the sheet rows, recognises the layout and runs the Excel
    // converter of the kind (the reading of the workbook itself happens before).
    int convertExcelRows(const SheetRows &rows, int columnCount);
    // Reads the workbook `filePath` (.xlsx, or .xls converted first) and converts it:
    // 1 written, 0 nothing written, 2 declined, -5 an .xls that cannot be converted.
    int openExcelFile();
    static QString formatExcelValue(const QString &text, const QString &kind);
    int columnCount = 0;
    QHash<QString, QString> excelColumnMap;   // Chinese header text -> column index
    int doExcel_CAFile(ExcelSheet &rows, int headerRow);
    int doExcel_GAFile(ExcelSheet &rows, int headerRow);
    int doExcel_MCFile(ExcelSheet &rows, int headerRow);
    int doExcel_MC2File(ExcelSheet &rows, int headerRow);
    int doExcel_NAFile(ExcelSheet &rows, int headerRow);
    int doExcel_NA2File(ExcelSheet &rows, int headerRow);
    int doExcel_CA2File(ExcelSheet &rows, int headerRow);
    int doExcel_GA2File(ExcelSheet &rows, int headerRow);
    int doExcel_CAALL2File(ExcelSheet &rows, int headerRow);
    int doExcel_t1File(ExcelSheet &rows, int headerRow);
    int doExcel_t5File(ExcelSheet &rows, int headerRow);
    int doExcel_t2File(ExcelSheet &rows, int headerRow);
    int doExcel_t3File(ExcelSheet &rows, int headerRow);
    int doExcel_t2ExcelFile(ExcelSheet &rows, int headerRow);
    int doExcel_t3ExcelFile(ExcelSheet &rows, int headerRow);

    // Rows of the last conversion per family: kept after a write until the next conversion of
    // the family, let go as soon as a conversion is refused or declined.
    RowList<QCOM_CACBFileItem> caRows;
    RowList<QCOM_GAGBFileItem> gaRows;
    RowList<QCOM_MCFileItem> mcRows;
    RowList<QCOM_NAFileItem> naRows;
    // Lets go of the rows every family keeps (and of the merged rows lent to it).
    void releaseRows();

    // The top N of a t1 register by holding, the summary record last (it is split off
    // before the sort, so a holder can never take its place).
    QList<QCOM_T1FileItem *> getTopT1List(QList<QCOM_T1FileItem *> rows) const;

    // --- whole registers, read without storing (the merged import of ordinary and credit
    // accounts): every record of the open dBASE table, or every sheet row after headerRow, in
    // the layout of `kind` ("MC", "MC2", "NA", "NA2", "t1", "t5"), appended to `out` in file
    // order with no top-N cut. The readings refuse what the single import refuses: columns of
    // no bytes or named twice, holdings that are no share counts, and a t1 or t5 register whose
    // rows end without the "802" summary record (refuseWithout802). afterRow sees each
    // appended row; it may drop it (removeRow) and returns false to stop the reading. False
    // when the kind has no layout of that row type, or when the reading was refused (refusal
    // and refusalDetail say why; `out` is empty then).
    template <typename Row>
    bool readWholeDbf(const QString &kind, RowList<Row> &out, const std::function<bool(Row *row)> &afterRow = nullptr);
    template <typename Row>
    bool readWholeExcel(const QString &kind, ExcelSheet &rows, int headerRow, RowList<Row> &out,
                        const std::function<bool(Row *row)> &afterRow = nullptr);
    // Reads the current sheet of the workbook `source` (an .xlsx, or an .xls converted first,
    // the converted copy removed once read) into `read`: as a stream of rows (a sheet written
    // out of order as rows in memory), within the bounds of Xlsx::SheetReader, kMaxSheetColumns
    // and kMaxSheetCells. `read` may throw Refused. Its result once the sheet has been read to
    // its end without a fault; else 0 with the refusal set, or -5 for an .xls not converted.
    // What `read` made of a sheet that turned out damaged is to be dropped by its caller.
    int readWorkbook(const QString &source, const std::function<int(ExcelSheet &rows)> &read);
    // The used range of the current worksheet of an .xlsx, rows in memory: 1 read, 0
    // unreadable or empty, -6 a sheet larger than any register (kMaxSheetColumns,
    // kMaxSheetCells), left unread. Only the cells the sheet holds are read: rows without
    // cells stay empty lists and a row ends with its last cell, so the rows are never larger
    // than the sheet's content.
    int readSheetRows(const QString &path, SheetRows &rows, int &columns);
    static constexpr int WorkbookTooLarge = -6;
    // A register sheet is a few dozen columns wide (the widest layout has 31); 256, the width
    // of the old sheet format, leaves room for any columns a register carries besides.
    static constexpr int kMaxSheetColumns = 256;
    // The most cells handed to the converters: a sheet of 32 columns as tall as the format
    // allows, more than the widest register fills.
    static constexpr qint64 kMaxSheetCells = qint64(1) << 25;
    // A sheet cell as the converters read it (numbers without exponent, dates as yyyyMMdd).
    static QString excelCellText(const QVariant &cell);

    // Parsing helpers shared by the converters.
    static QString yyyymmddToDash(const QString &text);
    // A share count as the writers expect it: digits, grouping separators removed.
    static qint64 parseCount(const QString &text, bool *ok = nullptr);

private:
    // Records the cause of a conversion that stores nothing; returns 0, the result code.
    int refuse(Refusal cause, const QString &detail = QString());
    int refuse(const Refused &refused) { return refuse(refused.cause, refused.detail); }
    // The result of a whole conversion; the rows it read go unless they were written (1): a
    // refused or declined register leaves nothing of it in memory.
    int keepRowsIfWritten(int result);
    // A Shanghai t register whose reading ended without its "802" summary record: cut short.
    int refuseWithout802();
    // Runs a whole reading (`read`) and keeps what it appended to `out` unless it was refused:
    // a refusal it throws, or rows that end without their "802" record (`reading.cutShort()`),
    // lets go of `out` and refuses the register.
    template <typename Row, typename Reading>
    bool keepWholeReading(RowList<Row> &out, const Reading &reading, const std::function<void()> &read);
    int convertDbfKind(const QString &analyzeDate);
    int convertExcelSheet(ExcelSheet &rows);
    // The workbook to read for `source`: itself, or the .xlsx an .xls is converted into
    // (*converted, to be removed once read). 1, 0 refused (a password, a full temporary
    // folder: the refusal says which) or unreadable, -5 an .xls not converted.
    int openWorkbook(const QString &source, QString *path, QString *converted);
    // Reads the current sheet of an .xlsx as a stream into `read` (readWorkbook).
    int readSheetStream(const QString &path, const std::function<int(ExcelSheet &rows)> &read);
    // False when the sheet being converted as a stream turned out damaged, too large or not
    // readable as a stream: nothing may be asked or stored then (the conversion ends with 2
    // and readSheetStream decides).
    bool sheetReadWhole();
    ExcelSheet *m_sheet = nullptr;
    // Throws Refused for what makes the header's columns unusable for a converter reading
    // `columns`: a column declared with no bytes, or named twice.
    void checkDbfColumns(const QList<QPair<QString, int>> &columns) const;
    template <typename Row>
    void readDbfRows(const QList<QPair<QString, int>> &columns, quint32 first, quint32 last, RowList<Row> &out,
                     const std::function<bool(Row *row, quint32 recordNo)> &afterRow = nullptr);
    void breathe(quint32 i) const;
    // The progress at `record` and a breath of the application, unthrottled.
    void breatheAt(quint32 record) const;
    // The threads a long dBASE reading is shared out over: the processor's, at most
    // kReadingThreadsMax, or readingThreadsOverride when that is set.
    static constexpr int kReadingThreadsMax = 4;
    static int readingThreads();

public:
    // A dBASE reading of at least parallelRecords records, with no check per row, is shared
    // out over threads; both settings are there for tests and benchmarks.
    static quint32 parallelRecords;
    static int readingThreadsOverride;

private:
    // The replace question of the ordinary families; returns -1 cancelled, else hadData.
    int askReplace(const QString &date, const QStringList &kinds, const QString &replaceCode);
    bool askCreditMatch(const QString &date);
    int doExcelCredit(ExcelSheet &rows, int headerRow, bool newLayout);
    // The common end of the ordinary converters: no usable date stores nothing; then the
    // replace question, the progress range and the storage call.
    template <typename Row>
    int storeOrdinary(const RegisterImportSeams::Writer<Row> &writer, const QList<Row *> &rows, const QString &date,
                      const QStringList &kinds, const QString &replaceCode, const QString &fileType, int progressMax);
    // The same for the credit converters, with the date-match question.
    template <typename Row>
    int storeCredit(const RegisterImportSeams::Writer<Row> &writer, const QList<Row *> &rows, const QString &date,
                    const QString &fileType, int progressMax);
    QString messageText(const QString &code, const QString &arg1, const QString &arg2) const;
    bool askQuestion(const QString &text) const;
    QString otherShareClass() const;
    template <typename Row>
    int write(const RegisterImportSeams::Writer<Row> &writer, const QList<Row *> &rows, bool hadData,
              const QString &date, const QString &fileType, const QString &contextFileName);

    QString m_baseDir;
};
