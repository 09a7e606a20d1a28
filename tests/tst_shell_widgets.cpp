// Shared widgets of the shell: the table's bottom signal and link cursor, the paged list kit
// (pages, check column, holder keys), the number delegate, the busy spinner, the round progress bar, the system settings dialog, the
// meeting-tool launcher and the resources the style sheets name.
#include "testutil/testutil.h"

#include "app/meetingtool.h"
#include "app/stylesheet.h"
#include "common/AppConfig.h"
#include "common/Paths.h"
#include "common/Messages.h"
#include "common/constants.h"
#include "DBSrc/dbhealth.h"
#include "forms/settings/settingsgeneral.h"
#include "common/Prompt.h"
#include "common/TextHelpers.h"
#include "forms/holdertablink.h"
#include "forms/pagedlist.h"
#include "framer/comwidgets.h"
#include "framer/daterangebar.h"
#include "framer/fprogressbarround.h"
#include "framer/waitingspinnerwidget.h"
#include "framer/windowguards.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

// Drives the shell's widgets, dialogs and launcher by clicks, keys and scroll values, then
// compares signals, stored values, files and texts with what is expected. QtTest runs the private
// slots in the order they are declared. A slot with a _data partner runs once per row, and QFETCH
// takes the columns by name and type, so the two halves have to be changed together. The tests
// share no member, but they run in one process, so a test that needs a clean start makes it
// itself, as settingsDialog does with the settings file. The browser and the meeting tool are
// replaced by a recorder and a small script in a temporary folder.
void lumoInitResources();

