// The behaviour analysis from the main window under a real display: the title bar's indicator
// opens the start dialog, "马上分析" computes and matches the seeded registers, the hint goes
// out, and the overview's holder list shows the label names; the menu's label editor opens
// over the main window. Pictures of the dialogs and of the window go to
// build/test-output/labels/.
#include "fixtures/companydb.h"
#include "fixtures/registerimport.h"
#include "testutil/pagetest.h"
#include "testutil/testutil.h"

#include "DBSrc/dbupdatedatabase.h"
#include "app/dialogrunner.h"
#include "app/mainwindow.h"
#include "app/settingmenu.h"
#include "app/stylesheet.h"
#include "common/AppConfig.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/builtinpages.h"
#include "forms/labels/labeldefinepopform.h"
#include "forms/labels/lumolabelwidgets.h"
#include "forms/labels/mateholderlabelpopform.h"
#include "framer/ftitlebar.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

const QString kStock = QStringLiteral("000001");
const QString kOld = QStringLiteral("2026-03-31"), kNew = QStringLiteral("2026-06-30");

// QVERIFY expands to a bare return, which would not compile inside the dialog lambdas below
// because they return int, so the check lives in this void function. A failure is still recorded
// against the running test, but it leaves only this helper.
void save(QWidget *w, const QString &name)
{
    QVERIFY(testutil::saveScreenshot(w, QStringLiteral("labels"), name));
}

// Opens the settings file afresh on each call, so it sees what the program last wrote. The default
// of -1 keeps a missing key apart from a stored 0.
int flagA()
{
    QSettings settings(getSettingsFilePath(), QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    return settings.value(QStringLiteral("HolderLabel/MateFlgForA"), -1).toInt();
}

// The label cell of the holder list row whose name cell shows `name`.
QString labelsShown(QTableWidget *table, const QString &name)
{
    // Columns are found by header text, so the lookup survives reordering. A repeated name header
    // keeps its first match. A column that stays at -1 makes item() return null, and the search
    // ends in the "<no row>" marker.
    int nameColumn = -1, labelColumn = -1;
    for (int c = 0; c < table->columnCount(); ++c) {
        const QString header = table->horizontalHeaderItem(c) ? table->horizontalHeaderItem(c)->text() : QString();
        if (header == QStringLiteral("股东名称") && nameColumn < 0)
            nameColumn = c;
        if (header == QStringLiteral("股东特征标签"))
            labelColumn = c;
    }
    for (int r = 0; r < table->rowCount(); ++r) {
        const QTableWidgetItem *item = table->item(r, nameColumn);
        const QWidget *cell = table->cellWidget(r, nameColumn);
        // A name may be drawn by a cell widget instead of an item; reading its "text" property
        // avoids depending on the widget's class.
        const QString text = item ? item->text() : cell ? cell->property("text").toString() : QString();
        // A substring match tolerates extra text around the name, and the first matching row that
        // has a label item wins.
        if (text.contains(name) && table->item(r, labelColumn))
            return table->item(r, labelColumn)->text();
    }
    return QStringLiteral("<no row>");
}

} // namespace

