// Every Excel export of the program over the demo company, imported as the README has a new user
// import it, each through its page's own widgets and slots: the written workbook read back
// through the workbook layer holds every figure as a number (never a text that carries "%", a
// unit or group separators), a ratio with the decimals the page shows; then LibreOffice opens
// every workbook and shows the figures as the pages do. The workbooks are left in
// build/test-output/exports/ to look at.
#include "fixtures/companydb.h"
#include "fixtures/demoimport.h"
#include "fixtures/officeconvert.h"
#include "testutil/pagetest.h"
#include "testutil/testutil.h"

#include "DBSrc/dbfundproductinfotable.h"
#include "DBSrc/dbmatedatepopform.h"
#include "InterfaceHttps/lumofundproduct.h"
#include "common/AppConfig.h"
#include "common/Prompt.h"
#include "forms/builtinpages.h"
#include "forms/compare/avgcountperaccountformio.h"
#include "forms/compare/avgcountperaccountformio_analyze.h"
#include "forms/compare/holdercompareformio.h"
#include "forms/compare/holdercompareformio_analyze.h"
#include "forms/compareopeners.h"
#include "forms/credit/creditanalyzeformlo_analyze.h"
#include "forms/credit/creditholderdetail.h"
#include "forms/credit/creditholderdetailformlo.h"
#include "forms/groups/holdergroupinfoformlo.h"
#include "forms/groups/holdergroupinfoformlo_holdingchange.h"
#include "forms/holder/holderinfoformlo.h"
#include "forms/holder/holderinfoformlo_fundbaseinfo.h"
#include "forms/holder/holderinfoformlo_iosituation.h"
#include "forms/holdertablink.h"
#include "forms/institutions/orgholderanalyzeformlo.h"
#include "forms/institutions/orgholderanalyzeformlo_analyze.h"
#include "forms/multiperiod/holdermultidatecompareformlo.h"
#include "forms/multiperiod/holdermultidatecompareformlo_comparelist.h"
#include "forms/abview/newholderinfoformloforab_holderlist.h"
#include "forms/orginfo/orgholderinfoformlo_fundorgbaseinfo.h"
#include "forms/overview/newholderinfoformlo_classstatisticsform.h"
#include "forms/overview/newholderinfoformlo_groupinfo.h"
#include "forms/overview/newholderinfoformlo_holderlist.h"
#include "forms/overview/newholderinfoformlo_regionstatisticsform.h"
#include "forms/search/holdersearchformlo.h"
#include "forms/search/holdersearchformlo_search.h"
#include "forms/twoperiod/datecomparedetailformlo.h"
#include "forms/twoperiod/datecomparedetailformlo_contrast.h"
#include "platform/xlsx/xlsxdocument.h"
#include "platform/xlsx/xlsxworksheet.h"
#include "popForm/fundorgshareholdingdetailpopform.h"
#include "serviceemulator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

using testutil::waitFor;

const QString kPlate = QStringLiteral("04");

// A text that is a figure as a page shows one: a number, grouped or not, with its decimals, after
// the sign of a new or exited holding and before a per cent sign or a unit.
const QRegularExpression &figureText()
{
    static const QRegularExpression figure(
        QStringLiteral("^[≤≥]?\\s*-?(\\d{1,3}(,\\d{3})+|\\d+)(\\.\\d+)?\\s*(%|[\\x{4e00}-\\x{9fff}]{1,3})?$"));
    return figure;
}

// Captions (or card labels) under which digits are a code, a telephone or identity number or a
// date, not a figure.
bool textColumn(const QString &caption)
{
    static const QStringList words{QStringLiteral("代码"), QStringLiteral("电话"), QStringLiteral("联系"),
                                   QStringLiteral("证件"), QStringLiteral("号码"), QStringLiteral("日期"),
                                   QStringLiteral("期数"), QStringLiteral("地址"), QStringLiteral("邮编")};
    return std::any_of(words.cbegin(), words.cend(), [&caption](const QString &w) { return caption.contains(w); });
}

// A ratio column: its figures show their decimals.
bool ratioColumn(const QString &caption)
{
    return caption.contains(QStringLiteral("比例")) || caption.contains(QStringLiteral("(%)"))
           || caption.contains(QStringLiteral("占比"));
}

