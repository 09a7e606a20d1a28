// The controlling-holder setting and the holder detail editor over a seeded company database:
// what a save writes (only what changed), marks of holders the table never showed, the range of
// register dates, the rollback of a failed save, stored values the boxes cannot offer, group
// memberships of the other share class, and long names cut with "…".
#include "fixtures/companydb.h"
#include "fixtures/dbfaults.h"
#include "fixtures/dblock.h"
#include "fixtures/registerimport.h"
#include "testutil/layoutchecks.h"
#include "testutil/lookchecks.h"
#include "testutil/testutil.h"

#include "DBSrc/dbactualholderset.h"
#include "DBSrc/sqlitestatement.h"
#include "common/AppConfig.h"
#include "common/Prompt.h"
#include "common/Messages.h"
#include "common/constants.h"
#include "forms/datamanage/editdetailformlo.h"
#include "forms/datamanage/editdetailformlo_editdetail.h"
#include "forms/datamanage/edittotalinfoform.h"
#include "forms/datamanage/holderdatamanage.h"
#include "forms/holder/updateholderinfopop.h"
#include "framer/checkboxcombo.h"
#include "framer/comwidgets.h"
#include "framer/elidedlinklabel.h"
#include "popForm/actualholdersetform.h"
#include "popForm/actualholdersetform_confirmdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>
#include <QDir>
#include <QElapsedTimer>
#include <sqlite3.h>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolTip>
#include <QSignalSpy>
#include <QSqlQuery>
#include <functional>
#include <memory>

// Declared at global scope on purpose: inside the unnamed namespace below, the same line would
// declare a different function that has no definition.
void lumoInitResources();

namespace {

// The tooltip window on the screen, if one is shown.
QWidget *visibleToolTip()
{
    // QTipLabel is a private class of Qt with no public header, so it is recognised by its class
    // name. The visibility test skips a tooltip window that still exists but is hidden.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible())
            return w;
    return nullptr;
}
const QString kStock = QStringLiteral("000001");
// The tests edit the middle date. With one date before it and one after it, the ranges "this and
// earlier" and "this and later" lead to different marks.
const QString kD1 = QStringLiteral("2024-03-31"), kD2 = QStringLiteral("2024-06-30"), kD3 = QStringLiteral("2024-09-30");

// Pads to two digits, 3 giving "H03", so sorting by name equals sorting by number. The expected
// mark lists such as "H02,H03,H44" rely on that.
QString holderName(int i) { return QStringLiteral("H%1").arg(i, 2, 10, QLatin1Char('0')); }

// Each holder gets its own count, 1000 plus its number, so a total tells who was included: 3049
// can be split as 1002 + 1003 + 1044, for H02, H03 and H44.
QVector<fixtures::RegisterRow> holders(const QList<int> &numbers)
{
    QVector<fixtures::RegisterRow> rows;
    for (int i : numbers)
        rows << fixtures::holderRow(holderName(i), QString::number(1000 + i));
    return rows;
}

// Both ends are included: range(1, 5) gives 1, 2, 3, 4, 5. A start above the end gives an empty
// list.
QList<int> range(int from, int to)
{
    QList<int> r;
    for (int i = from; i <= to; ++i)
        r << i;
    return r;
}

QString holderIdOf(const QString &name)
{
    return fixtures::workText(QStringLiteral("SELECT holderId FROM holderInfoTable WHERE accountName = ?"), {name});
}

// Names of the controlling holders at a date, in name order, joined with ",".
QString marksAt(const QString &date)
{
    // The inner query sorts before group_concat joins the names. Over no rows group_concat yields
    // NULL, which IFNULL turns into the empty text the tests expect for a date without controlling
    // holders.
    return fixtures::workText(
        QStringLiteral("SELECT IFNULL(group_concat(accountName), '') FROM (SELECT accountName FROM holdingDetailTable "
                       "WHERE currentAnalyzeDate = ? AND periodBigHoldingFlg = '1' ORDER BY accountName)"),
        {date});
}

// Every UPDATE, INSERT and DELETE on the watched tables from here on is counted per table.
void countWrites(const QStringList &tables)
{
    // SQLite triggers run once per affected row, so the table holds one entry per row written, not
    // per statement. An UPDATE that sets the value already stored counts as well, so an expected
    // "0" means that the row was not touched at all. Call this after the seeding, or the seeded
    // rows are counted too.
    QVERIFY(fixtures::workRun(QStringLiteral("CREATE TEMP TABLE writes (tbl TEXT)")));
    for (const QString &t : tables)
        for (const char *op : {"UPDATE", "INSERT", "DELETE"})
            QVERIFY(fixtures::workRun(QStringLiteral("CREATE TEMP TRIGGER w_%1_%2 AFTER %2 ON main.%1 BEGIN "
                                                     "INSERT INTO writes VALUES ('%1'); END")
                                          .arg(t, QLatin1String(op))));
}

QString writesTo(const QString &table)
{
    return fixtures::workText(QStringLiteral("SELECT COUNT(*) FROM writes WHERE tbl = ?"), {table});
}

// Compares the whole text and returns the first match, or -1 if there is none. Cells without an
// item are skipped. Callers look in column 1 for the controlling-holder dialog and in column 10
// for the detail editor, whose column 1 shows the name in a cell widget.
int rowOf(QTableWidget *t, int column, const QString &text)
{
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->item(r, column) && t->item(r, column)->text() == text)
            return r;
    return -1;
}
} // namespace

// A row of the store faults that another program's real lock makes, not an injected fault.
constexpr dbfailure::Kind kHeldByAnother = dbfailure::Kind(100);

class TestHolderEditors : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    AppConfig m_config;

