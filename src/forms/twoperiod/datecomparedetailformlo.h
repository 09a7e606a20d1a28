#pragma once
// The two-period comparison tab: a scroll area holding the comparison page of two register
// dates (dateCompareDetailFormLO_contrast), so that the page scrolls in a low tab. Opened
// through CompareOpeners::openTwoPeriod (the comparison page's one-click comparison, a group
// page), which titles the tab "【P1 VS P2】 两期对比 " and reuses an open one.
#include <QString>
#include <QWidget>

class QTabWidget;
class dateCompareDetailFormLO_contrast;

class dateCompareDetailFormLO : public QWidget
{
    Q_OBJECT
public:
    // dateP1 the current (later) date, dateP2 the compared one; groupId the group to pre-select
    // (empty: none).
    dateCompareDetailFormLO(const QString &dateP1, const QString &dateP2, QTabWidget *tabWidget,
                            const QString &groupId, QWidget *parent = nullptr);
    ~dateCompareDetailFormLO() override;

    dateCompareDetailFormLO_contrast *page() const { return m_page; }

private:
    void doInit();

    QString dateP1;
    QString dateP2;
    QTabWidget *tabWidget = nullptr;
    QString groupId;
    QWidget *m_host = nullptr;
    dateCompareDetailFormLO_contrast *m_page = nullptr;
};
