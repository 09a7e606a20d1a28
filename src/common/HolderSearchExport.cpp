/*
 * Builds fifteen-text workbook rows either from search results or from texts the table already
 * shows, and passes them with widths and cell kinds to the common table writer. Only position ties
 * a text to its column: captions, both row builders, widths and kinds follow one order, so a
 * column added or moved in one must change in all.
 */
#include "HolderSearchExport.h"

#include "common/ExcelExportLayout.h"

namespace holdersearchexport {

namespace {
const QString kMissing = QStringLiteral("--");

QString orMissing(const QString &text)
{
    return text.isEmpty() ? kMissing : text;
}

// Addresses from registers may hold the file-separator control character.
QString cleanAddress(QString text)
{
    return text.remove(QChar(0x1C));
}

QString datesOnLines(QString text)
{
    return text.replace(QLatin1Char(','), QStringLiteral("\r\n"));
}
} // namespace

QStringList tableHeaders()
{
    // The order follows enum Column, since workbookHeaders picks captions by these indexes.
    return {QStringLiteral("选择"),           QStringLiteral("股东名称"),         QStringLiteral("股东特征标签"),
            QStringLiteral("最新期数"),       QStringLiteral("最新持股\n数量(股)"), QStringLiteral("最新持股\n比例(%)"),
            QStringLiteral("最新信用\n持股(股)"), QStringLiteral("出现\n期数"),     QStringLiteral("首次\n新进期数"),
            QStringLiteral("最高\n持股期数"), QStringLiteral("最高\n持股数"),     QStringLiteral("股东性质"),
            QStringLiteral("联系方式"),       QStringLiteral("地址")};
}

QStringList workbookHeaders(const QStringList &table)
{
    QStringList headers{QStringLiteral("序号")};
    // The running number takes the check box's place, so table column c keeps index c (ColAddress,
    // 13, is workbook column N) and the region follows at 14. For a short list value() gives an
    // empty caption, which keeps the later columns in place.
    for (int c = ColName; c <= ColAddress; ++c)
        headers << table.value(c);
    headers << QStringLiteral("地域");
    return headers;
}

QStringList rowFromResult(const HolderSearchResultItem &r, int number)
{
    // The address is cleaned before the empty test, so one holding only the control character
    // becomes "--" as well.
    return {QString::number(number),
            r.accountName,
            r.allLabelName,
            r.analyzeDate,
            r.totalCount,
            r.totalRatio,
            r.creditHoldingCount,
            r.tCount,
            r.firstAnalyzeDate,
            datesOnLines(r.maxCountAnalyzeDate),
            r.maxTotalCount,
            r.holderTypeName,
            orMissing(r.telephone),
            orMissing(cleanAddress(r.currentAddress)),
            r.regionName};
}

QStringList rowFromTable(int number, const QString &plainName, const QStringList &c, const QString &region)
{
    // c holds table columns 2 .. 13.
    auto col = [&](int column) { return c.value(column - ColLabels); };
    // col() shifts by ColLabels (2): ColAddress, 13, reads c[11]. An empty phone or address stays
    // empty here, unlike in rowFromResult.
    return {QString::number(number),
            plainName,
            col(ColLabels),
            col(ColLatestDate),
            col(ColTotal),
            col(ColRatio),
            col(ColCredit),
            col(ColDates),
            col(ColFirstDate),
            datesOnLines(col(ColMaxDates)),
            col(ColMaxTotal),
            col(ColTypes),
            col(ColPhone),
            cleanAddress(col(ColAddress)),
            region};
}

bool writeWorkbook(const QString &path, const QStringList &headers, const QList<QStringList> &rows,
                   const std::function<void(int)> &progress)
{
    using excelexport::CellKind;
    const QList<double> widths{7.71, 65.71, 27.71, 12.71, 18.71, 16.71, 18.71, 12.71,
                               12.71, 20.71, 18.71, 21.71, 18.71, 65.71, 9.71};
    // The phone has a text kind so that its digits are not turned into a number; the number of
    // dates is centred without a number format.
    const QList<CellKind> kinds{CellKind::Sequence,     CellKind::Left,         CellKind::Left,
                                CellKind::SequenceText, CellKind::Count,        CellKind::RatioPlain,
                                CellKind::Count,        CellKind::CountCentre,  CellKind::SequenceText,
                                CellKind::Left,         CellKind::Count,        CellKind::SequenceText,
                                CellKind::SequenceText, CellKind::Left,         CellKind::SequenceText};
    return excelexport::writeTableWorkbook(path, QStringLiteral("股东基本信息列表"), headers, widths, kinds, rows,
                                           progress);
}

} // namespace holdersearchexport