private slots:
    void initTestCase()
    {
        lumoInitResources();
        g_appConfig = &m_config;
    }

    // Three dates: D1 holders 1-10 (H02 controlling), D2 holders 1-45 (H02 and H44 controlling;
    // H44 sits below the first page of 40 rows), D3 holders 1-5 and 44 (none controlling).
    void init()
    {
        // Assigning a fresh configuration in place drops what an earlier test set, such as the
        // share codes of detailOpensFromList, while g_appConfig goes on pointing at the same
        // object.
        m_config = AppConfig();
        m_config.currentStockCode = kStock;
        m_company = std::make_unique<fixtures::ScratchCompany>();
        QVERIFY2(m_company->isOpen(), qPrintable(m_company->error()));
        QVERIFY(fixtures::seedRegister(kStock, kD1, holders(range(1, 10))));
        QVERIFY(fixtures::seedRegister(kStock, kD2, holders(range(1, 45))));
        QVERIFY(fixtures::seedRegister(kStock, kD3, holders(range(1, 5) << 44)));
        // All marks are cleared first, so the two updates after it define the complete starting
        // state, at the dates as well as at the holders.
        QVERIFY(fixtures::workRun(QStringLiteral("UPDATE holdingDetailTable SET periodBigHoldingFlg = '0'")));
        QVERIFY(fixtures::workRun(QStringLiteral("UPDATE holderInfoTable SET currentBigHolderFLG = '0'")));
        QVERIFY(fixtures::workRun(QStringLiteral("UPDATE holdingDetailTable SET periodBigHoldingFlg = '1' WHERE "
                                                 "(accountName = 'H02' AND currentAnalyzeDate IN (?, ?)) OR "
                                                 "(accountName = 'H44' AND currentAnalyzeDate = ?)"),
                                  {kD1, kD2, kD2}));
        QVERIFY(fixtures::workRun(
            QStringLiteral("UPDATE holderInfoTable SET currentBigHolderFLG = '1' WHERE accountName IN ('H02', 'H44')")));
    }
    void cleanup()
    {
        // controllingSave installs a lambda that refers to its local variables. It has to be
        // dropped here, after each data row, because those locals are gone by then and the hook is
        // static.
        ActualHolderSetDlg::chooseRange = nullptr;
        m_company.reset();
    }

    // The range column holds the answer to the question of the dates: 1 for this date, 2 for this
    // and earlier, 3 for this and later, 4 for every date. In the last row it is 0, since no
    // question is expected there.
    void controllingSave_data()
    {
        QTest::addColumn<bool>("scrollAll");
        QTest::addColumn<QStringList>("toggle");  // holders whose box is clicked
        QTest::addColumn<int>("range");
        QTest::addColumn<QStringList>("marks");   // D1, D2, D3 after the save
        QTest::addColumn<QString>("detailWrites");
        QTest::addColumn<QString>("holderWrites");
        QTest::addColumn<QString>("sumD2");
        QTest::newRow("check one, this date; unseen H44 keeps its mark")
            << false << QStringList{"H03"} << 1 << QStringList{"H02", "H02,H03,H44", ""} << "1" << "1" << "3049";
        // The save carries the whole controlling set of D2 to the chosen dates, not just the box
        // that was clicked. Without H02 the set is H44, which clears H02 at D1 and D2 and marks
        // H44 at D3: three detail writes. D1 has no row for H44 and ends up empty.
        QTest::newRow("uncheck one, every date")
            << false << QStringList{"H02"} << 4 << QStringList{"", "H44", "H44"} << "3" << "1" << "1044";
        // H03 is added at D1 and D2, two writes. H44 is in the set as well but has no holding at
        // D1, so nothing is written for it there.
        QTest::newRow("check one, this and earlier")
            << false << QStringList{"H03"} << 2 << QStringList{"H02,H03", "H02,H03,H44", ""} << "2" << "1" << "3049";
        // One write marks H03 at D2. D3 had no marks and takes the full set of H02, H03 and H44,
        // three more, which makes four.
        QTest::newRow("check one, this and later")
            << false << QStringList{"H03"} << 3 << QStringList{"H02", "H02,H03,H44", "H02,H03,H44"} << "4" << "1"
            << "3049";
        QTest::newRow("scrolled into view and unchecked")
            << true << QStringList{"H44"} << 1 << QStringList{"H02", "H02", ""} << "1" << "1" << "1002";
        // The second click restores the stored state. The save then compares equal, asks nothing
        // and writes nothing, so no total is checked either.
        QTest::newRow("toggled twice counts as unchanged")
            << false << QStringList{"H03", "H03"} << 0 << QStringList{"H02", "H02,H44", ""} << "0" << "0" << "";
    }
    void controllingSave()
    {
        QFETCH(bool, scrollAll);
        QFETCH(QStringList, toggle);
        QFETCH(int, range);
        QFETCH(QStringList, marks);
        QFETCH(QString, detailWrites);
        QFETCH(QString, holderWrites);
        QFETCH(QString, sumD2);
        // Counting starts once init() has seeded and before the dialog exists, so writes made
        // merely by opening the dialog would be caught too.
        countWrites({"holdingDetailTable", "holderInfoTable"});
        int asked = 0;
        // The hook stands in for the question of the dates. It counts how often it is called and
        // gives the row's answer if it is handed the date being edited; another date gets 0.
        ActualHolderSetDlg::chooseRange = [&](const QString &date) {
            ++asked;
            return date == kD2 ? range : 0;
        };
        ScriptedPromptHandler prompts;
        ActualHolderSetDlg dialog(kD2);
        QSignalSpy finished(&dialog, &QDialog::finished);
        QCOMPARE(dialog.totalCount(), 45);
        QCOMPARE(dialog.loadedCount(), 40);
        QCOMPARE(dialog.countText(), QStringLiteral("显示至40条 / 共45条"));
        if (scrollAll) {
            // Called directly in place of real scrolling; it loads the five rows that the first
            // page of 40 left out. H44 is one of them and cannot be clicked before.
            dialog.onReachedBottom();
            QVERIFY(dialog.isAllLoaded());
            QCOMPARE(dialog.countText(), QStringLiteral("显示至45条 / 共45条"));
        }
        for (const QString &name : toggle) {
            const int row = rowOf(dialog.table(), 1, name);
            QVERIFY(row >= 0);
            dialog.checkBoxAt(row)->click();
        }
        dialog.on_pBtnOK_clicked();
        // The question may come once at most, and not at all if nothing changed. In that case OK
        // closes the dialog as rejected, so the opener can tell that there was nothing to save.
        QCOMPARE(asked, range > 0 ? 1 : 0);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), range > 0 ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(prompts.codes(), QStringList{});
        QCOMPARE(QStringList({marksAt(kD1), marksAt(kD2), marksAt(kD3)}), marks);
        QCOMPARE(writesTo("holdingDetailTable"), detailWrites);
        QCOMPARE(writesTo("holderInfoTable"), holderWrites);
        if (!sumD2.isEmpty()) {
            QCOMPARE(fixtures::workText(QStringLiteral("SELECT controllingHolderHoldingCount FROM holdingTotalInfoTable "
                                                       "WHERE currentAnalyzeDate = ?"),
                                        {kD2}),
                     sumD2);
        }
        // The holder-level mark follows the controlling set of the save.
        const QString holderMarks = fixtures::workText(QStringLiteral(
            "SELECT IFNULL(group_concat(accountName), '') FROM (SELECT accountName FROM holderInfoTable "
            "WHERE currentBigHolderFLG = '1' ORDER BY accountName)"));
        // The holder table has one mark per holder and no date, so it is compared with the set of
        // D2, the edited date, whichever range was chosen.
        QCOMPARE(holderMarks, marks.at(1));
    }

    // A holder without a holder type is not listed; saving the others leaves its mark alone.
    void controllingKeepsUnlistedMark()
    {
        QVERIFY(fixtures::workRun(QStringLiteral("DELETE FROM holderTypeTable WHERE accountName = 'H05'")));
        QVERIFY(fixtures::workRun(QStringLiteral("UPDATE holdingDetailTable SET periodBigHoldingFlg = '1' "
                                                 "WHERE accountName = 'H05' AND currentAnalyzeDate = ?"),
                                  {kD2}));
        QVERIFY(fixtures::workRun(QStringLiteral("UPDATE holderInfoTable SET currentBigHolderFLG = '1' WHERE accountName = 'H05'")));
        ActualHolderSetDlg::chooseRange = [](const QString &) { return 1; };
        ScriptedPromptHandler prompts;
        ActualHolderSetDlg dialog(kD2);
        // Without its type row H05 drops out of the list, 45 holders becoming 44, although its
        // holding and its mark are still stored.
        QCOMPARE(dialog.totalCount(), 44);
        dialog.checkBoxAt(rowOf(dialog.table(), 1, QStringLiteral("H03")))->click();
        dialog.on_pBtnOK_clicked();
        QCOMPARE(marksAt(kD2), QStringLiteral("H02,H03,H05,H44"));
        QCOMPARE(fixtures::workText(QStringLiteral("SELECT currentBigHolderFLG FROM holderInfoTable WHERE accountName = 'H05'")),
                 QStringLiteral("1"));
    }

    // Calls the query class without the dialog. The result is compared as text, so a stored 1.234
    // fails just as a wrong figure would.
    void controllingRatioTwoDecimals()
    {
        dbactualholderset sql;
        QCOM_ActualHolderItem h;
        h.holderId = holderIdOf(QStringLiteral("H03"));
        h.periodBigHoldingFlg = QStringLiteral("1");
        QVERIFY(fixtures::workRun(QStringLiteral("UPDATE holdingDetailTable SET totalCount = 1234 WHERE accountName = 'H03'")));
        // The holders passed here are the controlling set for the date: H02 and H44, marked by
        // init() but absent from the list, have lost their marks afterwards, which leaves H03
        // alone.
        QVERIFY(sql.updatePeriodBigHoldingInfo({&h}, {kD2}));
        QCOMPARE(fixtures::workText(QStringLiteral("SELECT controllingHolderHoldingRatio FROM holdingTotalInfoTable "
                                                   "WHERE currentAnalyzeDate = ?"),
                                    {kD2}),
                 QStringLiteral("1.23"));
        QCOMPARE(marksAt(kD2), QStringLiteral("H03"));
    }

    // The dump is taken before the save and compared after it, so a mark, a holder flag or a total
    // left over from the half-done save would be noticed.
    void controllingFailureRollsBack()
    {
        const QString before = fixtures::dumpDatabase(g_workDb);
        // The last date's totals cannot be written: everything before it must be undone.
        QVERIFY(fixtures::workRun(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON main.holdingTotalInfoTable "
                                                 "WHEN NEW.currentAnalyzeDate = '%1' BEGIN SELECT RAISE(ABORT, 'disk says no'); END")
                                      .arg(kD3)));
        // Answer 4 makes the save reach D3, the date the trigger refuses. With answer 1 it would
        // stay at D2 and the trigger would not fire.
        ActualHolderSetDlg::chooseRange = [](const QString &) { return 4; };
        ScriptedPromptHandler prompts;
        ActualHolderSetDlg dialog(kD2);
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.checkBoxAt(rowOf(dialog.table(), 1, QStringLiteral("H02")))->click();
        dialog.on_pBtnOK_clicked();
        QCOMPARE(prompts.codes(), QStringList{QStringLiteral("E0024")});
        QCOMPARE(finished.count(), 0); // the dialog stays open with the user's choice
        QCOMPARE(fixtures::dumpDatabase(g_workDb), before);
    }

    void controllingCloseAsksWhenChanged()
    {
        ScriptedPromptHandler prompts;
        // The scripted answers are used up in order, one for each time the question appears, so
        // their order has to follow the two button presses below.
        prompts.answerNext(QStringLiteral("Q0013"), PROMPT_CANCEL); // close: stay
        prompts.answerNext(QStringLiteral("Q0013"), PROMPT_OK);     // cancel: discard the change
        ActualHolderSetDlg dialog(kD2);
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.checkBoxAt(0)->click();
        dialog.on_btnClose_clicked();
        QCOMPARE(prompts.codes(), QStringList{QStringLiteral("Q0013")});
        // Cancel has to be the default button, so that pressing Enter without reading does not
        // throw away the changed boxes.
        QVERIFY(prompts.messages.at(0).cancelIsDefault);
        QCOMPARE(finished.count(), 0);
        dialog.on_pBtnCancel_clicked();
        QCOMPARE(finished.count(), 1);
    }

    // The controlling-holder dialog, its question of the dates and the detail editor in the
    // program's look: the filled blue and the plain white button, the pop-up's close picture,
    // the shared font.
    void editorLooks_data()
    {
        using testutil::SharedLook;
        QTest::addColumn<QString>("window");
        // Adds the remaining columns after "window", so each row below gives the window first,
        // then the object name of the widget, then the look it must have. The order of the calls
        // fixes the order of the values.
        testutil::addLookColumns();
        QTest::newRow("确认") << "controlling" << "pBtnOK" << SharedLook::BlueButton;
        QTest::newRow("取消") << "controlling" << "pBtnCancel" << SharedLook::WhiteButton;
        QTest::newRow("关闭") << "controlling" << "btnClose" << SharedLook::CloseButton;
        QTest::newRow("title") << "controlling" << "lblTitle" << SharedLook::Text;
        QTest::newRow("count line") << "controlling" << "lblShowCountInfo" << SharedLook::Text;
        QTest::newRow("question: 确认") << "range" << "btnOk" << SharedLook::BlueButton;
        QTest::newRow("question: 取消") << "range" << "btnCancel" << SharedLook::WhiteButton;
        QTest::newRow("question: 改修范围") << "range" << "groupBox" << SharedLook::Text;
        QTest::newRow("detail editor: 确定") << "detail" << "pBtnOK" << SharedLook::BlueButton;
    }
    void editorLooks()
    {
        QFETCH(QString, window);
        // Held as a plain QWidget because the three windows share no closer type. The last branch
        // takes any other value of the column as the controlling-holder dialog.
        std::unique_ptr<QWidget> shown;
        if (window == QLatin1String("range"))
            shown = std::make_unique<ActualHolderSetConfirm>(kD2);
        else if (window == QLatin1String("detail"))
            shown = std::make_unique<EditDetail>(kD2, nullptr);
        else
            shown = std::make_unique<ActualHolderSetDlg>(kD2);
        // The picture is named after the window and not after the row, so the five rows of the
        // controlling-holder dialog use one file name.
        LUMO_VERIFY_LAYOUT(testutil::rowInSharedLook(*shown, QStringLiteral("holdereditors"), window + QStringLiteral(".png")));
    }

    void detailSave_data()
    {
        QTest::addColumn<QString>("holder");  // the row edited; empty: nothing edited
        QTest::addColumn<QString>("box");     // region, type or groups
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("writes"); // holderInfoTable, holderTypeTable, holderGroupDetailTable
        QTest::addColumn<QString>("checkSql");
        QTest::addColumn<QString>("expected");
        // Lists the groups of H01 without a stock condition, sorted by id, so that the B share
        // group b1 shows up and its loss would be seen.
        const QString groupsOfH01 = "SELECT group_concat(groupId) FROM (SELECT groupId FROM holderGroupDetailTable "
                                    "WHERE accountName = 'H01' ORDER BY groupId)";
        QTest::newRow("untouched rows write nothing")
            << "" << "" << "" << QStringList{"0", "0", "0"}
            << "SELECT regionName FROM holderInfoTable WHERE accountName = 'H03'" << "火星";
        QTest::newRow("region of one row")
            << "H05" << "region" << "上海" << QStringList{"1", "0", "0"}
            << "SELECT regionName FROM holderInfoTable WHERE accountName = 'H05'" << "上海";
        // The two writes are one deleted and one inserted type row. holderInfoTable has to stay at
        // 0: 火星 is not in the region list, and a save that wrote the region box along with the
        // type could replace it.
        QTest::newRow("type change keeps the unknown region")
            << "H03" << "type" << "汇金公司" << QStringList{"0", "2", "0"}
            << "SELECT regionName || '/' || (SELECT group_concat(holderTypeName) FROM holderTypeTable "
               "WHERE accountName = 'H03') FROM holderInfoTable WHERE accountName = 'H03'"
            << "火星/汇金公司";
        QTest::newRow("region change keeps two stored types")
            << "H04" << "region" << "上海" << QStringList{"1", "0", "0"}
            << "SELECT COUNT(*) FROM holderTypeTable WHERE accountName = 'H04'" << "2";
        // Removing g1 and adding g2 are the two writes. Membership b1 belongs to the B shares and
        // is not touched, which leaves "b1,g2".
        QTest::newRow("groups replaced within this stock only")
            << "H01" << "groups" << "关注" << QStringList{"0", "0", "2"} << groupsOfH01 << "b1,g2";
        QTest::newRow("no group picked leaves the other stock's group")
            << "H01" << "groups" << "" << QStringList{"0", "0", "1"} << groupsOfH01 << "b1";
    }
    void detailSave()
    {
        QFETCH(QString, holder);
        QFETCH(QString, box);
        QFETCH(QString, value);
        QFETCH(QStringList, writes);
        QFETCH(QString, checkSql);
        QFETCH(QString, expected);
        // The details are seeded before the counting starts, so they are not counted, and before
        // the editor is built, so that it loads them.
        seedDetails();
        countWrites({"holderInfoTable", "holderTypeTable", "holderGroupDetailTable"});
        ScriptedPromptHandler prompts;
        EditDetail editor(kD2, nullptr);
        QCOMPARE(editor.table()->rowCount(), 40);
        if (!holder.isEmpty()) {
            const int row = rowOf(editor.table(), 10, holder);
            QVERIFY(row >= 0);
            if (box == QLatin1String("groups")) {
                // An empty text needs its own case: splitting "" gives a list with one empty
                // entry, not an empty list.
                editor.groupBox(row)->setCheckedTexts(value.isEmpty() ? QStringList() : value.split(','));
            } else {
                QComboBox *combo = box == QLatin1String("region") ? editor.regionBox(row) : editor.typeBox(row);
                const int index = combo->findText(value);
                // findText returns -1 for a text the box does not offer, and setting index -1
                // would clear the box instead of choosing a value. Stopping here keeps such a slip
                // in the test data from looking like a failed save.
                QVERIFY(index >= 0);
                combo->setCurrentIndex(index);
            }
        }
        editor.on_pBtnOK_clicked();
        // The success message comes even when no row changed, as in the first data row; the
        // counters below tell the two cases apart.
        QCOMPARE(prompts.codes(), QStringList{QStringLiteral("I0018")});
        QCOMPARE(QStringList({writesTo("holderInfoTable"), writesTo("holderTypeTable"),
                              writesTo("holderGroupDetailTable")}),
                 writes);
        QCOMPARE(fixtures::workText(checkSql), expected);
        // A second save finds nothing new to write.
        QVERIFY(fixtures::workRun(QStringLiteral("DELETE FROM writes")));
        // After a save the editor must compare with what it has just written. If it kept the
        // values loaded at the start, the same rows would be written again here.
        QCOMPARE(editor.save(), 1);
        QCOMPARE(writesTo("holderInfoTable").toInt() + writesTo("holderTypeTable").toInt()
                     + writesTo("holderGroupDetailTable").toInt(),
                 0);
    }

    // Blanks in the search text match any run of characters; a quote is an ordinary character.
    void detailSearch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows");
        QTest::newRow("all") << "" << 40;
        // The blank stands for any run of characters between "H" and "5", which finds H05, H15,
        // H25, H35 and H45. The row above has no text and gets the first page of 40, not all 45
        // holders.
        QTest::newRow("two words") << "H 5" << 5;
        QTest::newRow("one name") << "H07" << 1;
        QTest::newRow("quote") << "H0'" << 0;
    }
    void detailSearch()
    {
        QFETCH(QString, text);
        QFETCH(int, rows);
        EditDetail editor(kD2, nullptr);
        editor.searchField()->setText(text);
        editor.doSearch();
        QCOMPARE(editor.table()->rowCount(), rows);
    }

    // Values the boxes do not list are shown as stored, not replaced by the first entry.
    void detailShowsStoredValues()
    {
        seedDetails();
        EditDetail editor(kD2, nullptr);
        const int h03 = rowOf(editor.table(), 10, QStringLiteral("H03"));
        const int h04 = rowOf(editor.table(), 10, QStringLiteral("H04"));
        const int h01 = rowOf(editor.table(), 10, QStringLiteral("H01"));
        QCOMPARE(editor.regionBox(h03)->currentText(), QStringLiteral("火星"));
        // H04 has two types and the box shows them joined with a comma. Looking for the entry in
        // the split text leaves their order open.
        QVERIFY(editor.typeBox(h04)->currentText().split(',').contains(QStringLiteral("自定义")));
        QCOMPARE(editor.groupBox(h01)->lineEdit()->text(), QStringLiteral("重点"));
        QCOMPARE(editor.groupBox(h01)->count(), 2); // the other share class's group is not offered
        QCOMPARE(editor.countText(), QStringLiteral("显示至40条 / 共45条"));
        editor.onReachedBottom();
        QCOMPARE(editor.countText(), QStringLiteral("显示至45条 / 共45条"));
        // Whatever height the tab gives it, the table shows whole rows only.
        for (int height : {500, 517, 641}) {
            // The three heights leave the remainders 20, 7 and 11 when divided by 30, so a table
            // that simply followed the window's height could not pass for all of them.
            editor.resize(900, height);
            editor.show();
            // Lets the pending resize and layout events run first; otherwise the height read next
            // could still be the old one.
            QCoreApplication::processEvents();
            QCOMPARE((editor.table()->height() - 34) % 30, 0);
        }
    }

    // A name wider than its cell is cut with "…" at its end, as the lists cut theirs, and shown
    // whole in its tooltip; a name that fits is shown whole.
    void detailNamesCutWithEllipsis_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cut");
        QTest::newRow("a long name") << QStringLiteral("中国工商银行股份有限公司－易方达科技创新混合型证券投资基金") << true;
        QTest::newRow("a short name") << QStringLiteral("H02") << false;
    }
    void detailNamesCutWithEllipsis()
    {
        QFETCH(QString, name);
        QFETCH(bool, cut);
        // The name is stored in each of these three tables. Renaming it in one alone would leave
        // the same holder under two names.
        for (const char *table : {"holderInfoTable", "holdingDetailTable", "holderTypeTable"})
            QVERIFY(fixtures::workRun(QStringLiteral("UPDATE %1 SET accountName = ? WHERE accountName = 'H02'").arg(table), {name}));
        EditDetail editor(kD2, nullptr);
        editor.resize(900, 500);
        editor.show();
        // The text is cut to the width of its cell, and that width is settled once the window has
        // been laid out and shown.
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        const int row = rowOf(editor.table(), 10, name);
        QVERIFY(row >= 0);
        auto *link = editor.table()->cellWidget(row, 1)->findChild<ElidedLinkLabel *>();
        QVERIFY(link);
        QCOMPARE(link->toolTip(), name);
        const QString shown = link->shownName();
        // The part before "…" must be the true beginning of the name, and the length check rules
        // out a lone "…" with nothing readable before it.
        if (cut)
            QVERIFY2(shown.endsWith(QChar(0x2026)) && name.startsWith(shown.chopped(1)) && shown.size() > 1, qPrintable(shown));
        else
            QCOMPARE(shown, name);
        QVERIFY(link->fontMetrics().horizontalAdvance(shown) <= link->contentsRect().width());
        // The label's text is markup around the visible name, so the name is looked for in its
        // escaped form; a "&" in it would appear as "&amp;".
        QVERIFY(link->text().contains(shown.toHtmlEscaped()));
        // The tooltip shows the name on an opaque ground: the cell's transparent look stays in
        // the cell (a transparent tooltip window is a black box where nothing composites).
        QToolTip::showText(link->mapToGlobal(QPoint(4, 4)), link->toolTip(), link);
        QWidget *tip = nullptr;
        // The tooltip may take a moment to appear, so the check is repeated until the window is
        // found or the time runs out. The pointer is assigned inside the condition and can be used
        // afterwards.
        QTRY_VERIFY((tip = visibleToolTip()) != nullptr);
        const QImage ground = tip->grab().toImage();
        // Samples one pixel close to the left edge at half height. Alpha 255 means fully opaque.
        QCOMPARE(ground.pixelColor(2, ground.height() / 2).alpha(), 255);
        // Hidden again so that visibleToolTip() does not find this window in the next data row and
        // judge the wrong one.
        QToolTip::hideText();
        QVERIFY(editor.grab().save(QDir(testutil::outputDir(QStringLiteral("holdereditors"))).filePath(
            QStringLiteral("detail-names-%1.png").arg(cut ? "cut" : "whole"))));
    }

    // A closed box of the editor shows its text whole, or its start and "…" before its arrow, as
    // the screen shows it; the tooltip holds the whole text.
    void detailBoxesShowTextBeforeArrow_data()
    {
        QTest::addColumn<QString>("box"); // "type", "region", "groups"
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QString>("value"); // chosen; empty keeps the stored value
        QTest::addColumn<bool>("cut");
        QTest::newRow("股东性质 基金公司理财产品") << "type" << "H05" << QStringLiteral("基金公司理财产品") << true;
        QTest::newRow("股东性质 证券公司资产管理产品") << "type" << "H06" << QStringLiteral("证券公司资产管理产品") << true;
        QTest::newRow("股东性质 two stored types") << "type" << "H04" << "" << true;
        QTest::newRow("股东性质 个人") << "type" << "H07" << QStringLiteral("个人") << false;
        QTest::newRow("股东地域 上海") << "region" << "H05" << QStringLiteral("上海") << false;
        QTest::newRow("股东地域 stored, unlisted") << "region" << "H03" << "" << false;
        QTest::newRow("股东分组 two groups") << "groups" << "H01" << QStringLiteral("重点,第三季度新进机构投资者跟踪名单") << true;
        QTest::newRow("股东分组 one group") << "groups" << "H01" << "" << false;
    }
    void detailBoxesShowTextBeforeArrow()
    {
        QFETCH(QString, box);
        QFETCH(QString, holder);
        QFETCH(QString, value);
        QFETCH(bool, cut);
        seedDetails();
        // Runs after seedDetails(), which creates g2, and before the editor is built, which reads
        // the group names. Both group names together are then too wide for the box, while 重点 alone
        // fits.
        QVERIFY(fixtures::workRun(QStringLiteral("UPDATE holderGroupMst SET groupName = '第三季度新进机构投资者跟踪名单' WHERE groupId = 'g2'")));
        EditDetail editor(kD2, nullptr);
        editor.resize(900, 500);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        const int row = rowOf(editor.table(), 10, holder);
        QVERIFY(row >= 0);
        // All three boxes are handled as a QComboBox from here on. The group box is fetched again
        // below where its own setCheckedTexts is needed.
        QComboBox *combo = box == QLatin1String("type")     ? editor.typeBox(row)
                           : box == QLatin1String("region") ? editor.regionBox(row)
                                                            : static_cast<QComboBox *>(editor.groupBox(row));
        if (!value.isEmpty()) {
            if (box == QLatin1String("groups")) {
                editor.groupBox(row)->setCheckedTexts(value.split(','));
            } else {
                QVERIFY(combo->findText(value) >= 0);
                combo->setCurrentIndex(combo->findText(value));
            }
        }
        QCoreApplication::processEvents();
        // A box without a line edit gives a null pointer here. Its text and its visible part then
        // come from the combo box itself, otherwise from the line edit.
        auto *edit = qobject_cast<COMLineEdit *>(combo->lineEdit());
        const QString text = edit ? edit->text() : combo->currentText();
        const QString shown = edit ? edit->shownText() : qobject_cast<CComboBox *>(combo)->shownText();
        // Holds for cut and uncut texts alike, so the tooltip may not be left empty when the text
        // fits.
        QCOMPARE(combo->toolTip(), text);
        if (cut)
            QVERIFY2(shown.endsWith(QChar(0x2026)) && shown.size() > 1 && text.startsWith(shown.chopped(1)), qPrintable(shown));
        else
            QCOMPARE(shown, text);
        LUMO_VERIFY_LAYOUT(testutil::comboTextBeforeArrow(combo));
        // visualRect gives viewport coordinates, so the corner is mapped to the editor before
        // grabbing. The picture then shows the one table row at full editor width.
        const QRect cell = editor.table()->visualRect(editor.table()->model()->index(row, 0));
        QVERIFY(editor.grab(QRect(editor.table()->viewport()->mapTo(&editor, cell.topLeft()), QSize(editor.width(), cell.height())))
                    .save(QDir(testutil::outputDir(QStringLiteral("holdereditors")))
                              .filePath(QStringLiteral("detail-box-%1-%2.png").arg(box, QTest::currentDataTag()))));
    }

    // A row whose holder-type box stands on nothing stops the whole save before anything is written.
    void detailRefusesRowWithoutType()
    {
        countWrites({"holderInfoTable", "holderTypeTable", "holderGroupDetailTable"});
        ScriptedPromptHandler prompts;
        EditDetail editor(kD2, nullptr);
        // Row 0 gets a valid change and the faulty box sits further down in row 7. A save that
        // checked and wrote row by row would have stored row 0 before it stopped.
        QComboBox *region = editor.regionBox(0);
        region->setCurrentIndex(region->findText(QStringLiteral("上海")));
        editor.typeBox(7)->setCurrentIndex(-1);
        // save() returns 2 for a refused row, as opposed to 1 for a completed save. The count
        // below has no table condition and so covers all three watched tables.
        QCOMPARE(editor.save(), 2);
        QCOMPARE(prompts.codes(), QStringList{QStringLiteral("E0020")});
        QCOMPARE(fixtures::workText(QStringLiteral("SELECT COUNT(*) FROM writes")), QStringLiteral("0"));
    }

    // Lists the boxes offer that could not be read (the regions here) are no empty lists: a box
    // without its list would save its empty text over the stored one, so nothing is saved.
    void detailSavesNothingWithoutItsLists()
    {
        seedDetails();
        // The rename must come before the editor is built, because the lists are read then. The
        // dump below is taken after the rename, so the rename itself is not seen as a change.
        QVERIFY(fixtures::workRun(QStringLiteral("ALTER TABLE regionTable RENAME TO regionTableGone")));
        ScriptedPromptHandler prompts;
        EditDetail editor(kD2, nullptr);
        QVERIFY(editor.table()->rowCount() > 0);
        const QString before = fixtures::dumpDatabase(g_workDb);
        QComboBox *type = editor.typeBox(0);
        // Moves to an entry other than the current one. Choosing the same index would be no
        // change, and the save would have no reason to write anyway.
        type->setCurrentIndex(type->currentIndex() == 0 ? 1 : 0);
        editor.on_pBtnOK_clicked();
        QCOMPARE(prompts.codes(), QStringList{QStringLiteral("I0019")});
        QCOMPARE(fixtures::dumpDatabase(g_workDb), before);
        QVERIFY(fixtures::workRun(QStringLiteral("ALTER TABLE regionTableGone RENAME TO regionTable")));
    }

    void detailStoreFailureRollsBack()
    {
        seedDetails();
        ScriptedPromptHandler prompts;
        EditDetail editor(kD2, nullptr);
        const QString before = fixtures::dumpDatabase(g_workDb);
        QVERIFY(fixtures::workRun(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON main.holderInfoTable "
                                                 "WHEN NEW.accountName = 'H06' BEGIN SELECT RAISE(ABORT, 'no'); END")));
        // H05 can be written while H06 is refused by the trigger, and the groups of H01 are
        // emptied as well. Whatever was stored before the refusal, in either table, must be gone
        // again.
        for (const QString &name : {QStringLiteral("H05"), QStringLiteral("H06")}) {
            QComboBox *combo = editor.regionBox(rowOf(editor.table(), 10, name));
            combo->setCurrentIndex(combo->findText(QStringLiteral("上海")));
        }
        editor.groupBox(rowOf(editor.table(), 10, QStringLiteral("H01")))->setCheckedTexts({});
        editor.on_pBtnOK_clicked();
        QCOMPARE(prompts.codes(), QStringList{QStringLiteral("I0019")});
        QCOMPARE(prompts.messages.at(0).icon, PromptIcon::Critical);
        QCOMPARE(fixtures::dumpDatabase(g_workDb), before);
    }

    // A save the disk or another program stops names the cause ("I0067" with the company
    // database's sentence after it) instead of "try again later", and leaves every row as it was.
    void storeFaults_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("what"); // the first value of "I0067"
        const QList<QPair<const char *, const char *>> editors{
            {"controlling holder", "数据保存"}, {"detail editor", "保存"}, {"totals editor", "数据保存"},
            {"holder edit", "保存"}};
        const QList<QPair<const char *, dbfailure::Kind>> faults{
            {"disk full", dbfailure::Kind::DiskFull}, {"read-only", dbfailure::Kind::ReadOnly},
            {"another program", dbfailure::Kind::Busy}, {"another program's lock", kHeldByAnother}};
        // Each editor is combined with each fault, 4 by 4 giving 16 rows with names like "detail
        // editor, disk full". The fault travels as an int, a type the test columns take without
        // registration.
        for (const auto &e : editors)
            for (const auto &f : faults)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(e.first), QLatin1String(f.first))))
                    << QString::fromLatin1(e.first) << int(f.second) << QString::fromUtf8(e.second);
    }
    void storeFaults()
    {
        QFETCH(QString, editor);
        QFETCH(int, fault);
        QFETCH(QString, what);
        seedDetails();
        const QStringList written{"holdingDetailTable", "holderInfoTable", "holdingTotalInfoTable", "holderTypeTable",
                                  "holderGroupDetailTable"};
        ScriptedPromptHandler prompts;
        // The controlling-holder dialog asks for the dates during its save; answer 4 lets it go on
        // to every date. The other editors do not use the hook.
        ActualHolderSetDlg::chooseRange = [](const QString &) { return 4; };
        const QString before = fixtures::dumpDatabase(g_workDb);
        // Each editor is opened and edited before the fault comes, then saved under it.
        std::unique_ptr<QWidget> window;
        // The closing click is kept in a function so that the fault can be set up between editing
        // and saving. The lambdas hold plain pointers, which window keeps alive to the end of the
        // test.
        std::function<void()> save;
        if (editor == QLatin1String("controlling holder")) {
            auto *dialog = new ActualHolderSetDlg(kD2);
            window.reset(dialog);
            dialog->checkBoxAt(rowOf(dialog->table(), 1, QStringLiteral("H03")))->click();
            save = [dialog] { dialog->on_pBtnOK_clicked(); };
        } else if (editor == QLatin1String("detail editor")) {
            auto *detail = new EditDetail(kD2, nullptr);
            window.reset(detail);
            QComboBox *region = detail->regionBox(rowOf(detail->table(), 10, QStringLiteral("H05")));
            region->setCurrentIndex(region->findText(QStringLiteral("上海")));
            save = [detail] { detail->on_pBtnOK_clicked(); };
        } else if (editor == QLatin1String("totals editor")) {
            auto *totals = new editTotalInfoForm(kD2, 0, false);
            window.reset(totals);
            // The figures agree with each other, persons and organizations adding up to the
            // totals: 600 + 400 = 1000 and 2 + 1 = 3. The save can then get as far as the
            // database.
            const QList<QPair<const char *, const char *>> figures{
                {"txtTotalCount", "1000"}, {"txtTotalAccount", "3"}, {"txtNaturalPersonCount", "600"},
                {"txtNaturalPersonAccount", "2"}, {"txtOrganizationCount", "400"}, {"txtOrganizationAccount", "1"}};
            for (const auto &f : figures)
                totals->findChild<QLineEdit *>(QLatin1String(f.first))->setText(QLatin1String(f.second));
            // The totals editor asks this question before it stores, so the answer has to be
            // queued before save() runs.
            prompts.answerNext(QStringLiteral("Q0012"), PROMPT_OK);
            save = [totals] { QTest::mouseClick(totals->findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton); };
        } else {
            const QString id = holderIdOf(QStringLiteral("H03"));
            auto *edit = new updateHolderInfoPop(
                fixtures::workText(QStringLiteral("SELECT certificateId FROM holderInfoTable WHERE holderId = ?"), {id}),
                QStringLiteral("H03"), id);
            window.reset(edit);
            edit->findChild<QLineEdit *>(QStringLiteral("lineEditPhone"))->setText(QStringLiteral("13912345678"));
            save = [edit] { edit->findChild<QToolButton *>(QStringLiteral("tBtnOk"))->click(); };
        }
        QString expected;
        if (fault == int(kHeldByAnother)) {
            // Another program holds the file: the save waits for it once, not once per statement.
            sqlite3 *handle = sqliteHandle(g_workDb);
            // The connection's own waiting time is remembered and set back after the save, so the
            // one second applies to this case alone.
            const int wait = fixtures::workText(QStringLiteral("PRAGMA busy_timeout")).toInt();
            sqlite3_busy_timeout(handle, 1000);
            {
                fixtures::DatabaseLockHolder other(g_workDb.databaseName(), 20000);
                QVERIFY(other.locked());
                QElapsedTimer clock;
                clock.start();
                save();
                // With a limit of 1000 ms, a single wait ends well below 1800 ms, while waiting
                // again at a second statement would take at least 2000 ms.
                QVERIFY2(clock.elapsed() < 1800, qPrintable(QString::number(clock.elapsed())));
                // The lock must be gone before the dump at the end, which has to read the database
                // again.
                other.release();
            }
            sqlite3_busy_timeout(handle, wait);
            expected = getMessageText(QStringLiteral("I0067"), what) + QLatin1Char('\n')
                + dbfailure::userText(dbfailure::Kind::Busy, g_workDb.databaseName());
        } else {
            // The fault lasts to the end of this block. The expected sentence is fetched while it
            // still exists, and the dump afterwards reads without it.
            fixtures::DatabaseFault faulty(dbfailure::Kind(fault), written);
            QVERIFY(faulty.ready());
            save();
            expected = getMessageText(QStringLiteral("I0067"), what) + QLatin1Char('\n') + faulty.userText();
        }
        // The last message is looked at, not the whole list, because the totals editor has asked
        // Q0012 before.
        QCOMPARE(prompts.codes().last(), QStringLiteral("I0067"));
        QCOMPARE(prompts.messages.last().arg1, what);
        QCOMPARE(prompts.messages.last().text, expected);
        QCOMPARE(prompts.messages.last().icon, PromptIcon::Critical);
        QCOMPARE(fixtures::dumpDatabase(g_workDb), before);
    }

    // "编辑明细" of a list row opens the editor tab once; dates without holdings only explain why not.
    void detailOpensFromList()
    {
        m_config.aShareCode = kStock;
        m_config.shareStructure = QStringLiteral("0");
        // Gives 2030-03-31 a credit row but no holdings. The test then meets two kinds of missing
        // data: 2030-01-01, with no rows at all, is refused with E0036, and this date with E0037.
        QVERIFY(fixtures::workRun(QStringLiteral("INSERT INTO creditDetailTable (certificateId, creditAccountName, "
                                                 "currentAnalyzeDate, stockCode) VALUES ('C1', 'C1', '2030-03-31', ?)"),
                                  {kStock}));
        ScriptedPromptHandler prompts;
        QTabWidget tabs;
        tabs.addTab(new QWidget, QStringLiteral("首页"));
        holderDataManage page(QStringLiteral("00"), &tabs);
        auto *button = page.findChild<QPushButton *>(QStringLiteral("editDetail_") + kD2);
        QVERIFY(button);
        button->click();
        // The second click must lead back to the open tab: the count stays at 2, the start page
        // and one editor.
        button->click();
        QCOMPARE(tabs.count(), 2);
        QCOMPARE(tabs.tabText(1), QStringLiteral("【2024-06-30期】 编辑明细 "));
        QCOMPARE(tabs.tabToolTip(1), tabs.tabText(1));
        QVERIFY(qobject_cast<EditDetailFormLo *>(tabs.widget(1)));
        page.editDetail(QStringLiteral("2030-01-01"));
        page.editDetail(QStringLiteral("2030-03-31"));
        QCOMPARE(prompts.codes(), (QStringList{QStringLiteral("E0036"), QStringLiteral("E0037")}));
        QCOMPARE(tabs.count(), 2);
    }

