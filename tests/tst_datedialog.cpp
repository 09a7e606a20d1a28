// The register date dialog and its nullable date edit: what the field shows for each value,
// what OK, Cancel and the close button return, and a Shanghai s1 register imported from the
// data-management page, which asks for its date through the dialog.
#include "fixtures/companydb.h"
#include "fixtures/registerfixtures.h"
#include "testutil/testutil.h"

#include "DBSrc/dbholderdatamanage.h"
#include "app/dialogrunner.h"
#include "common/AppConfig.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "framer/qdateeditex.h"
#include "forms/datamanage/holderdatamanage.h"
#include "popForm/setanalyzedatepopform.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Checks the nullable date edit alone, then the dialog built around it, then an import that opens
// this dialog. The edit has two separate states, whether it is null and which date it holds, and
// it keeps the held date while it shows nothing; the tests therefore compare isNull(), the shown
// text and date() one by one. Dialog buttons are pressed by object name. In the import test a
// ScopedDialogRunner callback plays the user, so it has to be installed before importSingle() is
// called.
QString lineText(QDateEditEx &edit)
{
    return edit.findChild<QLineEdit *>("qt_spinbox_lineedit")->text();
}

void click(QDialog &dialog, const char *button)
{
    // click() emits the button's signal before it returns, which lets callers read the dialog's
    // result on the next line.
    dialog.findChild<QToolButton *>(button)->click();
}

} // namespace

class TestDateDialog : public QObject
{
    Q_OBJECT
    QTemporaryDir *m_dir = nullptr;
    AppConfig m_config;

private slots:
    void initTestCase()
    {
        g_appConfig = &m_config;
        setMessageCatalogPath(testutil::stageDir() + "/msg.ini");
    }

    // Each step sets a value; the field shows the date or nothing, and an invalid value keeps
    // the date held before.
    void nullableEdit_data()
    {
        QTest::addColumn<QList<QDate>>("steps"); // a null QDate = invalid value
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("null");
        QTest::addColumn<QDate>("held");
        const QDate d(2019, 6, 30);
        QTest::newRow("valid") << QList<QDate>{d} << "2019-06-30" << false << d;
        // 2000-01-01 is the date a Qt date edit holds before any is set; the invalid value leaves
        // it there.
        QTest::newRow("invalid") << QList<QDate>{QDate()} << "" << true << QDate(2000, 1, 1);
        QTest::newRow("invalid after valid keeps the value") << QList<QDate>{d, QDate()} << "" << true << d;
        // The held date is already d when the third step sets it again, so the edit has to leave
        // the null state although its date does not change.
        QTest::newRow("same value again after invalid") << QList<QDate>{d, QDate(), d} << "2019-06-30" << false << d;
    }
    void nullableEdit()
    {
        QFETCH(QList<QDate>, steps);
        QFETCH(QString, shown);
        QFETCH(bool, null);
        QFETCH(QDate, held);
        QDateEditEx edit;
        edit.setDisplayFormat("yyyy-MM-dd");
        edit.show();
        for (const QDate &date : steps)
            edit.setDate(date);
        // Paints the field before it is read, so a paint that altered the text or the null state
        // would show up below.
        edit.repaint();
        QCOMPARE(edit.isNull(), null);
        QCOMPARE(edit.shownText(), shown);
        QCOMPARE(lineText(edit), shown);
        QCOMPARE(edit.date(), held);
    }

    // An empty field takes today's date on a digit; Backspace over the whole text empties it.
    void typingAndBackspace()
    {
        QDateEditEx edit;
        edit.setDisplayFormat("yyyy-MM-dd");
        edit.clearDate();
        edit.show();
        // Tab is no digit and must leave the field null; the digit after it then starts from an
        // empty field.
        QTest::keyClick(&edit, Qt::Key_Tab);
        QVERIFY(edit.isNull());
        QTest::keyClick(&edit, Qt::Key_2);
        QVERIFY(!edit.isNull());
        // fromString() gives an invalid date for partial text, so the single digit must have
        // produced a complete date. Which date it is stays unchecked.
        QVERIFY(QDate::fromString(edit.shownText(), "yyyy-MM-dd").isValid());
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QVERIFY(edit.isNull());
        QCOMPARE(lineText(edit), QString());
    }