class TestWebLabels : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // These settings are static and shared by every MainWindow, so they are made before the
        // test opens one. The URL opener is replaced by a stub that reports success without
        // opening anything.
        testutil::applyProgramLook(false);
        registerBuiltInPages();
        MainWindow::setStartDelay(-1);
        MainWindow::setStartupRequestsEnabled(false);
        MainWindow::setUrlOpener([](const QUrl &) { return true; });
    }

    // Runs as one sequence, since each stage needs the state left by the last: seed the database
    // and flag, open the window, analyse through the title bar, then read the labels back and open
    // the editor.
    void analysisFromTheTitleBar()
    {
        QString error;
        QVERIFY2(!fixtures::createCompanyDatabase(m_dir.path(), &error).isEmpty(), qPrintable(error));
        fixtures::setLoginState();
        g_appConfig->currentStockCode = kStock;
        g_appConfig->shareStructure = QStringLiteral("0");
        // A loopback address keeps cloud requests on this machine.
        g_appConfig->cloudApiUrl = QStringLiteral("http://127.0.0.1:9/");
        QVERIFY(dbUpdateDatabase().insertFixedHolderLabels());
        // 长期 holds at both dates (91 days: 中期股东), 新进 only at the newer one (短期股东),
        // 退出 only at the older one.
        QVERIFY(fixtures::seedRegister(kStock, kOld, {fixtures::holderRow(QStringLiteral("长期"), "5000"),
                                                      fixtures::holderRow(QStringLiteral("退出"), "3000")},
                                       "100000"));
        QVERIFY(fixtures::seedRegister(kStock, kNew, {fixtures::holderRow(QStringLiteral("长期"), "6000"),
                                                      fixtures::holderRow(QStringLiteral("新进"), "2000")},
                                       "100000"));
        {
            // The inner scope destroys the QSettings object, which writes the value to disk before
            // the window opens. Starting from 1 makes the later check for 0 prove that the
            // analysis changed the flag.
            QSettings settings(getSettingsFilePath(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("HolderLabel/MateFlgForA"), 1);
        }
        ScriptedPromptHandler prompts;
        MainWindow *w = nullptr;
        QVERIFY(testutil::openMainWindow(QSize(1400, 900), &w));
        QWidget *button = w->titleBar()->mateLabelButton();
        QVERIFY(button->isVisible());
        // The holder list section of the overview.
        auto *listButton = w->tabs()->widget(0)->findChild<QAbstractButton *>(QStringLiteral("btnHolderDetail"));
        QVERIFY(listButton);
        QTest::mouseClick(listButton, Qt::LeftButton);
        QTableWidget *table = nullptr;
        // The lambda assigns the outer pointer on each poll, so the table found here is the one
        // used in all later checks.
        QVERIFY(testutil::waitFor([&] {
            table = w->tabs()->widget(0)->findChild<QTableWidget *>(QStringLiteral("twHolderList"));
            return table != nullptr;
        }));
        QVERIFY(table);
        // Only the two holders of the newer register are listed; 退出 appears in the older one
        // alone.
        QVERIFY(testutil::waitFor([&] { return table->rowCount() == 2; }));
        QVERIFY(!labelsShown(table, QStringLiteral("长期")).contains(QStringLiteral("现期持有")));

        int opened = 0;
        {
            ScopedDialogRunner run([&](QDialog &d) {
                // Counted before the type check, so an unexpected dialog is rejected yet still
                // breaks the comparison with 1.
                ++opened;
                auto *start = qobject_cast<mateHolderLabelPopForm *>(&d);
                if (!start)
                    return int(QDialog::Rejected);
                d.show();
                (void)QTest::qWaitForWindowExposed(&d);
                save(&d, QStringLiteral("start_from_titlebar.png"));
                start->on_pBtnOk_clicked();
                return d.result();
            });
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QCOMPARE(opened, 1);
        QCOMPARE(prompts.codes(), QStringList{"I0068"});
        QCOMPARE(flagA(), 0);
        // Polls because the list may refresh after the dialog has closed; once this label is
        // there, the remaining ones are read without waiting.
        QVERIFY(testutil::waitFor([&] { return labelsShown(table, QStringLiteral("长期")).contains(QStringLiteral("中期股东")); }));
        QVERIFY(labelsShown(table, QStringLiteral("长期")).contains(QStringLiteral("现期持有")));
        QVERIFY(labelsShown(table, QStringLiteral("新进")).contains(QStringLiteral("短期股东")));
        QTest::qWait(50);
        save(w, QStringLiteral("mainwindow_labels.png"));

        // The menu's editor opens over the main window with the stored labels.
        prompts.clear();
        QStringList names;
        {
            ScopedDialogRunner run([&](QDialog &d) {
                auto *editor = qobject_cast<labelDefinePopForm *>(&d);
                if (!editor)
                    return int(QDialog::Rejected);
                // Names are copied out while the dialog is alive, and compared after the runner
                // has gone.
                for (LumoLabelNameButton *e : editor->labelEntries())
                    names << e->getLabelName();
                d.show();
                (void)QTest::qWaitForWindowExposed(&d);
                save(&d, QStringLiteral("editor_from_menu.png"));
                editor->on_tBtnCancel_clicked();
                return int(QDialog::Rejected);
            });
            w->settingsMenu()->actionMap().value(QStringLiteral("label"))->trigger();
        }
        // The comparison also fixes the order of the labels. The extra parentheses stop the
        // preprocessor from splitting the braced list at its commas.
        QCOMPARE(names, (QStringList{"现期持有", "长期股东", "中期股东", "短期股东"}));
        QVERIFY(prompts.messages.isEmpty());
        // The window goes first, then objects still queued by deleteLater, and the database closes
        // only after both.
        delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fixtures::closeCompanyDatabase();
    }
};

LUMO_TEST_MAIN(TestWebLabels)
#include "tst_web_labels.moc"
