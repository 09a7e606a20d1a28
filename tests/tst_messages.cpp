/*
 * Checks how coded messages get their text from an INI catalogue and how prompts reach the user or
 * a script. Message text goes from a code through the catalogue path set by setMessageCatalogPath
 * into getMessageText, and on into a PromptRequest that the current prompt handler answers. The
 * catalogue path and the prompt handler are shared by the whole process, so tests that change them
 * put them back for the tests that follow. Most prompts here are answered by a
 * ScriptedPromptHandler, while one test drives a real message box from a timer. The last tests
 * look at widgets directly, down to single painted pixels.
 */
#include "testutil/testutil.h"

#include "app/borderdialog.h"
#include "app/mymessagebox.h"
#include "app/widgetprompthandler.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/constants.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QDialogButtonBox>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

namespace {
// The codes the staged catalogue is expected to hold. A new message needs an entry here, a new
// total in stagedCatalogueIsComplete and, if its text takes values, an entry in one of the two
// lists below. The adjoining literals are joined into one string, so a piece followed by another
// must end in a space: without it "E0162" and "E0005" would fuse into a single code.
const char kAllCodes[] =
    "E0135 E0110 E0111 E0112 E0113 I0090 E0120 E0121 E0122 E0123 E0124 E0125 E0126 E0127 E0128 E0129 Q0050 Q0051 E0133 E0134 I0095 I0096 E0132 E0130 E0131 E0140 E0136 E0146 E0147 E0148 E0150 E0151 E0152 E0153 E0154 E0155 E0156 E0157 I0097 I0098 E0162 "
    "E0005 E0006 E0009 E0012 E0013 E0017 E0020 E0021 E0022 E0023 E0024 E0026 E0027 E0028 E0033 E0034 E0035 E0036 "
    "E0037 E0038 E0039 E0040 E0041 E0042 E0044 E0047 E0048 E0049 E0051 E0052 E0053 E0054 E0055 E0056 E0057 E0058 "
    "E0060 E0061 E0062 E0063 E0064 E0065 E0066 E0067 E0068 E0069 E0070 E0071 E0072 E0074 E0075 E0076 E0077 E0078 "
    "E0079 E0080 E0081 E0082 E0083 E0084 E0085 E0086 E0087 E0088 E0089 E0090 E0091 E0092 E0093 E0094 E0095 I0001 I0002 I0003 "
    "I0004 I0005 I0006 I0007 I0008 I0013 I0014 I0015 I0016 I0018 I0019 I0021 I0022 I0023 I0024 I0025 I0026 I0027 "
    "I0028 I0029 I0030 I0032 I0033 I0034 I0035 I0036 I0037 I0038 I0039 I0040 I0041 I0042 I0043 I0045 I0046 I0047 "
    "I0050 I0051 I0052 I0053 I0054 I0057 I0058 I0059 I0060 I0062 I0063 I0064 I0065 I0066 I0067 I0068 I0069 I0070 "
    "I0071 I0073 Q0003 Q0004 Q0007 Q0009 Q0010 Q0011 Q0012 Q0013 Q0015 Q0016 Q0017 Q0018 Q0022 Q0023 Q0024 Q0025 "
    "Q0026 Q0027 Q0028 Q0029 Q0030 Q0031 Q0032 Q0033 Q0034 Q0035 Q0036 Q0037 Q0038 Q0039 Q0041 Q0042 Q0043 Q0044 "
    "Q0045 Q0046";

// Codes whose callers fill in one or two values.
const char kOneValue[] = "E0006 E0021 E0131 E0136 E0041 E0047 E0051 E0054 E0055 E0056 E0057 E0062 E0064 E0086 I0021 I0027 I0037 "
                         "I0038 I0050 I0057 I0066 I0067 I0068 Q0007 Q0009 Q0017 Q0022 Q0026 Q0027 Q0028 Q0034 Q0035 "
                         "Q0037 Q0043 E0122 E0124 E0126 E0134 I0095 E0147 E0148 E0150 E0151 E0152 E0154 E0155 E0157 I0097";
// Texts that hold both {&1} and {&2}. A code listed here need not be in kOneValue too, because the
// check counts it as having {&1} already.
const char kTwoValues[] = "E0058 E0087 I0090 Q0004 Q0024 Q0029 Q0036 E0123 E0129 E0125 Q0050 Q0051 I0096 E0140 E0146 E0153 E0156";

// Splits a list at its spaces. Empty parts are dropped, so a doubled or trailing space adds no
// blank code to the totals.
QStringList codes(const char *list)
{
    return QString::fromLatin1(list).split(' ', Qt::SkipEmptyParts);
}
} // namespace

