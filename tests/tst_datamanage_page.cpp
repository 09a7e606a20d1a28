// The data-management page on the offscreen platform: the list of imported dates with their
// totals and paging, deleting one date and all data through the questions, the import
// progress widgets, tools that are not there yet, and what the A, B and A+B views offer.
#include "fixtures/companydb.h"
#include "fixtures/registerimport.h"
#include "testutil/testutil.h"

#include "common/AppConfig.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/datamanage/holderdatamanage.h"
#include "forms/datamanage/holderdatamanageformlo.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QSqlQuery>
#include <QTableWidget>
#include <memory>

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
        auto *table = page.findChild<QTableWidget *>("tableWidget");
        auto *label = page.findChild<QLabel *>("lblRowCount");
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

        auto *table = page.findChild<QTableWidget *>("tableWidget");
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
    void missingToolIsReported()
    {
        holderDataManage page("00");
        ScriptedPromptHandler prompts;
        page.on_btnGroupManage_clicked();
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY(prompts.messages.first().text.contains("分组管理"));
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
