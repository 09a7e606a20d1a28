#pragma once
// The merged import of an ordinary-account register with the credit-account register of the
// same register date, without the dialog that shows it: reading both files (dBASE, Excel or a
// one-entry ZIP), checking that they belong together, folding the holders listed more than
// once, adding every holder's credit holding to the ordinary one, and rebuilding the summary
// rows. Shenzhen merges an MC / MC2 register with an NA / NA2 one, Shanghai a t1 with a t5.
//
// Ownership is plain: every row record read from a file lives in one owning list of this
// object (mcRows, naRows, t1Rows, t5Rows) and the rows the merge creates live in another
// (createdMcRows, createdT1Rows); every other list, set and table only points into those.
// Each read empties all of them first, so a second attempt never sees the first one's rows.
// The lists handed out stay valid until the next read or the object's end; a caller that
// keeps rows longer copies them.
//
// Messages (input check, reading, data checks) and the question before reading go through
// the prompt seam, so tests script them.
#include "import/registerimporter.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

class HolderAccountMerge
{
public:
    // market: 0, 2, 3 Shenzhen; 4 Shanghai. The layouts are read from the catalogue file
    // (relative paths against baseDir, default the working directory).
    explicit HolderAccountMerge(int market, const QString &catalogue = LAYOUT_CATALOGUE_PATH,
                                const QString &baseDir = QString());
    HolderAccountMerge(const HolderAccountMerge &) = delete;
    HolderAccountMerge &operator=(const HolderAccountMerge &) = delete;

    int marketCode() const { return m_market; }
    bool isShanghai() const { return m_market == 4; }

    // Progress codes for the dialog's label: 2 merging, 11 t1, 12 t5, 13 MC, 14 NA read, 0 none.
    std::function<void(int code)> progress;
    // Parent of the message boxes.
    QWidget *dialogParent = nullptr;

    // The whole OK action: input check, the question when registers are imported already,
    // reading, data check, fold, merge, summary rows (and the t5 order). True when the merged
    // lists are ready; false after a message (or a declined question), with progress 0.
    // From the reading to the merged lists it is a long work (common/LongWork.h); a message
    // that refuses the files is shown once that has ended.
    bool run(const QString &ordinaryPath, const QString &creditPath);

    // --- the steps of run -------------------------------------------------------------------
    bool checkInputFile(const QString &ordinaryPath, const QString &creditPath);
    // Q0039 (A and B shares) or Q0032 when the current stock has imported registers; true to go on.
    bool confirmWithImportedRegisters();
    int readFileDataSZ(const QString &ordinaryPath, const QString &creditPath);
    int readFileDataSH(const QString &ordinaryPath, const QString &creditPath);
    int checkFileDataSZ();
    int checkFileDataSH();
    void repeatMCFileDataSZ();
    void mergeMCFileDataSZ();
    void setTotalInfo();
    void repeatT1FileDataSH();
    void mergeT1FileDataSH();
    void setT1TotalInfo();

    // Reading one file of a group ("MC" or "NA" Shenzhen, "t1" or "t5" Shanghai): the reader's
    // result, 0 unreadable or not of the group, -1/-2 an archive with no / several entries,
    // -3 an archive refused as unsafe, 2 / -5 an .xls that cannot be read.
    int readFile(const QString &path, const QString &group);

    // --- results -------------------------------------------------------------------------------
    QString getGenFileName() const { return m_genFileName; }
    QString getCreFileName() const { return m_creFileName; }
    int getGenFileKind() const { return genFileKindCode; }
    QList<QCOM_MCFileItem *> getMergedMCList() const { return mergedMcRows; }
    QList<QCOM_NAFileItem *> getNAList() const { return naRows; }
    QString getAnalyzeDate() const { return isShanghai() ? t1RegisterDate : QString(); }
    QList<QCOM_T1FileItem *> getMergedT1List() const { return mergedT1Rows; }
    QList<QCOM_T5FileItem *> getT5List() const { return t5Rows; }

    // Holder rows below this position of the folded list are kept as they are; from it on only
    // the holders with a credit holding are.
    static constexpr int kPlainRowLimit = 1500;

