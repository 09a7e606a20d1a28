#include "import/holderaccountmerge.h"
#include "import/registerimporter_p.h"

#include "DBSrc/dbholderaccountimporthb.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/LongWork.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/RatioText.h"
#include "common/constants.h"
#include "import/excelsheet.h"
#include "import/registerimportflow.h"
#include "import/safezip.h"
#include "platform/files/regularfile.h"
#include "platform/files/tempfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <vector>

using registerimport::usableDate;

namespace {

const QString kMarked = QStringLiteral("# ");  // a Shenzhen holder who also holds through a credit account
const QString kStarred = QStringLiteral("* ");
const QString kSummary = QStringLiteral("802");

QString afterLastSlash(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString suffixOf(const QString &name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.mid(dot + 1);
}

// A holder name as the fold compares it: without the depository's marks.
QString bareName(QString name)
{
    return name.remove(kMarked).remove(kStarred);
}

qint64 wholeCount(const QString &text)
{
    return RegisterImporter::parseCount(text);
}

QString integerSum(const QString &a, const QString &b)
{
    return QString::number(wholeCount(a) + wholeCount(b));
}

QString floatingSum(const QString &a, const QString &b)
{
    return wholeNumberText(parseDecimalText(a) + parseDecimalText(b));
}

// Two register dates are the same day, whatever of the two written forms each uses; texts
// that are no dates must be equal texts.
bool sameRegisterDate(const QString &a, const QString &b)
{
    const QString da = usableDate(a);
    const QString db = usableDate(b);
    if (!da.isEmpty() && !db.isEmpty())
        return da == db;
    return a == b;
}

// The merge works through hundreds of thousands of rows on the main thread: every few thousand
// rows the window is let paint (common/LongWork.h).
void rowDone(int i)
{
    if ((i & 4095) == 4095)
        longwork::letPaint();
}

// Rows in the order of a value worked out once per row (a key put together, a holding read from
// its text), not at every comparison; rows of equal values keep their order.
template <typename Row, typename Value, typename Before>
void sortByValue(QList<Row *> &rows, Value value, Before before)
{
    using Keyed = std::pair<decltype(value(std::declval<Row *>())), Row *>;
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        keyed.emplace_back(value(rows[i]), rows[i]);
        rowDone(i);
    }
    longwork::letPaint();
    std::stable_sort(keyed.begin(), keyed.end(), before);
    longwork::letPaint();
    for (int i = 0; i < rows.size(); ++i)
        rows[i] = keyed[size_t(i)].second;
}

} // namespace

HolderAccountMerge::HolderAccountMerge(int market, const QString &catalogue, const QString &baseDir)
    : m_market(market)
{
    LOG_START("Param:%d", market);
    m_reader.marketCode = market;
    if (!baseDir.isEmpty())
        m_reader.setBaseDir(baseDir);
    m_reader.seams.processEvents = &longwork::letPaint;
    m_reader.readFileFormat(catalogue);
    // Only the layouts of the two files of a merge take part in the recognition, in this order.
    const bool sh = isShanghai();
    const QStringList keys = sh ? QStringList{"/SH_A/T1", "/SH_A/T5"}
                                : QStringList{"/SZ_A/MC", "/SZ_A/NA", "/SZ_A/MC2", "/SZ_A/NA2"};
    const QStringList &all = sh ? LayoutCatalogue::shKeys() : LayoutCatalogue::szKeys();
    const QList<QStringList> &lists = sh ? m_reader.catalogue.shLayouts() : m_reader.catalogue.szLayouts();
    for (const QString &key : keys)
        m_layouts << lists.value(all.indexOf(key));
    LOG_END("%s", "");
}

void HolderAccountMerge::emitProgress(int code)
{
    if (progress)
        progress(code);
}

// --- input check and question ----------------------------------------------------------------

bool HolderAccountMerge::checkInputFile(const QString &ordinaryPath, const QString &creditPath)
{
    LOG_START("Param:%s,%s", ordinaryPath.toUtf8().constData(), creditPath.toUtf8().constData());
    // The files' names in the messages: "MC" for a reading message (E0055), "MC文件" else.
    const QString ordinaryKind = isShanghai() ? QStringLiteral("t1") : QStringLiteral("MC");
    const QString creditKind = isShanghai() ? QStringLiteral("t5") : QStringLiteral("NA/NB/XY");
    const QString ordinaryLabel = ordinaryKind + QStringLiteral("文件");
    const QString creditLabel = creditKind + QStringLiteral("文件");
    const struct
    {
        const QString &path;
        const QString &label;
        const QString &kind;
    } files[] = {{ordinaryPath, ordinaryLabel, ordinaryKind}, {creditPath, creditLabel, creditKind}};
    for (const auto &f : files) {
        if (f.path.isEmpty()) {
            showCheckError(QStringLiteral("E0006"), f.label);
            return false;
        }
    }
    for (const auto &f : files) {
        // A FIFO, a device or a socket is there, but is never opened: reading one could wait
        // for ever.
        if (regularfile::isSpecial(f.path)) {
            showReadError(f.kind, RegisterImporter::notRegularFileText(afterLastSlash(f.path)));
            return false;
        }
        if (!QFileInfo(f.path).isFile()) {
            showCheckError(QStringLiteral("E0054"), f.label);
            return false;
        }
    }
    return true;
}

