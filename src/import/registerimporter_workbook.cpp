// Reading an Excel register: an .xls workbook is converted to .xlsx first (into a private
// temporary folder, removed once read). The current worksheet is read as a stream of rows
// straight into the Excel converters: what is held besides the register rows is the sheet's
// shared strings (as compact texts the rows share), its first rows, its header row and the
// last few rows read, so that a workbook register costs about what the same dBASE register
// costs. A sheet written out of order, which only a stream cannot take, is read into rows in
// memory instead. The merged import reads its workbooks the same way (readWorkbook).
#include "import/excelsheet.h"
#include "import/registerimporter.h"
#include "import/registerimporter_p.h"

#include "import/registerbounds.h"
#include "import/safezip.h"
#include "platform/office/excelutil.h"
#include "platform/xlsx/xlsxsheetreader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <deque>
#include <map>
#include <new>

namespace {

using SheetCell = Xlsx::SheetReader::Cell;

// A workbook's parts are held to the ratio an archive of a register is held to.
static_assert(Xlsx::SheetReader::kMaxCompressionRatio == SafeZip::kMaxRatio, "one compression ratio for every file");

// A cell without a value (a formatted empty cell) is no part of the register: a sheet
// formatted out to its last column is as wide as its values, and no row holds more.
bool holdsNothing(const SheetCell &cell)
{
    return cell.type == Xlsx::CellType::Blank && !cell.uncomputed;
}

// A cell whose formula has no stored result: the program computes no formulas, so what the
// cell would show cannot be read.
RegisterImporter::Refused uncomputedFormula(const SheetCell &cell, const QString &fileName)
{
    return {RegisterImporter::Refusal::FormulaWithoutResult,
            QStringLiteral("“%1”单元格%2").arg(fileName, Xlsx::CellReference(cell.row, cell.column).toString())};
}

// The used range of a sheet as its rows come, against what a register sheet can be: a few
// dozen columns wide (kMaxSheetColumns) and at most kMaxSheetCells cells from the range's first
// column to each row's last.
class SheetExtent
{
public:
    // A row (each row once) whose cells run from column first to column last.
    void addRow(int first, int last)
    {
        m_minColumn = std::min(m_minColumn, first);
        m_maxColumn = std::max(m_maxColumn, last);
        m_lastColumns += last;
        ++m_rows;
    }
    // A row's last column has grown from `before` (0: a new row) to `last`.
    void growRow(int before, int first, int last)
    {
        m_minColumn = std::min(m_minColumn, first);
        m_maxColumn = std::max(m_maxColumn, last);
        m_lastColumns += last - before;
        if (before == 0)
            ++m_rows;
    }
    int minColumn() const { return m_minColumn; }
    int columnCount() const { return m_rows ? m_maxColumn - m_minColumn + 1 : 0; }
    qint64 cells() const { return m_lastColumns - m_rows * qint64(m_minColumn - 1); }
    bool beyondAnyRegister() const
    {
        return columnCount() > RegisterImporter::kMaxSheetColumns || cells() > RegisterImporter::kMaxSheetCells;
    }

private:
    int m_minColumn = INT_MAX;
    int m_maxColumn = 0;
    qint64 m_lastColumns = 0;
    qint64 m_rows = 0;
};

// Why a workbook cannot be read, as the refusal the user is shown; stringsBeyond: the shared
// strings were refused for more than a register holds.
QPair<RegisterImporter::Refusal, QString> sheetRefusal(const Xlsx::SheetReader &reader, const QString &fileName,
                                                       bool stringsBeyond = false)
{
    using R = RegisterImporter::Refusal;
    const QString file = QStringLiteral("“%1”").arg(fileName);
    switch (reader.error()) {
    case Xlsx::SheetReader::Error::TooLarge:
        if (stringsBeyond)
            return {R::WorkbookTooLarge, file + QStringLiteral("的共享文本超过任何名册所能引用的（至多%1条、%2个字符）")
                                                    .arg(registerbounds::kMaxSharedStrings)
                                                    .arg(registerbounds::kMaxSharedCharacters)};
        return {R::SheetTooLarge, QString()};
    case Xlsx::SheetReader::Error::TooCompressed:
        return {R::WorkbookTooLarge, file + QStringLiteral("中的内容解压后超过其压缩大小的%1倍")
                                                .arg(Xlsx::SheetReader::kMaxCompressionRatio)};
    case Xlsx::SheetReader::Error::MissingString:
        if (reader.sharedStringCount() == 0)
            return {R::WorkbookDamaged, file + QStringLiteral("单元格%1引用共享文本，而工作簿中没有共享文本")
                                                   .arg(reader.errorCell().toString())};
        return {R::WorkbookDamaged, file + QStringLiteral("单元格%1引用的共享文本不存在（工作簿中共有%2条共享文本）")
                                               .arg(reader.errorCell().toString())
                                               .arg(reader.sharedStringCount())};
    case Xlsx::SheetReader::Error::Encrypted: return {R::PasswordProtected, file};
    case Xlsx::SheetReader::Error::UnsupportedMethod:
        return {R::UnsupportedCompression, file + QStringLiteral("中的内容采用了工作簿不使用的压缩方式")};
    case Xlsx::SheetReader::Error::Declaration:
        return {R::WorkbookNotPlain, file + QStringLiteral("含有文档类型声明或实体声明，不是普通的名册工作簿，"
                                                           "可在表格程序中另存为.xlsx工作簿后再导入")};
    case Xlsx::SheetReader::Error::TooDeep:
        return {R::SheetNestedTooDeep, file + QStringLiteral("的工作表中元素嵌套过深，不是名册工作表")};
    case Xlsx::SheetReader::Error::TextTooLong:
        return {R::CellTextTooLong, file + QStringLiteral("单元格%1").arg(reader.errorCell().toString())};
    default: return {R::WorkbookUnreadable, QString()};
    }
}

// A sheet read as a stream (see ExcelSheet). Rows count from the first row that holds cells;
// columns from the first column of that row's first cell, an assumption the reading checks
// (finish() says when a later row reaches further left, and the sheet is read again).
class StreamedSheet : public ExcelSheet
{
public:
    enum class End { Whole, Failed, TooLarge, FirstColumnMoved, Unordered };

