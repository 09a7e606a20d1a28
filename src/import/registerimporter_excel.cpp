// The Excel side of the register import: the header search and dispatch over the sheet rows
// that the workbook reader produced, the cell conversions and the Excel converters.
#include "import/excelsheet.h"
#include "import/registerimporter.h"
#include "import/registerimporter_p.h"

#include "common/DateHelpers.h"
#include "import/registerbounds.h"

#include <QLocale>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

using namespace registerimport;

namespace {

// How a cell becomes the text of a field; convert does the work for each value. Raw, Text and
// Number pass the cell's own text through with more or less stripping, while Whole, Date and Six
// build a new text. A value added here needs a case in convert, and keepsText counts it as
// changing the text until it is listed there too.
enum class Conv { Raw, Text, Number, Whole, Date, Six };

// One column a sheet may carry under a fixed name. mapColumns matches entries by name, so their
// order within a table has no effect, and two entries may lead to the same field.
struct ExcelColumn
{
    const char *name;
    // The index handed to Row::field(), not the column's place in the sheet.
    int pos;
    Conv conv;
};

// The text of a cell: numbers without exponent or trailing zeros where they are whole.
QString cellText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.userType()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // A double holds every whole number of this size exactly, so the cast to qint64 loses
        // nothing: 1234567.0 becomes "1234567". Infinities and NaN must be kept out of the cast
        // and fall through to the general form.
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        // The shortest digits that read back as the same double, so 0.1 stays "0.1" instead of
        // showing its binary rounding error.
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    // Date cells take the eight-digit form, so a real date and a text typed as 20180702 look the
    // same to the date conversions that follow. A date-time loses its time of day.
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyyMMdd"));
    case QMetaType::QDateTime:
        return v.toDateTime().date().toString(QStringLiteral("yyyyMMdd"));
    default:
        return v.toString();
    }
}

// Judges the type the cell is stored in, not whether it could be read as a number: a text "12" is
// no number cell and takes the parsing path in wholeOf and convert.
bool isNumberCell(const QVariant &v)
{
    const int t = v.userType();
    return t == QMetaType::Double || t == QMetaType::Float || t == QMetaType::Int || t == QMetaType::LongLong ||
           t == QMetaType::UInt || t == QMetaType::ULongLong;
}

// A cell as a whole number: numbers rounded; texts parsed with their grouping separators
// (a share count written as "1,234,567" is that count, not 0); anything else 0.
qint64 wholeOf(const QVariant &v)
{
    if (isNumberCell(v)) {
        const double d = v.toDouble();
        // The bound lies just below the largest qint64 (about 9.22e18), so the rounding cannot
        // overflow; beyond it, and for NaN or infinity, the result is 0. A cell of 2.5 gives 3.
        return std::isfinite(d) && std::fabs(d) < 9.2e18 ? qRound64(d) : 0;
    }
    return RegisterImporter::parseCount(cellText(v));
}

// Turns one cell into the text a field stores. Cleaning is left to formatExcelValue, so keepsText
// has to agree with both functions about which texts come through unchanged.
QString convert(const QVariant &cell, Conv conv)
{
    switch (conv) {
    case Conv::Raw:
        return cellText(cell);
    case Conv::Text:
        return RegisterImporter::formatExcelValue(cellText(cell), QStringLiteral("C"));
    case Conv::Number:
        return RegisterImporter::formatExcelValue(cellText(cell), QStringLiteral("N"));
    case Conv::Whole:
        // The number is written out again after rounding, so this conversion gives digits even for
        // an empty cell, where Number gives an empty text.
        return RegisterImporter::formatExcelValue(QString::number(wholeOf(cell)), QStringLiteral("N"));
    case Conv::Date:
        return RegisterImporter::yyyymmddToDash(cellText(cell));
    case Conv::Six: {
        bool ok = false;
        // ok is set only on the text path; for a number cell it stays false, which is why the next
        // test asks isNumberCell again before it trusts ok.
        double d = isNumberCell(cell) ? cell.toDouble() : cellText(cell).trimmed().toDouble(&ok);
        if (!isNumberCell(cell) && !ok)
            d = 0;
        // Six significant digits with trailing zeros dropped: 12.3456789 becomes "12.3457" and 5.0
        // becomes "5". A text that does not parse as a number ends as "0".
        return RegisterImporter::formatExcelValue(QString::number(d, 'g', 6), QStringLiteral("N"));
    }
    }
    return QString();
}

// Whether a conversion gives a text of these traits back as it is.
bool keepsText(Conv conv, quint8 traits)
{
    // The traits that together mean formatExcelValue finds nothing to strip: no blanks at the
    // ends, no run of dashes, no line break. If that function starts to remove something else, a
    // trait for it is needed here, or stored texts would be shared without being cleaned.
    const quint8 clean = ExcelSheet::Trimmed | ExcelSheet::NoDashRun | ExcelSheet::NoLineBreak;
    switch (conv) {
    case Conv::Raw: return true;
    case Conv::Text: return (traits & clean) == clean;
    // The "N" form also removes commas, so "1,234" must go through the conversion while "1234" can
    // be shared as it is.
    case Conv::Number: return (traits & (clean | ExcelSheet::NoComma)) == (clean | ExcelSheet::NoComma);
    default: return false;
    }
}

// Puts a text made of a cell of column c into a field: a compact text keeps its own in the
// sheet's blocks, a QString shares the text made of the column in the row above when equal.
void putText(RowText &field, ExcelSheet &rows, int, const QString &text)
{
    // The column is unused for a compact text; the parameter stays so that the templates below can
    // call either overload in the same way.
    field = RowText::fromString(text, rows.blocks());
}

void putText(QString &field, ExcelSheet &rows, int c, const QString &text)
{
    field = text;
    rows.shareWithRowAbove(field, c);
}

// Puts the conversion of cell (r, c) into a field. A compact text shares the text the sheet
// stores where the conversion leaves it as it is.
void put(RowText &field, ExcelSheet &rows, int r, int c, Conv conv)
{
    quint8 traits = 0;
    // The sheet may have no stored text for the cell, for instance when it is a number. The
    // pointer is therefore tested first, and the traits count only when it is set.
    const RowText *stored = rows.storedText(r, c, &traits);
    if (stored && keepsText(conv, traits))
        field = *stored;
    else
        putText(field, rows, c, convert(rows.cell(r, c), conv));
}

void put(QString &field, ExcelSheet &rows, int r, int c, Conv conv)
{
    putText(field, rows, c, convert(rows.cell(r, c), conv));
}

// Puts a holding cell that checkShareCount has passed into a field: a whole number of shares
// as its plain digits, as the dBASE reading stores it (RegisterImporter::shareCountDigits), no
// holding as the column's conversion gives it.
template <typename Text>
void putHolding(Text &field, ExcelSheet &rows, int r, int c, Conv conv)
{
    // Reads the cell again instead of taking it from checkShareCount. The check has to come first,
    // since nothing here refuses a bad count.
    const QVariant cell = rows.cell(r, c);
    const QString digits = cell.userType() == QMetaType::LongLong ? QString::number(cell.toLongLong())
                                                                   : RegisterImporter::shareCountDigits(cellText(cell));
    // Null, not merely empty, is the sign that there is no count to store. The column's conversion
    // then decides: for an empty cell a Number column gives an empty text, a Whole column gives
    // digits.
    if (digits.isNull())
        put(field, rows, r, c, conv);
    else
        putText(field, rows, c, digits);
}

// Throws RegisterImporter::Refused unless cell (r, c) holds a share count (a whole number cell
// is judged without making its text).
void checkShareCount(const RegisterImporter &imp, ExcelSheet &rows, int r, int c, const char *column)
{
    const QVariant cell = rows.cell(r, c);
    // The quick way for the common case. A negative or too large whole number is not refused here
    // but falls through to requireShareCount, which gets the text, the place and the column for
    // the refusal.
    if (cell.userType() == QMetaType::LongLong) {
        const qlonglong v = cell.toLongLong();
        if (v >= 0 && v <= registerbounds::kMaxShareCount)
            return;
    }
    // Rows are counted from 0 in the code and from 1 in the message, hence r + 1. The column name
    // is read as UTF-8 because the Chinese headers come this way as well as the plain ones.
    imp.requireShareCount(cellText(cell), RegisterImporter::sheetRowPlace(r + 1), QString::fromUtf8(column));
}

// Puts cell (r, c) into a field; a holding is checked first (checkShareCount, which throws)
// and put as putHolding puts it.
template <typename Text>
void putCell(const RegisterImporter &imp, Text &field, ExcelSheet &rows, int r, int c, Conv conv, bool holding,
             const char *column)
{
    if (!holding) {
        put(field, rows, r, c, conv);
        return;
    }
    // The check runs before the field is touched, so a refused holding leaves no value behind.
    checkShareCount(imp, rows, r, c, column);
    putHolding(field, rows, r, c, conv);
}

// The texts of header row h, cell by cell; withoutBreaks: with their line breaks removed, as
// the Chinese headers are compared.
QStringList headerTexts(ExcelSheet &rows, int h, bool withoutBreaks = false)
{
    QStringList texts;
    const int columns = rows.width(h);
    for (int c = 0; c < columns; ++c) {
        QString text = cellText(rows.cell(h, c));
        if (withoutBreaks)
            text.remove(QLatin1Char('\n'));
        // Empty cells are added too: the index in this list has to remain the column index of the
        // sheet, which mapColumns relies on.
        texts << text;
    }
    return texts;
}

