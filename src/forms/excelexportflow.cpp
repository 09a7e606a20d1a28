#include "excelexportflow.h"

#include "app/mainwindow.h"
#include "DBSrc/Common/dbfileurltable.h"
#include "DBSrc/dbhealth.h"
#include "common/Paths.h"
#include "common/Logger.h"
#include "common/LongWork.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/causemessage.h"
#include "platform/files/atomicfile.h"
#include "platform/files/writecause.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QUrl>

#include <cerrno>

namespace excelexportflow {

namespace {
const QString kExcelFolderKind = QStringLiteral("1");

// The bar of an export, shown from 1 to its maximum, in parts: the rows read first (only where a
// work reads its rows inside the export and says how many), the rows put into the workbook, and
// the workbook written out (its sheets serialised and packed, which for 300,000 rows takes longer
// than putting them in). A page that learns its number of rows only as it reads them sets the
// bar's range to it meanwhile. It never moves back.
class ExportBar
{
public:
    ExportBar(QProgressBar *bar, int rowsToRead)
        : m_bar(bar), m_rowsToRead(qMax(0, rowsToRead)), m_readEnd(m_rowsToRead > 0 ? 0.3 : 0.0),
          m_rowsEnd(m_rowsToRead > 0 ? 0.6 : 0.4)
    {
    }
    void read(qint64 rows)
    {
        if (m_phase != Phase::Reading || m_rowsToRead == 0)
            return;
        m_read += rows;
        show(m_readEnd * qMin(1.0, double(m_read) / double(m_rowsToRead)), 1);
    }
    // Row k of the rows put in: the window paints once the bar has moved by a 500th of its length
    // (the rows of a page that steps at every row do not each turn the event loop).
    void row(int k)
    {
        m_phase = Phase::Rows;
        const double rows = qBound(0.0, double(k) / steps(), 1.0);
        if (show(m_readEnd + (m_rowsEnd - m_readEnd) * rows, qMax(1, steps() / 500)))
            longwork::letPaint();
    }
    void written(qint64 done, qint64 total)
    {
        m_phase = Phase::Writing;
        show(m_rowsEnd + (1.0 - m_rowsEnd) * (total > 0 ? qBound(0.0, double(done) / double(total), 1.0) : 1.0), 1);
    }

private:
    enum class Phase { Reading, Rows, Writing };
    int steps() const { return qMax(1, m_bar->maximum() - 1); }
    // Moves the bar to `position` (0 .. 1 of its length) when that is at least `step` further on.
    bool show(double position, int step)
    {
        const int end = m_bar->maximum();
        const int value = qMin(1 + int(position * steps() + 0.5), end);
        if (value <= m_bar->value() || (value < m_bar->value() + step && value < end))
            return false;
        m_bar->setValue(value);
        return true;
    }
    QProgressBar *m_bar;
    qint64 m_rowsToRead;
    double m_readEnd, m_rowsEnd;
    Phase m_phase = Phase::Reading;
    qint64 m_read = 0;
};

// Why the readings of the workbook writeWithProgress wrote last failed (None: they did not);
// finish names it. Each export starts afresh at its save dialog.
dbfailure::Kind g_writeUnread = dbfailure::Kind::None;
}

QString askTargetPath(QWidget *parent, const QString &caption, const QString &defaultFileName, const QString &filter)
{
    // A click that reached a page while another export, report or import works (a dialog's
    // loop inside it) starts nothing inside that work.
    if (longwork::running()) {
        LOG_PROCESS("%s", "Export not started: another work runs");
        return QString();
    }
    g_writeUnread = dbfailure::Kind::None;
    // What a damaged file gives may lack rows: no file is asked for.
    if (causemessage::refuseWhileDamaged(parent))
        return QString();
    const QString start =
        QDir(dbFileUrlTable::startFolder(dbFileUrlTable::keyOfKind(kExcelFolderKind))).filePath(defaultFileName);
    const QString path =
        promptSaveFileName(parent, caption, start, filter.isEmpty() ? QStringLiteral("Excel 工作薄(*.xlsx)") : filter);
    if (path.isEmpty())
        return QString();
    dbFileUrlTable::updateFileUrl(QFileInfo(path).absolutePath() + QLatin1Char('/'), kExcelFolderKind);
    writecause::forgetFailure(path);
    // An existing file that cannot be replaced: "I0025" only where another program has it open
    // (an office program's lock beside it); any other cause (a read-only file, folder or disk, a
    // folder in its place) is named. Nothing is removed: the workbook is written beside the file
    // and put in its place once whole, so an export that fails (a full disk) leaves it as it
    // was. A place that cannot take a new file says so when the workbook is written; a name or
    // path longer than the system takes is refused at once, since no file can be put there.
    writecause::Cause cause = writecause::tooLong(path);
    if (cause == writecause::Cause::None && QFileInfo::exists(path))
        cause = writecause::beforeWriting(path);
    if (cause == writecause::Cause::InUse) {
        showInformation(QStringLiteral("I0025"), QString(), QString(), parent);
        return QString();
    }
    if (cause != writecause::Cause::None) {
        LOG_PROCESS("Error:export target refused (%d) %s", int(cause), path.toUtf8().constData());
        causemessage::showFileFailure(QStringLiteral("E0132"), QString(), cause, path, parent);
        return QString();
    }
    return path;
}

void finish(QWidget *parent, const QString &path, bool saved, OpenOffer offer, const QString &doneCode,
            const QString &doneArg)
{
    finish(parent, path, saved, doneCode, doneArg, offer);
}

void finish(QWidget *parent, const QString &path, bool saved, const QString &code, const QString &arg1,
            OpenOffer offer)
{
    const dbfailure::Kind unread = g_writeUnread;
    g_writeUnread = dbfailure::Kind::None;
    // The file was found damaged while the export read it: what was written may lack rows, so
    // it is not left behind as an export.
    if (dbhealth::isDamaged()) {
        if (saved && QFile::remove(path))
            LOG_PROCESS("Error:export removed, the company database is damaged %s", path.toUtf8().constData());
        causemessage::refuseWhileDamaged(parent);
        return;
    }
    if (unread != dbfailure::Kind::None) {
        // What the workbook is made of could not be read while it was written (another program
        // holds the company database): it was not put in place, and the cause is named.
        causemessage::showUnread(QStringLiteral("I0038"), QStringLiteral("导出"), unread, parent);
        return;
    }
    if (!saved) {
        // A workbook that could not be written is reported, never announced as exported, with
        // the cause the workbook layer met (or the place shows) after the message.
        const writecause::Cause cause = writecause::diagnose(path, 0, writecause::notedFailure(path));
        LOG_PROCESS("Error:export not written (%d) %s", int(cause), path.toUtf8().constData());
        causemessage::showFileFailure(QStringLiteral("I0038"), QStringLiteral("导出"), cause, path, parent);
        return;
    }
    PromptRequest request;
    request.icon = offer == OpenOffer::OpenByDefault ? PromptIcon::Information : PromptIcon::Question;
    request.code = code;
    request.arg1 = arg1;
    request.withCancel = true;
    request.okText = QStringLiteral("打开文件");
    request.cancelText = QString::fromUtf8(PROMPT_OK_TEXT);
    request.cancelIsDefault = offer == OpenOffer::KeepClosedByDefault;
    request.parent = parent;
    if (showMessage(request) == PROMPT_OK)
        MainWindow::openUrl(QUrl::fromLocalFile(path));
}

void refuseUnloaded(QWidget *parent, const QString &what, const QString &why)
{
    LOG_PROCESS("Error:%s not loaded, nothing exported", what.toUtf8().constData());
    showMessage(PromptIcon::Critical, QStringLiteral("E0146"), what, why, parent);
}

bool writeWithProgress(QProgressBar *bar, int steps,
                       const std::function<bool(const std::function<void(int)> &progress)> &write, int rowsToRead)
{
    // Rows read before from a file found damaged since are not written (finish says why).
    if (dbhealth::isDamaged())
        return false;
    bar->setRange(0, steps + 1);
    bar->setValue(1);
    bar->show();
    // The save dialog has closed: the page is painted again where it was, and at every step of
    // the bar it repaints (covered, uncovered, the bar moving) while the user's input waits for
    // the end of the work (common/LongWork.h).
    const longwork::Scope work;
    // What the workbook holds may be read while it is written (ranks, notes): a reading that
    // fails meanwhile keeps the workbook from the target, which stays as it was.
    const dbhealth::ReadWatch reading;
    bool saved = false;
    {
        // The bar follows the rows read first, the rows put in and the workbook written out.
        ExportBar shown(bar, rowsToRead);
        const longwork::Follow follow([&shown](qint64 rows) { shown.read(rows); },
                                      [&shown](qint64 done, qint64 total) { shown.written(done, total); });
        const atomicfile::PlaceOnlyIf placeOnlyIfRead([&reading] { return !reading.failed(); });
        saved = write([&shown](int k) { shown.row(k); });
    }
    if (reading.failed()) {
        LOG_PROCESS("%s", "Error:a reading failed while the workbook was written: not exported");
        g_writeUnread = dbfailure::firstKnown(reading.cause(), dbfailure::Kind::Other);
        saved = false;
    }
    bar->setValue(bar->maximum());
    return saved;
}

bool exportWithProgress(QWidget *parent, QProgressBar *bar, const QString &path, int rows,
                        const std::function<bool(const std::function<void(int)> &step)> &write, int rowsToRead)
{
    const bool saved = writeWithProgress(bar, rows, [&write](const std::function<void(int)> &progress) {
        return write([&progress](int row) {
            if (row % 500 == 0)
                progress(row);
        });
    }, rowsToRead);
    finish(parent, path, saved);
    bar->hide();
    return saved;
}

} // namespace excelexportflow
