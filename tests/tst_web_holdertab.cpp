// A holder's tab in the real web view: opened from a holder link and reused by title, the card
// filled from the database, the holding history table and chart of every register date, the
// follow action, the export and the product button of a function a later installation brings,
// the wheel over the tab's date boxes, and the same-holder dialogs' message and drop-down placed
// by where the screen shows the dialog.
#include "fixtures/companydb.h"
#include "fixtures/holderfixtures.h"
#include "testutil/pagetest.h"
#include "testutil/promptlook.h"
#include "testutil/windowplace.h"
#include "testutil/testutil.h"

#include "DBSrc/dbholderinfo.h"
#include "DBSrc/dbtransaction.h"
#include "app/stylesheet.h"
#include "common/AppConfig.h"
#include "common/Messages.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "app/dialogrunner.h"
#include "forms/holder/addholderpopform.h"
#include "forms/holder/holderinfoformlo.h"
#include "forms/holder/holderinfoformlo_baseinfo.h"
#include "forms/holder/holderinfoformlo_iosituation.h"
#include "forms/holder/holdersettingpopform.h"
#include "forms/holdertablink.h"
#include "framer/windowguards.h"
#include "platform/webview/webaxwidget.h"
#include "popForm/investordirectorypromptpopform.h"
#include "popForm/investordirectoryupload.h"
#include "serviceemulator.h"
#include "InterfaceHttps/lumoinvestordirectoryhttp.h"
#include "platform/xlsx/xlsxdocument.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QLabel>
#include <QResizeEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWebEnginePage>

// QSignalSpy keeps the arguments of a signal as QVariants, so a list of these pointers has to be a
// known metatype before it can be recorded. initTestCase adds the run-time registration.
Q_DECLARE_METATYPE(QList<QCOM_InvestorDirectoryItem *>)

namespace {

using testutil::waitFor;


const QString kCompany = QStringLiteral("600999");
// The tab title is built from the name in this link, and most tests reach their tab through it, so
// they share one tab and whatever state an earlier test left in it.
const QString kLink7 = makeHolderLink("C7", QStringLiteral("张三"), "7");

// Counts the places a window system reports for the window it watches.
class PlaceReports : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        // A spontaneous move comes from the window system. Moves the program makes itself with
        // move() are not counted, so a count above zero means the report from outside has arrived.
        if (event->type() == QEvent::Move && event->spontaneous())
            ++count;
        // False lets the event go on to the watched dialog, which has to process the reported
        // place as it would without this filter.
        return false;
    }
};

} // namespace

// Qt Test runs the slots in the order they are declared, and they work on one database, one tab
// widget and mostly one holder tab. A test that changes a range, the window size, the current tab
// or the emulator's behaviour therefore puts it back, or the tests after it start from something
// else.
class TestWebHolderTab : public QObject, testutil::CompanyPagesTest
{
    Q_OBJECT
    emulator::ServiceEmulator *m_emulator = nullptr;

    // Opens the tab on the first call and returns the same one afterwards, so tests may call it
    // repeatedly in one expression. The cast gives null if the opened page is of another type or
    // none was opened.
    holderInfoFormLO *tab7() { return qobject_cast<holderInfoFormLO *>(openHolderTab(m_tabs, kLink7, "2024-12-31")); }
    QTableWidget *historyTable(holderInfoFormLO *tab)
    {
        return tab->holdingHistory()->findChild<QTableWidget *>("twHoldingDetailList");
    }

private slots:
    // The order matters: the database is opened before it is seeded, the stock code and user are
    // set before a page reads them, and the service address and tokens are in place before the
    // tabs are shown.
    void initTestCase()
    {
        // The chart pages are shown from the data folder, as the login leaves them.
        QString error;
        QVERIFY2(openCompanyDatabase(false, &error), qPrintable(error));
        g_appConfig->currentStockCode = fixtures::kHolderStock;
        g_appConfig->personId = "u1";
        QVERIFY(fixtures::seedHolderHistory());
        // With the request switched off, the close prices the tests compare stay those of the
        // database.
        holderInfoFormLO::setStockPriceRequestEnabled(false);
        // The company service answers from the local emulator.
        qRegisterMetaType<QList<QCOM_InvestorDirectoryItem *>>();
        m_emulator = new emulator::ServiceEmulator(this);
        QVERIFY(m_emulator->loadFixtures());
        // Port 0 lets the system pick a free port, so the base address is read only after
        // listening has begun.
        QVERIFY(m_emulator->listen(0));
        g_appConfig->companyServiceUrl = m_emulator->baseUrl() + emulator::ServiceEmulator::companyServicePath(kCompany);
        const auto tokens = m_emulator->issueTokens(kCompany);
        g_appConfig->accessToken = tokens.first;
        g_appConfig->refreshToken = tokens.second;
        QVERIFY(showTabs(QSize(1200, 950)));
    }
    void cleanupTestCase() { closeCompany(); }
    // Runs before every data row as well as every plain test, so codes() holds just the prompts
    // the current row has caused.
    void init() { m_prompts->clear(); }

