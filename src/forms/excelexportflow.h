#pragma once
// The user-facing steps every Excel export of a page shares (and the picture of a chart that 保存
// in its toolbox writes, chartpictureflow.h): the save dialog that starts in the remembered
// export folder, remembering the chosen folder, refusing a file that cannot be replaced, and the
// closing message that offers to open the written file.
#include <QString>

#include <functional>

class QProgressBar;
class QWidget;

namespace excelexportflow {

// While the company database is marked damaged (dbhealth.h) nothing is exported: askTargetPath
// asks for no file, writeWithProgress writes none, and finish removes what was written; the two
// that end the export say "E0136" (causemessage::refuseWhileDamaged), never "导出完成".
//
// While another export, report or import works (common/LongWork.h) askTargetPath asks nothing
// and returns an empty text.
//
// Asks for the target file. Returns the chosen path, or an empty text when the user cancelled
// or an existing file there cannot be replaced: "I0025" when another program has it open (an
// office program's lock beside it, or a file too busy to be removed), "E0132" with the cause
// otherwise (a read-only file, folder or disk, a folder in its place, a name or path longer than
// the system takes: writecause::tooLong). The name has the suffix of the dialog's type
// (promptSaveFileName), and every check looks at that name. An existing file stays
// until the new one replaces it whole. The chosen folder is remembered before anything is
// written. The dialog offers workbooks unless `filter` names other files (a chart's picture).
QString askTargetPath(QWidget *parent, const QString &caption, const QString &defaultFileName,
                      const QString &filter = QString());

// How the closing message offers to open the file: as information with "打开文件" as the
// default button, or as a question whose default answer leaves the file closed.
enum class OpenOffer { OpenByDefault, KeepClosedByDefault };

// After writing: "I0016" with "打开文件" / "确    定" when the file was saved, else "I0038" ("导出失败")
// with the cause after it (writecause: what the workbook layer noted for the path, else what
// the place shows).
// A page whose closing message names what was exported gives its own code and argument
// ("I0068" with "导出产品基本信息": "导出产品基本信息完成。").
void finish(QWidget *parent, const QString &path, bool saved, OpenOffer offer = OpenOffer::OpenByDefault,
            const QString &doneCode = QStringLiteral("I0016"), const QString &doneArg = QString());
// The same with the closing message's code and first argument before the offer.
void finish(QWidget *parent, const QString &path, bool saved, const QString &code, const QString &arg1,
            OpenOffer offer = OpenOffer::OpenByDefault);

// Refuses the export of service data that never came ("E0146": what, then why, the text the
// page shows in place of the data): nothing is asked and no file is written.
void refuseUnloaded(QWidget *parent, const QString &what, const QString &why);

// Runs `write` with the progress bar shown from 1 to `steps` + 1 (it stays shown at its end;
// `write` gets the function it calls with k = 1 .. steps as it puts the rows into the workbook; a
// page that learns its number of rows only as it reads them may set the bar's range meanwhile)
// as a long work (common/LongWork.h): the window is painted again where the save dialog was,
// repaints as the bar moves (by a 500th of its length) and while the workbook is written out,
// and the user's input waits until the export has ended. The bar moves from the first moment to
// the end: through the first 40 % as the rows go in, through the rest as the workbook is written
// out (serialised and packed, counted by the workbook layer). A work that first reads
// `rowsToRead` rows (a whole list from the company database, counted by its readers: rowsRead of
// common/LongWork.h) has them move the first 30 %, the rows the next 30 %, the writing the last
// 40 %. What `write` reads from the company database is
// read under a dbhealth::ReadWatch: when a reading fails the workbook is not put in place (an
// earlier file at the target stays as it was: atomicfile::PlaceOnlyIf), false is returned, and
// the finish that follows names the cause ("I0038" with the company database's sentence)
// instead of the file's.
bool writeWithProgress(QProgressBar *bar, int steps,
                       const std::function<bool(const std::function<void(int)> &progress)> &write,
                       int rowsToRead = 0);

// A page's export of `rows` rows to `path` under its progress bar: `write` writes the workbook,
// calling the step it is given for every row (the bar, shown from 1 to rows + 1, follows every
// 500 rows: writeWithProgress, with `rowsToRead` as there), then the closing message comes
// (finish) and the bar hides. Returns whether the workbook was saved.
bool exportWithProgress(QWidget *parent, QProgressBar *bar, const QString &path, int rows,
                        const std::function<bool(const std::function<void(int)> &step)> &write,
                        int rowsToRead = 0);

} // namespace excelexportflow
