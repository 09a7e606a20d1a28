/*
 * Sets up two long-lived importers whose questions and storage are replaced by fixed answers, so
 * conversions run without a user or a database. The constructor creates the Qt application, loads
 * the catalogue into both and installs the same seams in each. A fuzz target converts one input
 * and then calls clear() on the importer it used.
 */
#pragma once
// The importers the register fuzz targets drive: a Shenzhen and a Shanghai one with the
// shipped catalogue, every question answered yes and every writer replaced by one that
// touches each field the real writer reads and stores nothing.
#include "common/Logger.h"
#include "import/registerimporter.h"

#include <QCoreApplication>

namespace fuzzsetup {

template <typename Row>
RegisterImportSeams::Writer<Row> accept()
{
    return [](const QList<Row *> &rows, bool, const QString &date, const QString &, const QString &) {
        qint64 n = 0;
        // The summed sizes feed the result below, which gives the field reads a use; no rows give
        // 0, which still counts as written.
        for (const Row *r : rows)
            for (int i = 0; i < Row::FieldCount; ++i)
                n += r->field(i).size();
        RegisterImportSeams::WriteResult w;
        w.written = n >= 0;
        w.storedDate = date;
        return w;
    };
}

struct Importers
{
    explicit Importers(const char *program)
    {
        // QCoreApplication keeps references to argc and argv, so they must outlive it and are
        // static; names beyond 63 characters are cut.
        static int argc = 1;
        static char name[64];
        qstrncpy(name, program, sizeof name);
        static char *argv[] = {name, nullptr};
        app = new QCoreApplication(argc, argv);
        Logger::instance()->setLevel(99);
        sz.marketCode = 0;
        sz.readFileFormat(QStringLiteral(LUMO_CATALOGUE));
        sh.marketCode = 4;
        sh.readFileFormat(QStringLiteral(LUMO_CATALOGUE));
        for (RegisterImporter *imp : {&sz, &sh}) {
            RegisterImportSeams &s = imp->seams;
            s.askQuestion = [](const QString &) { return true; };
            s.importedFileType = [](const QString &) { return QStringLiteral("CA"); };
            s.dateMatched = [](const QString &) { return true; };
            // One writer serves each row type, so layouts that share a row type share the
            // assignment.
            s.writeCACB = s.writeCACB2 = s.writeCAALL2 = accept<QCOM_CACBFileItem>();
            s.writeGAGB = s.writeGAGB2 = accept<QCOM_GAGBFileItem>();
            s.writeMC = s.writeMC2 = accept<QCOM_MCFileItem>();
            s.writeNA = s.writeNA2 = accept<QCOM_NAFileItem>();
            s.writeS1S1c = accept<QCOM_S1FileItem>();
            s.writeS4 = accept<QCOM_S4FileItem>();
            s.writeS5 = accept<QCOM_S5FileItem>();
            s.writeS10 = accept<QCOM_S10FileItem>();
            s.writeT1 = accept<QCOM_T1FileItem>();
            s.writeT2 = accept<QCOM_T2FileItem>();
            s.writeT3 = accept<QCOM_T3FileItem>();
            s.writeT5 = accept<QCOM_T5FileItem>();
            imp->shareStructure = QStringLiteral("0");
        }
    }
    // Drops the rows of the last conversion.
    void clear(RegisterImporter &imp)
    {
        // The importers are reused from input to input, so rows left here would still be present
        // during the next conversion.
        imp.caRows.clearRows();
        imp.gaRows.clearRows();
        imp.mcRows.clearRows();
        imp.naRows.clearRows();
        imp.closeDbfFile();
    }
    QCoreApplication *app;
    RegisterImporter sz, sh;
};

} // namespace fuzzsetup
