// Reading an Excel register: an .xls workbook is converted to .xlsx first (into a private
// temporary folder, removed as soon as the cells are in memory); the cells of the current
// worksheet become the sheet rows that the Excel converters read.
#include "import/registerimporter.h"
#include "import/registerimporter_p.h"

#include "platform/office/excelutil.h"
#include "platform/xlsx/xlsxdocument.h"

#include <QFile>
#include <QFileInfo>

#include <new>

int RegisterImporter::openExcelFile()
{
    LOG_START("Param:%s", filePath.toLocal8Bit().constData());
    refusal = Refusal::None;
    SheetRows rows;
    int columns = 0;
    const int r = readWorkbookRows(filePath, rows, columns);
    if (r == 0)
        return refuse(Refusal::WorkbookUnreadable);
    if (r == WorkbookTooLarge)
        return refuse(Refusal::SheetTooLarge);
    if (r != 1)
        return r;
    return convertExcelRows(rows, columns);
}

int RegisterImporter::readWorkbookRows(const QString &source, SheetRows &rows, int &columns)
{
    rows.clear();
    columns = 0;
    QString path = source;
    QString converted;
    if (QFileInfo(source).suffix().toUpper() == QLatin1String("XLS")) {
        const int r = ExcelUtil::checkMSExcelVersion();
        if (r == -1 || r == -2 || r == -3) {
            LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "Return:%s", "-5");
            return -5;
        }
        if (r != 1)
            return 0;
        if (!ExcelUtil::xlsSaveAsXlsx(source, converted)) {
            if (!converted.isEmpty())
                QFile::remove(converted);
            LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "Return:-5 (%s)", ExcelUtil::lastError().toLocal8Bit().constData());
            return -5;
        }
        path = converted;
    }
    bool tooLarge = false;
    try {
        Xlsx::Document doc;
        const Xlsx::Worksheet *sheet = doc.load(path) ? doc.currentWorksheet() : nullptr;
        tooLarge = doc.error() == Xlsx::Document::Error::TooLarge;
        const Xlsx::CellRange used = sheet ? sheet->dimension() : Xlsx::CellRange();
        if (used.isValid()) {
            const QVector<Xlsx::Worksheet::RowSpan> spans = sheet->rowSpans();
            qint64 cells = 0;
            for (const Xlsx::Worksheet::RowSpan &s : spans)
                cells += s.lastColumn - used.firstColumn() + 1;
            tooLarge = used.columnCount() > kMaxSheetColumns || cells > kMaxSheetCells;
            if (tooLarge) {
                LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "SheetTooLarge:%s,%lld cells", used.toString().toUtf8().constData(),
                          cells);
            } else {
                columns = used.columnCount();
                rows.reserve(used.rowCount());
                int next = used.firstRow();
                for (const Xlsx::Worksheet::RowSpan &s : spans) {
                    breathe(quint32(s.row));
                    for (; next < s.row; ++next)
                        rows.append(QVariantList());
                    QVariantList values;
                    values.reserve(s.lastColumn - used.firstColumn() + 1);
                    for (int c = used.firstColumn(); c <= s.lastColumn; ++c)
                        values.append(sheet->read(s.row, c));
                    rows.append(values);
                    ++next;
                }
            }
        }
    } catch (const std::bad_alloc &) {
        // Memory ran out all the same (a machine with little of it): the sheet is refused,
        // the program goes on.
        rows.clear();
        columns = 0;
        tooLarge = true;
        LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "SheetTooLarge:%s", "out of memory");
    }
    if (!converted.isEmpty())
        QFile::remove(converted); // the cells are in memory; the user's .xls stays untouched
    if (tooLarge) {
        rows.clear();
        columns = 0;
        return WorkbookTooLarge;
    }
    return rows.isEmpty() ? 0 : 1;
}