// Throws RegisterImporter::Refused when header row h names one of the layout's columns twice.
void requireNamedOnce(const RegisterImporter &imp, const QStringList &header, int h, const QStringList &columns)
{
    imp.requireColumnsNamedOnce(header, columns, RegisterImporter::sheetRowPlace(h + 1));
}

// Column map of a sheet: (column index, table entry) for every header cell that names a
// column of the table. The names are read from the header row the reader found, so title
// rows above it do no harm. Throws RegisterImporter::Refused for a column named twice.
QVector<QPair<int, const ExcelColumn *>> mapColumns(const RegisterImporter &imp, ExcelSheet &rows, int headerRow,
                                                    const QVector<ExcelColumn> &table)
{
    // Reads the header row afresh; the comma-joined header text built by convertExcelSheet leaves
    // out empty cells and so cannot give column numbers.
    const QStringList header = headerTexts(rows, headerRow);
    QStringList names;
    for (const ExcelColumn &col : table)
        names << QLatin1String(col.name);
    // This must come before the mapping. A name found twice would send two columns to one field,
    // and the one further right would silently overwrite the other.
    requireNamedOnce(imp, header, headerRow, names);
    QVector<QPair<int, const ExcelColumn *>> map;
    // Sheet columns with an unknown name are passed over, and table entries the sheet lacks leave
    // their fields as the new row has them. The map points into the table, so the table must
    // outlive it; the callers pass function-level statics.
    for (int c = 0; c < header.size(); ++c)
        for (const ExcelColumn &col : table)
            if (header.at(c) == QLatin1String(col.name))
                map << qMakePair(c, &col);
    // An empty map means that no header cell matched. The doExcel_ converters turn that into
    // Refusal::NoColumns.
    return map;
}

// A sheet row r (0-based) as a register row; its holdings are checked first (the importer
// throws RegisterImporter::Refused for one that is no share count).
template <typename Row>
Row *readRow(const RegisterImporter &imp, ExcelSheet &rows, int r, const QVector<QPair<int, const ExcelColumn *>> &map)
{
    // All holdings of the row are checked in a pass of their own, before the row exists. An
    // exception from the check therefore has no half-filled row to leak.
    for (const auto &m : map)
        if (isShareCountPosition<Row>(m.second->pos))
            checkShareCount(imp, rows, r, m.first, m.second->name);
    Row *row = new Row;
    for (const auto &m : map) {
        if (isShareCountPosition<Row>(m.second->pos))
            putHolding(row->field(m.second->pos), rows, r, m.first, m.second->conv);
        else
            put(row->field(m.second->pos), rows, r, m.first, m.second->conv);
    }
    // The caller owns the row and has to put it into a RowList or a smart pointer at once.
    return row;
}

// Builds a table for sheets whose column names are the row type's own field names: entry i carries
// name i and position i. Positions listed in convs get their conversion, the others get the
// default. With {4, Conv::Date} and Conv::Text as default, column 4 is a date and column 5 a text.
// count must not exceed the number of field names.
template <typename Row>
QVector<ExcelColumn> named(int count, std::initializer_list<std::pair<int, Conv>> convs, Conv otherwise)
{
    QVector<ExcelColumn> t;
    for (int i = 0; i < count; ++i) {
        Conv c = otherwise;
        for (const auto &p : convs)
            if (p.first == i)
                c = p.second;
        t.append({Row::fieldNames()[size_t(i)], i, c});
    }
    return t;
}

// Each table is a local static, built at the first call and kept from then on, so the pointers
// that mapColumns takes into it stay valid.
const QVector<ExcelColumn> &mcTable()
{
    static const QVector<ExcelColumn> t = {{"XH", 0, Conv::Raw},     {"ZQZH", 1, Conv::Text},  {"GDMC", 2, Conv::Text},
                                           {"ZJHM", 3, Conv::Text},  {"CYRLBBS", 4, Conv::Text}, {"CGSL", 5, Conv::Whole},
                                           {"DJGS", 6, Conv::Whole}, {"DCZGS", 7, Conv::Number}, {"CGBL", 8, Conv::Number},
                                           {"TXDZ", 9, Conv::Text},  {"DHHM", 10, Conv::Text},   {"YZBM", 11, Conv::Text}};
    return t;
}
// Fills the same row type as mcTable under partly different names: ZQZHMC goes to position 2,
// where the other sheet has GDMC. YMTH has position 16 of its own, and position 7 gets no column
// here.
const QVector<ExcelColumn> &mc2Table()
{
    static const QVector<ExcelColumn> t = {{"XH", 0, Conv::Raw},       {"YMTH", 16, Conv::Text},  {"ZQZH", 1, Conv::Text},
                                           {"ZQZHMC", 2, Conv::Text},  {"ZJDM", 3, Conv::Text},   {"CYRLBMS", 4, Conv::Text},
                                           {"CGSL", 5, Conv::Whole},   {"CGBL", 8, Conv::Number}, {"DJGS", 6, Conv::Whole},
                                           {"TXDZ", 9, Conv::Text},    {"DHHM", 10, Conv::Text},  {"YZBM", 11, Conv::Text}};
    return t;
}
const QVector<ExcelColumn> &naTable()
{
    static const QVector<ExcelColumn> t = {
        {"XH", 0, Conv::Raw},        {"TZZXYZH", 1, Conv::Text}, {"TZZXYZHMC", 2, Conv::Text}, {"QSXYZH", 3, Conv::Text},
        {"QSXYZHMC", 4, Conv::Text}, {"TZZZJHM", 5, Conv::Text}, {"TZZCGSL", 6, Conv::Whole},  {"TZZCGBL", 7, Conv::Number},
        {"PTZHCGSL", 8, Conv::Whole}, {"TZZTXDZ", 9, Conv::Text}, {"TZZYZBM", 10, Conv::Text}, {"TZZDHHM", 11, Conv::Text}};
    return t;
}
// HZZQZHMC and HZZHMC are two names for position 4, as XYZQMC and XYZHMC are for position 2, so
// either spelling is accepted. They count as different names in the duplicate check; were both
// present, the column further right would be stored.
const QVector<ExcelColumn> &na2Table()
{
    static const QVector<ExcelColumn> t = {
        {"XH", 0, Conv::Raw},        {"HZZQZHMC", 4, Conv::Text}, {"HZZHMC", 4, Conv::Text}, {"HZZQZH", 3, Conv::Text},
        {"YMTH", 12, Conv::Raw},     {"XYZQMC", 2, Conv::Text},   {"XYZHMC", 2, Conv::Text}, {"XYZQZH", 1, Conv::Text},
        {"XYZHZJDM", 5, Conv::Text}, {"CGSL", 6, Conv::Whole},    {"TXDZ", 9, Conv::Text},   {"CYRLBMS", 13, Conv::Text}};
    return t;
}
// The two layouts differ only in PMLX. Without it, a sheet column of that name is ignored and the
// field stays empty, so the caller has to settle the kind by itself.
const QVector<ExcelColumn> &ca2Table(bool withPmlx)
{
    static const QVector<ExcelColumn> base = {
        {"XH", 1, Conv::Raw},         {"ZQZHMC", 2, Conv::Text},   {"ZJDM", 3, Conv::Text},   {"PTZQZH", 4, Conv::Text},
        {"PTZHCGSL", 5, Conv::Whole}, {"XYZQZH", 6, Conv::Text},   {"XYZHCGSL", 7, Conv::Whole}, {"CGSL", 8, Conv::Whole},
        {"CGBL", 9, Conv::Number},    {"TXDZ", 10, Conv::Text},    {"DHHM", 11, Conv::Text},  {"YZBM", 12, Conv::Text},
        {"YMTH", 13, Conv::Text},     {"DJGS", 14, Conv::Text},    {"CYRLBMS", 15, Conv::Text}};
    // Adds copies of the base entries behind PMLX, so base has to be initialised first. The
    // positions are stored in the entries and do not shift.
    static const QVector<ExcelColumn> withKind = QVector<ExcelColumn>{{"PMLX", 0, Conv::Raw}} + base;
    return withPmlx ? withKind : base;
}
// Position 9 has no column in this layout and stays unset.
const QVector<ExcelColumn> &ga2Table()
{
    static const QVector<ExcelColumn> t = {
        {"PMLX", 0, Conv::Raw},    {"XH", 1, Conv::Raw},      {"ZQZH", 2, Conv::Text},   {"ZQZHMC", 3, Conv::Text},
        {"ZJDM", 4, Conv::Text},   {"CYRLBMS", 5, Conv::Text}, {"CGSL", 6, Conv::Whole}, {"CGBL", 7, Conv::Number},
        {"DJGS", 8, Conv::Number}, {"TXDZ", 10, Conv::Text},  {"DHHM", 11, Conv::Text},  {"YZBM", 12, Conv::Text},
        {"YMTH", 13, Conv::Raw}};
    return t;
}
// The 31 columns are named by the row type itself; the list gives the positions that are not plain
// text.
const QVector<ExcelColumn> &t1Table()
{
    static const QVector<ExcelColumn> t = named<QCOM_T1FileItem>(
        31,
        {{0, Conv::Raw}, {1, Conv::Raw}, {4, Conv::Date}, {12, Conv::Number}, {14, Conv::Whole}, {15, Conv::Number},
         {16, Conv::Number}, {23, Conv::Whole}, {24, Conv::Whole}, {25, Conv::Whole}, {26, Conv::Whole},
         {27, Conv::Whole}, {28, Conv::Whole}},
        Conv::Text);
    return t;
}
const QVector<ExcelColumn> &t5Table()
{
    static const QVector<ExcelColumn> t = [] {
        QVector<ExcelColumn> v = named<QCOM_T5FileItem>(
            21, {{0, Conv::Raw}, {1, Conv::Raw}, {4, Conv::Date}, {10, Conv::Number}, {13, Conv::Whole}, {14, Conv::Number}},
            Conv::Text);
        // Only the entry is removed: the one behind it moves up to index 19 but still carries
        // position 20, so it goes on filling its own field.
        v.remove(19); // the universal account has no column
        return v;
    }();
    return t;
}
const QVector<ExcelColumn> &t2Table()
{
    static const QVector<ExcelColumn> t = named<QCOM_T2FileItem>(
        25,
        {{0, Conv::Raw}, {1, Conv::Raw}, {4, Conv::Date}, {10, Conv::Whole}, {11, Conv::Number}, {12, Conv::Whole},
         {17, Conv::Whole}, {18, Conv::Whole}, {19, Conv::Whole}, {20, Conv::Whole}, {21, Conv::Whole}, {22, Conv::Whole}},
        Conv::Text);
    return t;
}
const QVector<ExcelColumn> &t3Table()
{
    static const QVector<ExcelColumn> t = named<QCOM_T3FileItem>(
        24,
        {{0, Conv::Raw}, {1, Conv::Raw}, {4, Conv::Date}, {9, Conv::Whole}, {10, Conv::Number}, {12, Conv::Whole},
         {14, Conv::Whole}, {15, Conv::Whole}, {20, Conv::Whole}, {21, Conv::Whole}},
        Conv::Text);
    return t;
}

