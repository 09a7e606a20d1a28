#pragma once
// The page side of the A+B holder-analysis report, run by the A+B overview's report button:
// the checks of the shown date (an earlier synchronised date and holdings at both), the
// options dialog, the builder, and the shared writing steps of wordreportflow (progress,
// temporary document, the target replaced only after a good save, "E0060" on any failure).
// The closing note counts the unmatched institution holders for the dates the report was
// written for, that is the dialog's.
#include "forms/report/wordreportexportflow.h"

namespace wordreportflow {

// request.currentDate is the A+B date the page shows; compareDate is found here.
Result runAB(const Request &request);

} // namespace wordreportflow