void lumoInitResources();

// Qt Test runs the private slots in the order they are declared and calls a slot once for each row
// of its _data partner. After initTestCase the tests expect the catalogue path to name msg.ini in
// m_dir; scriptedPrompts, for one, compares against the wording of Q0009 written there.
class TestMessages : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // Writes a small catalogue with one entry per case: a real message with a value, a value used
    // twice, a comma inside the quotes and an entry with no text. The T codes exist only in this
    // file.
    void initTestCase()
    {
        lumoInitResources();
        QFile f(m_dir.filePath("msg.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[MESSAGES]\n"
                "Q0009=\"确定要退出{&1}吗？\"\n"
                "T0001=\"{&1}和{&1}\"\n"
                "T0002=\"{&1},{&2}\"\n"
                "T0003=\"\"\n");
        // Closing flushes the buffered text to disk; a reader that opens the file by path before
        // that could find it empty.
        f.close();
        setMessageCatalogPath(m_dir.filePath("msg.ini"));
    }
    // The path outlives this object, whereas m_dir deletes its folder on destruction, so the path
    // must not go on pointing there.
    void cleanupTestCase() { setMessageCatalogPath(QString()); }

    void lookup_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("arg1");
        QTest::addColumn<QString>("arg2");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one value") << "Q0009" << QStringLiteral("股东分析") << "" << QStringLiteral("确定要退出股东分析吗？");
        QTest::newRow("value twice") << "T0001" << "x" << "" << QStringLiteral("x和x");
        QTest::newRow("comma survives") << "T0002" << "a" << "b" << "a,b";
        // Values go in one after the other, the second over the result of the first: "{&1},{&2}"
        // becomes "{&2},{&2}" and then "z,z". Filling both in a single pass would give "{&2},z"
        // and fail this row.
        QTest::newRow("arg1 holding {&2}") << "T0002" << "{&2}" << "z" << "z,z";
        // Empty values still replace their markers, so only the comma is left.
        QTest::newRow("missing values") << "T0002" << "" << "" << ",";
    }
    void lookup()
    {
        QFETCH(QString, code);
        QFETCH(QString, arg1);
        QFETCH(QString, arg2);
        QFETCH(QString, expected);
        QCOMPARE(getMessageText(code, arg1, arg2), expected);
    }
    // A box whose text the catalogue does not give shows the code, what is missing and the
    // values, through the prompt seam as in the lookup.
    void textNotInTheCatalogue_data()
    {
        // The row's "says" column holds only the end of the expected text, since the path before
        // it is not known until the test runs. The part "相关内容：" with the value appears only in
        // rows that pass one.
        QTest::addColumn<QString>("catalogue"); // in the test's folder
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("arg1");
        QTest::addColumn<QString>("says");
        QTest::newRow("missing catalogue") << "nothing.ini" << "Q0009" << "x" << "”不存在。相关内容：x";
        QTest::newRow("a folder in its place") << "folder.ini" << "I0001" << "" << "”无法读取。";
        QTest::newRow("unknown code") << "msg.ini" << "X9999" << "a" << "”中没有此消息。相关内容：a";
        // T0003 is present but empty and is reported just like a code that is not there, so the
        // user does not get a blank box.
        QTest::newRow("code without text") << "msg.ini" << "T0003" << "" << "”中没有此消息。";
    }
    void textNotInTheCatalogue()
    {
        QFETCH(QString, catalogue);
        QFETCH(QString, code);
        QFETCH(QString, arg1);
        QFETCH(QString, says);
        // Makes a directory with a catalogue's name, so that the path exists but cannot be read as
        // a file. mkpath also succeeds when the folder is already there, which it is from the
        // second row on.
        QVERIFY(QDir().mkpath(m_dir.filePath("folder.ini")));
        const QString path = m_dir.filePath(catalogue);
        setMessageCatalogPath(path);
        const QString expected = QStringLiteral("消息") + code + QStringLiteral("的文字无法显示：消息目录“") + path + says;
        QCOMPARE(getMessageText(code, arg1), expected);
        ScriptedPromptHandler prompts;
        // Some rows use a Q code, which counts as a question; unanswered by the script, it would
        // be reported as a fault and fail the test.
        prompts.allowUnscriptedQuestions();
        showCodeMessage(code, arg1);
        // Put back before the remaining checks, because a failing QCOMPARE returns from the
        // function at once and would leave the path changed for later tests.
        setMessageCatalogPath(m_dir.filePath("msg.ini"));
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages.first().code, code);
        QCOMPARE(prompts.messages.first().text, expected);
    }

    // Checks the msg.ini in the stage folder against the code lists above: the number of entries,
    // and which texts take which values.
    void stagedCatalogueIsComplete()
    {
        const QString path = testutil::stageDir() + "/msg.ini";
        QVERIFY(QFile::exists(path));
        setMessageCatalogPath(path);
        const QStringList all = codes(kAllCodes);
        QCOMPARE(all.size(), 207);
        for (const QString &code : all) {
            const QString text = getMessageText(code);
            QVERIFY2(!text.trimmed().isEmpty(), qPrintable(code));
            const bool one = codes(kOneValue).contains(code) || codes(kTwoValues).contains(code);
            const bool two = codes(kTwoValues).contains(code);
            // Passing the markers as their own values leaves them standing, so the text shows
            // which ones it holds. With empty values, as in the call above, they would vanish from
            // it.
            const QString raw = getMessageText(code, "{&1}", "{&2}");
            QVERIFY2(raw.contains("{&1}") == one, qPrintable(code + ": " + raw));
            QVERIFY2(raw.contains("{&2}") == two, qPrintable(code + ": " + raw));
        }
        // Nothing in the catalogue that the program does not use.
        QSettings ini(path, QSettings::IniFormat);
        ini.beginGroup("MESSAGES");
        // Catches an entry added to the catalogue but not to kAllCodes. This relies on the list
        // having no duplicates, as a code named twice would raise the total and make room for an
        // unused entry.
        QCOMPARE(ini.childKeys().size(), all.size());
        // Quoted values keep commas, backslashes and quotes.
        QVERIFY(getMessageText("E0092").contains("\\ / : * ? \" < > |"));
        // The second date differs from the first, so a count of 1 shows that the first value is
        // used in one place only.
        QCOMPARE(getMessageText("Q0029", "2024-01-01", "2023-12-31").count("2024-01-01"), 1);
        setMessageCatalogPath(m_dir.filePath("msg.ini"));
    }

    // The script's messages, dialogs and captions.
    void scriptedPrompts()
    {
        ScriptedPromptHandler prompts;
        QCOMPARE(promptHandler(), &prompts);
        showInformation("I0001");
        // Answers are queued before the question is asked. The last argument of askQuestion below
        // makes Cancel the default button, and a cancelled question comes back as false.
        prompts.answerNext(PROMPT_CANCEL);
        QVERIFY(!askQuestion("Q0009", "x", QString(), true));
        QCOMPARE(prompts.codes(), (QStringList{"I0001", "Q0009"}));
        // A reference into the list of recorded messages. Do not read it after the next prompt,
        // since appending to the list may move its elements.
        const PromptRequest &first = prompts.messages.first();
        QCOMPARE(first.text, getMessageText("I0001"));
        QCOMPARE(first.title, QStringLiteral("提示信息"));
        QCOMPARE(first.okText, QStringLiteral("确    定"));
        QCOMPARE(first.icon, PromptIcon::Information);
        QVERIFY(!first.withCancel);
        QCOMPARE(prompts.messages[1].text, QStringLiteral("确定要退出x吗？"));
        QVERIFY(prompts.messages[1].withCancel);
        QVERIFY(prompts.messages[1].cancelIsDefault);
        QCOMPARE(prompts.messages[1].cancelText, QStringLiteral("取    消"));
        // No icon is passed: the E at the start of the code leads to the critical one.
        QCOMPARE(showCodeMessage("E0006", "x"), PROMPT_OK);
        QCOMPARE(prompts.messages.last().icon, PromptIcon::Critical);

        // Choices are handed out in the order queued, a list for a dialog that opens several files
        // and a single name for a save. The third dialog finds the queue empty and is cancelled;
        // unlike an unscripted question this is no fault, yet the dialog is still recorded.
        prompts.chooseNext(QStringList{"/a.dbf", "/b.dbf"});
        prompts.chooseNext("/out.xlsx");
        QCOMPARE(promptOpenFileNames(nullptr, "c", "/", "*.dbf"), (QStringList{"/a.dbf", "/b.dbf"}));
        QCOMPARE(promptSaveFileName(nullptr, "c"), QString("/out.xlsx"));
        QCOMPARE(promptExistingDirectory(nullptr, "c"), QString()); // nothing scripted: cancelled
        QCOMPARE(prompts.fileDialogs.size(), 3);
        QCOMPARE(prompts.fileDialogs[0].kind, FileDialogKind::OpenFiles);
        QCOMPARE(prompts.fileDialogs[0].filter, QString("*.dbf"));
        QVERIFY(prompts.unexpectedQuestions.isEmpty());
    }

    // A save dialog hands back the chosen name with the suffix of its type, whoever answers it
    // (here the script, as a typed name): a name ending in a suffix the filter names keeps it.
    void saveNameTakesSuffix_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("handed"); // what promptSaveFileName gives
        QTest::newRow("no suffix") << "Excel 工作薄(*.xlsx)" << "/o/noext" << "/o/noext.xlsx";
        // Having some dot is not enough: ".2026" is not a suffix the filter names, so ".xlsx" is
        // added after it and nothing is replaced.
        QTest::newRow("a dot inside") << "Excel 工作薄(*.xlsx)" << "/o/报表.2026" << "/o/报表.2026.xlsx";
        QTest::newRow("in a folder with a dot") << "PNG 图片(*.png)" << "/o/v1.2/图" << "/o/v1.2/图.png";
        QTest::newRow("the suffix in capitals") << "Word 文档(*.docx)" << "/o/报告.DOCX" << "/o/报告.DOCX";
        QTest::newRow("another filter's suffix") << "A (*.a);;B (*.b *.c)" << "/o/x.c" << "/o/x.c";
        // The first pattern of the first filter supplies the suffix, hence ".a", although any of
        // ".a", ".b" and ".c" would have been kept.
        QTest::newRow("none of the filters'") << "A (*.a);;B (*.b *.c)" << "/o/x" << "/o/x.a";
        QTest::newRow("patterns without a name") << "*.zip" << "/o/x" << "/o/x.zip";
        // A bare * names no suffix, so the name is left as typed.
        QTest::newRow("a filter of any file") << "所有文件(*)" << "/o/x" << "/o/x";
        QTest::newRow("no filter") << "" << "/o/x" << "/o/x";
    }
    void saveNameTakesSuffix()
    {
        QFETCH(QString, filter);
        QFETCH(QString, chosen);
        QFETCH(QString, handed);
        ScriptedPromptHandler prompts;
        prompts.chooseNext(chosen);
        QCOMPARE(promptSaveFileName(nullptr, "c", "/o/", filter), handed);
        // The one queued choice is used up, so this call is cancelled. An empty name must stay
        // empty and not turn into a bare suffix, as callers could take that for a chosen file.
        QCOMPARE(promptSaveFileName(nullptr, "c", "/o/", filter), QString()); // cancelled
    }

    // What the script answers, and which requests are faults of the script: a fault is
    // reported (here captured instead of failing this test) and answered Cancel.
    void scriptFaults_data()
    {
        QTest::addColumn<QStringList>("script");  // code:answer, "*" any code; "allow:answer" opts in
        QTest::addColumn<QStringList>("asked");   // Qnnnn a question, Innnn/Ennnn a message, "Qnnnn!" a Q code as a message
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("faults");          // reported faults, a leftover script included
        QTest::addColumn<int>("unexpected");      // questions beyond or against the script
        const int ok = PROMPT_OK, cancel = PROMPT_CANCEL;
        QTest::newRow("messages need no script") << QStringList() << QStringList{"I0001", "E0006"}
                                                 << QList<int>{ok, ok} << 0 << 0;
        QTest::newRow("an unscripted question fails") << QStringList() << QStringList{"Q0009"}
                                                      << QList<int>{cancel} << 1 << 1;
        QTest::newRow("a question coded as information fails") << QStringList() << QStringList{"Q0009!"}
                                                               << QList<int>{cancel} << 1 << 1;
        QTest::newRow("any question answered") << QStringList{"*:" + QString::number(ok)} << QStringList{"Q0003"}
                                               << QList<int>{ok} << 0 << 0;
        QTest::newRow("the scripted code answered")
            << QStringList{"Q0003:" + QString::number(cancel), "Q0003:" + QString::number(ok)}
            << QStringList{"Q0003", "Q0003"} << QList<int>{cancel, ok} << 0 << 0;
        // One wrong question gives two reports: Q0031 is not what the script expects, and the
        // answer for Q0003 is still unused at the end. Only the first counts as an unexpected
        // question.
        QTest::newRow("another code than scripted fails")
            << QStringList{"Q0003:" + QString::number(ok)} << QStringList{"Q0031"} << QList<int>{cancel} << 2 << 1;
        QTest::newRow("messages leave the script to questions")
            << QStringList{"Q0003:" + QString::number(ok)} << QStringList{"I0003", "Q0003"} << QList<int>{ok, ok}
            << 0 << 0;
        QTest::newRow("a scripted question that never came fails")
            << QStringList{"*:" + QString::number(ok)} << QStringList{"I0003"} << QList<int>{ok} << 1 << 0;
        QTest::newRow("opted in: any question gets the answer")
            << QStringList{"allow:" + QString::number(cancel)} << QStringList{"Q0003", "Q0031"}
            << QList<int>{cancel, cancel} << 0 << 0;
        // The blanket answer covers only what the script does not: Q0031 takes its own Cancel and
        // Q0003 then falls back to OK.
        QTest::newRow("opted in: the script first")
            << QStringList{"allow:" + QString::number(ok), "Q0031:" + QString::number(cancel)}
            << QStringList{"Q0031", "Q0003"} << QList<int>{cancel, ok} << 0 << 0;
    }
    void scriptFaults()
    {
        QFETCH(QStringList, script);
        QFETCH(QStringList, asked);
        QFETCH(QList<int>, answers);
        QFETCH(int, faults);
        QFETCH(int, unexpected);
        // Static so that the reporter lambda can use it without capturing anything. It therefore
        // keeps its contents from row to row and has to be cleared first.
        static QStringList reported;
        reported.clear();
        const auto previous =
            ScriptedPromptHandler::setFailureReporter([](const QString &message) { reported << message; });
        QList<int> given;
        int unexpectedCount = -1;
        {
            // The inner block ends the handler's life before the results are compared, since
            // answers left over are reported only then. The count of unexpected questions has to
            // be copied out while the handler still exists.
            ScriptedPromptHandler prompts;
            for (const QString &s : script) {
                const int answer = s.section(':', 1).toInt();
                // The two special prefixes are tested first; otherwise "allow" or "*" would be
                // queued as if it were a message code.
                if (s.startsWith("allow:"))
                    prompts.allowUnscriptedQuestions(answer);
                else if (s.startsWith("*:"))
                    prompts.answerNext(answer);
                else
                    prompts.answerNext(s.section(':', 0, 0), answer);
            }
            for (const QString &a : asked) {
                if (a.endsWith('!'))
                    given << showMessage(PromptIcon::Information, a.chopped(1));
                else
                    given << showCodeMessage(a);
            }
            unexpectedCount = prompts.unexpectedQuestions.size();
        }
        // Must follow the block, so that leftovers are still captured, and precede the checks, so
        // that a failing one does not leave later tests reporting into this list.
        ScriptedPromptHandler::setFailureReporter(previous);
        QCOMPARE(given, answers);
        QCOMPARE(reported.size(), faults);
        QCOMPARE(unexpectedCount, unexpected);
    }

    void headlessPromptsNeverBlock()
    {
        // The program's own handler, before the program installs one: tests put every prompt
        // under a script, so it is reached here on purpose.
        PromptHandler *scripted = promptHandler();
        // Null removes the script and brings back the built-in handler, which answers a question
        // with no and a file dialog with an empty name instead of waiting for a user.
        setPromptHandler(nullptr);
        QVERIFY(promptHandler() != nullptr);
        QVERIFY(promptHandler() != scripted);
        const bool answered = askQuestion("Q0009");
        const QString file = promptOpenFileName(nullptr, "c");
        // The results are held in locals so that the script is back in place before they are
        // checked.
        setPromptHandler(scripted);
        QVERIFY(!answered);
        QCOMPARE(file, QString());
    }

    void widgetPromptShowsTheStandardBox_data()
    {
        QTest::addColumn<bool>("withCancel");
        QTest::addColumn<bool>("clickOk");
        QTest::addColumn<int>("expected");
        QTest::newRow("information") << false << true << PROMPT_OK;
        QTest::newRow("question ok") << true << true << PROMPT_OK;
        QTest::newRow("question cancel") << true << false << PROMPT_CANCEL;
    }
    void widgetPromptShowsTheStandardBox()
    {
        QFETCH(bool, withCancel);
        QFETCH(bool, clickOk);
        QFETCH(int, expected);
        WidgetPromptHandler widgets;
        QStringList captions;
        QString defaultCaption;
        QString style;
        // This flag and plainButtons start true because they are and-ed over the buttons, so with
        // no buttons they would stay true. The caption count further down makes sure that there
        // were some.
        bool pointing = true;
        QSize boxMinimum;
        int buttonsWidth = 0;
        bool plainButtons = true;
        bool flatIcon = false;
        // Queued before the box opens and run by the box's own modal event loop, since showMessage
        // does not return until the box is closed. Everything of interest is copied into the
        // locals here, while the box is open.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            for (QAbstractButton *b : box->buttons()) {
                captions << b->text();
                pointing = pointing && b->cursor().shape() == Qt::PointingHandCursor;
            }
            defaultCaption = box->defaultButton() ? box->defaultButton()->text() : QString();
            style = box->window()->styleSheet();
            // Qt gives the button area of a QMessageBox this object name; there is no public
            // accessor for it.
            if (auto *bb = box->findChild<QWidget *>("qt_msgbox_buttonbox")) {
                boxMinimum = bb->minimumSize();
                buttonsWidth = bb->minimumSizeHint().width();
            }
            for (QAbstractButton *b : box->buttons())
                plainButtons = plainButtons && b->icon().isNull();
            auto *own = qobject_cast<MyMessageBox *>(box);
            // The cast gives null for a plain QMessageBox, and the && then stops before own is
            // used. The pixmaps are turned into images because QImage compares by content.
            flatIcon = own && !box->iconPixmap().isNull()
                && box->iconPixmap().toImage() == QPixmap(MyMessageBox::iconPicture(own->iconKind())).toImage();
            // Closes the box and so lets showMessage return with the answer for this row.
            box->button(clickOk ? QMessageBox::Ok : QMessageBox::Cancel)->click();
        });
        PromptRequest request;
        request.code = "Q0009";
        request.arg1 = "x";
        request.icon = withCancel ? PromptIcon::Question : PromptIcon::Information;
        request.withCancel = withCancel;
        // Also set for the information row, which has no Cancel button; the default caption is
        // therefore checked only when withCancel is true.
        request.cancelIsDefault = true;
        PromptHandler *scripted = promptHandler();
        setPromptHandler(&widgets);
        const int answer = showMessage(request);
        setPromptHandler(scripted);
        QCOMPARE(answer, expected);
        QCOMPARE(captions.size(), withCancel ? 2 : 1);
        QVERIFY(captions.contains(QStringLiteral("确    定")));
        if (withCancel) {
            QVERIFY(captions.contains(QStringLiteral("取    消")));
            QCOMPARE(defaultCaption, QStringLiteral("取    消"));
        }
        QVERIFY(pointing);
        QCOMPARE(style, QSS_DIALOG);
        // At least 50 x 45, and never narrower than the buttons need.
        QCOMPARE(boxMinimum.height(), 45);
        // If the buttons need 180 pixels the minimum is 180; if they need 30 it is 50.
        QCOMPARE(boxMinimum.width(), qMax(50, buttonsWidth));
        QVERIFY(plainButtons);
        QVERIFY(flatIcon);
    }

    void messageBoxWithoutButtonBox()
    {
        MyMessageBox box(QMessageBox::Information, "t", "x");
        QWidget *buttons = box.findChild<QWidget *>("qt_msgbox_buttonbox");
        QVERIFY(buttons);
        // Renamed before the box is shown, so that a search by Qt's name finds nothing. The
        // pointer stays valid, which lets the size be checked afterwards.
        buttons->setObjectName("renamedByStyle");
        box.show(); // no button box found: shown without error, nothing resized
        QVERIFY(box.isVisible());
        QVERIFY(buttons->minimumSize() != QSize(50, 45));
        box.close();
    }

    void borderDialogPaintsBodyAndShadow()
    {
        BorderDialog dialog;
        dialog.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        dialog.resize(300, 200);
        QVERIFY(dialog.testAttribute(Qt::WA_TranslucentBackground));
        QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels. Starting from transparent makes an alpha of 0 below
        // mean that nothing was painted there.
        image.fill(Qt::transparent);
        // Passing DrawChildren alone leaves out the window background that render draws by
        // default, so the pixels come from the dialog's own painting and its children.
        dialog.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(image.pixelColor(150, 100), QColor(Qt::white));
        // This point and the next lie 11 pixels in from opposite corners: 299 - 11 = 288 and 199 -
        // 11 = 188. Both must already be solid body, so a wider shadow band would break these
        // checks.
        QCOMPARE(image.pixelColor(11, 11), QColor(Qt::white));
        QCOMPARE(image.pixelColor(288, 188), QColor(Qt::white));
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);     // outside the outlines
        QVERIFY(image.pixelColor(1, 1).alpha() <= 8);     // outermost outline is (nearly) clear
        const QColor shadow = image.pixelColor(8, 100);  // inside the shadow band
        QVERIFY(shadow.alpha() > 0 && shadow.alpha() < 255);
        // Colours are stored multiplied by alpha, and converting them back rounds, so equal
        // channels may differ slightly.
        QVERIFY(qAbs(shadow.red() - shadow.blue()) <= 2); // grey
    }
};

// With Q_OBJECT in a .cpp file, the code moc generates has to be included after the class, as done
// below; without it the class's meta-object would be undefined at link time.
LUMO_TEST_MAIN(TestMessages)
#include "tst_messages.moc"
