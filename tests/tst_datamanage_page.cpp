// The data-management page on the offscreen platform: the list of imported dates with their
// totals and paging, the date range, deleting one date and all data through the questions,
// the import progress widgets, the naming example with its explanation workbook, the column
// proportions, the backup tab, tools that are not there yet, and what the A, B and A+B views
// offer. Screenshots go to test-output/datamanage.
#include "fixtures/companydb.h"
#include "fixtures/dblock.h"
#include "fixtures/registerimport.h"
#include "testutil/layoutchecks.h"
#include "testutil/lookchecks.h"
#include "testutil/testutil.h"

#include "common/AppConfig.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/datamanage/edittotalinfoform.h"
#include "forms/datamanage/holderdatamanage.h"
#include "forms/datamanage/holderdatamanageformlo.h"
#include "forms/datamanage/iodatabaseformlo.h"
#include "forms/builtinpages.h"
#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/sqlitestatement.h"
#include "app/mainwindow.h"
#include "platform/xlsx/xlsxdocument.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QSqlQuery>
#include <QTableWidget>
#include <memory>
#include <sqlite3.h>

void lumoInitResources();

namespace {

bool seedDate(const QString &date, const QString &total = "10000")
{
    return fixtures::seedRegister("000001", date, {fixtures::holderRow("甲", "4000", "40.00")}, total);
}

int count(const QString &table)
{
    QSqlQuery q(g_workDb);
    return q.exec("SELECT COUNT(*) FROM " + table) && q.next() ? q.value(0).toInt() : -1;
}

} // namespace

class TestDataManagePage : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    AppConfig m_config;

