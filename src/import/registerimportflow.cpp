#include "import/registerimportflow.h"

#include "DBSrc/dbholderdatamanage.h"
#include "DBSrc/sqlitestatement.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/LongWork.h"
#include "common/Messages.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "import/registerbounds.h"
#include "import/safezip.h"
#include "platform/files/regularfile.h"
#include "platform/files/tempfolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTextCodec>
#include <sqlite3.h>

#include "import/registerimportstorage.h"
#include "import/registerwriters.h"

namespace {

// The head of the box of a file the company database or the machine could not take: the
// register is not blamed, and what was stored before stays.
const char kNotImportedCode[] = "E0113";

QString suffixOf(const QString &path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? path : path.mid(dot + 1);
}

QString afterLastSlash(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

RegisterImportFlow::RegisterImportFlow(QObject *parent)
    : QObject(parent)
    , m_progress([] { return QDateTime::currentMSecsSinceEpoch(); }, [this](int value) { emit progressValue(value); })
{
    connectSeams();
}

RegisterImportFlow::~RegisterImportFlow() = default;

int RegisterImportFlow::marketFromPlate(const QString &plate)
{
    if (plate == QLatin1String("00"))
        return 0;
    if (plate == QLatin1String("01"))
        return 3;
    if (plate == QLatin1String("02"))
        return 2;
    if (plate == QLatin1String("04"))
        return 4;
    return -1;
}

void RegisterImportFlow::loadContext()
{
    if (!g_appConfig)
        return;
    stockCode = g_appConfig->currentStockCode;
    companyName = g_appConfig->currentStockName;
    submitterName = g_appConfig->personName;
    marketCode = marketFromPlate(g_appConfig->belongsPlate);
    importer.marketCode = marketCode;
    importer.shareStructure = g_appConfig->shareStructure;
    importer.currentStockCode = g_appConfig->currentStockCode;
    importer.aShareCode = g_appConfig->aShareCode;
    importer.readFileFormat(LAYOUT_CATALOGUE_PATH);
}

void RegisterImportFlow::connectSeams()
{
    RegisterImportSeams &s = importer.seams;
    s.askQuestion = [this](const QString &text) {
        PromptRequest r;
        r.icon = PromptIcon::Question;
        r.text = text;
        r.withCancel = true;
        r.cancelIsDefault = true;
        r.parent = dialogParent;
        return showMessage(r) == PROMPT_OK;
    };
    s.messageText = [](const QString &code, const QString &a, const QString &b) { return getMessageText(code, a, b); };
    // The converter's range counts the rows it hands to the writer; the bar covers the whole
    // import (ImportProgress).
    s.progressRange = [this](int lo, int hi) { m_writeRows = qMax(0, hi - lo); };
    s.recordRead = [this](quint32 record) { m_progress.reading(record, importer.registerFile.recordCount()); };
    s.processEvents = &longwork::letPaint;
    connectStorageQueries(s, [this](dbfailure::Kind kind, const QString &) {
        m_storeFailure = dbfailure::firstKnown(m_storeFailure, kind);
    });
    RegisterWriterSetup setup;
    setup.context = [this] {
        QCOM_ImportFileInfo info;
        info.fileName = importer.fileName;
        info.stockCode = stockCode;
        info.stockName = companyName;
        info.submitterName = submitterName;
        dbHolderDataManage query;
        info.managerList = query.getManagerInfoList();
        return info;
    };
    setup.progress = [this](int row) { m_progress.writing(row, m_writeRows); };
    setup.finishing = [this] { m_progress.finishing(); };
    // Statements that failed have been logged by the writer; the user hears why a register was
    // refused for what it holds.
    setup.refused = [this](const QString &why) { lastFailure = QStringLiteral("“%1”").arg(importer.fileName) + why; };
    // A statement that failed for a cause the user can act on (another program holds the
    // database, the disk is full, ...) is reported as that cause; any other failure as before.
    setup.failed = [this](const QString &, dbfailure::Kind kind) {
        if (kind != dbfailure::Kind::None && kind != dbfailure::Kind::Other)
            m_storeFailure = dbfailure::firstKnown(m_storeFailure, kind);
    };
    // The converter's own rows go once written; the rows a merge lends stay the merge's.
    setup.releaseRows = true;
    setup.mayReleaseRows = [this] { return !m_storingLentRows; };
    connectRegisterWriters(s, setup);
}

bool RegisterImportFlow::isDbfSuffix(const QString &suffix)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9|a-c][0-3][0-9]$"));
    return suffix.toUpper() == QLatin1String("DBF") || pattern.match(suffix).hasMatch();
}

