/*
 * Holds three replaceable page factories and opens the comparison tabs through them. An opener
 * first checks that its factory is registered; if not, it shows the notice and returns nullptr.
 * Otherwise it builds the title, by which an open tab is found again, and hands open() a lambda
 * that calls the factory. Registration has to come before the first opening, and a later
 * registration replaces the earlier factory.
 */
#include "forms/compareopeners.h"

#include "forms/unavailablepage.h"
#include "framer/tabhost.h"

#include <QTabWidget>

namespace CompareOpeners {

namespace {

// The static is built on the first call, so a register function may run during the static
// initialisation of another source file. It starts empty, which is what hasTwoPeriod() tests.
TwoPeriodFactory &twoPeriod()
{
    static TwoPeriodFactory factory;
    return factory;
}

MultiPeriodFactory &multiPeriod()
{
    static MultiPeriodFactory factory;
    return factory;
}

MultiPeriodFactory &linked()
{
    static MultiPeriodFactory factory;
    return factory;
}

QWidget *open(QTabWidget *tabs, const QString &title, const std::function<QWidget *()> &create)
{
    QWidget *page = openOrReuseTab(tabs, title, create);
    // currentIndex() is the right tab because openOrReuseTab has made the page current. With a
    // null page another tab is current and must keep its own tip.
    if (page)
        tabs->setTabToolTip(tabs->currentIndex(), title);
    return page;
}

} // namespace

void registerTwoPeriod(const TwoPeriodFactory &factory) { twoPeriod() = factory; }
void registerMultiPeriod(const MultiPeriodFactory &factory) { multiPeriod() = factory; }
void registerLinked(const MultiPeriodFactory &factory) { linked() = factory; }
bool hasTwoPeriod() { return bool(twoPeriod()); }
bool hasMultiPeriod() { return bool(multiPeriod()); }
bool hasLinked() { return bool(linked()); }

QString twoPeriodTitle(const QString &first, const QString &second)
{
    return QStringLiteral("【") + first + QStringLiteral(" VS ") + second + QStringLiteral("】 两期对比 ");
}

QString multiPeriodTitle(const QStringList &dates)
{
    // value() yields an empty string outside the list, so an empty list gives "【 ~ 】 多期对比 ", and a
    // single date appears at both ends.
    return QStringLiteral("【") + dates.value(0) + QStringLiteral(" ~ ") + dates.value(dates.size() - 1)
        + QStringLiteral("】 多期对比 ");
}

QString linkedTitle(const QStringList &dates)
{
    return QStringLiteral("【") + dates.value(0) + QStringLiteral(" ~ ") + dates.value(dates.size() - 1)
        + QStringLiteral("】 多期环比 ");
}

QWidget *openTwoPeriod(QTabWidget *tabs, const QString &first, const QString &second, const QString &groupId, QWidget *parent)
{
    if (!hasTwoPeriod()) {
        showUnavailableFeature(QStringLiteral("dateCompareDetailFormLO"), parent);
        return nullptr;
    }
    return open(tabs, twoPeriodTitle(first, second), [&] { return twoPeriod()(first, second, tabs, groupId); });
}

QWidget *openMultiPeriod(QTabWidget *tabs, const QStringList &dates, const QString &groupId, QWidget *parent)
{
    if (!hasMultiPeriod()) {
        showUnavailableFeature(QStringLiteral("holderMultiDateCompareFormLo"), parent);
        return nullptr;
    }
    return open(tabs, multiPeriodTitle(dates), [&] { return multiPeriod()(dates, tabs, groupId); });
}

QWidget *openLinked(QTabWidget *tabs, const QStringList &dates, const QString &groupId, QWidget *parent)
{
    if (!hasLinked()) {
        showUnavailableFeature(QStringLiteral("holderMultiDateCompareLinkFormLo"), parent);
        return nullptr;
    }
    return open(tabs, linkedTitle(dates), [&] { return linked()(dates, tabs, groupId); });
}

} // namespace CompareOpeners
