// The shared search widgets: the saved-search tag button (click and menu signals, elided name,
// attaching and losing its menu) and the frozen-column table (the overlay's columns, items,
// widths, sorting, scrolling, the bottom signal and keyboard moves under the overlay).
#include "testutil/testutil.h"

#include "framer/comwidgets.h"
#include "framer/lumoadvancesearchlabelbutton.h"
#include "framer/lumofrozencolumntablewidget.h"
#include "framer/lumotagbutton.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <memory>

namespace {

// A table of rows x columns whose cell (r, c) shows r * 100 + c, except column 5, which counts
// down (so sorting by it reverses the rows), and column 0, which holds letters.
std::unique_ptr<LumoFrozenColumnTableWidget> makeTable(int frozen, int rows, int columns)
{
    auto t = std::make_unique<LumoFrozenColumnTableWidget>();
    // The frozen count is set while the table still has no columns, so the tests built on this
    // helper also check that it applies to columns added later.
    t->setFrozenColumns(frozen);
    t->setColumnCount(columns);
    t->setRowCount(rows);
    QStringList labels;
    for (int c = 0; c < columns; ++c)
        labels << QString("列%1").arg(c);
    t->setHorizontalHeaderLabels(labels);
    for (int r = 0; r < rows; ++r) {
        // For rows 0 to 4 column 0 reads a0, h1, o2, v3, c4: the step of 7 wraps at 26, so letter
        // order differs from row order and a sort by this column visibly moves rows.
        for (int c = 0; c < columns; ++c) {
            auto *item = new QTableWidgetItem;
            if (c == 0)
                item->setText(QString(QChar('a' + (r * 7) % 26)) + QString::number(r));
            else
                item->setData(Qt::DisplayRole, c == 5 ? rows - r : r * 100 + c);
            // setItem hands the item to the table, which deletes it, so nothing here frees it.
            t->setItem(r, c, item);
        }
        t->setRowHeight(r, 30);
    }
    for (int c = 0; c < columns; ++c)
        t->setColumnWidth(c, 80);
    t->resize(700, 300);
    // Sorting is enabled only after the last setItem. A table that is already sorting may move a
    // row as soon as an item lands in the sort column, and the remaining cells of row r would then
    // go into a different row.
    t->setSortingEnabled(true);
    t->show();
    // Delivers the pending show, resize and layout events, so that callers can read geometry and
    // scroll ranges straight away.
    QCoreApplication::processEvents();
    return t;
}

// Reads through a plain QTableWidget pointer. Since item() is not virtual there, passing the
// frozen-column table yields its own copies and not the overlay's items, unlike calling item() on
// the table itself. A missing item gives an empty text, so positions in the list stay equal to row
// numbers.
QStringList column(QTableWidget *t, int c)
{
    QStringList texts;
    for (int r = 0; r < t->rowCount(); ++r)
        texts << (t->item(r, c) ? t->item(r, c)->text() : QString());
    return texts;
}

// Clicks the middle of a section, away from the edges where a header starts a resize instead of a
// sort. The position is in viewport coordinates, so the section has to be scrolled into view.
void clickHeader(QHeaderView *header, int section)
{
    const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

} // namespace

// Qt Test runs a slot once for each row of its _data partner, and each run builds its own widgets,
// so no state passes from one row to the next.
class TestSearchWidgets : public QObject
{
    Q_OBJECT

private slots:
    // ------------------------------------------------------------ tag button