// The Chinese-header t2 and t3 columns: header text, position, conversion.
struct ChineseColumn
{
    // UTF-8, unlike ExcelColumn::name, so it has to be turned into a QString with fromUtf8 before
    // it is compared.
    const char *header;
    int pos;
    Conv conv;
};

// After the full-width colon of a "label：value" cell; the whole text without one.
QString cut(const QString &text)
{
    // Looks for the full-width colon only, so "证券总数量：1,000" gives "1,000", while an ordinary ':'
    // cuts nothing.
    const int colon = text.indexOf(QChar(0xFF1A));
    return colon < 0 ? text : text.mid(colon + 1);
}

} // namespace

// The cleaning shared by the conversions and the title cells: "D" gives a dashed date, "N" a
// number text without grouping commas, and another kind (the callers here use "C") a plain text
// that keeps its commas. keepsText mirrors what "N" and "C" remove.
QString RegisterImporter::formatExcelValue(const QString &text, const QString &kind)
{
    QString t = text;
    // Runs of four dashes stand in cells without a value and go before the trimming, so "---- "
    // ends as an empty text. Single dashes survive, as in "-5" or "2018-07-02".
    t.remove(QStringLiteral("----"));
    t = t.trimmed();
    if (kind == QLatin1String("D"))
        return t.isEmpty() ? QString() : chineseDateToDashDate(t);
    // Removes the separators without checking that a number is left: "1,234.5" gives "1234.5", and
    // a word stays a word.
    if (kind == QLatin1String("N")) {
        t.remove(QLatin1Char(','));
        t.remove(QLatin1Char('\n'));
        return t;
    }
    t.remove(QLatin1Char('\n'));
    return t.trimmed();
}

// Gives code outside this source the same cell text the converters use, since cellText itself is
// local to it.
QString RegisterImporter::excelCellText(const QVariant &cell)
{
    return cellText(cell);
}

namespace {

// The overloads are picked by the type of the second argument, whose value is not used;
// readWholeExcel passes a null pointer of its row type. A null result says that this row type does
// not serve the given kind. A further row type needs an overload here and an instantiation of
// readWholeExcel.
const QVector<ExcelColumn> *wholeTable(const QString &kind, const QCOM_MCFileItem *)
{
    return kind == RegisterKind::MC ? &mcTable() : kind == RegisterKind::MC2 ? &mc2Table() : nullptr;
}
const QVector<ExcelColumn> *wholeTable(const QString &kind, const QCOM_NAFileItem *)
{
    return kind == RegisterKind::NA ? &naTable() : kind == RegisterKind::NA2 ? &na2Table() : nullptr;
}
const QVector<ExcelColumn> *wholeTable(const QString &kind, const QCOM_T1FileItem *)
{
    return kind == RegisterKind::T1 ? &t1Table() : nullptr;
}
const QVector<ExcelColumn> *wholeTable(const QString &kind, const QCOM_T5FileItem *)
{
    return kind == RegisterKind::T5 ? &t5Table() : nullptr;
}

} // namespace

template <typename Row>
bool RegisterImporter::readWholeExcel(const QString &kind, ExcelSheet &rows, int h, RowList<Row> &out,
                                      const std::function<bool(Row *)> &afterRow)
{
    // false here means that the kind and the row type do not belong together; out has not been
    // touched at that point.
    const QVector<ExcelColumn> *table = wholeTable(kind, static_cast<const Row *>(nullptr));
    if (!table)
        return false;
    WholeReading<Row> reading(afterRow);
    return keepWholeReading(out, reading, [&] {
        const auto map = mapColumns(*this, rows, h, *table);
        // Reads every row after the header in sheet order, without the row limits and the summary
        // checks of the doExcel_ converters. The end of the sheet or the callback stops it.
        for (int i = h + 1; rows.has(i); ++i) {
            breathe(quint32(i));
            Row *row = readRow<Row>(*this, rows, i, map);
            // The list takes the row before the callback sees it, so the row on which the callback
            // stops is kept as well.
            out << row;
            if (!reading.after(row))
                break;
        }
    });
}

// The template's body is in this source, so other sources can link only against the row types
// instantiated here.
template bool RegisterImporter::readWholeExcel<QCOM_MCFileItem>(const QString &, ExcelSheet &, int,
                                                                RowList<QCOM_MCFileItem> &,
                                                                const std::function<bool(QCOM_MCFileItem *)> &);
template bool RegisterImporter::readWholeExcel<QCOM_NAFileItem>(const QString &, ExcelSheet &, int,
                                                                RowList<QCOM_NAFileItem> &,
                                                                const std::function<bool(QCOM_NAFileItem *)> &);
template bool RegisterImporter::readWholeExcel<QCOM_T1FileItem>(const QString &, ExcelSheet &, int,
                                                                RowList<QCOM_T1FileItem> &,
                                                                const std::function<bool(QCOM_T1FileItem *)> &);
template bool RegisterImporter::readWholeExcel<QCOM_T5FileItem>(const QString &, ExcelSheet &, int,
                                                                RowList<QCOM_T5FileItem> &,
                                                                const std::function<bool(QCOM_T5FileItem *)> &);

// --- header search and dispatch ---------------------------------------------------------------

int RegisterImporter::convertExcelRows(const SheetRows &sheetRows, int columns)
{
    // Clears what an earlier conversion left, so that a refusal reported afterwards belongs to
    // this sheet.
    refusal = Refusal::None;
    refusalDetail.clear();
    columnCount = columns;
    ExcelSheetRows rows(sheetRows, columns);
    // The block this thread fills with rows goes back whichever way the conversion ends.
    struct EndOfRows
    {
        // Being a destructor, it runs on a normal return, after a refusal and when some other
        // exception passes through.
        ~EndOfRows() { RowTextBlocks::endOfRows(); }
    } endOfRows;
    // The checks deep in the row reading throw Refused. Here it becomes an ordinary refuse()
    // result, so callers see one kind of return value for both ways of refusing.
    try {
        return keepRowsIfWritten(convertExcelSheet(rows));
    } catch (const Refused &refused) {
        return keepRowsIfWritten(refuse(refused));
    }
}

