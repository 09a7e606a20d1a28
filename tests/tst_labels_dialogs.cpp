// The behaviour analysis start dialog and the label editor, offscreen, through their own slots
// and the prompt seam: the start dialog's register checks, its run and the market flags; the
// editor's list, name checks, empty hint, incomplete rows, the label limit, the defaults, the
// question on switching, deleting, saving (with its re-matching and a failed save) and the
// validators of the condition rows. Pictures go to build/test-output/labels/.
#include "fixtures/companydb.h"
#include "fixtures/dbfaults.h"
#include "testutil/testutil.h"

#include "DBSrc/comholderindicatorcompute.h"
#include "DBSrc/dblabeldefine.h"
#include "DBSrc/dbupdatedatabase.h"
#include "app/stylesheet.h"
#include "common/AppConfig.h"
#include "common/Messages.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/labels/labeldefinepopform.h"
#include "forms/labels/lumolabelwidgets.h"
#include "forms/labels/mateholderlabelpopform.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QStandardItemModel>
#include <QSignalSpy>
#include <QValidator>
#include <memory>

// Declared by hand at global scope. Inside the unnamed namespace below, the same line would
// declare a separate internal function, and the call in initTestCase() would find no definition.
void lumoInitResources();

using fixtures::workRun;
using fixtures::workText;