    // Opening the calendar of an empty field shows today's date.
    void calendarFillsToday()
    {
        QDateEditEx edit;
        edit.setDisplayFormat("yyyy-MM-dd");
        edit.setCalendarPopup(true);
        // The fixed size makes the click position known: 103 wide and 32 high puts it at (97, 16),
        // on the drop-down button at the right edge.
        edit.resize(103, 32);
        edit.clearDate();
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(edit.width() - 6, edit.height() / 2));
        QVERIFY(!edit.isNull());
        QCOMPARE(edit.shownText(), QDate::currentDate().toString("yyyy-MM-dd"));
    }

    void dialog_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("returned");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("date confirmed") << "2019-06-30" << "pBtnOk" << "2019-06-30" << 1 << "2019-06-30" << QStringList();
        QTest::newRow("empty refused") << "" << "pBtnOk" << "" << 0 << "" << QStringList{"I0047"};
        // Without dashes the text is not taken as a date: the field stays empty and OK is refused,
        // yet getAnalyzeDate() still returns "20190630" as it was passed in.
        QTest::newRow("no dashes shows empty") << "20190630" << "pBtnOk" << "" << 0 << "20190630" << QStringList{"I0047"};
        // Cancel returns the date passed in, just as OK does in the first row, so only the result
        // tells the two apart.
        QTest::newRow("cancel") << "2019-06-30" << "pBtnCancel" << "2019-06-30" << 0 << "2019-06-30" << QStringList();
        QTest::newRow("close") << "2019-06-30" << "btnClose" << "2019-06-30" << 0 << "2019-06-30" << QStringList();
    }
    void dialog()
    {
        QFETCH(QString, date);
        QFETCH(QString, button);
        QFETCH(QString, shown);
        QFETCH(int, result);
        QFETCH(QString, returned);
        QFETCH(QStringList, codes);
        ScriptedPromptHandler prompts;
        setAnalyzeDatePopForm dialog(date, "s160000020170630.dbf");
        // show() returns at once, where exec() would block the test in the dialog's own event
        // loop.
        dialog.show();
        QCOMPARE(dialog.dateEdit()->shownText(), shown);
        QCOMPARE(dialog.findChild<QLabel *>("lblShowFileName")->text(), QString("s160000020170630.dbf"));
        click(dialog, button.toLatin1().constData());
        // 0 stands both for a rejected dialog and for one that is still open after a refused OK;
        // the visibility check that follows separates them.
        QCOMPARE(dialog.result(), result);
        QCOMPARE(dialog.isVisible(), !codes.isEmpty()); // a refused OK keeps the dialog open
        QCOMPARE(dialog.getAnalyzeDate(), returned);
        QCOMPARE(prompts.codes(), codes);
        if (!codes.isEmpty()) {
            QCOMPARE(dialog.dateEdit()->styleSheet(), QSS_DATE_EDIT_ERROR);
            QCOMPARE(prompts.messages.first().okText, QString("确  定"));
        }
    }

    // An s1 register carries no date: the page asks through the dialog, with the date of the
    // file name (none for a plain s1 name); the register is stored under the date confirmed,
    // and a cancelled dialog stores nothing and says nothing.
    void s1RegisterFromThePage_data()
    {
        QTest::addColumn<QString>("typed"); // empty: cancel
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("stored");
        // The date entered differs from the 20170630 in the file name, so the stored date can only
        // have come from the dialog.
        QTest::newRow("date entered") << "2018-12-28" << int(RegisterImportFlow::Written) << QStringList{"2018-12-28"};
        QTest::newRow("cancelled") << "" << int(RegisterImportFlow::Declined) << QStringList();
    }
    void s1RegisterFromThePage()
    {
        QFETCH(QString, typed);
        QFETCH(int, code);
        QFETCH(QStringList, stored);
        m_config = AppConfig();
        m_config.belongsPlate = "04";
        m_config.shareStructure = "0";
        m_config.currentStockCode = m_config.aShareCode = "600000";
        QTemporaryDir dir;
        QVERIFY(!fixtures::createCompanyDatabase(dir.path()).isEmpty());
        const QString file = dir.filePath("s160000020170630.dbf");
        QVERIFY(fixtures::writeDbfRegister(file, "S1"));

        holderDataManage page("04");
        page.importFlow().importer.setBaseDir(testutil::stageDir());
        page.importFlow().loadContext();
        QString offered;
        QString offeredFile;
        // The callback's return value stands for the outcome of the dialog. It writes to offered
        // and offeredFile by reference, so both are declared before the runner and outlive it.
        ScopedDialogRunner runner([&](QDialog &d) {
            // Some other dialog is rejected and leaves offeredFile empty, which makes the file
            // name comparison below fail.
            auto *dialog = qobject_cast<setAnalyzeDatePopForm *>(&d);
            if (!dialog)
                return int(QDialog::Rejected);
            offered = dialog->getAnalyzeDate();
            offeredFile = dialog->findChild<QLabel *>("lblShowFileName")->text();
            if (typed.isEmpty()) {
                click(*dialog, "pBtnCancel");
            } else {
                dialog->dateEdit()->setDate(QDate::fromString(typed, "yyyy-MM-dd"));
                click(*dialog, "pBtnOk");
            }
            // The result was set by the button just clicked: accepted after OK with a valid date,
            // rejected after Cancel.
            return dialog->result();
        });
        ScriptedPromptHandler prompts;
        // Taken after the page is built and its context loaded, so that only changes made by the
        // import count as differences.
        const QString before = fixtures::dumpDatabase(g_workDb);
        QCOMPARE(page.importFlow().importSingle(file), code);
        // offered also starts out empty, so this check alone would pass if no dialog had opened;
        // the file name on the next line proves that one did.
        QCOMPARE(offered, QString());
        QCOMPARE(offeredFile, QString("s160000020170630.dbf"));
        QStringList dates;
        QSqlQuery q(g_workDb);
        // DISTINCT reduces the register's holder rows to one entry per date, which is what the
        // expected list contains.
        QVERIFY(q.exec("SELECT DISTINCT currentAnalyzeDate FROM holdingDetailTable"));
        while (q.next())
            dates << q.value(0).toString();
        QCOMPARE(dates, stored);
        if (stored.isEmpty()) {
            QVERIFY(prompts.messages.isEmpty());
            // Lines naming importDbfOrZipUrl are cut from both dumps, so that entry may change
            // even when the dialog is cancelled; everything else has to be identical.
            QCOMPARE(fixtures::dumpDatabase(g_workDb).remove(QRegularExpression("[^\n]*importDbfOrZipUrl[^\n]*\n?")),
                     QString(before).remove(QRegularExpression("[^\n]*importDbfOrZipUrl[^\n]*\n?")));
        } else {
            QCOMPARE(page.totalRows(), 1);
        }
        // Closes the database while its folder still exists; dir removes the folder when the
        // function returns.
        fixtures::closeCompanyDatabase();
    }
};

LUMO_TEST_MAIN(TestDateDialog)
#include "tst_datedialog.moc"
