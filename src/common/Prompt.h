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
QString promptSaveFileName(QWidget *parent, const QString &caption, const QString &dir = QString(),
                           const QString &filter = QString());
QString promptExistingDirectory(QWidget *parent, const QString &caption, const QString &dir = QString());

// Answers from a script and records every request (tests, and helper processes of tests).
// It installs itself while it lives and puts back the handler it replaced. Unscripted messages get OK for information and errors and the default answer for
// questions; unscripted file dialogs get nothing (cancelled).
class ScriptedPromptHandler : public PromptHandler
{
public:
    ScriptedPromptHandler();
    ~ScriptedPromptHandler() override;
    int showMessage(const PromptRequest &request) override;
    QStringList chooseFiles(const FileDialogRequest &request) override;

    void answerNext(int answer) { m_answers.enqueue(answer); }
    void chooseNext(const QStringList &paths) { m_files.enqueue(paths); }
    void chooseNext(const QString &path) { m_files.enqueue(QStringList{path}); }
    void setDefaultQuestionAnswer(int answer) { m_defaultQuestionAnswer = answer; }

    QList<PromptRequest> messages; // completed requests, in order
    QList<FileDialogRequest> fileDialogs;
    QStringList codes() const;     // the codes of the messages, in order
    void clear();

private:
    QQueue<int> m_answers;
    QQueue<QStringList> m_files;
    int m_defaultQuestionAnswer = PROMPT_OK;
    PromptHandler *m_previous = nullptr;
};
