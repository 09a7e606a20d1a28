// The A+B holder-analysis report off screen: the options dialog (dates, checks, remembered
// choices, captions) and whole exports through the A+B overview's flow (checks, dialog,
// builder, progress, save, replace, messages) read back from the written .docx; a template
// lacking an item; one export at a time.
#include "fixtures/abreportfixtures.h"
#include "fixtures/companydb.h"
#include "fixtures/docxcontent.h"
#include "fixtures/reportdocs.h"
#include "testutil/layoutchecks.h"
#include "testutil/testutil.h"

#include "app/dialogrunner.h"
#include "common/AppConfig.h"
#include "common/LongWork.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "forms/report/abreportexportflow.h"
#include "forms/report/exportwordabreport.h"
#include "forms/report/exportwordsettingfromabpopform.h"
#include "platform/docx/DocxTemplateBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <memory>

// Declared at global scope on purpose: inside the unnamed namespace below, the same line would
// name a different function with internal linkage, and the call in initTestCase would not link.
void lumoInitResources();

namespace {

// The newest of the three dates the dialog lists, so a dialog opened with it compares with
// 2020-03-31 by default. The exports pass it as the page's date.
const QString kNow = QStringLiteral("2020-06-30");

// Writes the template under the name the builder looks for. init calls it without bytes for the
// complete template; exportFailures passes altered bytes to make the builder fail.
bool installTemplate(const QByteArray &bytes = QByteArray())
{
    return fixtures::installReportTemplate(exportWordForABCommonReport::templateFileName, bytes);
}

// Only produces the altered bytes. Nothing changes for an export until they are handed to
// installTemplate.
QByteArray templateWithout(const QString &item)
{
    return fixtures::reportTemplateWithout(QStringLiteral("exportWordTemplateAB.txt"), item);
}

// T appears in no parameter, so each call has to spell out the widget type.
template <typename T>
T *child(QWidget &dialog, const char *name)
{
    return fixtures::dialogChild<T>(dialog, name);
}

} // namespace

// Each test, and each data row, starts from a fresh company, no remembered choices, a complete
// template, an empty prompt script and its own output folder, so rows can run alone or in any
// order. Dialog tests build the options dialog directly; export tests go through exportWith, which
// runs the flow to its end before returning. Answers to prompts therefore have to be queued before
// the action that raises them, and the recorded codes, messages and file dialogs are checked
// afterwards.
class TestABReport : public QObject
{
    Q_OBJECT
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    // Holds both sides of the conversation: answers queued with answerNext and chooseNext, and the
    // record of what was asked. It is replaced for each row, so codes() and messages never carry
    // over from an earlier one.
    std::unique_ptr<ScriptedPromptHandler> m_prompts;
    // Its destructor deletes the folder with the reports in it; a file worth looking at after the
    // run has to be copied out first, as exportWholeReport does.
    std::unique_ptr<QTemporaryDir> m_out;

    // Runs one export from the overview's checks to its closing message, with target as the answer
    // to the save dialog. The caller queues the answer to I0037 first when it expects success.
    // prepare may change the options dialog's choices; bar and button may be null. The dates in
    // the report are those of the dialog, which prepare can move away from kNow.
    wordreportflow::Result exportWith(const QString &target, QProgressBar *bar, QToolButton *button,
                                      std::function<void(QDialog &)> prepare = {})
    {
        m_prompts->chooseNext(target);
        // Stands in for the user at the options dialog and stays in force only until this function
        // returns, so a later test gets no dialog run by accident.
        ScopedDialogRunner runner(fixtures::reportExportRunner(prepare));
        wordreportflow::Request request;
        request.currentDate = kNow;
        request.button = button;
        request.progressBar = bar;
        return wordreportflow::runAB(request);
    }

private slots:
    void initTestCase()
    {
        lumoInitResources();
        // Takes out the pauses between the bar's steps. It is set once for the whole run, and
        // exportPaintsWhileItReads depends on it: turns of the event loop during such pauses would
        // blur its count.
        wordreportflow::setProgressWaitMs(0);
    }
    void init()
    {
        QString error;
        QVERIFY2(fixtures::openABReportCompany(m_company, &error), qPrintable(error));
        // Without this, the choices stored by one test would be the starting state of the next:
        // dialogSettingsRoundTrip leaves range 2 and several parts off, while other tests expect
        // every part checked. The result is ignored because the file need not exist.
        QFile::remove(exportWordSettingFromABPopForm::settingsFilePath());
        QVERIFY(installTemplate());
        m_prompts.reset(new ScriptedPromptHandler);
        m_out.reset(new QTemporaryDir);
    }
    void cleanup()
    {
        // Qt Test calls this after each data row even when the row failed, so a failed check does
        // not leave its company or prompt handler to the next one.
        m_prompts.reset();
        m_company.reset();
        m_out.reset();
    }