    StreamedSheet(const std::function<void()> &breathe, int firstColumn, const QString &fileName)
        : m_fileName(fileName), m_firstColumn(firstColumn)
    {
        m_reader.setStrict(true);
        m_reader.setProgress(breathe);
        m_reader.setSharedStringSink([this](const QString &text) {
            // No register refers to more texts than its records have fields, nor to more
            // characters than its records have bytes.
            m_sharedCharacters += text.size();
            if (qint64(m_shared.size()) >= registerbounds::kMaxSharedStrings
                || m_sharedCharacters > registerbounds::kMaxSharedCharacters) {
                m_stringsBeyond = true;
                return false;
            }
            m_shared.push_back(RowText::fromString(text, blocks()));
            m_traits.push_back(traitsOf(text));
            return true;
        });
    }

    bool open(const QString &path)
    {
        if (m_reader.open(path))
            return true;
        m_state = End::Failed;
        m_end = true;
        return false;
    }

    bool has(int r) override
    {
        while (!m_end && r >= m_count)
            readNext();
        return m_state == End::Whole && r >= 0 && r < m_count;
    }

    QVariant cell(int r, int c) override
    {
        const SheetCell *found = find(r, c);
        if (!found)
            return QVariant();
        if (found->uncomputed)
            throw uncomputedFormula(*found, m_fileName);
        return m_reader.value(*found, found->shared >= 0 ? m_shared[size_t(found->shared)].toString() : QString());
    }

    int width(int r) override
    {
        const Held *row = held(r);
        return row ? std::max(0, row->cells.back().column - m_firstColumn + 1) : 0;
    }

    int size() override
    {
        has(INT_MAX);
        return m_count;
    }

    const RowText *storedText(int r, int c, quint8 *traits) override
    {
        const SheetCell *found = find(r, c);
        if (!found || found->shared < 0)
            return nullptr;
        *traits = m_traits[size_t(found->shared)];
        return &m_shared[size_t(found->shared)];
    }

    void keep(int r) override
    {
        if (const Held *row = held(r))
            m_kept.emplace(r, *row);
    }

    bool readWhole() override
    {
        if (finish() != End::Whole)
            return false;
        m_recent.clear();
        m_kept.clear();
        m_shared.clear();
        m_traits.clear();
        m_shared.shrink_to_fit();
        m_traits.shrink_to_fit();
        return true;
    }