// Finds the header row by its first cell, has the layout recognised from the header's texts, and
// passes the sheet to the converter of that layout. Rows above the header are skipped here; the
// Chinese layouts come back to them for the security and the date.
int RegisterImporter::convertExcelSheet(ExcelSheet &rows)
{
    QString header;
    int headerRow = -1;
    // headerRow is tested before rows.has, so the search asks for no further row once the header
    // is found. The first match wins, even if a later row looks like a header too.
    for (int i = 0; headerRow < 0 && rows.has(i); ++i) {
        const QString first = cellText(rows.cell(i, 0));
        if (first == QStringLiteral("序号")) {
            // Only a Chinese header fills this map; sheets with plain column names are mapped
            // later by mapColumns. Clearing it here keeps the columns of a previous sheet out of
            // the lookup.
            excelColumnMap.clear();
            for (int j = 0; j < rows.width(i); ++j) {
                const QString text = cellText(rows.cell(i, j));
                if (text.isEmpty())
                    continue;
                header += text + QLatin1Char(',');
                // The keys are the texts as read, line breaks included, and the value is the
                // column index as text. A repeated header replaces the earlier entry, so the
                // converters check for duplicates on the header row itself.
                excelColumnMap.insert(text, QString::number(j));
            }
            headerRow = i;
        } else if (first == QLatin1String("PMLX") || first == QLatin1String("XH") || first == QLatin1String("SJLX")) {
            for (int j = 0; j < rows.width(i); ++j) {
                const QString text = cellText(rows.cell(i, j));
                if (!text.isEmpty())
                    header += text + QLatin1Char(',');
            }
            headerRow = i;
        }
    }
    // Drops the last comma; an empty header is left as it is.
    header.chop(1);
    if (headerRow >= 0)
        rows.keep(headerRow);
    if (headerRow < 0) {
        // Without a header there is no layout, and the kind found for an earlier sheet must not
        // remain.
        fileKind.clear();
        layoutIndex = -1;
        return refuse(Refusal::NoHeaderRow);
    }

    using namespace RegisterKind;
    if (marketCode == 4) {
        // The recognition sets fileKind, which the lines below test, so it has to run before them.
        getShExcelType(header);
        if (fileKind == T1) return doExcel_t1File(rows, headerRow);
        if (fileKind == T2) return doExcel_t2File(rows, headerRow);
        if (fileKind == T3) return doExcel_t3File(rows, headerRow);
        if (fileKind == T5) return doExcel_t5File(rows, headerRow);
        if (fileKind == T3_V1_EXCEL) return doExcel_t3ExcelFile(rows, headerRow);
        if (fileKind == T2_V1_EXCEL) return doExcel_t2ExcelFile(rows, headerRow);
        // A layout index means that the header is known but has no converter in this list; without
        // one the header itself is unknown. The two get different refusals.
        return refuse(layoutIndex >= 0 ? Refusal::NotImportable : Refusal::UnknownLayout);
    }
    if (marketCode == 0 || marketCode == 2 || marketCode == 3) {
        // Line breaks are removed from the joined header only, not from the keys of
        // excelColumnMap. That is why headerColumn has to try both forms later.
        getSzExcelType(header.remove(QLatin1Char('\n')));
        if (fileKind == CACB) return doExcel_CAFile(rows, headerRow);
        if (fileKind == GAGB) return doExcel_GAFile(rows, headerRow);
        // The credit register is refused before any of its rows is read; doExcel_NAFile does not
        // ask again.
        if (fileKind == NA) return creditAdmitted() ? doExcel_NAFile(rows, headerRow) : refuse(Refusal::CreditNotAdmitted);
        if (fileKind == MC) return doExcel_MCFile(rows, headerRow);
        if (fileKind == CACB2) return doExcel_CA2File(rows, headerRow);
        if (fileKind == GAGB2) return doExcel_GA2File(rows, headerRow);
        if (fileKind == NA2) return creditAdmitted() ? doExcel_NA2File(rows, headerRow) : refuse(Refusal::CreditNotAdmitted);
        if (fileKind == CAALL) return doExcel_CAALL2File(rows, headerRow);
        if (fileKind == MC2) return doExcel_MC2File(rows, headerRow);
        return refuse(layoutIndex >= 0 ? Refusal::NotImportable : Refusal::UnknownLayout);
    }
    return refuse(Refusal::UnknownLayout);
}

// --- Shenzhen ---------------------------------------------------------------------------------

int RegisterImporter::doExcel_MCFile(ExcelSheet &rows, int h)
{
    LOG_START("Param:%d", h);
    // The rows are kept in a member, so those of an earlier import have to go first.
    mcRows.clearRows();
    const auto map = mapColumns(*this, rows, h, mcTable());
    if (map.isEmpty())
        return refuse(Refusal::NoColumns);
    // The first N holder rows, then the sheet's last two rows (the summary rows) when the
    // sheet holds more than that, else the rows up to its end.
    const qint64 n = holderLimit();
    // i is a sheet index, not a count of rows read. With the header in row 0 and n = 100 this loop
    // takes rows 1 to 100.
    int i = h + 1;
    for (; i <= n && rows.has(i); ++i) {
        breathe(quint32(i));
        mcRows << readRow<QCOM_MCFileItem>(*this, rows, i, map);
    }
    const int r = rows.size();
    // With n = 100 and 503 sheet rows it jumps to rows 501 and 502. With 102 rows it goes on from
    // row 101 and reads that one. A jump happens only when r - 2 is greater than n, so it cannot
    // read a row a second time.
    for (i = r > n + 2 ? r - 2 : i; i < r; ++i) {
        breathe(quint32(i));
        mcRows << readRow<QCOM_MCFileItem>(*this, rows, i, map);
    }
    const int c = mcRows.size();
    // The size is tested first because both index expressions need two rows. In this layout "0"
    // stands last but one and "-1" last; the newer layout has its summary at the top.
    if (c < 2 || mcRows[c - 1]->XH != QLatin1String("-1") || mcRows[c - 2]->XH != QLatin1String("0"))
        return refuse(c == 0 ? Refusal::NoRecords : Refusal::NoSummaryRows);
    // The register date is taken from the DHHM field of the "0" row, not from a date column.
    return storeOrdinary(seams.writeMC, mcRows, usableDate(mcRows[c - 2]->DHHM), szOrdinaryKinds(), QStringLiteral("Q0004"), QStringLiteral("MC"), c);
}

int RegisterImporter::doExcel_MC2File(ExcelSheet &rows, int h)
{
    LOG_START("Param:%d", h);
    mcRows.clearRows();
    const auto map = mapColumns(*this, rows, h, mc2Table());
    if (map.isEmpty())
        return refuse(Refusal::NoColumns);
    // One row more than the limit, because the summary row comes first: with the header in row 0
    // and a limit of 100, rows 1 to 101 are read. The sum is made in 64 bits so that a very large
    // limit cannot overflow.
    const qint64 last = qint64(holderLimit()) + 1;
    for (int i = h + 1; i <= last && rows.has(i); ++i) {
        breathe(quint32(i));
        mcRows << readRow<QCOM_MCFileItem>(*this, rows, i, map);
    }
    // isEmpty is asked first, as an empty list has no row 0 to look at.
    if (mcRows.isEmpty() || mcRows[0]->XH != QLatin1String("0"))
        return refuse(mcRows.isEmpty() ? Refusal::NoRecords : Refusal::NoSummaryRows);
    return storeOrdinary(seams.writeMC2, mcRows, usableDate(mcRows[0]->DHHM), szOrdinaryKinds(), QStringLiteral("Q0004"), QStringLiteral("MC"), mcRows.size());
}

namespace {

// Appends the sheet rows after the header up to and including index lastRow, or to the end of the
// sheet if that comes first; INT_MAX therefore means no limit. Rows already in out when a holding
// is refused stay there.
template <typename Row>
void readAll(const RegisterImporter &imp, ExcelSheet &rows, int h, int lastRow,
             const QVector<QPair<int, const ExcelColumn *>> &map, RowList<Row> &out, const std::function<void()> &breathe)
{
    for (int i = h + 1; i <= lastRow && rows.has(i); ++i) {
        // Lets the application handle its events at sheet rows 1024, 2048 and so on; a callback
        // that is not set is skipped.
        if ((i & 1023) == 0 && breathe)
            breathe();
        out << readRow<Row>(imp, rows, i, map);
    }
}

} // namespace

// NA and NA2 sheets: every row, the "0" summary record first, its date in the telephone
// (NA) or address (NA2) column; both are stored as "NA".
int RegisterImporter::doExcelCredit(ExcelSheet &rows, int h, bool newLayout)
{
    LOG_START("Param:%d", h);
    // Both credit layouts share this list and the checks below; they differ in the column table,
    // the date field and the write function.
    naRows.clearRows();
    const auto map = mapColumns(*this, rows, h, newLayout ? na2Table() : naTable());
    if (map.isEmpty())
        return refuse(Refusal::NoColumns);
    readAll(*this, rows, h, INT_MAX, map, naRows, seams.processEvents);
    if (naRows.isEmpty() || naRows[0]->XH != QLatin1String("0"))
        return refuse(naRows.isEmpty() ? Refusal::NoRecords : Refusal::NoSummaryRows);
    const QString date = usableDate(newLayout ? naRows[0]->TZZTXDZ : naRows[0]->TZZDHHM);
    return storeCredit(newLayout ? seams.writeNA2 : seams.writeNA, naRows, date, QStringLiteral("NA"), naRows.size());
}

// Relies on convertExcelSheet having asked creditAdmitted; neither this nor its counterpart asks.
int RegisterImporter::doExcel_NAFile(ExcelSheet &rows, int h) { return doExcelCredit(rows, h, false); }

int RegisterImporter::doExcel_NA2File(ExcelSheet &rows, int h) { return doExcelCredit(rows, h, true); }

int RegisterImporter::doExcel_CA2File(ExcelSheet &rows, int h)
{
    LOG_START("Param:%d", h);
    caRows.clearRows();
    const auto map = mapColumns(*this, rows, h, ca2Table(true));
    if (map.isEmpty())
        return refuse(Refusal::NoColumns);
    readAll(*this, rows, h, INT_MAX, map, caRows, seams.processEvents);
    // The code below reads caRows[1], so this check must have passed before it.
    if (!opensWithSummaryRows(caRows))
        return refuse(caRows.isEmpty() ? Refusal::NoRecords : Refusal::NoSummaryRows);
    // The first kind was that of the layout; the PMLX value in the second row now tells CA from
    // CB. fileKind has to be settled before storeOrdinary, which stores the rows under it.
    fileKind = pmlxKind(caRows[1]->PMLX, QStringLiteral("CA"), QStringLiteral("CB"), fileKind);
    return storeOrdinary(seams.writeCACB2, caRows, usableDate(caRows[1]->DHHM), szOrdinaryKinds(), QStringLiteral("Q0004"), fileKind, caRows.size());
}

int RegisterImporter::doExcel_CAALL2File(ExcelSheet &rows, int h)
{
    LOG_START("Param:%d", h);
    caRows.clearRows();
    const auto map = mapColumns(*this, rows, h, ca2Table(false));
    if (map.isEmpty())
        return refuse(Refusal::NoColumns);
    // The limit is a sheet index: with the header in row 0 it admits the summary row and 1000
    // holders. Later rows are not even converted, so their holdings are not checked.
    readAll(*this, rows, h, 1001, map, caRows, seams.processEvents); // a fixed limit of this layout
    if (caRows.isEmpty() || caRows[0]->XH.trimmed() != QLatin1String("0"))
        return refuse(caRows.isEmpty() ? Refusal::NoRecords : Refusal::NoSummaryRows);
    // This layout is read without PMLX, so the kind is fixed instead of being told from a row.
    fileKind = QStringLiteral("CA");
    return storeOrdinary(seams.writeCAALL2, caRows, usableDate(caRows[0]->DHHM), szOrdinaryKinds(), QStringLiteral("Q0004"), fileKind, caRows.size());
}

