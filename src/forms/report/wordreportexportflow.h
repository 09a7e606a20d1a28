#pragma once
// The page side of the holder-analysis report, shared by every page that offers it: the
// options dialog, the progress bar in place of the page's button, building the document,
// saving it to a temporary document, putting it in place of the chosen file, and the final
// message. A failure anywhere (template, picture, save, copy) shows "E0060", restores the
// button, removes the temporary document and leaves any earlier file at the target as it was.
#include <QString>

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
// (range 0 to 23), build(step) fills the template writer and calls step once per progress
// step of its builder (false or an exception: failure), the document is saved into the temporary
// folder and put in place of targetPath only when complete, and the closing message names
// the unmatched institution holders (unmatchedCount, when given and not "0"). Any failure
// shows "E0060" and keeps an earlier file at the target.
struct WriteSteps
{
    std::function<bool(const std::function<void()> &step)> build;
    QString targetPath;
    std::function<QString()> unmatchedCount;
};
Result write(const Request &request, const WriteSteps &steps);

} // namespace wordreportflow