bool HolderAccountMerge::confirmWithImportedRegisters()
{
    dbHolderAccountImportHB query;
    dbfailure::Kind failure = dbfailure::Kind::None;
    const int imported = query.getImportFilesCount(&failure);
    if (imported < 0) {
        // Whether registers are imported decides the question: unread, nothing goes on.
        PromptRequest box;
        box.icon = PromptIcon::Critical;
        box.code = QStringLiteral("E0113");
        box.text = getMessageText(box.code) + QLatin1Char('\n')
            + dbfailure::userText(failure == dbfailure::Kind::None ? dbfailure::Kind::Other : failure,
                                  g_workDb.databaseName());
        box.parent = dialogParent;
        showMessage(box);
        return false;
    }
    if (imported == 0)
        return true;
    const bool abShares = g_appConfig && g_appConfig->shareStructure == QLatin1String("2");
    return askQuestion(abShares ? QStringLiteral("Q0039") : QStringLiteral("Q0032"), QString(), QString(), true,
                       dialogParent);
}

void HolderAccountMerge::showCheckError(const QString &code, const QString &arg1, const QString &arg2)
{
    LOG_PROCESS("Message:%s,%s,%s", code.toUtf8().constData(), arg1.toUtf8().constData(), arg2.toUtf8().constData());
    QWidget *parent = dialogParent;
    tell([code, arg1, arg2, parent] { showError(code, arg1, arg2, parent); });
}

// --- the whole run -------------------------------------------------------------------------------

bool HolderAccountMerge::run(const QString &ordinaryPath, const QString &creditPath)
{
    LOG_START("Param:%s,%s", ordinaryPath.toUtf8().constData(), creditPath.toUtf8().constData());
    if (!checkInputFile(ordinaryPath, creditPath) || !confirmWithImportedRegisters())
        return false;
    // From here on the reading and merging of two large registers take seconds: a long work
    // (common/LongWork.h), with the busy pointer from its first moment, the window painted at its
    // steps and the user's input kept for its end. A message that refuses the files comes once
    // the work has ended, as a closing message does.
    bool merged = false;
    m_heldMessages.clear();
    {
        const longwork::Scope work;
        m_holdMessages = true;
        const auto stopHolding = qScopeGuard([this] { m_holdMessages = false; });
        merged = readAndMerge(ordinaryPath, creditPath);
    }
    std::vector<std::function<void()>> held;
    held.swap(m_heldMessages);
    for (const std::function<void()> &message : held)
        message();
    LOG_END("Return:%d", merged ? 1 : 0);
    return merged;
}

bool HolderAccountMerge::readAndMerge(const QString &ordinaryPath, const QString &creditPath)
{
    if (isShanghai()) {
        if (readFileDataSH(ordinaryPath, creditPath) != 1 || checkFileDataSH() != 1) {
            releaseRows(); // nothing of files that are not taken is kept
            emitProgress(0);
            return false;
        }
        emitProgress(2);
        repeatT1FileDataSH();
        mergeT1FileDataSH();
        setT1TotalInfo();
        // The credit rows, larger holdings first (equal holdings keep the file order).
        sortByValue(t5Rows, [](const QCOM_T5FileItem *row) { return wholeCount(row->ZQMX); },
                    [](const auto &a, const auto &b) { return a.first > b.first; });
    } else {
        if (readFileDataSZ(ordinaryPath, creditPath) != 1 || checkFileDataSZ() != 1) {
            releaseRows(); // nothing of files that are not taken is kept
            emitProgress(0);
            return false;
        }
        emitProgress(2);
        repeatMCFileDataSZ();
        mergeMCFileDataSZ();
        setTotalInfo();
    }
    return true;
}

void HolderAccountMerge::tell(std::function<void()> message)
{
    if (m_holdMessages)
        m_heldMessages.push_back(std::move(message));
    else
        message();
}

// --- reading ---------------------------------------------------------------------------------------

void HolderAccountMerge::clearShenzhen()
{
    mergedMcRows.clear();
    foldedMcRows.clear();
    createdMcRows.clearRows();
    naUnmarkedRows.clear();
    markedNaRows.clear();
    mcRows.clearRows();
    naRows.clearRows();
}

void HolderAccountMerge::clearShanghai()
{
    mergedT1Rows.clear();
    foldedT1Rows.clear();
    createdT1Rows.clearRows();
    markedT1Keys.clear();
    t5UnmarkedRows.clear();
    markedT5Rows.clear();
    t1Rows.clearRows();
    t5Rows.clearRows();
}

void HolderAccountMerge::releaseRows()
{
    clearShenzhen();
    clearShanghai();
    collateralAccounts.clear();
}

