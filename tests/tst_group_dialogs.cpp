// The group dialogs offscreen, run through the dialog seam: adding checked holders of the
// overview's holder list to a group and to a new group (name dialog, member picker), the
// picker's add and remove actions, the management dialog's remove, add, save and cancel, the
// name checks, and the messages when a write fails.
#include "fixtures/companydb.h"
#include "fixtures/dbfaults.h"
#include "fixtures/groupfixtures.h"
#include "testutil/layoutchecks.h"
#include "testutil/testutil.h"

#include "app/dialogrunner.h"
#include "common/AppConfig.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/groups/addgroupholderpopform.h"
#include "forms/groups/addgrouppopform.h"
#include "forms/groups/editgroupnamepopform.h"
#include "forms/groups/groupmanagepopform.h"
#include "forms/overview/newholderinfoformlo_holderlist.h"
#include "forms/personal/personalcenterformlo_groupinfo.h"
#include "framer/comwidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {
const QString kD2 = QStringLiteral("2024-12-31");

// Joins each member row of the group as certificate and holder id, so holder 3 registered under C3
// reads "C3:3". The cast keeps the id a whole number in the text. A member bound to no holder has
// id 0, as in "X9:0". The ordering by certificate lets tests compare whole lists whatever order
// the rows were written in.
QStringList members(const QString &groupId)
{
    return fixtures::workColumn(QStringLiteral("SELECT certificateId || ':' || CAST(holderId AS INTEGER) FROM holderGroupDetailTable "
                                               "WHERE groupId = '%1' ORDER BY certificateId").arg(groupId));
}

// A cell without an item yields an empty string instead of being skipped, so the list has one
// entry per row and an index in it is also a table row. Cells filled by a widget, such as the
// check boxes, have to be reached through cellWidget.
QStringList column(QTableWidget *table, int c)
{
    QStringList texts;
    for (int r = 0; r < table->rowCount(); ++r)
        texts << (table->item(r, c) ? table->item(r, c)->text() : QString());
    return texts;
}

// Presses the button as a user would: slots connected directly have finished when this returns,
// including dialogs they open through the runner, so results can be compared on the next line. A
// misspelt object name ends the program with that name rather than calling through a null pointer.
void click(QWidget *dialog, const char *name)
{
    QToolButton *b = dialog->findChild<QToolButton *>(name);
    if (!b)
        qFatal("no button %s", name);
    b->click();
}

// Returns the first matching row, or -1 when the text is not there. Callers hand the result
// straight to row calls, so the text they ask for has to be in the table at that moment.
int rowOf(QTableWidget *table, int c, const QString &text)
{
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, c) && table->item(r, c)->text() == text)
            return r;
    return -1;
}

// Counts the times a widget is shown (also inside a window not on screen).
struct ShowCounter : QObject
{
    // ShowToParent is counted rather than Show because Qt sends it whenever a child is explicitly
    // shown, while Show also needs the parent to be visible. The picker in pickerActions is never
    // shown itself, so Show would count nothing there.
    int shown = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ShowToParent)
            ++shown;
        // Returning false passes the event on, so the watched widget behaves as it does without
        // the counter.
        return false;
    }
};

// Gives -1 when nothing is selected. Selected cells that hold only a widget have no item and do
// not count, so a row is found through its text cells.
int selectedRow(QTableWidget *table)
{
    const QList<QTableWidgetItem *> items = table->selectedItems();
    return items.isEmpty() ? -1 : items.first()->row();
}

// Runs each dialog through the handler for its class; a dialog nobody expected fails.
struct DialogScript
{
    // A handler plays the user inside one dialog and returns that dialog's result code to the code
    // that opened it. Tests set the handlers they expect to need; a handler left empty makes its
    // dialog count as unexpected.
    std::function<int(AddGroupPopForm &)> addToGroup;
    std::function<int(editGroupNamePopForm &)> name;
    std::function<int(addGroupHolderPopForm &)> picker;
    // Class names in the order the dialogs were opened, unexpected ones included, so a test can
    // compare the whole path from one dialog to the next.
    QStringList seen;
    int run(QDialog &d)
    {
        seen << d.metaObject()->className();
        // Both the class and the presence of a handler are tested, since calling an empty
        // std::function throws. A known dialog without a handler therefore drops through to the
        // warning at the end.
        if (auto *a = qobject_cast<AddGroupPopForm *>(&d); a && addToGroup)
            return addToGroup(*a);
        if (auto *n = qobject_cast<editGroupNamePopForm *>(&d); n && name)
            return name(*n);
        if (auto *p = qobject_cast<addGroupHolderPopForm *>(&d); p && picker)
            return picker(*p);
        qWarning("unexpected dialog %s", d.metaObject()->className());
        // An unexpected dialog is answered as if it had been cancelled, so the code that opened it
        // gets control back and the test does not hang on a modal window.
        return QDialog::Rejected;
    }
};
} // namespace