QString RegisterImportFlow::progressText(const QString &fileName, const QString &mark)
{
    const QString shortName = fileName.size() <= 20 ? fileName : fileName.left(20) + QStringLiteral("...");
    return QStringLiteral("正在处理“") + shortName + mark + QStringLiteral("”文件");
}

QPair<QString, QString> RegisterImportFlow::failureMessage(int code, const QString &fileName)
{
    switch (code) {
    case ZipEmpty:
        return {getMessageText(QStringLiteral("I0002")) + QLatin1Char('\n') + getMessageText(QStringLiteral("E0026")),
                QStringLiteral("I0002")};
    case ZipSeveral:
        return {getMessageText(QStringLiteral("I0002")) + QLatin1Char('\n') + getMessageText(QStringLiteral("E0027")),
                QStringLiteral("I0002")};
    case XlsNotConverted:
        return {getMessageText(QStringLiteral("E0064"), fileName), QStringLiteral("E0064")};
    case ReadPrevented:
        return {getMessageText(QStringLiteral("E0113")), QStringLiteral("E0113")};
    default:
        return {getMessageText(QStringLiteral("I0002")), QStringLiteral("I0002")};
    }
}

void RegisterImportFlow::on_btnImportFile_clicked()
{
    LOG_START("%s", "");
    dbHolderDataManage store;
    importFolder = store.getFileUrl();
    const QString start = dialogStartFolder(importFolder);
    const QStringList paths = promptOpenFileNames(
        dialogParent, QStringLiteral("请选择导入的文件..."), start,
        QStringLiteral("所有文件(*.*);;数据库文件(*.dbf);;压缩文件(*.zip);;Excel 工作薄(*.xlsx);;Excel 97-2003 工作薄(*.xls)"));
    importPaths(paths);
    LOG_END("%s", "");
}

void RegisterImportFlow::importPaths(const QStringList &paths)
{
    importer.askBeforeReplace = true;
    if (paths.isEmpty() || running)
        return;
    if (paths.size() == 1) {
        importSingle(paths.first());
        return;
    }
    const bool abShares = g_appConfig && g_appConfig->shareStructure == QLatin1String("2");
    if (!askQuestion(abShares ? QStringLiteral("Q0038") : QStringLiteral("Q0023"), QString(), QString(), true,
                     dialogParent))
        return;
    importer.askBeforeReplace = false;
    importSeveral(paths);
}

void RegisterImportFlow::rememberFolder(const QString &path)
{
    const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
    importFolder = folder;
    // While another program holds the database this fails at once (a remembered folder waits
    // for no lock), and the folder is only kept for this run.
    dbHolderDataManage store;
    if (!store.updateFileUrl(folder))
        LOG_PROCESS("FolderNotRemembered:%s", folder.toUtf8().constData());
}

void RegisterImportFlow::restartProgress()
{
    m_writeRows = 0;
    emit progressRange(0, ImportProgress::kRange);
    m_progress.start();
}

void RegisterImportFlow::announce(const QString &path)
{
    importer.filePath = path;
    importer.fileName = afterLastSlash(path);
    emit fileAnnounced(progressText(importer.fileName));
    restartProgress();
}

int RegisterImportFlow::importSingle(const QString &path)
{
    running = true;
    failedFiles.clear();
    emit progressVisible(true);
    announce(path);
    const int r = doAnalyzeFile();
    importer.closeDbfFile();
    rememberFolder(path);
    if (r == Written) {
        emit registerListChanged();
        if (importer.totalsNeedConfirm) {
            PromptRequest q;
            q.icon = PromptIcon::Question;
            q.code = QStringLiteral("I0039");
            q.withCancel = true;
            q.cancelIsDefault = true;
            q.okText = QStringLiteral("确认合计数");
            q.parent = dialogParent;
            const bool edit = showMessage(q) == PROMPT_OK;
            emit progressVisible(false);
            if (edit) {
                if (editTotals && editTotals(importer.importedDate, marketCode, importer.totalsNeedConfirm))
                    emit searchRequested();
                afterImport(true);
            } else {
                // The register stays imported: every consumer must still learn of it.
                afterImport(true);
            }
        } else {
            emit progressVisible(false);
            showInformation(QStringLiteral("I0001"), QString(), QString(), dialogParent);
            afterImport(true);
        }
    } else if (r == Declined) {
        emit progressVisible(false);
    } else {
        const auto message = lastFailureNotTheFile && r == NotWritten
            ? qMakePair(getMessageText(kNotImportedCode), QString(kNotImportedCode))
            : failureMessage(r, importer.fileName);
        PromptRequest box;
        box.icon = PromptIcon::Critical;
        box.code = message.second;
        box.text = message.first;
        if (r == ZipRefused || r == ReadPrevented || (r == NotWritten && !lastFailure.isEmpty()))
            box.text += QLatin1Char('\n') + lastFailure;
        box.parent = dialogParent;
        showMessage(box);
        emit progressVisible(false);
        afterImport(true);
    }
    running = false;
    return r;
}

