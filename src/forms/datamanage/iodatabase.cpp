#include "iodatabase.h"

#include "ui_iodatabase.h"

#include "DBSrc/companyfile.h"
#include "DBSrc/cupdatedatabase.h"
#include "DBSrc/dbhealth.h"
#include "DBSrc/dbfundproductinfotable.h"
#include "DBSrc/dbiodatabase.h"
#include "InterfaceHttps/lumofundproduct.h"
#include "InterfaceHttps/lumoshareschangeevent.h"
#include "InterfaceHttps/lumostockpricehttp.h"
#include "common/AppConfig.h"
#include "common/Paths.h"
#include "common/Logger.h"
#include "common/LongWork.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/causemessage.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

std::function<void(LumoFundProduct *, QObject *)> IODataBaseServices::refreshFundProducts =
    [](LumoFundProduct *fundProduct, QObject *) {
        if (!fundProduct)
            return;
        // The answers arrive later and are stored through the table, so it lives as long as
        // the client; one table serves every restore.
        auto *table = fundProduct->findChild<dbFundProductInfoTable *>(QString(), Qt::FindDirectChildrenOnly);
        if (!table)
            table = new dbFundProductInfoTable(fundProduct);
        const QList<QCOM_FundProductInfo *> holders = table->getAllHolderInfo();
        fundProduct->setFundProductInfoTable(table);
        fundProduct->sendGetFundProductInfo(holders, false);
        qDeleteAll(holders); // the requests are built from them; nothing keeps the pointers
    };
std::function<void(QObject *)> IODataBaseServices::requestStockPrices = [](QObject *page) {
    (new LumoStockPriceHttp(page))->sendGetStockPriceInfoRequest();
};
std::function<void(QObject *)> IODataBaseServices::requestSharesChange = [](QObject *page) {
    (new LumoSharesChangeEvent(page))->sendGetSharesChangeEvent();
};

