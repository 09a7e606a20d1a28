#pragma once
// The multi-period tabs: a scroll area holding the list page, so that the page scrolls in a
// low tab. holderMultiDateCompareFormLo ("【first ~ last】 多期对比 ", 3 to 40 dates) and
// holderMultiDateCompareLinkFormLo ("【first ~ last】 多期环比 ", 2 to 40 dates) are opened through
// CompareOpeners (the comparison page's one-click buttons, a group's holding change page),
// which titles the tab and reuses an open one.
#include "forms/multiperiod/multidatekind.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class MultiDateCompareListPage;
class QTabWidget;

class MultiDateCompareFrame : public QWidget
{
    Q_OBJECT
public:
    ~MultiDateCompareFrame() override;
    MultiDateCompareListPage *page() const { return m_page; }

protected:
    // dates newest first; groupId the group to pre-select (empty: none).
    MultiDateCompareFrame(bool linked, const QStringList &dates, QTabWidget *tabWidget, const QString &groupId);

private:
    void doInit(bool linked);

    QStringList dateList;
    QTabWidget *tabWidget = nullptr;
    QString groupId;
    QWidget *wCompareList = nullptr;
    MultiDateCompareListPage *m_page = nullptr;
};

class holderMultiDateCompareFormLo : public MultiDateKind<MultiDateCompareFrame, false>
{
    Q_OBJECT
public:
    using MultiDateKind::MultiDateKind;
};

class holderMultiDateCompareLinkFormLo : public MultiDateKind<MultiDateCompareFrame, true>
{
    Q_OBJECT
public:
    using MultiDateKind::MultiDateKind;
};