    // ---- dialog ----

    void dialogDates_data()
    {
        // The list runs from newest to oldest: 2020-06-30, 2020-03-31, 2019-12-31. The compare
        // date is the entry after the current one and stays on the last entry when there is none
        // after it. For example, index 1 gives compare index 2, and index 2 gives 2 again. A page
        // date that is not listed falls back to index 0, and so to compare index 1.
        QTest::addColumn<QString>("pageDate");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("compare");
        QTest::newRow("newest date") << "2020-06-30" << "2020-06-30" << "2020-03-31";
        QTest::newRow("middle date: the next one to compare") << "2020-03-31" << "2020-03-31" << "2019-12-31";
        QTest::newRow("last date: both the same") << "2019-12-31" << "2019-12-31" << "2019-12-31";
        QTest::newRow("date not in the list: the newest") << "2018-01-01" << "2020-06-30" << "2020-03-31";
    }
    void dialogDates()
    {
        QFETCH(QString, pageDate);
        QFETCH(QString, current);
        QFETCH(QString, compare);
        // The second argument is a date outside the list, yet the expected compare dates all come
        // from the list: it must not disturb the default.
        exportWordSettingFromABPopForm dialog(pageDate, QStringLiteral("1999-01-01"));
        QCOMPARE(child<QComboBox>(dialog, "cbxCurrentDate")->count(), 3);
        QCOMPARE(child<QComboBox>(dialog, "cbxCurrentDate")->currentText(), current);
        QCOMPARE(child<QComboBox>(dialog, "cbxCompareDate")->currentText(), compare);
        QCOMPARE(dialog.getCurrentDate(), current);
        QCOMPARE(dialog.getCompareDate(), compare);
        // The getter has to follow the box, not the default worked out in the constructor.
        child<QComboBox>(dialog, "cbxCompareDate")->setCurrentIndex(2);
        QCOMPARE(dialog.getCompareDate(), QStringLiteral("2019-12-31"));
    }

