/*
 * Gives each register family's storage seam a function that writes the rows through a storage
 * object made for that one call. The seam builds the import context, connects the callbacks, runs
 * the writer and copies out its outcome before the object is destroyed. Two small adapters bring
 * the two writer signatures to one form.
 */
#include "import/registerwriters.h"

#include "DBSrc/dbholderdatamanage.h"

namespace {

// The common form of a writer call: rows, whether the date had data, date and stock code. It
// returns 1 when the register was written.
template <typename Row>
using Call = std::function<int(dbHolderDataManage &, const QList<Row *> &, bool, const QString &, const QString &)>;

// A storage seam around one writer: a new storage object per register.
template <typename Row>
RegisterImportSeams::Writer<Row> seam(const RegisterWriterSetup &setup, Call<Row> call)
{
    // The setup is captured by copy, so it need not outlive connectRegisterWriters, but whatever
    // its callbacks refer to must live as long as the seam.
    return [setup, call](const QList<Row *> &rows, bool hadData, const QString &date, const QString &fileType,
                         const QString &fileName) {
        // Asked at each write, so the context describes the current file; its file type is then
        // replaced by the converter's.
        QCOM_ImportFileInfo info = setup.context ? setup.context() : QCOM_ImportFileInfo();
        info.fileType = fileType;
        if (!fileName.isEmpty())
            info.fileName = fileName; // the merged import names its own files
        dbHolderDataManage writer(info);
        // mayReleaseRows is asked only when releaseRows is true; without that callback,
        // releaseRows alone decides.
        writer.releaseWrittenRows = setup.releaseRows && (!setup.mayReleaseRows || setup.mayReleaseRows());
        // The callbacks are connected before the write starts, and the connections end with the
        // local writer.
        if (setup.progress)
            QObject::connect(&writer, &dbHolderDataManage::valueChanged, setup.progress);
        if (setup.finishing)
            QObject::connect(&writer, &dbHolderDataManage::finishingStep, setup.finishing);
        RegisterImportSeams::WriteResult result;
        // Any other return value than 1 counts as not written.
        result.written = call(writer, rows, hadData, date, info.stockCode) == 1;
        // Reported for both kinds of failure; `refused` follows only when the writer gives a
        // reason.
        if (!result.written && setup.failed)
            setup.failed(writer.lastError(), writer.failureKind());
        if (!result.written && setup.refused && !writer.refusalReason().isEmpty())
            setup.refused(writer.refusalReason());
        // Copied after a failed write too, so look at `written` first.
        result.totalsNeedConfirm = writer.totalConfirmFlg;
        result.storedDate = writer.analyzeDate;
        return result;
    };
}

// The ordinary writers share one signature.
template <typename Row>
RegisterImportSeams::Writer<Row> ordinary(const RegisterWriterSetup &setup,
                                          int (dbHolderDataManage::*writer)(QList<Row *>, bool, const QString &,
                                                                            const QString &))
{
    return seam<Row>(setup, [writer](dbHolderDataManage &w, const QList<Row *> &rows, bool hadData,
                                     const QString &date, const QString &stock) {
        // The list is passed by value, but it holds pointers: the writer works on the converter's
        // own rows.
        return (w.*writer)(rows, hadData, date, stock);
    });
}

// The credit writers always replace the date's credit data.
template <typename Row>
RegisterImportSeams::Writer<Row> credit(const RegisterWriterSetup &setup,
                                        int (dbHolderDataManage::*writer)(QList<Row *>, const QString &,
                                                                          const QString &))
{
    // hadData is dropped, since these writers take no such argument.
    return seam<Row>(setup, [writer](dbHolderDataManage &w, const QList<Row *> &rows, bool, const QString &date,
                                     const QString &stock) { return (w.*writer)(rows, date, stock); });
}

} // namespace

void connectRegisterWriters(RegisterImportSeams &seams, const RegisterWriterSetup &setup)
{
    using D = dbHolderDataManage;
    // Row is deduced from the writer's signature. A writer for another row type does not compile
    // here, but one for another layout of the same row type does.
    seams.writeCACB = ordinary(setup, &D::makeDBDataFromCACBFile);
    seams.writeCACB2 = ordinary(setup, &D::makeDBDataFromCACB2File);
    seams.writeCAALL2 = ordinary(setup, &D::makeDBDataFromCAALL2File);
    seams.writeGAGB = ordinary(setup, &D::makeDBDataFromGAGBFile);
    seams.writeGAGB2 = ordinary(setup, &D::makeDBDataFromGAGB2File);
    seams.writeMC = ordinary(setup, &D::makeDBDataFromMCFile);
    seams.writeMC2 = ordinary(setup, &D::makeDBDataFromMC2File);
    seams.writeNA = credit(setup, &D::makeDBDataFromNAFile);
    seams.writeNA2 = credit(setup, &D::makeDBDataFromNA2File);
    seams.writeS1S1c = ordinary(setup, &D::makeDBDataFromS1S1cFile);
    seams.writeS4 = ordinary(setup, &D::makeDBDataFromS4File);
    seams.writeS5 = credit(setup, &D::makeDBDataFromS5File);
    seams.writeS10 = ordinary(setup, &D::makeDBDataFromS10File);
    seams.writeT1 = ordinary(setup, &D::makeDBDataFromT1File);
    seams.writeT2 = ordinary(setup, &D::makeDBDataFromT2File);
    seams.writeT3 = ordinary(setup, &D::makeDBDataFromT3File);
    seams.writeT5 = credit(setup, &D::makeDBDataFromT5File);
    seams.writeMCHB = ordinary(setup, &D::makeDBDataFromMCFileHB);
    seams.writeMC2HB = ordinary(setup, &D::makeDBDataFromMC2FileHB);
    seams.writeT1HB = ordinary(setup, &D::makeDBDataFromT1FileHB);
}
