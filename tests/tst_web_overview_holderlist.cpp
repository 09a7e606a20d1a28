// The holder list section of the overview under a real display (a holder link opens the holder tab, which draws a chart), over a company database
// seeded through the storage object: paging (40 rows, then 15 more at the bottom), the ticks
// and totals, the type and region filters and the show count, the holder link, the follow and
// group actions, and the Excel export read back from the written workbook.
#include "fixtures/companydb.h"
#include "fixtures/registerimport.h"
#include "testutil/layoutchecks.h"
#include "testutil/pagetest.h"
#include "testutil/testutil.h"
#include "app/dialogrunner.h"
#include <QDialog>

#include "common/AppConfig.h"
#include "common/Messages.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/overview/newholderinfoformlo_holderlist.h"
#include "framer/checkboxcombo.h"
#include "framer/comwidgets.h"
#include "platform/xlsx/xlsxdocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScrollBar>
#include <QSettings>
#include <QTabWidget>
#include <QToolButton>
#include <memory>

namespace {

const QString kStock = QStringLiteral("000001");
const QString kDate = QStringLiteral("2026-06-30");

// n holders "股东1".."股东n" with 10000 * (n + 1 - k) shares each (rank k), total shares ten
// times their sum. Every third holder is an institution ("有限公司"), addresses alternate
// between 北京 and 上海.
qint64 seed(int n, const QString &firstName = QString())
{
    QVector<fixtures::RegisterRow> rows;
    qint64 sum = 0;
    for (int k = 1; k <= n; ++k) {
        const QString name = k == 1 && !firstName.isEmpty() ? firstName
                             : k % 3 == 0                   ? QStringLiteral("股东%1有限公司").arg(k)
                                                            : QStringLiteral("股东%1").arg(k);
        const qint64 shares = 10000LL * (n + 1 - k);
        sum += shares;
        fixtures::RegisterRow r = fixtures::holderRow(name, QString::number(shares));
        r.address = k % 2 ? QStringLiteral("北京市朝阳区%1号").arg(k) : QStringLiteral("上海市浦东新区%1号").arg(k);
        rows.append(r);
    }
    // Region and type as the register writers would find them from the address and the name.
    if (!fixtures::seedRegister(kStock, kDate, rows, QString::number(sum * 10))
        || !fixtures::workRun("UPDATE holderInfoTable SET regionName = "
                              "CASE WHEN currentAddress LIKE '北京%' THEN '北京' ELSE '上海' END")
        || !fixtures::workRun("UPDATE holderTypeTable SET holderTypeCode = '02', holderTypeName = '个人' "
                              "WHERE accountName NOT LIKE '%有限公司'"))
        return -1;
    return sum;
}

} // namespace

class TestOverviewHolderList : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    AppConfig m_config;
    ScriptedPromptHandler *m_prompts = nullptr;
    QTabWidget *m_tabs = nullptr;
    newHolderInfoFormLO_HolderList *m_page = nullptr;

    COMTableWidget *table() const { return m_page->findChild<COMTableWidget *>("twHolderList"); }
    QTableWidget *totals() const { return m_page->findChild<QTableWidget *>("twSelectedCount"); }
    QCheckBox *selectAll() const { return m_page->findChild<QCheckBox *>("chkSelectAll"); }
    QString info() const { return m_page->findChild<QLabel *>("lblShowCountInfo")->text(); }
    QCheckBox *box(int row) const { return qobject_cast<QCheckBox *>(table()->cellWidget(row, 0)); }
    int tickedCount() const
    {
        int n = 0;
        for (int r = 0; r < table()->rowCount(); ++r)
            n += box(r) && box(r)->isChecked();
        return n;
    }
    void openPage()
    {
        m_page = new newHolderInfoFormLO_HolderList(kDate, m_tabs, "00");
        m_page->resize(900, 500);
        m_page->show();
        QCoreApplication::processEvents();
    }
    // Scrolls the table to its end, as the user does to load the next rows.
    void scrollToBottom()
    {
        QCoreApplication::processEvents(); // the table lays out the rows added last
        QScrollBar *bar = table()->verticalScrollBar();
        bar->setValue(bar->maximum());
    }
    void clickButton(const char *name)
    {
        m_page->findChild<QToolButton *>(name)->click();
    }