    void dialogExportChecks_data()
    {
        // The rows separate the conditions. Dates that are equal or reversed stop at I0063. Q0033
        // needs both range 200 (index 0) and dates on either side of 2018-07-02: index 1 with the
        // same dates passes, and so does index 0 with two dates after that day.
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("compare");
        QTest::addColumn<int>("rangeIndex");
        QTest::addColumn<bool>("noPart");
        QTest::addColumn<QString>("code"); // the message that keeps the dialog open; empty: the save dialog
        QTest::newRow("equal dates") << "2020-03-31" << "2020-03-31" << 1 << false << "I0063";
        QTest::newRow("reversed dates") << "2019-12-31" << "2020-06-30" << 1 << false << "I0063";
        QTest::newRow("range 200 across 2018-07-02") << "2019-12-31" << "2018-06-30" << 0 << false << "Q0033";
        QTest::newRow("range 100 across 2018-07-02") << "2019-12-31" << "2018-06-30" << 1 << false << "";
        QTest::newRow("no part chosen") << "2020-06-30" << "2020-03-31" << 1 << true << "E0052";
        QTest::newRow("all fine: the save dialog") << "2020-06-30" << "2020-03-31" << 0 << false << "";
    }
    void dialogExportChecks()
    {
        QFETCH(QString, current);
        QFETCH(QString, compare);
        QFETCH(int, rangeIndex);
        QFETCH(bool, noPart);
        QFETCH(QString, code);
        // Adds a fourth date, the only one before 2018-07-02. It has to be in the table before the
        // dialog is built, as setCurrentText on a non-editable box selects an existing entry and
        // does nothing for a text it lacks.
        QVERIFY(fixtures::workRun("INSERT INTO analyzeFileTable (currentAnalyzeDate, stockCode, syncAnalyzeDate) "
                                  "VALUES ('2018-06-30', '000001', '2018-06-30')"));
        exportWordSettingFromABPopForm dialog(kNow, QString());
        child<QComboBox>(dialog, "cbxCurrentDate")->setCurrentText(current);
        child<QComboBox>(dialog, "cbxCompareDate")->setCurrentText(compare);
        child<QComboBox>(dialog, "cbxShowRange")->setCurrentIndex(rangeIndex);
        if (noPart)
            child<QCheckBox>(dialog, "checkBoxAll")->click(); // all checked -> none
        // Q0033 is a question, not a plain refusal, so it needs an answer; cancelling it is what
        // keeps the dialog open here.
        if (code == QLatin1String("Q0033"))
            m_prompts->answerNext(QStringLiteral("Q0033"), PROMPT_CANCEL);
        if (code.isEmpty())
            m_prompts->chooseNext(QString()); // the save dialog cancelled: the dialog stays
        // Calls the slot by name, so it need not be public. In the same thread the call is direct:
        // when it returns, the checks, messages and save dialog are over and can be examined.
        QMetaObject::invokeMethod(&dialog, "on_tBtnExport_clicked");
        // Rejected is also the value of a dialog that has not finished, so this shows that nothing
        // accepted it.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // A refused choice must stop before a file name is asked for; an accepted one asks exactly
        // once.
        QCOMPARE(m_prompts->fileDialogs.size(), code.isEmpty() ? 1 : 0);
        if (!code.isEmpty()) {
            QCOMPARE(m_prompts->codes(), QStringList{code});
        } else {
            // The proposed name carries the dialog's two dates, with or without the 【AB股合并】
            // prefix. The leading slash in both patterns makes them match the whole file name, so
            // any other prefix fails.
            QVERIFY(m_prompts->fileDialogs.first().dir.endsWith(
                QStringLiteral("/【AB股合并】%1期  VS  %2期 股东分析报告.docx").arg(current, compare))
                    || m_prompts->fileDialogs.first().dir.endsWith(
                        QStringLiteral("/%1期  VS  %2期 股东分析报告.docx").arg(current, compare)));
            QVERIFY(!m_prompts->fileDialogs.first().dir.contains(QLatin1Char('\\')));
            QCOMPARE(m_prompts->fileDialogs.first().filter, QStringLiteral("Word 文档(*.docx)"));
        }
    }

    // Every remembered choice comes back in the next dialog.
    // The dialog in the program's look: the filled blue and the plain white button, the
    // pop-up's close picture, the check box pictures of each state, the shared font.
    void dialogLooks_data()
    {
        // Has to come first: it supplies the columns, and QTest needs these before a row can be
        // added. The four rows after it are the date labels and boxes.
        fixtures::addOptionsDialogLookRows();
        QTest::newRow("本期") << "lblSelectDateFrom" << testutil::SharedLook::Text;
        QTest::newRow("current date box") << "cbxCurrentDate" << testutil::SharedLook::Text;
        QTest::newRow("对比期") << "lblSelectDateTo" << testutil::SharedLook::Text;
        QTest::newRow("compare date box") << "cbxCompareDate" << testutil::SharedLook::Text;
    }
    void dialogLooks()
    {
        exportWordSettingFromABPopForm dialog(kNow, QString());
        LUMO_VERIFY_LAYOUT(fixtures::optionsDialogLook(dialog, QStringLiteral("abreport")));
    }

