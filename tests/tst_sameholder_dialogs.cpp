// The same-holder and holder edit dialogs, offscreen, driven through the dialog seam from the
// holder card's buttons: the setting dialog with its header, linked list, details, add and
// remove; the add-holder dialog's searches, paging and checks; the edit dialog's save as the
// card shows it afterwards. Pictures of each dialog go to build/test-output/sameholder/.
#include "fixtures/companydb.h"
#include "fixtures/dbfaults.h"
#include "fixtures/identityfixtures.h"
#include "testutil/layoutchecks.h"
#include "testutil/testutil.h"

#include "DBSrc/dbholdersettingpop.h"
#include "DBSrc/holderrecompute.h"
#include "app/dialogrunner.h"
#include "app/stylesheet.h"
#include "common/AppConfig.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/holder/addholderpopform.h"
#include "forms/holder/holderinfoformlo_baseinfo.h"
#include "forms/holder/holdersettingpopform.h"
#include "forms/holder/holdersimilardetailpopform.h"
#include "forms/holder/plaintooltip.h"
#include "forms/holder/updateholderinfopop.h"
#include "framer/checkboxcombo.h"
#include "framer/comwidgets.h"

#include <QComboBox>
#include <QTextDocumentFragment>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QToolButton>
#include <memory>

// Declared at global scope on purpose: inside the anonymous namespace below it would name a
// different function, one with internal linkage. initTestCase() calls it before it loads the style
// sheet, whose path starts with ":/".
void lumoInitResources();

using fixtures::addHolding;
using fixtures::addIdentity;
using fixtures::workRun;
using fixtures::workText;

namespace {

// Stock code expected as the first element of each recompute record; it has to agree with the
// stock that fixtures::setSingleShareCompany puts into the configuration.
const QString kStock = QStringLiteral("000001");
// Register dates in ascending order. As ISO text they also sort by time as plain strings. The
// master, holder 7, holds at kD1 and kD2, so a candidate whose latest date is kD3 or kD4 can be
// listed for it.
const QString kD1 = QStringLiteral("2024-03-31"), kD2 = QStringLiteral("2024-06-30"), kD3 = QStringLiteral("2024-09-30"),
              kD4 = QStringLiteral("2024-12-31");
// The text the dialogs pass as first argument of their result messages; the tests compare it with
// arg1 of I0037, I0038 and I0067.
const QString kSetting = QStringLiteral("关联股东设置");

// Shows the widget and waits for exposure before grabbing it, so that the picture has the final
// layout. A failing QVERIFY returns from this helper only: the test is marked as failed, but the
// caller goes on with its next line. The widget stays shown afterwards.
void picture(QWidget *w, const QString &name)
{
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(w->grab().save(QDir(testutil::outputDir(QStringLiteral("sameholder"))).filePath(name)));
}

// Finds the first row whose cell has exactly this text, so "张三" does not stop at "张三丰". Cells
// without an item are skipped, and -1 means no such row; check for it before using the result as a
// row index.
int rowOf(QTableWidget *t, int column, const QString &text)
{
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->item(r, column) && t->item(r, column)->text() == text)
            return r;
    return -1;
}

// Looks a control up by object name at any depth below w. It can't use QVERIFY, because that macro
// returns without a value; instead it prints the missing name before handing back the null
// pointer, so a renamed control can be identified from the log when the caller's use of the
// pointer fails.
template <typename T>
T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qWarning("no child %s", name);
    return c;
}

} // namespace

class TestSameHolderDialogs : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    // A member rather than a local, because initTestCase() stores its address in g_appConfig and
    // the dialogs built later depend on that pointer staying valid.
    AppConfig m_config;
    // Records the messages the dialogs raise and supplies the scripted answers. It is made anew
    // for each test, so codes() starts empty and counts only what the running test caused.
    std::unique_ptr<ScriptedPromptHandler> m_prompts;
    // One entry for each call of the recompute hook: the stock first, then the holder ids. A link
    // of 21 under 7 adds {"000001", "7"}, its unlink {"000001", "7", "21"}.
    QList<QStringList> m_recomputed;
    // The hook that was installed before init() put its own in place; cleanup() gives it back.
    HolderRecomputeHook m_previousHook;

    // Builds the add-holder dialog for master 7 with the same ID number, name, telephone and
    // address that init() stores for it, at its latest date kD2. The dialog has no parent, so the
    // caller owns it; the tests put it into a unique_ptr.
    AddHolderPopForm *addDialogOfSeven()
    {
        return new AddHolderPopForm(kD2, "110101199001011234", "张三", "13800000007", "北京市人民路7号", "7");
    }