void HolderAccountMerge::clearAll()
{
    releaseRows();
    // The code, name and date of a register belong to the files of this attempt only.
    t1StockCode.clear();
    t1StockName.clear();
    t1RegisterDate.clear();
    t5StockCode.clear();
    t5StockName.clear();
    t5RegisterDate.clear();
    genFileKindCode = 0;
    ordinaryFileKindCode = 0;
    for (QString *s : {&totalShares, &totalAccounts, &institutionShares, &institutionAccounts, &individualShares,
                       &individualAccounts, &summaryDhhm, &summaryYzbm})
        s->clear();
    m_genFileName.clear();
    m_creFileName.clear();
}

int HolderAccountMerge::readFileDataSZ(const QString &ordinaryPath, const QString &creditPath)
{
    LOG_START("%s", "");
    const int r = readBoth(ordinaryPath, creditPath, RegisterKind::MC, RegisterKind::NA, QStringLiteral("MC"),
                           QStringLiteral("NA/NB/XY"), 13, 14);
    if (r != 1)
        return 0;
    // An MC register merged with an NA2 one (or MC2 with NA) would be stored by the writer of the
    // other layout; the pair is refused.
    if (ordinaryFileKindCode != genFileKindCode) {
        showCheckError(QStringLiteral("E0055"), QStringLiteral("NA/NB/XY"));
        return 0;
    }
    return 1;
}

int HolderAccountMerge::readFileDataSH(const QString &ordinaryPath, const QString &creditPath)
{
    LOG_START("%s", "");
    return readBoth(ordinaryPath, creditPath, RegisterKind::T1, RegisterKind::T5, QStringLiteral("t1"),
                    QStringLiteral("t5"), 11, 12);
}

int HolderAccountMerge::readBoth(const QString &ordinaryPath, const QString &creditPath, const QString &ordinaryGroup,
                                 const QString &creditGroup, const QString &ordinaryLabel, const QString &creditLabel,
                                 int ordinaryCode, int creditCode)
{
    clearAll();
    const struct
    {
        const QString &path;
        const QString &group;
        const QString &label;
        int code;
    } files[] = {{ordinaryPath, ordinaryGroup, ordinaryLabel, ordinaryCode},
                 {creditPath, creditGroup, creditLabel, creditCode}};
    for (const auto &f : files) {
        emitProgress(f.code);
        const int r = readFile(f.path, f.group);
        if (r == 1)
            continue;
        QString why;
        if (r == -1)
            why = getMessageText(QStringLiteral("E0026"));
        else if (r == -2)
            why = getMessageText(QStringLiteral("E0027"));
        else if (!m_readFailure.isEmpty())
            why = m_readFailure;
        else if (m_reader.refusal != RegisterImporter::Refusal::None)
            why = RegisterImporter::refusalText(m_reader.refusal)
                  + (m_reader.refusalDetail.isEmpty() ? QString() : QStringLiteral("：") + m_reader.refusalDetail);
        LOG_PROCESS("Read:%s,%d", f.label.toUtf8().constData(), r);
        showReadError(f.label, why, m_readPrevented || RegisterImporter::fileMayBeSound(m_reader.refusal));
        return 0;
    }
    m_genFileName = afterLastSlash(ordinaryPath);
    m_creFileName = afterLastSlash(creditPath);
    return 1;
}

int HolderAccountMerge::readFile(const QString &path, const QString &group)
{
    LOG_START("Param:%s,%s", path.toUtf8().constData(), group.toUtf8().constData());
    const QString suffix = suffixOf(afterLastSlash(path));
    const QString upper = suffix.toUpper();
    int r = 0;
    m_reader.refusal = RegisterImporter::Refusal::None;
    m_reader.refusalDetail.clear();
    m_reader.fileName = afterLastSlash(path);
    m_readFailure.clear();
    m_readPrevented = false;
    try {
        if (upper == QLatin1String("XLS") || upper == QLatin1String("XLSX"))
            r = readExcelFile(path, group);
        else if (upper == QLatin1String("ZIP"))
            r = readZipFile(path, group);
        else if (RegisterImportFlow::isDbfSuffix(suffix))
            r = readDbfFile(path, group);
    } catch (const std::bad_alloc &) {
        // Memory ran out all the same: the file is not read, the program goes on.
        m_reader.closeDbfFile();
        releaseRows();
        r = 0;
        m_readFailure = QStringLiteral("内存不足，名册“%1”未能读取。请关闭其他程序后重试。").arg(afterLastSlash(path));
        m_readPrevented = true; // the machine's memory, not the file
        LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "OutOfMemory:%s", path.toUtf8().constData());
    }
    LOG_END("Return:%d", r);
    return r;
}

