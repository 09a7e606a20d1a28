/*
 * Turns a row's link text back into code, name and category and shows that institution's page; the
 * title, built from the name, is what an open tab is found by.
 */
#include "orginfotablink.h"

#include "common/TextHelpers.h"
#include "forms/orginfo/orgholderinfoformlo.h"
#include "framer/tabhost.h"

#include <QStringList>
#include <QTabWidget>

QString orgInfoTabTitle(const QString &name)
{
    return QStringLiteral("【") + name + QStringLiteral("】 机构信息");
}

QString makeOrgInfoLink(const QString &code, const QString &name, const QString &category)
{
    return code + QLatin1Char(',') + encodeLinkText(name) + QLatin1Char(',') + category;
}

QWidget *openOrgInfoTab(QTabWidget *tabs, const QString &linkText)
{
    const QStringList parts = linkText.split(QLatin1Char(','));
    // split keeps empty parts: "A,B," has three, the last empty, and goes on, while "A,B" has two
    // and opens nothing.
    if (parts.size() != 3)
        return nullptr;
    return openOrgInfoTab(tabs, parts.at(0), decodeLinkText(parts.at(1)), parts.at(2));
}

QWidget *openOrgInfoTab(QTabWidget *tabs, const QString &code, const QString &name, const QString &category)
{
    if (!tabs)
        return nullptr;
    const QString title = orgInfoTabTitle(name);
    QWidget *page = openOrReuseTab(tabs, title, [&] { return new orgHolderInfoFormLO(code, name, category); });
    const int index = tabs->indexOf(page);
    // indexOf gives -1 when no page came back.
    if (index >= 0)
        tabs->setTabToolTip(index, title);
    return page;
}
