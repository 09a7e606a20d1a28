#pragma once
// A workbook (.xlsx) held in memory: read from a file or written from scratch.
//
//   Xlsx::Document doc;                 // empty; the first write adds "Sheet1"
//   doc.addSheet("2020-06-30期 股东列表"); // the new sheet becomes the current one
//   doc.write(1, 1, "排名", header);
//   doc.saveAs(path);                   // false when the file could not be written
//
//   Xlsx::Document in(path);
//   if (!in.isLoadPackage()) ... in.error(), in.errorString()
//   const Xlsx::CellRange used = in.dimension();   // of the current (active) sheet
//
// Operations without a sheet argument act on the current worksheet.
#include "platform/xlsx/xlsxcell.h"
#include "platform/xlsx/xlsxcellrange.h"
#include "platform/xlsx/xlsxformat.h"
#include "platform/xlsx/xlsxworksheet.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

class QIODevice;

namespace Xlsx {

namespace detail {
struct WorkbookData;
class PackageReader;
class PackageReaderImpl;
class PackageWriter;
} // namespace detail

class Document
{
public:
    enum class Error {
        None,
        FileNotFound,   // the file does not exist or cannot be opened for reading
        NotAPackage,    // not a ZIP archive, or a damaged one
        MissingPart,    // no workbook part, or a sheet / part it names is absent
        BadContent,     // a part is not well-formed XML or holds impossible values
        TooLarge,       // a part would unpack beyond the size limit, holds a text longer
                        // than any cell's, or the workbook holds more than maxCellCount()
        NoWorksheet,    // the workbook has no worksheet at all
        WriteFailed,    // the file could not be written
        NoSpace         // the file could not be written: its file system had no room left
    };

    Document();
    // Loads the workbook at path; see isLoadPackage().
    explicit Document(const QString &path);
    ~Document();
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    // Replaces the content with the workbook read from a file, a random-access device or
    // bytes. On failure the document is empty and error() says why.
    bool load(const QString &path);
    bool load(QIODevice *device);
    bool loadFromData(const QByteArray &data);
    bool isLoadPackage() const { return m_loaded; }
    Error error() const { return m_error; }
    QString errorString() const { return m_errorString; }
    // After a failed save to a file: the error number of the step that failed (0 when the
    // package itself could not be built), for writecause::diagnose.
    int saveErrno() const { return m_saveErrno; }
    QString filePath() const { return m_path; }

    // Sheets. Names are made valid for the file format: at most 31 characters, none of
    // []:*?/\ (replaced by "_"), unique regardless of case (" (2)" is appended).
    // addSheet makes the new sheet the current one; selectSheet accepts the stored name or
    // the name that was asked for.
    bool addSheet(const QString &name = QString());
    bool selectSheet(const QString &name);
    bool selectSheet(int index);
    bool deleteSheet(const QString &name);
    QStringList sheetNames() const;
    int sheetCount() const { return int(m_sheets.size()); }
    Worksheet *currentWorksheet();
    const Worksheet *currentWorksheet() const;
    Worksheet *sheet(const QString &name);
    Worksheet *sheet(int index);
    // The valid, unique form a name would get in this workbook.
    QString validSheetName(const QString &name) const;

    // Current-sheet shortcuts (a workbook without sheets gets "Sheet1" on the first write).
    bool write(int row, int column, const QVariant &value, const Format &format = Format());
    bool write(const CellReference &cell, const QVariant &value, const Format &format = Format());
    bool write(const QString &cell, const QVariant &value, const Format &format = Format());
    QVariant read(int row, int column) const;
    QVariant read(const CellReference &cell) const;
    QVariant read(const QString &cell) const;
    Cell cellAt(int row, int column) const;
    Cell cellAt(const CellReference &cell) const;
    CellRange dimension() const;
    bool mergeCells(const CellRange &range, const Format &format = Format());
    bool unmergeCells(const CellRange &range);
    bool setColumnWidth(int column, double width);
    bool setColumnWidth(int firstColumn, int lastColumn, double width);
    bool setColumnWidth(const CellRange &range, double width);
    double columnWidth(int column) const;
    bool setRowHeight(int row, double height);
    bool setRowHeight(int firstRow, int lastRow, double height);
    double rowHeight(int row) const;

    // Saving writes the whole package; the target is replaced only when everything was
    // written, flushed and closed (a failure leaves an existing file as it was, and no part
    // of the new one). save() writes to the path the
    // document was loaded from or last saved to.
    bool save();
    bool saveAs(const QString &path);
    bool saveAs(QIODevice *device);

    // Parts that would unpack beyond this many bytes are refused (default 1 GiB).
    static void setMaxPartSize(qint64 bytes);
    static qint64 maxPartSize();
    // A workbook that holds more than this many cells and row settings, or more shared
    // strings, is refused (default 2^25: a sheet as tall as the format allows and 32 columns
    // wide, more than the widest register fills), so that what a read holds in memory never
    // outgrows what a real register needs, whatever the package claims.
    static void setMaxCellCount(qint64 count);
    static qint64 maxCellCount();

private:
    friend class detail::PackageReader;
    friend class detail::PackageReaderImpl;
    friend class detail::PackageWriter;

    Worksheet *ensureSheet();
    void clear();
    void fail(Error e, const QString &text);
    Worksheet *appendSheet(const QString &name);

    std::unique_ptr<detail::WorkbookData> m_book;
    std::vector<std::unique_ptr<Worksheet>> m_sheets;
    int m_current = -1;
    bool m_loaded = false;
    Error m_error = Error::None;
    int m_saveErrno = 0;
    QString m_errorString;
    QString m_path;
};

// Called while a workbook is written out (saveAs), on the writing thread: every few thousand rows
// of its sheets and texts of its shared strings, and when the package is complete, with how much
// of it is written: done of total (units of its cells, rows and texts; done reaches total at the
// end). The program moves its bar and lets its window paint there
// (common/LongWork.h). Null: nothing is called.
void setWriteTick(void (*tick)(qint64 done, qint64 total));

} // namespace Xlsx