    // Changes one thing of each kind (a range, a count, a single part, a whole chapter), then
    // checks the stored file and a second dialog separately, so that a failure tells writing from
    // reading.
    void dialogSettingsRoundTrip()
    {
        {
            exportWordSettingFromABPopForm dialog(kNow, QString());
            child<QComboBox>(dialog, "cbxShowRange")->setCurrentIndex(2);
            child<QComboBox>(dialog, "cbxShowCount")->setCurrentIndex(3);
            child<QCheckBox>(dialog, "checkBox_1_5")->click();
            child<QCheckBox>(dialog, "checkBox_2")->click(); // chapter two off
            child<QCheckBox>(dialog, "checkBox_4_4")->click();
            // The save dialog is cancelled, so the choices have to be stored without any report
            // being written.
            m_prompts->chooseNext(QString());
            QMetaObject::invokeMethod(&dialog, "on_tBtnExport_clicked");
        }
        QSettings file(exportWordSettingFromABPopForm::settingsFilePath(), QSettings::IniFormat);
        // The count matters for the checks below: a missing key would also read as 0 or false and
        // pass for an unchecked part.
        QCOMPARE(file.allKeys().size(), 23);
        // SELECT holds the check state as Qt numbers it: 0 unchecked, 1 partly, 2 checked. With
        // 1_5 off, chapter one is partly checked and stores 1; chapter two, switched off as a
        // whole, stores 0; the box for everything stores 1.
        QCOMPARE(file.value("ALL/SELECT").toInt(), 1);
        // The position in the box is stored, not the number of holders: 2 stands for the first 50.
        // Reordering the entries would change the meaning of files already written.
        QCOMPARE(file.value("ALL/RANGE").toInt(), 2);
        QCOMPARE(file.value("CHANGE/CHANGE_RANGE").toInt(), 3);
        QCOMPARE(file.value("OVERALL/SELECT").toInt(), 1);
        QCOMPARE(file.value("STRUCTURE/SELECT").toInt(), 0);
        QCOMPARE(file.value("OVERALL/HOLDING_AVG_INFO").toBool(), false);
        QCOMPARE(file.value("IMPORTANT/QFII").toBool(), false);
        exportWordSettingFromABPopForm again(kNow, QString());
        QCOMPARE(child<QComboBox>(again, "cbxShowRange")->currentIndex(), 2);
        QCOMPARE(child<QComboBox>(again, "cbxShowCount")->currentIndex(), 3);
        // The parent boxes must come back in their third state too, not just as on or off.
        QCOMPARE(child<QCheckBox>(again, "checkBoxAll")->checkState(), Qt::PartiallyChecked);
        QCOMPARE(child<QCheckBox>(again, "checkBox_1")->checkState(), Qt::PartiallyChecked);
        QCOMPARE(child<QCheckBox>(again, "checkBox_2")->checkState(), Qt::Unchecked);
        QVERIFY(!child<QCheckBox>(again, "checkBox_1_5")->isChecked());
        QVERIFY(!child<QCheckBox>(again, "checkBox_2_1")->isChecked());
        QVERIFY(child<QCheckBox>(again, "checkBox_4_3")->isChecked());
        QVERIFY(!child<QCheckBox>(again, "checkBox_4_4")->isChecked());
        // The range is remembered; so are its captions.
        QCOMPARE(child<QCheckBox>(again, "checkBox_2_1")->text(), QStringLiteral("前50名股东构成情况"));
    }

    void dialogRangeCaptions_data()
    {
        // Index 2, the first 50, is missing here because dialogSettingsRoundTrip checks its
        // caption.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("n");
        QTest::newRow("前200") << 0 << "200";
        QTest::newRow("前100") << 1 << "100";
        QTest::newRow("前30") << 3 << "30";
    }
    void dialogRangeCaptions()
    {
        QFETCH(int, index);
        QFETCH(QString, n);
        exportWordSettingFromABPopForm dialog(kNow, QString());
        child<QComboBox>(dialog, "cbxShowRange")->setCurrentIndex(index);
        QCOMPARE(child<QCheckBox>(dialog, "checkBox_2_1")->text(), QStringLiteral("前%1名股东构成情况").arg(n));
        QCOMPARE(child<QCheckBox>(dialog, "checkBox_2_2")->text(), QStringLiteral("前%1名股东持股分布").arg(n));
        QCOMPARE(child<QCheckBox>(dialog, "checkBox_3")->text(), QStringLiteral("前%1名股东持股变化情况").arg(n));
        // The third returned value is the number of holders as text, such as "200" for index 0,
        // and not the index that the settings file keeps.
        QCOMPARE(dialog.getReturnValue().value(2), n);
    }

