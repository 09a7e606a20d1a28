#include "iodatabase.h"

#include "ui_iodatabase.h"

#include "DBSrc/cupdatedatabase.h"
#include "DBSrc/dbfundproductinfotable.h"
#include "DBSrc/dbiodatabase.h"
#include "InterfaceHttps/lumofundproduct.h"
#include "InterfaceHttps/lumoshareschangeevent.h"
#include "InterfaceHttps/lumostockpricehttp.h"
#include "common/Paths.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/constants.h"

#include <QDir>
#include <QFileInfo>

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
    const QString target = promptSaveFileName(this, QStringLiteral("导出数据库文件"), startFolder() + DB_FILE_NAME,
                                              QStringLiteral("数据库文件(*.db)"));
    if (target.isEmpty()) {
        LOG_END("%s", "cancelled");
        return;
    }
    m_db->updateFileUrl(folderOf(target));
    if (dbIODatabase::isSameFile(target, g_workDb.databaseName())) {
        // The open work database is never written over.
        showError(QStringLiteral("E0066"), QString(), QString(), this);
        LOG_END("%s", "target is the work database");
        return;
    }
    ui->lblInfo->setText(QStringLiteral("正在导出数据库..."));
    ui->lblInfo->show();
    ui->progressBar->setRange(0, int(qMin<qint64>(QFileInfo(g_workDb.databaseName()).size(), INT_MAX)));
    ui->progressBar->setValue(0);
    ui->progressBar->show();
    const auto result = m_db->exportDatabase(target, [this](qint64 done, qint64) {
        ui->progressBar->setValue(int(qMin<qint64>(done, INT_MAX)));
    });
    switch (result) {
    case dbIODatabase::Ok:
        ui->lblInfo->setText(QStringLiteral("导出数据库完成。"));
        showInformation(QStringLiteral("I0006"), QString(), QString(), this);
        break;
    case dbIODatabase::ShortCopy:
        showError(QStringLiteral("I0007"), QString(), QString(), this);
        break;
    default:
        showError(QStringLiteral("I0008"), QString(), QString(), this);
        break;
    }
    ui->lblInfo->hide();
    ui->progressBar->hide();
    LOG_END("Return:%d", int(result));
}

void IODataBase::on_btnImportDB_clicked()
{
    LOG_START("%s", "");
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
    ui->lblInfo->setText(QStringLiteral("正在导入数据库..."));
    ui->lblInfo->show();
    ui->progressBar->setRange(0, int(qMin<qint64>(size + tables.size() + 4, INT_MAX)));
    ui->progressBar->show();
    const auto result = m_db->restoreDatabase(source, [this](qint64 done, qint64) {
        ui->progressBar->setValue(int(qMin<qint64>(done, INT_MAX)));
    });
    if (result != dbIODatabase::Ok) {
        const char *code = result == dbIODatabase::NotDatabase ? "E0071"
                           : result == dbIODatabase::ShortCopy ? "I0014"
                           : result == dbIODatabase::SameFile  ? "E0066"
                                                               : "I0008";
        showError(QString::fromLatin1(code), QString(), QString(), this);
        ui->lblInfo->hide();
        ui->progressBar->hide();
        LOG_END("Return:%d", int(result));
        return;
    }
    ui->progressBar->setValue(int(qMin<qint64>(size, INT_MAX)));
    connect(&update, &CUpdateDatabase::tableDone, this, &IODataBase::updateProgress);
    update.updateDatabase(QStringLiteral("work"), QStringLiteral("template"), tables);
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
    LOG_END("%s", "");
}

void IODataBase::updateProgress()
{
    ui->progressBar->setValue(ui->progressBar->value() + 1);
    if (ui->progressBar->value() == ui->progressBar->maximum())
        finishProgress();
}

void IODataBase::finishProgress()
{
    ui->lblInfo->setText(QStringLiteral("导入数据库完成。"));
    showInformation(QStringLiteral("I0013"), QString(), QString(), this);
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