int HolderAccountMerge::readZipFile(const QString &path, const QString &group)
{
    // A private extraction folder that goes away with everything in it, whatever happens (and
    // with the next run's start when this one is killed).
    std::unique_ptr<TempFolder> temp;
    QStringList files;
    QString why;
    const SafeZip::Result extracted = SafeZip::extractIntoTemporaryFolder(path, &temp, &files, &why);
    if (extracted == SafeZip::Result::Refused) {
        m_readFailure = QStringLiteral("压缩文件不安全：") + why;
        return -3;
    }
    if (extracted != SafeZip::Result::Ok) {
        m_readFailure = QStringLiteral("压缩文件“%1”无法解压：").arg(afterLastSlash(path)) + why;
        // A password, a compression method or a full temporary folder: the file may be sound.
        m_readPrevented = extracted == SafeZip::Result::Unsupported || extracted == SafeZip::Result::NoSpace;
        return 0;
    }
    if (files.isEmpty())
        return -1;
    if (files.size() > 1)
        return -2;
    const QString entry = files.first();
    const QString upper = suffixOf(afterLastSlash(entry)).toUpper();
    if (upper == QLatin1String("ZIP"))
        return 0; // no archive inside an archive
    return readFile(entry, group);
}

int HolderAccountMerge::readDbfFile(const QString &path, const QString &group)
{
    m_reader.filePath = path;
    const DbfReader::Result opened = m_reader.openDbfFile();
    if (opened != DbfReader::Ok) {
        m_readFailure = RegisterImportFlow::dbfFailure(opened, m_reader.fileName);
        return 0;
    }
    const int r = readRows(recognise(m_reader.registerFile.fieldNames()), group);
    m_reader.closeDbfFile();
    return r;
}

int HolderAccountMerge::readExcelFile(const QString &path, const QString &group)
{
    // The sheet as a stream of rows, as the single import reads it.
    return m_reader.readWorkbook(path, [this, &group](ExcelSheet &rows) {
        // The header row opens with the first column name of the registers of either market.
        for (int h = 0; rows.has(h); ++h) {
            const QString first = RegisterImporter::excelCellText(rows.cell(h, 0));
            if (first != QLatin1String("XH") && first != QLatin1String("SJLX"))
                continue;
            rows.keep(h);
            QStringList header;
            for (int c = 0; c < rows.width(h); ++c) {
                QString text = RegisterImporter::excelCellText(rows.cell(h, c));
                text.remove(QLatin1Char('\n'));
                if (!text.isEmpty())
                    header << text;
            }
            return readRows(recognise(header), group, &rows, h);
        }
        return 0;
    });
}

QString HolderAccountMerge::recognise(const QStringList &columns) const
{
    static const QStringList sz = {RegisterKind::MC, RegisterKind::NA, RegisterKind::MC2, RegisterKind::NA2};
    static const QStringList sh = {RegisterKind::T1, RegisterKind::T5};
    const int i = LayoutCatalogue::firstMatch(m_layouts, columns);
    return (isShanghai() ? sh : sz).value(i);
}

int HolderAccountMerge::readRows(const QString &family, const QString &group, ExcelSheet *sheet, int headerRow)
{
    LOG_PROCESS("Kind:%s", family.toUtf8().constData());
    using namespace RegisterKind;
    const bool sh = isShanghai();
    if (!sh && (family == MC || family == MC2) && group == MC) {
        ordinaryFileKindCode = genFileKindCode = family == MC ? 1 : 2;
        return readFamily<QCOM_MCFileItem>(family, sheet, headerRow);
    }
    if (!sh && (family == NA || family == NA2) && group == NA) {
        genFileKindCode = family == NA ? 1 : 2;
        return readFamily<QCOM_NAFileItem>(family, sheet, headerRow);
    }
    if (sh && family == T1 && group == T1)
        return readFamily<QCOM_T1FileItem>(family, sheet, headerRow);
    if (sh && family == T5 && group == T5)
        return readFamily<QCOM_T5FileItem>(family, sheet, headerRow);
    return 0;
}

template <typename Row>
int HolderAccountMerge::readFamily(const QString &family, ExcelSheet *sheet, int headerRow)
{
    RowList<Row> *out = nullptr;
    std::function<bool(Row *)> file;
    if constexpr (std::is_same<Row, QCOM_MCFileItem>::value) {
        mergedMcRows.clear();
        foldedMcRows.clear();
        createdMcRows.clearRows();
        mcRows.clearRows();
        out = &mcRows;
    } else if constexpr (std::is_same<Row, QCOM_NAFileItem>::value) {
        naUnmarkedRows.clear();
        markedNaRows.clear();
        collateralAccounts.clear();
        naRows.clearRows();
        out = &naRows;
        file = [this](QCOM_NAFileItem *row) { return fileNaRow(row); };
    } else if constexpr (std::is_same<Row, QCOM_T1FileItem>::value) {
        mergedT1Rows.clear();
        foldedT1Rows.clear();
        createdT1Rows.clearRows();
        markedT1Keys.clear();
        t1Rows.clearRows();
        t1StockCode.clear();
        t1StockName.clear();
        t1RegisterDate.clear();
        out = &t1Rows;
        file = [this](QCOM_T1FileItem *row) { return fileT1Row(row); };
    } else {
        t5UnmarkedRows.clear();
        markedT5Rows.clear();
        collateralAccounts.clear();
        t5Rows.clearRows();
        t5StockCode.clear();
        t5StockName.clear();
        t5RegisterDate.clear();
        out = &t5Rows;
        file = [this](QCOM_T5FileItem *row) { return fileT5Row(row); };
    }
    const bool known = sheet ? m_reader.readWholeExcel<Row>(family, *sheet, headerRow, *out, file)
                             : m_reader.readWholeDbf<Row>(family, *out, file);
    LOG_PROCESS("Rows:%d", int(out->size()));
    return known ? 1 : 0;
}

