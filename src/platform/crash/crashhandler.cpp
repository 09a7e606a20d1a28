/*
 * Writes a text report with a backtrace when a fatal signal arrives, and on request lists the
 * reports not yet handed out. Installing the handler prepares the folder path, UTC offset and
 * alternate stack in static storage, because the handler may neither allocate nor ask for the
 * local time zone. The handler builds the file name with the same formatter as dumpFileName(), so
 * both give the same name for the same time and offset. The search finds reports by that name
 * pattern and keeps the names it has seen in a file beside them.
 */
#include "crashhandler.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>

#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace crash {
namespace {

const int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};
const char kSeenFile[] = ".reported-crash-dumps";

// Encoded for the file system, ending in a slash and a NUL, so the handler only has to append the
// file name.
char g_folder[4096];
long g_utcOffset = 0;
char g_altStack[64 * 1024];
// Set by the first fatal signal and never cleared: a fault while the report is being written skips
// straight to ending the process.
volatile sig_atomic_t g_inHandler = 0;

// ---- async-signal-safe formatting (no locale, no allocation)

char *putText(char *p, char *end, const char *s)
{
    // Cuts off at `end` and writes no terminator; callers that need a C string keep a byte for it.
    while (*s && p < end)
        *p++ = *s++;
    return p;
}

// Digits are made last first and then copied in reverse; `width` pads with zeros, so 7 with width
// 2 gives "07".
char *putNumber(char *p, char *end, long long value, int width)
{
    char digits[24];
    int n = 0;
    const bool negative = value < 0;
    // Negating in unsigned arithmetic also works for the smallest long long, whose positive value
    // does not fit the signed type.
    unsigned long long v = negative ? 0ULL - (unsigned long long)value : (unsigned long long)value;
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v && n < 23);
    while (n < width && n < 23)
        digits[n++] = '0';
    if (negative && p < end)
        *p++ = '-';
    while (n > 0 && p < end)
        *p++ = digits[--n];
    return p;
}

// Civil date from days since 1970-01-01 (proleptic Gregorian).
void civilFromDays(long long z, long long &y, unsigned &m, unsigned &d)
{
    // Counts from 1 March of year 0, so that a leap day falls at the end of its year. Day 0
    // becomes 719468: era 4, day 135080 of the era, year 369 of it, day 306 of that year, month
    // index 10. That is January, and the step to the next year at the end turns 1969 into
    // 1970-01-01.
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = (long long)yoe + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2)
        ++y;
}

// Writes "LumoAnalyze_yyyyMMddHHmmsszzz.dmp" into p; returns the end.
char *putDumpName(char *p, char *end, long long msecs, long offsetSeconds)
{
    long long local = msecs + (long long)offsetSeconds * 1000;
    long long days = local / 86400000;
    long long rest = local % 86400000;
    // Division truncates towards zero, so times before 1970 need a borrow: -1 ms becomes day -1
    // with 86399999 ms, that is 23:59:59.999 on 1969-12-31.
    if (rest < 0) {
        rest += 86400000;
        --days;
    }
    long long y;
    unsigned m, d;
    civilFromDays(days, y, m, d);
    // Fixed widths make names sort by time: time 0 at offset 0 gives
    // LumoAnalyze_19700101000000000.dmp.
    p = putText(p, end, "LumoAnalyze_");
    p = putNumber(p, end, y, 4);
    p = putNumber(p, end, m, 2);
    p = putNumber(p, end, d, 2);
    p = putNumber(p, end, rest / 3600000, 2);
    p = putNumber(p, end, rest / 60000 % 60, 2);
    p = putNumber(p, end, rest / 1000 % 60, 2);
    p = putNumber(p, end, rest % 1000, 3);
    return putText(p, end, ".dmp");
}

void writeAll(int fd, const char *s, size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, s, n);
        // Gives up silently, as the handler has nowhere to report a failed write.
        if (w <= 0)
            return;
        s += w;
        n -= size_t(w);
    }
}

const char *signalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGBUS: return "SIGBUS";
    default: return "signal";
    }
}

