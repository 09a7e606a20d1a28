#pragma once
// Crash reports: when the process dies of a fatal signal (SIGSEGV, SIGABRT, SIGFPE, SIGILL,
// SIGBUS) a text report with the signal, the thread and a backtrace is written into
// "<folder>/LumoAnalyze_<yyyyMMddHHmmsszzz>.dmp", and the signal then ends the process as
// it would have. Nothing can be shown from inside the handler, so the next start looks
// for reports it has not yet announced (findUnreportedCrashDumps) and tells the user.
#include <QString>
#include <QStringList>

namespace crash {

// Installs the handlers; folder must exist and is fixed from now on. Everything the handler
// needs (the folder as a C string, the UTC offset, the alternate stack) is prepared here,
// because formatting or allocating inside a signal handler is not safe.
bool installCrashHandler(const QString &folder);

// "LumoAnalyze_<timestamp>.dmp" for a moment given in milliseconds since the epoch and an
// offset from UTC in seconds; written with the same async-signal-safe code the handler uses.
QString dumpFileName(qint64 msecsSinceEpoch, int utcOffsetSeconds);

// Reports in folder that no earlier start has announced yet (oldest first); they are
// remembered as announced, so each report is announced once.
QStringList findUnreportedCrashDumps(const QString &folder);

} // namespace crash