    // Has to run before any test that opens a second tab, since it expects a count of exactly one.
    // The date handed to openHolderTab is 2024-12-31, yet the tab reports 2026-06-30: the newest
    // date comes from the holder's data and not from the caller.
    void opensOnceByTitle()
    {
        holderInfoFormLO *tab = tab7();
        QVERIFY(tab);
        QCOMPARE(m_tabs->count(), 1);
        QCOMPARE(m_tabs->tabText(0), QStringLiteral("【张三】 股东信息 "));
        QCOMPARE(m_tabs->tabToolTip(0), m_tabs->tabText(0));
        QCOMPARE(tab->newestDate(), QString("2026-06-30"));
        QCOMPARE(tab7(), tab); // reused, not opened again
        QCOMPARE(m_tabs->count(), 1);
        // Text that is not a holder link gives a null result instead of an empty tab.
        QVERIFY(!openHolderTab(m_tabs, "no link", "2024-12-31"));
    }

    void card_data()
    {
        // Row and column address a cell of the card's grid. The values stand in the odd columns,
        // and each expected text begins with the two spaces the card puts before a value.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        // The card shows the newest register date the holder appears in (2026-06-30).
        QTest::newRow("name") << 0 << 1 << "  张三";
        QTest::newRow("identity number") << 0 << 3 << "  IDC7";
        QTest::newRow("holder type") << 0 << 5 << "  个人";
        QTest::newRow("total holding") << 1 << 1 << "  800";
        QTest::newRow("ratio") << 1 << 3 << "  0.80%";
        QTest::newRow("group") << 1 << 5 << "  重点关注";
        QTest::newRow("ordinary account") << 2 << 3 << "  GC7";
        QTest::newRow("executive") << 2 << 5 << "  否";
        QTest::newRow("credit account missing") << 3 << 3 << "  --";
        QTest::newRow("telephone") << 3 << 5 << "  13800000000";
        QTest::newRow("address") << 4 << 1 << "  北京市朝阳区1号";
        QTest::newRow("labels") << 5 << 1 << "  [A],[B]";
        // The average follows from the two figures before it: 700 shares over 2 fluctuations of
        // the longest holding period give 350.00.
        QTest::newRow("fluctuation")
            << 7 << 1
            << "  全周期波动次数：3次；最长持股周期波动次数：2次；最长持股周期累计波动股份数：700；"
               "最长持股周期平均每期波动股份数：350.00；最长持股周期波动系数：0.30；最长持股周期波动幅度：42.86%；";
    }
    void card()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        auto *grid = tab7()->holderCard()->findChild<QTableWidget *>("twNewHolderInfo");
        // Checked before the text is read, so a renamed grid or an empty cell fails the row
        // instead of crashing the run.
        QVERIFY(grid && grid->item(row, column));
        QCOMPARE(grid->item(row, column)->text(), text);
    }

    void historyTableAndChart()
    {
        holderInfoFormLO *tab = tab7();
        QTableWidget *table = historyTable(tab);
        // The fixture lists the dates newest first, the same order as the rows, so index i is row
        // i, first() is the newest date and last() the oldest.
        const QStringList dates = fixtures::holderHistoryDates();
        // One row per register date of the range, newest first; dates without a holding show "--".
        QCOMPARE(table->rowCount(), dates.size());
        for (int i = 0; i < dates.size(); ++i)
            QCOMPARE(table->item(i, 0)->text(), dates.at(i));
        // Figures are read as numbers from the display role, so the comparison does not hang on
        // how the view writes them.
        QCOMPARE(table->item(0, 1)->data(Qt::DisplayRole).toLongLong(), 800LL);
        QCOMPARE(table->item(5, 1)->text(), QString("--")); // held nothing
        QCOMPARE(table->item(5, 7)->text(), QString("--"));
        // The close price belongs to the date and not to the holding: row 5 shows 9.0 although the
        // holder held nothing then.
        QCOMPARE(table->item(5, 8)->data(Qt::DisplayRole).toDouble(), 9.0);
        // A ratio that cannot be worked out is stored as the number 0.0, and only the tool tip
        // tells it from a real zero.
        QCOMPARE(table->item(1, 2)->data(Qt::DisplayRole).toDouble(), 0.0); // no total of all shares
        QCOMPARE(table->item(1, 2)->toolTip(), QString("--"));
        QCOMPARE(table->item(1, 8)->text(), QString("--")); // no price row
        // 16000 / 1500 is 10.666..., so the cell itself must hold the value rounded to two
        // decimals for this comparison to pass.
        QCOMPARE(table->item(3, 7)->data(Qt::DisplayRole).toDouble(), 10.67); // (10000 + 6000) / 1500
        QCOMPARE(table->item(3, 8)->data(Qt::DisplayRole).toDouble(), 12.0);

        auto *view = tab->holdingHistory()->findChild<WebAxWidget *>("axWidget");
        QVERIFY(view);
        QJsonObject chart;
        // The page draws the chart asynchronously, so it is asked again until it reports its three
        // series. Reading it once right after opening the tab could find none.
        QVERIFY(waitFor([&] {
            chart = testutil::chartReadBack(view);
            return chart.value("lengths").toArray().size() == 3;
        }));
        // Each series has a point for every register date, including the dates without a holding,
        // so the chart and the table cover the same range.
        QCOMPARE(chart.value("lengths").toArray(), QJsonArray({dates.size(), dates.size(), dates.size()}));
        // 保存 proposes the holder, the range and the chart's title for the picture.
        QVERIFY2(view->pictureName().startsWith(getMarketLabel() + dates.last() + QStringLiteral("期 ~ ") + dates.first()
                                                + QStringLiteral("期 【")),
                 qPrintable(view->pictureName()));
        QVERIFY2(view->pictureName().endsWith(QStringLiteral("】 持股变化情况.png")), qPrintable(view->pictureName()));

        // The pictures are taken only after the chart has finished drawing, otherwise they could
        // show it half drawn.
        QVERIFY(testutil::waitForChartFinished(view));
        QTest::qWait(100);
        QVERIFY(m_tabs->grab().save(testutil::outputDir("holdertab") + "/holdertab.png"));
        auto *area = tab->findChild<QScrollArea *>("scrollArea");
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QTest::qWait(50);
        QVERIFY(m_tabs->grab().save(testutil::outputDir("holdertab") + "/holdertab_table.png"));
        // The tab is shared, so it goes back to the top for the tests that follow.
        area->verticalScrollBar()->setValue(0);
    }

    // Works through the year buttons, the date boxes and the price adjustment on the shared tab.
    // It ends on the full range but with another price adjustment than it began with, so the close
    // prices read by historyTableAndChart depend on that test running earlier.
    void ranges()
    {
        holderInfoFormLO *tab = tab7();
        holderinfoformLO_IOSituation *page = tab->holdingHistory();
        QTableWidget *table = historyTable(tab);
        auto *view = page->findChild<WebAxWidget *>("axWidget");
        // Counts the points of the first series as the page holds them now. Callers wrap it in
        // waitFor after a change, because the chart follows the table with a delay.
        auto points = [&] {
            const QJsonObject chart =
                testutil::chartReadBack(view);
            return chart.value("lengths").toArray().first().toInt();
        };
        // Year buttons oldest first; a year selects its first and last register date.
        auto *year1 = page->findChild<QToolButton *>("btnYear1");
        QCOMPARE(year1->text(), QString("2024"));
        QCOMPARE(page->findChild<QToolButton *>("btnYear3")->text(), QString("2026"));
        year1->click();
        // 2024 has two register dates, 2024-06-30 and 2024-12-31. With the newest first, row 0 is
        // the December one.
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->item(0, 0)->text(), QString("2024-12-31"));
        QVERIFY(waitFor([&] { return points() == 2; }));

        // A start after the end is refused and changes neither table nor chart.
        auto *from = page->findChild<QComboBox *>("cbxDateFrom");
        // The boxes list the dates newest first, so index 0 as the start is 2026-06-30, which lies
        // after the end 2024-12-31 left by the year button.
        from->setCurrentIndex(0);
        QCOMPARE(m_prompts->codes(), QStringList({"I0005"}));
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(points(), 2);

        // The price adjustment refills the close prices; the cost stays on forward-adjusted prices.
        page->findChild<QToolButton *>("btnAllDate")->click();
        QCOMPARE(table->rowCount(), 6);
        page->findChild<QRadioButton *>("rdoAftRepairQuities")->click();
        // Only the close price follows the adjustment: row 0 goes to 26.0 and then to 13.0, while
        // the cost in row 3 stays at 10.67 throughout.
        QCOMPARE(table->item(0, 8)->data(Qt::DisplayRole).toDouble(), 26.0);
        QCOMPARE(table->item(3, 7)->data(Qt::DisplayRole).toDouble(), 10.67);
        page->findChild<QRadioButton *>("rdoNoRepairQuities")->click();
        QCOMPARE(table->item(0, 8)->data(Qt::DisplayRole).toDouble(), 13.0);
        QVERIFY(waitFor([&] { return points() == 6; }));
    }

    void yearButtons_data()
    {
        // The register dates before firstKept are deleted before the page is built. 2023-01-01
        // deletes nothing and leaves four years for three buttons, while 9999-01-01 deletes them
        // all.
        QTest::addColumn<QString>("firstKept");
        QTest::addColumn<QStringList>("years"); // texts of the visible year buttons, left to right
        QTest::newRow("three of four years") << "2023-01-01" << QStringList{"2024", "2025", "2026"};
        QTest::newRow("two years") << "2025-01-01" << QStringList{"2025", "2026"};
        QTest::newRow("one year") << "2026-01-01" << QStringList{"2026"};
        QTest::newRow("no register dates") << "9999-01-01" << QStringList{};
    }
    void yearButtons()
    {
        QFETCH(QString, firstKept);
        QFETCH(QStringList, years);
        // A failed check returns from the function at once, and the destructor still undoes the
        // deletion then. Without it the later tests would find register dates missing.
        DbTransaction scope(g_workDb); // rolled back at the end
        QVERIFY(fixtures::workRun("DELETE FROM holdingTotalInfoTable WHERE currentAnalyzeDate < ?", {firstKept}));
        // A page of its own, built after the deletion so that it reads the shortened list. The
        // shared tab has already loaded its dates. Being declared after the transaction, the page
        // is also destroyed before the rollback.
        holderinfoformLO_IOSituation page(QStringLiteral("张三"), "7");
        QStringList shown;
        for (const char *name : {"btnYear1", "btnYear2", "btnYear3"}) {
            auto *b = page.findChild<QToolButton *>(name);
            // isHidden() tells whether the button itself was hidden. isVisible() would be false
            // for every button here, because the page is not shown.
            if (!b->isHidden())
                shown << b->text();
        }
        QCOMPARE(shown, years);
        QCOMPARE(page.findChild<QToolButton *>("btnAllDate")->isHidden(), years.isEmpty());
        auto *from = page.findChild<QComboBox *>("cbxDateFrom");
        auto *to = page.findChild<QComboBox *>("cbxDateTo");
        auto *table = page.findChild<QTableWidget *>("twHoldingDetailList");
        if (years.isEmpty()) {
            QCOMPARE(from->count(), 0);
            QCOMPARE(table->rowCount(), 0);
        } else {
            // The default range covers all dates, also those of a year without a button. With four
            // years the buttons begin at 2024 but the start date lies in 2023.
            QCOMPARE(from->currentText().left(4), years.first() == "2024" ? QString("2023") : years.first());
            QCOMPARE(to->currentText(), QString("2026-06-30"));
            // The end is the newest date at index 0, so a start at index n gives n + 1 rows. If
            // all six dates are kept, the start is at index 5 and the table has 6 rows.
            QCOMPARE(table->rowCount(), from->currentIndex() + 1);
        }
    }

    void labelWarning_data()
    {
        // The settings file stores the flag as text, so the rows cover both the number and the
        // word form. A flag that is not stored counts as on.
        QTest::addColumn<QVariant>("flag"); // "HolderLabel/MateFlgForA"; invalid: not stored
        QTest::addColumn<bool>("shown");
        QTest::newRow("not stored") << QVariant() << true;
        QTest::newRow("1") << QVariant(1) << true;
        QTest::newRow("0") << QVariant(0) << false;
        QTest::newRow("true") << QVariant(true) << true;
        QTest::newRow("false") << QVariant(false) << false;
    }
    void labelWarning()
    {
        QFETCH(QVariant, flag);
        QFETCH(bool, shown);
        // Removes what an earlier row stored, which the "not stored" row depends on.
        QFile::remove(getSettingsFilePath());
        if (flag.isValid()) {
            // The block ends the life of the settings object before the card reads the flag, and
            // its destructor writes the value to the file.
            QSettings settings(getSettingsFilePath(), QSettings::IniFormat);
            settings.setValue("HolderLabel/MateFlgForA", flag);
        }
        holderInfoFormLO_BaseInfo *card = tab7()->holderCard();
        // The shared card was built before the flag changed, so the check is run again by hand.
        card->showLabelMateWarning();
        QCOMPARE(!card->findChild<QPushButton *>("btnInfo")->isHidden(), shown);
    }

    // One button toggles between following and not following. The second click removes the entry
    // again, so the shared holder ends as it began and the test can rely on the first text.
    void follow()
    {
        holderInfoFormLO_BaseInfo *card = tab7()->holderCard();
        auto *button = card->findChild<QToolButton *>("tBtnCheck");
        QCOMPARE(button->text(), QStringLiteral("关注股东"));
        button->click();
        QCOMPARE(m_prompts->codes(), QStringList({"I0035"}));
        QCOMPARE(button->text(), QStringLiteral("取消关注"));
        // The user id is the one initTestCase put into the configuration; the entry is kept per
        // user and holder.
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM focusHolderTable WHERE holderId = 7 AND userId = 'u1'"),
                 QString("1"));
        button->click();
        // The prompts are not cleared between the clicks, so the list holds the codes of both in
        // order.
        QCOMPARE(m_prompts->codes(), QStringList({"I0035", "I0033"}));
        QCOMPARE(button->text(), QStringLiteral("关注股东"));
    }

    // The card's record goes to the company's investor directory through the upload flow; an
    // answer after the reply guard has fired changes nothing, and the guard's end says that
    // the service may have taken the record.
    void uploadToInvestorDirectory_data()
    {
        QTest::addColumn<int>("delayMs");
        // The second row sets the guard at 500 ms against an answer delayed by 2500 ms, so the
        // guard fires about two seconds before the answer comes.
        QTest::addColumn<int>("guardMs");
        QTest::addColumn<QString>("finishText");
        QTest::newRow("answered in time") << 0 << 60000 << "已成功添加";
        // The guard leaves time for the request to reach the service on a busy machine.
        QTest::newRow("answer after the guard") << 2500 << 500 << "数据可能已上传到服务器";
    }
    void uploadToInvestorDirectory()
    {
        QFETCH(int, delayMs);
        QFETCH(int, guardMs);
        QFETCH(QString, finishText);
        emulator::ServiceEmulator &emu = *m_emulator;
        // Both rows use the same emulator. A delay left over would slow the first row down, and
        // old requests would spoil the count of one below.
        emu.clearFaults();
        emu.clearRequests();
        const QString path = emulator::ServiceEmulator::companyServicePath(kCompany) + "/api/investor_relations/addInvestorDirectory";
        if (delayMs > 0) {
            emulator::Fault slow;
            slow.kind = emulator::Fault::Delay;
            slow.delayMs = delayMs;
            emu.setFault(path, slow);
        }
        QStringList shown;
        // Replaces the running of the flow's dialogs: each one's text is noted and a button
        // pressed at once. The prompt form is left with Cancel and any other dialog with OK, so
        // nothing waits for a user.
        InvestorDirectoryUpload::setDialogRunner([&](QDialog *d) {
            shown << d->findChild<QLabel *>("hintDialogHugeFont")->text();
            d->findChild<QToolButton *>(qobject_cast<investorDirectoryPromptPopForm *>(d) ? "tBtnCancel" : "tBtnOk")->click();
        });
        QFile::remove(getSettingsFilePath());
        // Queued beforehand, because the question is asked while the invoked slot is still
        // running.
        m_prompts->answerNext(QStringLiteral("Q0046"), PROMPT_OK); // the statement
        holderInfoFormLO_BaseInfo *card = tab7()->holderCard();
        QVERIFY(card->findChild<QToolButton *>("tBtnUploadIrInfo")->isHidden());
        // Set before the upload starts, so that the guard of this upload takes the row's time. The
        // normal time is put back below, since the card is shared.
        card->investorDirectoryUpload()->setReplyTimeout(guardMs);
        // Both spies are attached before the start; an emission that comes earlier than its spy
        // would be lost.
        QSignalSpy done(card->investorDirectoryUpload(), &InvestorDirectoryUpload::uploadFinishedSignal);
        QSignalSpy answered(card->investorDirectoryUpload()->findChild<LumoInvestorDirectoryHttp *>(),
                            &LumoInvestorDirectoryHttp::sendAddInvestorDirectoryFinishSignal);
        // The button is hidden on this card, so its slot is called by name instead of through a
        // click.
        QMetaObject::invokeMethod(card, "on_tBtnUploadIrInfo_clicked");
        QCOMPARE(m_prompts->codes(), QStringList({"Q0046"}));
        QVERIFY(done.wait(10000));
        // wait() sees only emissions that are still to come, so the count is looked at first. In
        // the late row the flow has already finished here and the answer is yet to arrive.
        QVERIFY(answered.count() == 1 || answered.wait(10000));
        // Gives anything the late answer might set off time to run. A second dialog or a second
        // finish would then show in the counts below.
        QTest::qWait(20);
        // The runner refers to the local list of shown texts, so it is removed before that list
        // goes out of scope.
        InvestorDirectoryUpload::setDialogRunner(nullptr);
        card->investorDirectoryUpload()->setReplyTimeout(InvestorDirectoryUpload::ReplyTimeoutMs);
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains(finishText), qPrintable(shown.first()));
        QCOMPARE(done.count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(emu.requestsTo(path).size(), 1, 5000);
        const QList<emulator::Request> sent = emu.requestsTo(path);
        // The record travels as a JSON array in the form field "holders", and its first entry is
        // the card's holder.
        const QJsonObject entry = QJsonDocument::fromJson(sent.first().field("holders").toUtf8()).array().first().toObject();
        QCOMPARE(entry.value("sName").toString(), QStringLiteral("张三"));
        QCOMPARE(entry.value("sCode").toString(), QString("IDC7"));
        QCOMPARE(entry.value("latestDate").toString(), QString("2026-06-30"));
        QCOMPARE(entry.value("holderType").toString(), QString("02"));
        QCOMPARE(entry.value("phone").toString(), QString("13800000000"));
        QCOMPARE(entry.value("address").toString(), QStringLiteral("北京市朝阳区1号"));
        QCOMPARE(entry.value("belongsPlate").toString(), QString("00"));
    }

    void columnWidths_data()
    {
        QTest::addColumn<bool>("card");
        // Holds the fixed columns only: five of the grid's six columns, eight of the table's nine.
        QTest::addColumn<QList<int>>("widths");
        // The last column is stretched to the rest of the width.
        QTest::newRow("card grid") << true << QList<int>{130, 210, 130, 200, 130};
        QTest::newRow("history table") << false << QList<int>{110, 130, 100, 130, 100, 130, 100, 100};
    }
    void columnWidths()
    {
        QFETCH(bool, card);
        QFETCH(QList<int>, widths);
        QTableWidget *table = card ? tab7()->holderCard()->findChild<QTableWidget *>("twNewHolderInfo")
                                   : historyTable(tab7());
        // A width of 1000 leaves room for the fixed columns, which take 800 in the grid and 900 in
        // the table, so the stretched last column need not squeeze them.
        table->resize(1000, card ? 280 : 400);
        for (int c = 0; c < widths.size(); ++c)
            QCOMPARE(table->columnWidth(c), widths.at(c));
        // The sum is 399, one less than the 400 asked for above, so the table does not keep a
        // height that would cut through a row.
        if (!card)
            QCOMPARE(table->height(), 37 + 2 + 12 * 30); // twelve whole rows below the header
    }

    void productButton()
    {
        QVERIFY(tab7()->findChild<QToolButton *>("tBtnProduct_new")->isHidden()); // no matched product
        // The other name gives another title, so this opens a second tab beside the shared one.
        auto *fund = qobject_cast<holderInfoFormLO *>(
            openHolderTab(m_tabs, makeHolderLink("C8", QStringLiteral("李四基金"), "8"), "2024-12-31"));
        QVERIFY(fund && fund != tab7());
        auto *button = fund->findChild<QToolButton *>("tBtnProduct_new");
        QVERIFY(!button->isHidden());
        m_prompts->clear();
        button->click(); // a public fund in A-share mode: the fund view
        QCOMPARE(fund->findChild<QStackedWidget *>("stackedWidget")->currentWidget()->objectName(), QString("page_Fund"));
        QVERIFY(m_prompts->messages.isEmpty());
        // Brings the shared tab to the front again; the tests after this one work on what the
        // window shows.
        m_tabs->setCurrentWidget(tab7());
    }

    void exportTable()
    {
        holderinfoformLO_IOSituation *page = tab7()->holdingHistory();
        QTemporaryDir out;
        const QString path = out.filePath("history.xlsx");
        // The file choice and the answer are queued first, because the export runs through both
        // dialogs before invokeMethod returns.
        m_prompts->chooseNext(path);
        m_prompts->answerNext(QStringLiteral("I0016"), PROMPT_CANCEL); // "确    定", do not open the file
        QMetaObject::invokeMethod(page, "on_btnExportExcel_clicked");
        QCOMPARE(m_prompts->codes(), QStringList({"I0016"}));
        QCOMPARE(m_prompts->fileDialogs.first().dir, QDir(getDocumentsFolderPath()).filePath(
                                                         holderinfoformLO_IOSituation::defaultExportFileName("张三")));
        Xlsx::Document in(path);
        // Row 1 of the sheet is left for the headings. The six dates fill rows 2 to 7, newest
        // first, so row 8 must be empty.
        QCOMPARE(in.read(2, 1).toString(), QString("2026-06-30"));
        QCOMPARE(in.read(7, 1).toString(), QString("2023-12-31"));
        QVERIFY(in.read(8, 1).isNull());
        // A successful export stores the chosen folder, with a slash at its end.
        QCOMPARE(dbHolderInfo().getFileUrl("1"), out.path() + "/");

        m_prompts->clear();
        // The folder in this path does not exist, so the file cannot be written.
        m_prompts->chooseNext(out.filePath("missing-folder/history.xlsx"));
        QMetaObject::invokeMethod(page, "on_btnExportExcel_clicked");
        QCOMPARE(m_prompts->codes(), QStringList({"I0038"})); // a failed save is reported, not "I0016"
    }

    // A link through the card's same-holder dialog gives the master the linked identity's later
    // register date; an unlink takes it back. Each time the whole tab is read again: the
    // section title, the card, the history table and the chart show one and the same state.
    void sameHolderLinkReloadsTab()
    {
        const QString sq = QStringLiteral("孙七"), zb = QStringLiteral("周八");
        QVERIFY(fixtures::workRun("INSERT INTO holderInfoTable (certificateId, accountName, holderId) VALUES "
                                  "('C30', ?, 30), ('C31', ?, 31)",
                                  {sq, zb}));
        const QString row = "INSERT INTO holdingDetailTable (certificateId, accountName, currentAnalyzeDate, stockCode, "
                            "generalAccount, generalHoldingCount, totalCount, totalRatio, holderId) "
                            "VALUES (?,?,?,?,?,?,?,?,?)";
        // The two holders have one holding each on different dates: 5000 shares on 2024-06-30 for
        // the first, 300 on 2026-06-30 for the second. Linking them must therefore move the first
        // one's newest date.
        QVERIFY(fixtures::workRun(row, {"C30", sq, "2024-06-30", fixtures::kHolderStock, "G30", 5000, 5000, 5.0, 30}));
        QVERIFY(fixtures::workRun(row, {"C31", zb, "2026-06-30", fixtures::kHolderStock, "G31", 300, 300, 0.3, 31}));
        auto *tab = qobject_cast<holderInfoFormLO *>(openHolderTab(m_tabs, makeHolderLink("C30", sq, "30"), "2024-06-30"));
        QVERIFY(tab);
        auto *grid = tab->holderCard()->findChild<QTableWidget *>("twNewHolderInfo");
        auto *title = tab->findChild<QPushButton *>("pBtn_holderBaseInfo");
        QTableWidget *table = historyTable(tab);
        auto *view = tab->holdingHistory()->findChild<WebAxWidget *>("axWidget");
        // Reads the data of the first series from the chart object itself. Until the page has one
        // the script returns null, which bars() turns into an empty array, so waitFor simply asks
        // again.
        const QString barsScript = QStringLiteral(
            "(function(){var el=document.getElementById('main');var c=el&&window.echarts?echarts.getInstanceByDom(el):null;"
            "return c?JSON.stringify(c.getOption().series[0].data):null;})()");
        auto bars = [&] { return QJsonDocument::fromJson(testutil::runScript(view, barsScript).toString().toUtf8()).array(); };
        // Everything the tab shows of one state: title, total and ratio on the card, the
        // ordinary account, the history's newest row and the chart's bars (oldest first).
        auto expectState = [&](const QString &date, const QString &total, const QString &ratio, const QString &account,
                               const QString &newestRow, const QJsonArray &chartBars) {
            QCOMPARE(tab->newestDate(), date);
            QCOMPARE(title->text(), QStringLiteral("股东基本信息（截至 %1 期）").arg(date));
            QCOMPARE(tab->holderCard()->date(), date);
            QCOMPARE(grid->item(1, 1)->text(), "  " + total);
            QCOMPARE(grid->item(1, 3)->text(), "  " + ratio);
            QCOMPARE(grid->item(2, 3)->text(), "  " + account);
            QCOMPARE(table->rowCount(), 6);
            QCOMPARE(table->item(0, 0)->text(), QString("2026-06-30"));
            QCOMPARE(table->item(0, 1)->text(), newestRow);
            // Row 4 counted from the newest of six dates is 2024-06-30, the same date as index 1
            // of the bars, which run oldest first. Its 5000 shares must survive both the link and
            // the unlink.
            QCOMPARE(table->item(4, 1)->data(Qt::DisplayRole).toLongLong(), 5000LL);
            QVERIFY(waitFor([&] { return bars() == chartBars; }));
        };
        expectState("2024-06-30", "5,000", "5.00%", "G30", "--", QJsonArray{0, 5000, 0, 0, 0, 0});

        QStringList opened;
        bool unlink = false;
        // Takes the place of showing the dialogs and works each one in code. It is entered a
        // second time while still active, because the settings dialog's button opens the add
        // dialog.
        ScopedDialogRunner runner([&](QDialog &d) {
            opened << QString::fromLatin1(d.metaObject()->className());
            if (auto *add = qobject_cast<AddHolderPopForm *>(&d)) {
                add->nameField()->setText(zb);
                // Searches by the second holder's name, picks the first hit and confirms. The
                // result returned is the one the OK button has set on the dialog.
                add->doSearch();
                add->radioAt(0)->click();
                add->findChild<QToolButton *>("tBtnOk")->click();
                return add->result();
            }
            if (auto *setting = qobject_cast<HolderSettingPopForm *>(&d)) {
                if (unlink)
                    setting->deleteInfo("31");
                else
                    setting->findChild<QToolButton *>("tBtnAddHolder")->click();
            }
            // The settings dialog counts as closed without confirmation. The link and the unlink
            // still have to take effect and reload the tab.
            return int(QDialog::Rejected);
        });
        auto *sameHolder = tab->holderCard()->findChild<QToolButton *>("tBtnSetHolder");
        sameHolder->click();
        QCOMPARE(opened, QStringList({"HolderSettingPopForm", "AddHolderPopForm"}));
        QCOMPARE(m_prompts->codes(), QStringList({"I0037"}));
        // The link is stored by giving the second identity's holdings the master's holder id: 31
        // becomes 30, and the unlink below turns it back.
        QCOMPARE(fixtures::workText("SELECT holderId FROM holdingDetailTable WHERE certificateId = 'C31'"), QString("30"));
        expectState("2026-06-30", "300", "0.30%", "G31", "300", QJsonArray{0, 5000, 0, 0, 0, 300});
        QVERIFY(testutil::waitForChartFinished(view));
        QVERIFY(m_tabs->grab().save(testutil::outputDir("holdertab") + "/holdertab_linked.png"));

        m_prompts->clear();
        opened.clear();
        // The runner refers to this flag, so the same runner takes the other branch on the next
        // click.
        unlink = true;
        m_prompts->answerNext(QStringLiteral("Q0026"), PROMPT_OK);
        sameHolder->click();
        QCOMPARE(opened, QStringList({"HolderSettingPopForm"}));
        QCOMPARE(m_prompts->codes(), QStringList({"Q0026"}));
        QCOMPARE(fixtures::workText("SELECT holderId FROM holdingDetailTable WHERE certificateId = 'C31'"), QString("31"));
        // Exactly the state expected before the link, so nothing of the linked holding may remain
        // in the card, the table or the chart.
        expectState("2024-06-30", "5,000", "5.00%", "G30", "--", QJsonArray{0, 5000, 0, 0, 0, 0});
        // Deleting the page also takes its tab out of the tab widget, which leaves the shared tabs
        // for the tests that follow.
        delete tab;
    }

    // The wheel over the holding chart scrolls the tab as it does over the rest of the tab: the
    // chart does nothing with it.
    void wheelOverTheChart()
    {
        const QSize size = m_tabs->size();
        m_tabs->resize(1200, 600);
        holderInfoFormLO *tab = tab7();
        auto *area = tab->findChild<QScrollArea *>("scrollArea");
        QScrollBar *bar = area->verticalScrollBar();
        auto *view = tab->holdingHistory()->findChild<WebAxWidget *>("axWidget");
        // The scroll range is there only once the new size has been laid out.
        QVERIFY(waitFor([&] { return bar->maximum() > 0; }));
        QVERIFY(testutil::waitForChartFinished(view));
        area->ensureWidgetVisible(view, 0, 0);
        // Starts away from both ends, so that a notch can move the page either way.
        bar->setValue(bar->maximum() / 2);
        QCoreApplication::processEvents();
        // A web view passes its input to an inner widget that is its focus proxy, so the wheel has
        // to be turned there. The view itself serves where there is no proxy.
        QWidget *drawn = view->focusProxy() ? view->focusProxy() : view;
        const QPoint middle = drawn->mapFrom(view, view->rect().center());
        const int scrolled = bar->value();
        testutil::turnWheelAt(drawn, middle, 1);
        QVERIFY(waitFor([&] { return bar->value() > scrolled; }));
        testutil::turnWheelAt(drawn, middle, -1);
        // One notch back must end on the very value the test began with, so both directions scroll
        // by the same amount.
        QVERIFY(waitFor([&] { return bar->value() == scrolled; }));
        m_tabs->resize(size);
    }

    // The wheel over the tab scrolls it: a date box that the scrolling carries under the pointer
    // leaves the wheel to the page and keeps its date, unless the user gave it the focus.
    void wheelOverDateBoxes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("focused");
        QTest::newRow("end date, no focus") << "cbxDateTo" << false;
        QTest::newRow("start date, no focus") << "cbxDateFrom" << false;
        QTest::newRow("end date, focused") << "cbxDateTo" << true;
    }
    void wheelOverDateBoxes()
    {
        QFETCH(QString, box);
        QFETCH(bool, focused);
        const QSize size = m_tabs->size();
        m_tabs->resize(1200, 600); // a tab taller than the window
        holderInfoFormLO *tab = tab7();
        auto *area = tab->findChild<QScrollArea *>("scrollArea");
        QScrollBar *bar = area->verticalScrollBar();
        auto *combo = tab->holdingHistory()->findChild<QComboBox *>(box);
        QVERIFY(waitFor([&] { return bar->maximum() > 0; }));
        area->ensureWidgetVisible(combo, 0, 0);
        // A widget gets the keyboard focus only in an active window; without this the focused row
        // could not be set up.
        m_tabs->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_tabs));
        if (focused)
            combo->setFocus(Qt::MouseFocusReason);
        else
            area->setFocus(Qt::OtherFocusReason);
        // Makes sure the starting point is real, since the expected result depends on nothing but
        // the focus.
        QCOMPARE(combo->hasFocus(), focused);
        const int index = combo->currentIndex();
        const int scrolled = bar->value();
        // Down, where the page can go down (a focused box: to an older date).
        const int notches = focused || scrolled < bar->maximum() ? 1 : -1;
        testutil::turnWheelAt(combo, combo->rect().center(), notches);
        if (focused) {
            // The dates run newest first, so one notch down goes one index further, to the next
            // older date, while the page stays where it is.
            QCOMPARE(combo->currentIndex(), index + 1);
            QCOMPARE(bar->value(), scrolled);
        } else {
            QCOMPARE(combo->currentIndex(), index);
            QVERIFY(bar->value() != scrolled);
            // The wheel must not give the box the focus either, or the next notch would change its
            // date.
            QVERIFY(!combo->hasFocus());
        }
        QCOMPARE(m_prompts->codes(), QStringList());
        // Puts the range back to all dates, since the focused row has moved the end date and the
        // next row needs the full range again.
        tab->holdingHistory()->findChild<QToolButton *>("btnAllDate")->click();
        m_tabs->resize(size);
    }

    // A window manager may tell the undecorated "添加股东" dialog that it stands at the screen's
    // corner while the screen shows it in the middle (openbox does, now and then). The dialog's
    // message that nothing matched still stands over the dialog's middle and its drop-down opens
    // under its box: what goes over a window goes by where the screen shows it.
    void addHolderDialogToldAWrongPlace()
    {
        // The message is compared by its wording further down, so the texts have to come from the
        // staged catalog.
        setMessageCatalogPath(testutil::stageDir() + "/msg.ini");
        holderInfoFormLO *tab = tab7();
        testutil::PromptLook look(QStringLiteral("holdertab"));
        // Queued in advance, because the message box blocks the code that opened it until its
        // button is pressed.
        look.pressNext(QStringLiteral("确    定"));
        PlaceReports reports;
        bool told = false;
        QRect dialogShown, boxShown, listShown;
        // The dialogs run as the program runs them, each worked once it is on the screen.
        ScopedDialogRunner runner([&](QDialog &d) {
            // The timer fires inside the event loop that exec() starts below, so the work begins
            // with the dialog running. As the dialog is the timer's context, nothing fires once it
            // is gone.
            QTimer::singleShot(0, &d, [&] {
                if (!QTest::qWaitForWindowExposed(&d))
                    return d.reject();
                if (auto *setting = qobject_cast<HolderSettingPopForm *>(&d)) {
                    setting->findChild<QToolButton *>("tBtnAddHolder")->click();
                } else if (auto *add = qobject_cast<AddHolderPopForm *>(&d)) {
                    add->installEventFilter(&reports);
                    // Reports the screen's corner as the dialog's place and waits until that
                    // report has come in as a move event. Measuring earlier would test a dialog
                    // that has not been told anything wrong.
                    told = testutil::reportWindowPlace(add, QPoint(0, 0))
                        && waitFor([&] { return reports.count > 0; }, 5000);
                    QCoreApplication::processEvents();
                    // Measured by where the screen shows the window, since the dialog's own
                    // position is now the wrong one.
                    dialogShown = QRect(framer::shownPosition(add), add->size());
                    QComboBox *mode = add->modeBox();
                    mode->showPopup();
                    QWidget *list = mode->view()->window();
                    if (waitFor([list] { return list->isVisible(); }, 5000))
                        listShown = QRect(framer::shownPosition(list), list->size());
                    boxShown = QRect(framer::shownPosition(mode), mode->size());
                    // The open list is closed before typing, so that the Return key reaches the
                    // name box.
                    mode->hidePopup();
                    // No holder has this name, so Return starts a search that ends in the message.
                    add->nameField()->setText(QStringLiteral("无此股东"));
                    QTest::keyClick(add->nameField(), Qt::Key_Return);
                }
                // Closes either dialog when its work is done. For the settings dialog that is
                // after the add dialog opened from it has returned.
                d.reject();
            });
            return d.exec();
        });
        tab->holderCard()->findChild<QToolButton *>("tBtnSetHolder")->click();
        QVERIFY(told);
        QCOMPARE(look.seen.size(), 1);
        QCOMPARE(look.seen.first().text, QString("没有符合条件的数据。"));
        QVERIFY2(look.faults().isEmpty(), qPrintable(look.faults().join("; ")));
        // If the dialog really stood in the corner, the wrong place and the right one would be the
        // same and the checks below would prove nothing.
        QVERIFY(dialogShown.isValid() && dialogShown.topLeft() != QPoint(0, 0));
        const QPoint off = look.seen.first().shown.center() - dialogShown.center();
        // Two pixels in all, across and down, allow for rounding when the middles of odd and even
        // sizes are compared.
        QVERIFY2(off.manhattanLength() <= 2,
                 qPrintable(QString("the message is %1, %2 off the dialog's middle").arg(off.x()).arg(off.y())));
        // The list must start at the box's left edge, with its top between the box's top and two
        // pixels below its bottom, so it may also open over the box.
        QVERIFY2(qAbs(listShown.left() - boxShown.left()) <= 2 && listShown.top() >= boxShown.top()
                     && listShown.top() <= boxShown.bottom() + 2,
                 qPrintable(QString("the list opens at %1, %2 for its box at %3, %4")
                                .arg(listShown.left()).arg(listShown.top()).arg(boxShown.left()).arg(boxShown.top())));
    }
};

// The test class is declared in this source and not in a header, so its moc output has to be
// included after it.
LUMO_TEST_MAIN(TestWebHolderTab)
#include "tst_web_holdertab.moc"