int RegisterImporter::doExcel_GA2File(ExcelSheet &rows, int h)
{
    LOG_START("%s", "");
    gaRows.clearRows();
    const auto map = mapColumns(*this, rows, h, ga2Table());
    if (map.isEmpty())
        return refuse(Refusal::NoColumns);
    readAll(*this, rows, h, INT_MAX, map, gaRows, seams.processEvents);
    // "-1" comes before "0" here, the reverse of the order at the end of the older holder sheet.
    // The date and PMLX are then taken from the "0" row.
    if (gaRows.size() < 2 || gaRows[0]->XH != QLatin1String("-1") || gaRows[1]->XH != QLatin1String("0"))
        return refuse(gaRows.isEmpty() ? Refusal::NoRecords : Refusal::NoSummaryRows);
    fileKind = pmlxKind(gaRows[1]->PMLX, QStringLiteral("GA"), QStringLiteral("GB"), fileKind);
    return storeOrdinary(seams.writeGAGB2, gaRows, usableDate(gaRows[1]->DHHM), szOrdinaryKinds(), QStringLiteral("Q0004"), fileKind, gaRows.size());
}

// --- Shanghai ---------------------------------------------------------------------------------

int RegisterImporter::doExcel_t1File(ExcelSheet &rows, int h)
{
    LOG_WRITE(LOG_TAG_EXCEL_START, "Param:%d", h);
    const auto map = mapColumns(*this, rows, h, t1Table());
    if (map.isEmpty())
        return refuse(Refusal::NoColumns);
    // The list owns its rows and lives until this method returns, so every early return below
    // frees them.
    RowList<QCOM_T1FileItem> list;
    QString date;
    for (int i = h + 1; rows.has(i); ++i) {
        breathe(quint32(i));
        QCOM_T1FileItem *row = readRow<QCOM_T1FileItem>(*this, rows, i, map);
        list << row;
        // Takes the first date found, so leading rows with an empty date do no harm.
        if (date.isEmpty())
            date = row->QYDJR;
        // The summary row has already been added when the loop stops, because endsWithSummary802
        // looks for it at the end of the list. Anything below it in the sheet is ignored.
        if (row->SJLX.contains(SUMMARY_802))
            break;
    }
    if (list.isEmpty() || date.isEmpty())
        return refuse(list.isEmpty() ? Refusal::NoRecords : Refusal::NoRegisterDate);
    if (!endsWithSummary802(list))
        return refuseWithout802();
    // Three outcomes: negative stops the import with result 2 and writes nothing, 1 tells the
    // writer that data for this date is already there, and any other value means a plain first
    // import.
    const int hadData = askReplace(date, t1Kinds(), QStringLiteral("Q0024"));
    if (hadData < 0)
        return 2;
    // A selection of pointers to rows that list still owns, so list has to outlive the write.
    const QList<QCOM_T1FileItem *> top = getTopT1List(list);
    if (seams.progressRange)
        seams.progressRange(0, top.size() - 1);
    return write(seams.writeT1, top, hadData == 1, date, QStringLiteral("t1"), fileName);
}

int RegisterImporter::doExcel_t5File(ExcelSheet &rows, int h)
{
    LOG_WRITE(LOG_TAG_EXCEL_START, "Param:%d", h);
    const auto map = mapColumns(*this, rows, h, t5Table());
    if (map.isEmpty())
        return refuse(Refusal::NoColumns);
    RowList<QCOM_T5FileItem> list;
    QString date;
    bool summary = false;
    // The summary row only ends the reading in this layout and is not stored, unlike t1. The flag
    // remembers that it was seen, since the list cannot show it.
    for (int i = h + 1; !summary && rows.has(i); ++i) {
        breathe(quint32(i));
        // Holds the row until its fate is known: a detail row is released into the list, the
        // summary row is deleted at the end of its turn.
        std::unique_ptr<QCOM_T5FileItem> row(readRow<QCOM_T5FileItem>(*this, rows, i, map));
        if (date.isEmpty())
            date = row->QYDJR;
        summary = row->SJLX.contains(SUMMARY_802);
        if (!summary)
            list << row.release();
    }
    if (list.isEmpty() || date.isEmpty())
        return refuse(list.isEmpty() ? Refusal::NoRecords : Refusal::NoRegisterDate);
    if (!summary)
        return refuseWithout802();
    // Largest count first. The counts are compared as numbers, since as texts "900" would come
    // before "1000"; rows with equal counts keep their sheet order.
    std::stable_sort(list.begin(), list.end(), [](const QCOM_T5FileItem *a, const QCOM_T5FileItem *b) {
        return parseCount(a->ZQMX) > parseCount(b->ZQMX);
    });
    return storeCredit(seams.writeT5, list, date, QStringLiteral("t5"), list.size());
}

namespace {

// t2 and t3 with column names: sheet rows up to index 1000, then only the "802" row.
template <typename Row>
void readBoundedUntil802(const RegisterImporter &imp, ExcelSheet &rows, int h,
                         const QVector<QPair<int, const ExcelColumn *>> &map, RowList<Row> &list, QString &date)
{
    for (int i = h + 1; rows.has(i); ++i) {
        // Rows past the limit are converted as well, because only their SJLX tells whether the
        // summary has been reached. Their holdings are checked too, so a bad count far down still
        // refuses the sheet.
        std::unique_ptr<Row> row(readRow<Row>(imp, rows, i, map));
        if (date.isEmpty())
            date = row->QYDJR;
        const bool summary = row->SJLX.contains(SUMMARY_802);
        // With the header in row 0 and the summary in row 4999, the list ends up with rows 1 to
        // 1000 and row 4999. A sheet without a summary row gives a list that fails
        // endsWithSummary802.
        if (i <= 1000 || summary)
            list << row.release();
        if (summary)
            break;
    }
}

} // namespace

int RegisterImporter::doExcel_t2File(ExcelSheet &rows, int h)
{
    LOG_WRITE(LOG_TAG_EXCEL_START, "Param:%d", h);
    const auto map = mapColumns(*this, rows, h, t2Table());
    if (map.isEmpty())
        return refuse(Refusal::NoColumns);
    RowList<QCOM_T2FileItem> list;
    QString date;
    readBoundedUntil802(*this, rows, h, map, list, date);
    if (list.isEmpty() || date.isEmpty())
        return refuse(list.isEmpty() ? Refusal::NoRecords : Refusal::NoRegisterDate);
    if (!endsWithSummary802(list))
        return refuseWithout802();
    // The last entry is the "802" row, so the count handed over leaves it out.
    return storeOrdinary(seams.writeT2, list, date, shKinds(), QStringLiteral("Q0024"), QStringLiteral("t2"), list.size() - 1);
}

int RegisterImporter::doExcel_t3File(ExcelSheet &rows, int h)
{
    LOG_WRITE(LOG_TAG_EXCEL_START, "Param:%d", h);
    const auto map = mapColumns(*this, rows, h, t3Table());
    if (map.isEmpty())
        return refuse(Refusal::NoColumns);
    RowList<QCOM_T3FileItem> list;
    QString date;
    readBoundedUntil802(*this, rows, h, map, list, date);
    if (list.isEmpty() || date.isEmpty())
        return refuse(list.isEmpty() ? Refusal::NoRecords : Refusal::NoRegisterDate);
    if (!endsWithSummary802(list))
        return refuseWithout802();
    return storeOrdinary(seams.writeT3, list, date, shKinds(), QStringLiteral("Q0024"), QStringLiteral("t3"), list.size() - 1);
}

