/*
 * Carries message boxes and file dialogs to a single process-wide handler. The message helpers
 * build a PromptRequest, showMessage() completes it, and the handler in use answers; the file
 * helpers go through choose() and then reduce or complete the paths that come back.
 * ScriptedPromptHandler puts itself into the same global pointer and remembers its predecessor, so
 * nested instances must be destroyed in the reverse order of their construction. The handler and
 * the failure reporter are plain globals without a lock, so they must not be replaced while
 * another thread is asking.
 */
#include "Prompt.h"

#include "Logger.h"
#include "Messages.h"
#include "constants.h"

#include <QRegularExpression>

namespace {

// Used until the program or a test installs a handler: never blocks.
class HeadlessPromptHandler : public PromptHandler
{
public:
    // Only withCancel decides here: a "Q" code without a Cancel button is answered OK, although
    // ScriptedPromptHandler would treat it as a question.
    int showMessage(const PromptRequest &request) override
    {
        LOG_PROCESS("Prompt:%s %s", request.code.toLocal8Bit().constData(), request.text.toLocal8Bit().constData());
        return request.withCancel ? PROMPT_CANCEL : PROMPT_OK;
    }
    QStringList chooseFiles(const FileDialogRequest &) override { return {}; }
};

HeadlessPromptHandler g_headless;
// Null stands for the headless handler. promptHandler() does the substitution, while
// ScriptedPromptHandler saves this raw value so that it can put null back.
PromptHandler *g_handler = nullptr;

// Turns the empty list of a cancelled dialog into an empty string, which is how the single-path
// helpers report a cancel.
QString firstOrEmpty(const QStringList &list)
{
    return list.isEmpty() ? QString() : list.first();
}

QStringList choose(FileDialogKind kind, QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    FileDialogRequest request;
    request.kind = kind;
    request.caption = caption;
    request.dir = dir;
    request.filter = filter;
    request.parent = parent;
    return promptHandler()->chooseFiles(request);
}

} // namespace

PromptHandler::~PromptHandler() = default;

PromptHandler *promptHandler()
{
    return g_handler ? g_handler : &g_headless;
}

void setPromptHandler(PromptHandler *handler)
{
    g_handler = handler;
}

// Fills only what is blank, in a copy, so a text, title or caption set by the caller wins over the
// default. arg1 and arg2 have no effect when a text is given, and a request with neither text nor
// code keeps an empty text.
PromptRequest completedPromptRequest(const PromptRequest &request)
{
    PromptRequest r = request;
    if (r.text.isEmpty() && !r.code.isEmpty())
        r.text = getMessageText(r.code, r.arg1, r.arg2);
    if (r.title.isEmpty())
        r.title = QString::fromUtf8(PROMPT_TITLE);
    if (r.okText.isEmpty())
        r.okText = QString::fromUtf8(PROMPT_OK_TEXT);
    if (r.cancelText.isEmpty())
        r.cancelText = QString::fromUtf8(PROMPT_CANCEL_TEXT);
    return r;
}

// The other message helpers end here. A request passed straight to promptHandler()->showMessage()
// would arrive without the catalogue text, title and captions.
int showMessage(const PromptRequest &request)
{
    return promptHandler()->showMessage(completedPromptRequest(request));
}

int showMessage(PromptIcon icon, const QString &code, const QString &arg1, const QString &arg2, QWidget *parent)
{
    PromptRequest request;
    request.icon = icon;
    request.code = code;
    request.arg1 = arg1;
    request.arg2 = arg2;
    // Cancel comes with the Question icon alone; a Warning shown through this overload has just
    // OK.
    request.withCancel = icon == PromptIcon::Question;
    request.parent = parent;
    return showMessage(request);
}

