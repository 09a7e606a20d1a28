#pragma once
// How the institution analysis opens an institution's own tab. Its list joins the row's
// institution code, encoded name and category with ","; openOrgInfoTab splits that text,
// decodes the name, and opens the tab "【name】 机构信息" or brings an open one of that title
// to the front (no second tab, no new requests).
#include <QString>

class QTabWidget;
class QWidget;

// "【" + name + "】 机构信息".
QString orgInfoTabTitle(const QString &name);
// The link text of a row: code + "," + encoded name + "," + category.
QString makeOrgInfoLink(const QString &code, const QString &name, const QString &category);
// Opens or reuses the tab of the institution; returns its page, or nullptr without tabs or
// with a link that does not have the three parts.
QWidget *openOrgInfoTab(QTabWidget *tabs, const QString &linkText);
QWidget *openOrgInfoTab(QTabWidget *tabs, const QString &code, const QString &name, const QString &category);
