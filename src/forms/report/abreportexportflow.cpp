#include "abreportexportflow.h"

#include "DBSrc/dbexportwordreportab.h"
#include "DBSrc/dbhealth.h"
#include "DBSrc/dbnewholderinfoforab.h"
#include "app/dialogrunner.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/causemessage.h"
#include "forms/report/exportwordabreport.h"
#include "forms/report/exportwordsettingfromabpopform.h"

#include <QDialog>

namespace wordreportflow {

Result runAB(const Request &request)
{
    ExportGuard guard;
    if (!guard.acquired())
        return Result::Cancelled;
    if (causemessage::refuseWhileDamaged(request.parent))
        return Result::Failed;
    LOG_WRITE(LOG_TAG_WORD_START, "%s", "");
    dbExportWordForABReport query;
    dbNewHolderInfoForAB overview;
    const QString analyzeDate = request.currentDate;
    // A reading that failed decides nothing ("no earlier date", "no holdings"): it is told at the
    // end of the action.
    const dbhealth::ReadWatch reading;
    const QString beforeDate = query.getBeforeDate(analyzeDate);
    const bool first = overview.getMinDate() == analyzeDate;
    const bool held = !first && overview.checkDataByDate(analyzeDate) && overview.checkDataByDate(beforeDate);
    if (reading.failed()) {
        // A file found damaged now, or marked so earlier (its message told once a session): the
        // click says why nothing happens.
        causemessage::refuseWhileDamaged(request.parent);
        LOG_WRITE(LOG_TAG_WORD_END, "%s", "data unread");
        return Result::Cancelled;
    }
    if (first) {
        showError(QStringLiteral("E0033"), QString(), QString(), request.parent);
        LOG_WRITE(LOG_TAG_WORD_END, "%s", "E0033");
        return Result::Cancelled;
    }
    if (!held) {
        showError(QStringLiteral("E0034"), QString(), QString(), request.parent);
        LOG_WRITE(LOG_TAG_WORD_END, "%s", "E0034");
        return Result::Cancelled;
    }
    // The dialog offers the dates it reads: over dates that could not be read it is not opened.
    const dbhealth::ReadWatch dialogReading;
    exportWordSettingFromABPopForm dialog(analyzeDate, beforeDate);
    if (dialogReading.failed()) {
        causemessage::refuseWhileDamaged(request.parent);
        LOG_WRITE(LOG_TAG_WORD_END, "%s", "dates unread");
        return Result::Failed;
    }
    if (runDialog(dialog) != QDialog::Accepted) {
        LOG_WRITE(LOG_TAG_WORD_END, "%s", "");
        return Result::Cancelled;
    }
    const QStringList values = dialog.getReturnValue();
    exportWordForABCommonReport builder;
    takeChoices(builder, dialog);
    builder.currentDate = dialog.getCurrentDate();
    builder.compareDate = dialog.getCompareDate();

    WriteSteps steps;
    steps.targetPath = values.value(1);
    steps.build = [&builder](const std::function<void()> &step) {
        const auto connection = QObject::connect(&builder, &exportWordForABCommonReport::valueChangedProgress, step);
        const int result = builder.exportWordForAB(1);
        QObject::disconnect(connection);
        return result == 1;
    };
    const QString range = values.value(2);
    if (dialog.getPart3_3() || dialog.getPart3_4()) {
        // The dates the builder wrote the report for (the dialog's), read from what it keeps.
        steps.unmatchedCount = [&builder, range] { return builder.unmatchedOrgCount(range); };
    }
    const Result result = write(request, steps);
    LOG_WRITE(LOG_TAG_WORD_END, "%s", "");
    return result;
}

} // namespace wordreportflow