    // ---- whole exports ----

    void exportWholeReport()
    {
        const QString target = m_out->filePath(QStringLiteral("ab.docx"));
        // I0037 closes a successful export. Its answer is queued now because exportWith returns
        // only after the message has been dealt with.
        m_prompts->answerNext(QStringLiteral("I0037"), PROMPT_CANCEL);
        QProgressBar bar;
        QToolButton button;
        QList<int> values;
        // Records each value the bar takes, so that the order of the steps can be checked after
        // the export.
        connect(&bar, &QProgressBar::valueChanged, [&values](int v) { values << v; });
        QCOMPARE(exportWith(target, &bar, &button), wordreportflow::Result::Written);
        QCOMPARE(bar.maximum(), 23);
        QCOMPARE(values.last(), 23);
        // 1, then one step ahead, then the builder's 20 steps (held at 22), then 23.
        QCOMPARE(values.mid(0, 3), (QList<int>{1, 2, 3}));
        // The last value is left out of the maximum: 23 may appear only at the very end, and the
        // builder must not reach it early. The checks above have already shown that the list is
        // not empty.
        QVERIFY(*std::max_element(values.begin(), values.end() - 1) <= 22);
        QVERIFY(bar.isHidden());
        // A QWidget starts out hidden and the test never shows this one, so the check holds only
        // if the flow shows the button when it ends.
        QVERIFY(!button.isHidden());
        QCOMPARE(m_prompts->codes().last(), QStringLiteral("I0037"));
        QVERIFY(m_prompts->messages.last().text.contains(QStringLiteral("未匹配机构股东数：2")));
        // Besides the target, no .docx with a name starting with 2 may stay in the temp folder.
        // exportFailures asks the same of a failed export.
        QVERIFY(QDir(getTempFolderPath()).entryList({QStringLiteral("2*.docx")}, QDir::Files).isEmpty());

        const testutil::DocxContent doc = testutil::readDocx(target);
        QVERIFY2(doc.ok, qPrintable(doc.error));
        // What the test leaves to look at: this run's file.
        fixtures::keepForLooking(target, QStringLiteral("abreport"), QStringLiteral("whole.docx"));
        const QString text = doc.allText();
        QVERIFY(doc.header.contains(QStringLiteral("示例股份有限公司")));
        QCOMPARE(doc.paragraphs.value(0), QStringLiteral("2020年06月30日"));
        QCOMPARE(doc.paragraphs.value(1), QStringLiteral("对比期：2020年03月31日"));
        // Headings numbered in order and listed in the contents, each keeping with what
        // follows; the change overview refers to chapter three.
        QVERIFY2(doc.misnumberedHeadings().isEmpty(), qPrintable(doc.misnumberedHeadings().join('\n')));
        QVERIFY(doc.headings.contains(QStringLiteral("2:（五）集中度情况")));
        QCOMPARE(doc.contents, doc.headingTexts());
        QVERIFY2(doc.headingsNotKept.isEmpty(), qPrintable(doc.headingsNotKept.join('\n')));
        // Read together with the count of pictures at the end: both are 3, so there is no picture
        // without its frame.
        QCOMPARE(doc.framedPictures, 3);
        QVERIFY(text.contains(QStringLiteral("    股份变动数量前10名的股东情况如下（全部变动见本第三章）：")));
        // Every percentage with the four decimals this report writes.
        QVERIFY2(doc.percentagesWithout(4).isEmpty(), qPrintable(doc.percentagesWithout(4).join(' ')));
        QVERIFY(text.contains(QStringLiteral("温馨提示：")));
        QVERIFY(text.contains(QStringLiteral("    B股（2020-05-10），以上日期公司实施送股，系统已自动剔除该因素对股份变动的影响！")));
        QVERIFY(text.contains(QStringLiteral("    截止至2020年06月30日，公司总股本为200,000股，公司股东总户数17户，")));
        const QStringList rows = fixtures::docxTableRows(doc);
        // The pattern is anchored at both ends and lets only the last column, the change, be
        // negative. It fixes the format; the exact figures follow below.
        QVERIFY2(!rows.filter(QRegularExpression(QStringLiteral("^机构持股比例\\|\\d+\\.\\d{4}%\\|\\d+\\.\\d{4}%\\|-?\\d+\\.\\d{4}%$"))).isEmpty(),
                 qPrintable(rows.join('\n')));
        // Share changes come from the factor-adjusted A+B change (the B register of 2020-03-31 is empty).
        QVERIFY(rows.contains(QStringLiteral("总股本（股）|200,000|50,000|150,000")));
        // The ratios are 90,000 / 200,000 = 45% now and 30,000 / 50,000 = 60% before, so the
        // change is -15 points although the holding itself grew by 60,000 shares.
        QVERIFY(rows.contains(QStringLiteral("机构持股比例|45.0000%|60.0000%|-15.0000%")));
        QVERIFY(text.contains(QStringLiteral("    机构股东持有90,000股，持股比例为45.0000%，较对比期增加60,000股。")));
        // 1-5: each change is that of the combined averages beside it (apart, the A and B
        // changes differ in sign: all A -9,524 and B +33,333, persons A -15,000 and B +25,000).
        for (const QString &row : {QStringLiteral("总户均持股（股）|11,765|16,667|-4,902"),
                                   QStringLiteral("机构户均持股（股）|30,000|15,000|15,000"),
                                   QStringLiteral("自然人户均持股（股）|7,857|20,000|-12,143")})
            QVERIFY2(rows.contains(row), qPrintable(row + QStringLiteral(" not in\n") + rows.join('\n')));
        // The averages above follow from the holder counts: 200,000 / 17 = 11,765 against 50,000 /
        // 3 = 16,667, a change of -4,902. The 17 are 3 institutions with 90,000 shares and 14
        // persons with 110,000; the earlier 3 are 2 with 30,000 and 1 with 20,000. In sentences
        // the sign becomes a word: -4,902 is written 减少4,902股.
        QVERIFY(text.contains(QStringLiteral("    截止至2020年06月30日，公司股东总体户均持股11,765股，较对比期减少4,902股。")));
        QVERIFY(text.contains(QStringLiteral("    其中，机构股东户均持股30,000股，较对比期增加15,000股；"
                                             "自然人股东户均持股7,857股，较对比期减少12,143股。")));
        // 1-6: 甲 grew by 700 (B bonus counted), 乙 reduced by 100, 丙 entered, 持有人12 left.
        QVERIFY(rows.contains(QStringLiteral("甲|1|800|100|700|增持")) || rows.filter(QStringLiteral("甲|")).join(' ').contains(QStringLiteral("|700|增持")));
        // A holder who left has no current number or ratio, shown as "--", and the whole earlier
        // holding counts as the reduction: 5,000 gives -5,000.
        QVERIFY(!rows.filter(QStringLiteral("持有人12|--|--|5,000|-5,000|退出")).isEmpty());
        // 4-2 social security funds (乙 and 丙): the total row.
        QVERIFY2(!rows.filter(QRegularExpression(QStringLiteral("^合计\\|1,500\\|0\\.7500%\\|900\\|600\\|"))).isEmpty(),
                 qPrintable(rows.join('\n')));
        // 1,500 of 200,000 shares is 0.7500%, the figure in the total row as well.
        QVERIFY(text.contains(QStringLiteral("    本期社保基金合计持有1,500股，持股比例为0.7500%；")));
        QVERIFY(text.contains(QStringLiteral("    本期无QFII和RQFII持股变化情况。")));
        // A floating-point division by zero would end up in the text as one of these words.
        QVERIFY(!text.contains(QStringLiteral("inf")) && !text.contains(QStringLiteral("nan")));
        QCOMPARE(doc.pictures, 3);
    }