// What is wrong with the figures of the workbook at path, sheet by sheet: a text that is a figure
// outside the columns of codes, numbers and dates; a ratio without its decimals. The header rows
// are the leading rows of bold texts; a card's value is named by the label on its left.
QStringList figureFaults(const QString &path)
{
    Xlsx::Document doc(path);
    if (!doc.isLoadPackage())
        return {QStringLiteral("cannot read %1").arg(path)};
    QStringList faults;
    for (const QString &sheet : doc.sheetNames()) {
        doc.selectSheet(sheet);
        const Xlsx::CellRange used = doc.dimension();
        int headerRows = 0;
        for (int r = used.firstRow(); r <= used.lastRow(); ++r) {
            bool header = false, other = false;
            for (int c = used.firstColumn(); c <= used.lastColumn(); ++c) {
                const Xlsx::Cell cell = doc.cellAt(r, c);
                if (cell.isNull() || doc.read(r, c).toString().isEmpty())
                    continue;
                (cell.cellType() == Xlsx::CellType::String && cell.format().fontBold() ? header : other) = true;
            }
            if (!header || other)
                break;
            headerRows = r;
        }
        for (int c = used.firstColumn(); c <= used.lastColumn(); ++c) {
            QString caption;
            for (int r = 1; r <= headerRows; ++r)
                caption += doc.read(r, c).toString();
            for (int r = headerRows + 1; r <= used.lastRow(); ++r) {
                const Xlsx::Cell cell = doc.cellAt(r, c);
                if (cell.isNull())
                    continue;
                const QString where = QStringLiteral("%1!%2%3 (%4)").arg(sheet).arg(QChar('A' + c - 1)).arg(r).arg(caption);
                const QString label = c > 1 ? doc.read(r, c - 1).toString() : QString();
                if (cell.cellType() == Xlsx::CellType::String) {
                    const QString text = doc.read(r, c).toString();
                    if (figureText().match(text.trimmed()).hasMatch() && !textColumn(caption) && !textColumn(label))
                        faults << where + QStringLiteral(": the figure \"%1\" is a text").arg(text);
                } else if (cell.cellType() == Xlsx::CellType::Number && ratioColumn(caption)) {
                    const QString format = cell.format().numberFormat();
                    if (!format.contains(QStringLiteral(".00")) && !format.contains(QLatin1Char('%')))
                        faults << where + QStringLiteral(": the ratio %1 in format \"%2\"").arg(doc.read(r, c).toString(), format);
                }
            }
        }
    }
    return faults;
}

} // namespace

class TestWebExports : public QObject, testutil::CompanyPagesTest
{
    Q_OBJECT
    fixtures::DemoCompany m_demo;
    emulator::ServiceEmulator *m_service = nullptr;
    LumoFundProduct *m_lookups = nullptr;
    dbFundProductInfoTable m_products;
    QStringList m_dates; // register dates, newest first
    QTemporaryDir m_out;
    QStringList m_written;

    QString newest() const { return m_dates.value(0); }

    // Adds the page as a tab of its own and shows it.
    template <typename Page>
    Page *shown(Page *page, const QString &title)
    {
        m_tabs->addTab(page, title);
        m_tabs->setCurrentWidget(page);
        QCoreApplication::processEvents();
        return page;
    }
    // Runs the page's export slot with the target `name` chosen in the file dialog and the closing
    // message answered "确    定" (the file stays closed); the path written.
    QString exportThrough(QObject *page, const char *slot, const QString &name)
    {
        const QString path = QDir(m_faultFolder.isEmpty() ? m_out.path() : m_faultFolder).filePath(name + QStringLiteral(".xlsx"));
        m_prompts->clear();
        m_prompts->chooseNext(path);
        if (m_faultFolder.isEmpty())
            m_prompts->answerNext(PROMPT_CANCEL);
        QMetaObject::invokeMethod(page, slot);
        return path;
    }
    // Set while a fault is tried: the folder exports go to, and no closing question is expected.
    QString m_faultFolder;
    QCheckBox *rowBox(QTableWidget *table, int row) { return qobject_cast<QCheckBox *>(table->cellWidget(row, 0)); }
    // The holder of the newest register date at rank `rank`: its link text.
    QString holderLink(const QString &where)
    {
        const QStringList row = fixtures::workText(
            QStringLiteral("SELECT certificateId || '|' || accountName || '|' || holderId FROM holdingDetailTable WHERE "
                           "stockCode = ? AND currentAnalyzeDate = ? AND ") + where + QStringLiteral(" ORDER BY currentRank LIMIT 1"),
            {g_appConfig->currentStockCode, newest()}).split(QLatin1Char('|'));
        return makeHolderLink(row.value(0), row.value(1), row.value(2));
    }

