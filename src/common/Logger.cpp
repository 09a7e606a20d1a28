#include "Logger.h"

#include "Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QTextCodec>
#include <cstdarg>
#include <cstdio>

namespace {
constexpr int kBufferSize = 8192;
}

// A folder prefix ends with "/", so lines never land beside the folder under a glued name.
// Until the program names the folder, lines go to the user's log folder, never to the
// working directory.
Logger::Logger() : m_logDir(getLogFolderPath()) {}

Logger *Logger::instance()
{
    static Logger *logger = new Logger; // lives until the process ends
    return logger;
}

void Logger::setLogDir(const QString &dir)
{
    QMutexLocker lock(&m_mutex);
    m_logDir = dir;
    if (!dir.isEmpty() && !QDir(dir).exists())
        QDir().mkpath(dir); // a missing parent is created too, so no line is lost
}

QString Logger::logDir() const
{
    QMutexLocker lock(&m_mutex);
    return m_logDir;
}

void Logger::setLevel(int level)
{
    QMutexLocker lock(&m_mutex);
    m_minLevel = level;
}

void Logger::setClock(std::function<QDateTime()> clock)
{
    QMutexLocker lock(&m_mutex);
    m_clock = std::move(clock);
}

int Logger::level() const
{
    QMutexLocker lock(&m_mutex);
    return m_minLevel;
}

QString Logger::levelName(int level)
{
    switch (level) {
    case 0: return QStringLiteral("LOG_DEBUG");
    case 1: return QStringLiteral("LOG_INFO");
    case 2: return QStringLiteral("LOG_WARN");
    case 3: return QStringLiteral("LOG_ERROR");
    default: return QString();
    }
}

void Logger::write(int level, const QString &sourceFile, int line, const QString &function, const QString &tag,
                   const char *format, ...)
{
    if (level < this->level())
        return;
    char buffer[kBufferSize] = {0};
    if (format) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, kBufferSize, format, args); // cut at 8191 bytes
        va_end(args);
    }
    // Callers hand in UTF-8 or local 8-bit text; on this platform both are UTF-8.
    QString message = QString::fromUtf8(buffer);
    // A cut can split a multi-byte character: drop the broken tail.
    while (message.endsWith(QChar(QChar::ReplacementCharacter)))
        message.chop(1);
    writeLine(level, sourceFile, line, function, tag, redact(message));
}

void Logger::writeLine(int level, const QString &sourceFile, int line, const QString &function, const QString &tag,
                       const QString &message)
{
    QMutexLocker lock(&m_mutex);
    const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
    QFile file(m_logDir + now.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".log"));
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Text))
        return; // a line that cannot be written is lost silently
    QString text = QLatin1Char('[') + now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")) + QLatin1Char(']');
    text += QStringLiteral(" [") + levelName(level) + QLatin1Char(']');
    text += QStringLiteral(" [") + sourceFile + QLatin1Char(']');
    text += QStringLiteral(" [line:") + QString::number(line) + QLatin1Char(']');
    text += QStringLiteral(" [func:") + function + QLatin1Char(']');
    text += QStringLiteral(" [") + tag + QLatin1Char(']');
    if (!message.isEmpty())
        text += QStringLiteral(" [") + message + QLatin1Char(']');
    text += QLatin1Char('\n');
    file.write(text.toUtf8());
    file.flush();
    file.close();
}

QString Logger::qualifiedName(const char *prettyFunction)
{
    QString s = QString::fromLatin1(prettyFunction);
    const int paren = s.indexOf(QLatin1Char('('));
    if (paren >= 0)
        s.truncate(paren);
    const int space = s.lastIndexOf(QLatin1Char(' '));
    if (space >= 0)
        s = s.mid(space + 1);
    while (s.startsWith(QLatin1Char('*')) || s.startsWith(QLatin1Char('&')))
        s.remove(0, 1);
    return s;
}

QString Logger::redact(const QString &text)
{
    // Field names that carry secrets, as JSON keys, form fields or "name:value" pairs.
    static const QRegularExpression re(
        QStringLiteral("(\"?(?:[A-Za-z_]*(?:[Pp]ass[Ww]ord|[Pp]wd|[Tt]oken|[Vv]erify[Cc]ode|[Vv]alidate[Cc]ode|"
                       "[Ss]ms[Cc]ode|[Vv]erification[Cc]ode|[Ss]ecret|[Aa]uthorization))\"?\\s*[:=]\\s*)"
                       "(\"(?:[^\"\\\\]|\\\\.)*\"|[^&,;\\s}\\]]*)"));
    if (!text.contains(QLatin1String("ass"), Qt::CaseInsensitive) && !text.contains(QLatin1String("pwd"), Qt::CaseInsensitive)
        && !text.contains(QLatin1String("oken"), Qt::CaseInsensitive) && !text.contains(QLatin1String("ode"), Qt::CaseInsensitive)
        && !text.contains(QLatin1String("ecret"), Qt::CaseInsensitive) && !text.contains(QLatin1String("uthoriz"), Qt::CaseInsensitive))
        return text;
    QString out = text;
    out.replace(re, QStringLiteral("\\1\"***\""));
    return out;
}
