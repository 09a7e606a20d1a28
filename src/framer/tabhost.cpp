/*
 * Looks the title up first, then either brings that page forward or has create() build one. A page
 * built while readings failed carries a mark on itself, so the next request for its title builds
 * it anew. The replacement goes in before the old page leaves.
 */
#include "framer/tabhost.h"

#include "DBSrc/dbhealth.h"

#include <QTabWidget>
#include <QVariant>

namespace {
// The page was made while its readings failed.
const char kUnread[] = "lumoTabUnread";
} // namespace

int findTabByTitle(QTabWidget *tabs, const QString &title)
{
    const QString wanted = title.trimmed();
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i).trimmed() == wanted)
            return i;
    return -1;
}

QWidget *openOrReuseTab(QTabWidget *tabs, const QString &title, const std::function<QWidget *()> &create)
{
    const int existing = findTabByTitle(tabs, title);
    QWidget *stale = existing >= 0 ? tabs->widget(existing) : nullptr;
    if (stale && !stale->property(kUnread).toBool()) {
        tabs->setCurrentIndex(existing);
        return stale;
    }
    const dbhealth::ReadWatch watch;
    QWidget *page = create();
    // With no new page the old one keeps its tab but is not made current; null when there was
    // none.
    if (!page)
        return stale;
    if (watch.failed())
        page->setProperty(kUnread, true);
    if (!stale) {
        tabs->setCurrentIndex(tabs->addTab(page, title));
        return page;
    }
    const QString toolTip = tabs->tabToolTip(existing);
    tabs->insertTab(existing, page, tabs->tabText(existing));
    tabs->setTabToolTip(existing, toolTip);
    tabs->setCurrentIndex(existing);
    // The insertion pushed the old page to existing + 1, so it is found by pointer, not by index.
    closeTabOf(tabs, stale);
    return page;
}

bool closeTabOf(QTabWidget *tabs, QWidget *page)
{
    const int index = tabs && page ? tabs->indexOf(page) : -1;
    if (index < 0)
        return false;
    tabs->removeTab(index);
    page->deleteLater();
    return true;
}