    // Reads what is left of the sheet and says how the reading ended.
    End finish()
    {
        while (!m_end)
            readNext();
        if (m_state == End::Whole && m_extent.beyondAnyRegister())
            m_state = End::TooLarge;
        if (m_state == End::Whole && m_extent.minColumn() < m_firstColumn)
            m_state = End::FirstColumnMoved;
        return m_state;
    }

    const Xlsx::SheetReader &reader() const { return m_reader; }
    bool stringsBeyondRegister() const { return m_stringsBeyond; }
    const SheetExtent &extent() const { return m_extent; }
    bool empty() const { return m_count == 0; }

private:
    struct Held
    {
        int index;
        std::vector<SheetCell> cells;
    };
    // The first rows of a sheet (titles, the information row of a layout) stay at hand.
    static constexpr int kFirstRowsKept = 8;
    // The rows read last: the row a converter is at, and the one after it it may look at.
    static constexpr size_t kRecentRows = 3;

    void readNext()
    {
        if (!m_reader.readRow(&m_row)) {
            m_end = true;
            if (m_reader.error() != Xlsx::SheetReader::Error::None)
                m_state = m_reader.error() == Xlsx::SheetReader::Error::TooLarge ? End::TooLarge : End::Failed;
            return;
        }
        // One row element per row, in order: what a stream can take.
        bool ordered = m_row.number > m_lastRow;
        for (const SheetCell &c : m_row.cells)
            ordered = ordered && c.row == m_row.number;
        if (!ordered) {
            m_state = End::Unordered;
            m_end = true;
            return;
        }
        m_lastRow = m_row.number;
        if (m_firstRow == 0)
            m_firstRow = m_row.number;
        auto &cells = m_row.cells;
        cells.erase(std::remove_if(cells.begin(), cells.end(), holdsNothing), cells.end());
        if (cells.empty())
            return;
        m_extent.addRow(m_row.cells.front().column, m_row.cells.back().column);
        if (m_extent.beyondAnyRegister()) {
            LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "SheetTooLarge:%d columns,%lld cells", m_extent.columnCount(),
                      m_extent.cells());
            m_state = End::TooLarge;
            m_end = true;
            return;
        }
        if (m_firstColumn == 0)
            m_firstColumn = m_row.cells.front().column;
        if (m_row.cells.front().column < m_firstColumn)
            m_state = End::FirstColumnMoved; // read on to the end, for the sheet's first column
        if (m_state != End::Whole)
            return;
        const int index = m_row.number - m_firstRow;
        m_count = index + 1;
        // The row read longest ago gives its room to the next reading.
        std::vector<SheetCell> spare;
        if (m_recent.size() == kRecentRows) {
            spare.swap(m_recent.front().cells);
            m_recent.pop_front();
        }
        m_recent.push_back(Held{index, {}});
        m_recent.back().cells.swap(m_row.cells);
        m_row.cells.swap(spare);
        if (index < kFirstRowsKept)
            m_kept.emplace(index, m_recent.back());
    }

    const Held *held(int r)
    {
        if (r >= m_count)
            has(r);
        for (auto it = m_recent.rbegin(); it != m_recent.rend(); ++it)
            if (it->index == r)
                return &*it;
        const auto it = m_kept.find(r);
        return it != m_kept.end() ? &it->second : nullptr;
    }

    const SheetCell *find(int r, int c)
    {
        const Held *row = held(r);
        if (!row || c < 0)
            return nullptr;
        const int column = m_firstColumn + c;
        const auto it = std::lower_bound(row->cells.begin(), row->cells.end(), column,
                                         [](const SheetCell &cell, int col) { return cell.column < col; });
        return it != row->cells.end() && it->column == column ? &*it : nullptr;
    }

    Xlsx::SheetReader m_reader;
    Xlsx::SheetReader::Row m_row;
    std::deque<RowText> m_shared;
    std::deque<quint8> m_traits;
    std::map<int, Held> m_kept;
    std::deque<Held> m_recent;
    SheetExtent m_extent;
    QString m_fileName;
    qint64 m_sharedCharacters = 0;
    bool m_stringsBeyond = false;
    int m_firstColumn;
    int m_firstRow = 0;
    int m_lastRow = 0;
    int m_count = 0;
    bool m_end = false;
    End m_state = End::Whole;
};

} // namespace

