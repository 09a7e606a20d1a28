#pragma once
// Register dates of the current stock (analyzeFileTable of the company database, "work").
#include <QObject>
#include <QStringList>

class dbAnalyzeFileTable : public QObject
{
    Q_OBJECT
public:
    // Distinct register dates of AppConfig::currentStockCode, newest first.
    static QStringList getAnalyzeDateList();
};
