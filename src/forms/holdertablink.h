#pragma once
// Every holder list opens a holder's own tab from a link text
// "certificateId;<encoded account name>;holderId". A second click on the same holder brings
// the open tab forward instead of opening another one.
#include <QString>

class QTabWidget;
class QWidget;

struct HolderLink
{
    QString certificateId;
    QString accountName; // decoded, as shown
    QString holderId;
    bool valid = false;
};

// Builds the link text of a holder-list row.
QString makeHolderLink(const QString &certificateId, const QString &accountName, const QString &holderId);
// Splits a link text; valid is false when it does not have the three parts.
HolderLink parseHolderLink(const QString &linkText);
// "【" + account name + "】 股东信息 " (trailing blank kept: the shell recognises holder tabs by it).
QString holderTabTitle(const QString &accountName);
// Opens or reuses the holder's tab in tabs; date is the register date of the opening page.
// Returns the tab's page, or nullptr when the link is not a holder link.
QWidget *openHolderTab(QTabWidget *tabs, const QString &linkText, const QString &date);