// Qt Test calls init and cleanup around each test function and each of its data rows, so a test
// may change groups, members and work tables freely without affecting the next. The configuration
// lives as long as the test object because g_appConfig points at it.
class TestGroupDialogs : public QObject
{
    Q_OBJECT
    AppConfig m_config;
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    // Records the message codes shown and gives the answers queued with answerNext. An answer has
    // to be queued before the click that raises the question, because the question is asked and
    // answered inside that click.
    std::unique_ptr<ScriptedPromptHandler> m_prompts;

    // The overview's holder list of the latest date with only the named holder ticked.
    std::unique_ptr<newHolderInfoFormLO_HolderList> holderListTicking(const QString &name, QTabWidget *tabs)
    {
        // Callers declare the tab widget before they take the page, so the page is destroyed first
        // and never outlives the tabs it was given.
        auto page = std::make_unique<newHolderInfoFormLO_HolderList>(kD2, tabs, "00");
        page->resize(900, 500);
        auto *table = page->findChild<COMTableWidget *>("twHolderList");
        for (int r = 0; r < table->rowCount(); ++r) {
            bool match = false;
            // Column 0 holds the check box, so the name is looked for from column 1 on, in any
            // column. The search does not depend on where the list puts its name column.
            for (int c = 1; c < table->columnCount(); ++c)
                match = match || (table->item(r, c) && table->item(r, c)->text() == name);
            // Rows of other holders are unticked explicitly, so ticks the page may set on opening
            // do not leak into the test. setChecked emits toggled but not clicked.
            if (auto *box = qobject_cast<QCheckBox *>(table->cellWidget(r, 0)))
                box->setChecked(match);
        }
        return page;
    }

private slots:
    void initTestCase()
    {
        // Set once, before any dialog is built, so the code under test reads this object's
        // configuration. init then changes the same object in place and the pointer stays valid.
        g_appConfig = &m_config;
        setMessageCatalogPath(testutil::stageDir() + "/msg.ini");
    }
    void init()
    {
        // The configuration is filled before the company is opened and seeded, and the prompt
        // handler comes last, so a test's list of codes starts empty. A failed check here makes Qt
        // Test skip the test function.
        fixtures::setSingleShareCompany(m_config);
        m_config.personId = "P1";
        m_company = std::make_unique<fixtures::ScratchCompany>();
        QVERIFY2(m_company->isOpen(), qPrintable(m_company->error()));
        // What the tests read from this seed: 核心 (00000002) has the rows C1 and C1b of holder 1,
        // C2 of holder 2 and the unbound X9; 空组 (00000003) has none; 其他 (00000005) counts two
        // members. With B组 of the other share that makes four groups.
        QVERIFY(fixtures::seedGroups());
        m_prompts = std::make_unique<ScriptedPromptHandler>();
    }
    void cleanup()
    {
        // Taken down in the reverse order of init.
        m_prompts.reset();
        m_company.reset();
    }