void RegisterImportFlow::importSeveral(const QStringList &paths)
{
    running = true;
    failedFiles.clear();
    emit progressVisible(true);
    QStringList failedLines;
    for (const QString &path : paths) {
        announce(path);
        const int r = doAnalyzeFile();
        if (r == XlsNotConverted)
            showError(QStringLiteral("E0064"), importer.fileName, QString(), dialogParent);
        if (r != Written) {
            failedFiles.append(importer.fileName);
            failedLines.append(lastFailure.isEmpty() ? importer.fileName
                                                     : importer.fileName + QStringLiteral("（") + lastFailure
                                                           + QStringLiteral("）"));
        }
        importer.closeDbfFile();
    }
    rememberFolder(paths.first());
    emit registerListChanged();
    if (!failedLines.isEmpty()) {
        PromptRequest box;
        box.icon = PromptIcon::Critical;
        box.code = QStringLiteral("E0040");
        box.text = getMessageText(box.code) + QLatin1Char('\n') + failedLines.join(QLatin1Char('\n'));
        box.parent = dialogParent;
        showMessage(box);
        emit progressVisible(false);
    } else {
        emit progressVisible(false);
        showInformation(QStringLiteral("I0001"), QString(), QString(), dialogParent);
    }
    afterImport(true);
    running = false;
}

void RegisterImportFlow::afterImport(bool withFundProducts)
{
    if (withFundProducts)
        emit newHolderDataImportSignal();
    if (requestOnlineData)
        requestOnlineData(importer.importedDate);
    updateLabelSettings(true);
}

int RegisterImportFlow::doAnalyzeFile()
{
    LOG_START("Param:%s", importer.filePath.toUtf8().constData());
    lastFailure.clear();
    lastFailureNotTheFile = false;
    m_storeFailure = dbfailure::Kind::None;
    importer.refusal = RegisterImporter::Refusal::None;
    importer.refusalDetail.clear();
    importer.totalsNeedConfirm = false;
    const QString suffix = suffixOf(importer.filePath);
    LOG_PROCESS("FileType:%s", suffix.toUtf8().constData());
    const QString archive = importer.filePath;
    int r = NotWritten;
    try {
        // A FIFO, a device or a socket is never opened: reading one could wait for ever.
        if (regularfile::isSpecial(importer.filePath))
            lastFailure = RegisterImporter::notRegularFileText(importer.fileName);
        else
            r = analyzeFileInUnit(suffix);
    } catch (const std::bad_alloc &) {
        // The bounds of the readers keep a register within memory; should a machine have too
        // little of it all the same, the file is refused and the program goes on. The writer's
        // transaction has rolled back, the rows read so far go.
        importer.closeDbfFile();
        importer.filePath = archive;
        r = NotWritten;
        lastFailure = QStringLiteral("内存不足，名册“%1”未能导入。请关闭其他程序后重试。").arg(importer.fileName);
        lastFailureNotTheFile = true;
        LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "OutOfMemory:%s", importer.fileName.toUtf8().constData());
    }
    // A file that was not written leaves nothing of it in memory until the next import.
    if (r != Written)
        importer.releaseRows();
    LOG_END("Return:%d", r);
    return r;
}

int RegisterImportFlow::analyzeFileInUnit(const QString &suffix)
{
    const QString upper = suffix.toUpper();
    const bool workbook = upper == QLatin1String("XLS") || upper == QLatin1String("XLSX");
    const bool table = isDbfSuffix(suffix);
    const bool archive = upper == QLatin1String("ZIP");
    if (!workbook && !table && !archive) {
        lastFailure = QStringLiteral("不支持的文件类型");
        return NotWritten;
    }
    if (checkDbPermissions() != 1)
        return NotWritten;
    // What the import asks about the stored data (the kinds imported for the date, its A/B
    // pairing, its totals) and what it writes form one unit: the company database is taken
    // for writing before the first question, so no other program can write between the
    // answer and the write. Another program that holds it longer than the busy wait refuses
    // the file; a refused, declined or failing file rolls the unit back.
    dbHolderDataManage unitStore;
    dbHolderDataManage::ImportScope unit(&unitStore);
    if (!unit.isActive()) {
        noteStoreFailure(unitStore.failureKind());
        return NotWritten;
    }
    int r = workbook ? importExcelFile() : table ? importDbfFile() : importZipFile();
    if (r == Written && !unit.commit()) {
        noteStoreFailure(unitStore.failureKind());
        r = NotWritten;
    }
    return r;
}

