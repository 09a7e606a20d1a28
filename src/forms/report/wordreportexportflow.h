#pragma once
// The page side of the holder-analysis report, shared by every page that offers it: the
// options dialog, the progress bar in place of the page's button, building the document,
// saving it to a temporary document, putting it in place of the chosen file, and the final
// message. A failure anywhere (template, picture, save, copy) shows "E0060", restores the
// button, removes the temporary document and leaves any earlier file at the target as it was.
#include <QString>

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

} // namespace wordreportflow
