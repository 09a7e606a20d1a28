/*
 * Packs a holder's certificate id, account name and holder id into one semicolon-separated text,
 * unpacks it again and opens the holder's page from it as a tab.
 */
#include "holdertablink.h"

#include "common/TextHelpers.h"
#include "framer/tabhost.h"
#include "forms/holder/holderinfoformlo.h"

#include <QStringList>
#include <QTabWidget>

QString makeHolderLink(const QString &certificateId, const QString &accountName, const QString &holderId)
{
    return certificateId + QLatin1Char(';') + encodeLinkText(accountName) + QLatin1Char(';') + holderId;
}

HolderLink parseHolderLink(const QString &linkText)
{
    HolderLink link;
    const QStringList parts = linkText.split(QLatin1Char(';'));
    // The split keeps empty parts, so "a;;b" passes with an empty name, while "a;b" gives two
    // parts and is returned with valid still false.
    if (parts.size() != 3)
        return link;
    link.certificateId = parts.at(0);
    link.accountName = decodeLinkText(parts.at(1));
    link.holderId = parts.at(2);
    link.valid = true;
    return link;
}

QString holderTabTitle(const QString &accountName)
{
    return QStringLiteral("【") + accountName + QStringLiteral("】 股东信息 ");
}

QWidget *openHolderTab(QTabWidget *tabs, const QString &linkText, const QString &date)
{
    const HolderLink link = parseHolderLink(linkText);
    if (!tabs || !link.valid)
        return nullptr;
    const QString title = holderTabTitle(link.accountName);
    QWidget *page = openOrReuseTab(tabs, title, [&] {
        return new holderInfoFormLO(link.certificateId, link.accountName, date, link.holderId);
    });
    const int index = tabs->indexOf(page);
    // indexOf gives -1 for a page that is not in tabs; the tip is then skipped.
    if (index >= 0)
        tabs->setTabToolTip(index, title);
    return page;
}
