// The A/B date matching window and the data-management page's links in A+B mode: what is
// offered, what is refused, the pair written whichever side the window was opened for, and
// undoing the pair from the page.
#include "fixtures/companydb.h"
#include "fixtures/dbfaults.h"
#include "fixtures/registerimport.h"
#include "testutil/layoutchecks.h"
#include "testutil/testutil.h"

#include "app/dialogrunner.h"
#include "common/AppConfig.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/datamanage/holderdatamanage.h"
#include "popForm/matedatepopform.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QToolButton>
#include <memory>

namespace {

using fixtures::holderRow;

// The SQL and the button names below spell these codes out again, so a change here has to be made
// there too.
const char A[] = "000001";
const char B[] = "200001";

using fixtures::workColumn;

// Texts of column c from top to bottom. A cell without an item gives an empty string, so the list
// is as long as the table and positions match rows.
QStringList tableColumn(QTableWidget *t, int c)
{
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r)
        out << (t->item(r, c) ? t->item(r, c)->text() : QString());
    return out;
}

// One string for each row of analyzeFileTable, such as "200001:2020-03-31=2020-06-28", with "-"
// when unpaired. IFNULL is needed because joining a NULL would make the whole string NULL. A date
// with two files gives two equal strings.
QStringList pairs()
{
    return workColumn("SELECT stockCode || ':' || currentAnalyzeDate || '=' || IFNULL(syncAnalyzeDate, '-') FROM "
                  "analyzeFileTable ORDER BY stockCode, currentAnalyzeDate, analyzeFileName");
}

} // namespace

// Each test starts from the same unpaired company: A 2020-06-28, B 2020-06-30 in two files, and B
// 2020-03-31. The window and the page are driven through their named child widgets, and the
// outcome is read back from g_workDb.
class TestDateMatchWindow : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    AppConfig m_config;

    // Leaves currentStockCode set to the seeded stock. A failing QVERIFY returns from this helper
    // only; Qt Test still records the failure and then skips the test function.
    void seed(const QString &stock, const QString &date, const QVector<fixtures::RegisterRow> &rows)
    {
        m_config.currentStockCode = stock;
        QVERIFY(fixtures::seedRegister(stock, date, rows));
    }