private slots:
    void initTestCase()
    {
        lumoInitResources();
        g_appConfig = &m_config;
        applyStyleSheet(QStringLiteral(":/qss/qss/zodi.qss"));
    }
    void cleanupTestCase() { qApp->setStyleSheet(QString()); }

    // Master 7 "张三" at D1 and D2; 47 candidates "候选NN" at D4; 20 "张三" at D1 and D4 (shares
    // D1 with the master); 21 "张三丰" with the master's ID number at D3; 22 "李四" at D2 only.
    void init()
    {
        // The configuration is set again for each test, so a change made by one doesn't reach the
        // next, and it is set before the scratch company is created.
        fixtures::setSingleShareCompany(m_config);
        m_company = std::make_unique<fixtures::ScratchCompany>();
        QVERIFY2(m_company->isOpen(), qPrintable(m_company->error()));
        m_prompts = std::make_unique<ScriptedPromptHandler>();
        m_recomputed.clear();
        // The hook records the call and then does the real removal, so a test can check both the
        // ids that were passed and the effect on the label table. It captures this, which is why
        // cleanup() has to take it out again.
        m_previousHook = setHolderRecomputeHook([this](const QString &stock, const QStringList &ids) {
            m_recomputed << (QStringList{stock} + ids);
            return removeStaleIndicatorsAndLabels(stock, ids);
        });
        // The values after the id are certificate, name, ID number, telephone, address, universal
        // account, postal code and region. The edit and detail tests compare against these texts,
        // so a change here has to be carried over to them.
        QVERIFY(addIdentity({7, "C7", "张三", "110101199001011234", "13800000007", "北京市人民路7号", "U7", "100000", "北京"}));
        QVERIFY(workRun("INSERT INTO holderTypeTable VALUES ('C7', '张三', '02', '个人', 7)"));
        QVERIFY(addHolding(7, "C7", "张三", kD1, "A7"));
        QVERIFY(addHolding(7, "C7", "张三", kD2, "A7"));
        // Ids 100 to 146 with names padded to two digits, so 候选46 has the highest id. 47 rows make
        // a full first page of 20, a full second page of 15 and a third page with only 12.
        for (int n = 0; n < 47; ++n) {
            const QString name = QStringLiteral("候选%1").arg(n, 2, 10, QLatin1Char('0'));
            QVERIFY(addIdentity({100 + n, "K" + QString::number(n), name}));
            QVERIFY(addHolding(100 + n, "K" + QString::number(n), name, kD4));
        }
        // The latest date of holder 20 is kD4, which the master lacks, so the searches offer it;
        // its older row at kD1 is what makes the link fail in commonDateRefused().
        QVERIFY(addIdentity({20, "C20", "张三", "", "13800000020", "上海市南京路20号"}));
        QVERIFY(addHolding(20, "C20", "张三", kD1, "A20"));
        QVERIFY(addHolding(20, "C20", "张三", kD4, "A20"));
        // No telephone and no credit account, so the detail dialog has two "--" cells to show for
        // this identity.
        QVERIFY(addIdentity({21, "C21", "张三丰", "110101199001011234", "", "武当山", "U21"}));
        QVERIFY(addHolding(21, "C21", "张三丰", kD3, "A21"));
        // Its only date, kD2, is also one of the master's, which keeps holder 22 out of both kinds
        // of search.
        QVERIFY(addIdentity({22, "C22", "李四"}));
        QVERIFY(addHolding(22, "C22", "李四", kD2, "A22"));
        // A label row for the master, there to be removed: linkThroughSettingDialog() expects a
        // count of 0 once the link has triggered the recompute.
        QVERIFY(workRun("INSERT INTO holderLabelDetailTable VALUES (?, 7, 'L1')", {kStock}));
    }
    void cleanup()
    {
        // The hook goes first, because it captures this and works on the company database, which
        // is closed last.
        setHolderRecomputeHook(m_previousHook);
        m_prompts.reset();
        m_company.reset();
    }

    void cardButtonsOpenDialogs_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("dialog"); // empty: none opens
        QTest::addColumn<int>("refreshes");
        // The setting dialog is answered with Rejected and the card still signals a refresh: links
        // may have been changed inside it whatever its result. The edit dialog, when rejected,
        // causes none.
        QTest::newRow("same holder") << "tBtnSetHolder" << kD2 << "HolderSettingPopForm" << 1;
        QTest::newRow("edit") << "btnEditBaseInfo" << kD2 << "updateHolderInfoPop" << 0;
        // Without a register date the click has no effect at all: no dialog, no refresh signal
        // and, as the last check of the test says, no message either.
        QTest::newRow("same holder, no register date") << "tBtnSetHolder" << "" << "" << 0;
        QTest::newRow("edit, no register date") << "btnEditBaseInfo" << "" << "" << 0;
    }
    void cardButtonsOpenDialogs()
    {
        QFETCH(QString, button);
        QFETCH(QString, date);
        QFETCH(QString, dialog);
        QFETCH(int, refreshes);
        holderInfoFormLO_BaseInfo card("C7", "张三", date, "7");
        QSignalSpy refresh(&card, &holderInfoFormLO_BaseInfo::refreshHoldingInfo);
        QStringList opened;
        // The runner has to be in place before the click, since the dialog is opened, answered and
        // closed within click(). Returning Rejected stands for a user who closes the dialog at
        // once.
        ScopedDialogRunner runner([&](QDialog &d) {
            opened << QString::fromLatin1(d.metaObject()->className());
            return int(QDialog::Rejected);
        });
        // The byte array from toLatin1() is a temporary that lives until the end of the full
        // expression, so the pointer is still valid while child() searches with it.
        child<QToolButton>(&card, button.toLatin1().constData())->click();
        QCOMPARE(opened, dialog.isEmpty() ? QStringList() : QStringList{dialog});
        QCOMPARE(refresh.count(), refreshes);
        QVERIFY(m_prompts->messages.isEmpty());
    }

    void settingHeader()
    {
        // The telephone becomes NULL and the address an empty string, so both kinds of missing
        // value are covered; each has to appear as "--". The update comes before the dialog is
        // built, because the labels are filled by the time the constructor returns.
        QVERIFY(workRun("UPDATE holderInfoTable SET accountName = '<b>张三</b>', telephone = NULL, currentAddress = '' "
                        "WHERE holderId = 7"));
        HolderSettingPopForm dialog("7", kD2);
        QCOMPARE(dialog.windowTitle(), QString("设置相同股东"));
        auto *name = child<QLabel>(&dialog, "lblHolderName");
        QCOMPARE(name->text(), QString("<b>张三</b>"));
        QCOMPARE(name->textFormat(), Qt::PlainText);
        // A tooltip has no text format property and Qt guesses whether it is rich text. The name
        // is therefore stored as escaped markup, and reading it back as HTML has to give the
        // literal "<b>张三</b>", tags included.
        QCOMPARE(QTextDocumentFragment::fromHtml(name->toolTip()).toPlainText(), QString("<b>张三</b>"));
        QCOMPARE(child<QLabel>(&dialog, "lblIDNumber")->text(), QString("110101199001011234"));
        QCOMPARE(child<QLabel>(&dialog, "lblPhone")->text(), QString("--"));
        QCOMPARE(child<QLabel>(&dialog, "lblHolderAddress")->text(), QString("--"));
        QTableWidget *t = dialog.table();
        QCOMPARE(t->rowCount(), 0);
        QCOMPARE(t->columnCount(), 4);
        QCOMPARE(t->horizontalHeaderItem(3)->text(), QString("操作"));

        // The add-holder dialog gets empty texts for the values shown as "--".
        QStringList handed;
        // Notes "add" when the cast succeeds and otherwise the class name, so a failed comparison
        // tells which dialog came up instead.
        ScopedDialogRunner runner([&](QDialog &d) {
            auto *add = qobject_cast<AddHolderPopForm *>(&d);
            handed << (add ? "add" : d.metaObject()->className());
            return int(QDialog::Rejected);
        });
        child<QToolButton>(&dialog, "tBtnAddHolder")->click();
        QCOMPARE(handed, QStringList{"add"});
    }

    void addDialogStartsEmpty()
    {
        std::unique_ptr<AddHolderPopForm> dialog(addDialogOfSeven());
        QCOMPARE(dialog->modeBox()->currentText(), AddHolderPopForm::ByName);
        // isHidden() is used because the dialog is not shown yet: isVisible() would be false for
        // every child, while isHidden() tells only whether the control itself was hidden.
        QVERIFY(!dialog->nameField()->isHidden());
        QVERIFY(child<QToolButton>(dialog.get(), "tBtnSearch")->isHidden());
        QCOMPARE(dialog->table()->rowCount(), 0);
        // Italic marks the empty name field; typing "x" further down has to switch it back to
        // upright.
        QVERIFY(dialog->nameField()->font().italic());
        // The name field's own search button: the magnifier of every name box, inside its frame.
        auto *search = dialog->nameField()->findChild<QToolButton *>("btnNameSearch");
        QVERIFY(search);
        QVERIFY(search->styleSheet().contains("image:url(:/images/search.png)"));
        QVERIFY(search->styleSheet().contains("hover{image:url(:/images/search_hover.png)"));
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // Geometry is checked only after the window is exposed; before that the layout has not
        // given the controls their final places.
        LUMO_VERIFY_LAYOUT(testutil::insideFrame(search, dialog->nameField(), 1));
        // The columns take their shares of the table's width; the telephone takes the rest.
        const int w = dialog->table()->viewport()->width();
        // The six shares add up to 0.86, which leaves 0.14 for the last column. With a viewport
        // 800 wide the widths are 40, 144, 80, 144, 120 and 160, and 112 remain. The comparison
        // truncates with int(), so a dialog that rounded instead could differ by one pixel.
        const double shares[] = {0.05, 0.18, 0.10, 0.18, 0.15, 0.20};
        for (int c = 0; c < 6; ++c)
            QCOMPARE(dialog->table()->columnWidth(c), int(w * shares[c]));
        LUMO_VERIFY_LAYOUT(testutil::wholeRows(dialog->table(), 32));
        dialog->nameField()->setText("x");
        QVERIFY(!dialog->nameField()->font().italic());
        // Index 1 is the similarity mode: the name field gives way to the separate search button.
        // The name field's own button disappears with it, being its child.
        dialog->modeBox()->setCurrentIndex(1);
        QVERIFY(dialog->nameField()->isHidden());
        QVERIFY(!child<QToolButton>(dialog.get(), "tBtnSearch")->isHidden());
        QVERIFY(m_prompts->messages.isEmpty());
    }

    void paging()
    {
        std::unique_ptr<AddHolderPopForm> dialog(addDialogOfSeven());
        dialog->nameField()->setText("候选");
        // Starts the search with the Return key; namePagesThroughTheDialog() covers the same
        // search through the button in the field.
        QTest::keyClick(dialog->nameField(), Qt::Key_Return);
        COMTableWidget *t = dialog->table();
        QList<int> counts{t->rowCount()};
        for (int i = 0; i < 3; ++i) {
            // Emits the table's signal directly instead of scrolling, which keeps the test
            // independent of row heights and window size. The next page is in the table when emit
            // returns, so the count can be read at once.
            emit t->reachedBottom();
            counts << t->rowCount();
        }
        // 20 rows, then 15 more, then the remaining 12; the fourth arrival at the bottom finds
        // nothing left and must not add rows twice.
        QCOMPARE(counts, QList<int>({20, 35, 47, 47}));
        QVERIFY(dialog->isAllShown());
        QCOMPARE(dialog->totalCount(), 47);
        QCOMPARE(t->item(0, 1)->text(), QString("候选46")); // highest holderId first
        QCOMPARE(t->item(0, 1)->toolTip(), QString("候选46"));
        QCOMPARE(t->item(0, 2)->text(), kD4);
        // Only cells with a real, possibly shortened text carry a tooltip: the name does, while
        // the date and the "--" placeholder don't.
        QVERIFY(t->item(0, 2)->toolTip().isEmpty());
        QCOMPARE(t->item(0, 3)->text(), QString("--"));
        QVERIFY(t->item(0, 3)->toolTip().isEmpty());
        // Index 46 is the last row and came with the third page, so this shows that appended rows
        // get the same height treatment as those of the first page.
        QCOMPARE(t->rowHeight(46), 60);
        QVERIFY(m_prompts->messages.isEmpty());
    }

    // 查询 in the name field reads the candidates as the table shows them: the first page, then
    // each further page when the table reaches its bottom, the rows of the whole list in its order;
    // a candidate of a later page is linked as one of the first.
    void namePagesThroughTheDialog_data()
    {
        QTest::addColumn<QString>("typed");
        // For the empty name the total is 47 + 2 = 49: the pages bring 20, 15 and 14 rows. Ids
        // descend, so 张三丰 (21) and 张三 (20) come last and are read with the third page.
        QTest::addColumn<QList<int>>("rows"); // after 查询, then after each arrival at the bottom
        QTest::addColumn<QString>("linked");  // a name of the last page read, chosen
        // Every candidate: 候选00..46 at D4, 张三 (20) at D1 and D4, 张三丰 (21) at D3; 李四 (22)
        // holds only at D2, a date of the master.
        QTest::newRow("empty name") << "" << QList<int>({20, 35, 49, 49}) << "张三丰";
        QTest::newRow("one word") << "候选" << QList<int>({20, 35, 47, 47}) << "候选00";
        // Matches 04, 14, 24, 34 and 40 to 46, which is 11 rows. That is less than one page, so
        // the list is complete after the first read and the second step adds nothing.
        QTest::newRow("two words") << "候选 4" << QList<int>({11, 11}) << "候选04";
    }
    void namePagesThroughTheDialog()
    {
        QFETCH(QString, typed);
        QFETCH(QList<int>, rows);
        QFETCH(QString, linked);
        // The unpaged query, asked with the same date, text and master, gives the expected rows
        // and their order. The caller owns the records; they are deleted below, after the id
        // needed later has been copied.
        const QList<SimilarHolderItem *> whole = dbHolderSettingPop().getHolderInfoListByHolderName(kD2, typed, "7");
        std::unique_ptr<AddHolderPopForm> dialog(addDialogOfSeven());
        dialog->nameField()->setText(typed);
        dialog->nameField()->findChild<QToolButton *>("btnNameSearch")->click();
        COMTableWidget *t = dialog->table();
        QList<int> shown;
        for (int page = 0; page < rows.size(); ++page) {
            if (page > 0)
                emit t->reachedBottom();
            shown << t->rowCount();
            // What the dialog has read is what it shows, until the whole list is shown.
            QCOMPARE(dialog->totalCount(), t->rowCount());
            // With 49 matches this is false at 20 and at 35 rows and true from 49 on; the short
            // third page tells the dialog that the list has ended.
            QCOMPARE(dialog->isAllShown(), t->rowCount() == int(whole.size()));
        }
        QCOMPARE(shown, rows);
        QCOMPARE(t->rowCount(), int(whole.size()));
        for (int r = 0; r < t->rowCount(); ++r) {
            QCOMPARE(t->item(r, 1)->text(), whole.at(r)->accountName);
            QCOMPARE(t->item(r, 2)->text(), whole.at(r)->currentAnalyzeDate);
        }
        const int row = rowOf(t, 1, linked);
        QVERIFY(row >= 0);
        // Table row and list index may be used for each other here, because the loop above has
        // just compared them one by one. The id is copied before the records are deleted.
        const QString id = whole.at(row)->holderId;
        qDeleteAll(whole);
        dialog->radioAt(row)->click();
        child<QToolButton>(dialog.get(), "tBtnOk")->click();
        QCOMPARE(m_prompts->codes(), QStringList{"I0037"});
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(workText("SELECT masterHolderId FROM holderRelationshipTable WHERE holderId = ?", {id}), QString("7"));
    }

    void searchFindsNothingThenOkWithoutChoice()
    {
        std::unique_ptr<AddHolderPopForm> dialog(addDialogOfSeven());
        dialog->nameField()->setText("深圳");
        dialog->doSearch();
        QCOMPARE(dialog->table()->rowCount(), 0);
        // OK without a chosen row only adds a message. The codes are compared as an ordered list:
        // first E0049 from the empty search, then E0048 from this click.
        child<QToolButton>(dialog.get(), "tBtnOk")->click();
        QCOMPARE(m_prompts->codes(), QStringList({"E0049", "E0048"}));
        // A QDialog's result is Rejected (0) until it is finished, so this check means that OK did
        // not accept the dialog.
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    }

    void similaritySearchAndExclusiveChoice()
    {
        std::unique_ptr<AddHolderPopForm> dialog(addDialogOfSeven());
        dialog->modeBox()->setCurrentIndex(1);
        child<QToolButton>(dialog.get(), "tBtnSearch")->click();
        QTableWidget *t = dialog->table();
        // 21 shares the ID number (90), 20 the name (80); 22 shares a date with the master's latest.
        QCOMPARE(t->rowCount(), 2);
        QCOMPARE(t->item(0, 1)->text(), QString("张三丰"));
        QCOMPARE(t->item(1, 1)->text(), QString("张三"));
        // The second choice has to clear the first one, as OK links a single identity. Both radio
        // buttons sit in different table rows, so the test clicks them one after the other and
        // looks at both.
        dialog->radioAt(0)->click();
        dialog->radioAt(1)->click();
        QVERIFY(!dialog->radioAt(0)->isChecked());
        QVERIFY(dialog->radioAt(1)->isChecked());
        // Switching back to the name mode keeps the rows.
        dialog->modeBox()->setCurrentIndex(0);
        QCOMPARE(t->rowCount(), 2);
        // A fixed size keeps the picture comparable between runs.
        dialog->resize(920, 540);
        picture(dialog.get(), "addholder.png");
    }

    // A candidate holding at a register date of the master is refused, naming that date.
    void commonDateRefused()
    {
        std::unique_ptr<AddHolderPopForm> dialog(addDialogOfSeven());
        dialog->nameField()->setText("张三");
        dialog->doSearch();
        const int row = rowOf(dialog->table(), 1, "张三");
        QVERIFY(row >= 0);
        // The row shows kD4, the latest date of holder 20, which is why the search listed it. The
        // check behind OK looks at the earlier dates too and finds kD1.
        QCOMPARE(dialog->table()->item(row, 2)->text(), kD4);
        // A dump of the work database before the refused click; the same dump afterwards proves
        // that nothing was written, not even partly.
        const QString before = fixtures::dumpDatabase(g_workDb);
        dialog->radioAt(row)->click();
        child<QToolButton>(dialog.get(), "tBtnOk")->click();
        QCOMPARE(m_prompts->codes(), QStringList{"E0051"});
        QCOMPARE(m_prompts->messages.first().arg1, kD1);
        QCOMPARE(m_prompts->messages.first().text, getMessageText("E0051", kD1));
        QCOMPARE(fixtures::dumpDatabase(g_workDb), before);
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(m_recomputed.isEmpty());
    }

    void linkThroughSettingDialog()
    {
        HolderSettingPopForm setting("7", kD2);
        int addResult = -1;
        // Plays the user inside the nested dialog: similarity mode, search, choice of 张三丰, OK. It
        // returns the dialog's own result, as a modal run would, because the setting dialog reacts
        // to that value.
        ScopedDialogRunner runner([&](QDialog &d) {
            auto *add = qobject_cast<AddHolderPopForm *>(&d);
            if (!add)
                return int(QDialog::Rejected);
            add->modeBox()->setCurrentIndex(1);
            child<QToolButton>(add, "tBtnSearch")->click();
            add->radioAt(rowOf(add->table(), 1, "张三丰"))->click();
            child<QToolButton>(add, "tBtnOk")->click();
            addResult = add->result();
            return add->result();
        });
        child<QToolButton>(&setting, "tBtnAddHolder")->click();
        QCOMPARE(addResult, int(QDialog::Accepted));
        QCOMPARE(m_prompts->codes(), QStringList{"I0037"});
        QCOMPARE(m_prompts->messages.first().arg1, kSetting);
        // A link recomputes the master only: 21 has no rows of its own any more. The unlink test
        // expects both ids.
        QCOMPARE(m_recomputed, QList<QStringList>{QStringList({kStock, "7"})});
        QCOMPARE(workText("SELECT COUNT(*) FROM holderLabelDetailTable WHERE holderId = 7"), QString("0"));
        QTableWidget *t = setting.table();
        QCOMPARE(t->rowCount(), 1);
        QCOMPARE(t->item(0, 0)->text(), QString("张三丰"));
        QCOMPARE(t->item(0, 1)->text(), QString("110101199001011234"));
        QCOMPARE(t->item(0, 2)->text(), QString("武当山"));
        QCOMPARE(workText("SELECT masterHolderId FROM holderRelationshipTable WHERE holderId = 21"), QString("7"));
        // The register row is looked up by its certificate C21, which the link leaves alone, while
        // its holderId has changed from 21 to 7.
        QCOMPARE(workText("SELECT holderId FROM holdingDetailTable WHERE certificateId = 'C21'"), QString("7"));
        picture(&setting, "setting.png");
    }

    void detailOfLinkedIdentity()
    {
        // Links through the query class, without the dialogs, so no message is recorded and the
        // prompts stay empty for the test itself.
        QVERIFY(dbHolderSettingPop().updateHolderId("7", {"21"}, {}));
        HolderSettingPopForm setting("7", kD2);
        QStringList master, linked;
        ScopedDialogRunner runner([&](QDialog &d) {
            if (auto *shown = qobject_cast<HolderSimilarDetailPopForm *>(&d)) {
                for (int row = 0; row < shown->table()->rowCount(); ++row) {
                    master << shown->table()->item(row, 1)->text();
                    linked << shown->table()->item(row, 2)->text();
                }
                picture(shown, "detail.png");
            }
            return int(QDialog::Rejected);
        });
        // Column 3 holds a widget with the link labels for details and removal. The test emits
        // linkActivated with the holder id as link target, which is what a click on the text would
        // deliver.
        QWidget *cell = setting.table()->cellWidget(0, 3);
        QVERIFY(cell);
        emit child<QLabel>(cell, "lblDetail")->linkActivated("21");
        // From top to bottom: name, ID number, universal account, ordinary account, credit
        // account, telephone and address. The master has no credit account, hence its "--" in the
        // fifth place.
        QCOMPARE(master, QStringList({"张三", "110101199001011234", "U7", "A7", "--", "13800000007", "北京市人民路7号"}));
        // Without a credit account or a telephone: "--".
        QCOMPARE(linked, QStringList({"张三丰", "110101199001011234", "U21", "A21", "--", "--", "武当山"}));
    }

    void unlinkCancelThenOk()
    {
        QVERIFY(dbHolderSettingPop().updateHolderId("7", {"21"}, {}));
        HolderSettingPopForm setting("7", kD2);
        QVERIFY(setting.table()->cellWidget(0, 3));
        // The same label is used for both attempts, so Cancel has to leave the row and its cell
        // widget as they are.
        QLabel *remove = child<QLabel>(setting.table()->cellWidget(0, 3), "lblDelete");
        QVERIFY(remove);
        const QString before = fixtures::dumpDatabase(g_workDb);

        m_prompts->answerNext(PROMPT_CANCEL);
        emit remove->linkActivated("21");
        QCOMPARE(m_prompts->codes(), QStringList{"Q0026"});
        // A reference into the recorded messages: it is valid only until clear() further down, so
        // every check on the question comes before that.
        const PromptRequest &question = m_prompts->messages.first();
        QCOMPARE(question.text, QString("股东名称：张三丰\n") + getMessageText("Q0026", "该相似数据"));
        QVERIFY(question.withCancel && question.cancelIsDefault);
        QCOMPARE(setting.table()->rowCount(), 1);
        QCOMPARE(fixtures::dumpDatabase(g_workDb), before);
        // Neither the link made in the first line of the test nor the cancelled question has
        // called the hook; the recompute belongs to the dialog, not to updateHolderId().
        QVERIFY(m_recomputed.isEmpty());

        m_prompts->clear();
        m_prompts->answerNext(PROMPT_OK);
        emit remove->linkActivated("21");
        QCOMPARE(m_prompts->codes(), QStringList{"Q0026"});
        QCOMPARE(setting.table()->rowCount(), 0);
        // After the unlink the identity has its own row in holderInfoTable again, and its register
        // row carries 21 instead of 7.
        QCOMPARE(workText("SELECT accountName FROM holderInfoTable WHERE holderId = 21"), QString("张三丰"));
        QCOMPARE(workText("SELECT holderId FROM holdingDetailTable WHERE certificateId = 'C21'"), QString("21"));
        QCOMPARE(m_recomputed, QList<QStringList>{QStringList({kStock, "7", "21"})});
    }

    // A refused statement says "关联股东设置失败，请稍后重试。"; a full disk names itself instead.
    void failedUnlinkIsReported_data()
    {
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("a statement refused") << false;
        QTest::newRow("disk full") << true;
    }
    void failedUnlinkIsReported()
    {
        QFETCH(bool, diskFull);
        // The link has to be made before the trigger exists, because linking updates
        // holdingDetailTable as well and would be refused itself. The trigger is temporary, so it
        // is dropped from the temp schema at the end.
        QVERIFY(dbHolderSettingPop().updateHolderId("7", {"21"}, {}));
        if (!diskFull)
            QVERIFY(workRun("CREATE TEMP TRIGGER failing BEFORE UPDATE ON main.holdingDetailTable BEGIN "
                            "SELECT RAISE(ABORT, 'refused'); END"));
        HolderSettingPopForm setting("7", kD2);
        const QString before = fixtures::dumpDatabase(g_workDb);
        m_prompts->answerNext(PROMPT_OK);
        {
            // The fault lasts for this block only. userText() has to be read while the object
            // exists, and the dump further down has to run without the fault.
            std::unique_ptr<fixtures::DatabaseFault> fault;
            if (diskFull)
                fault = std::make_unique<fixtures::DatabaseFault>(dbfailure::Kind::DiskFull,
                                                                  QStringList{"holderInfoTable", "holderRelationshipTable"});
            // Passes at once when no fault was made, which is the case for the refused statement.
            QVERIFY(!fault || fault->ready());
            setting.deleteInfo("21");
            if (fault)
                QCOMPARE(m_prompts->messages.at(1).text,
                         getMessageText("I0067", kSetting) + QLatin1Char('\n') + fault->userText());
        }
        QCOMPARE(m_prompts->codes(), QStringList({"Q0026", diskFull ? "I0067" : "I0038"}));
        QCOMPARE(m_prompts->messages.at(1).arg1, kSetting);
        // The failed removal keeps its row in the table, and the unchanged dump shows that the
        // link is still stored.
        QCOMPARE(setting.table()->rowCount(), 1);
        QCOMPARE(fixtures::dumpDatabase(g_workDb), before);
        QVERIFY(m_recomputed.isEmpty());
        if (!diskFull)
            QVERIFY(workRun("DROP TRIGGER temp.failing"));
    }

    void saveShowsOnCard()
    {
        holderInfoFormLO_BaseInfo card("C7", "张三", kD2, "7");
        // This pointer is read again after the edit, so the test also relies on the card refilling
        // its table instead of replacing it.
        QTableWidget *grid = child<QTableWidget>(&card, "twNewHolderInfo");
        QCOMPARE(grid->item(3, 5)->text().trimmed(), QString("13800000007"));
        ScopedDialogRunner runner([&](QDialog &d) {
            auto *edit = qobject_cast<updateHolderInfoPop *>(&d);
            if (!edit)
                return int(QDialog::Rejected);
            child<QLineEdit>(edit, "lineEditPhone")->setText("13912345678");
            picture(edit, "edit.png");
            child<QToolButton>(edit, "tBtnOk")->click();
            // Hands on the result set by the OK click; the card refreshes its values after an
            // accepted edit.
            return edit->result();
        });
        child<QToolButton>(&card, "btnEditBaseInfo")->click();
        QCOMPARE(m_prompts->codes(), QStringList{"I0018"});
        QCOMPARE(grid->item(3, 5)->text().trimmed(), QString("13912345678"));
        // The two flags are joined into one text: "10" means the telephone is marked as changed
        // and the postal code, which was not touched, is not.
        QCOMPARE(workText("SELECT telephoneChangeFlg || postalCodeChangeFlg FROM holderInfoTable WHERE holderId = 7"),
                 QString("10"));
    }

    void editShowsStoredValues_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        // The limit is 20 characters: a name of exactly 20 stays whole, one of 21 is cut after the
        // 20th and gets "..." added. The markup row has 9 characters, so it tests the text format
        // and not the cut.
        QTest::newRow("20 characters in full") << "一二三四五六七八九十一二三四五六七八九十" << "一二三四五六七八九十一二三四五六七八九十";
        QTest::newRow("21 characters cut") << "一二三四五六七八九十一二三四五六七八九十甲" << "一二三四五六七八九十一二三四五六七八九十...";
        QTest::newRow("markup stays text") << "<b>张三</b>" << "<b>张三</b>";
    }
    void editShowsStoredValues()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        // Two groups exist but the holder belongs to the second only. The box must therefore show
        // 观察, not the first item and not both.
        QVERIFY(workRun("INSERT INTO holderGroupMst VALUES ('0', '00000001', ?, '重点', '0')", {kStock}));
        QVERIFY(workRun("INSERT INTO holderGroupMst VALUES ('0', '00000002', ?, '观察', '0')", {kStock}));
        QVERIFY(workRun("INSERT INTO holderGroupDetailTable VALUES ('0', '00000002', 'C7', '张三', 7)"));
        // The name comes from the argument here, as the stored one is still 张三. The label may be
        // cut, but its tooltip always has to give the name in full.
        updateHolderInfoPop dialog("C7", name, "7");
        auto *label = child<QLabel>(&dialog, "lblShowHolderName");
        QCOMPARE(label->text(), shown);
        QCOMPARE(label->toolTip(), plainToolTip(name));
        QCOMPARE(QTextDocumentFragment::fromHtml(label->toolTip()).toPlainText(), name);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(child<QComboBox>(&dialog, "comBoxShowHolderType")->currentText(), QString("个人"));
        QCOMPARE(child<QComboBox>(&dialog, "comBoxShowRegion")->currentText(), QString("北京"));
        auto *groups = child<CheckboxCombo>(&dialog, "comBoxShowGroup");
        QCOMPARE(groups->lineEdit()->text(), QString("观察"));
        QCOMPARE(groups->checkedTexts(), QStringList{"观察"});
        QCOMPARE(child<QLineEdit>(&dialog, "lineEditPostalCode")->text(), QString("100000"));
        QCOMPARE(child<QLineEdit>(&dialog, "lineEditPhone")->maxLength(), 15);
        QCOMPARE(child<QLineEdit>(&dialog, "lineEditPostalCode")->maxLength(), 6);
        QCOMPARE(child<QLineEdit>(&dialog, "lineEditAddress")->maxLength(), 256);
    }

    // Stored values that no item of the boxes shows stay stored unless the user picks an item.
    void untouchedFallbacksKeepStoredValues_data()
    {
        QTest::addColumn<bool>("pickType");
        QTest::addColumn<bool>("pickRegion");
        QTest::addColumn<QString>("types");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("regionFlag");
        QTest::newRow("untouched") << false << false << "个人,社保基金" << "火星" << "0";
        QTest::newRow("type picked") << true << false << "一般机构法人" << "火星" << "0";
        QTest::newRow("region picked") << false << true << "个人,社保基金" << "北京" << "1";
    }
    void untouchedFallbacksKeepStoredValues()
    {
        QFETCH(bool, pickType);
        QFETCH(bool, pickRegion);
        QFETCH(QString, types);
        QFETCH(QString, region);
        QFETCH(QString, regionFlag);
        // The holder now has two types, and below its region becomes one that the region box
        // doesn't offer. A box can show neither, so both fall back to index 0, and saving that
        // fallback would overwrite the stored values.
        QVERIFY(workRun("INSERT INTO holderTypeTable VALUES ('C7', '张三', '05', '社保基金', 7)"));
        QVERIFY(workRun("UPDATE holderInfoTable SET regionName = '火星' WHERE holderId = 7"));
        updateHolderInfoPop dialog("C7", "张三", "7");
        auto *typeBox = child<QComboBox>(&dialog, "comBoxShowHolderType");
        auto *regionBox = child<QComboBox>(&dialog, "comBoxShowRegion");
        QCOMPARE(typeBox->currentIndex(), 0); // what the boxes show
        QCOMPARE(regionBox->currentIndex(), 0);
        // Picks the item that is already shown. The index doesn't change, so only activated() can
        // tell this from an untouched box; the expected type is then the first item, 一般机构法人, in
        // place of both stored ones.
        if (pickType)
            emit typeBox->activated(0);
        if (pickRegion) {
            // setCurrentIndex() doesn't emit activated(), which Qt reserves for the user's choice,
            // so the test emits it itself, after the index has been set.
            regionBox->setCurrentIndex(regionBox->findText("北京"));
            emit regionBox->activated(regionBox->currentIndex());
        }
        child<QToolButton>(&dialog, "tBtnOk")->click();
        QCOMPARE(m_prompts->codes(), QStringList{"I0018"});
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The inner SELECT sorts by rowid so that the joined types come in the order in which they
        // were stored.
        QCOMPARE(workText("SELECT GROUP_CONCAT(holderTypeName) FROM (SELECT holderTypeName FROM holderTypeTable "
                          "WHERE certificateId = 'C7' ORDER BY rowid)"),
                 types);
        QCOMPARE(workText("SELECT regionName || '|' || regionNameChangeFlg FROM holderInfoTable WHERE holderId = 7"),
                 region + "|" + regionFlag);
    }

    void noTypesToChoose()
    {
        // Emptied before the dialog is built, so the type box has nothing to offer. OK then stops
        // with E0042 and writes nothing.
        QVERIFY(workRun("DELETE FROM holderTypeMst"));
        const QString before = fixtures::dumpDatabase(g_workDb);
        updateHolderInfoPop dialog("C7", "张三", "7");
        child<QToolButton>(&dialog, "tBtnOk")->click();
        QCOMPARE(m_prompts->codes(), QStringList{"E0042"});
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(fixtures::dumpDatabase(g_workDb), before);
    }

    void failedSaveKeepsDialogOpen()
    {
        // Refuses any UPDATE of the identity table, so the save fails in the database and not in
        // the dialog's own checks.
        QVERIFY(workRun("CREATE TEMP TRIGGER failing BEFORE UPDATE ON main.holderInfoTable BEGIN "
                        "SELECT RAISE(ABORT, 'refused'); END"));
        updateHolderInfoPop dialog("C7", "张三", "7");
        child<QLineEdit>(&dialog, "lineEditPhone")->setText("1");
        child<QToolButton>(&dialog, "tBtnOk")->click();
        QCOMPARE(m_prompts->codes(), QStringList{"I0019"});
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // The typed telephone is still in the field after I0019, so the user can try again without
        // entering it once more.
        QCOMPARE(child<QLineEdit>(&dialog, "lineEditPhone")->text(), QString("1"));
        QVERIFY(workRun("DROP TRIGGER temp.failing"));
    }
};

// The test class is declared in this .cpp file, so the moc output has to be included here, after
// the class.
LUMO_TEST_MAIN(TestSameHolderDialogs)
#include "tst_sameholder_dialogs.moc"
