#include "framer/tabhost.h"

#include <QTabWidget>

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
    if (existing >= 0) {
        tabs->setCurrentIndex(existing);
        return tabs->widget(existing);
    }
    QWidget *page = create();
    if (!page)
        return nullptr;
    tabs->setCurrentIndex(tabs->addTab(page, title));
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