    // The export of the row named `name`, through its page; the path written.
    QString runExport(const QString &name);

private slots:
    void initTestCase();
    void cleanupTestCase();
    void exports_data();
    void exports();
    void openInOffice();
    void exportFaults_data();
    void exportFaults();
};

void TestWebExports::initTestCase()
{
    QVERIFY(m_out.isValid());
    QString error;
    QVERIFY2(openCompanyDatabase(true, &error), qPrintable(error));
    AppConfig &config = *g_appConfig;
    config.companyCode = config.aShareCode = config.currentStockCode = QStringLiteral("600999");
    config.currentStockName = QStringLiteral("演示科技");
    config.bShareCode = QStringLiteral("900999");
    config.shareStructure = QStringLiteral("2");
    config.belongsPlate = kPlate;
    m_service = new emulator::ServiceEmulator(this);
    QVERIFY(m_service->loadFixtures());
    QVERIFY(m_service->listen(0));
    config.cloudApiUrl = m_service->cloudUrl();
    config.identityApiUrl = m_service->identityUrl();
    holderCompareFormIO::setStockPriceRequestEnabled(false);
    holderInfoFormLO::setStockPriceRequestEnabled(false);
    registerBuiltInPages();

    m_demo = fixtures::demoCompany();
    const QString registers = m_dir.filePath(QStringLiteral("registers"));
    QVERIFY2(!fixtures::writeDemoRegisters(m_demo, registers, &error).isEmpty(), qPrintable(error));
    {
        ScriptedPromptHandler quiet;
        quiet.allowUnscriptedQuestions();
        QVERIFY2(fixtures::importDemoCompany(m_demo, registers, config, &error), qPrintable(error));
    }
    for (const QDate &d : fixtures::demoRegisterDates())
        m_dates.prepend(d.toString(Qt::ISODate));
    // The institutions' products, as the shell looks them up after the login.
    m_lookups = new LumoFundProduct(this);
    m_lookups->setFundProductInfoTable(&m_products);
    const QList<QCOM_FundProductInfo *> holders = m_products.getAllHolderInfo();
    QVERIFY(!holders.isEmpty());
    m_lookups->sendGetFundProductInfo(holders, false);
    qDeleteAll(holders);
    QVERIFY(waitFor([this] { return m_lookups->getSendRequestCount() == 0; }, 20000));
    // A group of the ten largest holders of the newest date.
    QVERIFY(fixtures::workRun("INSERT INTO holderGroupMst (userId, groupId, stockCode, groupName, deleteFlg) "
                              "VALUES ('u1', '1', ?, '十大股东', '0')", {config.currentStockCode}));
    QVERIFY(fixtures::workRun("INSERT INTO holderGroupDetailTable (userId, groupId, certificateId, accountName, holderId) "
                              "SELECT 'u1', '1', certificateId, accountName, holderId FROM holdingDetailTable "
                              "WHERE stockCode = ? AND currentAnalyzeDate = ? AND currentRank <= 10",
                              {config.currentStockCode, newest()}));
    // The A and B registers of the newest date matched ("匹配"), for the A+B view.
    QVERIFY(dbMateDatePopForm().mateDates(newest(), newest()));
    QVERIFY(showTabs(QSize(1400, 950)));
}

void TestWebExports::cleanupTestCase()
{
    delete m_lookups;
    m_lookups = nullptr;
    closeCompany();
}