    // The name is checked when "下一步" is clicked, or Enter (also the keypad's) pressed in the
    // name box, which has the keyboard when the dialog opens: the name typed key by key.
    void nameDialog_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("step"); // "click", "Return" or "Enter"
        // An empty message means that no prompt may appear, and an empty name means that the
        // dialog must refuse the input. The two are opposites in these rows: a refusal has a code
        // and no name, an acceptance has a name and no code.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("name");
        QTest::newRow("blanks only") << "   " << "click" << "I0043" << "";
        QTest::newRow("taken by this stock") << "核心" << "click" << "E0044" << "";
        QTest::newRow("trimmed") << "  新组 " << "click" << "" << "新组";
        // Names have to be unique within one share only: B组 exists in the group table, but under
        // the other share, so it is accepted without a message.
        QTest::newRow("used only by the other share") << "B组" << "click" << "" << "B组";
        QTest::newRow("Enter, trimmed") << "  新组 " << "Return" << "" << "新组";
        QTest::newRow("Enter, taken by this stock") << "核心" << "Return" << "E0044" << "";
        QTest::newRow("Enter, blanks only") << "   " << "Return" << "I0043" << "";
        QTest::newRow("the keypad's Enter") << "Dahu" << "Enter" << "" << "Dahu";
    }
    void nameDialog()
    {
        QFETCH(QString, typed);
        QFETCH(QString, step);
        QFETCH(QString, message);
        QFETCH(QString, name);
        // The braces are needed: with round brackets this line would declare a function taking two
        // functions that return QString, and no dialog would be built.
        editGroupNamePopForm dialog{QString(), QString()};
        QCOMPARE(dialog.nameEdit()->maxLength(), 256);
        dialog.show();
        // focusWidget is null until a window of the application is active, so the focus check
        // below has to wait for this.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(QApplication::focusWidget(), dialog.nameEdit());
        // The keys go to the window and not to the name box, so Qt's own focus routing has to
        // deliver them. Key_Unknown with the character as text lets Chinese characters through,
        // which have no key code of their own.
        for (const QChar c : typed)
            QTest::sendKeyEvent(QTest::Click, dialog.windowHandle(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        // The box still holds the blanks as typed; trimming shows up later, in getGroupName. "  新组
        // " stays five characters here and comes back as the two of "新组".
        QCOMPARE(dialog.nameEdit()->text(), typed);
        // The main Return key and the keypad's Enter are different key codes in Qt, and the keypad
        // one also carries KeypadModifier, so both have to be sent to cover both.
        if (step == "click")
            click(&dialog, "pBtnOk");
        else
            QTest::keyClick(dialog.windowHandle(), step == "Enter" ? Qt::Key_Enter : Qt::Key_Return,
                            step == "Enter" ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(m_prompts->codes(), message.isEmpty() ? QStringList{} : QStringList{message});
        // 1 stands for a name taken on and 0 for anything else. After a refusal getGroupName has
        // to stay empty too, although the box still shows the text.
        QCOMPARE(dialog.getReturnValue(), name.isEmpty() ? 0 : 1);
        QCOMPARE(dialog.getGroupName(), name);
        // Taken on: the dialog closes; refused: it stays open with the name.
        QCOMPARE(dialog.isVisible(), name.isEmpty());
    }

    // Tab goes from the name box to "下一步", "取    消", the close button and back; Enter on a
    // focused button presses it, Esc cancels.
    void nameDialogKeys_data()
    {
        // The number of Tab presses counted from the name box: 1 lands on pBtnOk, 2 on pBtnCancel,
        // 0 stays in the box.
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("returned"); // getReturnValue
        QTest::newRow("Enter on 下一步") << 1 << int(Qt::Key_Return) << 1;
        QTest::newRow("Enter on 取消") << 2 << int(Qt::Key_Return) << 0;
        QTest::newRow("Esc") << 0 << int(Qt::Key_Escape) << 0;
    }
    void nameDialogKeys()
    {
        QFETCH(int, tabs);
        QFETCH(int, key);
        QFETCH(int, returned);
        editGroupNamePopForm dialog{QString(), QString()};
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // A valid name is entered in all rows, so a returned 0 comes from cancelling and not from
        // the name check.
        QTest::keyClicks(dialog.nameEdit(), "Dahu");
        QStringList walked;
        // Notes the focus first and then presses Tab, so four rounds record four widgets and the
        // fourth Tab wraps round to the name box. The Tab presses of the row below rely on
        // starting there.
        for (int k = 0; k < 4; ++k) {
            walked << QApplication::focusWidget()->objectName();
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Tab);
        }
        QCOMPARE(walked, (QStringList{"lineEditGroupName", "pBtnOk", "pBtnCancel", "btnClose"}));
        QCOMPARE(QApplication::focusWidget(), dialog.nameEdit());
        for (int k = 0; k < tabs; ++k)
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Tab);
        QTest::keyClick(dialog.windowHandle(), Qt::Key(key));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.getReturnValue(), returned);
        QVERIFY(m_prompts->codes().isEmpty());
    }

    // From the overview's holder list into an existing group: the list reloads afterwards.
    void holderListToGroup()
    {
        QTabWidget tabs;
        auto page = holderListTicking("丙", &tabs);
        // Spies on the page's refresh signal by its text signature, before the click that leads to
        // it.
        QSignalSpy refreshed(page.get(), SIGNAL(sendRefreshGroupInfoSignal()));
        DialogScript script;
        QStringList names, counts;
        script.addToGroup = [&](AddGroupPopForm &d) -> int {
            names = column(d.groupTable(), 2);
            counts = column(d.groupTable(), 3);
            // With no group checked this gives E0039 and leaves the dialog usable, so the same run
            // can go on to check two groups and confirm again.
            click(&d, "btnOk"); // nothing checked
            qobject_cast<QCheckBox *>(d.groupTable()->cellWidget(1, 0))->click();
            qobject_cast<QCheckBox *>(d.groupTable()->cellWidget(0, 0))->click();
            click(&d, "btnOk");
            return d.result();
        };
        // The runner has to be in place before the click that opens the dialog. Declared after the
        // script it refers to, it is also destroyed before it.
        ScopedDialogRunner runner([&](QDialog &d) { return script.run(d); });
        click(page.get(), "btnAddGroup");
        QCOMPARE(script.seen, QStringList{"AddGroupPopForm"});
        QCOMPARE(names, (QStringList{"核心", "空组", "其他"}));
        // Counts are of holders, not of rows in the member table: 核心 has the four rows C1, C1b, C2
        // and X9 but shows 3, because C1 and C1b both belong to holder 1.
        QCOMPARE(counts, (QStringList{"3", "0", "2"}));
        QCOMPARE(m_prompts->codes(), (QStringList{"E0039", "I0041"}));
        // Both checked groups receive the ticked holder: 空组 goes from no rows to one, and 核心 from
        // four to five with its old rows kept.
        QCOMPARE(members("00000003"), QStringList{"C3:3"});
        QCOMPARE(members("00000002"), (QStringList{"C1:1", "C1b:1", "C2:2", "C3:3", "X9:0"}));
        // One refresh for the whole action, although two groups were written.
        QCOMPARE(refreshed.count(), 1);
    }

    // "新建分组" leads through the name dialog to the picker, which starts with the ticked holder.
    void holderListToNewGroup()
    {
        QTabWidget tabs;
        auto page = holderListTicking("丙", &tabs);
        DialogScript script;
        QStringList startedWith;
        script.addToGroup = [&](AddGroupPopForm &d) -> int {
            click(&d, "btnNewGroup");
            return d.result();
        };
        script.name = [&](editGroupNamePopForm &d) -> int {
            d.nameEdit()->setText("大户");
            click(&d, "pBtnOk");
            return d.result();
        };
        script.picker = [&](addGroupHolderPopForm &d) -> int {
            startedWith = column(d.rightTable(), 0);
            // The row is looked up by name, so the step does not depend on how the picker sorts
            // its left table.
            d.addLeftRow(rowOf(d.leftTable(), 0, "乙"));
            click(&d, "btnSave");
            return d.result();
        };
        ScopedDialogRunner runner([&](QDialog &d) { return script.run(d); });
        click(page.get(), "btnAddGroup");
        QCOMPARE(script.seen, (QStringList{"AddGroupPopForm", "editGroupNamePopForm", "addGroupHolderPopForm"}));
        QCOMPARE(startedWith, QStringList{"丙"});
        QCOMPARE(m_prompts->codes(), QStringList{"I0041"});
        // The new id is eight digits with leading zeros, one past the 00000005 of 其他.
        QCOMPARE(fixtures::workText("SELECT groupId FROM holderGroupMst WHERE groupName = '大户'"), QString("00000006"));
        QCOMPARE(members("00000006"), (QStringList{"C2:2", "C3:3"}));
    }

    // One picker is taken through all its actions in a row, and each check builds on the state the
    // steps before it left. Inserting or moving a step changes the rows, selections and counts
    // expected further down.
    void pickerActions()
    {
        // Empties the work table of selected holders so that the picker opens with nothing chosen,
        // which the count of 0 below confirms.
        QVERIFY(fixtures::workRun("DELETE FROM wkSelectedHolderDetailTable"));
        addGroupHolderPopForm picker(QString(), QString(), "空的", "saveGroupFlag");
        // The row numbers used below come from this order: 0 is 丙, 1 is 甲, 2 is 甲公司 and 3 is 乙.
        // Rows 1 and 2 are two register entries of holder 1.
        QCOMPARE(column(picker.leftTable(), 0), (QStringList{"丙", "甲", "甲公司", "乙"}));
        QCOMPARE(picker.selectedCountLabel()->text(), QString("已选股东：0个"));
        ShowCounter busy;
        picker.busyLabel()->installEventFilter(&busy);
        picker.addLeftRow(1); // 甲: both register identities of holder 1 are taken
        QCOMPARE(busy.shown, 1); // "添加中..." while the one holder is added, hidden after
        QVERIFY(picker.busyLabel()->isHidden());
        // The "+" button sits inside a container widget in column 5, so it is searched for as a
        // child of the cell's widget.
        auto enabled = [&](int row) {
            return picker.leftTable()->cellWidget(row, 5)->findChild<QPushButton *>()->isEnabled();
        };
        QVERIFY(!enabled(1) && !enabled(2) && enabled(0));
        // Row 2 is the other entry of holder 1, who is already chosen. The call goes past the
        // disabled button and is refused with I0051.
        picker.addLeftRow(2);
        QCOMPARE(m_prompts->codes(), QStringList{"I0051"});
        picker.addLeftRow(3);
        // Moves the selection away from row 0 first, since otherwise the checks for row 0 after
        // the removal would pass without any reselection. The selectRow calls further down do the
        // same for add all and remove all.
        picker.leftTable()->selectRow(3);
        picker.removeRightRow(0);
        // Removing the one chosen row of holder 1 frees both of that holder's entries on the left.
        QVERIFY(enabled(1) && enabled(2));
        // After a removal, an add of all and a removal of all the first rows are selected again.
        QCOMPARE(selectedRow(picker.leftTable()), 0);
        QCOMPARE(selectedRow(picker.rightTable()), 0);
        m_prompts->answerNext("Q0028", PROMPT_OK);
        picker.leftTable()->selectRow(2);
        click(&picker, "btnAddAll");
        // One showing for 甲, one for 乙 and one for add all as a whole make 3. The refused add of
        // row 2 adds none, and neither does the removal.
        QCOMPARE(busy.shown, 3);
        QCOMPARE(picker.chosenCount(), 3); // holder 1 once
        QCOMPARE(picker.selectedCountLabel()->text(), QString("已选股东：3个"));
        QCOMPARE(selectedRow(picker.leftTable()), 0);
        QCOMPARE(selectedRow(picker.rightTable()), 0);
        picker.leftTable()->selectRow(2);
        // Removing all asks first: the cancelled question leaves the three holders chosen, and the
        // same click with OK empties the list.
        m_prompts->answerNext("Q0027", PROMPT_CANCEL);
        click(&picker, "btnDelAll");
        QCOMPARE(picker.chosenCount(), 3);
        m_prompts->answerNext("Q0027", PROMPT_OK);
        click(&picker, "btnDelAll");
        QCOMPARE(picker.chosenCount(), 0);
        QCOMPARE(selectedRow(picker.leftTable()), 0);
        // The blank separates two parts that need not be adjacent: 甲公司 contains both 甲 and 司 and
        // is found, while 甲 alone lacks the second part and drops out.
        picker.searchEdit()->setText("甲 司");
        picker.doSearch();
        QCOMPARE(column(picker.leftTable(), 0), QStringList{"甲公司"});
        picker.dateFromBox()->setCurrentIndex(0);
        picker.dateToBox()->setCurrentIndex(1); // the end before the start: nothing, no message
        QCOMPARE(picker.leftTable()->rowCount(), 0);
        click(&picker, "btnCancel");
        // Still the four seeded groups: adding and removing in the picker creates no group when it
        // ends with Cancel.
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM holderGroupMst"), QString("4"));
    }

    // How the picker is drawn: the magnifier inside the name box (its frame whole), the
    // placeholder in italics, blue "+" and "×" buttons (grey once taken), whole dates in the
    // range boxes.
    void pickerLooks()
    {
        QVERIFY(fixtures::workRun("DELETE FROM wkSelectedHolderDetailTable"));
        addGroupHolderPopForm picker(QString(), QString(), "空的", "saveGroupFlag");
        picker.show();
        // Geometry and drawing are checked from here on, so the window has to be laid out on its
        // platform first.
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QLineEdit *name = picker.searchEdit();
        auto *search = name->findChild<QToolButton *>("btnSearch");
        QVERIFY(search);
        QVERIFY(search->styleSheet().contains(":/images/search.png"));
        QVERIFY(search->styleSheet().contains("hover{image:url(:/images/search_hover.png)"));
        LUMO_VERIFY_LAYOUT(testutil::insideFrame(search, name, 1));
        // The italics follow the content: on while the box is empty and shows its placeholder, off
        // as soon as there is text, and on again after clearing.
        QVERIFY(name->font().italic());
        name->setText("甲");
        QVERIFY(!name->font().italic());
        name->clear();
        QVERIFY(name->font().italic());
        search->click(); // searches like the return key
        QCOMPARE(picker.leftTable()->rowCount(), 4);
        // The return key searches, and presses no row's "+" besides.
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(picker.leftTable()->rowCount(), 4);
        // A dialog's default button is pressed by Return, so a "+" acting as one would add a
        // holder here. The count of 0 shows that it does not.
        QCOMPARE(picker.chosenCount(), 0);

        // Takes 丙, so row 0 on the left turns grey and row 1 stays blue, and the right table gets
        // the "×" button looked at below.
        picker.addLeftRow(0);
        // Gives the event loop time to lay out and repaint the changed buttons before their
        // colours are sampled.
        QTest::qWait(50);
        auto centreColour = [](QPushButton *b) {
            const QImage image = b->grab().toImage();
            // Samples near the left edge at half height, because the middle of the button is
            // covered by the caption and the outermost pixels belong to the frame.
            return image.pixelColor(3, image.height() / 2); // beside the caption, inside the frame
        };
        auto buttonAt = [](QTableWidget *t, int row, int column) {
            return t->cellWidget(row, column)->findChild<QPushButton *>();
        };
        QCOMPARE(centreColour(buttonAt(picker.leftTable(), 1, 5)), QColor(16, 142, 233));
        QCOMPARE(centreColour(buttonAt(picker.leftTable(), 0, 5)), QColor(247, 247, 247));
        QCOMPARE(centreColour(buttonAt(picker.rightTable(), 0, 1)), QColor(16, 142, 233));
        for (QComboBox *box : {picker.dateFromBox(), picker.dateToBox()})
            LUMO_VERIFY_LAYOUT(testutil::comboTextFits(box));
        QVERIFY(picker.grab().save(QDir(testutil::outputDir("groups")).filePath("member_picker.png")));
    }

    // Removing by link, by check box, cancelling, adding through the picker and saving.
    void manageDialog()
    {
        // Edits are collected in the dialog and reach the member table only with tBtnSave. The
        // test changes the list in several ways, checks that the database is untouched, and then
        // saves.
        groupManagePopForm dialog("00000002", kD2);
        // Three lines for four member rows, since C1 and C1b are both holder 1.
        QCOMPARE(column(dialog.memberTable(), 2), (QStringList{"乙", "甲", "无名"}));
        QCOMPARE(column(dialog.memberTable(), 3), (QStringList{"300", "150", "70"}));
        QCOMPARE(dialog.infoLabel()->text(), QString("组内共3个股东，已选0个股东"));
        // Feeds the row's own link text back in, which is what clicking the link would deliver, so
        // building and reading the link are tested together.
        dialog.deleteInfo(dialog.deleteLinkOfRow(1));
        QCOMPARE(column(dialog.memberTable(), 2), (QStringList{"乙", "无名"}));
        // Nothing is checked yet, so E0076 appears and the list stays as it is.
        click(&dialog, "btnDelGroupHolder");
        QCOMPARE(m_prompts->codes(), QStringList{"E0076"});
        // After 甲 was removed, row 0 is 乙 and 无名 has moved up to row 1.
        qobject_cast<QCheckBox *>(dialog.memberTable()->cellWidget(0, 0))->click();
        click(&dialog, "btnDelGroupHolder");
        QCOMPARE(column(dialog.memberTable(), 2), QStringList{"无名"});
        DialogScript script;
        QStringList startedWith;
        script.picker = [&](addGroupHolderPopForm &d) -> int {
            startedWith = column(d.rightTable(), 0);
            d.addLeftRow(rowOf(d.leftTable(), 0, "丙"));
            click(&d, "btnSave");
            return d.result();
        };
        ScopedDialogRunner runner([&](QDialog &d) { return script.run(d); });
        click(&dialog, "btnAddGroupHolder");
        // The picker starts from the members still listed in the dialog and not from the stored
        // ones, which at this point are still the four seeded rows.
        QCOMPARE(startedWith, QStringList{"无名"});
        QCOMPARE(column(dialog.memberTable(), 2), (QStringList{"丙", "无名"}));
        // The name of group 00000005 in the same share, so saving is refused with E0044 and
        // nothing is written.
        dialog.nameEdit()->setText("其他");
        click(&dialog, "tBtnSave");
        QCOMPARE(m_prompts->codes(), (QStringList{"E0076", "E0044"}));
        QCOMPARE(members("00000002"), (QStringList{"C1:1", "C1b:1", "C2:2", "X9:0"})); // nothing written yet
        // The group's own name with blanks around it: it is trimmed before the check and does not
        // count as taken by the group itself.
        dialog.nameEdit()->setText(" 核心 ");
        click(&dialog, "tBtnSave");
        QCOMPARE(m_prompts->codes().last(), QString("I0045"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Three edits in one save: the rows of holders 1 and 2 are gone, C3 is new and the unbound
        // X9 is kept.
        QCOMPARE(members("00000002"), (QStringList{"C3:3", "X9:0"}));
    }

    // Removes all members in the dialog and then cancels, which has to leave the stored rows as
    // they were before.
    void manageCancel()
    {
        const QStringList before = members("00000002");
        groupManagePopForm dialog("00000002", QString());
        dialog.selectAllData(true);
        QVERIFY(dialog.selectAllBox()->isChecked());
        click(&dialog, "btnDelGroupHolder");
        QCOMPARE(dialog.memberCount(), 0);
        QCOMPARE(dialog.infoLabel()->text(), QString("组内共0个股东，已选0个股东"));
        // The select-all box has to fall back to unticked once the ticked rows are gone, or it
        // would claim a selection in an empty list.
        QVERIFY(!dialog.selectAllBox()->isChecked());
        click(&dialog, "tBtnCancel");
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(members("00000002"), before);
    }

    // Two unbound members whose texts run together the same ("A1"+"23", "A12"+"3"): the link
    // removes the row it stands in.
    void manageDeleteLinkNamesItsRow_data()
    {
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("A12 / 3") << "3" << "23";
        QTest::newRow("A1 / 23") << "23" << "3";
    }
    void manageDeleteLinkNamesItsRow()
    {
        QFETCH(QString, removed);
        QFETCH(QString, kept);
        // Group 00000003 starts empty, so these two rows are its only members. A link holding just
        // the joined text "A123" would fit both of them.
        QVERIFY(fixtures::workRun("INSERT INTO holderGroupDetailTable VALUES (0, '00000003', 'A1', '23', 0)"));
        QVERIFY(fixtures::workRun("INSERT INTO holderGroupDetailTable VALUES (0, '00000003', 'A12', '3', 0)"));
        groupManagePopForm dialog("00000003", kD2);
        dialog.deleteInfo(dialog.deleteLinkOfRow(rowOf(dialog.memberTable(), 2, removed)));
        QCOMPARE(column(dialog.memberTable(), 2), QStringList{kept});
        click(&dialog, "tBtnSave");
        // Checked in the table as well as in the dialog, because the save also has to tell the two
        // members apart.
        QCOMPARE(fixtures::workColumn("SELECT accountName FROM holderGroupDetailTable WHERE groupId = '00000003'"), QStringList{kept});
    }

    // The personal centre's bulk delete leaves a protected group alone, as the row's missing
    // delete link promises, and names the checked groups it kept; the others go with their
    // members.
    void personalCentreBulkDelete_data()
    {
        QTest::addColumn<QStringList>("protectedIds");
        QTest::addColumn<QStringList>("checked"); // group names; empty: all, through the select-all box
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("arg");
        // Names of the groups still listed afterwards, in the order of the page's table. The names
        // in the message argument follow the same order.
        QTest::addColumn<QStringList>("left");
        QTest::newRow("none protected") << QStringList() << QStringList() << "I0003" << "" << QStringList();
        QTest::newRow("a protected group among the checked")
            << QStringList{"00000003"} << QStringList() << "I0067" << "删除分组“空组”" << QStringList{"空组"};
        QTest::newRow("two protected groups kept") << QStringList{"00000003", "00000005"} << QStringList() << "I0067"
                                                   << "删除分组“其他”、“空组”" << QStringList{"其他", "空组"};
        QTest::newRow("only a protected group checked") << QStringList{"00000003"} << QStringList{"空组"} << "I0067"
                                                        << "删除分组“空组”" << QStringList{"其他", "空组", "核心"};
    }
    void personalCentreBulkDelete()
    {
        QFETCH(QStringList, protectedIds);
        QFETCH(QStringList, checked);
        QFETCH(QString, message);
        QFETCH(QString, arg);
        QFETCH(QStringList, left);
        // The flag is set before the page is built, because the page reads its groups when it is
        // constructed.
        for (const QString &id : protectedIds)
            QVERIFY(fixtures::workRun("UPDATE holderGroupMst SET deleteFlg = '1' WHERE groupId = ?", {id}));
        QTabWidget tabs;
        personalCenterFormLo_GroupInfo page(&tabs, "00");
        QCOMPARE(column(page.groupTable(), 2), (QStringList{"其他", "空组", "核心"}));
        QCOMPARE(column(page.groupTable(), 3), (QStringList{"2", "0", "3"}));
        // Compares two truth values, so it checks both directions: row 1 (空组) has the empty link
        // when it is protected, and a filled one when it is not.
        QCOMPARE(page.groupTable()->cellWidget(1, 4)->findChild<QLabel *>("deleteLink")->text() == QString("<a></a>"),
                 protectedIds.contains("00000003"));
        // Two ways to tick: an empty list goes through select all, which also updates the counter
        // text, and otherwise the named rows are ticked one by one.
        if (checked.isEmpty()) {
            page.selectAllData(true);
            QCOMPARE(page.selectInfo()->text(), QString("共3个分组，已选3个分组"));
        } else {
            for (const QString &name : checked)
                qobject_cast<QCheckBox *>(page.groupTable()->cellWidget(rowOf(page.groupTable(), 2, name), 0))->setChecked(true);
        }
        m_prompts->answerNext("Q0042", PROMPT_OK);
        click(&page, "btnDelGroup");
        QCOMPARE(m_prompts->codes(), (QStringList{"Q0042", message}));
        QCOMPARE(m_prompts->messages.last().arg1, arg);
        if (message == "I0067")
            QCOMPARE(m_prompts->messages.last().text, QStringLiteral("%1失败。").arg(arg));
        QCOMPARE(column(page.groupTable(), 2), left);
        // 空组 is left out because it has no members in either case. For the other two, member rows
        // must exist exactly when the group is still listed.
        for (const auto &group : {qMakePair(QStringLiteral("00000002"), QStringLiteral("核心")),
                                  qMakePair(QStringLiteral("00000005"), QStringLiteral("其他"))})
            QCOMPARE(fixtures::workText("SELECT COUNT(*) > 0 FROM holderGroupDetailTable WHERE groupId = ?", {group.first}),
                     QString(left.contains(group.second) ? "1" : "0"));
        // A second click without new ticks gives E0077, so the selection was cleared, also for
        // protected groups that were ticked and kept.
        click(&page, "btnDelGroup");
        QCOMPARE(m_prompts->codes().last(), QString("E0077"));
    }

    // A write that fails shows its message and leaves the group tables as they were; one the
    // disk or another program stops names that cause instead ("I0067": "分组创建失败。" and the
    // company database's sentence).
    void failedWritesSaySo_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("message");
        // Stored as int because the failure kind travels through the test data as a plain number;
        // it is cast back where it is used.
        QTest::addColumn<int>("fault"); // Other: a statement refused
        QTest::addColumn<QString>("what");
        const QList<QPair<const char *, dbfailure::Kind>> faults{
            {"refused", dbfailure::Kind::Other}, {"disk full", dbfailure::Kind::DiskFull}, {"read-only", dbfailure::Kind::ReadOnly}};
        // Three kinds of failure for each of three dialogs make nine rows, tagged for example "new
        // group, disk full". A refused statement keeps the dialog's own code, I0042 or I0046; the
        // two named causes share I0067.
        for (const auto &fault : faults) {
            const bool named = fault.second != dbfailure::Kind::Other;
            const QString suffix = QStringLiteral(", ") + QLatin1String(fault.first);
            QTest::newRow(qPrintable("add to group" + suffix)) << "add" << (named ? "I0067" : "I0042") << int(fault.second) << "分组创建";
            QTest::newRow(qPrintable("new group" + suffix)) << "picker" << (named ? "I0067" : "I0042") << int(fault.second) << "分组创建";
            QTest::newRow(qPrintable("edit group" + suffix)) << "manage" << (named ? "I0067" : "I0046") << int(fault.second) << "分组修改";
        }
    }
    void failedWritesSaySo()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, message);
        QFETCH(int, fault);
        QFETCH(QString, what);
        // Puts 丙 among the selected holders beforehand, so the add and picker cases have a member
        // to write without any further steps.
        QVERIFY(fixtures::workRun("INSERT INTO wkSelectedHolderDetailTable VALUES ('C3', '丙', 3)"));
        // The trigger refuses the member insert and undoes just that statement. A group row
        // written earlier in the same save would remain unless the save rolls back, which the
        // comparison at the end would show.
        if (dbfailure::Kind(fault) == dbfailure::Kind::Other)
            QVERIFY(fixtures::workRun("CREATE TRIGGER boom BEFORE INSERT ON holderGroupDetailTable "
                                      "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
        const QString before = fixtures::dumpDatabase(g_workDb);
        std::unique_ptr<fixtures::DatabaseFault> faulty;
        // The fault is switched on as late as possible: the dialogs first have to read their data,
        // and in the manage case the picker has to save its choice, before writing starts to fail.
        // For a refused statement the trigger is already in place, so this does nothing and faulty
        // stays null.
        auto faultNow = [&] {
            if (dbfailure::Kind(fault) != dbfailure::Kind::Other)
                faulty = std::make_unique<fixtures::DatabaseFault>(dbfailure::Kind(fault),
                                                                   QStringList{"holderGroupMst", "holderGroupDetailTable"});
        };
        if (dialog == "add") {
            AddGroupPopForm d;
            qobject_cast<QCheckBox *>(d.groupTable()->cellWidget(1, 0))->click();
            faultNow();
            click(&d, "btnOk");
            QCOMPARE(d.result(), int(QDialog::Rejected));
        } else if (dialog == "picker") {
            addGroupHolderPopForm d(QString(), kD2, "新组", "saveGroupFlag");
            faultNow();
            click(&d, "btnSave");
            QCOMPARE(d.result(), int(QDialog::Rejected));
        } else {
            // Renames the group and adds a member, so the save touches both group tables and a
            // partial write to either one would show.
            groupManagePopForm d("00000003", kD2);
            d.nameEdit()->setText("改名");
            DialogScript script;
            script.picker = [&](addGroupHolderPopForm &p) -> int {
                p.addLeftRow(0);
                click(&p, "btnSave");
                return p.result();
            };
            ScopedDialogRunner runner([&](QDialog &x) { return script.run(x); });
            click(&d, "btnAddGroupHolder");
            faultNow();
            click(&d, "tBtnSave");
            QCOMPARE(d.result(), int(QDialog::Rejected));
        }
        // Holds for the disk-full and read-only rows. ready() confirms that the fault was really
        // set up, so a message from some other cause does not pass for it.
        if (faulty) {
            QVERIFY(faulty->ready());
            QCOMPARE(m_prompts->messages.last().arg1, what);
            // The full text is the I0067 sentence, a line break, and then the sentence for the
            // cause.
            QCOMPARE(m_prompts->messages.last().text,
                     getMessageText("I0067", what) + QLatin1Char('\n') + faulty->userText());
            // Lifts the fault before the database is dumped for the comparison.
            faulty.reset();
        }
        QCOMPARE(m_prompts->codes().last(), message);
        const QStringList tables{"holderGroupMst", "holderGroupDetailTable"};
        // Keeps the dump lines whose text starts with "holderGroup", which covers both group
        // tables. Work tables such as wkSelectedHolderDetailTable may change while a dialog runs
        // and are left out of the comparison.
        auto groupPart = [&](const QString &dump) {
            QStringList lines;
            for (const QString &l : dump.split('\n'))
                if (l.startsWith("holderGroup"))
                    lines << l;
            return lines;
        };
        QCOMPARE(groupPart(fixtures::dumpDatabase(g_workDb)), groupPart(before));
    }
};

// The class with Q_OBJECT is defined in a source file and not in a header, so its .moc file has to
// be included here, after the class.
LUMO_TEST_MAIN(TestGroupDialogs)
#include "tst_group_dialogs.moc"
