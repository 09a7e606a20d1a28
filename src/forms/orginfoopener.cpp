/*
 * Holds one factory for the whole program and uses it when an institution's tab is asked for and
 * none with its title is open.
 */
#include "forms/orginfoopener.h"

#include "forms/unavailablepage.h"
#include "framer/tabhost.h"

#include <QTabWidget>

namespace OrgInfoOpener {

namespace {

Factory &factory()
{
    // Built on the first call, so a factory may be registered even while other files' static
    // objects are still being set up.
    static Factory f;
    return f;
}

} // namespace

void registerFactory(const Factory &f) { factory() = f; }
bool hasFactory() { return bool(factory()); }

QString tabTitle(const QString &name)
{
    return QStringLiteral("【") + name + QStringLiteral("】 机构信息");
}

QWidget *open(QTabWidget *tabs, const QString &code, const QString &name, const QString &category, QWidget *parent)
{
    if (!tabs)
        return nullptr;
    if (!hasFactory()) {
        showUnavailableFeature(QStringLiteral("orgHolderInfoFormLO"), parent);
        return nullptr;
    }
    const QString title = tabTitle(name);
    const Factory create = factory();
    QWidget *page = openOrReuseTab(tabs, title, [&] { return create(code, name, category); });
    // The page shown is the current tab by now, whether new or reused.
    if (page)
        tabs->setTabToolTip(tabs->currentIndex(), title);
    return page;
}

} // namespace OrgInfoOpener