QString TestWebExports::runExport(const QString &name)
{
    if (name == QStringLiteral("股东列表")) {
        auto *page = shown(new newHolderInfoFormLO_HolderList(newest(), m_tabs, kPlate), name);
        return exportThrough(page, "on_btnExportExcel_clicked", name);
    }
    if (name == QStringLiteral("A+B股东列表")) {
        auto *page = shown(new newHolderInfoFormLOForAB_HolderList(newest(), m_tabs, kPlate), name);
        return exportThrough(page, "on_btnExportExcel_clicked", name);
    }
    if (name == QStringLiteral("股东性质分类统计")) {
        auto *page = shown(new ClassStatisticsForm(newest(), m_tabs, kPlate), name);
        return exportThrough(page, "on_btnExportExcel_clicked", name);
    }
    if (name == QStringLiteral("股东地域分类统计")) {
        auto *page = shown(new RegionStatisticsForm(newest(), m_tabs, kPlate), name);
        page->findChild<QComboBox *>(QStringLiteral("cbxHolderType"))->lineEdit()->setText(QStringLiteral("全部"));
        return exportThrough(page, "on_btnExportExcel_clicked", name);
    }
    if (name == QStringLiteral("股东分组统计信息")) {
        auto *page = shown(new newHolderInfoFormLO_GroupInfo(newest(), m_tabs, kPlate), name);
        return exportThrough(page, "on_btnExportExcel_clicked", name);
    }
    if (name == QStringLiteral("分组股东列表") || name == QStringLiteral("分组对比分析")) {
        auto *section = shown(new newHolderInfoFormLO_GroupInfo(newest(), m_tabs, kPlate), QStringLiteral("股东分组统计信息"));
        section->displayHolderInfo(0, 1); // the group's name opens its tab
        auto *group = qobject_cast<holderGroupInfoFormLo *>(m_tabs->currentWidget());
        if (!group)
            return QString();
        if (name == QStringLiteral("分组股东列表"))
            return exportThrough(group->baseInfo(), "on_btnExportExcel_clicked", name);
        group->holdingChange()->selectAllData(true);
        return exportThrough(group->holdingChange(), "on_btnOutputExcel_clicked", name);
    }
    if (name == QStringLiteral("股东对比分析") || name == QStringLiteral("户均持股分析")) {
        auto *frame = shown(new holderCompareFormIO(m_tabs), QStringLiteral("    股东对比分析"));
        holderCompareFormIO_Analyze *page = frame->page();
        page->findChild<QToolButton *>(QStringLiteral("btnAllDate"))->click();
        if (name == QStringLiteral("股东对比分析")) {
            auto *all = page->findChild<QCheckBox *>(QStringLiteral("cbxSelectAll"));
            if (!all->isChecked())
                all->click();
            return exportThrough(page, "on_btnExportExcel_clicked", name);
        }
        page->findChild<QToolButton *>(QStringLiteral("btnAccountAvgAnalyze"))->click();
        auto *average = qobject_cast<avgCountPerAccountFormIO *>(m_tabs->currentWidget());
        if (!average)
            return QString();
        average->page()->findChild<QToolButton *>(QStringLiteral("btnAllDate"))->click();
        return exportThrough(average->page(), "on_btnExportExcel_clicked", name);
    }
    if (name == QStringLiteral("信用账户数据") || name == QStringLiteral("信用股东")) {
        auto *page = shown(new creditAnalyzeFormLO_Analyze(m_tabs, kPlate), QStringLiteral("信用分析"));
        page->findChild<QToolButton *>(QStringLiteral("btnAllDate"))->click();
        if (name == QStringLiteral("信用账户数据"))
            return exportThrough(page, "on_btnExportExcel_clicked", name);
        auto *link = page->findChild<QLabel *>(QStringLiteral("dateLink_") + newest());
        if (!link)
            return QString();
        emit link->linkActivated(newest());
        auto *holders = qobject_cast<creditHolderDetailFormLO *>(m_tabs->currentWidget());
        return holders ? exportThrough(holders->page(), "on_btnExportExcel_clicked", name) : QString();
    }
    if (name == QStringLiteral("股东持股过程明细")) {
        auto *tab = qobject_cast<holderInfoFormLO *>(openHolderTab(m_tabs, holderLink(QStringLiteral("currentRank = 1")), newest()));
        return tab ? exportThrough(tab->holdingHistory(), "on_btnExportExcel_clicked", name) : QString();
    }
    if (name == QStringLiteral("产品基本信息")) {
        // A fund among the holders: its tab's product view.
        const QString fund = QStringLiteral("holderId IN (SELECT holderId FROM fundProductInfoTable WHERE securitytype = '公募基金')");
        auto *tab = qobject_cast<holderInfoFormLO *>(openHolderTab(m_tabs, holderLink(fund), newest()));
        if (!tab)
            return QString();
        tab->findChild<QToolButton *>(QStringLiteral("tBtnProduct_new"))->click();
        if (!waitFor([tab] { return tab->fundBaseInfoPage() && !tab->fundBaseInfoPage()->isWaiting(); }))
            return QString();
        return exportThrough(tab->fundBaseInfoPage(), "on_btnExportFundBaseInfo_clicked", name);
    }
    if (name == QStringLiteral("股东信息查询")) {
        auto *frame = shown(new holderSearchFormLO(m_tabs), QStringLiteral("    股东信息查询"));
        // The search runs on a thread of its own: the rows are there once it has come back.
        if (!waitFor([frame] { return !frame->page()->searching(); }))
            return QString();
        return exportThrough(frame->page(), "on_btnExportExcel_clicked", name);
    }
    if (name == QStringLiteral("两期对比")) {
        auto *frame = qobject_cast<dateCompareDetailFormLO *>(CompareOpeners::openTwoPeriod(m_tabs, newest(), m_dates.value(1), QString()));
        return frame ? exportThrough(frame->page(), "on_btnExportExcel_clicked", name) : QString();
    }
    if (name == QStringLiteral("多期对比") || name == QStringLiteral("多期环比")) {
        const QStringList dates = m_dates.mid(0, 3);
        QWidget *opened = name == QStringLiteral("多期对比") ? CompareOpeners::openMultiPeriod(m_tabs, dates, QString())
                                                          : CompareOpeners::openLinked(m_tabs, dates, QString());
        auto *frame = qobject_cast<MultiDateCompareFrame *>(opened);
        return frame ? exportThrough(frame->page(), "on_btnExportExcel_clicked", name) : QString();
    }
    if (name == QStringLiteral("机构持股明细") || name == QStringLiteral("所选机构")) {
        auto *tab = shown(new orgHolderAnalyzeFormLO(nullptr, m_tabs, m_lookups, false), QStringLiteral("    机构股东分析"));
        orgHolderAnalyzeFormLO_Analyze *page = tab->page();
        if (!page)
            return QString();
        return exportThrough(page, name == QStringLiteral("机构持股明细") ? "on_btnExportExcel_clicked" : "on_btnExportOrgInfo_clicked",
                             name);
    }
    if (name == QStringLiteral("机构基本信息")) {
        auto *page = shown(new orgHolderInfoFormLO_fundOrgBaseInfo(QStringLiteral("80043374"), QStringLiteral("示范基金管理有限公司")),
                           name);
        QSignalSpy filled(page, &orgHolderInfoFormLO_fundOrgBaseInfo::resizeWidgetHeightSignal);
        if (!filled.wait(5000))
            return QString();
        return exportThrough(page, "on_tBtnExportFundOrgInfo_clicked", name);
    }
    if (name == QStringLiteral("报告期持股明细")) {
        auto *dialog = new fundOrgShareHoldingDetailPopForm(QStringLiteral("80043374"), QStringLiteral("示范基金管理有限公司"),
                                                            QStringLiteral("2"), QStringLiteral("2026-06-30"), 2);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        if (!waitFor([dialog] { return !dialog->isWaiting(); }, 5000))
            return QString();
        const QString path = exportThrough(dialog, "on_tBtnExportShareholdingDetail_clicked", name);
        dialog->close();
        return path;
    }
    return QString();
}

