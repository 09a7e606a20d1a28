/*
 * Stores the date text from the constructor, lets setAnalyzeDate replace it and hands it back
 * unchanged through getAnalyzeDate; its format is not checked.
 */
#include "forms/newholderinfoformlo_holderrelation.h"

newHolderInfoFormLO_HolderRelation::newHolderInfoFormLO_HolderRelation(const QString &date, QWidget *parent)
    : QWidget(parent), m_period(date)
{
}

newHolderInfoFormLO_HolderRelation::~newHolderInfoFormLO_HolderRelation() = default;

QString newHolderInfoFormLO_HolderRelation::getAnalyzeDate() const { return m_period; }
void newHolderInfoFormLO_HolderRelation::setAnalyzeDate(const QString &date) { m_period = date; }
void newHolderInfoFormLO_HolderRelation::loadForceChartPage() {}