private:
    // Groups: "重点" (g1) and "关注" (g2) of this stock, "B组" (b1) of the B shares; H01 belongs to
    // g1 and b1. H03 has a region outside the region list, H04 a second, unlisted holder type.
    void seedDetails()
    {
        // Not part of init(): the tests that need these rows call it themselves, and before they
        // build an editor, since the editor reads its lists and values when it is constructed.
        QVERIFY(fixtures::workRun(QStringLiteral(
            "INSERT INTO holderGroupMst (userId, groupId, stockCode, groupName, deleteFlg) VALUES "
            "('0', 'g1', ?, '重点', '0'), ('0', 'g2', ?, '关注', '0'), ('0', 'b1', '200001', 'B组', '0')"),
                                  {kStock, kStock}));
        // The ids are given out while the register is seeded, so they are looked up by name
        // instead of being written down here.
        const QString h01 = holderIdOf(QStringLiteral("H01"));
        QVERIFY(fixtures::workRun(QStringLiteral("INSERT INTO holderGroupDetailTable (userId, groupId, certificateId, "
                                                 "accountName, holderId) VALUES ('0', 'g1', 'ID-H01', 'H01', ?), "
                                                 "('0', 'b1', 'ID-H01', 'H01', ?)"),
                                  {h01, h01}));
        QVERIFY(fixtures::workRun(QStringLiteral("UPDATE holderInfoTable SET regionName = '火星' WHERE accountName = 'H03'")));
        // Adds a row next to the seeded type of H04 and does not replace it. The tests count on
        // two rows, both for the joined text in the box and for the check that a region change
        // leaves them alone.
        QVERIFY(fixtures::workRun(QStringLiteral("INSERT INTO holderTypeTable (certificateId, accountName, holderTypeCode, "
                                                 "holderTypeName, holderId) VALUES ('ID-H04', 'H04', '98', '自定义', ?)"),
                                  {holderIdOf(QStringLiteral("H04"))}));
    }
};

LUMO_TEST_MAIN(TestHolderEditors)
#include "tst_holdereditors.moc"