bool HolderAccountMerge::fileNaRow(QCOM_NAFileItem *row)
{
    // The summary record carries the register's totals, not a holder.
    if (row->XH.trimmed() == QLatin1String("0"))
        return true;
    collateralAccounts.insert(row->QSXYZH);
    if (row->TZZXYZHMC.startsWith(kMarked)) {
        row->TZZXYZHMC.remove(kMarked);
        const QString key = row->TZZZJHM + row->TZZXYZHMC;
        if (!markedNaRows.contains(key))
            markedNaRows.insert(key, row);
    } else {
        naUnmarkedRows.append(row);
    }
    return true;
}

bool HolderAccountMerge::fileT1Row(QCOM_T1FileItem *row)
{
    row->QYDJR = usableDate(row->QYDJR);
    if (t1StockCode.isEmpty())
        t1StockCode = row->ZQDM;
    if (t1StockName.isEmpty())
        t1StockName = row->ZQJC;
    if (t1RegisterDate.isEmpty())
        t1RegisterDate = row->QYDJR;
    if (row->BZ.startsWith(QLatin1Char('#')))
        markedT1Keys.insert(row->ZJHM + row->CYRMC);
    return !row->SJLX.contains(kSummary); // the summary row is the last one kept
}

bool HolderAccountMerge::fileT5Row(QCOM_T5FileItem *row)
{
    row->QYDJR = usableDate(row->QYDJR);
    if (t5StockCode.isEmpty())
        t5StockCode = row->ZQDM;
    if (t5StockName.isEmpty())
        t5StockName = row->ZQJC;
    if (t5RegisterDate.isEmpty())
        t5RegisterDate = row->QYDJR;
    if (row->SJLX.contains(kSummary)) {
        t5Rows.removeRow(t5Rows.size() - 1); // not a holder
        return false;
    }
    collateralAccounts.insert(row->ZQZJDBZH);
    const QString key = row->ZJHM + row->TZZQDBZHMC;
    if (markedT1Keys.contains(key)) {
        if (!markedT5Rows.contains(key))
            markedT5Rows.insert(key, row);
    } else {
        t5UnmarkedRows.append(row);
    }
    return true;
}

// --- data checks -----------------------------------------------------------------------------------

void HolderAccountMerge::showReadError(const QString &label, const QString &why, bool fileMayBeSound)
{
    PromptRequest box;
    box.icon = PromptIcon::Critical;
    // A file kept from being read (a password, a compression method, no room to unpack it)
    // is not blamed: E0113, with why after it, names the file.
    box.code = fileMayBeSound ? QStringLiteral("E0113") : QStringLiteral("E0055");
    box.arg1 = fileMayBeSound ? QString() : label;
    box.text = getMessageText(box.code, box.arg1);
    if (!why.isEmpty())
        box.text += QLatin1Char('\n') + why;
    box.parent = dialogParent;
    LOG_PROCESS("Message:E0055,%s,%s", label.toUtf8().constData(), why.toUtf8().constData());
    tell([box] { showMessage(box); });
}

bool HolderAccountMerge::refuses(bool failed, const char *code, const QString &arg1, const QString &arg2)
{
    if (failed)
        showCheckError(QString::fromLatin1(code), arg1, arg2);
    return failed;
}

int HolderAccountMerge::checkFileDataSZ()
{
    LOG_START("Param:%d", genFileKindCode);
    if (genFileKindCode != 1 && genFileKindCode != 2)
        return 1;
    const QString mc = QStringLiteral("MC");
    const QString na = QStringLiteral("NA/NB/XY");
    auto xh = [](const auto *row) { return row->XH.trimmed(); };
    // The "0" record with the register date: MC ends with it and the "-1" record, MC2 opens
    // with it. NA and NA2 open with theirs; NA2 keeps the date in its address column.
    const int n = mcRows.size();
    const QCOM_MCFileItem *summary = nullptr;
    if (genFileKindCode == 1 && n >= 2 && xh(mcRows.last()) == QLatin1String("-1"))
        summary = mcRows[n - 2];
    else if (genFileKindCode == 2 && n >= 1)
        summary = mcRows.first();
    if (refuses(mcRows.isEmpty(), "E0056", mc) ||
        refuses(!summary || xh(summary) != QLatin1String("0"), "E0057", mc) ||
        refuses(naRows.isEmpty(), "E0056", na) || refuses(xh(naRows.first()) != QLatin1String("0"), "E0057", na) ||
        refuses(!sameRegisterDate(summary->DHHM,
                                  genFileKindCode == 1 ? naRows.first()->TZZDHHM : naRows.first()->TZZTXDZ),
                "E0058", mc, na))
        return 0;
    // The merge dates the summary records it rebuilds from the "-1" record: one dated apart from
    // the "0" record leaves the register's date unclear (as the single import refuses it).
    const QString closingDate = mcRows.last()->DHHM.trimmed();
    if (genFileKindCode == 1 && !closingDate.isEmpty() && !sameRegisterDate(closingDate, summary->DHHM)) {
        showReadError(mc, QStringLiteral("“%1”中序号为-1的汇总行日期“%2”与名册日期“%3”不一致")
                              .arg(m_genFileName, closingDate, summary->DHHM.trimmed()));
        return 0;
    }
    return 1;
}