// The letter is matched in upper case only. A code with another first letter, or an empty one,
// becomes plain information without Cancel, and Warning is never picked here.
int showCodeMessage(const QString &code, const QString &arg1, const QString &arg2, QWidget *parent)
{
    PromptIcon icon = PromptIcon::Information;
    if (code.startsWith(QLatin1Char('E')))
        icon = PromptIcon::Critical;
    else if (code.startsWith(QLatin1Char('Q')))
        icon = PromptIcon::Question;
    return showMessage(icon, code, arg1, arg2, parent);
}

void showInformation(const QString &code, const QString &arg1, const QString &arg2, QWidget *parent)
{
    showMessage(PromptIcon::Information, code, arg1, arg2, parent);
}

void showError(const QString &code, const QString &arg1, const QString &arg2, QWidget *parent)
{
    showMessage(PromptIcon::Critical, code, arg1, arg2, parent);
}

// Fills its own request because the overload that takes an icon has no way to pass cancelIsDefault
// on.
bool askQuestion(const QString &code, const QString &arg1, const QString &arg2, bool cancelIsDefault, QWidget *parent)
{
    PromptRequest request;
    request.icon = PromptIcon::Question;
    request.code = code;
    request.arg1 = arg1;
    request.arg2 = arg2;
    request.withCancel = true;
    request.cancelIsDefault = cancelIsDefault;
    request.parent = parent;
    return showMessage(request) == PROMPT_OK;
}

QString promptOpenFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    return firstOrEmpty(choose(FileDialogKind::OpenFile, parent, caption, dir, filter));
}

QStringList promptOpenFileNames(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    return choose(FileDialogKind::OpenFiles, parent, caption, dir, filter);
}

QString promptSaveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    const QString chosen = firstOrEmpty(choose(FileDialogKind::SaveFile, parent, caption, dir, filter));
    return chosen.isEmpty() ? chosen : withFilterSuffix(chosen, filter);
}

QString promptExistingDirectory(QWidget *parent, const QString &caption, const QString &dir)
{
    return firstOrEmpty(choose(FileDialogKind::ExistingDirectory, parent, caption, dir, QString()));
}

QStringList filterSuffixes(const QString &filter)
{
    QStringList suffixes;
    for (const QString &one : filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
        // "Name (patterns)", or the patterns alone.
        QString patterns = one;
        // The last brackets count, so a name may hold brackets itself: "Data (old) (*.xlsx)"
        // yields "*.xlsx".
        const int open = one.lastIndexOf(QLatin1Char('(')), close = one.lastIndexOf(QLatin1Char(')'));
        if (open >= 0 && close > open)
            patterns = one.mid(open + 1, close - open - 1);
        for (const QString &pattern : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // "*.xlsx" leaves "xlsx". "*" leaves nothing, "*.*" leaves "*" and "*.tar.gz" leaves
            // "tar.gz"; the test below rejects these three, and a suffix already listed is not
            // added twice.
            const QString suffix = pattern.mid(2);
            if (pattern.startsWith(QLatin1String("*.")) && !suffix.isEmpty()
                && !suffix.contains(QRegularExpression(QStringLiteral("[*?\\[\\]./]"))) && !suffixes.contains(suffix))
                suffixes << suffix;
        }
    }
    return suffixes;
}

