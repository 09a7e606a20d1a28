/*
 * Writes the credit figures per date and the credit holders of one date as two Excel workbooks.
 * Both writers build the document in memory, with captions in row 1 and the item at index k in row
 * k + 2, then return the result of save. Counts and ratios arrive as texts and become numbers
 * where they can be parsed; other texts are kept as they are shown.
 */
#include "CreditExport.h"

#include "common/ExcelExportLayout.h"
#include "common/Logger.h"
#include "common/TextHelpers.h"
#include "common/constants.h"

namespace excelexport {

namespace {

const QString kMissing = QStringLiteral("--");

bool save(Xlsx::Document &doc, const QString &path)
{
    const bool saved = doc.saveAs(path);
    if (!saved)
        LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_EXCEL_PROCESS, "cannot write %s", path.toUtf8().constData());
    return saved;
}

// A whole number "#,##0"; "--" (or anything that is not a whole number) as right-aligned text.
void writeWhole(Xlsx::Document &doc, int row, int column, const QString &text, const Formats &f)
{
    // Only plain digits with an optional sign parse here. "12000" is stored as a number and shown
    // as 12,000; "1,200", "12.5" and "--" fail and are written unchanged as text.
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    if (ok)
        doc.write(row, column, QVariant::fromValue<qlonglong>(value), f.thousands);
    else
        doc.write(row, column, text, f.right);
}

} // namespace

// The order here is the column order of writeCreditAnalyzeWorkbook. A new column needs a caption,
// a width, a higher bound in the width loop and a cell write.
QStringList creditAnalyzeHeaders()
{
    return {QStringLiteral("序号"),
            QStringLiteral("股东期数"),
            QStringLiteral("信用总股数(股)"),
            QStringLiteral("信用总持股数\n占总股数比例(%)"),
            QStringLiteral("信用持股人数(人)"),
            QStringLiteral("人均信用持股数(股)"),
            QStringLiteral("融资余额(元)"),
            QStringLiteral("融券余额(元)")};
}

// Expects the rows newest first, so the last row opens the range and the first one closes it. An
// empty list does not fail: value() then answers with a default-constructed item, whereas first()
// needs a row.
QString creditAnalyzeFileName(const QList<QCOM_CreditAnalyzeItem> &rows)
{
    const QString tail = QStringLiteral("期 信用账户数据.xlsx");
    if (rows.size() == 1)
        return getMarketLabel() + rows.first().currentAnalyzeDate + tail;
    return getMarketLabel() + rows.value(rows.size() - 1).currentAnalyzeDate + QStringLiteral("期  ~  ")
        + rows.value(0).currentAnalyzeDate + tail;
}

bool writeCreditAnalyzeWorkbook(const QString &path, const QList<QCOM_CreditAnalyzeItem> &rows,
                                const std::function<void(int)> &progress)
{
    const Formats f = formats();
    Xlsx::Format header = f.header;
    // The wrap is set on a copy, since the caption of the ratio column contains a line break that
    // needs two lines; the row height of 30 makes room for them.
    header.setTextWrap(true);
    Xlsx::Document doc;
    doc.addSheet(QStringLiteral("信用账户数据"));
    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "%s", "头部导出开始");
    doc.setRowHeight(1, 30);
    const QStringList headers = creditAnalyzeHeaders();
    for (int c = 0; c < headers.size(); ++c)
        doc.write(1, c + 1, headers.at(c), header);
    const double widths[] = {7.71, 12.71, 18.71, 16.71, 18.71, 18.71, 18.71, 18.71};
    for (int c = 0; c < 8; ++c)
        doc.setColumnWidth(c + 1, widths[c]);
    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "%s", "头部导出结束");
    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "%s", "明细导出开始");
    for (int k = 0; k < rows.size(); ++k) {
        const QCOM_CreditAnalyzeItem &item = rows.at(k);
        const int row = k + 2;
        // A running number that does not parse is kept as centred text.
        writeWholeOrText(doc, row, 1, item.rowNo, f.centre);
        doc.write(row, 2, item.currentAnalyzeDate, f.centre);
        writeWhole(doc, row, 3, item.creditHoldingCount, f);
        writeShownCell(doc, row, 4, item.creditRatio, f.thousands, f.right); // "12.50" with its two decimals
        writeWhole(doc, row, 5, item.creditAccountCount, f);
        writeWhole(doc, row, 6, item.averageCreditHolding, f);
        writeWhole(doc, row, 7, item.financingBalance, f);
        writeWhole(doc, row, 8, item.securitiesLendingBalance, f);
        // An empty std::function tests false, so the default nullptr simply skips the report. The
        // count goes up after the row is written, but nothing is on disk until save below.
        if (progress)
            progress(k + 1);
    }
    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "%s", "明细导出结束");
    return save(doc, path);
}

// Same order as the seven widths and the cell writes in writeCreditHolderWorkbook.
QStringList creditHolderHeaders()
{
    return {QStringLiteral("排名"),
            QStringLiteral("股东名称"),
            QStringLiteral("信用持股(股)"),
            QStringLiteral("信用持股\n比例(%)"),
            QStringLiteral("券商信用账户名称"),
            QStringLiteral("联系方式"),
            QStringLiteral("地址")};
}

QString creditHolderFileName(const QString &date)
{
    return getMarketLabel() + date + QStringLiteral("期 信用股东.xlsx");
}

// The pointers in rows must be valid, as they are dereferenced without a test. The items are only
// read and are not deleted here.
bool writeCreditHolderWorkbook(const QString &path, const QString &date, const QList<QCOM_CreditHolderItem *> &rows,
                               const std::function<void(int)> &progress)
{
    const Formats f = formats();
    Xlsx::Document doc;
    doc.addSheet(date + QStringLiteral("期 信用股东列表"));
    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "%s", "头部导出开始");
    writeHeader(doc, creditHolderHeaders(), f);
    const double widths[] = {7.71, 65.71, 18.71, 16.71, 65.71, 18.71, 65.71};
    for (int c = 0; c < 7; ++c)
        doc.setColumnWidth(c + 1, widths[c]);
    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "%s", "头部导出结束");
    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "%s", "明细导出开始");
    // A text of blanks alone counts as missing; any other text is returned as it came, with its
    // outer blanks.
    auto orMissing = [](const QString &text) { return text.trimmed().isEmpty() ? kMissing : text; };
    for (int k = 0; k < rows.size(); ++k) {
        if (progress)
            progress(k + 1);
        const QCOM_CreditHolderItem &item = *rows.at(k);
        const int row = k + 2;
        writeWholeOrText(doc, row, 1, item.currentCreditRank, f.centre);
        doc.write(row, 2, item.creditAccountName, f.left);
        // Unlike writeWhole, this also takes grouped figures, so "1,200" becomes a number here.
        writeCount(doc, row, 3, item.creditHoldingCount, f);
        writeRatio(doc, row, 4, item.creditHoldingRatio, f);
        doc.write(row, 5, orMissing(item.securitiesName), f.left);
        doc.write(row, 6, orMissing(item.telephone), f.centre);
        // The address cannot go through orMissing alone, because the alignment changes with it:
        // f.thousands is right-aligned, and its number format has no effect on the text "--".
        if (item.currentAddress.trimmed().isEmpty())
            doc.write(row, 7, kMissing, f.thousands);
        else
            doc.write(row, 7, item.currentAddress, f.left);
    }
    LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "%s", "明细导出结束");
    return save(doc, path);
}

} // namespace excelexport