int HolderAccountMerge::checkFileDataSH()
{
    LOG_START("%s", "");
    if (refuses(t1Rows.isEmpty(), "E0056", QStringLiteral("t1")) ||
        refuses(t5Rows.isEmpty(), "E0056", QStringLiteral("t5")) ||
        refuses(t1RegisterDate != t5RegisterDate, "E0058", QStringLiteral("t1"), QStringLiteral("t5")))
        return 0;
    return 1;
}

// --- folding and merging ---------------------------------------------------------------------------

namespace {

// The fold of both markets: the holder rows sorted so that the rows of one holder (same key)
// stand together; the first row of a holder is kept, every further one is folded into it.
// The kept rows come back by holding, larger first.
template <typename Row, typename Key, typename Fold, typename Count>
QList<Row *> foldHolders(QList<Row *> rows, Key key, Fold fold, QString Row::*holding, Count count)
{
    sortByValue(rows, key, [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<Row *> kept;
    QString keptKey;
    for (int i = 0; i < rows.size(); ++i) {
        Row *row = rows[i];
        QString k = key(row);
        if (kept.isEmpty() || k != keptKey) {
            kept.append(row);
            keptKey = std::move(k);
        } else {
            fold(kept.last(), row);
        }
        rowDone(i);
    }
    sortByValue(kept, [&count, holding](const Row *row) { return count(row->*holding); },
                [](const auto &a, const auto &b) { return a.first > b.first; });
    return kept;
}

// The merge walk of both markets over the folded rows, largest holding first. A marked
// holder takes its credit row's holding (takeCredit, found by creditOf); a marked holder
// without one, and every unmarked holder that is not a collateral account, stays as it is
// (takeCredit with no credit row) while it stands among the first kPlainRowLimit rows.
template <typename Row, typename Credit, typename Marked, typename CreditOf, typename Take>
QList<Row *> mergeHolders(const QList<Row *> &folded, Marked marked, CreditOf creditOf,
                          QString Row::*account, const QSet<QString> &collateral, Take takeCredit)
{
    QList<Row *> merged;
    for (int pos = 0; pos < folded.size(); ++pos) {
        rowDone(pos);
        Row *row = folded[pos];
        const bool plainRange = pos < HolderAccountMerge::kPlainRowLimit;
        if (marked(row)) {
            if (const Credit *credit = creditOf(row)) {
                takeCredit(row, credit);
                merged.append(row);
                continue;
            }
        } else if (collateral.contains(row->*account)) {
            continue;
        }
        if (plainRange) {
            takeCredit(row, nullptr);
            merged.append(row);
        }
    }
    return merged;
}

// Merged rows by merged holding, larger first; equal holdings by securities account, then by
// credit account descending (so credit-only holders, without an account, come first).
template <typename Row, typename Count>
void sortMerged(QList<Row *> &rows, Count count, QString Row::*account)
{
    sortByValue(rows, [&count](const Row *row) { return count(row->totalCount); },
                [account](const auto &x, const auto &y) {
                    if (x.first != y.first)
                        return x.first > y.first;
                    const Row *a = x.second, *b = y.second;
                    if (a->*account != b->*account)
                        return a->*account < b->*account;
                    return a->creditAccount > b->creditAccount;
                });
}

} // namespace

QString HolderAccountMerge::ratioOf(double holding) const
{
    return ratioText(holding, parseDecimalText(totalShares), QStringLiteral("0.00"));
}

void HolderAccountMerge::repeatMCFileDataSZ()
{
    LOG_START("%s", "");
    // The summary records first, so that every ratio below has its total.
    QString zeroRowDhhm;
    QList<QCOM_MCFileItem *> holders;
    for (int i = 0; i < mcRows.size(); ++i) {
        rowDone(i);
        QCOM_MCFileItem *row = mcRows[i];
        const QString xh = row->XH.trimmed();
        if (genFileKindCode == 1 && xh == QLatin1String("-1")) {
            institutionShares = row->CGSL;
            institutionAccounts = row->DJGS;
            summaryDhhm = row->DHHM;
        } else if (genFileKindCode == 1 && xh == QLatin1String("0")) {
            totalShares = row->CGSL;
            totalAccounts = row->DJGS;
            summaryYzbm = row->YZBM;
            zeroRowDhhm = row->DHHM;
        } else if (genFileKindCode == 2 && xh == QLatin1String("0")) {
            totalShares = row->CGSL;
            totalAccounts = row->YMTH;
            institutionShares = row->DJGS;
            institutionAccounts = row->ZQZH;
            summaryDhhm = row->DHHM;
            summaryYzbm = row->YZBM;
        } else {
            holders.append(row);
        }
    }
    // The register date stands in the "0" record; the "-1" record's copy is used when it has one.
    if (summaryDhhm.isEmpty())
        summaryDhhm = zeroRowDhhm;
    // One holder: the same ID number and name (marks aside).
    foldedMcRows = foldHolders(
        holders, [](const QCOM_MCFileItem *r) { return r->ZJHM + QChar(0x1F) + bareName(r->GDMC); },
        [this](QCOM_MCFileItem *kept, const QCOM_MCFileItem *row) {
            if (!kept->GDMC.startsWith(kMarked) && row->GDMC.startsWith(kMarked))
                kept->GDMC = row->GDMC;
            kept->CGSL = genFileKindCode == 2 ? floatingSum(kept->CGSL, row->CGSL) : integerSum(kept->CGSL, row->CGSL);
            kept->CGBL = ratioOf(parseDecimalText(kept->CGSL));
            kept->ZQZH = kept->ZQZH + QLatin1Char('/') + row->ZQZH;
        },
        &QCOM_MCFileItem::CGSL, parseDecimalText);
    for (int i = 0; i < foldedMcRows.size(); ++i) {
        foldedMcRows[i]->GDMC.remove(kStarred);
        rowDone(i);
    }
    LOG_END("Return:%d", int(foldedMcRows.size()));
}

void HolderAccountMerge::mergeMCFileDataSZ()
{
    LOG_START("%s", "");
    createdMcRows.clearRows();
    mergedMcRows = mergeHolders<QCOM_MCFileItem, QCOM_NAFileItem>(
        foldedMcRows,
        [](QCOM_MCFileItem *row) {
            if (!row->GDMC.startsWith(kMarked))
                return false;
            row->GDMC.remove(kMarked); // the name as the credit register keys it
            return true;
        },
        [this](const QCOM_MCFileItem *row) { return markedNaRows.value(row->ZJHM + row->GDMC); },
        &QCOM_MCFileItem::ZQZH, collateralAccounts, [this](QCOM_MCFileItem *row, const QCOM_NAFileItem *credit) {
            if (!credit) {
                row->totalCount = row->CGSL;
                row->totalRatio = row->CGBL;
                row->creditAccount = QString();
                row->creditHoldingCount = QStringLiteral("0");
                return;
            }
            row->totalCount = floatingSum(row->CGSL, credit->TZZCGSL);
            row->totalRatio = ratioOf(parseDecimalText(row->totalCount));
            row->creditHoldingCount = credit->TZZCGSL;
            row->creditAccount = credit->TZZXYZH;
        });
    // Holders who hold through a credit account only.
    for (int i = 0; i < naUnmarkedRows.size(); ++i) {
        rowDone(i);
        const QCOM_NAFileItem *credit = naUnmarkedRows[i];
        auto *row = new QCOM_MCFileItem;
        createdMcRows.append(row);
        row->XH = QString::number(mergedMcRows.size());
        row->GDMC = credit->TZZXYZHMC;
        row->ZJHM = credit->TZZZJHM;
        row->CGSL = row->DJGS = row->DCZGS = QStringLiteral("0");
        row->CGBL = QStringLiteral("0.00");
        row->TXDZ = credit->TZZTXDZ;
        row->DHHM = credit->TZZDHHM;
        row->YZBM = credit->TZZYZBM;
        row->creditAccount = credit->TZZXYZH;
        row->creditHoldingCount = credit->TZZCGSL;
        row->totalCount = credit->TZZCGSL;
        row->totalRatio = credit->TZZCGBL.isEmpty() ? ratioOf(parseDecimalText(credit->TZZCGSL)) : credit->TZZCGBL;
        mergedMcRows.append(row);
    }
    sortMerged(mergedMcRows, parseDecimalText, &QCOM_MCFileItem::ZQZH);
    LOG_END("Return:%d", int(mergedMcRows.size()));
}

void HolderAccountMerge::setTotalInfo()
{
    LOG_START("Param:%d", genFileKindCode);
    auto summaryRow = [this](const char *xh, const char *name) {
        auto *row = new QCOM_MCFileItem;
        createdMcRows.append(row);
        row->XH = QString::fromLatin1(xh);
        row->GDMC = QString::fromUtf8(name);
        row->DHHM = summaryDhhm;
        row->YZBM = summaryYzbm;
        mergedMcRows.append(row);
        return row;
    };
    if (genFileKindCode == 1) {
        QCOM_MCFileItem *total = summaryRow("0", "总股数、总户数");
        total->CGSL = totalShares;
        total->DJGS = totalAccounts;
        QCOM_MCFileItem *institutions = summaryRow("-1", "机构总股数、机构总户数");
        institutions->CGSL = institutionShares;
        institutions->DJGS = institutionAccounts;
    } else if (genFileKindCode == 2) {
        QCOM_MCFileItem *total = summaryRow("0", "总股数、总户数");
        total->CGSL = totalShares;
        total->YMTH = totalAccounts;
        total->DJGS = institutionShares;
        total->ZQZH = institutionAccounts;
    }
}

void HolderAccountMerge::repeatT1FileDataSH()
{
    LOG_START("%s", "");
    QList<QCOM_T1FileItem *> holders;
    for (int i = 0; i < t1Rows.size(); ++i) {
        rowDone(i);
        QCOM_T1FileItem *row = t1Rows[i];
        if (row->SJLX.contains(kSummary)) {
            totalShares = row->ZQZSL;
            individualShares = row->QZGRCYHJ;
            institutionShares = row->JGCYHJ;
            totalAccounts = row->ZHS;
            individualAccounts = row->QZGRHSHJ;
            institutionAccounts = row->JGHSHJ;
        } else {
            holders.append(row);
        }
    }
    foldedT1Rows = foldHolders(
        holders, [](const QCOM_T1FileItem *r) { return r->ZJHM + QChar(0x1F) + r->CYRMC; },
        [this](QCOM_T1FileItem *kept, const QCOM_T1FileItem *row) {
            if (!kept->BZ.startsWith(QLatin1Char('#')) && row->BZ.startsWith(QLatin1Char('#')))
                kept->BZ = row->BZ;
            kept->CYSL = integerSum(kept->CYSL, row->CYSL);
            kept->CYBL = ratioOf(double(wholeCount(kept->CYSL)));
            kept->ZQZHHM = kept->ZQZHHM + QLatin1Char('/') + row->ZQZHHM;
        },
        &QCOM_T1FileItem::CYSL, wholeCount);
    LOG_END("Return:%d", int(foldedT1Rows.size()));
}

void HolderAccountMerge::mergeT1FileDataSH()
{
    LOG_START("%s", "");
    createdT1Rows.clearRows();
    mergedT1Rows = mergeHolders<QCOM_T1FileItem, QCOM_T5FileItem>(
        foldedT1Rows, [](const QCOM_T1FileItem *row) { return row->BZ.startsWith(QLatin1Char('#')); },
        [this](const QCOM_T1FileItem *row) { return markedT5Rows.value(row->ZJHM + row->CYRMC); },
        &QCOM_T1FileItem::ZQZHHM, collateralAccounts, [this](QCOM_T1FileItem *row, const QCOM_T5FileItem *credit) {
            if (!credit) {
                row->totalCount = row->CYSL;
                row->totalRatio = row->CYBL;
                row->creditAccount = QString();
                row->creditHoldingCount = QStringLiteral("0");
                return;
            }
            const qint64 sum = wholeCount(row->CYSL) + wholeCount(credit->ZQMX);
            row->totalCount = QString::number(sum);
            row->totalRatio = ratioOf(double(sum));
            row->creditHoldingCount = credit->ZQMX;
            row->creditAccount = credit->TZZQDBZH;
        });
    for (int i = 0; i < t5UnmarkedRows.size(); ++i) {
        rowDone(i);
        const QCOM_T5FileItem *credit = t5UnmarkedRows[i];
        auto *row = new QCOM_T1FileItem;
        createdT1Rows.append(row);
        row->SJLX = QStringLiteral("801");
        row->XH = QString::number(mergedT1Rows.size());
        row->ZQDM = credit->ZQDM;
        row->ZQJC = credit->ZQJC;
        row->QYDJR = credit->QYDJR;
        row->CYRMC = credit->TZZQDBZHMC;
        row->ZJHM = credit->ZJHM;
        row->ZQLB = credit->ZQLB;
        row->LTLX = credit->LTLX;
        row->QYLB = credit->QYLB;
        row->GPNF = credit->GPNF;
        row->CYRLB = credit->TZZLB;
        row->CYSL = QStringLiteral("0");
        row->CYBL = QStringLiteral("0.00");
        row->TXDZ = credit->TXDZ;
        row->GLGXSFQR = QStringLiteral("是");
        row->creditAccount = credit->TZZQDBZH;
        row->creditHoldingCount = credit->ZQMX;
        row->totalCount = credit->ZQMX;
        row->totalRatio = ratioOf(double(wholeCount(credit->ZQMX)));
        mergedT1Rows.append(row);
    }
    sortMerged(mergedT1Rows, wholeCount, &QCOM_T1FileItem::ZQZHHM);
    LOG_END("Return:%d", int(mergedT1Rows.size()));
}

void HolderAccountMerge::setT1TotalInfo()
{
    LOG_START("%s", "");
    auto *row = new QCOM_T1FileItem;
    createdT1Rows.append(row);
    row->SJLX = kSummary;
    row->XH = QString::number(mergedT1Rows.size());
    row->ZQDM = t1StockCode;
    row->ZQJC = t1StockName;
    row->QYDJR = t1RegisterDate;
    row->ZQZSL = totalShares;
    row->QZGRCYHJ = individualShares;
    row->JGCYHJ = institutionShares;
    row->ZHS = totalAccounts;
    row->QZGRHSHJ = individualAccounts;
    row->JGHSHJ = institutionAccounts;
    mergedT1Rows.append(row);
}