    void exportPaintsWhileItReads_data()
    {
        QTest::addColumn<int>("rangeIndex");
        // The first and the last entry of the range box, so the widest and the narrowest report
        // are both measured.
        QTest::newRow("前200") << 0;
        QTest::newRow("前30") << 3;
    }
    // The report reads in many statements, each of which takes a fraction of a second at a large
    // company: the window is painted between them, not only at the bar's steps (here without their
    // pauses, so the turns of the event loop during the report are the reads' own).
    void exportPaintsWhileItReads()
    {
        QFETCH(int, rangeIndex);
        const QString target = m_out->filePath(QStringLiteral("painted.docx"));
        m_prompts->answerNext(QStringLiteral("I0037"), PROMPT_CANCEL);
        QProgressBar bar;
        int steps = 0, turns = 0;
        connect(&bar, &QProgressBar::valueChanged, [&steps] { ++steps; });
        QTimer tick;
        // A timer with interval 0 fires whenever the event loop gets a turn, which makes it a
        // counter of those turns.
        tick.setInterval(0);
        connect(&tick, &QTimer::timeout, [&turns] {
            // Turns taken while the options dialog or a message is open do not count, only those
            // during the long work.
            if (longwork::running())
                ++turns;
        });
        tick.start();
        QCOMPARE(exportWith(target, &bar, nullptr,
                            [rangeIndex](QDialog &dialog) {
                                child<QComboBox>(dialog, "cbxShowRange")->setCurrentIndex(rangeIndex);
                            }),
                 wordreportflow::Result::Written);
        tick.stop();
        qInfo("%d turns of the event loop during the report, %d steps of its bar", turns, steps);
        QCOMPARE(m_prompts->codes().last(), QStringLiteral("I0037"));
        // If events were handled only at the bar's steps, turns would grow with steps alone. The
        // factor of 2 asks for clearly more: with 23 steps, at least 47 turns.
        QVERIFY2(turns > 2 * steps, qPrintable(QStringLiteral("%1 turns, %2 steps").arg(turns).arg(steps)));
    }

