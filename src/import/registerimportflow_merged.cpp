// The storing of a merged import: the merged ordinary rows and the credit rows go through the
// same writers as a single register, inside one outer transaction, so a failure on either
// side leaves the database exactly as it was.
#include "import/registerimportflow.h"
#include "import/registerimporter_p.h"

#include "DBSrc/dbholderdatamanage.h"
#include "common/Logger.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "import/holderaccountmerge.h"

namespace {

// The importer's lists own their rows; the merge keeps its own, so the importer gets copies.
template <typename Row>
void copyRows(const QList<Row *> &from, RowList<Row> &to)
{
    to.clearRows();
    to.reserve(from.size());
    for (const Row *row : from)
        to.append(new Row(*row));
}

} // namespace

int RegisterImportFlow::importMerged(const HolderAccountMerge &merge)
{
    LOG_START("Param:%d", merge.marketCode());
    if (running)
        return Declined;
    if (checkDbPermissions() == Declined)
        return Declined;
    running = true;
    failedFiles.clear();
    lastFailure.clear();
    const bool shanghai = merge.isShanghai();
    const QString genName = merge.getGenFileName();
    const QString creName = merge.getCreFileName();
    importer.hbGenFileName = genName;
    importer.hbCreFileName = creName;
    importer.hbGenFileKind = importer.hbCreFileKind = merge.getGenFileKind();
    QString date;
    if (shanghai) {
        copyRows(merge.getMergedT1List(), importer.hbT1Rows);
        copyRows(merge.getT5List(), importer.hbT5Rows);
        date = registerimport::usableDate(merge.getAnalyzeDate());
    } else {
        copyRows(merge.getMergedMCList(), importer.mcRows);
        copyRows(merge.getNAList(), importer.naRows);
        if (!importer.mcRows.isEmpty())
            date = registerimport::usableDate(importer.mcRows.last()->DHHM);
    }

    emit progressVisible(true);
    bool stored = false;
    {
        dbHolderDataManage outer;
        dbHolderDataManage::ImportScope scope(&outer);
        if (scope.isActive()) {
            emit fileAnnounced(progressText(genName, QStringLiteral("（合并）")));
            restartProgress();
            if (shanghai)
                importer.importedDate = date;
            if ((shanghai ? importer.doDbf_t1FileHB() : importer.doDbf_MCFile_HB()) != Written)
                failedFiles.append(genName);
            // The credit side runs also after a failure, so that the user learns of both files.
            emit fileAnnounced(progressText(creName));
            restartProgress();
            if (shanghai)
                importer.importedDate = date;
            if ((shanghai ? importer.doDbf_t5FileHB() : importer.doDbf_NAFile_HB()) != Written)
                failedFiles.append(creName);
            if (failedFiles.isEmpty()) {
                stored = scope.commit();
                if (!stored) {
                    lastFailure = outer.lastError();
                    failedFiles << genName << creName;
                }
            }
        } else {
            lastFailure = outer.lastError();
            failedFiles << genName << creName;
        }
    }
    importer.mcRows.clearRows();
    importer.naRows.clearRows();
    importer.hbT1Rows.clearRows();
    importer.hbT5Rows.clearRows();
    if (stored)
        importer.importedDate = date;

    emit registerListChanged();
    emit progressVisible(false);
    if (stored) {
        showInformation(QStringLiteral("I0001"), QString(), QString(), dialogParent);
    } else {
        PromptRequest box;
        box.icon = PromptIcon::Critical;
        box.code = QStringLiteral("E0040");
        box.text = getMessageText(box.code);
        for (const QString &name : qAsConst(failedFiles))
            box.text += QLatin1Char('\n') + name;
        box.text += QLatin1Char('\n') + QStringLiteral("以上文件导入时发生异常，请确认文件内容。");
        box.parent = dialogParent;
        showMessage(box);
    }
    afterImport(true);
    running = false;
    LOG_END("Return:%d", stored ? 1 : 0);
    return stored ? Written : NotWritten;
}
