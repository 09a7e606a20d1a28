#pragma once
// Secondary tabs opened by pages (a holder's tab, comparison details): a tab whose title is
// already open is made current instead of opening a second one.
#include <QString>
#include <functional>

class QTabWidget;
class QWidget;

// Index of the tab with that title (compared after trimming), -1 when none.
int findTabByTitle(QTabWidget *tabs, const QString &title);
// Makes the tab with that title current, or appends the page that create() returns. Returns
// the page shown; create() is not called when the tab exists, unless its page was made while
// its readings of the company database failed (dbhealth::ReadWatch): then a new page takes its
// place, so that asking for the tab again is its refresh.
QWidget *openOrReuseTab(QTabWidget *tabs, const QString &title, const std::function<QWidget *()> &create);
// Takes the page's tab out of tabs and deletes the page once the event being handled is over
// (it may be the page's own). False, and nothing done, when the page is none of the tabs.
bool closeTabOf(QTabWidget *tabs, QWidget *page);
