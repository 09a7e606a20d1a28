#pragma once
// The comparison tabs that other pages open (the trend page's one-click buttons, a group's
// holding change page): a two-period comparison of two register dates, and the multi-period
// and period-on-period comparisons of several dates. Each comparison subsystem registers the
// factory of its page; the openers build the tab title, bring an open tab with that title
// forward, and otherwise create the page, add it as the last tab and make it current. While a
// factory is not registered the opener says the function is not available and opens nothing.
#include <QString>
#include <QStringList>
#include <functional>

class QTabWidget;
class QWidget;

namespace CompareOpeners {

// first = the current (later) date, second = the compared (earlier) one; an empty group id
// means no holder group limits the comparison. The page has no parent; the opener adds it.
using TwoPeriodFactory = std::function<QWidget *(const QString &first, const QString &second, QTabWidget *tabs,
                                                 const QString &groupId)>;
// dates in the order given (the callers pass the newest first).
using MultiPeriodFactory = std::function<QWidget *(const QStringList &dates, QTabWidget *tabs, const QString &groupId)>;

void registerTwoPeriod(const TwoPeriodFactory &factory);
void registerMultiPeriod(const MultiPeriodFactory &factory);
void registerLinked(const MultiPeriodFactory &factory);
bool hasTwoPeriod();
bool hasMultiPeriod();
bool hasLinked();

// "【" + first + " VS " + second + "】 两期对比 "
QString twoPeriodTitle(const QString &first, const QString &second);
// "【" + first date + " ~ " + last date + "】 多期对比 "
QString multiPeriodTitle(const QStringList &dates);
// "【" + first date + " ~ " + last date + "】 多期环比 "
QString linkedTitle(const QStringList &dates);

// Open or reuse the tab (its title also set as the tab's tool tip). The page shown, or
// nullptr when no factory is registered (the notice is shown) or the factory made none.
QWidget *openTwoPeriod(QTabWidget *tabs, const QString &first, const QString &second, const QString &groupId,
                       QWidget *parent = nullptr);
QWidget *openMultiPeriod(QTabWidget *tabs, const QStringList &dates, const QString &groupId, QWidget *parent = nullptr);
QWidget *openLinked(QTabWidget *tabs, const QStringList &dates, const QString &groupId, QWidget *parent = nullptr);

} // namespace CompareOpeners
