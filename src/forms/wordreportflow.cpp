/*
 * Runs a report export from the options dialog to the finished document. The dialog and the
 * builder come from two registered factories, and run() stops early when either is not set. The
 * builder's progress signal drives the bar while it works; the document is then saved to a
 * temporary folder and copied over the chosen path. Factories and step wait are shared by the
 * whole process, so they must be set before run() is called.
 */
#include "forms/wordreportflow.h"

#include "app/mainwindow.h"
#include "common/Logger.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/unavailablepage.h"
#include "platform/docx/WordTemplateWriter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUrl>

#include <exception>
#include <memory>

namespace comparereportflow {

namespace {

OptionsDialogFactory &optionsFactory()
{
    // Constructed at the first call, so a registration made during static initialisation still
    // finds a valid object.
    static OptionsDialogFactory factory;
    return factory;
}

BuilderFactory &builderFactory()
{
    static BuilderFactory factory;
    return factory;
}

int g_stepWait = 500;

// One progress step: the wait (repainting, taking no input), then one more, at most cap.
void advance(QProgressBar *bar, int *step, int cap)
{
    QElapsedTimer timer;
    timer.start();
    // Input events stay queued during the wait and are delivered later, not dropped. With a wait
    // of 0 the loop body is skipped and no events are processed here.
    while (timer.elapsed() < g_stepWait)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    ++*step;
    if (bar)
        bar->setValue(qMin(*step, cap));
}

// Copies the written document over the target in one step: the target is replaced only when
// the whole copy was written.
bool replaceTarget(const QString &source, const QString &target)
{
    QFile in(source);
    // An empty source counts as a failure, so it can't replace an existing report.
    if (!in.open(QIODevice::ReadOnly) || in.size() == 0)
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        // A read error yields an empty chunk; without this test the loop might never reach the
        // end.
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return false;
        }
    }
    return out.commit();
}

} // namespace

ReportBuilder::~ReportBuilder() = default;

void registerOptionsDialog(const OptionsDialogFactory &factory)
{
    optionsFactory() = factory;
}

void registerBuilder(const BuilderFactory &factory)
{
    builderFactory() = factory;
}

bool available()
{
    return optionsFactory() && builderFactory();
}

void setStepWait(int milliseconds)
{
    g_stepWait = qMax(0, milliseconds);
}

int stepWait()
{
    return g_stepWait;
}

int groupSections(const QString &groupCodes, int groups)
{
    // Must come before the split, which would count "00" as a single code. With "00", 35 groups
    // give 20 and 8 give 8; "03,07" gives 2 whatever the group count.
    if (groupCodes == QLatin1String("00"))
        return qMin(groups, 20);
    if (!groupCodes.isEmpty())
        return groupCodes.split(QLatin1Char(',')).size();
    return 0;
}

Outcome run(const Request &r)
{
    LOG_WRITE(LOG_TAG_WORD_START, "Param:%s,%s", r.currentDate.toUtf8().constData(), r.compareDate.toUtf8().constData());
    if (!available()) {
        showUnavailableFeature(QStringLiteral("exportWordCommonReport"), r.page);
        LOG_WRITE(LOG_TAG_WORD_END, "Return:%s", "unavailable");
        return Outcome::Unavailable;
    }
    std::unique_ptr<ReportBuilder> builder(builderFactory()());
    ReportOptions options;
    if (!builder || !optionsFactory()(r.currentDate, r.compareDate, &options)) {
        LOG_WRITE(LOG_TAG_WORD_END, "Return:%s", "cancelled");
        return Outcome::Cancelled;
    }
    QProgressBar *bar = r.progressBar;
    int step = 1;
    const int groups = groupSections(options.groupCodes, r.groupCount ? r.groupCount() : 0);
    // The last value is held back until the document is in place: with 3 groups the range ends at
    // 26, but steps stop at 25.
    const int cap = groups + 22;
    // The lambda refers to step on this stack frame, which works because the builder is owned here
    // and doesn't outlive the call.
    QObject::connect(builder.get(), &ReportBuilder::valueChangedProgress, builder.get(),
                     [bar, &step, cap] { advance(bar, &step, cap); });
    if (bar) {
        bar->setRange(0, groups + 23);
        bar->setValue(1);
        bar->show();
        bar->repaint();
    }
    advance(bar, &step, cap);

    builder->showCount = options.showCount;
    builder->showRange = options.range;
    builder->parts = options.parts;
    builder->groupCount = groups;
    builder->groupCodes = options.groupCodes;
    builder->groupNames = options.groupNames;
    builder->wordInstalled = builder->exportWordBeforeCheck();

    int result = 0;
    // A throw is turned into result 0, so it takes the common failure path below, which shows the
    // error and hides the bar.
    try {
        result = builder->exportWord(1, r.currentDate, r.compareDate);
    } catch (const std::exception &e) {
        LOG_WRITE(LOG_TAG_WORD_PROCESS, "Error:%s", e.what());
        result = 0;
    }
    bool written = false;
    if (result == 1) {
        // The folder and its content are deleted at the end of this block, so the copy to the
        // target has to happen inside it.
        QTemporaryDir temp;
        const QString tempPath = temp.filePath(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"))
                                               + QStringLiteral(".docx"));
        try {
            if (temp.isValid()) {
                WordTemplateWriter::instance()->save(tempPath);
                written = replaceTarget(tempPath, options.path);
            }
        } catch (const std::exception &e) {
            LOG_WRITE(LOG_TAG_WORD_PROCESS, "Error:%s", e.what());
            written = false;
        }
    }
    if (!written) {
        showError(QStringLiteral("E0060"), QString(), QString(), r.page);
        if (bar)
            bar->hide();
        LOG_WRITE(LOG_TAG_WORD_END, "Return:%s", "failed");
        return Outcome::Failed;
    }
    if (bar)
        bar->setValue(groups + 23);
    QString count = QStringLiteral("0");
    // The count is fetched only if one of these two parts was chosen; otherwise it stays "0" and
    // the red line is left out.
    if ((options.parts.value(kPart3_3) || options.parts.value(kPart3_4)) && r.unmatchedCount)
        count = r.unmatchedCount(options.range);
    PromptRequest message;
    message.icon = PromptIcon::Information;
    message.code = QStringLiteral("I0037");
    message.arg1 = QStringLiteral("股东报告导出");
    message = completedPromptRequest(message);
    if (!count.isEmpty() && count != QLatin1String("0")) {
        // The text becomes rich text, so the count, a string from a callback, is escaped before it
        // goes in.
        message.text += QStringLiteral("<br><a style='color:rgb(255,0,0);font-size:12px;'>")
            + QStringLiteral("未匹配机构股东数：%1").arg(count.toHtmlEscaped()) + QStringLiteral("</a>");
        message.richText = true;
    }
    message.withCancel = true;
    // The accepting button opens the file, while the cancel button carries the usual OK wording
    // and is the default, so opening takes a deliberate choice.
    message.okText = QStringLiteral("打开文件");
    message.cancelText = QString::fromUtf8(PROMPT_OK_TEXT);
    message.cancelIsDefault = true;
    message.parent = r.page;
    if (showMessage(message) == PROMPT_OK)
        MainWindow::openUrl(QUrl::fromLocalFile(options.path));
    if (bar)
        bar->hide();
    LOG_WRITE(LOG_TAG_WORD_END, "Return:%s", "written");
    return Outcome::Written;
}

} // namespace comparereportflow
