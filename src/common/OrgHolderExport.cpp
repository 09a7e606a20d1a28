/*
 * Collects holdings over several dates from the query object into plain structs and writes those
 * structs to Excel workbooks. A collect function runs first and the matching write function then
 * works from its result alone, without the query. Dates, totals and factors are parallel lists
 * whose entry 0 is date 1, the date that the others are compared with. The write loops count dates
 * from 1, so date i sits at list index i - 1 and its columns are computed from i. Amounts are
 * written as numbers, while a zero holding appears as the text "--".
 */
#include "OrgHolderExport.h"

#include "DBSrc/dborgholderanalyze.h"
#include "common/ExcelExportLayout.h"
#include "common/Logger.h"
#include "common/OrgHolderAnalyze.h"
#include "common/RatioText.h"
#include "common/TextHelpers.h"
#include "common/constants.h"
#include "platform/xlsx/xlsxdocument.h"

#include <QColor>

namespace orgholderexport {

namespace {

// Has to equal the "--" that exportChange returns: writeChange compares against it to tell text
// from a number.
const QString kMissing = QStringLiteral("--");

struct Styles
{
    Xlsx::Format header, centre, left, right, count, greyCentre, greyLeft, greyRight, greyCount, note;
};

// The common ground of all styles. Without a border it serves only the note below the tables.
Xlsx::Format baseFormat(bool border)
{
    Xlsx::Format f;
    f.setFontName(QStringLiteral("微软雅黑"));
    f.setFontSize(10);
    f.setVerticalAlignment(Xlsx::Format::AlignVCenter);
    if (border) {
        f.setBorderStyle(Xlsx::Format::BorderThin);
        f.setBorderColor(QColor(0, 0, 0));
    }
    return f;
}

// Each style starts as a copy and is then altered, so the order matters: the grey ones are copied
// after their white counterparts are complete and would miss settings made later. wrapLeft decides
// only whether the white left-aligned cells wrap.
Styles styles(bool wrapLeft)
{
    Styles s;
    const Xlsx::Format base = baseFormat(true);
    s.header = base;
    s.header.setHorizontalAlignment(Xlsx::Format::AlignHCenter);
    s.header.setTextWrap(true);
    s.header.setPatternBackgroundColor(QColor(204, 213, 220));
    s.header.setFontBold(true);
    s.centre = base;
    s.centre.setHorizontalAlignment(Xlsx::Format::AlignHCenter);
    s.centre.setTextWrap(true);
    s.left = base;
    s.left.setHorizontalAlignment(Xlsx::Format::AlignLeft);
    s.left.setTextWrap(wrapLeft);
    s.right = base;
    s.right.setHorizontalAlignment(Xlsx::Format::AlignRight);
    s.right.setTextWrap(true);
    // Same look as the right style plus thousands separators, so numbers and the "--" beside them
    // line up.
    s.count = s.right;
    s.count.setNumberFormat(QStringLiteral("#,##0"));
    const QColor grey(222, 222, 222);
    s.greyCentre = s.centre;
    s.greyCentre.setPatternBackgroundColor(grey);
    s.greyLeft = s.left;
    // Switched on again because the copy may carry wrapLeft = false; grey name cells wrap in both
    // workbooks.
    s.greyLeft.setTextWrap(true);
    s.greyLeft.setPatternBackgroundColor(grey);
    s.greyRight = s.right;
    s.greyRight.setPatternBackgroundColor(grey);
    s.greyCount = s.count;
    s.greyCount.setPatternBackgroundColor(grey);
    // No border and no wrapping, so the long note can run on across the empty cells to its right.
    s.note = baseFormat(false);
    s.note.setHorizontalAlignment(Xlsx::Format::AlignLeft);
    return s;
}

// An empty entry or one that is not a number counts as 0 and is therefore shown as a missing
// holding.
qint64 whole(const QString &text)
{
    return parseIntegerText(text.trimmed());
}

// A holding: "--" (right style) when zero, else the number (count style).
void writeHolding(Xlsx::Document &doc, int row, int column, qint64 holding, const Xlsx::Format &count,
                  const Xlsx::Format &right)
{
    if (holding == 0)
        doc.write(row, column, kMissing, right);
    else
        doc.write(row, column, QVariant::fromValue<qlonglong>(holding), count);
}

// A ratio: the number with its two decimals shown; "--" when the holding is zero or the date has
// no total.
void writeRatio(Xlsx::Document &doc, int row, int column, qint64 holding, const QString &total, const Xlsx::Format &right)
{
    excelexport::writeShownCell(doc, row, column, orgholder::listRatio(holding, total), right, right);
}

// The change type, then the change in shares: a whole number in the count style, "--" as text.
void writeChange(Xlsx::Document &doc, int row, int column, qint64 a, qint64 b, const QList<double> &factors,
                 const Xlsx::Format &centre, const Xlsx::Format &count, const Xlsx::Format &right)
{
    // a is the holding at date 1 and b the one at the other date. Two cells are filled: the type
    // at column and the number at column + 1.
    const orgholder::ExportChange change = orgholder::exportChange(a, b, factors);
    doc.write(row, column, change.type, centre);
    // The number arrives grouped for display, so its commas are removed before parsing: "-1,200"
    // is written as -1200 and the cell format groups it again. The text is copied first because
    // remove() changes the string in place.
    if (change.number == kMissing)
        doc.write(row, column + 1, change.number, right);
    else
        doc.write(row, column + 1, QVariant::fromValue<qlonglong>(whole(QString(change.number).remove(QLatin1Char(',')))),
                  count);
}

// Excel allows 31 characters in a sheet name. With ten-character dates the longest tail used here,
// seven characters, comes to 10 + 2 + 10 + 2 + 7 = 31, so a longer tail would not fit.
QString sheetName(const QString &p1, const QString &p2, const QString &tail)
{
    return p1 + QStringLiteral("期~") + p2 + QStringLiteral("期 ") + tail;
}

// The factors of every date against date 1, each pair fetched once.
QList<QList<double>> factorsAgainstFirst(dbOrgHolderAnalyze &query, const QStringList &dates, bool *any)
{
    QList<QList<double>> factors;
    *any = false;
    // Date 1 gets an empty list as a placeholder, which keeps factors.at(i) in step with
    // dates.at(i). The flag any turns true as soon as one date has a factor and later decides
    // about the note; the pointer must not be null.
    for (int i = 0; i < dates.size(); ++i) {
        if (i == 0) {
            factors << QList<double>();
            continue;
        }
        // The transfers after date i up to and including date 1: the comparison is against date 1.
        const QList<double> f = query.getStockDividendExcelList(dates.first(), dates.at(i));
        *any = *any || !f.isEmpty();
        factors << f;
    }
    return factors;
}

// The merge gives the style to the whole range, so the border closes around it. The text goes into
// the top left cell, the one a merged range displays.
void mergeHeader(Xlsx::Document &doc, int r1, int c1, int r2, int c2, const QString &text, const Xlsx::Format &header)
{
    doc.mergeCells(Xlsx::CellRange(r1, c1, r2, c2), header);
    doc.write(r1, c1, text, header);
}

} // namespace

QString adjustmentNote()
{
    return QStringLiteral("※因对比期间出现送股或转增股本导致计算口径不同，以本期为基准");
}

// The dates are read first because totals, factors, institutions and holders are all requested for
// that same list. progress, if given, is called once per institution and once more after the
// holders are ranked: 10 institutions give 1 to 11.
AllInstitutionsData collectAllInstitutions(dbOrgHolderAnalyze &query, const QString &currentDate,
                                           const QString &compareDate, const std::function<void(int)> &progress)
{
    AllInstitutionsData data;
    data.currentDate = currentDate;
    data.compareDate = compareDate;
    data.dates = query.getAllDate(compareDate, currentDate);
    data.totals = query.getAllDateTotalCount(data.dates);
    bool any = false;
    data.factors = factorsAgainstFirst(query, data.dates, &any);
    const QList<QStringList> institutions = query.getFundCompanyMultiTotalList(currentDate, compareDate, data.dates);
    // Every institution's products in one read over the span.
    const QHash<QString, QList<QStringList>> products = query.getFundDetailMultiListOfAll(data.dates);
    for (int i = 0; i < institutions.size(); ++i) {
        AllInstitutionsData::Block block;
        block.institution = institutions.at(i);
        // Looked up by the institution's name. One without products gets an empty list and still
        // appears in the workbook with its total row.
        block.products = products.value(block.institution.value(0));
        data.blocks << block;
        if (progress)
            progress(i + 1);
    }
    data.holders = query.getFundDetailMultiListExcel(currentDate, compareDate, data.dates);
    // A holder row has three texts, then a rank and a count per date: entries 3 and 4 for date 1,
    // 5 and 6 for date 2. Each date is ranked on its own, and the rank must be filled in before
    // the workbook is written.
    for (int d = 0; d < data.dates.size(); ++d)
        orgholder::rankRowsByCount(data.holders, 2 * d + 3, 2 * d + 4);
    if (progress)
        progress(institutions.size() + 1);
    data.anyFactor = any;
    return data;
}

QString allInstitutionsFileName(const QString &currentDate, const QString &compareDate)
{
    return getMarketLabel() + currentDate + QStringLiteral("期 ~ ") + compareDate + QStringLiteral("期 机构持股明细列表.xlsx");
}

QString selectedFileName(const QString &currentDate, const QString &compareDate)
{
    return getMarketLabel() + currentDate + QStringLiteral("期 ~ ") + compareDate + QStringLiteral("期 所选机构列表.xlsx");
}

// Builds both sheets in memory and saves at the end; the result is false if saving fails. Without
// dates only the fixed columns are written.
bool writeAllInstitutionsWorkbook(const QString &path, const AllInstitutionsData &data)
{
    LOG_WRITE(LOG_TAG_EXCEL_START, "Param:%s", path.toUtf8().constData());
    const Styles s = styles(false);
    const int n = data.dates.size();
    Xlsx::Document doc;

    // Sheet 1: institutions, each a block of its products and a total row.
    const QString first = sheetName(data.currentDate, data.compareDate, QStringLiteral("按归属机构汇总"));
    doc.addSheet(first);
    // The name is read back from the document, so selectSheet at the end uses the one under which
    // the sheet is really stored.
    const QString firstName = doc.sheetNames().value(0);
    doc.setRowHeight(1, 16.5);
    mergeHeader(doc, 1, 1, 2, 1, QStringLiteral("序号"), s.header);
    mergeHeader(doc, 1, 2, 2, 2, QStringLiteral("股东名称/所属机构名称"), s.header);
    mergeHeader(doc, 1, 3, 2, 3, QStringLiteral("管理人"), s.header);
    mergeHeader(doc, 1, 4, 2, 4, QStringLiteral("产品类型"), s.header);
    // The last two widths belong to date 1, which has only holding and ratio because there is
    // nothing to compare it with.
    const double fixedWidths[] = {7.71, 65.71, 13.71, 9.71, 25.71, 16.71};
    for (int c = 0; c < 6; ++c)
        doc.setColumnWidth(c + 1, fixedWidths[c]);
    if (n > 0) {
        mergeHeader(doc, 1, 5, 1, 6, data.dates.at(0), s.header);
        doc.write(2, 5, QStringLiteral("持股数量(股)"), s.header);
        doc.write(2, 6, QStringLiteral("持股比例(%)"), s.header);
    }
    const QStringList dateCaptions{QStringLiteral("持股数量(股)"), QStringLiteral("持股比例(%)"), QStringLiteral("变化情况"),
                                   QStringLiteral("变化数(股)")};
    const double dateWidths[] = {25.71, 16.71, 9.71, 25.71};
    // Each further date takes four columns from 4i - 1 to 4i + 2: date 2 fills 7 to 10, date 3
    // fills 11 to 14. The data rows use the same formulas, so the two must change together.
    for (int i = 2; i <= n; ++i) {
        mergeHeader(doc, 1, 4 * i - 1, 1, 4 * i + 2, data.dates.at(i - 1), s.header);
        for (int k = 0; k < 4; ++k) {
            doc.write(2, 4 * i - 1 + k, dateCaptions.at(k), s.header);
            doc.setColumnWidth(4 * i - 1 + k, dateWidths[k]);
        }
    }
    // Rows 1 and 2 hold the header. The running number continues across institutions, and total
    // rows do not use one up.
    int row = 3;
    int number = 1;
    // Fills the date columns of a product or total row. offset is the entry with date 1's holding:
    // 3 for a product, after its three texts, and 1 for an institution, after its name. Date i
    // then lies at offset + i - 1.
    auto writeFigures = [&](int r, const QStringList &entries, int offset, bool grey) {
        const Xlsx::Format &count = grey ? s.greyCount : s.count;
        const Xlsx::Format &right = grey ? s.greyRight : s.right;
        const Xlsx::Format &centre = grey ? s.greyCentre : s.centre;
        const qint64 a = whole(entries.value(offset));
        if (n > 0) {
            writeHolding(doc, r, 5, a, count, right);
            writeRatio(doc, r, 6, a, data.totals.value(0), right);
        }
        for (int i = 2; i <= n; ++i) {
            const qint64 b = whole(entries.value(offset + i - 1));
            writeHolding(doc, r, 4 * i - 1, b, count, right);
            writeRatio(doc, r, 4 * i, b, data.totals.value(i - 1), right);
            // Each date is compared with date 1, not with its neighbour, which is why a is read
            // once before the loop.
            writeChange(doc, r, 4 * i + 1, a, b, data.factors.value(i - 1), centre, count, right);
        }
    };
    auto orMissing = [](const QString &text) { return text.isEmpty() ? kMissing : text; };
    for (int k = 0; k < data.blocks.size(); ++k) {
        const AllInstitutionsData::Block &block = data.blocks.at(k);
        for (const QStringList &product : block.products) {
            doc.write(row, 1, QVariant::fromValue<qlonglong>(number), s.centre); // the running number
            doc.write(row, 2, orMissing(product.value(0)), s.left);
            doc.write(row, 3, orMissing(product.value(1)), s.left);
            doc.write(row, 4, orMissing(product.value(2)), s.centre);
            writeFigures(row, product, 3, false);
            ++row;
            ++number;
        }
        doc.write(row, 1, QStringLiteral("合计"), s.greyCentre);
        doc.write(row, 2, block.institution.value(0), s.greyLeft);
        doc.write(row, 3, kMissing, s.greyLeft);
        doc.write(row, 4, kMissing, s.greyCentre);
        // The totals come from the institution's own entries as the query delivered them; they are
        // not added up from the products above.
        writeFigures(row, block.institution, 1, true);
        const int totalRow = row;
        // Leaves one blank row after the total. A first block with two products fills rows 3 and
        // 4, has its total in row 5, and the next block starts in row 7. The blank row is merged
        // over the full width, up to column 4n + 2, but only between blocks.
        row += 2;
        if (k + 1 < data.blocks.size())
            doc.mergeCells(Xlsx::CellRange(totalRow + 1, 1, totalRow + 1, 4 * n + 2), s.centre);
    }
    // The note needs both an adjustment and at least one block. row then stands two below the last
    // total, so a blank row separates them.
    const bool noteFirst = data.anyFactor && !data.blocks.isEmpty();
    if (noteFirst)
        doc.write(row, 1, adjustmentNote(), s.note);

    // Sheet 2: every institution-type holder with rank, holding, ratio and change per date.
    doc.addSheet(sheetName(data.currentDate, data.compareDate, QStringLiteral("机构股东明细")));
    // addSheet has made the second sheet the current one, so the writes from here on go there.
    doc.setRowHeight(1, 16.5);
    mergeHeader(doc, 1, 1, 2, 1, QStringLiteral("序号"), s.header);
    mergeHeader(doc, 1, 2, 2, 2, QStringLiteral("股东名称"), s.header);
    mergeHeader(doc, 1, 3, 2, 3, QStringLiteral("股东类型"), s.header);
    mergeHeader(doc, 1, 4, 2, 4, QStringLiteral("归属机构\n匹配情况"), s.header);
    const double holderWidths[] = {7.71, 65.71, 21.71, 9.71, 7.71, 25.71, 16.71};
    for (int c = 0; c < 7; ++c)
        doc.setColumnWidth(c + 1, holderWidths[c]);
    if (n > 0) {
        mergeHeader(doc, 1, 5, 1, 7, data.dates.at(0), s.header);
        doc.write(2, 5, QStringLiteral("排名"), s.header);
        doc.write(2, 6, QStringLiteral("持股数量(股)"), s.header);
        doc.write(2, 7, QStringLiteral("持股比例(%)"), s.header);
    }
    const QStringList holderCaptions{QStringLiteral("排名"), QStringLiteral("持股数量(股)"), QStringLiteral("持股比例(%)"),
                                     QStringLiteral("变化情况"), QStringLiteral("变化数(股)")};
    const double holderDateWidths[] = {7.71, 25.71, 16.71, 9.71, 25.71};
    // Five columns per further date here, as the rank is added: date 2 fills 8 to 12, date 3 fills
    // 13 to 17.
    for (int i = 2; i <= n; ++i) {
        mergeHeader(doc, 1, 5 * i - 2, 1, 5 * i + 2, data.dates.at(i - 1), s.header);
        for (int k = 0; k < 5; ++k) {
            doc.write(2, 5 * i - 2 + k, holderCaptions.at(k), s.header);
            doc.setColumnWidth(5 * i - 2 + k, holderDateWidths[k]);
        }
    }
    for (int r = 0; r < data.holders.size(); ++r) {
        const QStringList &h = data.holders.at(r);
        const int sheetRow = r + 3;
        doc.write(sheetRow, 1, QVariant::fromValue<qlonglong>(r + 1), s.centre);
        doc.write(sheetRow, 2, orMissing(h.value(0)), s.left);
        doc.write(sheetRow, 3, orMissing(h.value(1)), s.centre);
        doc.write(sheetRow, 4, orMissing(h.value(2)), s.centre);
        const qint64 a = whole(h.value(4));
        if (n > 0) {
            // The ranking also gives a rank to rows counted as 0, so the rank is replaced by "--"
            // for a holder without shares at date 1.
            if (a == 0)
                doc.write(sheetRow, 5, kMissing, s.centre);
            else
                doc.write(sheetRow, 5, QVariant::fromValue<qlonglong>(whole(h.value(3))), s.centre);
            writeHolding(doc, sheetRow, 6, a, s.count, s.right);
            writeRatio(doc, sheetRow, 7, a, data.totals.value(0), s.right);
        }
        for (int i = 2; i <= n; ++i) {
            // The same entries that the ranking filled, counted from date 1: for i = 2 the holding
            // is entry 6 and the rank entry 5. Here an empty entry, not a zero, turns the rank
            // into "--".
            const QString holding = h.value(2 * i + 2);
            const qint64 b = whole(holding);
            if (holding.isEmpty())
                doc.write(sheetRow, 5 * i - 2, kMissing, s.centre);
            else
                doc.write(sheetRow, 5 * i - 2, QVariant::fromValue<qlonglong>(whole(h.value(2 * i + 1))), s.centre);
            writeHolding(doc, sheetRow, 5 * i - 1, b, s.count, s.right);
            writeRatio(doc, sheetRow, 5 * i, b, data.totals.value(i - 1), s.right);
            writeChange(doc, sheetRow, 5 * i + 1, a, b, data.factors.value(i - 1), s.centre, s.count, s.right);
        }
    }
    // Holders start in row 3 and end in row size + 2, so size + 4 leaves one blank row: 5 holders
    // end in row 7 and the note stands in row 9.
    if (noteFirst || (data.anyFactor && !data.holders.isEmpty()))
        doc.write(data.holders.size() + 4, 1, adjustmentNote(), s.note);

    // Adding the second sheet moved the selection, so the first is selected again and is the one
    // shown when the workbook opens.
    doc.selectSheet(firstName);
    const bool saved = doc.saveAs(path);
    LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%s", saved ? "written" : "not written");
    return saved;
}

SelectedData collectSelected(dbOrgHolderAnalyze &query, const QString &currentDate, const QString &compareDate,
                             const QStringList &institutions, const QString &productTypes)
{
    SelectedData data;
    data.currentDate = currentDate;
    data.compareDate = compareDate;
    data.dates = query.getAllDate(compareDate, currentDate);
    data.totals = query.getAllDateTotalCount(data.dates);
    data.rows = query.getFundCompanyMultiTotalListForSelect(currentDate, compareDate, data.dates, institutions, productTypes);
    bool any = false;
    data.factors = factorsAgainstFirst(query, data.dates, &any);
    // The test for rows is already part of this flag, so writeSelectedWorkbook checks it alone. In
    // AllInstitutionsData the flag speaks only of factors, and the writer tests the rows itself.
    data.anyFactor = any && !data.rows.isEmpty();
    return data;
}

// One sheet with a row per institution. progress, if given, receives 1 up to the number of rows,
// and the result is false if the file could not be saved.
bool writeSelectedWorkbook(const QString &path, const SelectedData &data, const std::function<void(int)> &progress)
{
    LOG_WRITE(LOG_TAG_EXCEL_START, "Param:%s", path.toUtf8().constData());
    const Styles s = styles(true);
    const int n = data.dates.size();
    Xlsx::Document doc;
    doc.addSheet(sheetName(data.currentDate, data.compareDate, QStringLiteral("所选机构列表")));
    const QString name = doc.sheetNames().value(0);
    doc.setRowHeight(1, 16.5);
    mergeHeader(doc, 1, 1, 2, 1, QStringLiteral("序号"), s.header);
    mergeHeader(doc, 1, 2, 2, 2, QStringLiteral("股东所属机构名称"), s.header);
    mergeHeader(doc, 1, 3, 2, 3, QStringLiteral("机构类型"), s.header);
    const double widths[] = {7.71, 65.71, 21.71, 25.71, 16.71};
    for (int c = 0; c < 5; ++c)
        doc.setColumnWidth(c + 1, widths[c]);
    if (n > 0) {
        mergeHeader(doc, 1, 4, 1, 5, data.dates.at(0), s.header);
        doc.write(2, 4, QStringLiteral("持股数量(股)"), s.header);
        doc.write(2, 5, QStringLiteral("持股比例(%)"), s.header);
    }
    const QStringList captions{QStringLiteral("持股数量(股)"), QStringLiteral("持股比例(%)"), QStringLiteral("变化情况"),
                               QStringLiteral("变化数(股)")};
    const double dateWidths[] = {25.71, 16.71, 9.71, 25.71};
    // With three fixed columns the dates start one column earlier than in the other workbook: date
    // 2 fills 6 to 9, date 3 fills 10 to 13.
    for (int i = 2; i <= n; ++i) {
        mergeHeader(doc, 1, 4 * i - 2, 1, 4 * i + 1, data.dates.at(i - 1), s.header);
        for (int k = 0; k < 4; ++k) {
            doc.write(2, 4 * i - 2 + k, captions.at(k), s.header);
            doc.setColumnWidth(4 * i - 2 + k, dateWidths[k]);
        }
    }
    for (int r = 0; r < data.rows.size(); ++r) {
        const QStringList &entries = data.rows.at(r);
        const int row = r + 3;
        doc.write(row, 1, QVariant::fromValue<qlonglong>(r + 1), s.centre);
        doc.write(row, 2, entries.value(0), s.left);
        // An entry list holds the name, then one holding per date, then the type, so the type's
        // place moves with the number of dates: entry 4 for three dates.
        doc.write(row, 3, entries.value(n + 1), s.centre);
        const qint64 a = whole(entries.value(1));
        if (n > 0) {
            writeHolding(doc, row, 4, a, s.count, s.right);
            writeRatio(doc, row, 5, a, data.totals.value(0), s.right);
        }
        for (int i = 2; i <= n; ++i) {
            // The name takes entry 0, so the holding of date i is simply entry i.
            const qint64 b = whole(entries.value(i));
            writeHolding(doc, row, 4 * i - 2, b, s.count, s.right);
            writeRatio(doc, row, 4 * i - 1, b, data.totals.value(i - 1), s.right);
            writeChange(doc, row, 4 * i, a, b, data.factors.value(i - 1), s.centre, s.count, s.right);
        }
        // Calling an empty std::function throws, so it is tested first.
        if (progress)
            progress(r + 1);
    }
    if (data.anyFactor)
        doc.write(data.rows.size() + 4, 1, adjustmentNote(), s.note);
    doc.selectSheet(name);
    const bool saved = doc.saveAs(path);
    LOG_WRITE(LOG_TAG_EXCEL_END, "Return:%s", saved ? "written" : "not written");
    return saved;
}

} // namespace orgholderexport
