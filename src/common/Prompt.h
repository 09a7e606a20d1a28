#pragma once
// The one seam through which the program asks the user anything: coded message boxes,
// questions and file dialogs. The program installs a widget implementation at start-up;
// tests install a ScriptedPromptHandler that answers from a script and records every
// request; code that runs without widgets (imports, storage) asks through the same seam.
// Until something is installed, a headless handler answers: it logs the request, answers
// OK to information and Cancel to questions, and picks no file, so nothing ever blocks.
#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

class QWidget;

enum class PromptIcon { Information, Warning, Critical, Question };

// Answers, equal to QMessageBox::Ok and QMessageBox::Cancel.
constexpr int PROMPT_OK = 0x00000400;
constexpr int PROMPT_CANCEL = 0x00400000;

static const char PROMPT_TITLE[] = "提示信息";
static const char PROMPT_OK_TEXT[] = "确    定";
static const char PROMPT_CANCEL_TEXT[] = "取    消";

struct PromptRequest
{
    PromptIcon icon = PromptIcon::Information;
    QString code;           // message code; empty when the text is not from the catalogue
    QString arg1, arg2;     // values filled into the code's text
    QString title;          // "提示信息" unless set
    QString text;           // the text shown (filled from code when empty)
    bool withCancel = false;
    QString okText;         // "确    定" unless set
    QString cancelText;     // "取    消" unless set
    bool cancelIsDefault = false;
    bool richText = false;
    QWidget *parent = nullptr;
};

enum class FileDialogKind { OpenFile, OpenFiles, SaveFile, ExistingDirectory };

struct FileDialogRequest
{
    FileDialogKind kind = FileDialogKind::OpenFile;
    QString caption;
    QString dir;
    QString filter;
    QWidget *parent = nullptr;
};

class PromptHandler
{
public:
    virtual ~PromptHandler();
    // Shows a message box and returns PROMPT_OK or PROMPT_CANCEL (closing counts as Cancel
    // when there is a Cancel button, else as OK).
    virtual int showMessage(const PromptRequest &request) = 0;
    // The chosen paths (one for OpenFile, SaveFile and ExistingDirectory); empty when cancelled.
    virtual QStringList chooseFiles(const FileDialogRequest &request) = 0;
};

// The handler in use (never null) and its replacement; the caller keeps ownership of what it
// installs. Installing nullptr restores the headless handler.
PromptHandler *promptHandler();
void setPromptHandler(PromptHandler *handler);

// A request with the catalogue text filled in and the default title and captions.
PromptRequest completedPromptRequest(const PromptRequest &request);

// The standard prompts: the icon follows the code's letter (I information, E critical,
// Q question with OK and Cancel).
int showMessage(PromptIcon icon, const QString &code, const QString &arg1 = QString(), const QString &arg2 = QString(),
                QWidget *parent = nullptr);
int showMessage(const PromptRequest &request);
int showCodeMessage(const QString &code, const QString &arg1 = QString(), const QString &arg2 = QString(),
                    QWidget *parent = nullptr);
void showInformation(const QString &code, const QString &arg1 = QString(), const QString &arg2 = QString(),
                     QWidget *parent = nullptr);
void showError(const QString &code, const QString &arg1 = QString(), const QString &arg2 = QString(),
               QWidget *parent = nullptr);
// A question with OK and Cancel; true when OK is chosen.
bool askQuestion(const QString &code, const QString &arg1 = QString(), const QString &arg2 = QString(),
                 bool cancelIsDefault = false, QWidget *parent = nullptr);

QString promptOpenFileName(QWidget *parent, const QString &caption, const QString &dir = QString(),
                           const QString &filter = QString());
QStringList promptOpenFileNames(QWidget *parent, const QString &caption, const QString &dir = QString(),
                                const QString &filter = QString());