void RegisterImportFlow::noteStoreFailure(dbfailure::Kind kind)
{
    const QString path = g_workDb.isOpen() ? g_workDb.databaseName() : getDatabaseFilePath();
    const dbfailure::Kind shown = kind == dbfailure::Kind::None ? dbfailure::Kind::Other : kind;
    m_storeFailure = dbfailure::firstKnown(m_storeFailure, shown);
    lastFailure = dbfailure::userText(shown, path, QFileInfo(path).size());
    lastFailureNotTheFile = true;
    LOG_PROCESS("StoreFailure:%d %s (%s)", int(shown), lastFailure.toUtf8().constData(),
                importer.fileName.toUtf8().constData());
}

int RegisterImportFlow::checkDbPermissions()
{
    const QString path = g_workDb.isOpen() ? g_workDb.databaseName() : getDatabaseFilePath();
    const QFileInfo info(path);
    // The journal is written beside the database: its folder must take new files too. A
    // connection that opened the file read-only (a read-only file system) cannot write either.
    sqlite3 *handle = sqliteHandle(g_workDb);
    const bool connectionWrites = !handle || sqlite3_db_readonly(handle, "main") != 1;
    if (!path.isEmpty() && info.exists() && info.isWritable() && QFileInfo(info.absolutePath()).isWritable()
        && connectionWrites)
        return 1;
    noteStoreFailure(dbfailure::Kind::ReadOnly);
    return NotWritten;
}

int RegisterImportFlow::importDbfFile()
{
    const DbfReader::Result opened = importer.openDbfFile();
    if (opened != DbfReader::Result::Ok) {
        lastFailure = dbfFailure(opened, importer.fileName);
        return NotWritten;
    }
    int r = NotWritten;
    if (marketCode == 0 || marketCode == 2 || marketCode == 3) {
        importer.getSzDbfType();
        r = importer.convertDbf();
    } else if (marketCode == 4) {
        QString date = getAnalyzeDate(importer.fileName);
        importer.getShDbfType();
        if (importer.fileKind == QLatin1String("s1/s1c")) {
            if (!askAnalyzeDate || !askAnalyzeDate(date, importer.fileName))
                return Declined;
        }
        r = importer.convertDbf(date);
    }
    if (r == NotWritten)
        noteRefusal();
    return r;
}

int RegisterImportFlow::importExcelFile()
{
    if (excelImport)
        return excelImport(*this);
    const int r = importer.openExcelFile();
    if (r != NotWritten)
        return r;
    noteRefusal();
    return RegisterImporter::fileMayBeSound(importer.refusal) ? int(ReadPrevented) : r;
}

int RegisterImportFlow::importZipFile()
{
    const QString archive = importer.filePath;
    int r = NotWritten;
    {
        // The extraction folder is private and goes away with everything in it, whatever happens
        // (and with the next run's start when this one is killed).
        std::unique_ptr<TempFolder> temp;
        QStringList files;
        QString why;
        const SafeZip::Result extracted = SafeZip::extractIntoTemporaryFolder(archive, &temp, &files, &why);
        if (extracted == SafeZip::Result::Refused) {
            lastFailure = QStringLiteral("压缩文件不安全：") + why;
            r = ZipRefused;
        } else if (extracted == SafeZip::Result::Unsupported || extracted == SafeZip::Result::NoSpace) {
            lastFailure = QStringLiteral("压缩文件“%1”无法解压：").arg(importer.fileName) + why;
            r = ReadPrevented;
        } else if (extracted != SafeZip::Result::Ok) {
            lastFailure = QStringLiteral("压缩文件无法解压：") + why;
            r = NotWritten;
        } else if (files.isEmpty()) {
            r = ZipEmpty;
        } else if (files.size() > 1) {
            r = ZipSeveral;
        } else {
            importer.filePath = files.first();
            const QString suffix = suffixOf(importer.filePath);
            const QString upper = suffix.toUpper();
            if (upper == QLatin1String("XLS") || upper == QLatin1String("XLSX")) {
                r = importExcelFile();
            } else if (isDbfSuffix(suffix)) {
                r = importDbfFile();
                importer.closeDbfFile();
            } else {
                lastFailure = QStringLiteral("压缩文件中的文件类型不支持");
            }
            importer.filePath = archive;
        }
    }
    LOG_PROCESS("Return:%d", r);
    return r;
}