namespace {

// The Chinese-header t2 and t3 sheets: a title row (sheet row 3) with the security in cells
// 0 and 7 and the date in cell 12 (t2) or 15 (t3), detail rows while cell 0 is a positive
// number, then a two-row block of labelled totals.
struct LabelledTotal
{
    // Added to the index of the first row after the details.
    int row; // 0 first summary row, 1 the one below
    int cell;
    // The cell has to contain this text; if it does not, the field is left unset and the sheet is
    // not refused for it.
    const char *label;
    int pos;
};

// Fills list and date; the result is the cause when the sheet cannot be stored.
template <typename Row>
RegisterImporter::Refusal readChineseSheet(RegisterImporter &imp, ExcelSheet &rows, int h, int dateCell,
                                           const QVector<ChineseColumn> &columns,
                                           const QVector<LabelledTotal> &totals, RowList<Row> &list, QString &date)
{
    using Refusal = RegisterImporter::Refusal;
    const QString code = RegisterImporter::formatExcelValue(cellText(rows.cell(3, 7)), QStringLiteral("C"));
    const QString name = RegisterImporter::formatExcelValue(cellText(rows.cell(3, 0)), QStringLiteral("C"));
    // Either the code or the name is enough; only a title with neither is refused.
    if (code.isEmpty() && name.isEmpty())
        return Refusal::NoSecurity;
    const QString rawDate = cellText(rows.cell(3, dateCell));
    if (rawDate.isEmpty())
        return Refusal::NoRegisterDate;
    // The label before the full-width colon is cut off first. A real date cell has no colon and
    // comes through cut unchanged, already as eight digits.
    const QString titleDate = RegisterImporter::yyyymmddToDash(cut(rawDate).trimmed());
    // Columns by header text; a header the sheet lacks leaves its field empty.
    QStringList names;
    for (const ChineseColumn &c : columns)
        names << QString::fromUtf8(c.header);
    // Has to be asked of the header row, because excelColumnMap keeps only the last of two equal
    // headers and would hide the repetition.
    requireNamedOnce(imp, headerTexts(rows, h), h, names);
    QVector<QPair<int, const ChineseColumn *>> map;
    for (const ChineseColumn &c : columns) {
        bool ok = false;
        // A header missing from the map gives an empty text, whose conversion fails. ok therefore
        // tells "not there" from column 0, as both would yield 0.
        const int at = imp.excelColumnMap.value(QString::fromUtf8(c.header)).toInt(&ok);
        if (ok)
            map << qMakePair(at, &c);
    }
    int counter = 0;
    for (int i = h + 1; rows.has(i); ++i) {
        ++counter;
        auto *row = new Row;
        // The list takes the row before it is filled, so the row is freed with the list when
        // putCell throws.
        list << row;
        row->ZQDM = cut(code);
        row->ZQJC = cut(name);
        row->QYDJR = titleDate;
        // Separates details from totals by the first cell: "1" is a holder, while a label such as
        // "证券总数量：1,000" should end the details.
        if (wholeOf(rows.cell(i, 0)) > 0) {
            row->SJLX = QStringLiteral("801");
            row->XH = cellText(rows.cell(i, 0));
            for (const auto &m : map)
                putCell(imp, row->field(m.second->pos), rows, i, m.first, m.second->conv,
                        isShareCountPosition<Row>(m.second->pos), m.second->header);
            // Set by a detail row only. A sheet whose totals follow the header directly has a list
            // but no date, and is refused with NoRegisterDate below.
            if (date.isEmpty())
                date = row->QYDJR;
            continue;
        }
        for (const LabelledTotal &t : totals) {
            // The block spans two sheet rows, but both are gathered into the one row being filled:
            // offset 0 is the current sheet row, 1 the row below it.
            const QString text = cellText(rows.cell(i + t.row, t.cell));
            const QString label = QString::fromUtf8(t.label);
            if (text.contains(label))
                row->field(t.pos) = convert(QVariant(cut(text)), Conv::Whole);
        }
        // The summary row takes the next number, so after three holders it gets "4".
        row->XH = QString::number(counter);
        row->SJLX = SUMMARY_802;
        // The first row without a positive number ends the sheet; what follows the two total rows
        // is not read.
        break;
    }
    if (list.isEmpty())
        return Refusal::NoRecords;
    if (date.isEmpty())
        return Refusal::NoRegisterDate;
    // The details ran to the end of the sheet when the last row is no "802" row.
    return endsWithSummary802(list) ? Refusal::None : Refusal::NoSummaryRows;
}

} // namespace

int RegisterImporter::doExcel_t2ExcelFile(ExcelSheet &rows, int h)
{
    LOG_WRITE(LOG_TAG_EXCEL_START, "Param:%d", h);
    // The numbers are field positions of the row type, not sheet columns; those come from the
    // header texts through excelColumnMap, so the sheet may order its columns differently.
    static const QVector<ChineseColumn> columns = {
        {"持有人名称", 5, Conv::Text},    {"一码通账户号码", 6, Conv::Text}, {"证券账户号码", 7, Conv::Text},
        {"证件号码", 8, Conv::Text},      {"持有人类别", 9, Conv::Text},     {"持有数量", 10, Conv::Whole},
        {"持有比例（%）", 11, Conv::Six}, {"质押/冻结总数", 12, Conv::Whole}, {"通讯地址", 13, Conv::Text},
        {"联系电话", 14, Conv::Text},     {"邮政编码", 15, Conv::Text},      {"关联关系是否确认", 16, Conv::Text},
        {"备注", 24, Conv::Text}};
    static const QVector<LabelledTotal> totals = {{0, 0, "证券总数量", 17},      {0, 6, "其中个人持有合计", 18},
                                                  {0, 11, "机构持有合计", 19},   {1, 0, "总户数", 20},
                                                  {1, 6, "其中个人户数合计", 21}, {1, 11, "机构户数合计", 22}};
    RowList<QCOM_T2FileItem> list;
    QString date;
    const Refusal cause = readChineseSheet(*this, rows, h, 12, columns, totals, list, date);
    // A missing summary has a refusal of its own for the Shanghai layouts; the other causes are
    // passed on as they are.
    if (cause != Refusal::None)
        return cause == Refusal::NoSummaryRows ? refuseWithout802() : refuse(cause);
    const int hadData = askReplace(date, shKinds(), QStringLiteral("Q0024"));
    if (hadData < 0)
        return 2;
    if (seams.progressRange)
        seams.progressRange(0, list.size() - 1);
    // The sheet was recognised under its own Excel kind but is stored under the same kind as the
    // sheets with plain column names. This happens after the question about replacing, so a
    // declined import keeps the recognised kind.
    fileKind = RegisterKind::T2;
    return write(seams.writeT2, list, hadData == 1, date, fileKind, fileName);
}

int RegisterImporter::doExcel_t3ExcelFile(ExcelSheet &rows, int h)
{
    LOG_WRITE(LOG_TAG_EXCEL_START, "Param:%d", h);
    static const QVector<ChineseColumn> columns = {
        {"持有人名称", 5, Conv::Text},         {"一码通账户号码", 6, Conv::Text},
        {"证件号码", 7, Conv::Text},           {"持有人类别", 8, Conv::Text},
        {"总持有数量", 9, Conv::Whole},        {"持有比例（%）", 10, Conv::Six},
        {"普通证券账户号码", 11, Conv::Text},  {"普通证券账户持有数量", 12, Conv::Whole},
        {"投资者信用证券账户号码", 13, Conv::Text}, {"投资者信用证券账户持有数量", 14, Conv::Whole},
        {"质押/冻结总数", 15, Conv::Whole},    {"通讯地址", 16, Conv::Text},
        {"联系电话", 17, Conv::Text},          {"邮政编码", 18, Conv::Text},
        {"关联关系是否确认", 19, Conv::Text},  {"备注", 23, Conv::Text}};
    // Both totals stand in cell 0, one below the other, where the t2 block spreads six of them
    // over three cells in each of its two rows.
    static const QVector<LabelledTotal> totals = {{0, 0, "证券总数量", 20}, {1, 0, "持有人数", 21}};
    RowList<QCOM_T3FileItem> list;
    QString date;
    // The t3 title keeps its register date in cell 15 (the t2 title in cell 12).
    const Refusal cause = readChineseSheet(*this, rows, h, 15, columns, totals, list, date);
    if (cause != Refusal::None)
        return cause == Refusal::NoSummaryRows ? refuseWithout802() : refuse(cause);
    const int hadData = askReplace(date, shKinds(), QStringLiteral("Q0024"));
    if (hadData < 0)
        return 2;
    if (seams.progressRange)
        seams.progressRange(0, list.size() - 1);
    fileKind = RegisterKind::T3;
    return write(seams.writeT3, list, hadData == 1, date, fileKind, fileName);
}

// --- Shenzhen CA/CB and GA/GB sheets: Chinese headers (versions 1 to 4) and dBASE names ----

namespace {

struct VersionLayout
{
    // Matched against layoutVariant and the candidates to find the layout.
    const char *variant;
    int infoRow;
    // Two cells that may name the security; one of them filled is enough.
    int codeCell1, codeCell2;
    int dateCell;
};

// The column of a Chinese header: as read, or with its line breaks removed (recognition
// compares the texts without breaks, so a header may carry one).
int headerColumn(const QHash<QString, QString> &map, const QString &header)
{
    bool ok = false;
    int c = map.value(header).toInt(&ok);
    if (ok)
        return c;
    // The order of a hash is not fixed, so two keys that differ only in line breaks could give
    // either column. The converters call requireNamedOnce on the texts without breaks first, which
    // rules that out.
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        if (QString(it.key()).remove(QLatin1Char('\n')) == header)
            return it.value().toInt();
    return -1;
}

// The information row of a layout names the security and holds a register date the
// database can take.
bool informationRowFits(ExcelSheet &rows, const VersionLayout &v)
{
    const QString code1 = RegisterImporter::formatExcelValue(cellText(rows.cell(v.infoRow, v.codeCell1)), QStringLiteral("C"));
    const QString code2 = RegisterImporter::formatExcelValue(cellText(rows.cell(v.infoRow, v.codeCell2)), QStringLiteral("C"));
    const QString date = RegisterImporter::formatExcelValue(cellText(rows.cell(v.infoRow, v.dateCell)), QStringLiteral("D"));
    // The date has to be usable and not just present, because this test decides between layouts
    // that look alike.
    return (!code1.isEmpty() || !code2.isEmpty()) && !usableDate(date).isEmpty();
}

// Sheets of different versions may carry the same header texts (the catalogue tells them
// apart by a column that a sheet may lack). Of the layouts the header leaves possible, the
// recognised one first, the first whose information row fits is the sheet's; when none
// fits, the recognised one, whose refusal then names what is missing. -1: no layout.
template <size_t N>
int chooseLayout(const VersionLayout (&versions)[N], const QStringList &candidates, const QString &recognised,
                 ExcelSheet &rows)
{
    auto indexOf = [&versions](const QString &variant) {
        for (size_t i = 0; i < N; ++i)
            if (variant == QLatin1String(versions[i].variant))
                return int(i);
        return -1;
    };
    // -1 when the recognised variant is not in the table; the caller then refuses the sheet as an
    // unknown layout unless another candidate fits.
    const int fallback = indexOf(recognised);
    // The candidates belong to the recognised layout (a converter called without the
    // recognition has none of its own).
    const bool own = !candidates.isEmpty() && candidates.first() == recognised;
    const QStringList tried = own ? candidates : QStringList{recognised};
    for (const QString &variant : tried) {
        const int i = indexOf(variant);
        // If CACB2 was recognised but cell 16 of the information row holds no date, while CA2 is a
        // candidate and cell 18 holds one, CA2 is chosen; both take the security from cell 3.
        if (i >= 0 && informationRowFits(rows, versions[i])) {
            if (i != fallback)
                LOG_PROCESS("Layout:%s (the header texts also fit %s, whose date cell holds no date)",
                            variant.toUtf8().constData(), recognised.toUtf8().constData());
            return i;
        }
    }
    return fallback;
}

// The sheet's ranking kind: long lists are the complete register ("Q"), short ones the top
// holders ("L"); version 2 registers after 2018-07-02 count 200 rows as short.
QString rankingKind(int sheetRows, int limit) { return sheetRows > limit ? QStringLiteral("Q") : QStringLiteral("L"); }

// The ranking kind on every row of a Chinese-header sheet, its summary rows included.
template <typename Rows>
void setRankingKind(Rows &rows, const QString &pmlx)
{
    for (auto *row : rows)
        row->PMLX = pmlx;
}

// The text of the first cell after its first full-width colon (the whole text without one).
QString afterColon(const QString &text)
{
    const int colon = text.indexOf(QChar(0xFF1A));
    return colon < 0 ? text : text.mid(colon + 1);
}

} // namespace

