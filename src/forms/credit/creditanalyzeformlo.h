#pragma once
// The credit analysis tab (tab 0, "     信用分析"): the analysis page
// (creditAnalyzeFormLO_Analyze) in a scroll area, so that the tab scrolls when it is lower
// than the page.
#include <QString>
#include <QWidget>

class QTabWidget;
class creditAnalyzeFormLO_Analyze;

class creditAnalyzeFormLO : public QWidget
{
    Q_OBJECT
public:
    creditAnalyzeFormLO(QTabWidget *tabWidget, const QString &sBelongsPlate, QWidget *parent = nullptr);

    creditAnalyzeFormLO_Analyze *page() const { return m_page; }

private:
    void doInit();

    QTabWidget *m_tabWidget = nullptr;
    QString m_belongsPlate;
    creditAnalyzeFormLO_Analyze *m_page = nullptr;
};