QString RegisterImportFlow::dbfFailure(DbfReader::Result result, const QString &fileName)
{
    switch (result) {
    case DbfReader::CannotOpen:
        return getMessageText(QStringLiteral("E0055"), QStringLiteral("“%1”").arg(fileName));
    case DbfReader::BeyondAnyRegister:
        return QStringLiteral("“%1”的表头所记的记录超出任何名册的范围（至多%2条记录、%3字节）")
            .arg(fileName)
            .arg(registerbounds::kMaxRecords)
            .arg(registerbounds::kMaxBytes);
    case DbfReader::RecordsBeyondFile:
        return QStringLiteral("“%1”不完整：表头所记的记录多于文件所含").arg(fileName);
    case DbfReader::NotRegularFile:
        return RegisterImporter::notRegularFileText(fileName);
    default:
        return QStringLiteral("“%1”不是有效的DBF名册").arg(fileName);
    }
}

void RegisterImportFlow::noteRefusal()
{
    // What the company database could not read or write is its cause, not the register's.
    if (m_storeFailure != dbfailure::Kind::None
        && (importer.refusal == RegisterImporter::Refusal::WriteFailed
            || importer.refusal == RegisterImporter::Refusal::StoreUnreadable)) {
        noteStoreFailure(m_storeFailure);
        return;
    }
    // The converter's cause, and where in the file it applies; a writer that refused the
    // register has named why in lastFailure already (a failed statement only in the log).
    const QString cause = RegisterImporter::refusalText(importer.refusal);
    if (importer.refusal == RegisterImporter::Refusal::WriteFailed && !lastFailure.isEmpty())
        lastFailure = cause + QStringLiteral("：") + lastFailure;
    else if (lastFailure.isEmpty())
        lastFailure = cause.isEmpty() ? RegisterImporter::refusalText(RegisterImporter::Refusal::WriteFailed) : cause;
    if (!importer.refusalDetail.isEmpty())
        lastFailure += QStringLiteral("：") + importer.refusalDetail;
    LOG_PROCESS("Failure:%s (%s)", lastFailure.toUtf8().constData(), importer.fileName.toUtf8().constData());
}

QString RegisterImportFlow::getAnalyzeDate(const QString &fileName)
{
    LOG_START("Param:%s", fileName.toUtf8().constData());
    QString name = fileName;
    const int dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name = name.left(dot);
    static const QRegularExpression prefix(QStringLiteral("^[s](1c|10|2d|4|5)[0-9]{6}"));
    const QRegularExpressionMatch m = prefix.match(name);
    if (m.hasMatch())
        name = name.mid(m.capturedLength());
    QString result;
    if (name.size() > 7) {
        const QDate d = QDate::fromString(name.left(8), QStringLiteral("yyyyMMdd"));
        if (d.isValid())
            result = d.toString(QStringLiteral("yyyy-MM-dd"));
    }
    LOG_END("Return:%s", result.toUtf8().constData());
    return result;
}

QString RegisterImportFlow::settingsFilePath() const
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + SETTINGS_FILE_PATH;
}

void RegisterImportFlow::updateLabelSettings(bool)
{
    if (g_appConfig) {
        QString key;
        if (g_appConfig->currentStockCode == g_appConfig->aShareCode)
            key = QStringLiteral("HolderLabel/MateFlgForA");
        else if (g_appConfig->currentStockCode == g_appConfig->bShareCode)
            key = QStringLiteral("HolderLabel/MateFlgForB");
        if (!key.isEmpty()) {
            dbHolderDataManage store;
            const int files = store.getFilesCount();
            // A count that could not be read leaves the switch as it was.
            if (store.lastError().isEmpty()) {
                QSettings settings(settingsFilePath(), QSettings::IniFormat);
                settings.setIniCodec(QTextCodec::codecForName("UTF-8"));
                settings.setValue(key, files != 0 ? 1 : 0);
                settings.sync();
            }
        }
    }
    emit sendUpdateLabelSignalFromSub();
}
