#pragma once
// The multi-period tabs come in two kinds, "多期对比" (every date against the main date) and
// "多期环比" (each date against the next older one), each built by one class that takes the
// kind first. A kind keeps a class of its own name (the tab opener, the style sheets and the
// tests know them), which only names the kind:
//
//     class holderMultiDateCompareLinkFormLo : public MultiDateKind<MultiDateCompareFrame, true>
//     { Q_OBJECT public: using MultiDateKind::MultiDateKind; };
#include <QString>
#include <QStringList>

class QTabWidget;

template <class Base, bool Linked>
class MultiDateKind : public Base
{
public:
    // dates newest first; groupId the group to pre-select (empty: none).
    MultiDateKind(const QStringList &dates, QTabWidget *tabWidget, const QString &groupId)
        : Base(Linked, dates, tabWidget, groupId)
    {
    }
};
