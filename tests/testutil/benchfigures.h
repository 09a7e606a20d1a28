#pragma once
// The last line of a benchmark: every figure it measured, as key=value pairs in the order they
// were taken, so that one line of each bench holds all of them.
#include <QString>
#include <QStringList>
#include <cstdio>

namespace testutil {

class BenchFigures
{
public:
    void add(const QString &key, double value, int decimals = 0)
    {
        m_pairs << key + QLatin1Char('=') + QString::number(value, 'f', decimals);
    }
    void add(const QString &key, qint64 value) { m_pairs << key + QLatin1Char('=') + QString::number(value); }
    void add(const QString &key, int value) { add(key, qint64(value)); }
    void addText(const QString &key, const QString &text) { m_pairs << key + QLatin1Char('=') + text; }
    // Prints the pairs as one line.
    void print() const { std::printf("%s\n", qPrintable(m_pairs.join(QLatin1Char(' ')))); }

private:
    QStringList m_pairs;
};

} // namespace testutil