void TestWebExports::exports_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"股东列表", "A+B股东列表", "股东性质分类统计", "股东地域分类统计", "股东分组统计信息", "分组股东列表", "分组对比分析",
                             "股东对比分析", "户均持股分析", "信用账户数据", "信用股东", "股东持股过程明细", "产品基本信息",
                             "股东信息查询", "两期对比", "多期对比", "多期环比", "机构持股明细", "所选机构", "机构基本信息",
                             "报告期持股明细"})
        QTest::newRow(name) << QString::fromUtf8(name);
}

void TestWebExports::exports()
{
    QFETCH(QString, name);
    const QString path = runExport(name);
    QVERIFY2(!path.isEmpty(), "the page or its export did not open");
    QVERIFY2(QFile::exists(path), qPrintable(m_prompts->codes().join(QLatin1Char(' '))));
    const QString done = m_prompts->codes().value(0);
    QVERIFY2(done == QLatin1String("I0016") || done == QLatin1String("I0068"), qPrintable(m_prompts->codes().join(' ')));
    m_written << path;
    QFile::remove(testutil::outputDir(QStringLiteral("exports")) + QLatin1Char('/') + QFileInfo(path).fileName());
    QFile::copy(path, testutil::outputDir(QStringLiteral("exports")) + QLatin1Char('/') + QFileInfo(path).fileName());
    const QStringList faults = figureFaults(path);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 12).join(QLatin1Char('\n'))));
}

