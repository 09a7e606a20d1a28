#pragma once
// The page side of the holder-analysis report, shared by every page that offers it: the
// options dialog, the progress bar in place of the page's button, building the document,
// saving it to a temporary document, putting it in place of the chosen file, and the final
// message. A failure anywhere (template, picture, save, copy) shows "E0060", with the cause
// after it where a file could not be written (read-only place, full disk, ...), restores the
// button, removes the temporary document and leaves any earlier file at the target as it was.
// While the company database is marked damaged (dbhealth.h) no report is written: "E0136" before
// the options dialog, and again when the file is found damaged while the report is built. A
// report whose readings failed (another program holds the company database) is no report either:
// nothing is written, any earlier file at the target stays, and "E0060" names the cause once.
#include <QString>
#include <QStringList>

#include <functional>


class QProgressBar;
class QWidget;

namespace wordreportflow {

// The pause of every progress step, in ms, during which the window repaints but takes no
// input (500 by default; 0 makes an export run straight through).
int progressWaitMs();
void setProgressWaitMs(int ms);

struct Request
{
    QString currentDate;
    QString compareDate;
    QWidget *parent = nullptr;
    QWidget *button = nullptr;        // hidden while the export runs
    QProgressBar *progressBar = nullptr;
};

enum class Result { Cancelled, Written, Failed };

// Runs the options dialog and, when it is accepted, the whole export.
Result run(const Request &request);

// The progress range of an export with these group codes: 0 to g + 23, g the number of groups
// written (all groups, at most 20, for "00"; the chosen ids otherwise).
int groupCountFor(const QString &groupCodes, int groupsOfStock);

// True while a report export runs. Only one runs at a time (the template writer is
// process-wide): a second export asks for nothing and returns Cancelled, and a window's close
// request made meanwhile is carried out when the export has ended.
bool exportRunning();

// Holds the one-export-at-a-time state while it lives; false from acquired() when an export
// was already running.
class ExportGuard
{
public:
    ExportGuard();
    ~ExportGuard();
    bool acquired() const { return m_acquired; }
    ExportGuard(const ExportGuard &) = delete;
    ExportGuard &operator=(const ExportGuard &) = delete;

private:
    bool m_acquired = false;
};

// The part every report shares once its options are known: the button gives way to the bar
// (range 0 to groups + 23), build(step) fills the template writer and calls step once per progress
// step of its builder (false or an exception: failure), the document is saved into the temporary
// folder and put in place of targetPath only when complete, and the closing message names
// the unmatched institution holders (unmatchedCount, when given and not "0", read before the
// target is replaced). Any failure shows "E0060" and keeps an earlier file at the target; a
// reading of build or unmatchedCount that failed is one, with the company database's sentence.
struct WriteSteps
{
    std::function<bool(const std::function<void()> &step)> build;
    QString targetPath;
    std::function<QString()> unmatchedCount;
    int groups = 0;
};
Result write(const Request &request, const WriteSteps &steps);

// Copies the choices both report dialogs offer (the ranges and the sections they share) from
// the dialog into the builder.
template <typename Builder, typename Dialog>
void takeChoices(Builder &builder, const Dialog &dialog)
{
    const QStringList values = dialog.getReturnValue();
    builder.showCount = values.value(0);
    builder.showRange = values.value(2);
    builder.part1 = dialog.getPart1();
    builder.part1_1 = dialog.getPart1_1();
    builder.part1_2 = dialog.getPart1_2();
    builder.part1_3 = dialog.getPart1_3();
    builder.part1_5 = dialog.getPart1_5();
    builder.part1_6 = dialog.getPart1_6();
    builder.part2 = dialog.getPart2();
    builder.part2_1 = dialog.getPart2_1();
    builder.part2_2 = dialog.getPart2_2();
    builder.part3 = dialog.getPart3();
    builder.part3_1 = dialog.getPart3_1();
    builder.part3_2 = dialog.getPart3_2();
    builder.part3_3 = dialog.getPart3_3();
    builder.part3_4 = dialog.getPart3_4();
    builder.part3_5 = dialog.getPart3_5();
    builder.part4 = dialog.getPart4();
    builder.part4_1 = dialog.getPart4_1();
    builder.part4_2 = dialog.getPart4_2();
    builder.part4_3 = dialog.getPart4_3();
    builder.part4_4 = dialog.getPart4_4();
    builder.wordInstalled = builder.exportWordBeforeCheck();
}

} // namespace wordreportflow
