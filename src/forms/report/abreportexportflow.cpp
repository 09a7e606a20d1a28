#include "abreportexportflow.h"

#include "DBSrc/dbexportwordreportab.h"
#include "DBSrc/dbnewholderinfoforab.h"
#include "app/dialogrunner.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/report/exportwordabreport.h"
#include "forms/report/exportwordsettingfromabpopform.h"

#include <QDialog>

namespace wordreportflow {

Result runAB(const Request &request)
{
    ExportGuard guard;
    if (!guard.acquired())
        return Result::Cancelled;
    LOG_WRITE(LOG_TAG_WORD_START, "%s", "");
    dbExportWordForABReport query;
    dbNewHolderInfoForAB overview;
    const QString analyzeDate = request.currentDate;
    const QString beforeDate = query.getBeforeDate(analyzeDate);
    if (overview.getMinDate() == analyzeDate) {
        showError(QStringLiteral("E0033"), QString(), QString(), request.parent);
        LOG_WRITE(LOG_TAG_WORD_END, "%s", "E0033");
        return Result::Cancelled;
    }
    if (!overview.checkDataByDate(analyzeDate) || !overview.checkDataByDate(beforeDate)) {
        showError(QStringLiteral("E0034"), QString(), QString(), request.parent);
        LOG_WRITE(LOG_TAG_WORD_END, "%s", "E0034");
        return Result::Cancelled;
    }
    exportWordSettingFromABPopForm dialog(analyzeDate, beforeDate);
    if (runDialog(dialog) != QDialog::Accepted) {
        LOG_WRITE(LOG_TAG_WORD_END, "%s", "");
        return Result::Cancelled;
    }
    const QStringList values = dialog.getReturnValue();
    exportWordForABCommonReport builder;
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
        const QString current = dialog.getCurrentDate(), compare = dialog.getCompareDate();
        steps.unmatchedCount = [current, compare, range] {
            dbExportWordForABReport counter;
            return counter.getUnmatchedOrgCount(current, compare, range);
        };
    }
    const Result result = write(request, steps);
    LOG_WRITE(LOG_TAG_WORD_END, "%s", "");
    return result;
}

} // namespace wordreportflow