    void tagSignals_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("emitted"); // the texts clickedMenuItem carried
        QTest::newRow("a click") << "click" << QStringList{""};
        QTest::newRow("menu: 删除") << "删除" << QStringList{"删除"};
        QTest::newRow("menu: 编辑") << "编辑" << QStringList{"编辑"};
        QTest::newRow("the same menu attached twice signals once") << "twice" << QStringList{"删除"};
        QTest::newRow("a second menu replaces the first") << "replaced" << QStringList{"其他"};
        QTest::newRow("right click without a menu") << "context" << QStringList();
        QTest::newRow("the menu deleted elsewhere") << "deleted" << QStringList();
    }
    // Each branch drives the button in one way, and the texts gathered in seen are compared at the
    // end. Comparing the whole list catches missing signals, duplicates and a wrong order alike.
    void tagSignals()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, emitted);
        LumoTagButton tag("持股5%以上股东", "30001000001");
        QCOMPARE(tag.getSearchId(), QString("30001000001"));
        QCOMPARE(tag.objectName(), QString("tagButton"));
        QStringList seen;
        // A failing QCOMPARE in here only leaves the lambda, after recording the failure, so the
        // text of a wrong sender is not added to seen.
        connect(&tag, &LumoTagButton::clickedMenuItem, &tag, [&](LumoTagButton *b, const QString &a) {
            QCOMPARE(b, &tag);
            seen << a;
        });
        // The button is the menu's parent and deletes it at the end of the test. Deleting the menu
        // earlier, as one branch does, also takes it off the button's child list.
        auto *menu = new QMenu(&tag);
        QAction *edit = menu->addAction("编辑");
        QAction *remove = menu->addAction("删除");
        if (how == "click") {
            tag.click();
        } else if (how == "删除" || how == "编辑") {
            // The action is triggered directly, so the signal path is tested without opening a
            // popup.
            tag.setMenu(menu);
            (how == "删除" ? remove : edit)->trigger();
        } else if (how == "twice") {
            tag.setMenu(menu);
            // If attaching the same menu again made a second connection, the one trigger below
            // would put the text into seen twice.
            tag.setMenu(menu);
            remove->trigger();
        } else if (how == "replaced") {
            tag.setMenu(menu);
            auto *other = new QMenu(&tag);
            QAction *otherAction = other->addAction("其他");
            tag.setMenu(other);
            QVERIFY(!tag.actions().contains(menu->menuAction()));
            QVERIFY(tag.actions().contains(other->menuAction()));
            // The replaced menu is still alive as a child of the button, so its action can still
            // fire. It must no longer reach clickedMenuItem; only the new menu's action may add a
            // text.
            remove->trigger();
            otherAction->trigger();
        } else if (how == "context") {
            // sendEvent delivers synchronously, which is why the event can live on the stack.
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
            QCoreApplication::sendEvent(&tag, &event);
        } else if (how == "deleted") {
            tag.setMenu(menu);
            delete menu;
            // The button has to notice the deletion by itself: a pointer left behind would be
            // followed by the context menu event below.
            QVERIFY(!tag.menu());
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
            QCoreApplication::sendEvent(&tag, &event); // nothing to show, nothing happens
        }
        QCOMPARE(seen, emitted);
    }

    void tagElidesLongNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("elided");
        QTest::newRow("twenty characters on 150 pixels") << QString("持股比例超过百分之五的机构投资者与个人大户") << true;
        QTest::newRow("a short name") << QString("大户") << false;
    }
    void tagElidesLongNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, elided);
        LumoTagButton tag(name, "3x");
        tag.resize(150, 32);
        tag.show();
        QCoreApplication::processEvents();
        // Confirms that the requested width was really granted, since the elision result below
        // only means something at 150 pixels.
        QCOMPARE(tag.width(), 150);
        QCOMPARE(tag.toolTip(), name);
        // 0x2026 is the single ellipsis character, not three dots, so chopping one character below
        // leaves just the kept part of the name. That part must be a prefix, which means the text
        // is cut at its end and not in the middle.
        QCOMPARE(tag.text().endsWith(QChar(0x2026)), elided);
        if (elided)
            QVERIFY(name.startsWith(tag.text().chopped(1)));
        else
            QCOMPARE(tag.text(), name);
    }

    void labelButton()
    {
        LumoAdvanceSearchLabelButton button("稳定", "1001");
        QCOMPARE(button.text(), QString("稳定"));
        QCOMPARE(button.toolTip(), QString("稳定"));
        QCOMPARE(button.getLabelCode(), QString("1001"));
    }

    // ------------------------------------------------------------ frozen-column table

    void frozenColumns_data()
    {
        QTest::addColumn<int>("frozen");
        QTest::newRow("three of twenty") << 3;
        QTest::newRow("none: a plain table") << 0;
    }
    void frozenColumns()
    {
        QFETCH(int, frozen);
        auto t = makeTable(frozen, 12, 20);
        COMTableWidget *overlay = t->frozenTableWidget();
        QCOMPARE(overlay->columnCount(), 20);
        QCOMPARE(overlay->rowCount(), 12);
        // The overlay has all the columns and hides those from index frozen on, so a column number
        // means the same in both tables. With frozen at 0 every column is hidden and the expected
        // width is 0.
        for (int c = 0; c < 20; ++c)
            QCOMPARE(overlay->isColumnHidden(c), c >= frozen);
        QCOMPARE(overlay->width(), frozen * 80);
        QCOMPARE(t->frozenWidth(), frozen * 80);
        QCOMPARE(overlay->geometry().left(), t->verticalHeader()->width() + t->frameWidth());
        // The overlay covers the header as well as the rows, so its height is the sum of both.
        QCOMPARE(overlay->height(), t->viewport()->height() + t->horizontalHeader()->height());
    }

    void frozenItems()
    {
        auto t = makeTable(3, 5, 8);
        // A frozen cell's item is the overlay's; the table keeps a copy of its own.
        QTableWidgetItem *shown = t->item(2, 1);
        QCOMPARE(shown, t->frozenTableWidget()->item(2, 1));
        QTableWidgetItem *copy = t->QTableWidget::item(2, 1);
        QVERIFY(copy && copy != shown);
        copy->setText("changed");
        // The text is still 2 * 100 + 1 = 201, because item() reads the overlay and the edit went
        // to the table's copy.
        QCOMPARE(t->item(2, 1)->text(), QString("201"));
        // Any other cell is the table's, with a copy in the overlay's hidden column.
        QCOMPARE(t->item(2, 4), t->QTableWidget::item(2, 4));
        QCOMPARE(t->frozenTableWidget()->item(2, 4)->text(), QString("204"));
        // Cell widgets of the frozen part live in the overlay.
        auto *box = new QWidget;
        t->setCellWidget(1, 0, box);
        QCOMPARE(t->cellWidget(1, 0), box);
        QCOMPARE(t->frozenTableWidget()->cellWidget(1, 0), box);
        // Placing a widget in the frozen part must leave the table's own item in that cell.
        QVERIFY(t->QTableWidget::item(1, 0));
        // The items behind shown and copy are deleted here, so neither pointer may be used
        // afterwards. The check below covers both tables, as column 1 is read from the overlay and
        // column 4 from the table.
        t->clearContents();
        QVERIFY(!t->item(2, 1) && !t->item(2, 4));
    }

    void frozenWidths_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("setColumnWidth") << "set";
        QTest::newRow("the table's header") << "table";
        QTest::newRow("the overlay's header") << "overlay";
        QTest::newRow("a scrolling column") << "other";
    }
    void frozenWidths()
    {
        QFETCH(QString, where);
        auto t = makeTable(3, 5, 8);
        // With three frozen columns, column 1 lies in the overlay and column 4 outside it.
        const int column = where == "other" ? 4 : 1;
        if (where == "set")
            t->setColumnWidth(column, 150);
        else if (where == "table")
            t->horizontalHeader()->resizeSection(column, 150);
        else if (where == "overlay")
            t->frozenTableWidget()->horizontalHeader()->resizeSection(column, 150);
        else
            t->setColumnWidth(column, 150);
        QCOMPARE(t->columnWidth(column), 150);
        if (where == "other") {
            QCOMPARE(t->frozenTableWidget()->width(), 240);
        } else {
            QCOMPARE(t->frozenTableWidget()->columnWidth(column), 150);
            // The overlay grows with its column: 80 + 150 + 80 = 310. Widening column 4 leaves it
            // at 3 * 80 = 240.
            QCOMPARE(t->frozenTableWidget()->width(), 310);
        }
        // Row heights follow from either side.
        t->setRowHeight(2, 44);
        QCOMPARE(t->frozenTableWidget()->rowHeight(2), 44);
        t->frozenTableWidget()->setRowHeight(3, 50);
        QCOMPARE(t->rowHeight(3), 50);
    }

    void frozenSorting()
    {
        auto t = makeTable(3, 10, 8);
        QHeaderView *tableHeader = t->horizontalHeader();
        QHeaderView *overlayHeader = t->frozenTableWidget()->horizontalHeader();
        // Column 5 counts down: sorting it ascending reverses the rows in both tables.
        clickHeader(tableHeader, 5);
        // The first click may sort in either direction, and a second click on the same section
        // flips it, so the order is ascending from here on.
        if (tableHeader->sortIndicatorOrder() != Qt::AscendingOrder)
            clickHeader(tableHeader, 5);
        QCOMPARE(tableHeader->sortIndicatorSection(), 5);
        QCOMPARE(overlayHeader->sortIndicatorSection(), 5);
        // Both headers record the sort section, but only the one that was clicked shows the arrow.
        QVERIFY(tableHeader->isSortIndicatorShown());
        QVERIFY(!overlayHeader->isSortIndicatorShown());
        // Column 5 holds 10 - r, so row 9 with the value 1 comes first. Column 1 is read from the
        // overlay and column 4 from the table, so 901 and 904 together show that both were sorted.
        QCOMPARE(t->item(0, 1)->text(), QString("901"));
        QCOMPARE(t->item(0, 4)->text(), QString("904"));
        // A click on the overlay's column 0 sorts both by the letters.
        clickHeader(overlayHeader, 0);
        QCOMPARE(overlayHeader->sortIndicatorSection(), 0);
        QCOMPARE(tableHeader->sortIndicatorSection(), 0);
        QVERIFY(overlayHeader->isSortIndicatorShown());
        QVERIFY(!tableHeader->isSortIndicatorShown());
        const QStringList letters = column(t->frozenTableWidget(), 0);
        QStringList sorted = letters;
        std::sort(sorted.begin(), sorted.end());
        // Either direction is accepted here, so the expected list is turned round to match the
        // indicator.
        if (overlayHeader->sortIndicatorOrder() == Qt::DescendingOrder)
            std::reverse(sorted.begin(), sorted.end());
        QCOMPARE(letters, sorted);
        // Every row still has its own cells on both sides.
        for (int r = 0; r < t->rowCount(); ++r) {
            // Integer division recovers the original row: 901 / 100 is 9, and its partner in
            // column 4 must then be 904. A table sorted without the other would break this
            // pairing.
            const int row = t->item(r, 1)->text().toInt() / 100;
            QCOMPARE(t->item(r, 4)->text().toInt(), row * 100 + 4);
            QCOMPARE(t->frozenTableWidget()->item(r, 0)->text(), column(t.get(), 0).value(r));
        }
    }

    void frozenScrolling()
    {
        auto t = makeTable(3, 40, 8);
        QSignalSpy bottom(t.get(), &LumoFrozenColumnTableWidget::reachedBottom);
        QScrollBar *tableBar = t->verticalScrollBar();
        QScrollBar *overlayBar = t->frozenTableWidget()->verticalScrollBar();
        // setValue clamps to the range, so the steps below need a table that can really scroll
        // this far.
        QVERIFY(tableBar->maximum() > 5);
        tableBar->setValue(5);
        QCOMPARE(overlayBar->value(), 5);
        overlayBar->setValue(7);
        QCOMPARE(tableBar->value(), 7);
        QCOMPARE(bottom.count(), 0);
        overlayBar->setValue(overlayBar->maximum());
        QCOMPARE(tableBar->value(), tableBar->maximum());
        // Both bars arrive at the end, one following the other, yet the signal may come only once.
        QCOMPARE(bottom.count(), 1);
        tableBar->setValue(tableBar->maximum()); // already there: no second signal
        QCOMPARE(bottom.count(), 1);
        // Leaving the end and coming back counts as a new arrival.
        tableBar->setValue(0);
        tableBar->setValue(tableBar->maximum());
        QCOMPARE(bottom.count(), 2);
    }

    void frozenClicks()
    {
        auto t = makeTable(3, 10, 8);
        QSignalSpy clicks(t.get(), &QTableWidget::cellClicked);
        COMTableWidget *overlay = t->frozenTableWidget();
        const QRect cell = overlay->visualItemRect(overlay->item(4, 1));
        // The click goes to the overlay, but the table itself must report it, with the same row
        // and column, and make the row current.
        QTest::mouseClick(overlay->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.at(0).at(0).toInt(), 4);
        QCOMPARE(clicks.at(0).at(1).toInt(), 1);
        QCOMPARE(t->currentRow(), 4);
        // At 30 pixels a row, row 6 spans 180 to 210, and column 4 starts at 4 * 80 = 320, right
        // of the 240 pixel overlay. The click therefore lands on the table without scrolling.
        const QRect other = t->visualItemRect(t->item(6, 4));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, other.center());
        QCOMPARE(overlay->currentRow(), 6);
    }

    void frozenKeyboard_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("onto column 3 under the overlay") << 4 << 3 << true;
        QTest::newRow("onto column 0") << 1 << 0 << false;
    }
    void frozenKeyboard()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, scrolls);
        auto t = makeTable(3, 5, 20);
        t->setSelectionBehavior(QAbstractItemView::SelectItems);
        QScrollBar *bar = t->horizontalScrollBar();
        bar->setValue(bar->maximum());
        const int before = bar->value();
        t->setCurrentCell(1, from);
        // Making a cell current may scroll it into view, so the bar is put back to the far right
        // before the key press. Otherwise the comparison with before would not measure the key's
        // own effect.
        bar->setValue(before);
        QTest::keyClick(t.get(), Qt::Key_Left);
        QCOMPARE(t->currentColumn(), to);
        if (scrolls) {
            QVERIFY(bar->value() < before);
            // Being inside the viewport is not enough, as the overlay hides its first 240 pixels.
            // Column 3 starts at 3 * 80 = 240, so it is clear of the overlay only when the table
            // is scrolled fully back.
            QVERIFY(t->visualRect(t->model()->index(1, to)).left() >= t->frozenWidth());
        } else {
            // Column 0 is always visible in the overlay, so moving onto it must not disturb the
            // scrolled columns.
            QCOMPARE(bar->value(), before);
        }
    }
};

LUMO_TEST_MAIN(TestSearchWidgets)
#include "tst_search_widgets.moc"