    // The closing note counts unmatched institution holders for the dialog's dates, not the
    // page's: 2020-03-31 against 2019-12-31 has one (丙), the page's dates two.
    void unmatchedNoteUsesDialogDates()
    {
        const QString target = m_out->filePath(QStringLiteral("older.docx"));
        m_prompts->answerNext(QStringLiteral("I0037"), PROMPT_CANCEL);
        QCOMPARE(exportWith(target, nullptr, nullptr,
                            [](QDialog &dialog) {
                                // The page's own check would refuse 2020-03-31 with E0033, as
                                // pageChecks shows. The export gets here because the page stands
                                // on kNow and the older dates are chosen in the dialog.
                                child<QComboBox>(dialog, "cbxCurrentDate")->setCurrentText(QStringLiteral("2020-03-31"));
                                child<QComboBox>(dialog, "cbxCompareDate")->setCurrentText(QStringLiteral("2019-12-31"));
                            }),
                 wordreportflow::Result::Written);
        QVERIFY(m_prompts->messages.last().text.contains(QStringLiteral("未匹配机构股东数：1")));
        const testutil::DocxContent doc = testutil::readDocx(target);
        const QString text = doc.allText();
        QCOMPARE(doc.paragraphs.value(0), QStringLiteral("2020年03月31日"));
        // 2019-12-31 has no total shares: its ratios show "--" in cells, "0.0000" in sentences,
        // never inf or nan.
        const QStringList rows = fixtures::docxTableRows(doc);
        // 900 shares are 1.8000% of the 50,000 of 2020-03-31. The same 900 on the earlier date
        // have no total to be divided by, so only that ratio becomes "--" and the share count
        // stays.
        QVERIFY2(rows.contains(QStringLiteral("控股股东|900|900|1.8000%|--")), qPrintable(rows.join('\n')));
        QVERIFY(rows.contains(QStringLiteral("机构持股比例|--|--|--")));
        QVERIFY(!text.contains(QStringLiteral("inf")) && !text.contains(QStringLiteral("nan")));
    }

