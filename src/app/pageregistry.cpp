/*
 * Two process-wide hash tables, one for pages and one for dialogs, map class names to factories; a
 * create call looks up the name and runs what it finds.
 */
#include "app/pageregistry.h"

#include "forms/unavailablepage.h"

#include <QHash>
#include <QTabWidget>

namespace {
// The map is built on the first call, so a factory may be registered even while other globals are
// still being initialised.
QHash<QString, PageFactory> &factories()
{
    static QHash<QString, PageFactory> map;
    return map;
}
} // namespace

void PageRegistry::registerPage(const QString &className, const PageFactory &factory)
{
    factories().insert(className, factory);
}

bool PageRegistry::hasPage(const QString &className) { return factories().contains(className); }

QWidget *PageRegistry::createPage(const QString &className, const PageContext &context)
{
    const auto it = factories().constFind(className);
    // An empty factory counts as unregistered, since calling it would throw; a factory that
    // returns null also ends at the notice page.
    if (it != factories().constEnd() && *it) {
        if (QWidget *page = (*it)(context))
            return page;
    }
    return new UnavailablePage(className, context.tabWidget);
}


namespace {
QHash<QString, DialogFactory> &dialogFactories()
{
    static QHash<QString, DialogFactory> map;
    return map;
}
} // namespace

void PageRegistry::registerDialog(const QString &className, const DialogFactory &factory)
{
    dialogFactories().insert(className, factory);
}

QDialog *PageRegistry::createDialog(const QString &className, QWidget *parent, int source)
{
    const auto it = dialogFactories().constFind(className);
    return (it != dialogFactories().constEnd() && *it) ? (*it)(parent, source) : nullptr;
}
