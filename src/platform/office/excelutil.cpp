#include "platform/office/excelutil.h"

#include "platform/files/tempfolder.h"
#include "platform/xlsx/xlsxdocument.h"

#include <freexl.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <memory>

#include <QElapsedTimer>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define LUMO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMO_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

thread_local QString t_lastError;
thread_local ExcelUtil::Failure t_lastFailure = ExcelUtil::Failure::None;

// One private folder per process (mode 0700) in the temporary folder, removed when the
// process ends (or when the temporary folder named by the environment is another one); the
// next run removes it when this one is killed (TempFolder).
QString conversionFolder()
{
    static QMutex mutex;
    static std::unique_ptr<TempFolder> dir;
    QMutexLocker lock(&mutex);
    const QString pattern = QDir::tempPath() + QStringLiteral("/lumo-xls-");
    if (!dir || !dir->isValid() || !dir->path().startsWith(pattern))
        dir.reset(new TempFolder(QStringLiteral("lumo-xls-")));
    return dir->isValid() ? dir->path() : QString();
}

// The exit codes of the conversion's child process: done, or the failure's kind.
int exitCodeOf(ExcelUtil::Failure failure)
{
    switch (failure) {
    case ExcelUtil::Failure::None: return 0;
    case ExcelUtil::Failure::PasswordProtected: return 2;
    case ExcelUtil::Failure::NoSpace: return 3;
    default: return 1;
    }
}

ExcelUtil::Failure failureOfExitCode(int code)
{
    switch (code) {
    case 2: return ExcelUtil::Failure::PasswordProtected;
    case 3: return ExcelUtil::Failure::NoSpace;
    default: return ExcelUtil::Failure::Unreadable;
    }
}

QString freexlErrorText(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND: return QStringLiteral("the file does not exist or cannot be opened");
    case FREEXL_INSUFFICIENT_MEMORY: return QStringLiteral("not enough memory");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE: return QStringLiteral("the file is not an .xls workbook");
    case FREEXL_CRAFTED_FILE: return QStringLiteral("the workbook is badly damaged");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: return QStringLiteral("the file holds no workbook");
    default: return QStringLiteral("the workbook cannot be read (FreeXL error %1)").arg(code);
    }
}

struct XlsHandle
{
    const void *handle = nullptr;
    ~XlsHandle()
    {
        if (handle)
            freexl_close(handle);
    }
};

[[maybe_unused]] bool convertIsolated(const QString &source, const QString &out);
bool convertInProcess(const QString &source, const QString &out);

// The largest worksheet an .xls file can hold (BIFF8; the older formats hold less). A sheet
// that claims more is refused before a cell is read: the reader sets a cell aside for every
// cell a sheet claims, and the conversion visits each.
constexpr unsigned int kMaxXlsRows = 65536;
constexpr unsigned int kMaxXlsColumns = 256;
void limitChildMemory()
{
#ifndef LUMO_ADDRESS_SANITIZER // the sanitizer's shadow memory is address space too
    // What the conversion may take beyond what the process already has: the largest .xls
    // (FreeXL's cells and ours) needs about a third of it. A workbook that asks for more
    // makes an allocation fail in the child (FreeXL reports it, or the child ends), never
    // the machine run out of memory.
    constexpr qint64 kConversionMemory = qint64(3) << 30;
    long pages = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(f);
    }
    if (pages <= 0)
        return;
    struct rlimit limit;
    if (getrlimit(RLIMIT_AS, &limit) != 0)
        return;
    const rlim_t wanted = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + rlim_t(kConversionMemory);
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > wanted) {
        limit.rlim_cur = wanted;
        setrlimit(RLIMIT_AS, &limit);
    }
#endif
}

bool fail(const QString &text, ExcelUtil::Failure kind = ExcelUtil::Failure::Unreadable)
{
    t_lastError = text;
    t_lastFailure = kind;
    return false;
}

} // namespace

int ExcelUtil::checkMSExcelVersion()
{
    return 1;
}

QString ExcelUtil::lastError()
{
    return t_lastError;
}

ExcelUtil::Failure ExcelUtil::lastFailure()
{
    return t_lastFailure;
}

bool ExcelUtil::xlsSaveAsXlsx(const QString &source, QString &out)
{
    t_lastError.clear();
    t_lastFailure = Failure::None;
    const QString folder = conversionFolder();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
    out = QStringLiteral("%1/%2.%3").arg(folder, stamp, QStringLiteral("xlsx"));
    for (int k = 2; QFileInfo::exists(out); ++k)
        out = QStringLiteral("%1/%2-%3.%4").arg(folder, stamp).arg(k).arg(QStringLiteral("xlsx"));
    if (folder.isEmpty())
        return tempfolder::noSpaceLeft()
            ? fail(QStringLiteral("no room left in the temporary folder for the conversion"), ExcelUtil::Failure::NoSpace)
            : fail(QStringLiteral("no temporary folder for the conversion"));
    if (!QFileInfo(source).isFile())
        return fail(QStringLiteral("%1 does not exist").arg(QDir::toNativeSeparators(source)));
#ifdef LUMO_XLS_CONVERT_IN_PROCESS
    return convertInProcess(source, out); // the fuzz targets: a fault must reach the fuzzer
#else
    return convertIsolated(source, out);
#endif
}