private slots:
    void initTestCase()
    {
        g_appConfig = &m_config;
        // refusals() builds an expected text with getMessageText, so the catalog path is set
        // before any test runs.
        setMessageCatalogPath(testutil::stageDir() + "/msg.ini");
    }
    void init()
    {
        m_config = AppConfig();
        m_config.aShareCode = A;
        m_config.bShareCode = B;
        m_config.shareStructure = "2";
        m_config.belongsPlate = "00";
        m_company = std::make_unique<fixtures::ScratchCompany>();
        QVERIFY2(m_company->isOpen(), qPrintable(m_company->error()));
        seed(A, "2020-06-28", {holderRow("甲", "300"), holderRow("乙", "800")});
        seed(B, "2020-06-30", {holderRow("甲", "500"), holderRow("丙", "20")});
        seed(B, "2020-03-31", {holderRow("丙", "20")});
        // A second file of the same B date.
        QSqlQuery q(g_workDb);
        // Only a file row is added, no holdings: the date now has two files and should still be
        // offered once.
        QVERIFY(q.exec("INSERT INTO analyzeFileTable (currentAnalyzeDate, stockCode, analyzeFileName, fileType) "
                       "VALUES ('2020-06-30', '200001', 'second.dbf', 'CA')"));
        // Has to come after the seeding, since seed() sets the code each time.
        m_config.currentStockCode.clear(); // A+B mode
    }
    void cleanup()
    {
        m_company.reset();
    }

    void offered_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QStringList>("dates");
        // The dates offered belong to the other class, newest first.
        QTest::newRow("for an A date") << "2020-06-28" << A << "请选择“[A股] 2020-06-28期”需要匹配的B股期数："
                                      << QStringList{"2020-06-30", "2020-03-31"};
        QTest::newRow("for a B date") << "2020-06-30" << B << "请选择“[B股] 2020-06-30期”需要匹配的A股期数："
                                     << QStringList{"2020-06-28"};
    }
    void offered()
    {
        QFETCH(QString, date);
        QFETCH(QString, code);
        QFETCH(QString, prompt);
        QFETCH(QStringList, dates);
        mateDatePopForm dialog(date, code);
        QCOMPARE(dialog.findChild<QLabel *>("lblInfo")->text(), prompt);
        auto *table = dialog.findChild<QTableWidget *>("twMateDateFileList");
        QCOMPARE(tableColumn(table, 1), dates);
        QCOMPARE(table->columnWidth(0), 111);
        QCOMPARE(table->columnWidth(1), 148);
        // Column 2 holds the file names; the two files of 2020-06-30 are joined by one line break,
        // so the split gives 2 parts.
        if (code == A) // the B date of two files lists both, one per line
            QCOMPARE(table->item(0, 2)->text().split('\n').size(), 2);
    }

    // Nothing to offer, nothing chosen, or a write that fails: the window says so and stays
    // open, and nothing is written.
    void refusals_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("choose");
        QTest::addColumn<QString>("expected");
        // Marks the A date as taken, which leaves a window opened for a B date with nothing to
        // offer.
        QTest::newRow("no unmatched date of the other class")
            << "UPDATE analyzeFileTable SET syncAnalyzeDate = currentAnalyzeDate WHERE stockCode = '000001'" << false
            << "E0049";
        // One A date is on offer here, but OK is clicked without choosing it.
        QTest::newRow("nothing chosen") << "" << false << "E0072";
        QTest::newRow("rank write fails")
            << "CREATE TRIGGER injected BEFORE UPDATE OF currentRankABUnion ON holdingDetailTable "
               "BEGIN SELECT RAISE(ABORT, 'x'); END"
            << true << "E0024";
        // The disk full: the cause is named ("数据保存失败。" and the company database's sentence).
        QTest::newRow("disk full") << "disk full" << true << "I0067";
    }
    void refusals()
    {
        QFETCH(QString, setup);
        QFETCH(bool, choose);
        QFETCH(QString, expected);
        if (!setup.isEmpty() && setup != QLatin1String("disk full")) {
            QSqlQuery q(g_workDb);
            QVERIFY(q.exec(setup));
        }
        const QString before = fixtures::dumpDatabase(g_workDb);
        // Held by pointer because only one row uses it and because it must end before the test
        // does.
        std::unique_ptr<fixtures::DatabaseFault> fault;
        if (setup == QLatin1String("disk full")) {
            fault = std::make_unique<fixtures::DatabaseFault>(dbfailure::Kind::DiskFull,
                                                              QStringList{"holdingDetailTable", "analyzeFileTable"});
            QVERIFY(fault->ready());
        }
        // Has to exist before OK is clicked, as it records the prompts that the click raises.
        ScriptedPromptHandler prompts;
        mateDatePopForm dialog("2020-06-30", B);
        dialog.show();
        // With nothing to offer, the label already says so when the window opens; the E0049 prompt
        // follows on OK.
        if (expected == "E0049")
            QCOMPARE(dialog.findChild<QLabel *>("lblInfo")->text(), QString("未找到可匹配的数据！"));
        if (choose)
            dialog.choiceAt(0)->setChecked(true);
        dialog.findChild<QToolButton *>("tBtnOk")->click();
        QCOMPARE(prompts.codes(), QStringList{expected});
        if (fault) {
            QCOMPARE(prompts.messages.at(0).text,
                     getMessageText("I0067", "数据保存") + QLatin1Char('\n') + fault->userText());
            // Lifted only after userText() has been read, and before the dump below reads the
            // database.
            fault.reset();
        }
        // Rejected is also the result a QDialog starts with, so it is the visibility that proves
        // the window was not closed.
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(fixtures::dumpDatabase(g_workDb), before);
    }

    // Opened for the B date, the chosen A date names the pair on both sides; only one choice
    // is ever checked.
    void matchFromTheBSide()
    {
        ScriptedPromptHandler prompts;
        mateDatePopForm dialog("2020-03-31", B);
        // Opened for a B date, the window offers A dates, and only one was seeded.
        QCOMPARE(dialog.candidates().size(), 1);
        dialog.choiceAt(0)->setChecked(true);
        dialog.findChild<QToolButton *>("tBtnOk")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The B date is stored with the A date as its mark, not its own. 2020-06-30 appears twice
        // for its two files, both still unpaired.
        QCOMPARE(pairs(), (QStringList{"000001:2020-06-28=2020-06-28", "200001:2020-03-31=2020-06-28",
                                       "200001:2020-06-30=-", "200001:2020-06-30=-"}));
        // 乙 800, 丙 20 (B only), 甲 300 (A only: its B holding is on the unpaired date).
        QCOMPARE(workColumn("SELECT accountName || '=' || currentRankABUnion FROM holdingDetailTable WHERE "
                        "currentRankABUnion IS NOT NULL ORDER BY CAST(currentRankABUnion AS INTEGER)"),
                 (QStringList{"乙=1", "甲=2", "丙=3"}));
        // A successful match closes the window without any message.
        QVERIFY(prompts.messages.isEmpty());
    }

    void oneChoiceAtATime()
    {
        mateDatePopForm dialog("2020-06-28", A);
        dialog.show();
        // The window must be on screen before its drawing is measured.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Before any choice each row shows its indicator: a ring drawn on the row.
        for (int r : {0, 1}) {
            QRadioButton *radio = dialog.choiceAt(r);
            QStyleOptionButton option;
            option.initFrom(radio);
            // The style gives the indicator's place in the radio button's own coordinates; mapTo
            // moves it into the viewport's, which are those of the grabbed image.
            const QRect indicator = radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio);
            QWidget *viewport = dialog.findChild<QTableWidget *>()->viewport();
            const QImage image = viewport->grab().toImage();
            // The row's background colour is taken from a pixel near the button's corner, and what
            // differs from it inside the indicator counts as drawn. More than 0.15 of the area is
            // required.
            const QColor row = image.pixelColor(radio->mapTo(viewport, QPoint(1, 1)));
            const double drawn = testutil::drawnShare(image, QRect(radio->mapTo(viewport, indicator.topLeft()), indicator.size()), row);
            QVERIFY2(drawn > 0.15, qPrintable(QString::number(drawn)));
        }
        // The picture is kept for looking at; no check depends on it.
        dialog.grab().save(testutil::outputDir("datamanage") + "/date_match.png");
        // Real clicks, in sequence: the second must clear the first.
        dialog.choiceAt(0)->click();
        dialog.choiceAt(1)->click();
        QVERIFY(!dialog.choiceAt(0)->isChecked());
        QVERIFY(dialog.choiceAt(1)->isChecked());
    }

    // From the page in A+B mode: "匹配" opens the window; the pair becomes one row with
    // "取消匹配", which after the question puts both dates back.
    void matchAndUndoFromThePage()
    {
        ScriptedPromptHandler prompts;
        holderDataManage page("00");
        auto *table = page.findChild<QTableWidget *>("twAnalyzeFileList");
        // Rows count dates, not files: analyzeFileTable has four rows here, but the two files of B
        // 2020-06-30 share one.
        QCOMPARE(page.totalRows(), 3);
        QVERIFY(!page.findChild<QPushButton *>("delete_2020-06-28"));
        QVERIFY(page.findChild<QLabel *>("lblABInfo"));
        // isHidden() is used because the page is never shown: isVisible() would be false for every
        // button and prove nothing.
        QVERIFY(page.findChild<QPushButton *>("btnImportFile")->isHidden());
        QString openedFor;
        // Must be installed before mate->click(), since the page opens its window inside that
        // click. The lambda plays the user: it chooses the first date, confirms, and hands back
        // the window's result.
        ScopedDialogRunner runner([&](QDialog &d) {
            auto *dialog = qobject_cast<mateDatePopForm *>(&d);
            // Another kind of dialog is rejected; openedFor then stays empty and the comparison
            // after the click fails.
            if (!dialog)
                return int(QDialog::Rejected);
            openedFor = dialog->findChild<QLabel *>("lblInfo")->text();
            dialog->choiceAt(0)->setChecked(true); // 2020-06-30, the newest B date
            dialog->findChild<QToolButton *>("tBtnOk")->click();
            return dialog->result();
        });
        // Button names are built from the action, the row's date and its stock code.
        auto *mate = page.findChild<QPushButton *>("mate_2020-06-28_000001");
        QVERIFY(mate);
        mate->click();
        QCOMPARE(openedFor, QString("请选择“[A股] 2020-06-28期”需要匹配的B股期数："));
        // DISTINCT folds the two files of B 2020-06-30 into one line.
        QCOMPARE(workColumn("SELECT DISTINCT stockCode || ':' || currentAnalyzeDate FROM analyzeFileTable WHERE "
                        "syncAnalyzeDate = '2020-06-28' ORDER BY 1"),
                 (QStringList{"000001:2020-06-28", "200001:2020-06-30"}));
        // The pair now takes one row under its A date, and the unpaired B 2020-03-31 keeps its
        // own: 3 rows become 2.
        QCOMPARE(page.totalRows(), 2);
        QCOMPARE(tableColumn(table, 1), (QStringList{"2020-06-28", "2020-03-31"}));

        // Queued before the click, because the question is asked while the click is being handled.
        prompts.answerNext("Q0041", PROMPT_OK);
        // A paired row stands for both classes, so its button name has 000000 where a single row
        // has its stock code.
        auto *undo = page.findChild<QPushButton *>("cancelMate_2020-06-28_000000");
        QVERIFY(undo);
        undo->click();
        QCOMPARE(prompts.codes(), QStringList{"Q0041"});
        QCOMPARE(workColumn("SELECT COUNT(*) FROM analyzeFileTable WHERE syncAnalyzeDate IS NOT NULL"), QStringList{"0"});
        QCOMPARE(workColumn("SELECT COUNT(*) FROM holdingDetailTable WHERE currentRankABUnion IS NOT NULL"), QStringList{"0"});
        QCOMPARE(page.totalRows(), 3);
        // The B date is back on a row of its own and can be matched again.
        QVERIFY(page.findChild<QPushButton *>("mate_2020-06-30_200001"));
    }
};

LUMO_TEST_MAIN(TestDateMatchWindow)
#include "tst_datematch_window.moc"