private slots:
    void initTestCase()
    {
        g_appConfig = &m_config;
        testutil::applyProgramLook();
        QDir().mkpath(testutil::outputDir("overview"));
    }

    void init()
    {
        fixtures::setSingleShareCompany(m_config);
        m_config.personId = "P1";
        m_company = std::make_unique<fixtures::ScratchCompany>();
        QVERIFY2(m_company->isOpen(), qPrintable(m_company->error()));
        m_prompts = new ScriptedPromptHandler;
        m_tabs = new QTabWidget;
    }
    void cleanup()
    {
        delete m_page;
        m_page = nullptr;
        delete m_tabs;
        delete m_prompts;
        m_company.reset();
    }

    void paging_data()
    {
        QTest::addColumn<int>("holders");
        QTest::addColumn<QList<int>>("rowsAfterEachScroll"); // first entry: after the fill
        QTest::newRow("39: all at once") << 39 << QList<int>{39, 39};
        QTest::newRow("40: one page, the scroll finds no more") << 40 << QList<int>{40, 40};
        QTest::newRow("41: one more row at the bottom") << 41 << QList<int>{40, 41, 41};
        QTest::newRow("100: 40, then 15 more per scroll") << 100 << QList<int>{40, 55, 70, 85, 100, 100};
    }
    void paging()
    {
        QFETCH(int, holders);
        QFETCH(QList<int>, rowsAfterEachScroll);
        const qint64 sum = seed(holders);
        QVERIFY(sum > 0);
        openPage();
        for (int i = 0; i < rowsAfterEachScroll.size(); ++i) {
            if (i > 0)
                scrollToBottom();
            const int rows = rowsAfterEachScroll.at(i);
            QCOMPARE(table()->rowCount(), rows);
            QCOMPARE(info(), QString("显示至%1条 / 共%2条").arg(rows).arg(holders));
            // Every loaded row is ticked, the later ones too, and "全选" stays checked.
            QCOMPARE(tickedCount(), rows);
            QVERIFY(selectAll()->isChecked());
        }
        // Sorted by holding, largest first; the totals sum the ticked rows against the period total.
        QCOMPARE(table()->item(0, 1)->data(Qt::DisplayRole).toInt(), 1);
        QCOMPARE(table()->item(0, 7)->data(Qt::DisplayRole).toLongLong(), 10000LL * holders);
        if (holders <= 40) {
            QCOMPARE(totals()->item(0, 2)->text().remove(',').toLongLong(), sum);
            QCOMPARE(totals()->item(0, 3)->text(), QString("10.00"));
        }
        // Unticking one row unchecks "全选" and takes its shares out of the totals.
        const qint64 before = totals()->item(0, 2)->text().remove(',').toLongLong();
        box(0)->click();
        QVERIFY(!selectAll()->isChecked());
        QCOMPARE(totals()->item(0, 2)->text().remove(',').toLongLong(), before - 10000LL * holders);
        box(0)->click();
        QVERIFY(selectAll()->isChecked());
        selectAll()->click();
        QCOMPARE(tickedCount(), 0);
        QCOMPARE(totals()->item(0, 2)->text(), QString("0"));
        QCOMPARE(totals()->item(0, 3)->text(), QString("0.00"));
    }

    void filters_data()
    {
        QTest::addColumn<QStringList>("types");   // texts checked in the type filter
        QTest::addColumn<QStringList>("regions"); // texts checked in the region filter
        QTest::addColumn<int>("showCountIndex");
        QTest::addColumn<int>("expected");
        QTest::newRow("all") << QStringList{"全部"} << QStringList{"全部"} << 7 << 30;
        QTest::newRow("nothing checked in types") << QStringList() << QStringList{"全部"} << 7 << 0;
        QTest::newRow("nothing checked in regions") << QStringList{"全部"} << QStringList() << 7 << 0;
        QTest::newRow("one region") << QStringList{"全部"} << QStringList{"北京"} << 7 << 15;
        QTest::newRow("two regions") << QStringList{"全部"} << QStringList{"北京", "上海"} << 7 << 30;
        QTest::newRow("前10") << QStringList{"全部"} << QStringList{"全部"} << 0 << 10;
        QTest::newRow("前10 in one region") << QStringList{"全部"} << QStringList{"上海"} << 0 << 5;
    }
    void filters()
    {
        QFETCH(QStringList, types);
        QFETCH(QStringList, regions);
        QFETCH(int, showCountIndex);
        QFETCH(int, expected);
        QVERIFY(seed(30) > 0);
        openPage();
        m_page->findChild<QComboBox *>("cbxShowCount")->setCurrentIndex(showCountIndex);
        m_page->findChild<CheckboxCombo *>("cbxHolderType")->setCheckedTexts(types);
        m_page->findChild<CheckboxCombo *>("cbxHolderRegion")->setCheckedTexts(regions);
        QCOMPARE(table()->rowCount(), expected);
        QCOMPARE(info(), QString("显示至%1条 / 共%1条").arg(expected));
        QCOMPARE(tickedCount(), expected);
        for (int r = 0; r < table()->rowCount(); ++r) {
            if (!regions.contains("全部") && !regions.isEmpty())
                QVERIFY2(regions.contains(table()->item(r, 5)->text()), qPrintable(table()->item(r, 5)->text()));
            if (showCountIndex == 0)
                QVERIFY(table()->item(r, 1)->data(Qt::DisplayRole).toInt() <= 10);
        }
    }

    // Each filter box opens with one click on its text, shows the program's tick boxes, ticks an
    // entry with a click and keeps the keyboard focus while the list follows the pick.
    void filterLists_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("股东性质") << "cbxHolderType";
        QTest::newRow("股东地域") << "cbxHolderRegion";
    }
    void filterLists()
    {
        QFETCH(QString, box);
        QVERIFY(seed(30) > 0);
        openPage();
        auto *filter = m_page->findChild<CheckboxCombo *>(box);
        filter->setCheckedTexts({filter->itemText(1)});
        LUMO_VERIFY_LAYOUT(testutil::workFilterBox(filter, m_page, 2, "overview", "holderlist-" + box + ".png"));
        QCOMPARE(filter->checkedTexts(), (QStringList{filter->itemText(1), filter->itemText(2)}));
        QCOMPARE(filter->lineEdit()->text(), filter->itemText(1) + "," + filter->itemText(2));
    }

    void typeFilter()
    {
        QVERIFY(seed(30) > 0);
        openPage();
        auto *types = m_page->findChild<CheckboxCombo *>("cbxHolderType");
        // The type names the holders received, whatever they are: each one narrows the list to
        // the holders carrying it.
        QSet<QString> seen;
        for (int r = 0; r < table()->rowCount(); ++r)
            for (const QString &t : table()->item(r, 4)->text().split(','))
                seen.insert(t);
        QVERIFY(seen.size() >= 2);
        for (const QString &type : seen) {
            types->setCheckedTexts({type});
            QVERIFY(table()->rowCount() > 0);
            QVERIFY(table()->rowCount() < 30);
            for (int r = 0; r < table()->rowCount(); ++r)
                QVERIFY(table()->item(r, 4)->text().split(',').contains(type));
        }
    }

    void filterListText_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("list");
        QTest::newRow("all types") << "00" << "'00'";
        QTest::newRow("two types") << "01,05" << "'01','05'";
        QTest::newRow("regions") << "北京,上海" << "'北京','上海'";
        QTest::newRow("empty") << "" << "";
    }
    void filterListText()
    {
        QFETCH(QString, filter);
        QFETCH(QString, list);
        QCOMPARE(newHolderInfoFormLO_HolderList::quotedFilterList(filter), list);
    }

    void holderLink()
    {
        QVERIFY(seed(3, "张 三%公司") > 0);
        openPage();
        const QString title = "【张 三%公司】 股东信息 ";
        for (int click = 0; click < 2; ++click) {
            const QRect cell = table()->visualItemRect(table()->item(0, 2));
            QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, cell.center());
            QCOMPARE(m_tabs->count(), 1);
            QCOMPARE(m_tabs->tabText(0), title);
            QCOMPARE(m_tabs->currentIndex(), 0);
        }
        // Other columns open nothing.
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, table()->visualItemRect(table()->item(1, 7)).center());
        QCOMPARE(m_tabs->count(), 1);
    }

    void actionsOnTicks_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("follow, none ticked") << "btnFocusHolders" << false << "E0068" << "";
        QTest::newRow("follow") << "btnFocusHolders" << true << "I0035" << "";
        QTest::newRow("group, none ticked") << "btnAddGroup" << false << "E0038" << "";
        QTest::newRow("group: the add-to-group dialog opens") << "btnAddGroup" << true << "" << "";
        QTest::newRow("export, none ticked") << "btnExportExcel" << false << "E0009" << "";
    }
    void actionsOnTicks()
    {
        QFETCH(QString, button);
        QFETCH(bool, ticked);
        QFETCH(QString, code);
        QFETCH(QString, text);
        QVERIFY(seed(5) > 0);
        openPage();
        if (!ticked)
            selectAll()->click();
        QStringList dialogs;
        ScopedDialogRunner runner([&](QDialog &d) {
            dialogs << d.metaObject()->className();
            return int(QDialog::Rejected);
        });
        clickButton(qPrintable(button));
        if (button == "btnAddGroup" && ticked) {
            QCOMPARE(dialogs, QStringList{"AddGroupPopForm"});
            QVERIFY(m_prompts->messages.isEmpty());
            QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM wkSelectedHolderDetailTable"), QString("5"));
            return;
        }
        QCOMPARE(m_prompts->messages.size(), 1);
        QCOMPARE(m_prompts->messages.at(0).code, code);
        if (!text.isEmpty())
            QCOMPARE(m_prompts->messages.at(0).text, text);
        QVERIFY(m_prompts->fileDialogs.isEmpty());
        if (button == "btnFocusHolders" && ticked) {
            // Following twice keeps one row per holder.
            clickButton("btnFocusHolders");
            QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM focusHolderTable"), QString("5"));
        }
    }

    void labelWarning_data()
    {
        QTest::addColumn<QVariant>("flag");
        QTest::addColumn<bool>("shown");
        QTest::newRow("no key") << QVariant() << true;
        QTest::newRow("0") << QVariant(0) << false;
        QTest::newRow("1") << QVariant(1) << true;
    }
    void labelWarning()
    {
        QFETCH(QVariant, flag);
        QFETCH(bool, shown);
        QSettings settings(getSettingsFilePath(), QSettings::IniFormat);
        settings.remove("HolderLabel/MateFlgForA");
        if (flag.isValid())
            settings.setValue("HolderLabel/MateFlgForA", flag);
        settings.sync();
        QVERIFY(seed(2) > 0);
        openPage();
        QCOMPARE(m_page->findChild<QWidget *>("btnInfo")->isVisible(), shown);
    }

    // "全选" checked: every holder of the result, loaded or not, in rank order, totals against
    // the period total. Otherwise the ticked rows in the table's order with the on-screen totals.
    void exportWorkbook_data()
    {
        QTest::addColumn<bool>("all");
        QTest::newRow("全选: the whole result") << true;
        QTest::newRow("ticked rows in table order") << false;
    }
    void exportWorkbook()
    {
        QFETCH(bool, all);
        const qint64 sum = seed(100);
        openPage();
        QCOMPARE(table()->rowCount(), 40);
        if (!all) {
            selectAll()->click(); // untick all
            table()->sortItems(7, Qt::AscendingOrder);
            for (int r : {0, 1, 2})
                box(r)->click();
        }
        const QString path = m_company->filePath("out/list.xlsx");
        QDir().mkpath(m_company->filePath("out"));
        m_prompts->chooseNext(path);
        m_prompts->answerNext(QStringLiteral("I0016"), PROMPT_CANCEL); // "确    定" rather than opening the file
        clickButton("btnExportExcel");
        QCOMPARE(m_prompts->codes(), QStringList{"I0016"});
        QCOMPARE(m_prompts->fileDialogs.at(0).caption, QString("导出股东列表文件"));
        QVERIFY(m_prompts->fileDialogs.at(0).dir.endsWith(kDate + "期 股东列表.xlsx"));
        // The folder is remembered for the next export.
        QCOMPARE(fixtures::workText("SELECT fieldValue FROM fileUrlTable WHERE fieldName = 'exportExcelUrl'"),
                 m_company->filePath("out") + "/");

        Xlsx::Document in(path);
        QVERIFY(in.isLoadPackage());
        QCOMPARE(in.sheetNames(), QStringList{kDate + "期 股东列表"});
        QCOMPARE(in.read(1, 2).toString(), QString("股东名称"));
        const int n = all ? 100 : 3;
        const int totalsRow = n + 3;
        if (all) {
            for (int k = 1; k <= 100; k += 33) {
                QCOMPARE(in.read(k + 1, 1).toLongLong(), qint64(k));
                QCOMPARE(in.read(k + 1, 7).toLongLong(), 10000LL * (101 - k));
            }
            QCOMPARE(in.read(totalsRow, 7).toLongLong(), sum);
            QCOMPARE(in.cellAt(totalsRow, 8).cellType(), Xlsx::CellType::Number);
            QCOMPARE(in.read(totalsRow, 8).toDouble(), 10.0);
            QCOMPARE(in.cellAt(totalsRow, 8).format().numberFormat(), QString("#,##0.00"));
        } else {
            // Sorted by holding ascending, the first three rows are the smallest loaded holders.
            QCOMPARE(in.read(2, 1).toLongLong(), 40LL);
            QCOMPARE(in.read(3, 1).toLongLong(), 39LL);
            QCOMPARE(in.read(4, 1).toLongLong(), 38LL);
            QCOMPARE(in.read(2, 2).toString(), QString("股东40"));
            // The strip's "1,860,000" as the number it shows.
            QCOMPARE(in.cellAt(totalsRow, 7).cellType(), Xlsx::CellType::Number);
            QCOMPARE(in.read(totalsRow, 7).toLongLong(), 1860000LL);
            QCOMPARE(in.cellAt(totalsRow, 7).format().numberFormat(), QString("#,##0"));
        }
        QVERIFY(in.read(n + 2, 6).toString().isEmpty());
        QCOMPARE(in.read(totalsRow, 6).toString(), QString("合计项"));
    }

    void exportFailures_data()
    {
        QTest::addColumn<QString>("target"); // relative to the test folder; "" cancels the dialog
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<bool>("folderStored");
        QTest::newRow("cancelled") << "" << QStringList() << false;
        QTest::newRow("folder missing: cannot be written") << "missing/sub/list.xlsx" << QStringList{"I0038"} << true;
        // A folder in the file's place is no file another program has open: "E0132" names it.
        QTest::newRow("target cannot be removed") << "taken.xlsx" << QStringList{"E0132"} << true;
    }
    void exportFailures()
    {
        QFETCH(QString, target);
        QFETCH(QStringList, codes);
        QFETCH(bool, folderStored);
        QVERIFY(seed(5) > 0);
        openPage();
        if (!target.isEmpty())
            m_prompts->chooseNext(m_company->filePath(target));
        if (target == "taken.xlsx") // a folder of that name: it exists and cannot be removed as a file
            QVERIFY(QDir().mkpath(m_company->filePath(target)));
        clickButton("btnExportExcel");
        QCOMPARE(m_prompts->codes(), codes);
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM fileUrlTable WHERE fieldName = 'exportExcelUrl'"),
                 QString(folderStored ? "1" : "0"));
        QVERIFY(target.isEmpty() || !QFileInfo(m_company->filePath(target)).isFile());
        QVERIFY(!m_page->findChild<QWidget *>("progressBar")->isVisible());
    }
};

LUMO_TEST_MAIN(TestOverviewHolderList)
#include "tst_web_overview_holderlist.moc"