int RegisterImporter::openWorkbook(const QString &source, QString *path, QString *converted)
{
    *path = source;
    converted->clear();
    if (QFileInfo(source).suffix().toUpper() != QLatin1String("XLS"))
        return 1;
    const int r = ExcelUtil::checkMSExcelVersion();
    if (r == -1 || r == -2 || r == -3) {
        LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "Return:%s", "-5");
        return -5;
    }
    if (r != 1)
        return refuse(Refusal::WorkbookUnreadable);
    if (!ExcelUtil::xlsSaveAsXlsx(source, *converted)) {
        if (!converted->isEmpty())
            QFile::remove(*converted);
        converted->clear();
        LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "Return:-5 (%s)", ExcelUtil::lastError().toLocal8Bit().constData());
        // A workbook with a password, or a temporary folder without room for its conversion:
        // the file may be sound, and the user is told what keeps it from being read.
        const QString file = QStringLiteral("“%1”").arg(fileName);
        switch (ExcelUtil::lastFailure()) {
        case ExcelUtil::Failure::PasswordProtected: return refuse(Refusal::PasswordProtected, file);
        case ExcelUtil::Failure::NoSpace:
            return refuse(Refusal::TempSpaceFull, QStringLiteral("%1无法转换（临时文件夹“%2”的可用空间已用完）")
                                                      .arg(file, QDir::toNativeSeparators(QDir::tempPath())));
        default: return -5;
        }
    }
    *path = *converted;
    return 1;
}

int RegisterImporter::openExcelFile()
{
    LOG_START("Param:%s", filePath.toLocal8Bit().constData());
    refusal = Refusal::None;
    refusalDetail.clear();
    return keepRowsIfWritten(readWorkbook(filePath, [this](ExcelSheet &rows) { return convertExcelSheet(rows); }));
}

int RegisterImporter::readWorkbook(const QString &source, const std::function<int(ExcelSheet &rows)> &read)
{
    QString path, converted;
    const int opened = openWorkbook(source, &path, &converted);
    if (opened != 1)
        return opened; // 0 refused, -5
    const int r = readSheetStream(path, read);
    if (!converted.isEmpty())
        QFile::remove(converted); // the user's .xls stays untouched
    return r;
}

int RegisterImporter::readSheetStream(const QString &path, const std::function<int(ExcelSheet &rows)> &read)
{
    // The block this thread fills with rows goes back whichever way the reading ends.
    struct EndOfRows
    {
        ~EndOfRows() { RowTextBlocks::endOfRows(); }
    } endOfRows;
    int firstColumn = 0;
    for (;;) {
        refusal = Refusal::None;
        refusalDetail.clear();
        StreamedSheet sheet(seams.processEvents, firstColumn, fileName);
        int r = 0;
        bool refused = false;
        Refused why{Refusal::None, QString()};
        if (sheet.open(path) && sheet.has(0)) {
            // Nothing is asked or stored before the sheet has been read to its end (readWhole).
            m_sheet = &sheet;
            try {
                r = read(sheet);
            } catch (const Refused &caught) {
                refused = true;
                why = caught;
            }
            m_sheet = nullptr;
        }
        const StreamedSheet::End end = sheet.finish();
        columnCount = sheet.extent().columnCount();
        switch (end) {
        case StreamedSheet::End::Whole:
            if (sheet.empty())
                return refuse(Refusal::WorkbookUnreadable);
            return refused ? refuse(why) : r;
        case StreamedSheet::End::FirstColumnMoved:
            // A row further left than the first row's first cell: the columns count from there.
            releaseRows();
            firstColumn = sheet.extent().minColumn();
            LOG_PROCESS("FirstColumn:%d (read again)", firstColumn);
            continue;
        case StreamedSheet::End::Unordered: {
            releaseRows();
            refusal = Refusal::None;
            refusalDetail.clear();
            LOG_PROCESS("%s", "RowsOutOfOrder (read into memory)");
            SheetRows rows;
            int columns = 0;
            const int readRows = readSheetRows(path, rows, columns);
            if (readRows == WorkbookTooLarge)
                return refuse(Refusal::SheetTooLarge);
            if (readRows != 1)
                return refusal == Refusal::None ? refuse(Refusal::WorkbookUnreadable) : 0;
            columnCount = columns;
            ExcelSheetRows inMemory(rows, columns);
            try {
                return read(inMemory);
            } catch (const Refused &caught) {
                return refuse(caught);
            }
        }
        case StreamedSheet::End::TooLarge:
            releaseRows();
            return refuse(Refusal::SheetTooLarge);
        case StreamedSheet::End::Failed:
            break;
        }
        releaseRows();
        const auto cause = sheetRefusal(sheet.reader(), fileName, sheet.stringsBeyondRegister());
        LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "Unreadable:%s", sheet.reader().errorString().toUtf8().constData());
        return refuse(cause.first, cause.second);
    }
}