    // --- state (public for the checks' tests) -----------------------------------------------
    int genFileKindCode = 0;           // 1 MC/NA layouts, 2 MC2/NA2 (the credit file's)
    int ordinaryFileKindCode = 0;      // the same for the ordinary file
    RowList<QCOM_MCFileItem> mcRows;   // every ordinary Shenzhen row, file order
    RowList<QCOM_NAFileItem> naRows;   // every credit Shenzhen row, file order
    QList<QCOM_NAFileItem *> naUnmarkedRows;
    QHash<QString, QCOM_NAFileItem *> markedNaRows;
    QSet<QString> collateralAccounts;
    RowList<QCOM_T1FileItem> t1Rows;   // t1 rows up to and including the "802" row
    QSet<QString> markedT1Keys;
    RowList<QCOM_T5FileItem> t5Rows;   // t5 rows above the "802" row
    QList<QCOM_T5FileItem *> t5UnmarkedRows;
    QHash<QString, QCOM_T5FileItem *> markedT5Rows;
    QString t1StockCode, t1StockName, t1RegisterDate;
    QString t5StockCode, t5StockName, t5RegisterDate;

    QList<QCOM_MCFileItem *> foldedMcRows, mergedMcRows;
    RowList<QCOM_MCFileItem> createdMcRows;
    QList<QCOM_T1FileItem *> foldedT1Rows, mergedT1Rows;
    RowList<QCOM_T1FileItem> createdT1Rows;

    // Summary totals of the ordinary file.
    QString totalShares, totalAccounts, institutionShares, institutionAccounts;
    QString individualShares, individualAccounts, summaryDhhm, summaryYzbm;

private:
    // What run does after the question: reading, data check, fold, merge.
    bool readAndMerge(const QString &ordinaryPath, const QString &creditPath);
    // Shows a message now, or keeps it for the end of run's long work.
    void tell(std::function<void()> message);
    void clearAll();
    void clearShenzhen();
    void clearShanghai();
    // Lets go of every row (what a refused run read), keeping what the checks found.
    void releaseRows();
    int readDbfFile(const QString &path, const QString &group);
    int readExcelFile(const QString &path, const QString &group);
    int readZipFile(const QString &path, const QString &group);
    QString recognise(const QStringList &columns) const;
    // The rows of the open dBASE table (sheet null) or of the sheet's rows after headerRow.
    template <typename Row>
    int readFamily(const QString &family, ExcelSheet *sheet, int headerRow);
    int readRows(const QString &family, const QString &group, ExcelSheet *sheet = nullptr, int headerRow = -1);
    bool fileNaRow(QCOM_NAFileItem *row);
    bool fileT1Row(QCOM_T1FileItem *row);
    bool fileT5Row(QCOM_T5FileItem *row);
    int readBoth(const QString &ordinaryPath, const QString &creditPath, const QString &ordinaryGroup,
                 const QString &creditGroup, const QString &ordinaryLabel, const QString &creditLabel,
                 int ordinaryCode, int creditCode);
    void showCheckError(const QString &code, const QString &arg1, const QString &arg2 = QString());
    // E0055 for the file of `label` ("MC", "t5" ...), with why it cannot be taken after it.
    void showReadError(const QString &label, const QString &why, bool fileMayBeSound = false);
    // Shows the check's message when failed; returns failed.
    bool refuses(bool failed, const char *code, const QString &arg1, const QString &arg2 = QString());
    QString ratioOf(double holding) const;
    void emitProgress(int code);

    int m_market;
    QList<QStringList> m_layouts;      // Shenzhen MC, NA, MC2, NA2; Shanghai t1, t5
    RegisterImporter m_reader;         // the dBASE file and the column tables of the converters
    QString m_readFailure;             // why a file was not read, where the reading says
    bool m_readPrevented = false;      // the file may be sound: it could not be unpacked here
    QString m_genFileName, m_creFileName;
    bool m_holdMessages = false;
    std::vector<std::function<void()>> m_heldMessages;
};