int RegisterImporter::doExcel_CAFile(ExcelSheet &rows, int h)
{
    LOG_START("%s", "");
    caRows.clearRows();
    bool forceTotalsConfirm = false;
    static const VersionLayout versions[] = {
        {"CACB1", 3, 2, 8, 14}, {"CACB2", 3, 3, 9, 16}, {"CA2", 3, 3, 11, 18}, {"CB2", 3, 10, 3, 17}};
    const VersionLayout *v = nullptr;
    // RegisterKind::CACB marks the sheet with plain column names, which has no information row to
    // compare, so it skips the choice and goes straight to the table below.
    if (layoutVariant != RegisterKind::CACB) {
        const int chosen = chooseLayout(versions, layoutCandidates, layoutVariant, rows);
        if (chosen >= 0) {
            v = &versions[chosen];
            // The choice may differ from the recognised variant, so the member is brought into
            // line before it is tested again.
            layoutVariant = QString::fromLatin1(v->variant);
        }
    }

    if (layoutVariant == RegisterKind::CACB) {
        static const QVector<ExcelColumn> table = {
            {"PMLX", 0, Conv::Raw},       {"XH", 1, Conv::Raw},       {"ZQZHMC", 2, Conv::Text},   {"ZJHM", 3, Conv::Text},
            {"PTZQZH", 4, Conv::Text},    {"PTZHCGSL", 5, Conv::Whole}, {"XYZQZH", 6, Conv::Text}, {"XYZHCGSL", 7, Conv::Whole},
            {"ZGS", 8, Conv::Whole},      {"ZCGBL", 9, Conv::Number}, {"TXDZ", 10, Conv::Text},    {"DHHM", 11, Conv::Text},
            {"YZBM", 12, Conv::Text},     {"YMTZH", 13, Conv::Text}};
        const auto map = mapColumns(*this, rows, h, table);
        if (map.isEmpty())
            return refuse(Refusal::NoColumns);
        readAll(*this, rows, h, INT_MAX, map, caRows, seams.processEvents);
    } else if (v) {
        const QString code1 = formatExcelValue(cellText(rows.cell(v->infoRow, v->codeCell1)), QStringLiteral("C"));
        const QString code2 = formatExcelValue(cellText(rows.cell(v->infoRow, v->codeCell2)), QStringLiteral("C"));
        if (code1.isEmpty() && code2.isEmpty())
            return refuse(Refusal::NoSecurity);
        const QString date = formatExcelValue(cellText(rows.cell(v->infoRow, v->dateCell)), QStringLiteral("D"));
        const QString variant = QString::fromLatin1(v->variant);
        // The ranking kind: fixed by the layout, or told by the sheet's length (set on every row
        // once the sheet has been read).
        int rankingLimit = 100;
        QString pmlx;
        // The dates are compared as texts, which works because the year-month-day form sorts by
        // time. The day itself still counts 100 rows: "2018-07-02" is not less than itself, but it
        // is less than "2018-07-03".
        if (variant == QLatin1String("CACB2") && QStringLiteral("2018-07-02") < date)
            rankingLimit = 200;
        else if (variant == QLatin1String("CA2"))
            pmlx = QStringLiteral("Q");
        else if (variant == QLatin1String("CB2"))
            pmlx = QStringLiteral("L");
        // The sheet has no summary record of its own, so one is built and put first. The checks
        // after the reading then treat it like the record of a sheet with plain column names, and
        // its DHHM carries the date there.
        auto *summary = new QCOM_CACBFileItem;
        summary->XH = QStringLiteral("0");
        summary->ZQZHMC = QStringLiteral("总户数、总股数");
        summary->DHHM = date;
        caRows << summary;
        const bool v1 = variant == QLatin1String("CACB1");
        if (v1) {
            // This layout carries no totals: the share count comes from the database.
            const RegisterImportSeams::TotalCount total =
                seams.totalCountByDate ? seams.totalCountByDate(date) : RegisterImportSeams::TotalCount();
            // Stops before any holder is read if the total cannot be had. The summary row is
            // already in caRows and is not lost by the throw.
            if (!total.read)
                throw Refused{Refusal::StoreUnreadable, QString()};
            summary->ZGS = total.count;
            summary->XYZHCGSL = QStringLiteral("0");
            // Only remembered here; it reaches totalsNeedConfirm once the rows have been written.
            forceTotalsConfirm = total.fromShareCapital;
        }
        // One field with its header in each group of versions: v23 serves CACB2 and CA2, v4 serves
        // CB2. A null header means that the version has no such column.
        struct Col { int pos; const char *v1; const char *v23; const char *v4; Conv conv; };
        static const Col cols[] = {
            {2, "证券账户名称", "持有人名称", "持有人名称", Conv::Text},
            {3, "证件号码", "证件号码", "证件号码", Conv::Text},
            {4, "普通证券账户", "普通证券账户号码", "普通证券账户号码", Conv::Text},
            {5, "普通证券账户持股数量（股）", "普通证券账户持有数量", "普通证券账户持有数量", Conv::Number},
            {6, "投资者信用账户", "投资者信用证券账户号码", "投资者信用证券账户号码", Conv::Number},
            {7, "投资者信用账户持股数量（股）", "投资者信用证券账户持有数量", "投资者信用证券账户持有数量", Conv::Number},
            {8, "普通证券账户+投资者信用账户合计数量（股）", "总持有数量", "持有数量", Conv::Number},
            {9, "合计持股比例（%）", "持有比例（%）", "持有比例（%）", Conv::Number},
            {10, "投资者通讯地址", "通讯地址", "通讯地址", Conv::Text},
            {11, "投资者电话号码", "联系电话", "联系电话", Conv::Text},
            {12, "投资者邮政编码", "邮政编码", "邮政编码", Conv::Text},
            {13, nullptr, "一码通账户号码", "一码通账户号码", Conv::Text},
            {15, nullptr, "持有人类别", "持有人类别", Conv::Text}};
        auto headerOf = [v1, &variant](const Col &c) {
            return v1 ? c.v1 : (variant == QLatin1String("CB2") ? c.v4 : c.v23);
        };
        QStringList names{QStringLiteral("序号")};
        for (const Col &c : cols)
            if (const char *header = headerOf(c))
                names << QString::fromUtf8(header);
        // Compared without line breaks, in the same way headerColumn finds the columns, so two
        // headers that differ only by a break count as one name used twice.
        requireNamedOnce(*this, headerTexts(rows, h, true), h, names);
        QVector<QPair<int, const Col *>> map;
        for (const Col &c : cols) {
            const char *header = headerOf(c);
            const int at = header ? headerColumn(excelColumnMap, QString::fromUtf8(header)) : -1;
            if (at >= 0)
                map << qMakePair(at, &c);
        }
        const int xhColumn = qMax(0, headerColumn(excelColumnMap, QStringLiteral("序号")));
        for (int i = h + 1; rows.has(i); ++i) {
            breathe(quint32(i));
            if (wholeOf(rows.cell(i, 0)) > 0) {
                auto *row = new QCOM_CACBFileItem;
                // Added before it is filled, since putCell may throw and caRows then still holds
                // the row.
                caRows << row;
                put(row->XH, rows, i, xhColumn, Conv::Raw);
                for (const auto &m : map)
                    putCell(*this, row->field(m.second->pos), rows, i, m.first, m.second->conv,
                            isShareCountPosition<QCOM_CACBFileItem>(m.second->pos), headerOf(*m.second));
            } else if (!v1) {
                // Rows without a positive number are searched for the totals by label, in whatever
                // order they come. The loop goes on to the end of the sheet, so totals above,
                // between or below the holders are found; CACB1 got its total earlier and skips
                // this.
                const QString first = cellText(rows.cell(i, 0));
                if (first.startsWith(QStringLiteral("证券总数量")))
                    summary->ZGS = formatExcelValue(afterColon(first), QStringLiteral("N"));
                if (first.startsWith(QStringLiteral("持有人数")))
                    summary->XYZHCGSL = formatExcelValue(afterColon(first), QStringLiteral("N"));
            }
        }
        // The length counts all sheet rows, titles and totals included: 150 rows give "Q" under a
        // limit of 100 and "L" under 200.
        setRankingKind(caRows, pmlx.isEmpty() ? rankingKind(rows.size(), rankingLimit) : pmlx);
        excelColumnMap.clear();
    } else {
        return refuse(Refusal::UnknownLayout);
    }
    if (caRows.isEmpty() || caRows[0]->XH.trimmed() != QLatin1String("0"))
        return refuse(caRows.isEmpty() ? Refusal::NoRecords : Refusal::NoSummaryRows);
    // Works for both branches, since the summary record is the first row in each: read from the
    // sheet in one, built above in the other.
    fileKind = pmlxKind(caRows[0]->PMLX, QStringLiteral("CA"), QStringLiteral("CB"), RegisterKind::CACB);
    const QString date = usableDate(caRows[0]->DHHM);
    // The date is tested before the question about existing data, which needs it.
    if (date.isEmpty())
        return refuse(Refusal::NoRegisterDate);
    const int hadData = askReplace(date, szOrdinaryKinds(), QStringLiteral("Q0004"));
    if (hadData < 0)
        return 2;
    if (seams.progressRange)
        seams.progressRange(0, caRows.size());
    const int result = write(seams.writeCACB, caRows, hadData == 1, date, fileKind, fileName);
    // The flag is raised only for a write that succeeded; a failed one leaves it as it was.
    if (result == 1 && forceTotalsConfirm)
        totalsNeedConfirm = true;
    return result;
}

