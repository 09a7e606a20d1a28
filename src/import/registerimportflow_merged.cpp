// The storing of a merged import: the merged ordinary rows and the credit rows go through the
// same writers as a single register, inside one outer transaction, so a failure on either
// side leaves the database exactly as it was.
#include "import/registerimportflow.h"
#include "import/registerimporter_p.h"

#include "DBSrc/dbholderdatamanage.h"
#include "common/Logger.h"
#include "common/LongWork.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "import/holderaccountmerge.h"

#include <optional>

namespace {

// Ends the loan of the merge's rows and the run, however the store ends.
struct MergedRun
{
    RegisterImportFlow &flow;
    MergedRun(RegisterImportFlow &flow, bool &lent) : flow(flow), lent(lent)
    {
        flow.running = true;
        lent = true;
    }
    ~MergedRun()
    {
        flow.importer.releaseRows();
        lent = false;
        flow.running = false;
    }
    bool &lent;
};

} // namespace

int RegisterImportFlow::importMerged(const HolderAccountMerge &merge)
{
    LOG_START("Param:%d", merge.marketCode());
    if (running || longwork::running())
        return Declined;
    // The dialog has closed: from here to the closing message the store is a long work
    // (common/LongWork.h), the page painted again where the dialog was and repainted at the
    // writers' steps, the user's input kept for the end.
    std::optional<longwork::Scope> work(std::in_place);
    failedFiles.clear();
    lastFailure.clear();
    lastFailureNotTheFile = false;
    m_storeFailure = dbfailure::Kind::None;
    const bool shanghai = merge.isShanghai();
    const QString genName = merge.getGenFileName();
    const QString creName = merge.getCreFileName();
    bool stored = false;
    QString date;
    try {
        MergedRun run(*this, m_storingLentRows);
        if (checkDbPermissions() != 1) {
            failedFiles << genName << creName;
        } else {
            importer.hbGenFileName = genName;
            importer.hbCreFileName = creName;
            importer.hbGenFileKind = importer.hbCreFileKind = merge.getGenFileKind();
            // The merge keeps its rows until it ends; the writers store them from there.
            if (shanghai) {
                importer.hbT1Rows = merge.getMergedT1List();
                importer.hbT5Rows = merge.getT5List();
                date = registerimport::usableDate(merge.getAnalyzeDate());
            } else {
                importer.hbMcRows = merge.getMergedMCList();
                importer.hbNaRows = merge.getNAList();
                if (!importer.hbMcRows.isEmpty())
                    date = registerimport::usableDate(importer.hbMcRows.last()->DHHM);
            }
            emit progressVisible(true);
            stored = storeMergedSides(shanghai, date, genName, creName);
        }
    } catch (const std::bad_alloc &) {
        // The outer transaction has rolled back: nothing of either side is stored.
        stored = false;
        failedFiles = QStringList{genName, creName};
        lastFailure = QStringLiteral("内存不足，名册“%1”和“%2”未能导入。请关闭其他程序后重试。").arg(genName, creName);
        lastFailureNotTheFile = true;
        LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "OutOfMemory:%s,%s", genName.toUtf8().constData(),
                        creName.toUtf8().constData());
    }
    if (stored)
        importer.importedDate = date;

    emit registerListChanged();
    emit progressVisible(false);
    work.reset();
    if (stored) {
        showInformation(QStringLiteral("I0001"), QString(), QString(), dialogParent);
    } else {
        PromptRequest box;
        box.icon = PromptIcon::Critical;
        box.code = QStringLiteral("E0040");
        box.text = getMessageText(box.code);
        for (const QString &name : qAsConst(failedFiles))
            box.text += QLatin1Char('\n') + name;
        // A cause that lies with the database or the machine is named; the files are not blamed.
        // A register refused for what it holds says why after the request to check it.
        if (lastFailureNotTheFile) {
            box.text += QLatin1Char('\n') + lastFailure;
        } else {
            box.text += QLatin1Char('\n') + QStringLiteral("以上文件导入时发生异常，请确认文件内容。");
            if (!lastFailure.isEmpty())
                box.text += QLatin1Char('\n') + lastFailure;
        }
        box.parent = dialogParent;
        showMessage(box);
    }
    afterImport(true);
    LOG_END("Return:%d", stored ? 1 : 0);
    return stored ? Written : NotWritten;
}

bool RegisterImportFlow::storeMergedSides(bool shanghai, const QString &date, const QString &genName,
                                          const QString &creName)
{
    dbHolderDataManage outer;
    dbHolderDataManage::ImportScope scope(&outer);
    if (!scope.isActive()) {
        noteStoreFailure(outer.failureKind());
        failedFiles << genName << creName;
        return false;
    }
    emit fileAnnounced(progressText(genName, QStringLiteral("（合并）")));
    restartProgress();
    if (shanghai)
        importer.importedDate = date;
    if ((shanghai ? importer.doDbf_t1FileHB() : importer.doDbf_MCFile_HB()) != Written)
        failedFiles.append(genName);
    // The credit side runs also after a failure, so that the user learns of both files, unless
    // the database itself failed: then its cause is told once.
    if (failedFiles.isEmpty() || m_storeFailure == dbfailure::Kind::None) {
        emit fileAnnounced(progressText(creName));
        restartProgress();
        if (shanghai)
            importer.importedDate = date;
        if ((shanghai ? importer.doDbf_t5FileHB() : importer.doDbf_NAFile_HB()) != Written)
            failedFiles.append(creName);
    } else {
        failedFiles.append(creName);
    }
    if (m_storeFailure != dbfailure::Kind::None) {
        noteStoreFailure(m_storeFailure);
        return false;
    }
    if (!failedFiles.isEmpty())
        return false;
    if (scope.commit())
        return true;
    noteStoreFailure(outer.failureKind());
    failedFiles << genName << creName;
    return false;
}