QString withFilterSuffix(const QString &path, const QString &filter)
{
    const QStringList suffixes = filterSuffixes(filter);
    // Only the part after the last slash is examined, so a dot in a folder name does not matter.
    // Without a slash lastIndexOf() gives -1 and the whole path is the name.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // A path ending in a slash, "." and ".." denote folders, and a suffix would turn them into a
    // different path.
    if (suffixes.isEmpty() || name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return path;
    for (const QString &suffix : suffixes) {
        // The dot belongs to the comparison: "a.XLSX" is accepted for "xlsx", but "axlsx" is not.
        // Each suffix of the filter is accepted, not just the first.
        if (name.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
            return path;
    }
    return path + (name.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".")) + suffixes.first();
}

namespace {

// Shared by all scripted handlers and independent of their lifetime, so it stays set after they
// are gone.
ScriptedPromptHandler::FailureReporter g_failureReporter = nullptr;

QString describe(const PromptRequest &request)
{
    // Line breaks become blanks so that a report stays on one line. The two-argument arg() below
    // replaces both places in one pass, so a "%2" inside the code is not filled in by mistake.
    QString text = request.text;
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return request.code.isEmpty() ? QStringLiteral("\"%1\"").arg(text)
                                  : QStringLiteral("%1 \"%2\"").arg(request.code, text);
}

} // namespace

// m_previous must be read before the body installs this object; otherwise it would point to the
// object itself.
ScriptedPromptHandler::ScriptedPromptHandler() : m_previous(g_handler)
{
    setPromptHandler(this);
}

ScriptedPromptHandler::~ScriptedPromptHandler()
{
    // If another handler has been installed since, it stays in place.
    if (g_handler == this)
        setPromptHandler(m_previous);
    // Only leftover answers are reported; file choices still queued go unmentioned.
    if (!m_answers.isEmpty()) {
        QStringList expected;
        for (const ScriptedAnswer &a : qAsConst(m_answers))
            expected << (a.code.isEmpty() ? QStringLiteral("(any question)") : a.code);
        fail(QStringLiteral("scripted answers to questions that were never asked: ")
             + expected.join(QStringLiteral(", ")));
    }
}

ScriptedPromptHandler::FailureReporter ScriptedPromptHandler::setFailureReporter(FailureReporter reporter)
{
    const FailureReporter previous = g_failureReporter;
    g_failureReporter = reporter;
    return previous;
}

// The icon plays no part: a Question icon without Cancel and without a "Q" code is merely
// acknowledged.
bool ScriptedPromptHandler::isQuestion(const PromptRequest &request)
{
    return request.withCancel || request.code.startsWith(QLatin1Char('Q'));
}

// Answers already queued keep their precedence; the blanket answer serves questions that the head
// of the queue does not fit, or that come when the queue is empty.
void ScriptedPromptHandler::allowUnscriptedQuestions(int answer)
{
    m_allowUnscripted = true;
    m_unscriptedAnswer = answer;
}

void ScriptedPromptHandler::fail(const QString &message)
{
    if (g_failureReporter)
        g_failureReporter(message);
    else
        qCritical("%s", qPrintable(message));
}

int ScriptedPromptHandler::showMessage(const PromptRequest &request)
{
    // Recorded before any decision, so messages also holds the questions that fail below.
    messages << request;
    if (!isQuestion(request))
        return PROMPT_OK;
    if (!m_answers.isEmpty()) {
        const ScriptedAnswer &next = m_answers.head();
        // A mismatch leaves the answer in the queue. If the script expects Q2 and Q1 comes first,
        // Q1 is cancelled and reported, and a following Q2 still gets its answer.
        if (next.code.isEmpty() || next.code == request.code)
            return m_answers.dequeue().answer;
        if (m_allowUnscripted)
            return m_unscriptedAnswer;
        unexpectedQuestions << request;
        fail(QStringLiteral("question %1 asked where the script expects %2").arg(describe(request), next.code));
        return PROMPT_CANCEL;
    }
    if (m_allowUnscripted)
        return m_unscriptedAnswer;
    unexpectedQuestions << request;
    fail(QStringLiteral("unscripted question %1").arg(describe(request)));
    return PROMPT_CANCEL;
}

QStringList ScriptedPromptHandler::chooseFiles(const FileDialogRequest &request)
{
    fileDialogs << request;
    return m_files.isEmpty() ? QStringList() : m_files.dequeue();
}

QStringList ScriptedPromptHandler::codes() const
{
    QStringList list;
    for (const PromptRequest &r : messages)
        list << r.code;
    return list;
}

// Emptying the answers also means the destructor has no leftovers from before this call to report.
void ScriptedPromptHandler::clear()
{
    messages.clear();
    fileDialogs.clear();
    unexpectedQuestions.clear();
    m_answers.clear();
    m_files.clear();
}