namespace {

// FreeXL reads past its buffers on some damaged workbooks, so the conversion runs in a child
// process: a crash there is a failed conversion, never a crashed program. The child reports
// its error text through a pipe; the parent waits at most two minutes.
bool convertIsolated(const QString &source, const QString &out)
{
    int fds[2];
    if (pipe(fds) != 0)
        return fail(QStringLiteral("cannot start the conversion"));
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return fail(QStringLiteral("cannot start the conversion"));
    }
    if (child == 0) {
        close(fds[0]);
        limitChildMemory();
        const bool ok = convertInProcess(source, out);
        if (!ok) {
            const QByteArray text = t_lastError.toUtf8();
            ssize_t written = 0;
            while (written < text.size()) {
                const ssize_t n = write(fds[1], text.constData() + written, size_t(text.size() - written));
                if (n <= 0)
                    break;
                written += n;
            }
        }
        close(fds[1]);
        _exit(exitCodeOf(ok ? ExcelUtil::Failure::None : t_lastFailure));
    }
    close(fds[1]);
    QByteArray message;
    QElapsedTimer timer;
    timer.start();
    bool timedOut = false;
    for (;;) {
        struct pollfd p = {fds[0], POLLIN, 0};
        const int left = int(120000 - timer.elapsed());
        if (left <= 0) {
            timedOut = true;
            break;
        }
        const int r = poll(&p, 1, left);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0) {
            timedOut = r == 0;
            break;
        }
        char buffer[4096];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // end of file: the child is done
        if (message.size() < 65536)
            message.append(buffer, int(n));
    }
    close(fds[0]);
    if (timedOut)
        kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) {
        QFile::remove(out);
        return fail(QStringLiteral("the workbook could not be read in time"));
    }
    if (WIFSIGNALED(status)) {
        QFile::remove(out);
        return fail(QStringLiteral("the workbook is damaged and cannot be read"));
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && QFileInfo(out).isFile())
        return true;
    return fail(message.isEmpty() ? QStringLiteral("the workbook cannot be converted") : QString::fromUtf8(message),
                failureOfExitCode(WIFEXITED(status) ? WEXITSTATUS(status) : 1));
}

bool convertInProcess(const QString &source, const QString &out)
{
    int rc = FREEXL_OK;
    XlsHandle xls;
    const QByteArray path = QFile::encodeName(source);
    rc = freexl_open(path.constData(), &xls.handle);
    if (rc != FREEXL_OK)
        return fail(freexlErrorText(rc));

    unsigned int info = 0;
    if (freexl_get_info(xls.handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        return fail(QStringLiteral("the workbook is password-protected"), ExcelUtil::Failure::PasswordProtected);
    unsigned int sheetCount = 0;
    if (freexl_get_info(xls.handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK || sheetCount == 0)
        return fail(QStringLiteral("the workbook has no worksheet"));
    unsigned int dateMode = 0;
    freexl_get_info(xls.handle, FREEXL_BIFF_DATEMODE, &dateMode);
    Q_UNUSED(dateMode) // FreeXL hands out dates as texts already

    Xlsx::Document doc;
    for (unsigned int s = 0; s < sheetCount && s < 65535; ++s) {
        const char *name = nullptr;
        rc = freexl_get_worksheet_name(xls.handle, (unsigned short)s, &name);
        if (rc != FREEXL_OK)
            return fail(freexlErrorText(rc));
        doc.addSheet(name ? QString::fromUtf8(name) : QString());
        Xlsx::Worksheet *ws = doc.currentWorksheet();
        rc = freexl_select_active_worksheet(xls.handle, (unsigned short)s);
        if (rc != FREEXL_OK)
            return fail(freexlErrorText(rc));
        unsigned int rows = 0;
        unsigned short columns = 0;
        rc = freexl_worksheet_dimensions(xls.handle, &rows, &columns);
        if (rc != FREEXL_OK)
            return fail(freexlErrorText(rc));
        if (rows > kMaxXlsRows || columns > kMaxXlsColumns)
            return fail(QStringLiteral("the worksheet claims %1 rows and %2 columns, more than an .xls file holds")
                            .arg(rows)
                            .arg(columns));
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue v;
                rc = freexl_get_cell_value(xls.handle, r, c, &v);
                if (rc != FREEXL_OK)
                    return fail(freexlErrorText(rc));
                const int row = int(r) + 1, col = int(c) + 1;
                switch (v.type) {
                case FREEXL_CELL_INT: ws->write(row, col, qlonglong(v.value.int_value)); break;
                case FREEXL_CELL_DOUBLE: ws->write(row, col, v.value.double_value); break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    ws->write(row, col, QString::fromUtf8(v.value.text_value ? v.value.text_value : ""));
                    break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME: {
                    // FreeXL gives dates and times as texts; they go back in as dates.
                    const QString t = QString::fromLatin1(v.value.text_value ? v.value.text_value : "");
                    QVariant value;
                    if (v.type == FREEXL_CELL_DATE)
                        value = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
                    else if (v.type == FREEXL_CELL_DATETIME)
                        value = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                    else
                        value = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
                    ws->write(row, col, value.isValid() && !value.isNull() ? value : QVariant(t));
                    break;
                }
                default: break; // empty
                }
            }
        }
    }
    doc.selectSheet(0);
    if (!doc.saveAs(out))
        return fail(doc.errorString(), doc.error() == Xlsx::Document::Error::NoSpace ? ExcelUtil::Failure::NoSpace
                                                                                    : ExcelUtil::Failure::Unreadable);
    return true;
}

} // namespace