int RegisterImporter::doExcel_GAFile(ExcelSheet &rows, int h)
{
    LOG_START("Param:%d", h);
    gaRows.clearRows();
    static const VersionLayout versions[] = {
        {"GAGB1", 2, 2, 9, 17}, {"GAGB2", 3, 2, 9, 18}, {"GA2", 2, 2, 9, 16}, {"GB2", 2, 2, 7, 15}};
    // Runs parallel to versions, index by index, and gives the cell of the organisations' totals.
    // The tests for vi below rely on the same order, so a layout has to be added at the end of
    // both arrays or all of them adjusted.
    static const int organisationCell[] = {18, 20, 18, 17};
    int vi = -1;
    if (layoutVariant != RegisterKind::GAGB) {
        vi = chooseLayout(versions, layoutCandidates, layoutVariant, rows);
        if (vi >= 0)
            layoutVariant = QString::fromLatin1(versions[vi].variant);
    }

    if (layoutVariant == RegisterKind::GAGB) {
        static const QVector<ExcelColumn> table = {
            {"PMLX", 0, Conv::Raw},  {"XH", 1, Conv::Raw},       {"ZQZH", 2, Conv::Text},   {"GDMC", 3, Conv::Text},
            {"ZJHM", 4, Conv::Text}, {"CYRLBBS", 5, Conv::Text}, {"CGSL", 6, Conv::Whole},  {"CGBL", 7, Conv::Number},
            {"DJGS", 8, Conv::Number}, {"DCZGS", 9, Conv::Number}, {"TXDZ", 10, Conv::Text}, {"DHHM", 11, Conv::Text},
            {"YZBM", 12, Conv::Text}, {"YMTZH", 13, Conv::Text}};
        const auto map = mapColumns(*this, rows, h, table);
        if (map.isEmpty())
            return refuse(Refusal::NoColumns);
        readAll(*this, rows, h, INT_MAX, map, gaRows, seams.processEvents);
    } else if (vi >= 0) {
        const VersionLayout &v = versions[vi];
        const QString code1 = formatExcelValue(cellText(rows.cell(v.infoRow, v.codeCell1)), QStringLiteral("C"));
        const QString code2 = formatExcelValue(cellText(rows.cell(v.infoRow, v.codeCell2)), QStringLiteral("C"));
        if (code1.isEmpty() && code2.isEmpty())
            return refuse(Refusal::NoSecurity);
        const QString date = formatExcelValue(cellText(rows.cell(v.infoRow, v.dateCell)), QStringLiteral("D"));
        // The ranking kind, as for CA/CB sheets.
        int rankingLimit = 100;
        QString pmlx;
        // vi is the index in versions: 1 is GAGB2, 2 is GA2 and 3 is GB2. GAGB1 keeps the limit of
        // 100 for all dates.
        if (vi == 1 && QStringLiteral("2018-07-02") < date)
            rankingLimit = 200;
        else if (vi == 2)
            pmlx = QStringLiteral("Q");
        else if (vi == 3)
            pmlx = QStringLiteral("L");
        auto *organisations = new QCOM_GAGBFileItem;
        organisations->XH = QStringLiteral("-1");
        organisations->GDMC = QStringLiteral("机构总股数、机构总户数");
        organisations->DHHM = date;
        auto *all = new QCOM_GAGBFileItem;
        all->XH = QStringLiteral("0");
        all->GDMC = QStringLiteral("总户数、总股数");
        all->DHHM = date;
        // The order matters: the check after the reading expects "-1" first and "0" second, and
        // the date and kind are taken from the second.
        gaRows << organisations << all;
        const bool v1 = vi == 0;
        // Versions 2 to 4 share one set of header texts, so two names are enough here, against
        // three for the CA sheets.
        struct Col { int pos; const char *v1; const char *v24; Conv conv; };
        static const Col cols[] = {{2, "证券账户号码", "证券账户号码", Conv::Text},
                                   {3, "证券账户名称", "持有人名称", Conv::Text},
                                   {4, "证件号码", "证件号码", Conv::Text},
                                   {5, "持有人类别标识", "持有人类别", Conv::Text},
                                   {6, "持股数量", "持有数量", Conv::Number},
                                   {7, "持股比例（%）", "持有比例（%）", Conv::Number},
                                   {10, "联系地址", "通讯地址", Conv::Text},
                                   {11, "联系电话", "联系电话", Conv::Text},
                                   {12, nullptr, "邮政编码", Conv::Text},
                                   {13, nullptr, "一码通账户号码", Conv::Text}};
        QStringList names{QStringLiteral("序号")};
        for (const Col &c : cols)
            if (const char *header = v1 ? c.v1 : c.v24)
                names << QString::fromUtf8(header);
        requireNamedOnce(*this, headerTexts(rows, h, true), h, names);
        QVector<QPair<int, const Col *>> map;
        for (const Col &c : cols) {
            const char *header = v1 ? c.v1 : c.v24;
            const int at = header ? headerColumn(excelColumnMap, QString::fromUtf8(header)) : -1;
            if (at >= 0)
                map << qMakePair(at, &c);
        }
        const int xhColumn = qMax(0, headerColumn(excelColumnMap, QStringLiteral("序号")));
        const int orgCell = organisationCell[vi];
        for (int i = h + 1; rows.has(i); ++i) {
            breathe(quint32(i));
            if (wholeOf(rows.cell(i, 0)) > 0) {
                auto *row = new QCOM_GAGBFileItem;
                gaRows << row;
                put(row->XH, rows, i, xhColumn, Conv::Raw);
                for (const auto &m : map)
                    putCell(*this, row->field(m.second->pos), rows, i, m.first, m.second->conv,
                            isShareCountPosition<QCOM_GAGBFileItem>(m.second->pos), v1 ? m.second->v1 : m.second->v24);
                continue;
            }
            const QString first = cellText(rows.cell(i, 0));
            // Reads from the current sheet row, so one call serves the share totals and the holder
            // totals alike, with commas and dash runs removed.
            auto value = [&](int cell) { return formatExcelValue(cellText(rows.cell(i, cell)), QStringLiteral("N")); };
            const bool shares = v1 ? first.startsWith(QStringLiteral("持股合计")) : first.startsWith(QStringLiteral("证券总数量"));
            if (shares) {
                // One sheet row fills two records: the organisations' figure comes from the cell
                // fixed by the layout, for instance 20 in GAGB2, and the overall figure from cell
                // 3.
                organisations->CGSL = value(orgCell);
                all->CGSL = value(3);
            }
            // A test of its own rather than an alternative, since the holder totals stand in a
            // separate row with a separate label. If that row is missing, DJGS stays unset and the
            // sheet is still accepted here.
            if (first.startsWith(QStringLiteral("总户数"))) {
                organisations->DJGS = value(orgCell);
                all->DJGS = value(3);
            }
        }
        setRankingKind(gaRows, pmlx.isEmpty() ? rankingKind(rows.size(), rankingLimit) : pmlx);
        // The column numbers hold for this sheet alone and are dropped once its rows have been
        // read.
        excelColumnMap.clear();
    } else {
        return refuse(Refusal::UnknownLayout);
    }
    // The size comes first, as both rows are indexed. Rows built above satisfy this by themselves;
    // for a sheet with plain column names it is the real test.
    if (gaRows.size() < 2 || gaRows[0]->XH != QLatin1String("-1") || gaRows[1]->XH != QLatin1String("0"))
        return refuse(gaRows.isEmpty() ? Refusal::NoRecords : Refusal::NoSummaryRows);
    fileKind = pmlxKind(gaRows[1]->PMLX, QStringLiteral("GA"), QStringLiteral("GB"), RegisterKind::GAGB);
    return storeOrdinary(seams.writeGAGB, gaRows, usableDate(gaRows[1]->DHHM), szOrdinaryKinds(), QStringLiteral("Q0004"), fileKind, gaRows.size());
}