void onFatalSignal(int sig)
{
    if (!g_inHandler) {
        g_inHandler = 1;
        timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        const long long msecs = (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;

        char path[sizeof g_folder + 64];
        // Keeps the last byte for the NUL. The 64 bytes beyond the folder's size hold the 33
        // characters of the name.
        char *end = path + sizeof path - 1;
        char *p = putText(path, end, g_folder);
        p = putDumpName(p, end, msecs, g_utcOffset);
        *p = '\0';

        const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            char head[256];
            char *q = putText(head, head + sizeof head, "LumoAnalyze crash report\nsignal: ");
            q = putText(q, head + sizeof head, signalName(sig));
            q = putText(q, head + sizeof head, " (");
            q = putNumber(q, head + sizeof head, sig, 1);
            q = putText(q, head + sizeof head, ")\nprocess: ");
            q = putNumber(q, head + sizeof head, (long long)getpid(), 1);
            q = putText(q, head + sizeof head, "\nthread: ");
            q = putNumber(q, head + sizeof head, (long long)syscall(SYS_gettid), 1);
            q = putText(q, head + sizeof head, "\nbacktrace:\n");
            // Written before the stack is walked, so the signal and thread are on disk even if the
            // walk itself faults.
            writeAll(fd, head, size_t(q - head));
            void *frames[128];
            const int n = backtrace(frames, 128);
            // Writes straight to the descriptor; backtrace_symbols() would call malloc, whose
            // state may be broken here.
            backtrace_symbols_fd(frames, n, fd);
            ::close(fd);
        }
    }
    // End the process the way the signal would have.
    struct sigaction dfl;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    // The signal is blocked while its handler runs, so this one stays pending and ends the process
    // once the handler returns.
    raise(sig);
}

QString seenFilePath(const QString &folder)
{
    return QDir(folder).filePath(QLatin1String(kSeenFile));
}

} // namespace

QString dumpFileName(qint64 msecsSinceEpoch, int utcOffsetSeconds)
{
    char buf[128];
    char *p = putDumpName(buf, buf + sizeof buf - 1, msecsSinceEpoch, utcOffsetSeconds);
    *p = '\0';
    return QString::fromLatin1(buf);
}

bool installCrashHandler(const QString &folder)
{
    // Made absolute now, since the working directory may have changed by the time of a crash.
    QString dir = QDir(folder).absolutePath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    const QByteArray encoded = QFile::encodeName(dir);
    // A path of 4095 bytes still fits with its NUL; a longer one returns false before any handler
    // is installed.
    if (encoded.size() >= int(sizeof g_folder))
        return false;
    std::memcpy(g_folder, encoded.constData(), size_t(encoded.size()) + 1);
    g_utcOffset = QDateTime::currentDateTime().offsetFromUtc();

    // backtrace() loads its unwinder on first use; do that now, not inside the handler.
    void *warm[4];
    backtrace(warm, 4);

    // A stack overflow leaves no stack for the handler: give it one of its own.
    stack_t ss;
    std::memset(&ss, 0, sizeof ss);
    ss.ss_sp = g_altStack;
    ss.ss_size = sizeof g_altStack;
    sigaltstack(&ss, nullptr);

    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = onFatalSignal;
    sigemptyset(&sa.sa_mask);
    // SA_ONSTACK makes the handler run on the stack set above; without it that stack would go
    // unused.
    sa.sa_flags = SA_ONSTACK | SA_RESETHAND;
    bool ok = true;
    // The call stands before `&& ok`, so one failure does not keep the remaining signals from
    // being handled.
    for (int sig : kSignals)
        ok = sigaction(sig, &sa, nullptr) == 0 && ok;
    return ok;
}

// Returning a name also marks it as seen: once the list is saved, a second call no longer returns
// it.
QStringList findUnreportedCrashDumps(const QString &folder)
{
    const QDir dir(folder);
    const QStringList dumps =
        dir.entryList(QStringList{QStringLiteral("LumoAnalyze_*.dmp")}, QDir::Files, QDir::Name);
    QSet<QString> seen;
    QFile seenFile(seenFilePath(folder));
    if (seenFile.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QStringList lines = QString::fromUtf8(seenFile.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        seen = QSet<QString>(lines.begin(), lines.end());
        seenFile.close();
    }
    QStringList fresh;
    for (const QString &name : dumps)
        if (!seen.contains(name))
            fresh << name;
    if (!fresh.isEmpty()) {
        // Only names still present are kept, so the list never outgrows the folder.
        QSaveFile out(seenFilePath(folder));
        if (out.open(QIODevice::WriteOnly | QIODevice::Text)) {
            // Stores all dumps present, not just the fresh ones: with A and B seen and B and C
            // present, C is returned and the file then holds B and C. If saving fails, the old
            // list stays and C is returned again next time.
            out.write(dumps.join(QLatin1Char('\n')).toUtf8() + '\n');
            out.commit();
        }
    }
    return fresh;
}

} // namespace crash