namespace {

const QString kA = QStringLiteral("000001");
const QString kB = QStringLiteral("200001");

// The QVERIFY macros only return from this helper. A failed exposure or save marks the test as
// failed, but the calling test carries on with its next line. The widget stays shown afterwards.
void picture(QWidget *w, const QString &name)
{
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(w->grab().save(QDir(testutil::outputDir(QStringLiteral("labels"))).filePath(name)));
}

// Writes the file entry and the totals row that belong to one register date, but no holdings;
// those come from addHolder(). The second insert is skipped when the first fails, so callers wrap
// the result in QVERIFY.
bool addRegister(const QString &date, const QString &kind, const QString &stock = kA)
{
    return workRun(QStringLiteral("INSERT INTO analyzeFileTable (currentAnalyzeDate, analyzeFileName, stockCode, fileType) VALUES (?, 'f', ?, ?)"),
                   {date, stock, kind})
        && workRun(QStringLiteral("INSERT INTO holdingTotalInfoTable (currentAnalyzeDate, stockCode) VALUES (?, ?)"), {date, stock});
}

// Holder h holds at the given dates.
bool addHolder(int h, const QStringList &dates, const QString &stock = kA)
{
    // h is the holderId and is also part of the certificate, so h = 1 gives C1. The info row is
    // named 股东1 while the detail rows carry 'n', so the two tables agree on certificateId and
    // holderId, not on the name.
    bool ok = workRun(QStringLiteral("INSERT INTO holderInfoTable (certificateId, accountName, holderId) VALUES (?, ?, ?)"),
                      {QStringLiteral("C%1").arg(h), QStringLiteral("股东%1").arg(h), h});
    // One detail row of 100 shares per date. After the first failed insert the && skips the rest,
    // and false is returned.
    for (const QString &d : dates)
        ok = ok && workRun(QStringLiteral("INSERT INTO holdingDetailTable (certificateId, accountName, currentAnalyzeDate, stockCode, "
                                          "totalCount, holderId) VALUES (?, 'n', ?, ?, 100, ?)"),
                           {QStringLiteral("C%1").arg(h), d, stock, h});
    return ok;
}

// Returns -1 for a missing key, which keeps "never written" apart from the real values 0 and 1.
// The codec is set before the first read.
int flag(const char *key)
{
    QSettings settings(getSettingsFilePath(), QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    return settings.value(QLatin1String(key), -1).toInt();
}

// The values reach the settings file at the latest when the local QSettings object is destroyed on
// return.
void setFlags(int a, int b)
{
    QSettings settings(getSettingsFilePath(), QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    settings.setValue(QStringLiteral("HolderLabel/MateFlgForA"), a);
    settings.setValue(QStringLiteral("HolderLabel/MateFlgForB"), b);
}

// Keeps the order of labelEntries(), so comparing the whole list checks the order as well as the
// names. An entry that is new and not yet saved is included.
QStringList entryNames(labelDefinePopForm &f)
{
    QStringList names;
    for (LumoLabelNameButton *e : f.labelEntries())
        names << e->getLabelName();
    return names;
}

// Gives nullptr when no entry has the name. Callers hand the result straight to switchLabelSlot(),
// so the name must be the one the entry shows at that moment, for instance 中期 after a rename and
// not 中期股东.
LumoLabelNameButton *entryNamed(labelDefinePopForm &f, const QString &name)
{
    for (LumoLabelNameButton *e : f.labelEntries())
        if (e->getLabelName() == name)
            return e;
    return nullptr;
}

// A condition row is found by its object name, which has to equal the indicator's column name, and
// by its widget class. The result is nullptr when the indicator has no row or its row is of
// another class. Look the row up again after switching labels or adding a row.
template <typename Row>
Row *row(labelDefinePopForm &f, COM_HolderIndicators indicator)
{
    return f.conditionArea()->findChild<Row *>(indicatorColumnName(indicator));
}

// Gives the conditions as "indicator,compare,data" joined by ';', so the middle label reads
// "5,2,180;5,5,30". The sorted subselect keeps the text independent of insertion order. The inner
// IFNULL matters because || with NULL yields NULL and GROUP_CONCAT would drop that condition; the
// outer one turns "no rows" into an empty string.
QString storedConditions(const QString &code)
{
    return workText(QStringLiteral("SELECT IFNULL(GROUP_CONCAT(c, ';'), '') FROM (SELECT indicatorCode || ',' || compareCode || ',' || "
                                   "IFNULL(conditionData, '') AS c FROM holderLabelConditionsTable WHERE labelCode = ? "
                                   "ORDER BY indicatorCode, compareCode)"),
                    {code});
}

// The stock is fixed to kA, so after a run for kB this gives an empty string. startRun() relies on
// that.
QString holdersWith(const QString &code)
{
    return workText(QStringLiteral("SELECT IFNULL(GROUP_CONCAT(holderId, ','), '') FROM (SELECT holderId FROM holderLabelDetailTable "
                                   "WHERE labelCode = ? AND stockCode = ? ORDER BY holderId)"),
                    {code, kA});
}

// setText() does not emit editingFinished, so the signal is sent by hand, as it would be when the
// user leaves the field. An unknown code makes findData() return -1, which clears the combo box.
void fillRange(LumoLabelIndicatorRange *r, const QString &code, const QString &number)
{
    r->combo1()->setCurrentIndex(r->combo1()->findData(code));
    r->edit1()->setText(number);
    emit r->edit1()->editingFinished();
}

} // namespace

// Qt Test calls init() and cleanup() around every test function and every data row, so each starts
// with a new company, a new prompt script and both flags at 1. The tests call the slots directly,
// then compare three things: the prompts recorded in m_prompts, the state of the widgets and the
// rows in the work database. Most editors are created with new and dismissed through their own
// buttons, because the form deletes itself.
class TestLabelsDialogs : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    // Stands in for the modal prompts. An answer has to be queued with answerNext() before the
    // slot that asks is called, since the slot does not return until it has its answer. codes()
    // and messages grow until clear(), so a test with several steps clears them in between.
    std::unique_ptr<ScriptedPromptHandler> m_prompts;

private slots:
    void initTestCase()
    {
        // The resources must be registered first, because the ":/" path of the style sheet is
        // looked up in them.
        lumoInitResources();
        applyStyleSheet(QStringLiteral(":/qss/qss/zodi.qss"));
    }
    void cleanupTestCase() { qApp->setStyleSheet(QString()); }

    void init()
    {
        fixtures::setLoginState();
        g_appConfig->currentStockCode = kA;
        m_company = std::make_unique<fixtures::ScratchCompany>();
        QVERIFY2(m_company->isOpen(), qPrintable(m_company->error()));
        // Stores the four built-in labels, codes 1001 to 1004. The editor tests count on exactly
        // these four, in this order.
        QVERIFY(dbUpdateDatabase().insertFixedHolderLabels());
        m_prompts = std::make_unique<ScriptedPromptHandler>();
        // The flags live in the settings file and not in the company's database, so a new company
        // does not reset them. Starting at 1 lets a test see that a run has set one to 0.
        setFlags(1, 1);
    }
    // No event loop runs between tests, so objects waiting for deleteLater() are destroyed here by
    // hand. This happens before m_company is reset, so no editor outlives the company it was
    // working on.
    void cleanup()
    {
        m_prompts.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_company.reset();
    }

    // ---- the start dialog ----------------------------------------------------------------

    void startWithoutRegisters()
    {
        // No register exists yet. The flag staying at 1 shows that the refused start did not count
        // as a finished analysis.
        mateHolderLabelPopForm dialog(0, nullptr);
        picture(&dialog, QStringLiteral("start_dialog.png"));
        dialog.on_pBtnOk_clicked();
        QCOMPARE(m_prompts->codes(), QStringList{"I0071"});
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(flag("HolderLabel/MateFlgForA"), 1);
        // Registers listed, but no holding of the stock left to analyse: the same answer, and
        // nothing stored or cleared.
        QVERIFY(addRegister(QStringLiteral("2024-03-31"), QStringLiteral("t1")));
        // Without this the list would still hold the first I0071, and the comparison below would
        // see two codes.
        m_prompts->clear();
        dialog.on_pBtnOk_clicked();
        QCOMPARE(m_prompts->codes(), QStringList{"I0071"});
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(flag("HolderLabel/MateFlgForA"), 1);
    }

    // Each row gives at most two kinds, because startRun() pairs them with two dates by index. The
    // flags start at 1,1 and a successful run sets only the one of its own stock to 0: 0,1 for kA
    // and 1,0 for kB. t1 with t5 starts without a question, whereas t1 with t3, or t5 with NA,
    // asks Q0045 first.
    void startRun_data()
    {
        QTest::addColumn<QString>("stock");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<int>("answer");   // to Q0045; 0 when it is not asked
        QTest::addColumn<bool>("failing"); // an insert fails
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<int>("flagA");
        QTest::addColumn<int>("flagB");
        QTest::newRow("one kind, A view") << kA << QStringList{"t1", "t5"} << 0 << false << QStringList{"I0068"} << 0 << 1;
        QTest::newRow("one kind, B view") << kB << QStringList{"t1", "t1"} << 0 << false << QStringList{"I0068"} << 1 << 0;
        QTest::newRow("mixed kinds, continue") << kA << QStringList{"t1", "t3"} << PROMPT_OK << false << QStringList{"Q0045", "I0068"} << 0 << 1;
        // Cancelling ends the start before anything is stored, so Q0045 is the only prompt and
        // both flags stay at 1.
        QTest::newRow("mixed kinds, cancel") << kA << QStringList{"t1", "t3"} << PROMPT_CANCEL << false << QStringList{"Q0045"} << 1 << 1;
        QTest::newRow("only t5 and NA asks") << kA << QStringList{"t5", "NA"} << PROMPT_OK << false << QStringList{"Q0045", "I0068"} << 0 << 1;
        QTest::newRow("a failing write keeps the flag") << kA << QStringList{"t1", "t1"} << 0 << true << QStringList{"I0038"} << 1 << 1;
    }
    void startRun()
    {
        QFETCH(QString, stock);
        QFETCH(QStringList, kinds);
        QFETCH(int, answer);
        QFETCH(bool, failing);
        QFETCH(QStringList, codes);
        QFETCH(int, flagA);
        QFETCH(int, flagB);
        g_appConfig->currentStockCode = stock;
        const QStringList dates{QStringLiteral("2024-03-31"), QStringLiteral("2024-09-30")};
        for (int i = 0; i < kinds.size(); ++i)
            QVERIFY(addRegister(dates.at(i), kinds.at(i), stock));
        // Holder 1 is present at both dates and holder 2 only at the earlier one. So only holder 1
        // still holds at the latest date, which is what label 1001 asks for.
        QVERIFY(addHolder(1, dates, stock));
        QVERIFY(addHolder(2, {dates.first()}, stock));
        // The trigger aborts every insert into the label assignments, while the indicator table
        // itself stays writable.
        if (failing)
            QVERIFY(workRun(QStringLiteral("CREATE TRIGGER failing BEFORE INSERT ON holderLabelDetailTable BEGIN SELECT RAISE(ABORT, 'x'); END")));
        if (answer)
            m_prompts->answerNext(QStringLiteral("Q0045"), answer);
        mateHolderLabelPopForm dialog(0, nullptr);
        QList<int> progress;
        connect(dialog.progressBar(), &QProgressBar::valueChanged, this, [&progress](int v) { progress << v; });
        dialog.on_pBtnOk_clicked();
        QCOMPARE(m_prompts->codes(), codes);
        // Success is read from the last expected code, so each data row needs at least one code;
        // last() must not be called on an empty list.
        const bool stored = codes.last() == QLatin1String("I0068");
        QCOMPARE(dialog.result(), int(stored ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(flag("HolderLabel/MateFlgForA"), flagA);
        QCOMPARE(flag("HolderLabel/MateFlgForB"), flagB);
        // One row per holder makes 2. The failing row expects 0 although its trigger sits on
        // another table, so indicators and label assignments must be stored together or not at
        // all.
        QCOMPARE(workText(QStringLiteral("SELECT COUNT(*) FROM holderIndicatorDetailTable WHERE stockCode = ?"), {stock}),
                 stored ? QStringLiteral("2") : QStringLiteral("0"));
        if (failing) {
            // A failed analysis says so with the error icon, naming what failed.
            QCOMPARE(m_prompts->messages.last().icon, PromptIcon::Critical);
            QCOMPARE(m_prompts->messages.last().arg1, QStringLiteral("股东标签匹配"));
        }
        if (stored) {
            QCOMPARE(m_prompts->messages.last().arg1, QStringLiteral("股东标签匹配"));
            // valueChanged fires only when the value differs from the previous one, so this list
            // proves that each step from 0 to 6 was reached once and in order.
            QCOMPARE(progress, (QList<int>{0, 1, 2, 3, 4, 5, 6}));
            // For kB the expected text is empty because holdersWith() looks at kA, which shows
            // that the run wrote no assignments to the other stock.
            QCOMPARE(holdersWith(QStringLiteral("1001")), stock == kA ? QStringLiteral("1") : QString());
        }
    }

    void startOpensTheEditor()
    {
        mateHolderLabelPopForm dialog(0, nullptr);
        QSignalSpy asked(&dialog, &mateHolderLabelPopForm::showLabelDefineSignal);
        // Calling by name goes through the meta-object and works whatever the slot's access. A
        // wrong name is not a compile error; it would show up as no signal in the next check.
        QMetaObject::invokeMethod(&dialog, "on_btnSetHolderLabel_clicked");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().first().value<QWidget *>(), &dialog);
        dialog.on_pBtnCancel_clicked();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(m_prompts->messages.isEmpty());
    }

    // ---- the label editor ----------------------------------------------------------------

    // The title counts register dates, whatever number of files each date has.
    void editorTitleCountsRegisterDates_data()
    {
        QTest::addColumn<QStringList>("files"); // "date kind stock"
        QTest::addColumn<int>("dates");
        QTest::newRow("one file per date") << QStringList{"2024-03-31 t1 A", "2024-06-30 t1 A"} << 2;
        QTest::newRow("ordinary and credit file per date")
            << QStringList{"2024-03-31 t1 A", "2024-03-31 t5 A", "2024-06-30 t1 A", "2024-06-30 t5 A"} << 2;
        QTest::newRow("the other stock's dates left out")
            << QStringList{"2024-03-31 t1 A", "2024-03-31 t5 A", "2024-09-30 t1 B"} << 1;
    }
    void editorTitleCountsRegisterDates()
    {
        QFETCH(QStringList, files);
        QFETCH(int, dates);
        for (const QString &file : files) {
            // "2024-03-31 t5 A" becomes the date, the file t5.dbf of kind t5, and kA.
            // addRegister() does not fit here: it would give both files of a date the name 'f' and
            // insert the totals row for that date twice.
            const QStringList f = file.split(' ');
            QVERIFY(workRun(QStringLiteral("INSERT INTO analyzeFileTable (currentAnalyzeDate, analyzeFileName, stockCode, "
                                           "fileType) VALUES (?, ?, ?, ?)"),
                            {f.at(0), f.at(1) + ".dbf", f.at(2) == "A" ? kA : kB, f.at(1)}));
        }
        // This editor lives on the stack, so the test presses none of its buttons. A closing
        // editor deletes itself, which restoringADefault() checks.
        labelDefinePopForm editor(1);
        QCOMPARE(editor.titleLabel()->text(), QStringLiteral("    标签定义（目前共导入股东名册%1期）").arg(dates));
    }

    void editorOpensOnTheFirstLabel()
    {
        QVERIFY(addRegister(QStringLiteral("2024-03-31"), QStringLiteral("t1")));
        QVERIFY(addRegister(QStringLiteral("2024-06-30"), QStringLiteral("t1")));
        auto *f = new labelDefinePopForm(1);
        QCOMPARE(entryNames(*f), (QStringList{"现期持有", "长期股东", "中期股东", "短期股东"}));
        QCOMPARE(f->titleLabel()->text(), QStringLiteral("    标签定义（目前共导入股东名册2期）"));
        QVERIFY(f->labelEntries().first()->isSelected());
        // isHidden() is asked because the form has not been shown yet, and isVisible() would be
        // false for every child. A built-in label offers no delete button; theEleventhLabel()
        // checks the opposite for a user's label.
        QVERIFY(f->labelEntries().first()->deleteButton()->isHidden());
        QCOMPARE(f->nameEdit()->text(), QStringLiteral("现期持有"));
        QVERIFY(!f->defaultButton()->isHidden());
        auto *yesNo = row<LumoLabelIndicatorExist>(*f, zq_Last_holdYN);
        QVERIFY(yesNo);
        QCOMPARE(yesNo->getIndicatorValues(), QStringList{"1"});
        // The button of an indicator that already has a row is disabled, so the same indicator
        // cannot be added to a label twice.
        QVERIFY(!f->indicatorButton(zq_Last_holdYN)->isEnabled());
        // The middle label opens with the greater comparison first.
        f->switchLabelSlot(entryNamed(*f, QStringLiteral("中期股东")));
        auto *days = row<LumoLabelIndicatorRange>(*f, zq_DZQ_LongestDays);
        QVERIFY(days);
        // The values come in pairs of comparison code and number: 5 with 30 is "more than 30", 2
        // with 180 is "at most 180". In the database the same label sorts as "5,2,180;5,5,30", so
        // the row itself puts the greater comparison first.
        QCOMPARE(days->getIndicatorValues(), (QStringList{"5", "30", "2", "180"}));
        QVERIFY(days->secondPartShown());
        QVERIFY(m_prompts->messages.isEmpty());
        picture(f, QStringLiteral("editor_builtin.png"));
        f->on_tBtnCancel_clicked(); // nothing changed: no question
        QVERIFY(m_prompts->messages.isEmpty());
    }

    // "keep" leaves the condition rows as they are. Three spaces count as a blank name, so the
    // name is trimmed before it is checked. A label without rows brings up the hint and no prompt,
    // which is why its list of codes is empty.
    void editorChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("rows"); // "empty": no rows; "blank": an incomplete numeric row
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("arg");
        QTest::addColumn<bool>("hint");
        QTest::newRow("blank name") << "   " << "keep" << QStringList{"E0006"} << "标签名称" << false;
        QTest::newRow("name of another label") << "长期股东" << "keep" << QStringList{"E0086"} << "标签名称" << false;
        QTest::newRow("no rows: the hint") << "现期持有" << "empty" << QStringList{} << "" << true;
        QTest::newRow("an incomplete row") << "现期持有" << "blank" << QStringList{"E0006"} << "添加指标" << false;
    }
    void editorChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, rows);
        QFETCH(QStringList, codes);
        QFETCH(QString, arg);
        QFETCH(bool, hint);
        auto *f = new labelDefinePopForm(1);
        f->nameEdit()->setText(name);
        // The first label has this single row, so deleting it leaves the condition area empty.
        if (rows == QLatin1String("empty"))
            QMetaObject::invokeMethod(row<LumoLabelIndicatorExist>(*f, zq_Last_holdYN), "on_pBtnDelete_clicked");
        if (rows == QLatin1String("blank"))
            QMetaObject::invokeMethod(f, "on_pBtnCYNum_clicked");
        // Taken just before OK. The equal dump afterwards shows that a refused save changed
        // nothing in the database.
        const QString before = fixtures::dumpDatabase(g_workDb);
        f->on_tBtnOk_clicked();
        QCOMPARE(m_prompts->codes(), codes);
        if (!arg.isEmpty())
            QCOMPARE(m_prompts->messages.first().arg1, arg);
        // isVisibleTo() tells whether the widget would be seen if the form were shown, so it works
        // on a form that is still hidden. The hint and the condition area replace each other.
        QCOMPARE(f->hintLabel()->isVisibleTo(f), hint);
        QCOMPARE(f->conditionArea()->isVisibleTo(f), !hint);
        QCOMPARE(fixtures::dumpDatabase(g_workDb), before);
        if (hint)
            picture(f, QStringLiteral("editor_empty_hint.png"));
        // The form still holds unsaved edits, so closing asks. Cancel here means discard, and the
        // editor goes without saving.
        m_prompts->answerNext(QStringLiteral("Q0017"), PROMPT_CANCEL);
        f->on_tBtnClose_clicked();
    }

    void newLabelIsSavedAndMatched()
    {
        // Holder 1 holds at both dates (longest cycle 183 days), holder 2 at the first only.
        const QStringList dates{QStringLiteral("2024-03-31"), QStringLiteral("2024-09-30")};
        for (const QString &d : dates)
            QVERIFY(addRegister(d, QStringLiteral("t1")));
        QVERIFY(addHolder(1, dates));
        QVERIFY(addHolder(2, {dates.first()}));
        // Has to run before the label is saved: saving only matches labels against the indicators
        // already stored, and without them no holder would be assigned.
        QVERIFY(comHolderIndicatorCompute(0, nullptr, nullptr).doCompute());
        auto *f = new labelDefinePopForm(1);
        QSignalSpy saved(f, &labelDefinePopForm::saveLabelSignal);
        f->newLabelSlot();
        LumoLabelNameButton *entry = f->currentEntry();
        QCOMPARE(entry->getLabelName(), QStringLiteral("自定义标签"));
        // The entry shows a placeholder name while the name field is empty. An empty code marks
        // the label as not yet stored.
        QVERIFY(entry->getLabelCode().isEmpty());
        QVERIFY(f->nameEdit()->text().isEmpty());
        QVERIFY(f->defaultButton()->isHidden());
        // Leaving the unnamed label is refused.
        f->newLabelSlot();
        QCOMPARE(m_prompts->codes(), QStringList{"E0006"});
        m_prompts->clear();
        // Saved under the entry's own name, the entry still learns its code.
        f->nameEdit()->setText(QStringLiteral("  自定义标签 "));
        QMetaObject::invokeMethod(f, "on_pBtnCTDayMax_clicked");
        // Code 4 is "at least", so the condition reads "longest cycle of 100 days or more". Holder
        // 1 with 183 days matches, holder 2 with a single date does not.
        fillRange(row<LumoLabelIndicatorRange>(*f, zq_DZQ_LongestDays), QStringLiteral("4"), QStringLiteral("100"));
        picture(f, QStringLiteral("editor_new_label.png"));
        f->on_tBtnOk_clicked();
        QCOMPARE(m_prompts->codes(), QStringList{"I0037"});
        QCOMPARE(m_prompts->messages.first().arg1, QStringLiteral("标签保存"));
        QCOMPARE(saved.size(), 1);
        const QString code = entry->getLabelCode();
        // A user's label gets a 17-character code, unlike the 4-character built-in ones. The same
        // code must show up in the entry, in the form and in the table.
        QCOMPARE(code.size(), 17);
        QCOMPARE(f->currentCode(), code);
        QCOMPARE(workText(QStringLiteral("SELECT labelName FROM holderLabelMT WHERE labelCode = ?"), {code}), QStringLiteral("自定义标签"));
        QCOMPARE(storedConditions(code), QStringLiteral("5,4,100"));
        QCOMPARE(holdersWith(code), QStringLiteral("1"));
        // Deleting it removes the entry, the definition and the assignments.
        m_prompts->clear();
        // The answer must be queued first, because deleteLabelSlot() asks Q0044 before it removes
        // anything. entry is not used again after that call.
        m_prompts->answerNext(QStringLiteral("Q0044"), PROMPT_OK);
        f->deleteLabelSlot(entry);
        QCOMPARE(entryNames(*f), (QStringList{"现期持有", "长期股东", "中期股东", "短期股东"}));
        QCOMPARE(f->currentEntry(), f->labelEntries().first());
        QCOMPARE(workText(QStringLiteral("SELECT COUNT(*) FROM holderLabelMT WHERE labelCode = ?"), {code}), QStringLiteral("0"));
        QCOMPARE(holdersWith(code), QString());
        f->on_tBtnCancel_clicked();
    }

    // A refused statement says "标签保存失败，请稍后重试。"; a full disk names itself instead.
    void failedSaveKeepsTheEdits_data()
    {
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("a statement refused") << false;
        QTest::newRow("disk full") << true;
    }
    void failedSaveKeepsTheEdits()
    {
        QFETCH(bool, diskFull);
        if (!diskFull)
            QVERIFY(workRun(QStringLiteral("CREATE TRIGGER failing BEFORE INSERT ON holderLabelConditionsTable BEGIN SELECT RAISE(ABORT, 'x'); END")));
        auto *f = new labelDefinePopForm(1);
        QSignalSpy saved(f, &labelDefinePopForm::saveLabelSignal);
        f->switchLabelSlot(entryNamed(*f, QStringLiteral("长期股东")));
        // Changes the bound of label 1002 from 180 to 365 in the form only. The dump on the next
        // line therefore still holds 180.
        fillRange(row<LumoLabelIndicatorRange>(*f, zq_DZQ_LongestDays), QStringLiteral("5"), QStringLiteral("365"));
        const QString before = fixtures::dumpDatabase(g_workDb);
        {
            // The fault object exists only inside this block. Its userText() is needed while it
            // lives, and the dump and queries further down run after it has gone.
            std::unique_ptr<fixtures::DatabaseFault> fault;
            if (diskFull)
                fault = std::make_unique<fixtures::DatabaseFault>(
                    dbfailure::Kind::DiskFull, QStringList{"holderLabelConditionsTable", "holderLabelMT"});
            QVERIFY(!fault || fault->ready());
            f->on_tBtnOk_clicked();
            if (fault)
                QCOMPARE(m_prompts->messages.first().text,
                         getMessageText("I0067", QStringLiteral("标签保存")) + QLatin1Char('\n') + fault->userText());
        }
        QCOMPARE(m_prompts->codes(), QStringList{diskFull ? "I0067" : "I0038"});
        QCOMPARE(m_prompts->messages.first().arg1, QStringLiteral("标签保存"));
        QCOMPARE(m_prompts->messages.first().icon, PromptIcon::Critical);
        // No signal on failure, so listeners are not told of a label that was not stored.
        QCOMPARE(saved.size(), 0);
        QCOMPARE(fixtures::dumpDatabase(g_workDb), before);
        // The old condition is still there, so whatever the save had already done to the label
        // before the failing insert was undone.
        QCOMPARE(storedConditions(QStringLiteral("1002")), QStringLiteral("5,5,180"));
        // The edits are still unsaved: closing asks.
        m_prompts->clear();
        m_prompts->answerNext(QStringLiteral("Q0017"), PROMPT_CANCEL);
        f->on_tBtnClose_clicked();
        QCOMPARE(m_prompts->codes(), QStringList{"Q0017"});
    }

    // In this question OK saves the edits and Cancel drops them; neither one keeps the user on the
    // old label.
    void switchingAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("stored");
        QTest::newRow("save") << PROMPT_OK << "短期";
        QTest::newRow("discard") << PROMPT_CANCEL << "短期股东";
    }
    void switchingAsks()
    {
        QFETCH(int, answer);
        QFETCH(QString, stored);
        auto *f = new labelDefinePopForm(1);
        f->switchLabelSlot(entryNamed(*f, QStringLiteral("短期股东")));
        f->nameEdit()->setText(QStringLiteral("短期"));
        m_prompts->answerNext(QStringLiteral("Q0017"), answer);
        f->switchLabelSlot(f->labelEntries().first());
        // Only the first prompt is compared, because saving may add a message of its own after the
        // question.
        QCOMPARE(m_prompts->codes().first(), QStringLiteral("Q0017"));
        QCOMPARE(m_prompts->messages.first().arg1, QStringLiteral("指标"));
        QCOMPARE(workText(QStringLiteral("SELECT labelName FROM holderLabelMT WHERE labelCode = '1004'")), stored);
        // The list entry must agree with the database in both cases: the new name after saving,
        // the old one after discarding.
        QCOMPARE(f->labelEntries().at(3)->getLabelName(), stored);
        QCOMPARE(f->currentEntry(), f->labelEntries().first());
        f->on_tBtnCancel_clicked();
    }

    // A label that was never stored has nothing to fall back to, so discarding removes its entry
    // from the list and leaves the four stored labels.
    void unsavedNewLabelGoesWhenDiscarded()
    {
        auto *f = new labelDefinePopForm(1);
        f->newLabelSlot();
        f->nameEdit()->setText(QStringLiteral("临时"));
        QMetaObject::invokeMethod(f, "on_pBtnCYLast_clicked");
        m_prompts->answerNext(QStringLiteral("Q0017"), PROMPT_CANCEL);
        f->switchLabelSlot(f->labelEntries().first());
        QCOMPARE(entryNames(*f), (QStringList{"现期持有", "长期股东", "中期股东", "短期股东"}));
        QCOMPARE(workText(QStringLiteral("SELECT COUNT(*) FROM holderLabelMT")), QStringLiteral("4"));
        f->on_tBtnCancel_clicked();
    }

    void theEleventhLabel()
    {
        // Four built-in labels and six of the user's make 10, which is the limit. newLabelSlot()
        // then refuses with E0087 and adds no entry.
        for (int i = 0; i < 6; ++i)
            QVERIFY(workRun(QStringLiteral("INSERT INTO holderLabelMT (labelCode, labelName, labelFixFlg) VALUES (?, ?, 0)"),
                            {QStringLiteral("2026010100000000%1").arg(i), QStringLiteral("用户%1").arg(i)}));
        auto *f = new labelDefinePopForm(1);
        QCOMPARE(f->labelEntries().size(), 10);
        f->newLabelSlot();
        QCOMPARE(m_prompts->codes(), QStringList{"E0087"});
        QCOMPARE(m_prompts->messages.first().arg1, QStringLiteral("标签定义"));
        QCOMPARE(m_prompts->messages.first().arg2, QStringLiteral("10"));
        QCOMPARE(f->labelEntries().size(), 10);
        QVERIFY(!f->labelEntries().last()->deleteButton()->isHidden());
        f->on_tBtnCancel_clicked();
    }

    void restoringADefault()
    {
        // Stores the built-in label 1003 with another name and no conditions. This has to happen
        // before the editor is created, so that its list already shows 中期.
        QVERIFY(dbLabelDefine::saveLabelIndicatorInfos(QStringLiteral("1003"), QStringLiteral("中期"), QStringLiteral("1"), {}));
        auto *f = new labelDefinePopForm(2);
        f->switchLabelSlot(entryNamed(*f, QStringLiteral("中期")));
        QMetaObject::invokeMethod(f->defaultButton(), "click");
        QCOMPARE(f->nameEdit()->text(), QStringLiteral("中期股东"));
        auto *days = row<LumoLabelIndicatorRange>(*f, zq_DZQ_LongestDays);
        QVERIFY(days);
        QCOMPARE(days->getIndicatorValues(), (QStringList{"5", "30", "2", "180"}));
        QCOMPARE(storedConditions(QStringLiteral("1003")), QString()); // nothing stored yet
        picture(f, QStringLiteral("editor_default.png"));
        // Opened from the analysis: "返回分析" after the save closes the editor.
        m_prompts->answerNext(QStringLiteral("I0037"), PROMPT_OK);
        // A QPointer turns null when its object is destroyed, so the check at the end can tell
        // that the form is gone without touching freed memory.
        QPointer<labelDefinePopForm> guard(f);
        f->on_tBtnOk_clicked();
        QCOMPARE(m_prompts->messages.first().okText, QStringLiteral("返回分析"));
        QCOMPARE(storedConditions(QStringLiteral("1003")), QStringLiteral("5,2,180;5,5,30"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard.isNull());
    }

    // A count is whole, without sign or leading zero. The coefficient takes four digits before the
    // point but not five, and the range fails at three decimals.
    void rowValidators_data()
    {
        QTest::addColumn<int>("indicator");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("count 0") << int(zq_Appear_Num) << "0" << true;
        QTest::newRow("count 125") << int(zq_Appear_Num) << "125" << true;
        QTest::newRow("count 01") << int(zq_Appear_Num) << "01" << false;
        QTest::newRow("count minus") << int(zq_Appear_Num) << "-1" << false;
        QTest::newRow("shares with a point") << int(bd_DZQ_Fs) << "1.5" << false;
        QTest::newRow("coefficient 1234.56") << int(bd_DZQ_Coeff) << "1234.56" << true;
        QTest::newRow("coefficient 12345") << int(bd_DZQ_Coeff) << "12345" << false;
        QTest::newRow("range 0.5") << int(bd_DZQ_Range) << "0.5" << true;
        QTest::newRow("range three decimals") << int(bd_DZQ_Range) << "1.234" << false;
    }
    void rowValidators()
    {
        QFETCH(int, indicator);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QMap<QString, QString> options{{"0", ""}, {"1", "小于"}, {"2", "小于等于"}, {"3", "等于"}, {"4", "大于等于"}, {"5", "大于"}};
        LumoLabelIndicatorRange r(COM_HolderIndicators(indicator), options, {});
        int pos = 0;
        QString t = text;
        // validate() takes both arguments by reference and may change them, hence the local
        // copies. Only Acceptable counts; text that is merely Intermediate is treated as refused.
        QCOMPARE(r.edit1()->validator()->validate(t, pos) == QValidator::Acceptable, accepted);
        // Checked in both directions: the range row has the percent marker and the other
        // indicators must not have it.
        QCOMPARE(r.findChild<QWidget *>(QStringLiteral("percentMarker")) != nullptr, indicator == int(bd_DZQ_Range));
    }

    // Choosing one bound leaves only the opposite direction open in the other combo box. After "at
    // most" (2) only codes 4 and 5 stay enabled, giving 00011; after "at least" (4) only 1 and 2
    // do, giving 11000. "Equal" (3) allows no partner at all.
    void rangeRowPairing_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("enabled"); // items 1..5 of the other combo
        QTest::newRow("blank") << "0" << "11111";
        QTest::newRow("upper bound") << "2" << "00011";
        QTest::newRow("equal") << "3" << "00000";
        QTest::newRow("lower bound") << "4" << "11000";
    }
    void rangeRowPairing()
    {
        QFETCH(QString, first);
        QFETCH(QString, enabled);
        // QMap sorts by key, so with one-digit codes the position in the combo box equals the
        // code. The loop over items 1 to 5 depends on this.
        QMap<QString, QString> options{{"0", ""}, {"1", "小于"}, {"2", "小于等于"}, {"3", "等于"}, {"4", "大于等于"}, {"5", "大于"}};
        LumoLabelIndicatorRange r(zq_DZQ_LongestDays, options, {});
        QSignalSpy changed(&r, &LumoLabelIndicatorRange::indicatorChangedSignal);
        r.combo1()->setCurrentIndex(r.combo1()->findData(first));
        QString flags;
        for (int i = 1; i <= 5; ++i)
            flags += qobject_cast<QStandardItemModel *>(r.combo2()->model())->item(i)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(flags, enabled);
        // A partial row yields nothing; one bound with its number yields the pair.
        QVERIFY(r.getIndicatorValues().isEmpty());
        r.edit1()->setText(QStringLiteral("30"));
        // A number without a comparison still yields nothing. With "2" chosen and 30 typed, the
        // row gives {"2", "30"}.
        const QStringList pair = first == QLatin1String("0") ? QStringList() : QStringList{first, QStringLiteral("30")};
        QCOMPARE(r.getIndicatorValues(), pair);
        // Opening the second part makes the row incomplete again: until that part is filled in,
        // even the finished first bound is held back.
        QMetaObject::invokeMethod(&r, "on_pBtnAdd_clicked");
        QVERIFY(r.getIndicatorValues().isEmpty());
        QVERIFY(!changed.isEmpty());
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in this .cpp and not in a
// header.
LUMO_TEST_MAIN(TestLabelsDialogs)
#include "tst_labels_dialogs.moc"