bool RegisterImporter::sheetReadWhole()
{
    return !m_sheet || m_sheet->readWhole();
}

int RegisterImporter::readSheetRows(const QString &path, SheetRows &rows, int &columns)
{
    rows.clear();
    columns = 0;
    Xlsx::SheetReader reader;
    reader.setStrict(true);
    reader.setProgress(seams.processEvents);
    // Each row's cells in the order the file gives them (a later cell of the same place wins),
    // and the row's last column.
    struct GridRow
    {
        int last = 0;
        std::vector<std::pair<int, QVariant>> cells;
    };
    std::map<int, GridRow> grid;
    SheetExtent extent;
    bool tooLarge = false;
    try {
        Xlsx::SheetReader::Row row;
        if (reader.open(path)) {
            while (!tooLarge && reader.readRow(&row)) {
                for (const SheetCell &c : row.cells) {
                    if (holdsNothing(c))
                        continue;
                    // Rows in memory cannot tell which cells a conversion will read: a formula
                    // without its result anywhere in the sheet refuses it.
                    if (c.uncomputed)
                        return refuse(uncomputedFormula(c, fileName));
                    GridRow &held = grid[c.row];
                    extent.growRow(held.last, c.column, std::max(held.last, c.column));
                    held.last = std::max(held.last, c.column);
                    held.cells.emplace_back(c.column, reader.value(c));
                }
                breathe(quint32(row.number));
                tooLarge = extent.beyondAnyRegister();
            }
        }
        tooLarge = tooLarge || reader.error() == Xlsx::SheetReader::Error::TooLarge;
        if (!tooLarge && reader.error() != Xlsx::SheetReader::Error::None) {
            const auto cause = sheetRefusal(reader, fileName);
            LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "Unreadable:%s", reader.errorString().toUtf8().constData());
            if (cause.first != Refusal::WorkbookUnreadable)
                refuse(cause.first, cause.second);
            return 0;
        }
        if (!tooLarge && !grid.empty()) {
            const int first = extent.minColumn();
            columns = extent.columnCount();
            rows.reserve(grid.rbegin()->first - grid.begin()->first + 1);
            int next = grid.begin()->first;
            for (auto &entry : grid) {
                for (; next < entry.first; ++next)
                    rows.append(QVariantList());
                auto &cells = entry.second.cells;
                std::stable_sort(cells.begin(), cells.end(),
                                 [](const std::pair<int, QVariant> &a, const std::pair<int, QVariant> &b) {
                                     return a.first < b.first;
                                 });
                QVariantList values;
                values.reserve(cells.back().first - first + 1);
                for (size_t i = 0; i < cells.size(); ++i) {
                    if (i + 1 < cells.size() && cells[i + 1].first == cells[i].first)
                        continue; // the later cell of the place wins
                    while (values.size() < cells[i].first - first)
                        values.append(QVariant());
                    values.append(cells[i].second);
                }
                rows.append(values);
                ++next;
                cells.clear();
            }
        }
    } catch (const std::bad_alloc &) {
        // Memory ran out all the same (a machine with little of it): the sheet is refused,
        // the program goes on.
        tooLarge = true;
        LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "SheetTooLarge:%s", "out of memory");
    }
    if (tooLarge) {
        LOG_WRITE(LOG_TAG_EXCEL_PROCESS, "SheetTooLarge:%d columns,%lld cells", extent.columnCount(), extent.cells());
        rows.clear();
        columns = 0;
        return WorkbookTooLarge;
    }
    return rows.isEmpty() ? 0 : 1;
}