void TestWebExports::openInOffice()
{
    if (testutil::sofficePath().isEmpty())
        QSKIP("LibreOffice is not installed");
    QVERIFY(!m_written.isEmpty());
    const QString csv = m_out.filePath(QStringLiteral("csv"));
    QString log;
    // Every sheet of every workbook as the office suite shows its cells (formatted texts).
    const testutil::OfficeJob job{m_written, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1"),
                                  csv, QString()};
    QVERIFY2(testutil::runOffice({job}, m_out.path(), &log), qPrintable(log));
    for (const QString &path : qAsConst(m_written)) {
        const QString base = QFileInfo(path).completeBaseName();
        const QStringList sheets = QDir(csv).entryList({base + QStringLiteral("*.csv")}, QDir::Files);
        QVERIFY2(!sheets.isEmpty(), qPrintable(base));
    }
    // The trend shows the institutions' and the natural persons' shares as the page does.
    QFile trend(QDir(csv).filePath(QDir(csv).entryList({QStringLiteral("股东对比分析*.csv")}).value(0)));
    QVERIFY(trend.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(trend.readAll());
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral(",\\d{1,2}\\.\\d\\d%,"))), qPrintable(text.left(600)));
}

// A place that cannot take the workbook, for exports that reach the file by different ways
// (the shared holder-list writer, a page's own workbook, a pop-up's): "I0025" only for a file
// another program has open, otherwise the cause is named ("E0132" for an earlier file that
// cannot be replaced, "I0038" with the cause after a write that failed). An earlier file stays
// as it was, also where the new one found the disk full; no part of the new one is left.
void TestWebExports::exportFaults_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("says"); // in the message's text
    const QList<QStringList> places{
        {"read-only folder", "I0038", ".xlsx”无法写入，请确认该文件及其所在文件夹和磁盘可以写入"},
        {"read-only file", "E0132", ".xlsx”无法写入，请确认该文件及其所在文件夹和磁盘可以写入"},
        {"open in LibreOffice", "I0025", "目标文件正在被其他程序使用"},
        {"missing folder", "I0038", "不存在，文件“"},
        {"full disk", "I0038", "磁盘空间已满，文件“"},
    };
    for (const char *name : {"股东列表", "机构基本信息", "报告期持股明细"})
        for (const QStringList &place : places)
            QTest::newRow(qPrintable(QString::fromUtf8(name) + QStringLiteral(", ") + place.at(0)))
                << QString::fromUtf8(name) << place.at(0) << place.at(1) << place.at(2);
}

void TestWebExports::exportFaults()
{
    QFETCH(QString, name);
    QFETCH(QString, place);
    QFETCH(QString, code);
    QFETCH(QString, says);
    testutil::SmallFileSystem disk(12 << 20);
    const bool mounted = place.startsWith(QLatin1String("read-only")) || place == QLatin1String("full disk");
    if (mounted && !disk.ready())
        QSKIP("no file system can be mounted here");
    QTemporaryDir plain;
    m_faultFolder = mounted ? disk.path() : plain.path();
    if (place == QLatin1String("missing folder"))
        m_faultFolder = plain.filePath(QStringLiteral("gone"));
    const QString target = QDir(m_faultFolder).filePath(name + QStringLiteral(".xlsx"));
    const QByteArray earlier("an earlier export");
    const bool keepsEarlier = place == QLatin1String("read-only file") || place == QLatin1String("open in LibreOffice")
        || place == QLatin1String("full disk");
    if (keepsEarlier) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
    }
    if (place == QLatin1String("open in LibreOffice")) {
        QFile lock(QDir(m_faultFolder).filePath(QStringLiteral(".~lock.") + name + QStringLiteral(".xlsx#")));
        QVERIFY(lock.open(QIODevice::WriteOnly));
    }
    if (place.startsWith(QLatin1String("read-only")))
        QVERIFY(disk.setReadOnly(true));
    if (place == QLatin1String("full disk"))
        QVERIFY(disk.fill());

    const QString path = runExport(name);
    const QString folder = m_faultFolder;
    m_faultFolder.clear();
    QVERIFY2(!path.isEmpty(), "the page or its export did not open");
    QCOMPARE(path, target);
    QCOMPARE(m_prompts->codes(), QStringList{code});
    const QString text = m_prompts->messages.first().text;
    QVERIFY2(text.contains(says), qPrintable(text));
    if (keepsEarlier) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), earlier);
    } else {
        QVERIFY(!QFileInfo::exists(target));
    }
    const QStringList parts = QDir(folder).entryList({QStringLiteral(".lumo-part-*")}, QDir::Files | QDir::Hidden);
    QVERIFY2(parts.isEmpty(), qPrintable(parts.join(' ')));
}

LUMO_TEST_MAIN(TestWebExports)
#include "tst_web_exports.moc"