class TestShellWidgets : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this slot once, before the tests, so what it sets up is in place for the slots
    // that build widgets or read ":/" paths.
    void initTestCase() { lumoInitResources(); }

    // The range bar: year buttons from the register dates (oldest year left), a year selects its
    // earliest and latest date, a first date after the last is refused with I0005.
    void dateRangeBar_data()
    {
        QTest::addColumn<QStringList>("dates"); // newest first
        QTest::addColumn<QStringList>("buttons"); // texts of the visible year buttons
        // Five dates in four years: the bar has three year buttons, so the latest three years stay
        // and 2023 gets none. It can still be reached through the whole range.
        QTest::newRow("four years") << QStringList{"2026-06-30", "2025-12-31", "2025-06-30", "2024-12-31", "2023-12-31"}
                                    << QStringList{"2024", "2025", "2026"};
        QTest::newRow("two years") << QStringList{"2026-06-30", "2025-12-31"} << QStringList{"2025", "2026"};
        QTest::newRow("one date") << QStringList{"2026-06-30"} << QStringList{"2026"};
        QTest::newRow("no dates") << QStringList{} << QStringList{};
    }
    void dateRangeBar()
    {
        QFETCH(QStringList, dates);
        QFETCH(QStringList, buttons);
        ScriptedPromptHandler prompts;
        DateRangeBar bar;
        QSignalSpy changed(&bar, &DateRangeBar::rangeChanged);
        bar.setDates(dates);
        QStringList shown;
        for (const char *name : {"btnYear1", "btnYear2", "btnYear3"}) {
            auto *b = bar.findChild<QToolButton *>(name);
            // The bar is not shown in this test, so isVisible() would be false for its children
            // whatever their state. isHidden() tells whether the button itself was hidden.
            if (!b->isHidden())
                shown << b->text();
        }
        QCOMPARE(shown, buttons);
        QCOMPARE(bar.findChild<QToolButton *>("btnAllDate")->isHidden(), dates.isEmpty());
        // The whole range at first, and nothing signalled for it.
        QCOMPARE(bar.dateFrom(), dates.value(dates.size() - 1));
        QCOMPARE(bar.dateTo(), dates.value(0));
        QCOMPARE(changed.count(), 0);
        if (dates.isEmpty())
            return;
        // In the row "four years" this button reads 2024, whose one date 2024-12-31 becomes both
        // ends of the range. Comparing the first four characters covers years with one date and
        // years with several.
        auto *oldest = bar.findChild<QToolButton *>("btnYear1");
        oldest->click();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(bar.dateFrom().left(4), oldest->text());
        QCOMPARE(bar.dateTo().left(4), oldest->text());
        // Style sheets are compared as text, so spacing in the colour matters. The next check
        // looks for the colour as a background, which leaves the unselected button free to use it
        // elsewhere.
        QVERIFY(oldest->styleSheet().contains("rgb(16,142,233)"));
        QVERIFY(!bar.findChild<QToolButton *>("btnAllDate")->styleSheet().contains("background-color:rgb(16,142,233)"));
        auto *from = bar.findChild<QComboBox *>("cbxDateFrom");
        auto *to = bar.findChild<QComboBox *>("cbxDateTo");
        // The date boxes list the newest date first, so index 0 as the first date and index 1 as
        // the last is a range turned round. It takes two dates to build one.
        if (dates.size() > 1) {
            from->setCurrentIndex(0);
            to->setCurrentIndex(1); // the first date after the last
            QCOMPARE(prompts.codes().last(), QString("I0005"));
            QCOMPARE(prompts.messages.last().icon, PromptIcon::Critical);
            // Counted after the refusal, so the check that follows does not depend on how many
            // signals the earlier index changes sent. Setting both boxes to index 0 gives a range
            // of one day, which is accepted and signalled once.
            const int before = changed.count();
            to->setCurrentIndex(0);
            QCOMPARE(changed.count(), before + 1);
            QCOMPARE(bar.dateFrom(), bar.dateTo());
        }
        bar.findChild<QToolButton *>("btnAllDate")->click();
        QCOMPARE(bar.dateFrom(), dates.last());
        QCOMPARE(bar.dateTo(), dates.first());
    }

    void dateRangeBarYears()
    {
        // The input is not sorted and names 2020 twice. The result has distinct years, newest
        // first, and stops at three, so 2017 drops out.
        QCOMPARE(DateRangeBar::yearsOf({"2020-06-30", "2017-03-31", "2019-12-31", "2018-06-30", "2020-03-31"}),
                 QStringList({"2020", "2019", "2018"}));
        // The latest date comes first and the earliest second, the reverse of dateFrom and dateTo.
        // A caller that fills the range from this list has to swap them. 2019-12-31 lies before
        // the span and is left out.
        QCOMPARE(DateRangeBar::latestAndEarliest({"2020-06-30", "2020-03-31", "2019-12-31"}, "2020-01-01", "2020-12-31"),
                 QStringList({"2020-06-30", "2020-03-31"}));
        // With no date in the span the list still has two entries, both empty, so a caller can
        // read both positions without checking the size.
        QCOMPARE(DateRangeBar::latestAndEarliest({"2019-12-31"}, "2020-01-01", "2020-12-31"), QStringList({"", ""}));
    }

    void tableReachesBottom()
    {
        COMTableWidget table;
        table.resize(300, 200);
        table.setColumnCount(2);
        table.setRowCount(100);
        table.show();
        // The scroll bar gets its range when the shown table is laid out. Before that its maximum
        // could still be 0, and the middle and the bottom would be the same position.
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QSignalSpy spy(&table, &COMTableWidget::reachedBottom);
        QScrollBar *bar = table.verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum() / 2);
        QCOMPARE(spy.count(), 0);
        bar->setValue(bar->maximum());
        QCOMPARE(spy.count(), 1);
        bar->setValue(bar->maximum()); // staying at the bottom emits nothing more
        QCOMPARE(spy.count(), 1);
        const int oldMax = bar->maximum();
        table.setRowCount(200); // appended rows: the same position is no longer the bottom
        // The view updates its scroll range later, through the event loop, so the new maximum is
        // waited for and not read at once.
        QTRY_VERIFY(bar->maximum() > oldMax);
        // The bar already stands at oldMax, so this changes no value. The count of 1 shows that
        // neither the longer table nor the old position is reported as a bottom; moving on to the
        // new maximum is.
        bar->setValue(oldMax);
        QCOMPARE(spy.count(), 1);
        bar->setValue(bar->maximum());
        QCOMPARE(spy.count(), 2);
        QCOMPARE(table.hyperlinkColumn(), -1);
        table.setHyperlinkColumn(1);
        QCOMPARE(table.hyperlinkColumn(), 1);
    }

    // The paged list kit: a first page, then 15 rows per arrival at the bottom; a list ends at its
    // total or, with endsPastTotal, one (empty) page later. A reader that gives fewer rows than
    // the total promises ends the list with what it gave as a failed read: the count line says
    // "数据未能读取。" (no "显示至N条 / 共M条" over a list cut short) and the reading counts as
    // failed; a list without a count ends where its reader does.
    void pagedListPages_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("firstPage");
        QTest::addColumn<bool>("endsPastTotal");
        QTest::addColumn<int>("readable"); // rows the reader gives at the most; -1: all at hand
        QTest::addColumn<QList<int>>("rows"); // at first, then after each bottom reached
        QTest::addColumn<QList<bool>>("allShown");
        QTest::addColumn<QList<bool>>("unread"); // the count line says the rows were not read; empty: never
        QTest::newRow("empty") << 0 << 40 << false << -1 << QList<int>{0, 0} << QList<bool>{true, true} << QList<bool>{};
        QTest::newRow("shorter than a page") << 19 << 20 << false << -1 << QList<int>{19, 19} << QList<bool>{true, true} << QList<bool>{};
        // A first page that is filled exactly does not end the list: 20 of 20 needs one more
        // request before allShown turns true. A short first page (19 of 20) ends it at once.
        QTest::newRow("one page") << 20 << 20 << false << -1 << QList<int>{20, 20} << QList<bool>{false, true} << QList<bool>{};
        // 20 rows, then 20 + 15 = 35, then 50 cut to the total of 47, which ends the list. The
        // fourth entry is a request after the end and must add nothing.
        QTest::newRow("47 by 20, 15") << 47 << 20 << false << -1 << QList<int>{20, 35, 47, 47}
                                      << QList<bool>{false, false, true, true} << QList<bool>{};
        QTest::newRow("55 ends at the total") << 55 << 40 << false << -1 << QList<int>{40, 55, 55}
                                              << QList<bool>{false, true, true} << QList<bool>{};
        // The same 40 + 15 = 55 rows as in the row above, but reaching the total leaves allShown
        // false. The request after it adds no row and ends the list.
        QTest::newRow("55 ends past the total") << 55 << 40 << true << -1 << QList<int>{40, 55, 55}
                                                << QList<bool>{false, false, true} << QList<bool>{};
        // The first page asks for rows up to 40 and gets them. The second asks up to 55 and gets
        // 48, which is short of both the page and the total of 100, so the list ends there as
        // unread.
        QTest::newRow("read fails later") << 100 << 40 << false << 48 << QList<int>{40, 48, 48}
                                          << QList<bool>{false, true, true} << QList<bool>{false, true, true};
        QTest::newRow("first read fails") << 100 << 40 << false << 30 << QList<int>{30, 30} << QList<bool>{true, true}
                                          << QList<bool>{true, true};
        QTest::newRow("nothing read of a counted list") << 1766 << 40 << false << 0 << QList<int>{0, 0}
                                                        << QList<bool>{true, true} << QList<bool>{true, true};
        // The reader stops at 48 as in "read fails later", but no total was promised, so the short
        // page is a normal end and the reading does not count as failed.
        QTest::newRow("uncounted ends where its reader does")
            << int(PagedList::UncountedTotal) << 40 << false << 48 << QList<int>{40, 48, 48} << QList<bool>{false, true, true}
            << QList<bool>{};
    }
    void pagedListPages()
    {
        QFETCH(int, total);
        QFETCH(int, firstPage);
        QFETCH(bool, endsPastTotal);
        QFETCH(int, readable);
        QFETCH(QList<int>, rows);
        QFETCH(QList<bool>, allShown);
        QFETCH(QList<bool>, unread);
        QTableWidget table;
        table.setColumnCount(1);
        QList<int> filled;
        // Has to exist before the first page is read, since failed() is asked about the readings
        // made after this point. It must not count failures of earlier data rows either: the
        // uncounted row follows three failing ones and expects false.
        const dbhealth::ReadWatch reading;
        // The callback notes the rows it is asked to fill, in order of arrival. It holds a
        // reference to filled, so filled is declared before the list and outlives it.
        PagedList pages(&table, firstPage, [&](int row, bool) { filled << row; }, nullptr);
        pages.setEndsPastTotal(endsPastTotal);
        // The reader is given the row count a page wants to reach and answers with the count it
        // could reach, so for 48 readable rows it returns 40 for 40 and 48 for 55. Without a
        // reader the rows count as at hand.
        if (readable >= 0)
            pages.setReader([readable](int end) { return qMin(end, readable); });
        QLabel count;
        pages.setCountLabel(&count);
        pages.showFirstPage(total);
        // Step 0 looks at the first page as it stands; later steps ask for one more page first.
        // The number of entries in rows therefore sets how many requests are made, and allShown
        // needs an entry for each of them.
        for (int i = 0; i < rows.size(); ++i) {
            if (i > 0)
                pages.showNextPage();
            QCOMPARE(table.rowCount(), rows.at(i));
            QCOMPARE(pages.shown(), rows.at(i));
            QCOMPARE(pages.allShown(), allShown.at(i));
            // Rows that expect no failed read leave this list empty, and value() then gives false
            // for each step.
            const bool cut = unread.value(i, false);
            QCOMPARE(pages.readShort(), cut);
            // Without a total there is no "N of M" text to expect, so the count line is left
            // unchecked for the uncounted list.
            if (total != PagedList::UncountedTotal)
                QCOMPARE(count.text(), cut ? getMessageText(QStringLiteral("E0130")) : shownCountText(rows.at(i), total));
        }
        QCOMPARE(reading.failed(), unread.contains(true));
        // Every row filled once, in order.
        QList<int> expected;
        // The last entry of rows is the final row count. Comparing the whole sequence finds a row
        // that was skipped, filled twice or filled out of order, which the row counts alone would
        // not show.
        for (int r = 0; r < rows.last(); ++r)
            expected << r;
        QCOMPARE(filled, expected);
    }

    // The check column: rows added later take the select-all box's state; the checked rows, their
    // sums, keys and holder links; a click on a row's box and every added page are announced.
    void pagedListChecks()
    {
        QTableWidget table;
        table.setColumnCount(5);
        QCheckBox selectAll;
        // The fill callback calls back into the list, which does not exist yet when the callback
        // is handed to its constructor. The pointer fills that gap and must be set before
        // showFirstPage, the first call here that fills rows.
        PagedList *pages = nullptr;
        PagedList list(&table, 2, [&](int row, bool checked) {
            pages->putCheckBox(row, checked);
            // Gives "1,000", "1,001" and so on, so sumColumn has to read numbers written with
            // group separators.
            table.setItem(row, 1, new QTableWidgetItem(QStringLiteral("1,00%1").arg(row)));
            const QString n = QString::number(row);
            // The name carries a semicolon on purpose: it has to come back unchanged from
            // checkedHolders and give the same link as makeHolderLink.
            pages->putHolderKeys(row, "C" + n, "名;" + n, "H" + n);
        }, nullptr);
        pages = &list;
        list.setSortingAround(false);
        list.setCheckColumn(0, &selectAll);
        list.setHolderKeys(2, 3, 4);
        QSignalSpy clicked(&list, &PagedList::rowCheckClicked);
        QSignalSpy added(&list, &PagedList::pageAdded);
        list.showFirstPage(5);
        QCOMPARE(list.checkedRows(), QList<int>());
        // A click as the user makes it, on the second of the two rows of the first page; this is
        // what rowCheckClicked is expected to announce.
        qobject_cast<QCheckBox *>(table.cellWidget(1, 0))->click();
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(list.checkedRows(), QList<int>({1}));
        // Ticking the box from code leaves the rows already shown as they are. Row 0 stays
        // unticked, while rows 2 to 4 of the next page arrive ticked, which gives 1, 2, 3, 4
        // below.
        selectAll.setChecked(true);
        QVERIFY(list.showNextPage());
        // The spy was set up before showFirstPage, so a count of 1 also shows that the first page
        // is not announced as an added one.
        QCOMPARE(added.count(), 1);
        QCOMPARE(list.checkedRows(), QList<int>({1, 2, 3, 4}));
        QCOMPARE(list.sumColumn(list.checkedRows(), 1), qint64(1001 + 1002 + 1003 + 1004));
        QCOMPARE(list.holderLink(2), makeHolderLink("C2", "名;2", "H2"));
        // The entries belong to the caller. Their fields are copied into ids first, and the
        // entries are deleted before the comparison, because a failing QCOMPARE returns from the
        // slot at once and would leave them behind.
        const QList<QCOM_HolderListItem *> holders = list.checkedHolders();
        QStringList ids;
        for (const QCOM_HolderListItem *h : holders)
            ids << h->certificateId + "|" + h->accountName + "|" + h->holderId;
        qDeleteAll(holders);
        QCOMPARE(ids, QStringList({"C1|名;1|H1", "C2|名;2|H2", "C3|名;3|H3", "C4|名;4|H4"}));
        list.checkAllRows(false);
        QCOMPARE(list.checkedRows(), QList<int>());
        list.checkAllRows(true);
        QCOMPARE(list.checkedRows().size(), 5);
    }

    void delegateText_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("shown");
        // Two decimals are a fixed format: 1234567 gains ".00" and 0.5 becomes "0.50". With 0
        // decimals the number keeps those it has, so 1234.5678 is only grouped. Column 0 is passed
        // through as it is, and an empty cell in a number column reads as zero.
        QTest::newRow("integer, 2 decimals") << 2 << 1 << "1234567" << "1,234,567.00";
        QTest::newRow("fraction, 2 decimals") << 2 << 1 << "0.5" << "0.50";
        QTest::newRow("dashes stay") << 2 << 1 << "--" << "--";
        QTest::newRow("empty cell") << 2 << 3 << "" << "0.00";
        QTest::newRow("empty cell, own decimals") << 0 << 3 << "" << "0";
        QTest::newRow("own decimals") << 0 << 1 << "1234.5678" << "1,234.5678";
        QTest::newRow("integer, own decimals") << 0 << 1 << "98765" << "98,765";
        QTest::newRow("first column unchanged") << 2 << 0 << "1234" << "1234";
        QTest::newRow("negative") << 2 << 2 << "-1234.5" << "-1,234.50";
    }
    void delegateText()
    {
        QFETCH(int, decimals);
        QFETCH(int, column);
        QFETCH(QString, cell);
        QFETCH(QString, shown);
        CTableWidgetSortItemDelegate delegate(decimals);
        QCOMPARE(delegate.displayTextFor(cell, column), shown);
    }

    // The delegate paints the grouped text but the cells keep the plain number, so the
    // table sorts by value.
    void delegatePaintsAndTableSortsByData()
    {
        QTableWidget table(3, 2);
        // setItemDelegate does not take ownership, so the delegate gets the table as its parent
        // and is deleted with it.
        table.setItemDelegate(new CTableWidgetSortItemDelegate(2, &table));
        // Chosen so that sorting by text would show: as text 1234 comes before 5.5, by value 5.5
        // comes first.
        const QList<double> values{98765.0, 5.5, 1234.0};
        for (int r = 0; r < values.size(); ++r) {
            table.setItem(r, 0, new QTableWidgetItem(QStringLiteral("holder%1").arg(r)));
            auto *item = new QTableWidgetItem;
            // The cell holds a double and not a string, and the table's sort compares what the
            // cell holds. Writing the grouped text here would turn the order into one by
            // characters.
            item->setData(Qt::DisplayRole, values.at(r));
            table.setItem(r, 1, item);
        }
        table.sortItems(1, Qt::AscendingOrder);
        QCOMPARE(table.item(0, 1)->data(Qt::DisplayRole).toDouble(), 5.5);
        QCOMPARE(table.item(2, 1)->data(Qt::DisplayRole).toDouble(), 98765.0);
        table.resize(400, 200);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // Taking the picture runs the delegate's painting. The check covers that it yields an
        // image, not what the image shows; the texts themselves are compared in delegateText.
        const QImage shot = table.grab().toImage();
        QVERIFY(!shot.isNull());
    }

    void spinner()
    {
        QWidget parent;
        parent.resize(300, 200);
        auto *spinner = new WaitingSpinnerWidget(&parent, true, true);
        QCOMPARE(spinner->size(), QSize(40, 40));
        QCOMPARE(spinner->interval(), 31);
        QVERIFY(spinner->isHidden());
        spinner->start();
        // Centred in the parent: (300 - 40) / 2 = 130 and (200 - 40) / 2 = 80.
        QCOMPARE(spinner->pos(), QPoint(130, 80));
        QVERIFY(!parent.isEnabled());
        QVERIFY(spinner->isSpinning());
        // brightest line opaque, the trail fades, the last lines keep the minimum
        QCOMPARE(spinner->lineColor(0).alphaF(), 1.0);
        QVERIFY(spinner->lineColor(19).alphaF() < 1.0 && spinner->lineColor(19).alphaF() > spinner->lineColor(18).alphaF());
        QVERIFY(qAbs(spinner->lineColor(1).alphaF() - 0.0314) < 0.01);
        spinner->stop();
        QVERIFY(parent.isEnabled());
        QVERIFY(spinner->isHidden());

        // The last argument decides whether the parent is disabled while the spinner runs, and is
        // false here. The first spinner was stopped above, so it no longer affects the parent.
        // Both spinners are children of the parent and are deleted with it.
        auto *free = new WaitingSpinnerWidget(&parent, true, false);
        free->stop(); // never started: hides, leaves the parent usable
        free->start();
        QVERIFY(parent.isEnabled());
    }

    void progressBar_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("finished");
        QTest::newRow("42 percent") << 0.0 << 100.0 << 0 << "%p%" << 42.0 << 42.0 << "42%" << 0;
        QTest::newRow("maximum finishes") << 0.0 << 100.0 << 0 << "%p%" << 100.0 << 100.0 << "100%" << 1;
        // 150 lies above the maximum, so the value stays at 0 and is not cut to 100. No finish
        // signal is sent.
        QTest::newRow("outside the range ignored") << 0.0 << 100.0 << 0 << "%p%" << 150.0 << 0.0 << "0%" << 0;
        // %m is the number of steps with both ends counted, 9 - 0 + 1 = 10, and not the maximum.
        // One decimal applies to both numbers.
        QTest::newRow("value and size") << 0.0 << 9.0 << 1 << "%v/%m" << 5.0 << 5.0 << "5.0/10.0" << 0;
        // The percentage is measured from the minimum: (150 - 100) / (200 - 100) gives 50%.
        QTest::newRow("offset range") << 100.0 << 200.0 << 0 << "%p%" << 150.0 << 150.0 << "50%" << 0;
        // Minimum and maximum are equal, so there is no span to divide by; the text is then 0%,
        // and reaching this maximum does not finish.
        QTest::newRow("empty range") << 5.0 << 5.0 << 0 << "%p%" << 5.0 << 5.0 << "0%" << 0;
    }
    void progressBar()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(int, decimals);
        QFETCH(QString, format);
        QFETCH(double, value);
        FProgressBarRound bar;
        bar.resize(80, 80);
        QSignalSpy spy(&bar, &FProgressBarRound::finish);
        // The range comes before the value, because setValue ignores a value outside the range in
        // force at that moment.
        bar.setRange(min, max);
        bar.setDecimals(decimals);
        bar.setFormat(format);
        bar.setValue(value);
        QTEST(bar.value(), "stored");
        QTEST(bar.text(), "text");
        QTEST(int(spy.count()), "finished");
        QVERIFY(!bar.grab().isNull());
    }

    void progressBarRange()
    {
        FProgressBarRound bar;
        QSignalSpy spy(&bar, &FProgressBarRound::finish);
        bar.setValue(80);
        // Narrowing the range pulls the stored 80 down to the new maximum of 50, unlike setValue,
        // which would ignore it. Landing on the maximum this way sends no finish.
        bar.setRange(0, 50);
        QCOMPARE(bar.value(), 50.0);
        QCOMPARE(spy.count(), 0);
        // Ends given the wrong way round are swapped, and the value 50 is raised to the new
        // minimum of 100.
        bar.setRange(200, 100);
        QCOMPARE(bar.minimum(), 100.0);
        QCOMPARE(bar.maximum(), 200.0);
        QCOMPARE(bar.value(), 100.0);
        // A negative number of decimals acts like none, so the text is "100".
        bar.setDecimals(-1);
        bar.setFormat(QStringLiteral("%v"));
        QCOMPARE(bar.text(), QStringLiteral("100"));
    }

    void settingsDialog_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<bool>("initiallyChecked");
        QTest::addColumn<bool>("untick");
        QTest::addColumn<bool>("useButton");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("no file: ticked, button writes true") << "" << true << false << true << QVariant(true);
        QTest::newRow("untick and close writes false") << "" << true << true << true << QVariant(false);
        QTest::newRow("stored false is shown") << "HighDpi=false\n" << false << false << true << QVariant(false);
        // An invalid QVariant stands for "no such key in the file", which is different from a
        // stored false.
        QTest::newRow("escape writes nothing") << "" << true << true << false << QVariant();
    }
    void settingsDialog()
    {
        QFETCH(QString, existing);
        QFETCH(bool, initiallyChecked);
        QFETCH(bool, untick);
        QFETCH(bool, useButton);
        QFETCH(QVariant, stored);
        const QString path = getSettingsFilePath();
        // The rows share one settings file, so what an earlier row stored has to go before this
        // one starts.
        QFile::remove(path);
        if (!existing.isEmpty()) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            // The file object ends with this block, which closes it and writes its contents out
            // before the dialog reads them.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[General]\n" + existing.toUtf8());
        }
        // The dialog deletes itself when closed. The QPointer turns null at that moment, so the
        // test can see the deletion without touching a dangling pointer.
        QPointer<SettingsGeneral> dialog = new SettingsGeneral;
        QCOMPARE(dialog->windowTitle(), QStringLiteral("系统设置"));
        QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
        auto *box = dialog->findChild<QCheckBox *>(QStringLiteral("cbHighDpi"));
        QVERIFY(box);
        QCOMPARE(box->isChecked(), initiallyChecked);
        if (untick)
            box->setChecked(false);
        dialog->show();
        // The two ways out differ in effect: the button stores the box's state even if it was not
        // changed, Escape leaves the file alone.
        if (useButton)
            dialog->findChild<QToolButton *>(QStringLiteral("tBtnClose"))->click();
        else
            QTest::keyClick(dialog.data(), Qt::Key_Escape);
        // A deferred deletion waits for an event loop, and none runs here. Sending these events by
        // hand deletes the dialog before the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(dialog.isNull());
        QSettings settings(path, QSettings::IniFormat);
        const QVariant value = settings.value(QStringLiteral("HighDpi"));
        // An absent key must be tested as such: toBool() would read it as false, and a dialog that
        // wrongly stored false on Escape would pass.
        if (!stored.isValid() && existing.isEmpty())
            QVERIFY(!value.isValid());
        else
            QCOMPARE(value.toBool(), stored.toBool());
    }

    void meetingToolArguments_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("logged");
        QTest::newRow("phone login") << true << QStringList{"-c", "C0001", "-m", "13800000000"} << "-c C0001 -m 13800000000";
        // The logged form keeps the "-p" switch but leaves out the value after it. The phone login
        // has no such value, so its logged line is complete.
        QTest::newRow("password login") << false
                                        << QStringList{"-c", "C0001", "-u", "wang", "-p", "0123456789abcdef0123456789abcdef"}
                                        << "-c C0001 -u wang -p";
    }
    void meetingToolArguments()
    {
        QFETCH(bool, phone);
        AppConfig config;
        // Both kinds of login data are filled in, so phoneLogin alone decides which switches
        // appear.
        config.companyCode = QStringLiteral("C0001");
        config.phoneLogin = phone;
        config.phoneNumber = QStringLiteral("13800000000");
        config.userName = QStringLiteral("wang");
        config.passwordHash = QStringLiteral("0123456789abcdef0123456789abcdef");
        const QStringList args = MeetingTool::arguments(config);
        QTEST(args, "arguments");
        QTEST(MeetingTool::loggedArguments(args), "logged");
        QVERIFY(!MeetingTool::loggedArguments(args).contains(config.passwordHash));
    }

    // The configured tool is started with its command line; without it the download page opens.
    void meetingToolLaunch_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("downloadKey");
        QTest::addColumn<QString>("expectedUrl");
        QTest::newRow("installed: started") << true << "" << "";
        QTest::newRow("not installed: configured page") << false << "https://example.test/pellmeet" << "https://example.test/pellmeet";
        // The key is present but holds blanks, which counts as not set. The expected address is
        // then config.homepageUrl with "tool.html" added.
        QTest::newRow("not installed: blank key, built-in page") << false << "  " << "https://home.example.test/tool.html";
    }
    void meetingToolLaunch()
    {
        QFETCH(bool, installed);
        QFETCH(QString, downloadKey);
        QFETCH(QString, expectedUrl);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("args.txt"));
        const QString tool = dir.filePath(QStringLiteral("meeting-tool.sh"));
        {
            // The block closes the script before it is started; Linux refuses to run a file that
            // is still open for writing.
            QFile script(tool);
            QVERIFY(script.open(QIODevice::WriteOnly));
            // The script writes its arguments to args.txt, one per line, so the test can read back
            // the command line as a real process received it.
            script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n").arg(out).toUtf8());
            script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        const QString cfg = dir.filePath(QStringLiteral("LumoAnalyze.cfg"));
        {
            // QSettings writes its changes out at the latest when it is destroyed, so it ends
            // here, before launch reads the file. For the rows without the tool the key is set,
            // but names a file that does not exist.
            QSettings settings(cfg, QSettings::IniFormat);
            settings.setValue(QString::fromLatin1(MeetingTool::kPathKey),
                              installed ? tool : dir.filePath(QStringLiteral("missing")));
        }
        const QString ini = dir.filePath(QStringLiteral("login.ini"));
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (!downloadKey.isEmpty())
                f.write(QStringLiteral("[INTENET]\nPELLMEET_DOWNLOAD_URL=%1\n").arg(downloadKey).toUtf8());
        }
        AppConfig config;
        config.companyCode = QStringLiteral("C0001");
        config.userName = QStringLiteral("wang");
        config.passwordHash = QStringLiteral("0123456789abcdef0123456789abcdef");
        config.homepageUrl = QStringLiteral("https://home.example.test/");
        QList<QUrl> opened;
        // Points the launcher at the test's own files and catches the address it would open. The
        // process start stays real, so passing on the arguments is tested too.
        MeetingTool::Environment env;
        env.settingsFile = cfg;
        env.loginIni = ini;
        env.openUrl = [&](const QUrl &url) { opened << url; return true; };
        qint64 pid = 0;
        env.startDetached = [&](const QString &program, const QStringList &args) {
            return QProcess::startDetached(program, args, QString(), &pid);
        };
        const MeetingTool::Outcome outcome = MeetingTool::launch(config, env);
        if (installed) {
            QCOMPARE(outcome, MeetingTool::Outcome::Started);
            // The tool runs detached, so its end cannot be waited for. The file is read anew on
            // each try, and until the script has created it the result is an empty list. Trimming
            // drops the last line break, which would otherwise count as one more line.
            const auto lines = [&out] {
                QFile f(out);
                return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().split('\n') : QList<QByteArray>();
            };
            // Six lines: -c, -u and -p, each followed by its value, so the password hash is at
            // index 5.
            QTRY_COMPARE(lines().size(), 6);
            QCOMPARE(lines().at(0), QByteArray("-c"));
            QCOMPARE(lines().at(5), config.passwordHash.toUtf8());
            QVERIFY(opened.isEmpty());
        } else {
            QCOMPARE(outcome, MeetingTool::Outcome::DownloadPageOpened);
            QCOMPARE(opened, QList<QUrl>{QUrl(expectedUrl)});
        }
    }

    // A pop-up dialog without a parent widget belongs with the window it was opened over, so that
    // a window manager keeps it above that window when the window is clicked; a dialog that names
    // its own window keeps it, and the first window of the program gets none.
    void parentlessDialogsBelongWithTheirWindow()
    {
        framer::installWindowGuards(qobject_cast<QApplication *>(QCoreApplication::instance()));
        QDialog first(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
        first.show();
        QVERIFY(first.windowHandle());
        QVERIFY(!first.windowHandle()->transientParent());
        // Hidden again so that it is no candidate for the dialogs opened later.
        first.hide();

        QWidget main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QDialog popup(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
        popup.setWindowModality(Qt::ApplicationModal);
        popup.show();
        QCOMPARE(popup.windowHandle()->transientParent(), main.windowHandle());

        QWidget other;
        other.show();
        QDialog named(nullptr, Qt::Dialog);
        // winId() makes the native window at once. Without it windowHandle() would still be null
        // before show(), and the parent has to be set before the guard sees the dialog.
        named.winId();
        named.windowHandle()->setTransientParent(other.windowHandle());
        named.show();
        QCOMPARE(named.windowHandle()->transientParent(), other.windowHandle());
    }

    // Every ":/" picture the application style sheet and the shared constants name exists.
    void resourcePathsResolve()
    {
        QString text = readStyleSheetFile(QStringLiteral(":/qss/qss/zodi.qss"));
        QVERIFY(!text.isEmpty());
        for (const char *source : {"/src/common/constants.h", "/src/framer/ftitlebar.cpp", "/src/app/centerwindow.cpp"}) {
            // These files are read from the source tree and not from the resources, so the tree
            // has to be present where the test runs.
            QFile file(QStringLiteral(LUMO_SOURCE_DIR) + QLatin1String(source));
            QVERIFY(file.open(QIODevice::ReadOnly));
            text += QString::fromUtf8(file.readAll());
        }
        // Takes paths of letters, digits, underscores and slashes that end in .png or .qss, such
        // as ":/qss/qss/zodi.qss". A path with a hyphen or of another type is not matched and so
        // not checked.
        QRegularExpression path(QStringLiteral("(:/[A-Za-z0-9_/]+\\.(?:png|qss))"));
        QSet<QString> paths;
        for (auto it = path.globalMatch(text); it.hasNext();)
            paths.insert(it.next().captured(1));
        // Guards the loop below: if the pattern or the sources changed so that nothing matched,
        // the loop would pass without checking anything.
        QVERIFY(paths.size() > 30);
        for (const QString &p : qAsConst(paths)) {
            QVERIFY2(QFile::exists(p), qPrintable(p));
            // Existing is not enough for a picture; it must also decode. Style sheets are only
            // checked for presence.
            if (p.endsWith(QLatin1String(".png")))
                QVERIFY2(!QImage(p).isNull(), qPrintable(p));
        }
        // A missing file reads as an empty text, which is why the first check of this test can
        // rely on isEmpty() to notice one.
        QVERIFY(readStyleSheetFile(QStringLiteral(":/qss/qss/missing.qss")).isEmpty());
    }
};

LUMO_TEST_MAIN(TestShellWidgets)
#include "tst_shell_widgets.moc"