namespace {
QString folderOf(const QString &path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// A coded message (critical unless told) with what names its cause on the lines after the
// code's text.
void showCoded(const QString &code, const QString &arg1, const QString &arg2, const QString &more, QWidget *parent,
               PromptIcon icon = PromptIcon::Critical)
{
    PromptRequest request;
    request.icon = icon;
    request.code = code;
    request.arg1 = arg1;
    request.arg2 = arg2;
    request.text = getMessageText(code, arg1, arg2);
    if (!more.isEmpty())
        request.text += QLatin1Char('\n') + more;
    request.parent = parent;
    showMessage(request);
}

// The refusals both actions share; false for a result they do not.
bool showRefusal(const dbIODatabase &db, dbIODatabase::Result result, QWidget *parent)
{
    switch (result) {
    case dbIODatabase::SameFile:
        showError(QStringLiteral("E0066"), QString(), QString(), parent);
        return true;
    case dbIODatabase::NotDatabase:
        showError(QStringLiteral("E0071"), QString(), QString(), parent);
        return true;
    case dbIODatabase::ForeignCompany:
        showCoded(QStringLiteral("E0125"), db.backupCompany(), companyfile::describeLoggedIn(*g_appConfig), QString(), parent);
        return true;
    case dbIODatabase::NewerVersion:
        showCoded(QStringLiteral("E0123"), db.fileVersion(), g_appConfig->version, QString(), parent);
        return true;
    case dbIODatabase::CannotOpen:
        showError(QStringLiteral("I0008"), QString(), QString(), parent);
        return true;
    case dbIODatabase::UnfinishedWrite:
        showCoded(QStringLiteral("E0140"), QFileInfo(db.unfinished().companion).fileName(),
                  companyfile::unfinishedWriteCauseText(db.unfinished().cause),
                  QStringLiteral("文件位置：") + QDir::toNativeSeparators(db.unfinishedFile()), parent);
        return true;
    default:
        return false;
    }
}
} // namespace

IODataBase::IODataBase(LumoFundProduct *fundProduct, QWidget *parent)
    : QWidget(parent), ui(new Ui::IODataBase), m_db(new dbIODatabase), m_fundProduct(fundProduct)
{
    ui->setupUi(this);
    setStyleSheet(QSS_NAMED_WIDGET_WHITE);
    ui->btnImportDB->setText(QStringLiteral("导入数据库"));
    ui->btnExportDB->setText(QStringLiteral("导出数据库"));
    for (QToolButton *button : {ui->btnImportDB, ui->btnExportDB}) {
        button->setStyleSheet(QSS_BUTTON_BLUE);
        button->setCursor(Qt::PointingHandCursor);
    }
    ui->lblInfo->setStyleSheet(QSS_LABEL);
    ui->lblInfo->clear();
    ui->lblInfo->hide();
    ui->progressBar->setStyleSheet(QSS_PROGRESS_BAR);
    ui->progressBar->setValue(0);
    ui->progressBar->hide();
}

IODataBase::~IODataBase()
{
    delete m_db;
    delete ui;
}

QString IODataBase::startFolder()
{
    return dialogStartFolder(m_db->getFileUrl()) + QLatin1Char('/');
}

bool IODataBase::isLumoAnalyzeDB(const QString &path)
{
    LOG_START("Param:%s", path.toUtf8().constData());
    const bool ok = m_db->getTableNameInDatabase(path, QStringLiteral("import")).contains(QStringLiteral("analyzeFileTable"));
    LOG_END("Return:%s", ok ? "true" : "false");
    return ok;
}

void IODataBase::on_btnExportDB_clicked()
{
    LOG_START("%s", "");
    // A click that reached the page while another backup, restore, export or import works
    // starts nothing inside that work.
    if (longwork::running()) {
        LOG_END("%s", "not started: another work runs");
        return;
    }
    // A file marked damaged this session is no backup: no file is asked for.
    if (m_db->refusesBackup() == dbIODatabase::Damaged) {
        showDamage();
        LOG_END("Return:%s", "marked damaged");
        return;
    }
    m_barUnit = barUnitFor(QFileInfo(g_workDb.databaseName()).size());
    const QString target = promptSaveFileName(this, QStringLiteral("导出数据库文件"), startFolder() + DB_FILE_NAME,
                                              QStringLiteral("数据库文件(*.db)"));
    if (target.isEmpty()) {
        LOG_END("%s", "cancelled");
        return;
    }
    if (dbIODatabase::isSameFile(target, g_workDb.databaseName())) {
        // The open work database is never written over.
        m_db->updateFileUrl(folderOf(target));
        showError(QStringLiteral("E0066"), QString(), QString(), this);
        LOG_END("%s", "target is the work database");
        return;
    }
    // The work database is checked page by page first: a damaged file is no backup. From here to
    // the closing message the backup is a long work (common/LongWork.h): the page is painted
    // again where the save dialog was and while the check and the copy run beside it, and the
    // user's input waits for the end.
    std::optional<longwork::Scope> work(std::in_place);
    showPhase(QStringLiteral("正在检查数据库..."));
    const qint64 size = QFileInfo(g_workDb.databaseName()).size();
    bool copying = false;
    const auto result = m_db->exportDatabase(
        target,
        [this, &copying, size](qint64 done, qint64) {
            if (!copying) {
                copying = true;
                showPhase(QStringLiteral("正在导出数据库..."));
                ui->progressBar->setRange(0, barUnits(size));
            }
            showProgress(barUnits(done));
        },
        [this](qint64 done, qint64 total) {
            ui->progressBar->setRange(0, barUnits(total));
            showProgress(barUnits(done));
        });
    work.reset();
    if (result != dbIODatabase::Ok) { // no "checking..." behind the refusal
        ui->lblInfo->hide();
        ui->progressBar->hide();
    }
    // The folder is remembered once the database has been checked: a damaged one is not written.
    m_db->updateFileUrl(folderOf(target));
    switch (result) {
    case dbIODatabase::Ok:
        ui->lblInfo->setText(QStringLiteral("导出数据库完成。"));
        showInformation(QStringLiteral("I0006"), QString(), QString(), this);
        break;
    case dbIODatabase::ShortCopy:
        showCoded(QStringLiteral("I0007"), QString(), QString(), writecause::userText(m_db->cause(), m_db->causePath()), this);
        break;
    case dbIODatabase::CannotWrite:
        // A file another program holds open is what I0008 says; every other cause is named.
        if (m_db->cause() == writecause::Cause::InUse)
            showCoded(QStringLiteral("I0008"), QString(), QString(), writecause::userText(m_db->cause(), m_db->causePath()), this);
        else
            showCoded(QStringLiteral("E0127"), QString(), QString(), writecause::userText(m_db->cause(), m_db->causePath()), this);
        break;
    case dbIODatabase::Damaged:
        showDamage();
        break;
    case dbIODatabase::CannotOpen:
        // The company database that could not be read is named with its cause (another program
        // holds it); a cause not known is what I0008 says.
        if (causemessage::namesCause(m_db->readCause()))
            showCoded(QStringLiteral("E0127"), QString(), QString(),
                      dbfailure::userText(m_db->readCause(), g_workDb.databaseName()), this);
        else
            showError(QStringLiteral("I0008"), QString(), QString(), this);
        break;
    default:
        if (!showRefusal(*m_db, result, this))
            showError(QStringLiteral("I0008"), QString(), QString(), this);
        break;
    }
    ui->lblInfo->hide();
    ui->progressBar->hide();
    LOG_END("Return:%d", int(result));
}

void IODataBase::showDamage()
{
    dbhealth::causeTold(dbfailure::Kind::Damaged); // this message names the damage
    showCoded(QStringLiteral("E0126"), m_db->damageText(), QString(),
              QStringLiteral("文件位置：") + QDir::toNativeSeparators(g_workDb.databaseName()), this);
}

void IODataBase::showPhase(const QString &text)
{
    ui->lblInfo->setText(text);
    ui->lblInfo->show();
    ui->progressBar->setRange(0, 0);
    ui->progressBar->setValue(0);
    ui->progressBar->show();
}

int IODataBase::barUnits(qint64 bytes) const
{
    return int(qMin<qint64>(bytes / m_barUnit, INT_MAX / 2));
}

qint64 IODataBase::barUnitFor(qint64 bytes)
{
    // A company database may pass 2 GiB: the bar then counts KiB (a step of the restore stays 1).
    return bytes > INT_MAX / 4 ? 1024 : 1;
}

void IODataBase::showProgress(int value)
{
    // The copy and the check run beside the window while the button's slot waits in an event
    // loop of its own: the bar is drawn with the window.
    ui->progressBar->setValue(value);
}

void IODataBase::on_btnImportDB_clicked()
{
    LOG_START("%s", "");
    if (longwork::running()) {
        LOG_END("%s", "not started: another work runs");
        return;
    }
    ui->progressBar->setValue(0);
    const QString source = promptOpenFileName(this, QStringLiteral("请选择导入的数据库文件..."), startFolder(),
                                              QStringLiteral("数据库文件(*.db)"));
    if (source.isEmpty()) {
        LOG_END("%s", "cancelled");
        return;
    }
    m_db->updateFileUrl(folderOf(source));
    m_importFileName = source.mid(source.lastIndexOf(QLatin1Char('/')) + 1);
    if (dbIODatabase::isSameFile(source, g_workDb.databaseName())) {
        showError(QStringLiteral("E0066"), QString(), QString(), this);
        LOG_END("%s", "same file");
        return;
    }
    // Another company's backup, or one a newer program wrote, is refused before the question; a
    // write cut off beside the file is rolled back before anything reads it.
    const dbIODatabase::Result checked = m_db->checkBackup(source);
    if (checked != dbIODatabase::Ok) {
        showRefusal(*m_db, checked, this);
        LOG_END("Return:%d", int(checked));
        return;
    }
    if (!isLumoAnalyzeDB(source)) {
        showError(QStringLiteral("E0071"), QString(), QString(), this);
        LOG_END("%s", "no company database");
        return;
    }
    if (!askQuestion(QStringLiteral("Q0007"), m_importFileName, QString(), true, this)) {
        LOG_END("%s", "not confirmed");
        return;
    }
    CUpdateDatabase update;
    const QStringList tables = update.getTableNameList(QStringLiteral("template"));
    const qint64 size = QFileInfo(source).size();
    m_barUnit = barUnitFor(size);
    const int range = barUnits(size) + tables.size() + 4;
    // Confirmed: from here to the closing message the restore is a long work, as the backup.
    // The replacement and the upgrade steps handle no events; what is clicked meanwhile waits
    // in the queue and is held at the end like the rest.
    std::optional<longwork::Scope> work(std::in_place);
    showPhase(QStringLiteral("正在导入数据库..."));
    ui->progressBar->setRange(0, range);
    bool checking = false;
    const auto result = m_db->restoreDatabase(
        source, [this](qint64 done, qint64) { showProgress(barUnits(done)); },
        [this, &checking](qint64 done, qint64 total) {
            if (!checking) {
                checking = true;
                showPhase(QStringLiteral("正在检查数据库..."));
            }
            ui->progressBar->setRange(0, barUnits(total));
            showProgress(barUnits(done));
        });
    if (result != dbIODatabase::Ok) {
        work.reset();
        // No "checking..." stands behind the refusal.
        ui->lblInfo->hide();
        ui->progressBar->hide();
        if (result == dbIODatabase::ShortCopy)
            showCoded(QStringLiteral("I0014"), QString(), QString(), writecause::userText(m_db->cause(), m_db->causePath()), this);
        else if (result == dbIODatabase::CannotWrite || result == dbIODatabase::CannotReplace)
            showCoded(QStringLiteral("E0128"), QString(), QString(), writecause::userText(m_db->cause(), m_db->causePath()), this);
        else
            showRefusal(*m_db, result, this);
        LOG_END("Return:%d", int(result));
        return;
    }
    // Where the replaced database is: the user may want it back.
    m_restoreNote = QStringLiteral("替换前的数据库已保存为：") + QDir::toNativeSeparators(m_db->keptCopyPath());
    if (!m_db->removedCopies().isEmpty()) {
        QStringList names;
        for (const QString &path : m_db->removedCopies())
            names.append(QFileInfo(path).fileName());
        m_restoreNote += QStringLiteral("\n保存的副本只保留最近%1份，已删除较早的：%2")
                             .arg(companyfile::kKeptCopies)
                             .arg(names.join(QStringLiteral("、")));
    }
    ui->lblInfo->setText(QStringLiteral("正在导入数据库..."));
    ui->progressBar->setRange(0, range);
    ui->progressBar->setValue(barUnits(size));
    connect(&update, &CUpdateDatabase::tableDone, this, &IODataBase::updateProgress);
    // The restored file stays whatever its upgrade does (the login tries a failed upgrade again),
    // but a failed one is said instead of "完成".
    const bool upgraded = update.updateDatabase(QStringLiteral("work"), QStringLiteral("template"), tables);
    update.updateHolderIdAndIDNumberOnce();
    // The company's A and B codes are known: a restored file of an older layout is
    // converted completely now, not only at the next login.
    update.changeDatabaseToABStockAfterOnce(QStringLiteral("work"));
    update.changeDatabaseToAdvanceSearchOnce(QStringLiteral("work"));
    emit update.tableDone(1);
    getFundProductInfo();
    emit update.tableDone(1);
    if (IODataBaseServices::requestStockPrices)
        IODataBaseServices::requestStockPrices(this);
    emit update.tableDone(1);
    if (IODataBaseServices::requestSharesChange)
        IODataBaseServices::requestSharesChange(this);
    emit update.tableDone(1);
    work.reset();
    finishProgress(upgraded);
    LOG_END("Return:%s", upgraded ? "restored" : "restored, not upgraded");
}

void IODataBase::updateProgress()
{
    ui->progressBar->setValue(qMin(ui->progressBar->value() + 1, ui->progressBar->maximum()));
}

void IODataBase::finishProgress(bool upgraded)
{
    if (upgraded) {
        ui->lblInfo->setText(QStringLiteral("导入数据库完成。"));
        showCoded(QStringLiteral("I0013"), QString(), QString(), m_restoreNote, this, PromptIcon::Information);
    } else {
        showCoded(QStringLiteral("E0162"), QString(), QString(), m_restoreNote, this);
    }
    ui->lblInfo->hide();
    ui->progressBar->hide();
}

void IODataBase::getFundProductInfo()
{
    LOG_START("%s", "");
    if (IODataBaseServices::refreshFundProducts)
        IODataBaseServices::refreshFundProducts(m_fundProduct, this);
    LOG_END("%s", "");
}