private slots:
    void initTestCase()
    {
        lumoInitResources();
        g_appConfig = &m_config;
        setMessageCatalogPath(testutil::stageDir() + "/msg.ini");
    }

    void init()
    {
        fixtures::setSingleShareCompany(m_config);
        m_company = std::make_unique<fixtures::ScratchCompany>();
        QVERIFY2(m_company->isOpen(), qPrintable(m_company->error()));
    }

    void cleanup()
    {
        m_company.reset();
    }

    void instructionsFollowTheMarket_data()
    {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("first");
        QTest::newRow("Shenzhen") << "00" << "请导入从中登结算深圳分公司下载的股东数据文件";
        QTest::newRow("Shanghai") << "04" << "请导入从中登结算上海分公司下载的股东数据文件";
    }
    void instructionsFollowTheMarket()
    {
        QFETCH(QString, plate);
        QFETCH(QString, first);
        m_config.belongsPlate = plate;
        holderDataManageFormLO frame(nullptr, plate);
        QCOMPARE(frame.findChild<QLabel *>("lblInfo1")->text(), first);
        // Nothing imported yet: nothing to delete and no totals to ask for.
        QVERIFY(!frame.findChild<QPushButton *>("delAll")->isVisibleTo(&frame));
        QVERIFY(!frame.findChild<QLabel *>("lblHint")->isVisibleTo(&frame));
        QVERIFY(frame.findChild<QPushButton *>("btnImportFile")->isVisibleTo(&frame));
        QVERIFY(!frame.findChild<QProgressBar *>("wImportProgressBar")->isVisibleTo(&frame));
    }

    // The list shows the imported dates with their totals, 40 rows first and 15 more per reach
    // of the bottom.
    void listAndPaging()
    {
        for (int i = 0; i < 60; ++i)
            QVERIFY(seedDate(QDate(2016, 1, 1).addDays(i).toString("yyyy-MM-dd"), QString::number(10000 + i)));
        holderDataManage page("00");
        auto *table = page.findChild<QTableWidget *>("twAnalyzeFileList");
        auto *label = page.findChild<QLabel *>("lblShowCount");
        QCOMPARE(page.totalRows(), 60);
        QCOMPARE(table->rowCount(), 40);
        QCOMPARE(label->text(), QString("显示至40条 / 共60条"));
        QVERIFY(!table->item(0, 3)->text().isEmpty());
        page.onReachedBottom();
        QCOMPARE(table->rowCount(), 55);
        page.onReachedBottom();
        page.onReachedBottom();
        QCOMPARE(table->rowCount(), 60);
        QCOMPARE(label->text(), QString("显示至60条 / 共60条"));
    }

    // Deleting one date asks first (Cancel keeps it), then deletes only that date.
    void deleteOneDate()
    {
        QVERIFY(seedDate("2017-03-31"));
        QVERIFY(seedDate("2017-06-30"));
        holderDataManage page("00");
        ScriptedPromptHandler prompts;
        prompts.answerNext("Q0003", PROMPT_CANCEL);
        page.deleteInfo("2017-06-30");
        QCOMPARE(prompts.codes(), QStringList{"Q0003"});
        QVERIFY(prompts.messages.first().text.startsWith("期数：2017-06-30\n"));
        QCOMPARE(page.totalRows(), 2);
        prompts.clear();
        prompts.answerNext("Q0003", PROMPT_OK);
        QSignalSpy label(&page, &holderDataManage::sendUpdateLabelSignalFromSub);
        page.deleteInfo("2017-06-30");
        QCOMPARE(prompts.codes(), (QStringList{"Q0003", "I0003"}));
        QCOMPARE(page.totalRows(), 1);
        QCOMPARE(count("analyzeFileTable"), 1);
        QCOMPARE(label.size(), 1);
    }

    void deleteAllData()
    {
        QVERIFY(seedDate("2017-03-31"));
        QVERIFY(seedDate("2017-06-30"));
        holderDataManage page("00");
        ScriptedPromptHandler prompts;
        prompts.answerNext("Q0031", PROMPT_OK);
        page.on_delAll_clicked();
        QCOMPARE(prompts.codes(), (QStringList{"Q0031", "I0052"}));
        QCOMPARE(page.totalRows(), 0);
        QCOMPARE(count("analyzeFileTable"), 0);
        QCOMPARE(count("holderInfoTable"), 0);
    }

    // While another program holds the company database, what the page would decide from a
    // reading that fails is not decided: deleting a date asks nothing and deletes nothing, the
    // totals editor saves nothing over totals it could not read. Each says why.
    void writesWhileAnotherProgramHoldsTheDatabase()
    {
        QVERIFY(seedDate("2017-03-31"));
        QVERIFY(seedDate("2017-06-30", "20000"));
        sqlite3_busy_timeout(sqliteHandle(g_workDb), 300);
        const QString busy = QStringLiteral("正被其他程序使用");
        const QString before = fixtures::dumpDatabase(g_workDb);
        holderDataManage page("00");
        ScriptedPromptHandler prompts;
        {
            fixtures::DatabaseLockHolder other(g_workDb.databaseName(), 1500);
            page.deleteInfo("2017-06-30");
        }
        QCOMPARE(prompts.codes(), QStringList{"I0004"});
        QVERIFY2(prompts.messages.first().text.contains(busy), qPrintable(prompts.messages.first().text));
        QCOMPARE(fixtures::dumpDatabase(g_workDb), before);

        prompts.clear();
        std::unique_ptr<editTotalInfoForm> editor;
        {
            fixtures::DatabaseLockHolder other(g_workDb.databaseName(), 1500);
            editor = std::make_unique<editTotalInfoForm>("2017-06-30", 0, false);
        }
        editor->findChild<QLineEdit *>("txtTotalCount")->setText("1");
        editor->findChild<QLineEdit *>("txtTotalAccount")->setText("1");
        for (const char *name : {"txtNaturalPersonCount", "txtNaturalPersonAccount"})
            editor->findChild<QLineEdit *>(name)->setText("1");
        for (const char *name : {"txtOrganizationCount", "txtOrganizationAccount"})
            editor->findChild<QLineEdit *>(name)->setText("0");
        prompts.allowUnscriptedQuestions();
        QTest::mouseClick(editor->findChild<QPushButton *>("btnOk"), Qt::LeftButton);
        QCOMPARE(prompts.codes().last(), QString("I0019"));
        QCOMPARE(fixtures::dumpDatabase(g_workDb), before);

        // The A share of an A+B company, its dates listed while the other program held the
        // database: clearing the A share finds no dates it could trust, so it asks and deletes
        // nothing, and says why, also once the other program has let go.
        m_config.shareStructure = "2";
        m_config.aShareCode = m_config.currentStockCode = "000001";
        m_config.bShareCode = "200001";
        std::unique_ptr<holderDataManage> listed;
        {
            fixtures::DatabaseLockHolder other(g_workDb.databaseName(), 1500);
            listed = std::make_unique<holderDataManage>("00");
        }
        prompts.clear();
        listed->on_delAll_clicked();
        QCOMPARE(prompts.codes(), QStringList{"I0004"});
        QVERIFY2(prompts.messages.first().text.contains(busy), qPrintable(prompts.messages.first().text));
        QCOMPARE(fixtures::dumpDatabase(g_workDb), before);

        // Listed while nobody held the database, cleared while another program does: asked,
        // nothing deleted, the cause told, and the page keeps listing the dates it had.
        holderDataManage shown("00");
        QCOMPARE(shown.totalRows(), 2);
        prompts.clear();
        prompts.answerNext("Q0035", PROMPT_OK);
        {
            fixtures::DatabaseLockHolder other(g_workDb.databaseName(), 1500);
            shown.on_delAll_clicked();
        }
        QCOMPARE(prompts.codes(), (QStringList{"Q0035", "I0004"}));
        QVERIFY2(prompts.messages.last().text.contains(busy), qPrintable(prompts.messages.last().text));
        QCOMPARE(shown.totalRows(), 2);
        QCOMPARE(fixtures::dumpDatabase(g_workDb), before);
    }

    // An A+B company seen as the A share, the B share and the combined view. Every date lacks
    // its account total; the A dates carry 1234 and 0 credit accounts, the B date 1234.
    void shareClassViews_data()
    {
        QTest::addColumn<QString>("structure");
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("importPanel");
        QTest::addColumn<bool>("mergedImport");
        QTest::addColumn<QString>("deleteAll");
        QTest::addColumn<bool>("creditLink");
        QTest::addColumn<QStringList>("rowLinks");
        QTest::addColumn<bool>("red");
        const QStringList edit{"editDetail_", "editCount_", "delete_"};
        QTest::newRow("A share") << "2" << "000001" << 2 << true << true << "清空A股数据" << true << edit << true;
        QTest::newRow("B share") << "2" << "200001" << 1 << true << false << "清空B股数据" << false << edit << true;
        QTest::newRow("A+B") << "2" << "" << 3 << false << false << "清空数据" << false << QStringList{"mate_"} << false;
        QTest::newRow("B shares only") << "1" << "200001" << 1 << true << false << "清空数据" << false << edit << true;
    }
    void shareClassViews()
    {
        QFETCH(QString, structure);
        QFETCH(QString, current);
        QFETCH(int, rows);
        QFETCH(bool, importPanel);
        QFETCH(bool, mergedImport);
        QFETCH(QString, deleteAll);
        QFETCH(bool, creditLink);
        QFETCH(QStringList, rowLinks);
        QFETCH(bool, red);
        m_config.shareStructure = structure;
        m_config.aShareCode = "000001";
        m_config.bShareCode = "200001";
        m_config.currentStockCode = current;
        QVERIFY(fixtures::seedRegister("000001", "2020-06-30", {fixtures::holderRow("甲", "4000")}));
        QVERIFY(fixtures::seedRegister("000001", "2020-03-31", {fixtures::holderRow("甲", "4000")}));
        QVERIFY(fixtures::seedRegister("200001", "2020-06-30", {fixtures::holderRow("乙", "500")}));
        QSqlQuery q(g_workDb);
        QVERIFY(q.exec("UPDATE holdingTotalInfoTable SET totalAccountCount = 0, creditAccountCount = "
                       "CASE currentAnalyzeDate WHEN '2020-06-30' THEN 1234 ELSE 0 END"));
        QTabWidget tabs;
        holderDataManage page("00", &tabs);
        auto visible = [&](const char *name) { return page.findChild<QWidget *>(name)->isVisibleTo(&page); };
        QCOMPARE(visible("widget_Head"), importPanel);
        QCOMPARE(visible("btnImportFile"), importPanel);
        QCOMPARE(visible("btnDataIO"), importPanel);
        QCOMPARE(visible("btnGroupManage"), importPanel);
        QCOMPARE(visible("abInfoWidget"), !importPanel);
        QCOMPARE(visible("btnImportHB"), mergedImport);
        QCOMPARE(visible("lblHint"), red);
        QVERIFY(visible("delAll"));
        QCOMPARE(page.findChild<QPushButton *>("delAll")->text(), deleteAll);

        auto *table = page.findChild<QTableWidget *>("twAnalyzeFileList");
        QCOMPARE(table->rowCount(), rows);
        QCOMPARE(table->horizontalHeaderItem(5)->text(), QString("信用户数(户)"));
        QCOMPARE(table->item(0, 1)->foreground().color() == QColor(255, 0, 0), red);
        // The newest row of the view has 1234 credit accounts: a link only for the A share.
        auto *link = page.findChild<QPushButton *>("editCredit_2020-06-30");
        QCOMPARE(bool(link), creditLink);
        QCOMPARE(creditLink ? link->text() : table->item(0, 5)->text(), QString("1,234"));
        QVERIFY(!page.findChild<QPushButton *>("editCredit_2020-03-31"));
        const int dated = table->rowCount() - 1; // the oldest row, 2020-03-31 or the B date
        if (current != "200001")
            QCOMPARE(table->item(dated, 5)->text(), QString("0"));
        QWidget *actions = table->cellWidget(0, 6);
        QStringList offered;
        for (QPushButton *b : actions->findChildren<QPushButton *>())
            offered << b->objectName().section('_', 0, 0) + '_';
        offered.sort();
        rowLinks.sort();
        QCOMPARE(offered, rowLinks);
        if (creditLink) {
            ScriptedPromptHandler prompts;
            link->click();
            QCOMPARE(prompts.messages.size(), 1); // no credit-holder page built in
            holderDataManage::createCreditHolderPage = [](const QString &date, QTabWidget *, const QString &plate) {
                auto *w = new QWidget;
                w->setObjectName(date + '/' + plate);
                return w;
            };
            link->click();
            link->click();
            holderDataManage::createCreditHolderPage = nullptr;
            QCOMPARE(tabs.count(), 1);
            QCOMPARE(tabs.tabText(0), QString("【2020-06-30期】 信用股东 "));
            QCOMPARE(tabs.widget(0)->objectName(), QString("2020-06-30/00"));
        }
    }

    // A tool that is not built in reports so instead of doing nothing.
    void missingToolIsReported_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");
        QTest::newRow("register file library") << "btnFilesManage" << "名册文件管理" << "名册文件管理";
    }
    void missingToolIsReported()
    {
        QFETCH(QString, button);
        QFETCH(QString, text);
        QFETCH(QString, named);
        holderDataManage page("00");
        ScriptedPromptHandler prompts;
        auto *b = page.findChild<QPushButton *>(button);
        QVERIFY(b);
        QCOMPARE(b->text(), text);
        b->click();
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY(prompts.messages.first().text.contains(named));
    }

    // The backup button opens the tab "数据备份管理" (the backup and restore page) and records
    // the use; a second click makes the open tab current instead of adding another.
    void backupOpensItsTab()
    {
        registerBuiltInPages();
        QTabWidget tabs;
        tabs.addTab(new QWidget, QStringLiteral("    股东数据管理"));
        holderDataManage page("00", &tabs);
        ScriptedPromptHandler prompts;
        dbBuriedPoint().getBuriedPointList(); // start from an empty usage log
        auto *button = page.findChild<QPushButton *>("btnDataIO");
        QCOMPARE(button->text(), QString("数据备份管理"));
        button->click();
        tabs.setCurrentIndex(0);
        button->click();
        holderDataManage::openDataIO = nullptr;
        QVERIFY(prompts.messages.isEmpty());
        QCOMPARE(tabs.count(), 2);
        QCOMPARE(tabs.currentIndex(), 1);
        QCOMPARE(tabs.tabText(1), QString("数据备份管理"));
        QCOMPARE(tabs.tabToolTip(1), QString("数据备份管理"));
        QVERIFY(qobject_cast<IODataBaseFormLO *>(tabs.widget(1)));
        const auto usage = dbBuriedPoint().getBuriedPointList();
        QCOMPARE(usage.size(), 2);
        for (const auto &event : usage)
            QCOMPARE(event.first, QString("数据备份管理"));
    }

    // The date combos search as soon as either end changes; a range that ends before it
    // starts says so ("E0013") and keeps the rows; "查看全部" shows every date again.
    void dateRange_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("later start") << "" << "2017-06-30" << QStringList{"2017-09-30", "2017-06-30"} << QStringList();
        QTest::newRow("earlier end") << "2017-06-30" << "" << QStringList{"2017-06-30", "2017-03-31"} << QStringList();
        QTest::newRow("one date") << "2017-06-30" << "2017-06-30" << QStringList{"2017-06-30"} << QStringList();
        QTest::newRow("end before start") << "2017-03-31" << "2017-09-30" << QStringList{"2017-03-31"} << QStringList{"E0013"};
    }
    void dateRange()
    {
        QFETCH(QString, to);
        QFETCH(QString, from);
        QFETCH(QStringList, dates);
        QFETCH(QStringList, codes);
        for (const char *d : {"2017-03-31", "2017-06-30", "2017-09-30"})
            QVERIFY(seedDate(d));
        holderDataManage page("00");
        auto *fromBox = page.findChild<QComboBox *>("cbxDateFrom");
        auto *toBox = page.findChild<QComboBox *>("cbxDateTo");
        auto *table = page.findChild<QTableWidget *>("twAnalyzeFileList");
        QVERIFY(fromBox && toBox);
        QCOMPARE(fromBox->currentText(), QString("2017-03-31"));
        QCOMPARE(toBox->currentText(), QString("2017-09-30"));
        ScriptedPromptHandler prompts;
        if (!to.isEmpty())
            toBox->setCurrentText(to);
        if (!from.isEmpty())
            fromBox->setCurrentText(from);
        QCOMPARE(prompts.codes(), codes);
        auto listed = [&] {
            QStringList out;
            for (int r = 0; r < table->rowCount(); ++r)
                out << table->item(r, 1)->text();
            return out;
        };
        QCOMPARE(listed(), dates);
        QCOMPARE(page.findChild<QLabel *>("lblShowCount")->text(),
                 QString("显示至%1条 / 共%1条").arg(dates.size()));

        auto *showAll = page.findChild<QPushButton *>("btnShowAll");
        QCOMPARE(showAll->text(), QString("查看全部"));
        prompts.clear();
        showAll->click();
        QVERIFY(prompts.messages.isEmpty());
        QCOMPARE(listed(), (QStringList{"2017-09-30", "2017-06-30", "2017-03-31"}));
        QCOMPARE(fromBox->currentText(), QString("2017-03-31"));
        QCOMPARE(toBox->currentText(), QString("2017-09-30"));
    }

    // The naming example of the company's market, whose link opens the market's explanation
    // workbook from the installation folder.
    void namingExampleOpensTheExplanation_data()
    {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("example");
        QTest::addColumn<QString>("workbook");
        QTest::addColumn<QString>("title");
        QTest::newRow("Shenzhen") << "00" << "_999000_20170515" << "ImportExplainSZ.xlsx" << "深圳市场股东名册导入说明";
        QTest::newRow("Shanghai") << "04" << "99960020170630" << "ImportExplainSH.xlsx" << "上海市场股东名册导入说明";
    }
    void namingExampleOpensTheExplanation()
    {
        QFETCH(QString, plate);
        QFETCH(QString, example);
        QFETCH(QString, workbook);
        QFETCH(QString, title);
        m_config.belongsPlate = plate;
        holderDataManage page(plate);
        auto *label = page.findChild<QLabel *>("lblInfo5");
        QVERIFY(label->text().startsWith("名册类型命名示例："));
        QVERIFY(label->text().contains(example));
        QVERIFY(label->text().contains("查看导入数据说明</a>"));
        QList<QUrl> opened;
        MainWindow::setUrlOpener([&](const QUrl &url) {
            opened << url;
            return true;
        });
        emit label->linkActivated("anything");
        MainWindow::setUrlOpener(nullptr);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first(), QUrl::fromLocalFile(testutil::stageDir() + "/" + workbook));
        Xlsx::Document doc(opened.first().toLocalFile());
        QVERIFY2(doc.isLoadPackage(), qPrintable(doc.errorString()));
        QCOMPARE(doc.read(1, 1).toString(), title);
        QVERIFY(doc.dimension().lastRow() > 5);
    }

    // The list's columns keep their shares of its width whenever it is resized; the last
    // column takes the rest.
    void columnsFollowTheListWidth_data()
    {
        QTest::addColumn<int>("pageWidth");
        QTest::newRow("narrow") << 1100;
        QTest::newRow("wide") << 1500;
    }
    void columnsFollowTheListWidth()
    {
        QFETCH(int, pageWidth);
        QVERIFY(seedDate("2017-03-31"));
        holderDataManage page("00");
        page.resize(pageWidth, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto *table = page.findChild<QTableWidget *>("twAnalyzeFileList");
        const int w = table->width();
        QVERIFY(w > pageWidth / 2);
        const double shares[] = {0.05, 0.11, 0.20, 0.14, 0.12, 0.12};
        for (int c = 0; c < 6; ++c)
            QCOMPARE(table->columnWidth(c), int(w * shares[c]));
        QVERIFY(table->columnWidth(6) > 0);
        // A file name wider than its column keeps its start (the share class) and its end (date
        // and kind), one name per line; the tool tip holds the names whole.
        QVERIFY(!table->wordWrap());
        QCOMPARE(table->textElideMode(), Qt::ElideMiddle);
        QVERIFY(table->rowHeight(0) >= 30);
        QCOMPARE(table->item(0, 2)->toolTip(), table->item(0, 2)->text());
        QVERIFY(page.grab().save(testutil::outputDir("datamanage") + QString("/page-%1.png").arg(pageWidth)));
    }

    // The page and its totals editor in the program's look. On the page the import is a filled
    // blue button, the tools beside it and the list's buttons plain white ones; the editor has
    // the filled blue and the plain white button and the pop-up's close picture; the shared
    // font throughout.
    void sharedLooks_data()
    {
        using testutil::SharedLook;
        QTest::addColumn<bool>("editor");
        testutil::addLookColumns();
        QTest::newRow("导入数据") << false << "btnImportFile" << SharedLook::BlueButton;
        QTest::newRow("数据合并导入") << false << "btnImportHB" << SharedLook::WhiteButton;
        QTest::newRow("名册文件管理") << false << "btnFilesManage" << SharedLook::WhiteButton;
        QTest::newRow("股东分组管理") << false << "btnGroupManage" << SharedLook::WhiteButton;
        QTest::newRow("数据备份管理") << false << "btnDataIO" << SharedLook::WhiteButton;
        QTest::newRow("查看全部") << false << "btnShowAll" << SharedLook::WhiteButton;
        QTest::newRow("清空数据") << false << "delAll" << SharedLook::WhiteButton;
        QTest::newRow("editor: 确定") << true << "btnOk" << SharedLook::BlueButton;
        QTest::newRow("editor: 取消") << true << "btnCancel" << SharedLook::WhiteButton;
        QTest::newRow("editor: 关闭") << true << "btnClose" << SharedLook::CloseButton;
        QTest::newRow("editor: title") << true << "lblTitle" << SharedLook::Text;
        QTest::newRow("editor: 总股本 label") << true << "lblTotalCount" << SharedLook::Text;
        QTest::newRow("editor: 总股本 field") << true << "txtTotalCount" << SharedLook::Text;
        QTest::newRow("editor: company code field") << true << "txtCompanyCode" << SharedLook::Text;
        QTest::newRow("editor: hint") << true << "lblMsgInfo" << SharedLook::Text;
    }
    void sharedLooks()
    {
        QFETCH(bool, editor);
        QFETCH(QString, name);
        QVERIFY(seedDate("2017-03-31"));
        std::unique_ptr<QWidget> window;
        if (editor) {
            window = std::make_unique<editTotalInfoForm>("2017-03-31", 1, true);
        } else {
            window = std::make_unique<holderDataManage>("00");
            window->resize(1100, 700);
        }
        LUMO_VERIFY_LAYOUT(testutil::rowInSharedLook(*window, "datamanage", editor ? "totals-editor.png" : "buttons.png"));
        QVERIFY(window->findChild<QWidget *>(name)->isVisible());
    }

    // While a file is read the import button is hidden and the progress shown; afterwards back.
    void progressWidgetsDuringAnImport()
    {
        holderDataManage page("00");
        page.show();
        auto *button = page.findChild<QPushButton *>("btnImportFile");
        auto *bar = page.findChild<QProgressBar *>("wImportProgressBar");
        auto *name = page.findChild<QLabel *>("lblFileName");
        bool hiddenDuring = false;
        connect(&page.importFlow(), &RegisterImportFlow::fileAnnounced, this, [&] {
            hiddenDuring = !button->isVisible() && bar->isVisible() && name->isVisible();
        });
        ScriptedPromptHandler prompts;
        QFile f(m_company->filePath("x.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        prompts.chooseNext(f.fileName());
        page.on_btnImportFile_clicked();
        QVERIFY(hiddenDuring);
        QCOMPARE(name->text(), QString("正在处理“x.txt”文件"));
        QVERIFY(button->isVisible());
        QVERIFY(!bar->isVisible());
        QCOMPARE(prompts.codes(), QStringList{"I0002"});
    }
};

LUMO_TEST_MAIN(TestDataManagePage)
#include "tst_datamanage_page.moc"
