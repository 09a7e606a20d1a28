#pragma once
// The one log writer of the process: one line per call, appended to the day's file
// "<logDir>yyyy-MM-dd.log". Thread-safe. Passwords, tokens and verification codes are
// masked before a line is written.
#include <QDateTime>
#include <QMutex>
#include <QString>
#include <functional>

class Logger
{
public:
    static Logger *instance();

    void setLogDir(const QString &dir);
    QString logDir() const;
    void setLevel(int level);
    int level() const;
    static QString levelName(int level);
    // The clock that stamps lines and picks the day's file; an empty function restores
    // the system clock (tests set a fixed time to check the day split).
    void setClock(std::function<QDateTime()> clock);

    // printf-style; texts are passed as 8-bit strings (QString::toLocal8Bit / toUtf8).
    void write(int level, const QString &sourceFile, int line, const QString &function, const QString &tag,
               const char *format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 7, 8)))
#endif
        ;

    // "Class::method" (or "function") from a compiler's pretty function text.
    static QString qualifiedName(const char *prettyFunction);
    // Masks the values of secret fields (password, token, verification code) in JSON,
    // form-encoded or "key:value" text.
    static QString redact(const QString &text);

private:
    Logger();
    void writeLine(int level, const QString &sourceFile, int line, const QString &function, const QString &tag,
                   const QString &message);

    mutable QMutex m_mutex;
    QString m_logDir;
    int m_minLevel = 0;
    std::function<QDateTime()> m_clock;
};

enum LogLevel { LOG_DEBUG = 0, LOG_INFO = 1, LOG_WARN = 2, LOG_ERROR = 3 };

// LOG_WRITE(tag, "Param:%s", text.toLocal8Bit().constData());
#define LOG_WRITE_LEVEL(level, tag, ...) \
    Logger::instance()->write((level), QStringLiteral(__FILE_NAME__), __LINE__, Logger::qualifiedName(Q_FUNC_INFO), (tag), __VA_ARGS__)
#define LOG_WRITE(tag, ...) LOG_WRITE_LEVEL(LOG_INFO, tag, __VA_ARGS__)
// Shorthands for the entry and exit lines every function writes.
#define LOG_START(...) LOG_WRITE(LOG_TAG_START, __VA_ARGS__)
#define LOG_PROCESS(...) LOG_WRITE(LOG_TAG_PROCESS, __VA_ARGS__)
#define LOG_END(...) LOG_WRITE(LOG_TAG_END, __VA_ARGS__)
