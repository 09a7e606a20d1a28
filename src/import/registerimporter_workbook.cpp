// Reading an Excel register: an .xls workbook is converted to .xlsx first (into a private
// temporary folder, removed as soon as the cells are in memory); the used range of the
// current worksheet becomes the sheet rows that the Excel converters read.
#include "import/registerimporter.h"
#include "import/registerimporter_p.h"

#include "platform/office/excelutil.h"
#include "platform/xlsx/xlsxdocument.h"

#include <QFile>
#include <QFileInfo>

int RegisterImporter::openExcelFile()
{
    LOG_START("Param:%s", filePath.toLocal8Bit().constData());
    refusal = Refusal::None;
    SheetRows rows;
    int columns = 0;
    const int r = readWorkbookRows(filePath, rows, columns);
    if (r == 0)
        return refuse(Refusal::WorkbookUnreadable);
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
    {
        Xlsx::Document doc;
        const bool loaded = doc.load(path);
        const Xlsx::CellRange used = loaded ? doc.dimension() : Xlsx::CellRange();
        if (used.isValid()) {
            columns = used.columnCount();
            rows.reserve(used.rowCount());
            for (int r = used.firstRow(); r <= used.lastRow(); ++r) {
                breathe(quint32(r));
                QVariantList cells;
                cells.reserve(columns);
                for (int c = used.firstColumn(); c <= used.lastColumn(); ++c)
                    cells << doc.read(r, c);
                rows << cells;
            }
        }
    }
    if (!converted.isEmpty())
        QFile::remove(converted); // the cells are in memory; the user's .xls stays untouched
    return rows.isEmpty() ? 0 : 1;
}
