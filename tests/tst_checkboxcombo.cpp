// The multi-select combo box: the "全部" switch, the text built from the picks, presets read
// from the text, clicks in the popup and the selection read back by key; the clicks and keys
// that open and close its list, and the list's scroll bar.
#include "testutil/pagetest.h"
#include "testutil/testutil.h"

#include "framer/checkboxcombo.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

void lumoInitResources();

namespace {
// QMap iterates in key order, so "00" puts 全部 in row 0 and the others in rows 1 to 3. The row
// numbers and the strings of ticks in the tests below rest on this order.
const QMap<QString, QString> kTypes{{QStringLiteral("00"), QStringLiteral("全部")},
                                    {QStringLiteral("01"), QStringLiteral("个人")},
                                    {QStringLiteral("02"), QStringLiteral("机构")},
                                    {QStringLiteral("03"), QStringLiteral("基金")}};
// This map has no 全部 entry, so row 0 is an ordinary entry and ticking all three must not bring
// that word into play.
const QMap<QString, QString> kGroups{{QStringLiteral("g1"), QStringLiteral("A组")},
                                     {QStringLiteral("g2"), QStringLiteral("B组")},
                                     {QStringLiteral("g3"), QStringLiteral("C组")}};

// Releases the mouse over one popup entry, the way a click in the open list ends.
void clickEntry(CheckboxCombo &box, int row)
{
    QWidget *viewport = box.view()->viewport();
    // visualRect() answers in the viewport's coordinates, which is why the event goes to the
    // viewport and not to the view itself.
    const QPoint pos = box.view()->visualRect(box.model()->index(row, 0)).center();
    // Only a release is sent, with no press before it. The left button is the one that changed,
    // and the set of buttons still held is empty, as it is in a real release.
    QMouseEvent release(QEvent::MouseButtonRelease, pos, viewport->mapToGlobal(pos), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
}

QString states(const CheckboxCombo &box)
{
    // One digit per row, in row order: "0101" means rows 1 and 3 are ticked. An entry without a
    // check state reads as 0, the value of Qt::Unchecked.
    QString s;
    for (int row = 0; row < box.count(); ++row)
        s += box.itemData(row, Qt::CheckStateRole).toInt() == Qt::Checked ? '1' : '0';
    return s;
}
} // namespace

class TestCheckboxCombo : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this slot once, before the other test functions.
    void initTestCase() { lumoInitResources(); }

    void fillShowsFirstItemAndAppends()
    {
        CheckboxCombo box;
        box.setItemMap(kTypes);
        QVERIFY(box.lineEdit());
        QVERIFY(box.lineEdit()->isReadOnly());
        QCOMPARE(box.lineEdit()->text(), QStringLiteral("全部"));
        QCOMPARE(box.itemData(2, Qt::UserRole).toString(), QStringLiteral("02"));
        // A second map is added behind the first instead of replacing it: 4 and 3 entries make 7,
        // and row 4 is the first of the new ones.
        box.setItemMap(kGroups);
        QCOMPARE(box.count(), 7);
        QCOMPARE(box.itemText(4), QStringLiteral("A组"));

        CheckboxCombo cell(kGroups);
        QVERIFY(!cell.parent());
        QVERIFY(cell.lineEdit());
        QCOMPARE(cell.count(), 3);
        // Entries given to the constructor carry no key in Qt::UserRole, whereas setItemMap()
        // stores the map's key there, as the "02" of row 2 shows.
        QVERIFY(!cell.itemData(0, Qt::UserRole).isValid());
    }

