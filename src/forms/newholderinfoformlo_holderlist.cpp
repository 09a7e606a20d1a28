/*
 * Keeps the period text and the tab widget pointer that the constructor receives. setAnalyzeDate
 * replaces the text and getAnalyzeDate returns it just as it was given, without parsing or
 * checking it as a date.
 */
#include "forms/newholderinfoformlo_holderlist.h"

newHolderInfoFormLO_HolderList::newHolderInfoFormLO_HolderList(const QString &period, QTabWidget *tabWidget,
                                                               const QString &belongsPlate, QWidget *parent)
    : QWidget(parent), m_period(period), m_tabWidget(tabWidget)
{
    Q_UNUSED(belongsPlate)
}

newHolderInfoFormLO_HolderList::~newHolderInfoFormLO_HolderList() = default;

QString newHolderInfoFormLO_HolderList::getAnalyzeDate() const { return m_period; }
void newHolderInfoFormLO_HolderList::setAnalyzeDate(const QString &date) { m_period = date; }
void newHolderInfoFormLO_HolderList::setAllCount() {}
void newHolderInfoFormLO_HolderList::showHolderList() {}
void newHolderInfoFormLO_HolderList::doInitTotalInfo() {}