// The name chosen in a save dialog, with the suffix of the type the dialog offers
// (withFilterSuffix): whatever handler answers, "noext" comes back as "noext.xlsx".
QString promptSaveFileName(QWidget *parent, const QString &caption, const QString &dir = QString(),
                           const QString &filter = QString());
QString promptExistingDirectory(QWidget *parent, const QString &caption, const QString &dir = QString());

// The suffixes a file dialog's filter names, in its order: "xlsx" of "Excel 工作薄(*.xlsx)"; of
// "A (*.a);;B (*.b *.c)" "a", "b" and "c". Patterns that are no plain "*.<suffix>" ("*") name none.
QStringList filterSuffixes(const QString &filter);
// A name typed into a save dialog completed with the suffix of the dialog's type, as users of
// save dialogs expect: a name that does not end in a suffix the filter names (in any case) gets
// the filter's first. A dot inside a name is no suffix of the type: "报表.2026" becomes
// "报表.2026.xlsx", and "a.txt" becomes "a.txt.xlsx", since what is written there is a workbook;
// a name ending in a dot takes the suffix after it ("a." becomes "a.xlsx"). A filter that names
// no suffix leaves the name as it is.
QString withFilterSuffix(const QString &path, const QString &filter);

// Answers from a script and records every request (tests, and helper processes of tests).
// It installs itself while it lives and puts back the handler it replaced.
//
// Information and error messages are recorded and acknowledged (OK). A question (a "Q" code, or
// any request with a Cancel button) is answered only from the script: answerNext() gives the
// answer of the next question, optionally naming the code that question must carry. A question
// that nobody scripted, or whose code differs from the scripted one, is a fault of the test or
// of the program: it is recorded in `unexpectedQuestions`, reported through the failure reporter
// (which fails the running test) and answered Cancel. A test that does not care which questions
// come says so with allowUnscriptedQuestions(). Answers still queued when the handler goes
// (a question the test expected never came) are reported the same way. Unscripted file dialogs
// get nothing (cancelled).
class ScriptedPromptHandler : public PromptHandler
{
public:
    ScriptedPromptHandler();
    ~ScriptedPromptHandler() override;
    int showMessage(const PromptRequest &request) override;
    QStringList chooseFiles(const FileDialogRequest &request) override;

    // The answer to the next question, whatever its code.
    void answerNext(int answer) { m_answers.enqueue({QString(), answer}); }
    // The answer to the next question, which must carry `code`.
    void answerNext(const QString &code, int answer) { m_answers.enqueue({code, answer}); }
    void chooseNext(const QStringList &paths) { m_files.enqueue(paths); }
    void chooseNext(const QString &path) { m_files.enqueue(QStringList{path}); }
    // For a test that does not care which questions come: every question beyond the script gets
    // `answer` instead of failing the test.
    void allowUnscriptedQuestions(int answer = PROMPT_OK);
    // Back to failing on unscripted questions.
    void disallowUnscriptedQuestions() { m_allowUnscripted = false; }

    // A request the handler counts as a question.
    static bool isQuestion(const PromptRequest &request);

    QList<PromptRequest> messages; // completed requests, in order
    QList<FileDialogRequest> fileDialogs;
    QList<PromptRequest> unexpectedQuestions; // questions beyond (or against) the script
    QStringList codes() const;     // the codes of the messages, in order
    // Forgets the recorded requests and the script (not the opt-in).
    void clear();

    // How a fault of the script reaches the test harness (the test utilities install one that
    // fails the running test); without one it is logged as critical. Returns the one replaced.
    using FailureReporter = void (*)(const QString &message);
    static FailureReporter setFailureReporter(FailureReporter reporter);

private:
    struct ScriptedAnswer
    {
        QString code; // empty: any question
        int answer;
    };
    void fail(const QString &message);
    QQueue<ScriptedAnswer> m_answers;
    QQueue<QStringList> m_files;
    bool m_allowUnscripted = false;
    int m_unscriptedAnswer = PROMPT_OK;
    PromptHandler *m_previous = nullptr;
};
