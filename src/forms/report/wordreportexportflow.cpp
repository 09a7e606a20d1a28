#include "wordreportexportflow.h"

#include "DBSrc/dbexportwordreport.h"
#include "DBSrc/dbhealth.h"
#include "app/dialogrunner.h"
#include "app/mainwindow.h"
#include "common/Logger.h"
#include "common/LongWork.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/report/exportwordcommonreport.h"
#include "forms/causemessage.h"
#include "forms/report/exportwordsettingpopform.h"
#include "forms/report/reportbuilderkit.h"
#include "platform/docx/WordTemplateWriter.h"
#include "platform/files/atomicfile.h"
#include "platform/files/writecause.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QUrl>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <optional>

namespace wordreportflow {

namespace {

int g_progressWaitMs = 500;

class Progress
{
public:
    Progress(QProgressBar *bar, int groups) : m_bar(bar), m_groups(groups) {}
    void start()
    {
        if (!m_bar)
            return;
        m_bar->setRange(0, m_groups + 23);
        m_bar->setValue(1);
        m_step = 1;
        step();
    }
    void step()
    {
        if (g_progressWaitMs > 0) {
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < g_progressWaitMs)
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
        }
        ++m_step;
        if (m_bar)
            m_bar->setValue(qMin(m_step, m_groups + 22));
    }
    void finish()
    {
        if (m_bar)
            m_bar->setValue(m_groups + 23);
    }

private:
    QProgressBar *m_bar;
    int m_groups;
    int m_step = 1;
};

// The report's readings failed: nothing is written, and the cause is named once ("E0060" with
// the company database's sentence, "E0136" for a damaged file).
void tellUnread(const dbhealth::ReadWatch &reading, QWidget *parent)
{
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "Error:the company database could not be read");
    causemessage::showUnread(QStringLiteral("E0060"), QString(), reading.cause(), parent);
}

} // namespace

int progressWaitMs()
{
    return g_progressWaitMs;
}

void setProgressWaitMs(int ms)
{
    g_progressWaitMs = qMax(0, ms);
}

int groupCountFor(const QString &groupCodes, int groupsOfStock)
{
    if (groupCodes == QLatin1String("00"))
        return qMin(groupsOfStock, 20);
    if (groupCodes.isEmpty())
        return 0;
    return groupCodes.split(QLatin1Char(',')).size();
}

Result run(const Request &request)
{
    ExportGuard guard;
    if (!guard.acquired())
        return Result::Cancelled;
    if (causemessage::refuseWhileDamaged(request.parent))
        return Result::Failed;
    LOG_WRITE(LOG_TAG_WORD_START, "Param:%s,%s", request.currentDate.toUtf8().constData(),
              request.compareDate.toUtf8().constData());
    exportWordCommonReport builder;
    // The dialog offers the groups it reads: over groups that could not be read it is not
    // opened (the failure is told at the end of the action).
    const dbhealth::ReadWatch dialogReading;
    exportWordSettingPopForm dialog(request.currentDate, request.compareDate);
    if (dialogReading.failed()) {
        causemessage::refuseWhileDamaged(request.parent);
        LOG_WRITE(LOG_TAG_WORD_END, "%s", "groups unread");
        return Result::Failed;
    }
    if (runDialog(dialog) != QDialog::Accepted) {
        LOG_WRITE(LOG_TAG_WORD_END, "%s", "cancelled");
        return Result::Cancelled;
    }
    const QStringList values = dialog.getReturnValue();
    dbExportWordReport query;
    const dbhealth::ReadWatch groupReading;
    const int groups = groupCountFor(values.value(3), query.getGroupInfoList(request.currentDate, request.compareDate).size());
    if (groupReading.failed()) {
        tellUnread(groupReading, request.parent);
        LOG_WRITE(LOG_TAG_WORD_END, "%s", "groups unread");
        return Result::Failed;
    }
    builder.groupCodes = values.value(3);
    builder.groupNames = values.value(4);
    builder.groupCount = groups;
    takeChoices(builder, dialog);
    builder.part1_4 = dialog.getPart1_4();
    builder.part2_3 = dialog.getPart2_3();
    builder.part3_6 = dialog.getPart3_6();
    builder.part4_5 = dialog.getPart4_5();

    WriteSteps steps;
    steps.targetPath = values.value(1);
    steps.groups = groups;
    steps.build = [&builder, &request](const std::function<void()> &step) {
        QObject::connect(&builder, &exportWordCommonReport::valueChangedProgress, step);
        return builder.exportWord(request.currentDate, request.compareDate);
    };
    if (dialog.getPart3_3() || dialog.getPart3_4()) {
        const QString range = values.value(2);
        steps.unmatchedCount = [&query, &request, range] {
            return query.getUnmatchedOrgCount(request.currentDate, request.compareDate, range);
        };
    }
    const Result result = write(request, steps);
    LOG_WRITE(LOG_TAG_WORD_END, "%s", result == Result::Written ? "" : "failed");
    return result;
}

namespace {

bool g_running = false;

// Close requests of windows made while an export runs wait for its end.
class CloseDeferral : public QObject
{
public:
    QList<QPointer<QWidget>> windows;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()
            && static_cast<QWidget *>(watched)->isVisible()) {
            QPointer<QWidget> window(static_cast<QWidget *>(watched));
            if (!windows.contains(window))
                windows << window;
            event->ignore();
            return true;
        }
        return false;
    }
};

CloseDeferral *g_closeDeferral = nullptr;

} // namespace

bool exportRunning()
{
    return g_running;
}

ExportGuard::ExportGuard()
{
    if (g_running)
        return;
    g_running = true;
    m_acquired = true;
    g_closeDeferral = new CloseDeferral;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(g_closeDeferral);
}