    // A preset text checks the entries whose text it lists exactly.
    void presetText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The word 全部 ticks all four rows, its own included, although the text names just one
        // entry.
        QTest::newRow("all") << QStringLiteral("全部") << QStringLiteral("1111");
        QTest::newRow("two") << QStringLiteral("个人,基金") << QStringLiteral("0101");
        // The text is split at the comma and not trimmed: " 基金" with its blank matches no entry,
        // so only row 1 is ticked.
        QTest::newRow("blank after comma") << QStringLiteral("个人, 基金") << QStringLiteral("0100");
        QTest::newRow("unknown") << QStringLiteral("其他") << QStringLiteral("0000");
        QTest::newRow("empty") << QString() << QStringLiteral("0000");
    }
    void presetText()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        CheckboxCombo box;
        box.setItemMap(kTypes);
        // The text has to be set first, because setCheckStateByText() takes its ticks from what
        // the box shows at that moment.
        box.setCurrentText(text);
        box.setCheckStateByText();
        QCOMPARE(states(box), expected);
        QCOMPARE(box.itemData(1, Qt::SizeHintRole).toSize(), QSize(100, 20));
    }

    // Clicks in the popup toggle entries and keep "全部" in step; the text follows each click.
    void clicks_data()
    {
        QTest::addColumn<bool>("withAll");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QString>("expectedStates");
        QTest::addColumn<QString>("expectedText");
        QTest::addColumn<QStringList>("expectedKeys");
        // Row 0 is the switch here, so one click on it clears the other three as well. The key
        // "00" of the switch does not appear in the expected keys, not even when it is ticked.
        QTest::newRow("clear all") << true << "全部" << QList<int>{0} << "0000" << "" << QStringList{};
        QTest::newRow("clear then all again")
            << true << "全部" << QList<int>{0, 0} << "1111" << "全部" << QStringList{"01", "02", "03"};
        // Unticking row 2 also unticks the switch, so "1111" becomes "0101" and the text goes from
        // 全部 to the two names that remain.
        QTest::newRow("drop one of all")
            << true << "全部" << QList<int>{2} << "0101" << "个人,基金" << QStringList{"01", "03"};
        // The preset gives "0110". Ticking row 3 completes the three entries, which ticks row 0
        // too and shortens the text to 全部, while the keys still list all three.
        QTest::newRow("last one checks all")
            << true << "个人,机构" << QList<int>{3} << "1111" << "全部" << QStringList{"01", "02", "03"};
        QTest::newRow("item order, not click order")
            << false << "" << QList<int>{2, 0} << "101" << "A组,C组" << QStringList{"g1", "g3"};
        QTest::newRow("uncheck one") << false << "A组,B组" << QList<int>{0} << "010" << "B组" << QStringList{"g2"};
    }
    void clicks()
    {
        QFETCH(bool, withAll);
        QFETCH(QString, preset);
        QFETCH(QList<int>, rows);
        QFETCH(QString, expectedStates);
        QFETCH(QString, expectedText);
        QFETCH(QStringList, expectedKeys);

        QWidget page;
        // The page owns the box and deletes it when it goes out of scope at the end of the test.
        auto *box = new CheckboxCombo(&page);
        box->setItemMap(withAll ? kTypes : kGroups);
        // The test does not call setCheckStateByText() itself: opening the popup has to turn this
        // text into ticks, or the clicks would start from the wrong state.
        box->lineEdit()->setText(preset);
        page.show();
        box->showPopup();
        QCOMPARE(box->lineEdit()->text(), preset); // opening keeps the text
        // Made after the popup is open, so that it counts only the changes the clicks cause.
        QSignalSpy texts(box->lineEdit(), &QLineEdit::textChanged);
        for (int row : rows)
            clickEntry(*box, row);
        QVERIFY(box->view()->isVisible()); // the popup stays open through the clicks
        QCOMPARE(states(*box), expectedStates);
        QCOMPARE(box->lineEdit()->text(), expectedText);
        QCOMPARE(box->toolTip(), expectedText);
        QCOMPARE(box->checkedKeys(), expectedKeys);
        QVERIFY(texts.count() >= 1);
        box->hidePopup();
        // Closing the popup must not put the text of a single entry into the field, as a plain
        // combo box does when a choice is made.
        QCOMPARE(box->lineEdit()->text(), expectedText);
        QCOMPARE(box->currentText(), expectedText);
    }

    // A click on the text part or on the arrow opens the list, and it stays open once the button
    // is let go; a press that is let go outside the field opens nothing.
    void clickOpens_data()
    {
        QTest::addColumn<QString>("pressOn");
        QTest::addColumn<QString>("releaseOn");
        QTest::addColumn<bool>("open");
        QTest::newRow("click on the text") << "text" << "text" << true;
        QTest::newRow("click on the arrow") << "arrow" << "arrow" << true;
        QTest::newRow("pressed on the text, let go beside the box") << "text" << "page" << false;
    }
    void clickOpens()
    {
        QFETCH(QString, pressOn);
        QFETCH(QString, releaseOn);
        QFETCH(bool, open);
        QWidget page;
        page.resize(400, 300);
        auto *box = new CheckboxCombo(&page);
        box->setGeometry(20, 20, 200, 32);
        box->setItemMap(kTypes);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The points are in the page's coordinates, so the line edit's centre, which is relative
        // to the box, is shifted by the box's position. The box covers x 20 to 219 and y 20 to 51:
        // the arrow point is (213, 36), just inside its right edge, and (300, 200) lies outside
        // the box but on the page.
        const QHash<QString, QPoint> at{{"text", box->lineEdit()->geometry().center() + box->pos()},
                                        {"arrow", box->geometry().topRight() + QPoint(-6, 16)},
                                        {"page", QPoint(300, 200)}};
        testutil::pressAndRelease(&page, at.value(pressOn), at.value(releaseOn));
        QCOMPARE(box->view()->isVisible(), open);
        // Opening must leave the ticks' text alone; a release that also reached an entry of the
        // fresh list would change it.
        QCOMPARE(box->lineEdit()->text(), QStringLiteral("全部"));
    }

    // Space on the focused box opens the list as F4 and Alt+Down do; Enter and Escape close it,
    // and the box's text follows the ticks.
    void keys_data()
    {
        QTest::addColumn<int>("openKey");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("closeKey");
        QTest::newRow("Space, Return") << int(Qt::Key_Space) << int(Qt::NoModifier) << int(Qt::Key_Return);
        QTest::newRow("F4, Enter") << int(Qt::Key_F4) << int(Qt::NoModifier) << int(Qt::Key_Enter);
        QTest::newRow("Alt+Down, Escape") << int(Qt::Key_Down) << int(Qt::AltModifier) << int(Qt::Key_Escape);
    }
    void keys()
    {
        QFETCH(int, openKey);
        QFETCH(int, modifiers);
        QFETCH(int, closeKey);
        QWidget page;
        auto *box = new CheckboxCombo(&page);
        box->setItemMap(kTypes);
        // The start is "0100". The click on row 2 below makes it "0110", which has to survive the
        // closing key.
        box->setCheckedTexts({QStringLiteral("个人")});
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        box->setFocus();
        QTest::keyClick(box, Qt::Key(openKey), Qt::KeyboardModifiers(modifiers));
        QVERIFY(box->view()->isVisible());
        clickEntry(*box, 2);
        // Moves the highlight before the list is closed, so the test would notice if Enter ticked
        // the highlighted entry or put its text into the field.
        QTest::keyClick(box->view(), Qt::Key_Down);
        QTest::keyClick(box->view(), Qt::Key(closeKey));
        QVERIFY(!box->view()->isVisible());
        QCOMPARE(states(*box), QStringLiteral("0110"));
        QCOMPARE(box->lineEdit()->text(), QStringLiteral("个人,机构"));
        QCOMPARE(box->checkedTexts(), (QStringList{"个人", "机构"}));
    }

    // A list with more entries than the popup has room for shows a scroll bar.
    void scrollBar_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("shown");
        QTest::newRow("10 entries: all shown") << 10 << false;
        QTest::newRow("34 entries") << 34 << true;
    }
    void scrollBar()
    {
        QFETCH(int, entries);
        QFETCH(bool, shown);
        QWidget page;
        auto *box = new CheckboxCombo(&page);
        QMap<QString, QString> regions;
        // Adding 100 keeps the keys at three digits, so their order as strings is also their order
        // as numbers; "10" would otherwise sort before "2".
        for (int i = 0; i < entries; ++i)
            regions.insert(QString::number(100 + i), QStringLiteral("地域%1").arg(i));
        box->setItemMap(regions);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // A scroll bar counts as visible only while its window is shown, so the list has to be
        // open before the check.
        box->showPopup();
        QVERIFY(box->view()->isVisible());
        QCOMPARE(box->view()->verticalScrollBar()->isVisible(), shown);
    }

    void wheelLeavesSelection()
    {
        QWidget page;
        auto *box = new CheckboxCombo(&page);
        box->setItemMap(kGroups);
        box->setCheckedTexts({QStringLiteral("B组")});
        page.show();
        // An angle of -120 is one notch downwards. On a plain combo box it would select the next
        // entry, so the current index must still be 0 afterwards and the text must still be the
        // ticked B组.
        QWheelEvent wheel(QPointF(5, 5), QPointF(box->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &wheel);
        QCOMPARE(box->lineEdit()->text(), QStringLiteral("B组"));
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(box->checkedTexts(), QStringList{QStringLiteral("B组")});
    }
};

LUMO_TEST_MAIN(TestCheckboxCombo)
#include "tst_checkboxcombo.moc"