    void exportFailures_data()
    {
        QTest::addColumn<QString>("missingItem"); // empty: no template at all
        QTest::newRow("template lacks d30") << "d30";
        QTest::newRow("template lacks a table row item") << "e21t";
        QTest::newRow("no template") << "";
    }
    void exportFailures()
    {
        QFETCH(QString, missingItem);
        const QString target = m_out->filePath(QStringLiteral("keep.docx"));
        {
            // Puts an older report where the export is to save. The block closes the file before
            // the export starts, so no open handle gets in the way.
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("earlier report");
        }
        // init has just installed the complete template, so this row has to remove it; the others
        // overwrite it with one that lacks the item.
        if (missingItem.isEmpty())
            QVERIFY(QFile::remove(getTempFolderPath() + exportWordForABCommonReport::templateFileName));
        else
            QVERIFY(installTemplate(templateWithout(missingItem)));
        QProgressBar bar;
        QToolButton button;
        // No answer to I0037 is queued: a failed export must end with E0060 and not get as far as
        // the message of success.
        QCOMPARE(exportWith(target, &bar, &button), wordreportflow::Result::Failed);
        QCOMPARE(m_prompts->codes().last(), QStringLiteral("E0060"));
        QVERIFY(bar.isHidden());
        QVERIFY(!button.isHidden());
        QVERIFY(QDir(getTempFolderPath()).entryList({QStringLiteral("2*.docx")}, QDir::Files).isEmpty());
        QFile old(target);
        QVERIFY(old.open(QIODevice::ReadOnly));
        // The earlier report must survive byte for byte, so a failing export may not empty or
        // replace the target before the new document is complete.
        QCOMPARE(old.readAll(), QByteArray("earlier report"));
        QVERIFY(installTemplate());
    }

    void pageChecks_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("code");
        // 2019-12-31 has holdings but no totals, so the oldest A+B date is 2020-03-31.
        QTest::newRow("oldest date") << "2020-03-31" << "E0033";
        QTest::newRow("no earlier date with holdings") << "2019-12-31" << "E0034";
    }
    void pageChecks()
    {
        QFETCH(QString, date);
        QFETCH(QString, code);
        // Both dates have to be refused before the options dialog opens. qFatal ends the program
        // and never returns, which is why the lambda needs no return value.
        ScopedDialogRunner runner([](QDialog &) -> int { qFatal("no dialog expected"); });
        wordreportflow::Request request;
        request.currentDate = date;
        // A refusal by the page's checks counts as Cancelled; Failed is the result when the
        // builder cannot finish, as in exportFailures.
        QCOMPARE(wordreportflow::runAB(request), wordreportflow::Result::Cancelled);
        QCOMPARE(m_prompts->codes(), QStringList{code});
    }

    // While an export runs, a second one starts nothing and asks nothing, and a window's close
    // request waits for the end of the export.
    void oneExportAtATime()
    {
        const QString target = m_out->filePath(QStringLiteral("once.docx"));
        m_prompts->answerNext(QStringLiteral("I0037"), PROMPT_CANCEL);
        QWidget window;
        window.show();
        QProgressBar bar;
        // Both starting values make the test fail if the handler below never runs: -1 is not the
        // expected result, and closedDuring would still be true.
        int nested = -1;
        bool closedDuring = true;
        connect(&bar, &QProgressBar::valueChanged, [&](int v) {
            // Value 5 lies well inside the export, between the first steps and the hold at 22. The
            // test on nested lets the body run only once.
            if (v != 5 || nested != -1)
                return;
            wordreportflow::Request again;
            again.currentDate = kNow;
            // This call comes from within the running export, through the bar's signal, as a click
            // handled during the report would. It has to return at once.
            nested = int(wordreportflow::runAB(again));
            window.close();
            closedDuring = !window.isVisible();
        });
        const int codesBefore = m_prompts->codes().size();
        QCOMPARE(exportWith(target, &bar, nullptr), wordreportflow::Result::Written);
        QCOMPARE(nested, int(wordreportflow::Result::Cancelled));
        QVERIFY(!closedDuring);
        // Nothing closes the window again after the export, so it can be gone only because the
        // earlier request was kept and carried out at the end.
        QVERIFY(!window.isVisible());
        // The single code is the outer export's closing message; anything asked by the nested call
        // would appear here as well.
        QCOMPARE(m_prompts->codes().mid(codesBefore), QStringList{QStringLiteral("I0037")});
        // The running state has to be cleared at the end, or every later export would be turned
        // away like the nested one.
        QVERIFY(!wordreportflow::exportRunning());
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the moc output has to be included here, after
// the class, for its slots to be found and linked.
LUMO_TEST_MAIN(TestABReport)
#include "tst_abreport.moc"