ExportGuard::~ExportGuard()
{
    if (!m_acquired)
        return;
    const QList<QPointer<QWidget>> windows = g_closeDeferral->windows;
    delete g_closeDeferral;
    g_closeDeferral = nullptr;
    g_running = false;
    for (const QPointer<QWidget> &window : windows)
        if (window)
            window->close();
}

Result write(const Request &request, const WriteSteps &steps)
{
    auto restore = [&request] {
        if (request.progressBar)
            request.progressBar->hide();
        if (request.button)
            request.button->show();
    };
    // The file may have been found damaged since the dialog opened: nothing is built from it.
    if (causemessage::refuseWhileDamaged(request.parent))
        return Result::Failed;
    if (request.button)
        request.button->hide();
    if (request.progressBar) {
        request.progressBar->setValue(1);
        request.progressBar->show();
    }
    // From here to the closing message the report is a long work (common/LongWork.h): the page
    // is painted again where the options dialog was and repaints while the report is built,
    // and the user's input waits for the end. Every message ends the work first.
    std::optional<longwork::Scope> work(std::in_place);
    Progress progress(request.progressBar, steps.groups);
    progress.start();
    LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "WORD导出开始");

    const QString tempFolder = getTempFolderPath();
    QDir().mkpath(tempFolder);
    const QString tempFile = QDir(tempFolder).filePath(
        QStringLiteral("%1.docx").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"))));
    bool ok = false;
    // A file that could not be written (a picture, the document, the copy at the target) and why.
    QString failedPath;
    int failedErrno = 0;
    qint64 failedBytes = 0;
    // Every figure of the report is read under this watch: a report whose readings failed
    // (another program holds the company database) lacks what it should say, and is no report.
    // Once one failed the remaining steps run without their pause.
    const dbhealth::ReadWatch reading;
    try {
        ok = steps.build && steps.build([&progress, &reading] {
            if (!reading.failed())
                progress.step();
        });
        LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "WORD导出终了");
        if (ok && !reading.failed()) {
            LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "WORD保存文件开始");
            WordTemplateWriter::instance()->save(tempFile);
            LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "WORD保存文件结束");
        }
    } catch (const ReportPictureError &error) {
        LOG_WRITE(LOG_TAG_WORD_PROCESS, "Error:%s", error.what());
        failedPath = error.path();
        failedErrno = error.saveErrno();
        ok = false;
    } catch (const WordTemplateError &error) {
        LOG_WRITE(LOG_TAG_WORD_PROCESS, "Error:%s", error.what());
        if (error.saveErrno() != 0) {
            failedPath = tempFile;
            failedErrno = error.saveErrno();
        }
        ok = false;
    } catch (const std::exception &error) {
        LOG_WRITE(LOG_TAG_WORD_PROCESS, "Error:%s", error.what());
        ok = false;
    }
    // A file found damaged while the report read it: the report may lack what its pages hold,
    // and it does not replace the target.
    if (dbhealth::isDamaged()) {
        QFile::remove(tempFile);
        LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", "Error:the company database is damaged");
        work.reset();
        causemessage::refuseWhileDamaged(request.parent);
        restore();
        return Result::Failed;
    }
    // The closing note's count is read before the report replaces the target, under the same
    // watch.
    QString unmatched = QStringLiteral("0");
    if (ok && !reading.failed() && steps.unmatchedCount)
        unmatched = steps.unmatchedCount();
    if (reading.failed()) {
        QFile::remove(tempFile);
        work.reset();
        tellUnread(reading, request.parent);
        restore();
        return Result::Failed;
    }
    if (ok) {
        // The finished document replaces the target whole (a cut copy is never put in place).
        failedBytes = QFileInfo(tempFile).size();
        ok = failedBytes > 0 && atomicfile::copy(tempFile, steps.targetPath, &failedErrno);
        if (!ok)
            failedPath = steps.targetPath;
        LOG_WRITE(LOG_TAG_WORD_PROCESS, "%s", ok ? "拷贝文件到指定位置结束" : "Error:copy to target failed");
    }
    QFile::remove(tempFile);
    if (!ok) {
        const writecause::Cause cause =
            failedPath.isEmpty() ? writecause::Cause::None : writecause::diagnose(failedPath, failedBytes, failedErrno);
        if (cause != writecause::Cause::None)
            LOG_WRITE(LOG_TAG_WORD_PROCESS, "Error:cause %d of %s", int(cause), failedPath.toUtf8().constData());
        work.reset();
        causemessage::showFileFailure(QStringLiteral("E0060"), QString(), cause, failedPath, request.parent);
        restore();
        return Result::Failed;
    }
    progress.finish();
    work.reset();
    PromptRequest message;
    message.icon = PromptIcon::Information;
    message.code = QStringLiteral("I0037");
    message.arg1 = QStringLiteral("股东报告导出");
    message = completedPromptRequest(message);
    if (!unmatched.isEmpty() && unmatched != QLatin1String("0")) {
        message.text += QStringLiteral("<br><a style='color:rgb(255,0,0);font-size:12px;'>")
                        + QStringLiteral("未匹配机构股东数：%1").arg(unmatched) + QStringLiteral("</a>");
        message.richText = true;
    }
    message.withCancel = true;
    message.okText = QStringLiteral("打开文件");
    message.cancelText = QString::fromUtf8(PROMPT_OK_TEXT);
    message.cancelIsDefault = true;
    message.parent = request.parent;
    if (showMessage(message) == PROMPT_OK)
        MainWindow::openUrl(QUrl::fromLocalFile(steps.targetPath));
    restore();
    return Result::Written;
}

} // namespace wordreportflow
